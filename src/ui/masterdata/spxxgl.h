#pragma once

// The goods catalogue window TF_Spxxgl ("商品信息管理") and its small dialogs:
// TF_Spxxgl_Zk ("所选商品折扣"), TF_Spxxgl_Zlzk ("类别折扣") and TF_Spxxgl_Class ("修改商品类别").
//
// The class tree on the left filters the goods grid by class code prefix (a class shows the
// goods of the classes below it too); the quick search filters on every change of its box; the
// filter menu filters on the flags. Each filter replaces the whole filter. The grid is
// multi-select: discounts and re-class work on the selected goods, the whole-class discount on
// the tree's current class and every class below it.
//
// The three dialogs take their input and give their result through HandoffGoods: the list
// puts the selected-row count (or the class name) there before it shows one, the dialog
// clears it when it opens and puts the rate (or the class code) there on its save only.
//
// Prints: the goods list "商品基本信息" and the price labels (report/goodslabel.html, two
// columns, padded to whole sheets of ten labels). The goods list is the window's built-in
// layout, drawn onto the pages so that the whole catalogue prints in a moment; a shop's own
// report/goodsinfo.html (variable goodsclass, rows by field) replaces it. The labels fall
// back to their built-in layout when their file is missing.

#include "ui/blocks/masterlist.h"
#include "ui/blocks/tfdialog.h"
#include "ui/widgets/report.h"

#include <optional>

class GoodsClassTree;
class QActionGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;

class TF_Spxxgl : public TF_MasterList {
    Q_OBJECT
public:
    explicit TF_Spxxgl(QWidget* parent = nullptr);

    GoodsClassTree* classTree() const { return tree_; }
    QTabWidget* classTabs() const { return classTabs_; }
    TFGrid* historyGrid() const { return historyGrid_; }
    QCheckBox* selectAllBox() const { return chkAll_; }
    QMenu* filterMenu() const { return filterMenu_; }

    // The filters; each replaces the whole filter of the grid.
    void filterByClass(const QString& classSn);
    // The filter menu's items: 0 all goods, 1 forbidden, 2 not forbidden, 3 special price,
    // 4 no special price, 5 may be given, 6 may not be given.
    void filterByFlag(int item);
    // Class search: selects (and expands) the first class whose short code or name begins
    // with the text; the button form selects the root when none does.
    void searchClass(const QString& text, bool fromButton);

    // The commands.
    void addGoods();
    void modifyGoods();
    void adjustPrice();           // "调价"
    void importGoods();           // "导入"
    void discountSelected();      // "折扣"
    void discountClass();         // "整类折扣(&Z)"
    void reclassSelected();       // "修改类别(&U)"
    void toggleForbidden();       // "禁用商品(&R)"
    void printGoods(bool selectedOnly);
    void printLabels(bool selectedOnly);
    void designLabels();

    // The goods numbers of the selected rows (the focused row when none is selected).
    QStringList selectedGoods() const;
    // The reports the prints preview.
    TFReport goodsListReport(bool selectedOnly) const;
    TFReport labelReport(bool selectedOnly) const;

    static QString goodsListLayout();
    static QString labelLayout();

protected:
    void shown() override;
    void addRow() override { addGoods(); }
    void modifyRow(int row) override;
    void importRows() override { importGoods(); }
    void aboutToShowMenu() override;

private:
    void reopenGoods(const QString& focusSn = {});
    // Another filter replaced the class filter: the tree stands on "所有类别".
    void leaveClassFilter();
    // Re-reads the tree and puts it on the class the list shows.
    void syncTreeToList();
    void updateOptionalButtons();

    GoodsClassTree* tree_ = nullptr;
    QTabWidget* classTabs_ = nullptr;
    TFGrid* historyGrid_ = nullptr;
    QLineEdit* tname_ = nullptr;
    QCheckBox* chkAll_ = nullptr;
    QMenu* filterMenu_ = nullptr;
    QActionGroup* filterGroup_ = nullptr;
    QPushButton* btnTj_ = nullptr;
    QAction* actForbid_ = nullptr;
    QAction* actTj_ = nullptr;
    std::optional<QString> classFilter_; // the class code the list is filtered on, if it is
};

// The rate dialogs: a count or class name, the rate box g_dzll and "保存(F5)" / "退出(Esc)".
class GoodsRateDialog : public TFDialog {
    Q_OBJECT
public:
    QLineEdit* rateBox() const { return rate_; }
    void saveValue();

protected:
    GoodsRateDialog(QWidget* parent, const QString& objectName, const QString& caption, const QString& label,
                    const QString& labelName, const QStringList& notes);
    QLabel* value_ = nullptr;
    QLineEdit* rate_ = nullptr;
};

class TF_Spxxgl_Zk : public GoodsRateDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Zk(QWidget* parent = nullptr);
    // The focused goods' rate, shown when one goods is selected.
    void setFocusedRate(const QString& rate) { focusedRate_ = rate; }

protected:
    void formShow() override;

private:
    QString focusedRate_;
};

class TF_Spxxgl_Zlzk : public GoodsRateDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Zlzk(QWidget* parent = nullptr);

protected:
    void formShow() override;
};

class TF_Spxxgl_Class : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Class(QWidget* parent = nullptr);
    GoodsClassTree* classTree() const { return tree_; }
    void saveValue();

protected:
    void formShow() override;

private:
    GoodsClassTree* tree_;
    QLabel* lNum_;
    QLabel* lClass_;
    QString classSn_;
};

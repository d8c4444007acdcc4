#pragma once

// The purchase and return reference lists: the window TF_Kccx_Jth with one page per list,
// its search-and-add dialog TF_Kccx_Add and the quantity dialog TF_Kccx_Sele
// (logic/stock/reorder_refs.h). Windows with a goods list put their selected goods on a
// list through addJth (reorderlists.h).

#include "logic/core/querysql.h"
#include "ui/blocks/tfdialog.h"

class ClassChooser;
class PickerPanel;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class SharedQuery;
class TFGrid;

class TF_Kccx_Jth : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Kccx_Jth(QWidget* parent = nullptr);

    // "j" while the purchase page is shown, "t" on the return page.
    QString activeFlag() const;
    void readList();
    void modifyQuantity();
    void deleteGoods();
    void searchAdd();
    void printList();
    void exportList();
    class TFReport listReport() const;
    TFGrid* activeGrid() const;

    QTabWidget* tabs;
    TFGrid* cxGrid1;
    TFGrid* cxGrid2;

protected:
    void formShow() override;

private:
    SharedQuery& list(const QString& flag) const;
};

class TF_Kccx_Add : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Kccx_Add(QWidget* parent = nullptr);

    void btnSearch1Click();     // by condition
    void btnSearch2Click();     // by goods
    void searchGhs();           // by supplier
    void setMode(int mode);     // 0 condition, 1 goods, 2 supplier; runs its search
    void addSelected();
    void filterSuppliers();
    void takeSupplier();
    // "j" or "t": the reference window's active page.
    QString flag() const;

    QRadioButton* rTj;
    QRadioButton* rSp;
    QRadioButton* rGhs;
    QStackedWidget* panels;
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    ClassChooser* tsplb;
    QSpinBox* txssl;
    QSpinBox* tkcsl;
    QLineEdit* tsp;
    QCheckBox* chkBj;
    QLineEdit* tghs;
    PickerPanel* supplierPanel;
    TFGrid* ghsGrid;
    TFGrid* cxGrid1;
    QList<QPushButton*> addButtons;

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void run(const SqlStatement& s);
    int mode_ = 0;
};

class TF_Kccx_Sele : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Kccx_Sele(QWidget* parent = nullptr);

    void btnOKClick();

    QLabel* lblCaption;
    QLabel* lblSn;
    QLabel* lblName;
    QLabel* lblGg;
    QLabel* lblDw;
    QLabel* lblColor;
    QLabel* lblKc;
    QLabel* lblBz;
    QLineEdit* tsl;

protected:
    void formShow() override;

private:
    QString supplierName_;
};

void registerReferenceWindows();

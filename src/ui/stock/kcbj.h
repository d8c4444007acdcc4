#pragma once

// TF_Kcbj ("库存报警查询"): the goods to reorder (stock_alarm.h) over the key tkey and the
// warehouse comCk, and below them the receipts, purchase returns, sales and customer
// returns of the selected goods in a period. "修改数量" changes the goods' minimum stock
// (TF_Kcbj_Modi, every warehouse only); the reference lists are reached by "进货参考",
// "退货参考" and the goods list's right-click menu; a double click on a goods opens its
// stock detail. F2 searches, Esc closes.
//
// TF_Kcbj_Modi ("修改商品库存下限"): the goods HandoffGoods and its new minimum tsl.

#include "ui/blocks/tfdialog.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/report.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;

class TF_Kcbj : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Kcbj(QWidget* parent = nullptr);

    TFGrid* goodsGrid() const { return cxGrid1_; }
    TFGrid* movementGrid() const { return cxGrid2_; }
    QMenu* goodsMenu() const { return goodsMenu_; }

    // "查询(F2)": the goods list, then the movements of its first goods.
    void btnCxClick();
    // "查询": the movements of the selected goods.
    void btnSearch1Click();
    // "修改数量".
    void btnModiClick();
    // "进货参考" (purchase) and "退货参考".
    void showReferences(bool purchase);
    // The right-click menu's items: the selected goods onto a reference list.
    void addToReferences(bool purchase);
    // "打印": the goods list over the window's layout.
    void btnPrinClick();
    // The report "打印" previews.
    TFReport alarmReport() const;
    // "导出": the goods list to a workbook, also when empty.
    void btnExportClick();
    // The selected goods' stock detail.
    void showDetail();

protected:
    void formShow() override;

private:
    QString warehouseKey() const;

    bool settingUp_ = false;
    QLineEdit* tkey_ = nullptr;
    QComboBox* comCk_ = nullptr;
    QDateEdit* tdate1_ = nullptr;
    QDateEdit* tdate2_ = nullptr;
    QMenu* presetMenu_ = nullptr;
    QMenu* goodsMenu_ = nullptr;
    QLabel* gname_ = nullptr;
    TFGrid* cxGrid1_ = nullptr;
    TFGrid* cxGrid2_ = nullptr;
};

class TF_Kcbj_Modi : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Kcbj_Modi(QWidget* parent = nullptr);
    // "确定(F5)": stores the new minimum and closes.
    void btnOKClick();

protected:
    void formShow() override;

private:
    QSpinBox* tsl_ = nullptr;
    QList<QLabel*> fields_;
};

#pragma once

// TF_Kccx_Mx ("商品库存明细表(" + goods name + ")"): every stock movement of one goods
// (HandoffGoods) in a period, from the documents themselves (goods_movements.h), with the
// document's own print previewed from a row, and below it the goods' stock in every
// warehouse. Filter row: tdate1 "至" tdate2 with the date presets, the warehouse comCk
// ("所有仓库" first), "查询" (btnSearch1). "单据过滤" keeps the rows of one document kind
// (by the number's code) on the grid; "查询" drops that filter. Opened from the stock query
// and the stock alarm through showGoodsStockDetail.

#include "ui/blocks/tfdialog.h"
#include "ui/widgets/grid.h"

class QComboBox;
class QDateEdit;
class QMenu;

class TF_Kccx_Mx : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Kccx_Mx(QWidget* parent = nullptr);

    TFGrid* ledgerGrid() const { return cxGrid1_; }
    TFGrid* stockGrid() const { return cxGrid2_; }
    QMenu* filterMenu() const { return filterMenu_; }
    QMenu* presetMenu() const { return presetMenu_; }

    // "查询": the movements of the period and warehouse, and the stock rows.
    void btnSearch1Click();
    // "查看单据" and a double click: the print preview of the current row's document.
    void btn_ChaKanClick();
    // "单据过滤": the rows whose number contains the code (any case); '' every row.
    void setFilter(const QString& code);
    // "导出": the ledger rows to a workbook, also when there is none.
    void btnExportClick();

protected:
    void formShow() override;

private:
    QDateEdit* tdate1_ = nullptr;
    QDateEdit* tdate2_ = nullptr;
    QComboBox* comCk_ = nullptr;
    QMenu* presetMenu_ = nullptr;
    QMenu* filterMenu_ = nullptr;
    TFGrid* cxGrid1_ = nullptr;
    TFGrid* cxGrid2_ = nullptr;
};

// Shows the goods' stock detail with its title (the window is made on first use and kept).
void showGoodsStockDetail(const QString& goods, const QString& goodsName);

#pragma once

// TF_Sptj "商品调价": the goods price adjustment view.
//
// Tab "调价管理": the catalogue by class (the tree, the class finder "类别名称：", a text
// filter and the pop-up's "只显示特价商品(&Y)" / "只显示禁用商品(&Z)", each replacing the
// last filter), and for the focused goods the final unit price of every customer kind
// (ordinary customers, then each member level; logic/masterdata/price_change.h
// buildFinalPriceGrid). "商品调价(F2)", F2 or a double click opens the price adjustment of
// the goods (TF_Spxxgl_Tj), which writes the change log; "该商品调价记录(&X)" opens the
// log of the goods. Tab "调价查询": the price-change log of a period, searched by goods
// number, name or short code, with its print "商品调价查询" and export.

#include "ui/blocks/querypanel.h"
#include "ui/blocks/tfdialog.h"

class GoodsClassTree;
class QAction;
class QLineEdit;
class QTabWidget;
class SharedQuery;

class TF_Sptj : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Sptj(QWidget* parent = nullptr);

    QTabWidget* pages() const { return tabs_; }
    GoodsClassTree* classTree() const { return tree_; }
    TFGrid* goodsGrid() const { return goods_; }
    TFGrid* priceGrid() const { return prices_; }
    QueryPanel* logPanel() const { return log_; }
    QAction* specialOnly() const { return specialOnly_; }
    QAction* disabledOnly() const { return disabledOnly_; }

    // The goods filters: a class (its code as a prefix; the root shows every goods), the
    // class finder, the text of tkey, and the two pop-up check items.
    void filterByClass(const QString& classSn);
    void findClass(const QString& text);
    void filterByText(const QString& text);
    void showSpecialOnly(bool on);
    void showDisabledOnly(bool on);
    // The final price table of the focused goods (empty without goods).
    void setGridMx();
    // "商品调价(F2)".
    void btnTjClick();
    // "该商品调价记录(&X)".
    void showGoodsLog();

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void enterLog();
    SharedQuery& goodsQuery() const;

    QTabWidget* tabs_ = nullptr;
    GoodsClassTree* tree_ = nullptr;
    QLineEdit* tname_ = nullptr;
    QLineEdit* tkey_ = nullptr;
    TFGrid* goods_ = nullptr;
    TFGrid* prices_ = nullptr;
    QueryPanel* log_ = nullptr;
    QAction* specialOnly_ = nullptr;
    QAction* disabledOnly_ = nullptr;
    // Set by "该商品调价记录(&X)" until the log tab is entered: the log keeps the name.
    bool fromGoods_ = false;
};

#pragma once

// TF_Cfkb ("商品拆分捆绑"): goods split and bundle. Tab "商品拆分" splits a quantity of one
// goods of a warehouse into component goods, tab "商品捆绑" bundles components into one
// goods; each is a three-step wizard (SplitBundlePage): the goods, warehouse and quantity;
// the component lines (stored as entered); the preview, whose "确定(F5)" saves. Both tabs
// share the goods picker panel's layout (each has its own). Tab "拆分、捆绑查询" lists saved
// documents of either kind with their lines, the advanced query TF_Cfkb_Cx and the prints
// "cfd" and "kbd".
//
// Openers hand over HandoffMode "cf" (split) or "kb" (bundle), HandoffGoods and
// HandoffWarehouse (a name); the window reads and clears them at each activation, so a
// later opening from the menu starts empty.

#include "ui/blocks/tfdialog.h"
#include "ui/stock/cfkb_page.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QTabWidget;
class QueryPanel;

class TF_Cfkb : public TFDialog {
    Q_OBJECT
public:
    enum Tab { SplitTab = 0, BundleTab = 1, QueryTab = 2 };
    enum View { SplitView = 0, BundleView = 1 };

    explicit TF_Cfkb(QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    SplitBundlePage* page(SplitBundleKind kind) const;
    SplitBundlePage* currentPage() const;
    QueryPanel* queryPanel() const { return panel_; }

    void FormActivate();
    // Query tab.
    void queryTabEntered();
    void typeChanged(int view);
    void btnSearchClick();
    void btn_ChaKanClick();
    void btn_GjcxClick();
    // The advanced query's keys ("-1" or '' for none).
    void setQueryFilter(const QString& warehouseKey, const QString& handlerKey);

protected:
    void formShow() override;

private:
    QWidget* buildQuery();
    void tabEntered(int tab);
    bool handleKey(QKeyEvent* event);
    SplitBundleKind queryKind() const;

    bool settingUp_ = false;
    QTabWidget* tabs_ = nullptr;
    SplitBundlePage* split_ = nullptr;
    SplitBundlePage* bundle_ = nullptr;
    QueryPanel* panel_ = nullptr;
};

// "拆分/捆绑查询": the advanced query of the query tab. Warehouse ("所有仓库" first) and
// handler ("所有经办人" first), both reset at each showing; either button only closes it.
class TF_Cfkb_Cx : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Cfkb_Cx(QWidget* parent = nullptr);
    // "拆分仓库：" or "捆绑仓库：".
    void setWarehouseLabel(const QString& text);
    QString warehouseKey() const;
    QString handlerKey() const;

protected:
    void formShow() override;

private:
    QLabel* lblCk_;
    QComboBox* comCk_;
    QComboBox* comUser_;
};

// Registers TF_Cfkb and TF_Cfkb_Cx.
void registerSplitBundleWindows();

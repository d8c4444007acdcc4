#pragma once

// TF_Spxsph ("商品销售排行"): goods ranked by their net sales (ranking_stats.h) on five tabs,
// each with its own period, goods box and statistic; one goods picker panel (Q_Goods6) serves
// every tab's box:
// - "商品基本排行" (warehouse): the goods ranking, as a table or a bar or pie chart of the
//   chosen measure; its pop-up sends the row's goods to the goods-by-customer tab;
// - "商品分类排行" (warehouse, the class tree beside it): the goods of a class and the
//   classes below it;
// - "商品明细排行": one goods (its number or name exactly) by customer type, region and name;
// - "商品销售客户排行": goods and customer pairs, as a table or a pie chart;
// - "滞销商品排行" (warehouse): goods with purchases and sales, slowest turnover first.
// "进货参考"/"退货参考" open the reference lists; the pop-ups add the row's goods to them.

#include "logic/statistics/ranking_stats.h"
#include "ui/blocks/statswindow.h"

class ChartPage;
class GoodsClassTree;
class PickerPanel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Spxsph : public StatsWindow {
    Q_OBJECT
public:
    explicit TF_Spxsph(QWidget* parent = nullptr);

    enum Tab { GoodsTab = 0, ClassTab = 1, OneGoodsTab = 2, CustomerTab = 3, SlowTab = 4 };

    // "该商品客户消费排行(&X)".
    void showGoodsCustomers();
    // "添加到进货参考中" (purchase) and "添加到退货参考中" of the tab shown.
    void addToReference(bool purchase);
    // "进货参考" and "退货参考".
    void openReference(bool purchase);
    // The goods taken on the one-goods tab (labels, box, search).
    void takeOneGoods();
    void setChartValue();
    void setCustomerChartValue();

    PickerPanel* goodsPicker() const { return picker_; }
    GoodsClassTree* classTree() const { return tree_; }
    ChartPage* goodsChart() const { return chart1_; }
    ChartPage* customerChart() const { return chart4_; }
    QLineEdit* goodsBox(int tab) const { return boxes_.value(tab); }

protected:
    void activate() override;
    void enterPage(int page) override;

private:
    // The tabs, each made in its frame when first shown.
    QueryPanel* buildGoodsTab(QWidget* frame);
    QueryPanel* buildClassTab(QWidget* frame);
    QueryPanel* buildOneGoodsTab(QWidget* frame);
    QueryPanel* buildCustomerTab(QWidget* frame);
    QueryPanel* buildSlowTab(QWidget* frame);
    // A tab's selection bar and buttons; its goods button in `goodsButton`.
    QueryPanelSpec tabSpec(int tab, bool warehouse, QPushButton*& goodsButton);
    // The pop-up item exporting a grid of a tab.
    QueryAction exportItem(int tab, const QString& grid, const QString& caption = QStringLiteral("导出为Excel(&E)"));
    // Builds the tab's panel in its frame and attaches its goods box to the picker.
    QueryPanel* addTab(int tab, const QueryPanelSpec& spec, QPushButton* goodsButton, QWidget* frame);
    RankingFilter filter(int tab) const;
    QVariantMap printVariables(int tab) const;
    void resetTab(int tab);

    PickerPanel* picker_ = nullptr;
    QList<QLineEdit*> boxes_;
    QList<QComboBox*> warehouses_;   // per tab (nullptr without one)
    GoodsClassTree* tree_ = nullptr;
    ChartPage* chart1_ = nullptr;
    ChartPage* chart4_ = nullptr;
    QLabel* lGsn_ = nullptr;
    QLabel* lGname_ = nullptr;
    QLabel* lDw_ = nullptr;
    QLabel* lGg_ = nullptr;
    QString passedName_;   // the goods name handed to the goods-by-customer tab, for one entry
    bool passName_ = false;
};

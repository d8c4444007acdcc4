#pragma once

// StatsWindow: the frame of the statistics windows. A window holds its pages on query
// panels (querypanel.h): either one panel whose views are the window's pages (one period
// and one selection bar for every page, the views as tabs), or a tab widget "cxPage" whose
// pages each hold a panel of their own (each page its own period, filters and statistic).
//
//     class TF_Spcgtj : public StatsWindow {
//         TF_Spcgtj() {
//             QueryPanel* p = addPanel(spec);          // the window's only panel
//             ...
//         }
//     };
//
//     // pages with their own panels:
//     QueryPanel* goods = addPage(goodsSpec, "商品销售统计表", "cxTab1");
//     QueryPanel* suppliers = addPage(supplierSpec, "按供货商统计", "cxTab2");
//
// The frame:
// - the filling flag: set while the activation (or a page's entry) sets the controls; a
//   combo change or a page change runs a statistic only while it is clear (filling());
// - activation (each showing): the flag set, activate() (by default: the first page's
//   period from the first day of the month to today, the warehouse and salesman combos
//   refilled with their first item, the first page shown and its statistic run once), the
//   flag cleared;
// - entering another page of "cxPage": enterPage() (by default its period reset the same
//   way and its statistic run);
// - the period menus of its panels with their presets grouped: a separator after the single
//   days and after the two rolling periods;
// - F2 runs the statistic of the page shown, Esc closes (setHandlesKeys(false): none);
// - the grid pop-up's export item (exportAction), and prints and exports that do nothing
//   on a chart page (a page without prints or exports);
// - the queries the window opened, closed when it closes (closeOnHide).

#include "logic/core/datepresets.h"
#include "ui/blocks/querypanel.h"
#include "ui/blocks/tfdialog.h"
#include "ui/widgets/chart.h"

#include <QList>
#include <QStringList>

class QComboBox;
class QHBoxLayout;
class QuerySearchDialog;
class QTabWidget;
class QVBoxLayout;

// The columns and footer cells of the statistics grids: amounts "￥,0.00;-￥,0.00", summed
// footer items in red.
namespace statscols {
GridColumn text(const char* field, const char* caption, int width = 0);
GridColumn money(const char* field, const char* caption);
GridColumn quantity(const char* field, const char* caption, const QString& format = {});
// A rate computed by the statement ("毛利率(%)"): two decimals.
GridColumn rate(const char* field, const char* caption);
FooterCell sum(const char* field, const QString& format = fmt::Amount);
FooterCell quantitySum(const char* field, const QString& format = {});
FooterCell caption(const char* field, const char* text);
FooterCell captionCount(const char* field, const char* text);
FooterCell count(const char* field);
// A selection bar's further controls, made by the window beforehand, in their order.
std::function<void(QWidget* parent, QHBoxLayout* row)> barControls(const QList<QWidget*>& widgets);
// A detail grid's label from its master row: the fields' values joined by two blanks ('' for
// no row), e.g. the number, salesman and partner of the focused document.
std::function<QString(const TFGrid& master, int row)> rowLabel(const QStringList& fields);
// The lines of the focused document under a document list (cxGrid2 "单据的详细信息："): goods,
// unit, price dj, quantity sl, amount zje, 主演主唱 and 导演, footer "品种合计：" with the
// count and the sums; labelled by `labelFields` of the document row, read by `lines` from
// its number djh.
QueryGridSpec documentLinesGrid(const QString& queryName, const QStringList& labelFields,
                                SqlStatement (*lines)(const QString& number));
// The sales measures of the chart pages: "销售金额" xsje, "销售数量" xssl, "销售利润" xslr.
QList<ChartMeasure> salesMeasures();
// "柱状显示" rZxt (bars) and "饼状显示" rBzt (pie).
QList<ChartKindChoice> barPieKinds();

// A list print of the page's grid (btn_Prin) with its count line, printed also when empty:
// the title, the caption before the period ("统计日期：") and the printed columns.
QueryListPrint listPrint(const QString& title, const QString& periodCaption, const QList<GridColumn>& columns);
// The landscape list of purchase ledger lines ("采购日期："), closed by "数量合计：" gl_sl and
// "金额合计：" gl_zje.
QueryListPrint purchaseLinesPrint(const QString& title, const QList<GridColumn>& columns);

// The class chart page: the amount zje per class gcname as bars or a pie ("柱状显示",
// "饼状显示"), no legend, the left axis titled `axisTitle` ("采购额(元)").
ChartPage* classChartPage(QWidget* parent, const QString& axisTitle);
// Draws the class rows the grid holds under the title.
void drawClassChart(ChartPage* chart, const QString& title, const TFGrid* classes);
// The first choices again and bars (each showing of the window).
void resetClassChart(ChartPage* chart);
} // namespace statscols

class StatsWindow : public TFDialog {
    Q_OBJECT
public:
    explicit StatsWindow(QWidget* parent = nullptr);

    // "1" while the activation or a page's entry sets the controls, else "0".
    bool filling() const { return filling_; }

    // The window's one panel (its views are its pages).
    QueryPanel* addPanel(const QueryPanelSpec& spec);
    // A page of "cxPage" holding a panel of its own.
    QueryPanel* addPage(const QueryPanelSpec& spec, const QString& caption, const QString& objectName);
    // A page of "cxPage" holding a panel among other controls (or, without one, a page whose
    // statistic runPage() runs).
    void addPage(QWidget* page, const QString& caption, const QString& objectName, QueryPanel* panel = nullptr);
    // A page of "cxPage" made when it is first shown or its panel first asked for (the first
    // page at once): build makes its controls in the frame given (a widget with a vertical
    // layout) and returns its panel. A page the operator never opens costs the window's
    // opening nothing.
    void addLazyPage(const QString& caption, const QString& objectName,
                     std::function<QueryPanel*(QWidget* frame)> build);
    QTabWidget* pages() const { return pages_; }
    // The panel of a page (-1: the page shown), or nullptr.
    QueryPanel* panel(int page = -1) const;
    int currentPage() const;
    // Shows a page; its entry runs only when it is not filling and `enter` is set.
    void setCurrentPage(int page, bool enter = false);

    // Combos refilled at each activation with their first item chosen: the warehouses
    // ("所有仓库", key "-1", then jxc_ckxx by id) and the named employees ("所有业务员" or
    // "所有员工", key "-1", then jxc_user by id).
    QComboBox* makeWarehouseCombo(const QString& objectName, QWidget* parent = nullptr);
    QComboBox* makeSalesmanCombo(const QString& objectName, const QString& firstText, QWidget* parent = nullptr);
    void refillCombos();

    // The statistic of the page shown (F2): its panel's search, or runPage() of a page
    // without a panel.
    virtual void runStatistic();

    // The first day of the month to today.
    static DateRange monthToDate();
    // The grid pop-up's item that exports a grid of the panel as "导出" does.
    static QueryAction exportAction(const QString& caption, const QString& objectName, QueryPanel* panel,
                                    const QString& grid = {});
    // The same item "导出为Excel(&E)" btnPopExport on the window's panel, reached when it is
    // clicked (so it can be made before the panel).
    QueryAction gridExportItem(const QString& grid);

    // The window's advanced search dialog of that class (made on first use) shown as the frame
    // runs it: HandoffPayKind emptied before and after; the dialog when it was confirmed
    // ("确定(F5)" set HandoffPayKind), else nullptr.
    QuerySearchDialog* confirmedSearch(const QString& className);
    // A view's statement from the window's filter of the moment, with the period the panel
    // searches:
    //     v.main.statement = filtered<PurchaseStatsFilter>([this] { return filter(); }, &purchaseStatsLines);
    template <class Filter>
    static std::function<SqlStatement(const QueryCriteria&)> filtered(std::function<Filter()> filter,
                                                                      SqlStatement (*statement)(const Filter&))
    {
        return [filter = std::move(filter), statement](const QueryCriteria& c) {
            Filter f = filter();
            f.period = c.period;
            return statement(f);
        };
    }

    // A page of the window's panel showing one grid: its object name and shared query, the
    // grid pop-up "导出为Excel(&E)" (menuName) and the export of the grid. The window adds
    // its columns, footer, statement and print.
    QueryViewSpec gridView(const QString& caption, const QString& panelName, const QString& gridName,
                           const QString& queryName, const QString& menuName);
    // The purchases summed per goods on Q_GHZ (a row per goods with its name, unit, performer,
    // director and supplier name, the quantity sl and amount zje; footer "品种合计：" with the
    // count and the sums) with its list print "商品采购汇总表".
    QueryViewSpec purchaseGoodsView(const QString& pageCaption, const QString& panelName, const QString& gridName,
                                    const QString& menuName,
                                    std::function<SqlStatement(const QueryCriteria&)> statement);

protected:
    void formShow() override final;
    void keyPressEvent(QKeyEvent* event) override;

    // The window's own setting-up at each showing, under the filling flag.
    virtual void activate();
    // A page of "cxPage" entered by the operator, under the filling flag.
    virtual void enterPage(int page);
    // The statistic of a page without a panel.
    virtual void runPage(int page);
    void setHandlesKeys(bool on) { handlesKeys_ = on; }
    QVBoxLayout* rootLayout() const { return root_; }

    // Sets the flag for the life of the object.
    class Filling {
    public:
        explicit Filling(StatsWindow* w)
            : w_(w)
            , was_(w->filling_)
        {
            w->filling_ = true;
        }
        ~Filling() { w_->filling_ = was_; }

    private:
        StatsWindow* w_;
        bool was_;
    };

private:
    struct Combo {
        QComboBox* combo;
        bool salesman;
        QString firstText;
    };

    QVBoxLayout* root_;
    QTabWidget* pages_ = nullptr;
    // Makes a lazy page, once.
    void makePage(int page);

    QList<QueryPanel*> panels_; // per page of cxPage (nullptr for a page without a panel)
    QList<std::function<QueryPanel*(QWidget*)>> builders_; // per page: a lazy page not made yet
    QList<Combo> combos_;
    bool filling_ = false;
    bool handlesKeys_ = true;
};

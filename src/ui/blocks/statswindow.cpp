/*
 * Provides the frame shared by the statistics windows: either one QueryPanel or a tab widget of
 * pages, some built lazily on first visit, plus warehouse and salesman combos refilled at each
 * showing. Tab changes made under a Filling guard, checked through filling_, only build the page;
 * an operator's tab switch also resets that page's period and reruns it. formShow runs activate:
 * refill combos, set the first panel to month-to-date, go to page 0, run the statistic. The
 * statscols helpers turn Latin-1 field names and UTF-8 captions into the columns, footers, prints
 * and charts the windows share.
 */
#include "ui/blocks/statswindow.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/datepresetmenu.h"
#include "ui/blocks/querysearch.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

namespace statscols {

GridColumn text(const char* field, const char* caption, int width)
{
    // Field names are read as Latin-1 and captions as UTF-8, because the caption literals carry
    // non-ASCII text.
    return GridColumn::text(QString::fromLatin1(field), QString::fromUtf8(caption), width);
}

GridColumn money(const char* field, const char* caption)
{
    return GridColumn::amount(QString::fromLatin1(field), QString::fromUtf8(caption));
}

GridColumn quantity(const char* field, const char* caption, const QString& format)
{
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), format);
}

GridColumn rate(const char* field, const char* caption)
{
    return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), fmt::Decimal2);
}

FooterCell sum(const char* field, const QString& format)
{
    // Every sum footer is drawn in red; quantitySum is the same call under another name.
    return FooterCell::sum(QString::fromLatin1(field), format).coloured(Qt::red);
}

FooterCell quantitySum(const char* field, const QString& format)
{
    return sum(field, format);
}

FooterCell caption(const char* field, const char* text)
{
    return FooterCell::caption(QString::fromLatin1(field), QString::fromUtf8(text));
}

FooterCell captionCount(const char* field, const char* text)
{
    return FooterCell::captionCount(QString::fromLatin1(field), QString::fromUtf8(text));
}

FooterCell count(const char* field)
{
    return FooterCell::count(QString::fromLatin1(field));
}

std::function<void(QWidget* parent, QHBoxLayout* row)> barControls(const QList<QWidget*>& widgets)
{
    // The list is captured by value and the widgets are reparented only when the bar calls this,
    // so they must still exist then.
    return [widgets](QWidget* parent, QHBoxLayout* row) {
        for (QWidget* w : widgets) {
            w->setParent(parent);
            row->addWidget(w);
        }
    };
}

std::function<QString(const TFGrid& master, int row)> rowLabel(const QStringList& fields)
{
    // Joins the row's values with two spaces, e.g. fields {"djh","name"} with values X1 and Y give
    // "X1  Y"; row < 0 gives ''.
    return [fields](const TFGrid& m, int row) {
        if (row < 0)
            return QString();
        QStringList values;
        for (const QString& f : fields)
            values << m.value(row, f).toString();
        return values.join(QStringLiteral("  "));
    };
}

QueryGridSpec documentLinesGrid(const QString& queryName, const QStringList& labelFields,
                                SqlStatement (*lines)(const QString& number))
{
    QueryGridSpec g;
    g.objectName = QStringLiteral("cxGrid2");
    g.queryName = queryName;
    g.columns = {text("g_sn", "商品编号"),    text("g_name", "商品名称"), text("dw_name", "单位"),
                 money("dj", "单价"),         quantity("sl", "数量"),     money("zje", "总金额"),
                 text("gg_name", "主演主唱"), text("color_name", "导演")};
    g.footer = {caption("g_sn", "品种合计："), count("g_name"), sum("zje"), quantitySum("sl")};
    g.caption = QStringLiteral("单据的详细信息：");
    g.labelName = QStringLiteral("lblDjxx");
    g.label = rowLabel(labelFields);
    // The detail query gets the master row's djh; with no current row the lines function receives
    // an empty number.
    g.detail = [lines](const QueryCriteria&, const TFGrid& m, int row) {
        return lines(row < 0 ? QString() : m.value(row, QStringLiteral("djh")).toString());
    };
    return g;
}

QList<ChartMeasure> salesMeasures()
{
    return {{QStringLiteral("销售金额"), QStringLiteral("xsje")},
            {QStringLiteral("销售数量"), QStringLiteral("xssl")},
            {QStringLiteral("销售利润"), QStringLiteral("xslr")}};
}

QList<ChartKindChoice> barPieKinds()
{
    return {{ChartKind::Bar, QStringLiteral("柱状显示"), QStringLiteral("rZxt")},
            {ChartKind::Pie, QStringLiteral("饼状显示"), QStringLiteral("rBzt")}};
}

QueryListPrint listPrint(const QString& title, const QString& periodCaption, const QList<GridColumn>& columns)
{
    // Every list print gets the button name btn_Prin, a count line, and printing even when the
    // grid is empty.
    QueryListPrint p = QueryListPrint::list(QString(), QStringLiteral("btn_Prin"), title, columns);
    p.periodCaption = periodCaption;
    p.countLine = true;
    p.whenEmpty = true;
    return p;
}

QueryListPrint purchaseLinesPrint(const QString& title, const QList<GridColumn>& columns)
{
    QueryListPrint p = listPrint(title, QStringLiteral("采购日期："), columns);
    p.landscape = true;
    p.summary = {{QStringLiteral("数量合计："), QStringLiteral("gl_sl"), QString()},
                 {QStringLiteral("金额合计："), QStringLiteral("gl_zje"), QString()}};
    return p;
}

ChartPage* classChartPage(QWidget* parent, const QString& axisTitle)
{
    ChartPageSpec cs;
    cs.kinds = barPieKinds();
    cs.axisTitleIsMeasure = false;
    // The axis title is fixed rather than taken from the measure, and the chart always shows zje
    // without a legend.
    auto* page = new ChartPage(cs, parent);
    page->chart()->setAxisTitle(axisTitle);
    page->chart()->setLegendShown(false);
    page->chart()->setMeasure(QStringLiteral("zje"));
    return page;
}

void drawClassChart(ChartPage* chart, const QString& title, const TFGrid* classes)
{
    // A null chart does nothing; null classes only set the title.
    if (!chart)
        return;
    chart->chart()->setTitle(title);
    if (classes)
        chart->chart()->fillFromGrid(*classes, QStringLiteral("gcname"), {QStringLiteral("zje")});
}

void resetClassChart(ChartPage* chart)
{
    if (!chart)
        return;
    chart->resetChoices();
    chart->chart()->setKind(ChartKind::Bar);
}

} // namespace statscols

StatsWindow::StatsWindow(QWidget* parent)
    : TFDialog(parent)
{
    root_ = new QVBoxLayout(this);
    resize(1000, 660);
}

// Single-panel mode: panels_ holds just this panel and pages_ stays null, so panel() returns it
// for any page.
QueryPanel* StatsWindow::addPanel(const QueryPanelSpec& spec)
{
    auto* p = new QueryPanel(this);
    p->build(spec);
    separateDatePresets(p->presetMenu());
    root_->addWidget(p, 1);
    panels_ = {p};
    return p;
}

QueryPanel* StatsWindow::addPage(const QueryPanelSpec& spec, const QString& caption, const QString& objectName)
{
    auto* p = new QueryPanel(this);
    p->build(spec);
    addPage(p, caption, objectName, p);
    return p;
}

// The first call creates the tab widget. panels_ and builders_ grow in step with the tabs so their
// indexes match.
void StatsWindow::addPage(QWidget* page, const QString& caption, const QString& objectName, QueryPanel* panel)
{
    if (!pages_) {
        pages_ = new QTabWidget(this);
        pages_->setObjectName(QStringLiteral("cxPage"));
        root_->addWidget(pages_, 1);
        // Builds a lazy page whenever it becomes current, but enters it (period reset and rerun)
        // only when the change is not under Filling.
        connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
            makePage(page);
            if (filling_)
                return;
            Filling f(this);
            enterPage(page);
        });
    }
    page->setObjectName(objectName);
    if (panel)
        separateDatePresets(panel->presetMenu());
    // Adding the first tab emits currentChanged. Filling keeps that from entering the page, and
    // its builder slot is still empty at that point.
    Filling f(this);
    panels_.append(panel);
    builders_.append(std::function<QueryPanel*(QWidget*)>());
    pages_->addTab(page, caption);
}

// The frame has zero margins and its panels_ slot stays null until the builder runs. The builder
// is stored after addPage has appended an empty slot.
void StatsWindow::addLazyPage(const QString& caption, const QString& objectName,
                              std::function<QueryPanel*(QWidget* frame)> build)
{
    auto* frame = new QWidget(this);
    auto* lay = new QVBoxLayout(frame);
    lay->setContentsMargins(0, 0, 0, 0);
    addPage(frame, caption, objectName);
    builders_.last() = std::move(build);
    // The first tab's currentChanged fired before the builder was stored, so page 0 is built here
    // directly.
    if (pages_->count() == 1)
        makePage(0);
}

void StatsWindow::makePage(int page)
{
    if (page < 0 || page >= builders_.size() || !builders_.at(page))
        return;
    // Emptying the slot before building means a re-entrant makePage, e.g. from a tab change during
    // build, returns early and the page is built only once.
    const auto build = std::exchange(builders_[page], nullptr);
    // Its controls are set up, not chosen by the operator.
    Filling f(this);
    QueryPanel* p = build(pages_->widget(page));
    if (p)
        separateDatePresets(p->presetMenu());
    panels_[page] = p;
}

QueryPanel* StatsWindow::panel(int page) const
{
    // Without tabs every index maps to the single panel. A negative page means the current tab.
    // value() gives nullptr out of range.
    if (!pages_)
        return panels_.value(0);
    const int index = page < 0 ? pages_->currentIndex() : page;
    // Asking for a lazy page's panel builds it, hence the const_cast.
    const_cast<StatsWindow*>(this)->makePage(index);
    return panels_.value(index);
}

int StatsWindow::currentPage() const
{
    return pages_ ? pages_->currentIndex() : 0;
}

void StatsWindow::setCurrentPage(int page, bool enter)
{
    if (!pages_)
        return;
    // Under Filling, or when not entering, the tab change only builds the page. Otherwise the
    // handler also enters it; setting the current index again emits nothing, so nothing is
    // entered.
    if (!enter || filling_) {
        Filling f(this);
        pages_->setCurrentIndex(page);
        return;
    }
    pages_->setCurrentIndex(page);
}

QComboBox* StatsWindow::makeWarehouseCombo(const QString& objectName, QWidget* parent)
{
    auto* c = new QComboBox(parent ? parent : this);
    c->setObjectName(objectName);
    c->setMinimumWidth(120);
    // Each entry stores the combo, whether it is a salesman combo, and its "all" text for
    // refillCombos.
    combos_.append({c, false, QStringLiteral("所有仓库")});
    return c;
}

QComboBox* StatsWindow::makeSalesmanCombo(const QString& objectName, const QString& firstText, QWidget* parent)
{
    auto* c = new QComboBox(parent ? parent : this);
    c->setObjectName(objectName);
    c->setMinimumWidth(120);
    combos_.append({c, true, firstText});
    return c;
}

void StatsWindow::refillCombos()
{
    Filling f(this);
    guarded([this] {
        for (const Combo& c : std::as_const(combos_)) {
            // Salesman combos skip rows whose u_name is empty; warehouse combos list every
            // jxc_ckxx row.
            if (c.salesman)
                fillCxComboBoxKeyedWhereFirst(F_DataModule->db(), c.combo, QStringLiteral("jxc_user"),
                                              QStringLiteral("u_name"), QStringLiteral("u_sn"), QStringLiteral("id"),
                                              QStringLiteral("where u_name<>?"), {QStringLiteral("")}, c.firstText);
            else
                fillCxComboBoxKeyed(F_DataModule->db(), c.combo, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                                    QStringLiteral("ck_sn"), QStringLiteral("id"), c.firstText);
            // Selects the first row, which is the "all" item, or -1 when the fill left the combo
            // empty.
            c.combo->setCurrentIndex(c.combo->count() > 0 ? 0 : -1);
        }
    });
}

DateRange StatsWindow::monthToDate()
{
    return datePresetRange(DatePreset::ThisMonth);
}

QueryAction StatsWindow::exportAction(const QString& caption, const QString& objectName, QueryPanel* panel,
                                      const QString& grid)
{
    // The panel pointer is captured as is, so it must outlive the action.
    return {caption, objectName, [panel, grid] { panel->exportGrid(grid); }};
}

QueryAction StatsWindow::gridExportItem(const QString& grid)
{
    // Resolves panel() when triggered, so it exports from the current page's panel, not from one
    // fixed at creation.
    return {QStringLiteral("导出为Excel(&E)"), QStringLiteral("btnPopExport"), [this, grid] { panel()->exportGrid(grid); }};
}

QuerySearchDialog* StatsWindow::confirmedSearch(const QString& className)
{
    // Cleared before and after the modal run. A non-null result means confirm wrote HandoffPayKind
    // during this showing, which needs a spec with confirmHandoff pointing at it.
    HandoffPayKind.clear();
    auto* dlg = WindowRegistry::instance().get<QuerySearchDialog>(className);
    if (!dlg)
        return nullptr;
    execModal(dlg);
    const bool confirmed = !HandoffPayKind.isEmpty();
    HandoffPayKind.clear();
    return confirmed ? dlg : nullptr;
}

QueryViewSpec StatsWindow::gridView(const QString& caption, const QString& panelName, const QString& gridName,
                                    const QString& queryName, const QString& menuName)
{
    QueryViewSpec v = QueryViewSpec::named(caption, QString(), panelName);
    v.main.objectName = gridName;
    v.main.queryName = queryName;
    v.main.menu = {gridExportItem(gridName)};
    v.main.menuName = menuName;
    v.exports = {{QString(), QString(), QString()}};
    return v;
}

QueryViewSpec StatsWindow::purchaseGoodsView(const QString& pageCaption, const QString& panelName,
                                             const QString& gridName, const QString& menuName,
                                             std::function<SqlStatement(const QueryCriteria&)> statement)
{
    using namespace statscols;
    // Every purchase goods view runs the query named Q_GHZ.
    QueryViewSpec v = gridView(pageCaption, panelName, gridName, QStringLiteral("Q_GHZ"), menuName);
    v.main.columns = {text("g_sn", "商品编号"),   text("gname", "商品名称"), text("dwname", "单位"),
                      text("ggname", "主演主唱"), text("colorname", "导演"), quantity("sl", "数量"),
                      money("zje", "总金额"),     text("ghsname", "供货商名称")};
    v.main.footer = {caption("g_sn", "品种合计："), count("gname"), quantitySum("sl"), sum("zje")};
    v.main.statement = std::move(statement);
    QueryListPrint print = listPrint(
        QStringLiteral("商品采购汇总表"), QStringLiteral("统计日期："),
        {text("ghsname", "供货商"), text("g_sn", "商品编号"), text("gname", "商品名称"), text("dwname", "单位"),
         text("ggname", "主演主唱"), text("colorname", "导演"), quantity("sl", "数量"), money("zje", "总金额")});
    // %1 takes the record count.
    print.countFormat = QStringLiteral("共%1条记录");
    print.summary = {{QStringLiteral("总数量："), QStringLiteral("sl"), QString()},
                     {QStringLiteral("总金额："), QStringLiteral("zje"), QString()}};
    v.prints = {print};
    return v;
}

void StatsWindow::runStatistic()
{
    // panel() may build a lazy page first. A page with no panel falls back to runPage, which does
    // nothing here.
    if (QueryPanel* p = panel())
        p->search();
    else
        runPage(currentPage());
}

void StatsWindow::formShow()
{
    // Filling stops the page switch in activate from entering the page, so the statistic runs only
    // once, at activate's end.
    Filling f(this);
    activate();
}

void StatsWindow::activate()
{
    // The combos are filled before the first search runs, so it sees their first items.
    refillCombos();
    if (QueryPanel* first = panels_.value(0))
        first->setPeriod(monthToDate());
    if (pages_)
        setCurrentPage(0);
    if (QueryPanel* first = panels_.value(0))
        first->setCurrentView(0, false);
    runStatistic();
}

void StatsWindow::enterPage(int page)
{
    // Entering a page resets it to this month before rerunning.
    if (QueryPanel* p = panel(page))
        p->setPeriod(monthToDate());
    runStatistic();
}

void StatsWindow::runPage(int)
{
}

void StatsWindow::keyPressEvent(QKeyEvent* event)
{
    // F2 reruns the statistic only when handlesKeys_ is set.
    if (handlesKeys_ && event->key() == Qt::Key_F2) {
        runStatistic();
        return;
    }
    // Without handlesKeys_, Escape is swallowed before TFDialog sees it, so it does not close the
    // window.
    if (!handlesKeys_ && event->key() == Qt::Key_Escape)
        return;
    TFDialog::keyPressEvent(event);
}

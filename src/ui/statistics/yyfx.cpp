/*
 * Builds the business-analysis window on three pages. The overview sheet is generated from a
 * static table of sections. Each value label is registered in labels_ under the name of its
 * figure, and fillSheet fills it from readBusinessOverview's labels(). The printed sheet is an
 * HTML template whose {{name}} placeholders use the same names and are filled from labels_. The
 * daily and monthly pages are QueryPanels created only when first shown, each with a list and a
 * lazily built chart that redraws from the list's grid after reopening it. activate resets the
 * overview to today and runs it. enterPage resets and runs the other two pages.
 */
#include "ui/statistics/yyfx.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/monthbox.h"
#include "logic/core/rights.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/chart.h"
#include "ui/widgets/widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace statscols;

namespace {

// A section title of the sheet: opens the window behind it; red while the mouse
// is over it.
class SectionLink : public QLabel {
public:
    // paint(false) applies the idle style at once, so the link is bold and underlined before any
    // hover.
    SectionLink(const QString& caption, const QString& objectName, std::function<void()> open, QWidget* parent)
        : QLabel(caption, parent)
        , open_(std::move(open))
    {
        setObjectName(objectName);
        setCursor(Qt::PointingHandCursor);
        paint(false);
    }

    // Swaps the whole style sheet: the hover style only adds red to the idle one.
    void paint(bool hover)
    {
        setStyleSheet(hover ? QStringLiteral("color:red;font-weight:bold;text-decoration:underline;")
                            : QStringLiteral("font-weight:bold;text-decoration:underline;"));
    }

protected:
    // Turns red as the cursor enters; the base class still gets the event.
    void enterEvent(QEnterEvent* event) override
    {
        paint(true);
        QLabel::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        paint(false);
        QLabel::leaveEvent(event);
    }
    // The press is taken, so the release comes here.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    // Opens only for the left button and only when the release lands inside the label, so a press
    // dragged off the link opens nothing. The base handler runs first.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            open_();
    }

private:
    // Called with no arguments. The sheet binds it to openLinked with the section's command and
    // window.
    std::function<void()> open_;
};

// The window behind a link, under its own right (the refusal is the main window's); some
// first say where they are opened from.
void openLinked(Command command, const QString& className, const QString& title, const QString& caller)
{
    // A class missing from the registry returns quietly, before any rights check or message.
    QDialog* window = WindowRegistry::instance().get(className);
    if (!window)
        return;
    // Refused rights show the refusal text for that command and leave the window closed.
    if (!isCommandAllowed(F_DataModule->db(), command)) {
        showInfo(refusalText(command));
        return;
    }
    // An empty title keeps the window's own title. In the table only 库存状况 sets one.
    if (!title.isEmpty())
        window->setWindowTitle(title);
    // Set before the modal run, so the opened window can read where it was opened from. Sections
    // with an empty caller leave HandoffCaller as it was.
    if (!caller.isEmpty())
        HandoffCaller = caller;
    execModal(window);
}

// The caption precedes the value. The name is used as the value label's objectName, its key in
// labels_, the key looked up in the overview's labels(), and the print placeholder.
struct Figure {
    const char* caption;
    const char* name;
};

struct Section {
    const char* caption;
    const char* linkName;
    // The right checked by openLinked when the title is clicked.
    Command command;
    // The registry key. The link is disabled when the registry has no such class.
    const char* windowClass;
    // Passed as the window title when it is not empty.
    const char* title;
    // The text stored in HandoffCaller before opening, when it is not empty.
    const char* caller;
    QList<Figure> figures;
    // The net line ("合计" with 总数量 and 总金额) of purchases and sales.
    QList<Figure> totals;
    // The figures as the printed sheet words them, where it words them otherwise.
    QList<Figure> printed = {};
};

// Built once on first call and returned by reference. The order of the list is the order of
// sections on screen and in print.
const QList<Section>& sections()
{
    // The transfer section is the only one with a printed list. Its screen shows three figures,
    // but the print shows two relabelled ones, so drzl appears only on screen.
    static const QList<Section> s = {
        {"采购情况",
         "lblCg",
         Command::GoodsPurchaseStatistics,
         "TF_Spcgtj",
         "",
         "",
         {{"采购单数：", "cgds"},
          {"采购数量：", "cgsl"},
          {"采购金额：", "cgje"},
          {"退货单数：", "cgthds"},
          {"退货数量：", "cgthsl"},
          {"退货金额：", "cgthje"}},
         {{"总数量：", "cgzsl"}, {"总金额：", "cgzje"}}},
        {"销售情况",
         "lblXs",
         Command::GoodsSalesStatistics,
         "TF_Spxstj",
         "",
         "",
         {{"销售单数：", "xsds"},
          {"销售数量：", "xssl"},
          {"销售金额：", "xsje"},
          {"退货单数：", "xsthds"},
          {"退货数量：", "xsthsl"},
          {"退货金额：", "xsthje"}},
         {{"总数量：", "xszsl"}, {"总金额：", "xszje"}}},
        {"库存调拨情况",
         "lblDb",
         Command::StockTransfer,
         "TF_Kcdb",
         "",
         "yyfx",
         {{"单据总数：", "djzs"}, {"调出总量：", "dczl"}, {"调入总量：", "drzl"}},
         {},
         {{"调拨单数：", "djzs"}, {"调拨数量：", "dczl"}}},
        {"报损报溢情况",
         "lblBsby",
         Command::LossOverflow,
         "TF_Bsby",
         "",
         "yyfx",
         {{"报损单数：", "bsds"},
          {"报损数量：", "bssl"},
          {"报损金额：", "bsje"},
          {"报溢单数：", "byds"},
          {"报溢数量：", "bysl"},
          {"报溢金额：", "byje"}},
         {}},
        {"库存状况",
         "lblKc",
         Command::StockMovementStatistics,
         "TF_Kccx",
         "库存商品变动查询",
         "",
         {{"库存总量：", "kczl"}, {"库存总价：", "kczj"}},
         {}},
        {"付款收款情况",
         "lblFksk",
         Command::FinancialReports,
         "TF_Cwbb",
         "",
         "",
         {{"向供货商付款单数：", "ghsds"},
          {"应付供货商：", "yfghs"},
          {"实付供货商：", "sfghs"},
          {"向客户收款单数：", "khds"},
          {"应收客户：", "yskh"},
          {"实收客户：", "sskh"}},
         {}},
        {"财务分析",
         "lblCwfx",
         Command::SalesRanking,
         "TF_Spxsph",
         "",
         "",
         {{"销售成本：", "xscb"}, {"销售利润：", "xslr"}, {"销售毛利率：", "xsmll"}},
         {}},
    };
    return s;
}

// The sheet as printed: the sections with their captions and the labels' texts.
QString overviewLayout()
{
    // The header's placeholders date1, date2, date3, week and aName are filled by the variables
    // set in overviewReport.
    QString html = QStringLiteral("<html><body style=\"font-family:'WenQuanYi Micro Hei';font-size:10pt\">"
                                  "<h2 align=\"center\">营业(综合)分析</h2>"
                                  "<p>统计时间：{{date1}} 至 {{date2}}　　当前时间：{{date3}} "
                                  "{{week}}　　操作员：{{aName}}</p>");
    for (const Section& s : sections()) {
        html += QStringLiteral("<p><b>") + QString::fromUtf8(s.caption) +
            QStringLiteral("</b></p><table width=\"100%\" border=\"1\" "
                           "cellspacing=\"0\" cellpadding=\"3\"><tr>");
        int n = 0;
        // The printed list replaces the screen figures when it has entries. Otherwise the screen
        // figures are used.
        for (const Figure& f : s.printed.isEmpty() ? s.figures : s.printed) {
            // Three cells per row: with six figures the row breaks before the fourth (n = 3),
            // giving two rows of three.
            if (n > 0 && n % 3 == 0)
                html += QStringLiteral("</tr><tr>");
            html += QStringLiteral("<td>") + QString::fromUtf8(f.caption) + QStringLiteral("{{") +
                QLatin1String(f.name) + QStringLiteral("}}</td>");
            ++n;
        }
        html += QStringLiteral("</tr>");
        if (!s.totals.isEmpty()) {
            // The net row opens with a "合计" cell, then one cell per total. Purchases and sales
            // give three cells in that row.
            html += QStringLiteral("<tr><td>合计</td>");
            for (const Figure& f : s.totals)
                html += QStringLiteral("<td>") + QString::fromUtf8(f.caption) + QStringLiteral("{{") +
                    QLatin1String(f.name) + QStringLiteral("}}</td>");
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
    }
    html += QStringLiteral("</body></html>");
    return html;
}

// "2012年 05月".
QString printMonth(const MonthBox* box)
{
    // The month is padded to two digits, so year 2012 with month 5 becomes "2012年 05月".
    return QString::number(box->year()) + QStringLiteral("年 ") +
        QStringLiteral("%1").arg(box->month(), 2, 10, QLatin1Char('0')) + QStringLiteral("月");
}

QueryButton exitButton(QDialog* w)
{
    // Closes the given window by rejecting it.
    return QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [w] { w->reject(); });
}

} // namespace

TF_Yyfx::TF_Yyfx(QWidget* parent)
    : StatsWindow(parent)
{
    setObjectName(QStringLiteral("TF_Yyfx"));
    setWindowTitle(QStringLiteral("营业分析"));

    comCk_ = makeWarehouseCombo(QStringLiteral("comCk"));
    // Choosing a warehouse reruns the overview at once, except while filling() reports true.
    connect(comCk_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling())
            btnSearch1Click();
    });
    auto* today = makeButton(QStringLiteral("今日统计(F3)"), QStringLiteral("btnSearch11"), this);
    connect(today, &QPushButton::clicked, this, &TF_Yyfx::btnSearch11Click);

    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("统计时间：");
    s.dateNames = {QStringLiteral("tdate11"), QStringLiteral("tdate12")};
    s.presetName = QStringLiteral("btnMenu1");
    s.controls = barControls({new QLabel(QStringLiteral("仓库："), this), comCk_, today});
    s.searchButton = true;
    s.searchName = QStringLiteral("btnSearch1");
    s.searchCaption = QStringLiteral("统计(F2)");
    // The only view of this page has no switch name, and its page is the sheet itself.
    QueryViewSpec sheet = QueryViewSpec::named(QStringLiteral("综合分析"), QString(), QStringLiteral("RzPanel_Zhfx"));
    sheet.makePage = [this](QWidget* parent) { return makeSheet(parent); };
    // The sheet ignores all criteria except the period. The warehouse is read from comCk_ inside
    // fillSheet.
    sheet.run = [this](const QueryCriteria& c) { fillSheet(c.period); };
    s.views = {sheet};
    s.buttons = {QueryButton::custom(QStringLiteral("打印"), QStringLiteral("btn_Prin1"), [this] { printOverview(); }),
                 exitButton(this)};
    addPage(s, QStringLiteral("综合分析"), QStringLiteral("cxTab1"));

    // Built only when the tab is first shown. The panel is put into the frame's layout, so the
    // frame is expected to have a layout already.
    addLazyPage(QStringLiteral("按日分析"), QStringLiteral("cxTab2"), [this](QWidget* frame) {
        QueryPanel* daily = makeDailyPage();
        frame->layout()->addWidget(daily);
        return daily;
    });
    addLazyPage(QStringLiteral("按月分析"), QStringLiteral("cxTab3"), [this](QWidget* frame) {
        QueryPanel* monthly = makeMonthlyPage();
        frame->layout()->addWidget(monthly);
        return monthly;
    });
    // The queries of the daily and monthly lists, Q_Yyfx1 and Q_Yyfx2.
    closeOnHide({QStringLiteral("Q_Yyfx1"), QStringLiteral("Q_Yyfx2")});
}

QWidget* TF_Yyfx::makeSheet(QWidget* parent)
{
    auto* page = new QFrame(parent);
    auto* lay = new QVBoxLayout(page);
    auto* title = new QLabel(QStringLiteral("营业分析"), page);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size:16pt;font-weight:bold;"));
    lay->addWidget(title);

    auto* when = new QHBoxLayout;
    // Registers an empty value label under its name, so fillSheet and overviewReport can find the
    // date and weekday labels the same way as the figures.
    auto addLabel = [this, page](QHBoxLayout* row, const QString& name) {
        auto* l = new QLabel(page);
        l->setObjectName(name);
        labels_.insert(name, l);
        row->addWidget(l);
    };
    when->addWidget(new QLabel(QStringLiteral("统计时间："), page));
    addLabel(when, QStringLiteral("date1"));
    when->addWidget(new QLabel(QStringLiteral("至"), page));
    addLabel(when, QStringLiteral("date2"));
    when->addSpacing(24);
    when->addWidget(new QLabel(QStringLiteral("当前时间："), page));
    addLabel(when, QStringLiteral("date3"));
    addLabel(when, QStringLiteral("week"));
    when->addStretch();
    lay->addLayout(when);

    auto* grid = new QGridLayout;
    int row = 0;
    // One row counter runs through all sections, so each section starts on the row after the
    // previous one ends.
    for (const Section& s : sections()) {
        // Plain copies of the section's fields are captured by value, so the click handler does
        // not hold on to the static table.
        const Command command = s.command;
        const QString caller = QString::fromLatin1(s.caller);
        const QString windowClass = QString::fromLatin1(s.windowClass);
        const QString caption = QString::fromUtf8(s.title);
        auto* link = new SectionLink(
            QString::fromUtf8(s.caption), QString::fromLatin1(s.linkName),
            [command, windowClass, caption, caller] { openLinked(command, windowClass, caption, caller); }, page);
        // Set once at build time: a window class missing from the registry leaves the link
        // disabled.
        link->setEnabled(WindowRegistry::instance().has(windowClass));
        // The title spans six grid columns, three figures wide, each figure taking a caption
        // column and a value column.
        grid->addWidget(link, row++, 0, 1, 6);
        int col = 0;
        // Figure k of a row goes to grid columns 2k and 2k+1. After the third figure, col wraps to
        // 0 and the row advances.
        auto figure = [&](const Figure& f) {
            grid->addWidget(new QLabel(QString::fromUtf8(f.caption), page), row, col * 2, Qt::AlignRight);
            auto* value = new QLabel(page);
            value->setObjectName(QString::fromLatin1(f.name));
            labels_.insert(value->objectName(), value);
            grid->addWidget(value, row, col * 2 + 1);
            if (++col == 3) {
                col = 0;
                ++row;
            }
        };
        for (const Figure& f : s.figures)
            figure(f);
        // Closes a partly filled row. 库存状况 ends with col = 2 and needs this step, while six or
        // three figures have already wrapped to col = 0.
        if (col != 0) {
            col = 0;
            ++row;
        }
        if (!s.totals.isEmpty()) {
            // The net row puts "合计" in column 0 and starts its totals at col 1, so 总数量 lands in
            // grid columns 2–3 and 总金额 in 4–5.
            grid->addWidget(new QLabel(QStringLiteral("合计"), page), row, 0, Qt::AlignRight);
            col = 1;
            for (const Figure& f : s.totals) {
                grid->addWidget(new QLabel(QString::fromUtf8(f.caption), page), row, col * 2, Qt::AlignRight);
                auto* value = new QLabel(page);
                value->setObjectName(QString::fromLatin1(f.name));
                labels_.insert(value->objectName(), value);
                grid->addWidget(value, row, col * 2 + 1);
                ++col;
            }
            ++row;
        }
    }
    lay->addLayout(grid);
    lay->addStretch();
    return page;
}

QueryPanel* TF_Yyfx::makeDailyPage()
{
    auto* p = new QueryPanel(this);
    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("查询日期：");
    s.dateNames = {QStringLiteral("tdate21"), QStringLiteral("tdate22")};
    s.presetName = QStringLiteral("btnMenu2");
    s.searchButton = true;
    s.searchName = QStringLiteral("btnSearch2");
    s.searchCaption = QStringLiteral("统计(F2)");

    QueryViewSpec list =
        QueryViewSpec::named(QStringLiteral("表格显示"), QStringLiteral("rBg2"), QStringLiteral("RzPanel_Bg2"));
    list.main.objectName = QStringLiteral("cxGrid1");
    list.main.queryName = QStringLiteral("Q_Yyfx1");
    list.main.columns = {text("yy_rq", "日期"),           quantity("yy_cgsl", "采购数量"), money("yy_cgje", "采购金额"),
                         quantity("yy_xssl", "销售数量"), money("yy_xsje", "销售金额"),    money("yy_xscb", "销售成本"),
                         money("yy_xslr", "销售利润"),    rate("lrl", "毛利率(%)")};
    list.main.footer = {captionCount("yy_rq", "记录数："),
                        quantitySum("yy_cgsl"),
                        sum("yy_cgje"),
                        quantitySum("yy_xssl"),
                        sum("yy_xsje"),
                        sum("yy_xscb"),
                        sum("yy_xslr")};
    // The same call as chart.run below, so the list and the chart read the same rows.
    list.main.statement = [](const QueryCriteria& c) { return businessDailyList(c.period); };
    list.main.menu = {exportAction(QStringLiteral("导出为Excel(&E)"), QStringLiteral("btnPopExport"), p)};
    list.main.menuName = QStringLiteral("PopupMenu1");
    QueryListPrint print =
        QueryListPrint::list(QString(), QStringLiteral("btn_Prin2"), QStringLiteral("营业(每日)分析"));
    print.periodCaption = QStringLiteral("统计时间：");
    print.rowSums = {QStringLiteral("yy_cgsl"), QStringLiteral("yy_cgje"), QStringLiteral("yy_xssl"),
                     QStringLiteral("yy_xsje"), QStringLiteral("yy_xscb"), QStringLiteral("yy_xslr")};
    print.whenEmpty = true;
    list.prints = {print};
    list.exports = {{QString(), QString(), QString()}};

    QueryViewSpec chart =
        QueryViewSpec::named(QStringLiteral("图表显示"), QStringLiteral("rTb2"), QStringLiteral("RzPanel_Tb2"));
    chart.lazyPage = true;
    chart.makePage = [this](QWidget* parent) {
        ChartPageSpec cs;
        cs.chartName = QStringLiteral("DBChart_Tjh");
        cs.measureLabel = QStringLiteral("显示内容：");
        cs.measureName = QStringLiteral("comNr");
        cs.measures = {{QStringLiteral("销售金额"), QStringLiteral("yy_xsje")},
                       {QStringLiteral("销售数量"), QStringLiteral("yy_xssl")},
                       {QStringLiteral("销售利润"), QStringLiteral("yy_xslr")}};
        dailyChart_ = new ChartPage(cs, parent);
        dailyChart_->chart()->setTitle(QStringLiteral("按日分析"));
        dailyChart_->chart()->setLegendShown(false);
        return dailyChart_;
    };
    // Reopens the list before setTab2Chart, because the chart draws from the list's grid.
    chart.run = [this, p](const QueryCriteria& c) {
        p->openMain(List, businessDailyList(c.period));
        setTab2Chart();
    };
    s.views = {list, chart};
    s.buttons = {QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin2")),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export2")), exitButton(this)};
    p->build(s);
    return p;
}

QueryPanel* TF_Yyfx::makeMonthlyPage()
{
    auto* p = new QueryPanel(this);
    // The month boxes are members, so the statement and the print variables read their values at
    // run time.
    from_ = new MonthBox(QStringLiteral("nian1"), QStringLiteral("yue1"), this);
    to_ = new MonthBox(QStringLiteral("nian2"), QStringLiteral("yue2"), this);
    QueryPanelSpec s;
    // The page has no date period; the months come from from_ and to_.
    s.period = false;
    s.dateNames = {QStringLiteral("tdate31"), QStringLiteral("tdate32")};
    s.presetName = QStringLiteral("btnMenu3");
    s.controls = barControls(
        {new QLabel(QStringLiteral("统计月份："), this), from_, new QLabel(QStringLiteral("至"), this), to_});
    s.searchButton = true;
    s.searchName = QStringLiteral("btnSearch3");
    s.searchCaption = QStringLiteral("统计(F2)");

    // Ignores the criteria entirely: the range is the month text of the two boxes.
    auto statement = [this](const QueryCriteria&) { return businessMonthlyList(from_->monthText(), to_->monthText()); };
    QueryViewSpec list =
        QueryViewSpec::named(QStringLiteral("表格显示"), QStringLiteral("rBg3"), QStringLiteral("RzPanel_Bg3"));
    list.main.objectName = QStringLiteral("cxGrid2");
    list.main.queryName = QStringLiteral("Q_Yyfx2");
    list.main.columns = {text("js_rq", "统计月份"),    quantity("sl", "库存数量"), money("zje", "库存总金额"),
                         quantity("cgsl", "采购数量"), money("cgje", "采购金额"),  quantity("xssl", "销售数量"),
                         money("xsje", "销售金额"),    money("xscb", "销售成本"),  money("xslr", "销售利润"),
                         rate("lrl", "毛利率(%)")};
    // js_rq carries the caption, and sl, the stock quantity, carries the record count. The other
    // quantity and money columns are summed.
    list.main.footer = {caption("js_rq", "记录数："), count("sl"), quantitySum("cgsl"), sum("cgje"),
                        quantitySum("xssl"),          sum("xsje"), sum("xscb"),         sum("xslr")};
    list.main.statement = statement;
    list.main.menu = {exportAction(QStringLiteral("导出为Excel(&E)"), QStringLiteral("btnPopExport3"), p)};
    list.main.menuName = QStringLiteral("PopupMenu3");
    QueryListPrint print =
        QueryListPrint::list(QString(), QStringLiteral("btn_Prin3"), QStringLiteral("营业(每月)分析"));
    print.periodCaption = QStringLiteral("统计日期：");
    print.rowSums = {QStringLiteral("cgsl"), QStringLiteral("cgje"), QStringLiteral("xssl"),
                     QStringLiteral("xsje"), QStringLiteral("xscb"), QStringLiteral("xslr")};
    print.whenEmpty = true;
    // The period shown in print comes from the month boxes, for example "2012年 01月" to "2012年
    // 12月".
    print.variables = [this] {
        return QVariantMap {{QStringLiteral("date1"), printMonth(from_)}, {QStringLiteral("date2"), printMonth(to_)}};
    };
    list.prints = {print};
    list.exports = {{QString(), QString(), QString()}};

    QueryViewSpec chart =
        QueryViewSpec::named(QStringLiteral("图表显示"), QStringLiteral("rTb3"), QStringLiteral("RzPanel_Tb3"));
    chart.lazyPage = true;
    chart.makePage = [this](QWidget* parent) {
        ChartPageSpec cs;
        cs.chartName = QStringLiteral("DBChart3");
        cs.measureLabel = QStringLiteral("统计内容：");
        cs.measureName = QStringLiteral("comNr3");
        cs.measures = salesMeasures();
        monthlyChart_ = new ChartPage(cs, parent);
        monthlyChart_->chart()->setTitle(QStringLiteral("按月分析"));
        monthlyChart_->chart()->setLegendShown(false);
        return monthlyChart_;
    };
    // The list grid is reopened first, so setTab3Chart draws the rows just read.
    chart.run = [this, p, statement](const QueryCriteria& c) {
        p->openMain(List, statement(c));
        setTab3Chart();
    };
    s.views = {list, chart};
    s.buttons = {QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin3")),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export3")), exitButton(this)};
    p->build(s);
    return p;
}

void TF_Yyfx::activate()
{
    // The combos are refilled before the search, so the warehouse filter reads a current list.
    refillCombos();
    const QDate today = Clock::today();
    // Every showing starts the overview at today to today, whatever period was left from before.
    panel(Overview)->setPeriod({today, today});
    setCurrentPage(Overview);
    btnSearch1Click();
}

void TF_Yyfx::enterPage(int page)
{
    QueryPanel* p = panel(page);
    // The daily page goes back to the month-to-date range and the list view, then runs.
    if (page == Daily) {
        p->setPeriod(monthToDate());
        p->setCurrentView(List, false);
        btnSearch2Click();
    } else if (page == Monthly) {
        // The monthly page goes back to January to December of the current year.
        const int year = Clock::today().year();
        from_->setMonth(year, 1);
        to_->setMonth(year, 12);
        p->setCurrentView(List, false);
        btnSearch3Click();
    }
    // Entering the overview runs nothing.
}

void TF_Yyfx::keyPressEvent(QKeyEvent* event)
{
    // On the overview, F3 runs "今日统计". On other pages, and for other keys, the base window handles
    // it.
    if (event->key() == Qt::Key_F3 && currentPage() == Overview) {
        btnSearch11Click();
        return;
    }
    StatsWindow::keyPressEvent(event);
}

void TF_Yyfx::btnSearch1Click()
{
    panel(Overview)->search();
}

void TF_Yyfx::btnSearch11Click()
{
    // Resets the period to today and then runs the same search as "统计(F2)".
    const QDate today = Clock::today();
    panel(Overview)->setPeriod({today, today});
    btnSearch1Click();
}

void TF_Yyfx::btnSearch2Click()
{
    panel(Daily)->search();
}

void TF_Yyfx::btnSearch3Click()
{
    panel(Monthly)->search();
}

void TF_Yyfx::fillSheet(const DateRange& period)
{
    // The warehouse key is read at run time, so a changed combo takes effect on the next run.
    const QString warehouse = currentFilterKey(comCk_);
    BusinessOverview o;
    // If the guarded read fails, return before touching any label, so the sheet keeps its previous
    // values.
    if (!guarded([&] {
            o = readBusinessOverview(F_DataModule->db(), period, warehouse);
        }))
        return;
    labels_.value(QStringLiteral("date1"))->setText(period.fromText());
    labels_.value(QStringLiteral("date2"))->setText(period.toText());
    labels_.value(QStringLiteral("date3"))->setText(Clock::nowText());
    labels_.value(QStringLiteral("week"))->setText(getWeekdayName());
    // Keys in labels() without a registered label are skipped.
    const QHash<QString, QString> texts = o.labels();
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (QLabel* l = labels_.value(it.key()))
            l->setText(it.value());
    }
}

QString TF_Yyfx::label(const QString& name) const
{
    const QLabel* l = labels_.value(name);
    // An unknown name gives an empty string.
    return l ? l->text() : QString();
}

void TF_Yyfx::setTab2Chart()
{
    // Nothing to draw until the daily chart page has been built.
    if (!dailyChart_)
        return;
    // Bars are keyed by yy_rq, with a series for each of the three measures offered in comNr.
    if (TFGrid* g = panel(Daily)->mainGrid(List))
        dailyChart_->chart()->fillFromGrid(
            *g, QStringLiteral("yy_rq"),
            {QStringLiteral("yy_xsje"), QStringLiteral("yy_xssl"), QStringLiteral("yy_xslr")});
}

void TF_Yyfx::setTab3Chart()
{
    // Nothing to draw until the monthly chart page has been built.
    if (!monthlyChart_)
        return;
    if (TFGrid* g = panel(Monthly)->mainGrid(List))
        monthlyChart_->chart()->fillFromGrid(*g, QStringLiteral("js_rq"),
                                             {QStringLiteral("xsje"), QStringLiteral("xssl"), QStringLiteral("xslr")});
}

TFReport TF_Yyfx::overviewReport() const
{
    TFReport rep(F_DataModule->path(QStringLiteral("report")), QString(), overviewLayout());
    const DateRange r = panel(Overview)->period();
    // The printed period comes from the panel's current period, not from the sheet's date labels,
    // which still hold the period of the last successful run.
    QVariantMap vars {{QStringLiteral("date1"), r.fromText()},
                      {QStringLiteral("date2"), r.toText()},
                      {QStringLiteral("aName"), CurrentOperatorName}};
    for (auto it = labels_.begin(); it != labels_.end(); ++it) {
        // Every other label is passed under its own name, including date3, week and each figure,
        // matching the layout's placeholders.
        if (it.key() != QLatin1String("date1") && it.key() != QLatin1String("date2"))
            vars.insert(it.key(), it.value()->text());
    }
    rep.setVariables(vars);
    return rep;
}

void TF_Yyfx::printOverview()
{
    // Builds a new report from the sheet's current texts on each press and previews it over this
    // window.
    overviewReport().preview(this);
}

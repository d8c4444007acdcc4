#include "logic/base/clock.h"
#include "logic/base/workbook.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/querypanel.h"
#include "windowtest.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QTimeEdit>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <cstring>
#include <sqlite3.h>

namespace {

// A query over the goods ledger configured like the windows that stand on the block: a
// documents view (ledger rows, with the goods of the current row below), a view of the
// same rows in one grid with two prints and two exports, and a page that is not a grid.
class TestQuery : public QueryPanel {
public:
    int mainRuns = 0;
    int detailRuns = 0;
    int pageRuns = 0;
    QueryCriteria lastCriteria;
    int commandRuns = 0;

    TestQuery()
    {
        QueryPanelSpec s;
        s.keyLabel = "按供货商/单据号查询：";

        QueryViewSpec rows;
        rows.caption = "单据表";
        rows.radioName = "rA";
        rows.panelName = "RzPanel_A";
        rows.main.objectName = "gridA";
        rows.main.queryName = "Q_TestA";
        rows.main.columns = {GridColumn::text("gl_djh", "单据号"), GridColumn::text("gl_kdrq", "开单日期"),
                             GridColumn::text("ghs_name", "供货商名称"), GridColumn::number("gl_sl", "数量"),
                             GridColumn::amountDoc("gl_zje", "总金额")};
        rows.main.footer = {FooterCell::caption("gl_djh", "单据合计："), FooterCell::count("gl_kdrq"),
                            FooterCell::sum("gl_sl", ""), FooterCell::sum("gl_zje", fmt::AmountDoc)};
        rows.main.statement = [this](const QueryCriteria& c) {
            ++mainRuns;
            lastCriteria = c;
            return ledger(c, "desc");
        };
        rows.main.menuName = "menuA";
        rows.main.menu = {{"命令(&Y)", "btnRCommand", [this] { ++commandRuns; }}};
        QueryGridSpec goods;
        goods.objectName = "gridGoods";
        goods.queryName = "Q_TestGoods";
        goods.columns = {GridColumn::text("g_sn", "商品编号"), GridColumn::text("g_name", "商品名称")};
        goods.footer = {FooterCell::captionCount("g_sn", "品种合计：")};
        goods.detail = [this](const QueryCriteria&, const TFGrid& master, int row) {
            ++detailRuns;
            return SqlStatement{"select g_sn,g_name from jxc_goods where g_sn=?", {master.value(row, "g_sn").toString()}};
        };
        goods.caption = "商品：";
        goods.labelName = "labelGoods";
        goods.label = [](const TFGrid& master, int row) { return master.value(row, "gl_djh").toString() + "  商品"; };
        rows.detail = goods;
        rows.prints = {QueryListPrint::list("", "printA", "单据清单")};
        rows.prints[0].summary = {{"金额合计：", "gl_zje", "元"}};
        rows.exports = {{"", "exportA", "gridA"}};

        QueryViewSpec flat;
        flat.caption = "明细表";
        flat.radioName = "rB";
        flat.panelName = "RzPanel_B";
        flat.main.objectName = "gridB";
        flat.main.queryName = "Q_TestB";
        flat.main.columns = rows.main.columns;
        flat.main.footer = {FooterCell::captionCount("gl_kdrq", "记录数：")};
        flat.main.statement = [this](const QueryCriteria& c) {
            ++mainRuns;
            return ledger(c, "asc");
        };
        QueryListPrint wide = QueryListPrint::list("明细清单(&Y)", "printB1", "明细清单",
                                                   {GridColumn::text("gl_djh", "单据号"), GridColumn::number("gl_sl", "数量"),
                                                    GridColumn::amountDoc("gl_zje", "总金额")});
        wide.rowSums = {"gl_sl", "gl_zje"};
        wide.countLine = true;
        wide.landscape = true;
        flat.prints = {wide, QueryListPrint::command("命令(&Z)", "printB2", [this] { ++commandRuns; })};
        flat.printMenuName = "menuPrintB";
        flat.exports = {{"明细(&Y)", "exportB1", "gridB"}, {"单据(&Z)", "exportB2", "gridA"}};
        flat.exportMenuName = "menuExportB";

        QueryViewSpec chart;
        chart.caption = "统计图";
        chart.radioName = "rC";
        chart.panelName = "RzPanel_C";
        chart.makePage = [](QWidget* parent) { return new QLabel("chart", parent); };
        chart.lazyPage = true;
        chart.run = [this](const QueryCriteria& c) {
            ++pageRuns;
            lastCriteria = c;
        };

        s.views = {rows, flat, chart};
        s.buttons = {QueryButton::print("打印", "btn_Prin"), QueryButton::exportList("导出", "btn_Export")};
        build(s);
    }

    static SqlStatement ledger(const QueryCriteria& c, const QString& order)
    {
        SqlConditions w;
        w.add("gl_flag='cj'")
            .containsAny({"gl_djh", "ghs_name"}, c.keyForms)
            .period("gl_kdrq", c.period)
            .equalsIfSet("ck_sn", c.filter("ck_sn"));
        return {"select * from jxc_goodslist" + w.where() + " order by id " + order, w.params()};
    }
};

class QueryPanelTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_kc,g_cgpl,g_xspl,g_jy) values "
                     "('10000001','影碟','YD',0,0,0,0),('10000002','唱片','CP',0,0,0,0)");
        // Two months of ledger rows, one of them a date-time on the last day of February.
        const QList<QVariantList> rows = {
            {"CJ260131000001", "2026-01-31", "10000001", "华强", "100001", "1", "10"},
            {"CJ260201000001", "2026-02-01", "10000002", "甲(北京)有限-公司", "100001", "2", "20.5"},
            {"CJ260228000001", "2026-02-28 18:00:00", "10000001", "华强", "100002", "3", "30.25"},
            {"CJ260315000001", "2026-03-15", "10000002", "华强", "100001", "4", "40"},
        };
        for (const QVariantList& r : rows)
            db().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ghs_name,ck_sn,gl_sl,gl_zje) "
                         "values ('cj',?,?,?,?,?,?,?)",
                         r);
        panel = std::make_unique<TestQuery>();
        panel->resize(900, 600);
        panel->show();
    }
    void TearDown() override
    {
        panel.reset();
        Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        WindowTest::TearDown();
    }

    QStringList numbers(const TFGrid* g)
    {
        QStringList out;
        for (int r : g->shownRows())
            out << g->value(r, "gl_djh").toString();
        return out;
    }
    QAction* action(const QString& name) { return panel->findChild<QAction*>(name); }

    std::unique_ptr<TestQuery> panel;
};

} // namespace

TEST_F(QueryPanelTest, OpensOnTheDefaultRangeAndSearchesOnlyTheViewShown)
{
    EXPECT_EQ(panel->period(), (DateRange{QDate(2026, 2, 1), QDate(2026, 3, 15)}));
    EXPECT_EQ(child<QDateEdit>(panel.get(), "tdate1")->displayFormat(), "yyyy-MM-dd");
    EXPECT_EQ(panel->mainRuns, 0);

    panel->search();
    EXPECT_EQ(panel->mainRuns, 1);
    EXPECT_EQ(numbers(panel->mainGrid()), (QStringList{"CJ260315000001", "CJ260228000001", "CJ260201000001"}));
    EXPECT_EQ(panel->pageRuns, 0);

    // Choosing a view shows its page and runs its statement; the others stay as they were.
    child<QRadioButton>(panel.get(), "rB")->click();
    EXPECT_EQ(panel->currentView(), 1);
    EXPECT_EQ(panel->mainRuns, 2);
    EXPECT_EQ(numbers(panel->mainGrid()), (QStringList{"CJ260201000001", "CJ260228000001", "CJ260315000001"}));
    child<QRadioButton>(panel.get(), "rC")->click();
    EXPECT_EQ(panel->pageRuns, 1);
    EXPECT_EQ(panel->mainRuns, 2);
    EXPECT_EQ(panel->lastCriteria.period, panel->period());

    // setCurrentView without a search (a window restoring its view) runs nothing.
    panel->setCurrentView(0, false);
    EXPECT_TRUE(child<QRadioButton>(panel.get(), "rA")->isChecked());
    EXPECT_EQ(panel->mainRuns, 2);
}

TEST_F(QueryPanelTest, KeyFiltersAndEnterSearch)
{
    auto* key = child<QLineEdit>(panel.get(), "tchkKey");
    key->setText(" 甲(北京)有限-公司 ");
    QTest::keyClick(key, Qt::Key_Return);
    EXPECT_EQ(panel->lastCriteria.key, "甲(北京)有限-公司");
    EXPECT_EQ(numbers(panel->mainGrid()), QStringList{"CJ260201000001"});

    // A filter stays in every later search until it is changed; '' turns it off.
    key->clear();
    panel->setFilter("ck_sn", "100002");
    panel->search();
    EXPECT_EQ(numbers(panel->mainGrid()), QStringList{"CJ260228000001"});
    panel->applyPreset(DatePreset::AllTime);
    EXPECT_EQ(numbers(panel->mainGrid()), QStringList{"CJ260228000001"});
    panel->setFilter("ck_sn", "");
    panel->search();
    EXPECT_EQ(panel->mainGrid()->rowCount(), 4);
}

TEST_F(QueryPanelTest, PresetItemsAtMonthEndsSetBothDatesAndSearch)
{
    struct Case {
        QDate today;
        const char* item;
        DateRange expected;
    };
    const Case cases[] = {
        {QDate(2026, 3, 31), "btnZ1", {QDate(2026, 2, 1), QDate(2026, 2, 28)}},  // 上月 in March
        {QDate(2028, 3, 31), "btnZ1", {QDate(2028, 2, 1), QDate(2028, 2, 29)}},  // a leap February
        {QDate(2026, 3, 31), "btnX1", {QDate(2026, 2, 1), QDate(2026, 3, 31)}},  // 最近一月
        {QDate(2026, 1, 1), "btnY1", {QDate(2026, 1, 1), QDate(2026, 1, 1)}},    // 本月 on its first day
        {QDate(2026, 3, 1), "btnU1", {QDate(2026, 2, 28), QDate(2026, 2, 28)}},  // 昨天 over a month end
        {QDate(2026, 3, 1), "btnW1", {QDate(2026, 2, 22), QDate(2026, 3, 1)}},   // 最近七天: eight days
        {QDate(2026, 3, 1), "btnAllTime", {QDate(2010, 1, 1), QDate(2026, 3, 1)}},
    };
    QStringList captions;
    for (QAction* a : panel->presetMenu()->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"今天(&T)", "昨天(&U)", "前天(&V)", "最近七天(&W)", "最近一月(&X)", "本月(&Y)",
                                     "上月(&Z)", "所有时间(&A)"}));
    for (const Case& c : cases) {
        Clock::setFixed(QDateTime(c.today, QTime(9, 0)));
        const int runs = panel->mainRuns;
        action(c.item)->trigger();
        EXPECT_EQ(panel->period(), c.expected) << c.item << " " << qPrintable(c.today.toString());
        EXPECT_EQ(panel->mainRuns, runs + 1) << c.item;
    }
    // 上月 seen on the last day of March finds the date-time on 28 February.
    Clock::setFixed(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
    action("btnZ1")->trigger();
    EXPECT_EQ(numbers(panel->mainGrid()), (QStringList{"CJ260228000001", "CJ260201000001"}));
}

TEST_F(QueryPanelTest, FooterCountsAndSumsEveryRowBySql)
{
    panel->applyPreset(DatePreset::AllTime);
    TFGrid* g = panel->mainGrid();
    EXPECT_EQ(g->footerText("gl_djh"), "单据合计：");
    EXPECT_EQ(g->footerText("gl_kdrq"), "4");
    EXPECT_EQ(g->footerText("gl_sl"), "10");
    EXPECT_EQ(g->footerText("gl_zje"), "￥100.75");

    panel->setPeriod({QDate(2026, 4, 1), QDate(2026, 4, 30)});
    panel->search();
    EXPECT_EQ(g->rowCount(), 0);
    EXPECT_EQ(g->footerText("gl_kdrq"), "0");
    EXPECT_EQ(g->footerText("gl_zje"), "￥0.00");
}

// The footer is read again with the rows, whoever reads them again: the view reloaded after
// the window changed the data, another window reading the shared query, the grid's filter.
TEST_F(QueryPanelTest, FooterIsReadAgainWithEveryReadOfTheRows)
{
    // Nothing ran yet: a reload reads nothing.
    panel->reload();
    EXPECT_EQ(panel->mainRuns, 0);
    EXPECT_FALSE(F_DataModule->query("Q_TestA").isActive());

    panel->applyPreset(DatePreset::AllTime);
    TFGrid* g = panel->mainGrid();
    EXPECT_EQ(g->footerText("gl_kdrq"), "4");
    g->setCurrentRow(2);

    // A row saved, then the view read again on the statement it ran: its rows, its footer,
    // and the first row's detail, as after a search.
    db().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ghs_name,ck_sn,gl_sl,gl_zje) "
                 "values ('cj','CJ260315000002','2026-03-15','10000001','华强','100001',5,9.25)");
    const int runs = panel->mainRuns;
    panel->reload();
    EXPECT_EQ(panel->mainRuns, runs);
    EXPECT_EQ(numbers(g).value(0), "CJ260315000002");
    EXPECT_EQ(g->footerText("gl_kdrq"), "5");
    EXPECT_EQ(g->footerText("gl_sl"), "15");
    EXPECT_EQ(g->footerText("gl_zje"), "￥110.00");
    EXPECT_EQ(g->currentRow(), g->shownRows().constFirst());
    EXPECT_EQ(child<QLabel>(panel.get(), "labelGoods")->text(), "CJ260315000002  商品");
    EXPECT_EQ(panel->detailGrid()->value(0, "g_name").toString(), "影碟");

    // Rows deleted and the shared query read again by another window.
    db().execSql("delete from jxc_goodslist where gl_kdrq<'2026-03-01'");
    F_DataModule->query("Q_TestA").reopen();
    EXPECT_EQ(g->footerText("gl_kdrq"), "2");
    EXPECT_EQ(g->footerText("gl_zje"), "￥49.25");

    // The grid's filter: the footer counts and sums what the grid shows.
    g->setFilter(GridFilter::anyContains({"gl_djh"}, "000002"));
    EXPECT_EQ(g->footerText("gl_kdrq"), "1");
    EXPECT_EQ(g->footerText("gl_zje"), "￥9.25");
    g->clearFilter();

    // The shared query pointed elsewhere by another window: a reload reads the view's own
    // statement again.
    F_DataModule->query("Q_TestA").openQuery("select * from jxc_goodslist where 1=0");
    EXPECT_EQ(g->footerText("gl_kdrq"), "0");
    panel->reload();
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->footerText("gl_kdrq"), "2");
    EXPECT_EQ(g->footerText("gl_zje"), "￥49.25");
}

// A grouped statement is aggregated once per search: its rows, the count and the footer
// sums all come from that one pass, on a result bigger than the first chunk read.
TEST_F(QueryPanelTest, GroupedStatementIsAggregatedOncePerSearch)
{
    Transaction tx(db());
    for (int i = 0; i < 700; ++i)
        db().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_zje) values ('xs',?,?,?,?,?)",
                     {QString("XS%1").arg(i), "2026-03-01", QString("2%1").arg(i % 600, 7, 10, QChar('0')), 1 + i % 3,
                      QString::number(0.25 + i)});
    tx.commit();
    const QString grouped = "select g_sn,total(gl_sl) as sl,total(gl_zje) as je from jxc_goodslist "
                            "where gl_flag='xs' group by g_sn order by g_sn";
    QueryPanelSpec s;
    QueryViewSpec v;
    v.caption = "汇总";
    v.radioName = "rG";
    v.panelName = "RzPanel_G";
    v.main.objectName = "gridG";
    v.main.queryName = "Q_TestGrouped";
    v.main.columns = {GridColumn::text("g_sn", "商品编号"), GridColumn::number("sl", "数量"),
                      GridColumn::amountDoc("je", "金额")};
    v.main.footer = {FooterCell::count("g_sn"), FooterCell::sum("sl", ""), FooterCell::sum("je", fmt::AmountDoc)};
    v.main.statement = [grouped](const QueryCriteria&) { return SqlStatement{grouped, {}}; };
    s.views = {v};
    QueryPanel p;
    p.build(s);

    int passes = 0;
    sqlite3_trace_v2(
        db().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* passes, void* stmt, void*) {
            if (std::strstr(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)), "group by"))
                ++*static_cast<int*>(passes);
            return 0;
        },
        &passes);
    p.search();
    sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
    EXPECT_EQ(passes, 1);

    TFGrid* g = p.mainGrid();
    EXPECT_EQ(g->rowCount(), 600);
    EXPECT_EQ(g->footerText("g_sn"), "600");
    EXPECT_EQ(g->footerText("sl"), "1399");             // 700 x 1 + 233 x 1 + 233 x 2
    EXPECT_EQ(g->footerText("je"), "￥244,825.00");     // 700 x 0.25 + (0 + ... + 699)
}

// A result bigger than the first chunk is counted and its footer totalled in one more pass.
TEST_F(QueryPanelTest, ABigResultIsCountedAndTotalledInOnePass)
{
    Transaction tx(db());
    for (int i = 0; i < 600; ++i)
        db().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ghs_name,ck_sn,gl_sl,gl_zje) values "
                     "('cj',?,'2026-03-02','10000001','华强','100001',1,?)",
                     {QString("CJ%1").arg(i), QString::number(0.5 + i)});
    tx.commit();
    QStringList statements;
    sqlite3_trace_v2(
        db().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* out, void* stmt, void*) {
            static_cast<QStringList*>(out)->append(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))));
            return 0;
        },
        &statements);
    panel->search();
    sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
    QStringList passes;
    for (const QString& st : std::as_const(statements)) {
        if (st.contains("jxc_goodslist") && !st.contains(" limit "))
            passes << st;
    }
    ASSERT_EQ(passes.size(), 1) << passes.join("\n").toStdString();
    EXPECT_TRUE(passes.first().startsWith("select count(*),sum(")) << passes.first().toStdString();

    TFGrid* g = panel->mainGrid();
    EXPECT_EQ(g->rowCount(), 603);
    EXPECT_EQ(g->footerText("gl_kdrq"), "603");
    EXPECT_EQ(g->footerText("gl_sl"), "609");          // 600 x 1 + 2 + 3 + 4
    EXPECT_EQ(g->footerText("gl_zje"), "￥180,090.75"); // 600 x 0.5 + (0 + ... + 599) + 90.75
}

// A view's page is made when first shown: a grid view's grids, and a page that is not a grid
// when the view asks for it; a grid is made also when a caller asks for it by name.
TEST_F(QueryPanelTest, AViewsPageIsMadeWhenShownOrAskedFor)
{
    EXPECT_EQ(panel->findChild<TFGrid*>("gridB"), nullptr);
    for (const QLabel* l : panel->findChildren<QLabel*>())
        EXPECT_NE(l->text(), "chart");
    TFGrid* b = panel->grid("gridB");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->parentWidget(), panel->page(1));
    EXPECT_EQ(b->rowCount(), 0);
    child<QRadioButton>(panel.get(), "rB")->click();
    EXPECT_EQ(numbers(b), (QStringList{"CJ260201000001", "CJ260228000001", "CJ260315000001"}));
    EXPECT_TRUE(b->isVisible());
    child<QRadioButton>(panel.get(), "rC")->click();
    auto* chart = panel->page(2)->findChild<QLabel*>();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->text(), "chart");
    EXPECT_TRUE(chart->isVisible());
}

TEST_F(QueryPanelTest, DetailFollowsTheCurrentRowOfTheMainGrid)
{
    panel->search();
    TFGrid* lines = panel->detailGrid();
    auto* label = child<QLabel>(panel.get(), "labelGoods");
    // The first row is current after a search: its goods below it.
    EXPECT_EQ(lines->value(0, "g_name").toString(), "唱片");
    EXPECT_EQ(label->text(), "CJ260315000001  商品");
    EXPECT_EQ(lines->footerText("g_sn"), "品种合计：1");

    const int runs = panel->detailRuns;
    panel->mainGrid()->setCurrentRow(1);
    EXPECT_EQ(panel->detailRuns, runs + 1);
    EXPECT_EQ(lines->value(0, "g_name").toString(), "影碟");
    EXPECT_EQ(label->text(), "CJ260228000001  商品");

    // An empty search leaves an empty detail (no stale lines).
    child<QLineEdit>(panel.get(), "tchkKey")->setText("没有这个");
    panel->search();
    EXPECT_EQ(lines->rowCount(), 0);
    EXPECT_EQ(label->text(), "  商品");
}

TEST_F(QueryPanelTest, GridMenuIsOffWhileTheGridIsEmpty)
{
    QMenu* menu = panel->findChild<QMenu*>("menuA");
    ASSERT_NE(menu, nullptr);
    TFGrid* g = panel->mainGrid();
    panel->setPeriod({QDate(2026, 4, 1), QDate(2026, 4, 30)});
    panel->search();
    Q_EMIT g->contextMenuRequested(QPoint(10, 10));
    EXPECT_FALSE(action("btnRCommand")->isEnabled());
    menu->hide();
    panel->applyPreset(DatePreset::AllTime);
    Q_EMIT g->contextMenuRequested(QPoint(10, 10));
    EXPECT_TRUE(action("btnRCommand")->isEnabled());
    menu->hide();
}

TEST_F(QueryPanelTest, ListPrintsTakeEveryRowWithTheirTotals)
{
    panel->applyPreset(DatePreset::AllTime);
    // One print: the button previews it.
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "reportPreview");
        return 0;
    });
    click(panel.get(), "btn_Prin");
    EXPECT_EQ(ui->texts("dialog").size(), 1);
    TFReport rep = panel->listReport(0);
    const QString html = rep.html();
    EXPECT_TRUE(html.contains("单据清单"));
    EXPECT_TRUE(html.contains("查询日期：2010-01-01 至 2026-03-15"));
    EXPECT_TRUE(html.contains("打印日期：2026-03-15 10:30:00"));
    EXPECT_TRUE(html.contains("金额合计：￥100.75元"));
    EXPECT_EQ(rep.variables().value("rowCount").toString(), "4");

    // Several prints: the button drops the view's menu; a list print with its 合计 row.
    panel->setCurrentView(1);
    click(panel.get(), "btn_Prin");
    EXPECT_TRUE(panel->findChild<QMenu*>("menuPrintB")->isVisible());
    panel->findChild<QMenu*>("menuPrintB")->hide();
    const TFReport wide = panel->listReport(0);
    const QString wideHtml = wide.html();
    EXPECT_TRUE(wideHtml.contains("记录数：4"));
    EXPECT_TRUE(wideHtml.contains(">10<"));
    EXPECT_TRUE(wideHtml.contains("￥100.75"));
    EXPECT_GT(wide.pageCount(), 0);
    action("printB2")->trigger();
    EXPECT_EQ(panel->commandRuns, 1);

    // Nothing is previewed for an empty list.
    panel->setPeriod({QDate(2026, 4, 1), QDate(2026, 4, 30)});
    panel->search();
    panel->runPrint(0);
    EXPECT_EQ(ui->texts("dialog").size(), 1);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(QueryPanelTest, ExportWritesEveryRowThatTheWorkbookReaderReadsBack)
{
    QTemporaryDir dir;
    panel->applyPreset(DatePreset::AllTime);
    const QString path = dir.filePath("单据.xlsx");
    ui->chooseFile(path);
    click(panel.get(), "btn_Export");
    const WorkbookSheet sheet = Workbook::open(path)->sheet("单据");
    EXPECT_EQ(sheet.captions, (QStringList{"单据号", "开单日期", "供货商名称", "数量", "总金额"}));
    ASSERT_EQ(sheet.rowCount(), 4);
    EXPECT_EQ(sheet.text(0, 0), "CJ260315000001");
    EXPECT_EQ(sheet.text(2, 2), "甲(北京)有限-公司");
    EXPECT_EQ(sheet.text(1, 4), "30.25");

    // Two exports in a view: its menu, each item exporting its grid; a cancel writes nothing.
    panel->setCurrentView(1);
    click(panel.get(), "btn_Export");
    EXPECT_TRUE(panel->findChild<QMenu*>("menuExportB")->isVisible());
    panel->findChild<QMenu*>("menuExportB")->hide();
    ui->chooseFile("");
    action("exportB1")->trigger();
    EXPECT_EQ(ui->texts("save").size(), 2);
    EXPECT_EQ(ui->unexpected(), 0);
}

// A panel with time boxes over the till's date-time texts: the bounds are compared
// inclusively, the presets keep the times, a list print shows the bounds, and a panel
// whose key is required searches nothing without one. Its own controls stand in the row.
TEST_F(QueryPanelTest, TimeBoxesBoundThePeriodToTheSecond)
{
    const char* const times[] = {"2026-03-14 23:59:59", "2026-03-15 00:00:00", "2026-03-15 12:00:00",
                                 "2026-03-15 23:59:59", "2026-03-16 00:00:00"};
    int n = 0;
    for (const char* t : times)
        db().execSql("insert into jxc_posxsd (gl_djh,pos_xsrq,a_name) values (?,?,'admin')",
                     {QString("XS%1").arg(++n), QString::fromLatin1(t)});

    QueryPanel timed;
    int runs = 0;
    QueryPanelSpec s;
    s.timeBoxes = true;
    s.dateNames = {"tdate3", "tdate4"};
    s.timeNames = {"ttime3", "ttime4"};
    s.presetName = "btnMenu2";
    s.keyLabel = "单据号：";
    s.keyName = "tkey";
    s.keyRequiredText = "请输入单据号！";
    s.controls = [](QWidget* parent, QHBoxLayout* row) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName("comAdmin");
        row->addWidget(combo);
    };
    QueryViewSpec v;
    v.main.objectName = "gridT";
    v.main.queryName = "Q_TestTimed";
    v.main.columns = {GridColumn::text("gl_djh", "单据号"), GridColumn::text("pos_xsrq", "销售日期")};
    v.main.statement = [&runs](const QueryCriteria& c) {
        ++runs;
        SqlConditions w;
        w.period("pos_xsrq", c.period).containsAny({"gl_djh"}, c.keyForms);
        return SqlStatement{"select gl_djh,pos_xsrq from jxc_posxsd" + w.where() + " order by gl_djh", w.params()};
    };
    v.prints = {QueryListPrint::list("", "printT", "流水")};
    s.views = {v};
    s.buttons = {QueryButton::print("打印", "btn_PrinT")};
    timed.build(s);
    timed.show();

    EXPECT_NE(timed.findChild<QComboBox*>("comAdmin"), nullptr);
    EXPECT_NE(timed.findChild<QAbstractButton*>("btnSearch2"), nullptr);
    EXPECT_NE(timed.findChild<QAbstractButton*>("btnMenu2"), nullptr);
    EXPECT_EQ(child<QTimeEdit>(&timed, "ttime3")->time(), QTime(0, 0, 0));
    EXPECT_EQ(child<QTimeEdit>(&timed, "ttime4")->time(), QTime(23, 59, 59));

    // Without a key nothing is searched.
    timed.setPeriod({QDate(2026, 3, 15), QDate(2026, 3, 15)});
    timed.search();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(ui->lastText("info"), "请输入单据号！");
    timed.setKey(" /* ");   // nothing is left of it once it is cleaned
    timed.search();
    EXPECT_EQ(runs, 0);

    timed.setKey("XS");
    timed.search();
    EXPECT_EQ(timed.period().fromBound(), "2026-03-15 00:00:00");
    EXPECT_EQ(numbers(timed.mainGrid()), (QStringList{"XS2", "XS3", "XS4"}));

    child<QTimeEdit>(&timed, "ttime3")->setTime(QTime(12, 0, 0));
    timed.search();
    EXPECT_EQ(numbers(timed.mainGrid()), (QStringList{"XS3", "XS4"}));
    const QString html = timed.listReport(0).html();
    EXPECT_TRUE(html.contains("查询日期：2026-03-15 12:00:00 至 2026-03-15 23:59:59")) << qPrintable(html);

    // A preset sets the dates and keeps the times; so does a range without times.
    Clock::setFixed(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    timed.applyPreset(DatePreset::Yesterday);
    EXPECT_EQ(timed.period(), (DateRange{QDate(2026, 3, 15), QDate(2026, 3, 15), QTime(12, 0), QTime(23, 59, 59)}));
    EXPECT_EQ(numbers(timed.mainGrid()), (QStringList{"XS3", "XS4"}));
    timed.setPeriod({QDate(2026, 3, 14), QDate(2026, 3, 16), QTime(23, 59, 59), QTime(0, 0, 0)});
    timed.search();
    EXPECT_EQ(numbers(timed.mainGrid()), (QStringList{"XS1", "XS2", "XS3", "XS4", "XS5"}));
}

/*
 * Tests the sales document query window against four sales posted the way the sale window posts
 * them, across its document, summary, detail and day-chart views, its key and advanced searches,
 * its prints and workbook exports. They also cover the whole and single-line customer returns it
 * hands to the return window, and that window's own query tab. Each dialog is answered by a
 * handler passed to ui->onDialog before the click or trigger that opens it. The Handoff globals
 * carry the caller and mode between the two windows and are checked to be empty again afterwards.
 */
#include "salefixture.h"

#include "logic/base/workbook.h"
#include "logic/core/rights.h"
#include "logic/sales/sale_posting.h"
#include "ui/sales/xsdjcx.h"
#include "ui/sales/xsth.h"
#include "ui/sales/xsth_query.h"
#include "ui/shell/shellcommands.h"
#include "ui/trade/docprints.h"
#include "ui/trade/docquerypage.h"

#include <QAction>
#include <QBarSet>
#include <QChart>
#include <QDateEdit>
#include <QLineSeries>
#include <QMenu>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QValueAxis>

namespace {

const QString S1 = "XS260301010001"; // 普通客户, main: G1 4 x 12 = 48 and G2 given away; 40 received
const QString S2 = "XS260310010001"; // 影音城, second warehouse: G2 2 x 9 = 18, by 李会计
const QString S3 = "XS260120010001"; // 普通客户 in January: outside the opening range
const QString S4 = "XS260315010001"; // 普通客户 at the till today, with a time: G1 1 x 15
const QString Yyc = "100002";
const QString YycName = "影音城(上海)-店";

} // namespace

// Sales over two months, posted as the sale window posts them (today 2026-03-15).
class SalesQueryTest : public SaleTest {
protected:
    // With the four sales, the opening period from 2026-02-01 holds S1, S2 and S4, so receivable
    // is 48 + 18 + 15 = 81, received is 40 + 18 + 15 = 73, and 8 is owed on S1 alone.
    void SetUp() override
    {
        SaleTest::SetUp();
        addCustomer(Yyc, YycName, "YYCSHD", "021-6666", "上海");
        db().execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd) values ('100002','李会计','100001',0,'')");
        db().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_pid,gc_cid) values ('1001','影碟','YD',1,2)");
        db().execSql("update jxc_goods set gc_sn='1001'");
        // G1 at 12 x 4 plus G2 at 0 x 1 makes 48 receivable; 40 received is short, so the sale is
        // posted as owed.
        sale(S1, QDate(2026, 3, 1), Customer, MainWh, {{G1, 12, 4}, {G2, 0, 1}}, 40, "admin");
        sale(S2, QDate(2026, 3, 10), Yyc, SecondWh, {{G2, 9, 2}}, 18, "李会计");
        sale(S3, QDate(2026, 1, 20), Customer, MainWh, {{G1, 10, 1}}, 10, "admin");
        sale(S4, Today, Customer, MainWh, {{G1, 15, 1}}, 15, "admin");
        // The gift line of S1 has no discount rate; the till stores the time of its sale.
        db().execSql("update jxc_lsxssp set ls_dzl=0 where gl_djh=? and g_sn=?", {S1, G2});
        db().execSql("update jxc_lsxsd set ls_xsrq='2026-03-15 18:30:00' where gl_djh=?", {S4});
        // The goods list row gets the same time, and the day chart labels this sale's date with it
        // as stored.
        db().execSql("update jxc_goodslist set gl_kdrq='2026-03-15 18:30:00' where gl_djh=?", {S4});
    }
    void TearDown() override
    {
        // The query pages opened during the test are dropped before the base fixture's teardown
        // runs.
        clearDocQueryPages();
        SaleTest::TearDown();
    }

    struct Line {
        QString goods;
        int price;
        int qty;
    };
    // Lines are written first with saleLine, then the header is posted with postSale, whose
    // receivable is the sum of price x quantity over the lines. The shortfall choice is Owed only
    // when received falls below that sum.
    void sale(const QString& n, const QDate& date, const QString& customer, const QString& wh, const QList<Line>& lines,
              int received, const QString& op)
    {
        Money receivable;
        for (const Line& l : lines) {
            saleLine(n, l.goods, l.price, l.qty);
            receivable += Money(l.price) * Money(l.qty);
        }
        Sale s;
        s.number = n;
        s.customerSn = customer;
        s.warehouseSn = wh;
        s.handlerSn = Handler;
        s.date = date;
        s.receivable = receivable;
        s.received = received;
        s.choice = Money(received) < receivable ? ShortfallChoice::Owed : ShortfallChoice::None;
        s.handlerName = "张三";
        s.customerName = db().queryScalar("select kh_name from jxc_khxx where kh_sn=?", {customer});
        s.warehouseName = db().queryScalar("select ck_name from jxc_ckxx where ck_sn=?", {wh});
        s.accountName = Cash;
        // The note takes the number's last two characters, so S1 gets "备注01", which its whole
        // return later carries.
        s.note = "备注" + n.right(2);
        s.operatorName = op;
        postSale(db(), s);
    }

    // Taken from the registry and shown, with events processed so its activation has run before
    // the test reads it.
    TF_Xsdjcx* openQuery()
    {
        auto* w = WindowRegistry::instance().get<TF_Xsdjcx>("TF_Xsdjcx");
        w->show();
        QApplication::processEvents();
        return w;
    }
    static TFGrid* grid(TF_Xsdjcx* w, const QString& name) { return w->panel()->grid(name); }
    // Raw model values in the grid's shown row order, as opposed to shown(), which returns the
    // formatted display text.
    static QStringList column(const TFGrid* g, const QString& field)
    {
        QStringList out;
        for (int r : g->shownRows())
            out << g->value(r, field).toString();
        return out;
    }
    static QStringList shown(const TFGrid* g, const QString& field)
    {
        QStringList out;
        for (int r : g->shownRows())
            out << g->displayText(r, field);
        return out;
    }
    // The last shown row whose value matches becomes current; with no match the current row stays
    // as it was.
    static void choose(TFGrid* g, const QString& field, const QString& value)
    {
        for (int r : g->shownRows()) {
            if (g->value(r, field).toString() == value)
                g->setCurrentRow(r);
        }
    }
    // The advanced search answered as a person would: the customer box (typed, or taken from
    // the picker when `pick` is set), the warehouse and operator items by text, the dates.
    void advancedSearch(const QString& customer, const QString& warehouse, const QString& op, bool pick = false,
                        const DateRange& range = {})
    {
        // The dialog must open blank each time (no customer, all warehouses, all operators), which
        // is how the tests prove that one advanced search does not leak into the next.
        ui->onDialog([=, this](QDialog* d) {
            EXPECT_EQ(d->objectName(), "TF_Xsth_Search");
            EXPECT_EQ(d->windowTitle(), "查找");
            EXPECT_EQ(child<QLineEdit>(d, "tkh")->text(), "");
            EXPECT_EQ(child<QComboBox>(d, "comCk")->currentText(), "所有仓库");
            EXPECT_EQ(child<QComboBox>(d, "comAdmin")->currentText(), "所有操作员");
            if (pick) {
                // The picker's handler is queued before btnGhs is clicked so that it answers the
                // dialog opened from inside this one.
                ui->onDialog([=](QDialog* p) {
                    EXPECT_EQ(p->objectName(), "TF_Xsth_Search_KhSele");
                    type(p, "tkey", customer);
                    click(p, "btnOK");
                    return 1;
                });
                click(d, "btnGhs");
            } else {
                type(d, "tkh", customer);
            }
            auto* ck = child<QComboBox>(d, "comCk");
            // findText gives -1 for an unknown text, and setCurrentIndex(-1) then leaves no item
            // chosen.
            ck->setCurrentIndex(ck->findText(warehouse));
            auto* admin = child<QComboBox>(d, "comAdmin");
            admin->setCurrentIndex(admin->findText(op));
            // A default, invalid range leaves the dialog's own dates untouched.
            if (range.from.isValid()) {
                child<QDateEdit>(d, "tdate1")->setDate(range.from);
                child<QDateEdit>(d, "tdate2")->setDate(range.to);
            }
            click(d, "btnOK");
            return 1;
        });
    }
    // Looks the column up by its header caption; the result is invalid when no caption matches or
    // the cell sets no foreground.
    static QVariant foreground(TFGrid* g, int shownRow, const QString& caption)
    {
        QAbstractItemModel* m = g->view()->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (m->headerData(c, Qt::Horizontal).toString() == caption)
                return m->data(m->index(shownRow, c), Qt::ForegroundRole);
        }
        return {};
    }
    // The chart's series as "date=value" per bar or point.
    static QStringList plotted(TF_Xsdjcx* w)
    {
        QStringList out;
        const QList<QAbstractSeries*> all = w->chart()->series();
        // Any number of series other than one yields a single marker entry, so the comparison
        // fails with the count visible.
        if (all.size() != 1)
            return {"series: " + QString::number(all.size())};
        if (auto* bars = qobject_cast<QStackedBarSeries*>(all.first())) {
            // Each bar set is labelled by its date and holds its value at its own index i. Bars
            // are joined with "=" and line points with "~", so a test also tells which chart kind
            // was drawn.
            for (int i = 0; i < bars->count(); ++i)
                out << bars->barSets().at(i)->label() + "=" + QString::number(bars->barSets().at(i)->at(i));
        } else if (auto* line = qobject_cast<QLineSeries*>(all.first())) {
            for (int i = 0; i < line->count(); ++i)
                out << w->chartDays().at(i).date + "~" + QString::number(line->at(i).y());
        }
        return out;
    }
};

// Opens on 2026-02-01 to today, so January's S3 is outside. Documents are listed newest first, and
// the line grid follows the current document.
TEST_F(SalesQueryTest, OpensOnTheSalesOfTheLastMonthNewestFirstWithTheLinesOfTheFirst)
{
    TF_Xsdjcx* w = openQuery();
    EXPECT_EQ(w->windowTitle(), "销售单据查询");
    EXPECT_EQ(w->panel()->period(), (DateRange{QDate(2026, 2, 1), Today}));
    EXPECT_TRUE(child<QRadioButton>(w, "rDjb")->isChecked());
    TFGrid* docs = grid(w, "cxGrid2");
    EXPECT_EQ(column(docs, "gl_djh"), (QStringList{S4, S2, S1}));
    EXPECT_EQ(column(docs, "gtype"), QStringList(3, "商品销售"));
    EXPECT_EQ(docs->footerText("gl_djh"), "单据合计：");
    EXPECT_EQ(docs->footerText("ls_xsrq"), "3");
    // 48 + 18 + 15 over S1, S2 and S4.
    EXPECT_EQ(docs->footerText("ls_yfje"), "￥81.00");
    EXPECT_EQ(docs->footerText("ls_sfje"), "￥73.00");
    EXPECT_EQ(docs->footerText("wfje"), "￥8.00");
    // Only S1 owes: 48 - 40 = 8.
    EXPECT_EQ(shown(docs, "wfje"), (QStringList{"￥0.00", "￥0.00", "￥8.00"}));

    TFGrid* lines = grid(w, "cxGrid3");
    // S4, the newest, is current on opening, so its single G1 line shows.
    EXPECT_EQ(column(lines, "g_sn"), QStringList{G1});
    EXPECT_EQ(text(w, "ghsname"), S4 + "  普通客户");
    choose(docs, "gl_djh", S1);
    EXPECT_EQ(column(lines, "g_sn"), (QStringList{G1, G2}));
    EXPECT_EQ(lines->footerText("g_name"), "2");
    // G1's 48 plus the gift's 0.
    EXPECT_EQ(lines->footerText("ls_zje"), "￥48.00");

    // A sale returned whole shows its type in red.
    db().execSql("update jxc_lsxsd set ls_th=1 where gl_djh=?", {S2});
    w->btnSearch2Click();
    // Shown row 1 is S2 in the newest-first order, and the first row keeps no colour.
    EXPECT_EQ(foreground(docs, 1, "单据类型").value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(foreground(docs, 0, "单据类型").isValid());
    w->reject();
}

TEST_F(SalesQueryTest, KeyFindsNumbersAndCustomersAndTheSaleWindowsLinkSearchesItsCustomer)
{
    TF_Xsdjcx* w = openQuery();
    TFGrid* docs = grid(w, "cxGrid2");
    const std::pair<QString, QStringList> cases[] = {
        {"yycshd", {S2}},                 // initials, any case
        {"XS260301", {S1}},               // part of a number
        {YycName, {S2}},                  // a name with ( ) and -
        {"影音城（上海）－店", {S2}},     // typed in its normalised form
        {"", {S4, S2, S1}},               // every sale of the period
        {"%", {}},
    };
    for (const auto& [key, expected] : cases) {
        w->panel()->setKey(key);
        w->btnSearch2Click();
        EXPECT_EQ(column(docs, "gl_djh"), expected) << qPrintable(key);
    }
    w->reject();

    TF_Spxs* saleWindow = openSale();
    // The link in the detail menu is enabled only once a customer is chosen and the menu is about
    // to show.
    saleWindow->choosePartner(Yyc, YycName);
    QAction* link = child<QAction>(saleWindow->detailMenu(), "btnJhCx");
    Q_EMIT saleWindow->detailMenu()->aboutToShow();
    ASSERT_TRUE(link->isEnabled());
    // While the query runs as a dialog, the caller is "spxs" and the key is the sale window's
    // customer, so only S2 shows.
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(HandoffCaller, "spxs");
        EXPECT_EQ(text(d, "tchkKey"), YycName);
        EXPECT_EQ(column(grid(qobject_cast<TF_Xsdjcx*>(d), "cxGrid2"), "gl_djh"), QStringList{S2});
        return 0;
    });
    link->trigger();
    EXPECT_EQ(ui->texts("dialog"), QStringList{"TF_Xsdjcx"});
    // Both handoff globals are cleared once the query dialog has closed.
    EXPECT_EQ(HandoffCaller, "");
    EXPECT_EQ(HandoffDocKind, "");

    // The main window's command opens it under its right.
    const ShellCommand* c = shellCommandForControl("btn_Menu2_Btn6");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowClass, "TF_Xsdjcx");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SalesQueryTest, SummaryAndDetailsWithProfitAndProfitRate)
{
    TF_Xsdjcx* w = openQuery();
    // The summary adds quantities per goods: G1 4 + 1 = 5, G2 1 + 2 = 3.
    child<QRadioButton>(w, "rHzb")->click();
    TFGrid* hz = grid(w, "cxGrid4");
    EXPECT_EQ(column(hz, "g_sn"), (QStringList{G1, G2}));
    EXPECT_EQ(shown(hz, "sl"), (QStringList{"5", "3"}));
    EXPECT_EQ(hz->footerText("zje"), "￥81.00");
    TFGrid* moves = grid(w, "cxGrid1");
    // Movements of the current summary row, G1: S1 and S4, 48 + 15 = 63.
    EXPECT_EQ(column(moves, "gl_djh"), (QStringList{S1, S4}));
    EXPECT_EQ(moves->footerText("ghs_name"), "单据合计：");
    EXPECT_EQ(moves->footerText("gl_djh"), "2");
    EXPECT_EQ(moves->footerText("gl_zje"), "￥63.00");
    EXPECT_EQ(text(w, "gname"), "测试影碟");
    EXPECT_EQ(w->currentSale(), S1);

    child<QRadioButton>(w, "rMxb")->click();
    TFGrid* mx = grid(w, "cxGrid5");
    EXPECT_EQ(column(mx, "gl_djh"), (QStringList{S1, S1, S2, S4}));
    // Profit at the preset purchase price; the rate in real division, 0 for an amount of 0.
    EXPECT_EQ(shown(mx, "lr"), (QStringList{"￥16.00", "-￥5.00", "￥8.00", "￥7.00"}));
    // 16 / 48 = 33.33%, 8 / 18 = 44.44% and 7 / 15 = 46.67%. The gift line's amount is 0, so its
    // rate is 0.
    EXPECT_EQ(shown(mx, "lrl"), (QStringList{"33.33", "0.00", "44.44", "46.67"}));
    EXPECT_EQ(mx->footerText("gl_kdrq"), "记录数：");
    EXPECT_EQ(mx->footerText("gl_djh"), "4");
    // 16 - 5 + 8 + 7 = 26.
    EXPECT_EQ(mx->footerText("lr"), "￥26.00");
    EXPECT_EQ(mx->footerText("gl_zje"), "￥81.00");
    w->reject();
}

TEST_F(SalesQueryTest, AdvancedSearchFiltersStayUntilTheNextAdvancedSearch)
{
    TF_Xsdjcx* w = openQuery();
    TFGrid* docs = grid(w, "cxGrid2");
    // A customer taken from the picker.
    advancedSearch("YYC", "所有仓库", "所有操作员", true);
    // btn_ChaZhao opens the advanced search, answered by the handler queued just above.
    click(w, "btn_ChaZhao");
    EXPECT_EQ(HandoffCaller, "xsdjcx");
    EXPECT_EQ(text(w, "tchkKey"), YycName);
    EXPECT_EQ(column(docs, "gl_djh"), QStringList{S2});

    // The main warehouse over three months; the views keep it.
    advancedSearch("", "主仓库", "所有操作员", false, {QDate(2026, 1, 1), Today});
    click(w, "btn_ChaZhao");
    // From January the period now takes S3, while the main warehouse leaves out S2.
    EXPECT_EQ(column(docs, "gl_djh"), (QStringList{S4, S3, S1}));
    child<QRadioButton>(w, "rMxb")->click();
    // The detail view keeps the same filters: S1's two lines, then S3 and S4.
    EXPECT_EQ(column(grid(w, "cxGrid5"), "gl_djh"), (QStringList{S1, S1, S3, S4}));
    // The operator.
    child<QRadioButton>(w, "rDjb")->click();
    advancedSearch("", "所有仓库", "李会计");
    click(w, "btn_ChaZhao");
    EXPECT_EQ(column(docs, "gl_djh"), QStringList{S2});
    // Nothing in the chart view.
    child<QRadioButton>(w, "rTjt")->click();
    click(w, "btn_ChaZhao");
    // Four dialogs so far: the first search and its picker, then two more searches. The chart
    // view's click opened none.
    EXPECT_EQ(ui->texts("dialog").size(), 4);
    EXPECT_EQ(ui->unexpected(), 0);
    w->reject();
}

TEST_F(SalesQueryTest, TheDayChartPlotsTheChosenContentPerSalesDate)
{
    TF_Xsdjcx* w = openQuery();
    child<QRadioButton>(w, "rTjt")->click();
    EXPECT_EQ(w->chart()->title(), "日销售统计图");
    EXPECT_FALSE(w->chart()->legend()->isVisible());
    // By default the quantity as bars, one per date with sales, ordered by date.
    EXPECT_EQ(child<QComboBox>(w, "comNr")->currentText(), "销售总数量");
    // 2026-03-01 sums S1's quantities, 4 + 1 = 5. Today's bar keeps the stored time in its label.
    EXPECT_EQ(plotted(w), (QStringList{"2026-03-01=5", "2026-03-10=2", "2026-03-15 18:30:00=1"}));
    auto* y = qobject_cast<QValueAxis*>(w->chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->titleText(), "销售总数量");

    child<QComboBox>(w, "comNr")->setCurrentText("销售总利润");
    // Profit per date: 16 - 5 = 11 on S1's date, 8 for S2 and 7 for S4.
    EXPECT_EQ(plotted(w), (QStringList{"2026-03-01=11", "2026-03-10=8", "2026-03-15 18:30:00=7"}));
    child<QRadioButton>(w, "rQxt")->click();
    EXPECT_EQ(plotted(w), (QStringList{"2026-03-01~11", "2026-03-10~8", "2026-03-15 18:30:00~7"}));
    child<QComboBox>(w, "comNr")->setCurrentText("销售总金额");
    EXPECT_EQ(plotted(w), (QStringList{"2026-03-01~48", "2026-03-10~18", "2026-03-15 18:30:00~15"}));

    // One goods: chosen in the goods panel by typing, F5 takes it.
    QWidget* goodsPanel = child<QWidget>(w, "RzPanel_Goods");
    EXPECT_FALSE(goodsPanel->isVisible());
    // The typed initials leave only G2 in the goods panel, which shows its class from SetUp.
    type(w, "tTjtKey", "cscp");
    EXPECT_TRUE(goodsPanel->isVisible());
    TFGrid* goods = child<TFGrid>(w, "cxGrid6");
    EXPECT_EQ(column(goods, "g_sn"), QStringList{G2});
    EXPECT_EQ(column(goods, "gc_name"), QStringList{"影碟"});
    key(w, Qt::Key_F5);
    EXPECT_FALSE(goodsPanel->isVisible());
    EXPECT_EQ(text(w, "tTjtKey"), "测试唱片");
    // Only G2 is plotted: 0 from S1's gift, 18 from S2, and no point on S4's date, which sold no
    // G2.
    EXPECT_EQ(plotted(w), (QStringList{"2026-03-01~0", "2026-03-10~18"}));
    // Esc hides the panel without choosing; a search of the view plots every goods again.
    click(w, "btnGoods");
    key(w, Qt::Key_Escape);
    EXPECT_FALSE(goodsPanel->isVisible());
    EXPECT_TRUE(w->isVisible());
    // Searching the view clears the goods key and plots all three dates again.
    w->btnSearch2Click();
    EXPECT_EQ(text(w, "tTjtKey"), "");
    EXPECT_EQ(w->chartDays().size(), 3);

    // The chart view has nothing to view and refuses a return.
    EXPECT_EQ(w->currentSale(), "");
    click(w, "btn_Zdth");
    EXPECT_EQ(ui->lastText("info"), "请在单据表界面完成退货操作！");
    EXPECT_EQ(count("jxc_xsthsp"), 0);
    EXPECT_EQ(ui->unexpected(), 0);
    w->reject();
}

TEST_F(SalesQueryTest, ViewingPrintingAndTheListPrints)
{
    // The saved sale prints its priced lines only, with its customer.
    const TFReport rep = savedDocumentPrint(db(), S1)->report();
    // S1 has two lines, and the G2 line at price 0 is not printed.
    EXPECT_EQ(rep.rows().size(), 1);
    EXPECT_EQ(rep.variables().value("khName").toString(), "普通客户");

    TF_Xsdjcx* w = openQuery();
    w->panel()->findChild<QAction*>("btnPopPrin2")->trigger();
    EXPECT_EQ(ui->texts("print-direct").size(), 1);
    EXPECT_FALSE(w->directPrint());
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "reportPreview");
        return 0;
    });
    click(w, "btn_ChaKan");
    EXPECT_EQ(ui->texts("dialog").size(), 1);

    QueryPanel* p = w->panel();
    const QString docs = p->listReport(0).html();
    EXPECT_TRUE(docs.contains("商品销售单据表"));
    // The list print's total is the same 81 as the grid footer.
    EXPECT_TRUE(docs.contains("应付金额合计：￥81.00元"));
    p->setCurrentView(TF_Xsdjcx::Summary);
    EXPECT_TRUE(p->listReport(0).html().contains("商品销售总表"));
    p->setCurrentView(TF_Xsdjcx::Details);
    EXPECT_TRUE(p->listReport(0).html().contains("商品销售明细表"));
    EXPECT_TRUE(p->listReport(0).landscape());
    EXPECT_EQ(ui->unexpected(), 0);
    w->reject();
}

TEST_F(SalesQueryTest, ExportsOpenBackWithTheWorkbookReader)
{
    // The directory and the exported workbooks are removed when it goes out of scope.
    QTemporaryDir dir;
    TF_Xsdjcx* w = openQuery();
    const QString docs = dir.filePath("docs.xlsx");
    // Queues the file name that the export's save dialog will answer with.
    ui->chooseFile(docs);
    w->findChild<QAction*>("btnExport1")->trigger();
    const WorkbookSheet sheet = Workbook::open(docs)->sheet("docs");
    EXPECT_EQ(sheet.captions.mid(0, 5), (QStringList{"单据号", "开单日期", "客户名称", "仓库名称", "应收金额"}));
    // Three sales, newest first, so row 1 is S2 with its 18 receivable.
    ASSERT_EQ(sheet.rowCount(), 3);
    EXPECT_EQ(sheet.text(1, 0), S2);
    EXPECT_EQ(sheet.text(1, 2), YycName);
    EXPECT_EQ(sheet.text(1, 4), "18");

    w->panel()->setCurrentView(TF_Xsdjcx::Details);
    const QString details = dir.filePath("details.xlsx");
    ui->chooseFile(details);
    click(w, "btn_Export");
    const WorkbookSheet mx = Workbook::open(details)->sheet("details");
    ASSERT_EQ(mx.rowCount(), 4);
    EXPECT_EQ(mx.captions.at(8), "利润");
    EXPECT_EQ(mx.captions.at(9), "利润率");
    EXPECT_EQ(mx.text(0, 8), "16");
    // Only five characters are compared because the exported rate may carry more digits than the
    // grid shows.
    EXPECT_EQ(mx.text(0, 9).left(5), "33.33");
    EXPECT_EQ(ui->unexpected(), 0);
    w->reject();
}

// --- Returns started from the query -------------------------------------------------

class SalesQueryReturnTest : public SalesQueryTest {
protected:
    TF_Xsth* returnWindow() { return WindowRegistry::instance().get<TF_Xsth>("TF_Xsth"); }
    // Each return line as "goods|price|quantity|amount|rate|operator", in insertion order.
    QStringList returnLines(const QString& number)
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows(
                 "select g_sn,th_dj,th_sl,th_zje,th_dzl,a_name from jxc_xsthsp where gl_djh=? order by id", {number}))
            out << QStringList{r["g_sn"].toString(), Money::fromVariant(r["th_dj"]).toString(),
                               Money::fromVariant(r["th_sl"]).toString(), Money::fromVariant(r["th_zje"]).toString(),
                               Money::fromVariant(r["th_dzl"]).toString(), r["a_name"].toString()}
                       .join('|');
        return out;
    }
};

TEST_F(SalesQueryReturnTest, AWholeReturnFromTheMainMenuOpensTheReturnAndThenTheQueryCloses)
{
    TF_Xsdjcx* query = openQuery();
    choose(grid(query, "cxGrid2"), "gl_djh", S1);
    QString number;
    ui->onDialog([&](QDialog* d) {
        auto* ret = qobject_cast<TF_Xsth*>(d);
        EXPECT_NE(ret, nullptr);
        number = ret->number();
        EXPECT_TRUE(number.startsWith("XT260315"));
        EXPECT_EQ(ret->sourceSale(), S1);
        EXPECT_EQ(ret->partnerText(), "普通客户");
        EXPECT_EQ(ret->warehouseName(), "主仓库");
        EXPECT_FALSE(child<QComboBox>(d, "comCk")->isEnabled());
        EXPECT_EQ(ret->handlerName(), "张三");
        // The return takes S1's receivable 48 and received 40.
        EXPECT_EQ(ret->payableAmount(), Money(48));
        EXPECT_EQ(ret->paid(), Money(40));
        EXPECT_EQ(text(d, "tnote"), "备注01");
        ui->answerYes();
        click(d, "btnOK");
        return 1;
    });
    click(query, "btn_Zdth");
    // The gift line keeps rate 0, the value SetUp gave its sale line.
    EXPECT_EQ(returnLines(number), (QStringList{"10000001|12|4|48|1|admin", "10000002|0|1|0|0|admin"}));
    EXPECT_EQ(scalar("select ls_th from jxc_lsxsd where gl_djh=?", {S1}), "1");
    EXPECT_FALSE(query->isVisible());

    // A second whole return of the sale is refused and writes nothing, from any view.
    query = openQuery();
    child<QRadioButton>(query, "rMxb")->click();
    choose(grid(query, "cxGrid5"), "gl_djh", S1);
    // Comparing full snapshots shows the refused return wrote nothing to any table.
    const QStringList before = snapshotAllTables();
    click(query, "btn_Zdth");
    EXPECT_EQ(ui->lastText("info"), "该单据已经进行过整单退货，不能重复退货！");
    EXPECT_EQ(snapshotAllTables(), before);
    EXPECT_TRUE(query->isVisible());
    // The only dialog of the test is the first return; the refused one opened none.
    EXPECT_EQ(ui->texts("dialog").size(), 1);
    EXPECT_EQ(ui->unexpected(), 0);
    query->reject();
}

TEST_F(SalesQueryReturnTest, AWholeReturnFromTheReturnWindowFillsItAndClosesTheQuery)
{
    TF_Xsth* ret = returnWindow();
    ret->show();
    QApplication::processEvents();
    // The open return's number is kept to show that the whole return fills this document rather
    // than starting a new one.
    const QString open = ret->number();
    ui->onDialog([&](QDialog* d) {
        auto* q = qobject_cast<TF_Xsdjcx*>(d);
        EXPECT_NE(q, nullptr);
        EXPECT_EQ(HandoffMode, "xsth");
        // From the summary view: the sale of the movement row.
        child<QRadioButton>(d, "rHzb")->click();
        TFGrid* hz = grid(q, "cxGrid4");
        choose(hz, "g_sn", G2);
        choose(grid(q, "cxGrid1"), "gl_djh", S2);
        // In the summary view the sale comes from the current movement row, here S2 under G2.
        click(d, "btn_Zdth");
        EXPECT_FALSE(d->isVisible());
        return 0;
    });
    click(ret, "btnZdth");
    EXPECT_EQ(HandoffMode, "");
    EXPECT_EQ(ret->number(), open);
    EXPECT_EQ(returnLines(open), QStringList{"10000002|9|2|18|1|admin"});
    EXPECT_EQ(ret->sourceSale(), S2);
    EXPECT_EQ(ret->partnerText(), YycName);
    EXPECT_EQ(ret->warehouseName(), "二号仓");
    EXPECT_EQ(ret->payableAmount(), Money(18));
    EXPECT_EQ(ui->unexpected(), 0);
    ret->hide();
}

TEST_F(SalesQueryReturnTest, ASingleLineReturnArrivesWithItsDue)
{
    // From the main menu: a new return opens over the query with the line and its due.
    TF_Xsdjcx* query = openQuery();
    choose(grid(query, "cxGrid2"), "gl_djh", S1);
    TFGrid* lines = grid(query, "cxGrid3");
    lines->setCurrentRow(lines->shownRows().at(0));
    QString number;
    ui->onDialog([&](QDialog* d) {
        auto* ret = qobject_cast<TF_Xsth*>(d);
        number = ret->number();
        EXPECT_EQ(ret->lineCount(), 1);
        EXPECT_EQ(ret->payableAmount(), Money(48));
        // A single line arrives with its own amount, 48, as both payable and paid, and with no
        // source sale.
        EXPECT_EQ(ret->paid(), Money(48));
        EXPECT_EQ(ret->sourceSale(), "");
        return 0;
    });
    query->findChild<QAction*>("btnRTh")->trigger();
    EXPECT_EQ(ui->lastText("notice"), "该商品信息已成功添加到\r\n\r\n当前退货单中。");
    EXPECT_EQ(returnLines(number), QStringList{"10000001|12|4|48|1|admin"});
    EXPECT_TRUE(query->isVisible());
    query->reject();

    // From the return window's "销售信息查询(&X)": the line joins the open return and the query
    // closes.
    TF_Xsth* ret = returnWindow();
    ret->show();
    QApplication::processEvents();
    // The registry gives the same return window, still on the number saved above.
    ASSERT_EQ(ret->number(), number);
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(HandoffMode, "xsth");
        auto* q = qobject_cast<TF_Xsdjcx*>(d);
        // It opened on the return's customer; every sale of the period is searched.
        EXPECT_EQ(text(d, "tchkKey"), "普通客户");
        q->panel()->setKey("");
        q->btnSearch2Click();
        choose(grid(q, "cxGrid2"), "gl_djh", S2);
        q->btnRThClick();
        EXPECT_FALSE(d->isVisible());
        return 0;
    });
    // The menu's aboutToShow signal has to fire before the action is triggered, so its state is up
    // to date.
    Q_EMIT ret->detailMenu()->aboutToShow();
    ret->findChild<QAction*>("btnJhCx")->trigger();
    EXPECT_EQ(returnLines(number), (QStringList{"10000001|12|4|48|1|admin", "10000002|9|2|18|1|admin"}));
    EXPECT_EQ(ret->lineCount(), 2);
    // The two lines together: 48 + 18.
    EXPECT_EQ(ret->payableAmount(), Money(66));
    EXPECT_EQ(ui->texts("notice").size(), 2);
    EXPECT_EQ(ui->unexpected(), 0);
    ret->hide();
}

TEST_F(SalesQueryReturnTest, ReturnsNeedTheCustomerReturnRight)
{
    // The role's sales rights are replaced so that customer returns are refused.
    db().execSql("update jxc_role set xsgl='1001000000000' where r_sn=?", {CurrentRoleSn});
    TF_Xsdjcx* query = openQuery();
    const QStringList before = snapshotAllTables();
    click(query, "btn_Zdth");
    EXPECT_EQ(ui->lastText("info"), refusalText(Command::CustomerReturn));
    query->findChild<QAction*>("btnRZdth")->trigger();
    query->findChild<QAction*>("btnRTh")->trigger();
    // One refusal for the button and one for each of the two menu actions.
    EXPECT_EQ(ui->texts("info").size(), 3);
    EXPECT_EQ(snapshotAllTables(), before);
    EXPECT_EQ(ui->texts("dialog").size(), 0);
    query->reject();
}

// --- The customer return's query tab ---------------------------------------------------

TEST_F(SalesQueryReturnTest, TheReturnWindowsQueryTabShowsSavedReturnsAndItsAdvancedSearch)
{
    // A saved return of S2, posted through the query and the return window.
    TF_Xsdjcx* query = openQuery();
    choose(grid(query, "cxGrid2"), "gl_djh", S2);
    ui->onDialog([&](QDialog* d) {
        ui->answerYes();
        click(d, "btnOK");
        return 1;
    });
    click(query, "btn_Zdth");
    // S2's return is the only saved return, so the first row is its number.
    const QString saved = scalar("select gl_djh from jxc_xsthd");
    ASSERT_FALSE(saved.isEmpty());

    TF_Xsth* ret = returnWindow();
    ret->show();
    QApplication::processEvents();
    // The query page is the second tab, and events are processed so it fills before being read.
    ret->tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    auto* tab = qobject_cast<CustomerReturnQuery*>(ret->queryPage());
    ASSERT_NE(tab, nullptr);
    QueryPanel* p = tab->panel();
    EXPECT_EQ(column(p->mainGrid(), "gl_djh"), QStringList{saved});
    EXPECT_EQ(column(p->mainGrid(), "gtype"), QStringList{"销售退货"});
    EXPECT_EQ(p->mainGrid()->footerText("yfje"), "￥18.00");
    EXPECT_EQ(column(p->detailGrid(), "g_sn"), QStringList{G2});
    EXPECT_EQ(text(tab, "gname"), saved + "  " + YycName);
    child<QRadioButton>(tab, "rMxb")->click();
    EXPECT_EQ(shown(p->mainGrid(), "zje"), QStringList{"￥18.00"});

    // "高级查询" fills this tab, not the sales query.
    child<QRadioButton>(tab, "rDjb")->click();
    // S2 and its return are in the second warehouse, so the main warehouse finds nothing.
    advancedSearch("", "主仓库", "所有操作员");
    click(tab, "btn_Search");
    EXPECT_EQ(HandoffCaller, "xsth");
    EXPECT_TRUE(column(p->mainGrid(), "gl_djh").isEmpty());
    advancedSearch("", "二号仓", "所有操作员");
    click(tab, "btn_Search");
    EXPECT_EQ(column(p->mainGrid(), "gl_djh"), QStringList{saved});
    // The query closed after the whole return it handed over.
    EXPECT_FALSE(query->isVisible());
    EXPECT_EQ(ui->unexpected(), 0);
    ret->hide();
}

/*
 * Tests of the business analysis window TF_Yyfx, built on the StatsTest fixture. SetUp seeds one
 * period of purchases, purchase returns, supplier and customer payments, sales, a late till sale,
 * a customer return, a transfer, a loss and an overflow across two warehouses. Each test opens the
 * window into w. Then run() sets the overview period and warehouse and runs the search, and
 * sheet() reads the named labels back as "name=text" pairs for comparison. Other tests cover cent
 * rounding of till amounts, the printed sheet's captions, the daily and monthly lists with their
 * charts and exports, and section titles that open other windows under the role's rights.
 */
#include "statsfixture.h"

#include "ui/blocks/monthbox.h"
#include "ui/statistics/yyfx.h"
#include "ui/widgets/chart.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// One period, 2026-03-01 to 2026-03-15, of every document the sheet counts, in
// two warehouses; the till's sale late on the last day.
class BusinessAnalysisTest : public StatsTest {
protected:
    // Every figure in the expected sheets below derives from these rows, so changing any quantity,
    // amount, date or warehouse here means recomputing those lists by hand.
    void SetUp() override
    {
        StatsTest::SetUp();
        addClass("1001", "影碟", 2, 1);
        addSupplier("100002", "华纳唱片", "HNCP");
        addCustomer("100002", "影音城", "YYC");
        addGoods("10000001", "红高粱", "HGL", "1001");
        addGoods("10000002", "黄土地", "HTD", "1001");
        addGoods("10000003", "旧碟", "JD", "1001", "100001", 0, true); // disabled
        // Purchase prices per goods; the sheet values a negative stock at g_jj, so the -3 of
        // 10000002 counts as -3 x 20 = -60.
        db().execSql("update jxc_goods set g_jj=10 where g_sn='10000001'");
        db().execSql("update jxc_goods set g_jj=20 where g_sn='10000002'");
        db().execSql("update jxc_goods set g_jj=1 where g_sn='10000003'");
        // Stock: 10 at 12.5 and 5 at 14 (13 on average); a negative stock at g_jj
        // 20; the disabled goods' stock left out.
        stock("10000001", MainWh, 10, 12.5);
        stock("10000001", SecondWh, 5, 14);
        // Stock value for all warehouses: 10 x 12.5 + 5 x 14 - 3 x 20 = 135 over 12 units
        // (kczl=12, kczj=135元); the main warehouse alone gives 125 - 60 = 65 over 7.
        stock("10000002", MainWh, -3, 0);
        // The disabled goods' 100 units are the check that disabled goods drop out: with them kczl
        // would read 112.
        stock("10000003", MainWh, 100, 1);

        // The header's last two arguments are the payable and paid amounts, so CJ1 owes 80 and
        // pays 80; the supplier sheet sums them with the return's -10 as yfghs=70 and, with
        // payment GF1's 100, sfghs=170.
        header("jxc_jhd", "j_sn", "j_jhrq", "CJ1", "2026-03-02", MainWh, 80, 80);
        line("jxc_jhsp", "j_sn", "CJ1", "10000001", 4, 40, "jh");
        line("jxc_jhsp", "j_sn", "CJ1", "10000002", 2, 40, "jh");
        header("jxc_jhd", "j_sn", "j_jhrq", "CJ0", "2026-02-28", MainWh, 500,
               500); // before the period
        line("jxc_jhsp", "j_sn", "CJ0", "10000001", 50, 500, "jh");
        header("jxc_thd", "gl_djh", "th_thrq", "CT1", "2026-03-03", MainWh, -10, -10);
        line("jxc_thsp", "gl_djh", "CT1", "10000001", 1, 10, "th");
        // A payment row carries no warehouse, so it appears in every warehouse's sheet; for the
        // second warehouse alone it gives sfghs=100.
        db().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkje,ghs_sn,u_sn) values "
                     "('GF1','2026-03-04',100,'100002','100002')");
        header("jxc_lsxsd", "gl_djh", "ls_xsrq", "XS1", "2026-03-05", MainWh, 90, 50);
        line("jxc_lsxssp", "gl_djh", "XS1", "10000001", 3, 90, "ls");
        // Sold at 21:30 on the last day, so the to-date must take the whole day, not just
        // midnight, for xsds to read 2.
        header("jxc_lsxsd", "gl_djh", "ls_xsrq", "XS2", "2026-03-15 21:30:00", MainWh, 25, 25); // the till
        line("jxc_lsxssp", "gl_djh", "XS2", "10000002", 1, 25, "ls");
        // Being in the second warehouse, this return vanishes from the main warehouse's sheet
        // (xsthds=0) and makes up the second's whole sales side: xszsl=-1, xszje=-30.
        header("jxc_xsthd", "gl_djh", "th_xsrq", "XT1", "2026-03-06", SecondWh, -30, -30);
        line("jxc_xsthsp", "gl_djh", "XT1", "10000001", 1, 30, "th");
        // Customer payment of 15 on top of the sales' paid amounts: sskh = 50 + 25 - 30 + 15 = 60
        // for all warehouses, and -30 + 15 = -15 for the second.
        db().execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkje,kh_sn,u_sn) values "
                     "('KF1','2026-03-10',15,'100002','100002')");
        // DB1 moves 2 units out of the main warehouse into the second; both sides count toward
        // djzs/dczl/drzl when all warehouses are chosen.
        db().execSql("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq) values "
                     "('DB1',?,?,'2026-03-07')",
                     {MainWh, SecondWh});
        db().execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl) values ('DB1','10000001',2)");
        db().execSql("insert into jxc_bsd (gl_djh,ck_sn,bs_bsrq) values "
                     "('BS1',?,'2026-03-08')",
                     {SecondWh});
        db().execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje) values "
                     "('BS1','10000001',1,12,12)");
        db().execSql("insert into jxc_byd (gl_djh,ck_sn,by_byrq) values "
                     "('BY1',?,'2026-03-09')",
                     {MainWh});
        db().execSql("insert into jxc_bysp (gl_djh,g_sn,by_sl,by_dj,by_zje) values "
                     "('BY1','10000002',1,20,20)");
        // The ledger's sales rows: the return negative, the till's with its time.
        ledger({"xs", "XS1", "2026-03-05", "10000001", 3, 90, 60, "100002"});
        ledger({"xt", "XT1", "2026-03-06", "10000001", -1, -30, -20, "100002", SecondWh});
        ledger({"xs", "XS2", "2026-03-15 21:30:00", "10000002", 1, 25, 5, "100002"});
    }

    // Inserts one stock row per goods and warehouse, with kc_xssl fixed at 0.
    void stock(const QString& goods, const QString& wh, double qty, double cost)
    {
        db().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_xssl) "
                     "values (?,?,?,?,0)",
                     {goods, wh, qty, cost});
    }
    // The column prefix follows the table: jxc_jhd takes j_, jxc_lsxsd takes ls_ and any other
    // table th_, so a new header table with its own prefix needs a branch here.
    void header(const QString& table, const QString& key, const QString& dateColumn, const QString& number,
                const QString& date, const QString& wh, double payable, double paid)
    {
        const QString prefix = table == "jxc_jhd" ? "j_" : table == "jxc_lsxsd" ? "ls_" : "th_";
        db().execSql("insert into " + table + " (" + key + "," + dateColumn + ",ck_sn," + prefix + "yfje," + prefix +
                         "sfje,u_sn) values (?,?,?,?,?,'100002')",
                     {number, date, wh, payable, paid});
    }
    // The unit price is derived as amount / qty, so qty must not be zero; CJ1's first line, 4 for
    // 40, stores 10 per unit.
    void line(const QString& table, const QString& key, const QString& number, const QString& goods, double qty,
              double amount, const QString& prefix)
    {
        db().execSql("insert into " + table + " (" + key + ",g_sn," + prefix + "_sl," + prefix + "_dj," + prefix +
                         "_zje) values (?,?,?,?,?)",
                     {number, goods, qty, amount / qty, amount});
    }

    // Null until a test opens the window; run() and sheet() dereference it, so each test must call
    // open<TF_Yyfx> before them.
    TF_Yyfx* w = nullptr;
    // The explicit search is still needed because QComboBox emits no change when the chosen index
    // equals the current one, as on the first "所有仓库" run. An unknown name makes findText return -1
    // and clears the selection.
    void run(const QString& warehouseName)
    {
        w->panel(TF_Yyfx::Overview)->setPeriod({QDate(2026, 3, 1), QDate(2026, 3, 15)});
        // Choosing a warehouse runs the overview by itself.
        w->warehouseCombo()->setCurrentIndex(w->warehouseCombo()->findText(warehouseName));
        w->btnSearch1Click();
    }
    // Pairing each label's text with its name lets a failing comparison show which figure differs,
    // not just a position in a list.
    QStringList sheet(const QStringList& names)
    {
        QStringList out;
        for (const QString& n : names)
            out << n + "=" + w->label(n);
        return out;
    }
};

// Thirty-six label names in the same order as every Case's expected list; adding a label means
// adding its pair at the same position in all three cases.
const QStringList Names = {"cgds",  "cgsl",  "cgje",   "cgthds", "cgthsl", "cgthje", "cgzsl", "cgzje", "xsds",
                           "xssl",  "xsje",  "xsthds", "xsthsl", "xsthje", "xszsl",  "xszje", "djzs",  "dczl",
                           "drzl",  "bsds",  "bssl",   "bsje",   "byds",   "bysl",   "byje",  "kczl",  "kczj",
                           "ghsds", "yfghs", "sfghs",  "khds",   "yskh",   "sskh",   "xscb",  "xslr",  "xsmll"};

TEST_F(BusinessAnalysisTest, TheSheetForAllWarehousesAndForOne)
{
    // Opening shows today only; the fixture's today is 2026-03-15, so only the till sale falls
    // inside.
    w = open<TF_Yyfx>("TF_Yyfx");
    // Each showing: today to today, all warehouses.
    EXPECT_EQ(w->warehouseCombo()->currentText(), "所有仓库");
    EXPECT_EQ(w->label("date1"), "2026-03-15");
    EXPECT_EQ(w->label("xsds"), "1"); // the till's sale of today
    EXPECT_EQ(w->label("cgds"), "0");
    EXPECT_EQ(w->label("cgje"), "0元");
    EXPECT_EQ(w->label("cgzje"), "0.00");
    // The weekday label follows getWeekdayName(), so the check holds whatever day the test runs.
    EXPECT_EQ(w->label("week"), getWeekdayName());

    struct Case {
        const char* warehouse;
        QStringList expected;
    };
    // Second warehouse: xsmll = -20 / -30 = 66.67%, two negative figures giving a positive margin.
    const QList<Case> cases = {
        {"所有仓库", {"cgds=1",    "cgsl=6",       "cgje=80元",    "cgthds=1",    "cgthsl=1",      "cgthje=10元",
                      "cgzsl=5",   "cgzje=70.00",  "xsds=2",       "xssl=4",      "xsje=115元",    "xsthds=1",
                      "xsthsl=1",  "xsthje=30元",  "xszsl=3",      "xszje=85.00", "djzs=1",        "dczl=2",
                      "drzl=2",    "bsds=1",       "bssl=1",       "bsje=12元",   "byds=1",        "bysl=1",
                      "byje=20元", "kczl=12",      "kczj=135元",   "ghsds=1",     "yfghs=70.00元", "sfghs=170.00元",
                      "khds=1",    "yskh=85.00元", "sskh=60.00元", "xscb=40元",   "xslr=45元",     "xsmll=52.94%"}},
        // One warehouse: its documents, its stock and the transfers out of it;
        // the payment rows still of every warehouse.
        {"主仓库", {"cgds=1",    "cgsl=6",        "cgje=80元",    "cgthds=1",     "cgthsl=1",      "cgthje=10元",
                    "cgzsl=5",   "cgzje=70.00",   "xsds=2",       "xssl=4",       "xsje=115元",    "xsthds=0",
                    "xsthsl=0",  "xsthje=0元",    "xszsl=4",      "xszje=115.00", "djzs=1",        "dczl=2",
                    "drzl=2",    "bsds=0",        "bssl=0",       "bsje=0元",     "byds=1",        "bysl=1",
                    "byje=20元", "kczl=7",        "kczj=65元",    "ghsds=1",      "yfghs=70.00元", "sfghs=170.00元",
                    "khds=1",    "yskh=115.00元", "sskh=90.00元", "xscb=50元",    "xslr=65元",     "xsmll=56.52%"}},
        {"二号仓", {"cgds=0",   "cgsl=0",        "cgje=0元",      "cgthds=0",     "cgthsl=0",     "cgthje=0元",
                    "cgzsl=0",  "cgzje=0.00",    "xsds=0",        "xssl=0",       "xsje=0元",     "xsthds=1",
                    "xsthsl=1", "xsthje=30元",   "xszsl=-1",      "xszje=-30.00", "djzs=0",       "dczl=0",
                    "drzl=0",   "bsds=1",        "bssl=1",        "bsje=12元",    "byds=0",       "bysl=0",
                    "byje=0元", "kczl=5",        "kczj=70元",     "ghsds=1",      "yfghs=0.00元", "sfghs=100.00元",
                    "khds=1",   "yskh=-30.00元", "sskh=-15.00元", "xscb=-10元",   "xslr=-20元",   "xsmll=66.67%"}},
    };
    // The cases run in order on one window, so each run() must fully replace the previous
    // warehouse's figures; the warehouse text tags any failure.
    for (const Case& c : cases) {
        run(QString::fromUtf8(c.warehouse));
        EXPECT_EQ(sheet(Names), c.expected) << c.warehouse;
    }

    // "今日统计(F3)": today only.
    QTest::keyClick(w, Qt::Key_F3);
    EXPECT_EQ(w->label("date1"), "2026-03-15");
    EXPECT_EQ(w->label("date2"), "2026-03-15");
    EXPECT_EQ(w->label("cgds"), "0");

    // The printed sheet takes the labels' texts.
    run("所有仓库");
    const TFReport rep = w->overviewReport();
    EXPECT_EQ(rep.variables().value("sfghs").toString(), "170.00元");
    EXPECT_EQ(rep.variables().value("date1").toString(), "2026-03-01");
    EXPECT_EQ(rep.variables().value("aName").toString(), "admin");
    EXPECT_TRUE(rep.html().contains("营业(综合)分析"));
    EXPECT_TRUE(rep.html().contains("170.00元"));

    // A showing resets the page: today and all warehouses.
    w->warehouseCombo()->setCurrentIndex(1);
    w->hide();
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->warehouseCombo()->currentIndex(), 0);
    EXPECT_EQ(w->label("date1"), "2026-03-15");
}

// Till lines are kept to the ten-thousandth (39.90 x 0.95 = 37.905): the sheet rounds every
// amount to the cents as the grids do, never "77.805元" beside "1518.61元".
TEST_F(BusinessAnalysisTest, TheSheetRoundsTillAmountsToTheCents)
{
    // Till line of 2 for 75.81, then lowered by 0.005 to 75.805, so the stored total holds a
    // fourth decimal.
    header("jxc_lsxsd", "gl_djh", "ls_xsrq", "XS3", "2026-03-12 10:00:00", MainWh, 75.81, 75.81);
    line("jxc_lsxssp", "gl_djh", "XS3", "10000001", 2, 75.81, "ls");
    db().execSql("update jxc_lsxssp set ls_zje=75.81-0.005 where gl_djh='XS3'");   // 2 x 37.9025
    // The ledger profit 7.905 makes the cost 75.805 - 7.905 = 67.9. The sales total 190.805 rounds
    // to 190.81 and the profit 52.905 to 52.91.
    ledger({"xs", "XS3", "2026-03-12 10:00:00", "10000001", 2, 75.805, 7.905, "100002"});
    w = open<TF_Yyfx>("TF_Yyfx");
    run("所有仓库");
    // Sales 115 + 75.805, cost 40 + 67.9, profit 45 + 7.905.
    EXPECT_EQ(sheet({"xsje", "xszje", "xscb", "xslr"}),
              (QStringList{"xsje=190.81元", "xszje=160.81", "xscb=107.9元", "xslr=52.91元"}));
}

TEST_F(BusinessAnalysisTest, ThePrintedSheetCaptionsTheTransfersAsCountAndQuantity)
{
    w = open<TF_Yyfx>("TF_Yyfx");
    run("所有仓库");
    // On the window: the count and the quantity out and in; on the paper: the count and the
    // quantity, each with the sheet's text.
    EXPECT_EQ(sheet({"djzs", "dczl", "drzl"}), (QStringList{"djzs=1", "dczl=2", "drzl=2"}));
    // The html is streamed on failure so a missing caption can be found in the printed text.
    const QString html = w->overviewReport().html();
    EXPECT_TRUE(html.contains("调拨单数：1")) << html.toStdString();
    EXPECT_TRUE(html.contains("调拨数量：2"));
    // The window's own captions for the transfer figures must not leak into the print, which uses
    // count and quantity instead.
    for (const char* windowOnly : {"单据总数：", "调出总量：", "调入总量："})
        EXPECT_FALSE(html.contains(QString::fromUtf8(windowOnly))) << windowOnly;
    // The other sections print as they show.
    EXPECT_TRUE(html.contains("报损单数：1"));
    EXPECT_TRUE(html.contains("向供货商付款单数：1"));
}

// Rows in jxc_tempyyfx are inserted in the order 10th, 5th, 20 Feb, 15th; the list's order (15th,
// 5th, 10th) therefore follows creation, newest first, not the date.
TEST_F(BusinessAnalysisTest, DailyAndMonthlyListsWithTheirCharts)
{
    // The 10th's row made first, the 5th's later by a back-dated document.
    db().execSql("insert into jxc_tempyyfx "
                 "(yy_rq,yy_cgsl,yy_cgje,yy_xssl,yy_xsje,yy_xscb,yy_xslr,a_name) values "
                 "('2026-03-10',5,50,4,200,150,50,'admin'),('2026-03-05',0,0,0,0,0,0,'"
                 "admin'),"
                 "('2026-02-20',1,1,1,1,1,1,'admin'),('2026-03-15',0,0,2,30,20,10,'admin'"
                 ")");
    db().execSql("insert into jxc_kcjs "
                 "(js_rq,js_sl,js_zje,js_xssl,js_xsje,js_cgsl,js_cgje,js_xslr,js_"
                 "xscb,ck_sn) values "
                 "('2026-01',10,100,2,100,3,30,30,70,'100001'),('2026-01',5,50,1,"
                 "50,1,10,15,35,'100002'),"
                 "('2026-02',7,70,1,40,0,0,10,30,'100001'),('2025-12',1,1,1,1,1,"
                 "1,1,1,'100001')");
    w = open<TF_Yyfx>("TF_Yyfx");

    // Entering the daily page: this month, the list, newest created row first.
    w->pages()->setCurrentIndex(TF_Yyfx::Daily);
    QueryPanel* daily = w->panel(TF_Yyfx::Daily);
    EXPECT_EQ(daily->period(), (DateRange {QDate(2026, 3, 1), QDate(2026, 3, 15)}));
    TFGrid* g = daily->grid("cxGrid1");
    EXPECT_EQ(column(g, "yy_rq"), (QStringList {"2026-03-15", "2026-03-05", "2026-03-10"}));
    // lrl is profit over sales: 10/30 = 33.33 and 50/200 = 25; the 5th's zero sales give 0 rather
    // than a division error.
    EXPECT_EQ(column(g, "lrl"), (QStringList {"33.33", "0", "25"}));

    // The chart draws the rows of the chosen measure.
    child<QRadioButton>(w, "rTb2")->click();
    EXPECT_EQ(daily->currentView(), TF_Yyfx::Chart);
    TFChart* c = w->dailyChart()->chart();
    EXPECT_EQ(c->labels(), (QStringList {"2026-03-15", "2026-03-05", "2026-03-10"}));
    // The default measure is the sales amount (yy_xsje); measure index 2 switches to the profit
    // column.
    EXPECT_EQ(c->values(), (QList<double> {30, 0, 200}));
    EXPECT_EQ(c->title(), "按日分析");
    w->dailyChart()->setMeasureIndex(2);
    EXPECT_EQ(c->values(), (QList<double> {10, 0, 50}));
    EXPECT_EQ(c->axisTitle(), "销售利润");

    // Leaving and entering again resets the page to its list.
    w->pages()->setCurrentIndex(TF_Yyfx::Overview);
    w->pages()->setCurrentIndex(TF_Yyfx::Daily);
    EXPECT_EQ(daily->currentView(), TF_Yyfx::List);

    // The monthly page: January to December of this year, months as texts, newest
    // first.
    w->pages()->setCurrentIndex(TF_Yyfx::Monthly);
    QueryPanel* monthly = w->panel(TF_Yyfx::Monthly);
    EXPECT_EQ(w->fromMonth()->monthText(), "2026-01");
    EXPECT_EQ(w->toMonth()->monthText(), "2026-12");
    TFGrid* m = monthly->grid("cxGrid2");
    // Monthly rows sum the warehouses: January's two rows give 15, 150, sales 150, profit 45 and
    // lrl 45/150 = 30. The 2025-12 row falls outside this year's range.
    EXPECT_EQ(rows(m, {"js_rq", "sl", "zje", "xsje", "xslr", "lrl"}),
              (QStringList {"2026-02|7|70|40|10|25", "2026-01|15|150|150|45|30"}));
    w->fromMonth()->setMonth(2026, 2);
    // Moving the start to February and searching leaves only February; the chart then draws its
    // sales amount, 40.
    w->btnSearch3Click();
    EXPECT_EQ(column(m, "js_rq"), (QStringList {"2026-02"}));
    child<QRadioButton>(w, "rTb3")->click();
    EXPECT_EQ(w->monthlyChart()->chart()->labels(), (QStringList {"2026-02"}));
    EXPECT_EQ(w->monthlyChart()->chart()->values(), (QList<double> {40}));

    // Prints: the monthly period as months, the daily as days.
    child<QRadioButton>(w, "rBg3")->click();
    TFReport mp = monthly->listReport(0);
    EXPECT_EQ(mp.variables().value("title").toString(), "营业(每月)分析");
    // The monthly print formats its range as year and month, while the daily print keeps full
    // dates.
    EXPECT_EQ(mp.variables().value("date1").toString(), "2026年 02月");
    EXPECT_EQ(mp.variables().value("date2").toString(), "2026年 12月");
    w->pages()->setCurrentIndex(TF_Yyfx::Daily);
    TFReport dp = daily->listReport(0);
    EXPECT_EQ(dp.variables().value("title").toString(), "营业(每日)分析");
    EXPECT_EQ(dp.variables().value("date1").toString(), "2026-03-01");

    // Export of the list shown; nothing on a chart.
    const QString file = QDir(program().dir()).filePath("daily.xlsx");
    // The file name is answered in advance so the export's save dialog returns it without user
    // input.
    ui->chooseFile(file);
    click(w, "btn_Export2");
    EXPECT_TRUE(QFile::exists(file));

    // Closing closes the lists.
    w->reject();
    // Both list queries must be closed by reject, or they would stay active on the shared data
    // module after the window goes.
    EXPECT_FALSE(F_DataModule->query("Q_Yyfx1").isActive());
    EXPECT_FALSE(F_DataModule->query("Q_Yyfx2").isActive());
}

TEST_F(BusinessAnalysisTest, SectionTitlesOpenTheirWindows)
{
    // The operator's role is read so its rights row can be changed mid-test.
    CurrentRoleSn = scalar("select r_sn from jxc_admin where a_name='admin'");
    w = open<TF_Yyfx>("TF_Yyfx");
    QStringList opened;
    // Every dialog opened is recorded by object name and dismissed at once, so a click that opens
    // nothing leaves the list unchanged.
    ui->onDialog([&](QDialog* d) {
        opened << d->objectName();
        return 0;
    });
    auto* link = child<QLabel>(w, "lblCg");
    ASSERT_TRUE(link && link->isEnabled());
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(opened, (QStringList {"TF_Spcgtj"}));
    // Under its own right.
    db().execSql("update jxc_role set tjgl='000000000000' where r_sn=?", {CurrentRoleSn});
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(ui->lastText(), "您没有权限进行商品采购统计！");
    // A window that is not built here is greyed.
    EXPECT_FALSE(child<QLabel>(w, "lblFksk")->isEnabled());
}

} // namespace

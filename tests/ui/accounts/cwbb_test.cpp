/*
 * Exercises the financial reports window on seeded data across its partner, income statement,
 * balance sheet and chart tabs. The fixture adds an operator, one customer with a balance of 120
 * and one supplier with a balance of -500. The helpers insert supplier receipts, retail sales and
 * income or expense entries for them, all under the operator admin. open queues a handler that
 * runs the test body on the window and then rejects it, and shows the window, so every check runs
 * while the window is up. stagingRows counts an operator's rows in jxc_tempspxf, the table the
 * window fills while building statements and empties for that operator on close.
 */
#include "logic/core/appstate.h"
#include "ui/accounts/accounts_windows.h"
#include "ui/accounts/cwbb.h"
#include "ui/widgets/chart.h"
#include "ui/widgets/windowregistry.h"
#include "scriptedui.h"
#include "testdb.h"
#include "windowdriver.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace {

class FinancialReportsWindowTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerAccountsWindows();
        // The operator name matches the a_name written by the helpers and the default of
        // stagingRows, so seeded rows and counted staging rows belong to the same operator.
        CurrentOperatorName = QStringLiteral("admin");
        db().execSql("insert into jxc_user (u_sn,u_name) values ('100002','张三')");
        db().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lwje) values ('100002','北方音像','BFYX',120)");
        // A negative supplier balance shows as a positive payable: the footers read 120.00
        // receivable and 500.00 payable.
        db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lwje) values ('100002','华纳','HN',-500)");
    }
    void TearDown() override
    {
        WindowRegistry::instance().clear();
        DbTest::TearDown();
    }
    void open(const std::function<void(TF_Cwbb*)>& body)
    {
        ui->onDialog([&](QDialog* d) {
            body(qobject_cast<TF_Cwbb*>(d));
            // Rejecting closes the window once the body has run; the test then checks what closing
            // left behind.
            return int(QDialog::Rejected);
        });
        WindowRegistry::instance().show("TF_Cwbb");
    }
    void receipt(const char* number, const char* day, int payable, int paid)
    {
        // The values bind in order to the four placeholders: number, day, payable, paid.
        db().execSql("insert into jxc_jhd (j_sn,ghs_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name) "
                     "values (?,'100002',?,?,?,'100002','','admin')",
                     {number, day, payable, paid});
    }
    void sale(const char* number, const char* day, int payable, int paid)
    {
        db().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name) "
                     "values (?,'100002',?,?,?,'100002','','admin')",
                     {number, day, payable, paid});
    }
    void entry(const char* day, const QString& type, const char* kind, int amount)
    {
        db().execSql("insert into jxc_yyfy (fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc) "
                     "values (?,?,?,'100002','','admin',?)",
                     {day, type, amount, kind});
    }
    static QStringList column(TFGrid* g, const QString& field)
    {
        QStringList out;
        // Takes only the rows the grid shows, in display order and as formatted text, so filtering
        // and money formatting are part of what is compared.
        for (int r : g->shownRows())
            out << g->displayText(r, field);
        return out;
    }
    static void clickRow(TFGrid* g, const QString& field, const QString& text)
    {
        for (int r = 0; r < g->rowCount(); ++r) {
            // Matches the raw value, not the display text, and takes the first matching row.
            if (g->value(r, field).toString() == text) {
                g->setCurrentRow(r);
                // Emitting clicked on the view's current index acts like a user's click on that
                // row, which updates the grids that depend on it.
                Q_EMIT g->view()->clicked(g->view()->currentIndex());
                return;
            }
        }
        // No row matched: the test is marked failed but keeps running.
        ADD_FAILURE() << text.toStdString();
    }
    static void clickItem(TF_Cwbb* w, const QString& caption)
    {
        auto* tree = child<QTreeWidget>(w, "xmTree");
        const QList<QTreeWidgetItem*> found = tree->findItems(caption, Qt::MatchExactly);
        // ASSERT inside this void helper returns from the helper only; the test body goes on.
        ASSERT_EQ(found.size(), 1);
        tree->setCurrentItem(found.first());
        Q_EMIT tree->itemClicked(found.first(), 0);
    }
    int stagingRows(const char* op = "admin")
    {
        // Counts by operator so that another operator's staging rows can be told apart.
        return db().queryValue("select count(*) from jxc_tempspxf where a_name=?", {op}).toInt();
    }

    ScriptedUiScope ui;
};

} // namespace

TEST_F(FinancialReportsWindowTest, PartnerTabListsBalancesAndTheCurrentPartnersDocuments)
{
    receipt("CJ1", "2026-03-02", 800, 300);
    receipt("CJ2", "2026-03-04", 200, 200);
    receipt("CJ0", "2026-02-20", 100, 0);       // last month
    open([&](TF_Cwbb* w) {
        EXPECT_EQ(w->windowTitle(), "财务报表管理");
        EXPECT_EQ(w->pages()->currentIndex(), TF_Cwbb::PartnerTab);
        // The period defaults to the first of the month through the current day, which these tests
        // take to be 2026-03-15.
        EXPECT_EQ(child<QDateEdit>(w, "tdate1")->date(), QDate(2026, 3, 1));
        EXPECT_EQ(child<QDateEdit>(w, "tdate2")->date(), QDate(2026, 3, 15));
        // Each group starts with its generic entry, with suppliers before customers.
        EXPECT_EQ(column(w->partnerGrid(), "dwname"), (QStringList{"普通供货商", "华纳", "普通客户", "北方音像"}));
        EXPECT_EQ(w->partnerGrid()->footerText("ysje"), "￥120.00");
        EXPECT_EQ(w->partnerGrid()->footerText("yfje"), "￥500.00");
        EXPECT_EQ(child<QLabel>(w, "lblDwName")->text(), "普通供货商");

        clickRow(w->partnerGrid(), "dwname", "华纳");
        EXPECT_EQ(child<QLabel>(w, "lblDwName")->text(), "华纳");
        // Only the March receipts are listed, newest first; CJ0 lies before tdate1.
        EXPECT_EQ(column(w->documentGrid(), "djh"), (QStringList{"CJ2", "CJ1"}));
        EXPECT_EQ(w->documentGrid()->footerText("djh"), "2");
        // 800 + 200 payable and 300 + 200 paid.
        EXPECT_EQ(w->documentGrid()->footerText("yfje"), "￥1,000.00");
        EXPECT_EQ(w->documentGrid()->footerText("sfje"), "￥500.00");

        // The filter box reloads at once.
        child<QComboBox>(w, "comGl")->setCurrentText("仅欠款单据");
        // CJ1 still owes 500, while CJ2 is paid in full.
        EXPECT_EQ(column(w->documentGrid(), "djh"), QStringList{"CJ1"});
        child<QComboBox>(w, "comGl")->setCurrentText("不欠款的单据");
        EXPECT_EQ(column(w->documentGrid(), "djh"), QStringList{"CJ2"});
        child<QComboBox>(w, "comGl")->setCurrentText("所有单据");

        // A preset of the shared menu sets this tab's period and searches again.
        child<QMenu>(w, "PopupMenu_Date")->actions().constLast()->trigger();   // 所有时间
        EXPECT_EQ(child<QDateEdit>(w, "tdate1")->date(), QDate(2010, 1, 1));
        EXPECT_NE(child<QDateEdit>(w, "tdate3")->date(), QDate(2010, 1, 1));   // the other tab untouched
        clickRow(w->partnerGrid(), "dwname", "华纳");
        // After the preset the supplier's row is clicked again, and CJ0 from February now falls
        // inside the period.
        EXPECT_EQ(column(w->documentGrid(), "djh"), (QStringList{"CJ2", "CJ1", "CJ0"}));

        const TFReport detail = w->documentListReport();
        EXPECT_EQ(detail.variables().value("title").toString(), "应收应付明细表");
        EXPECT_EQ(detail.variables().value("dwName").toString(), "华纳");
        EXPECT_EQ(detail.variables().value("date1").toString(), "2010-01-01");
        EXPECT_EQ(detail.rows().size(), 3);
        // This handler takes the print preview that btnDy opens.
        ui->onDialog([](QDialog*) { return int(QDialog::Rejected); });
        click(w, "btnDy");

        // A prefix search; no match clears the partner name and keeps the documents shown.
        child<QLineEdit>(w, "tsearch")->setText("bf");
        click(w, "btnSearch1");
        EXPECT_EQ(column(w->partnerGrid(), "dwname"), QStringList{"北方音像"});
        EXPECT_EQ(child<QLabel>(w, "lblDwName")->text(), "北方音像");
        child<QLineEdit>(w, "tsearch")->setText("无此单位");
        click(w, "btnSearch1");
        EXPECT_EQ(w->partnerGrid()->rowCount(), 0);
        EXPECT_EQ(child<QLabel>(w, "lblDwName")->text(), "");

        const TFReport list = w->partnerListReport();
        EXPECT_EQ(list.variables().value("title").toString(), "应收应付汇总表");
        ui->onDialog([](QDialog*) { return int(QDialog::Rejected); });
        click(w, "btn_Prin");
        // F2 does nothing on this tab.
        QTest::keyClick(w, Qt::Key_F2);
        // No statement was built, so nothing was staged.
        EXPECT_EQ(stagingRows(), 0);
    });
    EXPECT_EQ(ui->texts("dialog").size(), 3);   // the window and the two previews
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(FinancialReportsWindowTest, IncomeStatementAndBalanceSheetTabsBuildTheOperatorsRows)
{
    sale("XS1", "2026-03-05", 500, 300);
    sale("XS2", "2026-02-05", 100, 100);                 // last month: cumulative only
    entry("2026-03-03", "房租", "费用", -100);
    entry("2026-03-04", "利息", "收入", 30);
    // A staging row of another operator, which closing must leave alone.
    db().execSql("insert into jxc_tempspxf (g_sn,ts_note,a_name) values ('1','他人','other')");
    open([&](TF_Cwbb* w) {
        w->pages()->setCurrentIndex(TF_Cwbb::IncomeTab);
        EXPECT_EQ(child<QDateEdit>(w, "tdate3")->date(), QDate(2026, 3, 1));
        EXPECT_EQ(column(w->statementGrid(), "ts_note"),
                  (QStringList{"[收入类]", "  销售收入", "  其他收入", "    利息", "[支出类]", "  销售成本", "  其他费用",
                               "    房租", "[总利润]"}));
        // ts_dj holds the period amount, the March sale of 500, and ts_zje the cumulative total
        // including February's 100.
        EXPECT_EQ(column(w->statementGrid(), "ts_dj").at(1), "￥500.00");
        EXPECT_EQ(column(w->statementGrid(), "ts_zje").at(1), "￥600.00");

        // A click on a row lists the entries behind it; a total row keeps the list.
        clickRow(w->statementGrid(), "ts_note", "    房租");
        EXPECT_EQ(column(w->entriesGrid(), "lx"), QStringList{"房租"});
        clickRow(w->statementGrid(), "ts_note", "  销售收入");
        EXPECT_EQ(column(w->entriesGrid(), "lx"), QStringList{"商品销售"});
        // The footer shows the record count and the sum, which is 500 from XS1.
        EXPECT_EQ(w->entriesGrid()->footerText("rq"), "记录数：1");
        EXPECT_EQ(w->entriesGrid()->footerText("je"), "￥500.00");
        clickRow(w->statementGrid(), "ts_note", "[总利润]");
        EXPECT_EQ(column(w->entriesGrid(), "lx"), QStringList{"商品销售"});

        // The preset menu sets this tab's period and builds again.
        child<QMenu>(w, "PopupMenu_Date")->actions().constLast()->trigger();   // 所有时间
        EXPECT_EQ(child<QDateEdit>(w, "tdate3")->date(), QDate(2010, 1, 1));
        EXPECT_EQ(child<QDateEdit>(w, "tdate1")->date(), QDate(2026, 3, 1));
        // With the whole range both sales count: 500 + 100.
        EXPECT_EQ(column(w->statementGrid(), "ts_dj").at(1), "￥600.00");
        child<QDateEdit>(w, "tdate3")->setDate(QDate(2026, 2, 1));
        child<QDateEdit>(w, "tdate4")->setDate(QDate(2026, 2, 28));
        // F2 rebuilds the current tab from the dates set above; February holds only XS2.
        QTest::keyClick(w, Qt::Key_F2);
        EXPECT_EQ(column(w->statementGrid(), "ts_dj").at(1), "￥100.00");
        const TFReport statement = w->incomeStatementReport();
        EXPECT_EQ(statement.variables().value("title").toString(), "经营情况表");
        EXPECT_EQ(statement.variables().value("date1").toString(), "2026-02-01");
        // One report row for each statement line.
        EXPECT_EQ(statement.rows().size(), 9);

        // The balance sheet: today at entry; F2 builds the picked day.
        w->pages()->setCurrentIndex(TF_Cwbb::BalanceTab);
        EXPECT_EQ(child<QDateEdit>(w, "tdate5")->date(), QDate(2026, 3, 15));
        EXPECT_EQ(child<QLabel>(w, "lblDate")->text(), "2026-03-15");
        const QStringList notes = column(w->balanceGrid(), "ts_note");
        ASSERT_TRUE(notes.contains("  应收款合计"));
        // The unpaid part of XS1: 500 - 300 = 200.
        EXPECT_EQ(w->balanceGrid()->displayText(int(notes.indexOf("  应收款合计")), "ts_zje"), "￥200.00");
        child<QDateEdit>(w, "tdate5")->setDate(QDate(2026, 3, 1));
        QTest::keyClick(w, Qt::Key_F2);
        EXPECT_EQ(child<QLabel>(w, "lblDate")->text(), "2026-03-01");
        // notes was read before the rebuild, so this check relies on the row order staying the
        // same; on 2026-03-01 XS1 does not yet exist.
        EXPECT_EQ(w->balanceGrid()->displayText(int(notes.indexOf("  应收款合计")), "ts_zje"), "￥0.00");
        EXPECT_EQ(w->balanceSheetReport().variables().value("date1").toString(), "2026-03-01");
        ui->onDialog([](QDialog*) { return int(QDialog::Rejected); });
        click(w, "btn_Prin");
        // Printing the balance sheet leaves staging rows for admin until the window closes.
        EXPECT_GT(stagingRows(), 0);
    });
    // Closing deletes this operator's rows only.
    EXPECT_EQ(stagingRows(), 0);
    EXPECT_EQ(stagingRows("other"), 1);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(FinancialReportsWindowTest, ChartTabDrawsPiesAndMonthlyChartsWithoutReadingAgain)
{
    sale("XS1", "2026-03-05", 500, 500);
    entry("2026-01-03", "房租", "费用", -100);
    // Two rent entries, 100 in January and 40 in March, both counted in the expense pie (140) and
    // in the monthly chart.
    entry("2026-03-03", "房租", "费用", -40);
    entry("2026-03-04", "利息", "收入", 30);
    open([&](TF_Cwbb* w) {
        w->pages()->setCurrentIndex(TF_Cwbb::ChartTab);
        EXPECT_TRUE(w->pieArea()->isVisible());
        EXPECT_FALSE(w->monthPanel()->isVisible());
        EXPECT_EQ(w->pieChart()->title(), "收入类饼图");
        EXPECT_EQ(w->pieChart()->kind(), ChartKind::Pie);
        EXPECT_EQ(w->pieChart()->labels(), (QStringList{"销售收入", "利息"}));
        EXPECT_EQ(w->pieChart()->values(), (QList<double>{500, 30}));
        EXPECT_TRUE(w->pieChart()->legendShown());

        clickItem(w, "支出类饼图");
        EXPECT_EQ(w->pieChart()->title(), "支出类饼图");
        EXPECT_EQ(w->pieChart()->labels(), (QStringList{"销售成本", "房租"}));
        // Expenses stored as negative amounts appear as positive slices.
        EXPECT_EQ(w->pieChart()->values(), (QList<double>{0, 140}));

        clickItem(w, "按月的费用图");
        EXPECT_FALSE(w->pieArea()->isVisible());
        EXPECT_TRUE(w->monthPanel()->isVisible());
        EXPECT_EQ(child<QSpinBox>(w, "seYear1")->value(), 2026);
        EXPECT_EQ(child<QSpinBox>(w, "seMonth1")->value(), 1);
        // Entering a monthly item sets the whole current year, January to December.
        EXPECT_EQ(child<QSpinBox>(w, "seMonth2")->value(), 12);
        EXPECT_EQ(w->monthChart()->title(), "按月的费用图");
        EXPECT_EQ(w->monthChart()->kind(), ChartKind::Bar);
        EXPECT_EQ(w->monthChart()->labels(), (QStringList{"2026-01", "2026-03"}));   // no February
        EXPECT_EQ(w->monthChart()->values(), (QList<double>{100, 40}));

        // The line redraws the months read, without reading again.
        db().execSql("delete from jxc_yyfy");
        click(w, "rQxt");
        EXPECT_EQ(w->monthChart()->kind(), ChartKind::Line);
        EXPECT_EQ(w->monthChart()->labels(), (QStringList{"2026-01", "2026-03"}));
        // Switching back to bars also redraws from the months already read.
        click(w, "rZxt");
        EXPECT_EQ(w->monthChart()->kind(), ChartKind::Bar);

        // A first month after the last: an empty chart.
        entry("2026-03-03", "房租", "费用", -40);
        child<QSpinBox>(w, "seMonth1")->setValue(4);
        child<QSpinBox>(w, "seMonth2")->setValue(3);
        // The search reads again over the spin boxes' range; the entry added just before stays off
        // the chart because that range is empty.
        click(w, "btnSearch4");
        EXPECT_EQ(w->monthChart()->pointCount(), 0);

        // A new click on a monthly item starts from the whole year with bars again.
        click(w, "rQxt");
        // February figures for two stores: (300 - 200) + (50 - 20) = 130 profit for the one month.
        db().execSql("insert into jxc_kcjs (js_rq,ck_sn,js_xsje,js_xscb) values ('2026-02','100001',300,200),"
                     "('2026-02','100002',50,20)");
        clickItem(w, "按月的利润图");
        EXPECT_TRUE(child<QRadioButton>(w, "rZxt")->isChecked());
        EXPECT_EQ(w->monthChart()->title(), "按月的利润图");
        // The March sale adds no month here; only the jxc_kcjs rows appear.
        EXPECT_EQ(w->monthChart()->labels(), QStringList{"2026-02"});
        EXPECT_EQ(w->monthChart()->values(), QList<double>{130});

        clickItem(w, "收入类饼图");
        EXPECT_TRUE(w->pieArea()->isVisible());
        // Choosing a pie hides the month panel again.
        EXPECT_FALSE(w->monthPanel()->isVisible());
    });
    // The chart tab leaves no staging rows behind.
    EXPECT_EQ(stagingRows(), 0);
    EXPECT_EQ(ui->unexpected(), 0);
}

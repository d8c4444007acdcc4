#include "logic/core/appstate.h"
#include "ui/accounts/partneraccounttabs.h"
#include "ui/accounts/wlzwghs_ghsgh.h"
#include "ui/masterdata/masterdata_windows.h"
#include "ui/trade/partnerpanel.h"
#include "ui/widgets/chart.h"
#include "partnerfixture.h"
#include "windowdriver.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>

namespace {

// The trade shop with a receipt owing 40 and a sale owing 30 (March 10), a second supplier
// who prepaid (overpaid) and a second customer without business.
class PartnerTabsWindowTest : public PartnerAccountsFixture {
protected:
    void SetUp() override
    {
        PartnerAccountsFixture::SetUp();
        registerMasterdataWindows();
        db().execSql("update jxc_goods set ghs_sn=? where g_sn in (?,?)", {Supplier, G1, G2});
        receiptLine(Cj, G1, 12, 5);
        receiptLine(Cj, G2, 5, 8);
        PurchaseReceipt r = owedReceipt(100, 60);
        r.supplierName = "普通供货商";
        r.handlerName = "张三";
        r.warehouseName = "主仓库";
        postPurchaseReceipt(db(), r);
        saleLine(Xs, G1, 15, 2);
        postSale(db(), owedSale(30, 0));
        db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_default,ghs_pl,ghs_forbid) "
                     "values ('100002','乙供货商','YGHS',0,0,0)");
        db().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_je,gl_djh,u_sn,ghs_sn,a_name,gf_note) "
                     "values ('GF260311010001','2026-03-11','现金',15,15,'',?,'100002','admin','')",
                     {Handler});
        db().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_default,kh_pl,kh_forbid) "
                     "values ('100002','甲客户','JKH',0,0,0)");
    }
    static QWidget* page(TF_PartnerAccounts* w, const char* name) { return w->findChild<QWidget*>(name); }
    static QStringList column(const TFGrid* g, const char* field)
    {
        QStringList out;
        for (int row : g->shownRows())
            out << g->value(row, field).toString();
        return out;
    }
};

} // namespace

// "cgjh5" and "spxs5": the window opens on its hidden journal tab with the partner's rows
// of this month; an ordinary opening starts on the ledger with the journal hidden again.
TEST_F(PartnerTabsWindowTest, TheDocumentWindowsOpenThePartnersJournal)
{
    const struct {
        const char* window;
        const char* caller;
        const char* partner;
        const char* key;
        const char* number;
    } cases[] = {{"TF_WlzwGhs", "cgjh5", "普通供货商", "tGhsName4", "CJ260310010001"},
                 {"TF_WlzwKh", "spxs5", "普通客户", "tKhName5", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        HandoffCaller = c.caller;
        HandoffDocKind = c.partner;
        TF_PartnerAccounts* w = open(c.window);
        QWidget* journal = page(w, "cxTab5");
        QTabWidget* tabs = w->pages();
        EXPECT_EQ(tabs->currentWidget(), journal);
        EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(journal)));
        QueryPanel* p = w->summaryTabs()->journalPanel();
        EXPECT_EQ(p->key(), c.partner);
        EXPECT_EQ(p->period(), (DateRange{QDate(2026, 3, 1), QDate(2026, 3, 15)}));
        // The supplier's journal has the receipt's payment; the sale received nothing.
        EXPECT_EQ(column(p->mainGrid(), c.number ? "gl_djh" : "djh"),
                  c.number ? QStringList{c.number} : QStringList());
        w->reject();

        HandoffCaller.clear();
        w = open(c.window);
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(journal)));
        w->reject();
    }
}

// The statement with "只显示…欠款…": the overpaid supplier is hidden; the supplier's print
// follows the grid, the customer's prints every row of its query.
TEST_F(PartnerTabsWindowTest, StatementsFilterOwingPartnersAndPrintByTheirRule)
{
    TF_PartnerAccounts* ghs = open("TF_WlzwGhs");
    ghs->pages()->setCurrentWidget(page(ghs, "cxTab4"));
    QueryPanel* st = ghs->summaryTabs()->statementPanel();
    EXPECT_EQ(column(st->mainGrid(), "ghs_name"), (QStringList{"普通供货商", "乙供货商"}));
    EXPECT_EQ(Money::fromVariant(st->mainGrid()->value(1, "qkje")), Money(-15));
    ghs->summaryTabs()->owingBox()->setChecked(true);
    EXPECT_EQ(column(st->mainGrid(), "ghs_name"), QStringList{"普通供货商"});
    EXPECT_EQ(st->listReport(0).rows().size(), 1);
    // A new query keeps the box's word.
    st->search();
    EXPECT_EQ(st->mainGrid()->rowCount(), 1);
    ghs->reject();

    TF_PartnerAccounts* kh = open("TF_WlzwKh");
    kh->pages()->setCurrentWidget(page(kh, "cxTab4"));
    QueryPanel* ks = kh->summaryTabs()->statementPanel();
    EXPECT_FALSE(kh->summaryTabs()->owingBox()->isChecked());
    ASSERT_EQ(ks->mainGrid()->rowCount(), 2);
    kh->summaryTabs()->owingBox()->setChecked(true);
    EXPECT_EQ(column(ks->mainGrid(), "kh_name"), QStringList{"普通客户"});
    EXPECT_EQ(ks->listReport(0).rows().size(), 2);
    EXPECT_EQ(ks->mainGrid()->rowCount(), 1);   // the grid keeps its filter after the print
    kh->reject();
}

// The supplier's goods sales tab: the default supplier on entry, "请选择供货商！" without a
// name, and the goods text of its advanced query kept until the tab is entered again.
TEST_F(PartnerTabsWindowTest, SupplierSalesTabAndItsAdvancedQuery)
{
    TF_PartnerAccounts* w = open("TF_WlzwGhs");
    w->pages()->setCurrentWidget(page(w, "cxTab3"));
    auto* tabs = static_cast<SupplierAccountTabs*>(w->summaryTabs());
    QueryPanel* sales = tabs->salesPanel();
    EXPECT_EQ(sales->key(), "普通供货商");
    EXPECT_EQ(sales->currentView(), SupplierAccountTabs::Summary);
    EXPECT_EQ(column(sales->mainGrid(), "g_sn"), QStringList{G1});

    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "供货商供货情况高级查询");
        EXPECT_EQ(shownText(d, "LCxsj"), "2026-03-01 至 2026-03-15");
        EXPECT_EQ(shownText(d, "LGhsName"), "普通供货商");
        type(d, "tkey", "别的商品");
        click(d, "btnOK");
        return d->result();
    });
    click(w, "btn_Search3");
    EXPECT_EQ(tabs->salesGoodsFilter(), "别的商品");
    EXPECT_EQ(sales->mainGrid()->rowCount(), 0);
    sales->setCurrentView(SupplierAccountTabs::Detail);
    EXPECT_EQ(sales->mainGrid()->rowCount(), 0);
    EXPECT_TRUE(HandoffPayKind.isEmpty());

    // Entering the tab again drops the goods text.
    w->pages()->setCurrentIndex(0);
    w->pages()->setCurrentWidget(page(w, "cxTab3"));
    EXPECT_TRUE(tabs->salesGoodsFilter().isEmpty());
    EXPECT_EQ(sales->mainGrid()->rowCount(), 1);

    sales->setKey("");
    sales->search();
    EXPECT_EQ(ui->lastText("info"), "请选择供货商！");
    click(w, "btn_Search3");
    EXPECT_EQ(ui->texts("info").size(), 2);
    EXPECT_EQ(ui->unexpected(), 0);
}

// The tab picker hands the chosen partner to the active tab: the supply tab queries it,
// the journal narrows its rows without a new query.
TEST_F(PartnerTabsWindowTest, TheTabPickerHandsThePartnerToTheActiveTab)
{
    TF_PartnerAccounts* w = open("TF_WlzwGhs");
    w->pages()->setCurrentWidget(page(w, "cxTab2"));
    auto* tabs = static_cast<SupplierAccountTabs*>(w->summaryTabs());
    QueryPanel* supply = tabs->supplyPanel();
    EXPECT_EQ(supply->key(), "普通供货商");
    EXPECT_EQ(column(supply->mainGrid(), "g_sn"), (QStringList{G1, G2}));

    type(w->findChild<QWidget*>("cxTab2"), "tghsname1", "乙");
    ASSERT_TRUE(tabs->pickerShown());
    PartnerPanel* picker = tabs->tabPicker();
    ASSERT_EQ(picker->shownGrid()->rowCount(), 1);
    tabs->confirmPicker();
    EXPECT_FALSE(tabs->pickerShown());
    EXPECT_EQ(HandoffKey, "100002");
    EXPECT_EQ(supply->key(), "乙供货商");
    EXPECT_EQ(supply->mainGrid()->rowCount(), 0);

    w->reject();
    HandoffCaller = "cgjh5";
    HandoffDocKind.clear();
    w = open("TF_WlzwGhs");
    QueryPanel* journal = tabs->journalPanel();
    EXPECT_EQ(column(journal->mainGrid(), "gl_djh"), QStringList{Cj});
    tabs->showPicker(w->pages()->currentWidget());
    picker->filter("普通");
    tabs->confirmPicker();
    EXPECT_EQ(journal->key(), "普通供货商");
    EXPECT_EQ(journal->mainGrid()->rowCount(), 1);
    HandoffCaller.clear();
}

// The customer's monthly chart: one bar per month with sales, newest first, of the measure
// chosen; another measure or the line redraws from the months read, without a query.
TEST_F(PartnerTabsWindowTest, TheMonthlyChartShowsTheMeasureChosen)
{
    db().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_sl,gl_zje,gl_lr,ghs_sn,ghs_name) "
                 "values ('xs','XS260205010001','2026-02-05',?,'测试影碟',1,15,7,?,'普通客户')",
                 {G1, Customer});
    TF_PartnerAccounts* w = open("TF_WlzwKh");
    w->pages()->setCurrentWidget(page(w, "cxTab2"));
    auto* tabs = static_cast<CustomerAccountTabs*>(w->summaryTabs());
    QueryPanel* p = tabs->consumptionPanel();
    EXPECT_EQ(p->key(), "普通客户");
    EXPECT_EQ(p->period(), (DateRange{QDate(2026, 3, 1), QDate(2026, 3, 15)}));
    p->presetMenu()->findChild<QAction*>("btn6Months")->trigger();
    EXPECT_EQ(p->period(), (DateRange{QDate(2025, 9, 1), QDate(2026, 3, 15)}));
    child<QAbstractButton>(w, "rTjt")->click();
    ChartPage* chart = tabs->chartPage();
    EXPECT_EQ(chart->chart()->kind(), ChartKind::Bar);
    EXPECT_EQ(chart->chart()->labels(), (QStringList{"2026-03", "2026-02"}));
    EXPECT_EQ(chart->chart()->values(), (QList<double>{30, 15}));
    EXPECT_EQ(chart->chart()->axisTitle(), "销售总金额");

    // Another measure and the line: the same months, no new query.
    db().execSql("delete from jxc_goodslist");
    chart->setMeasureIndex(2);
    EXPECT_EQ(chart->chart()->values(), (QList<double>{14, 7}));
    EXPECT_EQ(chart->chart()->axisTitle(), "销售总利润");
    child<QAbstractButton>(w, "rQxt")->click();
    EXPECT_EQ(chart->chart()->kind(), ChartKind::Line);
    EXPECT_EQ(chart->chart()->values(), (QList<double>{14, 7}));
    // Nothing is printed or exported from the chart.
    click(w, "btn_Prin1");
    click(w, "btn_Export1");
    EXPECT_EQ(ui->unexpected(), 0);
}

// The summary tabs are made when first entered or asked for: the window opens with their
// pages empty; a supplier tab made after the opening starts on this month as the opening set
// every tab, and lists and picks as one made at once.
TEST_F(PartnerTabsWindowTest, SummaryTabsAreMadeWhenFirstEntered)
{
    TF_PartnerAccounts* w = open("TF_WlzwGhs");
    for (const char* name : {"cxTab2", "cxTab3", "cxTab4", "cxTab5"})
        EXPECT_EQ(page(w, name)->findChild<QueryPanel*>(), nullptr) << name;

    w->pages()->setCurrentWidget(page(w, "cxTab4"));
    EXPECT_NE(page(w, "cxTab4")->findChild<QueryPanel*>(), nullptr);
    EXPECT_EQ(page(w, "cxTab2")->findChild<QueryPanel*>(), nullptr);
    EXPECT_EQ(column(w->summaryTabs()->statementPanel()->mainGrid(), "ghs_name"), (QStringList{"普通供货商", "乙供货商"}));

    auto* tabs = static_cast<SupplierAccountTabs*>(w->summaryTabs());
    QueryPanel* supply = tabs->supplyPanel();
    EXPECT_EQ(page(w, "cxTab2")->findChild<QueryPanel*>(), supply);
    EXPECT_EQ(supply->period(), (DateRange{QDate(2026, 3, 1), QDate(2026, 3, 15)}));
    w->pages()->setCurrentWidget(page(w, "cxTab2"));
    EXPECT_EQ(column(supply->mainGrid(), "g_sn"), (QStringList{G1, G2}));
    type(page(w, "cxTab2"), "tghsname1", "乙");
    EXPECT_TRUE(tabs->pickerShown());
    w->reject();
}

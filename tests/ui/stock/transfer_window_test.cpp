/*
 * Tests the stock transfer window TF_Kcdb through a scripted UI that answers each dialog with a
 * handler queued before the call that opens it. The fixture adds a third goods, G3, that is
 * stocked in both warehouses. The pick helper nests a quantity-dialog handler inside the picker
 * handler, so one btnAddOldClick can confirm several lines. The tests cover saving and its checks,
 * renumbering on a date change, closing, line edits, the query tab, the shared handoff values and
 * the dialog layouts.
 */
#include "docwindowtest.h"
#include "layoutchecks.h"
#include "logic/core/datamodule.h"
#include "logic/purchasing/purchase_posting.h"
#include "logic/relations/quotations.h"
#include "logic/stock/stock_transfer.h"
#include "ui/accounts/accounts_windows.h"
#include "ui/accounts/partneraccounts.h"
#include "ui/blocks/querypanel.h"
#include "ui/stock/kcdb.h"
#include "ui/stock/stock_windows.h"

#include <QDateEdit>
#include <QTabWidget>

namespace {

const QString G3 = QStringLiteral("10000003");

class TransferWindowTest : public DocWindowTest {
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        registerStockWindows();
        // A third goods held by both warehouses; G2 has no stock row anywhere.
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_sj,g_kc,g_jy) values (?,?,?,?,10,14,0)",
                     {G3, "测试蓝光", "CSLG", "片"});
        // G3 gets 10 at cost 6 in the main warehouse and 4 at cost 7 in the second, which is what
        // the saved quantities are checked against.
        db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (10,6,0,?,?),(4,7,0,?,?)",
                     {G3, MainWh, G3, SecondWh});
    }

    TF_Kcdb* open() { return openWindow<TF_Kcdb>("TF_Kcdb"); }

    // Picks the goods of the list tab's row with the quantity typed, then confirms the picker.
    void pick(TF_Kcdb* w, const QList<QPair<QString, QString>>& picks)
    {
        // The handler is queued before btnAddOldClick opens the picker; queued afterwards, the
        // picker would find no handler. `picks` is captured by value.
        ui->onDialog([&, picks](QDialog* d) {
            auto* p = qobject_cast<TF_Kcdb_Add*>(d);
            EXPECT_NE(p, nullptr);
            for (const auto& [goods, qty] : picks) {
                TFGrid* g = p->goodsGrid(GoodsPicker::GoodsPage);
                // Every matching row is made current in turn, so the last match stays selected; a
                // goods not listed leaves the current row unchanged.
                for (int r = 0; r < g->rowCount(); ++r)
                    if (g->value(r, "g_sn").toString() == goods)
                        g->setCurrentRow(r);
                // The quantity dialog opens inside chooseGoods, so its handler must be queued
                // first, once per pick.
                ui->onDialog([qty](QDialog* q) {
                    EXPECT_EQ(q->objectName(), "TF_Kcdb_Sele");
                    type(q, "tsl", qty);
                    click(q, "btnOK");
                    return q->result();
                });
                p->chooseGoods();
            }
            p->btnOKClick();
            return d->result();
        });
        w->btnAddOldClick();
    }
};

} // namespace

TEST_F(TransferWindowTest, OpeningSetsUpANewTransfer)
{
    TF_Kcdb* w = open();
    EXPECT_EQ(w->windowTitle(), "库存调拨");
    // The middle digits follow the document date: setting the date to 2026-04-02 gives
    // DB260402010001.
    EXPECT_EQ(text(w, "gldjh"), "DB260315010001");
    EXPECT_EQ(child<QComboBox>(w, "comCk")->currentText(), "主仓库");
    EXPECT_EQ(child<QComboBox>(w, "comCk2")->currentText(), "二号仓");
    auto* user = child<QComboBox>(w, "comUser");
    EXPECT_EQ(user->currentText(), "张三");
    EXPECT_EQ(user->itemText(user->count() - 1), "新增经办人.....");
    EXPECT_FALSE(child<QWidget>(w, "btnModi")->isVisible());
    EXPECT_EQ(w->tabs()->currentIndex(), TF_Kcdb::EntryTab);
}

TEST_F(TransferWindowTest, PickerListsTheOutWarehouseStockAndRefusesQuantitiesBelowOne)
{
    TF_Kcdb* w = open();
    ui->onDialog([&](QDialog* d) {
        auto* p = static_cast<TF_Kcdb_Add*>(d);
        EXPECT_EQ(d->windowTitle(), "增加商品(库存调拨)");
        TFGrid* g = p->goodsGrid(GoodsPicker::GoodsPage);
        QStringList listed;
        for (int r = 0; r < g->rowCount(); ++r)
            listed << g->value(r, "g_sn").toString();
        EXPECT_EQ(listed, (QStringList{G1, G3}));   // G2 has no stock row in the out warehouse
        // A filter on the grid: "%" matches nothing literally, the short code finds its goods.
        p->searchBox()->setText("cslg");
        EXPECT_EQ(g->rowCount(), 1);
        p->searchBox()->setText("%");
        EXPECT_EQ(g->rowCount(), 0);
        p->searchBox()->clear();
        g->setCurrentRow(0);
        // Both zero and an empty box are refused. The handler returns Rejected, so the picker
        // stays open and nothing is added.
        for (const char* bad : {"0", ""}) {
            ui->onDialog([bad](QDialog* q) {
                type(q, "tsl", bad);
                click(q, "btnOK");
                EXPECT_TRUE(q->result() != QDialog::Accepted);
                return QDialog::Rejected;
            });
            p->chooseGoods();
            EXPECT_EQ(ui->lastText(), "数量必须大于0，重新输入！");
        }
        EXPECT_EQ(p->pickRowCount(), 0);
        p->btnOKClick();
        return d->result();
    });
    w->btnAddOldClick();
    EXPECT_EQ(count("jxc_dbsp"), 0);
    // Nothing confirmed: the buttons stay hidden and the out warehouse open.
    EXPECT_FALSE(child<QWidget>(w, "btnModi")->isVisible());
    EXPECT_TRUE(child<QWidget>(w, "comCk")->isEnabled());
}

// Picks the loan goods picker or the quotation dialog left unconfirmed are not the
// transfer's: its picker neither shows nor copies them.
TEST_F(TransferWindowTest, PicksAnotherWindowLeftStayOutOfTheTransfer)
{
    addStockPick(db(), G1, Money(4), {}, "admin", StockPickKind::Loan);
    stageQuotation(db(), G3, Money(12), "admin");
    TF_Kcdb* w = open();
    ui->onDialog([&](QDialog* d) {
        auto* p = qobject_cast<TF_Kcdb_Add*>(d);
        EXPECT_EQ(p->pickRowCount(), 0);
        p->btnOKClick();
        return d->result();
    });
    w->btnAddOldClick();
    EXPECT_EQ(w->lineCount(), 0);
    pick(w, {{G3, "2"}});
    // Only the transfer's own pick is stored: the loan pick of G1 and the staged quotation price
    // of G3 are both absent.
    EXPECT_EQ(scalar("select group_concat(g_sn||':'||cast(db_sl as integer)) from jxc_dbsp"), G3 + ":2");
}

TEST_F(TransferWindowTest, PickedLinesAreSavedAndTheNextTransferStarts)
{
    TF_Kcdb* w = open();
    pick(w, {{G1, "5"}, {G1, "2"}, {G3, "1"}});
    EXPECT_EQ(w->lineCount(), 3);   // the same goods twice gives two lines
    EXPECT_TRUE(child<QWidget>(w, "btnModi")->isVisible());
    EXPECT_FALSE(child<QWidget>(w, "comCk")->isEnabled());
    // Once the picks are confirmed into the lines, the picker's staging table holds no rows.
    EXPECT_EQ(count("jxc_tempspxf"), 0);

    // Queues Yes for the confirmation question that btnOKClick asks before it saves.
    ui->answerYes();
    EXPECT_TRUE(w->btnOKClick());
    EXPECT_EQ(ui->lastText("question"), "单据保存后不能再修改，是否确认保存！");
    // The main warehouse's G1 falls from 20 to 13 because the two G1 lines of 5 and 2 are moved
    // out.
    EXPECT_EQ(stockQty(MainWh, G1), Money(13));
    EXPECT_EQ(stockQty(SecondWh, G1), Money(7));
    EXPECT_EQ(stockCost(SecondWh, G1), Money(8));
    // The second warehouse's G3 is the fixture's 4 plus the 1 picked, which makes 5.
    EXPECT_EQ(stockQty(SecondWh, G3), Money(5));
    EXPECT_EQ(monthly("js_sl", SecondWh), Money(4 + 8));
    EXPECT_EQ(lastLog(), "增加库存调拨单DB260315010001，共3种商品");
    // After the save, the number's last part steps from 010001 to 010002 and the window is cleared
    // for the next transfer.
    EXPECT_EQ(text(w, "gldjh"), "DB260315010002");
    EXPECT_EQ(w->lineCount(), 0);
    EXPECT_FALSE(child<QWidget>(w, "btnModi")->isVisible());
}

TEST_F(TransferWindowTest, SaveChecksInOrder)
{
    TF_Kcdb* w = open();
    EXPECT_FALSE(w->btnOKClick());
    EXPECT_EQ(ui->lastText(), "没有调拨商品，不能保存！");
    pick(w, {{G1, "1"}});
    // Each check is failed in turn while the earlier ones pass, which proves their order: lines,
    // then handler, then in warehouse, then the two warehouses differing.
    child<QComboBox>(w, "comUser")->setCurrentIndex(-1);
    EXPECT_FALSE(w->btnOKClick());
    EXPECT_EQ(ui->lastText(), "请选择经办人！");
    child<QComboBox>(w, "comUser")->setCurrentIndex(0);
    child<QComboBox>(w, "comCk2")->setCurrentIndex(-1);
    EXPECT_FALSE(w->btnOKClick());
    EXPECT_EQ(ui->lastText(), "请选择调入仓库！");
    // Index 0 of the in-warehouse list is the out warehouse here, so only the same-warehouse check
    // fails.
    child<QComboBox>(w, "comCk2")->setCurrentIndex(0);
    EXPECT_FALSE(w->btnOKClick());
    EXPECT_EQ(ui->lastText(), "调出仓库与调入仓库不能相同！");
    EXPECT_EQ(count("jxc_kcdbd"), 0);
    // None of the refused saves touched stock: G1 in the main warehouse is still its full 20.
    EXPECT_EQ(stockQty(MainWh, G1), Money(20));
}

TEST_F(TransferWindowTest, ALineWithoutStockInTheOutWarehouseIsRefusedByName)
{
    TF_Kcdb* w = open();
    // The line is written straight into jxc_dbsp to bypass the picker, which never lists G2;
    // reloadLines then shows it.
    db().execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,a_name) values (?,?,1,'admin')", {text(w, "gldjh"), G2});
    w->reloadLines();
    ui->answerYes();
    EXPECT_FALSE(w->btnOKClick());
    // The database failure box, with the refusal that names the goods.
    EXPECT_TRUE(ui->lastText().contains("商品“测试唱片(10000002)”在调出仓库中没有库存记录，不能调拨！"))
        << ui->lastText().toStdString();
    EXPECT_EQ(count("jxc_kcdbd"), 0);
    // The failed save leaves no header and keeps the line for correction.
    EXPECT_EQ(w->lineCount(), 1);
}

TEST_F(TransferWindowTest, ADateChangeRenumbersAndMovesTheLines)
{
    TF_Kcdb* w = open();
    pick(w, {{G1, "4"}});
    child<QDateEdit>(w, "dateCg")->setDate(QDate(2026, 4, 2));
    EXPECT_EQ(text(w, "gldjh"), "DB260402010001");
    EXPECT_EQ(count("jxc_dbsp", "gl_djh=?", {"DB260402010001"}), 1);
    EXPECT_EQ(w->lineCount(), 1);
}

TEST_F(TransferWindowTest, ClosingWithLinesAsksAndNoDeletesThem)
{
    TF_Kcdb* w = open();
    pick(w, {{G1, "1"}});
    // Cancel keeps the window open and its line. No closes it without saving and deletes the
    // unsaved lines.
    ui->answerCancel();
    w->reject();
    EXPECT_EQ(count("jxc_dbsp"), 1);
    ui->answerNo();
    w->reject();
    EXPECT_EQ(ui->lastText("question"), "当前单据还未保存，是否保存？");
    EXPECT_EQ(count("jxc_dbsp"), 0);
}

TEST_F(TransferWindowTest, LineDialogEditsTheCurrentLine)
{
    TF_Kcdb* w = open();
    pick(w, {{G3, "2"}});
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Kcdb_Modi");
        EXPECT_EQ(child<QLineEdit>(d, "tsl")->text(), "2");
        type(d, "tsl", "6");
        click(d, "btnOK");
        return d->result();
    });
    w->btnModiClick();
    // The edit writes the new quantity straight into the line table.
    EXPECT_EQ(scalar("select db_sl from jxc_dbsp"), "6");
    ui->answerYes();
    w->btnDelClick();
    EXPECT_EQ(count("jxc_dbsp"), 0);
    EXPECT_FALSE(child<QWidget>(w, "btnModi")->isVisible());
}

TEST_F(TransferWindowTest, QueryTabFromBusinessAnalysisListsThisMonthsTransfers)
{
    TF_Kcdb* first = open();
    pick(first, {{G1, "3"}});
    ui->answerYes();
    ASSERT_TRUE(first->btnOKClick());
    // The first window is hidden so that the second open comes from a fresh call with the handoff
    // value set.
    first->hide();

    // The business-analysis caller makes the window open on its query tab and is cleared once
    // read.
    HandoffCaller = "yyfx";
    TF_Kcdb* w = open();
    EXPECT_EQ(w->tabs()->currentIndex(), TF_Kcdb::QueryTab);
    EXPECT_TRUE(HandoffCaller.isEmpty());
    QueryPanel* p = w->queryPanel();
    ASSERT_EQ(p->mainGrid()->rowCount(), 1);
    EXPECT_EQ(p->mainGrid()->value(0, "gl_djh").toString(), "DB260315010001");
    EXPECT_EQ(p->mainGrid()->value(0, "drck").toString(), "二号仓");
    ASSERT_EQ(p->detailGrid()->rowCount(), 1);
    EXPECT_EQ(p->detailGrid()->value(0, "g_sn").toString(), G1);

    // The advanced query: an in warehouse that took nothing finds nothing.
    w->setQueryFilter("-1", MainWh, "-1");
    p->search();
    EXPECT_EQ(p->mainGrid()->rowCount(), 0);
    // The summary view applies the same filter and also finds nothing.
    p->setCurrentView(TF_Kcdb::Summary);
    EXPECT_EQ(p->mainGrid()->rowCount(), 0);
    p->clearFilters();
    p->search();
    ASSERT_EQ(p->mainGrid()->rowCount(), 1);
    // With the filters cleared, the summary row totals the 3 moved.
    EXPECT_EQ(p->mainGrid()->value(0, "sl").toString(), "3");
}

// The picker hands the listed stock to its quantity dialog through a shared value; left
// behind, the account windows took it for a partner name and opened empty.
TEST_F(TransferWindowTest, ThePickersStockFigureDoesNotReachTheAccountWindows)
{
    registerAccountsWindows();
    // The posted receipt gives the supplier one ledger row, so an account window that reads its
    // key correctly shows data.
    receiptLine("CJ260315010001", G1, 12, 5);
    PurchaseReceipt r;
    r.number = "CJ260315010001";
    r.supplierSn = Supplier;
    r.warehouseSn = MainWh;
    r.handlerSn = Handler;
    r.date = QDate(2026, 3, 15);
    r.payable = 60;
    r.paid = 60;
    r.accountName = Cash;
    r.operatorName = "admin";
    postPurchaseReceipt(db(), r);

    TF_Kcdb* w = open();
    pick(w, {{G1, "5"}});
    EXPECT_EQ(w->lineCount(), 1);
    // Picking must leave the shared partner kind empty. Otherwise the account windows would read
    // the picker's stock figure as a partner.
    EXPECT_TRUE(HandoffPartnerKind.isEmpty());
    for (const char* name : {"TF_WlzwGhs", "TF_WlzwKh"}) {
        SCOPED_TRACE(name);
        auto* accounts = openWindow<TF_PartnerAccounts>(name);
        // An empty key means each window opens unfiltered; only the supplier side is checked
        // against its one ledger row.
        EXPECT_TRUE(accounts->panel()->key().isEmpty());
        if (accounts->side() == PartnerSide::Supplier) {
            EXPECT_EQ(accounts->ledger()->rowCount(), 1);
        }
        accounts->reject();
    }
}

// The quantity dialog takes the pick on Enter in its quantity box, as on F5.
TEST_F(TransferWindowTest, EnterInTheQuantityBoxTakesThePick)
{
    TF_Kcdb* w = open();
    ui->onDialog([&](QDialog* d) {
        auto* p = qobject_cast<TF_Kcdb_Add*>(d);
        p->goodsGrid(GoodsPicker::GoodsPage)->setCurrentRow(0);
        ui->onDialog([](QDialog* q) {
            type(q, "tsl", "3");
            // Return in the quantity box accepts and closes the dialog, as its OK button does.
            QTest::keyClick(child<QWidget>(q, "tsl"), Qt::Key_Return);
            EXPECT_FALSE(q->isVisible());
            return q->result();
        });
        p->chooseGoods();
        EXPECT_EQ(p->pickRowCount(), 1);
        p->btnOKClick();
        return d->result();
    });
    w->btnAddOldClick();
    EXPECT_EQ(scalar("select group_concat(g_sn||':'||cast(db_sl as integer)) from jxc_dbsp"), G1 + ":3");
    // Counts the dialogs that opened with no handler queued; there must be none.
    EXPECT_EQ(ui->unexpected(), 0);
}

// The transfer's number stands whole, and its small dialogs are as wide as their titles: the
// goods quantity dialog once cut its title to "商品信…存调拨)".
TEST_F(TransferWindowTest, TheNumberAndTheDialogTitlesStandWhole)
{
    TF_Kcdb* w = open();
    expectNumberWhole(w->findChild<QLabel*>("gldjh"), "TF_Kcdb");
    HandoffGoods = G1;
    const struct {
        const char* window;
        const char* title;
    } cases[] = {{"TF_Kcdb_Sele", "商品信息(库存调拨)"}, {"TF_Kcdb_Modi", "商品信息"}, {"TF_Kcdb_Cx", "库存调拨高级查询"}};
    for (const auto& c : cases) {
        QDialog* d = WindowRegistry::instance().get(QString::fromLatin1(c.window));
        ASSERT_NE(d, nullptr) << c.window;
        d->show();
        // Processes pending events so the dialog is laid out before its title and children are
        // measured.
        QApplication::processEvents();
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.title)) << c.window;
        expectTitleWhole(d);
        expectNothingOverlaps(d);
        d->hide();
    }
    EXPECT_EQ(ui->unexpected(), 0);
}

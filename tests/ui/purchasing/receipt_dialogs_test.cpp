/*
 * Drives the purchase receipt's goods dialogs through the shared receipt fixture: the goods
 * picker, the quantity-and-price dialog, the modify dialog, the supplier card and the new-goods
 * editor. Each test queues dialog handlers with ui->onDialog before the key or click that opens
 * the dialog; each handler checks the dialog's state and returns its result. Handoff and Opt
 * globals carry the mode, caller, goods and supplier between the windows, and several tests check
 * that they are reset once a dialog closes. Results are then read back from the database tables
 * and the receipt window.
 */
#include "logic/core/books.h"
#include "ui/blocks/goodsclasstree.h"
#include "ui/masterdata/spxxgl_add.h"
#include "ui/purchasing/cgjh_add.h"
#include "ui/purchasing/cgjh_sele.h"
#include "receiptfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>

namespace {

// Document number that the receipt opened in these tests is expected to carry; line queries on
// jxc_jhsp filter on it.
const QString DialogN1 = QStringLiteral("CJ260315010001");

// Adds the two steps that several tests repeat: picking a goods inside the picker, and seeding a
// saved receipt so the quantity dialog has history to show.
class ReceiptDialogsTest : public ReceiptTest {
protected:
    // Inside the picker: the goods on the page shown, then the quantity dialog with the
    // quantity (and a price when given), confirmed.
    void pick(GoodsPicker* p, const QString& goods, Money qty, std::optional<Money> price = std::nullopt)
    {
        TFGrid* g = p->shownGrid();
        // locate returns -1 when the goods is not on the shown page, so the assertion stops the
        // helper before it selects a row that does not exist.
        const int row = static_cast<SharedQuery*>(g->model())->locate("g_sn", goods);
        ASSERT_GE(row, 0) << goods.toStdString();
        g->setCurrentRow(row);
        // The handler is queued before F8 because F8 opens the quantity dialog modally; a handler
        // registered afterwards would not see it.
        ui->onDialog([=, this](QDialog* d) {
            EXPECT_EQ(d->objectName(), "TF_Cgjh_Sele");
            auto* s = static_cast<TF_Cgjh_Sele*>(d);
            s->quantityBox()->setValue(qty);
            if (price)
                type(d, "tgpjjj", price->toString()); // typed: two decimals at most
            click(d, "btnOK");
            return d->result();
        });
        key(p, Qt::Key_F8);
    }
    // A saved receipt of the goods, for the quantity dialog's history.
    void savedReceipt(const QString& n, const QString& date, const QString& goods, Money price, Money qty)
    {
        // The header row in jxc_jhd is what makes the lines count as saved; lines written by
        // receiptLine alone stay out of the quantity dialog's history.
        db().execSql("insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_th,j_qk) "
                     "values (?,?,?,?,0,0,?,0,0)",
                     {n, Supplier, MainWh, date, Handler});
        receiptLine(n, goods, price, qty);
    }
};

} // namespace

TEST_F(ReceiptDialogsTest, PickerCollectsGoodsAndCopiesThemIntoTheReceiptInOrder)
{
    TF_Cgjh* w = openReceipt();
    // A leftover pick row for G1, there to prove that the picker clears jxc_tempspxf when it
    // opens.
    db().execSql("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name) values (?,1,1,1,1,'x')", {G1});
    ui->onDialog([&](QDialog* d) {
        auto* p = qobject_cast<TF_Cgjh_Add*>(d);
        EXPECT_NE(p, nullptr);
        EXPECT_EQ(d->windowTitle(), "增加商品(采购进货)");
        EXPECT_EQ(HandoffMode2, "1");
        EXPECT_EQ(p->pickRowCount(), 0); // emptied when it opens
        // Every goods in use but the discount goods, most purchased first.
        SharedQuery& goods = F_DataModule->query("Q_GoodsJh");
        EXPECT_EQ(goods.rowCount(), 2);
        EXPECT_EQ(goods.locate("g_sn", DiscountGoodsSn), -1);
        // Worked sum: G2 is 2 × 5 = 10, and G1's typed 8.333 keeps two decimals, so 3 × 8.33 =
        // 24.99; the lines together come to 34.99.
        pick(p, G2, Money(2), Money(5));
        pick(p, G1, Money(3), m("8.333"));
        EXPECT_EQ(p->pickRowCount(), 2);
        // The pick grid lists the newest pick first, while the receipt lines checked below follow
        // pick order: G2, then G1.
        EXPECT_EQ(p->pickGrid()->value(0, "g_sn").toString(), G1); // newest first
        // F5 confirms the picker and copies its rows into the receipt.
        key(d, Qt::Key_F5);
        return d->result();
    });
    key(w, Qt::Key_F2);
    // The picker's mode handoff is cleared once the picker closes.
    EXPECT_EQ(HandoffMode2, "");
    const auto rows = db().selectRows("select g_sn,jh_dj,jh_sl,a_name from jxc_jhsp where j_sn=? order by id", {DialogN1});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["g_sn"].toString(), G2);
    EXPECT_EQ(rows[1]["g_sn"].toString(), G1);
    EXPECT_EQ(rows[1]["jh_dj"].toDouble(), 8.33);
    // Confirming empties the pick table as well as copying from it.
    EXPECT_EQ(count("jxc_tempspxf"), 0);
    // The picker's confirmation leaves the unrounded sum of every line as payable and paid.
    EXPECT_EQ(text(w, "yfje"), "34.99");
    EXPECT_EQ(w->paid(), m("34.99"));
    EXPECT_TRUE(child<QWidget>(w, "lFlag")->isVisible());
    EXPECT_EQ(w->focusWidget(), child<QWidget>(w, "comUser"));
    EXPECT_TRUE(child<QWidget>(w, "btnPrin")->isVisible());
    EXPECT_EQ(ui->unexpected(), 0);
}

// The line dialog confirms on Enter in its quantity box, as on F5.
TEST_F(ReceiptDialogsTest, EnterInTheQuantityBoxTakesTheLine)
{
    TF_Cgjh* w = openReceipt();
    ui->onDialog([&](QDialog* d) {
        auto* p = qobject_cast<TF_Cgjh_Add*>(d);
        TFGrid* g = p->shownGrid();
        // The row is chosen directly on the shown grid's model, without the pick helper, so that
        // Enter rather than the OK button has to close the quantity dialog.
        g->setCurrentRow(static_cast<SharedQuery*>(g->model())->locate("g_sn", G1));
        ui->onDialog([](QDialog* q) {
            EXPECT_EQ(q->objectName(), "TF_Cgjh_Sele");
            type(q, "tsl", "4");
            key(child<QWidget>(q, "tsl"), Qt::Key_Return);
            // The quantity dialog has closed by the time Enter returns, so the handler can read
            // its result.
            EXPECT_FALSE(q->isVisible());
            return q->result();
        });
        key(p, Qt::Key_F8);
        EXPECT_EQ(p->pickRowCount(), 1);
        key(d, Qt::Key_F5);
        return d->result();
    });
    key(w, Qt::Key_F2);
    // cast(... as integer) turns the stored 4.0 into 4, so the check is G1 with a quantity of 4.
    EXPECT_EQ(scalar("select g_sn||':'||cast(jh_sl as integer) from jxc_jhsp where j_sn=?", {DialogN1}), G1 + ":4");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReceiptDialogsTest, PickerCloseQuestionAndItsRowCommands)
{
    TF_Cgjh* w = openReceipt();
    ui->onDialog([&](QDialog* d) {
        auto* p = static_cast<GoodsPicker*>(d);
        // With nothing picked, Delete in the search box deletes a character and asks nothing.
        QTest::keyClicks(p->searchBox(), "ab");
        // With the cursor at the start, Delete removes the "a" and leaves "b". This shows the
        // search box keeps Delete for itself while no rows are picked.
        p->searchBox()->setCursorPosition(0);
        key(p->searchBox(), Qt::Key_Delete);
        EXPECT_EQ(p->searchBox()->text(), "b");
        EXPECT_EQ(ui->lastText("question"), "");
        p->searchBox()->clear();
        // No price given: the quantity dialog keeps its preset price.
        pick(p, G1, Money(2));
        pick(p, G2, Money(1));
        // Modify the current pick row (the newest, G2) through the shared modify dialog.
        p->pickGrid()->setCurrentRow(0);
        ui->onDialog([&](QDialog* m) {
            EXPECT_EQ(m->objectName(), "TF_Cgjh_Modi");
            EXPECT_EQ(HandoffCaller, "cgjh_add");
            EXPECT_EQ(text(m, "gsn"), G2);
            EXPECT_EQ(text(m, "lPrice"), "参考进价：");
            EXPECT_EQ(text(m, "gkc"), "0"); // no stock row in the receipt's warehouse: its total
            type(m, "tsl", "6");
            click(m, "btnOK");
            return m->result();
        });
        key(d, Qt::Key_F9);
        EXPECT_EQ(HandoffCaller, "");
        // The modify dialog writes back to the pick table; 6 at G2's price gives 30, so the price
        // was 5.
        EXPECT_EQ(scalar("select ts_sl||'|'||ts_zje from jxc_tempspxf where g_sn=?", {G2}), "6.0|30.0");
        // Delete asks; Delete-all asks its own question.
        ui->answerYes();
        // Answered Yes, so one of the two rows is removed.
        key(d, Qt::Key_Delete);
        EXPECT_EQ(p->pickRowCount(), 1);
        ui->answerNo();
        // Answered No, so the single remaining row survives; the question defaults to No.
        child<QAction>(p->pickMenu(), "btnRDelAll")->trigger();
        EXPECT_EQ(ui->lastText("question"), "您确定要删除当前全部商品吗！");
        EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
        EXPECT_EQ(p->pickRowCount(), 1);
        // Cancel keeps the picker and its rows.
        ui->answerCancel();
        // Cancel on the unsaved-changes question leaves the picker open.
        key(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(ui->lastText("question"), "当前单据还未保存，是否保存？");
        // No empties the list and adds nothing.
        ui->answerNo();
        // No closes the picker without copying; the checks after the click show the pick table is
        // emptied and the receipt gets no lines.
        click(d, "btnCancel");
        EXPECT_FALSE(d->isVisible());
        return d->result();
    });
    click(w, "btnAddOld");
    EXPECT_EQ(count("jxc_tempspxf"), 0);
    EXPECT_EQ(w->lineCount(), 0);

    // Confirming an empty pick list on an empty receipt leaves the amount due empty.
    ui->onDialog([&](QDialog* d) {
        // Nothing is picked here, so F5 confirms an empty list.
        key(d, Qt::Key_F5);
        return d->result();
    });
    click(w, "btnAddOld");
    // With no lines the amount due stays blank rather than showing zero, and the modify button
    // stays hidden.
    EXPECT_EQ(text(w, "yfje"), "");
    EXPECT_EQ(w->paid(), Money());
    EXPECT_FALSE(child<QWidget>(w, "btnModi")->isVisible());
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReceiptDialogsTest, PickerFiltersByWarehouseSupplierClassAndSearch)
{
    db().execSql("insert into jxc_goodsclass (gc_cid,gc_pid,gc_sn,gc_name,gc_jm) values (2,1,'1000','影碟','YD')");
    // G2 moves into class 1000 and gets supplier 100002; g_cgpl 5 puts it at the top of the
    // most-purchased ordering.
    db().execSql("update jxc_goods set gc_sn='1000',gc_cid=2,ghs_sn='100002',g_cgpl=5 where g_sn=?", {G2});
    db().execSql("update jxc_goods set g_kc=25 where g_sn=?", {G1});
    // A stock row for G1 in the second warehouse, so G1's 25 total differs from its stock in the
    // receipt's warehouse.
    db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (5,8,0,?,?)", {G1, SecondWh});
    TF_Cgjh* w = openReceipt();
    // Choosing the supplier sets the key the picker filters on, checked next through HandoffKey.
    w->choosePartner("100002", "x");
    ui->onDialog([&](QDialog* d) {
        auto* p = static_cast<GoodsPicker*>(d);
        SharedQuery& goods = F_DataModule->query("Q_GoodsJh");
        EXPECT_EQ(goods.text(0, "g_sn"), G2); // most purchased first
        EXPECT_EQ(HandoffKey, "100002");
        // Only goods with stock rows in the receipt's warehouse, with that stock.
        child<QCheckBox>(d, "chkCk")->click();
        EXPECT_EQ(goods.rowCount(), 1);
        EXPECT_EQ(goods.text(0, "g_sn"), G1);
        EXPECT_EQ(Money::fromVariant(goods.value(0, "kc_sl")), Money(20));
        ui->onDialog([&](QDialog* s) {
            EXPECT_EQ(HandoffDocKind, "");
            EXPECT_EQ(text(s, "gkc"), "20"); // the warehouse's stock
            return QDialog::Rejected;
        });
        // With the warehouse filter on, HandoffDocKind stays empty and the quantity dialog shows
        // the warehouse's stock. Turning the filter off switches it to "all", so the dialog shows
        // the goods' total.
        click(d, "btnSele");
        child<QCheckBox>(d, "chkCk")->click();
        ui->onDialog([&](QDialog* s) {
            EXPECT_EQ(HandoffDocKind, "all");
            EXPECT_EQ(text(s, "gkc"), "25"); // the goods' total
            return QDialog::Rejected;
        });
        p->shownGrid()->setCurrentRow(goods.locate("g_sn", G1));
        click(d, "btnSele");
        // The kind handoff is cleared again after the quantity dialog closes.
        EXPECT_EQ(HandoffDocKind, "");
        // The receipt's supplier.
        child<QCheckBox>(d, "chkGhs")->click();
        EXPECT_EQ(goods.rowCount(), 1);
        EXPECT_EQ(goods.text(0, "g_sn"), G2);
        child<QCheckBox>(d, "chkGhs")->click();
        // The search filters the page shown in memory.
        type(d, "tkey", "cscp");
        EXPECT_EQ(p->shownGrid()->rowCount(), 1);
        type(d, "tkey", "");
        // The class page: the first class without sub-classes, then a clicked one.
        p->pages()->setCurrentIndex(GoodsPicker::ClassPage);
        // Opening the class page selects class 1000, the first without sub-classes, which holds
        // G2; class 1001 holds nothing.
        EXPECT_EQ(p->classSn(), "1000");
        EXPECT_EQ(F_DataModule->query("Q_Goods2").rowCount(), 1);
        p->chooseClass("1001");
        EXPECT_EQ(F_DataModule->query("Q_Goods2").rowCount(), 0);
        // Sorting by code instead of frequency.
        p->pages()->setCurrentIndex(GoodsPicker::GoodsPage);
        // Sorting by code puts G1 first, where frequency put G2 first.
        p->sortAction()->trigger();
        EXPECT_EQ(goods.text(0, "g_sn"), G1);
        return QDialog::Rejected;
    });
    click(w, "btnAddOld");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReceiptDialogsTest, RecentPurchasesPageGroupsTheLastReceiptLines)
{
    // Three purchase rows (flag cj) and one sales row (flag xs). The recent page should use only
    // the purchase rows, grouped by goods.
    db().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,gl_dj,gl_sl) values "
                 "('cj','CJ1','2026-03-01',?,'测试影碟','CSYD',8,1),('cj','CJ2','2026-03-02',?,'测试影碟','CSYD',7,2),"
                 "('cj','CJ2','2026-03-02',?,'测试唱片','CSCP',5,3),('xs','XS1','2026-03-03',?,'测试唱片','CSCP',9,1)",
                 {G1, G1, G2, G2});
    TF_Cgjh* w = openReceipt();
    ui->onDialog([&](QDialog* d) {
        auto* p = static_cast<GoodsPicker*>(d);
        p->pages()->setCurrentIndex(GoodsPicker::RecentPage);
        SharedQuery& recent = F_DataModule->query("Q_Zjjh");
        // Two goods remain once the sales row is left out. G1 comes first with 2 purchase lines
        // and its later receipt date.
        EXPECT_EQ(recent.rowCount(), 2);
        EXPECT_EQ(recent.text(0, "g_sn"), G1);
        EXPECT_EQ(recent.value(0, "cgpl").toInt(), 2);
        EXPECT_EQ(recent.text(0, "kdrq"), "2026-03-02");
        type(d, "tkey", "cscp");
        EXPECT_EQ(p->shownGrid()->rowCount(), 1);
        return QDialog::Rejected;
    });
    click(w, "btnAddOld");
}

TEST_F(ReceiptDialogsTest, QuantityDialogPricesHistoryQuotationsAndSearch)
{
    // Purchase price mode "2" makes the quantity dialog preset the purchase price, 8, while g_scjj
    // 7.5 is shown as the last price.
    OptPurchasePriceMode = "2";
    db().execSql("update jxc_goods set g_scjj=7.5 where g_sn=?", {G1});
    savedReceipt("CJ260301010001", "2026-03-01", G1, m("6.5"), Money(12));
    savedReceipt("CJ260302010001", "2026-03-02", G1, m("7.5"), Money(4));
    // A line with no jxc_jhd header, so the history holds only the two saved receipts.
    receiptLine("CJ260315019999", G1, Money(1), Money(1)); // not saved: not in the history
    // The quantity dialog is fetched from the registry and run directly, with the mode, goods and
    // supplier set by hand as a caller would set them.
    auto* s = WindowRegistry::instance().get<TF_Cgjh_Sele>("TF_Cgjh_Sele");
    HandoffMode = "1";
    HandoffGoods = G1;
    HandoffKey = Supplier;
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "商品信息(采购进货)");
        EXPECT_EQ(s->price(), Money(8)); // preset purchase price
        EXPECT_EQ(s->lastPriceText(), "￥7.5元");
        EXPECT_EQ(s->historyQuery().rowCount(), 2);
        EXPECT_EQ(s->historyQuery().text(0, "j_sn"), "CJ260302010001"); // newest first
        EXPECT_FALSE(s->quotesShown());
        // Row 1 is the older receipt, so its 6.5 price and 12 quantity fill the dialog.
        s->takeHistoryRow(1);
        EXPECT_EQ(s->price(), m("6.5"));
        EXPECT_EQ(s->quantity(), Money(12));
        // The search by document number.
        ui->onDialog([&](QDialog* q) {
            EXPECT_EQ(q->windowTitle(), "选择单据");
            EXPECT_EQ(HandoffCaller, "jh");
            type(q, "tdjh", "CJ2603");
            // A partial number is refused with an info message. The padded full number below is
            // trimmed and matched.
            click(q, "btnOK");
            EXPECT_EQ(ui->lastText("info"), "列表中没有该数据,请重新输入！");
            type(q, "tdjh", " CJ260302010001 ");
            key(q, Qt::Key_F5);
            return q->result();
        });
        child<QAction>(d, "btnRSearch")->trigger();
        EXPECT_EQ(s->price(), m("7.5"));
        EXPECT_EQ(s->quantity(), Money(4));
        // Mode "1" (the supplier card's) writes nothing and stays open.
        click(d, "btnOK");
        // Mode "1" keeps the dialog open, so the handler rejects it to end the run.
        EXPECT_TRUE(d->isVisible());
        return QDialog::Rejected;
    });
    execModal(s);
    // Still three lines: the two saved receipts and the unsaved one, so the dialog added nothing.
    EXPECT_EQ(count("jxc_jhsp"), 3);
    // Closing the dialog closes its history query.
    EXPECT_FALSE(s->historyQuery().isActive());

    // The current supplier's quotations show their page; the quantity stays as last entered.
    db().execSql("insert into jxc_ghsbj (g_sn,gb_bj,ghs_sn,gb_bjrq,u_sn,gb_note) values (?,6.8,?,'2026-03-01',?,'')",
                 {G1, Supplier, Handler});
    ui->onDialog([&](QDialog* d) {
        EXPECT_TRUE(s->quotesShown());
        // The dialog is reused, so the 4 taken from the search remains in the quantity box.
        EXPECT_EQ(s->quantity(), Money(4));
        s->takeQuote(0);
        EXPECT_EQ(s->price(), m("6.8"));
        // The quantity box refuses a minus sign.
        QTest::keyClicks(s->quantityBox(), "-3");
        EXPECT_FALSE(s->quantityBox()->text().contains('-'));
        return QDialog::Rejected;
    });
    execModal(s);
}

TEST_F(ReceiptDialogsTest, QuotationDeskLineIsKeptByTheReceiptThatOpensNext)
{
    auto* s = WindowRegistry::instance().get<TF_Cgjh_Sele>("TF_Cgjh_Sele");
    HandoffMode = "bjgl";
    HandoffGoods = G2;
    // The quotation desk's mode "bjgl" with a price set before the dialog opens.
    s->setQuotedPrice(m("4.4"));
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(s->price(), m("4.4"));
        s->quantityBox()->setValue(Money(3));
        key(d, Qt::Key_F5);
        return d->result();
    });
    execModal(s);
    // Confirming clears the mode and sets the warehouse handoff to "0".
    EXPECT_EQ(HandoffMode, "");
    EXPECT_EQ(HandoffWarehouse, "0");
    // The line is written straight to the table under the next receipt number: 4.4 × 3.
    EXPECT_EQ(scalar("select j_sn||'|'||jh_dj||'|'||jh_sl from jxc_jhsp"), DialogN1 + "|4.4|3.0");
    TF_Cgjh* w = openReceipt();
    EXPECT_EQ(w->number(), DialogN1);
    EXPECT_EQ(w->lineCount(), 1);
    // The receipt opened next adopts that line: 4.4 × 3 = 13.2 due.
    EXPECT_EQ(text(w, "yfje"), "13.2");
    // Only once: a later document clears stray lines again.
    w->hide();
    receiptLine(DialogN1, G1, Money(1), Money(1));
    w->show();
    EXPECT_EQ(w->lineCount(), 0);
}

TEST_F(ReceiptDialogsTest, SupplierCardShowsTheSupplierAndOpensAQuotation)
{
    addSupplier("100002", "华纳唱片", "HNCP", "021-5555", "上海");
    // A balance of -40 appears in the card as 40 without its sign.
    db().execSql("update jxc_ghsxx set ghs_note='老客户',ghs_lwje=-40 where ghs_sn='100002'");
    db().execSql("insert into jxc_ghsbj (g_sn,gb_bj,ghs_sn,gb_bjrq,u_sn,gb_note) values (?,5.5,'100002','2026-03-01',?,'')",
                 {G2, Handler});
    TF_Cgjh* w = openReceipt();
    w->choosePartner("100002", "华纳唱片");
    ui->onDialog([&](QDialog* d) {
        auto* card = static_cast<PartnerCard*>(d);
        EXPECT_EQ(d->windowTitle(), "往来单位管理");
        EXPECT_EQ(card->labelText("lName"), "华纳唱片");
        EXPECT_EQ(card->labelText("lTele"), "021-5555");
        EXPECT_EQ(card->labelText("lNote"), "老客户");
        EXPECT_EQ(card->labelText("lQk"), "40 元");
        EXPECT_EQ(card->quoteGrid()->rowCount(), 1);
        ui->onDialog([&](QDialog* s) {
            EXPECT_EQ(static_cast<TF_Cgjh_Sele*>(s)->price(), m("5.5"));
            EXPECT_EQ(HandoffMode, "1");
            click(s, "btnOK"); // adds nothing
            EXPECT_TRUE(s->isVisible());
            return QDialog::Rejected;
        });
        // Double-clicking a quotation opens the quantity dialog in mode "1" at the quoted price;
        // its OK adds nothing.
        Q_EMIT card->quoteGrid()->rowDoubleClicked(0);
        EXPECT_EQ(card->quoteGrid()->rowCount(), 1); // its own quotations again
        key(d, Qt::Key_Escape);
        return d->result();
    });
    child<QAction>(w->detailMenu(), "btnGhsCx")->trigger();
    EXPECT_EQ(count("jxc_jhsp"), 0);
    // Closing the card closes its quotation query, and no receipt lines were written.
    EXPECT_FALSE(F_DataModule->query("Q_Zjbj").isActive());
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReceiptDialogsTest, NewGoodsDuringEntryBecomesAReceiptLineOrAPickRow)
{
    // Automatic goods codes are on and barcodes are off, so the editor saves without either being
    // typed.
    OptAutoGoodsCode = "True";
    OptAutoBarcode = "False";
    // Class id 3 is what the editor's class tree selects below.
    db().execSql("insert into jxc_goodsclass (gc_cid,gc_pid,gc_sn,gc_name,gc_jm) values (3,1,'1000','影碟','YD')");
    TF_Cgjh* w = openReceipt();
    // Fills the new-goods dialog and saves; the quantity dialog that follows gets `qty`.
    auto enterGoods = [&](const QString& name, Money qty) {
        ui->onDialog([=, this](QDialog* d) {
            EXPECT_EQ(d->objectName(), "TF_Cgjh_Goods_Add");
            auto* e = static_cast<GoodsEditor*>(d);
            e->showClassPanel();
            e->classTabs()->setCurrentIndex(0);
            e->classTree()->selectClass(3);
            click(d, "btnClassOK");
            type(d, "g_name", name);
            type(d, "g_jj", "6");
            child<QComboBox>(d, "ComDw")->setCurrentIndex(1);
            ui->onDialog([=, this](QDialog* s) {
                EXPECT_EQ(text(s, "gname"), name);
                static_cast<TF_Cgjh_Sele*>(s)->quantityBox()->setValue(qty);
                click(s, "btnOK");
                return s->result();
            });
            // F5 saves the goods and then opens the quantity dialog queued inside this handler.
            key(d, Qt::Key_F5);
            return d->result();
        });
    };
    enterGoods("新到影碟", Money(4));
    // F9 on the receipt opens the new-goods editor; the chain ends in a receipt line priced at the
    // entered 6: 4 × 6 = 24.
    key(w, Qt::Key_F9);
    EXPECT_EQ(HandoffMode, "");
    const QString sn = scalar("select g_sn from jxc_goods where g_name='新到影碟'");
    ASSERT_FALSE(sn.isEmpty());
    EXPECT_EQ(scalar("select g_sn||'|'||jh_sl||'|'||jh_dj from jxc_jhsp where j_sn=?", {DialogN1}), sn + "|4.0|6.0");
    EXPECT_EQ(text(w, "yfje"), "24");
    EXPECT_TRUE(child<QWidget>(w, "btnModi")->isVisible());

    // From the picker, the same path ends in a pick row.
    ui->onDialog([&](QDialog* d) {
        auto* p = static_cast<GoodsPicker*>(d);
        enterGoods("又一影碟", Money(2));
        // From the picker, the add button leads through the same editor and quantity dialog, but
        // the result becomes a pick row. The new goods also appears in the picker's goods list.
        click(d, "btnAdd");
        EXPECT_EQ(p->pickRowCount(), 1);
        EXPECT_GE(F_DataModule->query("Q_GoodsJh").locate("g_name", "又一影碟"), 0);
        // No on closing discards the pick row, so the receipt keeps only its earlier single line.
        ui->answerNo();
        key(d, Qt::Key_Escape);
        return d->result();
    });
    click(w, "btnAddOld");
    EXPECT_EQ(w->lineCount(), 1);
    EXPECT_EQ(ui->unexpected(), 0);
}

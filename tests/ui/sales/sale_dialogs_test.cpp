/*
 * Exercises the sale window's goods-entry dialogs end to end: the goods picker, the quantity
 * dialog, the modify dialog, the customer card and the new-goods editor. Each test queues a
 * handler with ui->onDialog that drives the next modal dialog and returns its result, then presses
 * the key or button that opens it, so a handler must be queued before its trigger and nested
 * dialogs need nested handlers. The Handoff* globals carry mode, goods and customer into a dialog
 * and are checked after it closes to see what it cleared or restored. Results are read back from
 * the pick table jxc_tempspxf, the sale lines and the window totals, and every test ends by
 * asserting that no unexpected dialog appeared.
 */
#include "ui/masterdata/spxxgl_add.h"
#include "ui/masterdata/spxxgl_price.h"
#include "ui/sales/spxs_add.h"
#include "ui/sales/spxs_modi.h"
#include "ui/sales/spxs_sele.h"
#include "ui/stock/cfkb.h"
#include "ui/stock/stock_windows.h"
#include "ui/trade/goodspicker.h"
#include "salefixture.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Fixture adding a pick helper and a lookup of the shared quantity dialog on top of SaleTest.
class SaleDialogsTest : public SaleTest {
protected:
    // Inside the picker: the goods on the page shown, then the quantity dialog with the
    // quantity (and a price when given), confirmed.
    void pick(GoodsPicker* p, const QString& goods, Money qty, std::optional<Money> price = std::nullopt)
    {
        // The grid of whichever page is selected, so the helper works on the goods, class or
        // recent page as the caller left it.
        TFGrid* g = p->shownGrid();
        // locate gives a negative row when the goods code is not on the page; the assertion then
        // returns before any handler is queued.
        const int row = static_cast<SharedQuery*>(g->model())->locate("g_sn", goods);
        ASSERT_GE(row, 0) << goods.toStdString();
        g->setCurrentRow(row);
        // Queued before btnSele is clicked, because the click opens the quantity dialog modally
        // and the handler runs inside that click.
        ui->onDialog([=, this](QDialog* d) {
            EXPECT_EQ(d->objectName(), "TF_Spxs_Sele");
            auto* s = static_cast<TF_Spxs_Sele*>(d);
            s->quantityBox()->setValue(qty);
            // Without a price the dialog keeps the price it proposed itself.
            if (price)
                type(d, "tgpjjj", price->toString());
            click(d, "btnOK");
            // The result after btnOK tells the test harness whether the dialog was accepted.
            return d->result();
        });
        click(p, "btnSele");
    }
    // The quantity dialog is one registered instance, fetched by its object name and reused across
    // tests.
    TF_Spxs_Sele* sele() { return WindowRegistry::instance().get<TF_Spxs_Sele>("TF_Spxs_Sele"); }
};

} // namespace

TEST_F(SaleDialogsTest, PickerCollectsGoodsAndCopiesThemIntoTheSaleInOrder)
{
    // The last sale price is proposed: G1 was last sold at 14.
    savedSale("XS260301010001", "2026-03-01", G1, Money(14), Money(1));
    OptSalesPriceMode = "1";
    TF_Spxs* w = openSale();
    // G2 has never been sold, so even in mode "1" it goes in at its sale price 9.
    scan(w, "6902"); // a line before the picker, at the sale price (never sold)
    // A leftover pick row, which the picker must throw away when it opens.
    db().execSql("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name) values (?,1,1,1,1,'x')", {G1});
    ui->onDialog([&](QDialog* d) {
        auto* p = qobject_cast<TF_Spxs_Add*>(d);
        EXPECT_NE(p, nullptr);
        EXPECT_EQ(d->windowTitle(), "增加商品(商品销售)");
        // The picker holds HandoffMode2 at "xs" while open; it is empty again once the picker
        // closes.
        EXPECT_EQ(HandoffMode2, "xs");
        EXPECT_EQ(p->pickRowCount(), 0); // emptied when it opens
        EXPECT_TRUE(child<QCheckBox>(d, "chkCk")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "chkPl")->isChecked());
        // Goods with a stock row in the sale's warehouse, with that stock.
        SharedQuery& goods = F_DataModule->query("Q_GoodsXs");
        EXPECT_EQ(goods.rowCount(), 1);
        EXPECT_EQ(Money::fromVariant(goods.value(0, "kc_sl")), Money(20));
        // Price 14.333 is kept as 14.33 on the line, and 14.33 × 3 gives the line amount 42.99.
        pick(p, G1, Money(3), m("14.333"));
        pick(p, G1, Money(2));
        EXPECT_EQ(p->pickRowCount(), 2);
        // Row 0 holds the quantity 2 of the second pick.
        EXPECT_EQ(p->pickGrid()->value(0, "ts_sl").toDouble(), 2.0); // newest first
        // F5 confirms the picker and copies its pick rows into the sale.
        key(d, Qt::Key_F5);
        return d->result();
    });
    key(w, Qt::Key_F2);
    EXPECT_EQ(HandoffMode2, "");
    // The goods chosen twice are two lines, after the line already there.
    EXPECT_EQ(lineTexts(N1), (QStringList{G2 + "|9|1", G1 + "|14.33|3", G1 + "|14|2"}));
    EXPECT_EQ(scalar("select group_concat(ls_dzl||'/'||ls_zhje) from jxc_lsxssp where gl_djh=?", {N1}),
              "1.0/9.0,1.0/42.99,1.0/28.0");
    // The pick table is emptied once the rows are in the sale.
    EXPECT_EQ(count("jxc_tempspxf"), 0);
    EXPECT_EQ(text(w, "lysje"), "79.99");
    EXPECT_EQ(w->paid(), m("79.99"));
    EXPECT_TRUE(child<QWidget>(w, "lFlag")->isVisible());
    EXPECT_TRUE(child<QWidget>(w, "btnPrin")->isVisible());
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SaleDialogsTest, PickerStockRulesFollowTheSettings)
{
    // G2 has no stock anywhere; with the warehouse box unticked it is listed with its total 0.
    const struct {
        const char* allowZero;
        const char* costMethod;
        bool opens;
    } cases[] = {{"0", "0", false}, {"False", "2", false}, {"1", "1", false}, {"1", "0", true}, {"True", "2", true}};
    TF_Spxs* w = openSale();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.allowZero) + "/" + c.costMethod);
        OptAllowZeroStock = c.allowZero;
        OptCostMethod = c.costMethod;
        // Clears what was recorded so lastText looks at this case only.
        ui->clearShown();
        ui->onDialog([&](QDialog* d) {
            auto* p = static_cast<GoodsPicker*>(d);
            // Unticking chkCk lists all goods, so G2 appears next to G1 with a stock of 0.
            child<QCheckBox>(d, "chkCk")->click();
            SharedQuery& goods = F_DataModule->query("Q_GoodsXs");
            EXPECT_EQ(goods.rowCount(), 2);
            p->shownGrid()->setCurrentRow(goods.locate("g_sn", G2));
            if (c.opens) {
                ui->onDialog([&](QDialog* s) {
                    EXPECT_EQ(HandoffMode, "spxs_add");
                    EXPECT_EQ(text(s, "gkc"), "0");
                    // HandoffPayKind is empty here.
                    EXPECT_EQ(HandoffPayKind, ""); // read and cleared by the dialog
                    // Any quantity above 0 is beyond the stock: the question, No keeps the dialog.
                    ui->answerNo();
                    click(s, "btnOK");
                    EXPECT_EQ(ui->lastText("question"), "库存数量小于销售数量，销售后将产生负库存，继续销售吗?");
                    EXPECT_TRUE(s->isVisible());
                    ui->answerYes();
                    click(s, "btnOK");
                    return s->result();
                });
            }
            click(d, "btnSele");
            // A pick row exists only when the quantity dialog opened and was accepted.
            EXPECT_EQ(p->pickRowCount(), c.opens ? 1 : 0);
            if (c.opens)
                ui->answerNo(); // "所选商品还未保存，是否保存？": the pick row goes
            else
                EXPECT_EQ(ui->lastText("info"), "库存为零不能销售！");
            key(d, Qt::Key_Escape);
            return d->result();
        });
        key(w, Qt::Key_F2);
        // No case reaches the sale: either the pick was refused or its pick row was dropped by
        // answering No.
        EXPECT_EQ(w->lineCount(), 0);
        EXPECT_EQ(ui->unexpected(), 0);
    }
}

TEST_F(SaleDialogsTest, PickerPagesClassesRecentAndSearch)
{
    // Class '1000' has no sub-classes; G2 goes into it with sales frequency 5 and total stock 0.
    db().execSql("insert into jxc_goodsclass (gc_cid,gc_pid,gc_sn,gc_name,gc_jm) values (2,1,'1000','影碟','YD')");
    db().execSql("update jxc_goods set gc_sn='1000',gc_cid=2,g_xspl=5,g_kc=0 where g_sn=?", {G2});
    // A zero stock row in the main warehouse keeps G2 on the goods page while chkCk is ticked.
    db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (0,5,0,?,?)", {G2, MainWh});
    // History rows for the recent page: one purchase ('cj') of G1 and two sales ('xs') of G2.
    db().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm) values "
                 "('cj','CJ1','2026-03-01',?,'测试影碟','CSYD'),('xs','XS1','2026-03-03',?,'测试唱片','CSCP'),"
                 "('xs','XS2','2026-03-04',?,'测试唱片','CSCP')",
                 {G1, G2, G2});
    TF_Spxs* w = openSale();
    ui->onDialog([&](QDialog* d) {
        auto* p = static_cast<TF_Spxs_Add*>(d);
        SharedQuery& goods = F_DataModule->query("Q_GoodsXs");
        // With chkPl ticked goods are ordered by sales frequency, so G2 with 5 leads; unticking
        // orders by code.
        EXPECT_EQ(goods.text(0, "g_sn"), G2); // most sold first
        child<QCheckBox>(d, "chkPl")->click();
        EXPECT_EQ(goods.text(0, "g_sn"), G1); // by code
        // The search filters the page shown in memory.
        type(d, "tkey", "cscp");
        EXPECT_EQ(p->shownGrid()->rowCount(), 1);
        // Emptying the search shows the whole page again.
        type(d, "tkey", "");
        // The class page: the first class without sub-classes.
        p->pages()->setCurrentIndex(GoodsPicker::ClassPage);
        EXPECT_EQ(p->classSn(), "1000");
        // G2 is the only goods in that class.
        EXPECT_EQ(F_DataModule->query("Q_Goods2").rowCount(), 1);
        // The recent page opens on the recent purchases; the other choice lists the sales.
        p->pages()->setCurrentIndex(GoodsPicker::RecentPage);
        EXPECT_EQ(p->pages()->tabText(GoodsPicker::RecentPage), "最近商品");
        SharedQuery& recent = F_DataModule->query("Q_Zjsp");
        EXPECT_TRUE(child<QRadioButton>(d, "rJh")->isChecked());
        EXPECT_EQ(recent.rowCount(), 1);
        EXPECT_EQ(recent.text(0, "g_sn"), G1);
        EXPECT_EQ(recent.text(0, "gl_kdrq"), "2026-03-01");
        // The two sales of G2 collapse to one row, carrying the newer of their dates.
        click(d, "rXs");
        EXPECT_EQ(recent.rowCount(), 1);
        EXPECT_EQ(recent.text(0, "g_sn"), G2);
        EXPECT_EQ(recent.text(0, "gl_kdrq"), "2026-03-04");
        // Chosen on the recent page, the goods' total stock (0) decides.
        p->shownGrid()->setCurrentRow(0);
        click(d, "btnSele");
        EXPECT_EQ(ui->lastText("info"), "库存为零不能销售！");
        // Back and forth: the recent purchases again.
        p->pages()->setCurrentIndex(GoodsPicker::GoodsPage);
        p->pages()->setCurrentIndex(GoodsPicker::RecentPage);
        EXPECT_TRUE(child<QRadioButton>(d, "rJh")->isChecked());
        EXPECT_EQ(recent.text(0, "g_sn"), G1);
        // The menu: no sort item of its own; split and bundle wait for their window.
        QStringList captions;
        for (QAction* a : p->goodsMenu()->actions())
            captions << a->text();
        EXPECT_EQ(captions, (QStringList{"选中此商品(&V)", "添加新商品(&W)", "只显示所选仓库的商品信息(&Y)",
                                         "按销售频率排序(&X)", "拆分捆绑商品(&Z)"}));
        // Emitting aboutToShow runs the menu's enabling step without popping the menu up; stock
        // windows are not registered in this test.
        Q_EMIT p->goodsMenu()->aboutToShow();
        EXPECT_FALSE(p->splitAction()->isEnabled());
        // F8 is not bound here.
        key(d, Qt::Key_F8);
        // Only the picker itself is recorded, so F8 opened nothing.
        EXPECT_TRUE(ui->texts("dialog").size() == 1);
        // Rejected closes the picker straight away; it has no pick rows to ask about.
        return QDialog::Rejected;
    });
    click(w, "btnAddOld");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SaleDialogsTest, SplitAndBundleOpenOnThePickedGoodsUnderTheStockRight)
{
    // Registers the split and bundle window so their menu actions become enabled.
    registerStockWindows();
    TF_Spxs* w = openSale();
    struct Case {
        // A pointer to the member that returns the action, so one loop body drives both split and
        // bundle.
        QAction* (TF_Spxs_Add::*action)() const;
        int tab;
    };
    for (const Case& c : {Case{&TF_Spxs_Add::splitAction, TF_Cfkb::SplitTab},
                          Case{&TF_Spxs_Add::bundleAction, TF_Cfkb::BundleTab}}) {
        ui->onDialog([&](QDialog* d) {
            auto* p = static_cast<TF_Spxs_Add*>(d);
            Q_EMIT p->goodsMenu()->aboutToShow();
            EXPECT_TRUE((p->*c.action)()->isEnabled());
            TFGrid* g = p->shownGrid();
            // G1 is selected so the stock window should open on it.
            g->setCurrentRow(static_cast<SharedQuery*>(g->model())->locate("g_sn", G1));
            ui->onDialog([&](QDialog* s) {
                auto* cfkb = qobject_cast<TF_Cfkb*>(s);
                EXPECT_NE(cfkb, nullptr);
                // The window opens on the tab matching the action, with G1's code and the main
                // warehouse already filled in.
                EXPECT_EQ(cfkb->tabs()->currentIndex(), c.tab);
                EXPECT_EQ(shownText(cfkb->currentPage(), "tgsn"), G1);
                EXPECT_EQ(child<QComboBox>(cfkb->currentPage(), "comCk")->currentText(), "主仓库");
                return QDialog::Rejected;
            });
            (p->*c.action)()->trigger();
            // Without the stock right the window does not open.
            const QString rights = scalar("select kcgl from jxc_role where r_sn=?", {CurrentRoleSn});
            db().execSql("update jxc_role set kcgl='0000000000' where r_sn=?", {CurrentRoleSn});
            (p->*c.action)()->trigger();
            EXPECT_EQ(ui->lastText("info"), "您没有权限进行拆分、捆绑！");
            db().execSql("update jxc_role set kcgl=? where r_sn=?", {rights, CurrentRoleSn});
            return QDialog::Rejected;
        });
        click(w, "btnAddOld");
    }
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SaleDialogsTest, PickerRowsModifyDeleteAndCloseQuestion)
{
    TF_Spxs* w = openSale();
    ui->onDialog([&](QDialog* d) {
        auto* p = static_cast<GoodsPicker*>(d);
        // Two of G1 at its sale price 15 become one pick row.
        pick(p, G1, Money(2));
        p->pickGrid()->setCurrentRow(0);
        // F9 opens the modify dialog on the selected pick row with HandoffMode2 set to "spxs_add"
        // while it is open.
        ui->onDialog([&](QDialog* m) {
            EXPECT_EQ(m->objectName(), "TF_Spxs_Modi");
            EXPECT_EQ(HandoffMode2, "spxs_add");
            EXPECT_EQ(text(m, "gkc"), "20");
            // Fractions of a quantity are taken here.
            type(m, "tsl", "2.25");
            click(m, "btnOK");
            return m->result();
        });
        key(d, Qt::Key_F9);
        EXPECT_EQ(HandoffMode2, "xs"); // put back
        EXPECT_EQ(scalar("select ts_sl||'|'||ts_zje from jxc_tempspxf"), "2.25|33.75");
        // Cancel on the close question keeps the picker open with its row.
        ui->answerCancel();
        key(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(ui->lastText("question"), "所选商品还未保存，是否保存？");
        // Yes confirms.
        ui->answerYes();
        click(d, "btnCancel");
        return d->result();
    });
    click(w, "btnAddOld");
    EXPECT_EQ(lineTexts(N1), QStringList{G1 + "|15|2.25"});
    EXPECT_EQ(text(w, "lysje"), "33.75");

    ui->onDialog([&](QDialog* d) {
        auto* p = static_cast<GoodsPicker*>(d);
        // Second session: a pick deleted after Yes, then another pick dropped by answering No on
        // close, so the sale keeps its one line.
        pick(p, G1, Money(1));
        ui->answerYes();
        key(d, Qt::Key_Delete);
        EXPECT_EQ(ui->lastText("question"), "您确定要删除当前选中的商品吗！");
        EXPECT_EQ(p->pickRowCount(), 0);
        pick(p, G1, Money(1));
        ui->answerNo();
        key(d, Qt::Key_Escape);
        return d->result();
    });
    click(w, "btnAddOld");
    EXPECT_EQ(count("jxc_tempspxf"), 0);
    EXPECT_EQ(w->lineCount(), 1);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SaleDialogsTest, QuantityDialogPricesHistoryQuotationsAndSearch)
{
    // Two saved sales of G1 form the history; the third line is unsaved. Two quotations follow,
    // one for this customer and one for another.
    savedSale("XS260301010001", "2026-03-01", G1, m("13.5"), Money(4));
    savedSale("XS260302010001", "2026-03-02", G1, m("14"), Money(6));
    saleLine("XS260315019999", G1, Money(1), Money(1)); // not saved: not in the history
    db().execSql("insert into jxc_khbj (g_sn,kb_bj,kh_sn,kb_bjrq,u_sn,kb_note) values (?,12.8,?,'2026-03-01',?,'老价')",
                 {G1, Customer, Handler});
    db().execSql("insert into jxc_khbj (g_sn,kb_bj,kh_sn,kb_bjrq,u_sn,kb_note) values (?,11,'100009','2026-03-01',?,'')",
                 {G1, Handler});
    TF_Spxs_Sele* s = sele();
    // The quantity dialog reads mode, goods and customer from these globals when it opens.
    HandoffMode = "spxs";
    HandoffGoods = G1;
    HandoffCustomer = Customer;
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "商品信息(商品销售)");
        EXPECT_EQ(text(d, "Label17"), "参考售价：");
        // Mode "spxs" under the default setting proposes the goods' sale price 15 and quantity 1.
        EXPECT_EQ(s->price(), Money(15));    // the sale price
        EXPECT_EQ(s->quantity(), Money(1));
        EXPECT_EQ(text(d, "gkc"), "20");
        // Only saved sales are listed, newest first.
        EXPECT_EQ(s->historyQuery().rowCount(), 2);
        EXPECT_EQ(s->historyQuery().text(0, "gl_djh"), "XS260302010001");
        EXPECT_EQ(s->historyQuery().text(0, "ls_xsrq"), "2026-03-02");
        EXPECT_TRUE(s->quotesShown());
        EXPECT_EQ(s->quoteQuery().rowCount(), 1); // this customer's only
        EXPECT_EQ(s->quoteQuery().text(0, "u_name"), "张三");
        // A quotation sets only the price; a history row sets price and quantity, here 13.5 and 4
        // from the older sale.
        s->takeQuote(0);
        EXPECT_EQ(s->price(), m("12.8"));
        s->takeHistoryRow(1);
        EXPECT_EQ(s->price(), m("13.5"));
        EXPECT_EQ(s->quantity(), Money(4));
        ui->onDialog([&](QDialog* q) {
            EXPECT_EQ(q->objectName(), "TF_Spxs_Sele_Search");
            EXPECT_EQ(q->windowTitle(), "单据选择");
            EXPECT_EQ(HandoffCaller, "spxs");
            // A partial number is refused; the full number with spaces around it is accepted, so
            // the input is trimmed and matched whole.
            type(q, "tdjh", "XS2603");
            click(q, "btnOK");
            EXPECT_EQ(ui->lastText("info"), "列表中没有该数据,请重新输入！");
            type(q, "tdjh", " XS260302010001 ");
            key(q, Qt::Key_F5);
            return q->result();
        });
        child<QAction>(d, "btnRSearch")->trigger();
        // The sale found by the search gives price 14 and quantity 6.
        EXPECT_EQ(s->price(), Money(14));
        EXPECT_EQ(s->quantity(), Money(6));
        return QDialog::Rejected;
    });
    execModal(s);
    // The history query is closed once the dialog closes.
    EXPECT_FALSE(s->historyQuery().isActive());

    // The last sale price replaces a quoted price; the price box and its button locked by the
    // setting, a past line still sets the price.
    OptSalesPriceMode = "1";
    OptAllowSalePriceEdit = "False";
    HandoffMode = "bjgl";
    s->setQuotedPrice(m("12.8"));
    ui->onDialog([&](QDialog* d) {
        // Mode "1" overrides the quoted 12.8 with the newest stored line's price, which is the
        // unsaved line at 1.
        EXPECT_EQ(s->price(), Money(1)); // the newest stored line, saved or not
        EXPECT_FALSE(s->priceBox()->isEnabled());
        EXPECT_FALSE(child<QWidget>(d, "btnSpsj")->isEnabled());
        // Row 0 is the newer saved sale, at 14.
        s->takeHistoryRow(0);
        EXPECT_EQ(s->price(), Money(14));
        return QDialog::Rejected;
    });
    execModal(s);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SaleDialogsTest, QuantityDialogModesWriteTheirTargets)
{
    TF_Spxs* w = openSale();
    TF_Spxs_Sele* s = sele();
    // Sets the handoff globals, including the optional stock value in HandoffPayKind, then runs
    // the shared dialog modally with the given quantity.
    auto confirm = [&](const char* mode, const QString& goods, Money qty, const char* stock = nullptr) {
        HandoffMode = mode;
        HandoffGoods = goods;
        // A null stock pointer leaves HandoffPayKind empty.
        HandoffPayKind = stock ? QString(stock) : QString();
        ui->onDialog([=, this](QDialog* d) {
            static_cast<TF_Spxs_Sele*>(d)->quantityBox()->setValue(qty);
            click(d, "btnOK");
            return d->result();
        });
        execModal(s);
    };
    // "spxs": a line of the open sale (new goods entered from the sale).
    confirm("spxs", G1, Money(2));
    EXPECT_EQ(lineTexts(N1), QStringList{G1 + "|15|2"});
    EXPECT_EQ(w->lineCount(), 1);
    // "xsth_add": a pick row for the customer return, without a stock question.
    confirm("xsth_add", G2, Money(5), "0");
    EXPECT_TRUE(ui->texts("question").isEmpty());
    EXPECT_EQ(scalar("select g_sn||'|'||ts_sl||'|'||ts_zje||'|'||ts_dzl||'|'||a_name from jxc_tempspxf"),
              G2 + "|5.0|45.0|1.0|admin");
    // "bjgl": a line under the next sales number; the mode is cleared.
    db().execSql("delete from jxc_lsxssp");
    // Yes is queued in advance for the stock question that quantity 3 against stock 0 raises.
    ui->answerYes(); // 3 above the stock of 0
    confirm("bjgl", G2, Money(3));
    EXPECT_EQ(HandoffMode, "");
    EXPECT_EQ(lineTexts(N1), QStringList{G2 + "|9|3"});
    EXPECT_EQ(ui->unexpected(), 0);

    // Re-labelled for the customer return and back.
    s->setReturnLabels(true);
    EXPECT_EQ(s->windowTitle(), "增加商品(销售退货)");
    EXPECT_EQ(text(s, "Label17"), "退货单价：");
    EXPECT_TRUE(child<QWidget>(s, "btnSpsj")->isHidden());
    s->setReturnLabels(false);
    EXPECT_EQ(s->windowTitle(), "增加商品(商品销售)");
    EXPECT_EQ(text(s, "Label17"), "参考售价：");
    EXPECT_FALSE(child<QWidget>(s, "btnSpsj")->isHidden());
}

TEST_F(SaleDialogsTest, NamedPriceButtonSetsThePrice)
{
    // A named price for G1, picked from the list that btnSpsj opens.
    db().execSql("insert into jxc_goodsprice (g_sn,gp_name,gp_price) values (?,'批发价',11.5)", {G1});
    TF_Spxs_Sele* s = sele();
    HandoffMode = "spxs";
    HandoffGoods = G1;
    ui->onDialog([&](QDialog* d) {
        // Nested, as btnSpsj opens the price list while the quantity dialog is still modal.
        ui->onDialog([&](QDialog* list) {
            EXPECT_EQ(list->objectName(), "TF_Spxxgl_Price");
            auto* prices = static_cast<TF_Spxxgl_Price*>(list);
            EXPECT_EQ(prices->goodsSn(), G1);
            const int row = static_cast<SharedQuery*>(prices->grid()->model())->locate("gp_name", "批发价");
            prices->grid()->setCurrentRow(row);
            // setParentFormTxt copies the selected named price back into the quantity dialog.
            prices->setParentFormTxt();
            return list->result();
        });
        click(d, "btnSpsj");
        EXPECT_EQ(s->price(), m("11.5"));
        return QDialog::Rejected;
    });
    execModal(s);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SaleDialogsTest, CustomerCardShowsTheCustomerAndSellsAQuotation)
{
    // A customer with a note and one quotation for G1 at 13.5, chosen as the sale's partner.
    addCustomer("100002", "影音城", "YYC", "021-6666", "上海");
    db().execSql("update jxc_khxx set kh_note='老客户',kh_lwje=40 where kh_sn='100002'");
    db().execSql("insert into jxc_khbj (g_sn,kb_bj,kh_sn,kb_bjrq,u_sn,kb_note) values (?,13.5,'100002','2026-03-01',?,'')",
                 {G1, Handler});
    TF_Spxs* w = openSale();
    w->choosePartner("100002", "影音城");
    // A paid amount set in advance, later replaced by the new total.
    w->setPaid(Money(7));
    ui->onDialog([&](QDialog* d) {
        auto* card = static_cast<PartnerCard*>(d);
        EXPECT_EQ(d->objectName(), "TF_Spxs_Kh");
        EXPECT_EQ(d->windowTitle(), "往来单位管理");
        // The card sees HandoffDocKind "xs" while opened from the sale; it is empty again after
        // the card closes.
        EXPECT_EQ(HandoffDocKind, "xs");
        EXPECT_EQ(card->labelText("lName"), "影音城");
        EXPECT_EQ(card->labelText("lNote"), "老客户");
        EXPECT_EQ(card->quoteGrid()->rowCount(), 1);
        // The quotation's goods through the quantity dialog at the quoted price, into the sale.
        ui->onDialog([&](QDialog* s) {
            EXPECT_EQ(s->objectName(), "TF_Spxs_Sele");
            EXPECT_EQ(static_cast<TF_Spxs_Sele*>(s)->price(), m("13.5"));
            EXPECT_EQ(HandoffMode, "1");
            static_cast<TF_Spxs_Sele*>(s)->quantityBox()->setValue(Money(2));
            click(s, "btnOK");
            return s->result();
        });
        // Double-clicking the quote row opens the quantity dialog at 13.5; 13.5 × 2 = 27 becomes
        // the total and the amount paid.
        Q_EMIT card->quoteGrid()->rowDoubleClicked(0);
        EXPECT_EQ(card->quoteGrid()->rowCount(), 1); // its own quotations again
        key(d, Qt::Key_Escape);
        return d->result();
    });
    child<QAction>(w->detailMenu(), "btnGhsCx")->trigger();
    EXPECT_EQ(HandoffDocKind, "");
    EXPECT_EQ(lineTexts(N1), QStringList{G1 + "|13.5|2"});
    EXPECT_EQ(text(w, "lysje"), "27");
    EXPECT_EQ(w->paid(), Money(27));
    // The card's quotation query is closed once it closes.
    EXPECT_FALSE(F_DataModule->query("Q_Khbj").isActive());

    // With the last-sale-price setting the quotation gives way to the last sale price; a card
    // shown without the sale behind it sells nothing.
    OptSalesPriceMode = "1";
    w->setPaid(Money(5));
    ui->onDialog([&](QDialog* d) {
        auto* card = static_cast<PartnerCard*>(d);
        ui->onDialog([&](QDialog* s) {
            // Under mode "1" the price comes from the line just sold, which also happens to be
            // 13.5.
            EXPECT_EQ(static_cast<TF_Spxs_Sele*>(s)->price(), m("13.5")); // the line just sold
            return QDialog::Rejected;
        });
        Q_EMIT card->quoteGrid()->rowDoubleClicked(0);
        // With HandoffDocKind cleared the second double-click opens no quantity dialog.
        HandoffDocKind.clear();
        Q_EMIT card->quoteGrid()->rowDoubleClicked(0);
        return QDialog::Rejected;
    });
    w->btnGhsCxClick();
    // Four dialogs in all: card and quantity dialog in each session, nothing from the last
    // double-click.
    EXPECT_EQ(ui->texts("dialog").size(), 4);
    EXPECT_EQ(w->paid(), Money(5)); // nothing added: the amount received stays
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SaleDialogsTest, ModifyDialogEditsTheCustomerReturnAndItsPickRows)
{
    // The customer-return window with one line of G2 at 9 × 2 = 18.
    auto* ret = WindowRegistry::instance().get<TF_DocWindow>("TF_Xsth");
    ret->show();
    customerReturnLine(ret->number(), G2, Money(9), Money(2));
    ret->reloadLines();
    ret->updateBottomJe();
    EXPECT_EQ(ret->payableAmount(), Money(18));
    // The selected line is the one the modify dialog edits.
    ret->linesGrid()->setCurrentRow(0);

    // "xsth" makes the modify dialog edit the return line, with the return labels.
    HandoffMode2 = "xsth";
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(text(d, "Label17"), "退货单价：");
        EXPECT_TRUE(child<QWidget>(d, "btnSpsj")->isHidden());
        EXPECT_EQ(text(d, "gsn"), G2);
        auto* m = static_cast<LineEntryDialog*>(d);
        EXPECT_EQ(m->price(), Money(9));
        EXPECT_EQ(m->quantity(), Money(2));
        // 30 × 9 = 270 goes to the return line, and the payable and paid amounts follow it.
        type(d, "tsl", "30"); // no stock question for a return
        click(d, "btnOK");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Spxs_Modi");
    EXPECT_TRUE(ui->texts("question").isEmpty());
    EXPECT_EQ(scalar("select th_sl||'|'||th_zje from jxc_xsthsp"), "30.0|270.0");
    EXPECT_EQ(ret->payableAmount(), Money(270));
    EXPECT_EQ(ret->paid(), Money(270));

    // A pick row of the customer-return picker.
    auto* picker = WindowRegistry::instance().get<GoodsPicker>("TF_Xsth_Add");
    addPickRow(db(), G1, Money(10), Money(1), "admin");
    picker->reloadPickList();
    picker->pickGrid()->setCurrentRow(0);
    HandoffMode2 = "xsth_add";
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(text(d, "Label17"), "退货单价：");
        EXPECT_EQ(text(d, "gkc"), "20");
        // 8.5 × 40 = 340 is stored, with no stock question although 40 exceeds the stock of 20.
        type(d, "tgpjjj", "8.5");
        type(d, "tsl", "40");
        click(d, "btnOK");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Spxs_Modi");
    EXPECT_EQ(scalar("select ts_dj||'|'||ts_sl||'|'||ts_zje from jxc_tempspxf"), "8.5|40.0|340.0");
    EXPECT_TRUE(ui->texts("question").isEmpty());
    EXPECT_EQ(ui->unexpected(), 0);
    ret->hide();
}

TEST_F(SaleDialogsTest, NewGoodsDuringEntryBecomesASaleLineOrAPickRow)
{
    // Goods codes are generated, barcodes are not, and class id 3 carries code '1000'.
    OptAutoGoodsCode = "True";
    OptAutoBarcode = "False";
    db().execSql("insert into jxc_goodsclass (gc_cid,gc_pid,gc_sn,gc_name,gc_jm) values (3,1,'1000','影碟','YD')");
    TF_Spxs* w = openSale();
    // Fills the new-goods dialog (opening quantity `opening`) and saves; the quantity dialog
    // that follows shows that stock and gets `qty`.
    auto enterGoods = [&](const QString& name, const char* opening, Money qty, const char* stockShown) {
        // Nested handlers, because saving with F5 opens the quantity dialog before the editor
        // closes.
        ui->onDialog([=, this](QDialog* d) {
            EXPECT_EQ(d->objectName(), "TF_Cgjh_Goods_Add");
            auto* e = static_cast<GoodsEditor*>(d);
            e->showClassPanel();
            e->classTabs()->setCurrentIndex(0);
            // The class is chosen through the class panel and confirmed with btnClassOK.
            e->classTree()->selectClass(3);
            click(d, "btnClassOK");
            type(d, "g_name", name);
            type(d, "g_jj", "6");
            type(d, "g_sj", "11");
            type(d, "g_kc", opening);
            child<QComboBox>(d, "ComDw")->setCurrentIndex(1);
            ui->onDialog([=, this](QDialog* s) {
                EXPECT_EQ(s->objectName(), "TF_Spxs_Sele");
                EXPECT_EQ(text(s, "gname"), name);
                EXPECT_EQ(text(s, "gkc"), stockShown);
                static_cast<TF_Spxs_Sele*>(s)->quantityBox()->setValue(qty);
                click(s, "btnOK");
                return s->result();
            });
            key(d, Qt::Key_F5);
            return d->result();
        });
    };
    enterGoods("新到影碟", "5", Money(4), "5");
    // F9 on the sale window opens the new-goods editor; the line gets the sale price 11, so 11 × 4
    // = 44.
    key(w, Qt::Key_F9);
    EXPECT_EQ(HandoffMode, "");
    // The generated code is looked up by the goods name.
    const QString sn = scalar("select g_sn from jxc_goods where g_name='新到影碟'");
    ASSERT_FALSE(sn.isEmpty());
    EXPECT_EQ(lineTexts(N1), QStringList{sn + "|11|4"});
    EXPECT_EQ(text(w, "lysje"), "44");
    EXPECT_TRUE(child<QWidget>(w, "btnModi")->isVisible());

    // From the picker, the same path ends in a pick row, the opening quantity as the stock.
    ui->onDialog([&](QDialog* d) {
        auto* p = static_cast<GoodsPicker*>(d);
        enterGoods("又一影碟", "3", Money(2), "3");
        // btnAdd in the picker runs the same editor, ending in a pick row; No on closing drops it,
        // so the sale keeps one line.
        click(d, "btnAdd");
        EXPECT_EQ(p->pickRowCount(), 1);
        ui->answerNo();
        key(d, Qt::Key_Escape);
        return d->result();
    });
    click(w, "btnAddOld");
    EXPECT_EQ(w->lineCount(), 1);
    EXPECT_EQ(ui->unexpected(), 0);
}

/*
 * Exercises the supplier window (TF_WlzwGhs) and the customer window (TF_WlzwKh) of the partner
 * accounts on a shop set up by the partner fixture. The tests cover ledger listing and filters,
 * the detail panes, deletion with a reason, returns, payment routing, printing and the partner
 * picker. SetUp posts one purchase receipt and one sale that each leave money owed. payment() adds
 * a supplier payment and can also allocate it to a document. Dialogs are answered by registering
 * ui->onDialog before the click that opens them; the callback's return value becomes the dialog's
 * result.
 */
#include "logic/core/appstate.h"
#include "logic/masterdata/partner_store.h"
#include "ui/purchasing/purchasing_windows.h"
#include "ui/trade/docwindow.h"
#include "partnerfixture.h"
#include "windowdriver.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Fixture adding the owing receipt and sale to PartnerAccountsFixture's shop, plus helpers to read
// ledger numbers, pick a ledger row and add payments.
class PartnerAccountsTest : public PartnerAccountsFixture {
protected:
    void SetUp() override
    {
        PartnerAccountsFixture::SetUp();
        // A receipt owing 40, a payment that went wholly to it, a sale owing 30.
        receiptLine(Cj, G1, 12, 5);
        receiptLine(Cj, G2, 5, 8);
        postPurchaseReceipt(db(), owedReceipt(100, 60));
        // The sale uses the same lines: 100 with 70 received, leaving 30 owed.
        saleLine(Xs, G1, 12, 5);
        saleLine(Xs, G2, 5, 8);
        postSale(db(), owedSale(100, 70));
    }
    static QStringList numbers(const TFGrid* g)
    {
        QStringList out;
        for (int row : g->shownRows())
            out << g->value(row, "djh").toString();
        return out;
    }
    // Sets the current row to the last row whose number matches; if no row matches, the current
    // row is unchanged.
    static void select(TF_PartnerAccounts* w, const QString& number)
    {
        for (int row = 0; row < w->ledger()->rowCount(); ++row) {
            if (w->ledger()->value(row, "djh").toString() == number)
                w->ledger()->setCurrentRow(row);
        }
    }
    // total goes into gf_je and unallocated into gf_fkje. If credited names a document, a jxc_fkmx
    // row of type 1 gets the difference. For example, payment(n, 40, 0, Cj) credits all 40 to the
    // receipt.
    void payment(const QString& n, Money total, Money unallocated, const QString& credited)
    {
        db().execSql("insert into jxc_ghsfk (gf_sn,gf_fkrq,gf_fkfs,gf_fkje,gf_je,gl_djh,u_sn,ghs_sn,a_name,gf_note) "
                     "values (?,'2026-03-12','现金',?,?,'',?,?,'admin','')",
                     {n, unallocated.toVariant(), total.toVariant(), Handler, Supplier});
        if (!credited.isEmpty())
            db().execSql("insert into jxc_fkmx (fk_sn,gl_djh,fk_je,fk_lx) values (?,?,?,1)",
                         {n, credited, (total - unallocated).toVariant()});
    }
};

} // namespace

TEST_F(PartnerAccountsTest, SupplierLedgerListsFiltersAndShowsTheDocumentDetail)
{
    // A payment of 25 with nothing unallocated and no document row.
    payment("GF260312010001", 25, 0, {});   // nothing owed to credit: wholly allocated elsewhere
    TF_PartnerAccounts* w = open("TF_WlzwGhs");
    EXPECT_EQ(w->windowTitle(), "往来账务(供货商)");
    // The payment is listed before the receipt.
    EXPECT_EQ(numbers(w->ledger()), (QStringList{"GF260312010001", Cj}));

    select(w, Cj);
    EXPECT_EQ(shownText(w, "ghsmsg"), Cj + " 普通供货商  出货仓库：主仓库");
    EXPECT_EQ(w->linesGrid()->rowCount(), 2);
    EXPECT_EQ(w->paymentsGrid()->rowCount(), 1);   // the amount paid at saving
    EXPECT_EQ(w->paymentsGrid()->value(0, "fktype").toString(), "采购开单付款");

    // With only payments listed, the current row has no document lines.
    w->applyLedgerFilter(TF_PartnerAccounts::LedgerFilter::Payments);
    EXPECT_EQ(numbers(w->ledger()), QStringList{"GF260312010001"});
    EXPECT_EQ(w->linesGrid()->rowCount(), 0);
    w->applyLedgerFilter(TF_PartnerAccounts::LedgerFilter::Owed);
    EXPECT_EQ(numbers(w->ledger()), QStringList{Cj});
    w->applyLedgerFilter(TF_PartnerAccounts::LedgerFilter::All);
    EXPECT_EQ(numbers(w->ledger()).size(), 2);

    // The name box narrows the ledger; the texts for every supplier do not.
    const std::pair<const char*, int> keys[] = {{"别家", 0}, {"全部供货商", 2}, {"普通", 2}};
    for (const auto& [key, rows] : keys) {
        w->panel()->setKey(key);
        // setKey alone does not requery; runLedger applies the key.
        w->runLedger();
        EXPECT_EQ(w->ledger()->rowCount(), rows) << key;
    }
}

TEST_F(PartnerAccountsTest, DeletingAsksForAReasonAndRefreshesTheLedger)
{
    // One case per window, so both the receipt and the sale go through the same deletion script.
    const struct {
        const char* window;
        QString number;
        const char* dialog;
        const char* title;
        const char* partner;
        const char* header;
        const char* log;
    } cases[] = {
        {"TF_WlzwGhs", Cj, "TF_WlzwGhs_Dele", "即将删除采购进货单：", "供货商名称：普通供货商", "jxc_jhd", "删除进货单"},
        {"TF_WlzwKh", Xs, "TF_Wlzwkh_Dele", "即将删除零售销售单：", "客户名称：普通客户", "jxc_lsxsd", "删除零售销售单"},
    };
    for (const auto& c : cases) {
        TF_PartnerAccounts* w = open(c.window);
        select(w, c.number);
        ui->onDialog([&](QDialog* d) {
            EXPECT_EQ(d->objectName(), c.dialog);
            EXPECT_EQ(d->windowTitle(), "删除原因");
            EXPECT_EQ(shownText(d, "lTitle"), c.title);
            EXPECT_EQ(shownText(d, "ldjh"), c.number);
            EXPECT_EQ(shownText(d, "lghs"), c.partner);
            // With the reason empty, OK is refused and the header row stays in the database.
            click(d, "btnOK");   // no reason yet
            EXPECT_EQ(ui->lastText("info"), "删除原因不能为空！");
            EXPECT_EQ(count(c.header), 1);
            child<QPlainTextEdit>(d, "tnote")->setPlainText("数量录错");
            click(d, "btnOK");
            // The second OK accepts the dialog, and its result lets the deletion go ahead.
            return d->result();
        });
        click(w, "btn_Dele");
        EXPECT_EQ(ui->lastText("notice"), "信息删除成功！");
        EXPECT_EQ(count(c.header), 0);
        // The log line is the case's prefix, then the document number, then the reason.
        EXPECT_EQ(lastLog(), c.log + c.number + ",删除原因为：数量录错");
        // The deleted document was that window's only ledger row.
        EXPECT_TRUE(numbers(w->ledger()).isEmpty());
    }
    EXPECT_EQ(ui->unexpected(), 0);
}

// Enter in the reason box starts a new line of the reason and deletes nothing; F5 deletes.
TEST_F(PartnerAccountsTest, EnterInTheReasonDialogDeletesNothing)
{
    TF_PartnerAccounts* w = open("TF_WlzwGhs");
    select(w, Cj);
    ui->onDialog([&](QDialog* d) {
        auto* reason = child<QPlainTextEdit>(d, "tnote");
        reason->setPlainText("数量录错");
        reason->setFocus();
        reason->moveCursor(QTextCursor::End);
        // Both the main Return key and the keypad Enter are tried.
        for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(reason, enter);
        // Neither key deleted, closed the dialog or showed any message.
        EXPECT_EQ(count("jxc_jhd"), 1);
        EXPECT_TRUE(d->isVisible());
        for (const char* kind : {"question", "info", "notice"})
            EXPECT_TRUE(ui->texts(kind).isEmpty()) << kind;
        // F5 accepts the dialog, and the document is then deleted.
        QTest::keyClick(reason, Qt::Key_F5);
        return d->result();
    });
    click(w, "btn_Dele");
    EXPECT_EQ(ui->lastText("notice"), "信息删除成功！");
    EXPECT_EQ(count("jxc_jhd"), 0);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(PartnerAccountsTest, TheListPrintTakesTheRowsTheFilterShows)
{
    payment("GF260312010001", 25, 0, {});
    TF_PartnerAccounts* w = open("TF_WlzwGhs");
    // The Documents filter leaves only the receipt, and the list print takes exactly that one row.
    w->applyLedgerFilter(TF_PartnerAccounts::LedgerFilter::Documents);
    TFReport rep = w->ledgerListReport();
    EXPECT_EQ(rep.variables().value("title").toString(), "供货商往来账务");
    EXPECT_EQ(rep.rows().size(), 1);

    TF_PartnerAccounts* k = open("TF_WlzwKh");
    // With no key, the title names every customer; a padded key is trimmed into the title.
    EXPECT_EQ(k->ledgerListReport().variables().value("title").toString(), "所有客户往来账务");
    k->panel()->setKey(" 普通客户 ");
    EXPECT_EQ(k->ledgerListReport().variables().value("title").toString(), "普通客户往来账务");
}

TEST_F(PartnerAccountsTest, WholeReturnOpensTheReturnWindowWithTheReceiptsLines)
{
    registerPurchasingWindows();
    TF_PartnerAccounts* w = open("TF_WlzwGhs");
    select(w, Cj);
    // -1 marks that no return window opened; it stays unchanged after the refusal.
    int lines = -1;
    click(w, "btn_Zdth");
    EXPECT_EQ(ui->lastText("info"), "您没有权限进行采购退货！");   // the trade fixture's operator has no role
    EXPECT_EQ(lines, -1);

    // With this role code, the return is allowed.
    CurrentRoleSn = QStringLiteral("100001");
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Cgth");
        lines = static_cast<TF_DocWindow*>(d)->lineCount();
        return int(QDialog::Rejected);
    });
    click(w, "btn_Zdth");
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(count("jxc_thsp"), 2);
}

TEST_F(PartnerAccountsTest, RefusalsAreShownWithoutTheReasonDialog)
{
    // All 40 is allocated to the receipt, which makes its deletion refused.
    payment("GF260312010001", 40, 0, Cj);
    TF_PartnerAccounts* w = open("TF_WlzwGhs");
    select(w, Cj);
    click(w, "btn_Dele");
    EXPECT_EQ(ui->lastText("info"), "不允许删除！该单据已经包含付款单据！");
    EXPECT_EQ(count("jxc_jhd"), 1);

    // A payment row cannot be returned; only numbers starting with CJ can.
    select(w, "GF260312010001");
    click(w, "btn_Zdth");
    EXPECT_EQ(ui->lastText("info"), "单据GF260312010001不能退货，只有“CJ”开头的单据才能退货！");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(PartnerAccountsTest, CustomerWindowKeepsTheHandedNameAndShowsReceiptsOnlyWhenThereAreAny)
{
    // The handoff globals are set before open(); the window takes its key from HandoffDocKind.
    HandoffCaller = "spxs1";
    HandoffDocKind = "普通客户";
    TF_PartnerAccounts* w = open("TF_WlzwKh");
    EXPECT_EQ(w->windowTitle(), "往来账务(客户)");
    EXPECT_EQ(w->panel()->key(), "普通客户");
    EXPECT_EQ(numbers(w->ledger()), QStringList{Xs});
    // The sale's 100 total and 30 still owed.
    EXPECT_EQ(w->ledger()->value(0, "yfje").toDouble(), 100);
    EXPECT_EQ(w->ledger()->value(0, "wfje").toDouble(), 30);
    auto* tabs = child<QTabWidget>(w, "cxPageDetail");
    EXPECT_TRUE(tabs->isTabVisible(1));   // the amount received at saving
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(shownText(w, "khmsg"), Xs + " 普通客户  出货仓库：主仓库");

    // Removing the sale's received-money row and rerunning the ledger hides tab 1 and falls back
    // to tab 0.
    db().execSql("delete from jxc_xjyh where gl_djh=?", {Xs});
    w->runLedger();
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(PartnerAccountsTest, ThePickerNamesThePartnerWhoseLedgerIsListed)
{
    // A second supplier with code 100002 and search code YYPF, and no business.
    db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ghs_lwje) values ('100002','影音批发','YYPF',0,0)");
    TF_PartnerAccounts* w = open("TF_WlzwGhs");
    // The lower-case search code still finds the supplier.
    type(w, "tGhsName", "yypf");
    EXPECT_TRUE(w->picker()->isShown());
    ASSERT_EQ(w->picker()->shownGrid()->shownRows().size(), 1);
    w->picker()->confirm();
    EXPECT_FALSE(w->picker()->isShown());
    EXPECT_EQ(w->panel()->key(), "影音批发");
    // Confirming the picker sets the key and hands the supplier's code in HandoffKey; the ledger
    // is empty because the supplier has no business.
    EXPECT_EQ(HandoffKey, "100002");
    EXPECT_EQ(w->ledger()->rowCount(), 0);

    click(w, "btnGhsSele");
    // Choosing all suppliers puts the all-suppliers text into the key and lists the receipt again.
    click(w, "chkAll");
    EXPECT_EQ(w->panel()->key(), "全部供货商");
    EXPECT_EQ(numbers(w->ledger()), QStringList{Cj});
}

TEST_F(PartnerAccountsTest, PayingAnOwingReceiptOffersThatDocumentFirst)
{
    // This time all 25 is unallocated.
    payment("GF260312010001", 25, 25, {});
    TF_PartnerAccounts* w = open("TF_WlzwGhs");
    const struct {
        QString row;
        const char* window;
        QString document;
    } cases[] = {{Cj, "TF_WlzwGhs_FK1", Cj}, {"GF260312010001", "TF_WlzwGhs_FuKuan", ""}};
    for (const auto& c : cases) {
        select(w, c.row);
        QString shown;
        ui->onDialog([&](QDialog* d) {
            shown = d->objectName();
            EXPECT_EQ(HandoffKey, Supplier);
            EXPECT_EQ(HandoffText, c.document);
            return int(QDialog::Rejected);
        });
        click(w, "btn_FuKuan");
        EXPECT_EQ(shown, c.window);
    }
    EXPECT_EQ(ui->unexpected(), 0);
}

// The document detail follows the row under the mouse, in both windows, as it follows the
// arrow keys; the commands then act on the row the detail shows.
TEST_F(PartnerAccountsTest, TheDetailFollowsAClickedRow)
{
    payment("GF260312010001", 25, 25, {});
    db().execSql("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_je,gl_djh,u_sn,kh_sn,a_name,kf_note) "
                 "values ('KF260312010001','2026-03-12','现金',10,10,'',?,?,'admin','')",
                 {Handler, Customer});
    const struct {
        const char* window;
        const char* label;
    } cases[] = {{"TF_WlzwGhs", "ghsmsg"}, {"TF_WlzwKh", "khmsg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        TF_PartnerAccounts* w = open(c.window);
        // Pending events are processed so the view is laid out before its cell rectangles are
        // read.
        QApplication::processEvents();
        TFGrid* g = w->ledger();
        ASSERT_EQ(g->rowCount(), 2);
        // The payment is listed first (the newest), then the document with its lines.
        const QList<int> shown = g->shownRows();
        // Clicking rows 1, 0, 1 moves the current row on every click.
        for (const int viewRow : {1, 0, 1}) {
            // The click goes to the column shown second, whatever its logical index, so hidden or
            // moved columns don't matter.
            const int shownColumn = g->view()->horizontalHeader()->logicalIndex(1);
            const QModelIndex idx = g->view()->model()->index(viewRow, shownColumn);
            QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, g->view()->visualRect(idx).center());
            EXPECT_EQ(g->currentRow(), shown.at(viewRow));
            const QString number = g->value(shown.at(viewRow), "djh").toString();
            EXPECT_TRUE(shownText(w, c.label).startsWith(number)) << number.toStdString();
            // Only the document row, view row 1, has lines.
            EXPECT_EQ(w->linesGrid()->rowCount() > 0, viewRow == 1);
        }
        // The window is closed before the next case opens the other one.
        w->reject();
    }
}

// A partner with an opening balance of 200 and a document owing 489.50: from the document's
// row the automatic allocation shows the whole balance, as its list sums it, and saves
// against it; settling the one document shows that document's amount.
TEST_F(PartnerAccountsTest, TheAmountOwedIsTheWholeBalanceForTheAutomaticAllocation)
{
    const Money sale = Money::parse("489.5").value();
    // The same script runs for a supplier and for a customer.
    for (const bool supplierSide : {true, false}) {
        SCOPED_TRACE(supplierSide ? "supplier" : "customer");
        PartnerEntry entry;
        entry.name = "影音会所";
        // An opening balance of 200 plus a document owing 489.50 gives 689.50 in all.
        entry.opening = Money(200);
        const PartnerKind kind = supplierSide ? PartnerKind::Supplier : PartnerKind::Customer;
        const QString partner = addPartner(db(), kind, entry).code;
        const QString number = supplierSide ? "CJ260311010001" : "XS260311010001";
        if (supplierSide) {
            receiptLine(number, G1, sale, 1);
            // Nothing is paid on the document, so all of it is owed.
            PurchaseReceipt r = owedReceipt(sale, Money());
            r.number = number;
            r.supplierSn = partner;
            postPurchaseReceipt(db(), r);
        } else {
            saleLine(number, G1, sale, 1);
            Sale s = owedSale(sale, Money());
            s.number = number;
            s.customerSn = partner;
            postSale(db(), s);
        }
        TF_PartnerAccounts* w = open(supplierSide ? "TF_WlzwGhs" : "TF_WlzwKh");
        // The ledger is narrowed to the new partner before its document is selected.
        w->panel()->setKey("影音会所");
        w->runLedger();

        const struct {
            const char* option;
            const char* owed;
            bool save;
        } cases[] = {{supplierSide ? "rFk" : "rDj", "￥489.50", false}, {"rZd", "￥689.50", true}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.option);
            select(w, number);
            ui->onDialog([&](QDialog* chooser) {
                // The option is chosen in the chooser dialog, and F5 confirms it before the
                // payment dialog opens.
                QTest::mouseClick(child<QRadioButton>(chooser, c.option), Qt::LeftButton);
                QTest::keyClick(chooser, Qt::Key_F5);
                return chooser->result();
            });
            ui->onDialog([&](QDialog* d) {
                EXPECT_EQ(shownText(d, "qkje"), c.owed);
                const TFGrid* list = child<TFGrid>(d, "cxGrid");
                Money listed;
                for (int row = 0; row < list->rowCount(); ++row)
                    listed += Money::fromVariant(list->value(row, "wfje"));
                // Whichever option was chosen, the list sums to the whole balance.
                EXPECT_EQ(listed, Money::parse("689.5").value());
                if (c.save) {
                    ui->answerYes();   // the amount shown is taken whole: no shortfall choice
                    click(d, "btnOK");
                } else {
                    // Escape closes the document-only case without saving anything.
                    QTest::keyClick(d, Qt::Key_Escape);
                }
                return d->result();
            });
            click(w, "btn_FuKuan");
        }
        // The document is paid in full, the rest of the money settles the opening balance.
        const QString doc = supplierSide ? "select j_sfje from jxc_jhd where j_sn=?"
                                         : "select ls_sfje from jxc_lsxsd where gl_djh=?";
        // The saved automatic allocation paid the document in full, 489.5, and put the remaining
        // 200 against the opening balance, leaving it 0.
        EXPECT_EQ(money(doc, {number}), sale);
        EXPECT_EQ(money(supplierSide ? "select ghs_lwje from jxc_ghsxx where ghs_sn=?"
                                     : "select kh_lwje from jxc_khxx where kh_sn=?",
                        {partner}),
                  Money());
        EXPECT_EQ(money("select fk_je from jxc_fkmx where gl_djh=?", {number}), sale);
        EXPECT_EQ(ui->unexpected(), 0);
        w->reject();
    }
}

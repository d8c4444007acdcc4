/*
 * Drives the supplier payment and customer receipt settlement windows, and their choice and
 * shortfall dialogs, through scripted dialogs, then checks both what they show and what they
 * write. Each test sets the side, seeds documents through the fixture, and queues dialog handlers
 * with ui->onDialog before anything opens. The handlers run in the order queued as each modal
 * dialog appears, nested ones included, while answerYes and answerNo script the save confirmation.
 * Once a window closes, the tests compare the payment, ledger and journal rows, and each test
 * requires ui->unexpected() to be zero.
 */
#include "settlementfixture.h"

#include "logic/core/appstate.h"
#include "ui/accounts/accounts_windows.h"
#include "ui/accounts/settlementwindow.h"
#include "ui/trade/shortfall.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/windowregistry.h"
#include "scriptedui.h"
#include "windowdriver.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

namespace {

// Adds the account windows to the settlement fixture and wraps opening a settlement window with
// its partner, document and ledger warehouse already set.
class SettlementWindowTest : public SettlementTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the windows are registered against the state it builds.
        SettlementTest::SetUp();
        registerAccountsWindows();
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the registry is cleared before the base
        // fixture tears down.
        WindowRegistry::instance().clear();
        SettlementTest::TearDown();
    }

    // The side picks the window, the payment window for a supplier and the receipt window for a
    // customer, and the strings must match the registered names exactly.
    QString windowName() const { return supplier() ? "TF_WlzwGhs_FuKuan" : "TF_WlzwKh_SK"; }
    SettlementWindow* window() { return WindowRegistry::instance().get<SettlementWindow>(windowName()); }
    // Opens the settlement window for the partner (and document) and runs `body` in it.
    int open(const QString& document, const std::function<void(QDialog*)>& body)
    {
        SettlementWindow* w = window();
        w->setPartner(partner());
        w->setDocument(document);
        // Every settlement goes to this ledger warehouse, and the write-off test later finds it in
        // column 7 of the journal row.
        w->setLedgerWarehouse("总仓");
        // The handler is queued before execModal shows the window. It returns whatever result the
        // body's actions left: Accepted after a completed save, otherwise QDialog's default of
        // Rejected, and execModal passes that back to the caller.
        ui->onDialog([&](QDialog* d) {
            body(d);
            return d->result();
        });
        return execModal(w);
    }
    // Sets the MoneyEdit value directly, so no typing or key events go through the box.
    static void setAmount(QDialog* d, Money amount) { child<MoneyEdit>(d, "tfkje")->setValue(amount); }
    // Lists the shortfall options in a fixed order as "name:text", adding " (off)" when disabled
    // and " *" when checked. Missing or hidden buttons are skipped, so the list also shows which
    // options the dialog offers.
    static QStringList optionTexts(QDialog* d)
    {
        QStringList out;
        for (const char* name : {"rYfk", "rYh", "rHx", "rQk"}) {
            auto* r = d->findChild<QRadioButton*>(name);
            if (r && !r->isHidden())
                out << QString("%1:%2%3%4").arg(name, r->text(), r->isEnabled() ? "" : " (off)",
                                                r->isChecked() ? " *" : "");
        }
        return out;
    }

    ScriptedUiScope ui;
};

} // namespace

TEST_F(SettlementWindowTest, ShowsThePartnerWhatIsOwedAndTheOpenItems)
{
    for (SettlementSide s : {SettlementSide::Supplier, SettlementSide::Customer}) {
        side = s;
        SCOPED_TRACE(supplier() ? "supplier" : "customer");
        openThreeDocuments();
        // A prepayment of 15 for partner 100001 becomes an open item of its own. The grid shows it
        // as -15, beside the three documents.
        db().execSql(supplier() ? "insert into jxc_ghsfk (gf_sn,ghs_sn,gf_fkje,gf_je,gf_note) values "
                                  "('GF260301010001','100001',15,15,'预付')"
                                : "insert into jxc_khfk (kf_sn,kh_sn,kf_fkje,kf_je,kf_note) values "
                                  "('KF260301010001','100001',15,15,'预付')");
        open({}, [&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), supplier() ? "付款单(供货商)" : "收款单(客户)");
            EXPECT_EQ(shownText(d, supplier() ? "ghsname" : "khname"), supplier() ? "普通供货商" : "普通客户");
            EXPECT_EQ(shownText(d, "qkje"), "￥200.00");
            // The amount box starts at the whole owed sum shown in qkje.
            EXPECT_EQ(child<MoneyEdit>(d, "tfkje")->value(), Money(200));
            // Today's next number; a new date numbers again.
            EXPECT_EQ(shownText(d, "ldjh"), supplier() ? "GF260315010001" : "KF260315010001");
            // Changing the date renumbers the voucher on that day's sequence, so the number
            // follows the date rather than being fixed when the window opens.
            child<QDateEdit>(d, "tdate")->setDate(QDate(2026, 3, 20));
            EXPECT_EQ(shownText(d, "ldjh"), supplier() ? "GF260320010001" : "KF260320010001");
            EXPECT_EQ(child<QComboBox>(d, "comUser")->currentText(), "张三");
            EXPECT_EQ(child<QComboBox>(d, "comFkfs")->currentText(), "现金");
            EXPECT_EQ(child<QComboBox>(d, "comYhzh")->currentText(), "现金");
            auto* grid = child<TFGrid>(d, "cxGrid");
            // Four rows: the three open documents plus the prepayment row.
            ASSERT_EQ(grid->rowCount(), 4);
            // By number: "GF" after the receipts, "KF" before the sales.
            const int row = supplier() ? 3 : 0;
            EXPECT_EQ(grid->value(row, "djh").toString(), supplier() ? "GF260301010001" : "KF260301010001");
            EXPECT_EQ(Money::fromVariant(grid->value(row, "wfje")), Money(-15));
            QStringList groups;
            for (const QGroupBox* g : d->findChildren<QGroupBox*>())
                groups << g->title();
            EXPECT_TRUE(groups.contains(supplier() ? "将会自动补齐差额的单据(说明：此处只对采购单进行差额处理)"
                                                   : "将会自动补齐差额的单据"));
        });
        EXPECT_EQ(ui->unexpected(), 0);
    }
}

TEST_F(SettlementWindowTest, AutomaticPaymentWithAWriteOffAfterTheShortfallDialogAndConfirmation)
{
    openThreeDocuments();
    // The Yes is queued first because the confirmation question comes only after the shortfall
    // dialog closes.
    ui->answerYes();
    const int result = open({}, [&](QDialog* d) {
        // Paying 120 against the 200 owed leaves a shortfall of 80, which is the figure both
        // shortfall options quote.
        setAmount(d, Money(120));
        ui->onDialog([&](QDialog* chae) {
            EXPECT_EQ(chae->objectName(), "TF_WlzwGhs_Fukuan_Chae");
            EXPECT_EQ(chae->windowTitle(), "差额处理");
            EXPECT_EQ(optionTexts(chae), (QStringList{"rHx:对我方欠款80元进行核销", "rQk:我方欠款80元 *"}));
            // Choosing rHx writes the 80 off instead of keeping it owed, so the owed balance ends
            // at zero.
            child<QRadioButton>(chae, "rHx")->setChecked(true);
            click(chae, "btnOK");
            return chae->result();
        });
        QTest::keyClick(d, Qt::Key_F5);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(ui->lastText("question"), "单据保存后不能修改，是否确认保存？\r\n\r\n管理员可以在往来账目中删除错误的单据！");
    EXPECT_EQ(ui->unexpected(), 0);
    EXPECT_EQ(owedBalance(), Money());
    EXPECT_EQ(documents().value(2), "CJ260310010001 yf=0 sf=0 yh=60 ");
    // One payment row records the 120 paid in je with fkje=0. The write-off shows on the receipt
    // rows instead.
    EXPECT_EQ(payments(), QStringList{"GF260315010001 doc= fkje=0 je=120 采购单合计付款120元"});
    EXPECT_EQ(journal().value(0).section(' ', 7, 7), "总仓");
    EXPECT_EQ(window()->lastResult()->kind, SettlementKind::Discount);

    // A supplier with a payment row is offered no write-off.
    setBalance(Money(200));
    open({}, [&](QDialog* d) {
        setAmount(d, Money(50));
        ui->onDialog([&](QDialog* chae) {
            EXPECT_EQ(optionTexts(chae), (QStringList{"rHx:对我方欠款150元进行核销 (off)", "rQk:我方欠款150元 *"}));
            // Returning Rejected leaves the shortfall dialog without OK, which stops the save
            // before the question.
            return int(QDialog::Rejected);
        });
        click(d, "btnOK");
        EXPECT_TRUE(d->isVisible());   // the dialog was left without OK: nothing saved
    });
    EXPECT_EQ(payments().size(), 1);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SettlementWindowTest, OneSaleThroughTheChoiceDialogWithTheRestFromThePrepayment)
{
    side = SettlementSide::Customer;
    openThreeDocuments();
    // The chooser opens first and forwards to the receipt window and then to its shortfall dialog.
    // Three handlers are queued in that order.
    auto* chooser = WindowRegistry::instance().get<SettlementChooser>("TF_Wlzwkh_Skfs");
    chooser->setPartner(partner());
    chooser->setDocument(doc(2));
    chooser->setLedgerWarehouse("总仓");
    ui->onDialog([&](QDialog* c) {
        EXPECT_EQ(c->windowTitle(), "选择收款方式");
        EXPECT_EQ(child<QRadioButton>(c, "rZd")->text(), "自动分配收款单");
        EXPECT_EQ(child<QRadioButton>(c, "rDj")->text(), "为单据XS260305010001收款");
        // With a document set, the option for that single document is preselected.
        EXPECT_TRUE(child<QRadioButton>(c, "rDj")->isChecked());
        click(c, "btnOK");
        return c->result();
    });
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_WlzwKh_SK");
        EXPECT_EQ(shownText(d, "qkje"), "￥40.00");
        // Receiving 30 of the 40 owed on this sale leaves 10 short.
        setAmount(d, Money(30));
        type(d, "tnote", "部分");
        click(d, "btnOK");
        return d->result();
    });
    ui->onDialog([&](QDialog* chae) {
        EXPECT_EQ(chae->objectName(), "TF_WlzwKh_Sk_Chae");
        EXPECT_EQ(optionTexts(chae), (QStringList{"rYfk:从客户预付款中扣除10元", "rYh:该单据对用客欠款10元进行核销",
                                                  "rQk:该单据客户欠款10元 *"}));
        EXPECT_TRUE(child<QDateEdit>(chae, "dateHk")->isEnabled());
        // Taking the shortfall from the prepayment disables dateHk, which stays enabled for the
        // owed choice.
        child<QRadioButton>(chae, "rYfk")->setChecked(true);
        EXPECT_FALSE(child<QDateEdit>(chae, "dateHk")->isEnabled());
        click(chae, "btnOK");
        return chae->result();
    });
    ui->answerYes();
    EXPECT_EQ(execModal(chooser), QDialog::Accepted);
    EXPECT_EQ(ui->unexpected(), 0);
    // The sale's 40 is recorded as received in one row, and the 10 deducted from the prepayment is
    // a second row with fkje=-10.
    EXPECT_EQ(payments(), (QStringList{"KF260315010001 doc=XS260305010001 fkje=0 je=40 为销售单XS260305010001收款40元",
                                       "KF260315010002 doc=XS260305010001 fkje=-10 je=0 XS260305010001从预付款中支付-10元"}));
    EXPECT_EQ(owedBalance(), Money(170));
    // The journal holds only the 30 actually received into cash. The prepayment deduction moves no
    // money.
    EXPECT_EQ(journal(), QStringList{"2026-03-15 KF260315010001 收款单收款 30 张三 普通客户 100001 总仓 现金 部分 admin"});

    // The automatic option settles over every open sale instead.
    ui->onDialog([&](QDialog* c) {
        child<QRadioButton>(c, "rZd")->setChecked(true);
        QTest::keyClick(c, Qt::Key_F5);
        return c->result();
    });
    ui->onDialog([&](QDialog* d) {
        // The window now shows the partner's whole remaining debt, not one sale's.
        EXPECT_EQ(shownText(d, "qkje"), "￥170.00");
        return int(QDialog::Rejected);
    });
    chooser->setDocument(doc(1));
    EXPECT_EQ(execModal(chooser), QDialog::Rejected);
    // Leaving the receipt window without saving leaves no handoff text behind.
    EXPECT_TRUE(HandoffText.isEmpty());
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SettlementWindowTest, RefusalsAndAnswersThatLeaveTheWindowOpenAndWriteNothing)
{
    struct Case {
        const char* what;
        SettlementSide side;
        int document;
        int amount;
        QString message;           // the refusal, '' when the save goes as far as the question
    };
    // The first three cases stop at a refusal. The last reaches the confirmation question and
    // answers No.
    const Case cases[] = {
        {"supplier: nothing paid while owing", SettlementSide::Supplier, 0, 0, "付款金额不能为负数！"},
        {"supplier: nothing paid on one receipt", SettlementSide::Supplier, 1, 0, "付款金额不能为负数！"},
        {"customer: a negative receipt", SettlementSide::Customer, 0, -5, "收款金额不能为负数！"},
        {"confirmation answered No", SettlementSide::Customer, 2, 40, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        side = c.side;
        openThreeDocuments();
        const QStringList before = snapshotAllTables();
        ui->clearShown();
        // A No is queued only for the case that gets as far as the question. The refusals show
        // their message without asking anything.
        if (c.message.isEmpty())
            ui->answerNo();
        // Zero means no document, so the window settles over all open items.
        open(c.document ? doc(c.document) : QString(), [&](QDialog* d) {
            setAmount(d, Money(c.amount));
            click(d, "btnOK");
            EXPECT_TRUE(d->isVisible());
            // A refusal keeps the typed amount in the box.
            EXPECT_EQ(child<MoneyEdit>(d, "tfkje")->value(), Money(c.amount));
        });
        if (!c.message.isEmpty()) {
            EXPECT_EQ(ui->lastText("info"), c.message);
        }
        // Comparing every table before and after shows that neither a refusal nor a No writes
        // anything.
        EXPECT_EQ(snapshotAllTables(), before);
        EXPECT_EQ(ui->unexpected(), 0);
        // The two document tables are emptied so that the next case's openThreeDocuments starts
        // without this case's documents.
        for (const char* t : {"jxc_jhd", "jxc_lsxsd"})
            db().execSql(QStringLiteral("delete from %1").arg(t));
    }
}

// The amount typed and Enter saves as F5 does, after the same question; so does Enter in the
// note, the last box.
TEST_F(SettlementWindowTest, EnterInTheAmountOrTheNoteSavesAfterTheQuestion)
{
    for (SettlementSide s : {SettlementSide::Supplier, SettlementSide::Customer}) {
        for (const char* box : {"tfkje", "tnote"}) {
            side = s;
            SCOPED_TRACE(std::string(supplier() ? "supplier " : "customer ") + box);
            openThreeDocuments();
            ui->clearShown();
            // Two answers are queued: No for the first key, which saves nothing, and Yes for the
            // second, which saves.
            ui->answerNo();
            ui->answerYes();
            const int result = open({}, [&](QDialog* d) {
                type(d, "tfkje", "250");
                auto* w = child<QWidget>(d, box);
                w->setFocus();
                // Return and the keypad Enter are both tried. Each asks the question, so two
                // questions are counted.
                QTest::keyClick(w, Qt::Key_Return);   // answered No: nothing written
                EXPECT_TRUE(d->isVisible());
                EXPECT_TRUE(payments().isEmpty());
                QTest::keyClick(w, Qt::Key_Enter);
            });
            EXPECT_EQ(result, QDialog::Accepted);
            EXPECT_EQ(ui->texts("question").size(), 2);
            ASSERT_EQ(payments().size(), 1);
            EXPECT_TRUE(payments().value(0).contains("je=250 ")) << payments().value(0).toStdString();
            EXPECT_EQ(ui->unexpected(), 0);
            // The payment tables are emptied too, so the next pass starts with no payment rows.
            for (const char* t : {"jxc_jhd", "jxc_lsxsd", "jxc_ghsfk", "jxc_khfk"})
                db().execSql(QStringLiteral("delete from %1").arg(t));
        }
    }
}

TEST_F(SettlementWindowTest, WithoutSeparateAccountsTheFirstAccountTakesTheMoney)
{
    side = SettlementSide::Customer;
    // With the option off, the account box and its label are hidden and the money goes to the
    // first account.
    OptCashBank = "False";
    ui->answerYes();
    open({}, [&](QDialog* d) {
        EXPECT_TRUE(child<QComboBox>(d, "comYhzh")->isHidden());
        EXPECT_TRUE(child<QLabel>(d, "LYhzh")->isHidden());
        // A zero receipt is accepted and stored as a row with je=0.
        setAmount(d, Money(0));   // a receipt of 0 is a bookkeeping row
        click(d, "btnOK");
    });
    EXPECT_EQ(payments(), QStringList{"KF260315010001 doc= fkje=0 je=0 "});
    // Column 8 of the journal row is the account that took the money.
    EXPECT_EQ(journal().value(0).section(' ', 8, 8), "现金");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SettlementWindowTest, TheMethodAndAccountItemsOpenTheirListsForThisWindow)
{
    QStringList callers;
    open({}, [&](QDialog* d) {
        // Two list handlers are queued, one for the method item and one for the account item. Both
        // report the same caller, "fk".
        ui->onDialog([&](QDialog* list) {
            EXPECT_EQ(list->objectName(), "TF_Fkfs");
            callers << HandoffCaller;
            return int(QDialog::Rejected);
        });
        ui->onDialog([&](QDialog* list) {
            EXPECT_EQ(list->objectName(), "TF_Yhzh");
            callers << HandoffCaller;
            // An account added while its list is open must appear after the list closes, so the
            // combo ends with 5 entries.
            db().execSql("insert into jxc_yhzh (yh_sn,yh_type,yh_name,yh_zje) values ('100009','银行','农行帐号',0)");
            return int(QDialog::Rejected);
        });
        auto* method = child<QComboBox>(d, "comFkfs");
        method->setCurrentIndex(0);
        // The activated signal is emitted by hand, as a user's pick of item 0 would emit it. That
        // pick opens the list.
        Q_EMIT method->activated(0);
        EXPECT_EQ(method->currentIndex(), -1);   // left without a pick: no method
        auto* account = child<QComboBox>(d, "comYhzh");
        account->setCurrentIndex(0);
        Q_EMIT account->activated(0);
        EXPECT_EQ(account->count(), 5);          // filled again, the first account chosen
        EXPECT_EQ(account->currentText(), "现金");
    });
    EXPECT_EQ(callers, (QStringList{"fk", "fk"}));
    // The caller is cleared once the lists close.
    EXPECT_TRUE(HandoffCaller.isEmpty());
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(SettlementWindowTest, TheVoucherPrintsWhatTheWindowShowsBeforeSaving)
{
    CompanyShortName = "东门店";
    db().execSql("update jxc_ghsxx set ghs_tele='123',ghs_address='东路1号' where ghs_sn='100001'");
    QVariantMap vars;
    open({}, [&](QDialog* d) {
        // The preview is queued before F8 and rejected, so printing closes without saving.
        ui->onDialog([&](QDialog*) { return int(QDialog::Rejected); });   // the preview
        setAmount(d, Money::parse("1234.56").value());
        type(d, "tnote", "定金");
        QTest::keyClick(d, Qt::Key_F8);
        // The voucher is built from the window's unsaved values, so it must match what is shown
        // even though nothing is stored.
        vars = voucherPrint(db(), window()->voucher()).variables;
    });
    // The digits of 1234.56 fill the boxes from fen up: 6, 5, 4, 3, 2, 1. The box above the
    // highest digit gets the ￥ sign, and every box beyond it is empty.
    const QVariantMap expected = {
        {"bTitle", "东门店付款单"}, {"djh", "GF260315010001"}, {"fkfs", "现金"}, {"pnote", "定金"},
        {"uname", "张三"}, {"aname", "admin"}, {"ghsName", "普通供货商"}, {"ghsTele", "123"},
        {"ghsAddress", "东路1号"}, {"sf", "壹仟贰佰叁拾肆元伍角陆分"}, {"fen", "6"}, {"jiao", "5"}, {"yuan", "4"},
        {"shi", "3"}, {"bai", "2"}, {"qian", "1"}, {"wan", "￥"}, {"shiwan", ""}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(vars.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    // Two dialogs: the window itself and the preview.
    EXPECT_EQ(ui->texts("dialog").size(), 2);   // the window and the preview
    EXPECT_EQ(count("jxc_ghsfk"), 0);
}

TEST_F(SettlementWindowTest, AccountRowsPrintTheirDocumentOrVoucher)
{
    openThreeDocuments();
    // A return with negative amounts, used to show that its amounts print positive.
    db().execSql("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,th_qk) values "
                 "('CT260302010001','100001','100001','2026-03-02',-30,-20,0)");
    const auto vars = [&](const std::optional<DocumentPrint>& p) {
        EXPECT_TRUE(p.has_value());
        return p ? p->variables : QVariantMap();
    };
    // A ledger row: its own header values; a return's amounts print positive.
    AccountRowPrint ret{"CT260302010001", Supplier, "总仓", "2026-03-02", "退回", "张三", "admin", "", Money(-30),
                        Money(-20)};
    // A ledger row prints from the values in its own struct. Here -30 and -20 print as positive
    // amounts.
    QVariantMap v = vars(accountRowPrint(db(), ret));
    EXPECT_EQ(v.value("yf").toString(), "叁拾元整");
    EXPECT_EQ(v.value("sf").toString(), "贰拾元整");
    EXPECT_EQ(v.value("ckName").toString(), "总仓");
    EXPECT_EQ(v.value("jhDate").toString(), "2026-03-02");
    EXPECT_EQ(v.value("Note").toString(), "退回");
    EXPECT_EQ(v.value("uName").toString(), "张三");
    EXPECT_EQ(v.value("ghsName").toString(), "普通供货商");

    // A payment: the ledger row gives its paid column, the journal row the whole payment.
    AccountRowPrint pay{"GF260315010001", Supplier, "", "2026-03-15", "月结", "张三", "admin", "付款单付款",
                        Money(), Money(150)};
    v = vars(accountRowPrint(db(), pay));
    EXPECT_EQ(v.value("sf").toString(), "壹佰伍拾元整");
    EXPECT_EQ(v.value("fkfs").toString(), "付款单付款");
    EXPECT_EQ(v.value("pnote").toString(), "月结");
    EXPECT_EQ(v.value("bai").toString(), "1");
    // The journal amount replaces the ledger row's paid column, so -200 prints as 200 rather than
    // the 150 held in the row.
    v = vars(journalRowPrint(db(), pay, Money(-200)));
    EXPECT_EQ(v.value("sf").toString(), "贰佰元整");

    // A receipt from the journal: its amounts come from its header.
    AccountRowPrint cj{doc(2), Supplier, "总仓", "2026-03-15", "", "张三", "admin", "", Money(), Money()};
    // A receipt printed from the journal takes its amounts from the stored receipt header, not
    // from the zeroes in the struct.
    v = vars(journalRowPrint(db(), cj, Money(-10)));
    EXPECT_EQ(v.value("yf").toString(), "伍拾元整");
    EXPECT_EQ(v.value("sf").toString(), "壹拾元整");
    cj.number = "CJ269999010001";
    // A number with no stored document gives no print at all.
    EXPECT_FALSE(journalRowPrint(db(), cj, Money()).has_value());
}

TEST_F(SettlementWindowTest, TheSupplierChoiceSelectsTheReceiptAtEveryShowingAndEscLeavesIt)
{
    openThreeDocuments();
    auto* chooser = WindowRegistry::instance().get<SettlementChooser>("TF_WlzwGhs_FK1");
    chooser->setPartner(partner());
    chooser->setDocument(doc(1));
    // Shown twice: rZd is picked and then left with Esc, and the next showing must preselect the
    // receipt option again.
    for (int showing = 0; showing < 2; ++showing) {
        ui->onDialog([&](QDialog* c) {
            EXPECT_EQ(c->windowTitle(), "选择付款方式");
            EXPECT_EQ(child<QRadioButton>(c, "rFk")->text(), "为单据CJ260301010001付款");
            EXPECT_TRUE(child<QRadioButton>(c, "rFk")->isChecked());
            child<QRadioButton>(c, "rZd")->setChecked(true);
            QTest::keyClick(c, Qt::Key_Escape);
            return c->result();
        });
        EXPECT_EQ(execModal(chooser), QDialog::Rejected);
    }
    // After Esc the handoff text still holds the document, and no payment is written.
    EXPECT_EQ(HandoffText, doc(1));
    EXPECT_EQ(count("jxc_ghsfk"), 0);
    EXPECT_EQ(ui->unexpected(), 0);
}

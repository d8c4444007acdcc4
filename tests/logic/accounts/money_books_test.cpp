/*
 * Runs every writer of money in turn against one till shop. After each writer, it checks that
 * every account's stored balance equals its opening plus its journal rows, and that today's
 * balance sheet shows the same figures. The fixture adds a bank account at 500, records each
 * account's balance as its opening, and books a lend line for the loan conversion to consume.
 * Helpers build till payments, back-office sales, settlements, movements and expense entries. Each
 * step also states the cash account's expected balance afterwards.
 */
#include "logic/accounts/cash_journal.h"
#include "logic/accounts/document_deletion.h"
#include "logic/accounts/expenses.h"
#include "logic/accounts/financial_reports.h"
#include "logic/accounts/settlement.h"
#include "logic/base/clock.h"
#include "logic/pos/member_topup.h"
#include "logic/pos/till_cash.h"
#include "logic/pos/till_return.h"
#include "logic/purchasing/purchase_posting.h"
#include "logic/relations/loan_settlement.h"
#include "logic/sales/sale_posting.h"
#include "tillfixture.h"

#include <QHash>
#include <functional>

namespace {

// The extra bank account added in SetUp; expectBooksAgree matches it against the sheet's trimmed
// bank caption.
const QString Bank = QStringLiteral("工商银行");

// Every writer of the cash and bank journal and of the accounts' balances, one after the
// other on one shop: the cash account opens at 0, the bank at 500.
class MoneyBooksTest : public TillTest {
protected:
    // Each account's balance right after SetUp, before any writer runs; later checks add the
    // journal to it.
    QHash<QString, Money> opening;
    // Row id of the lend line inserted in SetUp, which the loan conversion step passes on.
    qint64 loanLine = 0;

    void SetUp() override
    {
        TillTest::SetUp();
        db().execSql("insert into jxc_yhzh (yh_sn,yh_type,yh_name,yh_zje,yh_note) values ('100002','银行',?,500,'')",
                     {Bank});
        // Read after the bank is inserted, so its 500 is part of the openings.
        for (const QVariantMap& r : db().selectRows("select yh_name,yh_zje from jxc_yhzh"))
            opening.insert(r.value("yh_name").toString(), Money::fromVariant(r.value("yh_zje")));
        // Three of G1 lent to the customer on the 10th from the main warehouse.
        db().execSql("insert into jxc_jhgl (gl_djh,g_sn,jh_sl,jh_rq,jh_flag,kh_sn,ck_sn,u_sn,jh_note,a_name) "
                     "values ('JH260310010001',?,3,'2026-03-10','j',?,?,?,'','admin')",
                     {G1, Customer, MainWh, Handler});
        loanLine = db().lastInsertId();
    }

    // A till sale of the lines, paid in the tender with the amounts given.
    void tillSale(const QString& number, const QList<QPair<QString, int>>& lines, TillTender tender, const char* paid,
                  const char* card = "0", const char* voucher = "0", const char* stored = "0")
    {
        // Each line is one unit at its price, so payable is the sum of the prices: two G1 at 15
        // give 30.
        Money payable;
        for (const auto& [goods, price] : lines) {
            saleLine(number, goods, Money(price), Money(1));
            payable += Money(price);
        }
        // A member card is attached when stored value pays, outright or as part of a combined
        // tender, and the shown balance is then read from the member row.
        const bool member = tender == TillTender::StoredValue || !m(stored).isZero();
        TillPayment p;
        p.number = number;
        p.guideSn = Handler;
        p.warehouseSn = MainWh;
        p.memberCard = member ? Card : QString();
        p.payable = payable;
        p.payableText = payable.toString();
        p.tender = tender;
        p.paid = m(paid);
        p.bankCard = m(card);
        p.voucher = m(voucher);
        p.storedValue = m(stored);
        p.balanceShown = member ? money("select hy_zhje from jxc_hyxx where hy_sn=?", {MemberSn}) : Money();
        p.operatorName = QStringLiteral("admin");
        p.now = QDateTime(Today, QTime(10, 0));
        postTillSale(db(), p);
    }
    Sale sale(const QString& number, int price, const char* received, const QString& account)
    {
        saleLine(number, G1, Money(price), Money(1));
        // A back-office sale of one G1 at the price, with the given amount received into the
        // account and any shortfall left owed.
        return {number, Customer, MainWh, Handler, Today, Money(price), m(received), ShortfallChoice::Owed, Today,
                "张三", "普通客户", "主仓库", account, {}, {}, "admin"};
    }
    Settlement settlement(SettlementSide side, const QString& number, const QString& document, int amount,
                          const QString& account)
    {
        Settlement s;
        s.side = side;
        s.partnerSn = side == SettlementSide::Supplier ? Supplier : Customer;
        s.document = document;
        s.number = number;
        s.date = Today;
        s.amount = Money(amount);
        s.handlerSn = Handler;
        s.handlerName = QStringLiteral("张三");
        s.method = QStringLiteral("现金");
        s.accountName = account;
        s.operatorName = QStringLiteral("admin");
        return s;
    }
    CashMovement movement(const QString& account, int amount) { return {account, Money(amount), "张三", {}, "admin"}; }
    ExpenseEntry entry(EntryKind kind, int amount, const QString& account)
    {
        // Income entries are named 租金 and expenses 水电.
        return {kind, kind == EntryKind::Income ? "租金" : "水电", Money(amount), Handler, "张三", account, {}, "admin"};
    }

    // Every account's balance is its opening amount and its journal; today's balance sheet
    // shows each account at its balance, opening amount included: the cash (103) is the
    // cash account's, each bank row (104NN) its account's.
    void expectBooksAgree()
    {
        QHash<QString, Money> sheet;
        for (const StatementRow& row : balanceSheetRows(db(), Today)) {
            // Code 103 is the cash row. Only detail codes longer than 104 are bank accounts, keyed
            // by their caption with the indent trimmed.
            if (row.code == QLatin1String("103"))
                sheet.insert(CashAccountName, row.amount);
            else if (row.code.startsWith(QLatin1String("104")) && row.code.size() > 3)
                sheet.insert(row.caption.trimmed(), row.amount);
        }
        EXPECT_EQ(sheet.value(CashAccountName), cash());
        for (const QVariantMap& r :
             db().selectRows("select yh_name,yh_zje,(select total(xj_je) from jxc_xjyh where xj_kmmc=yh_name) "
                             "as journal from jxc_yhzh")) {
            const QString name = r.value("yh_name").toString();
            const Money balance = Money::fromVariant(r.value("yh_zje"));
            // total() yields 0 for an account with no journal rows, so an untouched account must
            // still equal its opening.
            EXPECT_EQ(balance, opening.value(name) + Money::fromVariant(r.value("journal"))) << name.toStdString();
            // An account at zero may have no sheet row, so it is compared only when it is nonzero
            // or present.
            if (!balance.isZero() || sheet.contains(name))
                EXPECT_EQ(sheet.value(name), balance) << name.toStdString();
        }
    }
};

} // namespace

TEST_F(MoneyBooksTest, EveryAccountIsItsOpeningAndItsJournalAfterEveryWriter)
{
    // cashAfter starts from 0. The cash sale adds 15 (20 tendered, 5 change), stored value adds
    // nothing, and card and voucher add 15 and 9. The combined sale adds 5 + 10 + 5 = 20 without
    // its stored part. The return refunds 15 and the top-up adds 100, while till cash in and out
    // leave the balance at 144.
    const struct {
        const char* writer;
        std::function<void()> write;
        const char* cashAfter;   // the cash account afterwards
    } writers[] = {
        {"till sale in cash, change given",
         [&] { tillSale("XS260315010001", {{G1, 15}}, TillTender::Cash, "20"); }, "15"},
        {"till sale from stored value",
         [&] { tillSale("XS260315010002", {{G2, 9}}, TillTender::StoredValue, "9"); }, "15"},
        {"till sale by bank card", [&] { tillSale("XS260315010003", {{G1, 15}}, TillTender::BankCard, "15"); },
         "30"},
        {"till sale by voucher", [&] { tillSale("XS260315010004", {{G2, 9}}, TillTender::Voucher, "9"); }, "39"},
        {"till sale combined: cash, card, voucher and stored value",
         [&] { tillSale("XS260315010005", {{G1, 15}, {G1, 15}}, TillTender::Combined, "5", "10", "5", "10"); },
         "59"},
        {"till return refunded in cash",
         [&] {
             const QString number = nextTillReturnNumber(db());
             const TillReturnSale s = findTillSaleForReturn(db(), "XS260315010001").value();
             addTillReturnGoods(db(), number, s, G1, "admin");
             postTillReturn(db(), {number, s, Money(15), "admin", QDateTime(Today, QTime(11, 0))});
         },
         "44"},
        {"member top-up", [&] { topUpMembers(db(), {MemberSn}, Money(100)); }, "144"},
        {"till cash in and out",
         [&] {
             recordCash(db(), {nextCashNumber(db(), CashKind::In), CashKind::In, Money(200), "admin", Clock::now()});
             recordCash(db(), {nextCashNumber(db(), CashKind::Out), CashKind::Out, Money(50), "admin", Clock::now()});
         },
         "144"},
        {"back-office cash out",
         [&] {
             recordCash(db(), {nextCashNumber(db(), CashKind::Out), CashKind::Out, Money(30), "小李", Clock::now()});
         },
         "144"},
        {"sale with money received into the bank",
         [&] { postSale(db(), sale("XS260315030001", 30, "20", Bank)); }, "144"},
        {"receipt with money paid from cash",
         [&] {
             // A receipt of 50 paying 30 from cash takes cash from 144 to 114; the supplier
             // payment after it comes from the bank and leaves cash unchanged.
             receiptLine("CJ260315030001", G2, Money(5), Money(10));
             postPurchaseReceipt(db(), {"CJ260315030001", Supplier, MainWh, Handler, Today, Money(50), Money(30),
                                        ShortfallChoice::Owed, "张三", "默认供货商", "主仓库", Cash, {}, {}, "admin"});
         },
         "114"},
        {"supplier payment from the bank",
         [&] {
             postSettlement(db(), settlement(SettlementSide::Supplier, "GF260315010001", "CJ260315030001", 20, Bank));
         },
         "114"},
        {"customer receipt into cash",
         [&] {
             // A receipt of 10 into cash lifts it to 124. The transfer then moves 10 to the bank
             // (114), and the pay-out of 5 and the expense of 12 bring it to 97.
             postSettlement(db(), settlement(SettlementSide::Customer, "KF260315010001", "XS260315030001", 10, Cash));
         },
         "124"},
        {"transfer from cash to the bank",
         [&] { transferCash(db(), {Cash, Bank, Money(10), "张三", {}, "admin"}); }, "114"},
        {"pay-in", [&] { payIn(db(), movement(Bank, 25)); }, "114"},
        {"pay-out", [&] { payOut(db(), movement(Cash, 5)); }, "109"},
        {"expense", [&] { postExpenseEntry(db(), entry(EntryKind::Expense, 12, Cash)); }, "97"},
        {"income", [&] { postExpenseEntry(db(), entry(EntryKind::Income, 8, Bank)); }, "97"},
        {"loan conversion",
         [&] {
             // Converting the lent goods with 20 received into cash takes the balance from 97 to
             // 117.
             postLoanConversion(db(), {loanLine, "XS260315040001", Customer, Handler, Today, {}, Money(12), Money(20),
                                       Cash, "admin"});
         },
         "117"},
        {"deletion with a reason",
         [&] {
             // A cash sale of 40 followed by its deletion nets to zero, so cash stays at 117.
             postSale(db(), sale("XS260315030002", 40, "40", Cash));
             ASSERT_TRUE(deleteDocumentWithReason(db(), {"XS260315030002", "录错了", "admin"}).done());
         },
         "117"},
    };
    // The journal starts empty, so every journal row checked later was written by these steps.
    ASSERT_EQ(count("jxc_xjyh"), 0);
    for (const auto& w : writers) {
        SCOPED_TRACE(w.writer);
        w.write();
        EXPECT_EQ(cash().toString(), w.cashAfter);
        expectBooksAgree();
    }
    // The stored-value sale moved no money: it has no journal row.
    EXPECT_EQ(count("jxc_xjyh", "gl_djh='XS260315010002'"), 0);
}

/*
 * Books supplier payments and customer receipts against a partner's open documents, all inside one
 * transaction. postSettlement is the entry point. It refuses a number that is already stored and
 * runs checkSettlement, which builds on settlementOwed and settlementAmountRefused. It then
 * derives the kind from the amount and the shortfall choice. With no document named it hands off
 * to postAutomatic, otherwise to postOneDocument, and it writes the log line last. Both posting
 * paths move the partner balance, book the journal, credit or close documents and add allocation
 * and payment rows, filling the SettlementResult as they go. documentColumns and
 * settlementSideInfo supply the table and column names for each side, so one code path serves
 * both.
 */
#include "logic/accounts/settlement.h"

#include "logic/accounts/bank_accounts.h"
#include "logic/base/clock.h"
#include "logic/core/books.h"
#include "logic/core/codes.h"
#include "logic/core/oplog.h"

#include <algorithm>

namespace {

bool isSupplier(SettlementSide side)
{
    return side == SettlementSide::Supplier;
}

// The words that differ in the texts of the two sides.
QString moneyWord(SettlementSide side)
{
    return isSupplier(side) ? QStringLiteral("付款") : QStringLiteral("收款");
}

// The document table of a side with its columns.
struct DocumentColumns {
    // Each field holds a column name of that side's document table. It is spliced into SQL text
    // through col, never bound as a value.
    const char* table;
    const char* number;
    const char* payable;
    const char* paid;
    const char* discount;
    const char* note;
    const char* partner;
};
// Both instances are function statics, so the returned reference stays valid after the call. Any
// side other than Supplier gets the sales table.
const DocumentColumns& documentColumns(SettlementSide side)
{
    static const DocumentColumns receipt{"jxc_jhd", "j_sn", "j_yfje", "j_sfje", "j_yhje", "j_note", "ghs_sn"};
    static const DocumentColumns sale{"jxc_lsxsd", "gl_djh", "ls_yfje", "ls_sfje", "ls_yhje", "ls_note", "kh_sn"};
    return isSupplier(side) ? receipt : sale;
}

// Every caller here passes a name taken from documentColumns or settlementSideInfo, so only names
// fixed in code reach the SQL text built with arg.
QString col(const char* name)
{
    return QLatin1String(name);
}

// One open document of the partner, with its paid amount and note as stored.
struct OpenDocument {
    QString number;
    Money outstanding;
    Money paid;
    QString note;
};

// The partner's documents that still owe money, in the order of the open-items list.
// Only documents with an outstanding amount above 0 take money: one that was overpaid
// must not see its paid amount lowered by a payment. Each is credited at most once, so its
// paid amount and note read here are those it has when it is credited.
std::vector<OpenDocument> openDocuments(Database& db, SettlementSide side, const QString& partnerSn)
{
    const DocumentColumns& c = documentColumns(side);
    // The placeholders are %1 number, %2 payable, %3 paid, %4 table, %5 partner and %6 note. The
    // outstanding amount is rounded to four decimals, as in openItemsStatement. The substr test
    // keeps only numbers whose first two characters are the side's document prefix, and ordering
    // by number gives the order the allocation walks.
    const QString sql = QStringLiteral("select %1,round(%2-%3,4),%3,%6 from %4 where %5=? and substr(%1,1,2)=? and "
                                       "round(%2-%3,4)>0 order by %1")
                            .arg(col(c.number), col(c.payable), col(c.paid), col(c.table), col(c.partner),
                                 col(c.note));
    // Binds the partner code and the two-letter prefix, for example "CJ" on the supplier side.
    const QList<QVariantList> rows = db.queryRows(sql, {partnerSn, col(settlementSideInfo(side).documentPrefix)});
    std::vector<OpenDocument> out;
    out.reserve(size_t(rows.size()));
    for (const QVariantList& r : rows)
        out.push_back({r.at(0).toString(), Money::fromVariant(r.at(1)), Money::fromVariant(r.at(2)), r.at(3).toString()});
    return out;
}

// The document's paid amount and note as stored now.
struct StoredDocument {
    Money paid;
    QString note;
    QString date;          // j_jhrq (supplier)
    QString warehouseSn;   // ck_sn (supplier)
};
// Reads the document as it is before this posting writes anything. postOneDocument adds to these
// paid and note values. The date and warehouse are used only on the supplier side. A missing
// number throws DbError, which inside postSettlement's transaction leaves nothing written.
StoredDocument storedDocument(Database& db, SettlementSide side, const QString& number)
{
    const DocumentColumns& c = documentColumns(side);
    const QString dateColumn = isSupplier(side) ? QStringLiteral("j_jhrq") : QStringLiteral("ls_xsrq");
    const QVariantList row =
        db.queryRow(QStringLiteral("select %1,%2,%3,ck_sn from %4 where %5=?")
                        .arg(col(c.paid), col(c.note), dateColumn, col(c.table), col(c.number)),
                    {number});
    if (row.isEmpty())
        throw DbError(QStringLiteral("单据") + number + QStringLiteral("不存在！"));
    return {Money::fromVariant(row.value(0)), row.value(1).toString(), row.value(2).toString(),
            row.value(3).toString()};
}

// What a credited document's note gains before the amount: date + ":" + number + "付款".
QString notePrefix(const Settlement& s)
{
    // Built once per settlement and reused by extendedNote for every document it credits.
    return s.date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(':') + s.number + moneyWord(s.side);
}

// The note a credited document gets: its note + date + ":" + number + "付款" + amount + "元"
// (the prefix made once per settlement, which may credit hundreds of documents).
QString extendedNote(const QString& prefix, const QString& note, Money credited)
{
    // The new text is appended to the stored note, so the texts of earlier settlements stay in
    // front of it.
    return note + prefix + credited.toString() + QStringLiteral("元");
}

// Raises the document's paid amount by `credited` and stores its note.
void creditDocument(Database& db, SettlementSide side, const QString& number, Money credited, const QString& note)
{
    // coalesce counts a NULL paid amount as 0, so the addition never leaves the column NULL.
    const auto statement = [](SettlementSide side) {
        const DocumentColumns& c = documentColumns(side);
        return QStringLiteral("update %1 set %2=coalesce(%2,0)+?,%3=? where %4=?")
            .arg(col(c.table), col(c.paid), col(c.note), col(c.number));
    };
    // Each side's statement is built once, on the first call, and reused afterwards.
    static const QString supplier = statement(SettlementSide::Supplier);
    static const QString customer = statement(SettlementSide::Customer);
    db.execSql(isSupplier(side) ? supplier : customer, {credited.toVariant(), textValue(note), number});
}

// Closes the document: paid and payable both become the paid amount, the discount is set
// to what was written off.
void closeDocument(Database& db, SettlementSide side, const QString& number, Money paid, Money writtenOff,
                   const QString& note)
{
    const DocumentColumns& c = documentColumns(side);
    // Setting payable equal to paid leaves an outstanding amount of 0. The discount column is
    // overwritten with the written-off part, not added to.
    db.execSql(QStringLiteral("update %1 set %2=?,%3=?,%4=?,%5=? where %6=?")
                   .arg(col(c.table), col(c.paid), col(c.payable), col(c.discount), col(c.note), col(c.number)),
               {paid.toVariant(), paid.toVariant(), writtenOff.toVariant(), textValue(note), number});
}

void addAllocationRow(Database& db, const QString& paymentNumber, const QString& document, Money amount)
{
    // Every allocation row written here has type 1. It links the payment number to the document
    // and the credited amount.
    db.execSql(QStringLiteral("insert into jxc_fkmx (fk_sn,gl_djh,fk_je,fk_lx) values (?,?,?,1)"),
               {paymentNumber, document, amount.toVariant()});
}

struct PaymentRow {
    QString number;
    QString document;        // gl_djh
    Money unallocated;       // gf_fkje
    Money total;             // gf_je
    QString note;
};
// Column names are formed from paymentPrefix, for example gf_sn and gf_fkrq. The stored date is
// Clock::todayText(), not the settlement date. fkje takes the unallocated part and je the total.
void addPaymentRow(Database& db, const Settlement& s, const PaymentRow& row)
{
    const SettlementSideInfo& i = settlementSideInfo(s.side);
    const QString x = col(i.paymentPrefix);
    db.execSql(QStringLiteral("insert into %1 (%2_sn,%2_fkrq,%2_fkfs,%2_fkje,%2_note,%2_je,u_sn,a_name,%3,gl_djh) "
                              "values (?,?,?,?,?,?,?,?,?,?)")
                   .arg(col(i.paymentTable), x, col(i.partnerColumn)),
               {row.number, Clock::todayText(), textValue(s.method), row.unallocated.toVariant(), textValue(row.note),
                row.total.toVariant(), textValue(s.handlerSn), textValue(s.operatorName), textValue(s.partnerSn),
                textValue(row.document)});
}

// The partner balance moves by the money: the supplier's ghs_lwje up, the customer's kh_lwje down.
void movePartnerBalance(Database& db, SettlementSide side, const QString& partnerSn, Money amount)
{
    // settlementOwed reads the supplier's owed amount as -ghs_lwje, so raising ghs_lwje lowers
    // what is owed. For example, ghs_lwje -200 (O=200) with a payment of 150 becomes -50 (O=50).
    if (isSupplier(side))
        addSupplierBalance(db, partnerSn, amount, false);
    else
        addCustomerBalance(db, partnerSn, -amount, false);
}

// The journal row and the account's balance: money out of the account for a payment,
// into it for a receipt.
void bookMoney(Database& db, const Settlement& s, const QString& warehouseName)
{
    // The signed amount takes money out of the account for a supplier payment and puts it in for a
    // customer receipt.
    const bool supplier = isSupplier(s.side);
    bookCashBank(db, {s.date.toString(QStringLiteral("yyyy-MM-dd")), s.number,
                      supplier ? QStringLiteral("付款单付款") : QStringLiteral("收款单收款"),
                      supplier ? -s.amount : s.amount, s.handlerName, s.partnerName, s.partnerSn, warehouseName,
                      s.accountName, s.note, s.operatorName});
}

void writeSettlementLog(Database& db, const Settlement& s)
{
    // Writes one log line per posting, holding the number and the whole amount P.
    writeLog(db,
             (isSupplier(s.side) ? QStringLiteral("供货商付款单") : QStringLiteral("客户付款单")) + s.number +
                 QStringLiteral("，付款金额：") + s.amount.toString() + QStringLiteral("元"),
             s.operatorName);
}

// P >= O gives Full whatever the choice. Otherwise the choice decides, and None falls to Owed
// through the default. Example: O=200, P=150 with Discount gives Discount, and P=200 gives Full.
SettlementKind settlementKindOf(const Settlement& s, Money owed)
{
    if (s.amount >= owed)
        return SettlementKind::Full;
    switch (s.choice) {
    case ShortfallChoice::Discount:
        return SettlementKind::Discount;
    case ShortfallChoice::Prepayment:
        return SettlementKind::Prepayment;
    default:
        return SettlementKind::Owed;
    }
}

void postAutomatic(Database& db, const Settlement& s, SettlementResult& out)
{
    const Money p = s.amount;
    const Money o = out.owed;
    // Discount arises only when P < O, so on this path the written-off total is O-P.
    const bool writeOff = out.kind == SettlementKind::Discount;

    // 1. Partner balance: a write-off settles the whole debt.
    movePartnerBalance(db, s.side, s.partnerSn, writeOff ? o : p);
    // 2., 3. Journal and account. The customer's automatic receipt names no warehouse.
    bookMoney(db, s, isSupplier(s.side) ? s.warehouseName : QString());

    // 4. Allocation over the open documents, oldest first.
    const QString prefix = notePrefix(s);
    // The part of P still to be allocated. What is left after the loop stays on the payment row as
    // a prepayment.
    Money rest = p;
    // Set when at least one open document came back. Without one, the payment row keeps all of P
    // and gets no note.
    bool visited = false;
    // When the partner owes nothing or is in credit (O <= 0), no document is touched and all of P
    // stays unallocated.
    if (o > Money()) {
        if (writeOff && !isSupplier(s.side)) {
            // The written-off part is taken from the profit of the settlement day.
            const QString day = s.date.toString(QStringLiteral("yyyy-MM-dd"));
            ensureDailyAnalysisRow(db, day);
            DailyTotalsDelta d;
            // P < O here, so the delta is negative. For example, O=200 and P=150 take 50 off that
            // day's sales profit.
            d.salesProfit = p - o;
            addDailyTotals(db, day, d);
        }
        // Documents are taken in number order, as openDocuments returns them.
        for (const OpenDocument& doc : openDocuments(db, s.side, s.partnerSn)) {
            visited = true;
            // A document takes at most its outstanding amount and at most what is left of P.
            const Money a = std::min(rest, doc.outstanding);
            // A write-off visits and closes every open document, even after P is used up. Example:
            // rest 150 with documents of 100, 80 and 40. The first gets a=100 and w=0, the second
            // a=50 and w=30, and the third a=0 and w=40. A document with a=0 keeps its note and
            // gets no allocation row.
            if (writeOff) {
                const Money w = doc.outstanding - a;
                const QString note = a > Money() ? extendedNote(prefix, doc.note, a) : doc.note;
                closeDocument(db, s.side, doc.number, doc.paid + a, w, note);
                if (a > Money())
                    addAllocationRow(db, s.number, doc.number, a);
                out.allocations.push_back({doc.number, a, w});
                rest = std::max(rest - a, Money());
            } else {
                // Without a write-off the loop stops once P is used up, and later documents stay
                // as they are. If the documents owe less than P, for example 100+80 against 300,
                // rest ends at 120 and becomes the unallocated part.
                creditDocument(db, s.side, doc.number, a, extendedNote(prefix, doc.note, a));
                addAllocationRow(db, s.number, doc.number, a);
                out.allocations.push_back({doc.number, a, {}});
                rest -= a;
                if (rest <= Money()) {
                    rest = Money();
                    break;
                }
            }
        }
    }

    // 5. The payment row: the rest stays unallocated.
    out.unallocated = visited ? rest : p;
    // The total is always P, whatever was allocated.
    out.total = p;
    const QString note = visited ? (isSupplier(s.side) ? QStringLiteral("采购单合计付款") : QStringLiteral("销售单合计收款")) +
                                       p.toString() + QStringLiteral("元")
                                 : QString();
    // The automatic payment row names no document.
    addPaymentRow(db, s, {s.number, QString(), out.unallocated, out.total, note});
}

void postOneDocument(Database& db, const Settlement& s, SettlementResult& out)
{
    const Money p = s.amount;
    const Money o = out.owed;
    const QString& d = s.document;
    const bool supplier = isSupplier(s.side);
    // Read before any write, so the paid amount and note are the pre-settlement values.
    const StoredDocument stored = storedDocument(db, s.side, d);

    // 1. A purchase written off lowers the purchase totals of its day and warehouse.
    if (supplier && out.kind == SettlementKind::Discount) {
        // The written-off part lowers the purchase totals. For example, O=200 and P=150 give w=50.
        // left(7) takes the year-month part of a yyyy-MM-dd date as the month key.
        const Money w = o - p;
        ensureDailyAnalysisRow(db, stored.date);
        DailyTotalsDelta day;
        day.purchaseAmount = -w;
        addDailyTotals(db, stored.date, day);
        const QString month = stored.date.left(7);
        ensureMonthlyStockSnapshot(db, month);
        MonthlyTotalsDelta m;
        m.stockValue = -w;
        m.purchaseAmount = -w;
        addMonthlyTotals(db, month, stored.warehouseSn, m);
    }
    // 2. Partner balance; a write-off settles the whole debt. With a prepayment the balance
    // moves by P alone: the prepayment raised it when it was paid.
    movePartnerBalance(db, s.side, s.partnerSn, out.kind == SettlementKind::Discount ? o : p);
    // 3. Journal and account.
    bookMoney(db, s, s.warehouseName);

    // 4. The document.
    const Money c = (out.kind == SettlementKind::Full || out.kind == SettlementKind::Prepayment) ? o : p;
    // c is O for Full and Prepayment and P for Owed and Discount. With Full and P > O only O
    // reaches the document, and the excess becomes the unallocated part below.
    const QString docNote = extendedNote(notePrefix(s), stored.note, c);
    // The write-off closes the document at paid+P with a discount of O-P. The other kinds only
    // raise its paid amount by c.
    if (out.kind == SettlementKind::Discount)
        closeDocument(db, s.side, d, stored.paid + c, o - p, docNote);
    else
        creditDocument(db, s.side, d, c, docNote);
    out.allocations.push_back({d, c, out.kind == SettlementKind::Discount ? o - p : Money()});
    // 5. Allocation row.
    addAllocationRow(db, s.number, d, c);

    // 6. The payment row.
    const QString what = (supplier ? QStringLiteral("为采购单") : QStringLiteral("为销售单")) + d + moneyWord(s.side);
    // Full with O=200 and P=250 leaves 50 unallocated and a total of 250. Prepayment records the
    // total as O and leaves unallocated as constructed. Owed and Discount record P.
    switch (out.kind) {
    case SettlementKind::Full:
        out.unallocated = p - o;
        out.total = p;
        break;
    case SettlementKind::Prepayment:
        out.total = o;
        break;
    default:
        out.total = p;
        break;
    }
    // The amount written in the row's note follows the same split as c: P for Owed and Discount, O
    // for Full and Prepayment.
    const Money inNote = out.kind == SettlementKind::Owed || out.kind == SettlementKind::Discount ? p : o;
    addPaymentRow(db, s, {s.number, d, out.unallocated, out.total, what + inNote.toString() + QStringLiteral("元")});

    // 7. The part taken from the prepayment: a bookkeeping row of its own number, with a
    // negative unallocated part.
    if (out.kind == SettlementKind::Prepayment) {
        const SettlementSideInfo& i = settlementSideInfo(s.side);
        // The second row gets a number of its own from the payment table, not the settlement's
        // number.
        out.prepaymentNumber = nextDocumentNumber(db, col(i.paymentTable), col(i.paymentColumn), col(i.numberPrefix));
        // With P=150 and O=200 the row's unallocated part is -50. The note shows 50 on the
        // supplier side and -50 on the customer side.
        const Money shown = supplier ? o - p : p - o;
        addPaymentRow(db, s,
                      {out.prepaymentNumber, d, p - o, Money(),
                       d + QStringLiteral("从预付款中支付") + shown.toString() + QStringLiteral("元")});
    }
}

} // namespace

// One static instance per side. Any side other than Supplier gets the customer names.
const SettlementSideInfo& settlementSideInfo(SettlementSide side)
{
    static const SettlementSideInfo supplier{"jxc_ghsfk", "gf_sn", "gf", "GF", "ghs_sn", "CJ"};
    static const SettlementSideInfo customer{"jxc_khfk", "kf_sn", "kf", "KF", "kh_sn", "XS"};
    return isSupplier(side) ? supplier : customer;
}

Money settlementOwed(Database& db, SettlementSide side, const QString& partnerSn, const QString& document)
{
    // With a document named, the partner condition in the query means another partner's document
    // yields no value, which checkSettlement then reports as NoOpenDocument.
    if (!document.isEmpty()) {
        const DocumentColumns& c = documentColumns(side);
        return Money::fromVariant(
            db.queryValue(QStringLiteral("select %1-%2 from %3 where %4=? and %5=?")
                              .arg(col(c.payable), col(c.paid), col(c.table), col(c.number), col(c.partner)),
                          {document, partnerSn}));
    }
    // The supplier balance is negated, so a negative ghs_lwje means money is owed to the supplier.
    if (isSupplier(side))
        return -Money::fromVariant(db.queryValue(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn=?"),
                                                 {partnerSn}));
    return Money::fromVariant(db.queryValue(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn=?"), {partnerSn}));
}

bool automaticWriteOffAllowed(Database& db, SettlementSide side, const QString& partnerSn)
{
    // union all with limit 1 stops at the first return or payment row found, from either table.
    if (isSupplier(side))
        return !db.exists(QStringLiteral("select 1 from jxc_thd where ghs_sn=? union all "
                                         "select 1 from jxc_ghsfk where ghs_sn=? limit 1"),
                          {partnerSn, partnerSn});
    return !db.exists(QStringLiteral("select 1 from jxc_xsthd where kh_sn=? union all "
                                     "select 1 from jxc_khfk where kh_sn=? limit 1"),
                      {partnerSn, partnerSn});
}

QString settlementCheckMessage(SettlementSide side, SettlementCheck check)
{
    // Ok and ChoiceNeeded fall to the default and get an empty text.
    switch (check) {
    case SettlementCheck::AmountRefused:
        return isSupplier(side) ? QStringLiteral("付款金额不能为负数！") : QStringLiteral("收款金额不能为负数！");
    case SettlementCheck::ChoiceNotOffered:
        return QStringLiteral("差额处理选项不可用！");
    case SettlementCheck::NoOpenDocument:
        return QStringLiteral("该单据没有欠款，不能") + moneyWord(side) + QStringLiteral("！");
    default:
        return {};
    }
}

bool settlementAmountRefused(SettlementSide side, bool oneDocument, Money amount, Money owed)
{
    // The rules per side: a customer is refused only for P < 0, and a supplier with one document
    // for P <= 0. A supplier in automatic mode is refused for P <= 0 only while O > 0, so P=0 with
    // O=0 passes.
    if (!isSupplier(side))
        return amount < Money();
    if (oneDocument)
        return amount <= Money();
    return amount <= Money() && owed > Money();
}

SettlementCheck checkSettlement(Database& db, const Settlement& s)
{
    const bool oneDocument = !s.document.isEmpty();
    const Money owed = settlementOwed(db, s.side, s.partnerSn, s.document);
    // Checked first, so a document that owes nothing is refused before the amount is looked at.
    if (oneDocument && owed <= Money())
        return SettlementCheck::NoOpenDocument;
    if (settlementAmountRefused(s.side, oneDocument, s.amount, owed))
        return SettlementCheck::AmountRefused;
    // Once P covers O, the shortfall choice is ignored.
    if (s.amount >= owed)
        return SettlementCheck::Ok;
    switch (s.choice) {
    case ShortfallChoice::None:
        return SettlementCheck::ChoiceNeeded;
    case ShortfallChoice::Prepayment:
        // Taking the difference from the prepayment is offered only with one document.
        return oneDocument ? SettlementCheck::Ok : SettlementCheck::ChoiceNotOffered;
    case ShortfallChoice::Discount:
        // A write-off on one document is always offered. In automatic mode it needs
        // automaticWriteOffAllowed.
        return oneDocument || automaticWriteOffAllowed(db, s.side, s.partnerSn) ? SettlementCheck::Ok
                                                                                : SettlementCheck::ChoiceNotOffered;
    case ShortfallChoice::Owed:
        return SettlementCheck::Ok;
    }
    // Reached only by a choice value outside the listed cases.
    return SettlementCheck::Ok;
}

SettlementResult postSettlement(Database& db, const Settlement& s)
{
    // Every write below happens before commit, so a throw anywhere leaves nothing written.
    Transaction tx(db);
    const SettlementSideInfo& i = settlementSideInfo(s.side);
    // The stored-number test comes before the checks, so a second posting of the same number is
    // refused whatever its amounts.
    refuseSecondPosting(db, i.paymentTable, i.paymentColumn, s.number);
    const SettlementCheck check = checkSettlement(db, s);
    if (check == SettlementCheck::ChoiceNeeded)
        throw ValueError(QStringLiteral("请选择差额处理方式！"));
    if (check != SettlementCheck::Ok)
        throw ValueError(settlementCheckMessage(s.side, check));

    SettlementResult out;
    out.number = s.number;
    // O is read again inside the transaction because checkSettlement does not return it. The kind
    // and both posting paths use this value.
    out.owed = settlementOwed(db, s.side, s.partnerSn, s.document);
    out.kind = settlementKindOf(s, out.owed);
    if (s.document.isEmpty())
        postAutomatic(db, s, out);
    else
        postOneDocument(db, s, out);
    // The log line is written inside the transaction, so it is stored only with the posting.
    writeSettlementLog(db, s);
    tx.commit();
    return out;
}

// Three sources are joined by union all: documents, returns and payment rows. For a payment row, a
// negative fkje shows as payable and a positive one as paid, and wfje is -fkje. So an unallocated
// 50 lists as a credit of -50, and the -50 row of a prepayment lists as 50 owed. The wfje<>0
// filter drops settled items.
QString openItemsStatement(SettlementSide side)
{
    // Amounts are rounded to the four decimals they are stored with, so that the
    // difference of two stored reals is never a ghost of 0.00000001.
    if (isSupplier(side))
        return QStringLiteral(
            "select * from ("
            "select a.j_sn as djh,a.ghs_sn,a.j_yfje as yfje,a.j_sfje as sfje,round(a.j_yfje-a.j_sfje,4) as wfje,"
            "a.j_yhje as yhje,b.ghs_name,a.j_note as dnote from jxc_jhd a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn "
            "where a.ghs_sn=? "
            "union all "
            "select a.gl_djh,a.ghs_sn,a.th_yfje,a.th_sfje,round(a.th_yfje-a.th_sfje,4),0,b.ghs_name,a.th_note "
            "from jxc_thd a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn where a.ghs_sn=? "
            "union all "
            "select a.gf_sn,a.ghs_sn,case when a.gf_fkje<0 then -1*a.gf_fkje else 0 end,"
            "case when a.gf_fkje>0 then a.gf_fkje else 0 end,round(-1*a.gf_fkje,4),0,b.ghs_name,a.gf_note "
            "from jxc_ghsfk a join jxc_ghsxx b on a.ghs_sn=b.ghs_sn where a.ghs_sn=?"
            ") where wfje<>0 order by djh");
    // The customer side mirrors the supplier side, using sales, sales returns and receipt rows.
    return QStringLiteral(
        "select * from ("
        "select a.gl_djh as djh,a.kh_sn,a.ls_yfje as yfje,a.ls_sfje as sfje,round(a.ls_yfje-a.ls_sfje,4) as wfje,"
        "a.ls_yhje as yhje,b.kh_name,a.ls_note as dnote from jxc_lsxsd a join jxc_khxx b on a.kh_sn=b.kh_sn "
        "where a.kh_sn=? "
        "union all "
        "select a.gl_djh,a.kh_sn,a.th_yfje,a.th_sfje,round(a.th_yfje-a.th_sfje,4),0,b.kh_name,a.th_note "
        "from jxc_xsthd a join jxc_khxx b on a.kh_sn=b.kh_sn where a.kh_sn=? "
        "union all "
        "select a.kf_sn,a.kh_sn,case when a.kf_fkje<0 then -1*a.kf_fkje else 0 end,"
        "case when a.kf_fkje>0 then a.kf_fkje else 0 end,round(-1*a.kf_fkje,4),0,b.kh_name,a.kf_note "
        "from jxc_khfk a join jxc_khxx b on a.kh_sn=b.kh_sn where a.kh_sn=?"
        ") where wfje<>0 order by djh");
}

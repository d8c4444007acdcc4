#include "logic/accounts/document_deletion.h"

#include "logic/base/clock.h"
#include "logic/core/books.h"
#include "logic/core/ledger_books.h"
#include "logic/core/oplog.h"
#include "logic/core/textservice.h"
#include "logic/sales/sale_posting.h"

#include <QVariantMap>

namespace {

QString kindOf(const QString& number) { return number.left(2).toUpper(); }

Money moneyOf(const QVariantMap& row, const char* column)
{
    return Money::fromVariant(row.value(QLatin1String(column)));
}
QString textOf(const QVariantMap& row, const char* column) { return row.value(QLatin1String(column)).toString(); }

QVariantMap firstRow(Database& db, const QString& sql, const QString& number)
{
    return db.selectRows(sql, {number}).value(0);
}

// A payment or receipt table and the documents its payments credit; names come only
// from code.
struct PaymentSide {
    bool supplier;
    const char* table;        // jxc_ghsfk
    const char* number;       // gf_sn
    const char* total;        // gf_je
    const char* unallocated;  // gf_fkje
    const char* partner;      // ghs_sn
    const char* docTable;     // jxc_jhd
    const char* docNumber;    // j_sn
    const char* docPaid;      // j_sfje
    const char* docPayable;   // j_yfje
    const char* docDiscount;  // j_yhje
    const char* docNote;      // j_note
    const char* docDate;      // j_jhrq
};

constexpr PaymentSide SupplierPayments{true,     "jxc_ghsfk", "gf_sn",  "gf_je",  "gf_fkje", "ghs_sn", "jxc_jhd",
                                       "j_sn",   "j_sfje",    "j_yfje", "j_yhje", "j_note",  "j_jhrq"};
constexpr PaymentSide CustomerReceipts{false,     "jxc_khfk",  "kf_sn",   "kf_je",   "kf_fkje", "kh_sn", "jxc_lsxsd",
                                       "gl_djh",  "ls_sfje",   "ls_yfje", "ls_yhje", "ls_note", "ls_xsrq"};

// The statement with the side's names put in for the %placeholders.
QString sql(const char* text, const PaymentSide& s)
{
    QString out = QString::fromUtf8(text);
    // Longer names first: "%docNumber" before "%number".
    const std::pair<const char*, const char*> names[] = {
        {"%docDiscount", s.docDiscount}, {"%docPayable", s.docPayable}, {"%docNumber", s.docNumber},
        {"%docTable", s.docTable},       {"%docPaid", s.docPaid},       {"%docNote", s.docNote},
        {"%docDate", s.docDate},         {"%unalloc", s.unallocated},   {"%partner", s.partner},
        {"%number", s.number},           {"%table", s.table},           {"%total", s.total}};
    for (const auto& [key, name] : names)
        out.replace(QLatin1String(key), QLatin1String(name));
    return out;
}

bool hasPaymentOn(Database& db, const PaymentSide& s, const QString& document)
{
    return db.exists(sql("select 1 from %table where ifnull(%total,0)<>0 and gl_djh=?", s), {document})
        || db.exists(QStringLiteral("select 1 from jxc_fkmx where gl_djh=?"), {document});
}

// The checks of every kind; reads only. Fills result.refusal (and ownerDocument).
void check(Database& db, const QString& number, DeletionResult& result)
{
    result.number = number;
    const QString kind = kindOf(number);
    auto refuse = [&](DeletionRefusal r) { result.refusal = r; };
    if (kind == QLatin1String("CJ")) {
        const QVariantMap h = firstRow(db, QStringLiteral("select j_th from jxc_jhd where j_sn=?"), number);
        if (h.isEmpty())
            return refuse(DeletionRefusal::NotFound);
        if (hasPaymentOn(db, SupplierPayments, number))
            return refuse(DeletionRefusal::HasPayment);
        if (bitIsSet(h.value(QStringLiteral("j_th"))))
            return refuse(DeletionRefusal::ReturnedWhole);
    } else if (kind == QLatin1String("CT")) {
        if (!db.exists(QStringLiteral("select 1 from jxc_thd where gl_djh=?"), {number}))
            return refuse(DeletionRefusal::NotFound);
    } else if (kind == QLatin1String("XS")) {
        const QVariantMap h =
            firstRow(db, QStringLiteral("select ls_th,ifnull(pos_rjid,'') as rjid from jxc_lsxsd where gl_djh=?"), number);
        if (h.isEmpty())
            return refuse(DeletionRefusal::NotFound);
        if (hasPaymentOn(db, CustomerReceipts, number))
            return refuse(DeletionRefusal::HasPayment);
        if (bitIsSet(h.value(QStringLiteral("ls_th"))))
            return refuse(DeletionRefusal::ReturnedWhole);
        if (!textOf(h, "rjid").isEmpty()
            || db.exists(QStringLiteral("select 1 from jxc_posxsd where gl_djh=?"), {number}))
            return refuse(DeletionRefusal::FromTill);
    } else if (kind == QLatin1String("XT")) {
        const QVariantMap h = firstRow(
            db, QStringLiteral("select ifnull(pos_rjid,'') as rjid,pos_zffs from jxc_xsthd where gl_djh=?"), number);
        if (h.isEmpty())
            return refuse(DeletionRefusal::NotFound);
        if (!textOf(h, "rjid").isEmpty() || !h.value(QStringLiteral("pos_zffs")).isNull())
            return refuse(DeletionRefusal::FromTill);
    } else if (kind == QLatin1String("GF") || kind == QLatin1String("KF")) {
        const PaymentSide& s = kind == QLatin1String("GF") ? SupplierPayments : CustomerReceipts;
        const QVariantMap row = firstRow(db, sql("select * from %table where %number=?", s), number);
        if (row.isEmpty())
            return refuse(DeletionRefusal::NotFound);
        const QString document = textOf(row, "gl_djh");
        // A bookkeeping row booked to a document that no payment of its own settles is
        // the prepayment row of that document's save: it goes with the document.
        if (moneyOf(row, s.total).isZero() && !document.isEmpty()
            && db.exists(sql("select 1 from %docTable where %docNumber=?", s), {document})
            && !db.exists(sql("select 1 from %table where ifnull(%total,0)<>0 and gl_djh=?", s), {document})) {
            result.ownerDocument = document;
            return refuse(DeletionRefusal::BelongsToDocument);
        }
    } else {
        return refuse(DeletionRefusal::UnknownKind);
    }
}

// Takes every journal row of the number back from its account, then deletes them.
void takeBackJournal(Database& db, const QString& number)
{
    for (const QVariantMap& j :
         db.selectRows(QStringLiteral("select xj_kmmc,xj_je from jxc_xjyh where gl_djh=?"), {number}))
        updateBankBalance(db, textOf(j, "xj_kmmc"), moneyOf(j, "xj_je"), QStringLiteral("cg"));
    db.execSql(QStringLiteral("delete from jxc_xjyh where gl_djh=?"), {number});
}

// The goods lines as their save moved them: the discount-balancing line moves nothing.
std::vector<DocumentLine> goodsLines(Database& db, const LineTable& table, const QString& number)
{
    std::vector<DocumentLine> out;
    for (DocumentLine& l : loadDocumentLines(db, table, number)) {
        if (l.goods != DiscountGoodsSn)
            out.push_back(std::move(l));
    }
    return out;
}

void deleteRows(Database& db, const char* table, const char* column, const QString& number)
{
    db.execSql(QStringLiteral("delete from %1 where %2=?").arg(QLatin1String(table), QLatin1String(column)), {number});
}

// ---------------------------------------------------------------------------
// Receipts, sales and their returns

// A goods document kind as its save booked it, so that one routine takes any of them back.
// Names come only from code.
struct GoodsDocumentKind {
    const char* prefix;          // "CJ"
    const char* header;          // jxc_jhd
    const char* number;          // j_sn
    const LineTable* lines;
    const char* partner;         // ghs_sn
    const char* date;            // j_jhrq
    const char* payable;         // j_yfje: stored negative by a return, as j_sfje
    const char* paid;            // j_sfje
    // The amount the save added to (or took from) the purchase totals: a receipt's payable,
    // a purchase return's refund.
    const char* purchaseAmount;
    const char* discount;        // j_yhje, or nullptr
    // The profit a sale stored (the receivable before discount less the cost), or the profit a
    // customer return gave back (the cost less the amount due); nullptr for purchases.
    const char* profit;
    const char* paymentTable;    // jxc_ghsfk: the bookkeeping rows booked to the document
    const char* prepayment;      // gf_fkje: the prepayment the save used; nullptr for returns
    bool supplier;
    bool sale;                   // sold quantities and the sales totals, at the preset prices
    bool isReturn;               // the header's amounts are stored negative
    int stock;                   // +1 the save added the goods to stock, -1 it took them out
    Money MovementByDay::*movement;
};

constexpr GoodsDocumentKind GoodsDocuments[] = {
    {"CJ", "jxc_jhd", "j_sn", &PurchaseReceiptLines, "ghs_sn", "j_jhrq", "j_yfje", "j_sfje", "j_yfje", "j_yhje",
     nullptr, "jxc_ghsfk", "gf_fkje", true, false, false, +1, &MovementByDay::received},
    {"CT", "jxc_thd", "gl_djh", &PurchaseReturnLines, "ghs_sn", "th_thrq", "th_yfje", "th_sfje", "th_sfje", nullptr,
     nullptr, "jxc_ghsfk", nullptr, true, false, true, -1, &MovementByDay::returnedToSupplier},
    {"XS", "jxc_lsxsd", "gl_djh", &SaleLines, "kh_sn", "ls_xsrq", "ls_yfje", "ls_sfje", "ls_yfje", "ls_yhje", "ls_lr",
     "jxc_khfk", "kf_fkje", false, true, false, -1, &MovementByDay::sold},
    {"XT", "jxc_xsthd", "gl_djh", &CustomerReturnLines, "kh_sn", "th_xsrq", "th_yfje", "th_sfje", "th_yfje", nullptr,
     "th_lr", "jxc_khfk", nullptr, false, true, true, +1, &MovementByDay::returnedByCustomer},
};

const GoodsDocumentKind* goodsDocumentKind(const QString& kind)
{
    for (const GoodsDocumentKind& k : GoodsDocuments) {
        if (kind == QLatin1String(k.prefix))
            return &k;
    }
    return nullptr;
}

// The amount with the sign: -m where sign < 0.
Money withSign(int sign, Money m)
{
    return sign < 0 ? -m : m;
}

// Takes back what the document's save booked, then deletes its rows; returns what the
// partner's running balance moved by.
Money deleteGoodsDocument(Database& db, const GoodsDocumentKind& k, const QString& n)
{
    const auto name = [](const char* column) { return QLatin1String(column); };
    QString columns = QStringLiteral("%1,ck_sn,%2,%3,%4,%5")
                          .arg(name(k.partner), name(k.date), name(k.payable), name(k.paid), name(k.purchaseAmount));
    for (const char* optional : {k.discount, k.profit}) {
        if (optional)
            columns += QLatin1Char(',') + name(optional);
    }
    const QVariantMap h = firstRow(
        db, QStringLiteral("select %1 from %2 where %3=?").arg(columns, name(k.header), name(k.number)), n);
    const QString wh = textOf(h, "ck_sn");
    const QString day = textOf(h, k.date).left(10);
    // A return's amounts are stored negative: positive here, as the return shows them.
    const int stored = k.isReturn ? -1 : 1;
    const Money payable = withSign(stored, moneyOf(h, k.payable));
    const Money paid = withSign(stored, moneyOf(h, k.paid));
    const Money discount = k.discount ? moneyOf(h, k.discount) : Money();

    // The goods go back out of (or into) stock, the sold quantities with them.
    const QString today = Clock::todayText();
    Money lineQuantity;
    for (const DocumentLine& l : goodsLines(db, *k.lines, n)) {
        lineQuantity += l.quantity;
        const Money back = withSign(-k.stock, l.quantity);
        moveStock(db, wh, l.goods, back, k.sale ? -back : Money(), k.sale ? l.presetPrice : l.price);
        GoodsMove g;
        g.goods = l.goods;
        g.stockDelta = back;
        (k.sale ? g.saleCount : g.purchaseCount) = -1;
        moveGoods(db, g);
        if (!l.quantity.isZero()) {
            MovementByDay m;
            m.date = today;
            m.goods = l.goods;
            m.goodsName = l.goodsName;
            m.*k.movement = -l.quantity;
            addMovementByDay(db, m);
        }
    }

    // The save moved the partner's balance by the amount due less the amount paid: a receipt
    // and a customer return lowered it, a purchase return and a sale raised it (a supplier's
    // balance is negative while we owe). The prepayment it used, which its bookkeeping rows
    // record, raised a supplier's balance and lowered a customer's.
    const Money prepaymentUsed =
        k.prepayment ? Money::fromVariant(db.queryValue(QStringLiteral("select sum(%1) from %2 where gl_djh=?")
                                                            .arg(name(k.prepayment), name(k.paymentTable)),
                                                        {n}))
                     : Money();
    const bool raisedByDue = k.supplier == k.isReturn;
    const Money saved = withSign(raisedByDue ? 1 : -1, payable - paid) + withSign(k.supplier ? 1 : -1, prepaymentUsed);
    const Money balance = -saved;
    if (k.supplier)
        addSupplierBalance(db, textOf(h, k.partner), balance, false);
    else
        addCustomerBalance(db, textOf(h, k.partner), balance, false);

    if (k.sale) {
        // The cost the save added at the preset purchase prices of that day, recovered
        // exactly from the profit it stored.
        const Money cost = payable + discount + withSign(k.stock, moneyOf(h, k.profit));
        addSaleTotals(db, day, wh, withSign(k.stock, lineQuantity), withSign(k.stock, cost),
                      withSign(k.stock, payable));
    } else {
        const Money quantity = withSign(-k.stock, sumLineQuantities(db, *k.lines, n));
        const Money amount = withSign(-k.stock, withSign(stored, moneyOf(h, k.purchaseAmount)));
        ensureDailyAnalysisRow(db, day);
        DailyTotalsDelta daily;
        daily.purchaseQuantity = quantity;
        daily.purchaseAmount = amount;
        addDailyTotals(db, day, daily);
        ensureMonthlyStockSnapshot(db, day.left(7));
        MonthlyTotalsDelta monthly;
        monthly.stockQuantity = quantity;
        // A receipt's payable before a write-off.
        monthly.stockValue = withSign(-k.stock, payable + discount);
        monthly.purchaseQuantity = quantity;
        monthly.purchaseAmount = amount;
        addMonthlyTotals(db, day.left(7), wh, monthly);
    }

    takeBackJournal(db, n);
    deleteRows(db, k.paymentTable, "gl_djh", n);
    deleteRows(db, "jxc_goodslist", "gl_djh", n);
    deleteRows(db, k.lines->table, k.lines->number, n);
    deleteRows(db, k.header, k.number, n);
    return balance;
}

// ---------------------------------------------------------------------------
// Payments and receipts

// Moves the partner's running balance the way a payment's save did not: a supplier
// payment raised ghs_lwje, a customer receipt lowered kh_lwje.
Money takeBackBalance(Database& db, const PaymentSide& s, const QString& partner, Money raisedBy)
{
    if (s.supplier) {
        addSupplierBalance(db, partner, -raisedBy, false);
        return -raisedBy;
    }
    addCustomerBalance(db, partner, raisedBy, false);
    return raisedBy;
}

Money deletePayment(Database& db, const PaymentSide& s, const QString& n, QStringList& alsoDeleted)
{
    const QVariantMap row = firstRow(db, sql("select * from %table where %number=?", s), n);
    const QString partner = textOf(row, s.partner);
    const QString document = textOf(row, "gl_djh");
    const Money total = moneyOf(row, s.total);
    const Money unallocated = moneyOf(row, s.unallocated);

    // The prepayment row of a one-document "yfk" settlement goes with its payment.
    if (total.isZero() && !document.isEmpty()) {
        const QString payment = db.queryScalar(
            sql("select %number from %table where gl_djh=? and ifnull(%total,0)<>0 order by id desc limit 1", s),
            {document});
        if (!payment.isEmpty()) {
            const Money moved = deletePayment(db, s, payment, alsoDeleted);
            alsoDeleted.removeAll(n);
            alsoDeleted.prepend(payment);
            if (!db.exists(sql("select 1 from %table where %number=?", s), {n}))
                return moved;
        }
    }
    // A bookkeeping row (opening amount, prepayment use) moved the balance by its
    // unallocated part alone.
    if (total.isZero()) {
        const Money moved = takeBackBalance(db, s, partner, unallocated);
        takeBackJournal(db, n);
        db.execSql(sql("delete from %table where %number=?", s), {n});
        return moved;
    }

    // The money that changed hands, from the journal (a "yfk" settlement records the
    // document's whole outstanding amount as its total but moves only what was paid).
    const QVariant journal = db.queryValue(QStringLiteral("select sum(xj_je) from jxc_xjyh where gl_djh=?"), {n});
    const Money moneyMoved =
        journal.isNull() ? total : (s.supplier ? -Money::fromVariant(journal) : Money::fromVariant(journal));

    // What it credited to each document: its allocation rows, or, for a one-document
    // payment without them, its total less what was left unallocated.
    struct Credit {
        QString document;
        Money amount;
        qint64 id;
    };
    std::vector<Credit> credits;
    for (const QVariantMap& a : db.selectRows(
             QStringLiteral("select id,gl_djh,fk_je from jxc_fkmx where fk_sn=? and ifnull(fk_lx,1)<>2 order by id"), {n}))
        credits.push_back({textOf(a, "gl_djh"), moneyOf(a, "fk_je"), a.value(QStringLiteral("id")).toLongLong()});
    if (credits.empty() && !document.isEmpty() && !(total - unallocated).isZero())
        credits.push_back({document, total - unallocated, 0});

    Money raised = total;
    QStringList companions;
    if (!document.isEmpty() && moneyMoved < total) {
        // "yfk": the settlement's second row, which recorded the prepayment used.
        for (const QVariantMap& c :
             db.selectRows(sql("select %number,%unalloc from %table where gl_djh=? and ifnull(%total,0)=0 and %number<>?", s),
                           {document, n})) {
            companions << textOf(c, s.number);
            raised += moneyOf(c, s.unallocated);
        }
    }

    const QString today = Clock::todayText();
    for (const Credit& c : credits) {
        const QVariantMap d = firstRow(
            db, sql("select %docPaid,%docPayable,%docDiscount,%docNote,%docDate,ck_sn from %docTable where %docNumber=?", s),
            c.document);
        if (d.isEmpty())
            continue;
        Money payable = moneyOf(d, s.docPayable);
        Money discount = moneyOf(d, s.docDiscount);
        const Money paid = moneyOf(d, s.docPaid);
        // A one-document settlement that wrote the shortfall off closed the document:
        // payable = paid, the rest as discount. It is the last credit of the document
        // (nothing can be credited to a closed document).
        const bool lastCredit = !db.exists(QStringLiteral("select 1 from jxc_fkmx where gl_djh=? and id>?"),
                                           {c.document, c.id});
        if (c.document == document && companions.isEmpty() && lastCredit && !discount.isZero() && payable == paid
            && c.amount == total) {
            const Money writtenOff = discount;
            raised += writtenOff;
            payable += writtenOff;
            discount = Money();
            if (s.supplier) {
                // The write-off had lowered the receipt day's purchase amount and the
                // month's stock value and purchase amount.
                const QString day = textOf(d, s.docDate).left(10);
                ensureDailyAnalysisRow(db, day);
                DailyTotalsDelta daily;
                daily.purchaseAmount = writtenOff;
                addDailyTotals(db, day, daily);
                ensureMonthlyStockSnapshot(db, day.left(7));
                MonthlyTotalsDelta monthly;
                monthly.stockValue = writtenOff;
                monthly.purchaseAmount = writtenOff;
                addMonthlyTotals(db, day.left(7), textOf(d, "ck_sn"), monthly);
            }
        }
        const QString note = textOf(d, s.docNote) + today + QStringLiteral("删除付款单共计") + c.amount.toString() +
                             QStringLiteral("元");
        db.execSql(sql("update %docTable set %docPaid=round(ifnull(%docPaid,0)-?,4),%docPayable=?,%docDiscount=?,"
                       "%docNote=? where %docNumber=?",
                       s),
                   {c.amount.toVariant(), payable.toVariant(), discount.toVariant(), note, c.document});
    }

    const Money moved = takeBackBalance(db, s, partner, raised);
    db.execSql(QStringLiteral("delete from jxc_fkmx where fk_sn=?"), {n});
    takeBackJournal(db, n);
    db.execSql(sql("delete from %table where %number=?", s), {n});
    for (const QString& c : companions) {
        takeBackJournal(db, c);
        db.execSql(sql("delete from %table where %number=?", s), {c});
    }
    alsoDeleted = companions;
    return moved;
}

// What the window and the log say of each kind.
struct KindTexts {
    const char* prefix;
    const char* title;        // lTitle
    const char* explanation;  // lsm
    const char* log;          // before the number in the log line
};

constexpr KindTexts Kinds[] = {
    {"CJ", "即将删除采购进货单：", "(说明：删除该单后，库存将减少，原进货操作将撤销！)", "删除进货单"},
    {"CT", "即将删除采购退货单：", "(说明：删除该单后库存将增加，原退货操作将撤销！)", "删除退货单"},
    {"GF", "即将删除采购付款单：", "(说明：删除该单后与该供货商的往来账务将发生变化！)", "删除付款单"},
    {"XS", "即将删除零售销售单：", "(说明：删除该单后，库存将增加，原销售业务将撤销！)", "删除零售销售单"},
    {"XT", "即将删除销售退货单：", "(说明：删除该单后库存将减少，原退货业务将撤销！)", "删除销售退货单"},
    {"KF", "即将删除销售收款单：", "(说明：删除该单后与该客户的往来账务将发生变化！)", "删除收款单"},
};

const KindTexts* textsOf(const QString& number)
{
    const QString kind = kindOf(number);
    for (const KindTexts& k : Kinds) {
        if (kind == QLatin1String(k.prefix))
            return &k;
    }
    return nullptr;
}

} // namespace

QString DeletionResult::message() const
{
    const QString kind = kindOf(number);
    switch (refusal) {
    case DeletionRefusal::EmptyReason:
        return QStringLiteral("删除原因不能为空！");
    case DeletionRefusal::HasPayment:
        return kind == QLatin1String("XS") ? QStringLiteral("不允许删除！该单据已经包含收款单据！")
                                           : QStringLiteral("不允许删除！该单据已经包含付款单据！");
    case DeletionRefusal::ReturnedWhole:
        return QStringLiteral("不允许删除！该单据已经进行过整单退货！");
    case DeletionRefusal::FromTill:
        return QStringLiteral("不允许删除！该单据是前台收银的单据！");
    case DeletionRefusal::BelongsToDocument:
        return QStringLiteral("不允许删除！该单据随单据") + ownerDocument + QStringLiteral("一起保存，请删除单据") +
               ownerDocument + QStringLiteral("！");
    case DeletionRefusal::None:
    case DeletionRefusal::NotFound:
    case DeletionRefusal::UnknownKind:
        break;
    }
    return {};
}

QString deletionTitle(const QString& number)
{
    const KindTexts* k = textsOf(number);
    return k ? QString::fromUtf8(k->title) : QString();
}

QString deletionExplanation(const QString& number)
{
    const KindTexts* k = textsOf(number);
    return k ? QString::fromUtf8(k->explanation) : QString();
}

DeletionResult checkDeletion(Database& db, const QString& number)
{
    DeletionResult result;
    check(db, number, result);
    return result;
}

DeletionResult deleteDocumentWithReason(Database& db, const DeletionRequest& request)
{
    DeletionResult result;
    result.number = request.number;
    const QString reason = request.reason.trimmed();
    if (reason.isEmpty()) {
        result.refusal = DeletionRefusal::EmptyReason;
        return result;
    }

    Transaction tx(db);
    check(db, request.number, result);
    if (!result.done())
        return result;   // the guard rolls back: nothing was written

    const QString n = request.number;
    const QString kind = kindOf(n);
    if (const GoodsDocumentKind* k = goodsDocumentKind(kind))
        result.balanceChange = deleteGoodsDocument(db, *k, n);
    else
        result.balanceChange =
            deletePayment(db, kind == QLatin1String("GF") ? SupplierPayments : CustomerReceipts, n, result.alsoDeleted);

    writeLog(db, QString::fromUtf8(textsOf(n)->log) + n + QStringLiteral(",删除原因为：") + sanitizeTextKeepOperators(reason),
             request.operatorName);
    tx.commit();
    return result;
}

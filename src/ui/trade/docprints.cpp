/*
 * Assembles a DocumentPrint for each document kind: purchase and sales documents, stock transfers,
 * loss and overflow sheets, payment vouchers, and split or bundle sheets. Each kind has a header
 * reader that turns a saved number into a print struct, or nullopt when the number matches no row.
 * Each also has a builder that sets the report name, the bound detail statement, the number fields
 * and sums, and the layout's variables. Trade documents all run through linesPrint and then
 * tradeDocumentPrint, which adds the partner, company and operator. savedDocumentPrint,
 * accountRowPrint and journalRowPrint find the kind with docKindOfNumber and dispatch to these
 * builders.
 */
#include "ui/trade/docprints.h"

#include "logic/base/clock.h"
#include "logic/core/amountwords.h"
#include "logic/core/appstate.h"
#include "ui/widgets/displayformat.h"

namespace {

// The two-decimal display format used for prices and amounts in these prints.
const QString TwoDecimals = QStringLiteral(",0.00");

// The company name, phone and address shared by the trade and voucher prints, read when the print
// is built.
void addCompany(QVariantMap& v)
{
    v.insert(QStringLiteral("comName"), CompanyName);
    v.insert(QStringLiteral("comTele"), CompanyTele);
    v.insert(QStringLiteral("comAddress"), CompanyAddress);
}

QVariantMap partnerRow(Database& db, PartnerKind kind, const QString& code)
{
    const PartnerColumns& c = partnerColumns(kind);
    // QList::value(0) gives an empty map when no partner has this code, so the partner variables
    // then print as empty strings.
    return db.selectRows(QStringLiteral("select * from %1 where %2=?").arg(c.table, c.code), {code}).value(0);
}

// "ghs" or "kh": the prefix of the partner's variables.
QString sideOf(PartnerKind kind)
{
    return partnerColumns(kind).prefix.chopped(1);
}

// The operator who entered the first line of the document.
QString firstLineOperator(Database& db, const char* table, const char* numberColumn, const QString& number)
{
    // The line with the lowest id counts as the first; the number is bound, while the table and
    // column names are placed into the text.
    return db.queryScalar(QStringLiteral("select a_name from %1 where %2=? order by id limit 1")
                              .arg(QLatin1String(table), QLatin1String(numberColumn)),
                          {number});
}

// Quantity and amount of the rows formatted and summed into sumSl and sumZje.
void quantityAndAmount(DocumentPrint& p, const QString& quantity, const QString& amount)
{
    // Appends, so number fields set earlier, such as a price, stay; the quantity keeps the
    // shortest decimal form.
    p.numberFields.append({quantity, QString()});
    p.numberFields.append({amount, TwoDecimals});
    // Assigning replaces any sums set before, leaving just the sumSl and sumZje totals.
    p.sums = {{quantity, QStringLiteral("sumSl"), QString()}, {amount, QStringLiteral("sumZje"), TwoDecimals}};
}

QString goodsColumns()
{
    // The goods columns every trade line statement selects, from jxc_goods under the alias b.
    return QStringLiteral("b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sptm");
}

} // namespace

// ---------------------------------------------------------------------------
// Purchase and sales documents

DocumentPrint tradeDocumentPrint(Database& db, const TradePrint& t)
{
    // The report name, line table and rows statement are taken from t, so linesPrint fills them
    // first; the price field goes in before quantityAndAmount appends quantity and amount.
    DocumentPrint p;
    p.reportName = t.reportName;
    p.statement = t.rowsStatement;
    p.params = {t.number};
    p.numberFields = {{QLatin1String(t.lines.price), TwoDecimals}};
    quantityAndAmount(p, QLatin1String(t.lines.quantity), QLatin1String(t.lines.amount));

    const PartnerColumns& c = partnerColumns(t.partnerKind);
    const QVariantMap partner = partnerRow(db, t.partnerKind, t.partnerSn);
    // Partner variables carry this prefix, giving for example ghsName for a supplier and khName
    // for a customer.
    const QString side = sideOf(t.partnerKind);
    QVariantMap& v = p.variables;
    addCompany(v);
    // A non-empty t.partnerName wins over the name stored in the partner table; contact, phone and
    // address always come from the table.
    v.insert(side + QStringLiteral("Name"),
             t.partnerName.isEmpty() ? partner.value(c.name).toString() : t.partnerName);
    v.insert(side + QStringLiteral("Lxr"), partner.value(c.col("lxr")).toString());
    v.insert(side + QStringLiteral("Tele"), partner.value(c.col("tele")).toString());
    v.insert(side + QStringLiteral("Address"), partner.value(c.col("address")).toString());
    v.insert(QStringLiteral("ckName"), t.warehouseName);
    v.insert(QStringLiteral("jhDate"), t.date);
    v.insert(QStringLiteral("Note"), t.note);
    v.insert(QStringLiteral("uName"), t.handlerName);
    // yf and sf take the payable and paid amounts already in words, as the header readers or
    // account rows made them.
    v.insert(QStringLiteral("yf"), t.payableWords);
    v.insert(QStringLiteral("sf"), t.paidWords);
    // aName is the operator of the first line, which can differ from the handler in uName.
    v.insert(QStringLiteral("aName"), firstLineOperator(db, t.lines.table, t.lines.number, t.number));
    return p;
}

namespace {

// A kind's print over its line table: the lines (with `extraColumns` and under
// `condition`, each ending in "," or " and " when given) joined to their goods.
DocumentPrint linesPrint(Database& db, TradePrint t, const QString& reportName, const LineTable& lines,
                         PartnerKind partnerKind, const QString& extraColumns = {}, const QString& condition = {})
{
    // t arrives by value, so overriding its report name, line table and partner kind leaves the
    // caller's copy alone.
    t.reportName = reportName;
    t.lines = lines;
    t.partnerKind = partnerKind;
    // With extraColumns "a.ls_dj as sj," and condition "a.ls_dzl>0 and " this reads "select
    // a.*,a.ls_dj as sj,b.g_name,... from <table> a,jxc_goods b where a.ls_dzl>0 and a.g_sn=b.g_sn
    // and a.<number>=? order by a.id"; with both empty it reads "select a.*,b.g_name,..." and
    // "where a.g_sn=b.g_sn". This is why each argument must end in "," or " and ".
    t.rowsStatement = QStringLiteral("select a.*,%1%2 from %3 a,jxc_goods b where %4a.g_sn=b.g_sn and a.%5=? "
                                     "order by a.id")
                          .arg(extraColumns, goodsColumns(), QLatin1String(lines.table), condition,
                               QLatin1String(lines.number));
    return tradeDocumentPrint(db, t);
}

DocumentPrint salePrintOf(Database& db, TradePrint t, bool pricedLinesOnly)
{
    // Sales lines add their ls_dj as sj, and with pricedLinesOnly only lines whose ls_dzl is above
    // zero are read.
    DocumentPrint p = linesPrint(db, std::move(t), QStringLiteral("spxs"), SaleLines, PartnerKind::Customer,
                                 QStringLiteral("a.ls_dj as sj,"),
                                 pricedLinesOnly ? QStringLiteral("a.ls_dzl>0 and ") : QString());
    // sj is appended after the price, quantity and amount fields and is formatted like them.
    p.numberFields.append({QStringLiteral("sj"), TwoDecimals});
    // params[0] is the document number bound by linesPrint, so glDjh repeats it for the spxs
    // layout.
    p.variables.insert(QStringLiteral("glDjh"), p.params.value(0));
    return p;
}

} // namespace

DocumentPrint receiptPrint(Database& db, TradePrint t)
{
    // Copied before t is moved into linesPrint, after which t.number can no longer be relied on.
    const QString number = t.number;
    // A receipt's lines without goods (a line begun and left empty) are not printed.
    DocumentPrint p = linesPrint(db, std::move(t), QStringLiteral("cgjh"), PurchaseReceiptLines,
                                 PartnerKind::Supplier, {}, QStringLiteral("a.g_sn<>'' and "));
    p.variables.insert(QStringLiteral("jSn"), number);
    return p;
}

DocumentPrint purchaseReturnPrint(Database& db, TradePrint t)
{
    const QString number = t.number;
    DocumentPrint p =
        linesPrint(db, std::move(t), QStringLiteral("cgth"), PurchaseReturnLines, PartnerKind::Supplier);
    // gl_djh and a_name are the names the cgth layout uses; a_name copies the first-line operator
    // that tradeDocumentPrint put in aName.
    p.variables.insert(QStringLiteral("gl_djh"), number);
    p.variables.insert(QStringLiteral("a_name"), p.variables.value(QStringLiteral("aName")));
    return p;
}

DocumentPrint salePrint(Database& db, TradePrint t)
{
    return salePrintOf(db, std::move(t), false);
}

DocumentPrint savedSalePrint(Database& db, TradePrint t)
{
    // salePrint keeps every line, savedSalePrint only those with ls_dzl above zero; both use the
    // spxs layout.
    return salePrintOf(db, std::move(t), true);
}

DocumentPrint customerReturnPrint(Database& db, TradePrint t)
{
    const QString number = t.number;
    DocumentPrint p =
        linesPrint(db, std::move(t), QStringLiteral("xsth"), CustomerReturnLines, PartnerKind::Customer);
    p.variables.insert(QStringLiteral("glDjh"), number);
    // The return window's layout names the number and the operator as the purchase return does.
    p.variables.insert(QStringLiteral("gl_djh"), number);
    p.variables.insert(QStringLiteral("a_name"), p.variables.value(QStringLiteral("aName")));
    return p;
}

std::optional<TradePrint> savedTradeHeader(Database& db, DocKind kind, const QString& number)
{
    // The column names of each kind's header table; negative marks the kinds whose amounts are
    // stored below zero.
    struct Header {
        const char* table;
        const char* number;
        const char* partner;
        const char* date;
        const char* note;
        const char* payable;
        const char* paid;
        bool negative;
        PartnerKind partnerKind;
    };
    std::optional<Header> h;
    switch (kind) {
    case DocKind::Receipt:
        h = Header{"jxc_jhd", "j_sn", "ghs_sn", "j_jhrq", "j_note", "j_yfje", "j_sfje", false, PartnerKind::Supplier};
        break;
    case DocKind::PurchaseReturn:
        h = Header{"jxc_thd", "gl_djh", "ghs_sn", "th_thrq", "th_note", "th_yfje", "th_sfje", true,
                   PartnerKind::Supplier};
        break;
    case DocKind::Sale:
        h = Header{"jxc_lsxsd", "gl_djh", "kh_sn", "ls_xsrq", "ls_note", "ls_yfje", "ls_sfje", false,
                   PartnerKind::Customer};
        break;
    case DocKind::CustomerReturn:
        h = Header{"jxc_xsthd", "gl_djh", "kh_sn", "th_xsrq", "th_note", "th_yfje", "th_sfje", true,
                   PartnerKind::Customer};
        break;
    // Any other kind has no trade header here.
    default:
        return std::nullopt;
    }
    // The joins are inner, so a header whose warehouse or user row is missing yields no row and so
    // nullopt; only the first row by id is read.
    const QList<QVariantMap> rows =
        db.selectRows(QStringLiteral("select a.*,b.ck_name,c.u_name from %1 a,jxc_ckxx b,jxc_user c "
                                     "where a.ck_sn=b.ck_sn and a.u_sn=c.u_sn and a.%2=? order by a.id limit 1")
                          .arg(QLatin1String(h->table), QLatin1String(h->number)),
                      {number});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap& r = rows.first();
    // A return stores its amounts negative and prints them positive.
    auto words = [&](const char* column) {
        const Money m = Money::fromVariant(r.value(QLatin1String(column)));
        // For example a stored th_yfje of -120.50 gives the words for 120.50.
        return getAmountInWords(h->negative ? -m : m);
    };
    // reportName, lines, rowsStatement and partnerName are left as constructed; linesPrint fills
    // the first three, and tradeDocumentPrint falls back to the partner table's name.
    TradePrint t;
    t.partnerKind = h->partnerKind;
    t.number = number;
    t.partnerSn = r.value(QLatin1String(h->partner)).toString();
    t.warehouseName = r.value(QStringLiteral("ck_name")).toString();
    t.date = r.value(QLatin1String(h->date)).toString();
    t.note = r.value(QLatin1String(h->note)).toString();
    t.handlerName = r.value(QStringLiteral("u_name")).toString();
    t.payableWords = words(h->payable);
    t.paidWords = words(h->paid);
    return t;
}

// ---------------------------------------------------------------------------
// Stock documents

DocumentPrint transferPrint(Database& db, const TransferPrint& h)
{
    // In report() the product runs before the sums, so each row's zje exists when sumZje adds it
    // up.
    DocumentPrint p;
    p.reportName = QStringLiteral("kcdbd");
    p.statement = QStringLiteral("select b.*,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_sj from jxc_goods a,"
                                 "jxc_dbsp b where a.g_sn=b.g_sn and b.gl_djh=? order by b.id");
    p.params = {h.number};
    // The value of a transfer is its quantity at the goods' retail price, not at cost.
    p.products = {{QStringLiteral("zje"), QStringLiteral("db_sl"), QStringLiteral("g_sj")}};
    p.numberFields = {{QStringLiteral("g_sj"), TwoDecimals}};
    quantityAndAmount(p, QStringLiteral("db_sl"), QStringLiteral("zje"));
    // A second pass over the same join and number totals db_sl times g_sj for the amount in words,
    // because variables are set before report() reads the rows. For example, 3 at 12.50 and 2 at
    // 4.00 give 45.50.
    Money value;
    for (const QVariantMap& r : db.selectRows(QStringLiteral("select a.db_sl,b.g_sj from jxc_dbsp a,jxc_goods b "
                                                             "where a.g_sn=b.g_sn and a.gl_djh=?"),
                                              {h.number}))
        value += Money::fromVariant(r.value(QStringLiteral("db_sl"))) * Money::fromVariant(r.value(QStringLiteral("g_sj")));
    QVariantMap& v = p.variables;
    v.insert(QStringLiteral("gl_djh"), h.number);
    v.insert(QStringLiteral("jhDate"), h.date);
    v.insert(QStringLiteral("uName"), h.handlerName);
    v.insert(QStringLiteral("ckOut"), h.outWarehouse);
    v.insert(QStringLiteral("ckIn"), h.inWarehouse);
    v.insert(QStringLiteral("yf"), getAmountInWords(value));
    v.insert(QStringLiteral("a_name"), firstLineOperator(db, "jxc_dbsp", "gl_djh", h.number));
    return p;
}

std::optional<TransferPrint> savedTransferHeader(Database& db, const QString& number)
{
    // jxc_ckxx is joined twice, once for the outgoing and once for the incoming warehouse; with
    // inner joins, a header missing either warehouse or its user gives nullopt.
    const QList<QVariantMap> rows = db.selectRows(
        QStringLiteral("select a.db_dbrq,b.ck_name as dcck,c.ck_name as drck,d.u_name from jxc_kcdbd a,jxc_ckxx b,"
                       "jxc_ckxx c,jxc_user d where a.ck_out=b.ck_sn and a.ck_in=c.ck_sn and a.u_sn=d.u_sn and "
                       "a.gl_djh=? order by a.id limit 1"),
        {number});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap& r = rows.first();
    return TransferPrint{number, r.value(QStringLiteral("db_dbrq")).toString(),
                         r.value(QStringLiteral("u_name")).toString(), r.value(QStringLiteral("dcck")).toString(),
                         r.value(QStringLiteral("drck")).toString()};
}

namespace {

// The loss and overflow tables differ only in their prefix.
QString lossOverflowPrefix(DocKind kind)
{
    // Any kind other than Overflow gets "bs"; savedLossOverflowHeader rejects other kinds before
    // calling this.
    return kind == DocKind::Overflow ? QStringLiteral("by") : QStringLiteral("bs");
}

} // namespace

DocumentPrint lossOverflowPrint(Database& db, const LossOverflowPrint& h)
{
    const QString x = lossOverflowPrefix(h.kind);
    DocumentPrint p;
    p.reportName = QStringLiteral("bsby");
    // With "bs" this reads jxc_bssp and its bs_sl, bs_dj, bs_zje and bs_note; the aliases sl, dj,
    // zje and dnote let the one bsby layout serve both kinds.
    p.statement = QStringLiteral("select a.%1_sl as sl,a.%1_dj as dj,a.%1_zje as zje,a.%1_note as dnote,a.gl_djh,"
                                 "b.g_name,b.dw_name,b.gg_name,b.color_name,a.g_sn from jxc_%1sp a,jxc_goods b "
                                 "where a.g_sn=b.g_sn and a.gl_djh=? order by a.id")
                      .arg(x);
    p.params = {h.number};
    p.numberFields = {{QStringLiteral("dj"), TwoDecimals}};
    quantityAndAmount(p, QStringLiteral("sl"), QStringLiteral("zje"));
    QVariantMap& v = p.variables;
    // The title is the only variable that differs by kind.
    v.insert(QStringLiteral("title"),
             h.kind == DocKind::Overflow ? QStringLiteral("商品报溢单") : QStringLiteral("商品报损单"));
    v.insert(QStringLiteral("gl_djh"), h.number);
    v.insert(QStringLiteral("jhDate"), h.date);
    // Unlike the trade prints, aName here is the operator stored in the header, not the first
    // line's.
    v.insert(QStringLiteral("aName"), h.operatorName);
    v.insert(QStringLiteral("ckName"), h.warehouseName);
    v.insert(QStringLiteral("uName"), h.handlerName);
    v.insert(QStringLiteral("dNote"), h.note);
    return p;
}

std::optional<LossOverflowPrint> savedLossOverflowHeader(Database& db, DocKind kind, const QString& number)
{
    if (kind != DocKind::Loss && kind != DocKind::Overflow)
        return std::nullopt;
    const QString x = lossOverflowPrefix(kind);
    const QList<QVariantMap> rows =
        db.selectRows(QStringLiteral("select a.%1_%2rq as rq,a.%1_note as note,a.a_name,b.ck_name,c.u_name "
                                     "from jxc_%1d a,jxc_ckxx b,jxc_user c where a.ck_sn=b.ck_sn and "
                                     "a.u_sn=c.u_sn and a.gl_djh=? order by a.id limit 1")
                          .arg(x, x),
                      {number});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap& r = rows.first();
    return LossOverflowPrint{kind,
                             number,
                             r.value(QStringLiteral("rq")).toString(),
                             r.value(QStringLiteral("a_name")).toString(),
                             r.value(QStringLiteral("ck_name")).toString(),
                             r.value(QStringLiteral("u_name")).toString(),
                             r.value(QStringLiteral("note")).toString()};
}

// ---------------------------------------------------------------------------
// Payment vouchers

DocumentPrint voucherPrint(Database& db, const VoucherPrint& v)
{
    // A voucher sets no statement, so report() reads no rows and rowCount is 0; everything printed
    // comes from variables.
    const bool supplier = v.partnerKind == PartnerKind::Supplier;
    DocumentPrint p;
    p.reportName = supplier ? QStringLiteral("ghsfukuan") : QStringLiteral("khsk");
    const PartnerColumns& c = partnerColumns(v.partnerKind);
    const QVariantMap partner = partnerRow(db, v.partnerKind, v.partnerSn);
    const QString side = sideOf(v.partnerKind);
    QVariantMap& m = p.variables;
    m.insert(QStringLiteral("bTitle"), CompanyShortName + (supplier ? QStringLiteral("付款单") : QStringLiteral("收款单")));
    addCompany(m);
    m.insert(QStringLiteral("djh"), v.number);
    m.insert(QStringLiteral("aname"), v.operatorName);
    m.insert(QStringLiteral("uname"), v.handlerName);
    m.insert(QStringLiteral("fkfs"), v.method);
    m.insert(QStringLiteral("pnote"), v.note);
    m.insert(QStringLiteral("printDate"), Clock::todayText());
    // The amount appears both in words as sf and as the separate variables that voucherDigits
    // gives.
    m.insert(QStringLiteral("sf"), getAmountInWords(v.amount));
    m.insert(voucherDigits(v.amount).variables());
    // Unlike tradeDocumentPrint, the partner name always comes from the partner table, and no
    // contact person is set.
    m.insert(side + QStringLiteral("Name"), partner.value(c.name).toString());
    m.insert(side + QStringLiteral("Tele"), partner.value(c.col("tele")).toString());
    m.insert(side + QStringLiteral("Address"), partner.value(c.col("address")).toString());
    return p;
}

// Needs no database: the item, account and names all arrive in v, and there are no rows.
DocumentPrint cashVoucherPrint(const CashVoucherPrint& v)
{
    DocumentPrint p;
    p.reportName = QStringLiteral("xjyhpz");
    QVariantMap& m = p.variables;
    m.insert(QStringLiteral("bTitle"),
             CompanyShortName + (v.payment ? QStringLiteral("付款单") : QStringLiteral("收款单")));
    m.insert(QStringLiteral("printDate"), Clock::todayText());
    m.insert(QStringLiteral("fymc"), v.itemName);
    m.insert(QStringLiteral("fkfs"), v.accountName);
    m.insert(QStringLiteral("pnote"), v.note);
    m.insert(QStringLiteral("uname"), v.handlerName);
    m.insert(QStringLiteral("aname"), v.operatorName);
    m.insert(QStringLiteral("sf"), getAmountInWords(v.amount));
    m.insert(voucherDigits(v.amount).variables());
    return p;
}

std::optional<VoucherPrint> savedVoucher(Database& db, DocKind kind, const QString& number)
{
    // Only the two voucher kinds have a voucher header.
    if (kind != DocKind::SupplierPayment && kind != DocKind::CustomerReceipt)
        return std::nullopt;
    const bool supplier = kind == DocKind::SupplierPayment;
    // The prefix names the method, note, amount and number columns, so a supplier payment reads
    // gf_fkfs, gf_note, gf_je and gf_sn; the partner code column is aliased partner so both kinds
    // read it alike.
    const QString x = supplier ? QStringLiteral("gf") : QStringLiteral("kf");
    const PartnerColumns& c = partnerColumns(supplier ? PartnerKind::Supplier : PartnerKind::Customer);
    // The join with jxc_user is inner, so a voucher whose user row is missing gives nullopt.
    const QList<QVariantMap> rows =
        db.selectRows(QStringLiteral("select a.%1_fkfs as fkfs,a.%1_note as note,a.%1_je as je,a.a_name,a.%2 as partner,"
                                     "c.u_name from %3 a,jxc_user c where a.u_sn=c.u_sn and a.%1_sn=? "
                                     "order by a.id limit 1")
                          .arg(x, c.code, QLatin1String(docKindInfo(kind).headerTable)),
                      {number});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap& r = rows.first();
    VoucherPrint v;
    v.partnerKind = supplier ? PartnerKind::Supplier : PartnerKind::Customer;
    v.number = number;
    v.partnerSn = r.value(QStringLiteral("partner")).toString();
    v.method = r.value(QStringLiteral("fkfs")).toString();
    v.note = r.value(QStringLiteral("note")).toString();
    v.handlerName = r.value(QStringLiteral("u_name")).toString();
    v.operatorName = r.value(QStringLiteral("a_name")).toString();
    // The amount is taken as stored, with no change of sign.
    v.amount = Money::fromVariant(r.value(QStringLiteral("je")));
    return v;
}

// ---------------------------------------------------------------------------
// Rows of the partner account windows

std::optional<DocumentPrint> accountRowPrint(Database& db, const AccountRowPrint& row)
{
    // A number docKindOfNumber cannot place gives nullopt.
    const std::optional<DocKind> kind = docKindOfNumber(row.number);
    if (!kind)
        return std::nullopt;
    switch (*kind) {
    case DocKind::Receipt:
    case DocKind::PurchaseReturn:
    case DocKind::Sale:
    case DocKind::CustomerReturn: {
        // Return amounts are negated before going into words, as savedTradeHeader does with stored
        // headers.
        const bool isReturn = *kind == DocKind::PurchaseReturn || *kind == DocKind::CustomerReturn;
        TradePrint t;
        t.number = row.number;
        t.partnerSn = row.partnerSn;
        t.warehouseName = row.warehouseName;
        t.date = row.date;
        t.note = row.note;
        t.handlerName = row.handlerName;
        t.payableWords = getAmountInWords(isReturn ? -row.payable : row.payable);
        t.paidWords = getAmountInWords(isReturn ? -row.paid : row.paid);
        // Dispatches as savedDocumentPrint does; a sale always takes the saved form, which prints
        // only lines with ls_dzl above zero.
        if (*kind == DocKind::Receipt)
            return receiptPrint(db, t);
        if (*kind == DocKind::PurchaseReturn)
            return purchaseReturnPrint(db, t);
        if (*kind == DocKind::CustomerReturn)
            return customerReturnPrint(db, t);
        return savedSalePrint(db, t);
    }
    case DocKind::SupplierPayment:
    case DocKind::CustomerReceipt: {
        VoucherPrint v;
        v.partnerKind = *kind == DocKind::SupplierPayment ? PartnerKind::Supplier : PartnerKind::Customer;
        v.number = row.number;
        v.partnerSn = row.partnerSn;
        v.method = row.method;
        v.note = row.note;
        v.handlerName = row.handlerName;
        v.operatorName = row.operatorName;
        // A voucher's amount is the row's paid value.
        v.amount = row.paid;
        return voucherPrint(db, v);
    }
    // Transfers, loss and overflow sheets and any other kind have no print from an account row.
    default:
        return std::nullopt;
    }
}

std::optional<DocumentPrint> journalRowPrint(Database& db, AccountRowPrint row, Money journalAmount)
{
    const std::optional<DocKind> kind = docKindOfNumber(row.number);
    if (!kind)
        return std::nullopt;
    if (*kind == DocKind::SupplierPayment || *kind == DocKind::CustomerReceipt) {
        // A payment takes money out of the account (a negative journal amount).
        row.paid = *kind == DocKind::SupplierPayment ? -journalAmount : journalAmount;
        // For example, a supplier payment journalled as -300 reaches accountRowPrint with paid
        // 300, while a customer receipt of 300 stays 300.
        return accountRowPrint(db, row);
    }
    // For trade documents, the journal amount alone does not give both payable and paid, so both
    // are read from the header using these column pairs.
    const char* amounts = nullptr;
    switch (*kind) {
    case DocKind::Receipt:
        amounts = "j_yfje,j_sfje";
        break;
    case DocKind::PurchaseReturn:
    case DocKind::CustomerReturn:
        amounts = "th_yfje,th_sfje";
        break;
    case DocKind::Sale:
        amounts = "ls_yfje,ls_sfje";
        break;
    default:
        return std::nullopt;
    }
    const DocKindInfo& info = docKindInfo(*kind);
    // The header table and number column come from docKindInfo; the two columns come back in the
    // order of amounts.
    const QVariantList header = db.queryRow(QStringLiteral("select %1 from %2 where %3=?")
                                                .arg(QLatin1String(amounts), QLatin1String(info.headerTable),
                                                     QLatin1String(info.headerNumber)),
                                            {row.number});
    // No header for the number gives nullopt.
    if (header.isEmpty())
        return std::nullopt;
    // The stored values go in unchanged; accountRowPrint then negates those of returns.
    row.payable = Money::fromVariant(header.value(0));
    row.paid = Money::fromVariant(header.value(1));
    return accountRowPrint(db, row);
}

// ---------------------------------------------------------------------------

std::optional<DocumentPrint> savedDocumentPrint(Database& db, const QString& number)
{
    // Each kind's header is read first; any lookup that finds no row makes the whole result
    // nullopt.
    const std::optional<DocKind> kind = docKindOfNumber(number);
    if (!kind)
        return std::nullopt;
    switch (*kind) {
    case DocKind::Receipt:
    case DocKind::PurchaseReturn:
    case DocKind::Sale:
    case DocKind::CustomerReturn: {
        const std::optional<TradePrint> t = savedTradeHeader(db, *kind, number);
        if (!t)
            return std::nullopt;
        if (*kind == DocKind::Receipt)
            return receiptPrint(db, *t);
        if (*kind == DocKind::PurchaseReturn)
            return purchaseReturnPrint(db, *t);
        if (*kind == DocKind::CustomerReturn)
            return customerReturnPrint(db, *t);
        return savedSalePrint(db, *t);
    }
    case DocKind::Transfer: {
        const std::optional<TransferPrint> h = savedTransferHeader(db, number);
        return h ? std::optional<DocumentPrint>(transferPrint(db, *h)) : std::nullopt;
    }
    case DocKind::Loss:
    case DocKind::Overflow: {
        const std::optional<LossOverflowPrint> h = savedLossOverflowHeader(db, *kind, number);
        return h ? std::optional<DocumentPrint>(lossOverflowPrint(db, *h)) : std::nullopt;
    }
    case DocKind::SupplierPayment:
    case DocKind::CustomerReceipt: {
        const std::optional<VoucherPrint> v = savedVoucher(db, *kind, number);
        return v ? std::optional<DocumentPrint>(voucherPrint(db, *v)) : std::nullopt;
    }
    }
    // Kinds the switch does not list reach here.
    return std::nullopt;
}

std::optional<DocumentPrint> splitBundlePrint(Database& db, SplitBundleKind kind, const QString& number)
{
    // The column and table names come from splitBundleTables for the kind; only the number is
    // bound.
    const SplitBundleTables& t = splitBundleTables(kind);
    // Left joins keep the header row even when its goods, warehouse or user is missing; those
    // names then print empty.
    const QList<QVariantMap> rows = db.selectRows(
        QStringLiteral("select a.%1 as rq,a.%2 as cbj,a.%3 as sl,a.%4 as note,a.a_name,a.g_sn,b.g_name,b.dw_name,"
                       "b.gg_name,b.color_name,c.ck_name,u.u_name from %5 a left join jxc_goods b on a.g_sn=b.g_sn "
                       "left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_user u on a.u_sn=u.u_sn "
                       "where a.gl_djh=? order by a.id limit 1")
            .arg(t.date, t.cost, t.quantity, t.note, t.header),
        {number});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap& r = rows.first();
    // Reads a column as text; a null value gives an empty string.
    const auto field = [&r](const char* name) { return r.value(QString::fromLatin1(name)).toString(); };
    const Money cost = Money::fromVariant(r.value(QStringLiteral("cbj")));
    const Money quantity = Money::fromVariant(r.value(QStringLiteral("sl")));

    DocumentPrint p;
    const bool split = kind == SplitBundleKind::Split;
    p.reportName = split ? QStringLiteral("cfd") : QStringLiteral("kbd");
    // The detail lines come from splitBundleLinesQuery with its own bound parameters, not from a
    // statement built here.
    const SqlStatement lines = splitBundleLinesQuery(kind, number);
    p.statement = lines.sql;
    p.params = lines.params;
    p.numberFields = {{QStringLiteral("dj"), TwoDecimals}};
    // The number fields and sums read the dj, sl and zje columns of those lines.
    quantityAndAmount(p, QStringLiteral("sl"), QStringLiteral("zje"));
    QVariantMap& v = p.variables;
    v.insert(QStringLiteral("gl_djh"), number);
    v.insert(QStringLiteral("jhDate"), field("rq"));
    v.insert(QStringLiteral("aName"), field("a_name"));
    v.insert(QStringLiteral("ckName"), field("ck_name"));
    v.insert(QStringLiteral("uName"), field("u_name"));
    // The header's own goods, cost and quantity go into separate variables, apart from the lines.
    v.insert(QStringLiteral("gName"), field("g_name"));
    v.insert(QStringLiteral("gSn"), field("g_sn"));
    v.insert(QStringLiteral("dwName"), field("dw_name"));
    v.insert(QStringLiteral("ggName"), field("gg_name"));
    v.insert(QStringLiteral("colorName"), field("color_name"));
    v.insert(QStringLiteral("cfCbj"), formatNumber(cost, TwoDecimals));
    // cfSl is the plain Money text and does not pass through formatNumber.
    v.insert(QStringLiteral("cfSl"), quantity.toString());
    // For example, a quantity of 4 at a cost of 2.50 gives 10, which is then formatted to two
    // decimals.
    v.insert(QStringLiteral("cfZje"), formatNumber(quantity * cost, TwoDecimals));
    v.insert(QStringLiteral("cfNote"), field("note"));
    return p;
}

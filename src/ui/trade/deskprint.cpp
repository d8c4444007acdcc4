/*
 * Builds print data for documents picked by number in the desk and statistics windows. kindOf maps
 * a number to a kind, allowed only if it is among the window's kinds. Vouchers are printed from
 * their saved row, or from a bare voucher when that row is missing. Goods documents read their
 * header through the GoodsHeader column map into a TradePrint, which goes to the builder for that
 * kind. preview() runs the whole build under runGuarded and opens the report only when both the
 * build and the kind lookup succeed.
 */
#include "ui/trade/deskprint.h"

#include "logic/core/amountwords.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/tfdialog.h"
#include "ui/trade/docprints.h"

namespace {

// Where the header of a goods document keeps what its print shows.
struct GoodsHeader {
    // Header table and the column that holds the document number; the other fields name the
    // columns read for partner, date, note and the two amounts.
    const char* table;
    const char* number;
    const char* partner;
    const char* date;
    const char* note;
    const char* payable;
    const char* paid;
    // The customer return stores its amounts negative and prints them positive; the purchase
    // return prints them as stored.
    bool negated;
};

// Voucher kinds and all other kinds get nullopt; setPrinPara deals with vouchers before asking.
std::optional<GoodsHeader> goodsHeader(DocKind kind)
{
    switch (kind) {
    case DocKind::Receipt:
        return GoodsHeader{"jxc_jhd", "j_sn", "ghs_sn", "j_jhrq", "j_note", "j_yfje", "j_sfje", false};
    case DocKind::PurchaseReturn:
        return GoodsHeader{"jxc_thd", "gl_djh", "ghs_sn", "th_thrq", "th_note", "th_yfje", "th_sfje", false};
    case DocKind::Sale:
        return GoodsHeader{"jxc_lsxsd", "gl_djh", "kh_sn", "ls_xsrq", "ls_note", "ls_yfje", "ls_sfje", false};
    case DocKind::CustomerReturn:
        return GoodsHeader{"jxc_xsthd", "gl_djh", "kh_sn", "th_xsrq", "th_note", "th_yfje", "th_sfje", true};
    default:
        return std::nullopt;
    }
}

// The print values of a goods document's header. A header that cannot be read (missing, or
// its warehouse or handler gone) leaves them empty.
TradePrint goodsHeaderValues(Database& db, const GoodsHeader& h, const QString& number, bool rowValues,
                             const DeskRowValues& row)
{
    // The number is set even when no header row is found.
    TradePrint t;
    t.number = number;
    // The joined form is an inner join, so a header whose warehouse or handler code has no match
    // yields no row. Every value is then empty. Several rows with the same number give the one
    // with the lowest id.
    const QString sql =
        rowValues ? QStringLiteral("select * from %1 a where a.%2=? order by a.id limit 1")
                  : QStringLiteral("select a.*,b.ck_name,c.u_name from %1 a,jxc_ckxx b,jxc_user c where "
                                   "a.ck_sn=b.ck_sn and a.u_sn=c.u_sn and a.%2=? order by a.id limit 1");
    // value(0) on an empty result is an empty map, which the code below treats as no header.
    const QVariantMap r =
        db.selectRows(sql.arg(QLatin1String(h.table), QLatin1String(h.number)), {number}).value(0);
    // Amounts are turned into words, negated only for kinds flagged negated; a missing header
    // gives the words of an empty string.
    const auto words = [&](const char* column) {
        if (r.isEmpty())
            return getAmountInWords(QString());
        const Money m = Money::fromVariant(r.value(QLatin1String(column)));
        return getAmountInWords(h.negated ? -m : m);
    };
    t.partnerSn = r.value(QLatin1String(h.partner)).toString();
    t.note = r.value(QLatin1String(h.note)).toString();
    // With rowValues the warehouse, date and handler come from the ledger row the caller passed,
    // not from the header.
    if (rowValues) {
        t.warehouseName = row.warehouseName;
        t.date = row.date;
        t.handlerName = row.handlerName;
    } else {
        t.warehouseName = r.value(QStringLiteral("ck_name")).toString();
        t.date = r.value(QLatin1String(h.date)).toString();
        t.handlerName = r.value(QStringLiteral("u_name")).toString();
    }
    t.payableWords = words(h.payable);
    t.paidWords = words(h.paid);
    return t;
}

DocumentPrint voucherOf(Database& db, DocKind kind, const QString& number)
{
    if (const std::optional<VoucherPrint> v = savedVoucher(db, kind, number))
        return voucherPrint(db, *v);
    // Without its row the voucher shows the company and the number only.
    VoucherPrint v;
    // Only SupplierPayment is a supplier; every other voucher kind reaching here prints as a
    // customer's.
    v.partnerKind = kind == DocKind::SupplierPayment ? PartnerKind::Supplier : PartnerKind::Customer;
    v.number = number;
    DocumentPrint p = voucherPrint(db, v);
    // Every digit cell is set to an empty value, so each one is present in the print's variables.
    for (const QString& cell : VoucherDigits::names())
        p.variables.insert(cell, QString());
    return p;
}

} // namespace

DeskDocumentPrint::DeskDocumentPrint(QList<DocKind> kinds, DeskPrintOptions options)
    : kinds_(std::move(kinds))
    , options_(options)
{
}

std::optional<DocKind> DeskDocumentPrint::kindOf(const QString& number) const
{
    // Skips both the prefix test and kinds_, so any number, even an empty one, is treated as a
    // sale.
    if (options_.reminderSale)
        return DocKind::Sale;
    const std::optional<DocKind> kind = docKindOfNumber(number);
    if (!kind || !kinds_.contains(*kind))
        return std::nullopt;
    return kind;
}

std::optional<DocumentPrint> DeskDocumentPrint::setPrinPara(const QString& number, const DeskRowValues& row) const
{
    const std::optional<DocKind> kind = kindOf(number);
    if (!kind)
        return std::nullopt;
    Database& db = F_DataModule->db();
    if (*kind == DocKind::SupplierPayment || *kind == DocKind::CustomerReceipt) {
        DocumentPrint p = voucherOf(db, *kind, number);
        // The built-in layout is fetched by the report name before that name is cleared; swapping
        // the two steps would fetch nothing.
        if (options_.builtInVoucher && *kind == DocKind::SupplierPayment) {
            p.builtIn = shippedReportLayout(p.reportName);
            p.reportName.clear();
        }
        return p;
    }
    const std::optional<GoodsHeader> h = goodsHeader(*kind);
    if (!h)
        return std::nullopt;
    const TradePrint t = goodsHeaderValues(db, *h, number, options_.rowValues, row);
    // Only Sale falls past this switch, because goodsHeader gave nullopt for every other kind.
    switch (*kind) {
    case DocKind::Receipt:
        return receiptPrint(db, t);
    case DocKind::PurchaseReturn:
        return purchaseReturnPrint(db, t);
    case DocKind::CustomerReturn:
        return customerReturnPrint(db, t);
    default:
        break;
    }
    DocumentPrint p = savedSalePrint(db, t);
    if (options_.reminderSale) {
        // The reminders print the price after discount and no barcode.
        p.statement = QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name from jxc_lsxssp a,"
                                     "jxc_goods b where a.ls_dzl>0 and a.g_sn=b.g_sn and a.gl_djh=? order by a.id");
        p.products.append({QStringLiteral("sj"), QStringLiteral("ls_dj"), QStringLiteral("ls_dzl")});
    }
    return p;
}

bool DeskDocumentPrint::preview(QWidget* parent, const QString& number, const DeskRowValues& row) const
{
    std::optional<TFReport> rep;
    const bool ok = runGuarded(
        [&] {
            if (const std::optional<DocumentPrint> p = setPrinPara(number, row))
                rep = p->report();
        },
        parent);
    // False covers both a failed guarded body and a number with nothing to print.
    if (!ok || !rep)
        return false;
    rep->preview(parent);
    return true;
}

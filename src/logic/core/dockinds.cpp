/*
 * Holds one static table of the nine document kinds, each with its number prefix and its header
 * and line table and column names. docKindInfo finds a row by the enum's value and docKindOfNumber
 * by a number's first two characters.
 */
#include "logic/core/dockinds.h"

const std::vector<DocKindInfo>& docKinds()
{
    using K = DocKind;
    static const std::vector<DocKindInfo> kinds = {
        {K::Receipt, "CJ", "jxc_jhd", "j_sn", "jxc_jhsp", "j_sn", "jh_sl"},
        {K::PurchaseReturn, "CT", "jxc_thd", "gl_djh", "jxc_thsp", "gl_djh", "th_sl"},
        {K::SupplierPayment, "GF", "jxc_ghsfk", "gf_sn", nullptr, nullptr, nullptr},
        {K::Sale, "XS", "jxc_lsxsd", "gl_djh", "jxc_lsxssp", "gl_djh", "ls_sl"},
        {K::CustomerReturn, "XT", "jxc_xsthd", "gl_djh", "jxc_xsthsp", "gl_djh", "th_sl"},
        {K::CustomerReceipt, "KF", "jxc_khfk", "kf_sn", nullptr, nullptr, nullptr},
        {K::Transfer, "DB", "jxc_kcdbd", "gl_djh", "jxc_dbsp", "gl_djh", "db_sl"},
        {K::Loss, "BS", "jxc_bsd", "gl_djh", "jxc_bssp", "gl_djh", "bs_sl"},
        {K::Overflow, "BY", "jxc_byd", "gl_djh", "jxc_bysp", "gl_djh", "by_sl"},
    };
    return kinds;
}

const DocKindInfo& docKindInfo(DocKind kind)
{
    // The enum starts at 1 and the rows follow its order, so Sale (4) is row 3; at() throws
    // std::out_of_range for any value outside 1..9.
    return docKinds().at(size_t(kind) - 1);
}

std::optional<DocKind> docKindOfNumber(const QString& number)
{
    // A number shorter than two characters gives a shorter prefix that matches no kind, so
    // nullopt.
    const QString prefix = number.left(2);
    for (const DocKindInfo& k : docKinds()) {
        if (prefix == QLatin1String(k.prefix))
            return k.kind;
    }
    return std::nullopt;
}

/*
 * Keeps the label queue in jxc_tm and the single layout row in jxc_tmdy. checkLabelGoods runs the
 * entry checks and labelCount parses a typed count. queueLabels merges a goods into its one queue
 * row, which setLabelCount and removeQueuedGoods later edit. queuedLabels and labelQueueStatement
 * join the queue to jxc_goods, so a queued goods that has left jxc_goods drops out of both.
 * loadLabelLayout and saveLabelLayout both follow LayoutColumns, whose order must match the order
 * the fields are read in and the order the values are bound in.
 */
#include "logic/admin/barcode_labels.h"

#include <QRegularExpression>

namespace {

// These are 22 columns in a fixed order. loadLabelLayout reads them by position, and
// saveLabelLayout binds its values and builds its update from this string, so a column change
// touches all three places.
const char* const LayoutColumns =
    "tm_width,tm_height,tm_num,tm_padding,tm_titledisp,tm_title,tm_titleleft,tm_titletop,tm_titlepadding,"
    "tm_titlealign,tm_code,tm_codeleft,tm_codetop,tm_codeheight,tm_codetype,tm_codedisp,tm_footdisp,tm_foot,"
    "tm_footleft,tm_foottop,tm_footpadding,tm_footalign";

} // namespace

QString labelQueueStatement()
{
    return QStringLiteral("select a.*,b.g_name,g_sptm,g_sj from jxc_tm a,jxc_goods b where a.g_sn=b.g_sn order by a.id");
}

QString labelGoodsStatement()
{
    return QStringLiteral("select g_sn,g_name,g_jm,g_sptm,g_sj from jxc_goods where g_sn<>'00000000' and g_jy=0 "
                          "and g_sptm<>'' order by g_sn");
}

LabelGoodsCheck checkLabelGoods(Database& db, const QString& goodsSn)
{
    if (goodsSn.isEmpty())
        return LabelGoodsCheck::NoNumber;
    // The goods is checked before the queue, so a number missing from jxc_goods reports
    // UnknownGoods even when jxc_tm still holds it.
    if (!db.exists(QStringLiteral("select 1 from jxc_goods where g_sn=?"), {goodsSn}))
        return LabelGoodsCheck::UnknownGoods;
    if (db.exists(QStringLiteral("select 1 from jxc_tm where g_sn=?"), {goodsSn}))
        return LabelGoodsCheck::Queued;
    return LabelGoodsCheck::New;
}

std::optional<int> labelCount(const QString& text)
{
    // The pattern is anchored to 1–4 digits only: "0012" gives 12, while "12345", "-3" and "1.5"
    // give nullopt.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    const int n = t.toInt();
    // "0" and "0000" pass the pattern but are refused here.
    if (n <= 0)
        return std::nullopt;
    return n;
}

void queueLabels(Database& db, const QString& goodsSn, int count)
{
    Transaction tx(db);
    // The update comes first. When it touches no row the goods is new and a row is inserted, so
    // queueing 3 and then 2 leaves one row with tm_sl 5. ifnull counts a null tm_sl as 0, and both
    // steps share one transaction.
    if (db.execSqlCount(QStringLiteral("update jxc_tm set tm_sl=ifnull(tm_sl,0)+? where g_sn=?"), {count, goodsSn}) == 0)
        db.execSql(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) values (?,?)"), {goodsSn, count});
    tx.commit();
}

void setLabelCount(Database& db, qint64 rowId, int count)
{
    db.execSql(QStringLiteral("update jxc_tm set tm_sl=? where id=?"), {count, rowId});
}

void removeQueuedGoods(Database& db, const QString& goodsSn)
{
    db.execSql(QStringLiteral("delete from jxc_tm where g_sn=?"), {goodsSn});
}

std::vector<QueuedLabel> queuedLabels(Database& db)
{
    std::vector<QueuedLabel> out;
    QSqlQuery q = db.openSelect(QStringLiteral("select a.g_sn,b.g_name,b.g_sptm,a.tm_sl from jxc_tm a,jxc_goods b "
                                               "where a.g_sn=b.g_sn order by a.id"));
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString().trimmed(),
                       int(q.value(3).toDouble())});
    return out;
}

const QStringList& labelBarcodeTypeNames()
{
    // The position in this list is the index stored in tm_codetype; entry 14 is "bcCodeEAN13", the
    // layout default. Reordering the list changes what stored rows mean.
    static const QStringList names = {
        QStringLiteral("bcCode_2_5_interleave"), QStringLiteral("bcCode_2_5_industrail"),
        QStringLiteral("bcCode_2_5_matrix"),     QStringLiteral("bcCode39"),
        QStringLiteral("bcCode39Extended"),      QStringLiteral("bcCode128A"),
        QStringLiteral("bcCode128B"),            QStringLiteral("bcCode128C"),
        QStringLiteral("bcCode93"),              QStringLiteral("bcCode93Extended"),
        QStringLiteral("bcCodeMSI"),             QStringLiteral("bcCodePostNet"),
        QStringLiteral("bcCodeCodabar"),         QStringLiteral("bcCodeEAN8"),
        QStringLiteral("bcCodeEAN13"),           QStringLiteral("bcCodeUPC_A"),
        QStringLiteral("bcCodeUPC_E0"),          QStringLiteral("bcCodeUPC_E1"),
        QStringLiteral("bcCodeUPC_Supp2"),       QStringLiteral("bcCodeUPC_Supp5"),
        QStringLiteral("bcCodeEAN128A"),         QStringLiteral("bcCodeEAN128B"),
        QStringLiteral("bcCodeEAN128C"),
    };
    return names;
}

LabelLayout loadLabelLayout(Database& db)
{
    // This is the lowest-id row, the same row saveLabelLayout updates.
    const QVariantList r =
        db.queryRow(QStringLiteral("select ") + QLatin1String(LayoutColumns) + QStringLiteral(" from jxc_tmdy order by id"));
    LabelLayout l;
    if (r.isEmpty())
        return l;
    int i = 0;
    // Each reader takes the next column through the shared index i, so the calls below must follow
    // LayoutColumns. num keeps the default when the column is null.
    const auto num = [&](int& v) {
        const QVariant x = r.value(i++);
        if (!x.isNull())
            v = x.toInt();
    };
    const auto bit = [&](bool& v) { v = bitIsSet(r.value(i++)); };
    const auto text = [&](QString& v) { v = r.value(i++).toString(); };
    num(l.width);
    num(l.height);
    num(l.perRow);
    num(l.padding);
    bit(l.titleShown);
    text(l.title);
    num(l.titleLeft);
    num(l.titleTop);
    num(l.titleSpacing);
    num(l.titleAlign);
    text(l.code);
    num(l.codeLeft);
    num(l.codeTop);
    num(l.codeHeight);
    num(l.codeType);
    bit(l.codeShown);
    bit(l.footShown);
    text(l.foot);
    num(l.footLeft);
    num(l.footTop);
    num(l.footSpacing);
    num(l.footAlign);
    return l;
}

void saveLabelLayout(Database& db, const LabelLayout& l)
{
    const SqlParams values = {l.width,        l.height,     l.perRow,       l.padding,     bitValue(l.titleShown),
                              l.title,        l.titleLeft,  l.titleTop,     l.titleSpacing, l.titleAlign,
                              l.code,         l.codeLeft,   l.codeTop,      l.codeHeight,  l.codeType,
                              bitValue(l.codeShown), bitValue(l.footShown), l.foot, l.footLeft, l.footTop,
                              l.footSpacing,  l.footAlign};
    Transaction tx(db);
    // An invalid id means the table is empty and a row is inserted; otherwise only the lowest-id
    // row is rewritten.
    const QVariant id = db.queryValue(QStringLiteral("select id from jxc_tmdy order by id limit 1"));
    if (id.isValid()) {
        QString sets;
        // This builds "tm_width=?,tm_height=?,…" from the same column list, so the 22 values and
        // the appended id line up with the placeholders.
        for (const QString& c : QString::fromLatin1(LayoutColumns).split(QLatin1Char(',')))
            sets += (sets.isEmpty() ? QString() : QStringLiteral(",")) + c + QStringLiteral("=?");
        SqlParams params = values;
        params.append(id);
        db.execSql(QStringLiteral("update jxc_tmdy set ") + sets + QStringLiteral(" where id=?"), params);
    } else {
        db.execSql(QStringLiteral("insert into jxc_tmdy (") + QLatin1String(LayoutColumns) +
                       QStringLiteral(") values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   values);
    }
    tx.commit();
}

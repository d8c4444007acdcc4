/*
 * Builds new keys by reading the largest key already stored and counting on from it: six-digit
 * master codes, per-day document numbers, goods class codes and eight-digit goods codes. A largest
 * value that is not a number stops the numbering with a DbError, and a form with no next value
 * throws CodeExhaustedError. Document numbers take the largest counter of the day over the
 * caller's table and every place documentNumberPlaces lists for the prefix. The two class writers
 * reopen the data module's class query only when they ran on the data module's own connection.
 */
#include "logic/core/codes.h"

#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "logic/core/pinyin.h"
#include "logic/core/sqlnames.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// An empty text counts as not numeric. Only the ASCII digits 0 to 9 pass, so full-width digits
// fail.
bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Throws a DbError naming the offending value and where it was read, usually "table.column".
[[noreturn]] void notANumber(const QString& value, const QString& where)
{
    throw DbError(QStringLiteral("“") + value + QStringLiteral("”不是有效的数字编号（") + where +
                  QStringLiteral("），无法生成新编号！"));
}

// The limit of the six-digit master codes, shared by nextSerial and SerialRun::take.
constexpr qint64 LargestSerial = 999999;

[[noreturn]] void serialExhausted()
{
    throw CodeExhaustedError(QStringLiteral("编号已达到最大值999999，不能再增加新的编号！"));
}

// Only one to four ASCII letters pass, in either case, so the key before the six-digit counter
// keeps a known length. documentNumberPlaces looks the prefix up in upper case.
QString checkedPrefix(const QString& prefix)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z]{1,4}$"));
    if (!re.match(prefix).hasMatch())
        throw DbError(QStringLiteral("无效的单据前缀：") + prefix);
    return prefix;
}

// The day's largest number of a kind in one table's column: the largest value of the
// document-number form (the day's key followed by the six-digit counter "0xxxxx"), read backwards along the
// column's index from the top of the day's range, so a malformed value of that day can
// neither hide the real largest number nor stop the numbering.
QString largestNumberOfDay(Database& db, const QString& table, const QString& column, const QString& dayKey)
{
    // The range bounds, the length test and the glob together keep only values of the exact form.
    // For an 8-character key, a value must be 14 characters long and have only digits from its
    // ninth character on. "desc limit 1" then yields the largest one, and an empty text when the
    // day has none.
    return db.queryScalar(QStringLiteral("select ") + column + QStringLiteral(" from ") + table +
                              QStringLiteral(" where ") + column + QStringLiteral(">=? and ") + column +
                              QStringLiteral("<=? and length(") + column + QStringLiteral(")=? and substr(") + column +
                              QStringLiteral(",?) not glob '*[^0-9]*' order by ") + column +
                              QStringLiteral(" desc limit 1"),
                          {QString(dayKey + QStringLiteral("000000")), QString(dayKey + QStringLiteral("099999")),
                           int(dayKey.size()) + 6, int(dayKey.size()) + 1});
}

// The address comparison tells whether db is the data module's own connection. Writes made on any
// other connection leave the shared query as it is.
void reopenClassTree(Database& db)
{
    if (F_DataModule && &F_DataModule->db() == &db)
        F_DataModule->query(QStringLiteral("ADOQueryGoodsClass2")).reopen();
}

} // namespace

QString nextSerial(Database& db, const QString& table, const QString& column)
{
    const QString sn = db.queryScalar(QStringLiteral("select max(") + sqlnames::name(column) +
                                      QStringLiteral(") as sn from ") + sqlnames::name(table));
    // A NULL maximum, from an empty table, starts the codes at "100001".
    if (sn.isEmpty())
        return QStringLiteral("100001");
    bool ok = false;
    const qlonglong n = sn.toLongLong(&ok);
    if (!ok)
        notANumber(sn, table + QLatin1Char('.') + column);
    // A largest code of "999999" would give 1000000, so it is refused.
    if (n + 1 > LargestSerial)
        serialExhausted();
    return QString::number(n + 1);
}

QString SerialRun::take()
{
    // The table is read only on the first take, and nextSerial has already checked that value
    // against the limit. For example, a stored maximum of 100005 makes the first take return
    // "100006", and next_ becomes 100007. Each later take checks the limit before handing out
    // next_.
    if (next_ == 0)
        next_ = nextSerial(db_, table_, column_).toLongLong();
    else if (next_ > LargestSerial)
        serialExhausted();
    return QString::number(next_++);
}

QString nextSerialZt(const QString& table, const QString& column)
{
    if (!F_DataModule)
        throw DbError(QStringLiteral("数据模块未创建"));
    return nextSerial(F_DataModule->accountSetDb(), table, column);
}

const std::vector<DocumentNumberPlace>& documentNumberPlaces(const QString& prefix)
{
    using Places = std::vector<DocumentNumberPlace>;
    // The books every purchase or sale posts to, keeping the document's number.
    const DocumentNumberPlace ledger{"jxc_goodslist", "gl_djh"};
    const DocumentNumberPlace journal{"jxc_xjyh", "gl_djh"};
    const DocumentNumberPlace allocations{"jxc_fkmx", "gl_djh"};
    static const QHash<QString, Places> places = {
        {QStringLiteral("CJ"), {{"jxc_shdj", "gl_djh"}, ledger, journal, {"jxc_ghsfk", "gl_djh"}, allocations}},
        {QStringLiteral("CT"), {ledger, journal, {"jxc_ghsfk", "gl_djh"}, allocations}},
        {QStringLiteral("XS"),
         {{"jxc_shdj", "gl_djh"}, {"jxc_posxsd", "gl_djh"}, {"jxc_lsxssptemp", "gl_djh"}, {"jxc_hyxsd", "gl_djh"},
          {"jxc_posthsp", "pos_xsdh"}, ledger, journal, {"jxc_khfk", "gl_djh"}, allocations}},
        {QStringLiteral("XT"),
         {{"jxc_posthd", "gl_djh"}, {"jxc_hyxsd", "gl_djh"}, ledger, journal, {"jxc_khfk", "gl_djh"}, allocations}},
        {QStringLiteral("GF"), {{"jxc_fkmx", "fk_sn"}, journal}},
        {QStringLiteral("KF"), {{"jxc_fkmx", "fk_sn"}, journal}},
    };
    static const Places none;
    // A prefix with no entry gets the empty list, so only the caller's table is searched.
    const auto it = places.constFind(prefix.toUpper());
    return it == places.cend() ? none : *it;
}

QString nextDocumentNumberForDate(Database& db, const QString& table, const QString& column, const QString& prefix,
                                  const QDate& date)
{
    // An unparsable text from the text overload also ends here, as an invalid date.
    if (!date.isValid())
        throw DbError(QStringLiteral("单据日期无效，无法生成单据号！"));
    const QString key = checkedPrefix(prefix) + date.toString(QStringLiteral("yyMMdd"));
    // The largest counter of the day over the caller's table and every other place that
    // keeps numbers of the kind.
    QString m = largestNumberOfDay(db, sqlnames::name(table), sqlnames::name(column), key);
    for (const DocumentNumberPlace& place : documentNumberPlaces(prefix)) {
        const QString s = largestNumberOfDay(db, QLatin1String(place.table), QLatin1String(place.column), key);
        // Every candidate has six counter digits, so comparing them as text gives numeric order.
        // An empty s never replaces a found number, because nothing sorts below the empty text.
        if (m.isEmpty() || m.mid(key.size()) < s.mid(key.size()))
            m = s;
    }

    // The first number of a day ends in "010001".
    if (m.isEmpty())
        return key + QStringLiteral("010001");
    const int next = m.mid(key.size()).toInt() + 1;
    // A day's largest counter of "099999" gives 100000, which is refused.
    if (next > 99999)
        throw CodeExhaustedError(QStringLiteral("当天的单据号已经用完，不能再增加新的单据！"));
    // For example, a largest counter of "010007" gives next 10008, written as the key followed by
    // "0" and "10008".
    return key + QLatin1Char('0') + QStringLiteral("%1").arg(next, 5, 10, QLatin1Char('0'));
}

QString nextDocumentNumberForDate(Database& db, const QString& table, const QString& column, const QString& prefix,
                                  const QString& dateText)
{
    // The text is trimmed and must be "yyyy-MM-dd". Any other text yields an invalid QDate, which
    // the QDate overload refuses.
    return nextDocumentNumberForDate(db, table, column, prefix,
                                     QDate::fromString(dateText.trimmed(), QStringLiteral("yyyy-MM-dd")));
}

QString nextDocumentNumber(Database& db, const QString& table, const QString& column, const QString& prefix)
{
    return nextDocumentNumberForDate(db, table, column, prefix, Clock::today());
}

QString nextGoodsClassCode(Database& db, int classId)
{
    const QString parent =
        db.queryScalar(QStringLiteral("select gc_pid from jxc_goodsclass where gc_cid=?"), {classId});
    // A gc_pid of "1" marks a class directly under the root.
    if (parent == QLatin1String("1")) {
        // The maximum is taken over all four-digit codes, whatever their parent.
        const QString m =
            db.queryScalar(QStringLiteral("select max(gc_sn) as gcsn from jxc_goodsclass where length(gc_sn)=4"));
        if (m.isEmpty())
            return QStringLiteral("1000");
        if (!allDigits(m))
            notANumber(m, QStringLiteral("jxc_goodsclass.gc_sn"));
        const int next = m.toInt() + 1;
        if (next > 9999)
            throw CodeExhaustedError(QStringLiteral("一级商品类别已达到最大编号9999，不能再增加类别！"));
        return QString::number(next);
    }

    // Child codes are the parent's code p plus three digits. For example, with p "1003" and a
    // largest child "1003107", the result is "1003108".
    const QString p = db.queryScalar(QStringLiteral("select gc_sn from jxc_goodsclass where gc_cid=?"), {parent});
    const QString m = db.queryScalar(QStringLiteral("select max(gc_sn) as gcsn from jxc_goodsclass "
                                                    "where substr(gc_sn,1,?)=? and length(gc_sn)=?"),
                                     {int(p.size()), p, int(p.size()) + 3});
    if (m.isEmpty())
        return p + QStringLiteral("100");
    const QString last = m.right(3);
    if (!allDigits(last))
        notANumber(m, QStringLiteral("jxc_goodsclass.gc_sn"));
    const int next = last.toInt() + 1;
    // The counters run from 100 to 999, so at most 900 children fit under one parent.
    if (next > 999)
        throw CodeExhaustedError(QStringLiteral("该类别下的子类别已达到最大编号，不能再增加类别！"));
    return m.left(m.size() - 3) + QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0'));
}

QString nextGoodsCode(Database& db, int classId)
{
    // The original form multiplies the node id by 1,000,000 in 32 bits.
    if (classId < 1 || classId > 2147)
        throw CodeExhaustedError(QStringLiteral("商品类别的节点号超出自动编号的范围，请手工输入商品编号！"));
    const QString id = QString::number(classId);
    const QString m = db.queryScalar(QStringLiteral("select max(g_sn) from jxc_goods "
                                                    "where length(g_sn)=8 and substr(g_sn,1,?)=?"),
                                     {int(id.size()), id});
    // For example, a largest code of "30000005" for node 3 gives "30000006". A code of "39999999"
    // would give "40000000", which no longer begins with "3" and is refused.
    if (allDigits(m)) {
        const QString next = QString::number(m.toLongLong() + 1);
        if (next.size() != 8 || !next.startsWith(id))
            throw CodeExhaustedError(QStringLiteral("该类别的商品编号已经用完，请手工输入商品编号！"));
        return next;
    }
    // The node id times 1,000,000, cut to seven characters, plus "1". For example, 12 gives
    // "1200000" followed by "1", which is "12000001".
    const QString first = QString::number(qint64(classId) * 1000000).left(7) + QLatin1Char('1');
    // The search found a non-numeric code of the class's form. The first code is refused only if
    // it is already taken.
    if (!m.isEmpty() && db.exists(QStringLiteral("select 1 from jxc_goods where g_sn=?"), {first}))
        throw CodeExhaustedError(QStringLiteral("无法为该类别自动生成商品编号，请手工输入商品编号！"));
    return first;
}

QString assignGoodsClassCode(Database& db, int classId)
{
    const QVariant name = db.queryValue(QStringLiteral("select gc_name from jxc_goodsclass where gc_cid=?"), {classId});
    // queryValue gives an invalid QVariant only when there is no row, so an unknown gc_cid is
    // refused before a code is computed.
    if (!name.isValid())
        throw DbError(QStringLiteral("商品类别不存在！"));
    const QString code = nextGoodsClassCode(db, classId);
    db.execSql(QStringLiteral("update jxc_goodsclass set gc_jm=?,gc_sn=? where gc_cid=?"),
               {getPinyinInitials(name.toString()), code, classId});
    reopenClassTree(db);
    return code;
}

void renameGoodsClass(Database& db, int classId, const QString& newName)
{
    // gc_sn is not touched, so the class keeps its code and the codes of its children.
    db.execSql(QStringLiteral("update jxc_goodsclass set gc_name=?,gc_jm=? where gc_cid=?"),
               {newName, getPinyinInitials(newName), classId});
    reopenClassTree(db);
}

/*
 * Stores customers and suppliers through one path. partnerColumns picks the table and column names
 * for each kind, the SQL is assembled from those names, and every value is bound. Adds and
 * modifies normalise the texts, clear the default flag on every row before saving a default
 * partner, and write an opening row into the payment table when an opening balance is entered. A
 * supplier stores that balance negated in ghs_lwje and as entered in ghs_lwje2. Once
 * partnerOpeningLocked finds rows for a partner, a modify keeps its stored name and balances. A
 * delete removes the partner together with its untouched opening payment row.
 */
#include "logic/masterdata/partner_store.h"

#include "logic/base/characters.h"

#include "logic/core/appstate.h"
#include "logic/core/books.h"
#include "logic/base/clock.h"
#include "logic/core/codes.h"
#include "logic/core/lookups.h"
#include "logic/core/pinyin.h"
#include "logic/core/textservice.h"
#include "logic/core/usagecheck.h"

namespace {

// checkPartnerDelete refuses to delete the partner with this code, but only after the business
// check has passed.
const QString SeedCode = QStringLiteral("100001");
// This is the payment-method text of a customer's opening row; deletePartner finds the row by it.
const QString OpeningReceivable = QStringLiteral("期初应收");
// deletePartner finds a supplier's opening row in jxc_ghsfk by this payment-method text.
const QString OpeningPayable = QStringLiteral("期初应付");
constexpr int SupplierNoteLength = 64;

bool isCustomer(PartnerKind kind)
{
    return kind == PartnerKind::Customer;
}

// A text column takes '' for a box left empty, never NULL (a blank type or region is '').
QString storedText(const QString& text)
{
    // Only a null string is replaced; a non-null empty string already is ''.
    return text.isNull() ? QStringLiteral("") : text;
}

QString keepOps(const QString& text)
{
    return storedText(sanitizeTextKeepOperators(text.trimmed()));
}

// The stored note: a supplier's is cut to its first 64 characters before it is normalised.
QString storedNote(PartnerKind kind, const QString& typed)
{
    const QString note = typed.trimmed();
    // Only a supplier's note is cut: a 70-character note keeps its first 64 characters, and a
    // customer's note keeps its full length.
    return keepOps(isCustomer(kind) ? note : cutToCharacters(note, SupplierNoteLength));
}

QString shortCode(const QString& name)
{
    // The name is trimmed before the pinyin initials are taken, so leading spaces do not reach the
    // short code.
    return getPinyinInitials(name.trimmed());
}

// The opening row of the partner's payment table, with amount = minus the entered opening
// balance. A customer has none yet whenever this is called (the add, or a modify of an
// unlocked customer); the supplier routine updates its row when there is one.
void writeOpeningRow(Database& db, PartnerKind kind, const QString& code, Money opening, const QString& typedNote)
{
    // The note here is trimmed but not normalised, unlike the partner's own note column.
    const QString note = typedNote.trimmed();
    if (!isCustomer(kind)) {
        setSupplierOpeningPayable(db, code, -opening, note);
        return;
    }
    const QString handler = getDefaultHandlerSn(db);
    // The row gets a new "KF" document number, today's date and kf_je 0. deletePartner removes
    // only an opening row whose kf_je is still 0. Example: an opening of 200 gives kf_fkje -200.
    const QString number =
        nextDocumentNumber(db, QStringLiteral("jxc_khfk"), QStringLiteral("kf_sn"), QStringLiteral("KF"));
    db.execSql(QStringLiteral("insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_je,kf_note,u_sn,a_name,kh_sn)"
                              " values (?,?,?,?,0,?,?,?,?)"),
               {number, Clock::todayText(), OpeningReceivable, (-opening).toVariant(), note, handler,
                CurrentOperatorName, code});
}

void clearDefaultFlags(Database& db, const PartnerColumns& c)
{
    // This has the same effect as clearFlag in masterwrites: the flag goes to 0 on every row of
    // the kind's table.
    db.execSql(QStringLiteral("update ") + c.table + QStringLiteral(" set ") + c.col("default") + QStringLiteral("=0"));
}

} // namespace

const PartnerColumns& partnerColumns(PartnerKind kind)
{
    // The two descriptions are built on the first call and returned by reference, so a caller may
    // keep the reference for as long as it needs it.
    static const PartnerColumns customers{QStringLiteral("jxc_khxx"),   QStringLiteral("kh_"),
                                          QStringLiteral("kh_sn"),      QStringLiteral("kh_name"),
                                          QStringLiteral("kt_name"),    QStringLiteral("jxc_khtype"),
                                          QStringLiteral("Q_Khxx")};
    static const PartnerColumns suppliers{QStringLiteral("jxc_ghsxx"),  QStringLiteral("ghs_"),
                                          QStringLiteral("ghs_sn"),     QStringLiteral("ghs_name"),
                                          QStringLiteral("gt_name"),    QStringLiteral("jxc_ghstype"),
                                          QStringLiteral("Q_Ghsxx")};
    return isCustomer(kind) ? customers : suppliers;
}

PartnerSaveResult addPartner(Database& db, PartnerKind kind, const PartnerEntry& entry)
{
    const PartnerColumns& c = partnerColumns(kind);
    // The empty check looks at the typed name, trimmed, before it is normalised, and returns
    // before the transaction opens.
    if (entry.name.trimmed().isEmpty())
        return {PartnerSaveStatus::NameMissing, {}};
    const QString name = keepOps(entry.name);

    Transaction tx(db);
    // The check runs on the normalised name inside the transaction, so it and the insert below see
    // the same table.
    if (db.exists(QStringLiteral("select 1 from ") + c.table + QStringLiteral(" where ") + c.name +
                      QStringLiteral("=? limit 1"),
                  {name}))
        return {PartnerSaveStatus::NameExists, {}};
    if (entry.isDefault)
        clearDefaultFlags(db, c);
    const QString code = nextSerial(db, c.table, c.code);

    // The column list must match the order of values: 13 columns for a customer, and a supplier
    // adds ghs_lwje2 for 14.
    QString sql = QStringLiteral("insert into ") + c.table + QStringLiteral(" (") + c.code + QLatin1Char(',') + c.name +
                  QLatin1Char(',') + c.col("jm") + QLatin1Char(',') + c.col("lxr") + QLatin1Char(',') + c.col("tele") +
                  QLatin1Char(',') + c.col("address") + QLatin1Char(',') + c.col("note") + QLatin1Char(',') +
                  c.col("lwje") + QLatin1Char(',') + c.col("default") + QLatin1Char(',') + c.col("forbid") +
                  QLatin1Char(',') + c.typeName + QStringLiteral(",z_name,") + c.col("pl");
    SqlParams values{code,
                     name,
                     keepOps(shortCode(entry.name)),
                     keepOps(entry.contact),
                     keepOps(entry.phone),
                     storedText(entry.address.trimmed()),
                     storedNote(kind, entry.note),
                     (isCustomer(kind) ? entry.opening : -entry.opening).toVariant(),
                     bitValue(entry.isDefault),
                     bitValue(entry.forbidden),
                     storedText(entry.typeName),
                     storedText(entry.zoneName),
                     0};
    if (isCustomer(kind)) {
        sql += QStringLiteral(") values (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    } else {
        sql += QStringLiteral(",ghs_lwje2) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        values << entry.opening.toVariant();
    }
    db.execSql(sql, values);
    // A zero opening balance writes no payment row.
    if (!entry.opening.isZero())
        writeOpeningRow(db, kind, code, entry.opening, entry.note);
    tx.commit();
    return {PartnerSaveStatus::Saved, code};
}

bool partnerOpeningLocked(Database& db, PartnerKind kind, const QString& code)
{
    // The opening is locked as soon as any row in these tables carries the partner's code,
    // including its own opening payment row.
    if (isCustomer(kind))
        return anyRowExists(db,
                            {{QStringLiteral("jxc_lsxsd"), QStringLiteral("kh_sn")},
                             {QStringLiteral("jxc_xsthd"), QStringLiteral("kh_sn")},
                             {QStringLiteral("jxc_khfk"), QStringLiteral("kh_sn")}},
                            code);
    return anyRowExists(db,
                        {{QStringLiteral("jxc_jhd"), QStringLiteral("ghs_sn")},
                         {QStringLiteral("jxc_thd"), QStringLiteral("ghs_sn")},
                         {QStringLiteral("jxc_ghsfk"), QStringLiteral("ghs_sn")}},
                        code);
}

PartnerSaveResult modifyPartner(Database& db, PartnerKind kind, const QString& code, const PartnerEntry& entry)
{
    const PartnerColumns& c = partnerColumns(kind);
    Transaction tx(db);
    const QVariantList stored = db.queryRow(
        QStringLiteral("select ") + c.name + QStringLiteral(" from ") + c.table + QStringLiteral(" where ") + c.code +
            QStringLiteral("=?"),
        {code});
    // An unknown code returns NotFound before any write.
    if (stored.isEmpty())
        return {PartnerSaveStatus::NotFound, {}};
    const bool locked = partnerOpeningLocked(db, kind, code);
    // A locked name is not the dialog's to change: it stays as stored.
    const QString name = locked ? stored.at(0).toString() : keepOps(entry.name);
    // The empty check runs on whichever name was chosen, so a stored name that is blank also stops
    // the save.
    if (name.trimmed().isEmpty())
        return {PartnerSaveStatus::NameMissing, {}};
    if (entry.isDefault)
        clearDefaultFlags(db, c);

    QString sql = QStringLiteral("update ") + c.table + QStringLiteral(" set ") + c.name + QStringLiteral("=?,") +
                  c.col("jm") + QStringLiteral("=?,") + c.col("lxr") + QStringLiteral("=?,") + c.col("tele") +
                  QStringLiteral("=?,") + c.col("address") + QStringLiteral("=?,") + c.col("note") +
                  QStringLiteral("=?,") + c.col("default") + QStringLiteral("=?,") + c.col("forbid") +
                  QStringLiteral("=?,") + c.typeName + QStringLiteral("=?,z_name=?");
    // Here the address goes through keepOps, while addPartner only trims it.
    SqlParams values{name,
                     keepOps(shortCode(locked ? name : entry.name)),
                     keepOps(entry.contact),
                     keepOps(entry.phone),
                     keepOps(entry.address),
                     storedNote(kind, entry.note),
                     bitValue(entry.isDefault),
                     bitValue(entry.forbidden),
                     storedText(entry.typeName),
                     storedText(entry.zoneName)};
    // A locked partner keeps its stored balances, because the opening columns are added to the
    // update only when it is unlocked.
    if (!locked) {
        if (isCustomer(kind)) {
            sql += QStringLiteral(",kh_lwje=?");
            values << entry.opening.toVariant();
        } else {
            sql += QStringLiteral(",ghs_lwje=?,ghs_lwje2=?");
            values << (-entry.opening).toVariant() << entry.opening.toVariant();
        }
    }
    sql += QStringLiteral(" where ") + c.code + QStringLiteral("=?");
    values << code;
    db.execSql(sql, values);
    // This writes a new opening row only when the partner is unlocked and the opening is not zero.
    if (!locked && !entry.opening.isZero())
        writeOpeningRow(db, kind, code, entry.opening, entry.note);
    tx.commit();
    return {PartnerSaveStatus::Saved, code};
}

PartnerSaveResult copyPartner(Database& db, PartnerKind target, const QString& sourceCode)
{
    const PartnerColumns& t = partnerColumns(target);
    // The source is a partner of the other kind, looked up by its code; its type and region are
    // read with coalesce, so NULL comes over as ''.
    const PartnerColumns& s = partnerColumns(otherSide(target));
    Transaction tx(db);
    const QVariantList src = db.queryRow(
        QStringLiteral("select ") + s.name + QLatin1Char(',') + s.col("lxr") + QLatin1Char(',') + s.col("tele") +
            QLatin1Char(',') + s.col("address") + QLatin1Char(',') + s.col("note") + QStringLiteral(",coalesce(") +
            s.typeName + QStringLiteral(",''),coalesce(z_name,'') from ") + s.table + QStringLiteral(" where ") + s.code + QStringLiteral("=?"),
        {sourceCode});
    if (src.isEmpty())
        return {PartnerSaveStatus::NotFound, {}};
    const QString name = src.at(0).toString();
    // The name is copied as it is stored, without normalising it again, and must not already exist
    // among the target kind's partners.
    if (db.exists(QStringLiteral("select 1 from ") + t.table + QStringLiteral(" where ") + t.name +
                      QStringLiteral("=? limit 1"),
                  {name}))
        return {PartnerSaveStatus::NameExists, {}};
    const QString code = nextSerial(db, t.table, t.code);
    QString sql = QStringLiteral("insert into ") + t.table + QStringLiteral(" (") + t.code + QLatin1Char(',') + t.name +
                  QLatin1Char(',') + t.col("jm") + QLatin1Char(',') + t.col("lxr") + QLatin1Char(',') + t.col("tele") +
                  QLatin1Char(',') + t.col("address") + QLatin1Char(',') + t.col("note") + QLatin1Char(',') +
                  t.typeName + QStringLiteral(",z_name,") + t.col("default") + QLatin1Char(',') + t.col("forbid") +
                  QLatin1Char(',') + t.col("lwje") + QLatin1Char(',') + t.col("pl");
    // The copy gets no default flag, is not forbidden, and has a zero opening and counter; no
    // opening payment row is written. The source's type name goes into the target's own type
    // column.
    SqlParams values{code,   name,   getPinyinInitials(name), src.at(1), src.at(2), src.at(3), src.at(4), src.at(5),
                     src.at(6), 0, 0, 0, 0};
    if (isCustomer(target)) {
        sql += QStringLiteral(") values (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    } else {
        sql += QStringLiteral(",ghs_lwje2) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        // This gives a supplier copy a ghs_lwje2 of 0, which agrees with its ghs_lwje of 0.
        values << 0;
    }
    db.execSql(sql, values);
    tx.commit();
    return {PartnerSaveStatus::Saved, code};
}

QList<UsageRef> partnerBusinessTables(PartnerKind kind)
{
    // These tables differ from the lock tables in partnerOpeningLocked; payment rows do not block
    // a delete.
    if (isCustomer(kind))
        return {{QStringLiteral("jxc_lsxsd"), QStringLiteral("kh_sn")},
                {QStringLiteral("jxc_posxsd"), QStringLiteral("kh_sn")}};
    return {{QStringLiteral("jxc_jhd"), QStringLiteral("ghs_sn")}};
}

PartnerDeleteCheck checkPartnerDelete(Database& db, PartnerKind kind, const QString& code)
{
    if (anyRowExists(db, partnerBusinessTables(kind), code))
        return PartnerDeleteCheck::HasBusiness;
    // The business check comes first, so a seed partner that has documents reports HasBusiness.
    if (code == SeedCode)
        return PartnerDeleteCheck::Seed;
    return PartnerDeleteCheck::Allowed;
}

void deletePartner(Database& db, PartnerKind kind, const QString& code)
{
    const PartnerColumns& c = partnerColumns(kind);
    Transaction tx(db);
    db.execSql(QStringLiteral("delete from ") + c.table + QStringLiteral(" where ") + c.code + QStringLiteral("=?"),
               {code});
    // Only the opening row with the opening payment-method text and an amount field still at 0
    // goes with the partner; every other payment row stays.
    if (isCustomer(kind))
        db.execSql(QStringLiteral("delete from jxc_khfk where kh_sn=? and kf_fkfs=? and kf_je=0"),
                   {code, OpeningReceivable});
    else
        db.execSql(QStringLiteral("delete from jxc_ghsfk where ghs_sn=? and gf_fkfs=? and gf_je=0"),
                   {code, OpeningPayable});
    tx.commit();
}

void setPartnerForbidden(Database& db, PartnerKind kind, const QString& code, bool forbidden)
{
    const PartnerColumns& c = partnerColumns(kind);
    // This is a single statement with no transaction, and an unknown code changes nothing.
    db.execSql(QStringLiteral("update ") + c.table + QStringLiteral(" set ") + c.col("forbid") +
                   QStringLiteral("=? where ") + c.code + QStringLiteral("=?"),
               {bitValue(forbidden), code});
}

void refreshSupplierPayableCopies(Database& db)
{
    // This recomputes ghs_lwje2 from ghs_lwje for every supplier: a ghs_lwje of -200 gives 200.
    db.execSql(QStringLiteral("update jxc_ghsxx set ghs_lwje2=-1*ghs_lwje"));
}

QStringList partnerSearchKeys(const QString& typed)
{
    const QString key = typed.trimmed();
    // A blank search gives no keys at all.
    if (key.isEmpty())
        return {};
    const QString normalised = sanitizeTextKeepOperators(key);
    // The typed key comes first; the normalised form is added only when normalising changes it, so
    // matching can try both forms.
    return normalised == key ? QStringList{key} : QStringList{key, normalised};
}

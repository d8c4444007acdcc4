/*
 * Writes the small master lists. Partner types and regions share one code path through the table
 * description that partnerListTable picks per kind; warehouses also get their row of this month's
 * totals; employees and remark presets first look for a duplicate stored name and return Duplicate
 * before any write. Each add takes its code from nextSerial in the same transaction as its insert,
 * and a save that sets a default or POS flag first clears that flag on every row of the table, so
 * the saved row is then the only one holding it.
 */
#include "logic/masterdata/masterwrites.h"

#include "logic/core/books.h"
#include "logic/base/clock.h"
#include "logic/core/codes.h"
#include "logic/base/money.h"
#include "logic/core/pinyin.h"
#include "logic/core/textservice.h"

PartnerListTable partnerListTable(PartnerListKind kind)
{
    // Zone only breaks out of the switch; its jxc_zone columns come from the return after it,
    // which also gives every path through the function a value.
    switch (kind) {
    case PartnerListKind::CustomerType:
        return {QStringLiteral("jxc_khtype"), QStringLiteral("kt_sn"), QStringLiteral("kt_name"),
                QStringLiteral("kt_default")};
    case PartnerListKind::SupplierType:
        return {QStringLiteral("jxc_ghstype"), QStringLiteral("gt_sn"), QStringLiteral("gt_name"),
                QStringLiteral("gt_default")};
    case PartnerListKind::Zone:
        break;
    }
    return {QStringLiteral("jxc_zone"), QStringLiteral("z_sn"), QStringLiteral("z_name"), QStringLiteral("z_default")};
}

namespace {

// Sets the column to 0 on every row, with no where clause. Table and column are joined into the
// SQL text, not bound, so the callers here pass names from this file's literals or from
// partnerListTable.
void clearFlag(Database& db, const QString& table, const QString& column)
{
    db.execSql(QStringLiteral("update ") + table + QStringLiteral(" set ") + column + QStringLiteral("=0"));
}

} // namespace

qint64 addPartnerListEntry(Database& db, PartnerListKind kind, const QString& typedName, bool isDefault)
{
    const PartnerListTable t = partnerListTable(kind);
    Transaction tx(db);
    // Only a row saved as default clears the others; a row added with isDefault false leaves the
    // existing default as it is.
    if (isDefault)
        clearFlag(db, t.table, t.defaultColumn);
    const QString code = nextSerial(db, t.table, t.codeColumn);
    db.execSql(QStringLiteral("insert into ") + t.table + QStringLiteral(" (") + t.codeColumn + QLatin1Char(',') +
                   t.nameColumn + QLatin1Char(',') + t.defaultColumn + QStringLiteral(") values (?,?,?)"),
               {code, sanitizeTextKeepOperators(typedName.trimmed()), bitValue(isDefault)});
    // Read straight after the insert and before commit, so it is the id of the row just inserted.
    const qint64 id = db.lastInsertId();
    tx.commit();
    return id;
}

void updatePartnerListEntry(Database& db, PartnerListKind kind, qint64 id, const QString& typedName, bool isDefault)
{
    const PartnerListTable t = partnerListTable(kind);
    Transaction tx(db);
    // Saving an entry with isDefault false clears only its own flag, so the list may end up with
    // no default at all.
    if (isDefault)
        clearFlag(db, t.table, t.defaultColumn);
    db.execSql(QStringLiteral("update ") + t.table + QStringLiteral(" set ") + t.nameColumn + QStringLiteral("=?,") +
                   t.defaultColumn + QStringLiteral("=? where id=?"),
               {sanitizeTextKeepOperators(typedName.trimmed()), bitValue(isDefault), id});
    tx.commit();
}

bool partnerListEntryInUse(Database& db, PartnerListKind kind, const QString& name)
{
    switch (kind) {
    case PartnerListKind::CustomerType:
        // Partners hold the type or region by name, not by code, so the check matches kt_name,
        // gt_name or z_name against the name.
        return db.exists(QStringLiteral("select 1 from jxc_khxx where kt_name=? limit 1"), {name});
    case PartnerListKind::SupplierType:
        return db.exists(QStringLiteral("select 1 from jxc_ghsxx where gt_name=? limit 1"), {name});
    case PartnerListKind::Zone:
        break;
    }
    // For a region the supplier table is asked first; the || skips the customer query when a
    // supplier already holds the name.
    return db.exists(QStringLiteral("select 1 from jxc_ghsxx where z_name=? limit 1"), {name}) ||
           db.exists(QStringLiteral("select 1 from jxc_khxx where z_name=? limit 1"), {name});
}

void deletePartnerListEntry(Database& db, PartnerListKind kind, qint64 id)
{
    const PartnerListTable t = partnerListTable(kind);
    // There is no use check here; partnerListEntryInUse is the separate test for that.
    db.execSql(QStringLiteral("delete from ") + t.table + QStringLiteral(" where id=?"), {id});
}

// ---------------------------------------------------------------------------

namespace {

SqlParams warehouseValues(const WarehouseInput& in)
{
    // The values follow the column order ck_name..ck_pos, shared by the insert after ck_sn and by
    // the update before its where. Texts are only trimmed, and the short code comes from the
    // trimmed name.
    const QString name = in.name.trimmed();
    return {name,
            in.person.trimmed(),
            in.phone.trimmed(),
            in.address.trimmed(),
            in.note.trimmed(),
            getPinyinInitials(name),
            bitValue(in.isDefault),
            bitValue(in.isPos)};
}

void clearWarehouseFlags(Database& db, const WarehouseInput& in)
{
    // Each flag is cleared only when this warehouse sets it, so one warehouse can hold both the
    // default and the POS flag.
    if (in.isDefault)
        clearFlag(db, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_default"));
    if (in.isPos)
        clearFlag(db, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_pos"));
}

} // namespace

QString addWarehouse(Database& db, const WarehouseInput& input)
{
    Transaction tx(db);
    clearWarehouseFlags(db, input);
    const QString code = nextSerial(db, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_sn"));
    // The code goes first so that the bound values line up with the insert's column list, which
    // starts with ck_sn.
    SqlParams values{code};
    values += warehouseValues(input);
    db.execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_fzr,ck_tele,ck_address,ck_note,ck_jm,"
                              "ck_default,ck_pos) values (?,?,?,?,?,?,?,?,?)"),
               values);
    // The month's rows: a month without rows gets one per warehouse (this one included);
    // in a month that has them, this warehouse gets its own. A code that an earlier,
    // deleted warehouse had may still own a row of the month: then it is not doubled.
    const QString month = Clock::thisMonthText();
    ensureMonthlyStockSnapshot(db, month);
    // The select over jxc_ckxx yields only the row just inserted, so at most one totals row is
    // added, with every amount and quantity 0; if ensureMonthlyStockSnapshot has already made this
    // warehouse's row, the not exists clause skips the insert.
    db.execSql(QStringLiteral("insert into jxc_kcjs (js_rq,js_sl,js_zje,ck_sn,js_xssl,js_xsje,js_cgsl,js_cgje,"
                              "js_xslr,js_xscb) select ?,0,0,ck_sn,0,0,0,0,0,0 from jxc_ckxx where ck_sn=? "
                              "and not exists (select 1 from jxc_kcjs where js_rq=? and ck_sn=?)"),
               {month, code, month, code});
    tx.commit();
    return code;
}

void updateWarehouse(Database& db, const QString& code, const WarehouseInput& input)
{
    Transaction tx(db);
    clearWarehouseFlags(db, input);
    SqlParams values = warehouseValues(input);
    // The code goes last, for the where ck_sn=? at the end of the update.
    values << code;
    db.execSql(QStringLiteral("update jxc_ckxx set ck_name=?,ck_fzr=?,ck_tele=?,ck_address=?,ck_note=?,ck_jm=?,"
                              "ck_default=?,ck_pos=? where ck_sn=?"),
               values);
    tx.commit();
}

// ---------------------------------------------------------------------------

namespace {

QString stored(const QString& typed)
{
    // Trims first and then normalises, so the duplicate checks below compare the same form that is
    // written.
    return sanitizeTextKeepOperators(typed.trimmed());
}

// The commission box's text without its percent signs; an empty box is 0.
QVariant commissionValue(const QString& text)
{
    // Example: "5%" becomes "5", and "5.00%" becomes "5.00"; any text that Money::parse rejects,
    // like an empty box, is stored as Money().
    QString t = text.trimmed();
    t.remove(QLatin1Char('%'));
    const std::optional<Money> m = Money::parse(t);
    return (m ? *m : Money()).toVariant();
}

SqlParams employeeValues(const EmployeeInput& in)
{
    // The short code is computed from the trimmed raw name and then normalised itself. The order
    // of the values follows u_name..u_kc in both the insert and the update.
    return {stored(in.name),
            stored(getPinyinInitials(in.name.trimmed())),
            stored(in.duty),
            commissionValue(in.commission),
            stored(in.phone),
            stored(in.address),
            stored(in.note),
            bitValue(in.purchase),
            bitValue(in.sales),
            bitValue(in.stock)};
}

} // namespace

EmployeeSave addEmployee(Database& db, const EmployeeInput& input, QString* code)
{
    Transaction tx(db);
    // The check uses the stored form, so a name typed with extra spaces around it clashes with the
    // same name without them. On a clash the function returns before commit.
    if (db.exists(QStringLiteral("select 1 from jxc_user where u_name=? limit 1"), {stored(input.name)}))
        return EmployeeSave::Duplicate;
    const QString sn = nextSerial(db, QStringLiteral("jxc_user"), QStringLiteral("u_sn"));
    SqlParams values{sn};
    values += employeeValues(input);
    // u_cgpl and u_xspl are written as literal 0 in the SQL, so the eleven placeholders take the
    // code plus the ten employee values.
    db.execSql(QStringLiteral("insert into jxc_user (u_sn,u_name,u_jm,u_duty,u_tc,u_tele,u_address,u_note,u_cg,"
                              "u_xs,u_kc,u_cgpl,u_xspl) values (?,?,?,?,?,?,?,?,?,?,?,0,0)"),
               values);
    tx.commit();
    // *code is set only on Done and only after the commit; Duplicate leaves the caller's string
    // untouched.
    if (code)
        *code = sn;
    return EmployeeSave::Done;
}

EmployeeSave updateEmployee(Database& db, qint64 id, const EmployeeInput& input)
{
    Transaction tx(db);
    // id<>? leaves out the employee's own row, so saving an unchanged name is not a duplicate.
    if (db.exists(QStringLiteral("select 1 from jxc_user where u_name=? and id<>? limit 1"), {stored(input.name), id}))
        return EmployeeSave::Duplicate;
    SqlParams values = employeeValues(input);
    values << id;
    // The update leaves out u_sn, u_cgpl and u_xspl, so the code and the counters keep their
    // values.
    db.execSql(QStringLiteral("update jxc_user set u_name=?,u_jm=?,u_duty=?,u_tc=?,u_tele=?,u_address=?,u_note=?,"
                              "u_cg=?,u_xs=?,u_kc=? where id=?"),
               values);
    tx.commit();
    return EmployeeSave::Done;
}

// ---------------------------------------------------------------------------

RemarkSave addRemark(Database& db, const QString& typedText, QString* code)
{
    // Remarks are normalised by sanitizeText, while partner lists and employees use
    // sanitizeTextKeepOperators.
    const QString text = sanitizeText(typedText.trimmed());
    Transaction tx(db);
    if (db.exists(QStringLiteral("select 1 from jxc_djbz where dj_name=? limit 1"), {text}))
        return RemarkSave::Duplicate;
    const QString sn = nextSerial(db, QStringLiteral("jxc_djbz"), QStringLiteral("dj_sn"));
    db.execSql(QStringLiteral("insert into jxc_djbz (dj_sn,dj_name) values (?,?)"), {sn, text});
    tx.commit();
    if (code)
        *code = sn;
    return RemarkSave::Done;
}

RemarkSave updateRemark(Database& db, const QString& code, const QString& typedText)
{
    const QString text = sanitizeText(typedText.trimmed());
    Transaction tx(db);
    // dj_sn<>? leaves out the remark's own row, so resaving its current text is allowed.
    if (db.exists(QStringLiteral("select 1 from jxc_djbz where dj_name=? and dj_sn<>? limit 1"), {text, code}))
        return RemarkSave::Duplicate;
    db.execSql(QStringLiteral("update jxc_djbz set dj_name=? where dj_sn=?"), {text, code});
    tx.commit();
    return RemarkSave::Done;
}

/*
 * Reads and writes the company row, the settings row in jxc_xtcs and the reminder switch in
 * jxc_txdisp.t_sjtx. Both reading and saving walk settingsFlagColumns(), so its order decides
 * which columns are read and written. Saving rewrites jxc_xtcs as one freshly inserted row. The
 * guide reset closes the shared queries around a schema rebuild and then reloads the settings from
 * the rebuilt tables.
 */
#include "logic/admin/system_settings.h"

#include "logic/core/database.h"
#include "logic/core/datamodule.h"
#include "logic/core/schema.h"
#include "logic/core/settings.h"
#include "logic/core/textservice.h"

#include <QSqlQuery>
#include <QSqlRecord>

const QStringList& settingsFlagColumns()
{
    // Built once, on the first call. The same list drives both readSystemSettings and
    // saveSystemSettings, so a column added here is read and saved without further changes.
    static const QStringList columns = {
        QStringLiteral("cs_xgdj"),  QStringLiteral("cs_kc"),        QStringLiteral("cs_ysdh"),
        QStringLiteral("cs_spbh"),  QStringLiteral("cs_ct"),        QStringLiteral("cs_xt"),
        QStringLiteral("cs_tjcyjf"), QStringLiteral("cs_posdj"),    QStringLiteral("cs_xjyh"),
        QStringLiteral("cs_poshooktoday"), QStringLiteral("cs_barcode"), QStringLiteral("cs_zerocost"),
        QStringLiteral("cs_barunique")};
    return columns;
}

SystemSettings readSystemSettings(Database& db)
{
    SystemSettings s;
    {
        // Only the row with the lowest rowid is read; with no row, the company fields stay empty.
        QSqlQuery q = db.openSelect(QStringLiteral("select c_name,c_jc,c_tele,c_address from jxc_company order by rowid"));
        if (q.next())
            s.company = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    }
    {
        QSqlQuery q = db.openSelect(QStringLiteral("select * from jxc_xtcs order by rowid"));
        // The `row` guard gives every setting 0 or false when jxc_xtcs has no row.
        const bool row = q.next();
        const QSqlRecord rec = q.record();
        s.purchasePriceMode = row ? rec.value(QStringLiteral("cs_cgdj")).toInt() : 0;
        for (const QString& column : settingsFlagColumns())
            s.flags.insert(column, row && bitIsSet(rec.value(column)));
        s.posDecimals = row ? rec.value(QStringLiteral("cs_posfkws")).toInt() : 0;
        s.systemDecimals = row ? rec.value(QStringLiteral("cs_xsws")).toInt() : 0;
    }
    // True only when the stored text is exactly "0"; "1" or a missing row gives false.
    s.showReminders = db.queryScalar(QStringLiteral("select t_sjtx from jxc_txdisp order by rowid")) == QLatin1String("0");
    return s;
}

void saveSystemSettings(Database& db, const SystemSettings& s)
{
    // Each company text is trimmed first, then passed through sanitizeTextKeepOperators.
    const auto clean = [](const QString& text) { return sanitizeTextKeepOperators(text.trimmed()); };
    Transaction t(db);
    // The update has no where clause, so every company row takes the values. With no row, nothing
    // is inserted here, unlike in storeCompanyAsTyped.
    db.execSql(QStringLiteral("update jxc_company set c_name=?,c_jc=?,c_tele=?,c_address=?"),
               {clean(s.company.name), clean(s.company.shortName), clean(s.company.tele), clean(s.company.address)});
    // The row is deleted and inserted again rather than updated, so columns not listed below fall
    // back to their defaults. Both steps share transaction t.
    db.execSql(QStringLiteral("delete from jxc_xtcs"));
    QStringList columns = {QStringLiteral("cs_cgdj")};
    SqlParams values = {s.purchasePriceMode};
    for (const QString& column : settingsFlagColumns()) {
        columns << column;
        values << bitValue(s.flags.value(column));
    }
    columns << QStringLiteral("cs_posfkws") << QStringLiteral("cs_xsws");
    values << s.posDecimals << s.systemDecimals;
    // One placeholder per column, so `columns` and `values` must keep the same length: 1 + 13
    // flags + 2 = 16.
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db.execSql(QStringLiteral("insert into jxc_xtcs (%1) values (%2)").arg(columns.join(u','), marks.join(u',')), values);
    // The switch is stored inverted: "0" means the reminders are shown.
    db.execSql(QStringLiteral("update jxc_txdisp set t_sjtx=?"),
               {s.showReminders ? QStringLiteral("0") : QStringLiteral("1")});
    t.commit();
}

void storeCompanyAsTyped(Database& db, const CompanyData& c)
{
    const SqlParams values = {c.name.trimmed(), c.shortName.trimmed(), c.tele.trimmed(), c.address.trimmed()};
    Transaction t(db);
    // The count decides between insert and update. With, say, two rows, only the one with the
    // lowest rowid changes.
    if (db.queryScalar(QStringLiteral("select count(*) from jxc_company")).toInt() == 0)
        db.execSql(QStringLiteral("insert into jxc_company (c_name,c_jc,c_tele,c_address) values (?,?,?,?)"), values);
    else
        db.execSql(QStringLiteral("update jxc_company set c_name=?,c_jc=?,c_tele=?,c_address=? "
                                  "where rowid=(select min(rowid) from jxc_company)"),
                   values);
    t.commit();
}

void runGuideReset(TF_DataModule& dm, GuideReset reset)
{
    // Shared queries are closed before the schema reset recreates the tables they read.
    dm.closeAllQueries();
    Database& db = dm.db();
    switch (reset) {
    case GuideReset::AllTables:
        schema::recreateAllTables(db);
        break;
    case GuideReset::AllButGoodsAndOperators:
        schema::recreateAllButGoodsAndOperators(db);
        break;
    case GuideReset::TransactionTables:
        schema::recreateTransactionTables(db);
        break;
    }
    // Closed again after the rebuild, before loadSettings reads the fresh tables.
    dm.closeAllQueries();
    loadSettings(db);
}

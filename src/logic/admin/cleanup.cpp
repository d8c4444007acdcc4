/*
 * Empties or trims the business data. runCleanup opens the outer transaction and, by option,
 * recreates the transaction tables (optionally followed by convertStockToOpening), recreates all
 * tables, or deletes the rows of a date range from the tables in Purged. convertStockToOpening and
 * purgePeriod open their transactions in Join mode, and runCleanup calls them inside its own.
 * cleanupBackupPath names the safety copy in the program folder, and removeKilledCopies builds its
 * sweep pattern from it.
 */
#include "logic/admin/cleanup.h"

#include "logic/core/schema.h"

#include <QDir>
#include <QSqlQuery>

namespace {

// One table of the purge: its date column, or for a line table the document table, its
// date column and the link.
struct PurgedTable {
    const char* table;
    const char* dateColumn;
    // A null header means the table is deleted by its own date column. Otherwise a line row goes
    // when its link value belongs to a header row dated in the period.
    const char* header = nullptr;
    // Lines link by gl_djh unless a row names another column, such as j_sn for purchase lines.
    const char* link = "gl_djh";
};

// Each line table comes before its header, because the line delete selects from the header and
// would match nothing once those header rows were gone.
const PurgedTable Purged[] = {
    {"jxc_jhsp", "j_jhrq", "jxc_jhd", "j_sn"},
    {"jxc_jhd", "j_jhrq"},
    {"jxc_thsp", "th_thrq", "jxc_thd"},
    {"jxc_thd", "th_thrq"},
    {"jxc_lsxssp", "ls_xsrq", "jxc_lsxsd"},
    {"jxc_lsxsd", "ls_xsrq"},
    {"jxc_xsthsp", "th_xsrq", "jxc_xsthd"},
    {"jxc_xsthd", "th_xsrq"},
    {"jxc_posxssp", "pos_xsrq", "jxc_posxsd"},
    {"jxc_posxsd", "pos_xsrq"},
    {"jxc_posthsp", "pos_xsrq", "jxc_posthd"},
    {"jxc_posthd", "pos_xsrq"},
    {"jxc_bssp", "bs_bsrq", "jxc_bsd"},
    {"jxc_bsd", "bs_bsrq"},
    {"jxc_bysp", "by_byrq", "jxc_byd"},
    {"jxc_byd", "by_byrq"},
    {"jxc_cfsp", "cf_cfrq", "jxc_cfd"},
    {"jxc_cfd", "cf_cfrq"},
    {"jxc_ckjth", "jt_rq"},
    {"jxc_dbsp", "db_dbrq", "jxc_kcdbd"},
    {"jxc_kcdbd", "db_dbrq"},
    {"jxc_ghsfk", "gf_fkrq"},
    {"jxc_goodslist", "gl_kdrq"},
    {"jxc_jfdh", "jf_rq"},
    {"jxc_kbsp", "kb_kbrq", "jxc_kbd"},
    {"jxc_kbd", "kb_kbrq"},
    {"jxc_kcjs", "js_rq"},
    {"jxc_khfk", "kf_fkrq"},
    {"jxc_htgl", "ht_rq"},
    {"jxc_khhtgl", "ht_rq"},
    {"jxc_jhgl", "jh_rq"},
    {"jxc_ghsbj", "gb_bjrq"},
    {"jxc_khbj", "kb_bjrq"},
    {"jxc_log", "log_time"},
    {"jxc_nj", "nj_jsrq"},
    {"jxc_shsp", "sh_rq", "jxc_shdj"},
    {"jxc_shdj", "sh_rq"},
    {"jxc_tempspbd", "t_rq"},
    {"jxc_tempyyfx", "yy_rq"},
    {"jxc_xjyh", "xj_rq"},
    {"jxc_ywyrz", "rz_rq"},
    {"jxc_yyfy", "fy_rq"},
    {"jxc_zcmx", "zc_rq"},
};

} // namespace

QStringList purgedTables()
{
    QStringList out;
    for (const PurgedTable& t : Purged)
        out << QString::fromLatin1(t.table);
    return out;
}

void convertStockToOpening(Database& db)
{
    Transaction tx(db, Transaction::Mode::Join);
    // total() gives 0.0 rather than null, and the in-clause limits the update to goods that have
    // stock rows, so other goods keep their g_kc. Warehouse rows of 3 and 4 give g_kc 7.
    db.execSql(QStringLiteral("update jxc_goods set g_kc=(select total(kc_sl) from jxc_kcsp where jxc_kcsp.g_sn="
                              "jxc_goods.g_sn) where g_sn in (select g_sn from jxc_kcsp)"));
    tx.commit();
}

void purgePeriod(Database& db, const QDate& from, const QDate& to)
{
    // The dates compare as text. Adding " 23:59:59" to the upper bound keeps rows stamped with a
    // time on the last day inside the range, while a bare date as the lower bound takes in the
    // whole first day.
    const SqlParams bounds = {from.toString(QStringLiteral("yyyy-MM-dd")),
                              to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59")};
    Transaction tx(db, Transaction::Mode::Join);
    for (const PurgedTable& t : Purged) {
        const QString table = QString::fromLatin1(t.table);
        const QString inPeriod = QStringLiteral("%1>=? and %1<=?").arg(QString::fromLatin1(t.dateColumn));
        // For a line table, the period filter is applied to the header's date column inside the
        // subquery.
        if (t.header) {
            const QString link = QString::fromLatin1(t.link);
            db.execSql(QStringLiteral("delete from %1 where %2 in (select %2 from %3 where %4)")
                           .arg(table, link, QString::fromLatin1(t.header), inPeriod),
                       bounds);
        } else {
            db.execSql(QStringLiteral("delete from %1 where %2").arg(table, inPeriod), bounds);
        }
    }
    tx.commit();
}

void runCleanup(Database& db, CleanupOption option, const QDate& from, const QDate& to)
{
    // This outer transaction makes a failing option roll back as a whole.
    Transaction tx(db);
    switch (option) {
    case CleanupOption::KeepBasics:
        schema::recreateTransactionTables(db);
        break;
    case CleanupOption::KeepBasicsOpeningStock:
        schema::recreateTransactionTables(db);
        convertStockToOpening(db);
        break;
    case CleanupOption::DeleteAll:
        schema::recreateAllTables(db);
        break;
    case CleanupOption::PurgePeriod:
        purgePeriod(db, from, to);
        break;
    }
    tx.commit();
}

QString cleanupBackupPath(const QString& programDir, const QDateTime& moment)
{
    // The name carries the same yy_MM_dd_HH_mm_ss stamp as the branch export file, but with
    // ".Dat", placed in the program folder.
    return QDir(programDir).filePath(QStringLiteral("系统数据库") + moment.toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) +
                                     QStringLiteral(".Dat"));
}

/*
 * Reads and writes the branch row in jxc_fd and prepares the head-office export.
 * branchExportStatements gives the queries of the five sheets with their date filters,
 * branchExportSteps gives their progress weights and branchExportFileName names the workbook.
 * markBranchExported stamps the export day in the row.
 */
#include "logic/admin/branch.h"

#include "logic/core/database.h"
#include "logic/core/querysql.h"
#include "logic/core/textservice.h"

#include <QSqlQuery>

std::optional<BranchRow> readBranch(Database& db)
{
    // When the table holds several rows, the one with the lowest rowid is read.
    QSqlQuery q = db.openSelect(QStringLiteral("select fd_sn,fd_name,fd_dcrq from jxc_fd order by rowid"));
    if (!q.next())
        return std::nullopt;
    return BranchRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

void saveBranch(Database& db, const QString& code, const QString& name)
{
    const QString sn = sanitizeText(code.trimmed());
    const QString fdName = sanitizeText(name.trimmed());
    Transaction t(db);
    // With any row present, the update has no where clause and rewrites every row. Only an empty
    // table gets an insert, with fd_dcrq '' for "not yet exported".
    if (db.queryScalar(QStringLiteral("select count(*) from jxc_fd")).toInt() > 0)
        db.execSql(QStringLiteral("update jxc_fd set fd_sn=?,fd_name=?"), {sn, fdName});
    else
        db.execSql(QStringLiteral("insert into jxc_fd (fd_sn,fd_name,fd_dcrq) values (?,?,'')"), {sn, fdName});
    t.commit();
}

QList<BranchSheetStatement> branchExportStatements(const DateRange& period)
{
    // The sale and return headers are dated in different columns, so each sheet builds its own
    // condition set, and its params match the placeholders in its own andText.
    SqlConditions sales;
    sales.period(QStringLiteral("b.ls_xsrq"), period);
    SqlConditions returns;
    returns.period(QStringLiteral("b.th_xsrq"), period);
    return {
        {QStringLiteral("1"), QStringLiteral("select * from jxc_goods order by id"), {}},
        {QStringLiteral("2"), QStringLiteral("select g_sn,kc_sl,kc_cbj from jxc_kcsp order by id"), {}},
        {QStringLiteral("3"),
         QStringLiteral("select a.gl_djh,a.ls_dj,a.ls_sl,a.a_name,a.ls_zhje,b.ls_xsrq from jxc_lsxssp a,jxc_lsxsd b "
                        "where a.gl_djh=b.gl_djh")
             + sales.andText() + QStringLiteral(" order by a.id"),
         sales.params()},
        {QStringLiteral("4"),
         QStringLiteral("select a.gl_djh,a.th_dj,a.th_sl,a.a_name,a.th_zhje,b.th_xsrq from jxc_xsthsp a,jxc_xsthd b "
                        "where a.gl_djh=b.gl_djh")
             + returns.andText() + QStringLiteral(" order by a.id"),
         returns.params()},
        {QStringLiteral("5"), QStringLiteral("select fd_sn,fd_name from jxc_fd order by id"), {}},
    };
}

const QList<int>& branchExportSteps()
{
    // The weights add up to 100, one for each sheet in the order of branchExportStatements.
    static const QList<int> steps = {20, 15, 35, 25, 5};
    return steps;
}

QString branchExportFileName(const QDateTime& moment)
{
    // The stamp goes down to the second, so two exports made in the same minute get different
    // names.
    return QStringLiteral("系统数据库") + moment.toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) + QStringLiteral(".xlsx");
}

void markBranchExported(Database& db, const QString& day)
{
    // There is no where clause, so every branch row gets the day.
    db.execSql(QStringLiteral("update jxc_fd set fd_dcrq=?"), {day});
}

#pragma once

// The branch row jxc_fd: the code and name under which this installation hands its data
// to the head office, and the date of its last export.

#include "logic/core/datepresets.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

class Database;

struct BranchRow {
    QString code;         // fd_sn, 8
    QString name;         // fd_name, 64
    QString exportedOn;   // fd_dcrq, "yyyy-MM-dd"; '' before the first export
};

// The first branch row; std::nullopt when the table holds none.
std::optional<BranchRow> readBranch(Database& db);

// Stores the code and name (trimmed and normalised by sanitizeText): every row takes them,
// or, with no row, one row is written with an empty export date. The caller has refused an
// empty code or name.
void saveBranch(Database& db, const QString& code, const QString& name);

// The statements of the export's five sheets, in order: every goods column; the warehouse
// stock; the sale lines and the customer-return lines of documents dated in the period
// (both ends included); the branch row.
struct BranchSheetStatement {
    QString sheet;
    QString sql;
    QVariantList params;
};
QList<BranchSheetStatement> branchExportStatements(const DateRange& period);
// The share of the progress bar each sheet adds, as the five steps go (20, 15, 35, 25, 5).
const QList<int>& branchExportSteps();

// The workbook's file name: "系统数据库" + "yy_MM_dd_HH_mm_ss" + ".xlsx".
QString branchExportFileName(const QDateTime& moment);

// Stores the day of a complete export in every branch row.
void markBranchExported(Database& db, const QString& day);

#pragma once

#include "logic/core/database.h"

#include <QHash>
#include <QSqlQueryModel>
#include <QString>
#include <memory>

class Workbook;
class WorkbookSheet;

// A named query that several windows share: one object per name, so every window
// sees it in the same state (statement, rows). Grids bind to it as a model.
class SharedQuery : public QSqlQueryModel {
    Q_OBJECT
public:
    SharedQuery(const QString& name, const QString& designSql, Database& db, QObject* parent = nullptr);

    QString name() const { return name_; }
    QString statement() const { return sql_; }
    SqlParams params() const { return params_; }
    bool isActive() const { return active_; }

    // Closes the query and replaces its statement; does not open it.
    void setQuerySql(const QString& sql, const SqlParams& params = {});
    // Runs the current statement and loads every row. Throws DbError.
    void open();
    // Points the query at a statement and opens it.
    void openQuery(const QString& sql, const SqlParams& params = {});
    void close();
    // Closes and opens again on the same statement.
    void reopen();

    int fieldIndex(const QString& field) const;
    QVariant value(int row, const QString& field) const;
    QString text(int row, const QString& field) const;
    // The first row whose field equals the value (text comparison), or -1.
    int locate(const QString& field, const QVariant& value) const;

Q_SIGNALS:
    void opened();
    void closed();

private:
    QString name_;
    QString sql_;
    SqlParams params_;
    Database& db_;
    bool active_ = false;
};

// Owns the connections and the shared queries. One instance per program (and per test).
class TF_DataModule {
public:
    // programDir: the folder where data/, report/, skinfiles/, picture/ lie.
    explicit TF_DataModule(const QString& programDir);
    ~TF_DataModule();

    QString programDir() const { return programDir_; }
    // A path inside the program folder, e.g. path("data/jxc.db").
    QString path(const QString& relative) const;

    Database& db() { return main_; }

    // Connects the business connection to data/<fileName> in the program folder,
    // closing it and every shared query first. Throws DbError when the file is
    // missing or not an SQLite database.
    void openMainDatabase(const QString& fileName = QStringLiteral("jxc.db"));
    // The program's start: data/jxc.db, made by the schema builder first when it is
    // missing or an empty file. Throws DbError (a read-only file says so).
    void openAtStart();
    QString databaseFileName() const { return mainFile_; }

    // The shared query of that name, created on first use with its design-time statement.
    SharedQuery& query(const QString& name);
    // A window's own named query, created on first use with the given statement.
    SharedQuery& query(const QString& name, const QString& designSql);
    bool hasQuery(const QString& name) const { return queries_.contains(name); }
    void closeAllQueries();

    // The workbook the Excel imports read. setExcelFile only remembers the file (and
    // drops a workbook still open); the reader opens it when the import reads its sheet.
    void setExcelFile(const QString& fullPath);
    void closeExcelFile(const QString& unused = {});
    QString excelFile() const { return excelFile_; }
    // The workbook of setExcelFile, opened on first use and kept until closeExcelFile.
    // Throws WorkbookError when the file is neither an .xls nor an .xlsx workbook or
    // cannot be read.
    Workbook& excelWorkbook();
    // The sheet of that name in it, default the one named like the file ("商品.xlsx":
    // sheet "商品"). Throws WorkbookError.
    WorkbookSheet readExcelSheet(const QString& sheetName = {});

    // The account-set list, data/codeinfo.db with the table jxc_xtzt (made when missing).
    void openAccountSetDatabase();
    void closeAccountSetDatabase();
    QString queryScalarZt(const QString& sql, const SqlParams& params = {});
    Database& accountSetDb() { return accountSet_; }

private:
    QString programDir_;
    QString mainFile_;
    Database main_;
    Database accountSet_;
    QString excelFile_;
    std::unique_ptr<Workbook> excelWorkbook_;
    QHash<QString, SharedQuery*> queries_;
};

// The program's data module; tests set it to their own.
extern TF_DataModule* F_DataModule;

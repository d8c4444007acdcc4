#pragma once

#include "logic/base/queryrows.h"
#include "logic/core/database.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <memory>
#include <vector>

class Workbook;
class WorkbookSheet;

// A named query that several windows share: one object per name, so every window
// sees it in the same state (statement, filter, order, rows). Grids bind to it as a model.
//
// It reads only what is looked at. Opening counts the rows and reads the first chunk;
// further chunks are read when a view or a caller reaches them (forward, in growing runs
// when read in order), and only the columns views show are kept for big results (any
// other column is read when asked for). The rows of one chunk always come from one read,
// so a row is never pieced together from two states of the database. Filters, orders,
// counts and footer sums run in SQL (QueryRows), so they cover every row.
//
// No statement stays open between calls: every read is prepared, stepped and finished
// inside the call, so writes, rollbacks and table resets never meet a pending read.
class SharedQuery : public QAbstractTableModel, public QueryRows {
    Q_OBJECT
public:
    SharedQuery(const QString& name, const QString& designSql, Database& db, QObject* parent = nullptr);
    ~SharedQuery() override;

    QString name() const { return name_; }
    QString statement() const { return sql_; }
    SqlParams params() const { return params_; }
    bool isActive() const { return active_; }

    // Closes the query and replaces its statement (the filter and order go with the old
    // statement); does not open it.
    void setQuerySql(const QString& sql, const SqlParams& params = {});
    // Runs the current statement: counts its rows and reads the first chunk. Throws DbError.
    void open();
    // Points the query at a statement and opens it.
    void openQuery(const QString& sql, const SqlParams& params = {});
    // The same, reading the totals of the fields (a footer's sums) with the count of the
    // rows, in one pass over them; fieldSum then answers from them.
    void openQuery(const QString& sql, const SqlParams& params, const QStringList& sumFields);
    void close();
    // Closes and opens again on the same statement (filter and order kept).
    void reopen();
    // Open, and the database written since the rows were read.
    bool isStale() const;

    int fieldIndex(const QString& field) const;
    QStringList fieldNames() const { return fields_; }
    QVariant value(int row, const QString& field) const;
    QVariant value(int row, int column) const;
    QString text(int row, const QString& field) const;
    // The first row whose field equals the value (text comparison), or -1.
    int locate(const QString& field, const QVariant& value) const;
    // The fields (without values), and one row with its values, as a query model gives them.
    QSqlRecord record() const;
    QSqlRecord record(int row) const;
    // Rows whose values are held in memory now (for tests and the benchmark).
    int rowsInMemory() const;

    // QAbstractItemModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // QueryRows
    void setRowFilter(const GridFilter& filter) override;
    GridFilter rowFilter() const override { return filter_; }
    void setRowOrder(const QString& field, Qt::SortOrder order, bool numeric) override;
    QString rowOrderField() const override { return orderField_; }
    Qt::SortOrder rowOrder() const override { return order_; }
    Money fieldSum(const QString& field) override;
    void prepareSums(const QStringList& fields) override;
    int fieldColumn(const QString& field) const override { return fieldIndex(field); }
    quint64 statementSerial() const override { return serial_; }
    bool rowsActive() const override { return active_; }
    void refreshIfStale() override;
    void setViewFields(const void* view, const QStringList& fields) override;
    std::optional<QList<QVariantList>> allRowValues(const QStringList& fields) override;

    // Rows per chunk.
    static constexpr int ChunkRows = 256;

Q_SIGNALS:
    void opened();
    void closed();

private:
    struct Chunk;
    struct HeldRows;
    // The statement with the filter and order around it, its values, and a tail.
    QString wrapped(const QString& select, const QString& tail, SqlParams& params, bool ordered) const;
    void read();
    void clearRows();
    // Makes sure the column is held for the row's chunk.
    void ensure(int row, int column) const;
    // Reads chunks [first, last) and keeps `columns` (and what they already hold).
    void fill(int first, int last, QList<int> columns) const;
    QList<int> keptColumns() const;
    // The rows of a statement evaluated whole, held in a scratch table (see the .cpp).
    void holdRows(const QString& statement);
    bool rowsStillHeld() const;
    // Gives up the held rows; their table is dropped once no transaction is open.
    void dropHeldRows();
    void dropUnwantedTables();

    QString name_;
    QString sql_;
    SqlParams params_;
    Database& db_;
    bool active_ = false;
    quint64 serial_ = 0;
    GridFilter filter_;
    QString orderField_;
    Qt::SortOrder order_ = Qt::AscendingOrder;
    bool orderNumeric_ = false;
    QStringList fields_;
    int rows_ = 0;
    qint64 readAt_ = 0;
    QHash<const void*, QStringList> viewFields_;
    QStringList countedSums_; // totals read with the count while an opening asks for them
    mutable std::vector<std::unique_ptr<Chunk>> chunks_;
    mutable QHash<QString, Money> sums_;
    mutable int lastFillEnd_ = -1;
    mutable int lastSpan_ = 1;
    std::unique_ptr<HeldRows> held_;
    // Tables given up while a transaction was open (a drop would come back with its rollback).
    std::vector<HeldRows> unwanted_;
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
    // The program's start: a restore a kill stopped half-way is finished first
    // (finishInterruptedRestore), then data/jxc.db is opened, made by the schema builder
    // first when it is missing or an empty file. Throws DbError saying what stands in the
    // way: a folder it cannot write is said as such, whatever the opening made of it.
    void openAtStart();
    // What the operator is told when openAtStart failed: that the program cannot start, and
    // why, in the error's own words.
    static QString startRefusal(const DbError& e);
    // What the start found of a restore stopped half-way: a notice for the operator, or ''.
    QString startNotice() const { return startNotice_; }
    QString databaseFileName() const { return mainFile_; }

    // The shared query of that name, created on first use with its design-time statement.
    SharedQuery& query(const QString& name);
    // A window's own named query, created on first use with the given statement.
    SharedQuery& query(const QString& name, const QString& designSql);
    bool hasQuery(const QString& name) const { return queries_.contains(name); }
    // The names of the queries made so far.
    QStringList queryNames() const { return queries_.keys(); }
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
    QString startNotice_;
    QString mainFile_;
    Database main_;
    Database accountSet_;
    QString excelFile_;
    std::unique_ptr<Workbook> excelWorkbook_;
    QHash<QString, SharedQuery*> queries_;
};

// The program's data module; tests set it to their own.
extern TF_DataModule* F_DataModule;

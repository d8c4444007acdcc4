#include "logic/core/datamodule.h"
#include "logic/core/dbrestore.h"

#include "logic/base/workbook.h"
#include "logic/core/schema.h"
#include "logic/core/rawstatement.h"
#include "logic/core/sqlitefile.h"
#include "logic/core/sqlfilter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlField>
#include <QSqlRecord>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <sqlite3.h>

TF_DataModule* F_DataModule = nullptr;

namespace {

// The shared queries and the statements they hold until a window replaces them.
const QHash<QString, QString>& designStatements()
{
    static const QHash<QString, QString> s = {
        {"Q_Ghsxx", "select * from jxc_ghsxx where ghs_forbid=0  order by id"},
        {"Q_Khxx", "select * from jxc_khxx where kh_forbid=0 order by id"},
        {"Q_User", "select * from jxc_user where u_name<>'' order by id"},
        {"ADOQueryGoodsClass2", "select * from jxc_goodsclass where gc_pid<>0 order by id"},
        {"Q_GoodsClass", "select * from jxc_goodsclass order by id"},
        {"Q_GClass5", "select * from jxc_goodsclass order by id"},
        {"QueryGoodsFilter", "select g_name from jxc_goods"},
        {"Q_Goods", "select a.*,b.gc_name from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and a.g_jy=0 "
                    "order by a.id"},
        {"Q_Goods2", "select a.*,b.kc_sl from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn order by a.id"},
        {"Q_GoodsTh", "select distinct a.*,c.kc_sl from jxc_goods a,jxc_jhsp b,jxc_kcsp c "
                      "where a.g_sn=c.g_sn and a.g_sn=b.g_sn order by a.id"},
        {"Q_Tempspxf", "select b.g_name,b.dw_name,a.*,a.ts_dj*a.ts_dzl as g_sj from jxc_tempspxf a,jxc_goods b "
                       "where a.g_sn=b.g_sn order by a.id desc"},
        {"Q_JhImport", "select a.*,b.g_name,dw_name,gg_name,color_name from jxc_tempspxf a "
                       "left outer join jxc_goods b on a.g_sn=b.g_sn order by a.id"},
        {"Q_Jhd", "select a.*,a.j_yfje-a.j_sfje as wfje,b.ghs_name,b.ghs_jm,c.ck_name,d.u_name,'采购进货' as gtype "
                  "from jxc_jhd a,jxc_ghsxx b,jxc_ckxx c,jxc_user d where a.ghs_sn=b.ghs_sn and a.ck_sn=c.ck_sn "
                  "and a.u_sn=d.u_sn order by a.id desc"},
        {"Q_Shdj", "select a.*,a.sh_yfje-a.sh_sfje as wfje,iif(a.sh_djzt=0,'未审核','已审核') as status,b.kh_name,"
                   "c.ck_name,d.u_name from jxc_shdj a,jxc_khxx b,jxc_ckxx c,jxc_user d where a.ghs_sn=b.kh_sn "
                   "and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn and a.sh_flag='cj' and a.sh_djzt=0 order by a.id desc"},
        {"Q_Shsp", "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name from jxc_shsp a,jxc_goods b "
                   "where a.g_sn=b.g_sn order by a.id "},
        {"Q_GoodsList", "select a.*,b.j_note from (select c.*,d.g_kc from jxc_goodslist c,jxc_goods d "
                        "where c.g_sn=d.g_sn) a left join jxc_jhd b on a.gl_djh=b.j_sn order by a.id"},
        {"Q_GList8", "select a.g_sn,a.g_jm,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_kc,b.kc_sl "
                     "from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn order by a.g_sn"},
        {"Q_GList9", "select a.g_sn,a.g_jm,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_kc,b.kc_sl "
                     "from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn order by a.g_sn"},
        {"Q_Khbj2", "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_jj,b.g_sj,c.kh_name,d.u_name "
                    "from jxc_khbj a,jxc_goods b,jxc_khxx c,jxc_user d where a.g_sn=b.g_sn and a.kh_sn=c.kh_sn "
                    "and a.u_sn=d.u_sn order by a.id"},
        {"Q_Ghsbj2", "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_jj,b.g_sj,c.ghs_name,d.u_name "
                     "from jxc_ghsbj a,jxc_goods b,jxc_ghsxx c,jxc_user d where a.g_sn=b.g_sn "
                     "and a.ghs_sn=c.ghs_sn and a.u_sn=d.u_sn order by a.id"},
        {"Q_Posxs", "select a.*,b.g_name,b.gg_name,b.dw_name,b.g_jj,b.g_sj from jxc_lsxssp a,jxc_goods b "
                    "where a.g_sn=b.g_sn order by a.id"},
        {"Q_PosGoods", "select g_sn,g_name,dw_name,gg_name,color_name,g_tjsp from jxc_goods order by g_sn"},
        {"Q_Import", "select * from jxc_import order by id"},
        {"Q_Importchk", "select * from jxc_importchk order by id"},
        {"Q_ImportData", "select * from jxc_importdata order by id"},
        {"Q_GoodsPrin", "select a.*,b.g_name from jxc_dhzp a,jxc_goods b where a.g_sn=b.g_sn"},
        // The master-data lists' own shared queries; each list points it at its statement when shown.
        {"Q_Ckxx", "select * from jxc_ckxx order by id desc"},
        {"Q_Color", "select * from jxc_color order by id desc"},
        {"Q_Dw", "select * from jxc_dw order by id desc"},
        {"Q_GoodsPrice", "select * from jxc_goodsprice order by id"},
        {"Q_Khtype", "select * from jxc_khtype order by id"},
        {"Q_GhsType", "select * from jxc_ghstype order by id"},
        {"Q_Zone", "select * from jxc_zone order by id"},
        {"Q_Djbz", "select * from jxc_djbz order by id"},
        // Payment methods, cash and bank accounts, member levels; the members with their
        // levels, newest first; the till's sales (the member window points it at a history).
        {"Q_Fkfs", "select * from jxc_fkfs order by id"},
        {"Q_Yhzh", "select * from jxc_yhzh order by id"},
        {"Q_Hyfl", "select * from jxc_hyfl order by id"},
        {"Q_Hyxx", "select a.*,iif(a.hy_status=0,'注销','正常') as status,iif(a.hy_qx=0,'无期限','有期限') as qx,"
                   "iif(a.hy_sj=0,'否','是') as jfsj,b.hl_zk,b.hl_name from jxc_hyxx a,jxc_hyfl b "
                   "where a.hl_sn=b.hl_sn order by a.id desc"},
        {"Q_Posxsd", "select * from jxc_posxsd order by id"},
        // The first 100 notes of purchase receipts, oldest first.
        {"Q_DjbzLs", "select j_note from jxc_jhd where j_note<>'' order by id limit 100"},
    };
    return s;
}

} // namespace

// ---------------------------------------------------------------------------

namespace {

using rawstatement::ColumnValues;
using rawstatement::RawStatement;

constexpr int MaxSpanChunks = 64; // the longest run read at once when reading in order

// A statement as the inside of another select: without a closing semicolon.
QString innerStatement(QString sql)
{
    sql = sql.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql = sql.chopped(1).trimmed();
    return sql;
}

bool inTransaction(Database& db)
{
    return !sqlite3_get_autocommit(db.handle());
}

} // namespace

// A statement SQLite must evaluate whole before its first row (it groups or drops
// duplicates, see sqlfilter::evaluatesWhole) is evaluated once per opening: its rows go into
// a scratch table of the connection, and the count, the footer sums, filters, orders and
// further chunks read that table until the statement changes or the database is written.
// Inside a transaction (whose rollback would take the table) it is read as any other.
struct SharedQuery::HeldRows {
    QString table;
    QString select;      // its rows under the statement's field names, in the statement's order
    qint64 filledAt = 0; // the change count when it was filled
    sqlite3* connection = nullptr;
};

// Drops the unwanted tables (those of a connection closed since went with it). A drop
// inside a transaction would come back with its rollback, so they wait for none to be open.
void SharedQuery::dropUnwantedTables()
{
    if (unwanted_.empty() || !db_.isOpen() || inTransaction(db_))
        return;
    sqlite3* connection = db_.handle();
    for (const HeldRows& rows : std::exchange(unwanted_, {})) {
        if (rows.connection != connection)
            continue;
        try {
            RawStatement(db_, QStringLiteral("drop table if exists temp.") + rows.table, {}).next();
        } catch (const DbError& e) {
            qWarning("%s", qPrintable(e.message()));
        }
    }
}

// The table is still there on the connection that filled it (not on one opened since).
bool SharedQuery::rowsStillHeld() const
{
    if (!held_ || held_->connection != db_.handle())
        return false;
    RawStatement q(db_, QStringLiteral("select 1 from sqlite_temp_master where type='table' and name=?"),
                   {held_->table});
    return q.next();
}

void SharedQuery::dropHeldRows()
{
    if (held_) {
        unwanted_.push_back(std::move(*held_));
        held_.reset();
    }
    dropUnwantedTables();
}

// Holds the rows of the statement (whose fields are fields_).
void SharedQuery::holdRows(const QString& statement)
{
    static quint64 made = 0;
    const QString table = QStringLiteral("tf_rows_%1").arg(++made);
    // The rows in the statement's order, each column typed as what it selects, so values read
    // back as the statement gives them; made by a create, which counts no change.
    RawStatement(db_, QStringLiteral("create temp table %1 as ").arg(table) + statement, params_).next();
    RawStatement columns(db_, QStringLiteral("select * from temp.") + table, {});
    QStringList named;
    for (int i = 0; i < fields_.size(); ++i) {
        named << sqlfilter::quoted(QString::fromUtf8(sqlite3_column_name(columns.get(), i))) + QStringLiteral(" as ") +
                     sqlfilter::quoted(fields_.at(i));
    }
    held_ = std::make_unique<HeldRows>(HeldRows{
        table,
        QStringLiteral("select ") + named.join(QLatin1Char(',')) + QStringLiteral(" from temp.") + table +
            QStringLiteral(" order by rowid"),
        db_.changeCount(), db_.handle()});
}

struct SharedQuery::Chunk {
    // One entry per field; null while the column is not held.
    std::vector<std::unique_ptr<ColumnValues>> columns;
    int rows = 0;
    qint64 readAt = 0; // the connection's change count when the held columns were read

    bool holds(int column) const { return column < int(columns.size()) && columns[size_t(column)]; }
    bool empty() const
    {
        for (const auto& c : columns) {
            if (c)
                return false;
        }
        return true;
    }
};

SharedQuery::SharedQuery(const QString& name, const QString& designSql, Database& db, QObject* parent)
    : QAbstractTableModel(parent)
    , name_(name)
    , sql_(designSql)
    , db_(db)
{
}

SharedQuery::~SharedQuery()
{
    // Queries go with the data module, just before its connection (and any table a
    // transaction still keeps from dropping with it).
    dropHeldRows();
}

void SharedQuery::setQuerySql(const QString& sql, const SqlParams& params)
{
    close();
    sql_ = sql;
    params_ = params;
    filter_ = {};
    orderField_.clear();
    order_ = Qt::AscendingOrder;
    ++serial_;
}

void SharedQuery::open()
{
    beginResetModel();
    try {
        read();
    } catch (...) {
        clearRows();
        active_ = false;
        endResetModel();
        throw;
    }
    active_ = true;
    endResetModel();
    Q_EMIT opened();
}

void SharedQuery::openQuery(const QString& sql, const SqlParams& params)
{
    if (!active_) {
        setQuerySql(sql, params);
        open();
        return;
    }
    // An open query takes the new statement in one reset: the old rows go and the new come
    // in, and its views lay themselves out once (a document window reads its lines anew on
    // every save).
    beginResetModel();
    clearRows();
    active_ = false;
    setQuerySql(sql, params); // closed already: no reset of its own
    try {
        read();
    } catch (...) {
        clearRows();
        endResetModel();
        Q_EMIT closed();
        throw;
    }
    active_ = true;
    endResetModel();
    Q_EMIT opened();
}

void SharedQuery::openQuery(const QString& sql, const SqlParams& params, const QStringList& sumFields)
{
    countedSums_ = sumFields;
    try {
        openQuery(sql, params);
    } catch (...) {
        countedSums_.clear();
        throw;
    }
    countedSums_.clear();
}

void SharedQuery::close()
{
    dropHeldRows();
    if (!active_)
        return;
    beginResetModel();
    clearRows();
    active_ = false;
    endResetModel();
    Q_EMIT closed();
}

void SharedQuery::reopen()
{
    close();
    open();
}

bool SharedQuery::isStale() const
{
    return active_ && db_.changeCount() != readAt_;
}

void SharedQuery::refreshIfStale()
{
    // Read again in one reset, so that views see one change.
    if (!active_ || isStale())
        open();
}

void SharedQuery::clearRows()
{
    chunks_.clear();
    sums_.clear();
    rows_ = 0;
    lastFillEnd_ = -1;
    lastSpan_ = 1;
}

QString SharedQuery::wrapped(const QString& select, const QString& tail, SqlParams& params, bool ordered) const
{
    const bool fromHeld = held_ != nullptr;
    params = fromHeld ? SqlParams() : params_;
    const QString source = fromHeld ? held_->select : innerStatement(sql_);
    const int orderColumn = ordered && !orderField_.isEmpty() ? fieldIndex(orderField_) : -1;
    // A count or a total needs no order, and a chosen order replaces the statement's:
    // sorting a big result for nothing is what would make them slow.
    const QString inner = ordered && orderColumn < 0 ? source : sqlfilter::withoutOrder(source);
    QString sql = QStringLiteral("select ") + select + QStringLiteral(" from (") + inner + QLatin1Char(')');
    const QString where = sqlfilter::condition(filter_, fields_, params);
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where;
    if (orderColumn >= 0)
        sql += QStringLiteral(" order by ") + sqlfilter::orderTerm(fields_.at(orderColumn), order_, orderNumeric_);
    return sql + tail;
}

void SharedQuery::read()
{
    clearRows();
    // Rows held from before a write are read again; a new filter or order reads them as held.
    if (held_ && (held_->filledAt != db_.changeCount() || !rowsStillHeld()))
        dropHeldRows();
    fields_.clear();
    {
        // The fields as the statement names them (a second column of the same name keeps it).
        RawStatement plain(db_, innerStatement(sql_), params_);
        const int n = sqlite3_column_count(plain.get());
        for (int i = 0; i < n; ++i)
            fields_ << QString::fromUtf8(sqlite3_column_name(plain.get(), i));
    }
    // Rows held inside a transaction would vanish with its rollback.
    if (!held_ && sqlfilter::evaluatesWhole(sql_) && !inTransaction(db_)) {
        dropUnwantedTables();
        holdRows(innerStatement(sql_));
    }
    // The first chunk, one row more to learn whether there are more.
    SqlParams params;
    const QString sql = wrapped(QStringLiteral("*"), QStringLiteral(" limit ?"), params, true);
    params << ChunkRows + 1;
    auto first = std::make_unique<Chunk>();
    first->columns.resize(size_t(fields_.size()));
    for (auto& c : first->columns)
        c = std::make_unique<ColumnValues>();
    int got = 0;
    {
        // Finished before the count below runs.
        RawStatement q(db_, sql, params);
        while (got <= ChunkRows && q.next()) {
            if (got < ChunkRows) {
                for (int c = 0; c < fields_.size(); ++c)
                    first->columns[size_t(c)]->append(q.get(), c);
            }
            ++got;
        }
    }
    first->rows = qMin(got, int(ChunkRows));
    if (got <= ChunkRows) {
        rows_ = got;
    } else {
        // The count of a big result, and the totals asked for with it: one more pass.
        QStringList totals{QStringLiteral("count(*)")};
        QStringList summed;
        for (const QString& f : std::as_const(countedSums_)) {
            const int col = fieldIndex(f);
            if (col >= 0 && !summed.contains(fields_.at(col))) {
                summed << fields_.at(col);
                totals << QStringLiteral("sum(tf_money(") + sqlfilter::quoted(fields_.at(col)) + QStringLiteral("))");
            }
        }
        SqlParams countParams;
        RawStatement count(db_, wrapped(totals.join(QLatin1Char(',')), {}, countParams, false), countParams);
        const bool any = count.next();
        rows_ = any ? int(sqlite3_column_int64(count.get(), 0)) : 0;
        for (int i = 0; any && i < summed.size(); ++i)
            sums_.insert(summed.at(i), Money::fromRaw(sqlite3_column_int64(count.get(), i + 1)));
    }
    readAt_ = db_.changeCount();
    first->readAt = readAt_;
    if (rows_ > 0) {
        chunks_.resize(size_t((rows_ + ChunkRows - 1) / ChunkRows));
        chunks_[0] = std::move(first);
    }
}

QList<int> SharedQuery::keptColumns() const
{
    QList<int> out;
    // A result of one chunk is held whole; bigger ones keep what views show.
    if (rows_ > ChunkRows) {
        for (const QStringList& fields : viewFields_) {
            for (const QString& f : fields) {
                const int c = fieldIndex(f);
                if (c >= 0 && !out.contains(c))
                    out << c;
            }
        }
    }
    if (out.isEmpty()) {
        for (int c = 0; c < fields_.size(); ++c)
            out << c;
    }
    return out;
}

void SharedQuery::fill(int first, int last, QList<int> columns) const
{
    const qint64 now = db_.changeCount();
    // What each chunk takes from this read. A chunk read before the database changed is
    // read whole again, so that its rows come from one state of the database.
    std::vector<QList<int>> targets(size_t(last - first));
    bool any = false;
    for (int k = first; k < last; ++k) {
        auto& slot = chunks_[size_t(k)];
        if (!slot) {
            slot = std::make_unique<Chunk>();
            slot->columns.resize(size_t(fields_.size()));
        }
        Chunk& chunk = *slot;
        QList<int>& t = targets[size_t(k - first)];
        if (!chunk.empty() && chunk.readAt != now) {
            for (int c = 0; c < fields_.size(); ++c) {
                if (chunk.holds(c) || columns.contains(c))
                    t << c;
            }
            for (auto& c : chunk.columns)
                c.reset();
        } else {
            for (int c : std::as_const(columns)) {
                if (!chunk.holds(c))
                    t << c;
            }
        }
        for (int c : std::as_const(t))
            chunk.columns[size_t(c)] = std::make_unique<ColumnValues>();
        chunk.rows = qMin(int(ChunkRows), rows_ - k * ChunkRows);
        chunk.readAt = now;
        any = any || !t.isEmpty();
    }
    if (!any)
        return;

    SqlParams params;
    const QString sql = wrapped(QStringLiteral("*"), QStringLiteral(" limit ? offset ?"), params, true);
    params << qMin((last - first) * ChunkRows, rows_ - first * ChunkRows) << first * ChunkRows;
    try {
        RawStatement q(db_, sql, params);
        int row = 0;
        const int wanted = qMin((last - first) * ChunkRows, rows_ - first * ChunkRows);
        while (row < wanted && q.next()) {
            const QList<int>& t = targets[size_t(row / ChunkRows)];
            Chunk& chunk = *chunks_[size_t(first + row / ChunkRows)];
            for (int c : t)
                chunk.columns[size_t(c)]->append(q.get(), c);
            ++row;
        }
    } catch (const DbError& e) {
        qWarning("%s", qPrintable(e.message()));
    }
    // Rows gone since the count read as NULL (the model is stale; its owner reopens it).
    for (int k = first; k < last; ++k) {
        Chunk& chunk = *chunks_[size_t(k)];
        for (int c : std::as_const(targets[size_t(k - first)])) {
            ColumnValues& v = *chunk.columns[size_t(c)];
            while (v.size() < chunk.rows)
                v.appendNull();
        }
    }
}

void SharedQuery::ensure(int row, int column) const
{
    const int k = row / ChunkRows;
    const auto& slot = chunks_[size_t(k)];
    // A held value stays what the view showed, even after a write, until the owner reopens.
    if (slot && slot->holds(column))
        return;
    // Reading in order (scrolling down, printing, exporting) reads longer runs.
    const int span = k == lastFillEnd_ ? qMin(lastSpan_ * 2, MaxSpanChunks) : 1;
    const int last = qMin(k + span, int(chunks_.size()));
    QList<int> columns = keptColumns();
    if (!columns.contains(column))
        columns << column;
    fill(k, last, columns);
    lastFillEnd_ = last;
    lastSpan_ = span;
}

int SharedQuery::fieldIndex(const QString& field) const
{
    for (int i = 0; i < fields_.size(); ++i) {
        if (fields_.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant SharedQuery::value(int row, int column) const
{
    if (!active_ || row < 0 || row >= rows_ || column < 0 || column >= fields_.size())
        return {};
    ensure(row, column);
    const Chunk& chunk = *chunks_[size_t(row / ChunkRows)];
    const ColumnValues* v = chunk.columns[size_t(column)].get();
    const int i = row % ChunkRows;
    return v && i < v->size() ? v->at(i) : QVariant();
}

QVariant SharedQuery::value(int row, const QString& field) const
{
    return value(row, fieldIndex(field));
}

QString SharedQuery::text(int row, const QString& field) const
{
    return value(row, field).toString();
}

int SharedQuery::locate(const QString& field, const QVariant& value) const
{
    const int col = fieldIndex(field);
    if (!active_ || col < 0)
        return -1;
    // One read of the column from the first chunk that lacks it.
    int first = -1;
    for (int k = 0; k < int(chunks_.size()); ++k) {
        if (!chunks_[size_t(k)] || !chunks_[size_t(k)]->holds(col)) {
            first = k;
            break;
        }
    }
    if (first >= 0)
        fill(first, int(chunks_.size()), {col});
    const QString wanted = value.toString();
    for (int r = 0; r < rows_; ++r) {
        if (this->value(r, col).toString() == wanted)
            return r;
    }
    return -1;
}

QSqlRecord SharedQuery::record() const
{
    QSqlRecord rec;
    for (const QString& f : fields_)
        rec.append(QSqlField(f));
    return rec;
}

QSqlRecord SharedQuery::record(int row) const
{
    QSqlRecord rec = record();
    if (!active_ || row < 0 || row >= rows_)
        return rec;
    const Chunk* chunk = chunks_[size_t(row / ChunkRows)].get();
    QList<int> missing;
    for (int c = 0; c < fields_.size(); ++c) {
        if (!chunk || !chunk->holds(c))
            missing << c;
    }
    if (!missing.isEmpty())
        fill(row / ChunkRows, row / ChunkRows + 1, missing);
    for (int c = 0; c < fields_.size(); ++c)
        rec.setValue(c, value(row, c));
    return rec;
}

int SharedQuery::rowsInMemory() const
{
    int n = 0;
    for (const auto& c : chunks_) {
        if (c && !c->empty())
            n += c->rows;
    }
    return n;
}

int SharedQuery::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int SharedQuery::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fields_.size());
}

QVariant SharedQuery::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return value(index.row(), index.column());
}

QVariant SharedQuery::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < fields_.size())
        return fields_.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void SharedQuery::setRowFilter(const GridFilter& filter)
{
    if (filter == filter_)
        return;
    filter_ = filter;
    if (active_)
        open();
}

void SharedQuery::setRowOrder(const QString& field, Qt::SortOrder order, bool numeric)
{
    if (field.compare(orderField_, Qt::CaseInsensitive) == 0 && order == order_ && numeric == orderNumeric_)
        return;
    orderField_ = field;
    order_ = order;
    orderNumeric_ = numeric;
    if (active_)
        open();
}

Money SharedQuery::fieldSum(const QString& field)
{
    const int col = fieldIndex(field);
    if (!active_ || col < 0 || rows_ == 0)
        return {};
    const QString key = fields_.at(col);
    auto it = sums_.constFind(key);
    if (it != sums_.constEnd())
        return *it;
    Money total;
    try {
        SqlParams params;
        RawStatement q(db_,
                       wrapped(QStringLiteral("sum(tf_money(") + sqlfilter::quoted(key) + QStringLiteral("))"), {},
                               params, false),
                       params);
        if (q.next())
            total = Money::fromRaw(sqlite3_column_int64(q.get(), 0));
    } catch (const DbError& e) {
        qWarning("%s", qPrintable(e.message()));
    }
    sums_.insert(key, total);
    return total;
}

void SharedQuery::prepareSums(const QStringList& fields)
{
    if (!active_ || rows_ == 0)
        return;
    QStringList keys;
    for (const QString& f : fields) {
        const int col = fieldIndex(f);
        if (col < 0)
            continue;
        const QString key = fields_.at(col);
        if (!sums_.contains(key) && !keys.contains(key))
            keys << key;
    }
    if (keys.size() < 2)
        return; // fieldSum reads a single total itself
    QStringList totals;
    for (const QString& key : keys)
        totals << QStringLiteral("sum(tf_money(") + sqlfilter::quoted(key) + QStringLiteral("))");
    try {
        SqlParams params;
        RawStatement q(db_, wrapped(totals.join(QLatin1Char(',')), {}, params, false), params);
        if (q.next()) {
            for (int i = 0; i < keys.size(); ++i)
                sums_.insert(keys.at(i), Money::fromRaw(sqlite3_column_int64(q.get(), i)));
        }
    } catch (const DbError& e) {
        qWarning("%s", qPrintable(e.message()));
    }
}

void SharedQuery::setViewFields(const void* view, const QStringList& fields)
{
    if (fields.isEmpty())
        viewFields_.remove(view);
    else
        viewFields_.insert(view, fields);
}

// ---------------------------------------------------------------------------

TF_DataModule::TF_DataModule(const QString& programDir)
    : programDir_(QDir(programDir).absolutePath())
    , main_(QStringLiteral("tf_main_%1").arg(quintptr(this)))
    , accountSet_(QStringLiteral("tf_zt_%1").arg(quintptr(this)))
{
}

TF_DataModule::~TF_DataModule()
{
    // SQLite's own upkeep before the connection goes: tables whose size grew a lot since
    // their statistics were taken (or that have none) are analyzed again.
    if (main_.isOpen()) {
        try {
            main_.execSql(QStringLiteral("pragma optimize"));
        } catch (const DbError&) {
        }
    }
    qDeleteAll(queries_);
    queries_.clear();
    if (F_DataModule == this)
        F_DataModule = nullptr;
}

QString TF_DataModule::path(const QString& relative) const
{
    return QDir(programDir_).filePath(relative);
}

void TF_DataModule::openMainDatabase(const QString& fileName)
{
    closeAllQueries();
    main_.open(path(QStringLiteral("data/") + fileName), Database::OpenMode::ExistingOnly);
    mainFile_ = fileName;
    // Databases made by earlier versions get the columns this version writes and the
    // indexes it looks up by.
    schema::ensureColumns(main_);
    schema::ensureIndexes(main_);
}

void TF_DataModule::openAtStart()
{
    const QString file = path(QStringLiteral("data/jxc.db"));
    // Before anything could take a missing or unreadable file for a new shop.
    startNotice_.clear();
    const RestoreAtStart found = finishInterruptedRestore(main_, file);
    switch (found.what) {
    case InterruptedRestore::None:
        break;
    case InterruptedRestore::Restored:
        startNotice_ = QStringLiteral("上次恢复数据库时程序被中断，恢复已经完成：现在的数据是所选备份的数据。");
        break;
    case InterruptedRestore::NotRestored:
        startNotice_ = QStringLiteral("上次恢复数据库时程序被中断，数据没有恢复：现在的数据是恢复前的数据。");
        break;
    case InterruptedRestore::Undone:
        startNotice_ = QStringLiteral("上次恢复数据库没有完成，恢复前的数据已经放回：现在的数据是恢复前的数据。");
        break;
    case InterruptedRestore::Uncertain:
        startNotice_ = QStringLiteral("上次恢复数据库时程序被中断。现在的数据完整，可以使用；如果它不是所选备份的数据，请重新恢复。");
        break;
    }
    if (!found.setAside.isEmpty())
        startNotice_ += QStringLiteral("\n不能打开的数据库文件已另存为 ") + QDir::toNativeSeparators(found.setAside) +
                        QStringLiteral("。");
    try {
        if (!QFileInfo::exists(file) || isEmptyDatabaseFile(file))
            schema::makeDatabaseFile(file);
        openMainDatabase();
    } catch (const DbError&) {
        // In a folder that takes no file the data cannot be kept, whatever the file holds:
        // that is the failure, not the file it left unopened or read-only. A file that may
        // not be written itself says so in its own words.
        const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CLOEXEC);
        const bool fileRefused = fd < 0 && errno == EACCES;
        if (fd >= 0)
            ::close(fd);
        if (!fileRefused)
            if (const std::optional<QString> why = sqlitefile::folderRefusal(file))
                throw DbError(QStringLiteral("数据库的文件夹 %1 不能写入（%2）。请让该文件夹可以写入后再启动本系统。")
                                  .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()), *why));
        throw;
    }
}

QString TF_DataModule::startRefusal(const DbError& e)
{
    return QStringLiteral("本系统不能启动。\n") + e.text();
}

SharedQuery& TF_DataModule::query(const QString& name)
{
    auto it = queries_.find(name);
    if (it != queries_.end())
        return **it;
    const auto& design = designStatements();
    Q_ASSERT_X(design.contains(name), "TF_DataModule::query", qPrintable(name));
    return query(name, design.value(name));
}

SharedQuery& TF_DataModule::query(const QString& name, const QString& designSql)
{
    auto it = queries_.find(name);
    if (it == queries_.end())
        it = queries_.insert(name, new SharedQuery(name, designSql, main_));
    return **it;
}

void TF_DataModule::closeAllQueries()
{
    for (SharedQuery* q : std::as_const(queries_))
        q->close();
}

void TF_DataModule::setExcelFile(const QString& fullPath)
{
    closeExcelFile();
    excelFile_ = fullPath;
}

void TF_DataModule::closeExcelFile(const QString&)
{
    excelWorkbook_.reset();
    excelFile_.clear();
}

Workbook& TF_DataModule::excelWorkbook()
{
    if (!excelWorkbook_)
        excelWorkbook_ = Workbook::open(excelFile_);
    return *excelWorkbook_;
}

WorkbookSheet TF_DataModule::readExcelSheet(const QString& sheetName)
{
    return excelWorkbook().sheet(sheetName.isEmpty() ? importSheetName(excelFile_) : sheetName);
}

void TF_DataModule::openAccountSetDatabase()
{
    const QString file = path(QStringLiteral("data/codeinfo.db"));
    const bool existed = QFileInfo(file).isFile();
    accountSet_.open(file, Database::OpenMode::CreateIfMissing);
    if (!existed || !accountSet_.tableExists(QStringLiteral("jxc_xtzt"))) {
        Transaction tx(accountSet_);
        accountSet_.execSql(QStringLiteral(
            "create table jxc_xtzt ([id] integer primary key autoincrement, [zt_sn] varchar(8) collate nocase, "
            "[zt_name] varchar(64) collate nocase, [zt_default] bit not null default 0, "
            "[zt_forbid] bit not null default 0, [zt_note] text collate nocase, "
            "[zt_dbname] varchar(64) collate nocase, [zt_dbpwd] varchar(64) collate nocase)"));
        accountSet_.execSql(QStringLiteral("insert into jxc_xtzt (zt_sn,zt_name,zt_default,zt_forbid,zt_note,zt_dbname,"
                                           "zt_dbpwd) values (?,?,?,?,?,?,?)"),
                            {QStringLiteral("100001"), QStringLiteral("系统默认帐套"), bitValue(true), bitValue(false),
                             QString(), QStringLiteral("jxc.db"), QString()});
        tx.commit();
    }
}

void TF_DataModule::closeAccountSetDatabase()
{
    accountSet_.close();
}

QString TF_DataModule::queryScalarZt(const QString& sql, const SqlParams& params)
{
    return accountSet_.queryScalar(sql, params);
}

#pragma once

// The data module's raw reading: statements prepared on the SQLite connection itself and
// the compact columns the shared queries keep, for the data module's own sources only.

#include "logic/core/database.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstring>
#include <vector>
#include <sqlite3.h>

namespace rawstatement {

// One column of one chunk, compact: a kind and eight bytes per value, the texts of the
// column in one buffer. Values come back as the Qt SQLite driver gives them.
class ColumnValues {
public:
    void append(sqlite3_stmt* s, int col)
    {
        switch (sqlite3_column_type(s, col)) {
        case SQLITE_INTEGER:
            kind_.push_back(Integer);
            slot_.push_back(sqlite3_column_int64(s, col));
            break;
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(s, col);
            qint64 bits;
            std::memcpy(&bits, &d, sizeof bits);
            kind_.push_back(Real);
            slot_.push_back(bits);
            break;
        }
        case SQLITE_TEXT: {
            const auto* p = static_cast<const QChar*>(sqlite3_column_text16(s, col));
            const qsizetype n = sqlite3_column_bytes16(s, col) / 2;
            kind_.push_back(Text);
            slot_.push_back((qint64(text_.size()) << 32) | quint32(n));
            text_.append(p, n);
            break;
        }
        case SQLITE_BLOB:
            kind_.push_back(Blob);
            slot_.push_back(qint64(blobs_.size()));
            blobs_.emplace_back(static_cast<const char*>(sqlite3_column_blob(s, col)), sqlite3_column_bytes(s, col));
            break;
        default:
            appendNull();
            break;
        }
    }
    void appendNull()
    {
        kind_.push_back(Null);
        slot_.push_back(0);
    }
    int size() const { return int(kind_.size()); }
    QVariant at(int i) const
    {
        switch (kind_[i]) {
        case Integer:
            return QVariant(qlonglong(slot_[i]));
        case Real: {
            double d;
            std::memcpy(&d, &slot_[i], sizeof d);
            return QVariant(d);
        }
        case Text:
            return QVariant(QString(text_.constData() + (slot_[i] >> 32), qsizetype(quint32(slot_[i]))));
        case Blob:
            return QVariant(blobs_[size_t(slot_[i])]);
        default:
            return QVariant(QMetaType::fromType<QString>());
        }
    }

private:
    enum Kind : quint8 { Null, Integer, Real, Text, Blob };
    std::vector<quint8> kind_;
    std::vector<qint64> slot_;
    QString text_;
    std::vector<QByteArray> blobs_;
};

// A statement prepared on the raw connection and finished when it goes out of scope.
class RawStatement {
public:
    RawStatement(Database& db, const QString& sql, const SqlParams& params)
        : sql_(sql)
    {
        if (!db.isOpen())
            throw DbError(QStringLiteral("数据库未打开"), sql);
        h_ = db.handle();
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(h_, utf8.constData(), int(utf8.size()), &s_, nullptr) != SQLITE_OK) {
            const int code = sqlite3_extended_errcode(h_);
            const QString msg = QString::fromUtf8(sqlite3_errmsg(h_));
            sqlite3_finalize(s_);
            s_ = nullptr;
            failOnSqlite(h_, code, QStringLiteral("SQL语句错误"), sql, msg);
        }
        // Every value copied into the statement; a null text binds as ''.
        for (int i = 0; i < params.size(); ++i)
            bindSqlValue(s_, i + 1, params.at(i), SqlBinding::Copied);
    }
    ~RawStatement() { sqlite3_finalize(s_); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    sqlite3_stmt* get() const { return s_; }
    bool next()
    {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            failOnSqlite(h_, sqlite3_extended_errcode(h_), QStringLiteral("数据库操作失败"), sql_);
        return false;
    }

private:
    QString sql_;
    sqlite3* h_ = nullptr;
    sqlite3_stmt* s_ = nullptr;
};

// A column of the statement's current row as ColumnValues::at gives it back.
inline QVariant storedValue(sqlite3_stmt* s, int col)
{
    switch (sqlite3_column_type(s, col)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(s, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, col));
    case SQLITE_TEXT:
        // The database's own UTF-8, converted once.
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, col)),
                                          sqlite3_column_bytes(s, col)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(s, col)), sqlite3_column_bytes(s, col)));
    default:
        return QVariant(QMetaType::fromType<QString>());
    }
}

} // namespace rawstatement

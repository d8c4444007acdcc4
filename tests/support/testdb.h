#pragma once

#include "logic/core/database.h"
#include "logic/core/datamodule.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// A fresh program folder in a temporary directory, with data/jxc.db made by the
// schema builder, an open data module installed as F_DataModule, the clock
// pinned to 2026-03-15 10:30:00, and the application state emptied with
// "admin" (role "100001") as the operator.
class TestProgram {
public:
    TestProgram();
    ~TestProgram();

    QString dir() const { return dir_.path(); }
    TF_DataModule& dataModule() { return *dm_; }
    Database& db() { return dm_->db(); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<TF_DataModule> dm_;
};

// Base fixture: each test gets its own program folder and database.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override { program_ = std::make_unique<TestProgram>(); }
    void TearDown() override { program_.reset(); }

    TestProgram& program() { return *program_; }
    Database& db() { return program_->db(); }
    // Row count of a table, or of a table with a where clause and its values.
    int count(const QString& table, const QString& where = {}, const SqlParams& params = {});
    QString scalar(const QString& sql, const SqlParams& params = {}) { return db().queryScalar(sql, params); }
    // Every row of every table, as text: equal snapshots mean nothing changed.
    QStringList snapshotAllTables();

private:
    std::unique_ptr<TestProgram> program_;
};

// The path of a database file made once per test run with every table and seed row.
QString templateDatabasePath();

// A database file at `path` with every table and seed row, its texts in UTF-16 as another
// tool may write a backup, changed by `fill` and left as one plain file.
void makeUtf16Database(const QString& path, const std::function<void(Database&)>& fill);

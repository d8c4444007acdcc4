#pragma once

#include "logic/core/pinyin.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Suppliers 100002 and 100003, customer 100002, the employee 100002 "张三" and a folder
// outside the program folder holding the files the operator picks.
class ContractFixture : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        for (const char* sn : {"100002", "100003"})
            db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm) values (?,?,?)",
                         {sn, QString("供货商") + sn, QString("GHS")});
        db().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm) values ('100002','客户甲','KHJ')");
        db().execSql("insert into jxc_user (u_sn,u_name,u_jm) values ('100002','张三','ZS')");
    }

    QString programDir() { return program().dir(); }
    // A file of the picked folder with the content.
    QString source(const QString& relative, const QByteArray& content)
    {
        const QString path = QDir(picked_.path()).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    QString pickedDir() const { return picked_.path(); }
    QString stored(const QString& relative) { return QDir(programDir()).filePath(relative); }
    static QByteArray contentOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir picked_;
};

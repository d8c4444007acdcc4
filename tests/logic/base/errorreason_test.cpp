// The Chinese reasons the operator reads for what the system, Qt's files and SQLite report.
#include "logic/base/errorreason.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cerrno>
#include <sqlite3.h>

namespace {

// No English word of the system's, Qt's or SQLite's own reaches the operator.
bool readsAsChinese(const QString& reason)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    return !reason.isEmpty() && !word.match(reason).hasMatch();
}

} // namespace

TEST(ErrorReason, EachFailureIsToldInChineseByWhatCausedIt)
{
    const struct {
        const char* name;
        QString reason;
        QString expected;
    } cases[] = {
        {"read-only file system", systemErrorReason(EROFS), QStringLiteral("只读的文件系统")},
        {"disk full", systemErrorReason(ENOSPC), QStringLiteral("磁盘已满")},
        {"quota", systemErrorReason(EDQUOT), QStringLiteral("磁盘已满")},
        {"no permission", systemErrorReason(EACCES), QStringLiteral("没有权限")},
        {"missing", systemErrorReason(ENOENT), QStringLiteral("文件或文件夹不存在")},
        {"an errno without a reason of its own", systemErrorReason(EPROTONOSUPPORT),
         QStringLiteral("系统错误（代码 %1）").arg(EPROTONOSUPPORT)},
        // A Qt file error is told by the system error behind it when the caller caught it.
        {"write refused by the file system", fileErrorReason(QFileDevice::OpenError, EROFS), QStringLiteral("只读的文件系统")},
        {"open failed, cause unknown", fileErrorReason(QFileDevice::OpenError), QStringLiteral("文件不能打开")},
        {"disk full on write", fileErrorReason(QFileDevice::ResourceError), QStringLiteral("磁盘已满或资源不足")},
        {"no error", fileErrorReason(QFileDevice::NoError, EROFS), QString()},
        {"unspecified", fileErrorReason(QFileDevice::UnspecifiedError), QStringLiteral("文件操作出错（代码 %1）").arg(int(QFileDevice::UnspecifiedError))},
        // SQLite: the extended code where it says more, the system error behind a failed
        // open, read or write.
        {"duplicate key", sqliteErrorReason(SQLITE_CONSTRAINT_UNIQUE), QStringLiteral("数据重复")},
        {"missing value", sqliteErrorReason(SQLITE_CONSTRAINT_NOTNULL), QStringLiteral("缺少必须填写的数据")},
        {"other constraint", sqliteErrorReason(SQLITE_CONSTRAINT_CHECK), QStringLiteral("数据不符合要求")},
        {"corrupt", sqliteErrorReason(SQLITE_CORRUPT), QStringLiteral("数据库文件已损坏")},
        {"not a database", sqliteErrorReason(SQLITE_NOTADB), QStringLiteral("文件不是数据库")},
        {"full", sqliteErrorReason(SQLITE_FULL, ENOSPC), QStringLiteral("磁盘已满")},
        {"write failed on a full disk", sqliteErrorReason(SQLITE_IOERR_WRITE, ENOSPC), QStringLiteral("磁盘已满")},
        {"write failed, cause unknown", sqliteErrorReason(SQLITE_IOERR_WRITE), QStringLiteral("读写文件出错")},
        {"cannot open without permission", sqliteErrorReason(SQLITE_CANTOPEN, EACCES), QStringLiteral("没有权限")},
        {"opened read-only on a read-only file system", sqliteErrorReason(SQLITE_READONLY, EROFS),
         QStringLiteral("只读的文件系统")},
        // A stale system error of another failure says nothing about a read-only database.
        {"read-only for another reason", sqliteErrorReason(SQLITE_READONLY, ENOENT), QStringLiteral("文件不能写入")},
        {"busy", sqliteErrorReason(SQLITE_BUSY), QStringLiteral("文件正被其他程序使用")},
        {"a code without a reason of its own", sqliteErrorReason(SQLITE_NOTICE), QStringLiteral("数据库错误（代码 27）")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reason.toStdString(), c.expected.toStdString());
    }
}

// Whatever the code, the reason is Chinese: every system error number, every Qt file error
// and every SQLite result code, primary or extended.
TEST(ErrorReason, NoCodeIsToldInEnglish)
{
    for (int error = 1; error < 134; ++error)
        EXPECT_TRUE(readsAsChinese(systemErrorReason(error))) << error;
    for (int error = QFileDevice::ReadError; error <= QFileDevice::CopyError; ++error) {
        EXPECT_TRUE(readsAsChinese(fileErrorReason(QFileDevice::FileError(error)))) << error;
        EXPECT_TRUE(readsAsChinese(fileErrorReason(QFileDevice::FileError(error), EIO))) << error;
    }
    for (int code = 1; code < 0x10000; code += (code < 256 ? 1 : 256)) {
        for (const int systemError : {0, EROFS, ENOSPC, EACCES, EIO}) {
            if (code != SQLITE_ROW && code != SQLITE_DONE) {
                EXPECT_TRUE(readsAsChinese(sqliteErrorReason(code, systemError))) << code << " " << systemError;
            }
        }
    }
}

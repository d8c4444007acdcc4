#pragma once

// Short Chinese reasons for what the system, Qt's files and SQLite report when they fail
// ("磁盘已满", "只读的文件系统", "没有权限", "数据库文件已损坏", ...). Their own texts are
// English: they may go to the developer log, never to the operator. A code without a reason
// of its own is told by a general one with its number.
//
//     if (!file.open(QIODevice::WriteOnly))
//         return QStringLiteral("不能写入文件：") + path + QStringLiteral("（") +
//                fileErrorReason(file.error(), errno) + QStringLiteral("）");

#include <QFileDevice>
#include <QString>

// A system error number (errno).
QString systemErrorReason(int error);

// A Qt file error; the system error number, when the caller caught it right after the
// failing call, tells more (0 when not known).
QString fileErrorReason(QFileDevice::FileError error, int systemError = 0);

// An SQLite result code, primary or extended; a failed open, read or write is told by the
// system error number behind it when SQLite knows it (sqlite3_system_errno, 0 when not).
QString sqliteErrorReason(int code, int systemError = 0);

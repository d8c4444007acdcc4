/*
 * Maps errno values, QFileDevice errors and SQLite result codes to short Chinese reasons. The file
 * and SQLite mappers hand over to systemErrorReason when a nonzero system error number is known,
 * so the most specific cause is the one reported. Codes without a reason of their own fall back to
 * a general text carrying the number.
 */
#include "logic/base/errorreason.h"

#include <cerrno>
#include <sqlite3.h>

QString systemErrorReason(int error)
{
    switch (error) {
    // Several errno values share one reason; for example, a quota that is exceeded reads the same
    // as a full disk.
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘已满");
    case EROFS:
        return QStringLiteral("只读的文件系统");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有权限");
    case ENOENT:
        return QStringLiteral("文件或文件夹不存在");
    case ENOTDIR:
        return QStringLiteral("路径中的一项不是文件夹");
    case EISDIR:
        return QStringLiteral("这是一个文件夹，不是文件");
    case EEXIST:
        return QStringLiteral("文件已经存在");
    case ENOTEMPTY:
        return QStringLiteral("文件夹不是空的");
    case EIO:
        return QStringLiteral("读写磁盘出错");
    case EFBIG:
        return QStringLiteral("文件太大");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    case ELOOP:
        return QStringLiteral("链接太多，找不到文件");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件太多");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正被其他程序使用");
    case EXDEV:
        return QStringLiteral("不能在两个磁盘之间改名");
    case ENOMEM:
        return QStringLiteral("内存不足");
    case ENODEV:
    case ENXIO:
        return QStringLiteral("设备不存在");
    // Stale handles, lost connections and unreachable hosts are all reported as a network file
    // that cannot be reached.
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
        return QStringLiteral("网络上的文件连接不上");
    case EINTR:
        return QStringLiteral("操作被中断");
    default:
        // Example: an unlisted error 999 gives "系统错误（代码 999）".
        return QStringLiteral("系统错误（代码 %1）").arg(error);
    }
}

QString fileErrorReason(QFileDevice::FileError error, int systemError)
{
    // Any real Qt error that comes with a system number is explained by that number, even when the
    // Qt error has a text of its own. NoError always gives an empty text, whatever the system
    // number.
    if (error != QFileDevice::NoError && systemError != 0)
        return systemErrorReason(systemError);
    switch (error) {
    case QFileDevice::NoError:
        return QString();
    case QFileDevice::ReadError:
        return QStringLiteral("读取文件出错");
    case QFileDevice::WriteError:
        return QStringLiteral("写入文件出错");
    case QFileDevice::ResourceError:
        return QStringLiteral("磁盘已满或资源不足");
    case QFileDevice::OpenError:
        return QStringLiteral("文件不能打开");
    case QFileDevice::AbortError:
        return QStringLiteral("操作被取消");
    case QFileDevice::TimeOutError:
        return QStringLiteral("操作超时");
    case QFileDevice::RemoveError:
        return QStringLiteral("文件不能删除");
    case QFileDevice::RenameError:
        return QStringLiteral("文件不能改名");
    case QFileDevice::PositionError:
        return QStringLiteral("文件不能定位");
    case QFileDevice::ResizeError:
        return QStringLiteral("文件大小不能改变");
    case QFileDevice::PermissionsError:
        return QStringLiteral("文件权限不能改变");
    case QFileDevice::CopyError:
        return QStringLiteral("文件不能复制");
    // These two have no specific text, so they fall through to the general text with the enum's
    // number.
    case QFileDevice::FatalError:
    case QFileDevice::UnspecifiedError:
        break;
    }
    return QStringLiteral("文件操作出错（代码 %1）").arg(int(error));
}

QString sqliteErrorReason(int code, int systemError)
{
    // Extended codes are checked first, because masking would merge them: the low byte of
    // SQLITE_CONSTRAINT_UNIQUE is plain SQLITE_CONSTRAINT.
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        return QStringLiteral("数据重复");
    case SQLITE_CONSTRAINT_NOTNULL:
        return QStringLiteral("缺少必须填写的数据");
    case SQLITE_READONLY_DBMOVED:
        return QStringLiteral("数据库文件已被移走");
    default:
        break;
    }
    // The low byte is the primary code, so any extended code not handled above gets the reason of
    // its primary code.
    switch (code & 0xff) {
    case SQLITE_IOERR:
        // I/O and open failures prefer the system error number when SQLite reports one.
        return systemError != 0 ? systemErrorReason(systemError) : QStringLiteral("读写文件出错");
    case SQLITE_CANTOPEN:
        return systemError != 0 ? systemErrorReason(systemError) : QStringLiteral("文件不能打开");
    case SQLITE_READONLY:
        // A file opened for reading only because the system would not let it be written.
        if (systemError == EROFS || systemError == EACCES || systemError == EPERM)
            return systemErrorReason(systemError);
        return QStringLiteral("文件不能写入");
    case SQLITE_FULL:
        return QStringLiteral("磁盘已满");
    case SQLITE_NOTADB:
        return QStringLiteral("文件不是数据库");
    case SQLITE_CORRUPT:
        return QStringLiteral("数据库文件已损坏");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("没有权限");
    case SQLITE_NOMEM:
        return QStringLiteral("内存不足");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("文件正被其他程序使用");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("数据不符合要求");
    case SQLITE_MISMATCH:
        return QStringLiteral("数据类型不符");
    case SQLITE_TOOBIG:
        return QStringLiteral("数据太大");
    case SQLITE_NOLFS:
        return QStringLiteral("文件太大");
    case SQLITE_INTERRUPT:
    case SQLITE_ABORT:
        return QStringLiteral("操作被中断");
    case SQLITE_SCHEMA:
        return QStringLiteral("数据库结构已改变");
    case SQLITE_RANGE:
        return QStringLiteral("参数个数不符");
    case SQLITE_PROTOCOL:
        return QStringLiteral("文件不能锁定");
    case SQLITE_ERROR:
        return QStringLiteral("数据库语句出错");
    default:
        // The number shown is the code as passed in, extended bits included, not the masked value.
        return QStringLiteral("数据库错误（代码 %1）").arg(code);
    }
}

#include "logic/core/filesnapshot.h"

#include "logic/base/errorreason.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sqlitefile {

const char* const contentSideFiles[2] = {"-wal", "-journal"};

namespace {

constexpr qint64 snapshotChunk = 256 * 1024;

const QString cannotReadChosen = QStringLiteral("不能读取所选文件");
const QString cannotWriteCopy = QStringLiteral("不能写入所选文件的副本");

// What tells one state of a file from another without reading it.
struct FileState {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};

    bool operator==(const FileState& o) const
    {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

FileState stateOf(const struct stat& s)
{
    return {true, s.st_dev, s.st_ino, s.st_size, s.st_mtim};
}

FileState stateAt(const QByteArray& path)
{
    struct stat s {};
    return ::stat(path.constData(), &s) == 0 ? stateOf(s) : FileState{};
}

FileState stateOfOpen(int fd)
{
    struct stat s {};
    return ::fstat(fd, &s) == 0 ? stateOf(s) : FileState{};
}

// A descriptor closed on every way out.
struct OpenFile {
    int fd = -1;
    explicit OpenFile(int d)
        : fd(d)
    {
    }
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
};

// Up to `n` bytes, fewer only at the end of the file; -1 on an error.
qint64 readUpTo(int fd, char* to, qint64 n)
{
    qint64 got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, to + got, size_t(n - got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        got += r;
    }
    return got;
}

[[noreturn]] void failWriting(int error)
{
    if (error == ENOSPC || error == EDQUOT)
        throw DiskFull(cannotWriteCopy, QString(), systemErrorReason(error));
    fail(cannotWriteCopy, systemErrorReason(error));
}

void writeAll(int fd, const char* from, qint64 n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, from, size_t(n));
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0)
            failWriting(errno);
        from += w;
        n -= w;
    }
}

struct Part {
    QByteArray from;
    QByteArray to;
    FileState before;
};

// Copies one file; false when it is no longer the file first seen.
bool copyPart(const Part& part, QByteArray& buffer, qint64& done, qint64 total, const Progress& progress)
{
    const OpenFile in(::open(part.from.constData(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0) {
        if (errno == ENOENT)
            return false;
        fail(cannotReadChosen, systemErrorReason(errno));
    }
    if (!(stateOfOpen(in.fd) == part.before))
        return false;
    OpenFile out(::open(part.to.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (out.fd < 0)
        failWriting(errno);
    for (;;) {
        const qint64 n = readUpTo(in.fd, buffer.data(), snapshotChunk);
        if (n < 0)
            fail(cannotReadChosen, systemErrorReason(errno));
        if (n == 0)
            break;
        writeAll(out.fd, buffer.constData(), n);
        done += n;
        if (progress)
            progress(int(qMin(done, total) * 1000 / qMax<qint64>(total, 1)), 1000);
    }
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0)
        failWriting(errno);
    return true;
}

// Whether the file still holds what was copied, as first seen.
bool unchanged(const Part& part, QByteArray& buffer, QByteArray& copied, qint64& done, qint64 total,
               const Progress& progress)
{
    const FileState now = stateAt(part.from);
    if (!part.before.exists) {
        // A log or journal begun meanwhile: a writer is at work. An empty one (a reader's)
        // holds nothing.
        return !now.exists || now.size == 0;
    }
    if (!(now == part.before))
        return false;
    const OpenFile in(::open(part.from.constData(), O_RDONLY | O_CLOEXEC));
    const OpenFile copy(::open(part.to.constData(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0)
        return false;
    if (copy.fd < 0)
        fail(cannotWriteCopy, systemErrorReason(errno));
    for (;;) {
        const qint64 n = readUpTo(in.fd, buffer.data(), snapshotChunk);
        const qint64 m = readUpTo(copy.fd, copied.data(), snapshotChunk);
        if (n < 0 || m < 0)
            fail(cannotReadChosen, systemErrorReason(errno));
        if (n != m || std::memcmp(buffer.constData(), copied.constData(), size_t(n)) != 0)
            return false;
        if (n == 0)
            break;
        done += n;
        if (progress)
            progress(int(qMin(done, total) * 1000 / qMax<qint64>(total, 1)), 1000);
    }
    return stateOfOpen(in.fd) == part.before;
}

} // namespace

QString fileNamedBy(const QString& path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    return file.isEmpty() ? path : file;
}

Snapshot snapshotFiles(const QString& source, const QString& copy, const Progress& progress)
{
    const QString named = fileNamedBy(source);
    const QByteArray from = QFile::encodeName(named);
    const QByteArray to = QFile::encodeName(copy);
    QList<Part> parts{{from, to, stateAt(from)}};
    if (!parts.first().before.exists)
        return Snapshot::Moved;
    for (const char* suffix : contentSideFiles) {
        ::unlink((to + suffix).constData());
        parts.append({from + suffix, to + suffix, stateAt(from + suffix)});
    }
    // Read twice: once copied, once compared with the copy.
    qint64 total = 0;
    for (const Part& p : std::as_const(parts))
        total += 2 * p.before.size;
    QByteArray buffer(int(snapshotChunk), Qt::Uninitialized);
    QByteArray copied(int(snapshotChunk), Qt::Uninitialized);
    qint64 done = 0;
    for (const Part& p : std::as_const(parts)) {
        if (p.before.exists && !copyPart(p, buffer, done, total, progress))
            return Snapshot::Moved;
    }
    // Every file is compared only after every file was copied: a file unchanged from its copy
    // to its comparison held its bytes over the moment between the last copy and the first
    // comparison, so all of them did at that moment.
    for (const Part& p : std::as_const(parts)) {
        if (!unchanged(p, buffer, copied, done, total, progress))
            return Snapshot::Moved;
    }
    // The copy is of the file the name stood for when the read began; a link pointed at
    // another file since then names a file that was not read.
    return fileNamedBy(source) == named ? Snapshot::Taken : Snapshot::Moved;
}

} // namespace sqlitefile

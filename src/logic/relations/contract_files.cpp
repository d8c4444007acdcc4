/*
 * Copies contract documents into per-partner folders under the program directory, removes copies
 * nothing refers to, and vets a stored path before it is opened. Storing first checks the partner
 * code and the source. It reuses a kept path that already is that file inside a root. Otherwise it
 * creates the partner folder and confirms its canonical form is exactly root/code, then copies
 * through a temporary file renamed to a free name. Containment compares canonical paths, and
 * lstat-based checks keep symbolic links from passing as regular files.
 */
#include "logic/relations/contract_files.h"

#include "logic/base/errorreason.h"
#include "logic/base/safepath.h"
#include "logic/core/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What stands at the path itself (a link is not followed).
enum class Entry { None, File, Link, Other };

// Any lstat failure, a missing path included, reads as None, which freeName takes to mean the name
// is free.
Entry entryAt(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return Entry::None;
    if (S_ISLNK(st.st_mode))
        return Entry::Link;
    return S_ISREG(st.st_mode) ? Entry::File : Entry::Other;
}

QString canonical(const QString& path)
{
    // Resolves links and dot segments and gives an empty string for a path that does not exist,
    // which isUnder and its callers treat as not contained.
    return QFileInfo(path).canonicalFilePath();
}

bool isUnder(const QString& canonicalPath, const QString& canonicalRoot)
{
    // The added slash stops a sibling such as ghsht2 matching root ghsht. The root itself is not
    // under itself, and an empty root matches nothing.
    return !canonicalRoot.isEmpty() && canonicalPath.startsWith(canonicalRoot + QLatin1Char('/'));
}

// "a.pdf" -> "a(2).pdf", "a(3).pdf", ...; "readme" -> "readme(2)".
QString numberedName(const QString& name, int n)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString mark = QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
    // With no dot, or a dot only at position 0, the mark goes at the end: ".bashrc" gives
    // ".bashrc(2)".
    if (dot <= 0)
        return name + mark;
    return name.left(dot) + mark + name.mid(dot);
}

QString freeName(const QString& folder, const QString& name)
{
    QString candidate = name;
    // Tries the plain name, then (2), (3) and so on until nothing stands at the path; a dangling
    // link counts as taken because lstat still sees it.
    for (int n = 2; entryAt(QDir(folder).filePath(candidate)) != Entry::None; ++n)
        candidate = numberedName(name, n);
    return candidate;
}

ContractFile refused(ContractFileStatus status, const QString& detail)
{
    ContractFile f;
    f.status = status;
    f.detail = detail;
    return f;
}

// A copy that failed on a file, told in Chinese; `systemError` is errno caught right after the
// failing call.
ContractFile copyFailed(const QFileDevice& file, int systemError)
{
    return refused(ContractFileStatus::CopyFailed, fileErrorReason(file.error(), systemError));
}

// Copies the source into a new temporary file of the folder and renames it to a free name.
ContractFile copyInto(const QString& folder, const QString& name, const QString& source)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return copyFailed(in, errno);
    // The temporary file sits in the target folder so the final rename stays within one
    // filesystem; Qt replaces XXXXXX with a unique suffix.
    QTemporaryFile out(QDir(folder).filePath(QStringLiteral(".contract-XXXXXX")));
    if (!out.open())
        return copyFailed(out, errno);
    QByteArray buffer;
    while (!in.atEnd()) {
        // Reads in 1 MiB chunks; an empty read is an error only when the device reports one.
        buffer = in.read(1 << 20);
        if (buffer.isEmpty() && in.error() != QFileDevice::NoError)
            return copyFailed(in, errno);
        if (out.write(buffer) != buffer.size())
            return copyFailed(out, errno);
    }
    if (!out.flush())
        return copyFailed(out, errno);
    // fsync makes the bytes durable before the rename publishes the name; this failure comes from
    // the system call, so only errno describes it.
    if (::fsync(out.handle()) != 0)
        return refused(ContractFileStatus::CopyFailed, systemErrorReason(errno));
    // Mode 0644: owner read-write, group and others read-only, with no execute bit, which
    // checkContractFileForOpening would reject.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                       QFileDevice::ReadOther);
    // The rename never replaces an entry: a name taken meanwhile moves on to the next free one.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The free name is recomputed on each attempt. After 20 failed renames, the last file
        // error is reported and the temporary file is deleted when out is destroyed.
        const QString target = QDir(folder).filePath(freeName(folder, name));
        if (out.rename(target)) {
            // Stops the destructor from deleting the file now that it has its final name.
            out.setAutoRemove(false);
            ContractFile f;
            f.path = target;
            f.copied = true;
            return f;
        }
    }
    return copyFailed(out, errno);
}

} // namespace

QString ContractFile::message() const
{
    switch (status) {
    case ContractFileStatus::Stored:
        // Stored gives an empty message; every other status appends the detail recorded when it
        // was refused.
        return {};
    case ContractFileStatus::BadPartnerCode:
        return QStringLiteral("合同所属的供货商或客户不正确，不能保存合同文件！");
    case ContractFileStatus::SourceMissing:
        return QStringLiteral("合同文件不存在：") + detail;
    case ContractFileStatus::SourceNotFile:
        return QStringLiteral("合同位置不是一个文件：") + detail;
    case ContractFileStatus::BadFileName:
        return QStringLiteral("合同文件名不正确：") + detail;
    case ContractFileStatus::FolderRefused:
        return QStringLiteral("合同文件夹不正确，不能保存合同文件：") + detail;
    case ContractFileStatus::CopyFailed:
        return QStringLiteral("合同文件复制失败：") + detail;
    }
    // Reached only for a value outside the listed statuses.
    return {};
}

QString contractRoot(const QString& programDir, PartnerKind kind)
{
    // Suppliers use ghsht; any other kind uses khht.
    return QDir(programDir).filePath(kind == PartnerKind::Supplier ? QStringLiteral("ghsht") : QStringLiteral("khht"));
}

bool isContractPartnerCode(const QString& code)
{
    // A code is 1 to 8 characters, not "all" in any letter case, only digits (QChar::isDigit also
    // accepts non-ASCII decimal digits) or ASCII letters, and must also pass the plain-file-name
    // test.
    if (code.isEmpty() || code.size() > 8 || code.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
        return false;
    for (const QChar c : code) {
        if (!(c.isDigit() || (c.unicode() < 128 && c.isLetter())))
            return false;
    }
    return isPlainFileName(code);
}

ContractFile storeContractFile(const QString& programDir, PartnerKind kind, const QString& partnerCode,
                               const QString& sourcePath, const QString& keepPath)
{
    if (!isContractPartnerCode(partnerCode))
        return refused(ContractFileStatus::BadPartnerCode, partnerCode);
    const QString source = sourcePath.trimmed();
    const QFileInfo info(source);
    if (source.isEmpty() || !info.exists())
        return refused(ContractFileStatus::SourceMissing, source);
    struct stat st {};
    // stat follows links, so a link to a regular file is accepted as a source, while a directory,
    // a device or a link to either is refused.
    if (::stat(QFile::encodeName(source).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return refused(ContractFileStatus::SourceNotFile, source);

    const QString root = contractRoot(programDir, kind);
    const QString folder = QDir(root).filePath(partnerCode);
    // The keep path is returned without copying when the source equals it, as text or after
    // resolving links, and it is itself a regular file inside a contract root; copied is not set
    // here, unlike after a copy.
    if (!keepPath.isEmpty() && (source == keepPath || canonical(source) == canonical(keepPath))
        && entryAt(keepPath) == Entry::File && isInsideContractRoots(programDir, keepPath)) {
        ContractFile f;
        f.path = keepPath;
        return f;
    }
    const QString name = info.fileName();
    if (!isPlainFileName(name))
        return refused(ContractFileStatus::BadFileName, name);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return refused(ContractFileStatus::FolderRefused, folder);
    const QString rootCanonical = canonical(root);
    // A partner folder that is a link pointing elsewhere resolves to a different path and is
    // refused.
    if (rootCanonical.isEmpty() || canonical(folder) != QDir(rootCanonical).filePath(partnerCode))
        return refused(ContractFileStatus::FolderRefused, folder);
    return copyInto(folder, name, source);
}

bool isInsideContractRoots(const QString& programDir, const QString& path)
{
    const QString c = canonical(path);
    if (c.isEmpty())
        return false;
    // A path counts as inside when it lies under either the supplier root or the customer root.
    for (PartnerKind kind : {PartnerKind::Supplier, PartnerKind::Customer}) {
        if (isUnder(c, canonical(contractRoot(programDir, kind))))
            return true;
    }
    return false;
}

bool removeContractCopy(const QString& programDir, const QString& path)
{
    // Only a regular file (not a link) inside a root is removed; the result is also false when the
    // removal itself fails.
    if (path.isEmpty() || entryAt(path) != Entry::File || !isInsideContractRoots(programDir, path))
        return false;
    return QFile::remove(path);
}

bool removeUnusedContractFile(Database& db, const QString& programDir, const QString& path)
{
    if (path.isEmpty())
        return false;
    // A path still named by either contract table keeps its file; it is bound twice, once for each
    // placeholder.
    if (db.exists(QStringLiteral("select 1 from jxc_htgl where ht_path=? union all "
                                 "select 1 from jxc_khhtgl where ht_path=? limit 1"),
                  {path, path}))
        return false;
    return removeContractCopy(programDir, path);
}

ContractOpenCheck checkContractFileForOpening(const QString& programDir, const QString& path)
{
    // An empty path skips lstat and counts as missing.
    const Entry e = path.isEmpty() ? Entry::None : entryAt(path);
    if (e == Entry::None)
        return ContractOpenCheck::Missing;
    if (e != Entry::File)
        return ContractOpenCheck::NotFile;
    if (!isInsideContractRoots(programDir, path))
        return ContractOpenCheck::OutsideRoot;
    struct stat st {};
    // The mode is read again because the file may have gone since the first check.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return ContractOpenCheck::Missing;
    // Any execute bit, for owner, group or others, refuses opening.
    if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))
        return ContractOpenCheck::Executable;
    if (path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive))
        return ContractOpenCheck::Executable;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ContractOpenCheck::Missing;
    const QByteArray head = f.read(4);
    // The first four bytes mark an ELF binary or a #! script; a shorter file fails both tests and
    // stays openable.
    if (head.startsWith("\x7f" "ELF") || head.startsWith("#!"))
        return ContractOpenCheck::Executable;
    return ContractOpenCheck::Openable;
}

QString contractOpenMessage(ContractOpenCheck check, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    switch (check) {
    case ContractOpenCheck::Missing:
        // Falls back to the whole path when it has no file-name part, as with one ending in a
        // slash.
        return QStringLiteral("找不到合同文件：") + (name.isEmpty() ? path : name);
    case ContractOpenCheck::Executable:
        return QStringLiteral("合同文件是可执行的程序，不能打开：") + name;
    case ContractOpenCheck::NotFile:
    case ContractOpenCheck::OutsideRoot:
        return QStringLiteral("合同文件不在合同文件夹中，不能打开：") + name;
    case ContractOpenCheck::Openable:
        break;
    }
    // Openable leaves the switch and gets this generic message, as does any value the switch does
    // not list.
    return QStringLiteral("无法打开合同文件：") + name;
}

#pragma once

// The stored copies of contract files. A supplier contract's file is copied into
// <program folder>/ghsht/<supplier code>/, a customer contract's into khht/<customer code>/;
// the row (contracts.h) keeps the full path of the copy, never the source's.
//
// The store keeps every path inside those two roots:
// - the partner code is a plain code (letters and digits, at most eight) and never "all";
// - the file keeps its source's plain name, and a name already taken in the folder (by a
//   file, a folder or a link) gives the copy a free name instead ("a.pdf" -> "a(2).pdf"),
//   so no stored copy is ever replaced;
// - the partner's folder, once made, must resolve to <root>/<code> itself;
// - the copy is written into a new temporary file of the folder and renamed into place
//   without replacing anything, so nothing is written through a link and a failed copy
//   leaves nothing behind; it is stored without execute bits.
// A stored copy is deleted only inside a root and only when no contract row of either
// side names it, and it is handed to the desktop only when it is a plain, non-executable
// file inside a root.
//
//     const ContractFile f = storeContractFile(dir, PartnerKind::Supplier, "100002", "/home/a/a.pdf");
//     if (!f.ok()) ... f.message() ...        // nothing was written
//     // f.path: <dir>/ghsht/100002/a.pdf (or a(2).pdf); f.copied: a new file was made

#include "logic/masterdata/partner_store.h"

#include <QString>

class Database;

enum class ContractFileStatus {
    Stored,
    BadPartnerCode,    // empty, "all", or not a plain code
    SourceMissing,     // no file at the source path
    SourceNotFile,     // a folder, a device, a pipe
    BadFileName,       // the source's name is no plain file name
    FolderRefused,     // the partner's folder is not <root>/<code>
    CopyFailed,
};

struct ContractFile {
    ContractFileStatus status = ContractFileStatus::Stored;
    QString path;          // the stored copy
    bool copied = false;   // a new file was made (false: the stored copy was kept)
    QString detail;        // what failed (a path or the system's error text)

    bool ok() const { return status == ContractFileStatus::Stored; }
    // The operator's message for a refusal ('' when stored).
    QString message() const;
};

// The root of a side's copies: <programDir>/ghsht or <programDir>/khht.
QString contractRoot(const QString& programDir, PartnerKind kind);
// A code that may name a partner's folder.
bool isContractPartnerCode(const QString& code);

// Copies the source file into the partner's folder (made with its parents when missing).
// When `keepPath` names the stored copy and the source is that same file, nothing is
// copied and the stored path is kept.
ContractFile storeContractFile(const QString& programDir, PartnerKind kind, const QString& partnerCode,
                               const QString& sourcePath, const QString& keepPath = {});

// The path lies inside one of the two roots (after resolving links).
bool isInsideContractRoots(const QString& programDir, const QString& path);

// Deletes the stored copy when it is a plain file inside a root and no row of jxc_htgl or
// jxc_khhtgl names it. True when a file was deleted.
bool removeUnusedContractFile(Database& db, const QString& programDir, const QString& path);
// The same for a copy this program just made for a row that was never written: deleted
// when it lies inside a root.
bool removeContractCopy(const QString& programDir, const QString& path);

enum class ContractOpenCheck {
    Openable,
    Missing,
    NotFile,      // a folder, a link, a device, a pipe
    OutsideRoot,
    Executable,   // an execute bit, an ELF program, a "#!" script or a .desktop launcher
};
// Whether the stored copy may be handed to the desktop's opener.
ContractOpenCheck checkContractFileForOpening(const QString& programDir, const QString& path);
// The operator's message when a copy cannot be opened (Openable: the opener failed).
QString contractOpenMessage(ContractOpenCheck check, const QString& path);

#pragma once

// Contracts of suppliers (jxc_htgl, partner column ghs_sn) and customers (jxc_khhtgl,
// kh_sn): one row per contract with its stored file copy (contract_files.h). The two
// tables count their codes ht_sn apart, so the first contract of each side is "100001".
//
// A save copies the file first and writes the row only when the copy succeeded; when the
// row cannot be written, a copy the save made is removed again. A deletion removes the row
// and then the copy, unless another contract still names it.
//
//     ContractEntry e{name, pathBox, employeeKey, employeeName, date};
//     const ContractSaveResult r = addContract(db, dir, PartnerKind::Supplier, "100002", e);
//     if (!r.saved()) showInfo(r.message());

#include "logic/masterdata/partner_store.h"
#include "logic/relations/contract_files.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// Table and column names of a side (from code only).
struct ContractColumns {
    QString table;        // jxc_htgl / jxc_khhtgl
    QString partner;      // ghs_sn / kh_sn
    QString prefix;       // "gs" / "kh": the context prefix of the dialogs and the manager's levels
};
const ContractColumns& contractColumns(PartnerKind kind);
// The side of a context prefix ("gs" or "kh"); false for any other text.
bool contractKindOfPrefix(const QString& prefix, PartnerKind& kind);

// What the contract dialogs hand over: the boxes as typed.
struct ContractEntry {
    QString name;
    QString path;          // the path box: the source file, or the stored copy when unchanged
    QString userSn;        // the employee combo's key
    QString userName;      // the employee combo's text
    QDate date;
};

enum class ContractSaveStatus { Saved, NameMissing, PathMissing, HandlerMissing, NotFound, FileRefused };
struct ContractSaveResult {
    ContractSaveStatus status = ContractSaveStatus::Saved;
    QString code;          // the contract's ht_sn
    ContractFile file;     // the stored copy, or why it was refused
    bool saved() const { return status == ContractSaveStatus::Saved; }
    QString message() const;
};

// A contract row with its employee's name.
struct ContractRow {
    QString code;          // ht_sn
    QString date;          // ht_rq
    QString name;          // ht_name
    QString path;          // ht_path
    QString userSn;
    QString userName;      // u_name
    QString partnerCode;   // ghs_sn / kh_sn
};

// The checks in the dialogs' order: the trimmed name, the trimmed path, the employee.
ContractSaveStatus checkContractEntry(const ContractEntry& entry);

// Adds a contract of the partner: the checks, the copy, then the row with the next code
// (ht_name normalised by sanitizeTextKeepOperators, ht_jm the pinyin of the trimmed name).
// A partner that does not exist is refused as a bad partner code.
ContractSaveResult addContract(Database& db, const QString& programDir, PartnerKind kind, const QString& partnerCode,
                               const ContractEntry& entry);
// Changes the contract with that code: the same checks; a path box still naming the stored
// copy copies nothing; another file is copied into the partner's folder beside the earlier
// copy, which stays. Code and partner stay.
ContractSaveResult modifyContract(Database& db, const QString& programDir, PartnerKind kind, const QString& code,
                                  const ContractEntry& entry);
// Deletes the row, then the stored copy when no other row names it.
void deleteContract(Database& db, const QString& programDir, PartnerKind kind, const QString& code);

// The contract with its employee ("found" false when there is no such row or its employee
// has no row: such contracts are listed nowhere).
bool readContract(Database& db, PartnerKind kind, const QString& code, ContractRow& row);
// The stored path of a contract ('' when there is none).
QString contractPath(Database& db, PartnerKind kind, const QString& code);
// The partner's contracts in the order added.
QList<ContractRow> partnerContracts(Database& db, PartnerKind kind, const QString& partnerCode);
// Contracts of every partner of the side whose name or pinyin code contains the text (in
// any stored form); an empty text lists them all.
QList<ContractRow> searchContracts(Database& db, PartnerKind kind, const QString& text);

// Every partner of the side, blocked ones included, with its number of contracts.
struct PartnerContractCount {
    QString code;
    QString name;
    int count = 0;
};
QList<PartnerContractCount> partnersWithContractCounts(Database& db, PartnerKind kind);
int partnerCount(Database& db, PartnerKind kind);

// The contract manager's checks before a partner is deleted, in each side's order:
// suppliers: the built-in "100001", a contract, a purchase receipt;
// customers: the built-in "100001", a sale (or till sale), a contract.
enum class ContractPartnerDeleteCheck { Allowed, Seed, HasContracts, HasBusiness };
ContractPartnerDeleteCheck checkManagerPartnerDelete(Database& db, PartnerKind kind, const QString& code);
QString managerPartnerDeleteMessage(PartnerKind kind, ContractPartnerDeleteCheck check);

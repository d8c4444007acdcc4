#pragma once

// The member kind of the Excel import (masterdata/import_engine.h): every member of a
// sheet goes into the one level chosen first. A row is listed when it has a name; its card
// number is read from the sheet, or with "自动编号" numbered on from the largest card number
// that is a whole number, never giving a card that exists. Imported members have no
// password and no expiry, an enabled card and a level that follows their points; their
// numbers follow the largest one, one by one in the order they go in; their points, account
// amount and total spent are read from the sheet, and a cell there that is not a number
// fails the row.

#include "logic/core/codes.h"
#include "logic/masterdata/import_engine.h"

#include <optional>

struct MemberImportOptions {
    QString levelSn;              // hl_sn of the level chosen on the first page
    bool autoNumber = true;       // "自动编号"
    bool uniqueNames = false;     // "会员名称不允许重复"
};

class MemberImport : public ImportKind {
public:
    explicit MemberImport(const MemberImportOptions& options) : options_(options) {}
    QString tableName() const override { return QStringLiteral("jxc_hyxx"); }
    void beginStaging(Database& db) override;
    void beginImport(Database& db) override;
    bool isStaged(const ImportRow& row) const override;
    QString stagedText(const ImportRow& row) const override;
    QString importRow(Database& db, const ImportRow& row) override;

private:
    // The next automatic card: one above the largest card number made of digits only ("1"
    // when there is none), skipping any card that exists; refused past sixteen digits.
    QString takeCard(Database& db);

    MemberImportOptions options_;
    qint64 firstNumber_ = 0;      // the staged list's first automatic card
    qint64 nextCard_ = 0;         // the import's next automatic card
    std::optional<SerialRun> serials_;   // the import's member numbers (hy_sn)
};

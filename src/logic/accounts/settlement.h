#pragma once

// Supplier payments ("GF", jxc_ghsfk) and customer receipts ("KF", jxc_khfk) settled
// against the partner's open documents: purchase receipts ("CJ", jxc_jhd) on the supplier
// side, sales ("XS", jxc_lsxsd) on the customer side.
//
// Two modes:
//   automatic     the amount P is spread over the partner's open documents in number
//                 order, oldest first; what is left stays on the payment row as its
//                 unallocated part (a prepayment);
//   one document  P is credited to the one document chosen in the account window.
// When P is below the amount owed O the operator chooses what becomes of the difference:
// "qk" it stays owed, "yh" it is written off on the documents (their payable becomes what
// was paid, the rest their discount), "yfk" (one document only) it is taken from the
// partner's prepayment, recorded by a second, bookkeeping payment row.
//
// A settlement writes, in this order, the partner balance, the cash and bank journal and
// the account balance, the documents' paid amounts and notes, the allocation rows
// (jxc_fkmx), the payment row(s) and the operator log line, all in one transaction.
//
//     Settlement s;
//     s.side = SettlementSide::Supplier;  s.partnerSn = "100001";  s.number = "GF260315010001";
//     s.date = today;  s.amount = Money(150);  s.choice = ShortfallChoice::Owed;  ...
//     if (SettlementCheck c = checkSettlement(db, s); c != SettlementCheck::Ok) { ...show message... }
//     SettlementResult r = postSettlement(db, s);     // throws DbError, nothing written then

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/core/ledger_books.h"

#include <QDate>
#include <QString>
#include <vector>

enum class SettlementSide { Supplier, Customer };

// The names that differ between the two sides; they come only from code.
struct SettlementSideInfo {
    const char* paymentTable;    // "jxc_ghsfk"
    const char* paymentColumn;   // "gf_sn"   (the payment row's columns are <x>_sn, <x>_fkrq, ...)
    const char* paymentPrefix;   // "gf"
    const char* numberPrefix;    // "GF"
    const char* partnerColumn;   // "ghs_sn"
    const char* documentPrefix;  // "CJ"
};
const SettlementSideInfo& settlementSideInfo(SettlementSide side);

// The window's values when the operator confirms.
struct Settlement {
    SettlementSide side = SettlementSide::Supplier;
    QString partnerSn;           // ghs_sn / kh_sn
    QString document;            // the document settled; '' for the automatic allocation
    QString number;              // the payment or receipt number shown (ldjh)
    QDate date;                  // the settlement date (journal row, document notes)
    Money amount;                // P
    // The operator's shortfall choice; used only when P is below the amount owed.
    ShortfallChoice choice = ShortfallChoice::None;

    QString handlerSn;           // key of the handler combo (payment row)
    QString handlerName;         // its text (journal row)
    QString partnerName;         // the name label (journal row)
    QString method;              // text of the method combo (payment rows)
    QString accountName;         // text of the account combo (journal row and balance)
    QString warehouseName;       // ck_name of the account window's current ledger row
    QString note;                // tnote (journal row)
    QString operatorName;        // CurrentOperatorName
};

// The amount owed O: for one document its outstanding amount (payable - paid; 0 when the
// partner has no such document), otherwise what is owed to the supplier (-ghs_lwje) or
// by the customer (kh_lwje), 0 for an unknown partner.
Money settlementOwed(Database& db, SettlementSide side, const QString& partnerSn, const QString& document);

// The automatic write-off is offered only to a partner without any return and without any
// payment or receipt row: their amounts are not part of what the documents owe.
bool automaticWriteOffAllowed(Database& db, SettlementSide side, const QString& partnerSn);

// What the save asks of the operator before it writes.
enum class SettlementCheck {
    Ok,
    AmountRefused,      // "付款金额不能为负数！" / "收款金额不能为负数！"
    ChoiceNeeded,       // P below O and no shortfall choice (the dialog was cancelled)
    ChoiceNotOffered,   // "yfk" in the automatic mode, or a write-off that is not allowed
    NoOpenDocument,     // the document is not the partner's or owes nothing
};
// The refusal text of a check ('' for Ok and ChoiceNeeded, which write nothing silently).
QString settlementCheckMessage(SettlementSide side, SettlementCheck check);

// Supplier: the automatic mode refuses P <= 0 while O > 0, the one-document mode P <= 0.
// Customer: a negative P (a receipt of 0 is a bookkeeping row and accepted).
bool settlementAmountRefused(SettlementSide side, bool oneDocument, Money amount, Money owed);

// Checks the settlement against the stored books.
SettlementCheck checkSettlement(Database& db, const Settlement& s);

// The kind the settlement is booked as: "1" when P covers O, otherwise the choice.
enum class SettlementKind { Full, Owed, Discount, Prepayment };

struct SettlementAllocation {
    QString document;
    Money amount;                // credited (fk_je)
    Money writtenOff;            // with a write-off: the discount set on the document
};

struct SettlementResult {
    QString number;
    SettlementKind kind = SettlementKind::Full;
    Money owed;                  // O as booked
    std::vector<SettlementAllocation> allocations;
    Money unallocated;           // the payment row's unallocated part
    Money total;                 // the payment row's total
    QString prepaymentNumber;    // the second row of "yfk", '' otherwise
};

// Books the settlement in one transaction (checkSettlement first, inside it: a refused
// settlement throws ValueError with the refusal text). A number already stored is refused.
// On any failure nothing is written and DbError is thrown.
SettlementResult postSettlement(Database& db, const Settlement& s);

// The partner's open items as the settlement window lists them: its documents
// (receipts or sales), returns and payment rows whose outstanding amount is not 0, by
// number. Columns djh, <partner>, yfje, sfje, wfje, yhje, <partner name>, dnote; the
// three "?" take the partner code.
QString openItemsStatement(SettlementSide side);

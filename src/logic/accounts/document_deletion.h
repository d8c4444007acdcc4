#pragma once

// Deleting a saved document with a reason: a purchase receipt ("CJ"), purchase return
// ("CT"), sale ("XS"), customer return ("XT"), supplier payment ("GF") or customer
// receipt ("KF"). The deletion takes back, in one transaction, everything the document's
// save wrote into the books, and then deletes its rows:
//
//   - the cash and bank journal rows under its number, each taken back from its account;
//   - the partner's running balance (a payment's or receipt's, its prepayment use too);
//   - warehouse stock and goods stock of every goods line (not the discount-balancing
//     goods "00000000"), and the sold quantities of sales and customer returns;
//   - the day's and the month's totals of the document's date and warehouse, column by
//     column by exactly what the save added;
//   - for a payment or receipt: what it credited to each document (its jxc_fkmx rows,
//     which go too), the write-off of a one-document settlement, and the bookkeeping row
//     that recorded the prepayment used by a one-document "yfk" settlement.
//
// Left as they are: the documents' counters, the average costs (not recoverable), and
// the goods movement by day, which gets rows of the opposite quantities dated today. The
// log line "<kind text><number>,删除原因为：<reason>" is written last, inside the same
// transaction.
//
// Refused, writing nothing: an empty reason; a receipt or sale that a payment or receipt
// has credited or to which a real payment is booked; a receipt or sale already returned
// whole; a sale or customer return that came from the till; a bookkeeping row that a
// receipt or sale wrote with its save (it goes with that document).

#include "logic/base/money.h"
#include "logic/core/database.h"

#include <QString>
#include <QStringList>

enum class DeletionRefusal {
    None,
    EmptyReason,        // "删除原因不能为空！"
    NotFound,           // no document of that number (the list was stale); no message
    UnknownKind,        // the number's prefix is none of the six kinds; no message
    HasPayment,         // "不允许删除！该单据已经包含付款单据！" / "…收款单据！"
    ReturnedWhole,      // the receipt or sale was returned whole
    FromTill,           // the sale or customer return was made at the till
    BelongsToDocument,  // a prepayment row written by a receipt's or sale's save
};

struct DeletionRequest {
    QString number;        // the document's number; its first two characters give the kind
    QString reason;        // as typed; trimmed, it must not be empty
    QString operatorName;  // who deletes (the log line names this operator)
};

struct DeletionResult {
    DeletionRefusal refusal = DeletionRefusal::None;
    QString number;
    QString ownerDocument;     // BelongsToDocument: the receipt or sale the row goes with
    QStringList alsoDeleted;   // a "yfk" settlement's prepayment row deleted with it
    Money balanceChange;       // what the partner's running balance moved by

    bool done() const { return refusal == DeletionRefusal::None; }
    // The operator's message of a refusal; '' when done or when there is nothing to say.
    QString message() const;
};

// The window's title and explanation lines for the kind of the number ('' for others).
QString deletionTitle(const QString& number);
QString deletionExplanation(const QString& number);

// The checks the account windows make before they show the reason dialog (everything
// but the reason). Reads only.
DeletionResult checkDeletion(Database& db, const QString& number);

// Deletes the document (see above). Throws DbError after rolling back on a database failure.
DeletionResult deleteDocumentWithReason(Database& db, const DeletionRequest& request);

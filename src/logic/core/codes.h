#pragma once

#include "logic/core/database.h"

#include <QDate>
#include <QString>
#include <vector>

// Keys made from the rows already stored, with no counter table. Nothing is
// reserved: until the row carrying a number is stored, the next call for the same
// form returns the same number.

// A code or number form that has no next value: refused instead of issuing a code
// that exists already. It is a DbError, so a posting that asks for a number rolls
// back and the window shows the message.
class CodeExhaustedError : public DbError {
public:
    explicit CodeExhaustedError(const QString& message) : DbError(message) {}
};

// The next master code (six digits, "100001" for an empty table): the column's
// largest value (in text order) plus one. Refused past "999999".
QString nextSerial(Database& db, const QString& table, const QString& column);
// The same on the account-set list (data module's account-set connection).
QString nextSerialZt(const QString& table, const QString& column);

// The master codes of a run of inserts into one table (an import inside its transaction):
// the first as nextSerial gives it, read once, each further one counted on from it. Only
// for a run in which nothing else adds to the table. Refused past "999999" as nextSerial.
class SerialRun {
public:
    SerialRun(Database& db, const QString& table, const QString& column)
        : db_(db), table_(table), column_(column) {}
    QString take();

private:
    Database& db_;
    QString table_;
    QString column_;
    qint64 next_ = 0;   // 0 until the table was read
};

// The next document number: prefix + date "yyMMdd" + a six-digit counter per prefix
// and day from "010001" (14 characters), one more than the day's largest number of the
// kind in the owning table and in every other place the kind's numbers are kept
// (documentNumberPlaces), so a number is never handed out twice: not after a year-end
// closing or a clean-up took the document's header while its till, member, ledger,
// journal or payment rows keep the number. Refused past counter "099999".
QString nextDocumentNumber(Database& db, const QString& table, const QString& column, const QString& prefix);
QString nextDocumentNumberForDate(Database& db, const QString& table, const QString& column, const QString& prefix,
                                  const QDate& date);
// The date as stored text "yyyy-MM-dd"; a text that is no date throws DbError.
QString nextDocumentNumberForDate(Database& db, const QString& table, const QString& column, const QString& prefix,
                                  const QString& dateText);

// A column that keeps document numbers (indexed on that column).
struct DocumentNumberPlace {
    const char* table;
    const char* column;
};
// Where the numbers of a kind (by prefix) are kept besides the kind's own table: the
// places that hand numbers out as well ("CJ" and "XS" the review documents, "XS" the
// till's sales and the held sales) and the rows that keep a number when its document's
// header is gone: the till's returns, the member records, the goods ledger, the cash and
// bank journal, the payments and their allocations, the till return lines' sale numbers.
// Line tables are not looked at: the lines of a document being entered stand under the
// number in hand, which must come back the same until the document is saved.
const std::vector<DocumentNumberPlace>& documentNumberPlaces(const QString& prefix);

// The code gc_sn of a goods class (node id gc_cid): four digits from "1000" under the
// root, the parent's code plus three digits from "100" below. Refused past "9999"
// and past the 900th class under one parent.
QString nextGoodsClassCode(Database& db, int classId);

// The next eight-digit goods code of a class (node id gc_cid): the largest eight-digit
// code beginning with the node id's digits plus one, or the node id followed by zeros
// and a final 1 (3 -> 30000001, 12 -> 12000001). Refused for node ids above 2147 and
// when the form has no next code.
QString nextGoodsCode(Database& db, int classId);

// Gives a new class row (by its gc_cid) its code and its pinyin short code, and
// reopens the shared class query ADOQueryGoodsClass2. Returns the code.
QString assignGoodsClassCode(Database& db, int classId);

// Renames a class and renews its short code; the code stays. Reopens ADOQueryGoodsClass2.
void renameGoodsClass(Database& db, int classId, const QString& newName);

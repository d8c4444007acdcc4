#pragma once

// Customers (jxc_khxx) and suppliers (jxc_ghsxx): the writes of their list windows and
// dialogs. Both sides share one set of routines, told apart by PartnerKind; each write is
// one transaction and every value is bound.
//
// A partner's opening balance (a customer's opening receivable, a supplier's opening
// payable) sets its running balance and writes one bookkeeping row into the partner's
// payment table:
//     customer, amount a:  kh_lwje = a;                    jxc_khfk  "期初应收", kf_fkje = -a, kf_je = 0
//     supplier, amount a:  ghs_lwje = -a, ghs_lwje2 = a;   jxc_ghsfk "期初应付", gf_fkje = -a, gf_je = 0
// It is entered at the add, or later at a modify while the partner has no document and no
// payment row (partnerOpeningLocked); an amount of 0 writes no row.

#include "logic/core/database.h"
#include "logic/base/money.h"
#include "logic/core/usagecheck.h"

#include <QString>
#include <QStringList>

enum class PartnerKind { Customer, Supplier };

// The other side (the source of a copy).
inline PartnerKind otherSide(PartnerKind kind)
{
    return kind == PartnerKind::Customer ? PartnerKind::Supplier : PartnerKind::Customer;
}

// Table and column names of a side (from code only).
struct PartnerColumns {
    QString table;        // jxc_khxx / jxc_ghsxx
    QString prefix;       // "kh_" / "ghs_"
    QString code;         // kh_sn
    QString name;         // kh_name
    QString typeName;     // kt_name / gt_name
    QString typeTable;    // jxc_khtype / jxc_ghstype
    QString queryName;    // the shared query Q_Khxx / Q_Ghsxx
    QString col(const char* suffix) const { return prefix + QLatin1String(suffix); }
};
const PartnerColumns& partnerColumns(PartnerKind kind);

// What the add and modify dialogs hand over: the boxes as typed (the routines trim and
// normalise them), the combos' texts ('' for the blank item) and the opening amount.
struct PartnerEntry {
    QString name;
    QString contact;      // _lxr
    QString phone;        // _tele
    QString address;
    QString note;
    QString typeName;
    QString zoneName;
    Money opening;        // opening receivable (customer) or payable (supplier)
    bool isDefault = false;
    bool forbidden = false;
};

enum class PartnerSaveStatus { Saved, NameMissing, NameExists, NotFound };
struct PartnerSaveResult {
    PartnerSaveStatus status = PartnerSaveStatus::Saved;
    QString code;         // the partner's code when saved
    bool saved() const { return status == PartnerSaveStatus::Saved; }
};

// Adds a partner: refused when the trimmed name is empty or the name (in its stored form,
// trimmed and normalised by sanitizeTextKeepOperators) exists. A default flag first clears
// the flag on every other row. Code by nextSerial; short code from the name's pinyin; the
// contact, phone and note normalised like the name, the address trimmed only; a supplier's
// note is cut to 64 characters before it is normalised. With a non-zero opening amount the
// opening row is written (its note: the whole trimmed note, not normalised).
PartnerSaveResult addPartner(Database& db, PartnerKind kind, const PartnerEntry& entry);

// Whether the partner's name and opening balance are locked: a sales document, customer
// return or any jxc_khfk row names the customer; a purchase receipt, purchase return or any
// jxc_ghsfk row names the supplier. (Till sales do not lock a customer.)
bool partnerOpeningLocked(Database& db, PartnerKind kind, const QString& code);

// Changes a partner. Every text is trimmed and normalised by sanitizeTextKeepOperators (the
// address too; a supplier's note cut to 64 first); there is no duplicate check. While the
// partner is not locked the name and the running balance take the entry's values and a
// non-zero opening amount writes the opening row; once locked, the stored name and balance
// stay as they are, whatever the entry holds.
PartnerSaveResult modifyPartner(Database& db, PartnerKind kind, const QString& code, const PartnerEntry& entry);

// Makes a partner of `target` from the partner of the other side with that code: refused
// when the target side has its name; the texts, type and region copied as they are, short
// code from the name's pinyin, balances and document count 0, neither default nor
// forbidden. No opening row is written and the source is left unchanged.
PartnerSaveResult copyPartner(Database& db, PartnerKind target, const QString& sourceCode);

// The delete checks, in the list's order: business first (a sales document or till sale
// names the customer; a purchase receipt names the supplier), then the seed code "100001".
enum class PartnerDeleteCheck { Allowed, HasBusiness, Seed };
// The tables whose rows count as business for the delete.
QList<UsageRef> partnerBusinessTables(PartnerKind kind);
PartnerDeleteCheck checkPartnerDelete(Database& db, PartnerKind kind, const QString& code);

// Deletes the partner with its opening-balance row (the bookkeeping row "期初应收" /
// "期初应付"; other payment rows stay), so that a later partner given the same code does
// not inherit it.
void deletePartner(Database& db, PartnerKind kind, const QString& code);

// Sets or clears the forbidden flag.
void setPartnerForbidden(Database& db, PartnerKind kind, const QString& code, bool forbidden);

// Re-derives every supplier's displayed payable: ghs_lwje2 = -ghs_lwje.
void refreshSupplierPayableCopies(Database& db);

// The forms of a typed search key to look for in partner columns: the trimmed key as typed
// and, when it differs, normalised by sanitizeTextKeepOperators (the form in which the
// dialogs store names, contacts, phones and notes; imports store the typed form). Empty
// for an empty key. A search finds a partner when a column contains any of them.
QStringList partnerSearchKeys(const QString& typed);

#pragma once

// The supplier and customer desks: the statements of a partner's documents and of one
// document's lines, the partner's note and the contact records (jxc_ghslx / jxc_khlx).
//
// A partner's documents are the union of its receipts (sales), returns and payments
// (receipts of money): payable (due) and paid (received) per document, and for a payment
// row only its unallocated part gf_fkje / kf_fkje, a positive part as paid and a negative
// one as payable. A document whose handler or warehouse row is missing is left out, and
// rows equal in every column are listed once. The rows come ordered by kind.

#include "logic/core/database.h"
#include "logic/masterdata/partner_store.h"

#include <QDate>
#include <QPair>
#include <QString>

// The documents of one partner: columns djh, yfje, sfje, the kind text (zflx for
// suppliers, fktype for customers), u_name, ck_name, the partner code (ghs_sn / kh_sn) and
// dsort, ordered by kind and number.
QPair<QString, SqlParams> partnerDocumentsStatement(PartnerKind kind, const QString& code);
// The kind text column of a side's documents: "zflx" / "fktype".
QString partnerDocumentKindField(PartnerKind kind);

// The goods lines of a listed document (g_sn, sl, dj, zje, g_name, dw_name), chosen by the
// number's prefix: CJ, CT, XS or XT. An empty statement for a payment or receipt, an empty
// number or another prefix.
QPair<QString, SqlParams> documentLinesStatement(const QString& number);

// The partner's note (ghs_note / kh_note), and storing it trimmed.
QString partnerNote(Database& db, PartnerKind kind, const QString& code);
void savePartnerNote(Database& db, PartnerKind kind, const QString& code, const QString& note);

// Contact records: the date as the dialog shows it ("yyyy-MM-dd"), the content trimmed and
// normalised by sanitizeTextKeepOperators, the employee's code.
struct ContactEntry {
    QDate date;
    QString note;
    QString userSn;
};
enum class ContactSaveStatus { Saved, NoteMissing, NoPartner };
// The contact list of a partner (every column and u_name, employees that exist only, in
// the order added). One value: the partner code.
QString contactsSql(PartnerKind kind);
ContactSaveStatus addContact(Database& db, PartnerKind kind, const QString& partnerCode, const ContactEntry& entry);
ContactSaveStatus modifyContact(Database& db, PartnerKind kind, qint64 id, const ContactEntry& entry);
void deleteContact(Database& db, PartnerKind kind, qint64 id);
// "联系内容必须填写！"
QString contactNoteMissingMessage();

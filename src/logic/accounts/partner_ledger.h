#pragma once

// The account ledger of suppliers and customers: every purchase receipt, purchase return
// and supplier payment ("CJ", "CT", "GF"), or every sale, customer return and customer
// receipt ("XS", "XT", "KF"), as one list, and the detail of one document: its goods
// lines and the history of what was paid on it.
//
// Columns of a ledger row: djh, ghs_sn / kh_sn, ck_sn, rq, yfje (payable / receivable),
// sfje (paid / received), wfje (outstanding), yhje (discount), zflx / fktype (kind of
// payment), u_sn, u_name, dnote, a_name, ghs_name / kh_name, ghs_jm / kh_jm, ck_name,
// dsort ("1" documents, "2" returns, "3" payments).
//
// Every payment and receipt is listed, also one whose whole amount went to documents
// (then its amounts are 0): each one can be found, opened and deleted. A document whose
// handler or warehouse row is gone is listed with those names empty.

#include "logic/core/datepresets.h"
#include "logic/core/querysql.h"

#include <QString>

enum class PartnerSide { Supplier, Customer };

// The partner's code column, its name column and the kind-of-payment column of the rows.
QString ledgerPartnerField(PartnerSide side);      // "ghs_sn" / "kh_sn"
QString ledgerNameField(PartnerSide side);         // "ghs_name" / "kh_name"
QString ledgerPayKindField(PartnerSide side);      // "zflx" / "fktype"

// The texts of the name box that stand for every partner ("全部供货商", "当前列表供货商";
// "全部客户", "当前客户").
bool isAllPartnersText(PartnerSide side, const QString& text);

// The ledger rows of the period (its last day inclusive, times included) whose partner
// code, name or short code contains the name text (every partner when it is empty or
// stands for every partner), newest first, then documents, returns, payments, then the
// number descending.
SqlStatement partnerLedgerStatement(PartnerSide side, const QString& nameText, const DateRange& period);

// The goods lines of a document (jxc_goodslist in id order): g_sn, g_name, dw_name,
// gl_dj, sl, zje, gg_name, color_name. Supplier side: quantity and amount as absolute
// values; customer side: a customer return's lines ("xt") negated, others as stored.
SqlStatement partnerDocumentLines(PartnerSide side, const QString& number);

// The payment history of a receipt or sale, ordered by number: the amount paid when it
// was saved (its journal row), the payments booked to it with a journal row of their
// own, and the bookkeeping rows booked to it. Columns djh, ghs_sn / kh_sn, rq, sfje,
// dnote, fktype, a_name, ghs_name / kh_name, u_name.
SqlStatement partnerPaymentHistory(PartnerSide side, const QString& number);

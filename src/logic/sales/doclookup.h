#pragma once

// The document lookup: every saved document of the nine kinds in one list, whatever its
// date, and the goods lines of one of them.
//
// Each row of the list has the same columns whatever the kind:
//   djh     number                      rq      date (text)
//   yfje    payable or receivable       sfje    paid or received
//   zflx    kind caption; for a payment its method text
//   dnote   note                        a_name  operator
//   ghskh   supplier or customer name, "---------" for stock documents
//   u_name  handler name
//   ck_name warehouse (a transfer's sending one), "------" for payments
//   djh2    reference number, '' for returns, "------" for payments and stock documents
//   dsort   the kind's place, 1 (receipt) to 9 (overflow)
// Returns list their amounts as stored, negative. A payment lists the unallocated part:
// a used prepayment or an opening payable (below zero) as payable, a prepayment left
// (above zero) as paid. A document whose partner, handler or warehouse no longer exists
// is not listed.
//
//     query.openQuery(documentLookupStatement());
//     const auto lines = documentLinesStatement(DocKind::Sale);   // one "?" for the number

#include "logic/core/dockinds.h"

#include <QString>
#include <optional>

// Every document, ordered by kind and, within a kind, newest first.
QString documentLookupStatement();

// The lines of a document of that kind: sl (the quantity), g_sn, g_name, dw_name, gg_name,
// color_name, in line order; one "?" for the number. nullopt for the payments.
std::optional<QString> documentLinesStatement(DocKind kind);

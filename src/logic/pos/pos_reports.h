#pragma once

// The statements of the POS reports over the till's documents: the sales journal (headers
// and lines), the member consumption and the cashier statistics. Sale headers (jxc_posxsd,
// "XS", held sales with pos_note "gd" included) and return headers (jxc_posthd, "XT",
// amounts negative) are read together, each document once (UNION ALL), so sums are net of
// the returns. Periods compare the till's date-time texts with the bounds inclusively.
//
// A "contains" condition with an empty text adds nothing: "所有收银员" and "所有经办人" list
// every document.

#include "logic/core/querysql.h"

#include <QString>

// The period the reports open with: the first day of this month 00:00:00 to today 23:59:59.
DateRange tillReportOpeningPeriod();

// --- The sales journal --------------------------------------------------------------------

// Documents of the period: gl_djh pos_xsrq pos_yfje pos_sfje pos_mlje pos_yhzkje a_name pos_xj
// pos_czk pos_yhk pos_djq u_name (the handler, left-joined), newest first; the cashier
// (a_name) and the handler code (u_sn) each contained when given.
SqlStatement posJournalStatement(const QueryCriteria& c, const QString& cashier, const QString& handlerSn);

// Goods lines of the period whose document number, member card number or member name
// contains one of the key's forms: gl_djh g_sn pos_dj pos_sl pos_zje a_name pos_dzl pos_zhje
// g_name dw_name gg_name color_name pos_xsrq hy_sn hy_bh hy_name, newest first; a return's
// lines with their positive quantities and amounts.
SqlStatement posJournalLinesStatement(const QueryCriteria& c);

// --- Member consumption -----------------------------------------------------------------

// Documents of members with a known handler in the period whose number, member card number
// or member name contains the key: gl_djh pos_xsrq hy_bh hy_name pos_yfje pos_sfje pos_czk
// pos_xj pos_yhk pos_djq a_name dnote ("POS 销售", "POS 退货") u_name, newest first.
SqlStatement memberConsumptionStatement(const QueryCriteria& c);
// The lines of a document by its prefix ("XS" sale lines, "XT" return lines; nothing for
// another number): every line column with g_name dw_name gg_name color_name, in id order.
SqlStatement tillDocumentLinesStatement(const QString& number);

// --- Cashier statistics -----------------------------------------------------------------

// Per cashier with an operator row, over the period and the contained cashier text: sn (the
// largest a_sn), a_name, yfje and sfje (the sums of amount due and paid, every document
// counted), in cashier order.
SqlStatement cashierTakingsStatement(const QueryCriteria& c, const QString& cashier);
// The documents of the period whose cashier contains the name: a_name gl_djh pos_yfje
// pos_sfje pos_xsrq, newest first.
SqlStatement cashierDocumentsStatement(const QueryCriteria& c, const QString& cashier);

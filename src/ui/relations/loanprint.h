#pragma once

// ui/relations — partner relations: the goods loans (entry, picker, return, conversion, the
// desk). It may use logic/*, ui/widgets, ui/blocks, ui/trade and other subsystems' windows.

// The goods loan note "客户借货单" (report/khjh.html, the shipped layout when the file is
// missing): the company, the loan's number, warehouse, date, note and handler, the borrowing
// customer, and one row per line with its goods and quantity.
//   comName comTele comAddress  gl_djh ckName jhDate Note uName
//   khName khLxr khTele khAddress   aName (the operator of the first line)  sumSl rowCount
//   rows: xh g_sn g_name dw_name gg_name color_name jh_sl a_name
//
// Printed from the open loan (the entry window's values, so an unsaved loan prints) and from
// a saved loan by its number (the desk's "查看单据"); a saved loan shows the quantities still
// out, which returns and conversions lower.

#include "logic/core/database.h"
#include "ui/trade/docprint.h"

#include <QString>

struct LoanNote {
    QString number;
    QString customerSn;     // the customer's row gives the names printed
    QString warehouseName;
    QString date;           // "yyyy-MM-dd"
    QString handlerName;
    QString note;
};
DocumentPrint loanNotePrint(Database& db, const LoanNote& loan);

// The note of a saved loan: customer, warehouse, handler, date and note of its first line
// (empty when they cannot be read) and all its lines.
DocumentPrint savedLoanNotePrint(Database& db, const QString& number);

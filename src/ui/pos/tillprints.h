#pragma once

// printPos: the preview of a till document by its number, shared by the POS reports (the
// sales journal, the daily closing detail, the member and cashier statistics) and the
// member window, which alone also previews gift exchanges.
//
//     prefix  document        layout   header / lines
//     XS      till sale       posxsd   jxc_posxsd / jxc_posxssp
//     XT      till return     posthd   jxc_posthd / jxc_posthsp (amounts in words after "负")
//     DH      gift exchange   posdhd   jxc_dhd / jxc_dhzp (member window only; kdrq only)
//
// Variables: kdrq (the document's date and time), yf and sf (amount due and amount paid in
// capital numerals), mlje (the rounding-off, so that 合计, 抹零 and 应收 agree), gl_djh (the
// number); sumSl and sumZje (sumJf for an exchange) total
// the lines. Rows: every column of the lines with the goods' g_name, in id order, prices
// and amounts formatted. The preview does not ask whether the document exists: for a
// number no header carries the variables are empty and there are no lines.

#include "ui/trade/docprint.h"

#include <QString>
#include <optional>

class QWidget;
class TFGrid;

enum class TillPrintKinds {
    SalesAndReturns,   // XS, XT
    WithExchanges,     // XS, XT and DH
};

// The print of the number; nullopt for a prefix the kinds do not take. Throws DbError.
std::optional<DocumentPrint> tillDocumentPrint(Database& db, const QString& number,
                                               TillPrintKinds kinds = TillPrintKinds::SalesAndReturns);

// Previews the document; another prefix does nothing. A database failure is shown.
void printPos(const QString& number, QWidget* parent, TillPrintKinds kinds = TillPrintKinds::SalesAndReturns);
// The POS reports' "查看": previews the document of the grid's current row (its gl_djh); an
// empty grid does nothing.
void printPosRow(const TFGrid* grid, QWidget* parent);

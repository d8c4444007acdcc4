#pragma once

// The document preview of the desks and statistics windows: a window that lists documents
// of other kinds (the salesman, supplier and customer desks, the purchase, sales and
// salesman statistics, the day's reminders) previews the focused one by its number. Each
// such window holds one DeskDocumentPrint with the kinds it covers; its setPrinPara(number)
// is the print of that document (template of the kind, variables, lines), and preview()
// shows it:
//
//     DeskDocumentPrint prints_{{DocKind::Sale, DocKind::CustomerReturn, DocKind::CustomerReceipt}};
//     ...
//     prints_.preview(this, grid->currentValue("djh").toString());     // nothing for another prefix
//
//     kind  template    header (number)          partner   lines
//     CJ    cgjh        jxc_jhd (j_sn)           supplier  jxc_jhsp, goods lines only
//     CT    cgth        jxc_thd (gl_djh)         supplier  jxc_thsp
//     GF    ghsfukuan   jxc_ghsfk (gf_sn)        supplier  none (the voucher's digit cells)
//     XS    spxs        jxc_lsxsd (gl_djh)       customer  jxc_lsxssp with ls_dzl > 0, sj = ls_dj
//     XT    xsth        jxc_xsthd (gl_djh)       customer  jxc_xsthsp
//     KF    khsk        jxc_khfk (kf_sn)         customer  none
//
// The prints are the documents' own (docprints.h) with the desks' values: yf and sf are the
// header's amounts in words as stored, except the customer return's, which are negated (the
// purchase return's words therefore begin with "负"); ckName and uName come with the header
// (its warehouse and handler joined by code). A header or partner that cannot be read leaves
// its variables empty: the preview still opens, on the lines that exist. Any other prefix
// ("JH" among them) has no print here.
//
// Options for the members that differ:
//   rowValues    (the goods purchase statistics) ckName, jhDate and uName from the focused
//                ledger row, passed to setPrinPara; the header is read without joins.
//   reminderSale (the day's reminders) every number is a sale, without the prefix test;
//                sj = ls_dj x ls_dzl and no g_sptm; an empty number previews an empty sale.
//   builtInVoucher (the salesman purchase statistics) the supplier payment on the voucher
//                layout the program holds, never a template file.

#include "logic/core/dockinds.h"
#include "ui/trade/docprint.h"

#include <QList>
#include <QString>
#include <optional>

class QWidget;

struct DeskPrintOptions {
    bool rowValues = false;
    bool reminderSale = false;
    bool builtInVoucher = false;
};

// The print values a ledger row carries (with DeskPrintOptions::rowValues).
struct DeskRowValues {
    QString warehouseName;  // ckName
    QString date;           // jhDate, the ledger's gl_kdrq
    QString handlerName;    // uName
};

class DeskDocumentPrint {
public:
    explicit DeskDocumentPrint(QList<DocKind> kinds, DeskPrintOptions options = {});

    const QList<DocKind>& kinds() const { return kinds_; }
    const DeskPrintOptions& options() const { return options_; }
    // The kind the number is printed as; nullopt when its prefix is not among the kinds.
    std::optional<DocKind> kindOf(const QString& number) const;

    // The document's print: its template, variables and lines. nullopt for a number whose
    // prefix is not among the kinds. Reads only; throws DbError.
    std::optional<DocumentPrint> setPrinPara(const QString& number, const DeskRowValues& row = {}) const;
    // Shows the preview; false when there is nothing to preview (another prefix) or reading
    // failed (shown to the operator).
    bool preview(QWidget* parent, const QString& number, const DeskRowValues& row = {}) const;

private:
    QList<DocKind> kinds_;
    DeskPrintOptions options_;
};

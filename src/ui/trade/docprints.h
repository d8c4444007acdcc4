#pragma once

// The print of every document kind: its layout (report/<name>.html, the shipped layout
// when the file is missing), its variables and its lines. Every window that prints or
// previews a document takes it from here, so that a kind prints alike wherever it is
// printed from: the entry windows (the document as it stands), and the lookup, the
// account windows, the goods movement ledger and the query tabs (a saved document).
//
//     kind                  layout      from the open window       a saved document
//     CJ purchase receipt   cgjh        receiptPrint(db, t)        savedDocumentPrint(db, number)
//     CT purchase return    cgth        purchaseReturnPrint(db, t)       "
//     XS sale               spxs        salePrint(db, t)                 "
//     XT customer return    xsth        customerReturnPrint(db, t)       "
//     DB stock transfer     kcdbd       transferPrint(db, h)             "
//     BS/BY loss, overflow  bsby        lossOverflowPrint(db, h)         "
//     GF/KF payment voucher ghsfukuan / voucherPrint(db, v)              "
//                           khsk
//     cash pay-out, pay-in, xjyhpz      cashVoucherPrint(v)                -
//     expense, income
//
//     if (std::optional<DocumentPrint> p = savedDocumentPrint(db, "DB260315010001"))
//         p->report().preview(this);
//
// Amounts printed in words come from getAmountInWords; a return stores its amounts
// negative and prints them positive. The vouchers also carry one cell per digit of the
// amount (voucherDigits, amountwords.h).

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/core/dockinds.h"
#include "logic/core/ledger_books.h"
#include "logic/masterdata/partner_store.h"
#include "logic/stock/split_bundle.h"
#include "ui/trade/docprint.h"

#include <QString>
#include <optional>

// A purchase or sales document: the variables every kind prints and its lines.
//   comName comTele comAddress                 the company
//   <side>Name <side>Lxr <side>Tele <side>Address   the partner ("ghs" or "kh")
//   ckName jhDate Note uName yf sf             header; yf, sf the amounts in words
//   aName                                      the operator of the first line
//   sumSl sumZje rowCount                      totals of the lines
// Rows: the lines with their goods (g_name dw_name gg_name color_name g_sptm), xh, and the
// price, quantity and amount formatted.
struct TradePrint {
    QString reportName;          // "cgjh"
    QString rowsStatement;       // one "?" for the number
    LineTable lines = PurchaseReceiptLines;   // the price, quantity and amount fields of the rows
    PartnerKind partnerKind = PartnerKind::Supplier;
    QString number;
    QString partnerSn;
    QString partnerName;         // as printed; '' takes the partner row's name
    QString warehouseName;
    QString date;                // "yyyy-MM-dd"
    QString note;
    QString handlerName;
    QString payableWords;        // yf
    QString paidWords;           // sf
};
DocumentPrint tradeDocumentPrint(Database& db, const TradePrint& t);

// The kinds' prints over what the window or the saved header holds; these fill reportName,
// rowsStatement, lines and partnerKind themselves.
DocumentPrint receiptPrint(Database& db, TradePrint t);          // + jSn (the number)
DocumentPrint purchaseReturnPrint(Database& db, TradePrint t);   // + gl_djh, a_name
DocumentPrint salePrint(Database& db, TradePrint t);             // + glDjh; rows + sj
DocumentPrint customerReturnPrint(Database& db, TradePrint t);   // + glDjh
// The saved sale prints only its lines whose discount rate is above 0.
DocumentPrint savedSalePrint(Database& db, TradePrint t);

// The header of a saved purchase or sales document (warehouse and handler by name, the
// amounts in words, positive for a return). nullopt when no header has the number.
std::optional<TradePrint> savedTradeHeader(Database& db, DocKind kind, const QString& number);

// Stock transfer "库存调拨单": jhDate uName ckOut ckIn, gl_djh (the number), a_name (the
// operator of the first line), yf (the value at the goods' retail price, in words);
// rows: the lines with g_name g_jm dw_name gg_name color_name g_sj db_sl and zje =
// db_sl x g_sj; sumSl sumZje.
struct TransferPrint {
    QString number;
    QString date;
    QString handlerName;
    QString outWarehouse;        // names
    QString inWarehouse;
};
DocumentPrint transferPrint(Database& db, const TransferPrint& h);
std::optional<TransferPrint> savedTransferHeader(Database& db, const QString& number);

// Loss "商品报损单" and overflow "商品报溢单" reports: title jhDate aName ckName uName dNote,
// gl_djh; rows: sl dj zje dnote gl_djh g_sn g_name dw_name gg_name color_name; sumSl sumZje.
struct LossOverflowPrint {
    DocKind kind = DocKind::Loss;    // Loss or Overflow
    QString number;
    QString date;
    QString operatorName;
    QString warehouseName;
    QString handlerName;
    QString note;
};
DocumentPrint lossOverflowPrint(Database& db, const LossOverflowPrint& h);
std::optional<LossOverflowPrint> savedLossOverflowHeader(Database& db, DocKind kind, const QString& number);

// Supplier payment (ghsfukuan) and customer receipt (khsk) vouchers, without lines:
// bTitle (company short name + "付款单" / "收款单"), comName comTele comAddress, the
// partner's <side>Name <side>Tele <side>Address, djh fkfs pnote uname aname, printDate
// (today), sf (the amount in words) and the twelve digit cells fen ... shiyi.
struct VoucherPrint {
    PartnerKind partnerKind = PartnerKind::Supplier;
    QString number;
    QString partnerSn;
    QString method;              // fkfs
    QString note;
    QString handlerName;
    QString operatorName;
    Money amount;
};
DocumentPrint voucherPrint(Database& db, const VoucherPrint& v);
// A saved payment row; the amount is its payment total (gf_je / kf_je).
std::optional<VoucherPrint> savedVoucher(Database& db, DocKind kind, const QString& number);

// The cash voucher (xjyhpz) of money paid out or taken in without a partner: the cash and
// bank journal's pay-out and pay-in, expenses and other income. bTitle (company short name
// + "付款单" / "收款单"), printDate (today), fymc (what the money was for, "费用名称"), fkfs
// (the account, "付款账户"; '' for a stored entry, which keeps no account), pnote, uname,
// aname, sf (the amount in words) and the twelve digit cells fen ... shiyi. It prints what
// the dialog holds, before or without a save.
struct CashVoucherPrint {
    bool payment = true;         // "付款单"; false "收款单"
    QString itemName;            // fymc
    QString accountName;         // fkfs
    QString note;                // pnote
    QString handlerName;         // uname
    QString operatorName;        // aname
    Money amount;                // as entered; a negative amount prints "负" and its minus sign
};
DocumentPrint cashVoucherPrint(const CashVoucherPrint& v);

// A row of a partner account window as its prints read it: a ledger row (the purchase,
// return, sale and payment documents) or a cash and bank journal row.
//   ledger:  djh ck_name rq dnote u_name a_name zflx (fktype) yfje sfje
//   journal: gl_djh ck_name xj_rq xj_note u_name a_name xj_dlx
struct AccountRowPrint {
    QString number;
    QString partnerSn;           // the account window's partner
    QString warehouseName;
    QString date;
    QString note;
    QString handlerName;
    QString operatorName;
    QString method;              // the voucher's fkfs
    Money payable;               // a document's payable as the row stores it (returns: negative)
    Money paid;                  // its paid amount; a voucher's amount
};
// The print of a ledger row by its number's kind: a purchase or sales document with the
// row's header values and its amounts in words (a return's positive), or the voucher of a
// payment or receipt with the row's paid amount. nullopt for another kind.
std::optional<DocumentPrint> accountRowPrint(Database& db, const AccountRowPrint& row);
// The print of a journal row: a document's amounts are read from its stored header, a
// payment's or receipt's amount is the money the journal row moved (xj_je, turned positive
// for a payment). nullopt for another kind or a document without a header.
std::optional<DocumentPrint> journalRowPrint(Database& db, AccountRowPrint row, Money journalAmount);

// The print of the saved document with that number, by the kind its prefix tells.
// nullopt for another prefix or a number without a header.
std::optional<DocumentPrint> savedDocumentPrint(Database& db, const QString& number);

// Split "商品拆分单" (cfd) and bundle "商品捆绑单" (kbd) of a saved document: gl_djh
// jhDate aName ckName uName, the source or target goods gName gSn dwName ggName colorName,
// its unit cost cfCbj, quantity cfSl and value cfZje, the note cfNote; rows: the component
// lines with g_sn g_name dw_name gg_name color_name ck_name dj sl zje; sumSl sumZje.
// nullopt when no header has the number.
std::optional<DocumentPrint> splitBundlePrint(Database& db, SplitBundleKind kind, const QString& number);

#pragma once

// The settling of a goods loan line (goods_loan.h): the customer brings goods back (a return)
// or keeps them (a conversion into a sale). Both write a return row "h" into jxc_jhgl under
// an "HH" number and lower the loan line's quantity still out, in one transaction each.
//
//     postLoanReturn(db, r);             // stock back into the loan's warehouse
//     postLoanConversion(db, c);         // an ordinary sale "XS" that the books see

#include "logic/base/money.h"
#include "logic/core/database.h"

#include <QDate>
#include <QString>

// The loan line a return or conversion works on, as the desk's focused row holds it.
struct LoanLine {
    qint64 id = 0;
    QString loanNumber;      // gl_djh "JH..."
    QString customerSn;      // kh_sn
    QString customerName;    // kh_name
    QString warehouseSn;     // ck_sn
    QString warehouseName;   // ck_name
    QString goods;           // g_sn
    QString goodsName;       // g_name
    QString date;            // jh_rq
    Money outstanding;       // jh_sl: the quantity still out
    Money salePrice;         // g_sj
    Money presetPrice;       // g_jj
};

// The line with that id, as the return and the conversion read it (id 0 when there is none).
LoanLine loadLoanLine(Database& db, qint64 id);

// Goods brought back from a loan line.
struct LoanReturn {
    qint64 lineId = 0;
    QString number;          // "HH" + the picked day + six digits
    QString customerSn;      // HandoffCustomer
    QString handlerSn;
    Money quantity;          // as typed; above the quantity still out is accepted
    QDate date;
    QString note;
    QString operatorName;
};

// Books the return into the loan line's warehouse: one "h" row (jh_sl = -quantity, the note trimmed and passed through
// sanitizeTextKeepOperators), the loan line lowered by the quantity, g_kc and the warehouse's
// kc_sl raised (no stock row is made), the log line "增加还货单<number>，共1种商品". Refuses
// (ValueError) a quantity of 0 ("数量不能为0，重新输入！") and a return without a handler
// ("请选择经办人！").
void postLoanReturn(Database& db, const LoanReturn& r);

// A loan line turned into a sale of its whole quantity still out.
struct LoanConversion {
    qint64 lineId = 0;
    QString saleNumber;      // the "XS" number shown (of the picked day)
    QString customerSn;      // HandoffCustomer
    QString handlerSn;
    QDate date;              // the sale's date
    QString note;            // as typed
    Money price;             // unit price
    Money paid;              // amount received
    QString accountName;     // the receiving account
    QString operatorName;
};

struct LoanConversionResult {
    QString saleNumber;      // the number the sale was stored under
    QString returnNumber;    // the "HH" number of today
    Money quantity;
    Money due;               // quantity x price
};

// Books the conversion: the "h" row under today's next "HH" number (the note followed by
// "还货：借货转销售", jh_dj the price) and the loan line settled; a sale under the shown number
// (or, when that number already holds a header or lines, the next one of its day that holds
// neither): its line (rate 1), header (ls_note the note followed by "销售：借货转销售",
// gl_djh2 the loan number), the journal row "商品销售" with the amount received, the account
// raised by it, the customer's balance (+ due - received) and document count; the day's and
// month's totals at the loan warehouse's moving-average cost kc_cbj; the ledger row "xs"
// (profit against g_jj) and the movement by day of that one line; the warehouse's kc_xssl and
// the goods' g_xspl (kc_sl and g_kc stay as the loan left them); the log line
// "借货转销售<number>，共1种商品". Refuses (ValueError) a line with nothing still out
// ("该借货商品已没有未还数量，不能转销售！") and a conversion without a handler.
LoanConversionResult postLoanConversion(Database& db, const LoanConversion& c);

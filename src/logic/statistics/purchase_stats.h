#pragma once

// The goods purchase statistics: what was bought from suppliers and returned to them in a
// period, read from the goods ledger's receipt ("cj") and purchase return ("ct") rows, whose
// returns are negative so that every sum is a net purchase. Three views: the lines, one
// row per goods item, one row per goods class (the chart draws the class rows).
//
//     PurchaseStatsFilter f;
//     f.period = {from, to};  f.classCode = "1001";  f.text = "红";     // name box, as typed
//     f.supplierSn = HandoffKey;  f.docKind = "退货单";                   // advanced search
//     SqlStatement lines = purchaseStatsLines(f);
//
// The class filter takes the class and every class below it (its code as a prefix); the
// class view ignores the name box and the advanced filters. Every joined master must exist:
// rows whose goods, supplier or class is missing from the masters do not count.

#include "logic/core/querysql.h"

struct PurchaseStatsFilter {
    DateRange period;
    QString classCode;      // '' every class
    QString text;           // goods number, short code or name contains it (trimmed, sanitizeText)
    // The advanced search.
    QString supplierSn;     // a supplier picked: its code
    QString supplierText;   // else its code, short code or name contains this
    QString handlerName;
    QString docKind;        // "进货单", "退货单", '' both
    QString warehouseSn;
};

SqlStatement purchaseStatsLines(const PurchaseStatsFilter& f);
SqlStatement purchaseStatsGoods(const PurchaseStatsFilter& f);
SqlStatement purchaseStatsClasses(const PurchaseStatsFilter& f);

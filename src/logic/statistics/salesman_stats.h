#pragma once

// The salesman statistics: what the salesmen bought, sold and collected in a
// period.
//
// Purchases (the salesman purchase statistics): one row per receipt, purchase
// return and supplier payment row the salesmen handled (salesmanPurchaseDocs; a
// payment row's payable is minus its unallocated part when negative, its paid
// amount the unallocated part when positive, and a row with nothing unallocated
// is left out), the lines of one document, the receipt and return lines of the
// goods ledger and one row per goods.
//
//     SalesmanPurchaseFilter f;
//     f.period = {from, to};
//     f.salesman = "张三";             // the window's combo (nullopt:
//     "所有业务员") f.supplierSn = HandoffKey;  f.dialogSalesman = "李四";
//     f.docKind = "付款单";  f.warehouseSn = "100001"; SqlStatement docs =
//     salesmanPurchaseDocs(f);
//
// Sales (the salesman sales statistics): one row per sale and customer return
// from its ledger rows (the sale's payable before its discount, the profit and
// margin on it) and per customer receipt row, the lines of one document, the
// goods sold with their profit, the ledger lines of one goods (every date and
// salesman) and the sales lines of the period. The last day is whole, so a till
// sale stamped with its time on that day counts.
//
// Performance: one row per employee with a name, also without documents: sales,
// returns (positive), collected (received on sales and returns plus his
// unallocated receipts), the total, the outstanding amount and the commission,
// collected x rate x 0.01; and one salesman's customers he sold to in the
// period.
//
// Salesman names, partner codes and warehouses are compared as the windows hand
// them over: an empty name chosen (a name that matched no item) matches no
// document.

#include "logic/core/querysql.h"

#include <optional>

struct SalesmanPurchaseFilter {
    DateRange period;
    std::optional<QString> salesman; // the window's combo; nullopt every salesman
    QString supplierSn; // the supplier picked ('' none)
    QString dialogSalesman; // the advanced search's salesman ('' none)
    QString docKind; // "进货单", "退货单", "付款单", '' all
    QString warehouseSn; // '' every warehouse
};

SqlStatement salesmanPurchaseDocs(const SalesmanPurchaseFilter& f);
// The lines of a receipt or purchase return (positive); no rows for a payment.
SqlStatement salesmanPurchaseDocLines(const QString& number);
SqlStatement salesmanPurchaseGoodsLines(const SalesmanPurchaseFilter& f);
SqlStatement salesmanPurchaseGoodsSummary(const SalesmanPurchaseFilter& f);

struct SalesmanSalesFilter {
    DateRange period;
    std::optional<QString> salesman; // the window's combo; nullopt "所有员工"
    QString customerSn; // the customer picked ('' none)
    QString warehouseName; // the advanced query's warehouse, by name ('' all)
    QString docKind; // "销售单", "退货单", "付款单", '' all
};

SqlStatement salesmanSalesDocs(const SalesmanSalesFilter& f);
// The lines of a sale or customer return; no rows for a receipt.
SqlStatement salesmanSalesDocLines(const QString& number);
// The goods sold (only the salesman filters them), with the goods' current
// stock.
SqlStatement salesmanGoodsSold(const SalesmanSalesFilter& f);
// Every sale and return line of one goods, of any date and salesman.
SqlStatement salesmanGoodsLedger(const QString& goodsSn);
SqlStatement salesmanSalesLines(const SalesmanSalesFilter& f);

// The performance rows; salesmanSn '' every employee with a name.
SqlStatement salesmanPerformance(const DateRange& period, const QString& salesmanSn);
// The customers one salesman sold to in the period.
SqlStatement salesmanCustomers(const DateRange& period, const QString& salesmanSn);

#pragma once

// The query page of the customer return TF_Xsth (its tab "退货查询", cxTab2): saved customer
// returns over a period and a key (number, customer name or initials), as "单据表" (returns
// with their lines), "汇总表" (returned quantity and amount per goods, with every return
// movement of the current goods) and "明细表" (the return rows of the goods ledger),
// amounts positive. "高级查询" is the sales query's advanced search TF_Xsth_Search.

#include "ui/trade/returnquerypage.h"

class CustomerReturnQuery : public ReturnQueryPage {
    Q_OBJECT
public:
    explicit CustomerReturnQuery(QWidget* parent = nullptr);
};

// Registers the page as the customer return's query tab (before the window is made).
void registerCustomerReturnQuery();

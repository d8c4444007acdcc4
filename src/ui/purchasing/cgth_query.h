#pragma once

// The query page of the purchase return TF_Cgth (its tab "退货查询", cxTab2): saved returns over
// a period and a key (number, supplier name or initials), as "单据表" (returns with their lines),
// "汇总表" (returned quantity and amount per goods, with every return movement of the current
// goods) and "明细表" (the return rows of the goods ledger, positive). "查看单据" and the
// double-clicks preview the saved return with the return's template; "打印(&Z)" of a grid's
// right-click menu prints the current view's list; "高级查询" is the purchase query's advanced
// search, whose warehouse and operator filters stay until the return window's next activation
// (resetQuery). The page's statements run when it is shown, or when the window asks (F2).

#include "ui/trade/returnquerypage.h"

class PurchaseReturnQuery : public ReturnQueryPage {
    Q_OBJECT
public:
    explicit PurchaseReturnQuery(QWidget* parent = nullptr);
};

// Registers the page as the purchase return's query tab (before the window is made).
void registerPurchaseReturnQuery();

#pragma once

// The query tab of the purchase return TF_Cgth ("退货查询", cxTab2): saved returns over a period
// and a key (number, supplier name or initials), as "单据表" (returns with their lines),
// "汇总表" (returned quantity and amount per goods, with every return movement of the current
// goods) and "明细表" (the return rows of the goods ledger, positive). "查看单据" and the
// double-clicks preview the saved return with the return's template; "打印(&Z)" of a grid's
// right-click menu prints the current view's list; "高级查询" is the purchase query's advanced
// search, whose warehouse and operator filters stay until the return window's next activation
// (clearFilters()).

#include "ui/blocks/querypanel.h"
#include "ui/trade/docprint.h"

#include <functional>

class PurchaseReturnQuery : public QueryPanel {
    Q_OBJECT
public:
    enum View { Documents = 0, Summary = 1, Details = 2 };

    // `exit` is what "退出" does (closes the window holding the tab).
    explicit PurchaseReturnQuery(std::function<void()> exit, QWidget* parent = nullptr);

    void btnSearch2Click() { search(); }
    // The saved return of the current view: the document table's row, the summary's
    // movement, or the detail row; '' when that grid is empty.
    QString currentReturn() const;
    // "查看单据": the current view's return, previewed.
    void btn_ChaKanClick();
    // "高级查询".
    void btn_SearchClick();
    // "打印(&Z)": the current view's list.
    void btnRPrinClick() { runPrint(0); }
};

// The print of a saved purchase return: its lines, the company, its supplier, and its header
// values with the amounts due and refunded in capitals as positive amounts.
DocumentPrint savedReturnPrint(Database& db, const QString& number);

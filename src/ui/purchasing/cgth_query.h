#pragma once

// The query page of the purchase return TF_Cgth (its tab "退货查询", cxTab2): saved returns over
// a period and a key (number, supplier name or initials), as "单据表" (returns with their lines),
// "汇总表" (returned quantity and amount per goods, with every return movement of the current
// goods) and "明细表" (the return rows of the goods ledger, positive). "查看单据" and the
// double-clicks preview the saved return with the return's template; "打印(&Z)" of a grid's
// right-click menu prints the current view's list; "高级查询" is the purchase query's advanced
// search, whose warehouse and operator filters stay until the return window's next activation
// (resetQuery). The page's statements run when it is shown, or when the window asks (F2).

#include "ui/blocks/querypanel.h"
#include "ui/trade/docquerypage.h"

class PurchaseReturnQuery : public DocQueryPage {
    Q_OBJECT
public:
    enum View { Documents = 0, Summary = 1, Details = 2 };

    explicit PurchaseReturnQuery(QWidget* parent = nullptr);
    QueryPanel* panel() const { return panel_; }

    void resetQuery() override;
    void setSearchKey(const QString& key) override { panel_->setKey(key); }
    // "查询(F2)".
    void runSearch() override;
    void closeQueries() override;

    // The saved return of the current view: the document table's row, the summary's
    // movement, or the detail row; '' when that grid is empty.
    QString currentReturn() const;
    // "查看单据": the current view's return, previewed.
    void btn_ChaKanClick();
    // "高级查询".
    void btn_SearchClick();
    // "打印(&Z)": the current view's list.
    void btnRPrinClick() { panel_->runPrint(0); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QueryPanel* panel_ = nullptr;
    bool stale_ = true;   // searched since the last reset or change of what is searched
};

// Registers the page as the purchase return's query tab (before the window is made).
void registerPurchaseReturnQuery();

#pragma once

// The goods loan desk TF_Khjhgl ("客户借货管理"): what customers still hold, in three tabs,
// each a query panel with its period, box, search and a list below the focused row:
//   "借货列表"   the loan lines (logic/relations/loan_desk.h), below them the returns and
//                conversions of the focused line's goods;
//   "按客户显示" totals per customer, below them the focused customer's lines;
//   "按商品销售" totals per goods, below them the focused goods' lines.
// It starts loans (TF_Khjhgl_Jh), returns (TF_Khjhgl_Hh) and conversions (TF_Khjhgl_Xs) of
// the focused line, narrows the views with the advanced query TF_Khjhgl_Cx ("借货高级查询"),
// previews the loan note of a listed loan and prints the lists.
//
// Its state while open: the chosen customer in HandoffCustomer (set by the customer picker,
// the advanced query's picker, the return and conversion commands and the loan entry;
// cleared by the opening, a change to tab 2 or 3, "查询全部客户" and the advanced query's
// opening), the advanced query's handler and warehouse filters (used and dropped by the next
// tab-1 search; also dropped by the opening and a change to tab 2 or 3) and its flag
// "显示已还货数据" (until the opening, a change to tab 2 or 3 or the next advanced query).
//
// Keys: F2 searches the tab shown, Esc hides the customer picker or closes; while the picker
// shows F5 takes its customer and F9 modifies it.

#include "logic/relations/loan_desk.h"
#include "ui/blocks/querysearch.h"
#include "ui/blocks/tfdialog.h"

class PickerPanel;
class QTabWidget;
class QueryPanel;

class TF_Khjhgl : public TFDialog {
    Q_OBJECT
public:
    enum Tab { LinesTab = 0, CustomersTab = 1, GoodsTab = 2 };

    explicit TF_Khjhgl(QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    QueryPanel* panel(int tab) const { return panels_.value(tab); }
    PickerPanel* customerPicker() const { return picker_; }
    // The advanced filters in force ('' off) and the flag.
    QString handlerFilter() const { return handler_; }
    QString warehouseFilter() const { return warehouse_; }
    bool showsSettled() const { return settled_; }
    // What the tab's search looks for now.
    LoanDeskFilter filterOf(int tab, const QueryCriteria& c) const;

    // "客户借货", "客户还货" / "还货(&Y)", "借转销售" / "销售(&Z)", "高级查询", "查看单据".
    void btnJhClick();
    void btnHhClick();
    void btnXsClick();
    void btnCxClick();
    void btnChakanClick();

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    QueryPanel* buildLinesTab();
    QueryPanel* buildCustomersTab();
    QueryPanel* buildGoodsTab();
    void tabChanged(int tab);
    // The tab's period from the first day of this month to today and its box emptied.
    void resetTab(int tab);
    void clearDeskState();
    // The tab-1 lines on the statement they last ran, with their lower list.
    void reopenLines();
    // Opens the return or the conversion on the focused loan line.
    void settleFocusedLine(const QString& className);

    QTabWidget* tabs_ = nullptr;
    QList<QueryPanel*> panels_;
    PickerPanel* picker_ = nullptr;
    QString handler_;
    QString warehouse_;
    bool settled_ = false;
    bool opening_ = false;
};

// "借货高级查询": customer (with its picker, which chooses the customer at once), handler,
// warehouse, the period from the first day of this month and "显示已还货数据";
// "确定(F5)" sets HandoffPayKind to "1".
class TF_Khjhgl_Cx : public QuerySearchDialog {
    Q_OBJECT
public:
    explicit TF_Khjhgl_Cx(QWidget* parent = nullptr);

protected:
    void formShow() override;
};

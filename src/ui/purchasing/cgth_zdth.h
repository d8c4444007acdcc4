#pragma once

// The purchase document query TF_Cgth_Zdth ("采购单据查询"): saved receipts over a period and a
// key (number, supplier name or initials), in three views of one search: "单据表" (receipts
// with the lines of the current one), "汇总表" (quantity and amount per goods, with the
// purchase movements of the current goods) and "明细表" (the purchase rows of the goods
// ledger). It previews or prints a receipt, prints and exports the lists, narrows the
// search with its advanced search TF_Cgth_Zdth_Search (supplier picker
// TF_Cgth_Zdth_Search_GhsSele), and starts a purchase return of a whole receipt or of one
// line in the purchase return window TF_Cgth.
//
// The advanced search leaves a warehouse and an operator filter that every later search of
// the window keeps (presets, F2, view changes, the search an opener asks for) until another
// advanced search changes them; the list shown at opening ignores them.

#include "ui/blocks/querypanel.h"
#include "ui/blocks/querysearch.h"
#include "ui/trade/docprint.h"
#include "ui/trade/searchpicker.h"

class TF_Cgth_Zdth : public TF_QueryWindow {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth(QWidget* parent = nullptr);

    enum View { Documents = 0, Summary = 1, Details = 2 };

    // "查询(F2)": the search of the current view.
    void btnSearch2Click() { panel()->search(); }
    // The list the window opens with: receipts of the period, no key and no filter.
    void setJhdList();
    // "查看单据" and the double-clicks: the receipt of the current view, previewed (or
    // printed without preview once after "打印单据内容").
    void btn_ChaKanClick();
    // "打印单据内容": the receipt straight to the printer.
    void btnPopPrin2Click();
    // "详细查找".
    void btn_ChaZhaoClick();
    // "整单退货": every line of the current receipt into a purchase return.
    void btn_ZdthClick();
    // "退货(&Z)" of the lines grid: the current line into a purchase return.
    void btnRThClick();

    // The receipt of the current view's row: the documents grid's j_sn, or the gl_djh of
    // the summary's movements or of the details; '' when that grid is empty.
    QString currentReceipt() const;
    bool directPrint() const { return directPrint_; }

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    // The purchase return window is there and the operator holds the purchase-return right
    // (refused with the main window's message otherwise).
    bool mayReturn();

    bool directPrint_ = false;
};

// The advanced search of the purchase query and of the purchase return's query tab.
class TF_Cgth_Zdth_Search : public QuerySearchDialog {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search(QWidget* parent = nullptr);
};

// The supplier picker of the advanced search.
class TF_Cgth_Zdth_Search_GhsSele : public SearchPartnerPicker {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search_GhsSele(QWidget* parent = nullptr);
};

// The print of a saved receipt with the receipt's template, every value read from its header.
DocumentPrint savedReceiptPrint(Database& db, const QString& number);

// The advanced search's filters on the columns of a table alias ("a.", or '' for none): the
// warehouse ck_sn and the operator a_name, each only while it is set.
void addPurchaseSearchFilters(SqlConditions& w, const QueryCriteria& c, const QString& alias = {});

// Shows the advanced search TF_Cgth_Zdth_Search and, when it was confirmed, puts its period
// and supplier text into the panel, sets the panel's filters "ck_sn" (warehouse, '' for
// "所有仓库") and "a_name" (operator, '' for "所有操作员") and searches. False when cancelled.
bool runPurchaseAdvancedSearch(QueryPanel* panel);

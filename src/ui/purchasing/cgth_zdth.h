#pragma once

// The purchase document query TF_Cgth_Zdth ("采购单据查询"), a document query
// (trade/docquerywindow.h) over saved receipts: the key is the number, the supplier's name or
// initials; "单据表" holds the receipts with their lines, "汇总表" the purchase movements of the
// current goods, "明细表" the purchase rows of the goods ledger. Its advanced search
// TF_Cgth_Zdth_Search (supplier picker TF_Cgth_Zdth_Search_GhsSele) leaves a warehouse and an
// operator filter that every later search of the window keeps (presets, F2, view changes, the
// search an opener asks for) until another advanced search changes them; the list shown at
// opening ignores them. A whole receipt or one line is returned in the purchase return TF_Cgth.

#include "ui/blocks/querysearch.h"
#include "ui/trade/docprint.h"
#include "ui/trade/docquerywindow.h"
#include "ui/trade/searchpicker.h"

class TF_Cgth_Zdth : public TF_DocQueryWindow {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth(QWidget* parent = nullptr);

    // The list the window opens with: receipts of the period, no key and no filter.
    void setJhdList() { openDocumentList(); }
    // "整单退货": every line of the current receipt into a purchase return; beneath the return
    // window the query closes, otherwise the return window opens over it.
    void btn_ZdthClick() override;
    // "退货(&Z)" of the lines grid: the current line into a purchase return; the query closes
    // (and the return window opens when it was not beneath).
    void btnRThClick() override;

    QString currentReceipt() const { return currentDocument(); }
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

#pragma once

// TF_ReturnWindow: what the two return windows share on top of the document window (the
// purchase return TF_Cgth and the customer return TF_Xsth).
//
// - Two tabs: the entry tab holding the document ("采购退货" / "销售退货", cxTab1) and the
//   query tab "退货查询" (cxTab2) whose page the document queries register under the
//   window's class name (docquerypage.h); until then that tab stays empty and disabled.
// - The whole return: takeWholeReturn() copies a saved receipt or sale into the return
//   (logic/trade/whole_return.h) and fills the window from its header; the source stays in
//   the window's document state until the return is saved (the posting marks the source
//   returned) or discarded (closing with "否", or deleting every line). A cancelled close
//   keeps it. The command "整单退货" opens the kind's document query beneath the window.
// - The amount due follows the stored lines whenever their count or total changed, whoever
//   wrote them (the goods picker, the line dialog, a deletion, the document query writing a
//   line under the open number); the refund follows it. A whole return starts from the
//   source's own receivable and paid amounts and keeps them until its lines change.
// - Customer or supplier and (for the customer return) the warehouse are fixed while the
//   document has lines.
// - "整单退货": the kind's checks, then its document query beneath the window.
// - The grid's menu: add, modify, delete, print and preview, the partner's card and accounts;
//   the balance panel's "详细信息": the card, accounts, documents, returns and payments.
// - Both kinds' documents: no recent page or add button on the partner panel, no barcode
//   panel or items, no reference-number row, F5 takes the partner while the panel shows,
//   lines kept under the number (the query writes a returned line there before it shows the
//   window), "添加商品(F2)", "btnCancel" and the same confirmation.
// - The print of the open return and of a saved one: the lines with the company, the
//   partner's contact data, warehouse, date, handler, note, and the amounts due and paid in
//   capital numerals, positive although the header stores them negative.

#include "logic/core/appstate.h"
#include "logic/trade/whole_return.h"
#include "ui/trade/docwindow.h"

class DocQueryPage;
class QAction;
class QTabWidget;

// What "添加商品(F2)" and "整单退货" check first, in the kind's order.
enum class ReturnCheck {
    Warehouses,     // there is a warehouse
    NoLines,        // the open return has no lines yet
    Partner,        // a partner is chosen
    Handlers,       // there is a handler
    QueryClosed,    // the document query is not showing already
};

struct ReturnWindowSpec {
    QString entryCaption;                   // "采购退货"
    const WholeReturnKind* wholeReturn = nullptr;   // what a whole return copies
    Command command = Command::PurchaseReturn;      // the right that guards the window
    QString queryClass;                     // the query preparing whole returns: "TF_Cgth_Zdth"
    Command queryCommand = Command::PurchaseDocumentQuery;
    QString queryMode;                      // HandoffMode while that query is open beneath: "cgth"
    QString queryCaller;                    // an opener's HandoffCaller that opens on the query tab: "cgjh"
    QString wholeCaption;                   // "整单退货"
    QList<QPair<ReturnCheck, QString>> wholeChecks;
    // "添加商品(F2)": the goods picker, after its checks; it reads the partner from HandoffKey
    // (a supplier) or HandoffCustomer.
    QString pickerClass;                    // "TF_Cgth_Add"
    QList<QPair<ReturnCheck, QString>> pickChecks;
    // "修改": the line dialog and the HandoffMode2 it edits the return's line in.
    QString modifyDialog;                   // "TF_Cgjh_Modi"
    QString modifyMode;                     // "7"
    bool linesFixWarehouse = false;         // the warehouse is fixed with the first line
    // The print: the built-in layout ('' the shipped one) and the kind's print over the window
    // or a saved header (purchaseReturnPrint, docprints.h), which names its report.
    QString builtInReport;
    DocumentPrint (*print)(Database&, TradePrint) = nullptr;
    // The grid menu's partner sub-menu: caption, object-name stem ("btnRGhs" gives btnRGhs,
    // btnRGhsCx, btnRGhsZw), its two items and the accounts window they link to.
    QString partnerMenuCaption;             // "供货商信息(&Z)"
    QString partnerMenuName;                // "btnRGhs"
    QString cardItemCaption;                // "供货商详细信息(&Y)"
    QString accountsItemCaption;            // "供货商往来账务(&Z)"
    QString accountsClass;                  // "TF_WlzwGhs"
    Command accountsCommand = Command::SupplierAccounts;
};

// The balance panel's "详细信息" items of a return window.
struct ReturnDetailItems {
    QAction* card;
    QAction* accounts;
    QAction* documents;     // the partner's purchases or sales
    QAction* returns;
    QAction* payments;
};

class TF_ReturnWindow : public TF_DocWindow {
    Q_OBJECT
public:
    TF_ReturnWindow(const DocWindowSpec& spec, const ReturnWindowSpec& returnSpec, QWidget* parent = nullptr);

    const ReturnWindowSpec& returnSpec() const { return ret_; }

    // --- The whole return -----------------------------------------------------------
    // Prepares the whole return of the source document in this window: while the window is
    // showing (beneath the document query) under its open number, otherwise as a new
    // document that the opener then shows. The source's partner, warehouse, handler, note,
    // receivable and paid amounts fill the window; partner and warehouse are fixed. A refusal
    // is shown to the operator and false returned; so is a role without the window's right
    // when the window is not open yet.
    bool takeWholeReturn(const QString& source);
    // The document the open return returns whole; '' for an ordinary return.
    QString sourceDocument() const { return source_; }

    // After the goods picker wrote its lines: the amount due from them, the partner fixed.
    void takePickedLines();
    // Re-reads the lines when another window wrote or changed some under the open number;
    // the amount due follows when their count or total changed.
    void syncWithStoredLines();
    void updateBottomJe() override;
    void setButtons() override;

    // "整单退货": the kind's checks, then the document query, which prepares a whole return
    // into this window (takeWholeReturn).
    void btnZdthClick();
    // "详细信息" and the grid menu: the partner card TF_Cgth_Ghs, the partner's accounts, its
    // payments or receipts there, its documents in the document query, the query tab on the
    // partner.
    void btnGhsCxClick();
    void btnGhsZwClick();
    void btnFkMxClick();
    void btnJhCxClick();
    void btnThCxClick() { showQuery(partnerText()); }

    QTabWidget* tabs() const { return tabs_; }
    // The query tab's page; nullptr while none is registered.
    DocQueryPage* queryPage() const { return queryPage_; }
    // Shows the query tab with the key and runs its search (nothing without a query page).
    void showQuery(const QString& key);

    // The print of a saved return (the query tab's documents), with its own header and partner.
    DocumentPrint savedReturnPrint(const QString& number);

    // The return as its posting receives it: the header the window shows, with the partner,
    // its name and the document returned whole under the kind's own field names.
    template <class Return>
    Return returnDocument(QString Return::*partner, QString Return::*partnerName, QString Return::*source) const
    {
        Return r;
        r.number = number();
        r.*partner = partnerSn();
        r.warehouseSn = warehouseSn();
        r.handlerSn = handlerSn();
        r.date = date();
        r.due = payableAmount();
        r.refund = paid();
        r.handlerName = handlerName();
        r.*partnerName = partnerText();
        r.warehouseName = warehouseName();
        r.accountName = accountName();
        r.note = note();
        r.operatorName = CurrentOperatorName;
        r.*source = sourceDocument();
        return r;
    }

protected:
    // The amount due taken from the stored lines.
    virtual Money dueFromLines(Database& db) = 0;
    // The handler list of a whole return before the source's handler is chosen in it.
    virtual void fillHandlersForWholeReturn(const WholeReturn& w, bool beneath) = 0;
    // A new document, after the common steps of the return windows.
    virtual void newReturn() {}

    // Connects the balance panel's "详细信息" items.
    void connectDetailItems(const ReturnDetailItems& items);
    // openPartnerWindow, then the lines it may have written under the open number.
    void openPartnerWindowSynced(const QString& className, std::optional<Command> command, const QString& caller,
                                 const QString& mode = {});
    QPushButton* wholeReturnButton() const { return btnZdth_; }
    // Enables the links and "整单退货" by the windows registered now.
    void updateReturnLinks();

    DocumentPrint documentPrint() override;
    void addOldGoods() override;
    // The line dialog on the current line, then the amount due from the lines it changed.
    void modifyLine() override;
    // F5 takes the partner while the partner panel shows and saves otherwise; Esc hides the
    // panel or closes the window. The windows add their other keys.
    bool handleKey(QKeyEvent* event) override;
    void formShow() override;
    void activated() override;
    void closing() override;
    void aboutToShowGridMenu() override { updateReturnLinks(); }
    void changeEvent(QEvent* event) override;

private:
    // The checks in their order; false after the first that failed showed its message.
    bool passes(const QList<QPair<ReturnCheck, QString>>& checks);
    // The document query is showing (opened from the main menu, say).
    bool queryShowing() const;
    // The document query beneath the window (under its right), then the lines it may have
    // written.
    void openQueryBeneath();
    void showWholeReturn(const WholeReturn& w, bool beneath);
    // Partner (and warehouse) fixed, or free again.
    void fixPartner(bool fixed, bool warehouseToo);
    void rememberDueBasis(Database& db);

    ReturnWindowSpec ret_;
    QTabWidget* tabs_ = nullptr;
    DocQueryPage* queryPage_ = nullptr;
    QPushButton* btnZdth_ = nullptr;
    QString source_;
    // The lines' count and total the amount due was last taken from.
    int dueBasisCount_ = -1;
    Money dueBasisTotal_;
};

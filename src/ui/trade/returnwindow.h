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
// - The grid's menu: add, modify, delete, print and preview, the partner's card and accounts.
// - The print of the open return and of a saved one: the lines with the company, the
//   partner's contact data, warehouse, date, handler, note, and the amounts due and paid in
//   capital numerals, positive although the header stores them negative.

#include "logic/trade/whole_return.h"
#include "ui/trade/docwindow.h"

class DocQueryPage;
class QTabWidget;

struct ReturnWindowSpec {
    QString entryCaption;                   // "采购退货"
    const WholeReturnKind* wholeReturn = nullptr;   // what a whole return copies
    Command command = Command::PurchaseReturn;      // the right that guards the window
    QString queryClass;                     // the query preparing whole returns: "TF_Cgth_Zdth"
    Command queryCommand = Command::PurchaseDocumentQuery;
    QString queryMode;                      // HandoffMode while that query is open beneath: "cgth"
    QString queryCaller;                    // an opener's HandoffCaller that opens on the query tab: "cgjh"
    QString wholeCaption;                   // "整单退货"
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

    // "详细信息" and the grid menu: the partner card TF_Cgth_Ghs, the query tab on the partner.
    void btnGhsCxClick();
    void btnThCxClick() { showQuery(partnerText()); }
    virtual void btnGhsZwClick() = 0;

    QTabWidget* tabs() const { return tabs_; }
    // The query tab's page; nullptr while none is registered.
    DocQueryPage* queryPage() const { return queryPage_; }
    // Shows the query tab with the key and runs its search (nothing without a query page).
    void showQuery(const QString& key);

    // The print of a saved return (the query tab's documents), with its own header and partner.
    DocumentPrint savedReturnPrint(const QString& number);

protected:
    // The amount due taken from the stored lines.
    virtual Money dueFromLines(Database& db) = 0;
    // The handler list of a whole return before the source's handler is chosen in it.
    virtual void fillHandlersForWholeReturn(const WholeReturn& w, bool beneath) = 0;
    // A new document, after the common steps of the return windows.
    virtual void newReturn() {}

    // "整单退货" after the kind's checks: the document query beneath the window (under its
    // right), then the lines it may have written.
    void openQueryBeneath();
    // The document query is showing (opened from the main menu, say).
    bool queryShowing() const;
    // openPartnerWindow, then the lines it may have written under the open number.
    void openPartnerWindowSynced(const QString& className, std::optional<Command> command, const QString& caller,
                                 const QString& mode = {});
    QPushButton* wholeReturnButton() const { return btnZdth_; }
    // Enables the links and "整单退货" by the windows registered now.
    void updateReturnLinks();

    DocumentPrint documentPrint() override;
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

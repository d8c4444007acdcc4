#pragma once

// The purchase return TF_Cgth ("采购退货"): goods sent back to one supplier from one
// warehouse, with the refund received, posted by postPurchaseReturn
// (purchase_return_posting.h). The window has two tabs: the entry tab "采购退货" (cxTab1)
// holding the document, and the query tab "退货查询" (cxTab2), whose page the document
// queries register (docquerypage.h); until then that tab stays empty and disabled.
//
// The entry tab is a TF_DocWindow (trade/docwindow.h) configured for returns: lines in
// jxc_thsp under "CT" numbers, kept when the window starts a document (a line the purchase
// query wrote under the next number shows in it); the supplier panel without a recent page
// or an add button; no barcode panel; the handler combo ends with "新增经办人....." and has
// the handler picker TF_User2 beside it; the note has the remark presets TF_Djbz beside it.
// The checks of a save: "没有可保存的商品！", "请选择供货商！", "请选择经办人！", "请选择仓库！",
// then the confirmation; nothing prints by itself after the save.
//
// The amount due is the sum of the stored lines' amounts, recomputed whenever the lines
// change, whoever wrote them (the goods picker TF_Cgth_Add, the line dialog TF_Cgjh_Modi,
// a deletion, the purchase query writing a line under the open number); the refund follows
// it. A whole return starts from the receipt's payable and paid amounts instead and keeps
// them until its lines change.
//
// A whole return (takeWholeReturn) keeps its source receipt in the window's document state
// until the return is saved (the posting marks the receipt returned) or discarded (closing
// with "否", or deleting every line); a cancelled close keeps it.
//
// Keys: F2 runs the query tab's search, F5 takes the supplier while the supplier panel shows
// and saves otherwise, F9 opens the supplier modify dialog on the supplier focused in the
// panel's list, Esc hides the panel or closes the window.

#include "logic/purchasing/purchase_return_posting.h"
#include "logic/purchasing/purchase_whole_return.h"
#include "ui/trade/docwindow.h"
#include "ui/trade/partnercard.h"

class DocQueryPage;
class QTabWidget;
class QToolButton;

class TF_Cgth : public TF_DocWindow {
    Q_OBJECT
public:
    explicit TF_Cgth(QWidget* parent = nullptr);

    // "添加商品(F2)": the goods picker TF_Cgth_Add (after "请选择供货商！" without a supplier).
    void btnAddOldClick() { addOldGoods(); }
    // "修改": TF_Cgjh_Modi on the current line.
    void btnModiClick() { modifyLine(); }
    // "整单退货": the purchase query, which prepares a whole return into this window.
    void btnZdthClick();
    // The supplier commands of "详细信息" and the grid's menu.
    void btnGhsCxClick();
    void btnGhsZwClick();
    void btnFkMxClick();
    void btnJhCxClick();
    void btnThCxClick();
    // Choosing "新增经办人....." in the handler combo, and the button beside it.
    void comUserPropertiesChange();
    void btnUserClick();
    // The remark presets beside the note.
    void btnDjbzClick();

    // --- The whole return -----------------------------------------------------------
    // Prepares the whole return of the receipt in this window (preparePurchaseWholeReturn):
    // while the window is showing (beneath the purchase query) under its open number,
    // otherwise as a new document that the opener then shows. The receipt's supplier,
    // warehouse, handler, note, payable and paid amounts fill the window; the supplier and
    // warehouse are fixed. A refusal is shown to the operator and false returned; so is a
    // role without the purchase return's right when the window is not open yet.
    bool takeWholeReturn(const QString& receipt);
    // The receipt the open return returns whole; '' for an ordinary return.
    QString sourceReceipt() const { return source_; }

    // After the goods picker wrote its lines: the amount due from them, the supplier fixed.
    void takePickedLines();
    // Re-reads the lines when another window wrote or changed some under the open number;
    // the amount due follows when their count or total changed.
    void syncWithStoredLines();
    void updateBottomJe() override;
    void setButtons() override;

    // The return as the posting receives it from the window.
    PurchaseReturn purchaseReturn() const;
    // The print of a saved return (the query tab's documents), with its own header and supplier.
    DocumentPrint savedReturnPrint(const QString& number);

    QTabWidget* tabs() const { return tabs_; }
    // The query tab's page; nullptr while none is registered.
    DocQueryPage* queryPage() const { return queryPage_; }
    // Shows the query tab with the key and runs its search (nothing without a query page).
    void showQuery(const QString& key);

protected:
    PostingResult postDocument(Database& db) override;
    Money barcodePrice(const QString& goods) override;
    void addOldGoods() override;
    void modifyLine() override;
    DocumentPrint documentPrint() override;
    void afterPosting(const PostingResult& result) override;
    bool handleKey(QKeyEvent* event) override;
    void aboutToShowGridMenu() override;
    void closing() override;
    void activated() override;
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showWholeReturn(const WholePurchaseReturn& w, bool beneath);
    void openSupplierWindow(const QString& className, std::optional<Command> command, const QString& caller,
                            const QString& mode);
    void updateReturnLinks();
    // The lines' count and total the amount due was last taken from.
    void rememberDueBasis();

    QTabWidget* tabs_ = nullptr;
    DocQueryPage* queryPage_ = nullptr;
    QPushButton* btnZdth_ = nullptr;
    QToolButton* btnUser_ = nullptr;
    QToolButton* btnDjbz_ = nullptr;
    QString source_;
    int dueBasisCount_ = -1;
    Money dueBasisTotal_;
};

// The partner card TF_Cgth_Ghs ("往来单位信息"): a supplier (HandoffPartnerKind "ghs", code in
// HandoffKey) or a customer ("kh", code in HandoffCustomer) with its contact data and its
// account summary; with another kind it shows what it showed last.
class TF_Cgth_Ghs : public PartnerCard {
    Q_OBJECT
public:
    explicit TF_Cgth_Ghs(QWidget* parent = nullptr);
};

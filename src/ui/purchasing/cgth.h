#pragma once

// The purchase return TF_Cgth ("采购退货"): goods sent back to one supplier from one
// warehouse, with the refund received, posted by postPurchaseReturn
// (purchase_return_posting.h). The window has two tabs: the entry tab "采购退货" (cxTab1)
// holding the document, and the query tab "退货查询" (cxTab2), whose page the document
// queries register (docquerypage.h); until then that tab stays empty and disabled.
//
// The entry tab is a TF_ReturnWindow (trade/returnwindow.h) configured for purchases: lines in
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
// The whole return, the lines' amount due, the query tab, the grid menu and the print are
// the return windows' (trade/returnwindow.h).
//
// Keys: F2 runs the query tab's search, F5 takes the supplier while the supplier panel shows
// and saves otherwise, F9 opens the supplier modify dialog on the supplier focused in the
// panel's list, Esc hides the panel or closes the window.

#include "logic/purchasing/purchase_return_posting.h"
#include "ui/trade/partnercard.h"
#include "ui/trade/returnwindow.h"

class QToolButton;

class TF_Cgth : public TF_ReturnWindow {
    Q_OBJECT
public:
    explicit TF_Cgth(QWidget* parent = nullptr);

    // "添加商品(F2)": the goods picker TF_Cgth_Add (after "请选择供货商！" without a supplier).
    void btnAddOldClick() { addOldGoods(); }
    // "修改": TF_Cgjh_Modi on the current line.
    void btnModiClick() { modifyLine(); }
    // Choosing "新增经办人....." in the handler combo, and the button beside it.
    void comUserPropertiesChange();
    void btnUserClick();
    // The remark presets beside the note.
    void btnDjbzClick();

    // The receipt the open return returns whole; '' for an ordinary return.
    QString sourceReceipt() const { return sourceDocument(); }

    // The return as the posting receives it from the window.
    PurchaseReturn purchaseReturn() const;

protected:
    PostingResult postDocument(Database& db) override;
    Money barcodePrice(const QString& goods) override;
    void afterPosting(const PostingResult& result) override;
    bool handleKey(QKeyEvent* event) override;
    void newReturn() override;
    Money dueFromLines(Database& db) override;
    void fillHandlersForWholeReturn(const WholeReturn& w, bool beneath) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* btnUser_ = nullptr;
    QToolButton* btnDjbz_ = nullptr;
};

// The built-in layout of the return's print (report/cgth.html when present).
QString cgthBuiltInReport();

// The partner card TF_Cgth_Ghs ("往来单位信息"): a supplier (HandoffPartnerKind "ghs", code in
// HandoffKey) or a customer ("kh", code in HandoffCustomer) with its contact data and its
// account summary; with another kind it shows what it showed last.
class TF_Cgth_Ghs : public PartnerCard {
    Q_OBJECT
public:
    explicit TF_Cgth_Ghs(QWidget* parent = nullptr);
};

#pragma once

// The customer return TF_Xsth ("顾客退货"): goods taken back from one customer into one
// warehouse, with the refund paid out, posted by postCustomerReturn
// (logic/sales/customer_return_posting.h). The window has two tabs: the entry tab "销售退货"
// (cxTab1) holding the document, and the query tab "退货查询" (cxTab2), whose page the
// sales queries register (docquerypage.h); until then that tab stays empty and disabled.
//
// The entry tab is a TF_ReturnWindow (trade/returnwindow.h) configured for sales: lines in
// jxc_xsthsp under "XT" numbers, kept when the window starts a document (a line the sales
// query wrote under the next number shows in it); the customer panel without a recent page
// or an add button; no barcode panel, handler picker or remark presets. The goods come from
// the picker TF_Xsth_Add (F2, "添加商品(F2)"), which offers what was sold; a line is changed
// in the sales line dialog TF_Spxs_Modi in its return mode. Customer and warehouse are fixed
// while the document has lines.
//
// The amount due is the rounded sum of the lines other than the discount goods "00000000",
// recomputed whenever the lines change; the refund follows it. A whole return of a sale
// (takeWholeReturn with the sale's number, prepared by the sales query or the customer
// accounts) starts from the sale's receivable and received amounts instead and keeps them
// until its lines change; its save marks the sale returned whole.
//
// The checks of a save: "请选择客户！", "请选择经办人！", "请选择仓库！",
// "单据中没有发生业务，不能保存！", then the confirmation; after the posting the return prints
// by itself when the setting OptAutoPrint asks for it (a cancelled print keeps nothing from
// the next document), and the next document starts.
//
// Keys: F2 the goods picker (on either tab), F5 takes the customer while the customer panel
// shows and saves otherwise, F7 the whole return, F9 the customer modify dialog while the
// panel shows, Esc hides the panel or closes the window.

#include "logic/sales/customer_return_posting.h"
#include "ui/trade/returnwindow.h"

class TF_Xsth : public TF_ReturnWindow {
    Q_OBJECT
public:
    explicit TF_Xsth(QWidget* parent = nullptr);

    // "添加商品(F2)": the goods picker TF_Xsth_Add (after "请添加仓库信息！" without any
    // warehouse and "请选择客户！" without a customer).
    void btnAddOldClick() { addOldGoods(); }
    // "修改": TF_Spxs_Modi on the current line.
    void btnModiClick() { modifyLine(); }

    // The sale the open return returns whole; '' for an ordinary return.
    QString sourceSale() const { return sourceDocument(); }

    // The return as the posting receives it from the window.
    CustomerReturn customerReturn() const;

protected:
    PostingResult postDocument(Database& db) override;
    Money barcodePrice(const QString& goods) override;
    bool handleKey(QKeyEvent* event) override;
    void partnerChanged() override;
    Money dueFromLines(Database& db) override;
    void fillHandlersForWholeReturn(const WholeReturn& w, bool beneath) override;
};

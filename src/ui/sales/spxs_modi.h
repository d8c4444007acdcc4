#pragma once

// The sales line modify dialog TF_Spxs_Modi ("商品信息"), shared by the sales document, its
// goods picker and the customer return with its picker. HandoffMode2 names what it edits:
//     "spxs"      the current line of the open sale (TF_Spxs; HandoffText its id)
//     "spxs_add"  the current pick-list row of the sales picker TF_Spxs_Add
//     "xsth_add"  the current pick-list row of the customer-return picker TF_Xsth_Add
//     "xsth"      the current line of the customer return TF_Xsth, whose receivable and
//                 received amounts then move by the change of the line's amount
// The stock shown is the goods' stock in the document's warehouse. For a sale line or a
// sales pick row, a quantity above the goods' total stock asks
// "库存数量小于销售数量，销售后将产生负库存，继续销售吗?" (No keeps the dialog open); the
// return modes ask nothing and read "退货单价：" without the price button.

#include "ui/trade/goodsinfo.h"

class QToolButton;

class TF_Spxs_Modi : public LineEntryDialog {
    Q_OBJECT
public:
    explicit TF_Spxs_Modi(QWidget* parent = nullptr);
    void btnOKClick() override;

protected:
    void formShow() override;

private:
    enum class Target { None, SaleLine, PickRow, ReturnLine };
    Target target_ = Target::None;
    bool forSale_ = false;
    qint64 id_ = 0;
    Money oldAmount_;
    QToolButton* btnSpsj_;
};

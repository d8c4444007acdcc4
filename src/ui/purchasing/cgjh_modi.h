#pragma once

// The line modify dialogs of purchasing ("商品信息"):
//
// TF_Cgjh_Modi, shared: opened by the purchase goods picker (HandoffCaller "cgjh_add") on its
// current pick-list row, by the purchase-return picker (HandoffMode2 "6", turned into "4") on
// its row, or by the purchase return window (HandoffMode2 "7") on its current line, whose
// amount due and refund then follow the stored lines.
//
// TF_Cgjh_Modi2: the current line of the open purchase receipt (HandoffText its id).
//
// Both refuse a quantity of 0 with "数量不能为0！" and close after writing.

#include "ui/trade/goodsinfo.h"

class TF_Cgjh_Modi : public LineEntryDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Modi(QWidget* parent = nullptr);
    void btnOKClick() override;

protected:
    void formShow() override;

private:
    enum class Target { None, PickRow, ReturnLine };
    Target target_ = Target::None;
    qint64 id_ = 0;
};

class TF_Cgjh_Modi2 : public LineEntryDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Modi2(QWidget* parent = nullptr);
    void btnOKClick() override;

protected:
    void formShow() override;
};

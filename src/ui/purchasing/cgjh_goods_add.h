#pragma once

// TF_Cgjh_Goods_Add ("增加商品"): new goods during document entry, the goods editor in
// document mode (masterdata/spxxgl_add.h). After its save it opens the quantity dialog of
// the document on the new goods, by HandoffMode: "cgjh" (a receipt line) or "cgjh_add" (a
// pick-list row of the purchase picker) open TF_Cgjh_Sele; "spxs" (a sales line) and
// "spxs_add" (a pick-list row of the sales picker) open the sales quantity dialog TF_Spxs_Sele.

#include "ui/masterdata/spxxgl_add.h"

class TF_Cgjh_Goods_Add : public TF_Spxxgl_Add {
    Q_OBJECT
public:
    explicit TF_Cgjh_Goods_Add(QWidget* parent = nullptr);

protected:
    void afterSave(const QString& goodsSn) override;
};

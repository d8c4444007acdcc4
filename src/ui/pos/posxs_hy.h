#pragma once

// The member consumption query TF_Posxs_Hy ("会员消费查询"): the till sales and returns of
// members (with a known handler) in a period, searched by document number, card number or
// member name, with their tenders; below, the focused document's goods lines. "查看单据"
// (or a double-click on a document) previews the document shown below (printPos).

#include "ui/blocks/querypanel.h"

class TF_Posxs_Hy : public TF_QueryWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Hy(QWidget* parent = nullptr);

    void btn_ChaKanClick();

protected:
    void formShow() override;
};

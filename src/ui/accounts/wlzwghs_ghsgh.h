#pragma once

// The advanced query of the account windows' goods tabs: TF_WlzwGhs_GhsGh
// "供货商供货情况高级查询" (supplier window) and TF_WlzwKh_Cx "客户消费情况高级查询"
// (customer window). It shows the period and the partner the tab holds and takes a goods
// text; "确定(F5)" sets HandoffPayKind to "1" and closes, "取消(Esc)" closes. The tab
// reads the text afterwards (goodsText()) when HandoffPayKind is set.

#include "logic/accounts/partner_ledger.h"
#include "ui/blocks/tfdialog.h"

class QLabel;
class QLineEdit;

class TF_PartnerGoodsQuery : public TFDialog {
    Q_OBJECT
public:
    explicit TF_PartnerGoodsQuery(PartnerSide side, QWidget* parent = nullptr);

    // The conditions shown: "yyyy-MM-dd 至 yyyy-MM-dd" and the partner's name.
    void setConditions(const QString& period, const QString& partnerName);
    QString goodsText() const;
    void btnOKClick();

protected:
    void formShow() override;

private:
    QLabel* period_ = nullptr;
    QLabel* partner_ = nullptr;
    QLineEdit* tkey_ = nullptr;
};

class TF_WlzwGhs_GhsGh : public TF_PartnerGoodsQuery {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_GhsGh(QWidget* parent = nullptr) : TF_PartnerGoodsQuery(PartnerSide::Supplier, parent) {}
};

class TF_WlzwKh_Cx : public TF_PartnerGoodsQuery {
    Q_OBJECT
public:
    explicit TF_WlzwKh_Cx(QWidget* parent = nullptr) : TF_PartnerGoodsQuery(PartnerSide::Customer, parent) {}
};

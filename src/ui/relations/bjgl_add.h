#pragma once

// The quotation add dialogs (both "添加报价商品"): TF_Bjgl_Add quotes prices to a customer,
// TF_Bjgl_Add2 takes prices quoted by a supplier; one class configured per side, on the goods
// picker. Left the goods in use (all, or those of exactly one class) with the search; a goods
// is staged at a price through TF_Bjgl_Sele. Right the partner box with its panel, the
// quoting employee (customer side), the note and the operator's staged rows. "确定(F5)" stores
// every staged row under the picked partner (HandoffCustomer / HandoffKey), today, the note
// and the employee, then empties the staged rows, in one transaction; closing with staged rows
// asks "所选商品还未保存，是否保存？".

#include "logic/masterdata/partner_store.h"
#include "ui/trade/goodspicker.h"

class PickerPanel;
class QComboBox;
class QLineEdit;

class TF_BjglAdd : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_BjglAdd(PartnerKind kind, QWidget* parent = nullptr);

    PartnerKind kind() const { return kind_; }
    QLineEdit* partnerBox() const { return tpartner_; }
    QComboBox* employeeCombo() const { return comUser_; }
    QLineEdit* noteBox() const { return tnote_; }
    PickerPanel* partnerPanel() const { return picker_; }
    // The partner picked last ('' when none): HandoffCustomer / HandoffKey.
    QString partnerCode() const;
    // Puts a partner into the box as the panel's choice does.
    void choosePartner(const QString& code, const QString& name);

    void chooseGoods() override;
    void modifyPickRow() override;
    void addNewGoods() override {}

protected:
    QPair<QString, SqlParams> pageStatement(int page, const QString& classSn) const override;
    // The save (checks, then the quotations); a refusal throws its message as a ValueError.
    void copyToDocument() override;
    void formShow() override;
    void reject() override;
    void hideEvent(QHideEvent* event) override;

private:
    bool handleKey(QKeyEvent* event);
    QString priceLabel() const;

    PartnerKind kind_;
    QLineEdit* tpartner_ = nullptr;
    QComboBox* comUser_ = nullptr;
    QLineEdit* tnote_ = nullptr;
    PickerPanel* picker_ = nullptr;
};

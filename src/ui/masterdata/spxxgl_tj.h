#pragma once

// TF_Spxxgl_Tj ("调价管理"): the price adjustment of one goods (HandoffGoods): preset
// purchase and sale prices, discount rate, out-of-use flag, special price with an optional
// period. Every save writes one line into the price-change log. "单项打折(F3)" opens the
// single-item discounts of the goods.

#include "ui/blocks/tfdialog.h"
#include "logic/masterdata/price_change.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;

class TF_Spxxgl_Tj : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Tj(QWidget* parent = nullptr);

    // "保存(F5)".
    void saveAdjustment();
    // "单项打折(F3)".
    void openSingleItemDiscounts();

protected:
    void formShow() override;

private:
    void specialToggled(bool on);
    void periodToggled(bool on);
    GoodsPrices pricesOfBoxes() const;

    QLineEdit* g_sn_;
    QLineEdit* g_name_;
    QLineEdit* g_jj_;
    QLineEdit* g_sj_;
    QLineEdit* g_dzll_;
    QCheckBox* chkJy_;
    QCheckBox* chkTjsp_;
    QLineEdit* g_tj_;
    QLineEdit* g_hyj_;
    QCheckBox* chkTjqx_;
    QDateEdit* g_ks_;
    QTimeEdit* g_kstime_;
    QDateEdit* g_js_;
    QTimeEdit* g_jstime_;
};

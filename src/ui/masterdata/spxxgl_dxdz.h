#pragma once

// TF_Spxxgl_Dxdz ("单项打折"): the single-item discount rates of one goods (HandoffKey),
// one per customer kind (ordinary customers and each member level), shown through the
// operator's scratch rows in Q_Sptjtmp. A rate changed here is written at once and
// counts only when the window is left with "保存(F5)"; leaving it otherwise puts back
// the rates that the changed kinds had when it opened.
//
// TF_Spxxgl_Dxdz2 ("单项打折"): the rate of one customer kind, typed as a rate or as a
// price; the chosen rate comes back in HandoffMode ('' for no change).

#include "ui/blocks/tfdialog.h"
#include "logic/masterdata/price_change.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class TFGrid;

class TF_Spxxgl_Dxdz : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Dxdz(QWidget* parent = nullptr);

    TFGrid* grid() const { return grid_; }
    QString goodsSn() const { return goodsSn_; }
    // "修改折扣(F3)" on the focused row.
    void modifyRate();
    // "保存(F5)".
    void saveRates();

protected:
    void formShow() override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildGrid();

    QLabel* g_name_;
    QLabel* g_sj_;
    TFGrid* grid_;
    QString goodsSn_;
    Money salePrice_;
    std::unique_ptr<SingleItemDiscountSession> session_;
};

class TF_Spxxgl_Dxdz2 : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Dxdz2(QWidget* parent = nullptr);

    // Set by the opener before the dialog is shown.
    void setKindCaption(const QString& caption);
    void setPresetPrice(Money price);
    // "保存(F5)".
    void saveRate();

protected:
    void formShow() override;

private:
    QLabel* g_sj_;
    QCheckBox* chkDz_;
    QLineEdit* tdxzk_;
    QLineEdit* tsj_;
    Money preset_;
};

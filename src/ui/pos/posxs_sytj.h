#pragma once

// The cashier takings TF_Posxs_Sytj ("收银员收银统计"): per cashier (an operator) the sums of
// the amount due and the amount paid of the till sales and returns in a period, every
// document counted; below, the focused cashier's documents, each previewed by printPos.
// Prints and exports of either grid from the two drop-downs.

#include "ui/blocks/querypanel.h"

class QComboBox;

class TF_Posxs_Sytj : public TF_QueryWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Sytj(QWidget* parent = nullptr);

    void btn_ChakanClick();

protected:
    void formShow() override;

private:
    QComboBox* comAdmin_ = nullptr;
};

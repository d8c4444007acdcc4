#pragma once

#include "ui/blocks/tfdialog.h"

class QLabel;
class QTimer;

// The splash shown modally at program start: three texts one second apart, closed
// on the third tick. No work is done behind it.
class TF_Loading : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Loading(QWidget* parent = nullptr);

    // One tick of Timer1 (public for tests).
    void timer1Tick();
    int step() const { return step_; }

    QLabel* Image1;
    QLabel* lMsg;
    QTimer* Timer1;

protected:
    void formShow() override;

private:
    int step_ = 0;
};

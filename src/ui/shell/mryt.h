#pragma once

#include "ui/blocks/tfdialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

// The tip of the day: one text of jxc_mryt at a time, with previous, next and the
// switch "启动时显示" (jxc_txdisp.t_mryt) that decides whether the main window shows
// it after log-in. Each showing takes the next tip in turn: the shown tip is marked
// mr_state "1" with today's date, every other one "0".
class TF_Mryt : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Mryt(QWidget* parent = nullptr);

    void btnNextClick();
    void btnPrevClick();
    void btnExitClick();

    // The id of the tip on display ("0" before any is chosen).
    QString currentTipId() const { return currentTipId_; }

    QLabel* lMsg;
    QCheckBox* chkDisp;
    QPushButton* btnPrev;
    QPushButton* btnNext;
    QPushButton* btnExit;

protected:
    void formShow() override;

private:
    // Takes the tip, records the display and shows the text.
    void showTip(const QString& id, const QString& text);
    void storeSwitch();

    QString currentTipId_ = QStringLiteral("0");
};

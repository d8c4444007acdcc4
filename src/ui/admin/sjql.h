#pragma once

// The data clean-up TF_Sjql ("软件数据清理(系统初始化)", the maintenance hub, administrator
// only). Step one chooses between the manual clean-up and the first-use guide; step two
// offers the three resets and the purge of a period (cleanup.h), each after a safety copy
// offered first and its own question, each all or nothing. Afterwards every shared query is
// closed and the settings are read again.

#include "logic/admin/cleanup.h"
#include "ui/blocks/tfdialog.h"

class QDateEdit;
class QGroupBox;
class QRadioButton;

class TF_Sjql : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Sjql(QWidget* parent = nullptr);

    QGroupBox* stepOne() const { return step1_; }
    QGroupBox* stepTwo() const { return step2_; }

    // "确定(F5)": the manual clean-up's step, or the guide.
    void btnOK1Click();
    // "确定(F6)": the safety copy, the option's question, the option.
    void btnOK2Click();

protected:
    void formShow() override;

private:
    CleanupOption chosenOption() const;

    QGroupBox* step1_ = nullptr;
    QGroupBox* step2_ = nullptr;
    QRadioButton* rbManual_ = nullptr;
    QRadioButton* rbGuide_ = nullptr;
    QRadioButton* rbKeep_ = nullptr;
    QRadioButton* rbKeepStock_ = nullptr;
    QRadioButton* rbAll_ = nullptr;
    QRadioButton* rbPeriod_ = nullptr;
    QDateEdit* tdate1_ = nullptr;
    QDateEdit* tdate2_ = nullptr;
};

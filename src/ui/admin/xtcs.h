#pragma once

// The settings window TF_Xtcs ("系统设置"): the company data (jxc_company) and the
// program-wide options (the one row of jxc_xtcs), with the switch of the day's reminders
// after log-in. A save writes all of it in one transaction; the settings are reloaded after
// the button, also after a refusal.

#include "ui/blocks/tfdialog.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

class TF_Xtcs : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Xtcs(QWidget* parent = nullptr);

    void btnOKClick();

    QTabWidget* PageControl1;
    QWidget* TabSheet1; // "公司信息"
    QWidget* TabSheet2; // "系统参数"
    QLineEdit* tName;
    QLineEdit* tJc;
    QLineEdit* tTele;
    QLineEdit* tAddress;
    QComboBox* cs_cgdj;
    QHash<QString, QCheckBox*> flags; // by column
    QSpinBox* cs_posfkws;
    QSpinBox* cs_xsws;
    QCheckBox* chkSjtx;
    QPushButton* btnOK;

protected:
    void formShow() override;

private:
    // Saves; false when refused or failed (the window stays open).
    bool save();
};

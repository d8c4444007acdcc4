#pragma once

// The first-use guide TF_Guide ("使用向导"): five steps, one shown at a time: how to use
// the program, the company data, clearing the database (one of the three schema resets),
// the basic data (seven windows opened without a rights check: the guide is reached only
// from the administrator's clean-up) and the first opening stock or purchase receipt.

#include "ui/blocks/tfdialog.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class TF_Guide : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Guide(QWidget* parent = nullptr);

    // The step shown, 1 to 5.
    int step() const;

    QStackedWidget* pages;
    QRadioButton* rbDemo;       // step 1
    QRadioButton* rbFormal;
    QPushButton* btnOK1;
    QLineEdit* tName;           // step 2
    QLineEdit* tJc;
    QLineEdit* tTele;
    QLineEdit* tAddress;
    QList<QRadioButton*> cleanChoices; // step 3: all, keep goods and operators, keep partners, none
    QLabel* lblBackup;
    QList<QPushButton*> basicButtons;  // step 4
    QRadioButton* rbOpening;    // step 5
    QRadioButton* rbPurchase;

protected:
    void formShow() override;

private:
    QWidget* stepPanel(int step, const QString& note, QWidget* content, const QList<QPushButton*>& buttons);
    void showStep(int step);
    void step1OK();
    void step2Next();
    void step3Next();
    void finish();
    QPushButton* cancelButton(int step);
    QList<QLabel*> stepTitles_;
};

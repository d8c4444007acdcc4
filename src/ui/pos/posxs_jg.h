#pragma once

// The held sales of the till TF_Posxs_Jg ("解挂"): the sales hung in a period, found by
// the member's name or card number, with the lines of the focused one; a held sale is
// brought back into the till ("解挂F5"), deleted, or printed as a summary or detail list.

#include "ui/blocks/tfdialog.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class SharedQuery;
class TFGrid;

class TF_Posxs_Jg : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Jg(QWidget* parent = nullptr);

    void btnSearch2Click();
    void setDjList();
    void btnSaveClick();
    void btnDelClick();
    void btnPrinHzClick();
    void btnPrinMxClick();

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SharedQuery& headers() const;
    SharedQuery& lines() const;
    QString currentNumber() const;
    void print(bool detail);

    QDateEdit* tdate1_ = nullptr;
    QDateEdit* tdate2_ = nullptr;
    QToolButton* btnMenu_ = nullptr;
    QMenu* presets_ = nullptr;
    QLineEdit* tkey_ = nullptr;
    QLabel* caption_ = nullptr;
    TFGrid* headerGrid_ = nullptr;
    TFGrid* lineGrid_ = nullptr;
};

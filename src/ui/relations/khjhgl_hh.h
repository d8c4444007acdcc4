#pragma once

// The settling windows of a goods loan line, opened by the goods loan desk on its focused line
// (setLoanLine before showing; HandoffCustomer holds the line's customer):
//   TF_Khjhgl_Hh ("新增还货", heading "客户还货"): goods brought back, under an "HH" number of
//     the picked day, postLoanReturn (logic/relations/loan_settlement.h);
//   TF_Khjhgl_Xs ("新增借货转销售", heading "借货转销售"): the whole quantity still out sold at
//     a unit price, under an "XS" number of the picked day, postLoanConversion.
// Both show the line in a top panel (customer, warehouse, date, handler, note) and a middle
// panel (goods, loan date, quantity still out, loan number), and below it the customer's lines
// still out. Each save asks "数据保存后不能再修改，是否确认保存！" first and closes the window
// once written; an empty handler list refuses with "请选择经办人！".

#include "logic/base/money.h"
#include "logic/relations/loan_settlement.h"
#include "ui/blocks/tfdialog.h"

class MoneyEdit;
class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class TFGrid;

class LoanSettleWindow : public TFDialog {
    Q_OBJECT
public:
    // The line the next showing works on.
    void setLoanLine(const LoanLine& line) { line_ = line; }
    const LoanLine& loanLine() const { return line_; }

    QString number() const;
    QComboBox* handlerCombo() const { return comUser_; }
    QDateEdit* dateBox() const { return tdate_; }
    QLineEdit* noteBox() const { return tnote_; }
    TFGrid* outstandingGrid() const { return grid_; }

    // "确定(F5)".
    virtual void btnOKClick() = 0;

protected:
    struct Kind {
        QString className;
        QString caption;
        QString heading;
        QString listCaption;
        QString handlerWhere;
        QString numberTable;     // the number's table and prefix
        QString prefix;
    };
    LoanSettleWindow(const Kind& kind, QWidget* parent);

    void formShow() override;
    void hideEvent(QHideEvent* event) override;
    // The middle panel's grid, for the kind's own rows below the loan line.
    QGridLayout* middle() const { return middle_; }
    QFrame* middlePanel() const { return middlePanel_; }
    // Shown after the line was put into the labels.
    virtual void lineShown() {}
    // The question, then the kind's own checks; false stops.
    bool confirmed();
    // An empty handler list refuses the save.
    bool handlerChosen();

private:
    void dateChange();

    Kind kind_;
    LoanLine line_;
    QString number_;
    bool filling_ = false;
    QLabel* gldjh_;
    QComboBox* comUser_;
    QDateEdit* tdate_;
    QLineEdit* tnote_;
    QGridLayout* middle_;
    QFrame* middlePanel_;
    QList<QLabel*> labels_;
    TFGrid* grid_;
};

class TF_Khjhgl_Hh : public LoanSettleWindow {
    Q_OBJECT
public:
    explicit TF_Khjhgl_Hh(QWidget* parent = nullptr);
    QLineEdit* quantityBox() const { return tsl_; }
    void btnOKClick() override;

protected:
    void lineShown() override;

private:
    QLineEdit* tsl_;
};

class TF_Khjhgl_Xs : public LoanSettleWindow {
    Q_OBJECT
public:
    explicit TF_Khjhgl_Xs(QWidget* parent = nullptr);
    MoneyEdit* priceBox() const { return tdj_; }
    MoneyEdit* dueBox() const { return tyfje_; }
    MoneyEdit* paidBox() const { return tsfje_; }
    QComboBox* accountCombo() const { return comYhzh_; }
    QFrame* accountPanel() const { return accountPanel_; }
    void btnOKClick() override;

protected:
    void lineShown() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void priceChanged();

    MoneyEdit* tdj_;
    MoneyEdit* tyfje_;
    MoneyEdit* tsfje_;
    QComboBox* comYhzh_;
    QFrame* accountPanel_;
};

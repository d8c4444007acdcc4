#pragma once

// MoneyEdit: the currency and quantity boxes of the document windows, their dialogs and
// the amount boxes of the master-data dialogs.
//
// The box holds an exact Money value. While it has the focus it shows the plain number
// and takes typing limited to its decimals and length; otherwise it shows the value under
// its display format ("￥,0.00;￥-,0.00" for amounts, "0;-,0" for whole quantities). A
// value set by code is kept exactly (an unrounded sum stays unrounded); a typed value has
// at most the box's decimals. An empty box reads 0.
//
//     auto* paid = new MoneyEdit(2, 10, fmt::AmountDoc, this);   // tsfje
//     auto* qty = new MoneyEdit(0, 7, QStringLiteral("0;-,0"), this);
//     qty->setNegativeAllowed(false);                           // a minus sign is refused while typed
//     paid->setValue(Money(120));  paid->value();

#include "logic/base/money.h"

#include <QLineEdit>

class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    MoneyEdit(int decimals, int maxLength, const QString& displayFormat, QWidget* parent = nullptr);

    Money value() const { return value_; }
    void setValue(Money value);
    void setNegativeAllowed(bool on);
    // The decimals a typed value may have (a box that takes fractions where its twin does not).
    void setDecimals(int decimals);
    int decimals() const { return decimals_; }

Q_SIGNALS:
    void valueEdited(Money value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showValue();
    void updateValidator();
    void takeTyped(const QString& text);

    int decimals_;
    int maxLength_;
    QString format_;
    bool negative_ = true;
    Money value_;
};

#include "ui/widgets/moneyedit.h"

#include "ui/widgets/displayformat.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

MoneyEdit::MoneyEdit(int decimals, int maxLength, const QString& displayFormat, QWidget* parent)
    : QLineEdit(parent)
    , decimals_(decimals)
    , maxLength_(maxLength)
    , format_(displayFormat)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    updateValidator();
    connect(this, &QLineEdit::textEdited, this, &MoneyEdit::takeTyped);
    showValue();
}

void MoneyEdit::updateValidator()
{
    QString pattern = negative_ ? QStringLiteral("-?\\d*") : QStringLiteral("\\d*");
    if (decimals_ > 0)
        pattern += QStringLiteral("(\\.\\d{0,%1})?").arg(decimals_);
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

void MoneyEdit::setNegativeAllowed(bool on)
{
    negative_ = on;
    updateValidator();
}

void MoneyEdit::setDecimals(int decimals)
{
    decimals_ = decimals;
    updateValidator();
}

void MoneyEdit::setValue(Money value)
{
    value_ = value;
    showValue();
}

void MoneyEdit::showValue()
{
    if (hasFocus()) {
        setMaxLength(maxLength_);
        setText(value_.toString());
    } else {
        setMaxLength(32767);
        setText(formatNumber(value_, format_));
    }
}

void MoneyEdit::takeTyped(const QString& text)
{
    const QString t = text.trimmed();
    value_ = t.isEmpty() || t == QLatin1String("-") ? Money() : Money::parse(t).value_or(Money()).rounded(decimals_);
    Q_EMIT valueEdited(value_);
}

void MoneyEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    showValue();
    selectAll();
}

void MoneyEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    showValue();
}

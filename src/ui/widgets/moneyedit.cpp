/*
 * A line edit for exact Money values that swaps what it shows as the focus moves: the plain number
 * and a length limit while focused, the value under its display format otherwise. Typed text goes
 * through AmountValidator, then takeTyped turns it into value_ and emits valueEdited. setValue and
 * the focus events only redraw the text from value_, so the text shown never feeds back into
 * value_. Changing the decimals or the minus-sign rule builds a new validator.
 */
#include "ui/widgets/moneyedit.h"

#include "ui/widgets/displayformat.h"

#include <QFocusEvent>
#include <QRegularExpression>
#include <QValidator>

namespace {

// Typing in an amount box: digits, an optional minus sign and up to the box's decimals.
// A keystroke or a paste that would make an amount too large for an amount (beyond about
// ±922 trillion) is refused, so the box never holds text it cannot read back.
class AmountValidator : public QValidator {
public:
    AmountValidator(bool negative, int decimals, QObject* parent)
        : QValidator(parent)
    {
        // With decimals 2 the pattern is "-?\d*(\.\d{0,2})?": "12.3" and "-." match, "12.345" does
        // not.
        QString pattern = negative ? QStringLiteral("-?\\d*") : QStringLiteral("\\d*");
        if (decimals > 0)
            pattern += QStringLiteral("(\\.\\d{0,%1})?").arg(decimals);
        re_.setPattern(QRegularExpression::anchoredPattern(pattern));
    }

    State validate(QString& input, int& /*pos*/) const override
    {
        if (!re_.match(input).hasMatch())
            return Invalid;
        QString bare = input;
        if (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        // A lone sign, a lone point or nothing at all can still grow into a number, so typing may
        // go on; takeTyped reads these as 0.
        if (bare.isEmpty() || bare == QLatin1String("."))
            return Intermediate;
        // Text that matches the pattern but that Money::parse cannot read, such as a number too
        // large, is refused.
        return Money::parse(input) ? Acceptable : Invalid;
    }

private:
    QRegularExpression re_;
};

} // namespace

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
    // The new validator is parented to the box.
    setValidator(new AmountValidator(negative_, decimals_, this));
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
        // 32767 is the line edit's usual maximum: the formatted text, with its sign and
        // separators, is longer than the typed limit and must not be cut.
        setMaxLength(32767);
        setText(formatNumber(value_, format_));
    }
}

void MoneyEdit::takeTyped(const QString& text)
{
    // textEdited comes from the user's editing only, never from setText, so a value set by code is
    // never rounded here.
    const QString t = text.trimmed();
    // An empty box or a lone "-" reads 0; otherwise the parsed value is rounded to the box's
    // decimals, e.g. "1.5" in a 0-decimal box.
    value_ = t.isEmpty() || t == QLatin1String("-") ? Money() : Money::parse(t).value_or(Money()).rounded(decimals_);
    Q_EMIT valueEdited(value_);
}

void MoneyEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    showValue();
    // Selecting all lets the first keystroke replace the whole number.
    selectAll();
}

void MoneyEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    showValue();
}

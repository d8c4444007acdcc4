/*
 * Gathers helpers that build and measure the program's widgets: form rows in a two-column grid,
 * buttons, password and labelled boxes, and labels sized for document numbers. CharacterLimit is a
 * validator that setCharacterLimit puts in front of a box's existing validator, and characterLimit
 * reads it back. keepTitleRoom relies on titleBarWidth and nextFormRow to add a zero-height spacer
 * under a window's rows, which keeps the window wide enough for its title. isReadableControl
 * classifies a widget by its type and its parent's type.
 */
#include "ui/widgets/widgets.h"

#include "logic/base/characters.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabBar>
#include <QValidator>

namespace {

// The character limit of a text box, in front of the box's own validator.
class CharacterLimit : public QValidator {
public:
    CharacterLimit(int limit, QValidator* inner, QObject* parent)
        : QValidator(parent)
        , limit_(limit)
        , inner_(inner)
    {
    }

    State validate(QString& input, int& pos) const override
    {
        State state = Acceptable;
        if (inner_) {
            // The inner validator runs first. Invalid rejects the input before any counting, and
            // an Intermediate or Acceptable result is passed on unchanged even after cutting.
            state = inner_->validate(input, pos);
            if (state == Invalid)
                return Invalid;
        }
        qsizetype excess = characterCount(input) - limit_;
        if (excess <= 0)
            return state;
        // Typed or pasted text ends at the cursor: cut the excess there, whole characters.
        qsizetype end = qBound(qsizetype(0), qsizetype(pos), input.size());
        // When the cursor sits between a high and a low surrogate, end moves past the low one so
        // the pair is not split.
        if (end > 0 && end < input.size() && input.at(end).isLowSurrogate() && input.at(end - 1).isHighSurrogate())
            ++end;
        qsizetype start = end;
        // Steps back from the cursor one character per excess. With a limit of 5, after pasting
        // "XYZ" into "abcde" at position 4, the input "abcdXYZe" has pos 7 and an excess of 3. The
        // loop removes positions 4 to 6, which leaves "abcde" with pos 4.
        while (excess > 0 && start > 0) {
            --start;
            // A low surrogate preceded by a high one is stepped over as a single character.
            if (input.at(start).isLowSurrogate() && start > 0 && input.at(start - 1).isHighSurrogate())
                --start;
            --excess;
        }
        input.remove(start, end - start);
        // When too few characters stand before the cursor to remove the excess, the whole text is
        // cut to the limit with cutToCharacters.
        if (excess > 0)
            input = cutToCharacters(input, limit_);
        pos = int(qMin<qsizetype>(start, input.size()));
        return state;
    }

    int limit() const { return limit_; }

    void fixup(QString& input) const override
    {
        if (inner_)
            inner_->fixup(input);
    }

private:
    int limit_;
    // QPointer becomes null when the inner validator is deleted, so validate and fixup skip it
    // instead of calling it.
    QPointer<QValidator> inner_;
};

// A document number's label: never asks for less room than the longest number.
class NumberLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override { return atLeastANumber(QLabel::minimumSizeHint()); }
    QSize sizeHint() const override { return atLeastANumber(QLabel::sizeHint()); }

private:
    QSize atLeastANumber(QSize hint) const
    {
        const QMargins m = contentsMargins();
        // The room outside the text: the frame on both sides, the contents margins and the label's
        // margin on both sides.
        const int chrome = 2 * frameWidth() + m.left() + m.right() + 2 * margin();
        hint.setWidth(qMax(hint.width(), documentNumberWidth(fontMetrics()) + chrome));
        return hint;
    }
};

// Room in a title bar for the window's icon and its buttons.
constexpr int TitleBarFurniture = 160;

} // namespace

int nextFormRow(const QGridLayout* form)
{
    int next = 0;
    for (int i = 0; i < form->count(); ++i) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        form->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        // Counts each item as at least one row tall, so an item at row 2 spanning 2 rows makes the
        // next row 4.
        next = qMax(next, row + qMax(rowSpan, 1));
    }
    return next;
}

int addFormRow(QGridLayout* form, const QString& label, QWidget* field)
{
    const int row = nextFormRow(form);
    // The label gets the field's parent widget as its parent.
    form->addWidget(new QLabel(label, field->parentWidget()), row, 0);
    form->addWidget(field, row, 1);
    return row;
}

QLabel* makeNumberLabel(const QString& objectName, QWidget* parent)
{
    auto* l = new NumberLabel(parent);
    l->setObjectName(objectName);
    return l;
}

int documentNumberWidth(const QFontMetrics& metrics)
{
    int letter = 0;
    for (char c = 'A'; c <= 'Z'; ++c)
        letter = qMax(letter, metrics.horizontalAdvance(QLatin1Char(c)));
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c)
        digit = qMax(digit, metrics.horizontalAdvance(QLatin1Char(c)));
    // Two of the widest capital letter and twelve of the widest digit. With a widest letter of 10
    // pixels and a widest digit of 7, the width is 20 + 84 = 104.
    return 2 * letter + 12 * digit;
}

int readableBoxWidth(const QLineEdit* box)
{
    // A box's frame and the margins its text keeps inside it.
    const QMargins m = box->textMargins() + box->contentsMargins();
    // The text width of eight repeats of one character, plus the margins and 12 pixels of slack.
    return box->fontMetrics().horizontalAdvance(QString(8, QChar(0x4E2D))) + m.left() + m.right() + 12;
}

int titleBarWidth(const QWidget* window)
{
    QFont titleFont = window->font();
    titleFont.setBold(true);
    // Scales whichever size the font is set in, points or pixels: a 9-point font becomes 10.8
    // points.
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    else
        titleFont.setPixelSize(qRound(titleFont.pixelSize() * 1.2));
    return QFontMetrics(titleFont).horizontalAdvance(window->windowTitle()) + TitleBarFurniture;
}

void setCharacterLimit(QLineEdit* box, int characters)
{
    // Raises QLineEdit's own code-unit limit to its largest value, so that only the validator
    // limits the text.
    box->setMaxLength(32767);
    // The box's existing validator is wrapped rather than replaced. A second call wraps the first
    // CharacterLimit, so both limits apply, and characterLimit reports the newest one.
    auto* inner = const_cast<QValidator*>(box->validator());
    box->setValidator(new CharacterLimit(characters, inner, box));
}

int characterLimit(const QLineEdit* box)
{
    if (const auto* limit = dynamic_cast<const CharacterLimit*>(box->validator()))
        return limit->limit();
    return box->maxLength();
}

QPushButton* makeButton(const QString& caption, const QString& objectName, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* addButtonRow(QBoxLayout* layout, const QList<QPushButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    // The stretch before the buttons pushes them to the right.
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    layout->addLayout(row);
    return row;
}

QLineEdit* makePasswordBox(const QString& objectName, int maxLength, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setEchoMode(QLineEdit::Password);
    // The style sheet sets the echo character shown for each typed character.
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    setCharacterLimit(box, maxLength);
    return box;
}

QLineEdit* addLabelledBox(QGridLayout* form, int row, const QString& label, const QString& objectName,
                          int maxLength, QWidget* parent)
{
    form->addWidget(new QLabel(label, parent), row, 0);
    auto* e = new QLineEdit(parent);
    e->setObjectName(objectName);
    setCharacterLimit(e, maxLength);
    form->addWidget(e, row, 1);
    return e;
}

void keepTitleRoom(QWidget* window, QSpacerItem*& room)
{
    QLayout* lay = window->layout();
    if (!lay)
        return;
    // An empty title asks for no width.
    const int width = window->windowTitle().isEmpty() ? 0 : titleBarWidth(window);
    // An existing spacer is resized on every call, down to zero when the title is cleared.
    // Invalidating the layout makes it recompute its least width.
    if (room) {
        room->changeSize(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        lay->invalidate();
        return;
    }
    if (width == 0)
        return;
    // A window laid out as one row is as wide as its parts anyway.
    auto* grid = qobject_cast<QGridLayout*>(lay);
    auto* box = qobject_cast<QBoxLayout*>(lay);
    // Only a grid or a vertical box gets a spacer; any other layout is left untouched.
    if (!grid && !(box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)))
        return;
    room = new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    if (grid)
        grid->addItem(room, nextFormRow(grid), 0, 1, qMax(1, grid->columnCount()));
    else
        box->addItem(room);
}

bool isReadableControl(const QWidget* w)
{
    // The children of a tab bar are its scroll buttons.
    if (qobject_cast<const QTabBar*>(w->parentWidget()))
        return false;
    if (auto* l = qobject_cast<const QLabel*>(w); l && !l->pixmap().isNull())
        return false;
    // A line edit counts unless it is the editor inside a spin box or a combo box; the spin box or
    // combo box itself counts instead.
    if (qobject_cast<const QLineEdit*>(w))
        return !qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) &&
               !qobject_cast<const QComboBox*>(w->parentWidget());
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractButton*>(w);
}

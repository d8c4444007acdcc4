#include "logic/base/characters.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/widgets.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTest>
#include <gtest/gtest.h>

namespace {

bool hasLoneSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return true;
    }
    return false;
}

} // namespace

// What an operator may type or paste into an amount box, each in one go: the box takes
// it and holds its value, or refuses it and stays as it was. An amount too large for an
// amount is refused, never read as 0 or wrapped round.
TEST(TypedBoxes, AmountBoxesTakeOrRefuseWhatIsTyped)
{
    struct Case {
        int decimals;
        bool negative;
        QString typed;
        bool taken;
        QString value;   // Money::toString of the value when taken
    };
    const Case cases[] = {
        {2, true, "12.5", true, "12.5"},
        {2, true, "-3", true, "-3"},
        {2, false, "-3", false, ""},
        {2, true, "0.125", false, ""},
        {2, true, "12,5", false, ""},
        {2, true, "1,000", false, ""},
        {2, true, "1e5", false, ""},
        {2, true, "922337203685477", true, "922337203685477"},
        {2, true, "922337203685477.99", false, ""},
        {2, true, "9223372036854775807", false, ""},
        {2, true, "-922337203685478", false, ""},
        {4, true, "922337203685477.5807", true, "922337203685477.5807"},
        {4, true, "922337203685477.5808", false, ""},
        {0, true, "１２", false, ""},   // full-width digits are not typed into amounts
        {2, true, ".5", true, "0.5"},
        {2, true, "x' or 1=1", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        MoneyEdit box(c.decimals, 40, fmt::AmountDoc);
        box.setNegativeAllowed(c.negative);
        box.setFocus();
        box.setValue(Money());
        box.clear();
        box.insert(c.typed);   // as a paste: one edit
        Q_EMIT box.textEdited(box.text());
        if (c.taken) {
            EXPECT_EQ(box.text(), c.typed);
            EXPECT_EQ(box.value().toString(), c.value);
        } else {
            EXPECT_EQ(box.text(), "");
            EXPECT_TRUE(box.value().isZero());
        }
    }

    // Typed key by key, the digit that would overflow is the one refused.
    MoneyEdit box(2, 40, fmt::AmountDoc);
    box.clear();   // what the box shows while it has the focus
    QTest::keyClicks(&box, "922337203685477.99");
    EXPECT_EQ(box.text(), "922337203685477.");
    EXPECT_EQ(box.value().toString(), "922337203685477");
}

// Text boxes limit characters, not UTF-16 units: 31 letters and an emoji fill a box of
// 32 whole, and nothing typed or pasted beyond the limit leaves half an emoji behind.
TEST(TypedBoxes, TextLimitsCountCharactersAndNeverSplitAnEmoji)
{
    const QString a31(31, QLatin1Char('a'));
    const QString emoji = QStringLiteral("😀");
    struct Case {
        QString before;     // set first, cursor at the end unless cursor >= 0
        int cursor;
        QString typed;      // inserted as one edit
        QString expected;
    };
    const Case cases[] = {
        {a31, -1, emoji, a31 + emoji},
        {a31 + emoji, -1, "b", a31 + emoji},
        {a31, -1, emoji + emoji, a31 + emoji},
        {a31, -1, "b" + emoji, a31 + "b"},
        {"", -1, emoji.repeated(40), emoji.repeated(32)},
        {"abc", 1, QString(40, QLatin1Char('x')), "a" + QString(29, QLatin1Char('x')) + "bc"},
        {"", -1, QStringLiteral("商品名称").repeated(10), QStringLiteral("商品名称").repeated(8)},
    };
    for (const bool password : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((c.before + " + " + c.typed).toStdString());
            QLineEdit plain;
            QLineEdit* box = password ? makePasswordBox("tpwd", 32, nullptr) : &plain;
            if (!password)
                setCharacterLimit(box, 32);
            box->setText(c.before);
            if (c.cursor >= 0)
                box->setCursorPosition(c.cursor);
            box->insert(c.typed);
            EXPECT_EQ(box->text(), c.expected);
            EXPECT_LE(characterCount(box->text()), 32);
            EXPECT_FALSE(hasLoneSurrogate(box->text()));
            if (password)
                delete box;
        }
    }
    // Text set by code is held to the limit too.
    QLineEdit box;
    setCharacterLimit(&box, 4);
    box.setText(QStringLiteral("ab😀cd"));
    EXPECT_EQ(box.text(), QStringLiteral("ab😀c"));

    // A box with a validator of its own keeps it.
    QLineEdit digits;
    digits.setValidator(new QRegularExpressionValidator(QRegularExpression("\\d*"), &digits));
    setCharacterLimit(&digits, 3);
    digits.insert("12a");
    EXPECT_EQ(digits.text(), "");
    digits.insert("12345");
    EXPECT_EQ(digits.text(), "123");
}

TEST(TypedBoxes, CuttingTextKeepsWholeCharacters)
{
    EXPECT_EQ(characterCount(QStringLiteral("a😀b")), 3);
    EXPECT_EQ(cutToCharacters(QStringLiteral("a😀b"), 2), QStringLiteral("a😀"));
    EXPECT_EQ(cutToCharacters(QStringLiteral("a😀b"), 1), "a");
    EXPECT_EQ(cutToCharacters(QStringLiteral("商品"), 5), QStringLiteral("商品"));
}

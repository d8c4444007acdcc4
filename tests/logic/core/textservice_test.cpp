/*
 * Checks the text helpers against fixed tables of input and expected output: sanitizing typed text
 * and LIKE patterns, pinyin initials, amounts in Chinese capital words, per-digit voucher cells,
 * key names, money formats and date presets. Most tests loop over a local case array and tag each
 * failure with its input, so a failing row names itself. The clock-based tests pin the current
 * time through Clock before each call and reset it in TearDown. The key-name database test reads
 * the till function table of the shared test database.
 */
#include "logic/core/amountwords.h"
#include "logic/base/clock.h"
#include "logic/core/datepresets.h"
#include "logic/base/formats.h"
#include "logic/core/keynames.h"
#include "logic/core/pinyin.h"
#include "logic/core/textservice.h"

#include "testdb.h"

#include <array>
#include <gtest/gtest.h>

// One row of a table-driven test: UTF-8 input text and the exact text the function under test must
// return for it.
struct TextCase {
    const char* input;
    const char* expected;
};

// The full sanitizer maps ASCII punctuation to full-width forms and drops * and /, as well as ^
// and the backtick, as the fifth case shows. It keeps #, backslash, semicolon, underscore, blanks
// and CJK text unchanged, and empty input stays empty.
TEST(Sanitize, FullListReplacesRemovesAndKeepsInOrder)
{
    const TextCase cases[] = {
        {"O'Neil", "O‘Neil"},
        {"a,b%c", "a，b％c"},
        {"a*b/c", "abc"},
        {"2026-03-15 (周日)", "2026－03－15 （周日）"},
        {"?.!$&+@~^`\"", "？。！￥＆＋＠～“"},
        {"#\\;_ 中文", "#\\;_ 中文"},
        {"", ""},
    };
    // QString::fromUtf8 is needed because the literals hold multi-byte characters; the streamed
    // input names the failing case.
    for (const TextCase& c : cases)
        EXPECT_EQ(sanitizeText(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

// The operator-keeping variant leaves parentheses, plus, minus and slash alone but still converts
// the rest, so x*y%z loses its asterisk and gets a full-width percent.
TEST(Sanitize, KeepOperatorsLeavesParenthesesPlusMinusAndSlash)
{
    const TextCase cases[] = {
        {"2026-03-15 (周日)", "2026-03-15 (周日)"},
        {"010-1234/5+6", "010-1234/5+6"},
        {"a.b'c", "a。b‘c"},
        {"x*y%z", "xy％z"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(sanitizeTextKeepOperators(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(Sanitize, LikePatternsEscapeWildcards)
{
    EXPECT_EQ(likeContains("a_b%c\\"), "%a\\_b\\%c\\\\%");
    EXPECT_EQ(likeStartsWith("1001"), "1001%");
}

// Each character gives at most one letter: a Chinese character gives its initial, and ASCII
// letters and digits give themselves in upper case.
TEST(Pinyin, InitialsOfNames)
{
    const TextCase cases[] = {
        {"商品A1", "SPA1"},
        {"ab-c", "AB"},          // the hyphen takes the c with it
        {"A B", "A"},            // so does a blank
        {"中国音像", "ZGYX"},
        {"主仓库", "ZCK"},
        {"普通供货商", "PTGHS"},
        {"亍", ""},              // GB2312 level 2: no letter
        {"們A", "A"},            // GBK only: no letter, nothing swallowed
        {"😀AB", "B"},           // not in GBK: "?" takes the A with it
        {"x9", "X9"},
        {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(getPinyinInitials(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(Pinyin, RangeEdges)
{
    // X ends at 53640 and Y begins at 53641; there is no range for I, U, V.
    EXPECT_EQ(getPinyinInitial(53640 / 256, 53640 % 256), "X");
    EXPECT_EQ(getPinyinInitial(53641 / 256, 53641 % 256), "Y");
    EXPECT_EQ(getPinyinInitial(45217 / 256, 45217 % 256), "A");
    // One below the first A code and one above the last Z code both give an empty initial.
    EXPECT_EQ(getPinyinInitial(45216 / 256, 45216 % 256), "");
    EXPECT_EQ(getPinyinInitial(55289 / 256, 55289 % 256), "Z");
    EXPECT_EQ(getPinyinInitial(55290 / 256, 55290 % 256), "");
}

// The integer part is read in 万 and 亿 groups, with one 零 for each run of skipped places, as in
// 1001.5 and 10000100. A zero integer part is left out, a whole yuan ends in 整, and places past
// two decimals are dropped, so 1234.567 stops at 陆分. Zero, -0, malformed text and a leading plus
// all give an empty string.
TEST(AmountInWords, ExamplesAndEdges)
{
    const TextCase cases[] = {
        {"1", "壹元整"},
        {"10", "壹拾元整"},
        {"1001.5", "壹仟零壹元伍角"},
        {"100000.05", "壹拾万元零伍分"},
        {"10000100", "壹仟万零壹佰元整"},
        {"100000000", "壹亿元整"},
        {"0.29", "贰角玖分"},
        {"0.05", "伍分"},
        {"-20", "负贰拾元整"},
        {"1234.567", "壹仟贰佰叁拾肆元伍角陆分"},
        {"1010", "壹仟零壹拾元整"},
        {"100010000", "壹亿零壹万元整"},
        {"105000000", "壹亿零伍佰万元整"},
        {"0", ""},
        {"-0", ""},
        {"0.00", ""},
        {"12a", ""},
        {"-1.2.3", ""},
        {"+5", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(getAmountInWords(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(AmountInWords, MoneyCutsToTwoDecimals)
{
    // The Money overload cuts instead of rounding: 87.899 reads as 87.89, and 3 × 29.3 = 87.9
    // reads with 玖角 and no 分.
    EXPECT_EQ(getAmountInWords(Money::parse("87.899").value()), "捌拾柒元捌角玖分");
    EXPECT_EQ(getAmountInWords(Money(3) * Money::parse("29.3").value()), "捌拾柒元玖角");
    EXPECT_EQ(getAmountInWords(Money(-20)), "负贰拾元整");
}

// formatVoucherAmount renders #.00 with no leading zero, so 0 is .00. voucherDigits lays those
// characters, minus the point, right-aligned over the twelve cells. It puts ￥ one cell left of the
// first integer digit or minus sign, and only when a cell is free. For 1234.5, the digits 123450
// fill the last six cells and ￥ lands in qian. Amounts under one yuan without a minus get no ￥,
// and 1234567890.00 fills all twelve cells, so it has none.
TEST(VoucherDigits, OneCellPerDigitWithTheSignAboveTheLeadingDigit)
{
    // The cells from the highest place (shiyi) down to fen, as the voucher prints them.
    const struct {
        const char* amount;
        const char* text;    // the "#.00" form
        std::array<const char*, 12> cells;
    } cases[] = {
        {"1234.5", "1234.50", {"", "", "", "", "", "￥", "1", "2", "3", "4", "5", "0"}},
        {"1234.56", "1234.56", {"", "", "", "", "", "￥", "1", "2", "3", "4", "5", "6"}},
        {"0.5", ".50", {"", "", "", "", "", "", "", "", "", "", "5", "0"}},
        {"0", ".00", {"", "", "", "", "", "", "", "", "", "", "0", "0"}},
        {"7", "7.00", {"", "", "", "", "", "", "", "", "￥", "7", "0", "0"}},
        {"123456789", "123456789.00", {"￥", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "0"}},
        {"1234567890", "1234567890.00", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "0", "0"}},
        // Digits beyond the tenth are not printed.
        {"98765432101.25", "98765432101.25", {"8", "7", "6", "5", "4", "3", "2", "1", "0", "1", "2", "5"}},
        // A minus sign takes a cell like a digit.
        {"-12.34", "-12.34", {"", "", "", "", "", "", "￥", "-", "1", "2", "3", "4"}},
        {"-0.5", "-.50", {"", "", "", "", "", "", "", "", "￥", "-", "5", "0"}},
        // Further decimals are rounded, halves away from zero.
        {"0.005", ".01", {"", "", "", "", "", "", "", "", "", "", "0", "1"}},
    };
    // Place names from the highest down, so index i here matches cells[i] in each case.
    const QStringList highestFirst = {"shiyi", "yi", "qianwan", "baiwan", "shiwan", "wan",
                                      "qian",  "bai", "shi",   "yuan",   "jiao",   "fen"};
    for (const auto& c : cases) {
        const Money amount = Money::parse(QString::fromUtf8(c.amount)).value();
        EXPECT_EQ(formatVoucherAmount(amount), QString::fromUtf8(c.text)) << c.amount;
        const VoucherDigits d = voucherDigits(amount);
        const QVariantMap v = d.variables();
        // variables() exposes all twelve cells as a map keyed by place name, empty ones included,
        // and must agree with cell() for every name.
        EXPECT_EQ(v.size(), 12);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(d.cell(highestFirst[i]), QString::fromUtf8(c.cells[i])) << c.amount << " " << i;
            EXPECT_EQ(v.value(highestFirst[i]).toString(), QString::fromUtf8(c.cells[i])) << c.amount << " " << i;
        }
    }
}

TEST(AmountInWords, DigitsAndUnits)
{
    // Only digit characters map to a capital; anything else, like the decimal point, maps to an
    // empty string.
    EXPECT_EQ(digitToCapital('0'), "零");
    EXPECT_EQ(digitToCapital('9'), "玖");
    EXPECT_EQ(digitToCapital('.'), "");
    // Units are indexed by place position counted from the right, starting at 1 for 分. Position 3
    // carries no unit, index 0 is an unused filler, and 15 gives 万亿.
    const char* units[] = {"", "分", "角", "", "拾", "佰", "仟", "万", "拾", "佰", "仟", "亿", "拾", "佰", "仟", "万亿"};
    for (int p = 1; p <= 15; ++p)
        EXPECT_EQ(getCapitalUnit(p), QString::fromUtf8(units[p])) << p;
    // Beyond position 15 the units keep cycling: 19 and 27 each add one more 亿, 30 gives 仟 and 31
    // gives nothing.
    EXPECT_EQ(getCapitalUnit(19), "亿亿");
    EXPECT_EQ(getCapitalUnit(27), "亿亿亿");
    EXPECT_EQ(getCapitalUnit(30), "仟");
    EXPECT_EQ(getCapitalUnit(31), "");
}

TEST(KeyNames, TableAndLeftOuts)
{
    // Codes with no entry, such as 124, 65, 38 and 40, give an empty name, while two different
    // codes, 191 and 111, both give /.
    const std::pair<int, const char*> cases[] = {
        {113, "F2"}, {112, "F1"}, {123, "F12"}, {124, ""}, {65, ""}, {38, ""}, {40, ""}, {37, "←"}, {39, "→"},
        {33, "Page Up"}, {34, "Page Down"}, {46, "Delete"}, {187, "="}, {191, "/"}, {111, "/"}, {109, "-"},
        {220, "\\"}, {222, "'"}, {192, "`"},
    };
    for (const auto& [vk, name] : cases)
        EXPECT_EQ(getKeyName(vk), QString::fromUtf8(name)) << vk;
}

TEST(KeyNames, VirtualKeysMapToQtKeysAndBack)
{
    EXPECT_EQ(qtKeyForVirtualKey(187), Qt::Key_Equal);
    EXPECT_EQ(qtKeyForVirtualKey(113), Qt::Key_F2);
    EXPECT_EQ(qtKeyForVirtualKey(65), Qt::Key_A);
    EXPECT_EQ(qtKeyForVirtualKey(34), Qt::Key_PageDown);
    // A code with no Qt counterpart maps to Qt::Key_unknown.
    EXPECT_EQ(qtKeyForVirtualKey(255), Qt::Key_unknown);
    // Every seeded till key comes back to its code.
    for (int vk : {187, 113, 118, 114, 191, 117, 119, 120, 46, 34, 115, 122})
        EXPECT_EQ(virtualKeyForQtKey(qtKeyForVirtualKey(vk)), vk) << vk;
    // The keypad modifier picks the keypad code, so slash gives 111 instead of 191 and 5 gives
    // 101; without the modifier, Key_Minus gives 189.
    EXPECT_EQ(virtualKeyForQtKey(Qt::Key_Slash, Qt::KeypadModifier), 111);
    EXPECT_EQ(virtualKeyForQtKey(Qt::Key_5, Qt::KeypadModifier), 101);
    EXPECT_EQ(virtualKeyForQtKey(Qt::Key_Minus), 189);
}

// Runs against the shared test database, whose till function table jxc_gnb holds seeded key codes.
class KeyNameDbTest : public DbTest {};

TEST_F(KeyNameDbTest, FunctionKeyNameFromTheTillTable)
{
    // getFunctionKeyName looks the function up by name in jxc_gnb and names its key code, so 付款
    // gives = and an unknown function gives an empty string.
    EXPECT_EQ(getFunctionKeyName(db(), "付款"), "=");
    EXPECT_EQ(getFunctionKeyName(db(), "全清"), "Page Down");
    EXPECT_EQ(getFunctionKeyName(db(), "没有的功能"), "");
    // Clearing gn_jz for one function shows that a null key code also yields an empty name.
    db().execSql("update jxc_gnb set gn_jz=null where gn_name=?", {"锁机"});
    EXPECT_EQ(getFunctionKeyName(db(), "锁机"), "");
}

// formatAmount puts the minus before ￥ and formatDocumentAmount puts it after. Both group
// thousands and round to two places, halves away from zero, so 999.995 becomes ￥1,000.00 and
// -0.004 becomes ￥0.00 with no sign.
TEST(Formats, TwoAmountFormats)
{
    struct Case {
        const char* amount;
        const char* plain;
        const char* document;
    };
    const Case cases[] = {
        {"1234.5", "￥1,234.50", "￥1,234.50"},
        {"-1234.5", "-￥1,234.50", "￥-1,234.50"},
        {"0", "￥0.00", "￥0.00"},
        {"999.995", "￥1,000.00", "￥1,000.00"},
        {"-0.004", "￥0.00", "￥0.00"},
        {"1234567.891", "￥1,234,567.89", "￥1,234,567.89"},
        {"-100", "-￥100.00", "￥-100.00"},
    };
    for (const Case& c : cases) {
        const Money m = Money::parse(c.amount).value();
        EXPECT_EQ(formatAmount(m), QString::fromUtf8(c.plain)) << c.amount;
        EXPECT_EQ(formatDocumentAmount(m), QString::fromUtf8(c.document)) << c.amount;
    }
    // formatGrouped uses the same grouping and rounding without the currency sign.
    EXPECT_EQ(formatGrouped(Money::parse("-1234567.5").value()), "-1,234,567.50");
}

// Tests that read today's date pin the clock first; TearDown resets it so a pinned time never
// leaks into later tests.
class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::reset(); }
    // Pins the given day at 09:00.
    void pin(int y, int m, int d) { Clock::setFixed(QDateTime(QDate(y, m, d), QTime(9, 0))); }
};

TEST_F(ClockTest, DatePresetsFromToday)
{
    pin(2026, 3, 15);
    // With today pinned, LastSevenDays starts seven days back, and LastMonth runs from the first
    // of the previous month to today. PreviousMonth covers that whole month, and AllTime starts at
    // a fixed first day.
    const std::pair<DatePreset, DateRange> cases[] = {
        {DatePreset::Today, {QDate(2026, 3, 15), QDate(2026, 3, 15)}},
        {DatePreset::Yesterday, {QDate(2026, 3, 14), QDate(2026, 3, 14)}},
        {DatePreset::DayBeforeYesterday, {QDate(2026, 3, 13), QDate(2026, 3, 13)}},
        {DatePreset::LastSevenDays, {QDate(2026, 3, 8), QDate(2026, 3, 15)}},
        {DatePreset::LastMonth, {QDate(2026, 2, 1), QDate(2026, 3, 15)}},
        {DatePreset::ThisMonth, {QDate(2026, 3, 1), QDate(2026, 3, 15)}},
        {DatePreset::PreviousMonth, {QDate(2026, 2, 1), QDate(2026, 2, 28)}},
        {DatePreset::AllTime, {QDate(2010, 1, 1), QDate(2026, 3, 15)}},
    };
    for (const auto& [preset, range] : cases)
        EXPECT_EQ(datePresetRange(preset), range) << qPrintable(datePresetCaption(preset));
    // The default query range is the LastMonth preset.
    EXPECT_EQ(defaultQueryRange(), datePresetRange(DatePreset::LastMonth));
    EXPECT_EQ(datePresets().size(), 8u);
    EXPECT_EQ(datePresetCaption(DatePreset::AllTime), "所有时间(&A)");
}

TEST_F(ClockTest, PresetsAcrossTheYear)
{
    // Pinning the first day of a year checks that the month and day arithmetic crosses into the
    // year before.
    pin(2026, 1, 1);
    EXPECT_EQ(datePresetRange(DatePreset::PreviousMonth), (DateRange{QDate(2025, 12, 1), QDate(2025, 12, 31)}));
    EXPECT_EQ(datePresetRange(DatePreset::LastMonth), (DateRange{QDate(2025, 12, 1), QDate(2026, 1, 1)}));
    EXPECT_EQ(datePresetRange(DatePreset::Yesterday).fromText(), "2025-12-31");
}

TEST_F(ClockTest, WeekdayName)
{
    pin(2026, 3, 15);
    // The weekday name carries a trailing blank.
    EXPECT_EQ(getWeekdayName(), "星期日 ");
    pin(2026, 3, 16);
    EXPECT_EQ(getWeekdayName(), "星期一 ");
    pin(2026, 3, 21);
    EXPECT_EQ(getWeekdayName(), "星期六 ");
}

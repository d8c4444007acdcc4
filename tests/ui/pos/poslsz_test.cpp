/*
 * Drives the POS sales journal window through scripted dialogs against the month of till documents
 * set up below. The first test opens it by command as administrator and checks its default period
 * and filters, the document list and its footers, the cashier and handler filters, the inclusive
 * time bounds and the preview of a focused document. The second opens it through the window
 * registry and checks the line tab's key search and its date presets. Each test registers its
 * dialog handler with ui->onDialog before opening the window, and the handler's return value
 * closes that dialog.
 */
#include "logic/base/clock.h"
#include "logic/core/rights.h"
#include "posreporttest.h"
#include "ui/pos/posxs_lsz.h"
#include "ui/shell/shellcommands.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

namespace {

// A month of till documents: two sales and a held sale of "admin", a sale of the cashier
// "收银甲" without a handler on file, a member's sale and its return, one sale a second
// before the period and one in its last second.
class PosJournalTest : public PosReportTest {
protected:
    void SetUp() override
    {
        PosReportTest::SetUp();
        // Puts 收银甲 on file as an operator, so the cashier combo can list it and XS260310010001's
        // cashier has a name to match.
        db().execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd) values ('100002','收银甲','100001',0,'')");
        // One second before the period that starts 2026-03-01 00:00:00, so no default search lists
        // it.
        tillDoc({.number = "XS260228010001", .time = "2026-02-28 23:59:59", .due = "8", .paid = "8", .cash = "8"});
        tillDocLine("XS260228010001", G1, "8", "1");
        // The member sale: cash 20 plus stored value 19 make its 39 paid, and it sits exactly on
        // the period's first second.
        tillDoc({.number = "XS260301010001", .time = "2026-03-01 00:00:00", .due = "39", .paid = "39", .member = MemberSn,
                 .cash = "20", .stored = "19"});
        tillDocLine("XS260301010001", G1, "15", "2");
        tillDocLine("XS260301010001", G2, "9", "1");
        // Handler 999999 is not on file, so this document shows an empty handler name and drops
        // out when a handler is chosen.
        tillDoc({.number = "XS260310010001", .time = "2026-03-10 12:00:00", .due = "15", .paid = "15",
                 .cashier = "收银甲", .handler = "999999", .card = "15", .roundOff = "0.5", .discount = "0.5"});
        tillDocLine("XS260310010001", G1, "15.5", "1");
        // The return carries negative amounts, and its cash of -15 offsets part of the member
        // sale's cash.
        tillDoc({.number = "XT260312010001", .time = "2026-03-12 09:00:00", .due = "-15", .paid = "-15",
                 .member = MemberSn, .cash = "-15"});
        tillDocLine("XT260312010001", G1, "15", "1");
        // Held, with no paid amount given, so it is listed but shows ￥0.00 paid.
        tillDoc({.number = "XS260315010001", .time = "2026-03-15 10:00:00", .due = "9", .held = true});
        tillDocLine("XS260315010001", G2, "9", "1");
        // On the last second of 2026-03-15, the end of the default period.
        tillDoc({.number = "XS260315010002", .time = "2026-03-15 23:59:59", .due = "9", .paid = "9", .voucher = "9"});
        tillDocLine("XS260315010002", G2, "9", "1");
    }
    static QStringList numbers(const TFGrid* g)
    {
        QStringList out;
        // Collects document numbers in displayed order, so each comparison also checks sorting and
        // filtering.
        for (int r : g->shownRows())
            out << g->value(r, "gl_djh").toString();
        return out;
    }
    static void choose(QDialog* d, const char* combo, const QString& text)
    {
        auto* c = child<QComboBox>(d, combo);
        // findText returns -1 for a missing text, and setCurrentIndex(-1) clears the selection
        // instead of failing, so a wrong name shows up only as a wrong result.
        c->setCurrentIndex(c->findText(text));
    }
};

} // namespace

TEST_F(PosJournalTest, DocumentsOfThePeriodByCashierAndHandler)
{
    // Both the availability check and the opening below run under the administrator role.
    CurrentRoleSn = AdministratorRoleSn;
    EXPECT_TRUE(isCommandAvailable(Command::PosJournal));
    ui->onDialog([&](QDialog* d) {
        auto* w = static_cast<TF_Posxs_Lsz*>(d);
        EXPECT_EQ(d->windowTitle(), "POS销售流水账");
        EXPECT_EQ(child<QDateEdit>(d, "tdate1")->date(), QDate(2026, 3, 1));
        EXPECT_EQ(child<QTimeEdit>(d, "ttime1")->time(), QTime(0, 0, 0));
        EXPECT_EQ(child<QDateEdit>(d, "tdate4")->date(), QDate(2026, 3, 15));
        EXPECT_EQ(child<QTimeEdit>(d, "ttime4")->time(), QTime(23, 59, 59));
        EXPECT_EQ(child<QComboBox>(d, "comAdmin")->currentText(), "所有收银员");
        EXPECT_EQ(child<QComboBox>(d, "comAdmin")->count(), 3);
        EXPECT_EQ(child<QComboBox>(d, "comUser")->currentText(), "所有经办人");

        // Both "所有…": every document, returns and the held sale included, newest first.
        TFGrid* g = w->documents()->mainGrid();
        // Newest first; XS260228010001 is left out because it falls before the period.
        EXPECT_EQ(numbers(g), (QStringList{"XS260315010002", "XS260315010001", "XT260312010001", "XS260310010001",
                                           "XS260301010001"}));
        EXPECT_EQ(g->footerText("pos_xsrq"), "记录数：5");
        // Paid total: 39 + 15 - 15 + 0 for the held sale + 9 = 48.
        EXPECT_EQ(g->footerText("pos_sfje"), "￥48.00");
        // Only the member sale (20) and the return (-15) pay cash, so the cash total is 5.
        EXPECT_EQ(g->footerText("pos_xj"), "￥5.00");
        // Only XS260310010001 carries 0.5, so this column totals ￥0.50.
        EXPECT_EQ(g->footerText("pos_mlje"), "￥0.50");
        const int held = 1;
        // In this order, row 1 is the held sale.
        EXPECT_EQ(g->displayText(g->shownRows().at(held), "pos_sfje"), "￥0.00");
        EXPECT_EQ(g->value(g->shownRows().at(0), "u_name").toString(), "张三");
        // Row 3 is XS260310010001, whose handler is not on file.
        EXPECT_EQ(g->value(g->shownRows().at(3), "u_name").toString(), "");

        // One cashier; one handler (a document whose handler is not on file is not his).
        choose(d, "comAdmin", "收银甲");
        click(d, "btnSearch");
        EXPECT_EQ(numbers(g), QStringList{"XS260310010001"});
        choose(d, "comAdmin", "所有收银员");
        choose(d, "comUser", "张三");
        // F2 runs the same search as btnSearch. The cashier was reset first, so only the handler
        // filter applies and 5 - 1 = 4 documents remain.
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_EQ(g->rowCount(), 4);

        // The bounds are inclusive to the second.
        choose(d, "comUser", "所有经办人");
        // Moving each bound one second inward drops XS260315010002 and XS260301010001, which sat
        // exactly on them.
        child<QTimeEdit>(d, "ttime1")->setTime(QTime(0, 0, 1));
        child<QTimeEdit>(d, "ttime2")->setTime(QTime(23, 59, 58));
        click(d, "btnSearch");
        EXPECT_EQ(numbers(g), (QStringList{"XS260315010001", "XT260312010001", "XS260310010001"}));

        // The focused document is previewed.
        ui->onDialog([](QDialog* preview) {
            EXPECT_EQ(preview->objectName(), "reportPreview");
            return 0;
        });
        // Row 1 is now XT260312010001. Its double-click should open the report preview, which the
        // nested handler above answers.
        g->setCurrentRow(g->shownRows().at(1));
        Q_EMIT g->rowDoubleClicked(g->currentRow());
        // Rejecting closes the journal, so openCommand returns before unexpected() is checked.
        return int(QDialog::Rejected);
    });
    openCommand(Command::PosJournal);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(PosJournalTest, LinesByNumberCardOrNameOnlyWithAKey)
{
    ui->onDialog([&](QDialog* d) {
        auto* w = static_cast<TF_Posxs_Lsz*>(d);
        // Index 1 is the line tab. It starts empty because it searches only with a key.
        child<QTabWidget>(d, "cxTab")->setCurrentIndex(1);
        TFGrid* g = w->lines()->mainGrid();
        EXPECT_EQ(g->rowCount(), 0);
        click(d, "btnSearch2");
        // An empty key is refused with a message, and the grid stays empty.
        EXPECT_EQ(ui->lastText("info"), "请输入单据号/会员编号或姓名！");
        EXPECT_EQ(g->rowCount(), 0);

        // By card: the sale's lines and the return's line (positive, under its number).
        child<QLineEdit>(d, "tkey")->setText(Card);
        // By member card: the sale's two lines and the return's one, newest first.
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_EQ(numbers(g), (QStringList{"XT260312010001", "XS260301010001", "XS260301010001"}));
        // The return's line quantity is shown positive, as 1.
        EXPECT_EQ(g->value(g->shownRows().at(0), "pos_sl").toInt(), 1);
        EXPECT_EQ(g->value(g->shownRows().at(0), "hy_name").toString(), "王五");
        // Quantity total 2 + 1 + 1 = 4, counting the return positive.
        EXPECT_EQ(g->footerText("pos_sl"), "4");
        // By part of a name, and by part of a number.
        child<QLineEdit>(d, "tkey")->setText("王");
        click(d, "btnSearch2");
        // Part of the member's name finds the same three lines.
        EXPECT_EQ(g->rowCount(), 3);
        child<QLineEdit>(d, "tkey")->setText("260310");
        click(d, "btnSearch2");
        EXPECT_EQ(numbers(g), QStringList{"XS260310010001"});
        EXPECT_EQ(g->value(g->shownRows().at(0), "g_name").toString(), "测试影碟");

        // A preset on this tab sets its dates without searching.
        Clock::setFixed(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
        // With the clock at 2026-03-16 09:00, Yesterday starts on the 15th at 00:00:00, while the
        // grid keeps the last search's single line.
        w->lines()->applyPreset(DatePreset::Yesterday);
        EXPECT_EQ(child<QDateEdit>(d, "tdate3")->date(), QDate(2026, 3, 15));
        EXPECT_EQ(child<QTimeEdit>(d, "ttime3")->time(), QTime(0, 0, 0));
        EXPECT_EQ(numbers(g), QStringList{"XS260310010001"});
        // Sets the fixed clock back to the 15th, so the rest of the test does not run on the 16th.
        Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        return int(QDialog::Rejected);
    });
    // Opened through the registry rather than by command, with no role set.
    WindowRegistry::instance().show("TF_Posxs_Lsz");
    EXPECT_EQ(ui->unexpected(), 0);
}

/*
 * Tests the daily closing window on a sale on 14 March and on a return and a sale of G1 on the
 * 15th. Closing first asks, naming the next closing number. A Yes writes one closing that the list
 * shows, a second closing is refused, and the list is searched by operator and printed.
 * Double-clicking a closing opens its detail, which receives the closing number through
 * HandoffMode2. For each goods-and-day line, the detail shows the till documents behind it.
 */
#include "logic/core/rights.h"
#include "posreporttest.h"
#include "ui/pos/posxs_rj.h"
#include "ui/shell/shellcommands.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

class DailyClosingWindowTest : public PosReportTest {
protected:
    void SetUp() override
    {
        PosReportTest::SetUp();
        // Two of G1 at 15, so 30.
        tillDoc({.number = "XS260314010001", .time = "2026-03-14 09:00:00", .due = "30", .paid = "30"});
        tillDocLine("XS260314010001", G1, "15", "2");
        // The return's handler 999999 is not on file.
        tillDoc({.number = "XT260315010001", .time = "2026-03-15 09:00:00", .due = "-15", .paid = "-15",
                 .handler = "999999"});
        tillDocLine("XT260315010001", G1, "15", "1");
        tillDoc({.number = "XS260315010001", .time = "2026-03-15 10:00:00", .due = "15", .paid = "15"});
        tillDocLine("XS260315010001", G1, "15", "1");
    }
};

} // namespace

TEST_F(DailyClosingWindowTest, ClosingAsksThenListsAndItsDetailFollowsTheLines)
{
    CurrentRoleSn = AdministratorRoleSn;
    ui->onDialog([&](QDialog* d) {
        auto* w = static_cast<TF_Posxs_Rj*>(d);
        EXPECT_EQ(d->windowTitle(), "日结管理");
        EXPECT_TRUE(child<QLabel>(d, "lHint")->text().startsWith("日结对前台某一日(或几日)的销售数量和销售金额进行汇总"));
        EXPECT_EQ(child<QDateEdit>(d, "tdate1")->date(), QDate(2026, 3, 15));
        TFGrid* g = w->panel()->mainGrid();
        // The list starts empty because no closing exists yet.
        EXPECT_EQ(g->rowCount(), 0);

        // No at the question writes nothing.
        ui->answerNo();
        click(d, "btn_Rj");
        EXPECT_EQ(ui->lastText("question"), "即将生成日结单：\r\n\r\nRJ260315010001\r\n\r\n确定日结吗？");
        EXPECT_EQ(count("jxc_rjd"), 0);
        ui->answerYes();
        click(d, "btn_Rj");
        EXPECT_EQ(g->rowCount(), 1);
        EXPECT_EQ(g->footerText("gl_djh"), "单据数：1");
        EXPECT_EQ(g->footerText("rj_sl"), "2");
        // Closing totals: quantity 2 + 1 - 1 = 2 and amount 30 + 15 - 15 = 30.
        EXPECT_EQ(g->footerText("rj_je"), "￥30.00");
        // A second closing finds nothing.
        click(d, "btn_Rj");
        EXPECT_EQ(ui->lastText("info"), "系统中没有新的POS销售，不能进行日结！");

        // The search by operator, the print, the detail.
        child<QLineEdit>(d, "tkey")->setText("nobody");
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_EQ(g->rowCount(), 0);
        // Part of the operator's name finds the closing.
        child<QLineEdit>(d, "tkey")->setText("adm");
        click(d, "btnSearch");
        EXPECT_EQ(g->rowCount(), 1);
        const QString html = w->panel()->listReport(0).html();
        EXPECT_TRUE(html.contains("POS日结单据"));
        // The print is headed with the window's period.
        EXPECT_TRUE(html.contains("统计日期：2026-03-15 至 2026-03-15"));

        ui->onDialog([&](QDialog* mx) {
            auto* detail = static_cast<TF_Posxs_Rjmx*>(mx);
            EXPECT_EQ(mx->windowTitle(), "日结单明细信息");
            EXPECT_EQ(HandoffMode2, "RJ260315010001");
            TFGrid* lines = detail->linesGrid();
            // One line per goods and day, the 14th and the 15th. The first line shows the 14th's
            // single sale.
            EXPECT_EQ(lines->rowCount(), 2);
            EXPECT_EQ(lines->footerText("gl_djh"), "记录数：2");
            EXPECT_EQ(shownText(mx, "lMsg"), "测试影碟 2026-03-14");
            EXPECT_EQ(detail->sourceGrid()->rowCount(), 1);
            // The 15th: the sale and the return (negative, its handler not on file) net to 0.
            lines->setCurrentRow(lines->shownRows().at(1));
            EXPECT_EQ(shownText(mx, "lMsg"), "测试影碟 2026-03-15");
            TFGrid* source = detail->sourceGrid();
            EXPECT_EQ(source->rowCount(), 2);
            EXPECT_EQ(source->footerText("gl_djh"), "单据数：2");
            EXPECT_EQ(source->footerText("pos_sl"), "0");
            EXPECT_EQ(source->footerText("pos_zje"), "￥0.00");
            EXPECT_TRUE(detail->linesReport().html().contains("日结单“RJ260315010001”明细表"));
            EXPECT_TRUE(detail->sourceReport().html().contains("商品“测试影碟 2026-03-15”销售单据明细表"));
            ui->onDialog([](QDialog* preview) {
                EXPECT_EQ(preview->objectName(), "reportPreview");
                return 0;
            });
            click(mx, "btn_Chakan");
            return int(QDialog::Rejected);
        });
        Q_EMIT g->rowDoubleClicked(g->currentRow());
        // The closing number handoff is cleared once the detail closes.
        EXPECT_EQ(HandoffMode2, "");
        return int(QDialog::Rejected);
    });
    openCommand(Command::PosDailyClosing);
    EXPECT_EQ(ui->unexpected(), 0);
}

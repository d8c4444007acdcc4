#include "logic/core/datamodule.h"
#include "posreporttest.h"
#include "ui/pos/posxs_hy.h"
#include "ui/pos/posxs_sytj.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimeEdit>

namespace {

// A member's sale, return and held sale; a sale without member; a member's sale whose handler
// is not on file; two equal sales of the cashier "收银甲" at the same time; a sale of "收银甲乙",
// whose name contains "收银甲"; a sale of a cashier without an operator row.
class PosStatsTest : public PosReportTest {
protected:
    void SetUp() override
    {
        PosReportTest::SetUp();
        db().execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd) values "
                     "('100002','收银甲','100001',0,''),('100003','收银甲乙','100001',0,'')");
        tillDoc({.number = "XS260301010001", .time = "2026-03-01 09:00:00", .due = "39", .paid = "40",
                 .member = MemberSn, .cash = "21", .stored = "19"});
        tillDocLine("XS260301010001", G1, "15", "2");
        tillDocLine("XS260301010001", G2, "9", "1");
        tillDoc({.number = "XT260302010001", .time = "2026-03-02 09:00:00", .due = "-15", .paid = "-15",
                 .member = MemberSn, .cash = "-15"});
        tillDocLine("XT260302010001", G1, "15", "1");
        tillDoc({.number = "XS260303010001", .time = "2026-03-03 09:00:00", .due = "9", .member = MemberSn,
                 .held = true});
        tillDocLine("XS260303010001", G2, "9", "1");
        tillDoc({.number = "XS260304010001", .time = "2026-03-04 09:00:00", .due = "8", .paid = "8"});
        tillDoc({.number = "XS260305010001", .time = "2026-03-05 09:00:00", .due = "7", .paid = "7",
                 .handler = "999999", .member = MemberSn});
        for (const char* n : {"XS260306010001", "XS260306010002"})
            tillDoc({.number = n, .time = "2026-03-06 09:00:00", .due = "10", .paid = "10", .cashier = "收银甲"});
        tillDoc({.number = "XS260307010001", .time = "2026-03-07 09:00:00", .due = "5", .paid = "5",
                 .cashier = "收银甲乙"});
        tillDoc({.number = "XS260308010001", .time = "2026-03-08 09:00:00", .due = "3", .paid = "3",
                 .cashier = "离职者"});
    }
    static QStringList column(const TFGrid* g, const char* field)
    {
        QStringList out;
        for (int r : g->shownRows())
            out << g->displayText(r, field);
        return out;
    }
};

} // namespace

TEST_F(PosStatsTest, MemberConsumptionListsMembersDocumentsWithTheirLines)
{
    ui->onDialog([&](QDialog* d) {
        auto* w = static_cast<TF_Posxs_Hy*>(d);
        EXPECT_EQ(d->windowTitle(), "会员消费查询");
        EXPECT_EQ(child<QTimeEdit>(d, "ttime2")->time(), QTime(23, 59, 59));
        TFGrid* g = w->panel()->mainGrid();
        // No sale without a member, no sale whose handler is not on file.
        EXPECT_EQ(column(g, "gl_djh"), (QStringList{"XS260303010001", "XT260302010001", "XS260301010001"}));
        EXPECT_EQ(column(g, "dnote"), (QStringList{"POS 销售", "POS 退货", "POS 销售"}));
        EXPECT_EQ(column(g, "pos_yfje"), (QStringList{"￥9.00", "-￥15.00", "￥39.00"}));
        EXPECT_EQ(column(g, "pos_xj"), (QStringList{"￥0.00", "-￥15.00", "￥21.00"}));
        EXPECT_EQ(g->footerText("gl_djh"), "单据数：3");
        EXPECT_EQ(g->footerText("pos_yfje"), "￥33.00");
        // The focused document's lines; the return's under its number.
        EXPECT_EQ(shownText(d, "lMsg"), "XS260303010001  张三");
        g->setCurrentRow(g->shownRows().at(2));
        TFGrid* lines = w->panel()->detailGrid();
        EXPECT_EQ(lines->rowCount(), 2);
        EXPECT_EQ(lines->footerText("g_sn"), "记录数：2");
        EXPECT_EQ(lines->footerText("pos_zje"), "￥39.00");
        g->setCurrentRow(g->shownRows().at(1));
        EXPECT_EQ(column(lines, "g_name"), QStringList{"测试影碟"});

        child<QLineEdit>(d, "tkey")->setText("XT");
        click(d, "btnSearch");
        EXPECT_EQ(g->rowCount(), 1);
        child<QLineEdit>(d, "tkey")->setText("王五");
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_EQ(g->rowCount(), 3);
        ui->onDialog([](QDialog* preview) {
            EXPECT_EQ(preview->objectName(), "reportPreview");
            return 0;
        });
        Q_EMIT g->rowDoubleClicked(g->currentRow());

        // An empty period: both grids empty.
        w->panel()->setPeriod({QDate(2026, 3, 10), QDate(2026, 3, 1)});
        w->panel()->search();
        EXPECT_EQ(g->rowCount(), 0);
        EXPECT_EQ(lines->rowCount(), 0);
        EXPECT_EQ(shownText(d, "lMsg"), "");
        click(d, "btn_ChaKan");   // nothing to preview
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Posxs_Hy");
    EXPECT_EQ(ui->unexpected(), 0);
    // Closing the window closed its queries.
    EXPECT_FALSE(F_DataModule->query("Q_Poshy").isActive());
    EXPECT_FALSE(F_DataModule->query("Q_Poshy1").isActive());
}

TEST_F(PosStatsTest, CashierTakingsCountEveryDocumentNetOfReturns)
{
    ui->onDialog([&](QDialog* d) {
        auto* w = static_cast<TF_Posxs_Sytj*>(d);
        EXPECT_EQ(d->windowTitle(), "收银员收银统计");
        EXPECT_EQ(child<QComboBox>(d, "comAdmin")->currentText(), "所有收银员");
        TFGrid* g = w->panel()->mainGrid();
        // The held sale adds its amount due and nothing paid; the equal documents both count;
        // a cashier without an operator row does not show.
        EXPECT_EQ(column(g, "a_name"), (QStringList{"admin", "收银甲", "收银甲乙"}));
        EXPECT_EQ(column(g, "sn"), (QStringList{"100001", "100002", "100003"}));
        EXPECT_EQ(column(g, "yfje"), (QStringList{"￥48.00", "￥20.00", "￥5.00"}));
        EXPECT_EQ(column(g, "sfje"), (QStringList{"￥40.00", "￥20.00", "￥5.00"}));
        EXPECT_EQ(g->footerText("sn"), "记录数：3");
        EXPECT_EQ(g->footerText("yfje"), "￥73.00");

        // A cashier's documents take every name containing his.
        g->setCurrentRow(g->shownRows().at(1));
        EXPECT_EQ(shownText(d, "lMsg"), "收银甲");
        TFGrid* docs = w->panel()->detailGrid();
        EXPECT_EQ(column(docs, "gl_djh"), (QStringList{"XS260307010001", "XS260306010002", "XS260306010001"}));

        // One cashier.
        auto* combo = child<QComboBox>(d, "comAdmin");
        combo->setCurrentIndex(combo->findText("收银甲"));
        click(d, "btnSearch");
        EXPECT_EQ(column(g, "a_name"), (QStringList{"收银甲", "收银甲乙"}));

        // The two prints of the drop-down.
        click(d, "btn_Prin");
        auto* menu = child<QMenu>(d, "PopupMenu_Prin");
        if (!menu)
            return int(QDialog::Rejected);
        menu->hide();
        EXPECT_TRUE(w->panel()->listReport(0).html().contains("POS收银员收银汇总"));
        EXPECT_TRUE(w->panel()->listReport(1).html().contains("XS260306010001"));
        ui->onDialog([](QDialog* preview) {
            EXPECT_EQ(preview->objectName(), "reportPreview");
            return 0;
        });
        menu->findChild<QAction*>("btnPrin2")->trigger();
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Posxs_Sytj");
    EXPECT_EQ(ui->unexpected(), 0);
    // Closing the window closed its queries.
    EXPECT_FALSE(F_DataModule->query("Q_Possytj").isActive());
    EXPECT_FALSE(F_DataModule->query("Q_Possytj1").isActive());
}

#include "posreporttest.h"
#include "ui/pos/hygl.h"
#include "ui/pos/hygl_import.h"
#include "ui/widgets/grid.h"
#include "progresswatch.h"
#include "xlswrite.h"
#include "xlsxwrite.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QStackedWidget>

namespace {

QVariant s(const char* text) { return QString::fromUtf8(text); }
const QVariant Empty;

// The till's shop has the member "8001" (level "金卡会员", 100002); "9000" and a card that is
// no number join it.
class MemberImportTest : public PosReportTest {
protected:
    void SetUp() override
    {
        PosReportTest::SetUp();
        db().execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_status,hl_sn,hy_jf,hy_mm) values "
                     "('200002','9000','赵六',-1,'100001',0,''),('200003','VIP-1','钱七',-1,'100001',0,'')");
    }
    QString file(const QString& name) { return QDir(program().dir()).filePath(name); }
    static QString panel(QDialog* d) { return child<QStackedWidget>(d, "panels")->currentWidget()->objectName(); }
    QStringList statuses()
    {
        QStringList out;
        for (const QVariantMap& r : db().selectRows("select id_exceldata,id_status from jxc_importdata order by id"))
            out << r.value("id_exceldata").toString() + " " + r.value("id_status").toString();
        return out;
    }
    // Chooses the level of that name on the first page.
    static void chooseLevel(QDialog* d, const QString& name)
    {
        TFGrid* levels = static_cast<TF_Hygl_Import*>(d)->levelGrid();
        for (int r : levels->shownRows())
            if (levels->value(r, "hl_name").toString() == name)
                levels->setCurrentRow(r);
    }
};

} // namespace

// The mixed sheet: five rows, one without a name, two with cards members have, one
// unticked: four listed, one imported, two failed, one cancelled.
TEST_F(MemberImportTest, MixedXlsSheetGivesTheTrueCounts)
{
    const QString path = file("会员.xls");
    ASSERT_TRUE(testxls::writeXls(path, "会员",
                                  {{s("会员编号"), s("会员姓名"), s("会员积分"), s("联系电话"), s("加入日期")},
                                   {s("5001"), s("孙一"), 150.0, s("13800000000"), s("2025-01-02")},
                                   {s("5002"), Empty, 10.0, Empty, Empty},
                                   {s("8001"), s("李二"), Empty, Empty, Empty},
                                   {s("9000"), s("周三"), Empty, Empty, Empty},
                                   {s("5004"), s("吴四"), Empty, Empty, Empty}}));
    ui->chooseFile(path);
    // From the member window's "导入(&Z)"; its list shows the new member afterwards.
    int importResult = -1;
    ui->onDialog([&](QDialog* members) -> int {
        auto* list = static_cast<TF_Hygl*>(members);
        const int before = list->grid()->rowCount();
        members->findChild<QAction*>("btnImport")->trigger();
        EXPECT_EQ(list->grid()->rowCount(), before + 1);
        return int(QDialog::Rejected);
    });
    ui->onDialog([&](QDialog* d) -> int {
        auto* w = static_cast<TF_Hygl_Import*>(d);
        EXPECT_EQ(d->windowTitle(), "导入会员信息");
        EXPECT_EQ(panel(d), "panelLevel");
        EXPECT_EQ(shownText(d, "bh_name"), "普通会员");
        chooseLevel(d, "金卡会员");
        EXPECT_EQ(shownText(d, "bh_name"), "金卡会员");
        click(d, "btnNext1");
        EXPECT_EQ(panel(d), "panelFields");
        EXPECT_TRUE(child<QCheckBox>(d, "chkAutoBH")->isChecked());
        child<QCheckBox>(d, "chkAutoBH")->setChecked(false);
        click(d, "btnOpen");
        EXPECT_EQ(shownText(d, "lblFields"), "请选择要导入的字段（共5个字段）");
        click(d, "btnNext3");
        EXPECT_EQ(shownText(d, "lblData"), "选择要导入的 会员资料（共4条记录）");
        w->toggleStagedRow(w->dataGrid()->shownRows().at(3));
        click(d, "btnImport");
        importResult = d->result();
        return d->result();
    });
    WindowRegistry::instance().show("TF_Hygl");
    EXPECT_EQ(importResult, int(QDialog::Accepted));   // the import closed the wizard
    EXPECT_EQ(ui->lastText("info"), "导入完毕\r\n\r\n共4条记录\r\n\r\n成功导入1条\r\n\r\n失败2条\r\n\r\n取消导入1条");
    EXPECT_EQ(statuses(), (QStringList{"[5001]孙一 导入成功", "[8001]李二 导入失败,会员编号不能重复!",
                                       "[9000]周三 导入失败,会员编号不能重复!", "[5004]吴四 "}));
    const QVariantMap m = db().selectRows("select * from jxc_hyxx where hy_bh='5001'").value(0);
    EXPECT_EQ(m["hy_name"].toString(), "孙一");
    EXPECT_EQ(m["hl_sn"].toString(), GoldLevel);
    EXPECT_EQ(m["hy_jf"].toInt(), 150);
    EXPECT_EQ(m["hy_tele"].toString(), "13800000000");
    EXPECT_EQ(m["hy_jrrq"].toString(), "2025-01-02");
    EXPECT_EQ(m["hy_sn"].toString(), "200004");
    // No password, no expiry, an enabled card whose level follows the points.
    EXPECT_EQ(m["hy_mm"].toString() + "|" + m["hy_dqrq"].toString() + "|" + m["hy_qx"].toString() + "|" +
                  m["hy_status"].toString() + "|" + m["hy_sj"].toString(),
              "||0|-1|-1");
    EXPECT_EQ(ui->unexpected(), 0);
}

// Automatic cards continue after the largest card that is a number, whatever the sheet's
// card column holds; a cell that is not a number fails its row; without automatic numbers
// and without a card column nothing goes in.
TEST_F(MemberImportTest, XlsxWithAutomaticCardsAndBadNumberCells)
{
    const QString path = file("新会员.xlsx");
    ASSERT_TRUE(testxlsx::writeXlsx(path, "新会员",
                                    {{s("会员编号"), s("会员姓名"), s("会员积分"), s("账户金额"), s("总消费额")},
                                     {s("8001"), s("甲"), 5.0, 20.5, Empty},
                                     {Empty, s("乙"), s("abc"), Empty, Empty},
                                     {Empty, s("丙"), Empty, s("x"), Empty},
                                     {Empty, s("丁"), Empty, Empty, s("12.5")}}));
    ui->chooseFile(path);
    ui->onDialog([&](QDialog* d) -> int {
        click(d, "btnNext1");
        click(d, "btnOpen");
        click(d, "btnNext3");
        // The list numbers by sheet row from the next card.
        EXPECT_EQ(static_cast<TF_Hygl_Import*>(d)->dataGrid()->displayText(0, "id_exceldata"), "[9001]甲");
        click(d, "btnImport");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Hygl_Import");
    EXPECT_EQ(statuses(), (QStringList{"[9001]甲 导入成功", "[9002]乙 导入失败,会员积分必须为数字!",
                                       "[9003]丙 导入失败,账户金额必须为数字!", "[9004]丁 导入成功"}));
    QStringList imported;
    for (const QVariantMap& r :
         db().selectRows("select hy_bh,hy_name,hy_zhje,hy_zje,hl_sn from jxc_hyxx where hy_sn>'200003' order by hy_sn"))
        imported << QStringList{r["hy_bh"].toString(), r["hy_name"].toString(),
                                Money::fromVariant(r["hy_zhje"]).toString(), Money::fromVariant(r["hy_zje"]).toString(),
                                r["hl_sn"].toString()}
                        .join(':');
    EXPECT_EQ(imported, (QStringList{"9001:甲:20.5:0:100001", "9002:丁:0:12.5:100001"}));

    // Without automatic numbers a sheet without a card column imports nothing.
    const QString noCards = file("无编号.xlsx");
    ASSERT_TRUE(testxlsx::writeXlsx(noCards, "无编号", {{s("会员姓名")}, {s("戊")}}));
    ui->chooseFile(noCards);
    ui->onDialog([&](QDialog* d) -> int {
        // "自动编号" is checked again at each opening; "会员名称不允许重复" keeps its state.
        EXPECT_TRUE(child<QCheckBox>(d, "chkAutoBH")->isChecked());
        child<QCheckBox>(d, "chkRepeat")->setChecked(true);
        click(d, "btnNext1");
        child<QCheckBox>(d, "chkAutoBH")->setChecked(false);
        click(d, "btnOpen");
        click(d, "btnNext3");
        click(d, "btnImport");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Hygl_Import");
    EXPECT_EQ(statuses(), QStringList{"[]戊 导入失败,会员编号不能为空!"});
    ui->onDialog([&](QDialog* d) -> int {
        EXPECT_TRUE(child<QCheckBox>(d, "chkRepeat")->isChecked());
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Hygl_Import");
    EXPECT_EQ(ui->unexpected(), 0);
}

// A chain's member list: the import shows how far it has come while the rows go in, every
// member takes the next number and card in turn, and an error cell or a formula saved
// without its result fails its row instead of going in as 0.
TEST_F(MemberImportTest, ABigSheetShowsItsProgressAndNumbersEveryMemberInTurn)
{
    const int rows = 1500;
    QByteArray xml = "<row r=\"1\">" + testxlsx::textCell("A1", "会员姓名") + testxlsx::textCell("B1", "会员积分") +
                     testxlsx::textCell("C1", "账户金额") + "</row>";
    for (int i = 1; i <= rows; ++i) {
        const QByteArray r = QByteArray::number(i + 1);
        QByteArray points = testxlsx::numberCell("B" + r, QByteArray::number(i % 50));
        QByteArray account = testxlsx::numberCell("C" + r, "10.5");
        if (i == 3)
            points = "<c r=\"B" + r + "\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>";
        if (i == 5)
            account = "<c r=\"C" + r + "\"><f>B" + r + "*2</f></c>";
        xml += "<row r=\"" + r + "\">" + testxlsx::textCell("A" + r, QString("连锁会员%1").arg(i)) + points + account +
               "</row>";
    }
    const QString path = file("连锁会员.xlsx");
    ASSERT_TRUE(testxlsx::writeRawXlsx(path, "连锁会员", xml));
    ui->chooseFile(path);
    ui->onDialog([&](QDialog* d) -> int {
        click(d, "btnNext1");
        click(d, "btnOpen");
        click(d, "btnNext3");
        expectProgressWhileClicked(d, "btnImport", "importProgress");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Hygl_Import");
    EXPECT_EQ(ui->lastText("info"), "导入完毕\r\n\r\n共1500条记录\r\n\r\n成功导入1498条\r\n\r\n失败2条\r\n\r\n取消导入0条");
    EXPECT_EQ(statuses().mid(1, 5), (QStringList{"[9002]连锁会员2 导入成功", "[9003]连锁会员3 导入失败,会员积分必须为数字!",
                                                 "[9004]连锁会员4 导入成功", "[9005]连锁会员5 导入失败,账户金额必须为数字!",
                                                 "[9006]连锁会员6 导入成功"}));
    // Numbers and cards follow the largest ones, one by one, with no gap for the failed rows.
    const QVariantMap span = db().selectRows("select count(*) n,count(distinct hy_sn) sns,min(hy_sn) first,max(hy_sn) last,"
                                             "min(cast(hy_bh as integer)) firstCard,max(cast(hy_bh as integer)) lastCard "
                                             "from jxc_hyxx where hy_name like '连锁会员%'")
                                 .value(0);
    EXPECT_EQ(span["n"].toInt(), 1498);
    EXPECT_EQ(span["sns"].toInt(), 1498);
    EXPECT_EQ(span["first"].toString(), "200004");
    EXPECT_EQ(span["last"].toString(), "201501");
    EXPECT_EQ(span["firstCard"].toInt(), 9001);
    EXPECT_EQ(span["lastCard"].toInt(), 10498);
    EXPECT_EQ(db().queryScalar("select hy_sn||' '||hy_bh from jxc_hyxx where hy_name='连锁会员4'"), "200006 9003");
    EXPECT_EQ(ui->unexpected(), 0);
}

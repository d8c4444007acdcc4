#include "statsfixture.h"

#include "ui/blocks/classchooser.h"
#include "ui/blocks/goodsclasstree.h"
#include "ui/statistics/spcgtj.h"
#include "ui/widgets/chart.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QTabWidget>

namespace {

// Classes: 影碟 1001 with its subclass 国产影碟 1001001, and 磁带 1010 with 进口磁带 1010010,
// whose code holds "1001" without beginning with it.
// Goods: GA in 1001, GB in 1001001, GC in 1010010.
class PurchaseStatsTest : public StatsTest {
protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        addClass("1001", "影碟", 2, 1);
        addClass("1001001", "国产影碟", 3, 2);
        addClass("1010", "磁带", 4, 1);
        addClass("1010010", "进口磁带", 5, 4);
        addSupplier("100002", "华纳唱片", "HNCP");
        addSupplier("100003", "索尼音乐", "SYYY");
        addGoods("GA", "红高粱", "HGL", "1001");
        addGoods("GB", "黄土地", "HTD", "1001001");
        addGoods("GC", "老磁带", "LCD", "1010010");
        addCustomer("100002", "影音城", "YYC");
        ledger({"cj", "CJ260301010001", "2026-03-01", "GA", 10, 100, 0, "100002"});
        ledger({"cj", "CJ260305010001", "2026-03-05", "GB", 5, 60, 0, "100003", SecondWh, "李四"});
        ledger({"ct", "CT260310010001", "2026-03-10", "GA", -2, -20, 0, "100002"});
        ledger({"cj", "CJ260315010001", "2026-03-15", "GC", 4, 48, 0, "100002"}); // on the "to" day
        ledger({"cj", "CJ260220010001", "2026-02-20", "GA", 1, 10, 0, "100002"}); // before the period
        ledger({"xs", "XS260302010001", "2026-03-02", "GA", 1, 15, 5, "100002"}); // a sale: not a purchase
    }

    TF_Spcgtj* w = nullptr;
    TFGrid* grid(const char* name) { return w->panel()->grid(name); }
    void show(int page) { w->panel()->viewTabs()->setCurrentIndex(page); }

    // The advanced search answered as a person would.
    void advanced(const std::function<void(QDialog*)>& fill, bool confirm = true)
    {
        ui->onDialog([=](QDialog* d) {
            EXPECT_EQ(d->objectName(), "TF_Spcgtj_Cx");
            fill(d);
            click(d, confirm ? "btnOK" : "btnExit");
            return d->result();
        });
        click(w, "btn_Search1");
    }
};

} // namespace

TEST_F(PurchaseStatsTest, LinesGoodsAndClassesNetOfReturnsWithTheChartOnTheClassRows)
{
    w = open<TF_Spcgtj>("TF_Spcgtj");
    EXPECT_EQ(w->windowTitle(), "商品采购统计");
    EXPECT_EQ(w->panel()->period(), (DateRange{QDate(2026, 3, 1), QDate(2026, 3, 15)}));
    EXPECT_EQ(child<QLineEdit>(w, "tsplb")->text(), "所有类别");
    EXPECT_EQ(w->panel()->viewTabs()->currentIndex(), TF_Spcgtj::Lines);

    // Lines: receipts and returns of the period, newest first, the "to" day included.
    EXPECT_EQ(column(grid("cxGrid1"), "gl_djh"),
              (QStringList{"CJ260315010001", "CT260310010001", "CJ260305010001", "CJ260301010001"}));
    EXPECT_EQ(grid("cxGrid1")->footerText("gl_kdrq"), "4");
    EXPECT_EQ(grid("cxGrid1")->footerText("gl_sl"), "17");
    EXPECT_EQ(grid("cxGrid1")->footerText("gl_zje"), "￥188.00");

    // Goods: the return lowers its goods.
    show(TF_Spcgtj::Goods);
    EXPECT_EQ(rows(grid("cxGrid2"), {"g_sn", "gname", "sl", "zje", "ghsname"}),
              (QStringList{"GA|红高粱|8|80|华纳唱片", "GB|黄土地|5|60|索尼音乐", "GC|老磁带|4|48|华纳唱片"}));
    EXPECT_EQ(grid("cxGrid2")->footerText("gname"), "3");

    // Classes: one row per class code, a subclass on its own row; the chart draws them.
    show(TF_Spcgtj::Classes);
    EXPECT_EQ(rows(grid("cxGrid3"), {"gcname", "sl", "zje"}),
              (QStringList{"影碟|8|80", "国产影碟|5|60", "进口磁带|4|48"}));
    show(TF_Spcgtj::Chart);
    TFChart* c = w->chartPage()->chart();
    EXPECT_EQ(c->title(), "分类采购额(2026-03-01至2026-03-15)");
    EXPECT_EQ(c->axisTitle(), "采购额(元)");
    EXPECT_EQ(c->labels(), (QStringList{"影碟", "国产影碟", "进口磁带"}));
    EXPECT_EQ(c->values(), (QList<double>{80, 60, 48}));
    EXPECT_EQ(c->kind(), ChartKind::Bar);
    child<QRadioButton>(w, "rBzt")->click();
    EXPECT_EQ(c->kind(), ChartKind::Pie);
    EXPECT_EQ(c->values(), (QList<double>{80, 60, 48}));

    // Neither print nor export does anything on the chart page.
    click(w, "btn_Export");
    click(w, "btn_Prin");
    EXPECT_TRUE(ui->shown().isEmpty());

    // A class takes its subclasses, but not a class whose code only holds its code.
    show(TF_Spcgtj::Lines);
    w->classChooser()->tree()->selectClassCode("1001");
    w->classChooser()->choose();
    EXPECT_EQ(child<QLineEdit>(w, "tsplb")->text(), "影碟");
    EXPECT_EQ(column(grid("cxGrid1"), "g_sn"), (QStringList{"GA", "GB", "GA"}));
    show(TF_Spcgtj::Classes);
    EXPECT_EQ(column(grid("cxGrid3"), "gcname"), (QStringList{"影碟", "国产影碟"}));

    // The name box filters lines and goods (number, short code or name) but not the classes.
    w->classChooser()->reset();
    w->panel()->setKey("htd");
    w->btnSearch1Click();
    EXPECT_EQ(grid("cxGrid3")->rowCount(), 3);
    show(TF_Spcgtj::Goods);
    EXPECT_EQ(column(grid("cxGrid2"), "g_sn"), QStringList{"GB"});
    w->reject();
}

TEST_F(PurchaseStatsTest, AdvancedSearchShapesOneStatisticOfLinesOrGoods)
{
    w = open<TF_Spcgtj>("TF_Spcgtj");

    // Returns only: negative sums.
    advanced([](QDialog* d) { child<QComboBox>(d, "comDj")->setCurrentText("退货单"); });
    EXPECT_EQ(column(grid("cxGrid1"), "gl_djh"), QStringList{"CT260310010001"});
    EXPECT_EQ(grid("cxGrid1")->footerText("gl_zje"), "-￥20.00");
    // Gone after that one statistic: the next page shows the whole period.
    show(TF_Spcgtj::Goods);
    EXPECT_EQ(grid("cxGrid2")->rowCount(), 3);

    // Warehouse and handler on the goods page.
    advanced([](QDialog* d) {
        // The kind keeps its last choice.
        EXPECT_EQ(child<QComboBox>(d, "comDj")->currentText(), "退货单");
        child<QComboBox>(d, "comDj")->setCurrentText("所有单据");
        child<QComboBox>(d, "comCk")->setCurrentText("二号仓");
        child<QComboBox>(d, "comUser")->setCurrentText("李四");
    });
    EXPECT_EQ(rows(grid("cxGrid2"), {"g_sn", "sl"}), QStringList{"GB|5"});
    w->btnSearch1Click();
    EXPECT_EQ(grid("cxGrid2")->rowCount(), 3);

    // A supplier picked in the dialog counts by its code, whatever is typed afterwards; the
    // typed text counts only without a pick.
    advanced([](QDialog* d) {
        type(d, "tGhs", "hncp");
        QTest::keyClick(d, Qt::Key_F5); // takes the supplier from the panel
        EXPECT_EQ(HandoffKey, "100002");
        child<QLineEdit>(d, "tGhs")->setText("索尼");
    });
    EXPECT_EQ(column(grid("cxGrid2"), "g_sn"), (QStringList{"GA", "GC"}));
    advanced([](QDialog* d) { child<QLineEdit>(d, "tGhs")->setText("索尼"); });
    EXPECT_EQ(column(grid("cxGrid2"), "g_sn"), QStringList{"GB"});

    // Picked, then left with Esc: no statistic now, the next one is limited once.
    advanced(
        [](QDialog* d) {
            type(d, "tGhs", "SYYY");
            QTest::keyClick(d, Qt::Key_F5);
        },
        false);
    EXPECT_EQ(HandoffKey, "100003");
    EXPECT_EQ(grid("cxGrid2")->rowCount(), 1); // still the typed-text result
    show(TF_Spcgtj::Lines);
    EXPECT_EQ(column(grid("cxGrid1"), "g_sn"), QStringList{"GB"});
    EXPECT_EQ(HandoffKey, "");
    w->btnSearch1Click();
    EXPECT_EQ(grid("cxGrid1")->rowCount(), 4);

    // The class view ignores the advanced filters, and the dialog is not offered there.
    show(TF_Spcgtj::Classes);
    click(w, "btn_Search1");
    EXPECT_EQ(ui->unexpected(), 0);
    EXPECT_EQ(grid("cxGrid3")->rowCount(), 3);
    w->reject();
}

TEST_F(PurchaseStatsTest, PrintsAndExportsThePageShown)
{
    w = open<TF_Spcgtj>("TF_Spcgtj");
    // "查看单据" previews the line's document, on the lines page only.
    ui->onDialog([](QDialog*) { return 0; });
    click(w, "btn_ChaKan");
    EXPECT_EQ(ui->texts("dialog").size(), 1);
    show(TF_Spcgtj::Goods);
    click(w, "btn_ChaKan");
    EXPECT_EQ(ui->texts("dialog").size(), 1);
    show(TF_Spcgtj::Lines);

    TFReport lines = w->panel()->listReport(0);
    EXPECT_TRUE(lines.landscape());
    EXPECT_EQ(lines.variables().value("title").toString(), "商品采购统计");
    EXPECT_EQ(lines.variables().value("date1").toString(), "2026-03-01");
    EXPECT_EQ(lines.variables().value("date2").toString(), "2026-03-15");
    EXPECT_EQ(lines.variables().value("summary").toStringList(),
              (QStringList{"记录数：4", "数量合计：17", "金额合计：￥188.00"}));
    EXPECT_TRUE(lines.html().contains("采购日期："));

    show(TF_Spcgtj::Goods);
    TFReport goods = w->panel()->listReport(0);
    EXPECT_EQ(goods.variables().value("title").toString(), "商品采购汇总表");
    EXPECT_EQ(goods.variables().value("summary").toStringList(),
              (QStringList{"共3条记录", "总数量：17", "总金额：￥188.00"}));
    show(TF_Spcgtj::Classes);
    EXPECT_EQ(w->panel()->listReport(0).variables().value("title").toString(), "商品采购分类汇总表");

    // Export of the page shown.
    const QString file = QDir(program().dir()).filePath("classes.xlsx");
    show(TF_Spcgtj::Goods);
    ui->chooseFile(file);
    click(w, "btn_Export");
    EXPECT_TRUE(QFile::exists(file)) << ui->shown().size() << ui->lastText().toStdString();
    EXPECT_EQ(ui->unexpected(), 0);

    // An empty period still prints.
    w->panel()->setPeriod({QDate(2025, 1, 1), QDate(2025, 1, 31)});
    w->btnSearch1Click();
    EXPECT_EQ(grid("cxGrid2")->rowCount(), 0);
    ui->onDialog([](QDialog*) { return 0; });
    click(w, "btn_Prin");
    EXPECT_EQ(ui->texts("dialog").size(), 2);

    // Closing closes the window's queries.
    w->reject();
    EXPECT_FALSE(F_DataModule->query("Q_GHZ").isActive());
    EXPECT_FALSE(F_DataModule->query("Q_GList10").isActive());
}

#include "statsfixture.h"

#include "ui/blocks/classchooser.h"
#include "ui/blocks/goodsclasstree.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/statistics/spxstj.h"
#include "ui/widgets/chart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// One goods (GA) bought from 华纳 and later from 索尼 (索尼 recorded on the goods), sold and
// partly returned by 影音城, and sold at the till on the evening of the period's last day;
// GB and GC supplied by 华纳; 闲置供货商 with nothing at all; two warehouses and handlers.
class SalesStatsTest : public StatsTest {
protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        addClass("1001", "影碟", 2, 1);
        addClass("1001001", "国产影碟", 3, 2);
        addClass("1010", "磁带", 4, 1);
        addClass("1010010", "进口磁带", 5, 4);
        addSupplier("100002", "华纳唱片", "HNCP", "省会地区", "A级供货商");
        addSupplier("100003", "索尼音乐", "SYYY", "地市区域", "B级供货商");
        addSupplier("100004", "闲置供货商", "XZ");
        addCustomer("100002", "影音城", "YYC", "省会地区", "A级客户");
        addCustomer("100003", "书店", "SD", "其他区域", "B级客户");
        addGoods("GA", "红高粱", "HGL", "1001", "100003");
        addGoods("GB", "黄土地", "HTD", "1001001", "100002");
        addGoods("GC", "老磁带", "LCD", "1010010", "100002");
        ledger({"cj", "CJ260301010001", "2026-03-01", "GA", 10, 80, 0, "100002"});
        ledger({"cj", "CJ260305010001", "2026-03-05", "GA", 5, 40, 0, "100003"});
        ledger({"cj", "CJ260302010001", "2026-03-02", "GB", 4, 20, 0, "100002"});
        ledger({"xs", "XS260303010001", "2026-03-03", "GA", 4, 60, 20, "100002"});
        ledger({"xt", "XT260306010001", "2026-03-06", "GA", -1, -15, -5, "100002"});
        ledger({"xs", "XS260304010001", "2026-03-04", "GB", 2, 30, 20, "100003", SecondWh, "李四"});
        ledger({"xs", "XS260307010001", "2026-03-07", "GC", 3, 30, 9, "100003"});
        ledger({"xs", "XS260315990001", "2026-03-15 19:30:00", "GA", 1, 15, 5, "100001"}); // the till
        ledger({"xs", "XS260210010001", "2026-02-10", "GA", 1, 15, 5, "100002"});          // before
    }

    TF_Spxstj* w = nullptr;
    TFGrid* grid(int page, const QString& name) { return w->panel(page)->grid(name); }
    void inner(int view) { w->panel(TF_Spxstj::GoodsPage)->viewTabs()->setCurrentIndex(view); }
    void page(int p) { w->pages()->setCurrentIndex(p); }
    void filter(const std::function<void(QDialog*)>& fill)
    {
        ui->onDialog([=](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "过滤");
            fill(d);
            click(d, "btnOK");
            return d->result();
        });
        click(w, "btn_Search1");
    }
};

} // namespace

TEST_F(SalesStatsTest, GoodsPageNetOfReturnsWithRealMarginsAndTheTillOnTheLastDay)
{
    w = open<TF_Spxstj>("TF_Spxstj");
    EXPECT_EQ(w->windowTitle(), "商品销售统计");
    EXPECT_EQ(w->panel(0)->period(), (DateRange{QDate(2026, 3, 1), QDate(2026, 3, 15)}));
    EXPECT_EQ(child<QComboBox>(w, "comCk")->currentText(), "所有仓库");

    // Lines newest first: the till's sale of the evening of the last day is inside.
    EXPECT_EQ(column(grid(0, "cxGrid1"), "gl_djh"),
              (QStringList{"XS260315990001", "XS260307010001", "XT260306010001", "XS260304010001", "XS260303010001"}));
    EXPECT_EQ(grid(0, "cxGrid1")->footerText("gl_djh"), "合计：5");
    EXPECT_EQ(grid(0, "cxGrid1")->footerText("gl_zje"), "￥120.00");

    // One row per goods, net of the return, the goods' own (latest) supplier, margins in
    // real arithmetic (20 x 100 / 30 is 66.67, not 66).
    inner(TF_Spxstj::Goods);
    EXPECT_EQ(rows(grid(0, "cxGrid2"), {"g_sn", "ghsname", "sl", "zje", "lr", "lrl"}),
              (QStringList{"GA|索尼音乐|4|60|20|33.33", "GB|华纳唱片|2|30|20|66.67", "GC|华纳唱片|3|30|9|30"}));
    inner(TF_Spxstj::Classes);
    EXPECT_EQ(rows(grid(0, "cxGrid3"), {"gcname", "sl", "zje", "lrl"}),
              (QStringList{"影碟|4|60|33.33", "国产影碟|2|30|66.67", "进口磁带|3|30|30"}));
    inner(TF_Spxstj::Chart);
    TFChart* c = w->classChart()->chart();
    EXPECT_EQ(c->title(), "分类销售额(2026-03-01至2026-03-15) 统计仓库：所有仓库");
    EXPECT_EQ(c->labels(), (QStringList{"影碟", "国产影碟", "进口磁带"}));
    EXPECT_EQ(c->values(), (QList<double>{60, 30, 30}));

    // A class takes its subclass, not the class whose code only holds its code.
    inner(TF_Spxstj::Goods);
    w->classChooser()->tree()->selectClassCode("1001");
    w->classChooser()->choose();
    EXPECT_EQ(column(grid(0, "cxGrid2"), "g_sn"), (QStringList{"GA", "GB"}));
    w->reject();
}

TEST_F(SalesStatsTest, WarehouseDocumentKindAndHandlerFiltersAreKeptUntilConfirmedAgain)
{
    w = open<TF_Spxstj>("TF_Spxstj");
    // The page's own warehouse combo compares the name.
    child<QComboBox>(w, "comCk")->setCurrentText("二号仓");
    EXPECT_EQ(column(grid(0, "cxGrid1"), "gl_djh"), QStringList{"XS260304010001"});
    child<QComboBox>(w, "comCk")->setCurrentText("所有仓库");
    EXPECT_EQ(grid(0, "cxGrid1")->rowCount(), 5);

    filter([](QDialog* d) { child<QComboBox>(d, "comDj")->setCurrentText("退货单"); });
    EXPECT_EQ(column(grid(0, "cxGrid1"), "gl_djh"), QStringList{"XT260306010001"});
    // Kept for the next statistics, other inner pages and another showing of the window.
    inner(TF_Spxstj::Goods);
    EXPECT_EQ(rows(grid(0, "cxGrid2"), {"g_sn", "sl", "zje"}), QStringList{"GA|-1|-15"});
    w->reject();
    w = open<TF_Spxstj>("TF_Spxstj");
    EXPECT_EQ(grid(0, "cxGrid1")->rowCount(), 1);

    filter([](QDialog* d) {
        // The kind keeps its last choice in the dialog.
        EXPECT_EQ(child<QComboBox>(d, "comDj")->currentText(), "退货单");
        child<QComboBox>(d, "comDj")->setCurrentText("所有单据");
        child<QComboBox>(d, "comUser")->setCurrentText("李四");
        child<QComboBox>(d, "comCk")->setCurrentText("二号仓");
    });
    EXPECT_EQ(column(grid(0, "cxGrid1"), "gl_djh"), QStringList{"XS260304010001"});
    EXPECT_EQ(child<QComboBox>(w, "comCk")->currentText(), "二号仓");
    filter([](QDialog* d) { child<QComboBox>(d, "comCk")->setCurrentText("所有仓库"); });
    EXPECT_EQ(grid(0, "cxGrid1")->rowCount(), 5);

    // A customer picked in the dialog restricts the page.
    filter([](QDialog* d) {
        type(d, "tKh", "yyc");
        QTest::keyClick(d, Qt::Key_F5);
    });
    EXPECT_EQ(HandoffCustomer, "100002");
    EXPECT_EQ(column(grid(0, "cxGrid1"), "gl_djh"), (QStringList{"XT260306010001", "XS260303010001"}));
    EXPECT_EQ(ui->unexpected(), 0);
    w->reject();
}

TEST_F(SalesStatsTest, SupplierPageListsEverySupplierWithSellThrough)
{
    w = open<TF_Spxstj>("TF_Spxstj");
    page(TF_Spxstj::SupplierPage);
    EXPECT_EQ(child<QLineEdit>(w, "tghs")->text(), "全部供货商");
    TFGrid* g = grid(1, "cxGrid21");
    // Purchases by each purchase document's supplier; sales by the goods' supplier now.
    EXPECT_EQ(rows(g, {"ghs_sn", "jhsl", "jhje", "xssl", "xsje", "xslr", "xswcl", "lrl"}),
              (QStringList{"100001|0|0|0|0|0|0|0", "100002|14|100|5|60|29|35.71|48.33",
                           "100003|5|40|4|60|20|80|33.33", "100004|0|0|0|0|0|0|0"}));
    EXPECT_EQ(g->footerText("ghs_name"), "供货商数：4");
    // The lines of the supplier of the current row below.
    g->setCurrentRow(1);
    EXPECT_EQ(shownText(w, "ghsname"), "华纳唱片");
    EXPECT_EQ(column(grid(1, "cxGrid22"), "gl_djh"), (QStringList{"XS260307010001", "XS260304010001"}));

    // One supplier from the picker.
    type(w, "tghs", "syyy");
    EXPECT_TRUE(w->supplierPicker()->isVisible());
    click(w->supplierPicker(), "btnGhsOk");
    EXPECT_EQ(HandoffKey, "100003");
    EXPECT_EQ(column(g, "ghs_sn"), QStringList{"100003"});
    // The tick box means every supplier again.
    click(w, "btnGhs");
    w->supplierPicker()->allBox()->setChecked(true);
    EXPECT_EQ(child<QLineEdit>(w, "tghs")->text(), "全部供货商");
    EXPECT_EQ(g->rowCount(), 4);

    // The zone and type dialog applies however it was closed.
    ui->onDialog([](QDialog* d) {
        child<QComboBox>(d, "comDq")->setCurrentText("省会地区");
        click(d, "btnExit");
        return d->result();
    });
    click(w, "btnGjcx");
    EXPECT_EQ(column(g, "ghs_sn"), QStringList{"100002"});
    EXPECT_EQ(ui->unexpected(), 0);
    w->reject();
}

TEST_F(SalesStatsTest, CustomerPageRestrictsTheFirstPageAndDrawsAPiePerGoods)
{
    w = open<TF_Spxstj>("TF_Spxstj");
    page(TF_Spxstj::CustomerPage);
    TFGrid* g = grid(2, "cxGrid31");
    EXPECT_EQ(rows(g, {"ghs_sn", "khname", "xssl", "xsje", "xslr"}),
              (QStringList{"100001|普通客户|1|15|5", "100002|影音城|3|45|15", "100003|书店|5|60|29"}));
    g->setCurrentRow(2);
    EXPECT_EQ(shownText(w, "khxssp"), "书店");
    EXPECT_EQ(column(w->customerLines(), "gl_djh"), (QStringList{"XS260307010001", "XS260304010001"}));
    child<QRadioButton>(w, "rHzb")->click();
    EXPECT_EQ(rows(w->customerGoods(), {"g_sn", "ghsname", "xssl", "xsje"}),
              (QStringList{"GB|华纳唱片|2|30", "GC|华纳唱片|3|30"}));
    // The pie: one point per goods of the chosen measure.
    child<QRadioButton>(w, "rTjt")->click();
    TFChart* c = w->customerChart()->chart();
    EXPECT_EQ(c->kind(), ChartKind::Pie);
    EXPECT_TRUE(c->legendShown());
    EXPECT_EQ(c->labels(), (QStringList{"黄土地", "老磁带"}));
    EXPECT_EQ(c->values(), (QList<double>{30, 30}));
    w->customerChart()->setMeasureIndex(1);
    EXPECT_EQ(c->values(), (QList<double>{2, 3}));

    // A customer chosen here restricts the first page's next statistic.
    type(w, "tkh", "影音");
    click(w->customerPicker(), "btnKhOk");
    EXPECT_EQ(HandoffCustomer, "100002");
    EXPECT_EQ(g->rowCount(), 1);
    page(TF_Spxstj::GoodsPage);
    w->btnSearch1Click();
    EXPECT_EQ(column(grid(0, "cxGrid1"), "gl_djh"), (QStringList{"XT260306010001", "XS260303010001"}));
    w->reject();
    // Until the window is shown again.
    w = open<TF_Spxstj>("TF_Spxstj");
    EXPECT_EQ(grid(0, "cxGrid1")->rowCount(), 5);
    w->reject();
}

TEST_F(SalesStatsTest, PrintsAndExportsEachPage)
{
    w = open<TF_Spxstj>("TF_Spxstj");
    // "查看单据" previews the sale or return of the line, not from the class list.
    ui->onDialog([](QDialog*) { return 0; });
    click(w, "btn_ChaKan1");
    EXPECT_EQ(ui->texts("dialog").size(), 1);
    inner(TF_Spxstj::Classes);
    click(w, "btn_ChaKan1");
    EXPECT_EQ(ui->texts("dialog").size(), 1);
    inner(TF_Spxstj::Lines);

    TFReport lines = w->panel(0)->listReport(0);
    EXPECT_TRUE(lines.landscape());
    EXPECT_EQ(lines.variables().value("title").toString(), "销售统计报表");
    EXPECT_EQ(lines.variables().value("ckName").toString(), "所有仓库");
    EXPECT_EQ(lines.variables().value("summary").toStringList(),
              (QStringList{"共5条记录", "总数量：9", "总销售额：￥120.00", "总利润：￥49.00"}));
    EXPECT_EQ(lines.rows().value(0).value("cells").toList().value(0).toMap().value("text").toString(), "1");
    page(TF_Spxstj::SupplierPage);
    EXPECT_EQ(w->panel(1)->listReport(0).variables().value("title").toString(), "供货商商品销售利润统计报表");
    page(TF_Spxstj::CustomerPage);
    TFReport customers = w->panel(2)->listReport(0);
    EXPECT_EQ(customers.variables().value("summary").toStringList(),
              (QStringList{"共3条记录", "总销售额：￥120.00", "总销售利润：￥49.00"}));
    const QString file = QDir(program().dir()).filePath("customers.xlsx");
    ui->chooseFile(file);
    click(w, "btn_Export3");
    EXPECT_TRUE(QFile::exists(file));
    w->reject();
}

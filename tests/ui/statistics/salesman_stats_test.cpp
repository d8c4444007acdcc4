#include "statsfixture.h"

#include "ui/statistics/ywycgtj.h"
#include "ui/statistics/ywyxstj.h"
#include "ui/widgets/chart.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Salesmen 张三 (100002, commission 5%), 李四 (100003) and 王五 (100004,
// nothing done); the seeded employee 100001 has no name.
class SalesmanStatsTest : public StatsTest {
protected:
    void SetUp() override
    {
        StatsTest::SetUp();
        db().execSql("update jxc_user set u_tc=5 where u_sn='100002'");
        db().execSql("insert into jxc_user "
                     "(u_sn,u_name,u_tc,u_cgpl,u_xspl,u_cg,u_xs,u_kc) values "
                     "('100004','王五',2,0,0,-1,-1,-1)");
        addClass("1001", "影碟", 2, 1);
        addSupplier("100002", "华纳唱片", "HNCP");
        addCustomer("100002", "影音城", "YYC");
        addCustomer("100003", "唱片行", "CPH");
        addGoods("10000001", "红高粱", "HGL", "1001");
    }

    // Purchases: a receipt by 张三, a purchase return by 李四, and 张三's payment
    // rows: an opening payable (-30), a prepayment left (50) and one fully
    // allocated (0).
    void purchases()
    {
        db().execSql("insert into jxc_jhd "
                     "(j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name) values "
                     "('CJ1','100002',?,'2026-03-02',100,100,'100002','admin')",
                     {MainWh});
        db().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_sl,jh_dj,jh_zje) values "
                     "('CJ1','10000001',10,10,100)");
        db().execSql("insert into jxc_thd "
                     "(gl_djh,ghs_sn,ck_sn,th_thrq,th_yfje,th_sfje,u_sn,a_name) values "
                     "('CT1','100002',?,'2026-03-03',-20,-20,'100003','admin')",
                     {MainWh});
        db().execSql("insert into jxc_thsp (gl_djh,g_sn,th_sl,th_dj,th_zje) values "
                     "('CT1','10000001',2,10,20)");
        db().execSql("insert into jxc_ghsfk "
                     "(gf_sn,ghs_sn,gf_fkrq,gf_fkje,gf_fkfs,u_sn,a_name) values "
                     "('GF1','100002','2026-03-04',-30,'期初应付','100002','admin'),"
                     "('GF2','100002','2026-03-05',50,'现金','100002','admin'),"
                     "('GF3','100002','2026-03-06',0,'现金','100002','admin')");
        ledger({"cj", "CJ1", "2026-03-02", "10000001", 10, 100, 0, "100002"});
        ledger({"ct", "CT1", "2026-03-03", "10000001", -2, -20, 0, "100002", MainWh, "李四"});
    }

    // Sales: 张三's sale with a discount of 10 and a customer return in the
    // second warehouse, 李四's till sale at 18:30 on the last day; receipts of
    // 200 (unallocated, 张三) and 0 (李四).
    void sales()
    {
        db().execSql("insert into jxc_lsxsd "
                     "(gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_yhje,ls_sfje,u_sn,a_name) "
                     "values "
                     "('XS1','100002',?,'2026-03-05',90,10,90,'100002','admin'),"
                     "('XS2','100003',?,'2026-03-15 18:30:00',30,0,30,'100003','admin')",
                     {MainWh, MainWh});
        db().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_dj,ls_zje,ls_dzl) values "
                     "('XS1','10000001',2,50,100,1),('XS2','10000001',1,30,30,1)");
        db().execSql("insert into jxc_xsthd "
                     "(gl_djh,kh_sn,ck_sn,th_xsrq,th_yfje,th_sfje,u_sn,a_name) values "
                     "('XT1','100002',?,'2026-03-06',-50,-50,'100002','admin')",
                     {SecondWh});
        db().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_sl,th_dj,th_zje) "
                     "values ('XT1','10000001',1,50,50)");
        db().execSql("insert into jxc_khfk "
                     "(kf_sn,kh_sn,kf_fkrq,kf_fkje,kf_fkfs,u_sn,a_name) values "
                     "('KF1','100002','2026-03-07',200,'现金','100002','admin'),"
                     "('KF2','100003','2026-03-08',0,'现金','100003','admin')");
        ledger({"xs", "XS1", "2026-03-05", "10000001", 2, 100, 80, "100002"});
        ledger({"xt", "XT1", "2026-03-06", "10000001", -1, -50, -40, "100002", SecondWh});
        ledger({"xs", "XS2", "2026-03-15 18:30:00", "10000001", 1, 30, 20, "100003", MainWh, "李四"});
    }

    template <class T> T* reopen(const QString& name)
    {
        auto* w = WindowRegistry::instance().get<T>(name);
        w->hide();
        return open<T>(name);
    }

    // The advanced search answered as a person would.
    void advanced(QWidget* w, const QString& dialog, const QStringList& choices, const QString& button = "btn_Search1")
    {
        ui->onDialog([=](QDialog* d) {
            EXPECT_EQ(d->objectName(), dialog);
            for (int i = 0; i + 1 < choices.size(); i += 2) {
                auto* c = d->findChild<QComboBox*>(choices.at(i));
                c->setCurrentIndex(c->findText(choices.at(i + 1)));
            }
            click(d, "btnOK");
            return d->result();
        });
        click(w, button);
    }
};

TEST_F(SalesmanStatsTest, PurchaseDocumentsPaymentsAndTheTwoSalesmanFilters)
{
    purchases();
    auto* w = open<TF_Ywycgtj>("TF_Ywycgtj");
    TFGrid* docs = w->panel()->grid("cxGrid1");
    // Payment rows by sign, the allocated one absent; a return negative, its
    // lines positive.
    EXPECT_EQ(rows(docs, {"djh", "zflx", "yfje", "sfje", "u_name"}),
              (QStringList {"GF2|现金|0|50|张三", "GF1|期初应付|30|0|张三", "CT1|采购退货|-20|-20|李四",
                            "CJ1|采购进货|100|100|张三"}));
    docs->setCurrentRow(2);
    EXPECT_EQ(shownText(w, "lblDjxx"), "CT1  李四  华纳唱片");
    EXPECT_EQ(rows(w->panel()->grid("cxGrid2"), {"g_sn", "sl", "zje"}), (QStringList {"10000001|2|20"}));
    docs->setCurrentRow(0);
    EXPECT_EQ(w->panel()->grid("cxGrid2")->rowCount(), 0);

    // A warehouse leaves the payments out; "付款单" limits the documents but not
    // the goods lines.
    advanced(w, "TF_Ywycgtj_Cx", {"comCk", "主仓库"});
    EXPECT_EQ(column(docs, "djh"), (QStringList {"CT1", "CJ1"}));
    advanced(w, "TF_Ywycgtj_Cx", {"comCk", "所有仓库", "comDj", "付款单"});
    EXPECT_EQ(column(docs, "djh"), (QStringList {"GF2", "GF1"}));
    w->panel()->viewTabs()->setCurrentIndex(TF_Ywycgtj::Lines);
    EXPECT_EQ(column(w->panel()->grid("cxGrid3"), "gl_djh"), (QStringList {"CJ1", "CT1"}));
    w->panel()->viewTabs()->setCurrentIndex(TF_Ywycgtj::Goods);
    EXPECT_EQ(rows(w->panel()->grid("cxGrid4"), {"g_sn", "sl", "zje"}), (QStringList {"10000001|8|80"}));
    w->panel()->viewTabs()->setCurrentIndex(TF_Ywycgtj::Documents);

    // The dialog's salesman 张三 and the window's 李四 both apply: nothing, until
    // the dialog says "所有业务员" (and the window's combo follows it).
    advanced(w, "TF_Ywycgtj_Cx", {"comDj", "所有单据", "comUser", "张三"});
    EXPECT_EQ(w->salesmanCombo()->currentText(), "张三");
    EXPECT_EQ(column(docs, "djh"), (QStringList {"GF2", "GF1", "CJ1"}));
    w->salesmanCombo()->setCurrentIndex(w->salesmanCombo()->findText("李四"));
    w->btnSearch1Click();
    EXPECT_EQ(docs->rowCount(), 0);
    // Kept across showings.
    w = reopen<TF_Ywycgtj>("TF_Ywycgtj");
    w->salesmanCombo()->setCurrentIndex(w->salesmanCombo()->findText("李四"));
    w->btnSearch1Click();
    EXPECT_EQ(docs->rowCount(), 0);
    advanced(w, "TF_Ywycgtj_Cx", {"comUser", "所有业务员"});
    EXPECT_EQ(w->salesmanCombo()->currentText(), "所有业务员");
    EXPECT_EQ(docs->rowCount(), 4);

    // Opened from the salesman desk: that salesman's documents; a name without an
    // item: none.
    HandoffPartnerKind = "李四";
    w = reopen<TF_Ywycgtj>("TF_Ywycgtj");
    EXPECT_EQ(w->salesmanCombo()->currentText(), "李四");
    EXPECT_EQ(column(docs, "djh"), (QStringList {"CT1"}));
    EXPECT_TRUE(HandoffPartnerKind.isEmpty());
    HandoffPartnerKind = "赵六";
    w = reopen<TF_Ywycgtj>("TF_Ywycgtj");
    EXPECT_EQ(w->salesmanCombo()->currentText(), "");
    EXPECT_EQ(docs->rowCount(), 0);
}

TEST_F(SalesmanStatsTest, SalesDocumentsGoodsAndLines)
{
    sales();
    auto* w = open<TF_Ywyxstj>("TF_Ywyxstj");
    QueryPanel* p = w->panel(TF_Ywyxstj::Detail);
    TFGrid* docs = p->grid("cxGrid1");
    // The till's sale of the last evening inside; the sale's payable before its
    // discount and its margin on it; every receipt, also one of 0.
    EXPECT_EQ(rows(docs, {"djh", "fktype", "yfje", "sfje", "lr", "lrl", "uname"}),
              (QStringList {"XS2|销售付款|30|30|20|66.67|李四", "KF2|现金|0|0|0|0|李四", "KF1|现金|0|200|0|0|张三",
                            "XT1|退货支出|-50|-50|-40|80|张三", "XS1|销售付款|100|90|80|80|张三"}));
    EXPECT_EQ(shownText(w, "lblDjxx"), "XS2  李四  唱片行");
    EXPECT_EQ(rows(p->grid("cxGrid2"), {"g_sn", "sl", "zje"}), (QStringList {"10000001|1|30"}));

    // The warehouse by name leaves the receipts out.
    advanced(w, "TF_Ywyxstj_Cx", {"comCk", "主仓库"});
    EXPECT_EQ(column(docs, "djh"), (QStringList {"XS2", "XS1"}));

    // "销售单" on the goods lines: the sales lines only ("XS" matches the stored
    // "xs").
    p->viewTabs()->setCurrentIndex(TF_Ywyxstj::GoodsLines);
    advanced(w, "TF_Ywyxstj_Cx", {"comCk", "所有仓库", "comDj", "销售单"});
    EXPECT_EQ(column(p->grid("cxGrid5"), "gl_djh"), (QStringList {"XS2", "XS1"}));

    // The goods sold: only the salesman filters them; the goods' ledger lines of
    // every salesman.
    w->salesmanCombo()->setCurrentIndex(w->salesmanCombo()->findText("张三"));
    p->viewTabs()->setCurrentIndex(TF_Ywyxstj::GoodsSold);
    EXPECT_EQ(rows(p->grid("cxGrid3"), {"g_sn", "sl", "zje", "lr"}), (QStringList {"10000001|1|50|40"}));
    EXPECT_EQ(column(p->grid("cxGrid4"), "gl_djh"), (QStringList {"XS1", "XS2", "XT1"}));

    // The document list grouped by salesman.
    p->viewTabs()->setCurrentIndex(TF_Ywyxstj::Documents);
    w->salesmanCombo()->setCurrentIndex(0);
    advanced(w, "TF_Ywyxstj_Cx", {"comDj", "所有单据"});
    const TFReport rep = w->documentsReport();
    EXPECT_EQ(rep.variables().value("title").toString(), "所有员工销售明细单据表");
    const QList<QVariantMap> groups = rep.rows("groups");
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(0).value("rows").toList().size() + groups.at(1).value("rows").toList().size(), 5);

    // Opened from the salesman desk for 李四: his documents first.
    HandoffPartnerKind = "李四";
    w = reopen<TF_Ywyxstj>("TF_Ywyxstj");
    EXPECT_EQ(column(docs, "djh"), (QStringList {"XS2", "KF2"}));
    EXPECT_TRUE(HandoffPartnerKind.isEmpty());
}

TEST_F(SalesmanStatsTest, PerformanceAndCommission)
{
    sales();
    auto* w = open<TF_Ywyxstj>("TF_Ywyxstj");
    w->pages()->setCurrentIndex(TF_Ywyxstj::Performance);
    QueryPanel* p = w->panel(TF_Ywyxstj::Performance);
    EXPECT_EQ(w->performanceCombo()->currentText(), "所有员工");
    // The return positive; the unallocated receipt collected and paid commission
    // on (240 x 5%); the idle employee with zeros; the nameless seed absent.
    TFGrid* g = p->grid("cxGrid6");
    EXPECT_EQ(rows(g, {"u_name", "yfje", "thje", "sfje", "hjje", "wfje", "tcje"}),
              (QStringList {"张三|90|50|240|40|-200|12", "李四|30|0|30|30|0|0", "王五|0|0|0|0|0|0"}));
    EXPECT_EQ(shownText(w, "lblYwy"), "张三");
    EXPECT_EQ(rows(p->grid("cxGrid7"), {"kh_name", "hjje", "sfje", "wfje"}), (QStringList {"影音城|40|40|0"}));

    // One salesman.
    w->performanceCombo()->setCurrentIndex(w->performanceCombo()->findText("李四"));
    w->btnSearch2Click();
    EXPECT_EQ(column(g, "u_name"), (QStringList {"李四"}));

    // The chart: his sales per salesman; switching re-runs the statistic.
    w->performanceCombo()->setCurrentIndex(0);
    child<QRadioButton>(w, "rTx")->click();
    TFChart* c = w->chartPage()->chart();
    EXPECT_EQ(c->labels(), (QStringList {"张三", "李四", "王五"}));
    EXPECT_EQ(c->values(), (QList<double> {90, 30, 0}));
    EXPECT_EQ(c->title(), "员工销售额分析");

    // F2 runs the statistic of the page shown.
    child<QRadioButton>(w, "rBg")->click();
    db().execSql("update jxc_user set u_name='王五五' where u_sn='100004'");
    QTest::keyClick(w, Qt::Key_F2);
    EXPECT_EQ(column(g, "u_name"), (QStringList {"张三", "李四", "王五五"}));
    TFReport rep = p->listReport(0);
    EXPECT_EQ(rep.variables().value("title").toString(), "业务员业绩统计");
}

TEST_F(SalesmanStatsTest, ThePerformanceListPrintsTheGridsGroupHeadingsUnderItsPageCaption)
{
    sales();
    auto* w = open<TF_Ywyxstj>("TF_Ywyxstj");
    w->pages()->setCurrentIndex(TF_Ywyxstj::Performance);
    // The table and the chart are the displays of one page "业绩列表".
    auto* inner = child<QTabWidget>(w, "cxPage3");
    ASSERT_EQ(inner->count(), 1);
    EXPECT_EQ(inner->tabText(0), "业绩列表");
    EXPECT_EQ(inner->widget(0)->objectName(), "cxTab31");
    EXPECT_TRUE(inner->widget(0)->isAncestorOf(w->panel(TF_Ywyxstj::Performance)->grid("cxGrid6")));

    // The print: the group headings over their columns, as the grid shows them.
    const TFReport rep = w->panel(TF_Ywyxstj::Performance)->listReport(0);
    QStringList bands;
    for (const QVariant& b : rep.variables().value("bandCells").toList())
        bands << b.toMap().value("caption").toString() + "/" + b.toMap().value("span").toString();
    EXPECT_EQ(bands, (QStringList{" /1", "销售商品往来金额/3", "结账金额/2", "员工提成/2"}));
    QStringList captions;
    for (const QVariant& c : rep.variables().value("columns").toList())
        captions << c.toMap().value("caption").toString();
    EXPECT_EQ(captions, (QStringList{"业务员名称", "销售金额", "退货金额", "合计金额", "已收回金额", "未收回金额",
                                     "提成比例", "提成金额"}));
    EXPECT_EQ(rep.variables().value("title").toString(), "业务员业绩统计");
}

} // namespace

#include "ui/purchasing/cgth_query.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/trade/docqueries.h"
#include "ui/purchasing/cgth.h"
#include "ui/purchasing/cgth_zdth.h"
#include "ui/widgets/windowregistry.h"
#include "ui/trade/docqueryviews.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace {

using namespace querycols;

QueryViewSpec documentsView(PurchaseReturnQuery* q)
{
    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("单据表"), QStringLiteral("rDjb"), QStringLiteral("RzPanel_Djb"));
    QueryGridSpec& m = v.main;
    m.objectName = QStringLiteral("cxGridThd");
    m.queryName = QStringLiteral("Q_Thd");
    m.columns = {text("gl_djh", "单据号", 130), text("th_thrq", "开单日期"), text("ghs_name", "供货商名称", 160),
                 text("ck_name", "仓库名称"), money("yfje", "应付金额"), money("sfje", "实付金额"),
                 money("wfje", "欠款金额"), money("yhje", "优惠金额"), text("gtype", "单据类型"),
                 text("u_name", "经办人"), text("a_name", "操作员"), text("th_note", "备注", 160)};
    m.footer = {FooterCell::caption(QStringLiteral("gl_djh"), QStringLiteral("单据合计：")), sum("yfje"), sum("sfje"),
                sum("wfje"), sum("yhje")};
    // The header amounts are stored negative; the list shows them positive, the owed amount
    // as stored.
    m.statement = [](const QueryCriteria& c) {
        SqlConditions w;
        w.add(QStringLiteral("a.ghs_sn=b.ghs_sn and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn"))
            .containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm")},
                         c.keyForms)
            .period(QStringLiteral("a.th_thrq"), c.period);
        addPurchaseSearchFilters(w, c, QStringLiteral("a."));
        return SqlStatement{
            QStringLiteral("select a.*,a.th_yfje-a.th_sfje as wfje,-1*a.th_yfje as yfje,-1*a.th_sfje as sfje,"
                           "b.ghs_name,b.ghs_jm,c.ck_name,d.u_name,'采购退货' as gtype,0 as yhje "
                           "from jxc_thd a,jxc_ghsxx b,jxc_ckxx c,jxc_user d") +
                w.where() + QStringLiteral(" order by a.id desc"),
            w.params()};
    };
    m.menuName = QStringLiteral("PopupMenu_Cx1");
    m.menu = {{QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin1"), [q] { q->btnRPrinClick(); }}};
    m.doubleClick = [q] { q->btn_ChaKanClick(); };

    QueryGridSpec d;
    d.objectName = QStringLiteral("cxGridThsp");
    d.queryName = QStringLiteral("Q_Thsp2");
    d.columns = {text("gl_djh", "单据号", 130), text("g_sn", "商品编号"), text("g_name", "商品名称", 200),
                 text("dw_name", "单位"), money("th_dj", "单价"), quantity("th_sl", "数量"), money("th_zje", "总金额"),
                 text("gg_name", "主演主唱", 140), text("color_name", "导演", 120)};
    d.footer = {FooterCell::caption(QStringLiteral("gl_djh"), QStringLiteral("品种合计")), quantitySum("th_sl"),
                sum("th_zje")};
    d.detail = [](const QueryCriteria&, const TFGrid& master, int row) {
        return documentLinesStatement(QStringLiteral("jxc_thsp"), QStringLiteral("gl_djh"),
                                      master.value(row, QStringLiteral("gl_djh")).toString());
    };
    d.caption = QStringLiteral("单据的详细信息：");
    d.labelName = QStringLiteral("gname");
    d.label = [](const TFGrid& master, int row) {
        return master.value(row, QStringLiteral("gl_djh")).toString() + QStringLiteral("  ") +
               master.value(row, QStringLiteral("ghs_name")).toString();
    };
    v.detail = d;

    QueryListPrint list = QueryListPrint::list(
        QString(), QStringLiteral("btnPrinThd"), QStringLiteral("采购退货单据表"),
        {text("th_thrq", "日期"), text("ghs_name", "供货商名称"), text("gl_djh", "单据号"), text("gtype", "内容摘要"),
         money("yfje", "应付金额"), money("sfje", "实付金额"), text("u_name", "经办人"), text("a_name", "操作员"),
         text("th_note", "备注")});
    list.summary = {{QStringLiteral("应付金额合计："), QStringLiteral("yfje"), QStringLiteral("元")},
                    {QStringLiteral("实付金额合计："), QStringLiteral("sfje"), QStringLiteral("元")}};
    v.prints = {list};
    return v;
}

QueryViewSpec summaryView(PurchaseReturnQuery* q)
{
    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("汇总表"), QStringLiteral("rHzb"), QStringLiteral("RzPanel_Hzb"));
    QueryGridSpec& m = v.main;
    m.objectName = QStringLiteral("cxGridThHz");
    m.queryName = QStringLiteral("Q_ThGoodsHZ");
    m.columns = goodsSummaryColumns();
    m.footer = goodsSummaryFooter();
    m.statement = [](const QueryCriteria& c) {
        SqlConditions w;
        w.add(QStringLiteral("c.gl_djh=d.gl_djh and d.ghs_sn=e.ghs_sn"))
            .period(QStringLiteral("d.th_thrq"), c.period)
            .containsAny({QStringLiteral("d.gl_djh"), QStringLiteral("e.ghs_name"), QStringLiteral("e.ghs_jm")},
                         c.keyForms);
        addPurchaseSearchFilters(w, c, QStringLiteral("d."));
        return goodsSummaryStatement(QStringLiteral("jxc_thsp c,jxc_thd d,jxc_ghsxx e"), QStringLiteral("c.th_sl"),
                                     QStringLiteral("c.th_zje"), w);
    };
    m.menuName = QStringLiteral("PopupMenu_Cx2");
    m.menu = {{QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin2"), [q] { q->btnRPrinClick(); }}};
    m.doubleClick = [q] { q->btn_ChaKanClick(); };

    // Every return movement of the goods, whatever the period and the key.
    QueryGridSpec d;
    d.objectName = QStringLiteral("cxGridThList");
    d.queryName = QStringLiteral("Q_GoodsListTh");
    d.columns = ledgerMovementColumns("sl", "zje");
    d.footer = ledgerMovementFooter("sl", "zje");
    d.detail = [](const QueryCriteria&, const TFGrid& master, int row) {
        return SqlStatement{QStringLiteral("select *,(-1*gl_sl) as sl,(-1*gl_zje) as zje from jxc_goodslist where "
                                           "gl_flag='ct' and g_sn=? order by id"),
                            {master.value(row, QStringLiteral("g_sn")).toString()}};
    };
    d.caption = QStringLiteral("商品退货明细：");
    d.labelName = QStringLiteral("gname2");
    d.label = [](const TFGrid& master, int row) { return master.value(row, QStringLiteral("g_name")).toString(); };
    d.menuName = QStringLiteral("PopupMenu_Cx3");
    d.menu = {{QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin3"), [q] { q->btnRPrinClick(); }}};
    v.detail = d;

    v.prints = {goodsSummaryPrint(QStringLiteral("btnPrinThHz"), QStringLiteral("商品采购退货汇总表"))};
    return v;
}

QueryViewSpec detailsView(PurchaseReturnQuery* q)
{
    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("明细表"), QStringLiteral("rMxb"), QStringLiteral("RzPanel_Mxb"));
    QueryGridSpec& m = v.main;
    m.objectName = QStringLiteral("cxGridThMx");
    m.queryName = QStringLiteral("Q_ThGoodsList");
    m.columns = ledgerDetailColumns("sl", "zje");
    m.footer = ledgerDetailFooter("sl", "zje");
    m.statement = [](const QueryCriteria& c) {
        SqlConditions w;
        w.add(QStringLiteral("gl_flag='ct'"))
            .containsAny({QStringLiteral("gl_djh"), QStringLiteral("ghs_name")}, c.keyForms)
            .period(QStringLiteral("gl_kdrq"), c.period);
        addPurchaseSearchFilters(w, c);
        return SqlStatement{QStringLiteral("select *,(-1*gl_sl) as sl,(-1*gl_zje) as zje from jxc_goodslist") +
                                w.where() + QStringLiteral(" order by id"),
                            w.params()};
    };
    m.menuName = QStringLiteral("PopupMenu_Cx4");
    m.menu = {{QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin4"), [q] { q->btnRPrinClick(); }}};

    QueryListPrint list = QueryListPrint::list(
        QString(), QStringLiteral("btnPrinThMx"), QStringLiteral("商品采购退货明细表"),
        {text("gl_kdrq", "开单日期"), text("gl_djh", "进货单号"), text("g_name", "商品名称"), money("gl_dj", "单价"),
         quantity("sl", "数量"), money("zje", "总金额"), text("dw_name", "单位"), text("gg_name", "主演主唱"),
         text("color_name", "导演")});
    list.rowSums = {QStringLiteral("sl"), QStringLiteral("zje")};
    list.countLine = true;
    v.prints = {list};
    return v;
}

} // namespace

PurchaseReturnQuery::PurchaseReturnQuery(QWidget* parent)
    : DocQueryPage(parent)
{
    setObjectName(QStringLiteral("PurchaseReturnQuery"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    panel_ = new QueryPanel(this);
    lay->addWidget(panel_);
    QueryPanelSpec s;
    s.keyLabel = QStringLiteral("供货商/单据号：");
    s.views = {documentsView(this), summaryView(this), detailsView(this)};
    s.buttons = {QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan"), [this] { btn_ChaKanClick(); }),
                 QueryButton::custom(QStringLiteral("高级查询"), QStringLiteral("btn_Search"), [this] { btn_SearchClick(); }),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { Q_EMIT closeRequested(); })};
    panel_->build(s);
    connect(panel_, &QueryPanel::searched, this, [this] { stale_ = false; });
}

void PurchaseReturnQuery::resetQuery()
{
    panel_->clearFilters();
    panel_->setCurrentView(Documents, false);
    panel_->setPeriod(defaultQueryRange());
    stale_ = true;
    if (isVisible())
        runSearch();
}

void PurchaseReturnQuery::runSearch()
{
    panel_->search();
}

void PurchaseReturnQuery::showEvent(QShowEvent* event)
{
    DocQueryPage::showEvent(event);
    if (stale_)
        runSearch();
}

void PurchaseReturnQuery::closeQueries()
{
    for (const char* name : {"Q_Thd", "Q_Thsp2", "Q_ThGoodsHZ", "Q_GoodsListTh", "Q_ThGoodsList"})
        F_DataModule->query(QString::fromLatin1(name)).close();
    stale_ = true;
}

QString PurchaseReturnQuery::currentReturn() const
{
    const TFGrid* g = panel_->currentView() == Summary ? panel_->detailGrid() : panel_->mainGrid();
    if (!g || g->rowCount() == 0)
        return {};
    return g->currentValue(QStringLiteral("gl_djh")).toString();
}

void PurchaseReturnQuery::btn_ChaKanClick()
{
    const QString number = currentReturn();
    auto* ret = WindowRegistry::instance().get<TF_Cgth>(QStringLiteral("TF_Cgth"));
    if (number.isEmpty() || !ret)
        return;
    runGuarded([&] { ret->savedReturnPrint(number).report().preview(this); }, this);
}

void PurchaseReturnQuery::btn_SearchClick()
{
    HandoffCaller = QStringLiteral("cgth");
    HandoffDocKind.clear();
    runPurchaseAdvancedSearch(panel_);
}

void registerPurchaseReturnQuery()
{
    registerDocQueryPage(QStringLiteral("TF_Cgth"), [](QWidget* window) { return new PurchaseReturnQuery(window); });
}

/*
 * Builds the salesman purchase statistic window: a query panel with one period bar, a salesman
 * combo and three views (documents with their lines, ledger goods lines, goods summary), each
 * running a statement built from filter(). filter() gathers the panel's period, the combo, the
 * supplier in HandoffKey and the values kept from the last confirmed advanced search, so every run
 * reads the window's state at that moment. activate() resets the period and combos, applies a
 * salesman name handed over in HandoffPartnerKind, clears both handoffs and runs the documents
 * view. btn_Search1Click stores the dialog's choices before rerunning, and btn_ChaKanClick
 * previews the document of the focused row.
 */
#include "ui/statistics/ywycgtj.h"

#include "logic/core/appstate.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

using namespace statscols;

// When no item matches exactly, findText gives -1, so the combo shows no item instead of keeping
// its previous choice; filter() then reads the empty text as the salesman.
void selectSalesmanByName(QComboBox* combo, const QString& name)
{
    combo->setCurrentIndex(combo->findText(name, Qt::MatchExactly));
}

TF_Ywycgtj::TF_Ywycgtj(QWidget* parent)
    : StatsWindow(parent)
{
    setObjectName(QStringLiteral("TF_Ywycgtj"));
    setWindowTitle(QStringLiteral("业务员采购统计"));

    // filter() treats index 0 of this combo as no salesman restriction, so its first item must
    // stay the "所有业务员" entry.
    comUser_ = makeSalesmanCombo(QStringLiteral("comUser"), QStringLiteral("所有业务员"));

    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("采购时间：");
    s.controls = barControls({new QLabel(QStringLiteral("业务员名称："), this), comUser_});
    s.searchButton = true;
    s.searchName = QStringLiteral("btnSearch1");
    s.searchCaption = QStringLiteral("统计(F2)");
    s.viewTabsName = QStringLiteral("cxPage");

    // filter() is passed as a callable rather than its current value, so each view's statement can
    // read the window's state when it runs, not the empty state at construction.
    auto withFilter = [this](SqlStatement (*statement)(const SalesmanPurchaseFilter&)) {
        return filtered<SalesmanPurchaseFilter>([this] { return filter(); }, statement);
    };

    QueryViewSpec docs = gridView(QStringLiteral("业务员采购单据表"), QStringLiteral("cxTab1"), QStringLiteral("cxGrid1"),
                                  QStringLiteral("Q_Ywytj"), QStringLiteral("PopupMenu1"));
    docs.main.columns = {text("rq", "开单日期"),      text("u_name", "业务员"),   text("zflx", "业务类型"),
                         text("djh", "单据号"),       money("yfje", "应付金额"),  money("sfje", "实付金额"),
                         text("ck_name", "仓库名称"), text("ghs_name", "供货商"), text("a_name", "操作员"),
                         text("dnote", "备注")};
    docs.main.footer = {caption("rq", "记录数："), count("u_name"), sum("sfje"), sum("yfje")};
    // This view's double-click and btn_ChaKanClick preview the document by its djh column.
    docs.main.statement = withFilter(&salesmanPurchaseDocs);
    docs.main.doubleClick = [this] { btn_ChaKanClick(); };
    // The lines of the focused document are looked up by the djh, u_name and ghs_name values of
    // its row.
    docs.detail = documentLinesGrid(QStringLiteral("Q_Ywytj1"),
                                    {QStringLiteral("djh"), QStringLiteral("u_name"), QStringLiteral("ghs_name")},
                                    &salesmanPurchaseDocLines);
    QueryListPrint docsPrint = listPrint(QStringLiteral("业务员采购单据表"), QStringLiteral("统计日期："),
                                         {text("ghs_name", "供货商"), text("rq", "开单日期"), text("u_name", "业务员"),
                                          money("yfje", "应付金额"), money("sfje", "实付金额"), text("ck_name", "仓库"),
                                          text("zflx", "业务类型"), text("djh", "单号")});
    docsPrint.summary = {{QStringLiteral("合计应付金额："), QStringLiteral("yfje"), QString()},
                         {QStringLiteral("合计实付金额："), QStringLiteral("sfje"), QString()}};
    docs.prints = {docsPrint};

    QueryViewSpec goodsLines = gridView(QStringLiteral("商品明细表"), QStringLiteral("cxTab2"), QStringLiteral("cxGrid3"),
                                        QStringLiteral("Q_Ywytj2"), QStringLiteral("PopupMenu2"));
    goodsLines.main.columns = {text("gl_djh", "单号"),    text("gl_kdrq", "开单日期"), text("ghs_name", "供货商名称"),
                               text("g_sn", "商品编号"),  text("g_name", "商品名称"),  text("ck_name", "仓库名称"),
                               text("dw_name", "单位"),   money("gl_dj", "单价"),      quantity("gl_sl", "数量"),
                               money("gl_zje", "总金额"), text("gg_name", "主演主唱"), text("color_name", "导演"),
                               text("u_name", "经办人")};
    goodsLines.main.footer = {captionCount("gl_djh", "记录数:"), sum("gl_zje"), quantitySum("gl_sl")};
    // Ledger rows carry their document number in gl_djh, which btn_ChaKanClick reads on the Lines
    // page.
    goodsLines.main.statement = withFilter(&salesmanPurchaseGoodsLines);
    goodsLines.main.doubleClick = [this] { btn_ChaKanClick(); };
    goodsLines.prints = {purchaseLinesPrint(
        QStringLiteral("业务员采购商品明细表"),
        {text("ghs_name", "供货商"), text("gl_kdrq", "开单日期"), text("g_sn", "商品编号"), text("gg_name", "主演主唱"),
         text("dw_name", "单位"), text("ck_name", "仓库"), text("g_name", "商品名称"), text("gl_djh", "单号"),
         text("color_name", "导演"), money("gl_dj", "单价"), quantity("gl_sl", "数量"), money("gl_zje", "总金额"),
         text("u_name", "经办人")})};

    QueryViewSpec goods = purchaseGoodsView(QStringLiteral("商品汇总表"), QStringLiteral("cxTab3"),
                                            QStringLiteral("cxGrid4"), QStringLiteral("PopupMenu3"),
                                            withFilter(&salesmanPurchaseGoodsSummary));

    s.views = {docs, goodsLines, goods};
    s.buttons = {
        QueryButton::custom(QStringLiteral("查找"), QStringLiteral("btn_Search1"), [this] { btn_Search1Click(); }),
        QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan"), [this] { btn_ChaKanClick(); }),
        QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin")),
        QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export")),
        QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    QueryPanel* p = addPanel(s);
    // A page change forgets the supplier picked, then runs the page's statistic.
    p->setQuietTabs(true);
    connect(p->viewTabs(), &QTabWidget::currentChanged, this, [this] {
        // Clearing HandoffKey first makes a supplier picked in the search dialog count only on the
        // page where it was picked; the filling() check stops a run while the window sets the page
        // itself.
        HandoffKey.clear();
        if (!filling())
            runStatistic();
    });
    closeOnHide(
        {QStringLiteral("Q_Ywytj"), QStringLiteral("Q_Ywytj1"), QStringLiteral("Q_Ywytj2"), QStringLiteral("Q_GHZ")});
}

SalesmanPurchaseFilter TF_Ywycgtj::filter() const
{
    SalesmanPurchaseFilter f;
    f.period = panel()->period();
    // The first item means every salesman; no item (a name handed over without
    // one) means the empty name, which no document bears.
    if (comUser_->currentIndex() != 0)
        f.salesman = comUser_->currentText();
    // The supplier comes from the shared HandoffKey, set by the search dialog's picker, not from a
    // field of this window.
    f.supplierSn = HandoffKey;
    f.dialogSalesman = dialogSalesman_;
    f.docKind = docKind_;
    f.warehouseSn = warehouseSn_;
    return f;
}

void TF_Ywycgtj::activate()
{
    // The combos are refilled before the handed-over name is searched, so the name is looked up
    // among fresh items; both handoffs are cleared before the first run, so no supplier from an
    // earlier showing narrows it.
    panel()->setPeriod(monthToDate());
    refillCombos();
    if (!HandoffPartnerKind.isEmpty())
        selectSalesmanByName(comUser_, HandoffPartnerKind);
    HandoffPartnerKind.clear();
    HandoffKey.clear();
    panel()->setCurrentView(Documents, false);
    runStatistic();
}

void TF_Ywycgtj::btn_Search1Click()
{
    QuerySearchDialog* dlg = confirmedSearch(QStringLiteral("TF_Ywycgtj_Cx"));
    // Without a dialog from confirmedSearch, the kept values stay as they are and nothing runs.
    if (!dlg)
        return;
    dialogSalesman_ = dlg->chosenText(QStringLiteral("comUser"));
    docKind_ = dlg->chosenText(QStringLiteral("comDj"));
    // The warehouse is kept by its key, unlike the salesman and document kind, which are kept as
    // shown texts.
    warehouseSn_ = dlg->chosenKey(QStringLiteral("comCk"));
    // Both salesman lists are filled alike: the window takes the dialog's choice.
    {
        Filling f(this);
        comUser_->setCurrentIndex(dlg->combo(QStringLiteral("comUser"))->currentIndex());
    }
    runStatistic();
}

void TF_Ywycgtj::btn_ChaKanClick()
{
    const int page = panel()->currentView();
    // The goods summary has no document number, so nothing is previewed there.
    if (page == Goods)
        return;
    TFGrid* g = panel()->mainGrid(page);
    // An empty grid or no focused row previews nothing.
    if (!g || g->rowCount() == 0 || g->currentRow() < 0)
        return;
    // Example: on the Lines page with a row focused, that row's gl_djh is handed to the preview;
    // on Documents it is djh.
    prints_.preview(this,
                    g->currentValue(page == Documents ? QStringLiteral("djh") : QStringLiteral("gl_djh")).toString());
}

// ---------------------------------------------------------------------------

namespace {

QuerySearchSpec ywycgtjSearchSpec()
{
    // The combo object names comCk, comDj and comUser are the keys btn_Search1Click reads back, so
    // renaming one here breaks that lookup.
    QuerySearchSpec s = QuerySearchSpec::statsSuppliers(QStringLiteral("TF_Ywycgtj_Cx"), QStringLiteral("查找"));
    s.combos = {
        warehouseSearchCombo(QStringLiteral("仓      库：")),
        QuerySearchCombo::fixed(
            QStringLiteral("comDj"), QStringLiteral("单      据："),
            {QStringLiteral("所有单据"), QStringLiteral("进货单"), QStringLiteral("退货单"), QStringLiteral("付款单")}),
        salesmanSearchCombo(QStringLiteral("comUser"), QStringLiteral("业 务 员："), QStringLiteral("所有业务员"))};
    return s;
}

} // namespace

TF_Ywycgtj_Cx::TF_Ywycgtj_Cx(QWidget* parent)
    : QuerySearchDialog(ywycgtjSearchSpec(), parent)
{
}

/*
 * Builds the return query tab from a ReturnQuerySpec. Three view specs are handed to a QueryPanel
 * together with the page's three buttons: documents with each return's lines, a per-goods summary
 * with each goods' return movements, and a line-by-line details list. The views read the shared
 * queries by index into queryNames, 0 to 4 in the order documents, lines, summary, movements,
 * details. The stale_ flag ties searching to visibility: a reset or closeQueries() sets it,
 * showing the page searches while it is set, and the panel's searched signal clears it. The grid
 * menus and double-clicks call back into the page through captured pointers.
 */
#include "ui/trade/returnquerypage.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/querysearch.h"
#include "ui/trade/docqueryviews.h"
#include "ui/trade/returnwindow.h"
#include "ui/widgets/windowregistry.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace {

using namespace querycols;

// Name of the shared query at index i; QStringList::value gives a default QString past the end
// instead of asserting.
QString q(const ReturnQuerySpec& s, int i)
{
    return s.queryNames.value(i);
}

QueryViewSpec returnDocumentsView(ReturnQueryPage* page, const ReturnQuerySpec& s)
{
    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("单据表"), QStringLiteral("rDjb"), QStringLiteral("RzPanel_Djb"));
    // The column helpers take const char* field names, so the kind's QString fields are converted
    // to Latin-1 and held in locals until the view is returned.
    const QByteArray partner = s.partnerField.toLatin1();
    const QByteArray date = s.dateField.toLatin1();
    const QByteArray note = s.noteField.toLatin1();
    QueryGridSpec& m = v.main;
    m.objectName = QStringLiteral("cxGridThd");
    m.queryName = q(s, 0);
    m.columns = {text("gl_djh", "单据号", 130), text(date.constData(), "开单日期"), text(partner.constData(), s.partnerCaption, 160),
                 text("ck_name", "仓库名称"), money("yfje", "应付金额"), money("sfje", "实付金额"),
                 money("wfje", "欠款金额"), money("yhje", "优惠金额"), text("gtype", "单据类型"),
                 text("u_name", "经办人"), text("a_name", "操作员"), text(note.constData(), "备注", 160)};
    m.footer = {FooterCell::caption(QStringLiteral("gl_djh"), QStringLiteral("单据合计：")), sum("yfje"), sum("sfje"),
                sum("wfje"), sum("yhje")};
    // Only the main grid runs a kind's criteria statement; the detail grid below fetches per
    // selected master row through d.detail.
    m.statement = s.documents;
    m.menuName = QStringLiteral("PopupMenu_Cx1");
    // Print and double-click go through the page, which acts on whichever view is current, not
    // necessarily this one.
    m.menu = {{QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin1"), [page] { page->btnRPrinClick(); }}};
    m.doubleClick = [page] { page->btn_ChaKanClick(); };

    QueryGridSpec d;
    d.objectName = QStringLiteral("cxGridThsp");
    d.queryName = q(s, 1);
    d.columns = {text("gl_djh", "单据号", 130), text("g_sn", "商品编号"), text("g_name", "商品名称", 200),
                 text("dw_name", "单位"), money("th_dj", "单价"), quantity("th_sl", "数量"), money("th_zje", "总金额"),
                 text("gg_name", "主演主唱", 140), text("color_name", "导演", 120)};
    d.footer = {FooterCell::caption(QStringLiteral("gl_djh"), QStringLiteral("品种合计")), quantitySum("th_sl"),
                sum("th_zje")};
    // The lines statement is copied into the closure and keyed by the selected master row's
    // gl_djh, so the closure does not depend on s after build().
    d.detail = [lines = s.lines](const QueryCriteria&, const TFGrid& master, int row) {
        return lines(master.value(row, QStringLiteral("gl_djh")).toString());
    };
    d.caption = QStringLiteral("单据的详细信息：");
    d.labelName = QStringLiteral("gname");
    // The label over the detail grid joins the selected row's document number and partner name
    // with two spaces.
    d.label = [field = s.partnerField](const TFGrid& master, int row) {
        return master.value(row, QStringLiteral("gl_djh")).toString() + QStringLiteral("  ") +
               master.value(row, field).toString();
    };
    v.detail = d;

    // The list print puts date and partner before the number, drops warehouse, owed and discount
    // columns, and totals only yfje and sfje.
    QueryListPrint list = QueryListPrint::list(
        QString(), QStringLiteral("btnPrinThd"), s.documentsTitle,
        {text(date.constData(), "日期"), text(partner.constData(), s.partnerCaption), text("gl_djh", "单据号"), text("gtype", "内容摘要"),
         money("yfje", "应付金额"), money("sfje", "实付金额"), text("u_name", "经办人"), text("a_name", "操作员"),
         text(note.constData(), "备注")});
    list.summary = {{QStringLiteral("应付金额合计："), QStringLiteral("yfje"), QStringLiteral("元")},
                    {QStringLiteral("实付金额合计："), QStringLiteral("sfje"), QStringLiteral("元")}};
    v.prints = {list};
    return v;
}

QueryViewSpec returnSummaryView(ReturnQueryPage* page, const ReturnQuerySpec& s)
{
    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("汇总表"), QStringLiteral("rHzb"), QStringLiteral("RzPanel_Hzb"));
    QueryGridSpec& m = v.main;
    m.objectName = QStringLiteral("cxGridThHz");
    // Summary rows are goods, not returns, so viewing a document from this view takes the number
    // from the movement grid (see currentReturn).
    m.queryName = q(s, 2);
    m.columns = goodsSummaryColumns();
    m.footer = goodsSummaryFooter();
    m.statement = s.summary;
    m.menuName = QStringLiteral("PopupMenu_Cx2");
    m.menu = {{QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin2"), [page] { page->btnRPrinClick(); }}};
    m.doubleClick = [page] { page->btn_ChaKanClick(); };

    // Every return movement of the goods, whatever the period and the key.
    QueryGridSpec d;
    d.objectName = QStringLiteral("cxGridThList");
    d.queryName = q(s, 3);
    d.columns = ledgerMovementColumns("sl", "zje", s.partnerCaption);
    d.footer = ledgerMovementFooter("sl", "zje");
    // Movements are keyed by the selected goods' g_sn rather than a document number.
    d.detail = [moves = s.movements](const QueryCriteria&, const TFGrid& master, int row) {
        return moves(master.value(row, QStringLiteral("g_sn")).toString());
    };
    d.caption = QStringLiteral("商品退货明细：");
    d.labelName = QStringLiteral("gname2");
    d.label = [](const TFGrid& master, int row) { return master.value(row, QStringLiteral("g_name")).toString(); };
    d.menuName = QStringLiteral("PopupMenu_Cx3");
    d.menu = {{QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin3"), [page] { page->btnRPrinClick(); }}};
    v.detail = d;

    v.prints = {goodsSummaryPrint(QStringLiteral("btnPrinThHz"), s.summaryTitle)};
    return v;
}

QueryViewSpec returnDetailsView(ReturnQueryPage* page, const ReturnQuerySpec& s)
{
    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("明细表"), QStringLiteral("rMxb"), QStringLiteral("RzPanel_Mxb"));
    QueryGridSpec& m = v.main;
    m.objectName = QStringLiteral("cxGridThMx");
    // This view has no detail grid and no double-click; its print sums sl and zje per row and adds
    // a count line.
    m.queryName = q(s, 4);
    m.columns = ledgerDetailColumns("sl", "zje", s.partnerCaption);
    m.footer = ledgerDetailFooter("sl", "zje");
    m.statement = s.details;
    m.menuName = QStringLiteral("PopupMenu_Cx4");
    m.menu = {{QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin4"), [page] { page->btnRPrinClick(); }}};

    QueryListPrint list = QueryListPrint::list(
        QString(), QStringLiteral("btnPrinThMx"), s.detailsTitle,
        {text("gl_kdrq", "开单日期"), text("gl_djh", s.detailsNumberCaption), text("g_name", "商品名称"),
         money("gl_dj", "单价"), quantity("sl", "数量"), money("zje", "总金额"), text("dw_name", "单位"),
         text("gg_name", "主演主唱"), text("color_name", "导演")});
    list.rowSums = {QStringLiteral("sl"), QStringLiteral("zje")};
    list.countLine = true;
    v.prints = {list};
    return v;
}

} // namespace

ReturnQueryPage::ReturnQueryPage(QWidget* parent)
    : DocQueryPage(parent)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    panel_ = new QueryPanel(this);
    lay->addWidget(panel_);
    // A finished search marks the page current, so the next showEvent does not search again.
    connect(panel_, &QueryPanel::searched, this, [this] { stale_ = false; });
}

void ReturnQueryPage::build(const ReturnQuerySpec& spec)
{
    // Kept for closeQueries(), the view command and the advanced search; the views capture what
    // they need themselves.
    spec_ = spec;
    QueryPanelSpec s;
    s.keyLabel = spec.keyLabel;
    // The order must match the View enum: Documents 0, Summary 1, Details 2.
    s.views = {returnDocumentsView(this, spec), returnSummaryView(this, spec), returnDetailsView(this, spec)};
    s.buttons = {QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan"), [this] { btn_ChaKanClick(); }),
                 QueryButton::custom(QStringLiteral("高级查询"), QStringLiteral("btn_Search"), [this] { btn_SearchClick(); }),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { Q_EMIT closeRequested(); })};
    panel_->build(s);
}

void ReturnQueryPage::resetQuery()
{
    panel_->clearFilters();
    panel_->setCurrentView(Documents, false);
    panel_->setPeriod(defaultQueryRange());
    // Marked stale before the visibility test: a hidden page searches on its next showEvent
    // instead of now.
    stale_ = true;
    if (isVisible())
        runSearch();
}

void ReturnQueryPage::runSearch()
{
    panel_->search();
}

void ReturnQueryPage::showEvent(QShowEvent* event)
{
    DocQueryPage::showEvent(event);
    // Re-runs the statements only if nothing was searched since the last reset or close.
    if (stale_)
        runSearch();
}

void ReturnQueryPage::closeQueries()
{
    // Each shared query of this kind is closed and the page marked stale, so the next show reads
    // them again.
    for (const QString& name : spec_.queryNames)
        F_DataModule->query(name).close();
    stale_ = true;
}

QString ReturnQueryPage::currentReturn() const
{
    // In the summary view the main rows are goods, so the return number comes from the movement
    // grid; the other two views read their main grid.
    const TFGrid* g = panel_->currentView() == Summary ? panel_->detailGrid() : panel_->mainGrid();
    if (!g || g->rowCount() == 0)
        return {};
    return g->currentValue(QStringLiteral("gl_djh")).toString();
}

void ReturnQueryPage::btn_ChaKanClick()
{
    const QString number = currentReturn();
    auto* ret = WindowRegistry::instance().get<TF_ReturnWindow>(spec_.returnWindow);
    // Nothing happens when no row is current or the lookup gives no return window.
    if (number.isEmpty() || !ret)
        return;
    // The return window only builds the saved return's print here; it is not shown.
    runGuarded([&] { ret->savedReturnPrint(number).report().preview(this); }, this);
}

void ReturnQueryPage::btn_SearchClick()
{
    // The advanced search reads the kind's caller from HandoffCaller; HandoffDocKind is cleared so
    // no earlier document kind carries over.
    HandoffCaller = spec_.searchCaller;
    HandoffDocKind.clear();
    runQueryAdvancedSearch(panel_, spec_.searchDialog);
}

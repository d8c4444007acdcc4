/*
 * A sales query window with four views: the documents with their lines, a goods summary with each
 * goods' sales movements, a line-by-line detail list with profit, and a daily sales chart for all
 * goods or one picked goods. Each view is described by a QueryViewSpec whose lambdas call back
 * into TF_Xsdjcx for viewing, printing and returns. currentSale gives those commands the document
 * number of the current row. Whole-sale and single-line returns go to the TF_Xsth window, gated by
 * the customer-return right, and the Handoff globals tell whether that window lies beneath this
 * one. The chart keeps the last days read in days_ and redraws from them whenever the content or
 * the chart kind changes.
 */
#include "ui/sales/xsdjcx.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/rights.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/sales/xsth.h"
#include "ui/trade/docprints.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/chart.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using namespace querycols;

// Shown under the documents and summary grids; the red text comes from the documents grid's style,
// for documents whose ls_th is 1.
const QString Hint = QStringLiteral("已做过“整单退货”的采购单，“类型”字段显示为红色文字。");
// Registry class name of the customer return window, used by both return commands.
const QString ReturnWindow = QStringLiteral("TF_Xsth");

// The documents and lines grids and the profit show negative amounts as "-￥".
GridColumn amount(const char* field, const char* caption)
{
    // Field names are ASCII and captions are UTF-8 literals, hence the two conversions.
    return GridColumn::amount(QString::fromLatin1(field), QString::fromUtf8(caption));
}

FooterCell amountSum(const char* field)
{
    // A footer sum in the Amount format, matching the amount columns.
    return FooterCell::sum(QString::fromLatin1(field), fmt::Amount);
}

QueryViewSpec documentsView(TF_Xsdjcx* w)
{
    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("单据表"), QStringLiteral("rDjb"), QStringLiteral("RzPanel_Djb"));
    QueryGridSpec& m = v.main;
    m.objectName = QStringLiteral("cxGrid2");
    m.queryName = QStringLiteral("Q_Lsxsd");
    m.columns = {text("gl_djh", "单据号", 130), text("ls_xsrq", "开单日期"), text("kh_name", "客户名称", 160),
                 text("ck_name", "仓库名称"), amount("ls_yfje", "应收金额"), amount("ls_sfje", "实收金额"),
                 amount("wfje", "欠款金额"), amount("ls_yhje", "优惠金额"), text("gtype", "单据类型"),
                 text("gl_djh2", "原始单号"), text("u_name", "经办人"), text("a_name", "操作员"),
                 text("ls_note", "备注", 160)};
    m.footer = {FooterCell::count(QStringLiteral("gl_djh")), FooterCell::count(QStringLiteral("ls_xsrq")),
                amountSum("ls_yfje"), amountSum("ls_sfje"), amountSum("wfje"), amountSum("ls_yhje")};
    m.hint = Hint;
    m.statement = [](const QueryCriteria& c) { return salesDocumentsStatement(c); };
    // Only the gtype cell of a returned document is coloured; every other cell gets an empty
    // QVariant and keeps the grid's default look.
    m.style = [](const TFGrid& g, int row, const QString& field, int role) -> QVariant {
        if (role == Qt::ForegroundRole && field == QStringLiteral("gtype") && g.value(row, QStringLiteral("ls_th")).toInt() == 1)
            return QColor(Qt::red);
        return {};
    };
    m.menuName = QStringLiteral("barPopupMenu");
    // The documents grid menu: a whole return of the current document and a direct print of it.
    m.menu = {{QStringLiteral("整单退货(&Y)"), QStringLiteral("btnRZdth"), [w] { w->btn_ZdthClick(); }},
              {QStringLiteral("打印单据内容(&Z)"), QStringLiteral("btnRPrin"), [w] { w->btnPopPrin2Click(); }}};
    // Double-clicking a document previews its print.
    m.doubleClick = [w] { w->btn_ChaKanClick(); };

    QueryGridSpec d;
    d.objectName = QStringLiteral("cxGrid3");
    d.queryName = QStringLiteral("Q_Lsxssp2");
    d.columns = {text("g_sn", "商品编号"), text("g_name", "商品名称", 200), text("dw_name", "单位"),
                 amount("ls_dj", "单价"), quantity("ls_sl", "数量"), amount("ls_zje", "总金额"),
                 text("gg_name", "主演主唱", 140), text("color_name", "导演", 120)};
    d.footer = {FooterCell::count(QStringLiteral("g_sn")), FooterCell::count(QStringLiteral("g_name")),
                quantitySum("ls_sl"), amountSum("ls_zje")};
    // The lines grid follows the current document: its statement is rebuilt from the master row's
    // gl_djh, and the criteria are not used.
    d.detail = [](const QueryCriteria&, const TFGrid& master, int row) {
        return saleLinesStatement(master.value(row, QStringLiteral("gl_djh")).toString());
    };
    d.labelName = QStringLiteral("ghsname");
    // The caption above the lines: the number, two spaces, then the customer name.
    d.label = [](const TFGrid& master, int row) {
        return master.value(row, QStringLiteral("gl_djh")).toString() + QStringLiteral("  ") +
               master.value(row, QStringLiteral("kh_name")).toString();
    };
    d.menuName = QStringLiteral("barPopupMenu2");
    // Returning one line from the lines grid goes through btnRThClick.
    d.menu = {{QStringLiteral("退货(&Z)"), QStringLiteral("btnRTh"), [w] { w->btnRThClick(); }}};
    v.detail = d;

    QueryListPrint list = QueryListPrint::list(
        QStringLiteral("打印单据清单(&Y)"), QStringLiteral("btnPopPrin1"), QStringLiteral("商品销售单据表"),
        {text("ls_xsrq", "日期"), text("kh_name", "客户名称"), text("gl_djh", "单据号"), text("gtype", "内容摘要"),
         money("ls_yfje", "应付金额"), money("ls_sfje", "实付金额"), text("u_name", "经办人"),
         text("a_name", "操作员"), text("ls_note", "备注")});
    // Totals printed below the list, each given as a caption, the field summed and the unit.
    list.summary = {{QStringLiteral("应付金额合计："), QStringLiteral("ls_yfje"), QStringLiteral("元")},
                    {QStringLiteral("实付金额合计："), QStringLiteral("ls_sfje"), QStringLiteral("元")}};
    // The second print entry prints the current document directly, without a preview.
    v.prints = {list, QueryListPrint::command(QStringLiteral("打印单据内容(&Z)"), QStringLiteral("btnPopPrin2"),
                                              [w] { w->btnPopPrin2Click(); })};
    v.printMenuName = QStringLiteral("PopupMenu_Prin");
    // Each export names, by object name, the grid whose rows it writes.
    v.exports = {{QStringLiteral("采购单据表(&Y)"), QStringLiteral("btnExport1"), QStringLiteral("cxGrid2")},
                 {QStringLiteral("单据的详细信息(&Z)"), QStringLiteral("btnExport2"), QStringLiteral("cxGrid3")}};
    v.exportMenuName = QStringLiteral("PopupMenu_Export");
    return v;
}

QueryViewSpec summaryView(TF_Xsdjcx* w)
{
    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("汇总表"), QStringLiteral("rHzb"), QStringLiteral("RzPanel_Hzb"));
    QueryGridSpec& m = v.main;
    m.objectName = QStringLiteral("cxGrid4");
    m.queryName = QStringLiteral("Q_GXsHZ");
    // Columns, footer and print come from the shared goods-summary helpers.
    m.columns = goodsSummaryColumns();
    m.footer = goodsSummaryFooter();
    m.hint = Hint;
    m.statement = [](const QueryCriteria& c) { return salesSummaryStatement(c); };

    // The sales movements of the current goods in every warehouse.
    QueryGridSpec d;
    d.objectName = QStringLiteral("cxGrid1");
    d.queryName = QStringLiteral("Q_GList");
    d.columns = {text("ghs_name", "客户名称", 160), text("gl_djh", "单据号", 130), text("gl_kdrq", "开单日期"),
                 money("gl_dj", "单价"), quantity("gl_sl", "数量"), money("gl_zje", "总金额"), text("dw_name", "单位"),
                 text("gg_name", "主演主唱", 140), text("color_name", "导演", 120)};
    d.footer = {FooterCell::caption(QStringLiteral("ghs_name"), QStringLiteral("单据合计：")),
                FooterCell::count(QStringLiteral("gl_djh")), quantitySum("gl_sl"), sum("gl_zje")};
    // Movements of the summary's current goods, restricted by the same criteria as the summary.
    d.detail = [](const QueryCriteria& c, const TFGrid& master, int row) {
        return salesMovementsStatement(c, master.value(row, QStringLiteral("g_sn")).toString());
    };
    d.labelName = QStringLiteral("gname");
    d.label = [](const TFGrid& master, int row) { return master.value(row, QStringLiteral("g_name")).toString(); };
    // A double click on a movement previews its document; in the summary view currentSale reads
    // this grid.
    d.doubleClick = [w] { w->btn_ChaKanClick(); };
    v.detail = d;

    v.prints = {goodsSummaryPrint(QStringLiteral("btnPrinHz"), QStringLiteral("商品销售总表"))};
    v.exports = {{QStringLiteral("汇总表(&Y)"), QStringLiteral("btnExport3"), QStringLiteral("cxGrid4")},
                 {QStringLiteral("商品采购明细表(&Z)"), QStringLiteral("btnExport4"), QStringLiteral("cxGrid1")}};
    v.exportMenuName = QStringLiteral("PopupMenu_Export2");
    return v;
}

QueryViewSpec detailsView(TF_Xsdjcx* w)
{
    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("明细表"), QStringLiteral("rMxb"), QStringLiteral("RzPanel_Mxb"));
    QueryGridSpec& m = v.main;
    m.objectName = QStringLiteral("cxGrid5");
    m.queryName = QStringLiteral("Q_GList2");
    m.columns = {text("gl_kdrq", "开单日期"), text("gl_djh", "单据号", 130), text("gl_djh2", "原始单据号"),
                 text("g_sn", "商品编号"), text("g_name", "商品名称", 200), money("gl_dj", "单价"),
                 quantity("gl_sl", "数量"), money("gl_zje", "总金额"), amount("lr", "利润"),
                 GridColumn::number(QStringLiteral("lrl"), QStringLiteral("利润率"), fmt::Decimal2),
                 text("dw_name", "单位"), text("gg_name", "主演主唱", 140), text("color_name", "导演", 120),
                 text("ck_name", "仓库"), text("u_name", "经办人"), text("ghs_name", "客户名称", 160)};
    m.footer = {FooterCell::caption(QStringLiteral("gl_kdrq"), QStringLiteral("记录数：")),
                FooterCell::count(QStringLiteral("gl_djh")), quantitySum("gl_sl"), sum("gl_zje"), amountSum("lr")};
    m.statement = [](const QueryCriteria& c) { return salesDetailsStatement(c); };
    m.doubleClick = [w] { w->btn_ChaKanClick(); };

    QueryListPrint list = QueryListPrint::list(
        QString(), QStringLiteral("btnPrinMx"), QStringLiteral("商品销售明细表"),
        {text("gl_kdrq", "开单日期"), text("gl_djh", "销售单号"), text("g_name", "商品名称"), money("gl_dj", "单价"),
         quantity("gl_sl", "数量"), money("gl_zje", "总金额"), text("dw_name", "单位"), text("gg_name", "出演主唱"),
         text("color_name", "导演"), text("ck_name", "仓库"), text("u_name", "经办人"), text("ghs_name", "客户名称")});
    // The printed list sums quantity and amount, adds a record-count line and prints in landscape.
    list.rowSums = {QStringLiteral("gl_sl"), QStringLiteral("gl_zje")};
    list.countLine = true;
    list.landscape = true;
    v.prints = {list};
    // The only export of this view, so it needs no caption and no menu name.
    v.exports = {{QString(), QStringLiteral("btnExport5"), QStringLiteral("cxGrid5")}};
    return v;
}

} // namespace

TF_Xsdjcx::TF_Xsdjcx(QWidget* parent)
    : TF_QueryWindow(parent)
{
    setObjectName(QStringLiteral("TF_Xsdjcx"));
    setWindowTitle(QStringLiteral("销售单据查询"));
    QueryPanelSpec s;
    s.keyLabel = QStringLiteral("按客户/单据号查询：");
    QueryViewSpec chart = QueryViewSpec::named(QStringLiteral("日销售统计图"), QStringLiteral("rTjt"), QStringLiteral("RzPanel_Tjt"));
    // The chart view builds its own page instead of a grid.
    chart.makePage = [this](QWidget* parent) { return makeChartPage(parent); };
    chart.run = [this](const QueryCriteria& c) {
        // A period-wide run clears the goods name, so the chart is not labelled with goods it no
        // longer filters by.
        goodsKey_->clear();
        readChart(salesByDayStatement(c));
    };
    s.views = {documentsView(this), summaryView(this), detailsView(this), chart};
    s.buttons = {QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan"), [this] { btn_ChaKanClick(); }),
                 QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin")),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export")),
                 QueryButton::custom(QStringLiteral("详细查找"), QStringLiteral("btn_ChaZhao"), [this] { btn_ChaZhaoClick(); }),
                 QueryButton::custom(QStringLiteral("整单退货"), QStringLiteral("btn_Zdth"), [this] { btn_ZdthClick(); }),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    // The grids built here are looked up afterwards by their object names.
    panel()->build(s);

    // The summary's goods grid drops the documents grid's menu (enabled by that grid's rows).
    if (TFGrid* hz = panel()->grid(QStringLiteral("cxGrid4"))) {
        connect(hz, &TFGrid::contextMenuRequested, this, [this](const QPoint& pos) {
            auto* menu = findChild<QMenu*>(QStringLiteral("barPopupMenu"));
            // Menu entries are enabled only when the documents grid has rows, whatever the summary
            // grid holds.
            const bool rows = panel()->grid(QStringLiteral("cxGrid2"))->rowCount() > 0;
            if (!menu)
                return;
            for (QAction* a : menu->actions())
                a->setEnabled(rows);
            menu->popup(pos);
        });
    }
}

QWidget* TF_Xsdjcx::makeChartPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* lay = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("统计商品："), page));
    // goodsKey_, content_, bars_, line_, chartView_ and goodsPanel_ are assigned only in this
    // method.
    goodsKey_ = new QLineEdit(page);
    goodsKey_->setObjectName(QStringLiteral("tTjtKey"));
    top->addWidget(goodsKey_);
    auto* btnGoods = new QPushButton(QStringLiteral("…"), page);
    btnGoods->setObjectName(QStringLiteral("btnGoods"));
    top->addWidget(btnGoods);
    top->addSpacing(20);
    top->addWidget(new QLabel(QStringLiteral("显示内容："), page));
    content_ = new QComboBox(page);
    content_->setObjectName(QStringLiteral("comNr"));
    content_->addItems(daySalesContentNames());
    top->addWidget(content_);
    bars_ = new QRadioButton(QStringLiteral("以柱形图显示"), page);
    bars_->setObjectName(QStringLiteral("rZxt"));
    bars_->setChecked(true);
    line_ = new QRadioButton(QStringLiteral("以曲线图显示"), page);
    line_->setObjectName(QStringLiteral("rQxt"));
    top->addWidget(bars_);
    top->addWidget(line_);
    top->addStretch();
    lay->addLayout(top);

    chartView_ = new TFChart(page);
    chartView_->setObjectName(QStringLiteral("DBChart_Tjh"));
    chartView_->setTitle(QStringLiteral("日销售统计图"));
    lay->addWidget(chartView_, 1);

    // The goods panel, hidden until called: the goods in use, filtered as typed.
    PickerPanelSpec goods;
    goods.panelName = QStringLiteral("RzPanel_Goods");
    goods.gridName = QStringLiteral("cxGrid6");
    goods.queryName = QStringLiteral("Q_GoodsCX");
    goods.statement = QStringLiteral(
        "select a.g_sn,a.g_name,a.g_jm,a.g_sccs,a.g_bz,a.dw_name,a.color_name,a.gg_name,b.gc_name "
        "from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and a.g_jy=0 order by a.id");
    goods.columns = {text("g_sn", "商品编号"), text("g_name", "商品名称", 200), text("gc_name", "商品类别"),
                     text("dw_name", "单位"), text("gg_name", "主演主唱", 140), text("color_name", "导演", 120),
                     text("g_bz", "备注", 140)};
    // Typed text is matched against the short code, the name and the number.
    goods.filterFields = {QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")};
    // The picked goods' name goes into the key box; btnKhOKClick reads the number back from the
    // panel.
    goods.takeField = QStringLiteral("g_name");
    goods.okName = QStringLiteral("btnKhOK");
    goods.exitName = QStringLiteral("btnKhExit");
    goods.buttonFilters = false;
    goodsPanel_ = new PickerPanel(goods, page);
    // Docked in the page's layout rather than floating.
    goodsPanel_->setFloating(false);
    goodsPanel_->attach(goodsKey_, btnGoods);
    lay->addWidget(goodsPanel_, 1);
    // A pick reads the chart for that goods.
    connect(goodsPanel_, &PickerPanel::picked, this, &TF_Xsdjcx::btnKhOKClick);

    // Changing the content or the chart kind redraws from days_ without querying again.
    connect(content_, &QComboBox::currentIndexChanged, this, [this] { setChartValue(); });
    connect(bars_, &QRadioButton::clicked, this, &TF_Xsdjcx::setChartValue);
    connect(line_, &QRadioButton::clicked, this, &TF_Xsdjcx::setChartValue);
    return page;
}

void TF_Xsdjcx::formShow()
{
    // Cleared on each showing so that a value left by an earlier caller is not taken for this one.
    HandoffText.clear();
    // A direct print left pending earlier does not turn the next view command into a direct print.
    directPrint_ = false;
    panel()->setPeriod(defaultQueryRange());
    // Coming back to the documents view searches it first, as a person's choice would.
    if (panel()->currentView() != Documents)
        panel()->setCurrentView(Documents);
    // The documents list is read once on showing, with the default period.
    setLsxsdList();
    // The goods of the chart's panel: read when the panel is first shown.
    goodsPanel_->hidePanel();
    // A failed read of the goods leaves the panel empty but the window usable.
    guarded([this] { goodsPanel_->open(); });
    {
        // Blocked so that choosing the default content does not redraw from days_ before any chart
        // has been read.
        const QSignalBlocker block(content_);
        content_->setCurrentIndex(1);
    }
    bars_->setChecked(true);
    // When the window is opened from the sale window, HandoffDocKind is the search key and the
    // documents are searched at once.
    if (HandoffCaller == QStringLiteral("spxs")) {
        panel()->setKey(HandoffDocKind);
        panel()->search();
    }
}

void TF_Xsdjcx::hideEvent(QHideEvent* event)
{
    TF_QueryWindow::hideEvent(event);
    // A spontaneous hide, such as minimizing, keeps the data; a hide by the program closes the six
    // shared queries and drops the chart days. Without a data module there is nothing to close.
    if (event->spontaneous() || !F_DataModule)
        return;
    for (const char* name : {"Q_Lsxsd", "Q_Lsxssp2", "Q_GXsHZ", "Q_GList", "Q_GList2", "Q_GoodsCX"})
        F_DataModule->query(QString::fromLatin1(name)).close();
    days_.clear();
}

void TF_Xsdjcx::setLsxsdList()
{
    panel()->openMain(Documents, salesDocumentsStatement(panel()->criteria(), false));
}

QString TF_Xsdjcx::currentSale() const
{
    const TFGrid* g = nullptr;
    // Each view reads the number from the grid that carries gl_djh; the chart has no such grid and
    // gives an empty string, as an empty grid does.
    switch (panel()->currentView()) {
    case Documents:
        g = panel()->grid(QStringLiteral("cxGrid2"));
        break;
    case Summary:
        // In the summary view the number comes from the movements grid, because the goods grid
        // holds no document number.
        g = panel()->grid(QStringLiteral("cxGrid1"));
        break;
    case Details:
        g = panel()->grid(QStringLiteral("cxGrid5"));
        break;
    default:
        return {};
    }
    if (!g || g->rowCount() == 0)
        return {};
    return g->currentValue(QStringLiteral("gl_djh")).toString();
}

void TF_Xsdjcx::btn_ChaKanClick()
{
    const QString number = currentSale();
    if (number.isEmpty())
        return;
    // The flag is read once before printing, so only the call that set it prints directly.
    const bool direct = directPrint_;
    guarded([&] {
        // The sale's own customer and header; lines with discount rate 0 are not printed.
        const TFReport rep = savedDocumentPrint(F_DataModule->db(), number).value_or(DocumentPrint{}).report();
        if (direct)
            rep.printDirect(this);
        else
            rep.preview(this);
    });
    // Reset after use, so the next view command previews again.
    if (direct)
        directPrint_ = false;
}

void TF_Xsdjcx::btnPopPrin2Click()
{
    // Sets the flag that btn_ChaKanClick reads and then resets.
    directPrint_ = true;
    btn_ChaKanClick();
}

void TF_Xsdjcx::btn_ChaZhaoClick()
{
    // The chart has no rows to search.
    if (panel()->currentView() == Chart)
        return;
    // Tells the advanced search that this window called it, with no document kind.
    HandoffCaller = QStringLiteral("xsdjcx");
    HandoffDocKind.clear();
    runQueryAdvancedSearch(panel(), QStringLiteral("TF_Xsth_Search"));
}

// ---------------------------------------------------------------------------
// Returns

bool TF_Xsdjcx::mayReturn()
{
    // Without a registered return window no return can be made; the result is also false when the
    // rights check fails to run.
    if (!WindowRegistry::instance().has(ReturnWindow))
        return false;
    // A return is guarded by the customer-return right wherever it starts.
    bool allowed = false;
    if (!guarded([&] { allowed = isCommandAllowed(F_DataModule->db(), Command::CustomerReturn); }))
        return false;
    // A refusal shows the right's refusal text before returning false.
    if (!allowed)
        showInfo(refusalText(Command::CustomerReturn), this);
    return allowed;
}

bool TF_Xsdjcx::returnWindowBeneath() const
{
    // HandoffMode "xsth" marks a query opened from the return window, which then lies beneath this
    // one.
    return HandoffMode == QLatin1String("xsth");
}

void TF_Xsdjcx::btn_ZdthClick()
{
    // Returns start from the grids; the chart has no current document.
    if (panel()->currentView() == Chart) {
        showInfo(QStringLiteral("请在单据表界面完成退货操作！"), this);
        return;
    }
    const QString sale = currentSale();
    if (sale.isEmpty() || !mayReturn())
        return;
    auto* ret = WindowRegistry::instance().get<TF_Xsth>(ReturnWindow);
    // The return window copies the lines and takes the sale's header, or refuses.
    if (!ret || !ret->takeWholeReturn(sale))
        return;
    // Beneath this query the return window now holds the copied return; otherwise it opens
    // over the query, which closes after it.
    if (!returnWindowBeneath())
        WindowRegistry::instance().show(ReturnWindow);
    // Once the return window has taken the sale, the query closes in both cases.
    reject();
}

void TF_Xsdjcx::btnRThClick()
{
    const TFGrid* lines = panel()->grid(QStringLiteral("cxGrid3"));
    // Only the lines grid of the documents view gives a line to return; an empty grid or a refused
    // right does nothing.
    if (panel()->currentView() != Documents || !lines || lines->rowCount() == 0 || !mayReturn())
        return;
    auto* ret = WindowRegistry::instance().get<TF_Xsth>(ReturnWindow);
    if (!ret)
        return;
    // Beneath this query the open return takes the line; otherwise a new return does.
    const bool beneath = returnWindowBeneath();
    const qint64 lineId = lines->currentValue(QStringLiteral("id")).toLongLong();
    bool copied = false;
    if (!guarded([&] {
            // Without an open return beneath, a new return document is started first, so the line
            // has a number to go under.
            if (!beneath)
                ret->startNewDocument();
            copied = copySaleLineToReturn(F_DataModule->db(), lineId, ret->number(), CurrentOperatorName);
        }))
        return;
    // A line that was not copied shows no notice and leaves both windows as they are.
    if (!copied)
        return;
    showNotice(QStringLiteral("该商品信息已成功添加到\r\n\r\n当前退货单中。"));
    // When the return window lies beneath, closing the query goes back to it; otherwise the return
    // window is shown.
    if (beneath)
        reject();
    else
        WindowRegistry::instance().show(ReturnWindow);
}

// ---------------------------------------------------------------------------
// The chart

QChart* TF_Xsdjcx::chart() const
{
    // Null before the chart page is made.
    return chartView_ ? chartView_->chart() : nullptr;
}

void TF_Xsdjcx::readChart(const SqlStatement& byDay)
{
    // Cleared first, so a failed read draws an empty chart instead of the previous days.
    days_.clear();
    guarded([&] { days_ = readDaySales(F_DataModule->db(), byDay); });
    setChartValue();
}

void TF_Xsdjcx::setChartValue()
{
    if (!chartView_)
        return;
    // The combo text picks which value of each day is plotted, and it also becomes the axis title.
    const DaySalesContent what = daySalesContent(content_->currentText());
    QStringList dates;
    QList<double> values;
    // Dates and values stay parallel, one point per day in the order of days_.
    for (const DaySales& d : days_) {
        dates << d.date;
        values << d.value(what).toDouble();
    }
    chartView_->setAxisTitle(content_->currentText());
    // Bars when the bar button is checked, a line otherwise.
    chartView_->setKindAndMeasure(bars_->isChecked() ? ChartKind::Bar : ChartKind::Line, QString());
    chartView_->setPoints(dates, values);
}

void TF_Xsdjcx::btnGoodsClick()
{
    goodsPanel_->showPanel();
}

void TF_Xsdjcx::btnKhOKClick()
{
    // "确定(F5)" takes the row; the panel then hands it back here, hidden.
    if (goodsPanel_->isVisible()) {
        goodsPanel_->take();
        return;
    }
    const QString goods = goodsPanel_->value(QStringLiteral("g_sn")).toString();
    // No picked goods means no chart.
    if (goods.isEmpty())
        return;
    // Uses only the panel's period with the goods number, not the other search criteria.
    readChart(goodsSalesByDayStatement(panel()->period(), goods));
}

void TF_Xsdjcx::btnKhExitClick()
{
    goodsPanel_->hidePanel();
}

// ---------------------------------------------------------------------------

namespace {

// The advanced search and its partner picker.
const SearchPickerSpec KhSelePicker{PartnerKind::Customer, QStringLiteral("TF_Xsth_Search_KhSele"),
                             QStringLiteral("TF_Xsth_Search"),
                             QStringLiteral("searchCustomer")};

} // namespace

// The advanced search over the sales queries, with a customer box "tkh"; it and
// TF_Xsth_Search_KhSele are both built from KhSelePicker.
TF_Xsth_Search::TF_Xsth_Search(QWidget* parent)
    : QuerySearchDialog(partnerQuerySearchSpec(KhSelePicker, QStringLiteral("客户名称："),
                                               QStringLiteral("tkh")),
                        parent)
{
}

// ---------------------------------------------------------------------------

TF_Xsth_Search_KhSele::TF_Xsth_Search_KhSele(QWidget* parent)
    : SearchPartnerPicker(KhSelePicker, parent)
{
}

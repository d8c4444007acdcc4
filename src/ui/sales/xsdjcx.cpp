#include "ui/sales/xsdjcx.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/chart.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using namespace querycols;

// The sales movements of one goods: the customer first.
QList<GridColumn> salesMovementColumns()
{
    return {text("ghs_name", "客户名称", 160), text("gl_djh", "单据号", 130), text("gl_kdrq", "开单日期"),
            money("gl_dj", "单价"), quantity("gl_sl", "数量"), money("gl_zje", "总金额"), text("dw_name", "单位"),
            text("gg_name", "主演主唱", 140), text("color_name", "导演", 120)};
}

QList<FooterCell> salesMovementFooter()
{
    return {FooterCell::caption(QStringLiteral("ghs_name"), QStringLiteral("单据合计：")),
            FooterCell::count(QStringLiteral("gl_djh")), quantitySum("gl_sl"), sum("gl_zje")};
}

// The sales rows of the ledger with the sale's original number, the profit and the profit rate.
QList<GridColumn> salesDetailColumns()
{
    return {text("gl_kdrq", "开单日期"), text("gl_djh", "单据号", 130), text("gl_djh2", "原始单据号"),
            text("g_sn", "商品编号"), text("g_name", "商品名称", 200), money("gl_dj", "单价"),
            quantity("gl_sl", "数量"), money("gl_zje", "总金额"),
            GridColumn::amount(QStringLiteral("lr"), QStringLiteral("利润")),
            GridColumn::number(QStringLiteral("lrl"), QStringLiteral("利润率"), fmt::Decimal2),
            text("dw_name", "单位"), text("gg_name", "主演主唱", 140), text("color_name", "导演", 120),
            text("ck_name", "仓库"), text("u_name", "经办人"), text("ghs_name", "客户名称", 160)};
}

QList<FooterCell> salesDetailFooter()
{
    return {FooterCell::caption(QStringLiteral("gl_kdrq"), QStringLiteral("记录数：")),
            FooterCell::count(QStringLiteral("gl_djh")), quantitySum("gl_sl"), sum("gl_zje"),
            FooterCell::sum(QStringLiteral("lr"), fmt::Amount)};
}

DocQuerySpec salesQuerySpec()
{
    DocQuerySpec s;
    s.className = QStringLiteral("TF_Xsdjcx");
    s.title = QStringLiteral("销售单据查询");
    s.keyLabel = QStringLiteral("按客户/单据号查询：");
    s.fields = {"gl_djh", "ls_xsrq", "kh_name", "客户名称", "ls_yfje", "应收金额", "ls_sfje", "实收金额",
                "ls_yhje", "gl_djh2", "ls_note", "ls_th", "ls_dj", "ls_sl", "ls_zje"};
    // The documents and lines grids show negative amounts as "-￥"; each count says what it counts.
    s.amountFormat = fmt::Amount;
    s.documentsTotalCaption = QStringLiteral("单据合计：");
    s.linesTotalCaption = QStringLiteral("品种合计：");
    s.documentsQuery = QStringLiteral("Q_Lsxsd");
    s.documentsStatement = [](const QueryCriteria& c) { return salesDocumentsStatement(c); };
    s.openingStatement = [](const QueryCriteria& c) { return salesDocumentsStatement(c, false); };
    s.linesQuery = QStringLiteral("Q_Lsxssp2");
    s.linesStatement = saleLinesStatement;
    s.documentsPrintTitle = QStringLiteral("商品销售单据表");
    s.summaryQuery = QStringLiteral("Q_GXsHZ");
    s.summaryStatement = [](const QueryCriteria& c) { return salesSummaryStatement(c); };
    s.movementsQuery = QStringLiteral("Q_GList");
    s.movementColumns = salesMovementColumns();
    s.movementFooter = salesMovementFooter();
    s.movementsStatement = salesMovementsStatement;
    s.movementsOpenDocument = true;
    s.summaryPrintTitle = QStringLiteral("商品销售总表");
    s.detailsQuery = QStringLiteral("Q_GList2");
    s.detailColumns = salesDetailColumns();
    s.detailFooter = salesDetailFooter();
    s.detailsStatement = [](const QueryCriteria& c) { return salesDetailsStatement(c); };
    s.detailsPrintTitle = QStringLiteral("商品销售明细表");
    s.detailsNumberCaption = "销售单号";
    s.detailsActorCaption = "出演主唱";
    s.detailsPartnerCaption = "客户名称";
    s.caller = QStringLiteral("spxs");
    s.searchDialog = QStringLiteral("TF_Xsth_Search");
    s.returnWindow = QStringLiteral("TF_Xsth");
    s.returnCommand = Command::CustomerReturn;
    s.returnMode = QStringLiteral("xsth");
    s.copyLineToReturn = copySaleLineToReturn;
    s.closedQueries = {QStringLiteral("Q_Lsxsd"), QStringLiteral("Q_Lsxssp2"), QStringLiteral("Q_GXsHZ"),
                       QStringLiteral("Q_GList"), QStringLiteral("Q_GList2"), QStringLiteral("Q_GoodsCX")};
    return s;
}

} // namespace

TF_Xsdjcx::TF_Xsdjcx(QWidget* parent)
    : TF_DocQueryWindow(salesQuerySpec(), parent)
{
    QueryViewSpec chart = QueryViewSpec::named(QStringLiteral("日销售统计图"), QStringLiteral("rTjt"), QStringLiteral("RzPanel_Tjt"));
    chart.makePage = [this](QWidget* parent) { return makeChartPage(parent); };
    chart.run = [this](const QueryCriteria& c) {
        goodsKey_->clear();
        readChart(salesByDayStatement(c));
    };
    buildPanel({chart});

    // The summary's goods grid drops the documents grid's menu (enabled by that grid's rows).
    if (TFGrid* hz = panel()->grid(QStringLiteral("cxGrid4"))) {
        connect(hz, &TFGrid::contextMenuRequested, this, [this](const QPoint& pos) {
            auto* menu = findChild<QMenu*>(QStringLiteral("barPopupMenu"));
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
    goods.filterFields = {QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")};
    goods.takeField = QStringLiteral("g_name");
    goods.okName = QStringLiteral("btnKhOK");
    goods.exitName = QStringLiteral("btnKhExit");
    goods.buttonFilters = false;
    goodsPanel_ = new PickerPanel(goods, page);
    goodsPanel_->setFloating(false);
    goodsPanel_->attach(goodsKey_, btnGoods);
    lay->addWidget(goodsPanel_, 1);
    connect(goodsPanel_, &PickerPanel::picked, this, &TF_Xsdjcx::btnKhOKClick);

    connect(content_, &QComboBox::currentIndexChanged, this, [this] { setChartValue(); });
    connect(bars_, &QRadioButton::clicked, this, &TF_Xsdjcx::setChartValue);
    connect(line_, &QRadioButton::clicked, this, &TF_Xsdjcx::setChartValue);
    return page;
}

void TF_Xsdjcx::shown()
{
    // The goods of the chart's panel: read when the panel is first shown.
    goodsPanel_->hidePanel();
    guarded([this] { goodsPanel_->open(); });
    {
        const QSignalBlocker block(content_);
        content_->setCurrentIndex(1);
    }
    bars_->setChecked(true);
}

void TF_Xsdjcx::closed()
{
    days_.clear();
}

void TF_Xsdjcx::btn_ChaZhaoClick()
{
    if (panel()->currentView() == Chart)
        return;
    HandoffCaller = QStringLiteral("xsdjcx");
    HandoffDocKind.clear();
    TF_DocQueryWindow::btn_ChaZhaoClick();
}

// ---------------------------------------------------------------------------
// Returns

void TF_Xsdjcx::btn_ZdthClick()
{
    if (panel()->currentView() == Chart) {
        showInfo(QStringLiteral("请在单据表界面完成退货操作！"), this);
        return;
    }
    if (!prepareWholeReturn())
        return;
    // Beneath this query the return window now holds the copied return; otherwise it opens
    // over the query, which closes after it.
    if (!returnWindowBeneath())
        WindowRegistry::instance().show(docSpec().returnWindow);
    reject();
}

void TF_Xsdjcx::btnRThClick()
{
    const bool beneath = returnWindowBeneath();
    if (!copyCurrentLineToReturn())
        return;
    showNotice(QStringLiteral("该商品信息已成功添加到\r\n\r\n当前退货单中。"));
    if (beneath)
        reject();
    else
        WindowRegistry::instance().show(docSpec().returnWindow);
}

// ---------------------------------------------------------------------------
// The chart

QChart* TF_Xsdjcx::chart() const
{
    return chartView_ ? chartView_->chart() : nullptr;
}

void TF_Xsdjcx::readChart(const SqlStatement& byDay)
{
    days_.clear();
    guarded([&] { days_ = readDaySales(F_DataModule->db(), byDay); });
    setChartValue();
}

void TF_Xsdjcx::setChartValue()
{
    if (!chartView_)
        return;
    const DaySalesContent what = daySalesContent(content_->currentText());
    QStringList dates;
    QList<double> values;
    for (const DaySales& d : days_) {
        dates << d.date;
        values << d.value(what).toDouble();
    }
    chartView_->setAxisTitle(content_->currentText());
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
    if (goods.isEmpty())
        return;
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

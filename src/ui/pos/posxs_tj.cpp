/*
 * Builds the till's goods sales statistics and its per-goods detail as two query windows. The
 * summary's statement is tillGoodsSales over the panel's criteria. "查看明细" or a double click puts
 * the focused goods number in HandoffGoods, copies the period and the goods name into the detail
 * window from the registry and shows it, then clears HandoffGoods again. The detail's statement
 * reads HandoffGoods and the cashier combo each time it runs, so a search only sees the goods
 * while btn_ChakanClick holds it. Each detail row previews its document through printPosRow.
 */
#include "ui/pos/posxs_tj.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/pos/pos_reports.h"
#include "logic/pos/till_reports.h"
#include "ui/blocks/combos.h"
#include "ui/pos/tillprints.h"
#include "ui/pos/tillreports.h"
#include "ui/widgets/windowregistry.h"

#include <QHBoxLayout>
#include <QLabel>

TF_Posxs_Tj::TF_Posxs_Tj(QWidget* parent)
    : TF_QueryWindow(parent)
{
    using namespace querycols;
    setObjectName(QStringLiteral("TF_Posxs_Tj"));
    setWindowTitle(QStringLiteral("POS 商品销售统计"));
    // Starts from the till's period panel spec, then sets this window's labels and object names on
    // top of it.
    QueryPanelSpec s = tillPeriodSpec();
    s.periodLabel = QStringLiteral("销售日期：");
    s.keyLabel = QStringLiteral("商品信息：");
    s.keyName = QStringLiteral("tkey");
    s.searchName = QStringLiteral("btnSearch");
    QueryViewSpec v;
    v.main.objectName = QStringLiteral("cxGrid1");
    v.main.queryName = QStringLiteral("Q_Postj");
    v.main.columns = {text("g_sn", "商品编号"), text("gname", "商品名称", 220), quantity("sl", "数量"),
                      amount("zje", "金额")};
    v.main.footer = {FooterCell::captionCount(QStringLiteral("gname"), QStringLiteral("记录数：")),
                     quantitySum("sl").coloured(Qt::red), amountSum("zje").coloured(Qt::red)};
    // Called with the panel's current criteria on every search; the window adds no conditions of
    // its own.
    v.main.statement = [](const QueryCriteria& c) { return tillGoodsSales(c); };
    v.main.doubleClick = [this] { btn_ChakanClick(); };
    // The list print sums the sl and zje columns and adds a count line.
    QueryListPrint print = QueryListPrint::list({}, QStringLiteral("btnPrin"), QStringLiteral("POS商品销售统计"));
    print.reportName = QStringLiteral("postj");
    print.rowSums = {QStringLiteral("sl"), QStringLiteral("zje")};
    print.countLine = true;
    v.prints = {print};
    v.exports = {{{}, QStringLiteral("btnExport"), {}}};
    s.views = {v};
    s.buttons = {QueryButton::custom(QStringLiteral("查看明细"), QStringLiteral("btn_Chakan"), [this] { btn_ChakanClick(); }),
                 QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin")),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export")),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    panel()->build(s);
}

void TF_Posxs_Tj::formShow()
{
    // Every show resets the period to tillReportOpeningPeriod and the key to empty, then searches
    // at once, so the list never shows stale results.
    panel()->setPeriod(tillReportOpeningPeriod());
    panel()->setKey({});
    panel()->search();
}

void TF_Posxs_Tj::btn_ChakanClick()
{
    TFGrid* g = panel()->mainGrid();
    // With no rows there is no focused goods to detail, and HandoffGoods is left untouched.
    if (g->rowCount() == 0)
        return;
    // Set before the detail is fetched and shown, because the detail's statement reads it. It is
    // cleared below whether or not the detail window exists, so it holds the number only for the
    // length of this call.
    HandoffGoods = g->currentValue(QStringLiteral("g_sn")).toString();
    auto* detail = WindowRegistry::instance().get<TF_Posxs_Tjmx>(QStringLiteral("TF_Posxs_Tjmx"));
    // When the registry yields no detail window, nothing is shown.
    if (detail) {
        // The detail covers the same period as the summary row that was clicked, e.g. a summary
        // over one week gives that goods' lines of that week.
        detail->panel()->setPeriod(panel()->period());
        detail->setGoodsName(g->currentValue(QStringLiteral("gname")).toString());
        WindowRegistry::instance().show(QStringLiteral("TF_Posxs_Tjmx"));
    }
    HandoffGoods.clear();
}

// ---------------------------------------------------------------------------

TF_Posxs_Tjmx::TF_Posxs_Tjmx(QWidget* parent)
    : TF_QueryWindow(parent)
{
    using namespace querycols;
    setObjectName(QStringLiteral("TF_Posxs_Tjmx"));
    // Q_Postjmx is the query behind the detail grid defined below.
    closeOnHide({QStringLiteral("Q_Postjmx")});
    setWindowTitle(QStringLiteral("商品销售明细"));
    QueryPanelSpec s = tillPeriodSpec();
    s.searchName = QStringLiteral("btnSearch");
    // Runs inside build at the end of the constructor, so comAdmin_ and goodsName_ stay null until
    // then; setGoodsName must not be called earlier.
    s.controls = [this](QWidget* parent, QHBoxLayout* row) {
        comAdmin_ = addCashierCombo(parent, row);
        row->addSpacing(12);
        row->addWidget(new QLabel(QStringLiteral("商品名称："), parent));
        goodsName_ = new QLabel(parent);
        goodsName_->setObjectName(QStringLiteral("g_name"));
        row->addWidget(goodsName_);
    };
    QueryViewSpec v;
    v.main.objectName = QStringLiteral("cxGrid1");
    v.main.queryName = QStringLiteral("Q_Postjmx");
    v.main.columns = {text("pos_xsrq", "开单日期", 140), text("gl_djh", "单据号", 130), amount("pos_dj", "单价"),
                      rate("pos_dzl", "打折率"), quantity("pos_sl", "数量"), amount("pos_zje", "总金额"),
                      text("a_name", "收银员")};
    v.main.footer = {FooterCell::captionCount(QStringLiteral("gl_djh"), QStringLiteral("单据数：")),
                     quantitySum("pos_sl").coloured(Qt::red), amountSum("pos_zje").coloured(Qt::red)};
    // Captures this and reads HandoffGoods and the cashier combo's filter text at each search.
    // Searching again after btn_ChakanClick has returned passes an empty goods number to
    // tillGoodsLines.
    v.main.statement = [this](const QueryCriteria& c) {
        return tillGoodsLines(c, HandoffGoods, currentFilterText(comAdmin_));
    };
    v.main.doubleClick = [this] { btn_ChaKanClick(); };
    v.exports = {{{}, QStringLiteral("btnExport"), {}}};
    s.views = {v};
    s.buttons = {QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan"), [this] { btn_ChaKanClick(); }),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export")),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    panel()->build(s);
}

void TF_Posxs_Tjmx::setGoodsName(const QString& name)
{
    goodsName_->setText(name);
}

void TF_Posxs_Tjmx::formShow()
{
    // The cashier list is refilled on each show. The guarded result is not checked, so the search
    // below runs even if the fill fails.
    guarded([this] { fillCashierCombo(F_DataModule->db(), comAdmin_); });
    panel()->search();
}

void TF_Posxs_Tjmx::btn_ChaKanClick()
{
    // printPosRow does nothing on an empty grid and otherwise previews the focused row's gl_djh
    // with the default print kinds.
    printPosRow(panel()->mainGrid(), this);
}

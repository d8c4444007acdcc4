// The supplier window's supply and goods sales tabs (partneraccounttabs.h).

#include "logic/accounts/partner_tabs.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/lookups.h"
#include "ui/accounts/partneraccounts.h"
#include "ui/accounts/partneraccounttabs.h"
#include "ui/accounts/wlzwghs_ghsgh.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/uiservices.h"

using namespace querycols;
using accounttexts::u;

// Builds the supply tab and the goods sales tab, each a query panel with a detail view and a
// summary view plus their prints, exports and buttons, then adds the statement and journal tabs.
// The lambdas given to each tab read supply_ and sales_ only when they run, after addTab has
// stored the panel through the pointer it receives.
SupplierAccountTabs::SupplierAccountTabs(TF_PartnerAccounts* window, QTabWidget* tabs)
    : PartnerAccountTabs(window, tabs)
{
    // --- cxTab2 "供货商供货情况": what the supplier delivered -----------------------------
    {
        QueryPanelSpec spec = tabSpec(QStringLiteral("tdate11"), QStringLiteral("tdate12"), QStringLiteral("tghsname1"));
        QueryViewSpec detail = QueryViewSpec::named(u("流水表"), QStringLiteral("rLsb"), QStringLiteral("RzPanel_Lsb"));
        detail.main.objectName = QStringLiteral("cxGrid22");
        detail.main.queryName = QStringLiteral("Q_GhsGhList");
        // The keys gg_name and color_name are shown under the captions 主演主唱 and 导演. The print list
        // below repeats this pairing, so a caption changed here must also be changed there.
        detail.main.columns = {text("gl_djh", "单据号"),    text("gl_kdrq", "开单日期"), text("g_sn", "商品编号"),
                               text("g_name", "商品名称"),   amount("gl_dj", "单价"),      quantity("gl_sl", "数量"),
                               amount("gl_zje", "总金额"),   text("dw_name", "单位"),      text("gg_name", "主演主唱"),
                               text("color_name", "导演"),   text("ck_name", "仓库"),      text("u_name", "经办人"),
                               text("ghs_name", "供货商名称"), text("j_note", "备注")};
        detail.main.footer = {FooterCell::caption(QStringLiteral("gl_djh"), u("品种合计：")),
                              FooterCell::count(QStringLiteral("gl_kdrq")), quantitySum("gl_sl"), amountSum("gl_zje")};
        // c.key is the panel's key, which the tab's callback below sets to the default supplier's
        // name, so the statement is built from that name text and the period.
        detail.main.statement = [](const QueryCriteria& c) { return supplyDetailStatement(c.key, c.period); };
        // The printed list leaves out the goods code, warehouse, handler and supplier columns, and
        // heads the document number 采购单号.
        QueryListPrint detailPrint = QueryListPrint::list(
            u("打印"), QStringLiteral("btnPrintLsb"), u("商品采购流水表"),
            {text("gl_kdrq", "开单日期"), text("gl_djh", "采购单号"), text("g_name", "商品名称"), amount("gl_dj", "单价"),
             quantity("gl_sl", "数量"), amount("gl_zje", "总金额"), text("dw_name", "单位"), text("gg_name", "主演主唱"),
             text("color_name", "导演"), text("j_note", "备注")});
        detailPrint.rowSums = {QStringLiteral("gl_sl"), QStringLiteral("gl_zje")};
        detailPrint.countLine = true;
        // The heading carries the print time through the {{printTime}} placeholder rather than a
        // fixed text.
        detailPrint.headings = {{u("打印日期：{{printTime}}"), QString()}};
        detail.prints = {detailPrint};

        // The summary view's columns and print come from the shared goods summary helper. Only the
        // statement is replaced here, and the first print, which the helper is relied on to
        // supply, is numbered.
        QueryViewSpec summary = goodsSummaryView(QStringLiteral("Q_GHsGh"), u("商品采购汇总表"));
        summary.main.statement = [](const QueryCriteria& c) { return supplySummaryStatement(c.key, c.period); };
        summary.prints.first().numbered = true;
        // Both views get the export menu PopupMenu_Export2. The panel is passed by address because
        // it does not exist yet while the specs are built.
        addGoodsExports({&detail, &summary}, QStringLiteral("PopupMenu_Export2"), &supply_);
        spec.views = {detail, summary};
        // Button set 1 of the goods tabs. Its advanced query runs supplySearchClick, which narrows
        // the shown rows instead of querying again.
        spec.buttons = goodsTabButtons(1, [this] { supplySearchClick(); });
        // Runs once the panel exists. It hooks every later search to drop any grid filter that
        // supplySearchClick left on the searched view, then opens on the summary view.
        const auto finish = [this] {
            // The filter of an advanced query lasts until the next query.
            connect(supply_, &QueryPanel::searched, this, [this](int view) { supply_->mainGrid(view)->clearFilter(); });
            supply_->setCurrentView(Summary, false);
        };
        // Unlike the sales tab, the last callback keeps a supplier already chosen and falls back
        // to the default supplier only when the key is empty.
        addTab(
            QStringLiteral("cxTab2"), u("供货商供货情况"), spec, &supply_, finish,
            [this] {
                if (supply_->key().isEmpty()) {
                    // With no key, the default supplier's code goes to HandoffKey and its name
                    // into the panel. Both database reads run under runGuarded with the account
                    // window.
                    runGuarded(
                        [this] {
                            HandoffKey = getDefaultSupplierSn(F_DataModule->db());
                            supply_->setKey(getDefaultSupplierName(F_DataModule->db()));
                        },
                        window_);
                }
                supply_->setCurrentView(Summary);
            },
            {}, 1);
    }

    // --- cxTab3 "供货商商品销售情况": how the supplier's goods sold ----------------------
    {
        QueryPanelSpec spec = tabSpec(QStringLiteral("tdate31"), QStringLiteral("tdate32"), QStringLiteral("tGhsName3"));
        // A search is refused with a prompt while no supplier name is set; returning true lets the
        // query run.
        spec.beforeSearch = [this] {
            if (!sales_->key().isEmpty())
                return true;
            showInfo(QStringLiteral("请选择供货商！"), window_);
            return false;
        };
        QueryViewSpec detail = QueryViewSpec::named(u("流水表"), QStringLiteral("rLsb3"), QStringLiteral("RzPanel_Lsb3"));
        detail.main.objectName = QStringLiteral("cxGrid32");
        detail.main.queryName = QStringLiteral("Q_Glist7");
        // lrl is the profit rate in percent, shown with two decimals; unlike gl_lr, it is left out
        // of the footer sums.
        detail.main.columns = {text("gl_djh", "单据号"),  text("gl_kdrq", "销售日期"),   text("g_sn", "商品编号"),
                               text("g_name", "商品名称"), amount("gl_dj", "单价"),        quantity("gl_sl", "数量"),
                               amount("gl_zje", "总金额"), amount("gl_lr", "利润"),
                               GridColumn::number(QStringLiteral("lrl"), u("利润率(%)"), QStringLiteral("0.00")),
                               text("dw_name", "单位"),    text("gg_name", "主演主唱"), text("color_name", "导演"),
                               text("ck_name", "仓库"),    text("u_name", "经办人"),    text("ghs_name", "客户名称")};
        detail.main.footer = {FooterCell::captionCount(QStringLiteral("gl_djh"), u("记录数：")), quantitySum("gl_sl"),
                              amountSum("gl_zje"), amountSum("gl_lr")};
        // Reads goodsFilter_ each time the query runs, so the goods text set by salesSearchClick
        // narrows the next search.
        detail.main.statement = [this](const QueryCriteria& c) {
            return supplierGoodsSalesDetail(c.key, goodsFilter_, c.period);
        };
        // The fixed title is empty because the variables below supply it when printing, built from
        // the supplier name held at that moment.
        QueryListPrint detailPrint = QueryListPrint::list(
            u("打印"), QStringLiteral("btnPrintLsb3"), QString(),
            {text("gl_kdrq", "开单日期"), text("gl_djh", "销售单号"), text("g_name", "商品名称"), amount("gl_dj", "单价"),
             quantity("gl_sl", "数量"), amount("gl_zje", "总金额"), text("dw_name", "单位"), text("gg_name", "主演主唱"),
             text("color_name", "导演")});
        detailPrint.rowSums = {QStringLiteral("gl_sl"), QStringLiteral("gl_zje")};
        detailPrint.countLine = true;
        // Evaluated at print time. With the key ABC, the title reads ABC商品销售流水表.
        detailPrint.variables = [this] {
            return QVariantMap{{QStringLiteral("title"), sales_->key() + u("商品销售流水表")}};
        };
        detail.prints = {detailPrint};

        // Built by hand rather than by goodsSummaryView: it lists sold quantity, amount, profit
        // and current stock (gkc) per good, and it filters by the goods text.
        QueryViewSpec summary = QueryViewSpec::named(u("汇总表"), QStringLiteral("rHzb3"), QStringLiteral("RzPanel_Hzb3"));
        summary.main.objectName = QStringLiteral("cxGrid31");
        summary.main.queryName = QStringLiteral("Q_GhsXs");
        summary.main.columns = {text("g_sn", "商品编号"),     text("gname", "商品名称"), text("dwname", "单位"),
                                quantity("xssl", "销售数量"), amount("xsje", "销售总金额"), amount("xslr", "利润"),
                                GridColumn::number(QStringLiteral("lrl"), u("毛利率"), QStringLiteral("0.00")),
                                quantity("gkc", "库存数量"),  text("ggname", "主演主唱"), text("colorname", "导演"),
                                text("gbz", "备注")};
        summary.main.footer = {FooterCell::caption(QStringLiteral("g_sn"), u("品种合计：")),
                               FooterCell::count(QStringLiteral("gname")), quantitySum("xssl"), amountSum("xsje"), amountSum("xslr"),
                               quantitySum("gkc")};
        summary.main.statement = [this](const QueryCriteria& c) {
            return supplierGoodsSalesSummary(c.key, goodsFilter_, c.period);
        };
        // The printed summary drops the profit and rate columns that the grid shows, so only
        // quantity, amount and stock get row sums.
        QueryListPrint summaryPrint = QueryListPrint::list(
            u("打印"), QStringLiteral("btnPrintHzb3"), QString(),
            {text("g_sn", "商品编号"), text("gname", "商品名称"), text("dwname", "单位"), quantity("xssl", "销售数量"),
             amount("xsje", "销售总金额"), quantity("gkc", "库存数量"), text("ggname", "主演主唱"),
             text("colorname", "导演")});
        summaryPrint.rowSums = {QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("gkc")};
        summaryPrint.countLine = true;
        summaryPrint.variables = [this] {
            return QVariantMap{{QStringLiteral("title"), sales_->key() + u("商品销售情况")}};
        };
        summary.prints = {summaryPrint};
        addGoodsExports({&detail, &summary}, QStringLiteral("PopupMenu_Export3"), &sales_);
        spec.views = {detail, summary};
        spec.buttons = goodsTabButtons(3, [this] { salesSearchClick(); });
        // The finish callback only picks the summary view. This tab's goods narrowing lives in the
        // query itself, so there is no grid filter to clear after a search.
        addTab(
            QStringLiteral("cxTab3"), u("供货商商品销售情况"), spec, &sales_,
            [this] { sales_->setCurrentView(Summary, false); },
            [this] {
                // Each time this callback runs, the goods text is dropped and the key is reset to
                // the default supplier, even if another supplier was chosen before. The next
                // search is therefore unfiltered.
                goodsFilter_.clear();
                runGuarded(
                    [this] {
                        sales_->setKey(getDefaultSupplierName(F_DataModule->db()));
                        HandoffKey = getDefaultSupplierSn(F_DataModule->db());
                    },
                    window_);
                sales_->setCurrentView(Summary);
            },
            {}, 2);
    }

    // The statement and journal tabs are added after the two goods tabs.
    buildStatementTab();
    buildJournalTab();
}

// Asks for a goods text and, only when the dialog was confirmed, hides the current view's rows
// that do not match. The searched connection made in the finish callback removes this filter at
// the next query.
void SupplierAccountTabs::supplySearchClick()
{
    if (!askGoods(supplyPanel()))
        return;
    const QString key = goodsQuery()->goodsText();
    // The rows listed are narrowed to the goods; the query is not run again.
    QStringList fields{QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")};
    // Only the detail view has the document number column. There, the text 0012 also keeps rows
    // whose gl_djh contains 0012, besides matches on g_name, g_jm or g_sn.
    if (supply_->currentView() == Detail)
        fields << QStringLiteral("gl_djh");
    supply_->mainGrid()->setFilter(GridFilter::anyContains(fields, key));
}

// Unlike supplySearchClick, the goods text is sent into the queries, and the panel searches again
// instead of filtering rows already loaded.
void SupplierAccountTabs::salesSearchClick()
{
    if (!askGoods(salesPanel()))
        return;
    // The goods text takes part in every query of the tab until it is entered again.
    goodsFilter_ = goodsQuery()->goodsText();
    sales_->search();
}

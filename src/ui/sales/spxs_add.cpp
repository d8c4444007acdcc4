/*
 * Configures the sales goods picker on GoodsPicker. saleAddSpec sets its queries, columns, check
 * boxes and recent-list choices. The overrides decide which SQL each page runs, whether a chosen
 * goods may be sold, and when the picks are copied into the sale. The open sale is found by class
 * name through sale(), and its warehouse feeds both the page queries and the split and bundle
 * window. Choosing goods passes the goods number and its whole-number stock through hand-off
 * globals to TF_Spxs_Sele. copyToDocument copies only when HandoffMode2 shows that the sale opened
 * the picker.
 */
#include "ui/sales/spxs_add.h"

#include "logic/core/appstate.h"
#include "logic/core/settings.h"
#include "ui/trade/docwindow.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QMenu>

namespace {

GoodsPickerSpec saleAddSpec()
{
    GoodsPickerSpec s;
    s.className = QStringLiteral("TF_Spxs_Add");
    s.caption = QStringLiteral("增加商品(商品销售)");
    s.goodsQuery = QStringLiteral("Q_GoodsXs");
    s.classGoodsQuery = QStringLiteral("Q_Goods2");
    s.recentQuery = QStringLiteral("Q_Zjsp");
    s.recentCaption = QStringLiteral("最近商品");
    s.useSaleGoodsColumns();
    s.recentColumns = {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
                       GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
                       GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                       GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱")),
                       GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演")),
                       GridColumn::text(QStringLiteral("gl_kdrq"), QStringLiteral("进货日期"))};
    s.recentFooter = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("合计：")),
                      FooterCell::count(QStringLiteral("g_name"))};
    // The recent page searches the same three fields as the goods pages.
    s.goodsSearchFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")};
    s.recentSearchFields = s.goodsSearchFields;
    // pageStatement reads these boxes by position: 0 is the warehouse filter and 1 is the
    // frequency sort. Reordering them swaps their effect.
    s.checks = {{QStringLiteral("chkCk"), QStringLiteral("只显示所选仓库的商品信息"),
                 QStringLiteral("只显示所选仓库的商品信息(&Y)"), true},
                {QStringLiteral("chkPl"), QStringLiteral("按商品销售频率排序"), QStringLiteral("按销售频率排序(&X)"), true}};
    // The sort is the second check box; the menu has no sort item of its own.
    s.sortCaption.clear();
    s.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    // F8 does not add in this picker.
    s.f8Adds = false;
    s.recentChoices = {{QStringLiteral("rJh"), QStringLiteral("最近进货商品")},
                       {QStringLiteral("rXs"), QStringLiteral("最近销售商品")}};
    return s;
}

TF_DocWindow* sale()
{
    // Returns null when no sale window is open. Callers then fall back to an empty warehouse.
    return docWindow(QStringLiteral("TF_Spxs"));
}

} // namespace

TF_Spxs_Add::TF_Spxs_Add(QWidget* parent)
    : GoodsPicker(saleAddSpec(), parent)
{
    QMenu* cfkb = goodsMenu()->addMenu(QStringLiteral("拆分捆绑商品(&Z)"));
    cfkb->menuAction()->setObjectName(QStringLiteral("btnRCfkb"));
    split_ = cfkb->addAction(QStringLiteral("拆分(&Y)"));
    split_->setObjectName(QStringLiteral("btnRChai"));
    bundle_ = cfkb->addAction(QStringLiteral("捆绑(&Z)"));
    bundle_->setObjectName(QStringLiteral("btnRKun"));
    connect(split_, &QAction::triggered, this, &TF_Spxs_Add::btnRChaiClick);
    connect(bundle_, &QAction::triggered, this, &TF_Spxs_Add::btnRKunClick);
    // Refreshed each time the menu opens, so a TF_Cfkb registered after construction enables the
    // items. The first refresh is done at construction.
    connect(goodsMenu(), &QMenu::aboutToShow, this, &TF_Spxs_Add::updateLinks);
    updateLinks();
}

void TF_Spxs_Add::updateLinks()
{
    // The split and bundle window belongs to stock: disabled until it is registered.
    const bool has = WindowRegistry::instance().has(QStringLiteral("TF_Cfkb"));
    split_->setEnabled(has);
    bundle_->setEnabled(has);
}

void TF_Spxs_Add::pageEntered(int page)
{
    // The recent page opens on the recent purchases.
    if (page == RecentPage)
        setRecentChoice(RecentPurchases, false);
}

QPair<QString, SqlParams> TF_Spxs_Add::pageStatement(int page, const QString& classSn) const
{
    const TF_DocWindow* s = sale();
    // With no open sale, ck is empty and is bound as the warehouse parameter as is.
    const QString ck = s ? s->warehouseSn() : QString();
    const bool byWarehouse = isChecked(0);
    const bool frequent = isChecked(1);

    // The recent page ignores both check boxes and always filters by the sale's warehouse through
    // c.ck_sn.
    if (page == RecentPage) {
        // The goods of the last 100 purchase (or sales) rows of the ledger with a stock row in
        // the sale's warehouse, with their latest date, most often purchased (or sold) first.
        const bool sales = recentChoice() == RecentSales;
        // %1 is filled twice: once as the pl column and once in the order by.
        const QString pl = sales ? QStringLiteral("g_xspl") : QStringLiteral("g_cgpl");
        return {QStringLiteral("select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.%1 as pl,a.g_jm,"
                               "b.kdrq as gl_kdrq,a.g_kc,c.kc_sl from jxc_goods a,(select g_sn,max(gl_kdrq) as kdrq "
                               "from (select g_sn,gl_kdrq from jxc_goodslist where gl_flag=? and g_sn<>'00000000' "
                               "order by id desc limit 100) group by g_sn) b,jxc_kcsp c where a.g_sn=b.g_sn "
                               "and a.g_sn=c.g_sn and c.ck_sn=? order by a.%1 desc,a.id")
                    .arg(pl),
                {sales ? QStringLiteral("xs") : QStringLiteral("cj"), ck}};
    }
    // The order clause is appended as is to the SQL from documentGoodsStatement.
    const QString order = frequent ? QStringLiteral(" order by a.g_xspl desc,a.id") : QStringLiteral(" order by a.g_sn");
    const auto [sql, params] = documentGoodsStatement(page, classSn, byWarehouse, ck);
    return {sql + order, params};
}

void TF_Spxs_Add::chooseGoods()
{
    // HandoffMode is set before the row check, so it stays "spxs_add" even when no goods is
    // chosen.
    HandoffMode = QStringLiteral("spxs_add");
    TFGrid* g = shownGrid();
    if (!g || g->rowCount() == 0 || g->currentRow() < 0)
        return;
    HandoffGoods = g->currentValue(QStringLiteral("g_sn")).toString();
    // The stock as a whole number: the list's stock, or on the recent page the goods' total.
    const QString field = pages()->currentIndex() == RecentPage ? QStringLiteral("g_kc") : QStringLiteral("kc_sl");
    const Money stock = Money::fromVariant(g->currentValue(field)).truncated(0);
    // Selling without stock needs both the setting on and a cost method other than "1".
    const bool withoutStock = settingIsOn(OptAllowZeroStock) && OptCostMethod != QLatin1String("1");
    if (stock > Money() || withoutStock) {
        // The stock reaches TF_Spxs_Sele as text in HandoffPayKind.
        HandoffPayKind = stock.toString();
        WindowRegistry::instance().show(QStringLiteral("TF_Spxs_Sele"));
    } else {
        showInfo(QStringLiteral("库存为零不能销售！"), this);
    }
}

void TF_Spxs_Add::modifyPickRow()
{
    if (pickRowCount() == 0)
        return;
    // HandoffMode2 is restored rather than cleared: the picker may have been opened with "xs", and
    // copyToDocument checks that value later.
    const QString before = HandoffMode2;
    HandoffMode2 = QStringLiteral("spxs_add");
    WindowRegistry::instance().show(QStringLiteral("TF_Spxs_Modi"));
    HandoffMode2 = before;
}

void TF_Spxs_Add::addNewGoods()
{
    openNewGoods(QStringLiteral("spxs_add"));
}

void TF_Spxs_Add::openSplitBundle(const QString& mode)
{
    TFGrid* g = shownGrid();
    if (!g || g->rowCount() == 0 || g->currentRow() < 0)
        return;
    const QString className = QStringLiteral("TF_Cfkb");
    // The main window guards the split and bundle by its right: so does this way in.
    if (!TF_DocWindow::mayOpen(className, Command::SplitBundle))
        return;
    const TF_DocWindow* s = sale();
    HandoffGoods = g->currentValue(QStringLiteral("g_sn")).toString();
    HandoffMode = mode;
    // The split and bundle window gets the sale's warehouse name, or an empty name when no sale is
    // open.
    HandoffWarehouse = s ? s->warehouseName() : QString();
    WindowRegistry::instance().show(className);
}

void TF_Spxs_Add::btnRChaiClick()
{
    openSplitBundle(QStringLiteral("cf"));
}

void TF_Spxs_Add::btnRKunClick()
{
    openSplitBundle(QStringLiteral("kb"));
}

void TF_Spxs_Add::copyToDocument()
{
    // Picks are copied only when the sale opened the picker, either directly ("xs") or through a
    // nested dialog ("spxs_add").
    if (HandoffMode2 != QLatin1String("xs") && HandoffMode2 != QLatin1String("spxs_add"))
        return;
    // takePickedTotal runs only when copyPicksInto returned the sale window.
    if (TF_DocWindow* s = copyPicksInto(QStringLiteral("TF_Spxs"), SaleLineStore))
        s->takePickedTotal();
}

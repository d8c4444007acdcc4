/*
 * Configures the purchase goods picker and supplies its page statements and commands.
 * pageStatement builds each page's SQL from the open receipt's warehouse, the supplier number in
 * HandoffKey, the two check boxes and the sort choice. chooseGoods and modifyPickRow pass the
 * goods or the caller through Handoff globals to TF_Cgjh_Sele and TF_Cgjh_Modi. copyToDocument
 * copies the picks into TF_Cgjh only when HandoffMode2 is "1".
 */
#include "ui/purchasing/cgjh_add.h"

#include "logic/core/appstate.h"
#include "ui/widgets/windowregistry.h"
#include "ui/trade/docwindow.h"

namespace {

GoodsPickerSpec receiptAddSpec()
{
    GoodsPickerSpec s;
    s.className = QStringLiteral("TF_Cgjh_Add");
    s.caption = QStringLiteral("增加商品(采购进货)");
    s.goodsQuery = QStringLiteral("Q_GoodsJh");
    s.classGoodsQuery = QStringLiteral("Q_Goods2");
    s.recentQuery = QStringLiteral("Q_Zjjh");
    s.recentCaption = QStringLiteral("最近进货");
    s.goodsColumns = {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
                      GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
                      GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                      GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱")),
                      GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演")),
                      GridColumn::amountDoc(QStringLiteral("g_jj"), QStringLiteral("参考进价")),
                      GridColumn::number(QStringLiteral("kc_sl"), QStringLiteral("库存数"))};
    s.goodsFooter = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("合计：")),
                     FooterCell::count(QStringLiteral("g_name"))};
    s.classFooter = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("合计数量")),
                     FooterCell::count(QStringLiteral("g_name"))};
    s.recentColumns = {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
                       GridColumn::text(QStringLiteral("name"), QStringLiteral("商品名称"), 180),
                       GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量")),
                       GridColumn::amountDoc(QStringLiteral("dj"), QStringLiteral("单价")),
                       GridColumn::text(QStringLiteral("dwname"), QStringLiteral("单位")),
                       GridColumn::text(QStringLiteral("ggname"), QStringLiteral("主演主唱")),
                       GridColumn::text(QStringLiteral("colorname"), QStringLiteral("导演")),
                       GridColumn::text(QStringLiteral("kdrq"), QStringLiteral("进货日期"))};
    s.recentFooter = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("合计：")),
                      FooterCell::count(QStringLiteral("name"))};
    // The recent page searches its own aliases name and jm because its statement renames the goods
    // fields.
    s.goodsSearchFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")};
    s.recentSearchFields = {QStringLiteral("name"), QStringLiteral("jm"), QStringLiteral("g_sn")};
    // The list order gives the indices pageStatement reads: 0 for the warehouse check and 1 for
    // the supplier check.
    s.checks = {{QStringLiteral("chkCk"), QStringLiteral("只显示所选仓库的商品信息"),
                 QStringLiteral("只显示所选仓库的商品信息(&Y)"), false},
                {QStringLiteral("chkGhs"), QStringLiteral("只显示当前供货商的商品信息"),
                 QStringLiteral("只显示当前供货商的商品信息(&Z)"), false}};
    s.sortCaption = QStringLiteral("按进货频率排序(&X)");
    s.closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    return s;
}

} // namespace

TF_Cgjh_Add::TF_Cgjh_Add(QWidget* parent)
    : GoodsPicker(receiptAddSpec(), parent)
{
}

QPair<QString, SqlParams> TF_Cgjh_Add::pageStatement(int page, const QString& classSn) const
{
    // With no open TF_Cgjh the warehouse number is empty, and that empty number is what the
    // warehouse filter receives.
    const TF_DocWindow* receipt = docWindow(QStringLiteral("TF_Cgjh"));
    const QString w = receipt ? receipt->warehouseSn() : QString();
    const QString k = HandoffKey;
    const bool byWarehouse = isChecked(0);
    const bool bySupplier = isChecked(1);
    const bool frequent = sortByFrequency();

    // The recent page ignores both checks and the class. It takes the last 100 "cj" ledger lines
    // by descending id, groups them by g_sn and uses max() of each field, so one goods' name,
    // price and date can come from different lines. Sorting by frequency puts goods found in 3 of
    // those lines before goods found in 1, with ties broken by g_sn.
    if (page == RecentPage) {
        // The goods of the last 100 receipt lines of the ledger, most frequent first.
        return {QStringLiteral("select g_sn,max(g_name) as name,max(g_jm) as jm,max(dw_name) as dwname,"
                               "max(gg_name) as ggname,max(color_name) as colorname,max(gl_kdrq) as kdrq,"
                               "max(gl_dj) as dj,max(gl_sl) as sl,count(*) as cgpl from (select g_sn,g_name,g_jm,"
                               "dw_name,gg_name,color_name,gl_kdrq,gl_dj,gl_sl from jxc_goodslist where gl_flag='cj' "
                               "order by id desc limit 100) group by g_sn ") +
                    (frequent ? QStringLiteral("order by count(*) desc,g_sn") : QStringLiteral("order by g_sn")),
                {}};
    }
    // The other pages sort by a.g_cgpl in descending order and then by id, or by goods number when
    // frequency sorting is off.
    const QString order = frequent ? QStringLiteral(" order by a.g_cgpl desc,a.id") : QStringLiteral(" order by a.g_sn");
    auto [sql, params] = documentGoodsStatement(page, classSn, byWarehouse, w);
    // The supplier condition is appended with "and" after documentGoodsStatement's conditions and
    // before the order clause; when HandoffKey is empty it matches only goods whose ghs_sn is
    // empty.
    if (bySupplier) {
        sql += QStringLiteral(" and a.ghs_sn=?");
        params << k;
    }
    return {sql + order, params};
}

void TF_Cgjh_Add::chooseGoods()
{
    const QString goods = chosenGoods();
    if (goods.isEmpty())
        return;
    // HandoffDocKind is "all" when the warehouse check is off. Only that value is emptied after
    // the dialog, while HandoffMode and HandoffGoods keep theirs.
    HandoffMode = QStringLiteral("cgjh_add");
    HandoffGoods = goods;
    HandoffDocKind = isChecked(0) ? QString() : QStringLiteral("all");
    WindowRegistry::instance().show(QStringLiteral("TF_Cgjh_Sele"));
    HandoffDocKind.clear();
}

void TF_Cgjh_Add::modifyPickRow()
{
    // TF_Cgjh_Modi edits the pick grid's current row when HandoffCaller is "cgjh_add".
    if (pickRowCount() == 0)
        return;
    HandoffCaller = QStringLiteral("cgjh_add");
    WindowRegistry::instance().show(QStringLiteral("TF_Cgjh_Modi"));
    HandoffCaller.clear();
}

void TF_Cgjh_Add::addNewGoods()
{
    // openNewGoods receives "cgjh_add", one of the modes after which TF_Cgjh_Goods_Add opens
    // TF_Cgjh_Sele.
    openNewGoods(QStringLiteral("cgjh_add"));
}

void TF_Cgjh_Add::copyToDocument()
{
    // When the picker was not opened by the receipt's add command, confirming copies nothing.
    if (HandoffMode2 != QLatin1String("1"))
        return;
    // takePickedTotal runs only when copyPicksInto returns the receipt window.
    if (TF_DocWindow* receipt = copyPicksInto(QStringLiteral("TF_Cgjh"), ReceiptLineStore))
        receipt->takePickedTotal();
}

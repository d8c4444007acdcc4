/*
 * Builds the purchase return's goods picker and its quantity dialog. TF_Cgth_Add lists goods page
 * by page, optionally only goods the current supplier (HandoffKey) has delivered, and opens
 * TF_Cgth_Sele for the chosen goods when stock allows. TF_Cgth_Sele checks the quantity against
 * the goods' total stock, writes a pick-list row and reopens the shared pick query. From the
 * picker, modify opens TF_Cgjh_Modi in mode "6", and copyToDocument moves the pick list onto the
 * open return's lines and reloads them.
 */
#include "ui/purchasing/cgth_add.h"

#include "logic/core/appstate.h"
#include "logic/core/settings.h"
#include "ui/purchasing/cgjh_sele.h"
#include "ui/purchasing/cgth.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

namespace {

// This picker has no new-goods entry and no goods menu, and its pick list uses the return columns.
GoodsPickerSpec returnAddSpec()
{
    GoodsPickerSpec s;
    s.className = QStringLiteral("TF_Cgth_Add");
    s.caption = QStringLiteral("增加商品(采购退货)");
    s.stepText = QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品");
    s.searchCaption = QStringLiteral("请输入商品编号或名称查询商品：");
    s.addHint = QStringLiteral("把左侧选中的的商品添加到当前的退货单据上!\n快捷键 F8");
    s.newGoods = false;
    s.goodsMenu = false;
    s.goodsQuery = QStringLiteral("Q_GoodsTh");
    s.classGoodsQuery = QStringLiteral("Q_Goods2");
    s.goodsColumns = {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
                      GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
                      GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                      GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱")),
                      GridColumn::amountDoc(QStringLiteral("g_jj"), QStringLiteral("参考进价")),
                      GridColumn::number(QStringLiteral("g_kc"), QStringLiteral("库存数"))};
    s.goodsFooter = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("合计数量")),
                     FooterCell::count(QStringLiteral("g_name"))};
    s.classFooter = s.goodsFooter;
    s.useReturnPickColumns();
    s.goodsSearchFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")};
    s.closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    return s;
}

// The goods found on a receipt of the supplier (one pass over the receipt lines).
const QString SuppliedGoods = QStringLiteral(
    " and a.g_sn in (select b.g_sn from jxc_jhsp b,jxc_jhd c where b.j_sn=c.j_sn and c.ghs_sn=?)");

} // namespace

TF_Cgth_Add::TF_Cgth_Add(QWidget* parent)
    : GoodsPicker(returnAddSpec(), parent)
{
}

// The bound values follow the order of the '?' marks. On a class page with the supplier filter on,
// classSn comes first and then HandoffKey. The goods page binds only HandoffKey, or nothing when
// the setting is off. The filter has to be appended before the order by clause.
QPair<QString, SqlParams> TF_Cgth_Add::pageStatement(int page, const QString& classSn) const
{
    const bool supplierOnly = settingIsOn(OptReturnOnlySupplierGoods);
    QString sql;
    SqlParams params;
    if (page == GoodsPage) {
        sql = QStringLiteral("select a.* from jxc_goods a where a.g_jy=0 and a.g_sn<>'00000000'");
    } else {
        sql = QStringLiteral("select a.* from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and a.g_jy=0 "
                             "and a.g_sn<>'00000000' and b.gc_sn=?");
        params << classSn;
    }
    if (supplierOnly) {
        sql += SuppliedGoods;
        params << HandoffKey;
    }
    // Class pages sort by g_cgpl, highest first, then by id; the goods page sorts by id alone.
    sql += page == GoodsPage ? QStringLiteral(" order by a.id") : QStringLiteral(" order by a.g_cgpl desc,a.id");
    return {sql, params};
}

void TF_Cgth_Add::chooseGoods()
{
    // HandoffMode becomes "2" before the checks below, so it changes even when no dialog opens.
    HandoffMode = QStringLiteral("2");
    TFGrid* g = shownGrid();
    if (!g || g->rowCount() == 0 || g->currentRow() < 0)
        return;
    const QString goods = g->currentValue(QStringLiteral("g_sn")).toString();
    // The goods' stock over all warehouses, as a whole number.
    const Money stock = Money::fromVariant(g->currentValue(QStringLiteral("g_kc"))).rounded(0);
    // Opens the quantity dialog when stock is positive, or when it is zero or below if the
    // zero-stock setting is on and the cost method setting is not "1". Otherwise it shows the
    // message below.
    if (stock > Money() || (settingIsOn(OptAllowZeroStock) && OptCostMethod != QLatin1String("1"))) {
        HandoffGoods = goods;
        WindowRegistry::instance().show(QStringLiteral("TF_Cgth_Sele"));
        return;
    }
    showInfo(QStringLiteral("库存为零不能退货！"), this);
}

void TF_Cgth_Add::modifyPickRow()
{
    // Nothing happens on an empty pick list. Mode "6" is set only while the dialog is being shown,
    // and TF_Cgjh_Modi turns it into "4".
    if (pickRowCount() == 0)
        return;
    HandoffMode2 = QStringLiteral("6");
    WindowRegistry::instance().show(QStringLiteral("TF_Cgjh_Modi"));
    HandoffMode2.clear();
}

void TF_Cgth_Add::copyToDocument()
{
    // When no return window is found, the copy is skipped and the pick list stays as it is.
    auto* ret = qobject_cast<TF_Cgth*>(WindowRegistry::instance().existing(QStringLiteral("TF_Cgth")));
    if (!ret)
        return;
    // The lines are written under the return's current number and then reloaded, which makes the
    // window recompute the amount due.
    copyPickListToLines(F_DataModule->db(), PurchaseReturnLineStore, ret->number());
    ret->reloadLines();
}

// ---------------------------------------------------------------------------

namespace {

// Same shared spec as the receipt dialog. The tag "th" maps to TF_Cgth_Sele in the search dialog.
QuantityDialogSpec returnSeleSpec()
{
    QuantityDialogSpec s = purchaseQuantityDialogSpec();
    s.className = QStringLiteral("TF_Cgth_Sele");
    s.caption = QStringLiteral("商品信息(采购退货)");
    s.priceCaption = QStringLiteral("退货单价：");
    s.searchTag = QStringLiteral("th");
    return s;
}

} // namespace

TF_Cgth_Sele::TF_Cgth_Sele(QWidget* parent)
    : QuantityDialog(returnSeleSpec(), parent)
{
}

QString TF_Cgth_Sele::quotePartner() const
{
    // Quotations follow the supplier code the opener left in HandoffKey.
    return HandoffKey;
}

void TF_Cgth_Sele::prepare()
{
    Database& db = F_DataModule->db();
    const QVariantMap row = info()->loadGoods(db, HandoffGoods);
    // Stock is read once per showing from the goods row and kept for the check in btnOKClick.
    stock_ = Money::fromVariant(row.value(QStringLiteral("g_kc")));
    setPrice(proposedPurchasePrice(db, HandoffGoods));
}

void TF_Cgth_Sele::btnOKClick()
{
    // The goods' stock over all warehouses, not only the return's warehouse.
    if (stock_ < quantity()) {
        // Equal values pass: with a stock of 5, a quantity of 5 is accepted and a quantity of 6
        // stops here.
        showInfo(QStringLiteral("库存数量小于退货数量，不能退货！"), this);
        return;
    }
    const bool ok = guarded([this] {
        // The pick row is written and Q_Tempspxf is reopened only if it is active. The dialog
        // closes only when guarded() returns true.
        addPickRow(F_DataModule->db(), info()->goods(), price(), quantity(), CurrentOperatorName);
        SharedQuery& pick = F_DataModule->query(QStringLiteral("Q_Tempspxf"));
        if (pick.isActive())
            pick.reopen();
    });
    if (ok)
        accept();
}

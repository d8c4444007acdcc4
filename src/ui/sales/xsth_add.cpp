/*
 * Provides the goods picker of the customer return. returnAddSpec sets up GoodsPicker with no
 * new-goods button and no goods menu. pageStatement reads the warehouse of the open TF_Xsth and
 * builds each page's SQL from it. chooseGoods passes the goods and its stock to TF_Spxs_Sele
 * through hand-off values set around the modal call, and modifyPickRow opens TF_Spxs_Modi under a
 * temporary mode. copyToDocument writes the staged rows under the return's number and reloads its
 * lines. The open return is looked up in the window registry each time.
 */
#include "ui/sales/xsth_add.h"

#include "logic/core/appstate.h"
#include "logic/core/settings.h"
#include "ui/sales/spxs_sele.h"
#include "ui/sales/xsth.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

namespace {

GoodsPickerSpec returnAddSpec()
{
    GoodsPickerSpec s;
    s.className = QStringLiteral("TF_Xsth_Add");
    s.caption = QStringLiteral("增加商品(销售退货)");
    s.stepText = QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品");
    s.searchCaption = QStringLiteral("请输入商品编号或名称查询商品：");
    s.addHint = QStringLiteral("把左侧选中的的商品添加到当前的退货单据上!\n快捷键 F8");
    s.newGoods = false;
    s.goodsMenu = false;
    s.goodsQuery = QStringLiteral("Q_GoodsTh");
    s.classGoodsQuery = QStringLiteral("Q_Goods2");
    s.useSaleGoodsColumns();
    s.useReturnPickColumns();
    s.goodsSearchFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")};
    s.closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    return s;
}

// Returns null when no TF_Xsth is registered or the registered window is not one; each caller
// checks for that.
TF_Xsth* customerReturn()
{
    return qobject_cast<TF_Xsth*>(WindowRegistry::instance().existing(QStringLiteral("TF_Xsth")));
}

} // namespace

TF_Xsth_Add::TF_Xsth_Add(QWidget* parent)
    : GoodsPicker(returnAddSpec(), parent)
{
}

QPair<QString, SqlParams> TF_Xsth_Add::pageStatement(int page, const QString& classSn) const
{
    const TF_Xsth* ret = customerReturn();
    const QString ck = ret ? ret->warehouseSn() : QString();
    // Goods with a stock row in the return's warehouse, with that stock.
    QString sql = QStringLiteral("select a.*,d.kc_sl from jxc_goods a,jxc_kcsp d where a.g_sn=d.g_sn and d.ck_sn=? "
                                 "and a.g_sn<>'00000000'");
    // The parameters are appended in the same order as the ? placeholders: the warehouse, then the
    // class, then the customer.
    SqlParams params{ck};
    if (page == ClassPage) {
        // The class page adds two conditions: g_jy=0 and the chosen class.
        sql += QStringLiteral(" and a.g_jy=0 and a.gc_sn=?");
        params << classSn;
    }
    if (settingIsOn(OptReturnOnlySoldGoods)) {
        // Sold to the customer: the customer's sales are read once.
        sql += QStringLiteral(" and a.g_sn in (select b.g_sn from jxc_lsxsd c,jxc_lsxssp b "
                              "where b.gl_djh=c.gl_djh and c.kh_sn=?)");
        params << HandoffCustomer;
    } else {
        // Sold to anyone: one look at the goods' own sales lines.
        sql += QStringLiteral(" and exists (select 1 from jxc_lsxssp b,jxc_lsxsd c where b.g_sn=a.g_sn "
                              "and b.gl_djh=c.gl_djh)");
    }
    // The goods page sorts by id. The class page sorts by g_xspl descending, then by id to break
    // ties.
    sql += page == GoodsPage ? QStringLiteral(" order by a.id") : QStringLiteral(" order by a.g_xspl desc,a.id");
    return {sql, params};
}

void TF_Xsth_Add::chooseGoods()
{
    TFGrid* g = shownGrid();
    // Does nothing when there is no grid, the grid is empty or no row is current.
    if (!g || g->rowCount() == 0 || g->currentRow() < 0)
        return;
    auto* sele = WindowRegistry::instance().get<TF_Spxs_Sele>(QStringLiteral("TF_Spxs_Sele"));
    if (!sele)
        return;
    // The stock in the return's warehouse, shown by the dialog; a return may exceed it.
    HandoffGoods = g->currentValue(QStringLiteral("g_sn")).toString();
    // The stock kc_sl passes through HandoffPayKind as Money text.
    HandoffPayKind = Money::fromVariant(g->currentValue(QStringLiteral("kc_sl"))).toString();
    HandoffMode = QStringLiteral("xsth_add");
    // The return labels and HandoffMode are set only for the modal run and reset afterwards, so
    // later sales uses of the same dialog see the normal labels and no mode.
    sele->setReturnLabels(true);
    execModal(sele);
    sele->setReturnLabels(false);
    HandoffMode.clear();
}

void TF_Xsth_Add::modifyPickRow()
{
    if (pickRowCount() == 0)
        return;
    // The previous HandoffMode2 is saved and put back after show returns.
    const QString before = HandoffMode2;
    HandoffMode2 = QStringLiteral("xsth_add");
    WindowRegistry::instance().show(QStringLiteral("TF_Spxs_Modi"));
    HandoffMode2 = before;
}

void TF_Xsth_Add::copyToDocument()
{
    TF_Xsth* ret = customerReturn();
    if (!ret)
        return;
    // The rows are copied under the return's current number, and reloadLines makes them appear in
    // the window. Without an open return nothing is copied.
    copyPickListToLines(F_DataModule->db(), CustomerReturnLineStore, ret->number());
    ret->reloadLines();
}

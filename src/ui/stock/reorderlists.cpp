/*
 * Adds a goods to the purchase ("j") or return ("t") reference list through TF_Kccx_Sele, checking
 * jxc_ckjth first so that a goods already listed under that flag is opened in modify mode, and
 * only after the operator agrees.
 */
#include "ui/stock/reorderlists.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/tfdialog.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

void addJth(const QString& goods, bool purchase, QWidget* parent)
{
    HandoffCaller = purchase ? QStringLiteral("jadd") : QStringLiteral("tadd");
    HandoffGoods = goods;
    bool listed = false;
    // When runGuarded reports false, the function returns before TF_Kccx_Sele opens, and
    // HandoffCaller and HandoffGoods stay set.
    if (!runGuarded(
            [&] {
                listed = F_DataModule->db().exists(QStringLiteral("select g_sn from jxc_ckjth where g_sn=? and jt_flag=?"),
                                                   {goods, purchase ? QStringLiteral("j") : QStringLiteral("t")});
            },
            parent))
        return;
    if (listed) {
        if (!askYesNo(QStringLiteral("参考中已存在该商品，是否修改数量？"), parent))
            return;
        HandoffCaller = purchase ? QStringLiteral("jmodi") : QStringLiteral("tmodi");
    }
    WindowRegistry::instance().show(QStringLiteral("TF_Kccx_Sele"));
}

/*
 * Fills the supplier-side spec fields the receipt and return windows share, and adds the supplier
 * detail menu items; each window starts from purchaseDocumentSpec and sets its own fields on top.
 */
#include "ui/purchasing/purchasedoc.h"

#include "ui/masterdata/user2.h"

#include <QAction>
#include <QMenu>

DocWindowSpec purchaseDocumentSpec()
{
    DocWindowSpec s;
    s.numberLabelName = QStringLiteral("jsn");
    s.partnerPanel = PartnerPanelSpec::suppliers();
    s.partnerLabel = QStringLiteral("供货商：");
    s.partnerBoxName = QStringLiteral("tghs");
    s.warehouseLabel = QStringLiteral("收货仓库：");
    s.dateLabel = QStringLiteral("收货日期：");
    s.handlerWhere = handlerCondition(QStringLiteral("th"));
    s.payableName = QStringLiteral("yfje");
    s.paidName = QStringLiteral("tsfje");
    s.balancePanelName = QStringLiteral("RzPanel_Ghs1");
    s.balanceTitle = QStringLiteral("供货商账目");
    // The three captions pair by position with the three names below: 应付 with urlYfje, 实付 with
    // urlSfje, 未付 with urlWfje.
    s.balanceCaptions = {QStringLiteral("应付金额："), QStringLiteral("实付金额："), QStringLiteral("未付金额：")};
    s.balanceNames = {QStringLiteral("urlYfje"), QStringLiteral("urlSfje"), QStringLiteral("urlWfje")};
    return s;
}

SupplierDetailItems addSupplierDetailItems(QMenu* menu)
{
    SupplierDetailItems d;
    // Each item gets an object name besides its caption; the struct hands the five actions back so
    // the caller connects them.
    d.card = addMenuItem(menu, QStringLiteral("供货商详细信息(&V)"), QStringLiteral("btnGhsCx"));
    d.accounts = addMenuItem(menu, QStringLiteral("供货商往来帐务(&W)"), QStringLiteral("btnGhsZw"));
    d.purchases = addMenuItem(menu, QStringLiteral("进货信息查询(&X)"), QStringLiteral("btnJhCx"));
    d.returns = addMenuItem(menu, QStringLiteral("退货信息查询(&Y)"), QStringLiteral("btnThCx"));
    d.payments = addMenuItem(menu, QStringLiteral("我方付款明细(&Z)"), QStringLiteral("btnFkMx"));
    return d;
}

/*
 * Builds the customer side that the sales windows share on top of the document window.
 * salesDocumentSpec returns a DocWindowSpec with the number label, customer panel, sales handlers,
 * amount fields and customer balance panel filled in. useSalesLineColumns then adds the line grid,
 * reading its column names from whatever line store the spec already holds. addCustomerDetailItems
 * puts five customer actions on a given menu and returns them so the caller can connect each one.
 */
#include "ui/sales/salesdoc.h"

#include <QMenu>

DocWindowSpec salesDocumentSpec()
{
    DocWindowSpec s;
    s.headerNumber = QStringLiteral("gl_djh");
    s.numberLabelName = QStringLiteral("gldjh");
    s.partnerPanel = PartnerPanelSpec::customers();
    s.partnerLabel = QStringLiteral("客户名称：");
    s.partnerBoxName = QStringLiteral("tkh");
    s.partnerHint = QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询");
    // Typing in the box only changes the name the journal and the print carry.
    s.partnerBoxSearches = false;
    // Only users with a non-zero u_xs and a u_name that is neither empty nor null are offered as
    // handlers.
    s.handlerWhere = QStringLiteral("where u_xs<>0 and u_name<>'' and u_name is not null");
    s.payableLabel = QStringLiteral("应收金额：");
    s.payableName = QStringLiteral("lysje");
    s.paidLabel = QStringLiteral("实收金额：");
    s.paidName = QStringLiteral("tssje");
    s.balancePanelName = QStringLiteral("RzPanel_Kh1");
    s.balanceTitle = QStringLiteral("客户账目");
    // The captions and balanceNames pair up by position, three each, so both lists must keep the
    // same length and order.
    s.balanceCaptions = {QStringLiteral("应收金额："), QStringLiteral("实收金额："), QStringLiteral("未收金额：")};
    s.balanceNames = {QStringLiteral("urlYsje"), QStringLiteral("urlSsje"), QStringLiteral("urlWsje")};
    // Lines found under the number a new document takes are shown and kept.
    s.deleteStrayLines = false;
    s.addNewVisible = false;
    return s;
}

void useSalesLineColumns(DocWindowSpec& s)
{
    // The column names come from s.store, so the caller must set the store before this call;
    // spxsSpec assigns SaleLineStore first.
    const LineTable& t = s.store.t;
    const QString price = QLatin1String(t.price);
    const QString quantity = QLatin1String(t.quantity);
    const QString amount = QLatin1String(t.amount);
    s.lineColumns = {GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 220),
                     GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                     GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱"), 140),
                     GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演"), 120),
                     GridColumn::amountDoc(price, QStringLiteral("单价")),
                     GridColumn::number(quantity, QStringLiteral("数量")),
                     GridColumn::amountDoc(amount, QStringLiteral("总金额"))};
    // Only quantity and amount get footer sums: quantity with no format and amount in the document
    // amount format; price has no footer cell.
    s.lineFooter = {FooterCell::sum(quantity, QString()), FooterCell::sum(amount, fmt::AmountDoc)};
}

CustomerDetailItems addCustomerDetailItems(QMenu* menu)
{
    CustomerDetailItems d;
    // The actions are added in this order, which sets their order in the menu.
    d.card = addMenuItem(menu, QStringLiteral("客户详细信息(&V)"), QStringLiteral("btnGhsCx"));
    d.accounts = addMenuItem(menu, QStringLiteral("客户往来帐务(&W)"), QStringLiteral("btnGhsZw"));
    d.sales = addMenuItem(menu, QStringLiteral("销售信息查询(&X)"), QStringLiteral("btnJhCx"));
    d.returns = addMenuItem(menu, QStringLiteral("退货信息查询(&Y)"), QStringLiteral("btnThCx"));
    d.receipts = addMenuItem(menu, QStringLiteral("客户回款明细(&Z)"), QStringLiteral("btnFkMx"));
    return d;
}

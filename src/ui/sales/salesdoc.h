#pragma once

// What the sales document TF_Spxs and the customer return TF_Xsth share on top of the
// document window: the customer side of their spec and the five items of the customer
// balance panel's "详细信息" menu.

#include "ui/trade/docwindow.h"

class QAction;
class QMenu;

// The spec fields both sales documents share: the number label gldjh, the customer box tkh
// (typing in it changes only the name shown) with its picker panel, the sales handlers, the
// amount names lysje and tssje with their captions "应收金额：" and "实收金额：", and the
// customer's balance panel RzPanel_Kh1. The window fills in the rest.
DocWindowSpec salesDocumentSpec();

// The lines grid of both: 商品名称, 单位, 主演主唱, 导演, 单价, 数量, 总金额 over the price,
// quantity and amount columns of the spec's line store, with the sums of quantity and amount.
void useSalesLineColumns(DocWindowSpec& s);

// "客户详细信息(&V)" btnGhsCx, "客户往来帐务(&W)" btnGhsZw, "销售信息查询(&X)" btnJhCx,
// "退货信息查询(&Y)" btnThCx and "客户回款明细(&Z)" btnFkMx, added to the menu in that order.
struct CustomerDetailItems {
    QAction* card;
    QAction* accounts;
    QAction* sales;
    QAction* returns;
    QAction* receipts;
};
CustomerDetailItems addCustomerDetailItems(QMenu* menu);

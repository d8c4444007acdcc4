#pragma once

// What the purchase receipt TF_Cgjh and the purchase return TF_Cgth share on top of the
// document window: the supplier side of their spec and the five items of the supplier
// balance panel's "详细信息" menu.

#include "ui/trade/docwindow.h"

class QAction;
class QMenu;

// The spec fields both purchasing documents share: the number label jsn, the supplier box
// tghs with its picker panel, warehouse and date captions, the purchase handlers, the amount
// names yfje and tsfje and the supplier's balance panel RzPanel_Ghs1. The window fills in
// the rest (its tables, lines, captions of the amounts, checks).
DocWindowSpec purchaseDocumentSpec();

// "供货商详细信息(&V)" btnGhsCx, "供货商往来帐务(&W)" btnGhsZw, "进货信息查询(&X)" btnJhCx,
// "退货信息查询(&Y)" btnThCx and "我方付款明细(&Z)" btnFkMx, added to the menu in that order.
struct SupplierDetailItems {
    QAction* card;
    QAction* accounts;
    QAction* purchases;
    QAction* returns;
    QAction* payments;
};
SupplierDetailItems addSupplierDetailItems(QMenu* menu);

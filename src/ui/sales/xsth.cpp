/*
 * Sets up the customer return window. xsthSpec takes the sales document spec and changes what
 * differs for returns: the table, the "XT" prefix, the lines statement, the labels and the save
 * checks. xsthReturnSpec wires the whole return, the goods picker, the modify dialog, the print
 * and the customer menu. The TF_ReturnWindow constructor receives both specs, and the overrides
 * below supply the sales-specific steps: the hand-off customer, the due amount, the whole-return
 * lists, the posting and the F2, F7 and F9 keys.
 */
#include "ui/sales/xsth.h"

#include "logic/core/appstate.h"
#include "ui/blocks/combos.h"
#include "ui/sales/salesdoc.h"
#include "ui/trade/docprints.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// Any field not set here keeps the value salesDocumentSpec gives it, so the return shows whatever
// the sales document shows unless it is overridden below.
DocWindowSpec xsthSpec()
{
    DocWindowSpec s = salesDocumentSpec();
    s.className = QStringLiteral("TF_Xsth");
    s.caption = QStringLiteral("顾客退货");
    s.title = QStringLiteral("顾客退货单");
    s.store = CustomerReturnLineStore;
    s.headerTable = QStringLiteral("jxc_xsthd");
    s.prefix = QStringLiteral("XT");
    s.linesQuery = QStringLiteral("Q_Xsth");
    // The only parameter is the document number (b.gl_djh=?), and the rows are ordered by b.id, so
    // lines come back in the order they were written.
    s.linesStatement = QStringLiteral(
        "select b.id,a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_sccs,a.g_kc,a.g_bz,b.th_sl,b.th_dj,"
        "b.th_zje,b.gl_djh from jxc_goods a,jxc_xsthsp b where a.g_sn=b.g_sn and b.gl_djh=? order by b.id");
    useSalesLineColumns(s);
    s.warehouseLabel = QStringLiteral("收货仓库：");
    s.dateLabel = QStringLiteral("收货日期：");
    s.accountLabel = QStringLiteral("同时选择付款账户：");
    // The customer first, the lines last.
    s.checks = {{DocCheck::Partner, QStringLiteral("请选择客户！")},
                {DocCheck::Handler, QStringLiteral("请选择经办人！")},
                {DocCheck::Warehouse, QStringLiteral("请选择仓库！")},
                {DocCheck::Lines, QStringLiteral("单据中没有发生业务，不能保存！")}};
    return s;
}

ReturnWindowSpec xsthReturnSpec()
{
    ReturnWindowSpec r;
    r.entryCaption = QStringLiteral("销售退货");
    r.wholeReturn = &SaleWholeReturn;
    r.command = Command::CustomerReturn;
    r.queryClass = QStringLiteral("TF_Xsdjcx");
    r.queryCommand = Command::SalesDocumentQuery;
    r.queryMode = QStringLiteral("xsth");
    r.queryCaller = QStringLiteral("spxs");
    r.wholeCaption = QStringLiteral("整单退货(F7)");
    // These are the checks of a whole return; the picker's list below keeps only the warehouse and
    // customer checks and drops the saved-lines and open-query ones.
    r.wholeChecks = {{ReturnCheck::Warehouses, QStringLiteral("请添加仓库信息！")},
                     {ReturnCheck::NoLines, QStringLiteral("请先保存本次的退货单据！")},
                     {ReturnCheck::Partner, QStringLiteral("请选择客户！")},
                     {ReturnCheck::QueryClosed,
                      QStringLiteral("“销售单据查询”已经打开，请先关闭“顾客退货”窗口再选择退货单据！")}};
    r.pickerClass = QStringLiteral("TF_Xsth_Add");
    r.pickChecks = {{ReturnCheck::Warehouses, QStringLiteral("请添加仓库信息！")},
                    {ReturnCheck::Partner, QStringLiteral("请选择客户！")}};
    r.modifyDialog = QStringLiteral("TF_Spxs_Modi");
    r.modifyMode = QStringLiteral("xsth");
    r.linesFixWarehouse = true;
    r.print = customerReturnPrint;
    r.partnerMenuCaption = QStringLiteral("客户信息(&Z)");
    r.partnerMenuName = QStringLiteral("btnRKh");
    r.cardItemCaption = QStringLiteral("客户详细信息(&Y)");
    r.accountsItemCaption = QStringLiteral("客户往来账务(&Z)");
    r.accountsClass = QStringLiteral("TF_WlzwKh");
    r.accountsCommand = Command::CustomerAccounts;
    return r;
}

} // namespace

TF_Xsth::TF_Xsth(QWidget* parent)
    : TF_ReturnWindow(xsthSpec(), xsthReturnSpec(), parent)
{
    // "详细信息" of the customer's balance panel.
    const CustomerDetailItems di = addCustomerDetailItems(detailMenu());
    connectDetailItems({di.card, di.accounts, di.sales, di.returns, di.receipts});
}

// ---------------------------------------------------------------------------
// Customer and lines

void TF_Xsth::partnerChanged()
{
    // The goods picker and the customer's windows read the customer from the hand-off value.
    HandoffCustomer = partnerSn();
}

// If documentPayable yields no value, the due amount becomes a default Money, so the recompute
// never fails on an empty result.
Money TF_Xsth::dueFromLines(Database& db)
{
    // The goods lines rounded to two decimals, the discount goods left out.
    return documentPayable(db, spec().store, number()).value_or(Money());
}

Money TF_Xsth::barcodePrice(const QString& goods)
{
    // The return has no barcode panel; a scanned line would take the sale price.
    return proposedSalePrice(F_DataModule->db(), goods);
}

// ---------------------------------------------------------------------------
// The whole return

void TF_Xsth::fillHandlersForWholeReturn(const WholeReturn& w, bool beneath)
{
    // The lists are filled the same way whichever value beneath has.
    Q_UNUSED(beneath);
    Database& db = F_DataModule->db();
    // The lists as a new return has them, the first paying account chosen.
    QComboBox* user = handlerCombo();
    // The first fill keeps spec().handlerWhere; the wider fill that follows runs only when
    // w.handlerSn is missing from that filtered list.
    fillCxComboBoxKeyedWhere(db, user, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                             QStringLiteral("id"), spec().handlerWhere, {}, QString());
    // The sale's handler may no longer be a sales handler: then every handler is offered.
    if (findComboBoxKey(user, w.handlerSn) < 0)
        fillCxComboBoxKeyedWhere(db, user, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                 QStringLiteral("u_sn"), QStringLiteral("id"),
                                 QStringLiteral("where u_name<>'' and u_name is not null"), {}, QString());
    // Warehouses and accounts are filled with no filter.
    fillCxComboBoxKeyed(db, warehouseCombo(), QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                        QStringLiteral("ck_sn"), QStringLiteral("id"), QString());
    QComboBox* account = accountCombo();
    fillCxComboBoxKeyed(db, account, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                        QStringLiteral("id"), QString());
    // Index 0 selects the first paying account; with no accounts the index is -1, so there is no
    // selection rather than an invalid one.
    account->setCurrentIndex(account->count() > 0 ? 0 : -1);
}

// ---------------------------------------------------------------------------
// Save

CustomerReturn TF_Xsth::customerReturn() const
{
    // The member pointers tell the shared returnDocument which CustomerReturn fields take the
    // customer's number and name and the sale being returned.
    return returnDocument(&CustomerReturn::customerSn, &CustomerReturn::customerName, &CustomerReturn::sourceSale);
}

PostingResult TF_Xsth::postDocument(Database& db)
{
    // The return is read from the window when the posting runs, so it reflects the window's
    // current state.
    return postCustomerReturn(db, customerReturn());
}

// ---------------------------------------------------------------------------
// Keys and print

bool TF_Xsth::handleKey(QKeyEvent* event)
{
    PartnerPanel* panel = partnerPanel();
    switch (event->key()) {
    case Qt::Key_F2:
        // F2 is always consumed, whatever the state of the panel.
        addOldGoods();
        return true;
    case Qt::Key_F7:
        // Like its button, only once the sales query is there.
        updateReturnLinks();
        // The return links are refreshed first so the button state is current. F7 still returns
        // true when the button is disabled, so it never reaches the base handler.
        if (wholeReturnButton()->isEnabled())
            btnZdthClick();
        return true;
    case Qt::Key_F9:
        // Without the customer panel, F9 is left to other handlers.
        if (!panel->isShown())
            return false;
        panel->modifyPartner();
        return true;
    default:
        // Every other key goes to the base window, F5 and Esc included.
        return TF_ReturnWindow::handleKey(event);
    }
}


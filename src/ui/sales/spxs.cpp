/*
 * Implements the sales window TF_Spxs on TF_DocWindow, together with its shortfall dialog and its
 * customer card. spxsSpec puts sales-specific settings over salesDocumentSpec, and the constructor
 * connects menu actions to handlers and ties several actions to window classes with addLink. Most
 * commands reach other registered windows through global hand-off values such as HandoffCustomer,
 * HandoffMode, HandoffMode2 and HandoffDocKind: a command sets them, shows the window by class
 * name and usually clears them afterwards. After another window may have changed the lines, the
 * command refreshes the buttons and bottom totals. Posting builds a Sale from the window's current
 * fields, and hold and resume go through the sale_hold functions.
 */
#include "ui/sales/spxs.h"

#include "logic/core/appstate.h"
#include "logic/sales/sale_hold.h"
#include "ui/sales/salesdoc.h"
#include "ui/sales/spxs_sele.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

namespace {

DocWindowSpec spxsSpec()
{
    // Starts from the shared customer spec and overrides only the sales-specific fields.
    DocWindowSpec s = salesDocumentSpec();
    s.className = QStringLiteral("TF_Spxs");
    s.caption = QStringLiteral("商品销售");
    s.title = QStringLiteral("商品销售");
    // This must be set before useSalesLineColumns below, which reads its column names from
    // s.store.
    s.store = SaleLineStore;
    s.headerTable = QStringLiteral("jxc_lsxsd");
    s.prefix = QStringLiteral("XS");
    s.linesQuery = QStringLiteral("Q_Lsxssp");
    // The ? takes the document number. sj is b.ls_dj times b.ls_dzl for each line, and order by
    // b.id keeps the lines in the order they were stored.
    s.linesStatement = QStringLiteral(
        "select b.*,a.g_name,a.g_jm,a.g_jj,a.dw_name,a.gg_name,a.color_name,a.g_sccs,a.g_kc,a.g_bz,"
        "b.ls_dj*b.ls_dzl as sj from jxc_goods a,jxc_lsxssp b where a.g_sn=b.g_sn and b.gl_djh=? order by b.id");
    useSalesLineColumns(s);
    s.fillWidth = true;
    // F8 hands the customer just added to the sale.
    s.partnerPanel.addDocKind = QStringLiteral("xs");
    s.partnerPanel.chooseAdded = true;
    s.f5ConfirmsPartner = true;
    s.warehouseLabel = QStringLiteral("出货仓库：");
    s.dateLabel = QStringLiteral("出货日期：");
    s.accountLabel = QStringLiteral("同时选择收款账户：");
    s.addOldCaption = QStringLiteral("商品添加(F2)");
    s.labelQueueNotice = false;
    // Each entry pairs a check with the message shown when that check fails.
    s.checks = {{DocCheck::Lines, QStringLiteral("单据中没有业务发生，不能保存！")},
                {DocCheck::Partner, QStringLiteral("请选择客户！")},
                {DocCheck::Handler, QStringLiteral("请选择经办人！")},
                {DocCheck::Warehouse, QStringLiteral("请选择仓库！")}};
    s.confirmText = QStringLiteral("单据保存后不能再修改，是否确认保存！\r\n\r\n管理员可以在往来账目中整单删除错误的数据！");
    return s;
}

} // namespace

TF_Spxs::TF_Spxs(QWidget* parent)
    : TF_DocWindow(spxsSpec(), parent)
{
    // "详细信息" of the customer's balance panel.
    const CustomerDetailItems d = addCustomerDetailItems(detailMenu());
    // The same five handlers also serve the grid menu's customer submenu built below.
    connect(d.card, &QAction::triggered, this, &TF_Spxs::btnGhsCxClick);
    connect(d.accounts, &QAction::triggered, this, &TF_Spxs::btnGhsZwClick);
    connect(d.sales, &QAction::triggered, this, &TF_Spxs::btnJhCxClick);
    connect(d.returns, &QAction::triggered, this, &TF_Spxs::btnThCxClick);
    connect(d.receipts, &QAction::triggered, this, &TF_Spxs::btnFkMxClick);
    // addLink ties an item to the window class it opens. d.card gets no link.
    addLink(d.accounts, QStringLiteral("TF_WlzwKh"));
    addLink(d.sales, QStringLiteral("TF_Xsdjcx"));
    addLink(d.returns, QStringLiteral("TF_Xsth"));
    addLink(d.receipts, QStringLiteral("TF_WlzwKh"));

    // The hidden "导入、导出".
    QMenu* io = inOutMenu();
    QAction* imp = addMenuItem(io, QStringLiteral("从Excel导入商品销售单(&E)"), QStringLiteral("btnImport"));
    QAction* jhd = addMenuItem(io, QStringLiteral("从采购进货单导入商品(&Z)"), QStringLiteral("btnJhd"));
    io->addSeparator();
    QAction* exp = addMenuItem(io, QStringLiteral("导出商品销售单到Excel(&X)"), QStringLiteral("btnExport"));
    connect(imp, &QAction::triggered, this, &TF_Spxs::btnImportClick);
    connect(jhd, &QAction::triggered, this, &TF_Spxs::btnJhdClick);
    // Export is handled by the base window's handler, not by one of TF_Spxs's own.
    connect(exp, &QAction::triggered, this, &TF_DocWindow::btnExportClick);
    addLink(imp, QStringLiteral("TF_Spxs_Import"));
    addLink(jhd, QStringLiteral("TF_Spxs_Cgd_Import"));

    // The lines grid's menu.
    QMenu* g = gridMenu();
    // The grid's add item runs the same handler as the F2 add button.
    connect(addMenuItem(g, QStringLiteral("增加商品(&T)"), QStringLiteral("btnRAdd")), &QAction::triggered, this,
            &TF_Spxs::btnAddOldClick);
    QAction* modi = addMenuItem(g, QStringLiteral("修改商品(&U)"), QStringLiteral("btnRModi"));
    QAction* del = addMenuItem(g, QStringLiteral("删除商品(&V)"), QStringLiteral("btnRDel"));
    QMenu* prin = addSubmenu(g, QStringLiteral("打印单据(&W)"), QStringLiteral("btnRPrin"));
    QAction* prinX = addMenuItem(prin, QStringLiteral("打印单据(&X)"), QStringLiteral("btnRPrin_X"));
    QAction* prinZ = addMenuItem(prin, QStringLiteral("预览单据(&Z)"), QStringLiteral("btnRPrin_Z"));
    QMenu* zc = addSubmenu(g, QStringLiteral("单据内容暂存(&X)"), QStringLiteral("btnRZc"));
    // hold_ and resume_ are kept as members because aboutToShowGridMenu enables one or the other
    // each time the menu opens.
    hold_ = addMenuItem(zc, QStringLiteral("本单据数据暂存(挂单)(&Y)"), QStringLiteral("btnRSjzc"));
    resume_ = addMenuItem(zc, QStringLiteral("取出暂存单据(解挂)(&Z)"), QStringLiteral("btnRjg"));
    QMenu* kh = addSubmenu(g, QStringLiteral("客户信息(&Y)"), QStringLiteral("btnRKh"));
    QAction* khY = addMenuItem(kh, QStringLiteral("客户详细信息(&Y)"), QStringLiteral("btnRKhCx"));
    QAction* khZ = addMenuItem(kh, QStringLiteral("客户往来账务(&Z)"), QStringLiteral("btnRKhZw"));
    // Skips an empty grid. modifyLine repeats the check, so other callers are covered too.
    connect(modi, &QAction::triggered, this, [this] {
        if (lineCount() > 0)
            modifyLine();
    });
    connect(del, &QAction::triggered, this, &TF_DocWindow::btnDelClick);
    connect(prinX, &QAction::triggered, this, &TF_DocWindow::btnPrin_WClick);
    connect(prinZ, &QAction::triggered, this, &TF_DocWindow::btnPrin_XClick);
    connect(hold_, &QAction::triggered, this, &TF_Spxs::btnRSjzcClick);
    connect(resume_, &QAction::triggered, this, &TF_Spxs::btnRjgClick);
    connect(khY, &QAction::triggered, this, &TF_Spxs::btnGhsCxClick);
    connect(khZ, &QAction::triggered, this, &TF_Spxs::btnGhsZwClick);
    addLink(khZ, QStringLiteral("TF_WlzwKh"));
    // Only these four items are passed to addLineItem. The add, hold and resume items are left out
    // of the list.
    for (QAction* a : {modi, del, prin->menuAction(), kh->menuAction()})
        addLineItem(a);
}

// ---------------------------------------------------------------------------

Sale TF_Spxs::sale() const
{
    // Reads each header field when called, so the Sale reflects the window as it is at posting
    // time. choice is decoded from the global HandoffPayKind, and repaymentDate comes from what
    // askShortfall stored.
    Sale s;
    s.number = number();
    s.customerSn = partnerSn();
    s.warehouseSn = warehouseSn();
    s.handlerSn = handlerSn();
    s.date = date();
    s.receivable = payableAmount();
    s.received = paid();
    s.choice = shortfallChoiceFromCode(HandoffPayKind);
    s.repaymentDate = repaymentDate_;
    s.handlerName = handlerName();
    s.customerName = partnerText();
    s.warehouseName = warehouseName();
    s.accountName = accountName();
    s.note = note();
    s.originalNumber = originalNumber();
    s.operatorName = CurrentOperatorName;
    return s;
}

PostingResult TF_Spxs::postDocument(Database& db)
{
    // The Sale is built and posted in one step, against the database the base window passes in.
    return postSale(db, sale());
}

Money TF_Spxs::barcodePrice(const QString& goods)
{
    // The price a scanned barcode proposes comes from proposedSalePrice on the shared database.
    return proposedSalePrice(F_DataModule->db(), goods);
}

void TF_Spxs::activated()
{
    // Each activation clears HandoffDocKind, so a kind left set by an earlier command does not
    // carry over. btnJhdClick, for one, leaves "spxs" set.
    HandoffDocKind.clear();
}

void TF_Spxs::partnerChanged()
{
    // The dialogs opened from here read the current customer from the hand-off value.
    HandoffCustomer = partnerSn();
}

bool TF_Spxs::hasWarehouses()
{
    // With no warehouse in the combo, the goods dialogs are not opened at all and the user is told
    // to add one.
    if (warehouseCombo()->count() > 0)
        return true;
    showInfo(QStringLiteral("请添加仓库信息！"), this);
    return false;
}

void TF_Spxs::linesChanged()
{
    // setButtons and updateBottomJe run even when the guarded reload fails.
    guarded([this] { reloadLines(); });
    setButtons();
    updateBottomJe();
}

void TF_Spxs::addOldGoods()
{
    if (!hasWarehouses())
        return;
    // TF_Spxs_Add::copyToDocument copies picks into this sale only while HandoffMode2 is "xs". It
    // is cleared once show returns, and only the buttons and totals are refreshed, with no reload
    // of the lines.
    HandoffMode2 = QStringLiteral("xs");
    HandoffCustomer = partnerSn();
    WindowRegistry::instance().show(QStringLiteral("TF_Spxs_Add"));
    HandoffMode2.clear();
    setButtons();
    updateBottomJe();
}

void TF_Spxs::addNewGoods()
{
    if (!hasWarehouses())
        return;
    // The new-goods path uses HandoffMode "spxs" and does a full linesChanged reload afterwards.
    HandoffMode = QStringLiteral("spxs");
    HandoffCustomer = partnerSn();
    WindowRegistry::instance().show(QStringLiteral("TF_Cgjh_Goods_Add"));
    HandoffMode.clear();
    linesChanged();
}

void TF_Spxs::modifyLine()
{
    if (lineCount() == 0)
        return;
    HandoffMode2 = QStringLiteral("spxs");
    // The dialog receives the current line's id as text in HandoffText. Both hand-off values are
    // cleared after it returns.
    HandoffText = QString::number(currentLineId());
    WindowRegistry::instance().show(QStringLiteral("TF_Spxs_Modi"));
    HandoffText.clear();
    HandoffMode2.clear();
    setButtons();
    updateBottomJe();
}

void TF_Spxs::askShortfall(Money shortfall)
{
    // If the dialog class is not registered, the method returns and repaymentDate_ keeps its
    // previous value.
    auto* dlg = WindowRegistry::instance().get<ShortfallDialog>(QStringLiteral("TF_Spxs_Save_Cecl"));
    if (!dlg)
        return;
    dlg->setShortfall(shortfall);
    execModal(dlg);
    // Read also after a cancel; the posting stores it only with a debt left owed.
    repaymentDate_ = dlg->reminderDate();
}

bool TF_Spxs::handleKey(QKeyEvent* event)
{
    PartnerPanel* panel = partnerPanel();
    switch (event->key()) {
    case Qt::Key_F2:
        // While the customer panel shows, F2 filters it by the search box text instead of opening
        // the goods picker.
        if (panel->isShown()) {
            panel->filter(panel->searchBox()->text());
            panel->searchBox()->setFocus();
        } else {
            addOldGoods();
        }
        return true;
    default:
        // Every key other than F2 goes to the base window, which handles F5, F8, F9 and Esc.
        return TF_DocWindow::handleKey(event);
    }
}

void TF_Spxs::aboutToShowGridMenu()
{
    // An operator with a held sale may take it back; one without may hold.
    bool held = false;
    // If the query fails, held stays false, so hold is enabled and resume is disabled.
    guarded([&] { held = operatorHasHeldRows(F_DataModule->db(), CurrentOperatorName); });
    hold_->setEnabled(!held);
    resume_->setEnabled(held);
}

void TF_Spxs::closing()
{
    // The held sale of the sales window goes with the window, whoever held it.
    guarded([] { discardHeldSales(F_DataModule->db()); });
}

// ---------------------------------------------------------------------------
// Hold and resume

void TF_Spxs::btnRSjzcClick()
{
    bool any = false;
    // Stops when the check itself fails, so the user is never left to replace an existing held
    // sale without being asked.
    if (!guarded([&] { any = anyHeldRows(F_DataModule->db()); }))
        return;
    // The user is asked only when something is already held. Holding again replaces it.
    if (any && !askBeforeReplacing(QStringLiteral("暂存本单数据会清除上一次暂存的单据信息，确定要暂存本单据数据吗？"), this))
        return;
    guarded([this] {
        // Hold and reload run in one guarded call under the window's current number and operator.
        holdSale(F_DataModule->db(), number(), CurrentOperatorName);
        reloadLines();
    });
    setButtons();
    updateBottomJe();
}

void TF_Spxs::btnRjgClick()
{
    guarded([this] {
        // Resumed lines are taken back under this window's current number().
        resumeHeldSales(F_DataModule->db(), number());
        reloadLines();
    });
    setButtons();
    updateBottomJe();
}

// ---------------------------------------------------------------------------
// Customer commands

void TF_Spxs::btnGhsCxClick()
{
    // A quotation chosen on the card adds a line through TF_Spxs_Sele. The change in the line
    // count is how this method learns of it.
    const int before = lineCount();
    // "xs" is the kind TF_Spxs_Kh::quotationChosen requires before it sells from a quotation.
    HandoffDocKind = QStringLiteral("xs");
    HandoffCustomer = partnerSn();
    WindowRegistry::instance().show(QStringLiteral("TF_Spxs_Kh"));
    HandoffDocKind.clear();
    // A quotation taken on the card became a line.
    if (lineCount() != before) {
        setButtons();
        updateBottomJe();
    }
}

void TF_Spxs::btnGhsZwClick()
{
    // btnGhsZwClick and btnFkMxClick open the same window under the same command. Only the third
    // argument differs: "spxs1" here and "spxs5" below.
    openPartnerWindow(QStringLiteral("TF_WlzwKh"), Command::CustomerAccounts, QStringLiteral("spxs1"));
}

void TF_Spxs::btnFkMxClick()
{
    openPartnerWindow(QStringLiteral("TF_WlzwKh"), Command::CustomerAccounts, QStringLiteral("spxs5"));
}

void TF_Spxs::btnJhCxClick()
{
    openPartnerWindow(QStringLiteral("TF_Xsdjcx"), Command::SalesDocumentQuery, QStringLiteral("spxs"));
}

void TF_Spxs::btnThCxClick()
{
    openPartnerWindow(QStringLiteral("TF_Xsth"), Command::CustomerReturn, QStringLiteral("spxs"));
}

// ---------------------------------------------------------------------------
// Imports

void TF_Spxs::btnImportClick()
{
    // The import is checked against its window class alone, with no command (std::nullopt).
    if (!mayOpen(QStringLiteral("TF_Spxs_Import"), std::nullopt))
        return;
    WindowRegistry::instance().show(QStringLiteral("TF_Spxs_Import"));
    // The wizard added lines under this number, so they and the totals are reloaded.
    linesChanged();
}

void TF_Spxs::btnJhdClick()
{
    const QString className = QStringLiteral("TF_Spxs_Cgd_Import");
    if (!mayOpen(className, std::nullopt))
        return;
    // The dialog is fetched rather than shown directly so it can be positioned before running
    // modal. A null result means the class is not registered.
    QDialog* dlg = WindowRegistry::instance().get(className);
    if (!dlg)
        return;
    // TF_Spxs_Cgd_Import::btnOKClick copies receipt lines only when HandoffDocKind is "spxs". The
    // value is not cleared here; activated() clears it.
    HandoffDocKind = QStringLiteral("spxs");
    // mapToGlobal turns the window-relative point into screen coordinates for move().
    dlg->move(mapToGlobal(QPoint(15, 178)));
    execModal(dlg);
    linesChanged();
}

// ---------------------------------------------------------------------------
// Print

DocumentPrint TF_Spxs::documentPrint()
{
    // The sale print is built from the base window's tradePrint data.
    return salePrint(F_DataModule->db(), tradePrint());
}

// ---------------------------------------------------------------------------

TF_Spxs_Save_Cecl::TF_Spxs_Save_Cecl(QWidget* parent)
    : ShortfallDialog({QStringLiteral("TF_Spxs_Save_Cecl"), QStringLiteral("商品销售的实收金额小于应收金额，"),
                       QStringLiteral("从客户预付款中扣除"), QStringLiteral("该单据对用户优惠"),
                       QStringLiteral("该单据客户欠款"), true},
                      parent)
{
}

// ---------------------------------------------------------------------------

namespace {

PartnerCardSpec khSpec()
{
    PartnerCardSpec s;
    s.className = QStringLiteral("TF_Spxs_Kh");
    s.kind = PartnerKind::Customer;
    s.quoteQuery = QStringLiteral("Q_Khbj");
    // The ? takes the customer number (b.kh_sn). The quotes are listed in b.id order.
    s.quoteStatement = QStringLiteral(
        "select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_jj,a.g_sj,b.kb_bjrq,b.kb_bj,b.kb_note "
        "from jxc_goods a,jxc_khbj b where a.g_sn=b.g_sn and b.kh_sn=? order by b.id");
    s.quoteColumns = PartnerCardSpec::quoteColumnsOf(QStringLiteral("kb_"));
    // The footer shows a caption under g_sn and the count of quoted goods under g_name.
    s.quoteFooter = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("品种合计:")),
                     FooterCell::count(QStringLiteral("g_name"))};
    return s;
}

} // namespace

TF_Spxs_Kh::TF_Spxs_Kh(QWidget* parent)
    : PartnerCard(khSpec(), parent)
{
}

void TF_Spxs_Kh::quotationChosen(int row)
{
    // Only the sales window's card sells from a quotation.
    if (HandoffDocKind != QLatin1String("xs"))
        return;
    // Rejects a missing query and any row outside 0..rowCount()-1.
    SharedQuery* q = quoteQuery();
    if (!q || row < 0 || row >= q->rowCount())
        return;
    auto* sele = WindowRegistry::instance().get<TF_Spxs_Sele>(QStringLiteral("TF_Spxs_Sele"));
    if (!sele)
        return;
    // None of these hand-off values is cleared after the dialog closes.
    HandoffMode = QStringLiteral("3");
    HandoffGoods = q->text(row, QStringLiteral("g_sn"));
    // The dialog is given the quote's kb_bj as its price, instead of taking the goods' own price.
    sele->setQuotedPrice(Money::fromVariant(q->value(row, QStringLiteral("kb_bj"))));
    execModal(sele);
}

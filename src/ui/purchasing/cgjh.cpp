/*
 * Assembles the purchase receipt window from a spec based on the shared purchase document spec. It
 * connects the menus to the supplier, import and line commands and supplies the overrides
 * TF_DocWindow calls. receipt() gathers the window's fields for postPurchaseReceipt, and the goods
 * and line commands pass their context through the Handoff globals around the windows they open.
 * The file also defines the shortfall dialog with receipt captions and the supplier card, whose
 * quotation rows open TF_Cgjh_Sele at the quoted price.
 */
#include "ui/purchasing/cgjh.h"

#include "logic/core/appstate.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"
#include "ui/purchasing/cgjh_sele.h"
#include "ui/purchasing/purchasedoc.h"
#include "ui/widgets/moneyedit.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

namespace {

DocWindowSpec cgjhSpec()
{
    // Starts from purchaseDocumentSpec; any field not set below keeps that spec's value.
    DocWindowSpec s = purchaseDocumentSpec();
    s.className = QStringLiteral("TF_Cgjh");
    s.caption = QStringLiteral("采购进货");
    s.title = QStringLiteral("采购进货单");
    s.store = ReceiptLineStore;
    s.headerTable = QStringLiteral("jxc_jhd");
    s.headerNumber = QStringLiteral("j_sn");
    s.prefix = QStringLiteral("CJ");
    s.linesQuery = QStringLiteral("Q_Jhsp");
    // The single parameter is the document number, and each jxc_jhsp line is joined to its
    // jxc_goods row in id order, so a line whose g_sn has no goods row is not listed.
    s.linesStatement = QStringLiteral(
        "select b.id,a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_sccs,a.g_kc,a.g_bz,b.jh_sl,b.jh_dj,"
        "b.jh_zje,b.j_sn from jxc_goods a,jxc_jhsp b where a.g_sn=b.g_sn and b.j_sn=? order by b.id");
    // A two-decimal pattern with group separators; the section after ';' formats negative values.
    const QString twoDecimals = QStringLiteral(",0.00;-,0.00");
    // Only these seven columns are shown; g_sn, g_kc, j_sn and the other selected fields stay in
    // the query unseen.
    s.lineColumns = {GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 220),
                     GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                     GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱"), 140),
                     GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演"), 120),
                     GridColumn::number(QStringLiteral("jh_dj"), QStringLiteral("单价"), twoDecimals),
                     GridColumn::number(QStringLiteral("jh_sl"), QStringLiteral("数量")),
                     GridColumn::number(QStringLiteral("jh_zje"), QStringLiteral("总金额"), twoDecimals)};
    // The quantity total has no format, while the amount total uses the two-decimal pattern.
    s.lineFooter = {FooterCell::sum(QStringLiteral("jh_sl"), QString()),
                    FooterCell::sum(QStringLiteral("jh_zje"), twoDecimals)};
    s.payableLabel = QStringLiteral("应付金额：");
    s.paidLabel = QStringLiteral("实付金额：");
    s.accountLabel = QStringLiteral("同时选择付款账户：");
    // Each check is paired with the message shown when that check fails.
    s.checks = {{DocCheck::Lines, QStringLiteral("单据中没有业务发生，不能保存！")},
                {DocCheck::Partner, QStringLiteral("请选择供货商！")},
                {DocCheck::Handler, QStringLiteral("请选择经办人！")},
                {DocCheck::Warehouse, QStringLiteral("请选择仓库！")}};
    s.confirmText = QStringLiteral("单据保存后不能再修改，是否确认保存！\r\n\r\n管理员可以在往来账目中整单删除错误的数据！");
    return s;
}

} // namespace

TF_Cgjh::TF_Cgjh(QWidget* parent)
    : TF_DocWindow(cgjhSpec(), parent)
{
    // "详细信息" of the supplier's balance panel.
    QMenu* d = detailMenu();
    // The supplier detail actions used here are the card, accounts, purchases, returns and
    // payments, each connected to its supplier command.
    const SupplierDetailItems di = addSupplierDetailItems(d);
    connect(di.card, &QAction::triggered, this, &TF_Cgjh::btnGhsCxClick);
    connect(di.accounts, &QAction::triggered, this, &TF_Cgjh::btnGhsZwClick);
    connect(di.purchases, &QAction::triggered, this, &TF_Cgjh::btnJhCxClick);
    connect(di.returns, &QAction::triggered, this, &TF_Cgjh::btnThCxClick);
    connect(di.payments, &QAction::triggered, this, &TF_Cgjh::btnFkMxClick);
    // Each addLink ties an action to the window it opens, so the action stays disabled until that
    // window is registered; the card action gets no link.
    addLink(di.accounts, QStringLiteral("TF_WlzwGhs"));
    addLink(di.purchases, QStringLiteral("TF_Cgth_Zdth"));
    addLink(di.returns, QStringLiteral("TF_Cgth"));
    addLink(di.payments, QStringLiteral("TF_WlzwGhs"));

    // The hidden "导入、导出".
    QMenu* io = inOutMenu();
    QAction* imp = addMenuItem(io, QStringLiteral("从Excel导入采购进货单(&E)"), QStringLiteral("btnImport"));
    QAction* exp = addMenuItem(io, QStringLiteral("导出采购进货单到Excel(&X)"), QStringLiteral("btnExport"));
    connect(imp, &QAction::triggered, this, &TF_Cgjh::btnImportClick);
    // Export is the base window's own command.
    connect(exp, &QAction::triggered, this, &TF_DocWindow::btnExportClick);
    addLink(imp, QStringLiteral("TF_Cgjh_Import"));

    // The lines grid's menu.
    QMenu* g = gridMenu();
    // "新增商品" opens the goods picker through btnAddOldClick.
    connect(addMenuItem(g, QStringLiteral("新增商品(&U)"), QStringLiteral("btnRAdd")), &QAction::triggered, this,
            &TF_Cgjh::btnAddOldClick);
    QAction* modi = addMenuItem(g, QStringLiteral("修改商品(&V)"), QStringLiteral("btnRModi"));
    QAction* del = addMenuItem(g, QStringLiteral("删除商品(&W)"), QStringLiteral("btnRDel"));
    QMenu* prin = g->addMenu(QStringLiteral("打印单据(&X)"));
    prin->menuAction()->setObjectName(QStringLiteral("btnRPrin"));
    QAction* prinY = addMenuItem(prin, QStringLiteral("打印单据(&Y)"), QStringLiteral("btnRPrin_Y"));
    QAction* prinZ = addMenuItem(prin, QStringLiteral("预览单据(&Z)"), QStringLiteral("btnRPrin_Z"));
    QMenu* ghs = g->addMenu(QStringLiteral("供货商信息(&Y)"));
    ghs->menuAction()->setObjectName(QStringLiteral("btnRGhs"));
    QAction* ghsY = addMenuItem(ghs, QStringLiteral("供货商详细信息(&Y)"), QStringLiteral("btnRGhsCx"));
    QAction* ghsZ = addMenuItem(ghs, QStringLiteral("供货商往来账务(&Z)"), QStringLiteral("btnRGhsZw"));
    // The modify item checks the line count itself, even though modifyLine also returns early on
    // an empty document.
    connect(modi, &QAction::triggered, this, [this] {
        if (lineCount() > 0)
            modifyLine();
    });
    connect(del, &QAction::triggered, this, &TF_DocWindow::btnDelClick);
    connect(prinY, &QAction::triggered, this, &TF_DocWindow::btnPrin_WClick);
    connect(prinZ, &QAction::triggered, this, &TF_DocWindow::btnPrin_XClick);
    connect(ghsY, &QAction::triggered, this, &TF_Cgjh::btnGhsCxClick);
    connect(ghsZ, &QAction::triggered, this, &TF_Cgjh::btnGhsZwClick);
    addLink(ghsZ, QStringLiteral("TF_WlzwGhs"));
    // The modify, delete, print and supplier entries, the two submenus included, go to
    // addLineItem; 新增商品 is left out.
    for (QAction* a : {modi, del, prin->menuAction(), ghs->menuAction()})
        addLineItem(a);
}

// ---------------------------------------------------------------------------

PurchaseReceipt TF_Cgjh::receipt() const
{
    // Every field is read from the window when this is called, so a posting uses what the window
    // shows at save time; the choice is decoded from the shared HandoffPayKind, and the operator
    // is CurrentOperatorName.
    PurchaseReceipt r;
    r.number = number();
    r.supplierSn = partnerSn();
    r.warehouseSn = warehouseSn();
    r.handlerSn = handlerSn();
    r.date = date();
    r.payable = payableAmount();
    r.paid = paid();
    r.choice = shortfallChoiceFromCode(HandoffPayKind);
    r.handlerName = handlerName();
    r.supplierName = partnerText();
    r.warehouseName = warehouseName();
    r.accountName = accountName();
    r.note = note();
    r.originalNumber = originalNumber();
    r.operatorName = CurrentOperatorName;
    return r;
}

PostingResult TF_Cgjh::postDocument(Database& db)
{
    // The receipt is rebuilt from the window each time it is posted.
    return postPurchaseReceipt(db, receipt());
}

Money TF_Cgjh::barcodePrice(const QString& goods)
{
    // A goods number entered in the barcode panel is priced by proposedPurchasePrice on the shared
    // database.
    return proposedPurchasePrice(F_DataModule->db(), goods);
}

void TF_Cgjh::addOldGoods()
{
    // HandoffKey carries the supplier for the picker's supplier filter, and HandoffMode2 "1" tells
    // the picker the receipt opened it, so confirming copies the picks here through
    // TF_Cgjh_Add::copyToDocument.
    HandoffKey = partnerSn();
    HandoffMode2 = QStringLiteral("1");
    WindowRegistry::instance().show(QStringLiteral("TF_Cgjh_Add"));
    // Once show returns the mode is emptied, so the picker opened from anywhere else does not copy
    // into this receipt.
    HandoffMode2.clear();
    setButtons();
}

void TF_Cgjh::addNewGoods()
{
    HandoffKey = partnerSn();
    // With mode "cgjh", TF_Cgjh_Goods_Add opens TF_Cgjh_Sele on the new goods after its save.
    HandoffMode = QStringLiteral("cgjh");
    WindowRegistry::instance().show(QStringLiteral("TF_Cgjh_Goods_Add"));
    HandoffMode.clear();
    // The lines are reloaded from the store before the buttons and totals are refreshed, so the
    // totals follow the reloaded lines.
    guarded([this] { reloadLines(); });
    setButtons();
    updateBottomJe();
}

void TF_Cgjh::modifyLine()
{
    if (lineCount() == 0)
        return;
    // The current line's id goes to TF_Cgjh_Modi2 as text, and that dialog reads it back with
    // toLongLong when it saves.
    HandoffText = QString::number(currentLineId());
    WindowRegistry::instance().show(QStringLiteral("TF_Cgjh_Modi2"));
    HandoffText.clear();
    // Only the totals are refreshed here because TF_Cgjh_Modi2 reloads the lines itself on OK.
    updateBottomJe();
}

void TF_Cgjh::askShortfall(Money shortfall)
{
    // When no dialog of that class is registered, get gives null and the shortfall is not asked.
    auto* dlg = WindowRegistry::instance().get<ShortfallDialog>(QStringLiteral("TF_Cgjh_Save_Cecl"));
    if (!dlg)
        return;
    dlg->setShortfall(shortfall);
    execModal(dlg);
}

// ---------------------------------------------------------------------------
// Supplier commands

void TF_Cgjh::btnGhsCxClick()
{
    // The supplier card receives the current supplier's number through HandoffKey.
    HandoffKey = partnerSn();
    WindowRegistry::instance().show(QStringLiteral("TF_Cgjh_Ghs"));
}

void TF_Cgjh::btnGhsZwClick()
{
    // btnGhsZwClick and btnFkMxClick open the same window with the same command and differ only in
    // the tag, "cgjh1" or "cgjh5".
    openPartnerWindow(QStringLiteral("TF_WlzwGhs"), Command::SupplierAccounts, QStringLiteral("cgjh1"));
}

void TF_Cgjh::btnFkMxClick()
{
    openPartnerWindow(QStringLiteral("TF_WlzwGhs"), Command::SupplierAccounts, QStringLiteral("cgjh5"));
}

void TF_Cgjh::btnJhCxClick()
{
    openPartnerWindow(QStringLiteral("TF_Cgth_Zdth"), Command::PurchaseDocumentQuery, QStringLiteral("cgjh"));
}

void TF_Cgjh::btnThCxClick()
{
    openPartnerWindow(QStringLiteral("TF_Cgth"), Command::PurchaseReturn, QStringLiteral("cgjh"));
}

void TF_Cgjh::btnImportClick()
{
    // When mayOpen refuses, the window and its lines are left unchanged.
    if (!mayOpen(QStringLiteral("TF_Cgjh_Import"), std::nullopt))
        return;
    WindowRegistry::instance().show(QStringLiteral("TF_Cgjh_Import"));
    // Imported lines are already in the store, so the grid reloads and then the totals follow.
    guarded([this] { reloadLines(); });
    setButtons();
    updateBottomJe();
}

// ---------------------------------------------------------------------------
// Print

DocumentPrint TF_Cgjh::documentPrint()
{
    // The print is receiptPrint applied to the window's tradePrint() on the shared database.
    return receiptPrint(F_DataModule->db(), tradePrint());
}

// ---------------------------------------------------------------------------

TF_Cgjh_Save_Cecl::TF_Cgjh_Save_Cecl(QWidget* parent)
    : ShortfallDialog({QStringLiteral("TF_Cgjh_Save_Cecl"), QStringLiteral("采购进货的实付金额小于应付金额，"),
                       QStringLiteral("从我方的预付款中扣除"), QStringLiteral("该单据对我方优惠"),
                       QStringLiteral("该单据我方欠款"), false},
                      parent)
{
}

// ---------------------------------------------------------------------------

namespace {

PartnerCardSpec cgjhGhsSpec()
{
    // The card lists the supplier's quotations from jxc_ghsbj joined to their goods in id order,
    // with the columns given by the "gb_" prefix.
    PartnerCardSpec s;
    s.className = QStringLiteral("TF_Cgjh_Ghs");
    s.kind = PartnerKind::Supplier;
    s.quoteQuery = QStringLiteral("Q_Zjbj");
    s.quoteStatement = QStringLiteral(
        "select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_jj,a.g_sj,b.gb_bjrq,b.gb_bj,b.gb_note "
        "from jxc_goods a,jxc_ghsbj b where a.g_sn=b.g_sn and b.ghs_sn=? order by b.id");
    s.quoteColumns = PartnerCardSpec::quoteColumnsOf(QStringLiteral("gb_"));
    s.quoteFooter = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("合计：")),
                     FooterCell::count(QStringLiteral("g_name"))};
    return s;
}

} // namespace

TF_Cgjh_Ghs::TF_Cgjh_Ghs(QWidget* parent)
    : PartnerCard(cgjhGhsSpec(), parent)
{
}

void TF_Cgjh_Ghs::quotationChosen(int row)
{
    SharedQuery* q = quoteQuery();
    // Nothing happens without a quotation query or for a row outside it.
    if (!q || row < 0 || row >= q->rowCount())
        return;
    auto* sele = WindowRegistry::instance().get<TF_Cgjh_Sele>(QStringLiteral("TF_Cgjh_Sele"));
    if (!sele)
        return;
    // Mode "3" and the quotation's goods are set, and the quoted gb_bj is handed over before
    // TF_Cgjh_Sele runs.
    HandoffMode = QStringLiteral("3");
    HandoffGoods = q->text(row, QStringLiteral("g_sn"));
    sele->setQuotedPrice(Money::fromVariant(q->value(row, QStringLiteral("gb_bj"))));
    execModal(sele);
}

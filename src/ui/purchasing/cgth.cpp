/*
 * Sets up the purchase return window TF_Cgth on the shared TF_ReturnWindow through two specs.
 * cgthSpec covers the document side: line store, jxc_thd header, CT numbers, line query and grid,
 * amount labels and save checks. cgthReturnSpec covers the return side: whole return, goods
 * picker, line modify dialog, print and supplier menu. The constructor adds two hidden tool
 * buttons beside the handler combo and the note; eventFilter shows each one while its box has the
 * focus, and they open the handler picker and remark presets. Overrides supply the amount due, the
 * barcode price, the posting and the keys. The file also holds the built-in print layout and the
 * partner card TF_Cgth_Ghs.
 */
#include "ui/purchasing/cgth.h"

#include "logic/core/amountwords.h"
#include "logic/core/appstate.h"
#include "logic/core/lookups.h"
#include "ui/blocks/combos.h"
#include "ui/masterdata/djbz.h"
#include "ui/masterdata/user2.h"
#include "ui/purchasing/purchasedoc.h"
#include "ui/trade/docprints.h"
#include "ui/trade/docquerypage.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Starts from the shared purchase document spec and overrides the return's table, number column,
// prefix and texts. The line statement takes the open document number for b.gl_djh and lists lines
// by id, so in the order they were stored.
DocWindowSpec cgthSpec()
{
    DocWindowSpec s = purchaseDocumentSpec();
    s.className = QStringLiteral("TF_Cgth");
    s.caption = QStringLiteral("采购退货");
    s.title = QStringLiteral("采购退货单");
    s.store = PurchaseReturnLineStore;
    s.headerTable = QStringLiteral("jxc_thd");
    s.headerNumber = QStringLiteral("gl_djh");
    s.prefix = QStringLiteral("CT");
    s.linesQuery = QStringLiteral("Q_Thsp");
    s.linesStatement = QStringLiteral(
        "select b.id,a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_sccs,a.g_kc,a.g_bz,b.th_sl,b.th_dj,"
        "b.th_zje,b.gl_djh,b.a_name from jxc_goods a,jxc_thsp b where a.g_sn=b.g_sn and b.gl_djh=? order by b.id");
    // The price column, the amount column and the amount footer share this format, so all three
    // show the same two decimals. The quantity column and its footer keep the default number
    // format.
    const QString twoDecimals = QStringLiteral(",0.00;-,0.00");
    s.lineColumns = {GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 220),
                     GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                     GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱"), 140),
                     GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演"), 120),
                     GridColumn::number(QStringLiteral("th_dj"), QStringLiteral("单价"), twoDecimals),
                     GridColumn::number(QStringLiteral("th_sl"), QStringLiteral("数量")),
                     GridColumn::number(QStringLiteral("th_zje"), QStringLiteral("总金额"), twoDecimals)};
    // The footer sums quantity and amount over every loaded line. The quantity cell has an empty
    // format, like the history footer of the line dialogs.
    s.lineFooter = {FooterCell::sum(QStringLiteral("th_sl"), QString()),
                    FooterCell::sum(QStringLiteral("th_zje"), twoDecimals)};
    s.payableLabel = QStringLiteral("应收金额：");
    s.paidLabel = QStringLiteral("实收金额：");
    s.accountLabel = QStringLiteral("同时选择收款账户：");
    // The save checks, in the order the header lists them: lines, supplier, handler, warehouse,
    // each with its message.
    s.checks = {{DocCheck::Lines, QStringLiteral("没有可保存的商品！")},
                {DocCheck::Partner, QStringLiteral("请选择供货商！")},
                {DocCheck::Handler, QStringLiteral("请选择经办人！")},
                {DocCheck::Warehouse, QStringLiteral("请选择仓库！")}};
    return s;
}

// Creates one of the hidden "…" buttons. It stays hidden until eventFilter sees its box gain the
// focus.
QToolButton* smallButton(const QString& name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("…"));
    // It must not take the focus from the box it stands beside, which shows it.
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    return b;
}

// Settings of the return side. A whole return is refused while the purchase document query is
// open. The line modify dialog is TF_Cgjh_Modi in mode "7", which that dialog takes to mean a line
// of this window, so the amount due follows the stored lines.
ReturnWindowSpec cgthReturnSpec()
{
    ReturnWindowSpec r;
    r.entryCaption = QStringLiteral("采购退货");
    r.wholeReturn = &ReceiptWholeReturn;
    r.command = Command::PurchaseReturn;
    r.queryClass = QStringLiteral("TF_Cgth_Zdth");
    r.queryCommand = Command::PurchaseDocumentQuery;
    r.queryMode = QStringLiteral("cgth");
    r.queryCaller = QStringLiteral("cgjh");
    r.wholeCaption = QStringLiteral("整单退货");
    r.wholeChecks = {{ReturnCheck::NoLines, QStringLiteral("请先保存本次的退货单据！")},
                     {ReturnCheck::Partner, QStringLiteral("请选择供货商！")},
                     {ReturnCheck::Warehouses, QStringLiteral("请选择仓库！")},
                     {ReturnCheck::Handlers, QStringLiteral("请选择经办人！")},
                     {ReturnCheck::QueryClosed,
                      QStringLiteral("“采购单据查询”已经打开，请先关闭“采购退货”窗口再选择退货单据！")}};
    r.pickerClass = QStringLiteral("TF_Cgth_Add");
    // Opening the goods picker needs only a supplier, whereas a whole return also needs warehouses
    // and handlers.
    r.pickChecks = {{ReturnCheck::Partner, QStringLiteral("请选择供货商！")}};
    r.modifyDialog = QStringLiteral("TF_Cgjh_Modi");
    r.modifyMode = QStringLiteral("7");
    // The layout built in below is used for printing when report/cgth.html is not present.
    r.builtInReport = cgthBuiltInReport();
    r.print = purchaseReturnPrint;
    r.partnerMenuCaption = QStringLiteral("供货商信息(&Z)");
    r.partnerMenuName = QStringLiteral("btnRGhs");
    r.cardItemCaption = QStringLiteral("供货商详细信息(&Y)");
    r.accountsItemCaption = QStringLiteral("供货商往来账务(&Z)");
    r.accountsClass = QStringLiteral("TF_WlzwGhs");
    r.accountsCommand = Command::SupplierAccounts;
    return r;
}

} // namespace

TF_Cgth::TF_Cgth(QWidget* parent)
    : TF_ReturnWindow(cgthSpec(), cgthReturnSpec(), parent)
{
    // Each small button is created hidden and placed beside its box before its click is connected.
    btnUser_ = smallButton(QStringLiteral("btnUser"), this);
    addBesideHandler(btnUser_);
    btnDjbz_ = smallButton(QStringLiteral("btnDjbz"), this);
    addBesideNote(btnDjbz_);
    connect(btnUser_, &QToolButton::clicked, this, &TF_Cgth::btnUserClick);
    connect(btnDjbz_, &QToolButton::clicked, this, &TF_Cgth::btnDjbzClick);
    // QComboBox::activated fires only when the user picks an item, not on changes made in code, so
    // refilling the combo does not open the handler picker.
    connect(handlerCombo(), &QComboBox::activated, this, [this] { comUserPropertiesChange(); });
    // The handler picker and the remark presets hand their choice back to these.
    registerHandlerCombo(QStringLiteral("th"), handlerCombo());
    registerRemarkBox(QStringLiteral("th"), noteBox());

    // "详细信息" of the supplier's balance panel.
    const SupplierDetailItems di = addSupplierDetailItems(detailMenu());
    // The supplier detail items (card, accounts, purchases, returns, payments) are added to the
    // balance panel's menu and connected together.
    connectDetailItems({di.card, di.accounts, di.purchases, di.returns, di.payments});
}

// ---------------------------------------------------------------------------
// A new return and its lines

void TF_Cgth::newReturn()
{
    // The handler list ends with "新增经办人.....": the first employee is chosen, never that item.
    QComboBox* user = handlerCombo();
    // The first item's text is the preferred choice for the refill, and with an empty combo it is
    // an empty string.
    const QString first = user->count() > 0 ? user->itemText(0) : QString();
    refillHandlerCombo(user, QStringLiteral("th"), first);
}

// Called whenever the lines change. It sums the stored line amounts under the open number: for
// example, lines of 10.00 and 2.50 give 12.50 due, and the refund follows that.
Money TF_Cgth::dueFromLines(Database& db)
{
    // Every line, unrounded.
    return documentLineTotal(db, spec().store, number());
}

Money TF_Cgth::barcodePrice(const QString& goods)
{
    // Barcode entry proposes the same purchase price as the line dialogs, by the purchase price
    // setting.
    return proposedPurchasePrice(F_DataModule->db(), goods);
}

// ---------------------------------------------------------------------------
// The whole return

void TF_Cgth::fillHandlersForWholeReturn(const WholeReturn& w, bool beneath)
{
    // The receipt's handler may not be one of the return handlers the list holds.
    QComboBox* user = handlerCombo();
    // When beneath is false the list is always refilled. When it is true, the list is refilled
    // only if the receipt's handler code is missing from it. The refill skips users whose name is
    // empty or null and appends the add-handler item.
    if (!beneath || findComboBoxKey(user, w.handlerSn) < 0)
        fillCxComboBoxKeyedWhere(F_DataModule->db(), user, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                 QStringLiteral("u_sn"), QStringLiteral("id"),
                                 QStringLiteral("where u_name<>'' and u_name is not null"), {}, AddHandlerItem);
}

// ---------------------------------------------------------------------------
// Save

PurchaseReturn TF_Cgth::purchaseReturn() const
{
    // Builds the common return document and names which PurchaseReturn members take the partner
    // code, the partner name and the source receipt.
    return returnDocument(&PurchaseReturn::supplierSn, &PurchaseReturn::supplierName, &PurchaseReturn::sourceReceipt);
}

PostingResult TF_Cgth::postDocument(Database& db)
{
    // Posts a snapshot of the window's current values, built by purchaseReturn() at this call.
    return postPurchaseReturn(db, purchaseReturn());
}

void TF_Cgth::afterPosting(const PostingResult& result)
{
    // A return is not printed by itself.
    Q_UNUSED(result);
}

// ---------------------------------------------------------------------------
// Commands

void TF_Cgth::comUserPropertiesChange()
{
    // Acts only when the chosen item's key is "-1"; picking a real handler does nothing here.
    if (currentComboBoxKey(handlerCombo()) != QLatin1String("-1"))
        return;
    // The selection is cleared before the picker opens, so the add item does not stay chosen if
    // the picker returns nothing.
    handlerCombo()->setCurrentIndex(-1);
    btnUserClick();
}

void TF_Cgth::btnUserClick()
{
    // HandoffCaller "th" tells the picker which registered combo gets its choice. It is cleared as
    // soon as show() returns, so later openers do not inherit it.
    HandoffCaller = QStringLiteral("th");
    WindowRegistry::instance().show(QStringLiteral("TF_User2"));
    HandoffCaller.clear();
}

void TF_Cgth::btnDjbzClick()
{
    // Same handoff pattern as btnUserClick, but for the note box registered under "th".
    HandoffCaller = QStringLiteral("th");
    WindowRegistry::instance().show(QStringLiteral("TF_Djbz"));
    HandoffCaller.clear();
}

// ---------------------------------------------------------------------------
// Keys and focus

bool TF_Cgth::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        // F2 is taken even when no query page is registered yet; it then simply does nothing.
        if (queryPage())
            queryPage()->runSearch();
        return true;
    case Qt::Key_F9:
        // The supplier focused in the panel's list, whether or not the panel shows.
        partnerPanel()->modifyPartner();
        return true;
    default:
        // Other keys, including F5 and Esc, go to the return window's own handling.
        return TF_ReturnWindow::handleKey(event);
    }
}

bool TF_Cgth::eventFilter(QObject* watched, QEvent* event)
{
    // FocusIn and FocusOut share one branch: the matching button becomes visible on focus in and
    // hidden on focus out.
    const bool in = event->type() == QEvent::FocusIn;
    if (in || event->type() == QEvent::FocusOut) {
        // The small buttons show while their box has the focus.
        if (watched == handlerCombo())
            btnUser_->setVisible(in);
        else if (watched == noteBox())
            btnDjbz_->setVisible(in);
    }
    // The event is never consumed here, so the base filter still sees every focus change.
    return TF_DocWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Print

QString cgthBuiltInReport()
{
    // Double-brace names are filled per document at print time. The section between {{#rows}} and
    // {{/rows}} repeats once per line, and the totals row shows sumSl and sumZje beside the note.
    return QStringLiteral(
        "<html><body>"
        "<p align=\"center\" style=\"font-size:18pt; font-weight:bold;\">采购退货单</p>"
        "<table width=\"100%\"><tr><td>仓库名称：{{ckName}}</td><td>经办人：{{uName}}</td>"
        "<td>退货日期：{{jhDate}}</td><td align=\"right\">单号：{{gl_djh}}</td></tr></table>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse;\">"
        "<tr><td rowspan=\"2\" align=\"center\" width=\"8%\">退货<br/>单位</td><td>{{comName}}</td>"
        "<td>联系电话：{{comTele}}</td></tr>"
        "<tr><td colspan=\"2\">{{comAddress}}</td></tr></table>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse;\">"
        "<thead><tr><th>序号</th><th>商品名称</th><th>商品条码</th><th>单位</th><th>主演主唱</th><th>导演</th>"
        "<th>单价</th><th>数量</th><th>总金额</th></tr></thead>"
        "{{#rows}}<tr><td align=\"center\">{{xh}}</td><td>{{g_name}}</td><td>{{g_sptm}}</td><td>{{dw_name}}</td>"
        "<td>{{gg_name}}</td><td>{{color_name}}</td><td align=\"right\">{{th_dj}}</td>"
        "<td align=\"right\">{{th_sl}}</td><td align=\"right\">{{th_zje}}</td></tr>{{/rows}}"
        "<tr><td align=\"center\">合计</td><td colspan=\"6\">备注：{{Note}}</td><td align=\"right\">{{sumSl}}</td>"
        "<td align=\"right\">{{sumZje}}</td></tr></table>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse;\">"
        "<tr><td>供货商名称：{{ghsName}}</td><td>联系地址：{{ghsAddress}}</td></tr>"
        "<tr><td>联系人：{{ghsLxr}}</td><td>联系电话：{{ghsTele}}</td></tr></table>"
        "<table width=\"100%\"><tr><td>应收金额：{{yf}}</td><td>实收金额：{{sf}}</td></tr>"
        "<tr><td>操作员：{{a_name}}</td><td>发货人：</td></tr></table>"
        "</body></html>");
}

// ---------------------------------------------------------------------------

namespace {

// kindFromHandoff makes one class show either a supplier or a customer, depending on the handoff
// values; labelNames lists the label object names the card fills.
PartnerCardSpec cgthGhsSpec()
{
    PartnerCardSpec s;
    s.className = QStringLiteral("TF_Cgth_Ghs");
    s.caption = QStringLiteral("往来单位信息");
    s.kindFromHandoff = true;
    s.labelNames = {QStringLiteral("lname"), QStringLiteral("lxr"),  QStringLiteral("tele"), QStringLiteral("address"),
                    QStringLiteral("note"),  QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("wfje")};
    return s;
}

} // namespace

TF_Cgth_Ghs::TF_Cgth_Ghs(QWidget* parent)
    : PartnerCard(cgthGhsSpec(), parent)
{
}

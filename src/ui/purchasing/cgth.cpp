#include "ui/purchasing/cgth.h"

#include "logic/core/amountwords.h"
#include "logic/core/appstate.h"
#include "logic/core/lookups.h"
#include "ui/blocks/combos.h"
#include "ui/masterdata/djbz.h"
#include "ui/masterdata/user2.h"
#include "ui/purchasing/purchasedoc.h"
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
    const QString twoDecimals = QStringLiteral(",0.00;-,0.00");
    s.lineColumns = {GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 220),
                     GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                     GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱"), 140),
                     GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演"), 120),
                     GridColumn::number(QStringLiteral("th_dj"), QStringLiteral("单价"), twoDecimals),
                     GridColumn::number(QStringLiteral("th_sl"), QStringLiteral("数量")),
                     GridColumn::number(QStringLiteral("th_zje"), QStringLiteral("总金额"), twoDecimals)};
    s.lineFooter = {FooterCell::sum(QStringLiteral("th_sl"), QString()),
                    FooterCell::sum(QStringLiteral("th_zje"), twoDecimals)};
    // No recent page and no add button on the return's supplier panel.
    s.partnerPanel.recentCaption.clear();
    s.partnerPanel.addButton = false;
    s.payableLabel = QStringLiteral("应收金额：");
    s.paidLabel = QStringLiteral("实收金额：");
    s.accountLabel = QStringLiteral("同时选择收款账户：");
    // Lines stored under the number the window takes belong to the return: the purchase
    // query writes a returned line there before it shows the window.
    s.deleteStrayLines = false;
    s.originalNumberRow = false;
    s.barcodeLabelItems = false;
    s.barcodePanel = false;
    s.addNewVisible = false;
    s.addOldCaption = QStringLiteral("添加商品(F2)");
    s.exitButtonName = QStringLiteral("btnCancel");
    s.checks = {{DocCheck::Lines, QStringLiteral("没有可保存的商品！")},
                {DocCheck::Partner, QStringLiteral("请选择供货商！")},
                {DocCheck::Handler, QStringLiteral("请选择经办人！")},
                {DocCheck::Warehouse, QStringLiteral("请选择仓库！")}};
    s.confirmText =
        QStringLiteral("单据保存后不能再修改，是否确认保存？\r\n\r\n管理员可以在往来账目中整单删除错误的单据！");
    return s;
}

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

const QString QueryClass = QStringLiteral("TF_Cgth_Zdth");

} // namespace

TF_Cgth::TF_Cgth(QWidget* parent)
    : TF_DocWindow(cgthSpec(), parent)
{
    // The document on the first tab, the query page on the second.
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("cxPageControl"));
    outerLayout()->removeWidget(documentPage());
    auto* entry = new QWidget(tabs_);
    entry->setObjectName(QStringLiteral("cxTab1"));
    auto* entryLayout = new QVBoxLayout(entry);
    entryLayout->addWidget(documentPage());
    tabs_->addTab(entry, QStringLiteral("采购退货"));
    auto* query = new QWidget(tabs_);
    query->setObjectName(QStringLiteral("cxTab2"));
    auto* queryLayout = new QVBoxLayout(query);
    queryPage_ = makeDocQueryPage(QStringLiteral("TF_Cgth"), this);
    if (queryPage_) {
        queryLayout->addWidget(queryPage_);
        connect(queryPage_, &DocQueryPage::closeRequested, this, &TF_Cgth::reject);
    }
    tabs_->addTab(query, QStringLiteral("退货查询"));
    tabs_->setTabEnabled(1, queryPage_ != nullptr);
    outerLayout()->addWidget(tabs_);

    btnZdth_ = makeButton(QStringLiteral("整单退货"), QStringLiteral("btnZdth"), this);
    insertCommand(addOldButton(), btnZdth_);
    connect(btnZdth_, &QPushButton::clicked, this, &TF_Cgth::btnZdthClick);

    btnUser_ = smallButton(QStringLiteral("btnUser"), this);
    addBesideHandler(btnUser_);
    btnDjbz_ = smallButton(QStringLiteral("btnDjbz"), this);
    addBesideNote(btnDjbz_);
    connect(btnUser_, &QToolButton::clicked, this, &TF_Cgth::btnUserClick);
    connect(btnDjbz_, &QToolButton::clicked, this, &TF_Cgth::btnDjbzClick);
    connect(handlerCombo(), &QComboBox::activated, this, [this] { comUserPropertiesChange(); });
    // The handler picker and the remark presets hand their choice back to these.
    registerHandlerCombo(QStringLiteral("th"), handlerCombo());
    registerRemarkBox(QStringLiteral("th"), noteBox());

    // "详细信息" of the supplier's balance panel.
    QMenu* d = detailMenu();
    const SupplierDetailItems di = addSupplierDetailItems(d);
    connect(di.card, &QAction::triggered, this, &TF_Cgth::btnGhsCxClick);
    connect(di.accounts, &QAction::triggered, this, &TF_Cgth::btnGhsZwClick);
    connect(di.purchases, &QAction::triggered, this, &TF_Cgth::btnJhCxClick);
    connect(di.returns, &QAction::triggered, this, &TF_Cgth::btnThCxClick);
    connect(di.payments, &QAction::triggered, this, &TF_Cgth::btnFkMxClick);
    di.returns->setEnabled(queryPage_ != nullptr);
    addLink(di.accounts, QStringLiteral("TF_WlzwGhs"));
    addLink(di.purchases, QueryClass);
    addLink(di.payments, QStringLiteral("TF_WlzwGhs"));
    connect(d, &QMenu::aboutToShow, this, &TF_Cgth::updateReturnLinks);

    // The lines grid's menu.
    QMenu* g = gridMenu();
    connect(addMenuItem(g, QStringLiteral("增加商品(&V)"), QStringLiteral("btnRAdd")), &QAction::triggered, this,
            &TF_Cgth::btnAddOldClick);
    QAction* modi = addMenuItem(g, QStringLiteral("修改商品(&W)"), QStringLiteral("btnRModi"));
    QAction* del = addMenuItem(g, QStringLiteral("删除商品(&X)"), QStringLiteral("btnRDel"));
    QMenu* prin = g->addMenu(QStringLiteral("打印单据(&Y)"));
    prin->menuAction()->setObjectName(QStringLiteral("btnRPrin"));
    QAction* prinY = addMenuItem(prin, QStringLiteral("打印单据(&Y)"), QStringLiteral("btnRPrin_Y"));
    QAction* prinZ = addMenuItem(prin, QStringLiteral("预览单据(&Z)"), QStringLiteral("btnRPrin_Z"));
    QMenu* ghs = g->addMenu(QStringLiteral("供货商信息(&Z)"));
    ghs->menuAction()->setObjectName(QStringLiteral("btnRGhs"));
    QAction* ghsY = addMenuItem(ghs, QStringLiteral("供货商详细信息(&Y)"), QStringLiteral("btnRGhsCx"));
    QAction* ghsZ = addMenuItem(ghs, QStringLiteral("供货商往来账务(&Z)"), QStringLiteral("btnRGhsZw"));
    connect(modi, &QAction::triggered, this, [this] { modifyLine(); });
    connect(del, &QAction::triggered, this, &TF_DocWindow::btnDelClick);
    connect(prinY, &QAction::triggered, this, &TF_DocWindow::btnPrin_WClick);
    connect(prinZ, &QAction::triggered, this, &TF_DocWindow::btnPrin_XClick);
    connect(ghsY, &QAction::triggered, this, &TF_Cgth::btnGhsCxClick);
    connect(ghsZ, &QAction::triggered, this, &TF_Cgth::btnGhsZwClick);
    addLink(ghsZ, QStringLiteral("TF_WlzwGhs"));
    for (QAction* a : {modi, del, prin->menuAction(), ghs->menuAction()})
        addLineItem(a);
    updateReturnLinks();
}

// ---------------------------------------------------------------------------
// Activation

void TF_Cgth::formShow()
{
    // A whole return prepared before the window was shown waits to be saved.
    if (source_.isEmpty()) {
        startNewDocument();
    } else {
        guarded([this] { partnerPanel()->open(); });
        reloadLines();
    }
    tabs_->setCurrentIndex(0);
    if (queryPage_)
        queryPage_->resetQuery();
    updateReturnLinks();
    // The purchase receipt's "退货信息查询(&Y)" opens on the query of its supplier.
    if (HandoffCaller == QLatin1String("cgjh"))
        showQuery(HandoffDocKind);
}

void TF_Cgth::activated()
{
    source_.clear();
    partnerBox()->setEnabled(true);
    warehouseCombo()->setEnabled(true);
    // The handler list ends with "新增经办人.....": the first employee is chosen, never that item.
    QComboBox* user = handlerCombo();
    const QString first = user->count() > 0 ? user->itemText(0) : QString();
    refillHandlerCombo(user, QStringLiteral("th"), first);
    noteBox()->clear();
    setButtons();
    updateBottomJe();
}

void TF_Cgth::changeEvent(QEvent* event)
{
    TF_DocWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !isVisible())
        return;
    // Another window may have written lines under the open number while it had the focus.
    // Quietly: a message box here would take the focus and bring the activation back.
    try {
        syncWithStoredLines();
    } catch (const DbError&) {
    }
}

// ---------------------------------------------------------------------------
// Lines and the amount due

void TF_Cgth::setButtons()
{
    TF_DocWindow::setButtons();
    if (lineCount() > 0)
        return;
    // Without lines the supplier can be chosen again, and a whole return whose lines all
    // went is no whole return any more.
    partnerBox()->setEnabled(true);
    if (auto* b = findChild<QToolButton*>(QStringLiteral("btnSeleGhs")))
        b->show();
    source_.clear();
    warehouseCombo()->setEnabled(true);
}

void TF_Cgth::updateBottomJe()
{
    guarded([this] {
        Database& db = F_DataModule->db();
        const int n = documentLineCount(db, spec().store, number());
        const Money total = n > 0 ? documentLineTotal(db, spec().store, number()) : Money();
        setPayable(total);
        setPaid(total);
        currencySign()->setVisible(n > 0);
        dueBasisCount_ = n;
        dueBasisTotal_ = total;
    });
}

void TF_Cgth::rememberDueBasis()
{
    Database& db = F_DataModule->db();
    dueBasisCount_ = documentLineCount(db, spec().store, number());
    dueBasisTotal_ = documentLineTotal(db, spec().store, number());
}

void TF_Cgth::syncWithStoredLines()
{
    if (number().isEmpty())
        return;
    Database& db = F_DataModule->db();
    const int n = documentLineCount(db, spec().store, number());
    const Money total = documentLineTotal(db, spec().store, number());
    if (n == dueBasisCount_ && total == dueBasisTotal_ && n == lineCount())
        return;
    reloadLines();
    setButtons();
    if (n != dueBasisCount_ || total != dueBasisTotal_)
        updateBottomJe();
}

void TF_Cgth::takePickedLines()
{
    guarded([this] { reloadLines(); });
    if (lineCount() == 0)
        return;
    updateBottomJe();
    handlerCombo()->setFocus();
    setButtons();
    // From now on the supplier is fixed; the warehouse stays changeable.
    partnerBox()->setEnabled(false);
    if (auto* b = findChild<QToolButton*>(QStringLiteral("btnSeleGhs")))
        b->hide();
}

void TF_Cgth::addOldGoods()
{
    if (partnerText().trimmed().isEmpty()) {
        showInfo(QStringLiteral("请选择供货商！"), this);
        return;
    }
    HandoffKey = partnerSn();
    WindowRegistry::instance().show(QStringLiteral("TF_Cgth_Add"));
    takePickedLines();
}

void TF_Cgth::modifyLine()
{
    if (lineCount() == 0)
        return;
    HandoffMode2 = QStringLiteral("7");
    WindowRegistry::instance().show(QStringLiteral("TF_Cgjh_Modi"));
    HandoffMode2.clear();
    guarded([this] { syncWithStoredLines(); });
}

Money TF_Cgth::barcodePrice(const QString& goods)
{
    return proposedPurchasePrice(F_DataModule->db(), goods);
}

// ---------------------------------------------------------------------------
// The whole return

bool TF_Cgth::takeWholeReturn(const QString& receipt)
{
    // Beneath the purchase query the open return takes the lines; otherwise a new one.
    const bool beneath = isVisible();
    if (!beneath) {
        // The return is about to open: under the right that guards it on the main window.
        if (!mayOpen(QStringLiteral("TF_Cgth"), Command::PurchaseReturn))
            return false;
        startNewDocument();
    }
    WholePurchaseReturn w;
    if (!guarded([&] { w = preparePurchaseWholeReturn(F_DataModule->db(), receipt, number(), CurrentOperatorName); }))
        return false;
    if (!w.prepared()) {
        if (!w.refusalText().isEmpty())
            showInfo(w.refusalText(), this);
        return false;
    }
    showWholeReturn(w, beneath);
    return true;
}

void TF_Cgth::showWholeReturn(const WholePurchaseReturn& w, bool beneath)
{
    guarded([&] {
        Database& db = F_DataModule->db();
        reloadLines();
        choosePartner(w.supplierSn, w.supplierName);
        QComboBox* ck = warehouseCombo();
        int at = findComboBoxKey(ck, w.warehouseSn);
        ck->setCurrentIndex(at >= 0 ? at : ck->findText(w.warehouseName, Qt::MatchExactly));
        // The receipt's handler may not be one of the purchase handlers the list holds.
        QComboBox* user = handlerCombo();
        if (!beneath || findComboBoxKey(user, w.handlerSn) < 0)
            fillCxComboBoxKeyedWhere(db, user, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                     QStringLiteral("u_sn"), QStringLiteral("id"),
                                     QStringLiteral("where u_name<>'' and u_name is not null"), {}, AddHandlerItem);
        user->setCurrentIndex(findComboBoxKey(user, w.handlerSn));
        noteBox()->setText(w.note);
        TF_DocWindow::setButtons();
        source_ = w.receipt;
        partnerBox()->setEnabled(false);
        if (auto* b = findChild<QToolButton*>(QStringLiteral("btnSeleGhs")))
            b->hide();
        ck->setEnabled(false);
        // The receipt's own amounts, until the lines change.
        setPayable(w.payable);
        setPaid(w.paid);
        currencySign()->show();
        rememberDueBasis();
    });
}

// ---------------------------------------------------------------------------
// Save

PurchaseReturn TF_Cgth::purchaseReturn() const
{
    PurchaseReturn r;
    r.number = number();
    r.supplierSn = partnerSn();
    r.warehouseSn = warehouseSn();
    r.handlerSn = handlerSn();
    r.date = date();
    r.due = payableAmount();
    r.refund = paid();
    r.handlerName = handlerName();
    r.supplierName = partnerText();
    r.warehouseName = warehouseName();
    r.accountName = accountName();
    r.note = note();
    r.operatorName = CurrentOperatorName;
    r.sourceReceipt = source_;
    return r;
}

PostingResult TF_Cgth::postDocument(Database& db)
{
    return postPurchaseReturn(db, purchaseReturn());
}

void TF_Cgth::afterPosting(const PostingResult& result)
{
    // A return is not printed by itself.
    Q_UNUSED(result);
}

void TF_Cgth::closing()
{
    // Saved, discarded or empty: nothing of a whole return is left to mark.
    source_.clear();
    if (queryPage_)
        queryPage_->closeQueries();
}

// ---------------------------------------------------------------------------
// Commands

void TF_Cgth::btnZdthClick()
{
    const QString message = [this]() -> QString {
        if (lineCount() > 0)
            return QStringLiteral("请先保存本次的退货单据！");
        if (partnerText().trimmed().isEmpty())
            return QStringLiteral("请选择供货商！");
        if (warehouseCombo()->count() == 0)
            return QStringLiteral("请选择仓库！");
        if (handlerCombo()->count() == 0)
            return QStringLiteral("请选择经办人！");
        const QDialog* q = WindowRegistry::instance().existing(QueryClass);
        if (q && q->isVisible())
            return QStringLiteral("“采购单据查询”已经打开，请先关闭“采购退货”窗口再选择退货单据！");
        return {};
    }();
    if (!message.isEmpty()) {
        showInfo(message, this);
        return;
    }
    if (!mayOpen(QueryClass, Command::PurchaseDocumentQuery))
        return;
    HandoffMode = QStringLiteral("cgth");
    WindowRegistry::instance().show(QueryClass);
    HandoffMode.clear();
    guarded([this] { syncWithStoredLines(); });
}

void TF_Cgth::comUserPropertiesChange()
{
    if (currentComboBoxKey(handlerCombo()) != QLatin1String("-1"))
        return;
    handlerCombo()->setCurrentIndex(-1);
    btnUserClick();
}

void TF_Cgth::btnUserClick()
{
    HandoffCaller = QStringLiteral("th");
    WindowRegistry::instance().show(QStringLiteral("TF_User2"));
    HandoffCaller.clear();
}

void TF_Cgth::btnDjbzClick()
{
    HandoffCaller = QStringLiteral("th");
    WindowRegistry::instance().show(QStringLiteral("TF_Djbz"));
    HandoffCaller.clear();
}

void TF_Cgth::btnGhsCxClick()
{
    HandoffPartnerKind = QStringLiteral("ghs");
    HandoffKey = partnerSn();
    WindowRegistry::instance().show(QStringLiteral("TF_Cgth_Ghs"));
    HandoffPartnerKind.clear();
}

void TF_Cgth::openSupplierWindow(const QString& className, std::optional<Command> command, const QString& caller,
                                 const QString& mode)
{
    if (!mayOpen(className, command))
        return;
    HandoffKey = partnerSn();
    HandoffCaller = caller;
    HandoffMode = mode;
    HandoffDocKind = partnerText().trimmed();
    WindowRegistry::instance().show(className);
    HandoffCaller.clear();
    HandoffMode.clear();
    HandoffDocKind.clear();
    guarded([this] {
        openSuppliers();
        // The purchase query may have returned a line under the open number.
        syncWithStoredLines();
    });
}

void TF_Cgth::btnGhsZwClick()
{
    openSupplierWindow(QStringLiteral("TF_WlzwGhs"), Command::SupplierAccounts, QStringLiteral("cgjh1"),
                       QStringLiteral("cgth"));
}

void TF_Cgth::btnFkMxClick()
{
    openSupplierWindow(QStringLiteral("TF_WlzwGhs"), Command::SupplierAccounts, QStringLiteral("cgjh5"), QString());
}

void TF_Cgth::btnJhCxClick()
{
    openSupplierWindow(QueryClass, Command::PurchaseDocumentQuery, QStringLiteral("cgjh"), QStringLiteral("cgth"));
}

void TF_Cgth::btnThCxClick()
{
    showQuery(partnerText());
}

void TF_Cgth::showQuery(const QString& key)
{
    if (!queryPage_)
        return;
    tabs_->setCurrentIndex(1);
    queryPage_->setSearchKey(key);
    queryPage_->runSearch();
}

void TF_Cgth::aboutToShowGridMenu()
{
    updateReturnLinks();
}

void TF_Cgth::updateReturnLinks()
{
    // Windows of later subsystems stay disabled until they are registered.
    updateLinks();
    btnZdth_->setEnabled(WindowRegistry::instance().has(QueryClass));
}

// ---------------------------------------------------------------------------
// Keys and focus

bool TF_Cgth::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F5:
        if (partnerPanel()->isShown())
            partnerPanel()->confirm();
        else
            btnOKClick();
        return true;
    case Qt::Key_Escape:
        if (partnerPanel()->isShown())
            partnerPanel()->hidePanel();
        else
            reject();
        return true;
    case Qt::Key_F2:
        if (queryPage_)
            queryPage_->runSearch();
        return true;
    case Qt::Key_F9:
        // The supplier focused in the panel's list, whether or not the panel shows.
        partnerPanel()->modifyPartner();
        return true;
    default:
        return false;
    }
}

bool TF_Cgth::eventFilter(QObject* watched, QEvent* event)
{
    const bool in = event->type() == QEvent::FocusIn;
    if (in || event->type() == QEvent::FocusOut) {
        // The small buttons show while their box has the focus.
        if (watched == handlerCombo())
            btnUser_->setVisible(in);
        else if (watched == noteBox())
            btnDjbz_->setVisible(in);
    }
    return TF_DocWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Print

DocumentPrint TF_Cgth::documentPrint()
{
    TradePrint t = tradePrint();
    // A return shows its amount due positive, and prints it so.
    t.payableWords = getAmountInWords(payableAmount());
    return purchaseReturnPrint(F_DataModule->db(), t);
}

DocumentPrint TF_Cgth::savedReturnPrint(const QString& number)
{
    return savedDocumentPrint(F_DataModule->db(), number).value_or(DocumentPrint());
}

// ---------------------------------------------------------------------------

namespace {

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

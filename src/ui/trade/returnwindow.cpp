/*
 * Builds what both return windows share on top of the document window: an adjusted document spec,
 * the document moved onto a first tab beside a query tab, the whole-return command and the grid
 * menu. The amount due is tied to the stored lines through a remembered basis, their count and
 * total: updateBottomJe() and showWholeReturn() record it, and syncWithStoredLines() compares
 * against it after any step where another window may have written lines under the open number. A
 * whole return runs takeWholeReturn(), prepareWholeReturn(), then showWholeReturn(), which sets
 * source_; activation, closing and a line-less setButtons() clear it again.
 */
#include "ui/trade/returnwindow.h"

#include "logic/core/amountwords.h"
#include "logic/core/appstate.h"
#include "ui/blocks/combos.h"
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

// What both return windows have alike on top of their kind's document.
DocWindowSpec returnDocumentSpec(DocWindowSpec s)
{
    s.f5ConfirmsPartner = true;
    // No recent page and no add button on the return's partner panel.
    s.partnerPanel.recentCaption.clear();
    s.partnerPanel.addButton = false;
    // Lines stored under the number the window takes belong to the return: the document
    // query writes a returned line there before it shows the window.
    s.deleteStrayLines = false;
    // Neither kind shows a reference-number row, barcode items or panel, or the add-new button;
    // adding goes through the renamed add-goods button.
    s.originalNumberRow = false;
    s.barcodeLabelItems = false;
    s.barcodePanel = false;
    s.addNewVisible = false;
    s.addOldCaption = QStringLiteral("添加商品(F2)");
    s.exitButtonName = QStringLiteral("btnCancel");
    s.confirmText =
        QStringLiteral("单据保存后不能再修改，是否确认保存？\r\n\r\n管理员可以在往来账目中整单删除错误的单据！");
    return s;
}

} // namespace

TF_ReturnWindow::TF_ReturnWindow(const DocWindowSpec& spec, const ReturnWindowSpec& returnSpec, QWidget* parent)
    : TF_DocWindow(returnDocumentSpec(spec), parent)
    , ret_(returnSpec)
{
    // The document on the first tab, the query page on the second.
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("cxPageControl"));
    // The document page leaves the outer layout and is reparented into the first tab; the tab
    // widget then takes its place.
    outerLayout()->removeWidget(documentPage());
    auto* entry = new QWidget(tabs_);
    entry->setObjectName(QStringLiteral("cxTab1"));
    auto* entryLayout = new QVBoxLayout(entry);
    entryLayout->addWidget(documentPage());
    tabs_->addTab(entry, ret_.entryCaption);
    auto* query = new QWidget(tabs_);
    query->setObjectName(QStringLiteral("cxTab2"));
    auto* queryLayout = new QVBoxLayout(query);
    // makeDocQueryPage may give nullptr; the query tab is then added empty and disabled.
    queryPage_ = makeDocQueryPage(spec.className, this);
    if (queryPage_) {
        queryLayout->addWidget(queryPage_);
        connect(queryPage_, &DocQueryPage::closeRequested, this, &TF_ReturnWindow::reject);
    }
    tabs_->addTab(query, QStringLiteral("退货查询"));
    tabs_->setTabEnabled(1, queryPage_ != nullptr);
    outerLayout()->addWidget(tabs_);

    btnZdth_ = makeButton(ret_.wholeCaption, QStringLiteral("btnZdth"), this);
    // The whole-return button is placed by insertCommand relative to the add-goods button.
    insertCommand(addOldButton(), btnZdth_);
    connect(btnZdth_, &QPushButton::clicked, this, &TF_ReturnWindow::btnZdthClick);

    // The lines grid's menu.
    QMenu* g = gridMenu();
    connect(addMenuItem(g, QStringLiteral("增加商品(&V)"), QStringLiteral("btnRAdd")), &QAction::triggered, this,
            [this] { addOldGoods(); });
    QAction* modi = addMenuItem(g, QStringLiteral("修改商品(&W)"), QStringLiteral("btnRModi"));
    QAction* del = addMenuItem(g, QStringLiteral("删除商品(&X)"), QStringLiteral("btnRDel"));
    QMenu* prin = addSubmenu(g, QStringLiteral("打印单据(&Y)"), QStringLiteral("btnRPrin"));
    QAction* prinY = addMenuItem(prin, QStringLiteral("打印单据(&Y)"), QStringLiteral("btnRPrin_Y"));
    QAction* prinZ = addMenuItem(prin, QStringLiteral("预览单据(&Z)"), QStringLiteral("btnRPrin_Z"));
    QMenu* partner = addSubmenu(g, ret_.partnerMenuCaption, ret_.partnerMenuName);
    // Item names derive from the stem: with btnRGhs they are btnRGhsCx and btnRGhsZw.
    QAction* card = addMenuItem(partner, ret_.cardItemCaption, ret_.partnerMenuName + QStringLiteral("Cx"));
    QAction* accounts = addMenuItem(partner, ret_.accountsItemCaption, ret_.partnerMenuName + QStringLiteral("Zw"));
    // The menu can fire on an empty grid, so modify acts only when lines exist.
    connect(modi, &QAction::triggered, this, [this] {
        if (lineCount() > 0)
            modifyLine();
    });
    connect(del, &QAction::triggered, this, &TF_DocWindow::btnDelClick);
    connect(prinY, &QAction::triggered, this, &TF_DocWindow::btnPrin_WClick);
    connect(prinZ, &QAction::triggered, this, &TF_DocWindow::btnPrin_XClick);
    connect(card, &QAction::triggered, this, &TF_ReturnWindow::btnGhsCxClick);
    connect(accounts, &QAction::triggered, this, &TF_ReturnWindow::btnGhsZwClick);
    addLink(accounts, ret_.accountsClass);
    // Modify, delete and both submenus are registered as line items; the add item is not among
    // them.
    for (QAction* a : {modi, del, prin->menuAction(), partner->menuAction()})
        addLineItem(a);
}

// ---------------------------------------------------------------------------
// Activation

void TF_ReturnWindow::formShow()
{
    // A whole return prepared before the window was shown waits to be saved.
    if (source_.isEmpty()) {
        startNewDocument();
    } else {
        // A whole return prepared before showing keeps its number: the partner panel opens and the
        // stored lines are re-read.
        guarded([this] { partnerPanel()->open(); });
        reloadLines();
    }
    // Each show starts on the entry tab; the reset query page therefore stays stale until its tab
    // is shown.
    tabs_->setCurrentIndex(0);
    if (queryPage_)
        queryPage_->resetQuery();
    updateReturnLinks();
    // An opener's "退货信息查询(&Y)" opens the window on the query of its partner.
    if (HandoffCaller == ret_.queryCaller)
        showQuery(HandoffDocKind);
}

void TF_ReturnWindow::activated()
{
    // Any whole return is dropped and partner and warehouse freed before the kind's newReturn()
    // hook; buttons and amount due then follow the new document.
    source_.clear();
    fixPartner(false, true);
    noteBox()->clear();
    newReturn();
    setButtons();
    updateBottomJe();
}

void TF_ReturnWindow::closing()
{
    // Saved, discarded or empty: nothing of a whole return is left to mark.
    source_.clear();
    // The query page's shared queries close with the window and are re-read on its next show.
    if (queryPage_)
        queryPage_->closeQueries();
}

void TF_ReturnWindow::changeEvent(QEvent* event)
{
    TF_DocWindow::changeEvent(event);
    // Only gaining activation while visible resyncs; losing it or activating hidden is ignored.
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

void TF_ReturnWindow::fixPartner(bool fixed, bool warehouseToo)
{
    partnerBox()->setEnabled(!fixed);
    if (auto* b = findChild<QToolButton*>(QStringLiteral("btnSeleGhs")))
        b->setVisible(!fixed);
    if (warehouseToo)
        warehouseCombo()->setEnabled(!fixed);
}

void TF_ReturnWindow::setButtons()
{
    TF_DocWindow::setButtons();
    // With lines the base buttons suffice; partner and whole-return state are left untouched.
    if (lineCount() > 0)
        return;
    // Without lines the partner and the warehouse can be chosen again, and a whole return
    // whose lines all went is no whole return any more.
    fixPartner(false, true);
    source_.clear();
}

void TF_ReturnWindow::updateBottomJe()
{
    guarded([this] {
        Database& db = F_DataModule->db();
        const Money due = dueFromLines(db);
        setPayable(due);
        // The refund follows the due: both take the amount computed from the lines.
        setPaid(due);
        rememberDueBasis(db);
        // Recording the basis lets the next sync skip recomputing; the currency sign shows only
        // while stored lines exist.
        currencySign()->setVisible(dueBasisCount_ > 0);
    });
}

void TF_ReturnWindow::rememberDueBasis(Database& db)
{
    // Count and total come from the store under the open number, not the grid, so they match what
    // syncWithStoredLines() compares.
    dueBasisCount_ = documentLineCount(db, spec().store, number());
    dueBasisTotal_ = documentLineTotal(db, spec().store, number());
}

void TF_ReturnWindow::syncWithStoredLines()
{
    if (number().isEmpty())
        return;
    Database& db = F_DataModule->db();
    const int n = documentLineCount(db, spec().store, number());
    const Money total = documentLineTotal(db, spec().store, number());
    // Nothing changed when count and total equal the basis and the grid shows as many lines: with
    // a basis of 3 lines totalling 120 and 3 in the grid it returns; a fourth stored line makes n
    // 4, so lines reload and the due is recomputed.
    if (n == dueBasisCount_ && total == dueBasisTotal_ && n == lineCount())
        return;
    reloadLines();
    setButtons();
    // When only the grid was out of step, lines reload but the amounts stay, so a whole return
    // keeps its source's payable and paid.
    if (n != dueBasisCount_ || total != dueBasisTotal_)
        updateBottomJe();
}

void TF_ReturnWindow::modifyLine()
{
    if (lineCount() == 0)
        return;
    // The line dialog reads its edit mode from HandoffMode2 while shown; the mode is cleared once
    // show() returns.
    HandoffMode2 = ret_.modifyMode;
    WindowRegistry::instance().show(ret_.modifyDialog);
    HandoffMode2.clear();
    guarded([this] { syncWithStoredLines(); });
}

bool TF_ReturnWindow::handleKey(QKeyEvent* event)
{
    // Only F5 and Esc reach the document window's handling; other keys return false for the
    // windows built on this one.
    switch (event->key()) {
    case Qt::Key_F5:
    case Qt::Key_Escape:
        return TF_DocWindow::handleKey(event);
    default:
        return false;
    }
}

void TF_ReturnWindow::takePickedLines()
{
    guarded([this] { reloadLines(); });
    // A picker that wrote no lines leaves the window as it was.
    if (lineCount() == 0)
        return;
    updateBottomJe();
    handlerCombo()->setFocus();
    setButtons();
    // The partner is fixed once lines exist; the warehouse only when the kind says so.
    fixPartner(true, ret_.linesFixWarehouse);
}

// ---------------------------------------------------------------------------
// The whole return

bool TF_ReturnWindow::takeWholeReturn(const QString& source)
{
    // Beneath the document query the open return takes the lines; otherwise a new one.
    const bool beneath = isVisible();
    // Not visible means no open return to fill: the window's right is checked, then a new document
    // supplies the number the lines go under.
    if (!beneath) {
        // The return is about to open: under the right that guards it on the main window.
        if (!mayOpen(spec().className, ret_.command))
            return false;
        startNewDocument();
    }
    WholeReturn w;
    if (!guarded([&] {
            w = prepareWholeReturn(F_DataModule->db(), *ret_.wholeReturn, source, number(), CurrentOperatorName);
        }))
        return false;
    if (!w.prepared()) {
        // A refusal without text returns false silently.
        if (!w.refusalText().isEmpty())
            showInfo(w.refusalText(), this);
        return false;
    }
    showWholeReturn(w, beneath);
    return true;
}

void TF_ReturnWindow::showWholeReturn(const WholeReturn& w, bool beneath)
{
    guarded([&] {
        reloadLines();
        // Lines reload first since preparing wrote them under the number; the handler list is
        // filled before the source's handler is picked.
        choosePartner(w.partnerSn, w.partnerName);
        fillHandlersForWholeReturn(w, beneath);
        QComboBox* ck = warehouseCombo();
        const int at = findComboBoxKey(ck, w.warehouseSn);
        // Found by key, else by exact name; with neither, findText's -1 leaves the combo without a
        // selection.
        ck->setCurrentIndex(at >= 0 ? at : ck->findText(w.warehouseName, Qt::MatchExactly));
        QComboBox* user = handlerCombo();
        user->setCurrentIndex(findComboBoxKey(user, w.handlerSn));
        noteBox()->setText(w.note);
        // The base setButtons, not the override, which with no lines would clear source_ and free
        // the partner.
        TF_DocWindow::setButtons();
        source_ = w.source;
        // Partner and warehouse are fixed whatever linesFixWarehouse says.
        fixPartner(true, true);
        // The source's own amounts, until the lines change.
        setPayable(w.payable);
        setPaid(w.paid);
        currencySign()->show();
        // The basis is taken after the source's amounts are set, so a later sync keeps them until
        // the stored count or total changes.
        rememberDueBasis(F_DataModule->db());
    });
}

// ---------------------------------------------------------------------------
// Commands

bool TF_ReturnWindow::queryShowing() const
{
    const QDialog* q = WindowRegistry::instance().existing(ret_.queryClass);
    // A query that is absent or hidden counts as not showing.
    return q && q->isVisible();
}

void TF_ReturnWindow::openQueryBeneath()
{
    if (!mayOpen(ret_.queryClass, ret_.queryCommand))
        return;
    // The query reads HandoffMode while shown and may write lines under the open number, hence the
    // sync afterwards.
    HandoffMode = ret_.queryMode;
    WindowRegistry::instance().show(ret_.queryClass);
    HandoffMode.clear();
    guarded([this] { syncWithStoredLines(); });
}

bool TF_ReturnWindow::passes(const QList<QPair<ReturnCheck, QString>>& checks)
{
    // Each case returns true when the check fails: NoLines fails when lines exist, QueryClosed
    // when the query is already showing.
    const auto failed = [this](ReturnCheck check) {
        switch (check) {
        case ReturnCheck::Warehouses:
            return warehouseCombo()->count() == 0;
        case ReturnCheck::NoLines:
            return lineCount() > 0;
        case ReturnCheck::Partner:
            return partnerText().trimmed().isEmpty();
        case ReturnCheck::Handlers:
            return handlerCombo()->count() == 0;
        case ReturnCheck::QueryClosed:
            return queryShowing();
        }
        return false;
    };
    // Checks run in the kind's order and stop at the first failure; an empty list passes.
    for (const auto& [check, message] : checks) {
        if (failed(check)) {
            showInfo(message, this);
            return false;
        }
    }
    return true;
}

void TF_ReturnWindow::btnZdthClick()
{
    if (passes(ret_.wholeChecks))
        openQueryBeneath();
}

void TF_ReturnWindow::addOldGoods()
{
    if (!passes(ret_.pickChecks))
        return;
    (spec().partnerPanel.kind == PartnerKind::Supplier ? HandoffKey : HandoffCustomer) = partnerSn();
    WindowRegistry::instance().show(ret_.pickerClass);
    takePickedLines();
}

void TF_ReturnWindow::openPartnerWindowSynced(const QString& className, std::optional<Command> command,
                                              const QString& caller, const QString& mode)
{
    if (!openPartnerWindow(className, command, caller, mode))
        return;
    // The document query may have returned a line under the open number.
    guarded([this] { syncWithStoredLines(); });
}

void TF_ReturnWindow::btnGhsCxClick()
{
    const bool supplier = spec().partnerPanel.kind == PartnerKind::Supplier;
    // HandoffPartnerKind tells the card window the partner kind and is cleared once show()
    // returns.
    HandoffPartnerKind = supplier ? QStringLiteral("ghs") : QStringLiteral("kh");
    (supplier ? HandoffKey : HandoffCustomer) = partnerSn();
    WindowRegistry::instance().show(QStringLiteral("TF_Cgth_Ghs"));
    HandoffPartnerKind.clear();
}

void TF_ReturnWindow::btnGhsZwClick()
{
    // Accounts and payments open the same class and differ by the caller suffix and by passing the
    // query mode.
    openPartnerWindowSynced(ret_.accountsClass, ret_.accountsCommand, ret_.queryCaller + QStringLiteral("1"),
                            ret_.queryMode);
}

void TF_ReturnWindow::btnFkMxClick()
{
    openPartnerWindowSynced(ret_.accountsClass, ret_.accountsCommand, ret_.queryCaller + QStringLiteral("5"));
}

void TF_ReturnWindow::btnJhCxClick()
{
    openPartnerWindowSynced(ret_.queryClass, ret_.queryCommand, ret_.queryCaller, ret_.queryMode);
}

void TF_ReturnWindow::connectDetailItems(const ReturnDetailItems& items)
{
    connect(items.card, &QAction::triggered, this, &TF_ReturnWindow::btnGhsCxClick);
    connect(items.accounts, &QAction::triggered, this, &TF_ReturnWindow::btnGhsZwClick);
    connect(items.documents, &QAction::triggered, this, &TF_ReturnWindow::btnJhCxClick);
    connect(items.returns, &QAction::triggered, this, &TF_ReturnWindow::btnThCxClick);
    connect(items.payments, &QAction::triggered, this, &TF_ReturnWindow::btnFkMxClick);
    // The returns item needs a query page; the others are linked to the windows they open.
    items.returns->setEnabled(queryPage_ != nullptr);
    addLink(items.accounts, ret_.accountsClass);
    addLink(items.documents, ret_.queryClass);
    addLink(items.payments, ret_.accountsClass);
    connect(detailMenu(), &QMenu::aboutToShow, this, &TF_ReturnWindow::updateReturnLinks);
    updateReturnLinks();
}

void TF_ReturnWindow::showQuery(const QString& key)
{
    if (!queryPage_)
        return;
    tabs_->setCurrentIndex(1);
    queryPage_->setSearchKey(key);
    // Searches directly rather than waiting for the page's showEvent.
    queryPage_->runSearch();
}

void TF_ReturnWindow::updateReturnLinks()
{
    // Windows of later subsystems stay disabled until they are registered.
    updateLinks();
    // The whole-return command opens that query beneath the window, so it needs the query class
    // registered.
    btnZdth_->setEnabled(WindowRegistry::instance().has(ret_.queryClass));
}

// ---------------------------------------------------------------------------
// Print

DocumentPrint TF_ReturnWindow::documentPrint()
{
    TradePrint t = tradePrint();
    // A return shows its amount due positive, and prints it so.
    t.payableWords = getAmountInWords(payableAmount());
    DocumentPrint p = ret_.print(F_DataModule->db(), t);
    // Assigned after the kind's print, replacing whatever layout it set.
    p.builtIn = ret_.builtInReport;
    return p;
}

DocumentPrint TF_ReturnWindow::savedReturnPrint(const QString& number)
{
    // The saved header's own partner and amounts, positive (the document lookup's print).
    DocumentPrint p = savedDocumentPrint(F_DataModule->db(), number).value_or(DocumentPrint());
    p.builtIn = ret_.builtInReport;
    return p;
}

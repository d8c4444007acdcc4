/*
 * Shared building blocks for stock document windows, and the TF_StockEntryWindow base that a
 * StockEntrySpec configures. The free functions build the entry/query tab pair, the header
 * controls, and the print and line menus with their wiring. They also fill the handler and
 * warehouse combos and close shared queries. A document's lines live in the shared query named
 * entry_.linesQuery, bound to the current number_, so every line command reloads that query and
 * uses lineCount() as its guard. settingUp_ mutes the date, handler and tab handlers while
 * activate() runs setup, and StockQueryDialog reports OK to btn_DeleClick by setting
 * HandoffPayKind to "1".
 */
#include "ui/stock/stockentry.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/codes.h"
#include "logic/core/datamodule.h"
#include "logic/core/lookups.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/querypanel.h"
#include "ui/blocks/typingfilter.h"
#include "ui/masterdata/user2.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/report.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {
// Handlers are users with a nonzero u_kc and a non-empty, non-null name; the entry combo and the
// "所有经办人" combo both use this filter, so they list the same users.
const QString EntryHandlerWhere = QStringLiteral("where u_kc<>0 and u_name<>'' and u_name is not null");
}

// The entry page is tab 0 and the query page is tab 1. queryShown runs every time tab 1 becomes
// current, including programmatic switches, which is why callers guard it.
QTabWidget* addStockDocumentTabs(QWidget* window, QWidget* entry, const QString& entryCaption, QWidget* query,
                                 const QString& queryCaption, const std::function<void()>& queryShown)
{
    auto* root = new QVBoxLayout(window);
    auto* tabs = new QTabWidget(window);
    tabs->setObjectName(QStringLiteral("cxPageControl1"));
    tabs->addTab(entry, entryCaption);
    tabs->addTab(query, queryCaption);
    root->addWidget(tabs);
    QObject::connect(tabs, &QTabWidget::currentChanged, window, [queryShown](int tab) {
        if (tab == 1)
            queryShown();
    });
    return tabs;
}

// The controls are parented to page but not placed, except that userLine already holds the combo
// and the hidden "..." button, so the caller must lay them out. The title font is 6 points above
// the default, for example 9 becomes 15.
StockEntryControls makeStockEntryControls(const QString& title, QWidget* page)
{
    StockEntryControls c;
    c.title = new QLabel(title, page);
    c.title->setObjectName(QStringLiteral("lblTitle"));
    c.title->setAlignment(Qt::AlignCenter);
    QFont f = c.title->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    c.title->setFont(f);

    c.dateCg = new QDateEdit(page);
    c.dateCg->setObjectName(QStringLiteral("dateCg"));
    c.dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    c.dateCg->setCalendarPopup(true);

    c.gldjh = makeNumberLabel(QStringLiteral("gldjh"), page);
    c.gldjh->setStyleSheet(QStringLiteral("color:red; font-weight:bold;"));

    c.userLine = new QHBoxLayout;
    c.comUser = new QComboBox(page);
    c.comUser->setObjectName(QStringLiteral("comUser"));
    c.userLine->addWidget(c.comUser, 1);
    c.btnUser = new QToolButton(page);
    c.btnUser->setObjectName(QStringLiteral("btnUser"));
    c.btnUser->setText(QStringLiteral("..."));
    c.btnUser->setVisible(false);
    c.userLine->addWidget(c.btnUser);

    c.tnote = new QLineEdit(page);
    c.tnote->setObjectName(QStringLiteral("tnote"));
    // The note is limited to 32 characters and passes through the typing filter.
    c.tnote->setMaxLength(32);
    installTypingFilter(c.tnote);
    return c;
}

QAction* addNamedAction(QMenu* menu, const QString& caption, const QString& objectName)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(objectName);
    return a;
}

// lineActions gathers only the entries that need an existing line (modify, delete and the print
// submenu), so the context menu can enable or disable them together while "增加商品" stays enabled.
StockLineMenus makeStockLineMenus(QPushButton* btnPrin, QWidget* owner)
{
    StockLineMenus m;
    auto* prinMenu = new QMenu(btnPrin);
    m.prinW = addNamedAction(prinMenu, QStringLiteral("打印单据(&W)"), QStringLiteral("btnPrin_W"));
    m.prinX = addNamedAction(prinMenu, QStringLiteral("预览单据(&X)"), QStringLiteral("btnPrin_X"));
    btnPrin->setMenu(prinMenu);

    m.gridMenu = new QMenu(owner);
    m.rAdd = addNamedAction(m.gridMenu, QStringLiteral("增加商品(&W)"), QStringLiteral("btnRAdd"));
    m.rModi = addNamedAction(m.gridMenu, QStringLiteral("修改商品(&X)"), QStringLiteral("btnRModi"));
    m.rDel = addNamedAction(m.gridMenu, QStringLiteral("删除商品(&Y)"), QStringLiteral("btnRDel"));
    QMenu* rPrin = m.gridMenu->addMenu(QStringLiteral("打印单据(&Z)"));
    rPrin->setObjectName(QStringLiteral("btnRPrin"));
    m.rPrinY = addNamedAction(rPrin, QStringLiteral("打印单据(&Y)"), QStringLiteral("btnRPrin_Y"));
    m.rPrinZ = addNamedAction(rPrin, QStringLiteral("预览单据(&Z)"), QStringLiteral("btnRPrin_Z"));
    m.lineActions = {m.rModi, m.rDel, rPrin->menuAction()};
    return m;
}

// Each command can be reached from its button and its menu action, and modify also from a
// double-click. Every lambda copies its std::function, so the StockLineCommands argument may be a
// temporary. Each connection ends when its context object (the button or gridMenu) is destroyed.
void connectStockLineCommands(const StockLineMenus& m, QPushButton* add, QPushButton* modify, QPushButton* remove,
                              TFGrid* grid, const StockLineCommands& c)
{
    QObject::connect(add, &QPushButton::clicked, add, [f = c.add] { f(); });
    QObject::connect(m.rAdd, &QAction::triggered, add, [f = c.add] { f(); });
    QObject::connect(modify, &QPushButton::clicked, modify, [f = c.modify] { f(); });
    QObject::connect(m.rModi, &QAction::triggered, modify, [f = c.modify] { f(); });
    QObject::connect(grid, &TFGrid::rowDoubleClicked, modify, [f = c.modify] { f(); });
    QObject::connect(remove, &QPushButton::clicked, remove, [f = c.remove] { f(); });
    QObject::connect(m.rDel, &QAction::triggered, remove, [f = c.remove] { f(); });
    QObject::connect(m.prinW, &QAction::triggered, m.gridMenu, [f = c.print] { f(); });
    QObject::connect(m.rPrinY, &QAction::triggered, m.gridMenu, [f = c.print] { f(); });
    QObject::connect(m.prinX, &QAction::triggered, m.gridMenu, [f = c.preview] { f(); });
    QObject::connect(m.rPrinZ, &QAction::triggered, m.gridMenu, [f = c.preview] { f(); });
    // hasLines is evaluated again on every popup, so modify, delete and print are enabled only
    // while the document has lines.
    QObject::connect(grid, &TFGrid::contextMenuRequested, m.gridMenu, [m, has = c.hasLines](const QPoint& p) {
        const bool on = has();
        for (QAction* a : m.lineActions)
            a->setEnabled(on);
        m.gridMenu->popup(p);
    });
}

// Index 0 is selected only when the combo holds more than one item. With a single item (count 1)
// the combo starts with no selection (-1).
void fillStockHandlerCombo(Database& db, QComboBox* combo)
{
    fillCxComboBoxKeyedWhere(db, combo, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                             QStringLiteral("id"), EntryHandlerWhere, {}, AddHandlerItem);
    combo->setCurrentIndex(combo->count() > 1 ? 0 : -1);
}

// Acts only when the chosen item's key is "-1". The selection is reset with signals blocked so
// currentIndexChanged does not re-enter this function. The tag is handed to TF_User2 through
// HandoffCaller and cleared once show returns.
void openStockHandlerPicker(QComboBox* combo, int index, const QString& tag)
{
    if (index < 0 || getCxComboBoxKey(combo, index) != QLatin1String("-1"))
        return;
    {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(-1);
    }
    HandoffCaller = tag;
    WindowRegistry::instance().show(QStringLiteral("TF_User2"));
    HandoffCaller.clear();
}

void fillAllWarehousesCombo(Database& db, QComboBox* combo)
{
    fillCxComboBoxKeyed(db, combo, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                        QStringLiteral("id"), QStringLiteral("所有仓库"));
    combo->setCurrentIndex(0);
}

// Uses the same handler filter as the entry combo, headed by a "所有经办人" item, and selects index 0.
void fillAllStockHandlersCombo(Database& db, QComboBox* combo)
{
    fillCxComboBoxKeyedWhereFirst(db, combo, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                  QStringLiteral("u_sn"), QStringLiteral("id"), EntryHandlerWhere, {},
                                  QStringLiteral("所有经办人"));
    combo->setCurrentIndex(0);
}

// Each name with a registered shared query is closed, and names without one are skipped. This
// overload takes literal lists; the QStringList one below takes a spec's closedQueries.
void closeSharedQueries(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (F_DataModule->hasQuery(QString::fromLatin1(name)))
            F_DataModule->query(QString::fromLatin1(name)).close();
}

void closeSharedQueries(const QStringList& names)
{
    for (const QString& name : names)
        if (F_DataModule->hasQuery(name))
            F_DataModule->query(name).close();
}

// ===========================================================================
// The stock document window

TF_StockEntryWindow::TF_StockEntryWindow(const StockEntrySpec& spec, QWidget* parent)
    : TFDialog(parent)
    , entry_(spec)
{
    setObjectName(entry_.className);
    setWindowTitle(entry_.caption);
}

// Both pages are built before the tabs exist. The tab callback is ignored while settingUp_ is set,
// because activate() calls cxPageChange itself after setup.
void TF_StockEntryWindow::buildTabs()
{
    QWidget* entry = buildEntry();
    QWidget* query = buildQuery();
    tabs_ = addStockDocumentTabs(this, entry, entry_.entryCaption, query, entry_.queryCaption, [this] {
        if (!settingUp_)
            cxPageChange();
    });
    new KeyPreview(this, [this](QKeyEvent* e) { return handleKey(e); });
    resize(900, 600);
}

// Row 0 of the form belongs to firstRow, which places its fields through addFormField or
// addFormCombo in label/field column pairs. Row 1 holds the handler line and the note, which spans
// five columns from column 3. The button order is 添加商品, then ownButtons, then modify, delete,
// print, save and exit.
QWidget* TF_StockEntryWindow::makeEntryPage(const QString& title,
                                            const std::function<void(QGridLayout* form, QWidget* page)>& firstRow,
                                            const QList<GridColumn>& columns,
                                            const std::function<QList<QPushButton*>(QWidget* page)>& ownButtons)
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    const StockEntryControls c = makeStockEntryControls(title, page);
    title_ = c.title;
    dateCg_ = c.dateCg;
    gldjh_ = c.gldjh;
    comUser_ = c.comUser;
    btnUser_ = c.btnUser;
    tnote_ = c.tnote;
    v->addWidget(title_);

    auto* form = new QGridLayout;
    firstRow(form, page);
    form->addWidget(new QLabel(QStringLiteral("经办人："), page), 1, 0);
    form->addLayout(c.userLine, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("备注："), page), 1, 2);
    form->addWidget(tnote_, 1, 3, 1, 5);
    v->addLayout(form);

    grid_ = new TFGrid(page);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    grid_->setColumns(columns);
    // The footer sums the spec's quantity field over the lines of the shared lines query.
    grid_->setFooter({FooterCell::sum(entry_.quantityField, QString())});
    grid_->setModel(&F_DataModule->query(entry_.linesQuery, linesSql()));
    v->addWidget(grid_, 1);

    auto* btnAddOld = makeButton(QStringLiteral("添加商品(F2)"), QStringLiteral("btnAddOld"), page);
    QList<QPushButton*> buttons{btnAddOld};
    if (ownButtons)
        buttons << ownButtons(page);
    btnModi_ = makeButton(entry_.modifyCaption, QStringLiteral("btnModi"), page);
    btnDel_ = makeButton(entry_.deleteCaption, QStringLiteral("btnDel"), page);
    btnPrin_ = makeButton(entry_.printCaption, QStringLiteral("btnPrin"), page);
    auto* btnOK = makeButton(QStringLiteral("保存(F5)"), QStringLiteral("btnOK"), page);
    auto* btnExit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), page);
    addButtonRow(v, buttons << btnModi_ << btnDel_ << btnPrin_ << btnOK << btnExit);

    connectStockLineCommands(makeStockLineMenus(btnPrin_, this), btnAddOld, btnModi_, btnDel_, grid_,
                             {[this] { btnAddOldClick(); }, [this] { btnModiClick(); }, [this] { btnDelClick(); },
                              [this] { btnPrin_WClick(); }, [this] { btnPrin_XClick(); },
                              [this] { return gridLinesOn(); }});
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnExit, &QPushButton::clicked, this, &TF_StockEntryWindow::reject);
    connect(dateCg_, &QDateEdit::dateChanged, this, [this] {
        if (!settingUp_)
            dateCgCloseUp();
    });
    connect(comUser_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!settingUp_)
            comUserChanged(i);
    });
    // The "..." button acts as if the last item had been chosen, so the picker opens only when
    // that item's key is "-1".
    connect(btnUser_, &QToolButton::clicked, this, [this] { comUserChanged(comUser_->count() - 1); });
    registerHandlerCombo(entry_.handlerTag, comUser_);
    return page;
}

void TF_StockEntryWindow::addFormField(QGridLayout* form, QWidget* page, int column, const QString& label,
                                       QWidget* field)
{
    form->addWidget(new QLabel(label, page), 0, column);
    form->addWidget(field, 0, column + 1);
}

QComboBox* TF_StockEntryWindow::addFormCombo(QGridLayout* form, QWidget* page, int column, const QString& label,
                                             const QString& objectName)
{
    form->addWidget(new QLabel(label, page), 0, column);
    auto* combo = new QComboBox(page);
    combo->setObjectName(objectName);
    form->addWidget(combo, 0, column + 1);
    return combo;
}

// Only Escape is consumed, and it goes through reject() so that unsaved lines still prompt.
bool TF_StockEntryWindow::handleKey(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    reject();
    return true;
}

// ---------------------------------------------------------------------------
// A new document and its lines

void TF_StockEntryWindow::activate(const std::function<void()>& setUp)
{
    // settingUp_ stays set across setUp and the tab switch, so programmatic date, handler and tab
    // changes do not fire their handlers. "yyfx" is read before setUp, HandoffCaller is cleared
    // after it, and the query view then loads explicitly.
    settingUp_ = true;
    const bool toQuery = HandoffCaller == QLatin1String("yyfx");
    setUp();
    HandoffCaller.clear();
    tabs_->setCurrentIndex(toQuery ? QueryTab : EntryTab);
    settingUp_ = false;
    if (toQuery)
        cxPageChange();
}

void TF_StockEntryWindow::startNumber()
{
    // Takes the next gl_djh in headerTable for the spec's prefix, then reloads so that any lines
    // already stored under that number appear.
    number_ = nextDocumentNumber(F_DataModule->db(), headerTable(), QStringLiteral("gl_djh"), numberPrefix());
    gldjh_->setText(number_);
    reloadLines();
}

void TF_StockEntryWindow::fillEntryCombos(Database& db)
{
    fillStockHandlerCombo(db, comUser_);
    fillCxComboBoxKeyed(db, comCk_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                        QStringLiteral("id"), QString());
    // findText yields -1 when the default warehouse name is absent. That leaves the combo empty,
    // and handlerAndWarehouseChosen then refuses it.
    comCk_->setCurrentIndex(comCk_->findText(getDefaultWarehouseName(db)));
}

void TF_StockEntryWindow::reloadLines()
{
    // number_ is the query's only bound parameter.
    F_DataModule->query(entry_.linesQuery).openQuery(linesSql(), {number_});
}

int TF_StockEntryWindow::lineCount() const
{
    const SharedQuery& q = F_DataModule->query(entry_.linesQuery);
    // An inactive query counts as zero lines. Every line command relies on this guard.
    return q.isActive() ? q.rowCount() : 0;
}

QString TF_StockEntryWindow::stockWarehouseKey() const
{
    return currentComboBoxKey(comCk_);
}

qint64 TF_StockEntryWindow::currentLineId() const
{
    // 0 means there is no line; updateCurrentLine skips the update in that case.
    return lineCount() > 0 ? grid_->currentValue(QStringLiteral("id")).toLongLong() : 0;
}

Money TF_StockEntryWindow::currentLineQuantity() const
{
    return lineCount() > 0 ? Money::fromVariant(grid_->currentValue(entry_.quantityField)) : Money();
}

void TF_StockEntryWindow::updateCurrentLine(Money quantity, const QString& note)
{
    const qint64 id = currentLineId();
    if (id == 0)
        return;
    updateLine(F_DataModule->db(), id, quantity, note);
    reloadLines();
}

// The modify, delete and print buttons show only while lines exist. lockedWithLines_ is enabled
// only while they are hidden.
void TF_StockEntryWindow::setLineButtons(bool visible)
{
    btnModi_->setVisible(visible);
    btnDel_->setVisible(visible);
    btnPrin_->setVisible(visible);
    lockedWithLines_->setEnabled(!visible);
}

void TF_StockEntryWindow::btnModiClick()
{
    if (lineCount() == 0)
        return;
    // Mode "3" and the current line's goods sn are handed to the spec's line window.
    HandoffMode = QStringLiteral("3");
    HandoffGoods = grid_->currentValue(QStringLiteral("g_sn")).toString();
    WindowRegistry::instance().show(entry_.lineClass);
}

void TF_StockEntryWindow::btnDelClick()
{
    if (lineCount() == 0)
        return;
    if (!askBeforeReplacing(QStringLiteral("您确定要删除当前选中的商品吗！"), this))
        return;
    // The id is read before the delete. If the delete fails inside guarded, lineCount stays
    // unchanged and the buttons remain visible.
    const qint64 id = currentLineId();
    guarded([&] {
        deleteLine(F_DataModule->db(), id);
        reloadLines();
    });
    if (lineCount() == 0)
        setLineButtons(false);
}

void TF_StockEntryWindow::dateCgCloseUp()
{
    // A failure leaves the old number in place.
    try {
        Database& db = F_DataModule->db();
        // The number for the new date is computed first, and the lines are renamed from number_ to
        // it inside a transaction. number_ and its label change only after the commit.
        const QString next =
            nextDocumentNumberForDate(db, headerTable(), QStringLiteral("gl_djh"), numberPrefix(), dateCg_->date());
        Transaction tx(db);
        renumberLines(db, number_, next);
        tx.commit();
        number_ = next;
        gldjh_->setText(number_);
        reloadLines();
    } catch (const DbError&) {
    }
}

void TF_StockEntryWindow::comUserChanged(int index)
{
    openStockHandlerPicker(comUser_, index, entry_.handlerTag);
}

// ---------------------------------------------------------------------------
// Print, query and closing

void TF_StockEntryWindow::btnPrin_WClick()
{
    // mayPrint gets false for printing and true for preview.
    if (!mayPrint(false))
        return;
    guarded([this] { entryReport().print(this, 1); });
}

void TF_StockEntryWindow::btnPrin_XClick()
{
    if (!mayPrint(true))
        return;
    guarded([this] { entryReport().preview(this); });
}

void TF_StockEntryWindow::cxPageChange()
{
    // The period runs from the first of the current month to today; on the 17th, for example, it
    // covers days 1 to 17.
    const QDate today = Clock::today();
    panel_->setPeriod({QDate(today.year(), today.month(), 1), today});
    panel_->setCurrentView(Documents, false);
    panel_->search();
}

void TF_StockEntryWindow::btn_DeleClick()
{
    // HandoffPayKind is cleared before the modal dialog runs, so only StockQueryDialog::btnOKClick
    // setting "1" leads to a search. Closing with Exit leaves it empty and changes nothing.
    HandoffPayKind.clear();
    QDialog* cx = WindowRegistry::instance().get(entry_.queryClass);
    if (!cx)
        return;
    execModal(cx);
    if (HandoffPayKind != QLatin1String("1"))
        return;
    HandoffPayKind.clear();
    // The flag is cleared again before the filter is taken, so a stale "1" cannot trigger the next
    // call.
    takeQueryFilter(cx);
    panel_->search();
}

void TF_StockEntryWindow::btn_ChaKanClick()
{
    // In "汇总表" the movements of the current goods name the documents.
    const int view = panel_->currentView();
    const TFGrid* g = view == Summary ? panel_->detailGrid(Summary) : panel_->mainGrid(view);
    // Nothing is previewed when there is no grid, no row, or no current row.
    if (!g || g->rowCount() == 0 || g->currentRow() < 0)
        return;
    previewSaved(*g);
}

bool TF_StockEntryWindow::handlerAndWarehouseChosen(const QString& warehouseMessage)
{
    // A handler needs both non-empty text and a valid index, since the picker path can leave the
    // index at -1. The warehouse message is supplied by the caller.
    if (comUser_->currentText().isEmpty() || comUser_->currentIndex() < 0) {
        showInfo(QStringLiteral("请选择经办人！"), this);
        return false;
    }
    if (comCk_->currentText().isEmpty()) {
        showInfo(warehouseMessage, this);
        return false;
    }
    return true;
}

void TF_StockEntryWindow::reject()
{
    // Yes saves first. If the save fails, the window stays open only when closeOnlySaved is set;
    // otherwise it closes anyway. No deletes the unsaved lines, and Cancel keeps the window open.
    if (lineCount() > 0) {
        switch (askYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"), this)) {
        case UiServices::Answer::Yes:
            if (!btnOKClick() && entry_.closeOnlySaved)
                return;
            break;
        case UiServices::Answer::No:
            guarded([this] { deleteLines(F_DataModule->db()); });
            break;
        case UiServices::Answer::Cancel:
            return;
        }
    }
    // The shared queries are closed on every path that closes the window.
    closeSharedQueries(entry_.closedQueries);
    TFDialog::reject();
}

// ===========================================================================
// The advanced query

StockQueryDialog::StockQueryDialog(const QString& className, QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(className);
    root_ = new QVBoxLayout(this);
    // form_ joins root_ only in addButtons, so subclasses add their rows with addCombo before
    // calling it.
    form_ = new QGridLayout;
}

QComboBox* StockQueryDialog::addCombo(int row, QWidget* label, const QString& objectName)
{
    form_->addWidget(label, row, 0);
    auto* combo = new QComboBox(this);
    combo->setObjectName(objectName);
    form_->addWidget(combo, row, 1);
    return combo;
}

void StockQueryDialog::addButtons()
{
    root_->addLayout(form_);
    addSaveExitButtons(root_, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnOKClick(); });
}

void StockQueryDialog::btnOKClick()
{
    // "1" is the signal btn_DeleClick checks after the modal run to apply this dialog's filter.
    HandoffPayKind = QStringLiteral("1");
    accept();
}

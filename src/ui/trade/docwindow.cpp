/*
 * Builds one configurable trade-document entry window from a DocWindowSpec and runs the document
 * from start to save. The layout has a header with the document number, partner, warehouse and
 * date fields, a balance panel, a row of commands, a grid of lines bound to a shared lines query,
 * and bottom fields for handler, note and amounts. activate() starts each new document: it takes a
 * number, removes stray lines under it, opens the lines query and refills the combo boxes. Barcode
 * entry, the add buttons and deletion each change the stored lines, reload the query, then refresh
 * the buttons and amounts. Saving runs the spec's checks, asks for confirmation, posts the
 * document, then starts a new one. Global hand-off values shared with other windows are set and
 * cleared around each save and each window opening.
 */
#include "ui/trade/docwindow.h"

#include "logic/core/amountwords.h"
#include "logic/core/appstate.h"
#include "logic/core/books.h"
#include "logic/base/clock.h"
#include "logic/core/codes.h"
#include "ui/blocks/combos.h"
#include "logic/core/lookups.h"
#include "logic/core/settings.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/xlsxexport.h"
#include "ui/trade/barcodepanel.h"
#include "ui/widgets/moneyedit.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>

// qobject_cast returns null when the registry hands back a widget of another type, or null itself,
// so callers must check the result before use.
TF_DocWindow* docWindow(const QString& className)
{
    return qobject_cast<TF_DocWindow*>(WindowRegistry::instance().existing(className));
}

// spec_ is set before buildUi(), which reads it throughout. The key hook is installed last so that
// every widget handleKey() touches already exists.
TF_DocWindow::TF_DocWindow(const DocWindowSpec& spec, QWidget* parent)
    : TFDialog(parent)
    , spec_(spec)
{
    setObjectName(spec_.className);
    setWindowTitle(spec_.caption);
    buildUi();
    new KeyPreview(this, [this](QKeyEvent* e) { return handleKey(e); });
}

// The object name is set so the action can be found by name later, as prepareGridMenu() does for
// its separator.
QAction* addMenuItem(QMenu* menu, const QString& caption, const QString& name)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

QMenu* addSubmenu(QMenu* menu, const QString& caption, const QString& name)
{
    QMenu* m = menu->addMenu(caption);
    m->menuAction()->setObjectName(name);
    return m;
}

// Builds every widget and stores in members the ones later methods use. The order matters in two
// places: the grid must exist before the barcode panel is pinned to its view, and the signal
// connections come last, once all their senders exist.
void TF_DocWindow::buildUi()
{
    // Everything but the floating panels lies on one page, which a window with more pages
    // (the returns' query page) moves into its tab widget.
    outer_ = new QVBoxLayout(this);
    page_ = new QWidget(this);
    page_->setObjectName(QStringLiteral("DocumentPage"));
    outer_->addWidget(page_);
    auto* root = new QVBoxLayout(page_);
    root->setContentsMargins(0, 0, 0, 0);

    // Title and number.
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(spec_.title, this);
    title->setObjectName(QStringLiteral("lTitle"));
    title->setStyleSheet(QStringLiteral("font-size:16pt; font-weight:bold;"));
    head->addWidget(title);
    head->addStretch();
    head->addWidget(new QLabel(QStringLiteral("单号："), this));
    numberLabel_ = makeNumberLabel(spec_.numberLabelName, this);
    numberLabel_->setStyleSheet(QStringLiteral("color:red; font-weight:bold;"));
    numberLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    head->addWidget(numberLabel_);
    root->addLayout(head);

    // Partner, warehouse, date; the partner's balance beside them.
    auto* top = new QHBoxLayout;
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(spec_.partnerLabel, this), 0, 0);
    auto* partnerLine = new QHBoxLayout;
    partnerBox_ = new QLineEdit(this);
    partnerBox_->setObjectName(spec_.partnerBoxName);
    setCharacterLimit(partnerBox_, 32);
    partnerBox_->setToolTip(spec_.partnerHint);
    installTypingFilter(partnerBox_);
    // The window filters this box for two things: its focus-in hides the account bar, and its key
    // releases can open the partner search (see eventFilter).
    partnerBox_->installEventFilter(this);
    partnerLine->addWidget(partnerBox_, 1);
    auto* btnSele = new QToolButton(this);
    btnSele->setObjectName(QStringLiteral("btnSeleGhs"));
    btnSele->setText(QStringLiteral("…"));
    partnerLine->addWidget(btnSele);
    form->addLayout(partnerLine, 0, 1);
    form->addWidget(new QLabel(spec_.warehouseLabel, this), 1, 0);
    comCk_ = new QComboBox(this);
    comCk_->setObjectName(QStringLiteral("comCk"));
    comCk_->installEventFilter(this);
    form->addWidget(comCk_, 1, 1);
    form->addWidget(new QLabel(spec_.dateLabel, this), 2, 0);
    dateCg_ = new QDateEdit(this);
    dateCg_->setObjectName(QStringLiteral("dateCg"));
    dateCg_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg_->setCalendarPopup(true);
    form->addWidget(dateCg_, 2, 1);
    top->addLayout(form, 1);

    balancePanel_ = new QFrame(this);
    balancePanel_->setObjectName(spec_.balancePanelName);
    balancePanel_->setFrameShape(QFrame::StyledPanel);
    auto* bal = new QGridLayout(balancePanel_);
    bal->addWidget(new QLabel(spec_.balanceTitle, balancePanel_), 0, 0, 1, 2);
    // Captions and object names are paired by index, and value(i) gives an empty name when
    // balanceNames is shorter. The order of balanceLabels_ matters: showBalancePanel() fills them
    // as payable, paid and outstanding in that order.
    for (int i = 0; i < spec_.balanceCaptions.size(); ++i) {
        bal->addWidget(new QLabel(spec_.balanceCaptions.at(i), balancePanel_), i + 1, 0);
        auto* l = new QLabel(balancePanel_);
        l->setObjectName(spec_.balanceNames.value(i));
        l->setStyleSheet(QStringLiteral("color:blue;"));
        bal->addWidget(l, i + 1, 1);
        balanceLabels_ << l;
    }
    auto* btnDetail = new QToolButton(balancePanel_);
    btnDetail->setObjectName(QStringLiteral("btnDetail"));
    btnDetail->setText(QStringLiteral("详细信息"));
    btnDetail->setPopupMode(QToolButton::InstantPopup);
    detailMenu_ = new QMenu(btnDetail);
    detailMenu_->setObjectName(QStringLiteral("PopupDetail"));
    // The link items are re-enabled each time the menu opens, so they follow the registry as it
    // stands at that moment.
    connect(detailMenu_, &QMenu::aboutToShow, this, &TF_DocWindow::updateLinks);
    btnDetail->setMenu(detailMenu_);
    // The detail button goes in the row below the last caption. With three captions in rows 1 to
    // 3, for example, it lands in row 4, column 1.
    bal->addWidget(btnDetail, int(spec_.balanceCaptions.size()) + 1, 1);
    top->addWidget(balancePanel_);
    root->addLayout(top);

    // Commands.
    auto* cmds = new QHBoxLayout;
    // Kept so that insertCommand() can put extra buttons into this row later.
    commands_ = cmds;
    btnAddOld_ = makeButton(spec_.addOldCaption, QStringLiteral("btnAddOld"), this);
    btnAddNew_ = makeButton(spec_.addNewCaption, QStringLiteral("btnAddNew"), this);
    btnAddNew_->setVisible(spec_.addNewVisible);
    btnInOut_ = new QToolButton(this);
    btnInOut_->setObjectName(QStringLiteral("btnInOut"));
    btnInOut_->setText(QStringLiteral("导入、导出"));
    btnInOut_->setToolTip(QStringLiteral("模板中标题为红色的列,要求必须输入！"));
    btnInOut_->setPopupMode(QToolButton::InstantPopup);
    inOutMenu_ = new QMenu(btnInOut_);
    connect(inOutMenu_, &QMenu::aboutToShow, this, &TF_DocWindow::updateLinks);
    btnInOut_->setMenu(inOutMenu_);
    btnInOut_->hide();
    btnModi_ = makeButton(QStringLiteral("修改"), QStringLiteral("btnModi"), this);
    btnDel_ = makeButton(QStringLiteral("删除"), QStringLiteral("btnDel"), this);
    btnPrin_ = new QToolButton(this);
    btnPrin_->setObjectName(QStringLiteral("btnPrin"));
    btnPrin_->setText(QStringLiteral("打印"));
    btnPrin_->setPopupMode(QToolButton::InstantPopup);
    printMenu_ = new QMenu(btnPrin_);
    QAction* prinW = addMenuItem(printMenu_, QStringLiteral("打印单据(&W)"), QStringLiteral("btnPrin_W"));
    QAction* prinX = addMenuItem(printMenu_, QStringLiteral("预览单据(&X)"), QStringLiteral("btnPrin_X"));
    // Stays null unless the spec asks for barcode-label items, which is why its connection below
    // is guarded.
    QAction* prinZ = nullptr;
    if (spec_.barcodeLabelItems) {
        printMenu_->addSeparator();
        // Has no behaviour of its own: the labels are printed from the barcode-label list.
        addMenuItem(printMenu_, QStringLiteral("直接打印单据中商品的条码(&Y)"), QStringLiteral("btnPrin_Y"));
        prinZ = addMenuItem(printMenu_, QStringLiteral("添加商品条码到打印清单中(&Z)"), QStringLiteral("btnPrin_Z"));
    }
    btnPrin_->setMenu(printMenu_);
    auto* btnOK = makeButton(QStringLiteral("保存(F5)"), QStringLiteral("btnOK"), this);
    auto* btnExit = makeButton(QStringLiteral("退出(Esc)"), spec_.exitButtonName, this);
    // Fixes the left-to-right order of the commands. The stretch that follows pushes Save and Exit
    // to the right edge.
    for (QWidget* w : std::initializer_list<QWidget*>{btnAddOld_, btnAddNew_, btnInOut_, btnModi_, btnDel_, btnPrin_})
        cmds->addWidget(w);
    cmds->addStretch();
    cmds->addWidget(btnOK);
    cmds->addWidget(btnExit);
    root->addLayout(cmds);

    // Lines.
    grid_ = new TFGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid"));
    grid_->setColumns(spec_.lineColumns);
    grid_->setFooter(spec_.lineFooter);
    grid_->setFillWidth(spec_.fillWidth);
    grid_->setSortable(false);
    // The grid shows the shared lines query directly, so each reopen of that query through
    // linesQuery() refreshes the rows on screen.
    grid_->setModel(&linesQuery());
    grid_->view()->installEventFilter(this);
    root->addWidget(grid_, 1);
    gridMenu_ = new QMenu(this);
    gridMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    // The toggle is created here but added to the context menu only by prepareGridMenu(), and only
    // when a barcode panel exists.
    barcodeToggle_ = new QAction(gridMenu_);
    barcodeToggle_->setObjectName(QStringLiteral("btnRCode"));

    // Handler, reference number, note, amounts, paying account.
    auto* bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("经办人："), this), 0, 0);
    comUser_ = new QComboBox(this);
    comUser_->setObjectName(QStringLiteral("comUser"));
    comUser_->installEventFilter(this);
    handlerLine_ = new QHBoxLayout;
    handlerLine_->addWidget(comUser_, 1);
    bottom->addLayout(handlerLine_, 0, 1);
    sn2Label_ = new QLabel(QStringLiteral("原始单号："), this);
    bottom->addWidget(sn2Label_, 0, 2);
    tsn2_ = new QLineEdit(this);
    tsn2_->setObjectName(QStringLiteral("tsn2"));
    setCharacterLimit(tsn2_, 16);
    installTypingFilter(tsn2_);
    bottom->addWidget(tsn2_, 0, 3);
    bottom->addWidget(new QLabel(QStringLiteral("备         注："), this), 1, 0);
    tnote_ = new QLineEdit(this);
    tnote_->setObjectName(QStringLiteral("tnote"));
    setCharacterLimit(tnote_, 32);
    installTypingFilter(tnote_);
    tnote_->installEventFilter(this);
    noteLine_ = new QHBoxLayout;
    noteLine_->addWidget(tnote_, 1);
    bottom->addLayout(noteLine_, 1, 1, 1, 3);
    auto* payableCaption = new QLabel(spec_.payableLabel, this);
    bottom->addWidget(payableCaption, 0, 4);
    auto* due = new QHBoxLayout;
    lFlag_ = new QLabel(QStringLiteral("￥"), this);
    lFlag_->setObjectName(QStringLiteral("lFlag"));
    due->addWidget(lFlag_);
    payableLabel_ = new QLabel(this);
    payableLabel_->setObjectName(spec_.payableName);
    payableLabel_->setStyleSheet(QStringLiteral("color:red; font-weight:bold;"));
    due->addWidget(payableLabel_, 1);
    bottom->addLayout(due, 0, 5);
    auto* paidCaption = new QLabel(spec_.paidLabel, this);
    bottom->addWidget(paidCaption, 1, 4);
    paidBox_ = new MoneyEdit(2, 10, fmt::AmountDoc, this);
    paidBox_->setObjectName(spec_.paidName);
    paidBox_->installEventFilter(this);
    bottom->addWidget(paidBox_, 1, 5);
    root->addLayout(bottom);
    // Without an amount row these widgets stay hidden, and updateBottomJe() and takePickedTotal()
    // skip all amount work.
    if (!spec_.amountRow) {
        for (QWidget* w : std::initializer_list<QWidget*>{payableCaption, lFlag_, payableLabel_, paidCaption, paidBox_})
            w->setVisible(false);
    }

    accountPanel_ = new QFrame(this);
    accountPanel_->setObjectName(QStringLiteral("RzPanel_Yhzh"));
    accountPanel_->setFrameShape(QFrame::StyledPanel);
    auto* acc = new QHBoxLayout(accountPanel_);
    acc->addWidget(new QLabel(spec_.accountLabel, accountPanel_));
    comYhzh_ = new QComboBox(accountPanel_);
    comYhzh_->setObjectName(QStringLiteral("comYhzh"));
    acc->addWidget(comYhzh_, 1);
    auto* btnYhzhClose = new QToolButton(accountPanel_);
    btnYhzhClose->setObjectName(QStringLiteral("btnYhzhClose"));
    btnYhzhClose->setText(QStringLiteral("X"));
    acc->addWidget(btnYhzhClose);
    root->addWidget(accountPanel_);
    // The bar starts hidden; eventFilter() shows it when the paid box gains focus and the
    // cash-bank option is on.
    accountPanel_->hide();

    // Floating panels.
    partnerPanel_ = new PartnerPanel(spec_.partnerPanel, this);
    // barcodePanel_ stays null unless the spec asks for it, and every later use checks it first.
    if (spec_.barcodePanel) {
        barcodePanel_ = new BarcodePanel(this);
        barcodePanel_->hide();
        // At the bottom right of the lines, where it hides the fewest rows; never over their
        // footer, the totals or the account bar below them.
        barcodePanel_->keepWithin(grid_->view(), QPoint(24, 24));
        connect(barcodePanel_, &BarcodePanel::codeEntered, this, &TF_DocWindow::addBarcodeLine);
    }

    resize(900, 600);

    connect(btnSele, &QToolButton::clicked, this, [this] {
        hideAccountPanel();
        // The button only shows the panel: the box's text (the default partner's name at
        // first) would otherwise narrow the list to that one partner.
        showPartnerPanel(false);
    });
    connect(partnerPanel_, &PartnerPanel::partnerChosen, this, &TF_DocWindow::choosePartner);
    connect(btnAddOld_, &QPushButton::clicked, this, [this] { addOldGoods(); });
    connect(btnAddNew_, &QPushButton::clicked, this, [this] { addNewGoods(); });
    // Editing needs at least one line, so with an empty document the click does nothing.
    connect(btnModi_, &QPushButton::clicked, this, [this] {
        if (lineCount() > 0)
            modifyLine();
    });
    connect(btnDel_, &QPushButton::clicked, this, &TF_DocWindow::btnDelClick);
    connect(prinW, &QAction::triggered, this, &TF_DocWindow::btnPrin_WClick);
    connect(prinX, &QAction::triggered, this, &TF_DocWindow::btnPrin_XClick);
    if (prinZ)
        connect(prinZ, &QAction::triggered, this, &TF_DocWindow::btnPrin_ZClick);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // Exit goes through reject(), so unsaved lines are asked about before the window closes.
    connect(btnExit, &QPushButton::clicked, this, &TF_DocWindow::reject);
    connect(btnYhzhClose, &QToolButton::clicked, this, &TF_DocWindow::hideAccountPanel);
    connect(dateCg_, &QDateEdit::dateChanged, this, &TF_DocWindow::dateCgChange);
    connect(grid_, &TFGrid::rowDoubleClicked, this, [this] {
        if (lineCount() > 0)
            modifyLine();
    });
    connect(grid_, &TFGrid::contextMenuRequested, this, &TF_DocWindow::showGridMenu);
    connect(barcodeToggle_, &QAction::triggered, this, [this] {
        if (!barcodePanel_)
            return;
        if (barcodePanel_->isVisible())
            barcodePanel_->hide();
        else
            barcodePanel_->showPanel();
    });
}

// Places the button just after `after`. If `after` is at index 2, the button goes to index 3. When
// `after` is not in the row, indexOf gives -1 and the button is appended at the end, past the Save
// and Exit buttons.
void TF_DocWindow::insertCommand(QWidget* after, QWidget* button)
{
    const int at = commands_->indexOf(after);
    commands_->insertWidget(at < 0 ? commands_->count() : at + 1, button);
}

void TF_DocWindow::addBesideHandler(QWidget* w)
{
    handlerLine_->addWidget(w);
}

void TF_DocWindow::addBesideNote(QWidget* w)
{
    noteLine_->addWidget(w);
}

// ---------------------------------------------------------------------------
// The open document

QString TF_DocWindow::partnerText() const
{
    return partnerBox_->text();
}

QString TF_DocWindow::warehouseSn() const
{
    return currentComboBoxKey(comCk_);
}

QString TF_DocWindow::warehouseName() const
{
    return comCk_->currentText();
}

QString TF_DocWindow::handlerSn() const
{
    return currentComboBoxKey(comUser_);
}

QString TF_DocWindow::handlerName() const
{
    return comUser_->currentText();
}

QString TF_DocWindow::accountName() const
{
    return comYhzh_->currentText();
}

QDate TF_DocWindow::date() const
{
    return dateCg_->date();
}

QString TF_DocWindow::note() const
{
    return tnote_->text();
}

QString TF_DocWindow::originalNumber() const
{
    // A hidden original-number field yields an empty string, so a document whose row is turned off
    // never carries text left in the box.
    return tsn2_->isHidden() ? QString() : tsn2_->text();
}

Money TF_DocWindow::paid() const
{
    return paidBox_->value();
}

// An empty value clears both the label and payable_, and tradePrint() then prints no amount-due
// words.
void TF_DocWindow::setPayable(std::optional<Money> value)
{
    payable_ = value;
    payableLabel_->setText(value ? value->toString() : QString());
}

void TF_DocWindow::setPaid(Money value)
{
    paidBox_->setValue(value);
}

// Moves the amount due and the paid amount together to the new total. If payableAmount() gives 100
// and delta is 20, both become 120.
void TF_DocWindow::adjustPayable(Money delta)
{
    const Money due = payableAmount() + delta;
    setPayable(due);
    setPaid(due);
}

// The data module hands back its query for this spec's name and statement; the grid's model and
// every count in this window read it through this method.
SharedQuery& TF_DocWindow::linesQuery() const
{
    return F_DataModule->query(spec_.linesQuery, spec_.linesStatement);
}

// Gives 0 while the query is not open, whether before the first open or after formClose() has
// closed it.
int TF_DocWindow::lineCount() const
{
    return linesQuery().isActive() ? linesQuery().rowCount() : 0;
}

// Returns 0 when the grid has no current row; otherwise it reads the id column of that row.
qint64 TF_DocWindow::currentLineId() const
{
    const int row = grid_->currentRow();
    return row < 0 ? 0 : linesQuery().value(row, QStringLiteral("id")).toLongLong();
}

// Copies every field of the current row into a map keyed by field name. A row outside
// 0..lineCount()-1 yields an empty map, so value() lookups on it return invalid variants.
QVariantMap TF_DocWindow::currentLine() const
{
    QVariantMap out;
    const int row = grid_->currentRow();
    if (row < 0 || row >= lineCount())
        return out;
    const QSqlRecord r = linesQuery().record(row);
    for (int i = 0; i < r.count(); ++i)
        out.insert(r.fieldName(i), r.value(i));
    return out;
}

// ---------------------------------------------------------------------------
// Activation

void TF_DocWindow::formShow()
{
    startNewDocument();
}

// Clears the skip flag first so that this activation always runs.
void TF_DocWindow::startNewDocument()
{
    skip_ = QStringLiteral("0");
    activate();
}

// A skip flag of "1", set through setSkipFlag() by printing and by label queueing, swallows
// exactly one reactivation and is then reset. Without it, that reactivation would replace the open
// document with a new one.
void TF_DocWindow::reactivate()
{
    if (skip_ == QLatin1String("1")) {
        skip_ = QStringLiteral("0");
        return;
    }
    activate();
}

// Starts a new document. activating_ stays true for the whole block, so the date change made by
// setDate() below does not renumber anything. The hook activated() runs after the numbering, the
// lines query and the combos are ready. Afterwards the flags are reset and the barcode box takes
// focus whether or not the guarded block succeeded.
void TF_DocWindow::activate()
{
    activating_ = true;
    guarded([this] {
        Database& db = F_DataModule->db();
        const bool sn2 = spec_.originalNumberRow && settingIsOn(OptOriginalDocNo);
        sn2Label_->setVisible(sn2);
        tsn2_->setVisible(sn2);
        if (barcodePanel_) {
            // A new document starts with an empty barcode box: the last document's code
            // would otherwise be added again by a stray Enter.
            barcodePanel_->box()->clear();
            barcodePanel_->showPanel();
        }
        // A pay-kind choice left by an earlier save must not carry into this document.
        HandoffPayKind.clear();
        paidBox_->setValue(Money());
        partnerPanel_->hidePanel();
        btnModi_->hide();
        btnDel_->hide();
        btnPrin_->hide();
        hideAccountPanel();

        const bool supplier = spec_.partnerPanel.kind == PartnerKind::Supplier;
        partnerBox_->setText(supplier ? getDefaultSupplierName(db) : getDefaultCustomerName(db));
        partnerSn_ = supplier ? getDefaultSupplierSn(db) : getDefaultCustomerSn(db);
        partnerChanged();
        setPayable(std::nullopt);
        lFlag_->hide();
        balancePanel_->hide();

        // The number is taken before the lines query opens, because both the stray-line cleanup
        // and the query are keyed by it.
        number_ = nextDocumentNumber(db, spec_.headerTable, spec_.headerNumber, spec_.prefix);
        numberLabel_->setText(number_);
        // Lines an abandoned document left under this number go (unless the quotation
        // desk has just written this document's first line).
        if (spec_.deleteStrayLines && !keepLinesOnce_)
            deleteDocumentLines(db, spec_.store, number_);
        // The keep flag applies to one activation only, so it is consumed here.
        keepLinesOnce_ = false;
        linesQuery().openQuery(spec_.linesStatement, {number_});
        // Buttons and amounts are refreshed only when lines exist. Otherwise the buttons stay
        // hidden from above and the amount due stays empty.
        if (lineCount() > 0) {
            setButtons();
            updateBottomJe();
        }

        fillCxComboBoxKeyedWhere(db, comUser_, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                 QStringLiteral("u_sn"), QStringLiteral("id"), spec_.handlerWhere, {}, QString());
        // The first handler is selected, or none when the filtered list is empty.
        comUser_->setCurrentIndex(comUser_->count() > 0 ? 0 : -1);
        fillCxComboBoxKeyed(db, comCk_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                            QStringLiteral("id"), QString());
        // findText returns -1 when the default warehouse name is not in the list, which leaves no
        // warehouse selected; a Warehouse check in the spec then stops the save.
        comCk_->setCurrentIndex(comCk_->findText(getDefaultWarehouseName(db), Qt::MatchExactly));
        fillCxComboBoxKeyed(db, comYhzh_, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                            QStringLiteral("id"), QString());
        comYhzh_->setCurrentIndex(comYhzh_->count() > 0 ? 0 : -1);
        // This emits dateChanged, but dateCgChange() returns early while activating_ is true.
        dateCg_->setDate(Clock::today());

        partnerPanel_->open();
        activated();
    });
    skip_ = QStringLiteral("0");
    activating_ = false;
    if (barcodePanel_)
        barcodePanel_->focusBox();
}

// ---------------------------------------------------------------------------
// Lines

void TF_DocWindow::reloadLines()
{
    linesQuery().openQuery(spec_.linesStatement, {number_});
}

// Modify, Delete and Print are visible only while the document has lines.
void TF_DocWindow::setButtons()
{
    const bool any = lineCount() > 0;
    btnModi_->setVisible(any);
    btnDel_->setVisible(any);
    btnPrin_->setVisible(any);
}

// Reads the amount due from the stored lines and sets the paid amount equal to it. When the store
// returns no amount, the label goes blank and paid falls to zero.
void TF_DocWindow::updateBottomJe()
{
    if (!spec_.amountRow)
        return;
    guarded([this] {
        const std::optional<Money> due = documentPayable(F_DataModule->db(), spec_.store, number_);
        setPayable(due);
        setPaid(due.value_or(Money()));
    });
}

// Counts the stored lines before summing them, so an empty document shows no amount instead of a
// zero total. The buttons and handler focus are refreshed even when there is no amount row.
void TF_DocWindow::takePickedTotal()
{
    guarded([this] {
        reloadLines();
        if (!spec_.amountRow)
            return;
        // A document without lines shows no amount (the sum of no rows is empty).
        Database& db = F_DataModule->db();
        const std::optional<Money> total = documentLineCount(db, spec_.store, number_) > 0
                                               ? std::optional<Money>(documentLineTotal(db, spec_.store, number_))
                                               : std::nullopt;
        setPayable(total);
        lFlag_->show();
        setPaid(total.value_or(Money()));
    });
    comUser_->setFocus();
    setButtons();
}

// Looks the code up and adds one unit of the goods at barcodePrice(), then reloads and selects the
// last row of the query. With three rows, for example, it selects row 2. It stops silently if a
// lookup or the insert fails, and stops with a message if no goods match the code.
void TF_DocWindow::addBarcodeLine(const QString& code)
{
    // An empty code adds nothing (a scanner's stray Enter).
    if (code.isEmpty())
        return;
    QString goods;
    if (!guarded([&] { goods = findGoodsByBarcode(F_DataModule->db(), code); }))
        return;
    if (goods.isEmpty()) {
        showInfo(QStringLiteral("没有找到与该条码匹配的商品，请检查！"), this);
        return;
    }
    const bool ok = guarded([&] {
        Database& db = F_DataModule->db();
        addDocumentLine(db, spec_.store, number_, goods, barcodePrice(goods), Money(1), CurrentOperatorName);
        reloadLines();
    });
    if (!ok)
        return;
    grid_->setCurrentRow(lineCount() - 1);
    setButtons();
    updateBottomJe();
    if (barcodePanel_ && barcodePanel_->modifyAfterAdd())
        modifyLine();
}

// The line id is read only after the user confirms, from whatever row is current at that point.
void TF_DocWindow::btnDelClick()
{
    if (lineCount() == 0)
        return;
    if (!askBeforeReplacing(QStringLiteral("您确定要删除当前选中的商品吗！"), this))
        return;
    const qint64 id = currentLineId();
    guarded([&] {
        deleteDocumentLine(F_DataModule->db(), spec_.store, id);
        reloadLines();
    });
    setButtons();
    updateBottomJe();
}

// A date change can change the document number. The lines are then moved from the old number to
// the new one in a single transaction. number_ and its label change only after the commit, so a
// failure inside the guarded block keeps the old number on screen. An unchanged number does
// nothing.
void TF_DocWindow::dateCgChange()
{
    if (activating_ || number_.isEmpty())
        return;
    const QDate d = dateCg_->date();
    if (!d.isValid())
        return;
    guarded([&] {
        Database& db = F_DataModule->db();
        const QString next = nextDocumentNumberForDate(db, spec_.headerTable, spec_.headerNumber, spec_.prefix, d);
        if (next == number_)
            return;
        Transaction tx(db);
        // Lines an abandoned document left under the new number would otherwise join this
        // document unseen; the activation removes them under its own number for the same reason.
        if (spec_.deleteStrayLines)
            deleteDocumentLines(db, spec_.store, next);
        renumberDocumentLines(db, spec_.store, number_, next);
        tx.commit();
        number_ = next;
        numberLabel_->setText(number_);
        reloadLines();
    });
}

// ---------------------------------------------------------------------------
// Partner

void TF_DocWindow::showPartnerPanel(bool filterByBox)
{
    const QPoint at = partnerBox_->mapTo(this, QPoint(0, partnerBox_->height()));
    partnerPanel_->resize(qBound(360, width() - at.x() - 8, 720), qBound(200, height() - at.y() - 8, 320));
    partnerPanel_->move(at);
    // Filtered before it shows, so that a page opening on show reads the filtered rows once.
    if (filterByBox)
        partnerPanel_->filter(partnerBox_->text());
    partnerPanel_->showPanel();
}

// Takes the chosen partner's name and code, runs the change hook, then shows that partner's
// balances.
void TF_DocWindow::choosePartner(const QString& code, const QString& name)
{
    partnerBox_->setText(name);
    partnerSn_ = code;
    partnerChanged();
    showBalancePanel();
}

// The default partner gets no balance panel. For any other partner the panel is shown even when
// loading the balances fails; in that case the labels keep their earlier text.
void TF_DocWindow::showBalancePanel()
{
    guarded([this] {
        Database& db = F_DataModule->db();
        const bool supplier = spec_.partnerPanel.kind == PartnerKind::Supplier;
        const QString defaultSn = supplier ? getDefaultSupplierSn(db) : getDefaultCustomerSn(db);
        if (partnerSn_ == defaultSn) {
            balancePanel_->hide();
            return;
        }
        if (supplier ? loadSupplierBalance(db, partnerSn_) : loadCustomerBalance(db, partnerSn_)) {
            const QString yuan = QStringLiteral(" 元");
            const QStringList values{BalancePayable, BalancePaid, BalanceOutstanding};
            for (int i = 0; i < balanceLabels_.size() && i < values.size(); ++i)
                balanceLabels_.at(i)->setText(values.at(i) + yuan);
        }
        balancePanel_->show();
    });
}

void TF_DocWindow::hideAccountPanel()
{
    accountPanel_->hide();
}

// ---------------------------------------------------------------------------
// Save

bool TF_DocWindow::runChecks()
{
    for (const auto& [check, message] : spec_.checks) {
        bool ok = true;
        switch (check) {
        case DocCheck::Lines:
            ok = lineCount() > 0;
            break;
        case DocCheck::Partner:
            ok = !partnerBox_->text().trimmed().isEmpty();
            break;
        case DocCheck::Handler:
            ok = !comUser_->currentText().isEmpty();
            break;
        case DocCheck::Warehouse:
            ok = !comCk_->currentText().isEmpty();
            break;
        }
        if (!ok) {
            showInfo(message, this);
            return false;
        }
    }
    return true;
}

// In this window a shortfall only clears the pay-kind choice; nothing is asked.
void TF_DocWindow::askShortfall(Money shortfall)
{
    Q_UNUSED(shortfall);
    HandoffPayKind.clear();
}

// Checks, handles any shortfall, asks for confirmation, posts, and then starts a new document.
// SaveConfirmed is 2 while the question is open and stays 2 if the user declines; it becomes 1
// once they accept. Returns true only when posting succeeded, which formClose() relies on.
bool TF_DocWindow::btnOKClick()
{
    if (!runChecks())
        return false;
    // The choice belongs to this save attempt only.
    HandoffPayKind.clear();
    // A positive shortfall means less was paid than is due. With 100 due and 60 paid, askShortfall
    // receives 40; overpayment or an exact payment skips it.
    const Money shortfall = payableAmount() - paid();
    if (shortfall > Money())
        askShortfall(shortfall);
    SaveConfirmed = 2;
    if (!askYesNo(spec_.confirmText, this))
        return false;
    SaveConfirmed = 1;
    PostingResult result;
    const bool posted = guarded([&] { result = postDocument(F_DataModule->db()); });
    // The posting has read the shortfall choice; no later window may take it for its own.
    HandoffPayKind.clear();
    if (!posted)
        return false;
    afterPosting(result);
    startNewDocument();
    return true;
}

// The number of copies comes from a text setting. Text that is not a number converts to 0, and 0
// or fewer copies prints nothing.
void TF_DocWindow::afterPosting(const PostingResult& result)
{
    Q_UNUSED(result);
    if (!settingIsOn(OptAutoPrint))
        return;
    const int copies = OptAutoPrintCopies.trimmed().toInt();
    if (copies > 0)
        printDj(copies);
}

// ---------------------------------------------------------------------------
// Print and export

TradePrint TF_DocWindow::tradePrint()
{
    TradePrint t;
    t.partnerKind = spec_.partnerPanel.kind;
    t.lines = spec_.store.t;
    t.number = number_;
    t.partnerSn = partnerSn_;
    t.partnerName = partnerText().trimmed();
    t.warehouseName = warehouseName();
    t.date = date().toString(QStringLiteral("yyyy-MM-dd"));
    t.note = note();
    t.handlerName = handlerName();
    // The amount-due label as it stands ('' prints nothing); the paid amount to two decimals.
    t.payableWords = payable_ ? getAmountInWords(*payable_) : QString();
    t.paidWords = getAmountInWords(paid().rounded(2));
    return t;
}

DocumentPrint TF_DocWindow::standardPrint(const QString& reportName, const QString& rowsStatement)
{
    TradePrint t = tradePrint();
    t.reportName = reportName;
    t.rowsStatement = rowsStatement;
    return tradeDocumentPrint(F_DataModule->db(), t);
}

TFReport TF_DocWindow::documentReport()
{
    return documentPrint().report();
}

// Returns false for an empty document, for a failed guarded block, and when the report reports
// that it did not print.
bool TF_DocWindow::printDj(int copies)
{
    if (lineCount() == 0)
        return false;
    bool printed = false;
    guarded([&] {
        const TFReport rep = documentReport();
        printed = rep.print(this, copies);
    });
    return printed;
}

// The skip flag is set before printing so that the next reactivation keeps this document open.
void TF_DocWindow::btnPrin_WClick()
{
    setSkipFlag(QStringLiteral("1"));
    printDj(1);
}

void TF_DocWindow::btnPrin_XClick()
{
    if (lineCount() == 0)
        return;
    guarded([this] {
        const TFReport rep = documentReport();
        rep.preview(this);
    });
}

// Queues the current line's goods code for label printing. In notice mode the skip flag is set
// first and the result is shown as a notice instead of a dialog.
void TF_DocWindow::btnPrin_ZClick()
{
    if (lineCount() == 0)
        return;
    if (spec_.labelQueueNotice)
        setSkipFlag(QStringLiteral("1"));
    const QString goods = currentLine().value(QStringLiteral("g_sn")).toString();
    if (!guarded([&] { queueBarcodeLabel(F_DataModule->db(), goods); }))
        return;
    if (spec_.labelQueueNotice)
        showNotice(QStringLiteral("商品条码添加操作执行完毕！"));
    else
        showInfo(QStringLiteral("商品条码添加操作执行完毕！"), this);
}

void TF_DocWindow::btnExportClick()
{
    exportGridToXlsx(*grid_, this);
}

// ---------------------------------------------------------------------------
// Closing

bool TF_DocWindow::formClose()
{
    CloseAllowed = true;
    if (lineCount() > 0) {
        switch (askYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"), this)) {
        case UiServices::Answer::Yes:
            // The window closes only when the save went through.
            if (!btnOKClick()) {
                CloseAllowed = false;
                return false;
            }
            break;
        case UiServices::Answer::No:
            if (!guarded([this] { deleteDocumentLines(F_DataModule->db(), spec_.store, number_); })) {
                CloseAllowed = false;
                return false;
            }
            break;
        case UiServices::Answer::Cancel:
            CloseAllowed = false;
            return false;
        }
    }
    closing();
    linesQuery().close();
    partnerPanel_->closeQueries();
    return true;
}

// The dialog is rejected only once formClose() allows it.
void TF_DocWindow::reject()
{
    if (formClose())
        TFDialog::reject();
}

// ---------------------------------------------------------------------------
// Keys, focus and menus

bool TF_DocWindow::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F5:
        if (spec_.f5ConfirmsPartner && partnerPanel_->isShown())
            partnerPanel_->confirm();
        else
            btnOKClick();
        return true;
    case Qt::Key_Escape:
        if (partnerPanel_->isShown())
            partnerPanel_->hidePanel();
        else
            reject();
        return true;
    case Qt::Key_F2:
        addOldGoods();
        return true;
    case Qt::Key_F9:
        if (partnerPanel_->isShown())
            partnerPanel_->modifyPartner();
        else
            addNewGoods();
        return true;
    case Qt::Key_F8:
        partnerPanel_->addPartner();
        return true;
    default:
        return false;
    }
}

// On focus-in, the paid box shows the account bar when the amount row and the cash-bank option are
// both on, and the other filtered widgets hide it. Key releases in the partner box open the search
// when the spec allows it. The event is always passed on afterwards.
bool TF_DocWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == paidBox_) {
            if (spec_.amountRow && settingIsOn(OptCashBank))
                accountPanel_->show();
        } else if (watched == partnerBox_ || watched == comCk_ || watched == comUser_ || watched == grid_->view() ||
                   watched == tnote_) {
            hideAccountPanel();
        }
    } else if (event->type() == QEvent::KeyRelease && watched == partnerBox_ && spec_.partnerBoxSearches) {
        // Keys coded below F1 open the panel, except Esc, Tab and Backtab. This includes text keys
        // and editing keys such as Backspace; F1 and every key coded above it are ignored.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Keys that only move or close do not open the panel.
        if (key != Qt::Key_Escape && key != Qt::Key_Tab && key != Qt::Key_Backtab && key < Qt::Key_F1)
            showPartnerPanel();
    }
    return TFDialog::eventFilter(watched, event);
}

void TF_DocWindow::showGridMenu(const QPoint& globalPos)
{
    prepareGridMenu();
    gridMenu_->popup(globalPos);
}

// Items tied to a line are enabled only when lines exist. With a barcode panel, the separator and
// the toggle are removed and appended again on every opening, so they always end up last, whatever
// aboutToShowGridMenu() added.
void TF_DocWindow::prepareGridMenu()
{
    const bool any = lineCount() > 0;
    for (QAction* a : lineItems_)
        a->setEnabled(any);
    updateLinks();
    aboutToShowGridMenu();
    if (barcodePanel_) {
        gridMenu_->removeAction(barcodeToggle_);
        // The separator before the toggle is made once and kept last but one.
        static const char* sepName = "barcodeSeparator";
        // The separator is found by its object name, so it is created once and then reused on
        // every later opening.
        QAction* sep = gridMenu_->findChild<QAction*>(QLatin1String(sepName));
        if (!sep) {
            sep = new QAction(gridMenu_);
            sep->setSeparator(true);
            sep->setObjectName(QLatin1String(sepName));
        }
        gridMenu_->removeAction(sep);
        gridMenu_->addAction(sep);
        barcodeToggle_->setText(barcodePanel_->isVisible() ? QStringLiteral("隐藏条码输入面板(&Z)")
                                                           : QStringLiteral("显示条码输入面板(&Z)"));
        gridMenu_->addAction(barcodeToggle_);
    }
}

// Records an item together with the window class it opens; updateLinks() uses these pairs.
void TF_DocWindow::addLink(QAction* item, const QString& className)
{
    links_ << qMakePair(item, className);
}

// An item stays disabled until its window class is registered.
void TF_DocWindow::updateLinks()
{
    // Windows of later subsystems stay disabled until they are registered.
    for (const auto& [a, className] : links_)
        a->setEnabled(WindowRegistry::instance().has(className));
}

// Passes the partner, caller, mode and this window's partner text to the opened window through the
// global hand-off values, then clears them as soon as show() returns. The mode is set and cleared
// only when one is given. The partner hand-off is then reset to this document's partner, and the
// partner lists are reloaded.
bool TF_DocWindow::openPartnerWindow(const QString& className, std::optional<Command> command,
                                     const QString& caller, const QString& mode)
{
    if (!mayOpen(className, command))
        return false;
    const bool supplier = spec_.partnerPanel.kind == PartnerKind::Supplier;
    QString& partnerHandoff = supplier ? HandoffKey : HandoffCustomer;
    partnerHandoff = partnerSn_;
    HandoffCaller = caller;
    if (!mode.isEmpty())
        HandoffMode = mode;
    HandoffDocKind = partnerText().trimmed();
    WindowRegistry::instance().show(className);
    HandoffCaller.clear();
    if (!mode.isEmpty())
        HandoffMode.clear();
    HandoffDocKind.clear();
    // The document keeps its partner whatever the window did with the hand-off value.
    partnerHandoff = partnerSn_;
    guarded([supplier] { supplier ? openSuppliers() : openCustomers(); });
    return true;
}

// Refuses unregistered classes silently. A disallowed command is refused with a message.
bool TF_DocWindow::mayOpen(const QString& className, std::optional<Command> command)
{
    if (!WindowRegistry::instance().has(className))
        return false;
    if (command && !isCommandAllowed(F_DataModule->db(), *command)) {
        showInfo(refusalText(*command));
        return false;
    }
    return true;
}

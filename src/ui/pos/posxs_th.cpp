/*
 * Runs a till return and its refund amount dialog. Each showing draws a new return number. The
 * cashier looks up a sale with Enter in the sale box, then scans goods, and each scan adds a
 * return line under the number. Lines can be deleted or have their quantity changed in a floating
 * panel. F5 totals the return, opens the refund dialog, reads the refund it hands back through
 * HandoffMode2 as text, posts the return, and starts a fresh one. The lines live in the shared
 * query Q_Posth and are reloaded after every change. The sale box is read-only while any line
 * exists, and closing with lines asks whether to post, discard or stay.
 */
#include "ui/pos/posxs_th.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/textservice.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString LinesQuery = QStringLiteral("Q_Posth");
const QString RefundWindow = QStringLiteral("TF_Posxs_Thje");

// This shared query backs the grid. reloadLines reopens it and FormClose closes it.
SharedQuery& returnLinesQuery()
{
    return F_DataModule->query(LinesQuery);
}

Database& returnDb()
{
    return F_DataModule->db();
}

bool returnIsEnter(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Blue read-only labels for the looked-up sale's date and card, and for the quantity panel's
// values.
QLabel* returnValueLabel(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(140);
    l->setStyleSheet(QStringLiteral("color:blue;"));
    return l;
}

} // namespace

TF_Posxs_Th::TF_Posxs_Th(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Posxs_Th"));
    setWindowTitle(QStringLiteral("退货"));
    auto* root = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("退货单号："), this), 0, 0);
    gldjh_ = makeNumberLabel(QStringLiteral("gldjh"), this);
    gldjh_->setStyleSheet(QStringLiteral("color:red; font-weight:bold;"));
    head->addWidget(gldjh_, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("销售单号(F6)："), this), 1, 0);
    txsdh_ = new QLineEdit(this);
    txsdh_->setObjectName(QStringLiteral("txsdh"));
    txsdh_->setMaxLength(16);
    installTypingFilter(txsdh_);
    // The event filter turns Enter in the sale box into a sale lookup, Enter in the goods box into
    // adding goods, and Enter in the quantity box into confirming the panel.
    txsdh_->installEventFilter(this);
    head->addWidget(txsdh_, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("销售日期："), this), 1, 2);
    xsrq_ = returnValueLabel(QStringLiteral("xsrq"), this);
    head->addWidget(xsrq_, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("会员编号："), this), 1, 4);
    hybh_ = returnValueLabel(QStringLiteral("hybh"), this);
    head->addWidget(hybh_, 1, 5);
    head->addWidget(new QLabel(QStringLiteral("商品编号/条码(F2)："), this), 2, 0);
    tspbh_ = new QLineEdit(this);
    tspbh_->setObjectName(QStringLiteral("tspbh"));
    tspbh_->setMaxLength(64);
    installTypingFilter(tspbh_);
    tspbh_->installEventFilter(this);
    head->addWidget(tspbh_, 2, 1);
    head->setColumnStretch(6, 1);
    root->addLayout(head);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& caption, const QString& name, auto run) {
        QPushButton* b = makeButton(caption, name, this);
        // The buttons take no focus, so clicking one leaves the cursor in the box being typed
        // into.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, run);
        buttons->addWidget(b);
    };
    button(QStringLiteral("删除(F3)"), QStringLiteral("btnDel"), [this] { btnDelClick(); });
    button(QStringLiteral("数量(F4)"), QStringLiteral("btnSl"), [this] { btnSlClick(); });
    button(QStringLiteral("确定(F5)"), QStringLiteral("btnOk"), [this] { btnOkClick(); });
    button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), [this] { reject(); });
    buttons->addStretch();
    root->addLayout(buttons);

    grid_ = new TFGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid1View"));
    grid_->setColumns({GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 120),
                       GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 220),
                       GridColumn::amount(QStringLiteral("pos_dj"), QStringLiteral("原单价")),
                       GridColumn::number(QStringLiteral("pos_dzl"), QStringLiteral("打折率"), QStringLiteral("0.00;0.00")),
                       GridColumn::number(QStringLiteral("pos_xssl"), QStringLiteral("销售数量")),
                       GridColumn::number(QStringLiteral("pos_sl"), QStringLiteral("退货数量")),
                       GridColumn::amount(QStringLiteral("pos_zje"), QStringLiteral("金额"))});
    grid_->setFooter({FooterCell::captionCount(QStringLiteral("g_sn"), QStringLiteral("记录数：")),
                      FooterCell::sum(QStringLiteral("pos_xssl"), QString()),
                      FooterCell::sum(QStringLiteral("pos_sl"), QString()),
                      FooterCell::sum(QStringLiteral("pos_zje"), fmt::Amount)});
    // With sorting off, the rows keep the order the lines statement returns.
    grid_->setSortable(false);
    grid_->setFillWidth(true);
    grid_->setModel(&returnLinesQuery());
    root->addWidget(grid_, 1);

    // The quantity panel floats over the lines.
    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("RzPanel_Sl"));
    panel_->setFrameShape(QFrame::Box);
    panel_->setAutoFillBackground(true);
    auto* p = new QGridLayout(panel_);
    panelName_ = returnValueLabel(QStringLiteral("lSpmc"), panel_);
    panelOld_ = returnValueLabel(QStringLiteral("lYsl"), panel_);
    // Whole quantities only, and the panel box refuses a minus sign.
    txsl_ = new MoneyEdit(0, 7, QStringLiteral("0;-0"), panel_);
    txsl_->setObjectName(QStringLiteral("txsl"));
    txsl_->setNegativeAllowed(false);
    txsl_->installEventFilter(this);
    p->addWidget(new QLabel(QStringLiteral("商品名称："), panel_), 0, 0);
    p->addWidget(panelName_, 0, 1);
    p->addWidget(new QLabel(QStringLiteral("原  数  量："), panel_), 1, 0);
    p->addWidget(panelOld_, 1, 1);
    p->addWidget(new QLabel(QStringLiteral("新  数  量："), panel_), 2, 0);
    p->addWidget(txsl_, 2, 1);
    auto* ok2 = makeButton(QStringLiteral("确定"), QStringLiteral("btnOk2"), panel_);
    auto* exit2 = makeButton(QStringLiteral("退出"), QStringLiteral("btnExit2"), panel_);
    connect(ok2, &QPushButton::clicked, this, [this] { btnOk2Click(); });
    connect(exit2, &QPushButton::clicked, this, [this] { btnExit2Click(); });
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addStretch();
    panelButtons->addWidget(ok2);
    panelButtons->addWidget(exit2);
    p->addLayout(panelButtons, 3, 0, 1, 2);
    // The panel stays hidden until btnSlClick places and shows it.
    panel_->hide();

    // Typing into the sale box forgets the sale looked up: goods come only from the sale
    // last looked up with Enter.
    connect(txsdh_, &QLineEdit::textEdited, this, [this] {
        sale_.reset();
        xsrq_->clear();
        hybh_->clear();
    });
    resize(860, 560);
}

void TF_Posxs_Th::formShow()
{
    // Every showing starts a new return through FormActivate.
    FormActivate();
}

int TF_Posxs_Th::lineCount() const
{
    return grid_->rowCount();
}

void TF_Posxs_Th::reloadLines()
{
    // Lines are read by return number. The sale box is locked afterwards so that its state always
    // follows the current line count.
    const auto [sql, params] = tillReturnLinesStatement(number_);
    runGuarded([&] { returnLinesQuery().openQuery(sql, params); }, this);
    lockSaleBox();
}

void TF_Posxs_Th::lockSaleBox()
{
    // Once any line exists, the sale cannot change, so every line of a return comes from the same
    // sale.
    txsdh_->setReadOnly(lineCount() > 0);
}

void TF_Posxs_Th::showSale()
{
    // With no sale, all three fields are cleared.
    txsdh_->setText(sale_ ? sale_->number : QString());
    xsrq_->setText(sale_ ? sale_->date : QString());
    hybh_->setText(sale_ ? sale_->card : QString());
}

void TF_Posxs_Th::FormActivate()
{
    sale_.reset();
    panel_->hide();
    tspbh_->clear();
    // If drawing the number fails, number_ is left empty and the lines are then read for an empty
    // number.
    if (!guarded([this] {
            number_ = nextTillReturnNumber(returnDb());
            // Lines left under this number by a return never confirmed come back with their sale.
            const QString left = tillReturnSaleOf(returnDb(), number_);
            // Restoring the sale lets goods be added to the lines left over. Because those lines
            // lock the sale box, focus goes to the goods box instead.
            if (!left.isEmpty())
                sale_ = findTillSaleForReturn(returnDb(), left);
        }))
        number_.clear();
    gldjh_->setText(number_);
    showSale();
    reloadLines();
    (txsdh_->isReadOnly() ? tspbh_ : txsdh_)->setFocus();
}

void TF_Posxs_Th::setPosxsd()
{
    // A sale cannot be looked up again once lines exist.
    if (txsdh_->isReadOnly())
        return;
    std::optional<TillReturnSale> found;
    if (!guarded([&] { found = findTillSaleForReturn(returnDb(), txsdh_->text()); }))
        return;
    // An unknown number clears any sale shown before, so goods cannot be added against it.
    if (!found) {
        sale_.reset();
        showSale();
        showInfo(QStringLiteral("该销售单不存在！"), this);
        txsdh_->setFocus();
        return;
    }
    sale_ = found;
    showSale();
    tspbh_->setFocus();
}

void TF_Posxs_Th::addGoods()
{
    // Goods are taken only when a sale was looked up, the sale box is not blank, and the sale date
    // is shown. Otherwise the cashier is sent back to the sale box.
    if (!sale_ || sanitizeText(txsdh_->text().trimmed()).isEmpty() || xsrq_->text().isEmpty()) {
        showInfo(QStringLiteral("请先选择销售单！"), this);
        tspbh_->clear();
        txsdh_->setFocus();
        return;
    }
    const QString code = tspbh_->text();
    // A blank code does nothing and shows no message.
    if (sanitizeText(code.trimmed()).isEmpty())
        return;
    ReturnAdd added;
    if (!guarded([&] { added = addTillReturnGoods(returnDb(), number_, *sale_, code, CurrentOperatorName); }))
        return;
    // The goods box is cleared in every outcome. Only Added reloads the lines and focuses the last
    // row.
    tspbh_->clear();
    switch (added.status) {
    case ReturnAddStatus::NotOnSale:
        showInfo(QStringLiteral("没有该商品信息,请重新你输入商品编号或条码！"), this);
        break;
    case ReturnAddStatus::NothingLeft:
        showInfo(TillReturnNothingLeftText, this);
        break;
    case ReturnAddStatus::Added:
        reloadLines();
        grid_->setCurrentRow(lineCount() - 1);
        break;
    }
    tspbh_->setFocus();
}

void TF_Posxs_Th::btnDelClick()
{
    // Nothing happens with no lines or no focused row.
    if (lineCount() == 0 || grid_->currentRow() < 0)
        return;
    // Answering no leaves the line in place.
    if (!askBeforeReplacing(QStringLiteral("您确定要删除选中的退货商品吗？"), this))
        return;
    // id is not among the grid's columns; currentValue reads it from the focused row.
    const qint64 id = grid_->currentValue(QStringLiteral("id")).toLongLong();
    if (guarded([id] { deleteTillReturnLine(returnDb(), id); }))
        reloadLines();
    // After the last line goes, reloadLines has already unlocked the sale box, so focus returns
    // there for another sale.
    if (lineCount() == 0)
        txsdh_->setFocus();
}

void TF_Posxs_Th::btnSlClick()
{
    if (lineCount() == 0 || grid_->currentRow() < 0)
        return;
    panelLine_ = grid_->currentValue(QStringLiteral("id")).toLongLong();
    // The limit is the line's current return quantity (pos_sl), not its sale quantity (pos_xssl).
    // For example, with pos_sl 3, the values 0 and 4 are refused and 2 is stored.
    panelLimit_ = Money::fromVariant(grid_->currentValue(QStringLiteral("pos_sl")));
    panelName_->setText(grid_->currentValue(QStringLiteral("g_name")).toString());
    panelOld_->setText(panelLimit_.toString());
    txsl_->setValue(panelLimit_);
    panel_->adjustSize();
    // The panel is placed at a fixed offset from the grid's top-left corner.
    panel_->move(grid_->geometry().left() + 60, grid_->geometry().top() + 40);
    panel_->show();
    panel_->raise();
    txsl_->setFocus();
    txsl_->selectAll();
}

void TF_Posxs_Th::btnOk2Click()
{
    // Enter in the quantity box and in the window both land here, so a hidden panel ignores it.
    if (!panel_->isVisible())
        return;
    const Money quantity = txsl_->value();
    if (quantity <= Money()) {
        showInfo(QStringLiteral("数量必须大于0！"), this);
        txsl_->setFocus();
        return;
    }
    if (quantity > panelLimit_) {
        showInfo(QStringLiteral("退货数量不能大于销售数量！"), this);
        txsl_->setFocus();
        return;
    }
    const qint64 id = panelLine_;
    if (!guarded([&] { setTillReturnQuantity(returnDb(), id, quantity); }))
        return;
    reloadLines();
    panel_->hide();
    tspbh_->setFocus();
}

void TF_Posxs_Th::btnExit2Click()
{
    panel_->hide();
    tspbh_->setFocus();
}

bool TF_Posxs_Th::btnOkClick()
{
    // Returns true only when a return was posted. FormClose relies on this to decide whether to
    // stay open.
    if (lineCount() == 0 || !sale_)
        return false;
    // Cleared first, so only a value set by the refund dialog during this call can be read below.
    HandoffMode2.clear();
    Money total;
    // The refund offered is the return's total passed through tillRefund with the till's decimals.
    if (!guarded([&] { total = tillRefund(tillReturnTotal(returnDb(), number_), OptPosDecimals); }))
        return false;
    // If the refund window is not available from the registry, it is shown without a total set.
    if (auto* refund = WindowRegistry::instance().get<TF_Posxs_Thje>(RefundWindow))
        refund->setTotal(total);
    WindowRegistry::instance().show(RefundWindow);
    const QString handed = HandoffMode2;
    HandoffMode2.clear();
    const std::optional<Money> refund = Money::parse(handed);
    // Leaving the refund dialog without confirming leaves the handoff empty, and an unparsable
    // value also ends here. Either way nothing is posted and the lines stay.
    if (handed.isEmpty() || !refund)
        return false;
    TillReturn r;
    r.number = number_;
    r.sale = *sale_;
    r.refund = *refund;
    r.operatorName = CurrentOperatorName;
    r.now = Clock::now();
    if (!guarded([&] { postTillReturn(returnDb(), r); }))
        return false;
    // After posting, a fresh return starts with a new number.
    FormActivate();
    return true;
}

// Returning false keeps the dialog open.
bool TF_Posxs_Th::FormClose()
{
    if (lineCount() > 0) {
        switch (askYesNoCancel(QStringLiteral("列表中有退货商品，是否退货？"), this)) {
        case UiServices::Answer::Yes:
            // If the refund is not confirmed or posting fails, the dialog stays open with its
            // lines.
            if (!btnOkClick())
                return false;
            break;
        case UiServices::Answer::No:
            // Discarding deletes every line under this number. The dialog still closes even if
            // that deletion fails.
            guarded([this] { deleteTillReturnLines(returnDb(), number_); });
            break;
        case UiServices::Answer::Cancel:
            return false;
        }
    }
    HandoffMode2.clear();
    panel_->hide();
    returnLinesQuery().close();
    return true;
}

void TF_Posxs_Th::reject()
{
    // Esc and the exit button both go through FormClose, so lines are never left without being
    // asked about.
    if (FormClose())
        TFDialog::reject();
}

void TF_Posxs_Th::keyPressEvent(QKeyEvent* e)
{
    if (panel_->isVisible()) {
        // The panel takes Esc and Enter; the window's keys wait until it is closed.
        if (e->key() == Qt::Key_Escape) {
            btnExit2Click();
            return;
        }
        if (returnIsEnter(e)) {
            btnOk2Click();
            return;
        }
    }
    // F2 and F6 move focus to the goods box and the sale box, and F3 to F5 run the buttons.
    switch (e->key()) {
    case Qt::Key_F2: tspbh_->setFocus(); return;
    case Qt::Key_F3: btnDelClick(); return;
    case Qt::Key_F4: btnSlClick(); return;
    case Qt::Key_F5: btnOkClick(); return;
    case Qt::Key_F6: txsdh_->setFocus(); return;
    default: break;
    }
    TFDialog::keyPressEvent(e);
}

bool TF_Posxs_Th::eventFilter(QObject* watched, QEvent* event)
{
    // Only Enter in the three watched boxes is consumed. Every other key and object goes on to
    // TFDialog.
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (returnIsEnter(k)) {
            if (watched == txsdh_) {
                setPosxsd();
                return true;
            }
            if (watched == tspbh_) {
                addGoods();
                return true;
            }
            if (watched == txsl_) {
                btnOk2Click();
                return true;
            }
        }
    }
    return TFDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The refund

TF_Posxs_Thje::TF_Posxs_Thje(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Posxs_Thje"));
    setWindowTitle(QStringLiteral("退货金额"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    posZje_ = new QLabel(this);
    posZje_->setObjectName(QStringLiteral("pos_zje"));
    // The refund box also refuses a minus sign.
    tthje_ = new MoneyEdit(2, 8, fmt::Amount, this);
    tthje_->setObjectName(QStringLiteral("tthje"));
    tthje_->setNegativeAllowed(false);
    form->addWidget(new QLabel(QStringLiteral("商品总额："), this), 0, 0);
    form->addWidget(posZje_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("退货金额："), this), 1, 0);
    form->addWidget(tthje_, 1, 1);
    root->addLayout(form);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOk"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnOkClick(); });
}

// The refund is preloaded with the total, and the cashier may change it before confirming.
void TF_Posxs_Thje::setTotal(Money total)
{
    posZje_->setText(total.toString());
    tthje_->setValue(total);
}

void TF_Posxs_Thje::formShow()
{
    tthje_->setFocus();
    tthje_->selectAll();
}

void TF_Posxs_Thje::btnOkClick()
{
    // The box refuses a minus sign; a value set otherwise is never a refund.
    if (tthje_->value() < Money())
        return;
    // The amount goes back as text in HandoffMode2, and TF_Posxs_Th::btnOkClick parses it with
    // Money::parse.
    HandoffMode2 = tthje_->value().toString();
    accept();
}

/*
 * Runs one gift-exchange document. formShow starts a numbered exchange; the operator then loads a
 * member or ticks the ordinary-customer box, scans gifts into lines stored under that number,
 * adjusts quantities and confirms. The lines live in the database and show through the shared
 * query Q_Dhzp, which reloadLines reopens after every change. number_ ties the steps together.
 * openedFor_ keeps the card handed in through HandoffMode2, so each exchange started after a
 * confirm begins for the same card. Closing while lines remain asks whether to save, discard them
 * through clearGiftLines, or stay.
 */
#include "ui/pos/dhzp.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/lookups.h"
#include "logic/pos/gift_exchange.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

SharedQuery& linesQuery()
{
    return F_DataModule->query(QStringLiteral("Q_Dhzp"));
}

Database& db()
{
    return F_DataModule->db();
}

QLabel* valueLabel(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setMinimumWidth(100);
    return l;
}

} // namespace

TF_Dhzp::TF_Dhzp(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Dhzp"));
    setWindowTitle(QStringLiteral("兑换赠品"));
    auto* root = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("兑换单号："), this), 0, 0);
    gldjh_ = makeNumberLabel(QStringLiteral("gldjh"), this);
    head->addWidget(gldjh_, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("会员编号(F6)："), this), 1, 0);
    thybh_ = new QLineEdit(this);
    thybh_->setObjectName(QStringLiteral("thybh"));
    setCharacterLimit(thybh_, 32);
    // The typing filter here and the event filter installed below both act on the gift box; the
    // event filter refuses keys until a member or ordinary customer is chosen.
    installTypingFilter(thybh_);
    head->addWidget(thybh_, 1, 1);
    chkGk_ = new QCheckBox(QStringLiteral("普通顾客(F7)"), this);
    chkGk_->setObjectName(QStringLiteral("chkGk"));
    head->addWidget(chkGk_, 1, 2);
    hyBh_ = valueLabel("hy_bh", this);
    hyName_ = valueLabel("hy_name", this);
    hlName_ = valueLabel("hl_name", this);
    hyJf_ = valueLabel("hy_jf", this);
    const std::pair<const char*, QLabel*> memberLabels[] = {
        {"会员编号：", hyBh_}, {"会员名称：", hyName_}, {"会员级别：", hlName_}, {"会员积分：", hyJf_}};
    int col = 0;
    // The four caption/value pairs fill row 2, columns 0 to 7 in turn.
    for (const auto& [caption, label] : memberLabels) {
        head->addWidget(new QLabel(QString::fromUtf8(caption), this), 2, col++);
        head->addWidget(label, 2, col++);
    }
    head->addWidget(new QLabel(QStringLiteral("赠品编号(F2)："), this), 3, 0);
    tzpbh_ = new QLineEdit(this);
    tzpbh_->setObjectName(QStringLiteral("tzpbh"));
    setCharacterLimit(tzpbh_, 32);
    installTypingFilter(tzpbh_);
    tzpbh_->installEventFilter(this);
    head->addWidget(tzpbh_, 3, 1);
    head->addWidget(new QLabel(QStringLiteral("选择仓库："), this), 3, 2);
    comCk_ = new QComboBox(this);
    comCk_->setObjectName(QStringLiteral("comCk"));
    head->addWidget(comCk_, 3, 3);
    root->addLayout(head);

    grid_ = new TFGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    grid_->setColumns({GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("赠品编号"), 110),
                       GridColumn::text(QStringLiteral("g_name"), QStringLiteral("赠品名称"), 200),
                       GridColumn::number(QStringLiteral("dh_zpjf"), QStringLiteral("兑换积分")),
                       GridColumn::number(QStringLiteral("dh_sl"), QStringLiteral("数量")),
                       GridColumn::number(QStringLiteral("dh_jf"), QStringLiteral("总积分"))});
    grid_->setFooter({FooterCell::captionCount(QStringLiteral("g_sn"), QStringLiteral("商品数：")),
                      FooterCell::sum(QStringLiteral("dh_sl"), QString()),
                      FooterCell::sum(QStringLiteral("dh_jf"), QString())});
    grid_->setModel(&linesQuery());
    root->addWidget(grid_, 1);

    // The quantity panel of the focused line.
    quantityPanel_ = new QFrame(this);
    quantityPanel_->setObjectName(QStringLiteral("RzPanel_Sl"));
    quantityPanel_->setFrameShape(QFrame::StyledPanel);
    auto* qp = new QGridLayout(quantityPanel_);
    qp->addWidget(new QLabel(QStringLiteral("商品名称："), quantityPanel_), 0, 0);
    panelName_ = valueLabel("lname", quantityPanel_);
    qp->addWidget(panelName_, 0, 1);
    qp->addWidget(new QLabel(QStringLiteral("原  数  量："), quantityPanel_), 1, 0);
    panelOld_ = valueLabel("lysl", quantityPanel_);
    qp->addWidget(panelOld_, 1, 1);
    qp->addWidget(new QLabel(QStringLiteral("新  数  量："), quantityPanel_), 2, 0);
    txsl_ = new MoneyEdit(0, 8, QStringLiteral("0"), quantityPanel_);
    txsl_->setObjectName(QStringLiteral("txsl"));
    // Negatives are refused in the box itself; zero still reaches confirmQuantity, which rejects
    // it.
    txsl_->setNegativeAllowed(false);
    qp->addWidget(txsl_, 2, 1);
    auto* slOk = makeButton(QStringLiteral("确定"), QStringLiteral("btnSlOk"), quantityPanel_);
    auto* slExit = makeButton(QStringLiteral("退出"), QStringLiteral("btnSlExit"), quantityPanel_);
    qp->addWidget(slOk, 3, 0);
    qp->addWidget(slExit, 3, 1);
    quantityPanel_->hide();
    root->addWidget(quantityPanel_);

    auto* btnDel = makeButton(QStringLiteral("删除(F3)"), QStringLiteral("btnDel"), this);
    auto* btnSl = makeButton(QStringLiteral("数量(F4)"), QStringLiteral("btnSl"), this);
    auto* btnOk = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnOk"), this);
    auto* btnExit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    addButtonRow(root, {btnDel, btnSl, btnOk, btnExit});

    connect(thybh_, &QLineEdit::returnPressed, this, &TF_Dhzp::loadMember);
    connect(tzpbh_, &QLineEdit::returnPressed, this, &TF_Dhzp::addGoods);
    connect(chkGk_, &QCheckBox::toggled, this, &TF_Dhzp::toggleOrdinaryCustomer);
    connect(btnDel, &QPushButton::clicked, this, &TF_Dhzp::deleteLine);
    connect(btnSl, &QPushButton::clicked, this, &TF_Dhzp::openQuantityPanel);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnExit, &QPushButton::clicked, this, &TF_Dhzp::reject);
    connect(slOk, &QPushButton::clicked, this, &TF_Dhzp::confirmQuantity);
    // The panel's exit only hides it, so the line keeps its old quantity.
    connect(slExit, &QPushButton::clicked, quantityPanel_, &QWidget::hide);
    resize(760, 520);
}

void TF_Dhzp::formShow()
{
    // HandoffMode2 is read once per show and kept for the restarts after each confirm.
    openedFor_ = HandoffMode2;
    startExchange(openedFor_);
}

void TF_Dhzp::startExchange(const QString& card)
{
    // If no new number can be had, the form keeps its previous number, member and lines.
    if (!guarded([this] { number_ = startGiftExchange(db()); }))
        return;
    gldjh_->setText(number_);
    {
        // The blocker stops the uncheck from running toggleOrdinaryCustomer, so the member box is
        // cleared and enabled explicitly below.
        const QSignalBlocker block(chkGk_);
        chkGk_->setChecked(false);
    }
    thybh_->clear();
    thybh_->setEnabled(true);
    tzpbh_->clear();
    for (QLabel* l : {hyBh_, hyName_, hlName_, hyJf_})
        l->clear();
    quantityPanel_->hide();
    guarded([this] {
        fillComboBoxKeyed(db(), comCk_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                          QStringLiteral("id"));
        const int def = comCk_->findText(getDefaultWarehouseName(db()));
        // When the default warehouse name is not among the items, the first warehouse is selected.
        comCk_->setCurrentIndex(def >= 0 ? def : 0);
    });
    // The lines are loaded for the new number before any member, which also re-enables the
    // warehouse combo when there are none.
    reloadLines();
    if (!card.isEmpty()) {
        thybh_->setText(card);
        loadMember();
    } else {
        thybh_->setFocus();
    }
}

void TF_Dhzp::reloadLines()
{
    const SqlStatement st = giftLinesStatement(number_);
    guarded([&] { linesQuery().openQuery(st.sql, st.params); });
    // Lines are taken from the warehouse their gift was found in.
    comCk_->setEnabled(grid_->rowCount() == 0);
}

void TF_Dhzp::loadMember()
{
    std::optional<GiftMember> m;
    // A failed lookup returns with the form left as it was.
    if (!guarded([&] { m = findGiftMember(db(), thybh_->text()); }))
        return;
    if (!m) {
        showInfo(QStringLiteral("该会员编号不存在！"), this);
        thybh_->clear();
        thybh_->setFocus();
        return;
    }
    // The points are checked per member: another member's exchange starts without lines.
    if (m->card != hyBh_->text() && grid_->rowCount() > 0) {
        // For example, member A has two lines and card B is entered: both lines are deleted in the
        // database. Entering A again would keep them, since the card is unchanged.
        guarded([this] { clearGiftLines(db(), number_); });
        reloadLines();
    }
    hyBh_->setText(m->card);
    hyName_->setText(m->name);
    hlName_->setText(m->levelName);
    hyJf_->setText(m->points.toString());
    tzpbh_->setFocus();
}

void TF_Dhzp::toggleOrdinaryCustomer(bool on)
{
    if (on)
        thybh_->clear();
    // Unticking only re-enables the box, which stays empty until a card is typed.
    thybh_->setEnabled(!on);
}

bool TF_Dhzp::needsMember() const
{
    // Only the member box's text is tested, not whether loadMember found that card.
    return !chkGk_->isChecked() && thybh_->text().isEmpty();
}

bool TF_Dhzp::eventFilter(QObject* watched, QEvent* event)
{
    // A gift is taken for a member or an ordinary customer only.
    if (watched == tzpbh_ && event->type() == QEvent::KeyPress && needsMember()) {
        const auto* e = static_cast<QKeyEvent*>(event);
        // Only keys producing printable text are refused, so F-keys, arrows and Return still reach
        // the box and the dialog.
        if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
            showInfo(QStringLiteral("请先选择会员！"), this);
            tzpbh_->clear();
            // Returning true swallows the keystroke, so it never reaches the gift box.
            return true;
        }
    }
    return TFDialog::eventFilter(watched, event);
}

void TF_Dhzp::addGoods()
{
    if (needsMember()) {
        showInfo(QStringLiteral("请先选择会员！"), this);
        tzpbh_->clear();
        return;
    }
    if (tzpbh_->text().trimmed().isEmpty())
        return;
    std::optional<GiftGoods> gift;
    // The gift is looked up in the warehouse currently selected in comCk_.
    if (!guarded([&] { gift = findGift(db(), tzpbh_->text(), currentComboBoxKey(comCk_)); }))
        return;
    if (!gift) {
        showInfo(QStringLiteral("没有该商品信息,请选择其他仓库,或重新你输入商品编号或条码！"), this);
        tzpbh_->clear();
        return;
    }
    if (gift->stock <= Money() && !askYesNo(QStringLiteral("该商品库存为0或负数，要继续吗？"), this)) {
        tzpbh_->clear();
        return;
    }
    if (guarded([&] { addGiftLine(db(), number_, *gift, CurrentOperatorName); })) {
        reloadLines();
        // The last of the shown rows becomes current, or none when nothing shows.
        grid_->setCurrentRow(grid_->shownRows().isEmpty() ? -1 : grid_->shownRows().constLast());
    }
    tzpbh_->clear();
    tzpbh_->setFocus();
}

void TF_Dhzp::deleteLine()
{
    if (grid_->rowCount() == 0)
        return;
    if (!askBeforeReplacing(QStringLiteral("您确定要删除赠品信息吗！"), this))
        return;
    // The delete acts on the line that is current in the grid.
    const qint64 id = grid_->currentValue(QStringLiteral("id")).toLongLong();
    if (guarded([&] { deleteGiftLine(db(), id); }))
        reloadLines();
}

void TF_Dhzp::openQuantityPanel()
{
    if (grid_->rowCount() == 0)
        return;
    panelName_->setText(grid_->currentValue(QStringLiteral("g_name")).toString());
    const Money old = Money::fromVariant(grid_->currentValue(QStringLiteral("dh_sl")));
    panelOld_->setText(old.toString());
    txsl_->setValue(old);
    quantityPanel_->show();
    txsl_->setFocus();
    txsl_->selectAll();
}

void TF_Dhzp::confirmQuantity()
{
    const Money n = txsl_->value();
    // A quantity of 0 is refused here, keeping the focus in the box.
    if (n <= Money()) {
        showInfo(QStringLiteral("数量必须大于0！"), this);
        txsl_->setFocus();
        return;
    }
    const qint64 id = grid_->currentValue(QStringLiteral("id")).toLongLong();
    if (!guarded([&] { setGiftLineQuantity(db(), id, n); }))
        return;
    reloadLines();
    // The line is found again by id after the reload, then the panel closes.
    grid_->setCurrentRow(linesQuery().locate(QStringLiteral("id"), id));
    quantityPanel_->hide();
}

bool TF_Dhzp::btnOkClick()
{
    if (grid_->rowCount() == 0)
        return false;
    GiftExchange x;
    x.number = number_;
    x.memberCard = thybh_->text();
    x.ordinaryCustomer = chkGk_->isChecked();
    x.warehouseSn = currentComboBoxKey(comCk_);
    x.operatorName = CurrentOperatorName;
    x.today = Clock::today();
    GiftRefusal refusal = GiftRefusal::None;
    if (!guarded([&] { refusal = confirmGiftExchange(db(), x); }))
        return false;
    if (refusal != GiftRefusal::None) {
        // A refusal without text is silent but still stops the confirm.
        if (!giftRefusalText(refusal).isEmpty())
            showInfo(giftRefusalText(refusal), this);
        return false;
    }
    showInfo(QStringLiteral("赠品兑换成功！"), this);
    // After a success the dialog stays open, with a fresh number for the same handed-in card.
    startExchange(openedFor_);
    return true;
}

void TF_Dhzp::reject()
{
    if (grid_->rowCount() > 0) {
        switch (askYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"), this)) {
        case UiServices::Answer::Yes:
            // If the save fails or is refused, the dialog stays open with its lines.
            if (!btnOkClick())
                return;
            break;
        case UiServices::Answer::No:
            // Choosing no deletes the lines in the database, then the dialog closes.
            guarded([this] { clearGiftLines(db(), number_); });
            break;
        case UiServices::Answer::Cancel:
            return;
        }
    }
    // The shared lines query is closed before the base reject hides the dialog.
    linesQuery().close();
    TFDialog::reject();
}

void TF_Dhzp::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        tzpbh_->setFocus();
        return;
    case Qt::Key_F3:
        deleteLine();
        return;
    case Qt::Key_F4:
        openQuantityPanel();
        return;
    case Qt::Key_F5:
        btnOkClick();
        return;
    case Qt::Key_F6:
        // F6 does nothing while the ordinary-customer box keeps the member box disabled.
        if (thybh_->isEnabled())
            thybh_->setFocus();
        return;
    case Qt::Key_F7:
        chkGk_->toggle();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the quantity panel confirms it; elsewhere it belongs to the boxes.
        if (quantityPanel_->isVisible() && txsl_->hasFocus())
            confirmQuantity();
        // Return is never passed on to TFDialog, so it does not reach the base dialog's key
        // handling.
        return;
    default:
        break;
    }
    TFDialog::keyPressEvent(event);
}

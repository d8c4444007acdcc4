// TF_Posxs (posxs.h): the goods search, taking goods, and the line keys with their
// quantity and price panels.

#include "ui/pos/posxs.h"

#include "ui/pos/posxs_detail.h"


#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/books.h"
#include "logic/core/datamodule.h"
#include "logic/core/keynames.h"
#include "logic/core/settings.h"
#include "ui/blocks/combos.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace posxs_detail;

// Builds either the quantity panel (pricePanel false) or the price panel into the matching
// LinePanel. The two differ only in the "2" suffix on field names, their button names and the
// fields stored. The frame starts hidden; openLinePanel fills and shows it.
QFrame* TF_Posxs::buildLinePanel(bool pricePanel)
{
    LinePanel& p = pricePanel ? pricePanel_ : quantityPanel_;
    const QString suffix = pricePanel ? QStringLiteral("2") : QString();
    auto* frame = new QFrame(this);
    frame->setObjectName(pricePanel ? QStringLiteral("RzPanel_Xgdj") : QStringLiteral("RzPanel_Spsl"));
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    auto* form = new QGridLayout(frame);
    form->addWidget(label(QStringLiteral("商品名称："), {}, frame), 0, 0);
    p.name = label({}, QStringLiteral("spmc") + suffix, frame);
    form->addWidget(p.name, 0, 1);
    form->addWidget(label(QStringLiteral("原  数  量："), {}, frame), 1, 0);
    p.oldQuantity = label({}, QStringLiteral("ysl") + suffix, frame);
    form->addWidget(p.oldQuantity, 1, 1);
    form->addWidget(label(QStringLiteral("新  数  量："), {}, frame), 2, 0);
    p.quantity = new MoneyEdit(2, 10, QStringLiteral("0.00;-0.00"), frame);
    p.quantity->setObjectName(QStringLiteral("xsl") + suffix);
    form->addWidget(p.quantity, 2, 1);
    form->addWidget(label(QStringLiteral("商品原价："), {}, frame), 3, 0);
    p.price = new MoneyEdit(2, 12, fmt::AmountDoc, frame);
    p.price->setObjectName(QStringLiteral("spyj") + suffix);
    form->addWidget(p.price, 3, 1);
    form->addWidget(label(QStringLiteral("折  扣  率："), {}, frame), 4, 0);
    p.rate = new MoneyEdit(2, 4, fmt::Decimal2, frame);
    p.rate->setObjectName(QStringLiteral("dzl") + suffix);
    form->addWidget(p.rate, 4, 1);
    auto* ok = makeButton(QStringLiteral("确定(F5)"), pricePanel ? QStringLiteral("btnOK") : QStringLiteral("btnSave"),
                          frame);
    auto* exit = makeButton(QStringLiteral("退出(Esc)"),
                            pricePanel ? QStringLiteral("btnExitDj") : QStringLiteral("btnExit"), frame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    form->addLayout(buttons, 5, 0, 1, 2);
    frame->adjustSize();
    frame->hide();

    // A rate outside 0 to 1 and a negative quantity go back to 1 when entered.
    connect(p.rate, &QLineEdit::editingFinished, this,
            [rate = p.rate] { rate->setValue(normalisedTillRate(rate->value())); });
    connect(p.quantity, &QLineEdit::editingFinished, this,
            [qty = p.quantity] { qty->setValue(normalisedTillQuantity(qty->value())); });
    // OK confirms the panel of this kind. Exit only hides the frame, so nothing typed there is
    // written back.
    connect(ok, &QPushButton::clicked, this, [this, pricePanel] { confirmLinePanel(pricePanel); });
    connect(exit, &QPushButton::clicked, this, [frame] { frame->hide(); });
    return frame;
}

// ---------------------------------------------------------------------------
// Goods search and taking goods

void TF_Posxs::setFilterGoods(const QString& key)
{
    // A blank or whitespace-only key returns before anything is cleared, so the previous goods
    // list stays as it was.
    if (key.trimmed().isEmpty())
        return;
    tbh_->clear();
    // The search needs the current warehouse key, so with no warehouses there is nothing to
    // search.
    if (comCk_->count() == 0) {
        showInfo(QStringLiteral("请添加仓库信息！"), this);
        return;
    }
    int found = 0;
    // If the search fails inside guarded, the function returns and leaves the goods grid as it
    // was.
    if (!guarded([&] {
            found = openTillGoodsSearch(goodsQuery(), key, currentComboBoxKey(comCk_), tillSearchNeedsStock());
        }))
        return;
    // Zero hits hide the grid so that no stale list can be taken from.
    if (found == 0) {
        goodsGrid_->hide();
        showInfo(QStringLiteral("仓库里没有所查询的商品信息，请重新输入！"), this);
        return;
    }
    goodsGrid_->show();
    goodsGrid_->setCurrentRow(0);
    // A single hit is taken at once. Several hits move focus to the grid so the user can pick one.
    if (found == 1)
        selectGoods();
    else
        goodsGrid_->view()->setFocus();
}

// Takes the focused row of the visible goods grid with the quantity in tsl_. After success it
// reloads the lines and focuses the line whose id equals taken.lineId. Whatever the outcome, the
// grid is hidden, the quantity goes back to 1 and focus returns to tbh_ for the next entry.
void TF_Posxs::selectGoods()
{
    if (!goodsGrid_->isVisible() || goodsGrid_->currentRow() < 0)
        return;
    const QString goods = goodsGrid_->currentValue(QStringLiteral("g_sn")).toString();
    const Money quantity = tsl_->value();
    TakeResult taken;
    const bool ok = guarded([&] {
        taken = takeTillGoods(db(), sale(), goods, quantity, Clock::now(), CurrentOperatorName);
    });
    if (ok) {
        reloadLines();
        // Every row is checked. If no id matches, the current row stays where the reload left it.
        for (int row = 0; row < lineCount(); ++row) {
            if (sale_.lines.at(size_t(row)).id == taken.lineId)
                lineGrid_->setCurrentRow(row);
        }
    }
    goodsGrid_->hide();
    updateBottomHjje();
    tsl_->setValue(Money(1));
    tbh_->setFocus();
}

// ---------------------------------------------------------------------------
// Line keys and panels

void TF_Posxs::delCurrRec()
{
    const qint64 id = currentLineId();
    // An id of 0 means no line is focused.
    if (id == 0)
        return;
    if (guarded([id] { deleteTillLine(db(), id); }))
        reloadLines();
    // The totals are refreshed even when the delete failed.
    updateBottomJe();
}

void TF_Posxs::delAllRec()
{
    if (lineCount() == 0)
        return;
    if (!askBeforeReplacing(QStringLiteral("您确定要删除所有信息吗！"), this))
        return;
    // Removes every line of the sale by its number, after the user has confirmed.
    if (guarded([this] { deleteTillLines(db(), sale_.number); }))
        reloadLines();
    updateBottomJe();
}

void TF_Posxs::posYxsp()
{
    // Only one panel may be open at a time. The quantity panel is refused while the price panel
    // shows, and posXgdj refuses the reverse.
    if (lineCount() == 0 || pricePanel_.frame->isVisible())
        return;
    openLinePanel(false);
}

void TF_Posxs::posXgdj()
{
    if (quantityPanel_.frame->isVisible())
        return;
    if (!settingIsOn(OptPosPriceEdit)) {
        showInfo(QStringLiteral("您不能修改商品单价！"), this);
        return;
    }
    // The panel edits the focused line; without one there is nothing to edit.
    if (lineCount() == 0)
        return;
    openLinePanel(true);
}

void TF_Posxs::openLinePanel(bool pricePanel)
{
    // The focused id may not resolve to a line; then no panel opens.
    const TillLine* line = sale_.line(currentLineId());
    if (!line)
        return;
    LinePanel& p = pricePanel ? pricePanel_ : quantityPanel_;
    // The id is remembered so that confirming writes to this line even if the grid's focus moves
    // meanwhile.
    panelLineId_ = line->id;
    p.name->setText(line->goodsName);
    p.oldQuantity->setText(line->quantity.toString());
    p.price->setValue(line->price);
    p.rate->setValue(line->rate);
    p.quantity->setValue(line->quantity);
    // The quantity panel still shows price and rate, but they can only be edited when
    // OptPosPriceEdit is on.
    if (!pricePanel) {
        const bool editable = settingIsOn(OptPosPriceEdit);
        p.price->setEnabled(editable);
        p.rate->setEnabled(editable);
    }
    // The price panel is placed under comUser_ and the quantity panel under warehouseLabel_.
    placePanel(p.frame, pricePanel ? static_cast<QWidget*>(comUser_) : static_cast<QWidget*>(warehouseLabel_));
    p.frame->show();
    p.frame->raise();
    updateBottomJe();
    if (pricePanel)
        p.rate->setFocus();
    else
        p.quantity->setFocus();
}

void TF_Posxs::placePanel(QFrame* panel, QWidget* anchor)
{
    const QPoint at = anchor->mapTo(this, QPoint(0, 0));
    const int rowHeight = lineGrid_->view()->verticalHeader()->defaultSectionSize();
    panel->adjustSize();
    // y is the anchor's top plus one row height plus 60, capped at 600. For example, an anchor at
    // 580 with rows of 20 gives 660, which becomes 600.
    panel->move(at.x(), qMin(at.y() + rowHeight + 60, 600));
}

void TF_Posxs::btnSaveClick()
{
    confirmLinePanel(false);
}

void TF_Posxs::btnOKClick()
{
    confirmLinePanel(true);
}

// Writes the open panel's values to the remembered line. The price is checked first. Rate and
// quantity are normalised again because editingFinished may not have fired for the last edit. On a
// bad price or a failed update the panel stays open.
void TF_Posxs::confirmLinePanel(bool pricePanel)
{
    LinePanel& p = pricePanel ? pricePanel_ : quantityPanel_;
    if (!p.frame->isVisible())
        return;
    const Money price = p.price->value();
    if (!isAcceptableTillPrice(price)) {
        showInfo(QStringLiteral("单价必须大于0，请重新输入！"), this);
        return;
    }
    const Money rate = normalisedTillRate(p.rate->value());
    const Money quantity = normalisedTillQuantity(p.quantity->value());
    const qint64 id = panelLineId_;
    if (!guarded([&] { updateTillLine(db(), id, price, rate, quantity); }))
        return;
    reloadLines();
    updateBottomHjje();
    p.frame->hide();
    tbh_->setFocus();
}

void TF_Posxs::hidePanels()
{
    quantityPanel_.frame->hide();
    pricePanel_.frame->hide();
}

/*
 * A floating frame holding a barcode line edit between two handle labels, plus a menu button and a
 * close button. Pressing Enter emits codeEntered with the trimmed text. After keepWithin, the
 * panel installs event filters on the area and its ancestors, so any resize or move of them calls
 * place(). place() keeps the panel at fromCorner_ from the area's bottom right, clamped by
 * withinArea. Dragging either handle moves the panel inside the area, and releasing records the
 * new corner distance, which later place() calls keep.
 */
#include "ui/trade/barcodepanel.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

BarcodePanel::BarcodePanel(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("RzPanel_Tm"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    imgTm_ = new QLabel(QStringLiteral("▦"), this);
    imgTm_->setObjectName(QStringLiteral("img_Tm"));
    imgTm_->setCursor(Qt::SizeAllCursor);
    // The filter is what lets eventFilter turn presses on this label into drags.
    imgTm_->installEventFilter(this);
    row->addWidget(imgTm_);
    row->addWidget(new QLabel(QStringLiteral("条码："), this));
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("tSptm"));
    box_->setMinimumWidth(160);
    // Stretch factor 1 gives the box all spare width of the row.
    row->addWidget(box_, 1);
    imgMove_ = new QLabel(QStringLiteral("✥"), this);
    imgMove_->setObjectName(QStringLiteral("img_Move"));
    imgMove_->setCursor(Qt::SizeAllCursor);
    imgMove_->installEventFilter(this);
    row->addWidget(imgMove_);

    auto* btnMenu = new QToolButton(this);
    btnMenu->setObjectName(QStringLiteral("btnPanelMenu"));
    btnMenu->setText(QStringLiteral("▼"));
    // InstantPopup opens the menu on any click, since the button has no action of its own.
    btnMenu->setPopupMode(QToolButton::InstantPopup);
    menu_ = new QMenu(this);
    hide_ = menu_->addAction(QStringLiteral("隐藏条码输入面板(&Y)"));
    hide_->setObjectName(QStringLiteral("btnPanelHide"));
    modifyAfter_ = menu_->addAction(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
    modifyAfter_->setObjectName(QStringLiteral("btnPanelModi"));
    // Starts unticked; modifyAfterAdd() only reads its current state.
    modifyAfter_->setCheckable(true);
    btnMenu->setMenu(menu_);
    row->addWidget(btnMenu);

    auto* btnClose = new QToolButton(this);
    btnClose->setObjectName(QStringLiteral("btnPanelClose"));
    btnClose->setText(QStringLiteral("X"));
    row->addWidget(btnClose);

    // Both routes only hide the panel; showPanel() brings it back with its text and settings
    // intact.
    connect(hide_, &QAction::triggered, this, &QWidget::hide);
    connect(btnClose, &QToolButton::clicked, this, &QWidget::hide);
    connect(box_, &QLineEdit::returnPressed, this, [this] {
        // Whitespace-only input is still emitted, as an empty string.
        Q_EMIT codeEntered(box_->text().trimmed());
        // The code stays in the box (Enter adds it again) but selected, so that the next
        // scan replaces it instead of being appended to it.
        box_->selectAll();
    });
    // Sizes the panel to its layout now, because width() and height() feed the clamping in
    // withinArea and place.
    adjustSize();
}

bool BarcodePanel::modifyAfterAdd() const
{
    return modifyAfter_->isChecked();
}

void BarcodePanel::keepWithin(QWidget* area, const QPoint& fromCorner)
{
    // The area moves with any of its own parents inside the panel's.
    const auto watch = [this](QWidget* w, bool on) {
        // Climbs from the area up to, but not including, the panel's parent, or to the top if that
        // parent is never met; a null start watches nothing.
        for (; w && w != parentWidget(); w = w->parentWidget()) {
            if (on)
                w->installEventFilter(this);
            else
                w->removeEventFilter(this);
        }
    };
    // Drops the filters of the previous area's chain first, so an old area no longer repositions
    // the panel.
    watch(area_, false);
    area_ = area;
    fromCorner_ = fromCorner;
    watch(area_, true);
    place();
}

QRect BarcodePanel::areaRect() const
{
    QWidget* p = parentWidget();
    if (!p)
        return {};
    if (!area_)
        return p->rect();
    // mapTo needs the panel's parent to be an ancestor of the area.
    return QRect(area_->mapTo(p, QPoint(0, 0)), area_->size());
}

QPoint BarcodePanel::withinArea(QPoint to) const
{
    const QRect r = areaRect();
    // qMax keeps the upper bound from falling below the lower one when the area is smaller than
    // the panel. Example: left 0, area width 100, panel width 150 gives an upper bound of max(0,
    // −50) = 0, so x is pinned at 0.
    to.setX(qBound(r.left(), to.x(), qMax(r.left(), r.left() + r.width() - width())));
    to.setY(qBound(r.top(), to.y(), qMax(r.top(), r.top() + r.height() - height())));
    return to;
}

void BarcodePanel::place()
{
    // With no kept area the panel is never moved automatically.
    if (!area_ || !parentWidget())
        return;
    const QRect r = areaRect();
    // Example: area at (0,0) sized 800×600, fromCorner (24,24), panel 300×30 gives (476,546).
    move(withinArea(QPoint(r.left() + r.width() - fromCorner_.x() - width(),
                           r.top() + r.height() - fromCorner_.y() - height())));
}

void BarcodePanel::showPanel()
{
    show();
    // Raising keeps it above sibling widgets such as the grid it floats over.
    raise();
}

void BarcodePanel::focusBox()
{
    box_->setFocus();
}

bool BarcodePanel::eventFilter(QObject* watched, QEvent* event)
{
    // Resize or move of any watched widget other than the two handles, meaning the area or an
    // ancestor, re-places the panel.
    if (area_ && watched->isWidgetType() && watched != imgTm_ && watched != imgMove_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    // The two pictures move the panel like a caption bar, inside its area.
    if (watched == imgTm_ || watched == imgMove_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) {
                dragging_ = true;
                // Offset between the cursor (global) and the panel's position; subtracting it on
                // each move keeps the same grip point under the cursor.
                dragOffset_ = e->globalPosition().toPoint() - pos();
                // Consuming the press keeps the label from handling it.
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            if (dragging_) {
                move(withinArea(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - dragOffset_));
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // Example: area 800×600 at the origin, panel 300×30 dropped at (400,500) gives
            // fromCorner (100,70). Without an area, the corner distance is left alone.
            if (dragging_ && area_) {
                // Where the operator put it, measured from the area's corner.
                const QRect r = areaRect();
                fromCorner_ = QPoint(r.left() + r.width() - x() - width(), r.top() + r.height() - y() - height());
            }
            // The release is not consumed, so it still reaches the label.
            dragging_ = false;
            break;
        default:
            break;
        }
    }
    // The base filter lets every unconsumed event continue to the watched widget.
    return QFrame::eventFilter(watched, event);
}

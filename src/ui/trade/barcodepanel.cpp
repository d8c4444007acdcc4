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
    imgTm_->installEventFilter(this);
    row->addWidget(imgTm_);
    row->addWidget(new QLabel(QStringLiteral("条码："), this));
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("tSptm"));
    box_->setMinimumWidth(160);
    row->addWidget(box_, 1);
    imgMove_ = new QLabel(QStringLiteral("✥"), this);
    imgMove_->setObjectName(QStringLiteral("img_Move"));
    imgMove_->setCursor(Qt::SizeAllCursor);
    imgMove_->installEventFilter(this);
    row->addWidget(imgMove_);

    auto* btnMenu = new QToolButton(this);
    btnMenu->setObjectName(QStringLiteral("btnPanelMenu"));
    btnMenu->setText(QStringLiteral("▼"));
    btnMenu->setPopupMode(QToolButton::InstantPopup);
    menu_ = new QMenu(this);
    hide_ = menu_->addAction(QStringLiteral("隐藏条码输入面板(&Y)"));
    hide_->setObjectName(QStringLiteral("btnPanelHide"));
    modifyAfter_ = menu_->addAction(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
    modifyAfter_->setObjectName(QStringLiteral("btnPanelModi"));
    modifyAfter_->setCheckable(true);
    btnMenu->setMenu(menu_);
    row->addWidget(btnMenu);

    auto* btnClose = new QToolButton(this);
    btnClose->setObjectName(QStringLiteral("btnPanelClose"));
    btnClose->setText(QStringLiteral("X"));
    row->addWidget(btnClose);

    connect(hide_, &QAction::triggered, this, &QWidget::hide);
    connect(btnClose, &QToolButton::clicked, this, &QWidget::hide);
    connect(box_, &QLineEdit::returnPressed, this, [this] {
        Q_EMIT codeEntered(box_->text().trimmed());
        // The code stays in the box (Enter adds it again) but selected, so that the next
        // scan replaces it instead of being appended to it.
        box_->selectAll();
    });
    adjustSize();
}

bool BarcodePanel::modifyAfterAdd() const
{
    return modifyAfter_->isChecked();
}

void BarcodePanel::showPanel()
{
    show();
    raise();
}

void BarcodePanel::focusBox()
{
    box_->setFocus();
}

bool BarcodePanel::eventFilter(QObject* watched, QEvent* event)
{
    // The two pictures move the panel like a caption bar, inside the window.
    if (watched == imgTm_ || watched == imgMove_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) {
                dragging_ = true;
                dragOffset_ = e->globalPosition().toPoint() - pos();
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            if (dragging_) {
                QPoint to = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - dragOffset_;
                if (QWidget* p = parentWidget()) {
                    to.setX(qBound(0, to.x(), qMax(0, p->width() - width())));
                    to.setY(qBound(0, to.y(), qMax(0, p->height() - height())));
                }
                move(to);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            dragging_ = false;
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

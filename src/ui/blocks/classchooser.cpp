/*
 * Builds a read-only class box and a tree panel drawn over the host window. A click on any
 * registered box, caught by the event filter, opens the panel under that box and makes it the
 * active box. choose writes the tree's current class name into the active box, hides the panel and
 * emits both signals. reset returns the tree to the root and every box to the root text.
 */
#include "ui/blocks/classchooser.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace {
const QString RootText = QStringLiteral("所有类别");
}

ClassChooser::ClassChooser(const QString& boxName, QWidget* host)
    : QWidget(host)
    , host_(host)
{
    box_ = new QLineEdit(RootText, this);
    box_->setObjectName(boxName);
    box_->setReadOnly(true);
    box_->installEventFilter(this);
    // The first box joins the list, so the event filter and reset treat it like boxes made by
    // addBox.
    boxes_ << box_;
    active_ = box_;
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(box_);

    // Parented to the host, not to the chooser, so the panel can cover the window beyond the box's
    // bounds.
    panel_ = new QFrame(host);
    panel_->setObjectName(boxName + QStringLiteral("Panel"));
    panel_->setFrameShape(QFrame::Box);
    panel_->setAutoFillBackground(true);
    tree_ = new GoodsClassTree(panel_);
    tree_->setMenuEnabled(false);
    auto* ok = new QPushButton(QStringLiteral("确定"), panel_);
    ok->setObjectName(boxName + QStringLiteral("Ok"));
    auto* exit = new QPushButton(QStringLiteral("退出"), panel_);
    exit->setObjectName(boxName + QStringLiteral("Exit"));
    for (QPushButton* b : {ok, exit})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    auto* pl = new QVBoxLayout(panel_);
    pl->addWidget(tree_, 1);
    pl->addLayout(buttons);
    panel_->resize(260, 320);
    panel_->hide();

    connect(ok, &QPushButton::clicked, this, &ClassChooser::choose);
    connect(exit, &QPushButton::clicked, this, &ClassChooser::hidePanel);
    connect(tree_, &GoodsClassTree::classActivated, this, [this] { choose(); });
}

void ClassChooser::reset()
{
    hidePanel();
    tree_->reload();
    tree_->selectNodeAt(0);
    for (QLineEdit* b : std::as_const(boxes_))
        b->setText(RootText);
}

QString ClassChooser::text() const
{
    return box_->text();
}

QLineEdit* ClassChooser::addBox(const QString& boxName, QWidget* parent)
{
    auto* b = new QLineEdit(RootText, parent);
    b->setObjectName(boxName);
    b->setReadOnly(true);
    b->installEventFilter(this);
    boxes_ << b;
    return b;
}

QString ClassChooser::classCode(const QLineEdit* box) const
{
    // All boxes share one tree, so a box showing a class name returns the tree's current
    // selection, not a code of its own.
    return box->text() == RootText ? QString() : classCode();
}

void ClassChooser::showPanel()
{
    showPanelFor(active_);
}

void ClassChooser::showPanelFor(QLineEdit* box)
{
    active_ = box;
    // Takes the bottom-left corner of the box in host coordinates, so the panel opens just under
    // it. The box must lie inside the host for this mapping.
    const QPoint at = box->mapTo(host_, QPoint(0, box->height()));
    panel_->move(at);
    panel_->show();
    panel_->raise();
    tree_->view()->setFocus();
}

void ClassChooser::hidePanel()
{
    panel_->hide();
}

void ClassChooser::choose()
{
    const GoodsClass c = tree_->currentClass();
    // With no valid current class the click does nothing and the panel stays open.
    if (!c.isValid())
        return;
    active_->setText(c.name);
    hidePanel();
    Q_EMIT chosen(c);
    Q_EMIT chosenFor(active_);
}

bool ClassChooser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (QLineEdit* b : std::as_const(boxes_)) {
            if (watched == b)
                showPanelFor(b);
        }
    }
    return QWidget::eventFilter(watched, event);
}

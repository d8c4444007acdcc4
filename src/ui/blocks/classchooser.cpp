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
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(box_);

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
    box_->setText(RootText);
}

QString ClassChooser::text() const
{
    return box_->text();
}

void ClassChooser::showPanel()
{
    const QPoint at = box_->mapTo(host_, QPoint(0, box_->height()));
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
    if (!c.isValid())
        return;
    box_->setText(c.name);
    hidePanel();
    Q_EMIT chosen(c);
}

bool ClassChooser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_ && event->type() == QEvent::MouseButtonPress)
        showPanel();
    return QWidget::eventFilter(watched, event);
}

#include "ui/blocks/tfdialog.h"

#include "logic/core/database.h"
#include "logic/core/datamodule.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>

#include <utility>

TFDialog::TFDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void TFDialog::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // Restoring the saved client geometry (never move() to a frame position read back
        // from the window system) is what keeps a re-shown window from creeping.
        keepTitleWhole();
        firstShowing_ = geometry_.isEmpty() || !restoreGeometry(geometry_);
        if (firstShowing_)
            fitIntoScreen();
        // A push button left auto-default would become the dialog's default when it is shown
        // and take every Enter that no box takes.
        for (QPushButton* b : findChildren<QPushButton*>()) {
            if (b->autoDefault() && !b->isDefault())
                b->setAutoDefault(false);
        }
    } else if (!visible && isVisible()) {
        geometry_ = saveGeometry();
    }
    QDialog::setVisible(visible);
}

void TFDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous() || !F_DataModule)
        return;
    for (const QString& name : std::as_const(closeOnHide_)) {
        if (F_DataModule->hasQuery(name))
            F_DataModule->query(name).close();
    }
}

void TFDialog::fitIntoScreen()
{
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Room for the window frame and title bar the window system adds.
    const QSize room = screen->availableGeometry().size() - QSize(16, 40);
    ensurePolished();
    if (layout())
        layout()->activate();
    // A window that was never sized takes its size hint when shown.
    const QSize want = testAttribute(Qt::WA_Resized) ? size() : sizeHint();
    if (want.width() <= room.width() && want.height() <= room.height())
        return;
    resize(want.boundedTo(room).expandedTo(minimumSize()));
}

void TFDialog::growToContents()
{
    const QScreen* screen = this->screen();
    if (!screen || !layout())
        return;
    const QRect room = screen->availableGeometry().adjusted(0, 0, -16, -40);
    // What the set-up read (rows in the grids) reaches the window's layout through the
    // layout requests it left: they are taken now, not after the window has been painted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    layout()->activate();
    const int want = qMin(sizeHint().width(), room.width());
    const int grow = want - width();
    if (grow <= 0)
        return;
    // Wider by as much on each side, inside the screen.
    const int left = qBound(room.left(), x() - grow / 2, qMax(room.left(), room.right() - want));
    resize(want, height());
    move(left, y());
}

void TFDialog::keepTitleWhole()
{
    // A window of a fixed width (a banner's) keeps it.
    if (minimumWidth() != maximumWidth())
        keepTitleRoom(this, titleRoom_);
}

void TFDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::FontChange)
        keepTitleWhole();
}

void TFDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    formShow();
    if (std::exchange(firstShowing_, false))
        growToContents();
}

void TFDialog::keyPressEvent(QKeyEvent* event)
{
    if (searchKey_) {
        switch (event->key()) {
        case Qt::Key_F2:
            searchKey_();
            return;
        case Qt::Key_Escape:
            reject();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return;
        default:
            break;
        }
    }
    if (saveKey_ && event->key() == Qt::Key_F5) {
        saveKey_();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && takeEnter())
        return;
    QDialog::keyPressEvent(event);
}

bool TFDialog::enterSaves() const
{
    if (saveDestroys_)
        return false;
    if (enterSaves_)
        return *enterSaves_;
    // A list of the dialog's own (not the drop-down of a combo box, a window of its own).
    for (const QAbstractItemView* v : findChildren<QAbstractItemView*>()) {
        if (v->window() == this)
            return false;
    }
    return true;
}

QWidget* TFDialog::lastInput() const
{
    QWidget* last = nullptr;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // The inner line of a spin or combo box hands its focus to the box.
        if (w->window() != this || w->focusProxy() || !w->isVisible() || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus))
            continue;
        const auto* line = qobject_cast<QLineEdit*>(w);
        const auto* spin = qobject_cast<QAbstractSpinBox*>(w);
        if ((line && !line->isReadOnly()) || (spin && !spin->isReadOnly()) || qobject_cast<QComboBox*>(w))
            last = w;
    }
    return last;
}

bool TFDialog::takeEnter()
{
    QWidget* focus = focusWidget();
    if (saveKey_ && focus && enterSaves() && (focus == lastInput() || enterSaveBoxes_.contains(focus))) {
        saveKey_();
        return true;
    }
    // Only a button made default on purpose answers Enter anywhere else.
    for (const QPushButton* b : findChildren<QPushButton*>()) {
        if (b->isDefault() && b->isVisible())
            return false;
    }
    return true;
}

QPushButton* TFDialog::addSaveExitButtons(QBoxLayout* layout, const QString& saveCaption, const QString& saveName,
                                          const QString& exitCaption, const QString& exitName,
                                          const std::function<void()>& save, const QList<QPushButton*>& before)
{
    auto* saveButton = makeButton(saveCaption, saveName, this);
    auto* exitButton = makeButton(exitCaption, exitName, this);
    addButtonRow(layout, QList<QPushButton*>(before) << saveButton << exitButton);
    connect(saveButton, &QPushButton::clicked, this, [save] { save(); });
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    setSaveKey(save);
    return saveButton;
}

bool TFDialog::guarded(const std::function<void()>& action)
{
    return runGuarded(action, this);
}

bool runGuarded(const std::function<void()>& action, QWidget* parent)
{
    try {
        action();
        return true;
    } catch (const ValueError& e) {
        showInfo(e.message(), parent);
        return false;
    } catch (const DbError& e) {
        showInfo(QStringLiteral("数据库操作失败，本次操作没有保存。\n") + e.message(), parent);
        return false;
    }
}

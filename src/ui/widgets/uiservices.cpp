/*
 * Routes every dialog the program shows through one replaceable UiServices object, kept in a
 * function-local static that holds QtUiServices until installUiServices swaps in another. The free
 * helpers forward to ui() and add the program's standard titles and button sets. QtUiServices
 * picks each dialog's owner with activeParent and shows its messages in CentredMessageBox. That
 * box widens itself to fit its title through keepTitleRoom before Qt sizes it, then centres itself
 * with centreOn once its size is final.
 */
#include "ui/widgets/uiservices.h"

#include "ui/widgets/tips.h"
#include "ui/widgets/widgets.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QUrl>

namespace {

std::unique_ptr<UiServices>& installed()
{
    // Made on the first call to ui() or installUiServices. Installing new services replaces it and
    // destroys the previous object.
    static std::unique_ptr<UiServices> services = std::make_unique<QtUiServices>();
    return services;
}

// The window a message belongs to: the caller's window, else the modal window on top,
// else the active one.
QWidget* activeParent(QWidget* parent)
{
    if (parent)
        return parent->window();
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// A message box centred on the window it belongs to, whatever the window system makes of a
// frameless or always-on-top owner (the screen lock): placed once its size is final and
// before it is mapped, kept inside the owner's screen.
class CentredMessageBox : public QMessageBox {
public:
    CentredMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* owner)
        : QMessageBox(icon, title, text, buttons, owner)
        , owner_(owner)
    {
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // Only a show the program asks for resizes and recentres the box, so a spontaneous show
        // from the window system does not move it. The title room must be set before the base
        // class sizes the box from its layout.
        if (!event->spontaneous())
            keepTitleWhole();
        QMessageBox::showEvent(event);
        // Centring waits until after the base showEvent, when the box's size is final.
        if (!event->spontaneous())
            centreOn(this, owner_);
    }

private:
    // A short message makes a narrow box, and the window's title bar then cuts its title
    // ("系…"): the box is made at least as wide as the title in a title bar's bold font with
    // room beside it for the window's icon and buttons. The box sizes itself from its
    // layout's least width when it is shown.
    void keepTitleWhole() { keepTitleRoom(this, titleRoom_); }

    QWidget* owner_;
    // Null until the first show. keepTitleRoom creates the spacer once and only resizes it on
    // later calls.
    QSpacerItem* titleRoom_ = nullptr;
};

} // namespace

void centreOn(QWidget* window, QWidget* owner)
{
    QRect area;
    // Without an owner, the primary screen supplies both the centring area and the bounds.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (screen)
        area = screen->availableGeometry();
    // There is nothing to centre on, for example with no screen at all, so the window stays where
    // it is.
    if (area.isEmpty())
        return;
    QRect r(QPoint(0, 0), window->size());
    r.moveCenter(area.center());
    if (screen) {
        const QRect avail = screen->availableGeometry();
        // The upper bound is never below the lower one, so a window wider than the screen is
        // pinned to its left edge. With a work area from x 0 to 1919, a 400-pixel box centred on x
        // 1850 starts near 1650 and is pulled back to 1519.
        r.moveLeft(qBound(avail.left(), r.left(), qMax(avail.left(), avail.right() - r.width())));
        r.moveTop(qBound(avail.top(), r.top(), qMax(avail.top(), avail.bottom() - r.height())));
    }
    window->move(r.topLeft());
}

UiServices& ui()
{
    return *installed();
}

void installUiServices(std::unique_ptr<UiServices> services)
{
    installed() = std::move(services);
}

void showInfo(const QString& text, QWidget* parent)
{
    ui().information(text, QStringLiteral("系统提示"), parent);
}

void showInfo(const QString& text, const QString& title, QWidget* parent)
{
    ui().information(text, title, parent);
}

bool askYesNo(const QString& text, QWidget* parent)
{
    return ui().question(text, UiServices::Buttons::YesNo, QStringLiteral("信息提醒"), parent) ==
           UiServices::Answer::Yes;
}

bool askYesNo(const QString& text, const QString& title, QWidget* parent)
{
    return ui().question(text, UiServices::Buttons::YesNo, title, parent) == UiServices::Answer::Yes;
}

UiServices::Answer askYesNoCancel(const QString& text, QWidget* parent)
{
    return ui().question(text, UiServices::Buttons::YesNoCancel, QStringLiteral("信息提醒"), parent);
}

bool askBeforeReplacing(const QString& text, QWidget* parent)
{
    return askBeforeReplacing(text, QStringLiteral("信息提醒"), parent);
}

bool askBeforeReplacing(const QString& text, const QString& title, QWidget* parent)
{
    return ui().question(text, UiServices::Buttons::YesNoDefaultNo, title, parent) == UiServices::Answer::Yes;
}

int execModal(QDialog* dialog)
{
    return ui().execDialog(dialog);
}

void showNotice(const QString& text)
{
    ui().notice(text);
}

bool openExternal(const QUrl& url)
{
    return ui().openUrl(url);
}

// By default the print simply goes ahead. An override can return false to stop it.
bool UiServices::printWithoutDialog(QPrinter&, QWidget*)
{
    return true;
}

bool UiServices::hasPrinter()
{
    // True as soon as the system lists at least one printer name.
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool UiServices::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

// ---------------------------------------------------------------------------

void QtUiServices::information(const QString& text, const QString& title, QWidget* parent)
{
    CentredMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, activeParent(parent));
    // The OK button's caption is replaced with the program's own wording.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

UiServices::Answer QtUiServices::question(const QString& text, Buttons buttons, const QString& title,
                                          QWidget* parent)
{
    // The program's questions carry the information icon, like its messages.
    CentredMessageBox box(QMessageBox::Information, title, text, QMessageBox::NoButton, activeParent(parent));
    // Custom buttons with roles are used, so that answers are recognised by the button pointers
    // and not by standard button codes.
    QPushButton* yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
    QPushButton* cancel = nullptr;
    if (buttons == Buttons::YesNoCancel) {
        cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        // Escape answers Cancel when the question offers it, and No otherwise.
        box.setEscapeButton(cancel);
    } else {
        box.setEscapeButton(no);
    }
    // Only YesNoDefaultNo makes No the default. Both other sets let Enter answer Yes.
    box.setDefaultButton(buttons == Buttons::YesNoDefaultNo ? no : yes);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (box.clickedButton() == no)
        return Answer::No;
    // A close that records none of the buttons counts as Cancel with three buttons, and as No with
    // two.
    return buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
}

QString QtUiServices::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter)
{
    return QFileDialog::getOpenFileName(activeParent(parent), caption, dir, filter);
}

QString QtUiServices::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter, const QString& defaultSuffix)
{
    QFileDialog dlg(activeParent(parent), caption, dir, filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // Qt appends the suffix to a typed name that has none.
    dlg.setDefaultSuffix(defaultSuffix);
    // Returns an empty path on cancel or when nothing is selected, which matches the interface's
    // empty result for a cancelled dialog.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

QString QtUiServices::existingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    return QFileDialog::getExistingDirectory(activeParent(parent), caption, dir);
}

bool QtUiServices::printDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dlg(&printer, activeParent(parent));
    return dlg.exec() == QDialog::Accepted;
}

int QtUiServices::execDialog(QDialog* dialog)
{
    return dialog->exec();
}

void QtUiServices::notice(const QString& text)
{
    // Returns at once; the notice then animates on its own timers.
    TF_Tips::showTip(text);
}

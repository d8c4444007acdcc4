#include "ui/widgets/uiservices.h"

#include "ui/widgets/tips.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>

namespace {

std::unique_ptr<UiServices>& installed()
{
    static std::unique_ptr<UiServices> services = std::make_unique<QtUiServices>();
    return services;
}

QWidget* activeParent(QWidget* parent)
{
    return parent ? parent : QApplication::activeWindow();
}

} // namespace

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

bool UiServices::printWithoutDialog(QPrinter&, QWidget*)
{
    return true;
}

bool UiServices::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

// ---------------------------------------------------------------------------

void QtUiServices::information(const QString& text, const QString& title, QWidget* parent)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, activeParent(parent));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

UiServices::Answer QtUiServices::question(const QString& text, Buttons buttons, const QString& title,
                                          QWidget* parent)
{
    // The program's questions carry the information icon, like its messages.
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::NoButton, activeParent(parent));
    QPushButton* yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
    QPushButton* cancel = nullptr;
    if (buttons == Buttons::YesNoCancel) {
        cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
    } else {
        box.setEscapeButton(no);
    }
    box.setDefaultButton(yes);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (box.clickedButton() == no)
        return Answer::No;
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
    dlg.setDefaultSuffix(defaultSuffix);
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
    TF_Tips::showTip(text);
}

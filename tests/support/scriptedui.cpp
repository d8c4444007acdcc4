#include "scriptedui.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QUrl>

namespace {

// Qt's own print dialog on the printer, accepted as soon as it shows (rejected when it
// never shows, so that a test cannot hang on it).
bool acceptQtPrintDialog(QPrinter& printer, QWidget* parent)
{
    QTimer poll;
    int waited = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QPrintDialog*>(w); dialog && dialog->isVisible()) {
                poll.stop();
                dialog->accept();
                if (dialog->isVisible())   // the dialog refused its fields
                    dialog->reject();
                return;
            }
        }
        if (++waited > 200) {
            poll.stop();
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                modal->reject();
        }
    });
    poll.start(10);
    return QtUiServices().printDialog(printer, parent);
}

} // namespace

QStringList ScriptedUi::texts(const QString& kind) const
{
    QStringList out;
    for (const Shown& s : shown_) {
        if (kind.isEmpty() || s.kind == kind)
            out << s.text;
    }
    return out;
}

QString ScriptedUi::lastText(const QString& kind) const
{
    const QStringList all = texts(kind);
    return all.isEmpty() ? QString() : all.last();
}

std::optional<UiServices::Buttons> ScriptedUi::questionButtons(const QString& text) const
{
    for (auto it = asked_.crbegin(); it != asked_.crend(); ++it) {
        if (it->first == text)
            return it->second;
    }
    return std::nullopt;
}

void ScriptedUi::information(const QString& text, const QString& title, QWidget*)
{
    shown_.append({QStringLiteral("info"), title, text});
}

UiServices::Answer ScriptedUi::question(const QString& text, Buttons buttons, const QString& title, QWidget*)
{
    shown_.append({QStringLiteral("question"), title, text});
    asked_.append({text, buttons});
    lastButtons_ = buttons;
    if (answers_.empty()) {
        ++unexpected_;
        return buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
    }
    const Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

QString ScriptedUi::nextFile(const QString& kind, const QString& caption)
{
    shown_.append({kind, caption, QString()});
    if (files_.empty()) {
        ++unexpected_;
        return {};
    }
    const QString f = files_.front();
    files_.pop_front();
    shown_.last().text = f;
    return f;
}

QString ScriptedUi::openFileName(QWidget*, const QString& caption, const QString&, const QString&)
{
    return nextFile(QStringLiteral("open"), caption);
}

QString ScriptedUi::saveFileName(QWidget*, const QString& caption, const QString&, const QString&, const QString&)
{
    return nextFile(QStringLiteral("save"), caption);
}

QString ScriptedUi::existingDirectory(QWidget*, const QString& caption, const QString&)
{
    return nextFile(QStringLiteral("dir"), caption);
}

bool ScriptedUi::printDialog(QPrinter& printer, QWidget* parent)
{
    shown_.append({QStringLiteral("print"), QString(), printer.outputFileName()});
    if (prints_.empty()) {
        ++unexpected_;
        return false;
    }
    const bool ok = prints_.front();
    prints_.pop_front();
    if (ok && (!printFile_.isEmpty() || printer.outputFileName().isEmpty())) {
        QString file = printFile_;
        if (file.isEmpty()) {
            if (!scratch_)
                scratch_ = std::make_unique<QTemporaryDir>();
            file = scratch_->filePath(QStringLiteral("print.pdf"));
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }
    if (ok && qtPrintDialog_)
        return acceptQtPrintDialog(printer, parent);
    return ok;
}

int ScriptedUi::execDialog(QDialog* dialog)
{
    shown_.append({QStringLiteral("dialog"), dialog->windowTitle(), dialog->objectName()});
    if (dialogs_.empty()) {
        ++unexpected_;
        return QDialog::Rejected;
    }
    DialogHandler handler = std::move(dialogs_.front());
    dialogs_.pop_front();
    dialog->setResult(0);
    dialog->show();
    QApplication::processEvents();
    const int result = handler(dialog);
    dialog->hide();
    return result;
}

void ScriptedUi::notice(const QString& text)
{
    shown_.append({QStringLiteral("notice"), QStringLiteral("系统提示"), text});
}

bool ScriptedUi::printWithoutDialog(QPrinter&, QWidget*)
{
    shown_.append({QStringLiteral("print-direct"), QString(), QString()});
    return false;
}

bool ScriptedUi::openUrl(const QUrl& url)
{
    shown_.append({QStringLiteral("url"), QString(), url.toString()});
    return true;
}

ScriptedUiScope::ScriptedUiScope()
{
    auto owned = std::make_unique<ScriptedUi>();
    ui_ = owned.get();
    installUiServices(std::move(owned));
}

ScriptedUiScope::~ScriptedUiScope()
{
    installUiServices(std::make_unique<QtUiServices>());
}

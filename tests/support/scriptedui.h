#pragma once

#include "ui/widgets/uiservices.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <optional>

// UI services for tests: records every message, question, file dialog and notice,
// answers questions and file dialogs from queues, and runs a handler for every
// modal dialog instead of blocking in exec(). Installed by ScriptedUiScope.
class ScriptedUi : public UiServices {
public:
    struct Shown {
        QString kind;     // "info", "question", "open", "save", "dir", "print", "print-direct", "dialog", "notice", "url"
        // (a "print" records as its text the file the printer was set to print to, '' none)
        QString title;
        QString text;
    };
    using DialogHandler = std::function<int(QDialog*)>;

    // Answers for the next questions, in order; with none queued a question is answered No
    // (Cancel for Yes/No/Cancel) and counted in unexpected().
    void answer(Answer a) { answers_.push_back(a); }
    void answerYes() { answer(Answer::Yes); }
    void answerNo() { answer(Answer::No); }
    void answerCancel() { answer(Answer::Cancel); }
    // File names for the next file dialogs; an empty name is a cancel.
    void chooseFile(const QString& path) { files_.push_back(path); }
    void choosePrint(bool ok) { prints_.push_back(ok); }
    // Whether the system has a printer (hasPrinter): tests run with one unless they say not.
    void setPrinterInstalled(bool installed) { printer_ = installed; }
    // The PDF file an accepted print dialog prints to, so that a test's print completes on
    // no paper: this file when set, else the file the printer names, else a scratch file. A
    // file that cannot be written makes the print fail as a refusing printer does.
    void setPrintFile(const QString& path) { printFile_ = path; }
    // Accepted prints go through Qt's own print dialog (QtUiServices::printDialog), set to
    // print to the print file (above) and accepted once it shows: what the dialog does to
    // the printer's page stays done.
    void useQtPrintDialog(bool on) { qtPrintDialog_ = on; }
    // Handlers for the next modal dialogs, in order. The handler gets the dialog
    // (already shown, so its setup has run) and returns the result code; the dialog
    // is hidden afterwards. With no handler queued the dialog is rejected and counted in unexpected().
    void onDialog(DialogHandler handler) { dialogs_.push_back(std::move(handler)); }

    const QList<Shown>& shown() const { return shown_; }
    QStringList texts(const QString& kind = {}) const;
    QString lastText(const QString& kind = {}) const;
    int unexpected() const { return unexpected_; }
    // The buttons of the last question (whether No was its default).
    Buttons lastQuestionButtons() const { return lastButtons_; }
    // The buttons of the last question asked with this text; nullopt when it was not asked
    // since the last clearShown().
    std::optional<Buttons> questionButtons(const QString& text) const;
    // The question of this text was asked, with No as its default button (a question before
    // data is deleted, overwritten or replaced).
    bool askedWithNoDefault(const QString& text) const { return questionButtons(text) == Buttons::YesNoDefaultNo; }
    void clearShown()
    {
        shown_.clear();
        asked_.clear();
    }

    void information(const QString& text, const QString& title, QWidget* parent) override;
    Answer question(const QString& text, Buttons buttons, const QString& title, QWidget* parent) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         const QString& defaultSuffix) override;
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) override;
    bool printDialog(QPrinter& printer, QWidget* parent) override;
    // Records a print without dialog (kind "print-direct") and prints nothing.
    bool printWithoutDialog(QPrinter& printer, QWidget* parent) override;
    bool hasPrinter() override { return printer_; }
    int execDialog(QDialog* dialog) override;
    void notice(const QString& text) override;
    // Records the address (kind "url") and answers that it opened, without starting anything.
    bool openUrl(const QUrl& url) override;

private:
    QString nextFile(const QString& kind, const QString& caption);

    std::deque<Answer> answers_;
    std::deque<QString> files_;
    std::deque<bool> prints_;
    bool printer_ = true;
    QString printFile_;
    bool qtPrintDialog_ = false;
    std::unique_ptr<QTemporaryDir> scratch_;
    std::deque<DialogHandler> dialogs_;
    QList<Shown> shown_;
    QList<QPair<QString, Buttons>> asked_;   // each question's text and buttons
    int unexpected_ = 0;
    Buttons lastButtons_ = Buttons::YesNo;
};

// Installs a fresh ScriptedUi for the scope's lifetime and puts the Qt one back afterwards.
class ScriptedUiScope {
public:
    ScriptedUiScope();
    ~ScriptedUiScope();
    ScriptedUi& operator*() { return *ui_; }
    ScriptedUi* operator->() { return ui_; }

private:
    ScriptedUi* ui_;
};

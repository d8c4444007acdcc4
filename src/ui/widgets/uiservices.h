#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QDialog;
class QPrinter;
class QUrl;
class QWidget;

// Every message box, question, file dialog, print dialog, modal dialog and slide-in
// notice of the program goes through this one interface. The program installs the
// Qt implementation; tests install a scripted one that records what was shown and
// answers as the test says.
class UiServices {
public:
    enum class Answer { Yes, No, Cancel };
    // YesNoDefaultNo: Yes/No with No as the default button, for a question before data is
    // replaced, which a stray Enter must not answer.
    enum class Buttons { YesNo, YesNoCancel, YesNoDefaultNo };

    virtual ~UiServices() = default;

    // An information message (title "系统提示" unless the caller names another).
    virtual void information(const QString& text, const QString& title, QWidget* parent) = 0;
    // A question with Yes/No or Yes/No/Cancel (title "信息提醒" unless named).
    virtual Answer question(const QString& text, Buttons buttons, const QString& title, QWidget* parent) = 0;
    // File dialogs; an empty result means cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                 const QString& defaultSuffix) = 0;
    virtual QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) = 0;
    // The print dialog; false means cancelled.
    virtual bool printDialog(QPrinter& printer, QWidget* parent) = 0;
    // A print sent to the default printer without the print dialog: true to go on and print.
    // The program prints; tests record it and print nothing.
    virtual bool printWithoutDialog(QPrinter& printer, QWidget* parent);
    // Whether the system has a printer installed (the program asks the system; tests say).
    virtual bool hasPrinter();
    // Shows a dialog modally and returns its result code.
    virtual int execDialog(QDialog* dialog) = 0;
    // The slide-in notice at the bottom right of the screen; never takes the focus.
    virtual void notice(const QString& text) = 0;
    // Opens a file or page in the desktop's own program for it (the help page in a
    // browser); false when none could be started.
    virtual bool openUrl(const QUrl& url);
};

// The installed services. Installing takes ownership; the program installs QtUiServices.
UiServices& ui();
void installUiServices(std::unique_ptr<UiServices> services);

// Short forms with the program's standard titles.
void showInfo(const QString& text, QWidget* parent = nullptr);                  // "系统提示"
void showInfo(const QString& text, const QString& title, QWidget* parent);
bool askYesNo(const QString& text, QWidget* parent = nullptr);                   // "信息提醒", true on Yes
bool askYesNo(const QString& text, const QString& title, QWidget* parent);
UiServices::Answer askYesNoCancel(const QString& text, QWidget* parent = nullptr); // "信息提醒"
// The question before data is deleted, overwritten or replaced (a document, goods, a partner,
// a list cleared, a year closed, the database restored): No is its default button, so a
// stray Enter answers No. A question that only offers something harmless keeps askYesNo.
bool askBeforeReplacing(const QString& text, QWidget* parent = nullptr);         // "信息提醒", No the default
bool askBeforeReplacing(const QString& text, const QString& title, QWidget* parent);
int execModal(QDialog* dialog);
void showNotice(const QString& text);
bool openExternal(const QUrl& url);

// Moves a window so that it stands centred on its owner's window (on the screen without
// an owner), inside the screen's work area. Message boxes use it.
void centreOn(QWidget* window, QWidget* owner);

// The implementation on Qt's own dialogs.
class QtUiServices : public UiServices {
public:
    void information(const QString& text, const QString& title, QWidget* parent) override;
    Answer question(const QString& text, Buttons buttons, const QString& title, QWidget* parent) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         const QString& defaultSuffix) override;
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) override;
    bool printDialog(QPrinter& printer, QWidget* parent) override;
    int execDialog(QDialog* dialog) override;
    void notice(const QString& text) override;
};

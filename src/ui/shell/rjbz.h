#pragma once

#include "ui/blocks/tfdialog.h"

#include <QUrl>

class QTabWidget;
class QTextBrowser;
class QToolButton;
class QWidget;

// The help window: the program's own help page readme.htm from the program folder,
// with the tip of the day and the about box. The support and feedback pages are
// sections of the same local page.
class TF_Rjbz : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Rjbz(QWidget* parent = nullptr);

    // The help page in the program folder, with an optional section ("#keys").
    static QUrl helpPageUrl(const QString& section = {});

    void btnHelpClick();
    void btnFeedClick();
    void btnJszcClick();
    void btnMrytClick();
    void btnAboutClick();
    void btnGuideClick();

    QToolButton* btn_Help;
    QToolButton* btn_Feed;
    QToolButton* btn_Jszc;
    QToolButton* btn_Mryt;
    QToolButton* btn_About;
    QToolButton* btn_Guide;
    QTabWidget* cxPage;
    QWidget* cxTab1;
    QWidget* cxTab2;
    QWidget* cxTab3;
    QTextBrowser* Web1;
    QTextBrowser* Web2;
    QTextBrowser* Web3;

protected:
    void formShow() override;

private:
    void navigate(QTextBrowser* web, const QString& section);
};

/*
 * A help window with three tabbed text browsers, all showing readme.htm from the program folder,
 * each at its own section. formShow shows only the first tab. The help and feedback buttons reveal
 * their tab and switch to it, and the support button tries the desktop's browser first. The tip,
 * about and guide buttons open other windows by name through WindowRegistry.
 */
#include "ui/shell/rjbz.h"

#include "logic/core/datamodule.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QToolButton* flatButton(const char* name, const QString& text, const QString& icon, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    // The icon path is built from the icon's name; for example "help-contents" becomes
    // ":/pictures/icons/help-contents.png".
    b->setIcon(QIcon(QStringLiteral(":/pictures/icons/") + icon + QStringLiteral(".png")));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumWidth(80);
    return b;
}

QWidget* browserTab(const char* tabName, const char* webName, QTextBrowser*& web, QWidget* parent)
{
    auto* tab = new QWidget(parent);
    tab->setObjectName(QLatin1String(tabName));
    // web is an out parameter, so the new browser is stored straight into the caller's member
    // pointer.
    web = new QTextBrowser(tab);
    web->setObjectName(QLatin1String(webName));
    web->setOpenLinks(true);
    // Clicked links load inside this browser rather than being handed to the desktop.
    web->setOpenExternalLinks(false);
    auto* l = new QVBoxLayout(tab);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(web);
    return tab;
}

} // namespace

TF_Rjbz::TF_Rjbz(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Rjbz"));
    setWindowTitle(QStringLiteral("软件帮助"));
    resize(941, 505);

    btn_Help = flatButton("btn_Help", QStringLiteral("软件帮助"), QStringLiteral("help-contents"), this);
    btn_Feed = flatButton("btn_Feed", QStringLiteral("客户反馈"), QStringLiteral("mail-message-new"), this);
    btn_Jszc = flatButton("btn_Jszc", QStringLiteral("技术支持"), QStringLiteral("help-browser"), this);
    btn_Mryt = flatButton("btn_Mryt", QStringLiteral("每日一贴"), QStringLiteral("dialog-information"), this);
    btn_About = flatButton("btn_About", QStringLiteral("关于软件"), QStringLiteral("help-about"), this);
    btn_Guide = flatButton("btn_Guide", QStringLiteral("使用向导"), QStringLiteral("applications-system"), this);
    // The guide button is built and connected but hidden, so only a direct call to btnGuideClick
    // opens TF_Guide.
    btn_Guide->hide();
    connect(btn_Help, &QToolButton::clicked, this, &TF_Rjbz::btnHelpClick);
    connect(btn_Feed, &QToolButton::clicked, this, &TF_Rjbz::btnFeedClick);
    connect(btn_Jszc, &QToolButton::clicked, this, &TF_Rjbz::btnJszcClick);
    connect(btn_Mryt, &QToolButton::clicked, this, &TF_Rjbz::btnMrytClick);
    connect(btn_About, &QToolButton::clicked, this, &TF_Rjbz::btnAboutClick);
    connect(btn_Guide, &QToolButton::clicked, this, &TF_Rjbz::btnGuideClick);

    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("RzPanel1"));
    top->setProperty("tfRole", QStringLiteral("bar"));
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(8, 4, 8, 4);
    for (QToolButton* b : {btn_Help, btn_Feed, btn_Jszc, btn_Mryt, btn_About, btn_Guide})
        topLayout->addWidget(b);
    topLayout->addStretch();

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxTab1 = browserTab("cxTab1", "Web1", Web1, cxPage);
    cxTab2 = browserTab("cxTab2", "Web2", Web2, cxPage);
    cxTab3 = browserTab("cxTab3", "Web3", Web3, cxPage);
    cxPage->addTab(cxTab1, QStringLiteral("在线帮助"));
    cxPage->addTab(cxTab2, QStringLiteral("软件帮助"));
    cxPage->addTab(cxTab3, QStringLiteral("客户反馈"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(top);
    root->addWidget(cxPage, 1);
}

QUrl TF_Rjbz::helpPageUrl(const QString& section)
{
    QUrl url = QUrl::fromLocalFile(QDir(F_DataModule->programDir()).filePath(QStringLiteral("readme.htm")));
    // An empty section adds no fragment, so the URL ends without "#".
    if (!section.isEmpty())
        url.setFragment(section);
    return url;
}

void TF_Rjbz::navigate(QTextBrowser* web, const QString& section)
{
    const QUrl url = helpPageUrl(section);
    // A missing file gets a notice page that shows the escaped path, and no navigation takes
    // place.
    if (!QFileInfo::exists(url.toLocalFile())) {
        web->setHtml(QStringLiteral("<h3>找不到帮助文件</h3><p>程序文件夹中没有帮助文件 readme.htm：") +
                     url.toLocalFile().toHtmlEscaped() + QStringLiteral("</p>"));
        return;
    }
    // Reload the page itself, then go to the section.
    web->setSource(QUrl());
    web->setSource(url);
}

void TF_Rjbz::formShow()
{
    cxPage->setCurrentWidget(cxTab1);
    // The other two tabs are hidden again each time the window is shown, so tabs revealed in an
    // earlier showing do not stay.
    cxPage->setTabVisible(cxPage->indexOf(cxTab2), false);
    cxPage->setTabVisible(cxPage->indexOf(cxTab3), false);
    navigate(Web1, QString());
}

void TF_Rjbz::btnHelpClick()
{
    cxPage->setTabVisible(cxPage->indexOf(cxTab2), true);
    cxPage->setCurrentWidget(cxTab2);
    // The 软件帮助 tab opens at the same "support" section that 技术支持 uses.
    navigate(Web2, QStringLiteral("support"));
}

void TF_Rjbz::btnFeedClick()
{
    cxPage->setTabVisible(cxPage->indexOf(cxTab3), true);
    cxPage->setCurrentWidget(cxTab3);
    navigate(Web3, QStringLiteral("feedback"));
}

void TF_Rjbz::btnJszcClick()
{
    // The support page opens in the desktop's browser; without one it shows here.
    if (!openExternal(helpPageUrl(QStringLiteral("support"))))
        btnHelpClick();
}

void TF_Rjbz::btnMrytClick()
{
    // Windows are opened by registry name, so this file needs no header of TF_Mryt, TF_About or
    // TF_Guide.
    WindowRegistry::instance().show(QStringLiteral("TF_Mryt"));
}

void TF_Rjbz::btnAboutClick()
{
    WindowRegistry::instance().show(QStringLiteral("TF_About"));
}

void TF_Rjbz::btnGuideClick()
{
    WindowRegistry::instance().show(QStringLiteral("TF_Guide"));
}

#include "ui/stock/stockentry.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/typingfilter.h"
#include "ui/masterdata/user2.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {
const QString HandlerWhere = QStringLiteral("where u_kc<>0 and u_name<>'' and u_name is not null");
}

QTabWidget* addStockDocumentTabs(QWidget* window, QWidget* entry, const QString& entryCaption, QWidget* query,
                                 const QString& queryCaption, const std::function<void()>& queryShown)
{
    auto* root = new QVBoxLayout(window);
    auto* tabs = new QTabWidget(window);
    tabs->setObjectName(QStringLiteral("cxPageControl1"));
    tabs->addTab(entry, entryCaption);
    tabs->addTab(query, queryCaption);
    root->addWidget(tabs);
    QObject::connect(tabs, &QTabWidget::currentChanged, window, [queryShown](int tab) {
        if (tab == 1)
            queryShown();
    });
    return tabs;
}

StockEntryControls makeStockEntryControls(const QString& title, QWidget* page)
{
    StockEntryControls c;
    c.title = new QLabel(title, page);
    c.title->setObjectName(QStringLiteral("lblTitle"));
    c.title->setAlignment(Qt::AlignCenter);
    QFont f = c.title->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    c.title->setFont(f);

    c.dateCg = new QDateEdit(page);
    c.dateCg->setObjectName(QStringLiteral("dateCg"));
    c.dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    c.dateCg->setCalendarPopup(true);

    c.gldjh = new QLabel(page);
    c.gldjh->setObjectName(QStringLiteral("gldjh"));
    c.gldjh->setStyleSheet(QStringLiteral("color:red; font-weight:bold;"));

    c.userLine = new QHBoxLayout;
    c.comUser = new QComboBox(page);
    c.comUser->setObjectName(QStringLiteral("comUser"));
    c.userLine->addWidget(c.comUser, 1);
    c.btnUser = new QToolButton(page);
    c.btnUser->setObjectName(QStringLiteral("btnUser"));
    c.btnUser->setText(QStringLiteral("..."));
    c.btnUser->setVisible(false);
    c.userLine->addWidget(c.btnUser);

    c.tnote = new QLineEdit(page);
    c.tnote->setObjectName(QStringLiteral("tnote"));
    c.tnote->setMaxLength(32);
    installTypingFilter(c.tnote);
    return c;
}

QAction* addNamedAction(QMenu* menu, const QString& caption, const QString& objectName)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(objectName);
    return a;
}

StockLineMenus makeStockLineMenus(QPushButton* btnPrin, QWidget* owner)
{
    StockLineMenus m;
    auto* prinMenu = new QMenu(btnPrin);
    m.prinW = addNamedAction(prinMenu, QStringLiteral("打印单据(&W)"), QStringLiteral("btnPrin_W"));
    m.prinX = addNamedAction(prinMenu, QStringLiteral("预览单据(&X)"), QStringLiteral("btnPrin_X"));
    btnPrin->setMenu(prinMenu);

    m.gridMenu = new QMenu(owner);
    m.rAdd = addNamedAction(m.gridMenu, QStringLiteral("增加商品(&W)"), QStringLiteral("btnRAdd"));
    m.rModi = addNamedAction(m.gridMenu, QStringLiteral("修改商品(&X)"), QStringLiteral("btnRModi"));
    m.rDel = addNamedAction(m.gridMenu, QStringLiteral("删除商品(&Y)"), QStringLiteral("btnRDel"));
    QMenu* rPrin = m.gridMenu->addMenu(QStringLiteral("打印单据(&Z)"));
    rPrin->setObjectName(QStringLiteral("btnRPrin"));
    m.rPrinY = addNamedAction(rPrin, QStringLiteral("打印单据(&Y)"), QStringLiteral("btnRPrin_Y"));
    m.rPrinZ = addNamedAction(rPrin, QStringLiteral("预览单据(&Z)"), QStringLiteral("btnRPrin_Z"));
    m.lineActions = {m.rModi, m.rDel, rPrin->menuAction()};
    return m;
}

void connectStockLineCommands(const StockLineMenus& m, QPushButton* add, QPushButton* modify, QPushButton* remove,
                              TFGrid* grid, const StockLineCommands& c)
{
    QObject::connect(add, &QPushButton::clicked, add, [f = c.add] { f(); });
    QObject::connect(m.rAdd, &QAction::triggered, add, [f = c.add] { f(); });
    QObject::connect(modify, &QPushButton::clicked, modify, [f = c.modify] { f(); });
    QObject::connect(m.rModi, &QAction::triggered, modify, [f = c.modify] { f(); });
    QObject::connect(grid, &TFGrid::rowDoubleClicked, modify, [f = c.modify] { f(); });
    QObject::connect(remove, &QPushButton::clicked, remove, [f = c.remove] { f(); });
    QObject::connect(m.rDel, &QAction::triggered, remove, [f = c.remove] { f(); });
    QObject::connect(m.prinW, &QAction::triggered, m.gridMenu, [f = c.print] { f(); });
    QObject::connect(m.rPrinY, &QAction::triggered, m.gridMenu, [f = c.print] { f(); });
    QObject::connect(m.prinX, &QAction::triggered, m.gridMenu, [f = c.preview] { f(); });
    QObject::connect(m.rPrinZ, &QAction::triggered, m.gridMenu, [f = c.preview] { f(); });
    QObject::connect(grid, &TFGrid::contextMenuRequested, m.gridMenu, [m, has = c.hasLines](const QPoint& p) {
        const bool on = has();
        for (QAction* a : m.lineActions)
            a->setEnabled(on);
        m.gridMenu->popup(p);
    });
}

void fillStockHandlerCombo(Database& db, QComboBox* combo)
{
    fillCxComboBoxKeyedWhere(db, combo, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                             QStringLiteral("id"), HandlerWhere, {}, AddHandlerItem);
    combo->setCurrentIndex(combo->count() > 1 ? 0 : -1);
}

void openStockHandlerPicker(QComboBox* combo, int index, const QString& tag)
{
    if (index < 0 || getCxComboBoxKey(combo, index) != QLatin1String("-1"))
        return;
    {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(-1);
    }
    HandoffCaller = tag;
    WindowRegistry::instance().show(QStringLiteral("TF_User2"));
    HandoffCaller.clear();
}

void fillAllWarehousesCombo(Database& db, QComboBox* combo)
{
    fillCxComboBoxKeyed(db, combo, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                        QStringLiteral("id"), QStringLiteral("所有仓库"));
    combo->setCurrentIndex(0);
}

void fillAllStockHandlersCombo(Database& db, QComboBox* combo)
{
    fillCxComboBoxKeyedWhereFirst(db, combo, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                  QStringLiteral("u_sn"), QStringLiteral("id"), HandlerWhere, {},
                                  QStringLiteral("所有经办人"));
    combo->setCurrentIndex(0);
}

void closeSharedQueries(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (F_DataModule->hasQuery(QString::fromLatin1(name)))
            F_DataModule->query(QString::fromLatin1(name)).close();
}

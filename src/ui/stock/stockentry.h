#pragma once

// The pieces the stock documents' entry tabs share (the transfer, the loss and overflow
// reports): the big title, the date box, the number label, the handler combo with its
// picker button, the note box, the print button's menu and the line grid's right-click
// menu, the handler picker behind the combo's last item, the advanced queries' combos and
// the closing of the windows' shared queries.
//
//     StockEntryControls c = makeStockEntryControls("库存调拨单", page);
//     form->addWidget(c.dateCg, 0, 5);  form->addLayout(c.userLine, 1, 1);
//     StockLineMenus m = makeStockLineMenus(btnPrin, this);
//     connectStockLineCommands(m, btnAdd, btnModi, btnDel, grid, {[this] { add(); }, ...});

#include "logic/core/database.h"

#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

class QAction;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TFGrid;

// The window's tabs "cxPageControl1" filling it: the entry page first, the query page
// second; `queryShown` runs each time the query tab comes to the front.
QTabWidget* addStockDocumentTabs(QWidget* window, QWidget* entry, const QString& entryCaption, QWidget* query,
                                 const QString& queryCaption, const std::function<void()>& queryShown);

struct StockEntryControls {
    QLabel* title = nullptr;        // centred, large and bold
    QDateEdit* dateCg = nullptr;    // "yyyy-MM-dd" with its calendar
    QLabel* gldjh = nullptr;        // the number, red and bold
    QComboBox* comUser = nullptr;   // the handlers, "新增经办人....." last
    QToolButton* btnUser = nullptr; // hidden "..." beside it
    QHBoxLayout* userLine = nullptr;// comUser and btnUser
    QLineEdit* tnote = nullptr;     // 32 characters, typing filter
};
StockEntryControls makeStockEntryControls(const QString& title, QWidget* page);

struct StockLineMenus {
    QAction* prinW = nullptr;       // the print button's "打印单据(&W)"
    QAction* prinX = nullptr;       // and "预览单据(&X)"
    QMenu* gridMenu = nullptr;
    QAction* rAdd = nullptr;        // "增加商品(&W)"
    QAction* rModi = nullptr;       // "修改商品(&X)"
    QAction* rDel = nullptr;        // "删除商品(&Y)"
    QAction* rPrinY = nullptr;      // "打印单据(&Z)" > "打印单据(&Y)"
    QAction* rPrinZ = nullptr;      //                "预览单据(&Z)"
    QList<QAction*> lineActions;    // modify, delete and the print sub-menu
};
StockLineMenus makeStockLineMenus(QPushButton* btnPrin, QWidget* owner);

// What the line buttons, the menus and a double click on a line run.
struct StockLineCommands {
    std::function<void()> add;
    std::function<void()> modify;
    std::function<void()> remove;
    std::function<void()> print;
    std::function<void()> preview;
    std::function<bool()> hasLines;   // the grid menu's line actions are on only then
};
// Connects the add, modify and delete buttons, both menus, the grid's double click and
// its right-click menu to the commands.
void connectStockLineCommands(const StockLineMenus& m, QPushButton* add, QPushButton* modify, QPushButton* remove,
                              TFGrid* grid, const StockLineCommands& c);

QAction* addNamedAction(QMenu* menu, const QString& caption, const QString& objectName);

// The stock handlers (u_kc set, with a name) with "新增经办人....." last, the first selected.
void fillStockHandlerCombo(Database& db, QComboBox* combo);
// The combo's last item opens the handler picker for the window's tag ("kcdb", "bsby").
void openStockHandlerPicker(QComboBox* combo, int index, const QString& tag);
// The advanced queries' combos: "所有仓库" and every warehouse, "所有经办人" and the stock
// handlers, each on its first item.
void fillAllWarehousesCombo(Database& db, QComboBox* combo);
void fillAllStockHandlersCombo(Database& db, QComboBox* combo);

// Closes the data module's queries of those names that exist.
void closeSharedQueries(std::initializer_list<const char*> names);

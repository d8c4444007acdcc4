#pragma once

// TF_StockEntryWindow: what the stock documents' windows share (the transfer TF_Kcdb, the loss
// and overflow reports TF_Bsby). Two tabs: the entry of one document and the query of the
// saved ones ("单据表", "汇总表", "明细表", built by the window on a QueryPanel).
//
// The entry tab: the big title, the window's first form row (its own kind, warehouses, the
// date box dateCg and the number gldjh), the handler comUser with its picker button btnUser
// (its last item "新增经办人....." opens the handler picker), the note tnote, the line grid
// cxGrid1, the buttons (add, the window's own, modify, delete, print, "保存(F5)", "退出(Esc)")
// and both menus (the print button's and the grid's). Modify, delete and print show only
// while the document has lines. A change of the date renumbers the document and moves its
// lines. Closing with lines asks "当前单据还未保存，是否保存？".
//
// The window gives its StockEntrySpec and its kind's writes (number, lines, renumbering,
// deletion, the print); it keeps its own checks and posting, its query tab and its keys.
//
//     TF_Kcdb::TF_Kcdb(QWidget* parent) : TF_StockEntryWindow(transferEntrySpec(), parent)
//     {
//         buildTabs();   // buildEntry() and buildQuery() of the window
//     }

#include "logic/core/database.h"
#include "ui/blocks/tfdialog.h"
#include "ui/stock/stockpicker.h"
#include "ui/widgets/windowregistry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QAction;
class QBoxLayout;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class QueryPanel;
class TFGrid;
class TFReport;
struct GridColumn;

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
void closeSharedQueries(const QStringList& names);

// What tells one stock document window from another.
struct StockEntrySpec {
    QString className;              // "TF_Kcdb"
    QString caption;                // "库存调拨"
    QString entryCaption;           // the tabs: "库存调拨单"
    QString queryCaption;           // "库存调拨查询"
    QString linesQuery;             // "Q_Dbsp"
    QString quantityField;          // the lines' quantity: "db_sl"
    QString lineClass;              // "修改": the line dialog "TF_Kcdb_Modi"
    QString queryClass;             // "高级查询": the advanced query "TF_Kcdb_Cx"
    QString handlerTag;             // the handler picker's caller: "kcdb"
    // The line buttons' captions: modify, delete, print.
    QString modifyCaption = QStringLiteral("修改");
    QString deleteCaption = QStringLiteral("删除");
    QString printCaption = QStringLiteral("打印");
    // Closing with lines and "是": the window closes only once the save went through (the
    // report; its lines stay otherwise), or whether or not it did (the transfer).
    bool closeOnlySaved = false;
    QStringList closedQueries;      // closed with the window
};

// The advanced query of a stock document window: its rows on a form, then "确定(F5)" and
// "退出(Esc)"; "确定" sets HandoffPayKind "1", which the window reads, and closes.
class StockQueryDialog : public TFDialog {
    Q_OBJECT
public:
    void btnOKClick();

protected:
    StockQueryDialog(const QString& className, QWidget* parent);
    // A labelled combo on the form's row.
    QComboBox* addCombo(int row, QWidget* label, const QString& objectName);
    // The form, then the buttons.
    void addButtons();

    QGridLayout* form_;

private:
    QBoxLayout* root_;
};

// Registers a stock document window with its advanced query ("<window>_Cx") and its picker
// dialogs ("_Add", "_Sele", "_Modi").
template <class Window, class Query, class Picker, class Quantity, class Line>
void registerStockEntryWindows()
{
    const QString name = QString::fromLatin1(Window::staticMetaObject.className());
    WindowRegistry& r = WindowRegistry::instance();
    r.add(name, [] { return new Window; });
    r.add(name + QStringLiteral("_Cx"), [] { return new Query; });
    r.add(name + QStringLiteral("_Add"), [] { return new Picker; });
    r.add(name + QStringLiteral("_Sele"), [] { return new Quantity; });
    r.add(name + QStringLiteral("_Modi"), [] { return new Line; });
}

class TF_StockEntryWindow : public TFDialog, public StockDocument {
    Q_OBJECT
public:
    enum Tab { EntryTab = 0, QueryTab = 1 };
    enum View { Documents = 0, Summary = 1, Details = 2 };

    // StockDocument
    QString stockWarehouseKey() const override;
    QString documentNumber() const override { return number_; }
    qint64 currentLineId() const override;
    Money currentLineQuantity() const override;
    void updateCurrentLine(Money quantity, const QString& note) override;

    QTabWidget* tabs() const { return tabs_; }
    TFGrid* lineGrid() const { return grid_; }
    QueryPanel* queryPanel() const { return panel_; }
    int lineCount() const;

    // Set-up of a new document.
    virtual void FormActivate() = 0;
    void reloadLines();
    virtual void btnAddOldClick() = 0;
    // "修改": the line dialog on the current line.
    void btnModiClick();
    // "删除": the current line, after the question.
    void btnDelClick();
    // A new date: the document's number for that date, its lines moved under it.
    void dateCgCloseUp();
    // "保存(F5)"; true when the document was saved.
    virtual bool btnOKClick() = 0;
    // The print button's "打印单据(&W)" and "预览单据(&X)".
    void btnPrin_WClick();
    void btnPrin_XClick();

    // Query tab: the month so far in "单据表", searched.
    virtual void cxPageChange();
    // "高级查询": the advanced query; when confirmed, its filter and a search.
    void btn_DeleClick();
    // "查看单据": the saved document of the current view's row, previewed.
    void btn_ChaKanClick();

    // Closing: the unsaved document's question.
    void reject() override;

protected:
    explicit TF_StockEntryWindow(const StockEntrySpec& spec, QWidget* parent = nullptr);

    // The window's pages (buildEntry(), buildQuery()) in the tabs, the keys and the size.
    void buildTabs();
    virtual QWidget* buildEntry() = 0;
    virtual QWidget* buildQuery() = 0;
    // The entry page: the title, the window's first form row (`firstRow` lays it out in row 0
    // and sets comCk_, the warehouse the goods come from, and lockedWithLines_) above handler
    // and note, the grid with `columns` and the quantity's sum, and the buttons, the window's
    // own (`ownButtons` makes them) after "添加商品(F2)".
    QWidget* makeEntryPage(const QString& title, const std::function<void(QGridLayout* form, QWidget* page)>& firstRow,
                           const QList<GridColumn>& columns,
                           const std::function<QList<QPushButton*>(QWidget* page)>& ownButtons = {});
    void formShow() override { FormActivate(); }
    // The window's keys; Esc closes.
    virtual bool handleKey(QKeyEvent* event);
    // A label and its box on the first form row, at the column.
    void addFormField(QGridLayout* form, QWidget* page, int column, const QString& label, QWidget* field);
    QComboBox* addFormCombo(QGridLayout* form, QWidget* page, int column, const QString& label,
                            const QString& objectName);

    // Runs the window's set-up of a new document with its controls' signals ignored, then shows
    // the tab an opener asked for (HandoffCaller "yyfx": the query).
    void activate(const std::function<void()>& setUp);
    // The next number of the kind for today, and its lines.
    void startNumber();
    // The handler and warehouse lists of a new document, the default warehouse chosen.
    void fillEntryCombos(Database& db);
    // Shows modify, delete and print, and locks what the lines fix, or the other way round.
    void setLineButtons(bool visible);
    // The checks of a save after the lines: a handler, then the warehouse comCk_ (with the
    // kind's message). False after the refusal was shown.
    bool handlerAndWarehouseChosen(const QString& warehouseMessage);
    // The confirmed advanced query's filter for the query panel.
    virtual void takeQueryFilter(QDialog* query) = 0;
    // The preview of the saved document of the grid's current row.
    virtual void previewSaved(const TFGrid& grid) = 0;

    // --- The kind -----------------------------------------------------------------------
    virtual QString headerTable() const = 0;
    virtual QString numberPrefix() const = 0;
    virtual QString linesSql() const = 0;
    virtual void renumberLines(Database& db, const QString& from, const QString& to) = 0;
    virtual void updateLine(Database& db, qint64 id, Money quantity, const QString& note) = 0;
    virtual void deleteLine(Database& db, qint64 id) = 0;
    // Every line stored under the open number.
    virtual void deleteLines(Database& db) = 0;
    // The open document's print.
    virtual TFReport entryReport() = 0;
    // Whether the print button's commands run now.
    virtual bool mayPrint(bool preview) { return lineCount() > 0; }
    // Whether the grid menu's line commands are on.
    virtual bool gridLinesOn() { return lineCount() > 0; }

    const StockEntrySpec& entrySpec() const { return entry_; }

    QString number_;
    bool settingUp_ = false;
    QTabWidget* tabs_ = nullptr;
    QLabel* title_ = nullptr;
    QComboBox* comCk_ = nullptr;
    QWidget* lockedWithLines_ = nullptr;
    QDateEdit* dateCg_ = nullptr;
    QLabel* gldjh_ = nullptr;
    QComboBox* comUser_ = nullptr;
    QLineEdit* tnote_ = nullptr;
    QPushButton* btnModi_ = nullptr;
    QPushButton* btnDel_ = nullptr;
    QPushButton* btnPrin_ = nullptr;
    TFGrid* grid_ = nullptr;
    QueryPanel* panel_ = nullptr;

private:
    void comUserChanged(int index);

    StockEntrySpec entry_;
    QToolButton* btnUser_ = nullptr;
};

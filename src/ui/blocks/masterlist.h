#pragma once

// ui/blocks — window blocks shared by every subsystem: the dialog base, the list window,
// the goods class tree, keyed combo boxes and the typing filter. It may use logic/* and
// ui/widgets, never a subsystem's windows (those are reached through the window registry).

// TF_MasterList: the master-data list window (and its picker variant), configured by a spec.
//
// A list window is a modal dialog on a shared query of the data module: a toolbar, an
// optional quick-search line, a read-only grid with a footer, an optional advanced search
// dialog, a pop-up menu that repeats the buttons, a delete made of ordered steps, a list
// print of the rows shown and an Excel export. A window derives from TF_MasterList, fills a
// MasterListSpec in its constructor, calls build(spec), and overrides the few hooks it needs:
//
//     TF_Khgl::TF_Khgl(QWidget* parent) : TF_MasterList(parent) {
//         MasterListSpec s;
//         s.className = "TF_Khgl";  s.caption = "客户信息";
//         s.queryName = "Q_Khxx";   s.statement = "select * from jxc_khxx order by id";
//         s.columns = {GridColumn::text("kh_name", "客户名称"), GridColumn::amount("kh_lwje", "我方应收金额"), ...};
//         s.footer = {FooterCell::captionCount("kh_name", "合计：")};
//         s.quick.fields = {"kh_sn", "kh_name", "kh_jm", "kh_lxr", "kh_tele", "kh_address"};
//         s.quick.sanitize = true;                     // sanitizeText before searching
//         s.quick.label = "请输入客户的相关信息进行查询：";
//         s.advanced = {"TF_Khgl_Search", "客户查找",
//                       {{"tname", "客户名称：", 64, {"kh_name"}}, {"tlxr", "联系人：", 16, {"kh_lxr"}}, ...},
//                       GridFilter::Combine::And};
//         s.buttons = {ListButton::of(ListCommand::Add), ListButton::of(ListCommand::Modify, "修改", "btn_Modi"), ...};
//         s.menu = {MenuEntry::of(ListCommand::Add, "增加(&T)"), ..., MenuEntry::separator(), ...};
//         s.remove.order = {DeleteStep::Usage, DeleteStep::Seed, DeleteStep::Confirm};
//         s.remove.keyField = "kh_sn";  s.remove.usage = {{"jxc_lsxsd", "kh_sn", {}}, ...};
//         s.remove.usageMessage = "...";  s.remove.confirmText = "...";
//         s.remove.table = "jxc_khxx";  s.remove.keyColumn = "kh_sn";
//         s.print = {"khxx", "客户信息", "打印日期：", {GridColumn::text("kh_name", "客户名称"), ...}};
//         build(s);
//     }
//     void TF_Khgl::addRow() override { WindowRegistry::instance().show("TF_Khgl_Add"); }
//     void TF_Khgl::modifyRow(int row) override { ... }
//
// Showing the window runs beforeOpen, points the shared query at `statement` (when given)
// and opens it; hiding it closes the query. A dialog opened from the list does not re-run
// this, and the list keeps its search text and filter. Modify, delete, print, export and the
// pick do nothing on an empty grid. F2 runs the quick search (trigger Button), Esc closes.
//
// Picker variant: set `pick` (channel and value field); "确定" (ListCommand::Confirm) or a
// double click hands the current row's value back to the opener through
// handback::write(channel, tag) (core/handback.h) and closes. The tag is HandoffCaller
// unless the window overrides pickTag().

#include "logic/core/database.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/tfdialog.h"
#include "ui/widgets/uiservices.h"
#include "logic/core/usagecheck.h"
#include "ui/widgets/grid.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

enum class ListCommand { Add, Modify, Delete, Search, All, Print, Export, Import, Exit, Confirm, QuickSearch, Custom };

// A toolbar button. Default captions: 增加 修改 删除 查找 全部 打印 导出 导入 退出 确定 查询(F2);
// default object names: btnAdd btnModi btnDele btnSearch btnAll btnPrin btnExport btnImport
// btnExit btnOK btnQuery.
struct ListButton {
    ListCommand command = ListCommand::Custom;
    QString caption;
    QString objectName;
    std::function<void()> run; // Custom only

    static ListButton of(ListCommand command, const QString& caption = {}, const QString& objectName = {});
    static ListButton custom(const QString& caption, const QString& objectName, std::function<void()> run);
};

// A pop-up menu item; `checkable` items get their state from aboutToShowMenu().
struct MenuEntry {
    ListCommand command = ListCommand::Custom;
    QString caption;
    QString objectName;
    std::function<void()> run; // Custom only
    bool checkable = false;
    bool isSeparator = false;

    static MenuEntry of(ListCommand command, const QString& caption, const QString& objectName = {});
    static MenuEntry custom(const QString& caption, const QString& objectName, std::function<void()> run,
                            bool checkable = false);
    static MenuEntry separator();
};

// Memory: the grid's filter (which a shared query runs as bound SQL over all its rows);
// Database: the window points the query at a statement of its own.
enum class SearchWhere { Memory, Database };

struct QuickSearchSpec {
    enum class Trigger { Button, EveryChange }; // F2 and the button, or every change of the text
    QStringList fields;                // Memory: the fields OR-ed ("contains", case ignored)
    SearchWhere where = SearchWhere::Memory;
    Trigger trigger = Trigger::Button;
    bool sanitize = false;             // sanitizeText of the trimmed text first
    QString label;                     // the label before the box; empty: no search line
    QString boxName = QStringLiteral("tkey");
    // The button after the box (trigger Button); an empty caption: no button.
    QString buttonName = QStringLiteral("btnQuery");
    QString buttonCaption = QStringLiteral("查询(F2)");
    int maxLength = 0;
    int focusKey = 0;                  // a key that puts the focus into the box (Qt::Key_F6), 0 none
    // Database: the statement for the (normalised) text, '' included.
    std::function<QPair<QString, SqlParams>(const QString& text)> statement;
    // Memory: the filter for the (normalised) text, instead of "contains" over `fields`.
    std::function<GridFilter(const QString& text)> filter;

    bool enabled() const { return !label.isEmpty() || !fields.isEmpty() || statement || filter; }
};

struct SearchBoxSpec {
    QString objectName;
    QString label;
    int maxLength = 0;
    QStringList fields;                // Memory: the fields of this box's condition
};

struct AdvancedSearchSpec {
    QString className;                 // the dialog's object name ("TF_Khgl_Search")
    QString caption;
    QList<SearchBoxSpec> boxes;
    GridFilter::Combine combine = GridFilter::Combine::And;
    SearchWhere where = SearchWhere::Memory;
    bool sanitize = false;             // sanitizeText of each value
    bool keepText = false;             // the boxes keep their text between uses
    bool clearQuickBox = false;        // empty the quick box after a search (warehouses)
    // Database: the statement for the values, one per box in order.
    std::function<QPair<QString, SqlParams>(const QStringList& values)> statement;
    // The captions of the dialog's two buttons (btnOK, btnCancel).
    QString okCaption = QStringLiteral("确定(F5)");
    QString cancelCaption = QStringLiteral("取消(Esc)");
    // Memory: the filter for the values (one per box, not all empty), instead of the boxes' fields.
    std::function<GridFilter(const QStringList& values)> filter;

    bool enabled() const { return !boxes.isEmpty(); }
};

enum class DeleteStep { Usage, Seed, Check, Confirm };

struct DeleteUsage {
    QString table;
    QString column;
    QString valueField;                // the grid field whose value is looked for; default keyField
};

struct DeleteSpec {
    QList<DeleteStep> order;           // the steps in their order; empty: the window deletes nothing
    QString keyField;                  // the field of the current row that identifies it
    QList<DeleteUsage> usage;
    QString usageMessage;
    QString seedCode = QStringLiteral("100001");
    QString seedMessage;
    // The window's own check (step Check): the refusal text shown, or '' when the row may go.
    std::function<QString(Database&, const QString& key)> check;
    QString confirmText;
    // The delete: "delete from <table> where <keyColumn>=?" with the key, or `run` instead,
    // in one transaction. `run` returns a refusal found while deleting (shown; nothing is
    // deleted), or ''.
    QString table;
    QString keyColumn;
    std::function<QString(Database&, const QString& key)> run;
};

// The end of an add or modify dialog's save: the dialog is accepted when the store's result is
// `Done`, the refusal text is shown otherwise; nothing after a database error (nullopt), which
// was shown already.
template <class Result>
void acceptWhenDone(QDialog* dialog, const std::optional<Result>& result, QString (*text)(Result, bool))
{
    if (!result)
        return;
    if (*result != Result::Done) {
        showInfo(text(*result, false), dialog);
        return;
    }
    dialog->accept();
}

// A check or delete step of DeleteSpec from a store function whose result has `Done`, and the
// text of its refusal (the deleting wording): '' when done.
template <class Result>
std::function<QString(Database&, const QString&)> deleteStep(Result (*step)(Database&, const QString&),
                                                            QString (*text)(Result, bool))
{
    return [step, text](Database& db, const QString& key) {
        const Result r = step(db, key);
        return r == Result::Done ? QString() : text(r, true);
    };
}

struct PrintSpec {
    QString reportName;                // template base name in report/ (built-in layout otherwise)
    QString title;
    QString dateLabel;                 // "打印日期：" (followed by today's date)
    QList<GridColumn> columns;         // the printed columns; empty: the grid's visible ones
    bool clearFilterAfter = false;     // the employees' print clears the grid's filter afterwards

    bool enabled() const { return !title.isEmpty() || !reportName.isEmpty(); }
};

struct PickSpec {
    QString channel;                   // handback channel ("director", "unit", "price")
    QString valueField;                // the field handed back
    bool enabled() const { return !channel.isEmpty(); }
};

struct MasterListSpec {
    QString className;                 // object name of the window ("TF_Khgl")
    QString caption;
    QString queryName;                 // the shared query ("Q_Khxx")
    QString statement;                 // statement set at each showing; empty: open as it stands
    SqlParams params;
    std::function<void(Database&)> beforeOpen; // e.g. the suppliers' balance copy
    bool openOnShow = true;            // false: the window opens the query itself in shown()

    QList<GridColumn> columns;
    QList<GridBand> bands;
    QList<FooterCell> footer;
    bool fillWidth = false;
    bool multiSelect = false;
    QString hint;                      // the grid's hint text

    QuickSearchSpec quick;
    AdvancedSearchSpec advanced;
    QList<ListButton> buttons;
    QList<MenuEntry> menu;
    ListCommand doubleClick = ListCommand::Modify;
    DeleteSpec remove;
    PrintSpec print;
    PickSpec pick;
    QSize size = QSize(760, 480);
};

class TF_MasterList : public TFDialog {
    Q_OBJECT
public:
    explicit TF_MasterList(QWidget* parent = nullptr);

    const MasterListSpec& spec() const { return spec_; }
    TFGrid* grid() const { return grid_; }
    SharedQuery& query() const;
    QLineEdit* searchBox() const { return searchBox_; }
    QMenu* popupMenu() const { return menu_; }
    QPushButton* button(ListCommand command) const;

    // The commands (also what the buttons and menu items run).
    void run(ListCommand command);
    void runQuickSearch();
    void runAdvancedSearch();
    // Applies the advanced search's values (one per box); all empty: clears the quick box
    // and runs the quick search.
    void applyAdvancedSearch(const QStringList& values);
    void showAll();
    void deleteCurrent();
    void printList();
    void exportList();
    void pickCurrent();
    // Reopens the shared query on its statement and focuses the first row whose field holds
    // the value (after a dialog added or changed it). A database error is shown.
    void reopenAt(const QString& field, const QVariant& value);
    // Add and modify through the window's ListEntryDialog of that class: after a save the list
    // is read again on the added row (`codeField` holds the code the dialog gave it) or on the
    // modified row (the grid row's "id", handed to the dialog before it shows).
    void addThrough(const QString& className, const QString& codeField);
    void modifyThrough(const QString& className, int row);

    // The rows the print would receive.
    GridTable printTable() const;

protected:
    // Builds the window from the spec (call once, from the constructor).
    void build(const MasterListSpec& spec);
    // Where windows add their own widgets: above the grid and in the search line.
    QVBoxLayout* body() const { return body_; }
    QHBoxLayout* searchLine() const { return searchLine_; }
    // Where windows add their own widgets below the grid (a detail panel).
    QVBoxLayout* belowGrid() const { return belowGrid_; }

    virtual void addRow() {}
    virtual void modifyRow(int row) { Q_UNUSED(row); }
    virtual void importRows() {}
    // Runs after a delete has reopened the query.
    virtual void afterDelete() {}
    virtual void aboutToShowMenu() {}
    // Runs at each showing, after the query was opened.
    virtual void shown() {}
    // The tag a pick hands back under.
    virtual QString pickTag() const;
    // The value a pick hands back; default: the current row's pick field as the grid shows it.
    virtual QString pickValue() const;

    void formShow() override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void deleteRow(int row);

    MasterListSpec spec_;
    TFGrid* grid_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QHBoxLayout* searchLine_ = nullptr;
    QVBoxLayout* belowGrid_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QMenu* menu_ = nullptr;
    QHash<int, QPushButton*> buttons_;
    class ListSearchDialog* searchDialog_ = nullptr;
};

// The add or modify dialog of a list window: labelled boxes on a two-column form (form()),
// then its save button (as F5) and "退出(Esc)" (btnExit). One class serves both modes; the
// list shows it through addThrough or modifyThrough:
//
//     TF_Hyfl_Add::TF_Hyfl_Add(QWidget* parent) : MemberLevelDialog(Mode::Add, parent) {}
//     MemberLevelDialog::MemberLevelDialog(Mode mode, QWidget* parent)
//         : ListEntryDialog(mode, mode == Mode::Add ? "TF_Hyfl_Add" : "TF_Hyfl_Modi", ..., parent) {
//         tname_ = addLabelledBox(form(), 0, "级别名称：", "tname", 32, this);  ...
//         addButtons("保存(F5)", "btnSave", [this] { saveValue(); });
//     }
//     void MemberLevelDialog::formShow() {   // the row being modified, read again at each showing
//         setInput(mode() == Mode::Add ? defaults : levelOf(readRow("jxc_hyfl")));
//     }
//     // in the save: mode() == Mode::Add ? savedCode_ = add(...) : update(db, id(), ...)
class ListEntryDialog : public TFDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Modify };

    Mode mode() const { return mode_; }
    // Modify: the row to edit (its id), read when the dialog is shown.
    void setId(qint64 id) { id_ = id; }
    // Add: the code the last save gave the new row.
    QString savedCode() const { return savedCode_; }

protected:
    ListEntryDialog(Mode mode, const QString& className, const QString& caption, QWidget* parent);
    QGridLayout* form() const { return form_; }
    // After the boxes (which keeps them first in the tab order): the save button running `save`,
    // as F5 does, and "退出(Esc)".
    void addButtons(const QString& saveCaption, const QString& saveName, const std::function<void()>& save);
    qint64 id() const { return id_; }
    // Modify: the row of the table (a name from code) with id(); an empty map when it is gone or
    // after a database error, which was shown.
    QVariantMap readRow(const QString& table);

    QString savedCode_;

private:
    Mode mode_;
    qint64 id_ = 0;
    QVBoxLayout* root_ = nullptr;
    QGridLayout* form_ = nullptr;
};

// The advanced search dialog of a list (created by the list on first use).
class ListSearchDialog : public TFDialog {
    Q_OBJECT
public:
    ListSearchDialog(const AdvancedSearchSpec& spec, TF_MasterList* list);
    QLineEdit* box(int i) const { return boxes_.value(i); }

protected:
    void formShow() override;

private:
    void confirm();

    AdvancedSearchSpec spec_;
    TF_MasterList* list_;
    QList<QLineEdit*> boxes_;
};

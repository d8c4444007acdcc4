#pragma once

// QueryPanel: the query pattern of the document queries, the stock and till reports, the
// account ledgers and the statistics windows. A period with the date presets, a key box, the
// filters an advanced search leaves behind, and several views of one search (documents,
// summary, details, a chart), each a page with a main grid and an optional detail grid that
// follows the main grid's current row. Footer counts and sums are read by SQL over the whole
// statement, and again with every read of the rows (a search, a reload, a grid filter); only the
// view shown runs its statement (a view runs when it is shown, a detail when its master row
// changes). List prints (landscape where asked) and .xlsx exports are
// data of the view; a button with several prints or exports drops a menu.
//
// The panel is a widget, so a window can hold it alone (TF_QueryWindow below) or as one tab
// of a document window. A window describes it once:
//
//     QueryPanelSpec s;
//     s.keyLabel = "按供货商/单据号查询：";
//     QueryViewSpec docs = QueryViewSpec::named("单据表", "rDjb", "RzPanel_Djb"); // radio, page
//     docs.main.objectName = "cxGrid2";  docs.main.queryName = "Q_Jhd";
//     docs.main.columns = {GridColumn::text("j_sn", "单据号"), GridColumn::amountDoc("j_yfje", "应付金额"), ...};
//     docs.main.footer = {FooterCell::caption("j_sn", "单据合计："), FooterCell::count("j_jhrq"),
//                         FooterCell::sum("j_yfje", fmt::AmountDoc)};                  // by SQL
//     docs.main.statement = [](const QueryCriteria& c) {
//         SqlConditions w;
//         w.add("a.ghs_sn=b.ghs_sn").containsAny({"a.j_sn", "b.ghs_name"}, c.keyForms)
//          .period("a.j_jhrq", c.period).equalsIfSet("a.ck_sn", c.filter("ck_sn"));
//         return SqlStatement{"select a.*,b.ghs_name from jxc_jhd a,jxc_ghsxx b" + w.where() +
//                             " order by a.id desc", w.params()};
//     };
//     docs.main.menu = {{"整单退货(&Y)", "btnRZdth", [this] { btn_ZdthClick(); }}};   // off on an empty grid
//     docs.main.doubleClick = [this] { btn_ChaKanClick(); };
//     docs.main.style = [](const TFGrid& g, int row, const QString& field, int role) -> QVariant {
//         return field == "gtype" && role == Qt::ForegroundRole && g.value(row, "j_th").toInt() == 1
//                    ? QVariant(QColor(Qt::red)) : QVariant();
//     };
//     QueryGridSpec lines;                                // the lines of the current document
//     lines.objectName = "cxGrid3";  lines.queryName = "Q_Jhsp2";  lines.columns = {...};
//     lines.detail = [](const QueryCriteria&, const TFGrid& m, int row) {
//         return SqlStatement{"select ... where a.j_sn=? order by a.id", {m.value(row, "j_sn")}};
//     };
//     lines.labelName = "ghsname";
//     lines.label = [](const TFGrid& m, int row) { return m.value(row, "j_sn").toString() + "  " + ...; };
//     docs.detail = lines;
//     docs.prints = {QueryListPrint::list("打印单据清单(&Y)", "btnPopPrin1", "采购进货单据表", {...columns}),
//                    QueryListPrint::command("打印单据内容(&Z)", "btnPopPrin2", [this] { ... })};
//     docs.prints[0].summary = {{"应付金额合计：", "j_yfje", "元"}, {"实付金额合计：", "j_sfje", "元"}};
//     docs.printMenuName = "PopupMenu_Prin";
//     docs.exports = {{"采购单据表(&Y)", "btnExport1", "cxGrid2"}, {"单据的详细信息(&Z)", "btnExport2", "cxGrid3"}};
//     docs.exportMenuName = "PopupMenu_Export";
//     s.views = {docs, summary, details};                 // radio buttons choose the view
//     s.buttons = {QueryButton::custom("查看单据", "btn_ChaKan", [this] { btn_ChaKanClick(); }),
//                  QueryButton::print("打印", "btn_Prin"), QueryButton::exportList("导出", "btn_Export"),
//                  QueryButton::custom("退出", "btn_Exit", [this] { reject(); })};
//     panel->build(s);
//
// A page that is not a grid (the sales chart) gives makePage and run instead of a main grid:
//
//     QueryViewSpec chart = QueryViewSpec::named("日销售统计图", "rTjt", "RzPanel_Tjt");
//     chart.makePage = [this](QWidget* parent) { return chartView_ = new QChartView(parent); };
//     chart.run = [this](const QueryCriteria& c) { fillChart(c); };
//
// The window drives it: panel->setPeriod(defaultQueryRange()); panel->setKey(name);
// panel->setFilter("ck_sn", warehouse) (kept until changed; '' is off); panel->search();
// panel->setCurrentView(0) (shows it and searches); panel->openMain(0, statement) (the main
// grid on another statement, e.g. an opening list without key and filters). Enter in the key
// box, "查询(F2)" and every date preset search; the window's F2 calls search(). After the window
// changed what a view lists (its own save, deletion, return, or a dialog it opened),
// panel->reload() reads the view's rows again on the statement they last ran, and with them its
// footer, its detail and what the window's searched() handlers show.

#include "logic/core/datepresets.h"
#include "logic/core/querysql.h"
#include "ui/blocks/tfdialog.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/report.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTimeEdit;
class QToolButton;

// An item of a grid's right-click menu or of a button's menu.
struct QueryAction {
    QString caption;
    QString objectName;
    std::function<void()> run;
};

struct QueryGridSpec {
    QString objectName;               // "cxGrid2"
    QString queryName;                // the shared query the grid shows ("Q_Jhd")
    QList<GridColumn> columns;
    // Count and Sum cells are read by SQL over every row of the statement.
    QList<FooterCell> footer;
    QString hint;
    // The rows of a view's main grid, from the search (an empty statement: nothing is run).
    std::function<SqlStatement(const QueryCriteria&)> statement;
    // The rows of a detail grid, from the main grid's row (-1 when it has none).
    std::function<SqlStatement(const QueryCriteria&, const TFGrid& master, int row)> detail;
    // A detail grid's fixed caption above it ("单据的详细信息："), and its label, from the
    // main grid's row.
    QString caption;
    QString labelName;
    std::function<QString(const TFGrid& master, int row)> label;
    // Colours or fonts of single cells (an invalid QVariant for the default).
    std::function<QVariant(const TFGrid& grid, int row, const QString& field, int role)> style;
    // The right-click menu; every item is disabled while the grid is empty.
    QList<QueryAction> menu;
    QString menuName;
    std::function<void()> doubleClick;
};

// A closing line of a list print: caption, the sum of a field, suffix ("应付金额合计：" ... "元").
struct QueryPrintSum {
    QString caption;
    QString field;
    QString suffix;
};

// A list print of a grid's rows (or, with `run`, a command offered beside the list prints).
struct QueryListPrint {
    QString caption;                  // the menu item when the view has several prints
    QString objectName;
    QString title;                    // "采购进货单据表"
    QString reportName;               // template base name in report/ ('' built-in layout only)
    QString periodCaption = QStringLiteral("查询日期：");   // before the period's two bounds
    QString grid;                     // the grid printed; '' the view's main grid
    QList<GridColumn> columns;        // the printed columns; empty: the grid's shown ones
    QStringList rowSums;              // fields summed in a closing "合计" row
    bool countLine = false;           // a line with the row count
    QString countFormat = QStringLiteral("记录数：%1");
    QList<QueryPrintSum> summary;     // lines under the table
    // The lines under the title of the drawn list, left and right; {{name}} names a
    // variable (default: the subtitle, then periodCaption with the period and "打印日期："
    // with the date and time).
    QList<QPair<QString, QString>> headings;
    QList<GridBand> bands;            // captions over the printed columns
    // Every row of the query, whatever filter the grid shows (default: the rows shown).
    bool unfiltered = false;
    bool landscape = false;
    bool whenEmpty = false;           // prints an empty grid too
    bool numbered = false;            // a first column "序号" numbering the rows from 1
    QString subtitle;                 // a line under the title ("统计仓库：一号仓")
    // Further report variables, read when the print runs (ckName, goods data, ...).
    std::function<QVariantMap()> variables;
    std::function<void()> run;

    static QueryListPrint list(const QString& caption, const QString& objectName, const QString& title,
                               const QList<GridColumn>& columns = {});
    static QueryListPrint command(const QString& caption, const QString& objectName, std::function<void()> run);
};

// An .xlsx export of one grid.
struct QueryExport {
    QString caption;                  // the menu item when the view has several exports
    QString objectName;
    QString grid;                     // '' the view's main grid
};

struct QueryViewSpec {
    QString caption;                  // "单据表"
    QString radioName;                // "rDjb"
    QString panelName;                // "RzPanel_Djb"
    QueryGridSpec main;
    std::optional<QueryGridSpec> detail;
    QList<QueryListPrint> prints;
    QString printMenuName;            // "PopupMenu_Prin"
    QList<QueryExport> exports;
    QString exportMenuName;           // "PopupMenu_Export"
    // A page that is not a grid: made once, filled by `run` at each search of the view.
    std::function<QWidget*(QWidget* parent)> makePage;
    std::function<void(const QueryCriteria&)> run;
    // A makePage page made when the view is first shown (a chart the operator may never look
    // at), as the grid views' pages are, instead of when the panel is built.
    bool lazyPage = false;

    static QueryViewSpec named(const QString& caption, const QString& radioName, const QString& panelName);
};

enum class QueryCommand { Print, Export, Custom };

struct QueryButton {
    QueryCommand command = QueryCommand::Custom;
    QString caption;
    QString objectName;
    std::function<void()> run;

    // The current view's list print (its menu when it has several).
    static QueryButton print(const QString& caption, const QString& objectName);
    // The current view's export (its menu when it has several).
    static QueryButton exportList(const QString& caption, const QString& objectName);
    static QueryButton custom(const QString& caption, const QString& objectName, std::function<void()> run);
};

struct QueryPanelSpec {
    // Without a period the date boxes and the preset button are not shown (a page that
    // chooses its rows by controls of its own, e.g. month boxes); the presets cannot be reached.
    bool period = true;
    QString periodLabel = QStringLiteral("开单日期：");
    QString periodLabelName;          // the period label's object name (a window re-captions it)
    QString periodTo = QStringLiteral("至");
    // Time-of-day boxes ("HH:mm:ss", 00:00:00 and 23:59:59 at first) after each date box: the
    // period then runs from a moment to a moment (DateRange::hasTimes), compared inclusively
    // with the till's date-time texts; a preset sets the dates and keeps the times.
    bool timeBoxes = false;
    // The object names of the date boxes, the time boxes and the preset button (a window with
    // two panels names the second one's "tdate3", "tdate4", "ttime3", "ttime4", "btnMenu2").
    QStringList dateNames = {QStringLiteral("tdate1"), QStringLiteral("tdate2")};
    QStringList timeNames = {QStringLiteral("ttime1"), QStringLiteral("ttime2")};
    QString presetName = QStringLiteral("btnMenu");
    QString keyLabel;                 // '' no key box
    QString keyName = QStringLiteral("tchkKey");
    QString keyHint = QStringLiteral("回车键开始查询");
    int keyMaxLength = 0;
    // The forms of the typed key looked for (default searchKeyForms).
    std::function<QStringList(const QString& typed)> keyForms;
    // The search button also without a key box or controls.
    bool searchButton = false;
    QString searchName = QStringLiteral("btnSearch2");
    QString searchCaption = QStringLiteral("查询(F2)");
    // A small button right of the key box that opens a picker (none without `pick`).
    QString pickName;
    QString pickHint;
    std::function<void()> pick;
    // Runs before every search (Enter, "查询(F2)", a preset, a view chosen); a search
    // that it answers false does not run.
    std::function<bool()> beforeSearch;
    bool searchOnPreset = true;       // a date preset searches after setting the dates
    // The window's own controls after the period and the key box (the combos of a filter);
    // with them the search button stands even without a key box.
    std::function<void(QWidget* parent, QHBoxLayout* row)> controls;
    // A search with an empty key shows this text ("系统提示") and leaves the grids as they were.
    QString keyRequiredText;
    QList<QueryViewSpec> views;
    // With a label, the views are chosen in a combo of their captions (named viewComboName)
    // after the key box instead of by radio buttons.
    QString viewComboLabel;
    QString viewComboName;
    // With a name, the views are the pages of a tab widget of that name (the page of each
    // named after its panelName); choosing a page searches it.
    QString viewTabsName;
    QList<QueryButton> buttons;
    // A line of explanation under the bars ('' none).
    QString note;
    // With a caption, the views chosen by radio buttons stand in the one page of that caption
    // (named viewsPageName) of a tab widget named viewsTabsName (a window's inner page that
    // holds either display).
    QString viewsCaption;
    QString viewsPageName;
    QString viewsTabsName;
};

class QueryPanel : public QWidget {
    Q_OBJECT
public:
    explicit QueryPanel(QWidget* parent = nullptr);

    // Builds the controls (once).
    void build(const QueryPanelSpec& spec);
    const QueryPanelSpec& spec() const { return spec_; }

    // --- What is searched --------------------------------------------------------
    // The dates, and the times when the panel has time boxes.
    DateRange period() const;
    // Sets the dates, and the times when the range has them (a preset's range keeps the times).
    void setPeriod(const DateRange& range);
    void setPeriodLabel(const QString& text);
    QString key() const;
    void setKey(const QString& text);
    void setFilter(const QString& name, const QString& value);
    QString filter(const QString& name) const { return filters_.value(name); }
    void clearFilters() { filters_.clear(); }
    QueryCriteria criteria() const;

    // --- Views ---------------------------------------------------------------------
    int viewCount() const { return int(views_.size()); }
    int currentView() const { return current_; }
    // Shows the view; with `search` (as a person's choice does) runs its search.
    void setCurrentView(int view, bool search = true);
    TFGrid* mainGrid(int view = -1) const;
    TFGrid* detailGrid(int view = -1) const;
    // A grid of any view by object name, or nullptr.
    TFGrid* grid(const QString& objectName) const;
    QWidget* page(int view) const;
    QMenu* presetMenu() const { return presetMenu_; }
    QTabWidget* viewTabs() const { return tabs_; }
    // While set, a page chosen in the view tabs is shown without searching (a window that
    // searches on its own terms, e.g. only when it is not filling its controls).
    void setQuietTabs(bool on) { quietTabs_ = on; }

    // --- Commands ------------------------------------------------------------------
    // Runs the current view's search: its main grid (then its detail), or its page.
    void search();
    // Opens a view's main grid on the statement (then its detail), e.g. an opening list.
    void openMain(int view, const SqlStatement& statement);
    // Reads a view's main grid again on the statement it last ran (its filter and order kept),
    // the first row current, then its detail, and says searched(): what a window runs after it
    // changed the rows a view lists. Nothing when the view has not run yet.
    void reload(int view = -1);
    // Reloads the detail grid of the current view from its main grid's current row.
    void refreshDetail();
    void applyPreset(DatePreset preset);
    // A further entry of the preset menu: sets the period to the range and searches.
    void addPreset(const QString& caption, const QString& objectName, const std::function<DateRange()>& range);
    // The current view's print button: its one print, or its menu.
    void printList();
    // The current view's export button: its one export, or its menu.
    void exportList();
    // A list print of the current view by index, and an export of a grid.
    void runPrint(int index);
    bool exportGrid(const QString& objectName);
    // The rows a list print takes (every row of its grid), and the report it previews.
    GridTable printTable(const QueryListPrint& print) const;
    TFReport listReport(int index) const;

    // --- Grids beside the views ----------------------------------------------------
    // A grid made and opened the way the panel makes and opens its own (columns, footer
    // totals by SQL, the named shared query), for a window that shows further grids of
    // the current row outside the panel (the account ledgers' goods and payment tabs).
    TFGrid* makeSideGrid(const QueryGridSpec& spec, QWidget* parent) { return makeGrid(spec, parent); }
    void openSideGrid(TFGrid* /*grid*/, const QueryGridSpec& spec, const SqlStatement& statement)
    {
        openGrid(spec, statement);
    }

Q_SIGNALS:
    // A view's rows were (re)loaded: a search, an openMain or a reload.
    void searched(int view);

private:
    struct ViewParts {
        QWidget* page = nullptr;
        TFGrid* main = nullptr;
        TFGrid* detail = nullptr;
        QLabel* label = nullptr;
        QMenu* printMenu = nullptr;
        QMenu* exportMenu = nullptr;
        QAbstractButton* radio = nullptr;
        bool built = false;      // its grids made
        std::optional<SqlStatement> last;   // the statement the main grid last ran
    };

    void buildView(int index, const QueryViewSpec& view, QWidget* stack);
    void ensureView(int index) const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    TFGrid* makeGrid(const QueryGridSpec& spec, QWidget* parent);
    void openGrid(const QueryGridSpec& spec, const SqlStatement& statement);
    QMenu* actionMenu(const QString& name, const QList<QueryAction>& items);
    QWidget* commandButton(const QueryButton& b);
    const QueryGridSpec* gridSpec(const QString& objectName) const;

    QueryPanelSpec spec_;
    mutable QList<ViewParts> views_;
    int current_ = 0;
    bool loading_ = false;   // a main grid is being (re)loaded: its detail follows once, after
    QHash<QString, QString> filters_;
    QDateEdit* date1_ = nullptr;
    QDateEdit* date2_ = nullptr;
    QTimeEdit* time1_ = nullptr;
    QTimeEdit* time2_ = nullptr;
    QToolButton* presetButton_ = nullptr;
    QMenu* presetMenu_ = nullptr;
    QLineEdit* keyBox_ = nullptr;
    QButtonGroup* radios_ = nullptr;
    QLabel* periodLabel_ = nullptr;
    QComboBox* viewCombo_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    bool quietTabs_ = false;
};

// The built-in layout of a list print: title, "查询日期：" (periodCaption) date1 "至" date2 (the period's bounds
// with their times when the panel has time boxes), "打印日期：" with the date and time, the framed table with its closing "合计" row, the summary lines.
QString queryListLayout();

// A query window: a modal dialog holding one QueryPanel. F2 searches wherever the focus is,
// Esc closes.
class TF_QueryWindow : public TFDialog {
    Q_OBJECT
public:
    explicit TF_QueryWindow(QWidget* parent = nullptr);
    QueryPanel* panel() const { return panel_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QueryPanel* panel_ = nullptr;
};

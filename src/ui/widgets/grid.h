#pragma once

// ui/widgets — the program's own widgets and services: the grid,
// reports, the xlsx export, the money box, the UI services that tests script, the window
// registry, barcodes, the slide-in notice. Business-neutral: it may use logic/base only.

// TFGrid: the program's data grid on QTableView.
//
// A window binds it to a model whose columns are named fields (a SharedQuery of the
// data module, any QSqlQueryModel, or a model whose horizontal header gives field names),
// then describes what to show. Only the listed columns are shown, in the listed order;
// every other field (keys, short codes) stays hidden but can still be searched.
//
//     TFGrid* grid = new TFGrid(this);
//     grid->setObjectName("cxGrid");
//     grid->setColumns({GridColumn::text("kh_name", "客户名称"),
//                       GridColumn::amount("kh_lwje", "我方应收金额"),        // ￥,0.00;-￥,0.00
//                       GridColumn::check("kh_forbid", "禁用"),               // -1/0 bit, any non-zero ticked
//                       GridColumn::date("j_date", "单据日期")});
//     grid->setFooter({FooterCell::captionCount("kh_name", "合计："),          // "合计：" + shown rows
//                      FooterCell::sum("kh_lwje", fmt::Amount)});               // sum of the shown rows
//     grid->setBands({{"期初", {"qc_sl", "qc_je"}}});                           // optional two-level header
//     grid->setMultiSelect(true);                                              // default: one row
//     grid->setFillWidth(true);                                                // columns fill the width
//     grid->setModel(&F_DataModule->query("Q_Khxx"));
//
//     grid->setFilter(GridFilter::anyContains({"kh_sn", "kh_name", "kh_jm"}, text)); // quick search
//     grid->currentRow();  grid->value(row, "kh_sn");  grid->currentValue("kh_sn");
//     grid->shownTable();  // the rows as shown (filter and sort applied), for print and export
//
// Rows are always numbered as the model's (source) rows; the grid maps to and from the view.
//
// Columns: a column sizes to its caption and the texts of the first rows read, never narrower
// than a width its GridColumn gives, and the last shown column stretches when the grid grows
// (unless setFillWidth spreads the room over every column, the narrow ones first). When the
// columns do not fit, the texts longer than a long name give way, from the right, down to
// about a long name's width and, when every column then fits, down to their caption; codes,
// names, dates and numbers keep their width. When columns still end beyond the view, the
// columns give way, the widest first, no further than their texts (a text longer than a long
// name down to that width), if that brings every column into view. Else the numbers come
// first: the columns before the last number column (a quantity, a stock, an amount) give way
// so, if that brings every number column into view, and only when that is not enough a long
// text (a name, a note) further down to its caption, elided and whole as a tip. A list whose
// numbers cannot all come into view scrolls sideways with its names whole. A width the
// operator drags stays until setColumns. The grid asks its layout for the width of its
// columns with their texts whole (sizeHint), so a window or a splitter with room gives it
// that.
// Footer counts and sums stand like the cells of their column (at the right under numbers).
// A grid with rows always has a current row, and it is selected: it stands on its first row
// when it opens or when its row goes (filter, reopen), and the operator cannot deselect the
// last selected row. currentRow() and selectedRows() are therefore always rows the operator
// sees selected; with no row shown they are -1 and empty, and commands do nothing.
// Signals: rowDoubleClicked(row) (a double click on a cell), contextMenuRequested(globalPos)
// (the right mouse button released over the rows), currentRowChanged(row), shownRowsChanged().
//
// Big lists. On a shared query of the data module (any model with the QueryRows interface,
// logic/base/queryrows.h) the grid keeps nothing in memory of its own and the work goes to
// the database, so the same window code is fast on 50,000 goods or a million ledger rows:
// - rows are read in chunks as they are painted or asked for (value(), shownRows(), print,
//   export), and for big results only the columns the grid shows (and its footer) are kept;
// - setFilter() runs the filter as bound SQL with the same rules as the in-memory match
//   ("contains" ignoring case, typed % and _ literal), so a quick search covers every row;
// - a click on a header orders the rows in SQL; footer counts and sums come from SQL;
// - the filter and the order belong to the query, so every window on it sees the same rows
//   (and row numbers). The query drops them when it takes a new statement; a shown grid
//   then gives its own again, and a grid gives its own whenever it is shown.
// - a hidden page runs nothing: point its query at the statement with setQuerySql() (not
//   openQuery()) and call setOpenOnShow(true) on its grid; the grid opens the query when
//   it is first shown, and reads it again when it is shown after the database changed:
//
//     F_DataModule->query("Q_GhsxxLs", recentSql).setQuerySql(recentSql);   // at activation
//     recentGrid->setModel(&F_DataModule->query("Q_GhsxxLs", recentSql));
//     recentGrid->setOpenOnShow(true);                                        // runs when shown
//
// A window therefore opens its big query with openQuery() as before and filters with
// setFilter(); it never copies the query's rows into a model of its own.

#include "logic/base/gridfilter.h"
#include "logic/base/queryrows.h"
#include "ui/widgets/displayformat.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QSet>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

class QTableView;
class GridProxyModel;
class GridFooter;
class BandedHeader;

// Image: no text; the picture comes from the cell style (Qt::DecorationRole).
enum class ColumnKind { Text, Number, Check, Date, DateTime, Image };

struct GridColumn {
    QString field;
    QString caption;
    ColumnKind kind = ColumnKind::Text;
    // Number: a display format (displayformat.h); Date/DateTime: a Qt date format.
    QString format;
    int width = 0; // 0: the grid's default

    static GridColumn text(const QString& field, const QString& caption, int width = 0);
    static GridColumn amount(const QString& field, const QString& caption, int width = 0);    // fmt::Amount
    static GridColumn amountDoc(const QString& field, const QString& caption, int width = 0); // fmt::AmountDoc
    static GridColumn number(const QString& field, const QString& caption, const QString& format = {},
                             int width = 0);
    static GridColumn check(const QString& field, const QString& caption, int width = 0);
    static GridColumn date(const QString& field, const QString& caption, int width = 0);
    static GridColumn dateTime(const QString& field, const QString& caption, int width = 0);
    static GridColumn image(const QString& field, const QString& caption, int width = 0);
};

// A caption over several adjacent columns (two-level header).
struct GridBand {
    QString caption;
    QStringList fields;
};

// One cell of the footer line, under the column of `field`.
struct FooterCell {
    enum class Kind { Sum, Count, CaptionCount, Text };
    QString field;
    Kind kind = Kind::Text;
    QString text;       // CaptionCount: the caption before the count; Text: the text
    QString format;     // Sum: display format of the total
    QString sumField;   // Sum: the field summed, when it is not `field`
    QColor color;       // the text's colour; invalid: the window text colour

    static FooterCell sum(const QString& field, const QString& format = fmt::Amount);
    static FooterCell count(const QString& field);
    static FooterCell captionCount(const QString& field, const QString& caption);
    static FooterCell caption(const QString& field, const QString& text);
    // The same cell drawn in a colour of its own.
    FooterCell coloured(const QColor& c) const;
};

// The rows as the grid shows them: visible columns in their visual order, rows under the
// filter and sort. `values` holds the stored values, `texts` what the cells show
// (a ticked check column reads "√").
struct GridTable {
    struct Column {
        QString field;
        QString caption;
        ColumnKind kind = ColumnKind::Text;
        QString format;
    };
    QList<Column> columns;
    QList<GridBand> bands;
    QList<QVariantList> values;
    QList<QStringList> texts;

    int rowCount() const { return int(values.size()); }
    int columnIndex(const QString& field) const;
};

class TFGrid : public QWidget {
    Q_OBJECT
public:
    explicit TFGrid(QWidget* parent = nullptr);
    ~TFGrid() override;

    void setColumns(const QList<GridColumn>& columns);
    QList<GridColumn> columns() const { return columns_; }
    void setBands(const QList<GridBand>& bands);
    void setFooter(const QList<FooterCell>& cells);
    // Replaces the text of a footer cell (a custom text shown under `field`).
    void setFooterText(const QString& field, const QString& text);
    void setMultiSelect(bool on);
    void setFillWidth(bool on);
    // Header clicks sort the shown rows (on by default); the first order is the model's.
    void setSortable(bool on);
    // The row indicator shows each row's number from 1.
    void showRowNumbers(int width = 40);
    // The header of the column holding the current cell is drawn in red.
    void highlightCurrentColumnHeader();
    // A query model (QueryRows) is opened when the grid is shown, and read again when the
    // grid is shown after the database changed (hidden pages and panels).
    void setOpenOnShow(bool on);
    // Colours, fonts or icons for single cells (role Qt::ForegroundRole, Qt::BackgroundRole,
    // Qt::FontRole, Qt::DecorationRole); return an invalid QVariant for the default.
    using CellStyle = std::function<QVariant(int row, const QString& field, int role)>;
    void setCellStyle(CellStyle style);

    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const { return model_; }
    QTableView* view() const { return view_; }

    void setFilter(const GridFilter& filter);
    void clearFilter() { setFilter({}); }
    GridFilter filter() const;

    // Rows the grid shows (after the filter).
    int rowCount() const;
    // The focused row as a model row, or -1.
    int currentRow() const;
    void setCurrentRow(int modelRow);
    // The selected rows as model rows, in the order shown. With nothing selected, the focused row.
    QList<int> selectedRows() const;
    void selectAll();
    void clearSelection();
    // Model rows in the order shown.
    QList<int> shownRows() const;

    // The model column of a field, or -1.
    int fieldColumn(const QString& field) const;
    QVariant value(int modelRow, const QString& field) const;
    QVariant currentValue(const QString& field) const { return value(currentRow(), field); }
    // The text a cell shows.
    QString displayText(int modelRow, const QString& field) const;

    GridTable shownTable() const;
    // The shown rows under other columns (a print that lists other fields than the grid);
    // the columns need not be in the grid. The grid's group headings over any of them come along.
    GridTable shownTable(const QList<GridColumn>& columns) const;
    // The values alone of those fields in the shown rows (a print that makes its own texts).
    QList<QVariantList> shownValues(const QList<GridTable::Column>& columns) const;
    QString footerText(const QString& field) const;
    // What the footer shows under each column of the table ('' where it shows nothing); no
    // texts when it shows nothing under any of them. A print's closing row (TFReport::setListTotals).
    QStringList footerTexts(const GridTable& table) const;
    // As wide as its columns with their texts whole (a text longer than a long name at that
    // width), so that a layout or a window with room gives it that.
    QSize sizeHint() const override;

    // The exact total of a field over the rows the grid shows: what a sum of the footer shows
    // (on a query model read by SQL with the footer, once per read of the rows).
    Money sum(const QString& field) const;

Q_SIGNALS:
    void rowDoubleClicked(int modelRow);
    void contextMenuRequested(const QPoint& globalPos);
    void currentRowChanged(int modelRow);
    void shownRowsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyLayout();
    void updateFooter();
    QModelIndex toView(int modelRow) const;
    // Query models: the fields this grid shows, and its filter and order given to the query.
    void registerViewFields();
    void syncQuery();
    void sortQuery(int column, Qt::SortOrder order);
    // Runs a read of the query model; a database failure is shown, never thrown.
    bool queryCall(const std::function<void()>& call);
    QModelIndex toViewRow(int viewRow) const;
    // Puts the current row on the first shown row when there is none, and keeps it selected.
    void ensureCurrentRow();
    // Says currentRowChanged when the row the commands act on is another than last said.
    void tellCurrentRow();
    // The group headings over at least one of the table's columns.
    QList<GridBand> bandsOver(const GridTable& table) const;
    int contentWidth(const GridColumn& col, int logical);
    // Sizes the columns that were not dragged (given width, or content and footer); when
    // they do not fit the view, narrows the text columns from the right (see above), and
    // when they leave room in a grid that fills its width, widens them.
    void fitColumns();

    QList<GridColumn> columns_;
    QList<GridBand> bands_;
    QList<FooterCell> footer_;
    bool fillWidth_ = false;
    QPointer<QAbstractItemModel> model_;
    GridProxyModel* proxy_ = nullptr;
    QTableView* view_ = nullptr;
    BandedHeader* header_ = nullptr;
    GridFooter* footerBar_ = nullptr;
    QMetaObject::Connection resetConn_;
    QueryRows* rows_ = nullptr;     // the model's SQL side, when it has one
    GridFilter filter_;
    QString sortField_;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    quint64 syncedSerial_ = 0;
    bool openOnShow_ = false;
    QSet<QString> draggedWidths_;       // fields whose width the operator dragged
    QHash<QString, int> contentWidths_; // widths sized to the content so far
    QHash<QString, int> footerWidths_;  // widths the footer's texts need
    QHash<QString, int> cellWidths_;    // the widest text of the rows measured so far
    // The columns whose rows were measured since the rows last changed, in the fonts then
    // shown: a resize or a new layout measures again only when the rows or fonts changed.
    quint64 rowsRevision_ = 0;
    quint64 measuredRevision_ = 0;
    QFont measuredFont_;
    QFont measuredHeaderFont_;
    QSet<QString> measured_;
    bool laying_ = false;
    bool dragging_ = false;
    int toldRow_ = -2;                  // the row last said by currentRowChanged; -2 none yet
    int naturalWidth_ = 0;              // the columns' widths with their texts whole
};

#pragma once

// TFChart: the program's chart on Qt Charts. A chart only draws: the window reads its rows
// (a grid's rows, or plain rows of a label and one or more measures) and the chart keeps
// them, so switching between bars, pie and line, or to another measure, redraws at once
// without reading the database again.
//
//     TFChart* c = new TFChart(this);
//     c->setObjectName("DBChart_Tjh");
//     c->setTitle("分类采购额(2026-03-01至2026-03-15)");
//     c->setAxisTitle("采购额(元)");                       // the left axis of bars and lines
//     c->fillFromGrid(*grid, "gcname", {"zje"});           // every row the grid shows
//     c->setKind(ChartKind::Pie);                          // redraws
//
//     ChartRows rows;                                      // plain rows, several measures
//     rows.labels = {"2026-03-01", "2026-03-02"};
//     rows.values["sl"] = {5, 2};  rows.values["je"] = {48, 18};
//     c->setRows(rows);  c->setMeasure("je");              // redraws
//
// Bars: one bar per row, each in its own colour, its value written on it. Pie: one slice
// per row in its own colour, marked with its percentage (or label and percentage, or
// value), with a legend of the labels; a single slice is a whole disc. Line: one point per
// row, each point in its own colour, its value written above it. A value is written as the
// grids show an amount: rounded to the cents, in its shortest form (37.905 as "37.91"). The
// legend is hidden for bars and lines and shown for the pie unless set otherwise.
//
// ChartPage below adds the choices a statistics page puts over its chart: a measure combo
// ("显示内容：") and radio buttons of the kinds ("柱状显示", "饼状显示").

#include <QChartView>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGraphicsSimpleTextItem;
class QLabel;
class QLineSeries;
class TFGrid;

enum class ChartKind { Bar, Pie, Line };

// What the pie's slices show.
enum class PieMarks { Percent, LabelPercent, Value };

struct ChartRows {
    QStringList labels;
    // Per measure field, one value per label.
    QHash<QString, QList<double>> values;

    int size() const { return int(labels.size()); }
};

class TFChart : public QChartView {
    Q_OBJECT
public:
    explicit TFChart(QWidget* parent = nullptr);

    void setKind(ChartKind kind);
    ChartKind kind() const { return kind_; }
    void setTitle(const QString& title);
    QString title() const;
    // The left axis's title of bars and lines.
    void setAxisTitle(const QString& title);
    QString axisTitle() const { return axisTitle_; }
    // The legend: shown for the pie, hidden otherwise, unless forced either way.
    void setLegendShown(bool shown);
    void resetLegend();
    bool legendShown() const;
    void setPieMarks(PieMarks marks);
    void setLineWidth(int width);

    // The rows (and the first measure, when the current one is not among them). Redraws.
    void setRows(const ChartRows& rows);
    // One measure: a label and a value per row. Redraws.
    void setPoints(const QStringList& labels, const QList<double>& values);
    // Every row the grid shows (read to the end first): the label field and the measures.
    void fillFromGrid(const TFGrid& grid, const QString& labelField, const QStringList& valueFields);
    // The measure drawn. Redraws.
    void setMeasure(const QString& field);
    QString measure() const { return measure_; }
    // Both at once, drawn once.
    void setKindAndMeasure(ChartKind kind, const QString& field);
    // No rows.
    void clear();

    const ChartRows& rows() const { return rows_; }
    int pointCount() const { return rows_.size(); }
    QStringList labels() const { return rows_.labels; }
    // The values of the measure drawn.
    QList<double> values() const;

    // Draws the rows again as they are.
    void redraw();

    // The colour of the n-th bar, slice or point.
    static QColor colour(int n);

private:
    void drawBars(const QList<double>& values);
    void drawPie(const QList<double>& values);
    void drawLine(const QList<double>& values);
    // Puts the marks of the line's points above them (again after the plot area moved).
    void placeLineMarks();

    ChartKind kind_ = ChartKind::Bar;
    ChartRows rows_;
    QString measure_;
    QString axisTitle_;
    int legend_ = -1; // -1 by kind, 0 hidden, 1 shown
    PieMarks pieMarks_ = PieMarks::LabelPercent;
    int lineWidth_ = 2;
    QLineSeries* lineSeries_ = nullptr;
    QList<QGraphicsSimpleTextItem*> lineMarks_;
};

// One item of a measure combo: the caption shown and the field drawn.
struct ChartMeasure {
    QString caption;
    QString field;
};

// One radio button of the kinds.
struct ChartKindChoice {
    ChartKind kind;
    QString caption;
    QString objectName;
};

struct ChartPageSpec {
    QString chartName = QStringLiteral("DBChart_Tjh");
    QString measureLabel;             // "显示内容：" ('' no combo)
    QString measureName;              // "comNr"
    QList<ChartMeasure> measures;     // the first is chosen at first
    QList<ChartKindChoice> kinds;     // the first is checked at first ('' none)
    // The left axis's title is the chosen measure's caption.
    bool axisTitleIsMeasure = true;
};

// A chart page: the choices in a bar over the chart; a change of either redraws the chart
// from the rows it holds and is announced by choiceChanged().
class ChartPage : public QWidget {
    Q_OBJECT
public:
    explicit ChartPage(const ChartPageSpec& spec, QWidget* parent = nullptr);

    TFChart* chart() const { return chart_; }
    QComboBox* measureCombo() const { return measure_; }
    // The bar over the chart, for a window's further controls.
    QWidget* choiceBar() const { return bar_; }

    // The caption and field of the chosen measure ('' without a combo).
    QString measureCaption() const;
    QString measureField() const;
    void setMeasureIndex(int index);
    ChartKind kind() const;
    void setKind(ChartKind kind);
    // The first measure and the first kind, without redrawing.
    void resetChoices();

Q_SIGNALS:
    void choiceChanged();

private:
    void applyChoices();

    ChartPageSpec spec_;
    QWidget* bar_ = nullptr;
    QComboBox* measure_ = nullptr;
    QButtonGroup* kinds_ = nullptr;
    TFChart* chart_ = nullptr;
};

/*
 * TFChart keeps its rows, which are labels plus one value list per measure field. Whenever the
 * kind, measure or rows change, it rebuilds the whole Qt chart from them. redraw() removes the old
 * series, axes and hand-placed line marks, then passes the current measure's values to drawBars,
 * drawPie or drawLine. The line marks are separate text items that placeLineMarks moves again on
 * every change of the plot area. ChartPage puts a measure combo and kind radio buttons over one
 * TFChart; each choice goes through applyChoices, which sets kind and measure in a single call and
 * then emits choiceChanged.
 */
#include "ui/widgets/chart.h"

#include "logic/base/formats.h"
#include "logic/base/money.h"
#include "ui/widgets/grid.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace {

// A chart value as the grids show it: rounded to the cents (halves away from zero, on the
// exact amount), in its shortest form. Every mark of a bar, slice or point is written so.
Money markValue(double v)
{
    // The rounding is done on the Money value, not on the double, so halves go away from zero
    // exactly as in the grids; the bars are drawn at this rounded height.
    return Money::fromDouble(v).rounded(2);
}

QString markText(double v)
{
    // Used for the pie's value marks and the line's point marks, so chart and grid texts agree.
    return formatCents(Money::fromDouble(v));
}

} // namespace

TFChart::TFChart(QWidget* parent)
    : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    // Hidden to match the default kind, Bar; each redraw sets it again by kind or by the forced
    // choice.
    chart()->legend()->hide();
    // The line marks are free items in the chart's scene, not part of the series, so they must be
    // moved by hand whenever a resize or an axis change moves the plot area.
    connect(chart(), &QChart::plotAreaChanged, this, &TFChart::placeLineMarks);
}

// Saturation and value are fixed and only the hue steps: n=0 gives hue 200, n=1 gives 337, n=2
// gives (274+200)%360 = 114.
QColor TFChart::colour(int n)
{
    // Hues a golden angle apart: neighbours always differ clearly.
    return QColor::fromHsv((n * 137 + 200) % 360, 170, 225);
}

void TFChart::setKind(ChartKind kind)
{
    kind_ = kind;
    redraw();
}

void TFChart::setTitle(const QString& title)
{
    chart()->setTitle(title);
}

QString TFChart::title() const
{
    return chart()->title();
}

void TFChart::setAxisTitle(const QString& title)
{
    // Kept so that the axes made by later redraws carry the title; the loop below retitles the
    // axes already drawn without a redraw.
    axisTitle_ = title;
    for (QAbstractAxis* a : chart()->axes(Qt::Vertical))
        a->setTitleText(title);
}

void TFChart::setLegendShown(bool shown)
{
    legend_ = shown ? 1 : 0;
    chart()->legend()->setVisible(shown);
}

void TFChart::resetLegend()
{
    // Back to the rule by kind: only the pie shows its legend.
    legend_ = -1;
    chart()->legend()->setVisible(kind_ == ChartKind::Pie);
}

bool TFChart::legendShown() const
{
    return chart()->legend()->isVisible();
}

void TFChart::setPieMarks(PieMarks marks)
{
    // The marks affect only slices, so other kinds skip the redraw; the choice is kept for the
    // next time the pie is drawn.
    pieMarks_ = marks;
    if (kind_ == ChartKind::Pie)
        redraw();
}

void TFChart::setLineWidth(int width)
{
    lineWidth_ = width;
    if (kind_ == ChartKind::Line)
        redraw();
}

void TFChart::setRows(const ChartRows& rows)
{
    rows_ = rows;
    // A missing measure is replaced by the alphabetically first field, so the pick does not depend
    // on hash order; with no fields at all measure_ stays and values() gives one zero per label.
    if (!rows_.values.contains(measure_) && !rows_.values.isEmpty()) {
        QStringList fields = rows_.values.keys();
        fields.sort();
        measure_ = fields.constFirst();
    }
    redraw();
}

void TFChart::setPoints(const QStringList& labels, const QList<double>& values)
{
    ChartRows rows;
    rows.labels = labels;
    // Stored under the current measure name, whatever it is (even empty), so values() finds them
    // without measure_ changing.
    rows.values.insert(measure_, values);
    rows_ = rows;
    redraw();
}

void TFChart::fillFromGrid(const TFGrid& grid, const QString& labelField, const QStringList& valueFields)
{
    // Every pending batch is fetched first, so the chart gets every row and not only those the
    // model has loaded so far.
    if (QAbstractItemModel* m = grid.model()) {
        while (m->canFetchMore(QModelIndex()))
            m->fetchMore(QModelIndex());
    }
    ChartRows rows;
    // Every field gets a list even with no rows, so a later setMeasure to any of them finds it.
    for (const QString& f : valueFields)
        rows.values.insert(f, {});
    for (int r : grid.shownRows()) {
        rows.labels << grid.value(r, labelField).toString();
        for (const QString& f : valueFields)
            rows.values[f] << Money::fromVariant(grid.value(r, f)).toDouble();
    }
    rows_ = rows;
    // Unlike setRows, the first field in the caller's order becomes the measure.
    if (!valueFields.contains(measure_) && !valueFields.isEmpty())
        measure_ = valueFields.constFirst();
    redraw();
}

void TFChart::setMeasure(const QString& field)
{
    measure_ = field;
    redraw();
}

void TFChart::setKindAndMeasure(ChartKind kind, const QString& field)
{
    kind_ = kind;
    measure_ = field;
    redraw();
}

void TFChart::clear()
{
    rows_ = ChartRows{};
    redraw();
}

QList<double> TFChart::values() const
{
    QList<double> v = rows_.values.value(measure_);
    // A missing or short measure is padded with zeros and a long one is cut, so each draw function
    // can index labels and values with the same i.
    v.resize(rows_.size(), 0.0);
    return v;
}

void TFChart::redraw()
{
    QChart* c = chart();
    // The marks are deleted and the series pointer is dropped before the series goes, so
    // placeLineMarks never reaches a destroyed series.
    qDeleteAll(lineMarks_);
    lineMarks_.clear();
    lineSeries_ = nullptr;
    c->removeAllSeries();
    // Each draw function adds fresh axes, so the old ones go here.
    for (QAbstractAxis* a : c->axes())
        c->removeAxis(a);
    // A legend_ of -1 means by kind; 0 and 1 force it.
    const bool legend = legend_ < 0 ? kind_ == ChartKind::Pie : legend_ == 1;
    c->legend()->setVisible(legend);
    const QList<double> v = values();
    switch (kind_) {
    case ChartKind::Bar:
        drawBars(v);
        break;
    case ChartKind::Pie:
        drawPie(v);
        break;
    case ChartKind::Line:
        drawLine(v);
        break;
    }
}

void TFChart::drawBars(const QList<double>& values)
{
    QChart* c = chart();
    // One set per row holding only that row's bar, so that every bar has a colour of its own.
    auto* series = new QStackedBarSeries(c);
    // With n rows this makes n sets of n values; in set i only slot i is non-zero, so each
    // category stacks one coloured bar on zeros. For example, 3 rows give {v0,0,0}, {0,v1,0},
    // {0,0,v2}.
    const int n = int(values.size());
    for (int i = 0; i < n; ++i) {
        auto* set = new QBarSet(rows_.labels.at(i), series);
        // The bar stands at its marked value, so that the mark the series writes (its value
        // to 14 significant digits, without float noise) reads as the grid shows the amount.
        for (int j = 0; j < n; ++j)
            *set << (i == j ? markValue(values.at(i)).toDouble() : 0.0);
        set->setColor(colour(i));
        series->append(set);
    }
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPrecision(14);
    c->addSeries(series);
    auto* x = new QBarCategoryAxis(c);
    x->append(rows_.labels);
    c->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis(c);
    y->setTitleText(axisTitle_);
    c->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // The range always contains zero, with 10% headroom beyond the extremes: values -50 and 200
    // give -55 to 220, and no rows or all zeros give 0 to 1, so the axis never collapses.
    const double low = std::min(0.0, values.isEmpty() ? 0.0 : *std::min_element(values.begin(), values.end()));
    const double high = std::max(0.0, values.isEmpty() ? 0.0 : *std::max_element(values.begin(), values.end()));
    y->setRange(low < 0 ? low * 1.1 : 0.0, high > 0 ? high * 1.1 : 1.0);
}

void TFChart::drawPie(const QList<double>& values)
{
    QChart* c = chart();
    auto* series = new QPieSeries(c);
    // Percentages are shares of the positive part only: values 30, 10 and -20 give 75.00%, 25.00%
    // and 0.00%.
    double total = 0;
    int withArea = 0;
    for (double v : values) {
        total += std::max(0.0, v);
        withArea += v > 0 ? 1 : 0;
    }
    for (int i = 0; i < values.size(); ++i) {
        // A slice cannot be negative: a row that nets below zero (returns) has no area.
        const double v = std::max(0.0, values.at(i));
        auto* slice = new QPieSlice(rows_.labels.at(i), v, series);
        slice->setColor(colour(i));
        // The border parts neighbouring slices. A slice without area, or one that is the
        // whole disc, has no neighbour: its border would be a radius line drawn over the pie.
        if (v <= 0 || withArea == 1)
            slice->setPen(Qt::NoPen);
        slice->setLabelVisible(true);
        // With no positive value, total is 0 and every slice reads 0.00% instead of dividing by
        // zero.
        const QString pct = QString::number(total > 0 ? v * 100.0 / total : 0.0, 'f', 2) + QLatin1Char('%');
        switch (pieMarks_) {
        case PieMarks::Percent:
            slice->setLabel(pct);
            break;
        case PieMarks::LabelPercent:
            slice->setLabel(rows_.labels.at(i) + QLatin1Char(' ') + pct);
            break;
        case PieMarks::Value:
            // The value mark shows the row's own value, a negative one included, though its slice
            // was drawn at zero.
            slice->setLabel(markText(values.at(i)));
            break;
        }
        series->append(slice);
    }
    c->addSeries(series);
    // The legend names the rows, whatever the slices show.
    const QList<QLegendMarker*> markers = c->legend()->markers(series);
    // Without this the markers would take the slice labels, percentages included; the bound on
    // both sizes keeps the loop inside both lists.
    for (int i = 0; i < markers.size() && i < rows_.labels.size(); ++i)
        markers.at(i)->setLabel(rows_.labels.at(i));
}

void TFChart::drawLine(const QList<double>& values)
{
    QChart* c = chart();
    auto* series = new QLineSeries(c);
    // x is the row index; the category axis below puts the labels at those positions.
    for (int i = 0; i < values.size(); ++i)
        series->append(i, values.at(i));
    QPen pen = series->pen();
    pen.setWidth(lineWidth_);
    series->setPen(pen);
    series->setPointsVisible(true);
    for (int i = 0; i < values.size(); ++i) {
        // Each point takes its row's colour, the same as that row's bar or slice, at a fixed size
        // of 5.
        series->setPointConfiguration(
            i, {{QXYSeries::PointConfiguration::Color, colour(i)}, {QXYSeries::PointConfiguration::Size, 5.0}});
    }
    c->addSeries(series);
    auto* x = new QBarCategoryAxis(c);
    x->append(rows_.labels);
    c->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis(c);
    y->setTitleText(axisTitle_);
    c->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    const double low = values.isEmpty() ? 0.0 : *std::min_element(values.begin(), values.end());
    const double high = values.isEmpty() ? 0.0 : *std::max_element(values.begin(), values.end());
    const double lo = std::min(0.0, low);
    // The same rule as for bars: zero is always in range, with 10% headroom.
    y->setRange(lo < 0 ? lo * 1.1 : 0.0, high > 0 ? high * 1.1 : 1.0);
    // The series' own point labels write six significant digits (12345.67 as "12345.7"): the
    // chart writes the marks itself, above each point.
    for (int i = 0; i < values.size(); ++i) {
        // Parented to the chart so that it lives in the chart's scene; kept in lineMarks_ so
        // redraw can delete it and placeLineMarks can move it.
        auto* mark = new QGraphicsSimpleTextItem(markText(values.at(i)), c);
        mark->setFont(series->pointLabelsFont());
        mark->setBrush(series->pointLabelsColor());
        mark->setZValue(1000); // over the series
        lineMarks_ << mark;
    }
    lineSeries_ = series;
    // Placed once now, since the plot area may not change after this draw.
    placeLineMarks();
}

void TFChart::placeLineMarks()
{
    // Bars and pie leave lineSeries_ null, so a move of the plot area does nothing for them.
    if (!lineSeries_)
        return;
    for (int i = 0; i < lineMarks_.size() && i < lineSeries_->count(); ++i) {
        QGraphicsSimpleTextItem* mark = lineMarks_.at(i);
        const QPointF at = chart()->mapToPosition(lineSeries_->at(i), lineSeries_);
        const QRectF box = mark->boundingRect();
        // The mark is centred over its point and lifted by its own height plus 4 pixels.
        mark->setPos(at.x() - box.width() / 2, at.y() - box.height() - 4);
    }
}

// ---------------------------------------------------------------------------

ChartPage::ChartPage(const ChartPageSpec& spec, QWidget* parent)
    : QWidget(parent)
    , spec_(spec)
{
    auto* lay = new QVBoxLayout(this);
    bar_ = new QWidget(this);
    auto* top = new QHBoxLayout(bar_);
    top->setContentsMargins(0, 0, 0, 0);
    // The combo exists only when a label or a name is given; otherwise measure_ stays null and the
    // methods fall back to the chart's own measure.
    if (!spec.measureLabel.isEmpty() || !spec.measureName.isEmpty()) {
        top->addWidget(new QLabel(spec.measureLabel, bar_));
        measure_ = new QComboBox(bar_);
        measure_->setObjectName(spec.measureName);
        for (const ChartMeasure& m : spec.measures)
            measure_->addItem(m.caption, m.field);
        top->addWidget(measure_);
        // setMeasureIndex also ends here when it changes the index, so it redraws and announces
        // like an operator's choice.
        connect(measure_, &QComboBox::currentIndexChanged, this, [this] {
            applyChoices();
            Q_EMIT choiceChanged();
        });
        top->addSpacing(16);
    }
    kinds_ = new QButtonGroup(this);
    for (int i = 0; i < spec.kinds.size(); ++i) {
        auto* r = new QRadioButton(spec.kinds.at(i).caption, bar_);
        r->setObjectName(spec.kinds.at(i).objectName);
        r->setChecked(i == 0);
        // The button id is the index into spec.kinds, which kind() maps back.
        kinds_->addButton(r, i);
        top->addWidget(r);
    }
    // idClicked fires on clicks, not on setChecked, so setKind redraws without announcing a
    // change.
    connect(kinds_, &QButtonGroup::idClicked, this, [this] {
        applyChoices();
        Q_EMIT choiceChanged();
    });
    top->addStretch();
    lay->addWidget(bar_);
    chart_ = new TFChart(this);
    chart_->setObjectName(spec.chartName);
    lay->addWidget(chart_, 1);
    // The chart starts on the first kind and the first measure, matching the first checked button
    // and the combo's first item.
    if (!spec.kinds.isEmpty())
        chart_->setKind(spec.kinds.constFirst().kind);
    if (!spec.measures.isEmpty()) {
        chart_->setMeasure(spec.measures.constFirst().field);
        if (spec.axisTitleIsMeasure)
            chart_->setAxisTitle(spec.measures.constFirst().caption);
    }
}

QString ChartPage::measureCaption() const
{
    return measure_ ? measure_->currentText() : QString();
}

QString ChartPage::measureField() const
{
    return measure_ ? measure_->currentData().toString() : QString();
}

void ChartPage::setMeasureIndex(int index)
{
    if (measure_)
        measure_->setCurrentIndex(index);
}

ChartKind ChartPage::kind() const
{
    const int id = kinds_->checkedId();
    // With no kinds given, no button is checked, checkedId is -1 and the chart's own kind stands.
    return id >= 0 && id < spec_.kinds.size() ? spec_.kinds.at(id).kind : chart_->kind();
}

void ChartPage::setKind(ChartKind kind)
{
    for (int i = 0; i < spec_.kinds.size(); ++i) {
        // The group is exclusive, so checking one button unchecks the rest; a kind not among the
        // buttons leaves them as they are.
        if (spec_.kinds.at(i).kind == kind)
            kinds_->button(i)->setChecked(true);
    }
    applyChoices();
}

void ChartPage::resetChoices()
{
    if (measure_) {
        // Keeps the combo from redrawing and announcing; the radio buttons need no blocker, since
        // setChecked does not fire idClicked. The chart is left as drawn until the next
        // applyChoices.
        const QSignalBlocker block(measure_);
        measure_->setCurrentIndex(measure_->count() > 0 ? 0 : -1);
    }
    if (QAbstractButton* first = kinds_->button(0))
        first->setChecked(true);
}

void ChartPage::applyChoices()
{
    if (measure_ && spec_.axisTitleIsMeasure)
        chart_->setAxisTitle(measureCaption());
    // Kind and measure go in one call so the chart redraws once; without a combo the chart keeps
    // its measure.
    chart_->setKindAndMeasure(kind(), measure_ ? measureField() : chart_->measure());
}

#include "ui/widgets/chart.h"
#include "ui/widgets/grid.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>
#include <QSet>
#include <QStackedBarSeries>
#include <QStandardItemModel>
#include <QValueAxis>
#include <gtest/gtest.h>

namespace {

// Class rows as a statistics query gives them: a label and three measures.
std::unique_ptr<QStandardItemModel> classRows()
{
    const QStringList fields{"gcname", "xssl", "xsje", "xslr"};
    const QList<QVariantList> rows{{"影碟", 3, 120.5, 30}, {"唱片", 1, 40, -2.5}, {"磁带", 6, 0.3, 0.1}};
    auto m = std::make_unique<QStandardItemModel>(int(rows.size()), int(fields.size()));
    m->setHorizontalHeaderLabels(fields);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < fields.size(); ++c) {
            auto* item = new QStandardItem;
            item->setData(rows.at(r).value(c), Qt::EditRole);
            m->setItem(r, c, item);
        }
    }
    return m;
}

// What the chart draws: "label=value" per bar, slice or point.
QStringList drawn(TFChart& c)
{
    QStringList out;
    const QList<QAbstractSeries*> all = c.chart()->series();
    if (all.size() != 1)
        return {"series: " + QString::number(all.size())};
    if (auto* bars = qobject_cast<QStackedBarSeries*>(all.first())) {
        for (int i = 0; i < bars->count(); ++i) {
            // Each set holds its own bar only.
            double others = 0;
            for (int j = 0; j < bars->barSets().at(i)->count(); ++j)
                others += j == i ? 0 : bars->barSets().at(i)->at(j);
            out << bars->barSets().at(i)->label() + "=" + QString::number(bars->barSets().at(i)->at(i)) +
                       (others != 0 ? "!" : "");
        }
    } else if (auto* pie = qobject_cast<QPieSeries*>(all.first())) {
        for (QPieSlice* s : pie->slices())
            out << s->label() + "=" + QString::number(s->value());
    } else if (auto* line = qobject_cast<QLineSeries*>(all.first())) {
        for (int i = 0; i < line->count(); ++i)
            out << c.labels().at(i) + "=" + QString::number(line->at(i).y());
    }
    return out;
}

} // namespace

TEST(Chart, BarsPieAndLineFromAGridsRowsRedrawWithoutReadingAgain)
{
    auto model = classRows();
    TFGrid grid;
    grid.setColumns({GridColumn::text("gcname", "类别名称"), GridColumn::amount("xsje", "总销售额")});
    grid.setModel(model.get());

    TFChart c;
    c.setTitle("分类销售额");
    c.setAxisTitle("销售额(元)");
    c.fillFromGrid(grid, "gcname", {"xsje", "xssl", "xslr"});
    EXPECT_EQ(c.measure(), "xsje");

    // Bars: one per row, each in its own colour, values marked; no legend.
    EXPECT_EQ(drawn(c), (QStringList{"影碟=120.5", "唱片=40", "磁带=0.3"}));
    auto* bars = qobject_cast<QStackedBarSeries*>(c.chart()->series().first());
    EXPECT_TRUE(bars->isLabelsVisible());
    QSet<QRgb> colours;
    for (QBarSet* s : bars->barSets())
        colours << s->color().rgb();
    EXPECT_EQ(colours.size(), 3);
    EXPECT_FALSE(c.legendShown());
    EXPECT_EQ(c.chart()->axes(Qt::Vertical).first()->titleText(), "销售额(元)");
    EXPECT_EQ(qobject_cast<QBarCategoryAxis*>(c.chart()->axes(Qt::Horizontal).first())->categories(),
              (QStringList{"影碟", "唱片", "磁带"}));

    // The rows stay with the chart: the model can go, the measure and the kind still switch.
    model.reset();
    c.setMeasure("xslr");
    EXPECT_EQ(drawn(c), (QStringList{"影碟=30", "唱片=-2.5", "磁带=0.1"}));
    auto* y = qobject_cast<QValueAxis*>(c.chart()->axes(Qt::Vertical).first());
    EXPECT_LT(y->min(), -2.5); // a negative bar stays inside the axis
    EXPECT_GT(y->max(), 30);

    // Pie: slices marked with label and percentage, a legend of the labels; a negative row
    // has no area.
    c.setMeasure("xssl");
    c.setKind(ChartKind::Pie);
    EXPECT_EQ(drawn(c), (QStringList{"影碟 30.00%=3", "唱片 10.00%=1", "磁带 60.00%=6"}));
    EXPECT_TRUE(c.legendShown());
    QStringList legend;
    for (QLegendMarker* m : c.chart()->legend()->markers())
        legend << m->label();
    EXPECT_EQ(legend, (QStringList{"影碟", "唱片", "磁带"}));
    c.setPieMarks(PieMarks::Percent);
    EXPECT_EQ(drawn(c), (QStringList{"30.00%=3", "10.00%=1", "60.00%=6"}));
    c.setMeasure("xslr");
    EXPECT_EQ(drawn(c).at(1), "0.00%=0");

    // Line: a point per row, each in its own colour, values marked; no legend.
    c.setKind(ChartKind::Line);
    EXPECT_EQ(drawn(c), (QStringList{"影碟=30", "唱片=-2.5", "磁带=0.1"}));
    auto* line = qobject_cast<QLineSeries*>(c.chart()->series().first());
    EXPECT_NE(line->pointConfiguration(0).value(QXYSeries::PointConfiguration::Color),
              line->pointConfiguration(1).value(QXYSeries::PointConfiguration::Color));
    EXPECT_FALSE(c.legendShown());
    c.setLegendShown(true);
    c.setKind(ChartKind::Bar);
    EXPECT_TRUE(c.legendShown());

    // Empty rows draw an empty chart.
    c.clear();
    EXPECT_EQ(drawn(c), QStringList{});
    EXPECT_EQ(c.pointCount(), 0);
}

TEST(Chart, PlainRowsOfOneMeasure)
{
    TFChart c;
    c.setPoints({"2026-01", "2026-02"}, {10, 20.25});
    EXPECT_EQ(drawn(c), (QStringList{"2026-01=10", "2026-02=20.25"}));
    ChartRows rows;
    rows.labels = {"a"};
    rows.values["je"] = {5};
    c.setRows(rows);
    EXPECT_EQ(c.measure(), "je");
    EXPECT_EQ(drawn(c), (QStringList{"a=5"}));
}

TEST(Chart, APageRedrawsOnItsMeasureComboAndKindRadios)
{
    ChartPageSpec spec;
    spec.measureLabel = "显示内容：";
    spec.measureName = "comNr";
    spec.measures = {{"销售金额", "xsje"}, {"销售数量", "xssl"}, {"销售利润", "xslr"}};
    spec.kinds = {{ChartKind::Bar, "柱状显示", "rZxt"}, {ChartKind::Pie, "饼状显示", "rBzt"}};
    ChartPage page(spec);
    int changes = 0;
    QObject::connect(&page, &ChartPage::choiceChanged, [&] { ++changes; });
    TFChart* c = page.chart();
    EXPECT_EQ(c->objectName(), "DBChart_Tjh");
    ChartRows rows;
    rows.labels = {"红高粱", "黄土地"};
    rows.values["xsje"] = {100, 50};
    rows.values["xssl"] = {2, 3};
    rows.values["xslr"] = {10, 5};
    c->setRows(rows);
    EXPECT_EQ(c->measure(), "xsje");
    EXPECT_EQ(drawn(*c), (QStringList{"红高粱=100", "黄土地=50"}));

    page.measureCombo()->setCurrentIndex(1);
    EXPECT_EQ(drawn(*c), (QStringList{"红高粱=2", "黄土地=3"}));
    EXPECT_EQ(c->axisTitle(), "销售数量");
    page.findChild<QRadioButton*>("rBzt")->click();
    EXPECT_EQ(c->kind(), ChartKind::Pie);
    EXPECT_EQ(drawn(*c), (QStringList{"红高粱 40.00%=2", "黄土地 60.00%=3"}));
    EXPECT_EQ(changes, 2);

    page.resetChoices();
    EXPECT_EQ(page.measureField(), "xsje");
    EXPECT_TRUE(page.findChild<QRadioButton*>("rZxt")->isChecked());
}

namespace {

// Every text the chart's scene holds once it is laid out: the marks, the titles, the axes'
// labels and the legend.
QStringList sceneTexts(TFChart& c)
{
    c.resize(700, 450);
    c.show();
    // The items of the kind drawn before go with the deferred deletions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QStringList out;
    for (QGraphicsItem* item : c.scene()->items()) {
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item))
            out << t->toPlainText();
        else if (auto* s = dynamic_cast<QGraphicsSimpleTextItem*>(item))
            out << s->text();
    }
    return out;
}

} // namespace

// Till lines are kept to the ten-thousandth (39.90 x 0.95 = 37.905): every mark reads as the
// grid beside the chart shows the amount, rounded to the cents.
TEST(Chart, MarksShowAmountsRoundedToTheCents)
{
    TFChart c;
    c.setPoints({"周杰伦", "蔡依林", "王菲"}, {157.605, 12345.6789, -0.005});
    const QStringList want{"157.61", "12345.68", "-0.01"};
    struct Case {
        ChartKind kind;
        PieMarks pie;
    };
    for (const Case& k : {Case{ChartKind::Bar, PieMarks::Value}, Case{ChartKind::Line, PieMarks::Value},
                          Case{ChartKind::Pie, PieMarks::Value}}) {
        c.setPieMarks(k.pie);
        c.setKind(k.kind);
        const QStringList texts = sceneTexts(c);
        for (const QString& w : want) {
            // A pie has no area for a negative row but still writes its value.
            EXPECT_TRUE(texts.contains(w)) << int(k.kind) << " " << w.toStdString() << " in "
                                           << texts.join('|').toStdString();
        }
        for (const QString& t : texts)
            EXPECT_FALSE(t.contains("157.605") || t.contains("12345.6789") || t.contains("12345.7"))
                << int(k.kind) << " " << t.toStdString();
    }
}

// A single slice is the whole disc, drawn without a border that would show as a radius line;
// slices that part the disc keep theirs, and a slice without area has none.
TEST(Chart, ASingleSliceIsAWholeDisc)
{
    TFChart c;
    c.setKind(ChartKind::Pie);
    const auto pens = [&c] {
        QStringList out;
        for (QPieSlice* s : qobject_cast<QPieSeries*>(c.chart()->series().first())->slices())
            out << (s->pen().style() == Qt::NoPen ? "none" : "border");
        return out;
    };
    c.setPoints({"营业收入"}, {1518.61});
    EXPECT_EQ(pens(), QStringList{"none"});
    c.setPoints({"营业收入", "其他收入", "退货"}, {1518.61, 0, -3});
    EXPECT_EQ(pens(), (QStringList{"none", "none", "none"}));
    c.setPoints({"营业收入", "其他收入", "退货"}, {1518.61, 20, 0});
    EXPECT_EQ(pens(), (QStringList{"border", "border", "none"}));
}

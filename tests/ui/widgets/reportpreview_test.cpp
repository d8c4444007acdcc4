#include "ui/widgets/listpages.h"
#include "ui/widgets/pagetiles.h"
#include "ui/widgets/report.h"
#include "ui/widgets/reportpreview.h"
#include "ui/widgets/uiservices.h"
#include "scriptedui.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A goods list of that many rows; every seventh name wraps onto more lines.
GridTable goodsRows(int rows)
{
    GridTable t;
    t.columns = {{"g_sn", "商品编号", ColumnKind::Text, {}},
                 {"g_name", "商品名称", ColumnKind::Text, {}},
                 {"g_sj", "售价", ColumnKind::Number, {}},
                 {"g_date", "日期", ColumnKind::Text, {}}};
    for (int i = 0; i < rows; ++i) {
        const QString name = i % 7 == 0 ? QString(50, QChar(u'长')) + QStringLiteral(" 第%1部").arg(i)
                                        : QStringLiteral("经典影视合集第%1部").arg(i);
        const QStringList texts{QString::number(10000000 + i), name, QStringLiteral("￥%1.50").arg(i % 300),
                                QStringLiteral("2026-03-%1 10:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0'))};
        t.values << QVariantList{texts.at(0), texts.at(1), i, texts.at(3)};
        t.texts << texts;
    }
    return t;
}

TFReport goodsReport(const QString& dir, int rows)
{
    TFReport rep(dir, QString(), TFReport::tabular());
    rep.setTable(goodsRows(rows));
    rep.setListTotals({QStringLiteral("合计"), QString(), QStringLiteral("￥123,456.00"), QString()});
    rep.setListLayout({QStringLiteral("商品基本信息"),
                       {{QStringLiteral("商品类别：所有类别"), QStringLiteral("打印时间：2026-03-15 10:00:00")}},
                       QStringLiteral("合计　　商品数：%1").arg(rows)});
    return rep;
}

QImage pageImage(const ReportPages& pages, int index, const QPrinter& printer)
{
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    QImage image(paper.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.translate(printer.pageRect(QPrinter::DevicePixel).topLeft());
    pages.paintPage(p, index);
    return image;
}

// Runs the window's waiting time until the pages are all laid out.
void layOutInTheBackground(ReportPageView* view, QLabel* count)
{
    for (int i = 0; i < 20000 && count->text().contains(u'…'); ++i)
        QApplication::processEvents();
    view->grab();
}

// Prints to a PDF file where the print dialog would choose a printer.
class PdfUi : public ScriptedUi {
public:
    explicit PdfUi(QString path)
        : path_(std::move(path))
    {
    }
    bool printDialog(QPrinter& printer, QWidget* parent) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path_);
        return ScriptedUi::printDialog(printer, parent);
    }

private:
    QString path_;
};

} // namespace

// A long list opens on its first page with no more than the first pages laid out; the rest
// are laid out while the window waits, the count growing to the print's page count; a page
// further down is painted when it is brought into view.
TEST(ReportPreview, ShowsTheFirstPageAndLaysOutTheRestWhileItWaits)
{
    QTemporaryDir dir;
    const TFReport rep = goodsReport(dir.path(), 3000);
    const int pages = rep.pageCount();
    ASSERT_GT(pages, 40);
    QPrinter printer;
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    ReportPreview preview(&printer, rep.pages(&printer));
    auto* count = preview.findChild<QLabel*>("pageCount");
    auto* number = preview.findChild<QSpinBox*>("pageNumber");
    ASSERT_TRUE(count && number);
    ReportPageView* view = preview.view();
    QList<int> painted;
    QObject::connect(view, &ReportPageView::pagePainted, view, [&](int page) { painted << page; });
    preview.resize(900, 700);
    preview.show();
    EXPECT_LT(view->pageCount(), 5);
    EXPECT_EQ(count->text().trimmed(), QStringLiteral("/ %1 …").arg(view->pageCount()));
    view->grab();
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_EQ(painted.first(), 0);
    EXPECT_FALSE(painted.contains(30));
    EXPECT_EQ(view->currentPage(), 0);

    layOutInTheBackground(view, count);
    EXPECT_EQ(view->pageCount(), pages);
    EXPECT_EQ(count->text().trimmed(), QStringLiteral("/ %1").arg(pages));
    EXPECT_EQ(number->maximum(), pages);
    // With the count known, the page in sight is painted again with its page number.
    EXPECT_GE(painted.count(0), 2);

    painted.clear();
    number->setValue(31);
    view->grab();
    EXPECT_EQ(view->currentPage(), 30);
    EXPECT_TRUE(painted.contains(30));
    EXPECT_FALSE(painted.contains(0));
    EXPECT_GE(view->pageRect(30).top(), 0);
    EXPECT_LT(view->pageRect(30).top(), view->viewport()->height() / 8);

    preview.findChild<QAction*>("nextPageAction")->trigger();
    EXPECT_EQ(view->currentPage(), 31);
    EXPECT_EQ(number->value(), 32);
    preview.findChild<QAction*>("previousPageAction")->trigger();
    preview.findChild<QAction*>("previousPageAction")->trigger();
    EXPECT_EQ(view->currentPage(), 29);
    preview.findChild<QAction*>("lastPageAction")->trigger();
    EXPECT_EQ(view->currentPage(), pages - 1);
    preview.findChild<QAction*>("firstPageAction")->trigger();
    EXPECT_EQ(view->currentPage(), 0);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
}

// "最后一页" before the pages are counted lays out the rest at once (a list of more distinct
// codes and names than the measuring keeps).
TEST(ReportPreview, TheLastPageBeforeTheCountIsDone)
{
    QTemporaryDir dir;
    const TFReport rep = goodsReport(dir.path(), 6000);
    const int pages = rep.pageCount();
    QPrinter printer;
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    ReportPreview preview(&printer, rep.pages(&printer));
    preview.resize(900, 700);
    ASSERT_LT(preview.view()->pageCount(), pages);
    preview.findChild<QAction*>("lastPageAction")->trigger();
    EXPECT_EQ(preview.view()->pageCount(), pages);
    EXPECT_EQ(preview.view()->currentPage(), pages - 1);
    EXPECT_EQ(preview.findChild<QLabel*>("pageCount")->text().trimmed(), QStringLiteral("/ %1").arg(pages));
}

// Pages laid out in slices are the pages laid out whole, page for page; the page numbers
// come with the last page.
TEST(ReportPreview, PagesLaidOutInSlicesAreThePagesOfThePrint)
{
    QTemporaryDir dir;
    const TFReport rep = goodsReport(dir.path(), 900);
    QPrinter printer;
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    const std::unique_ptr<ReportPages> whole = rep.pages(&printer);
    EXPECT_TRUE(whole->layOut());
    const std::unique_ptr<ReportPages> sliced = rep.pages(&printer);
    sliced->layOutPages(2);
    EXPECT_FALSE(sliced->complete());
    ASSERT_GE(sliced->pageCount(), 2);
    // Before the count is known a page has no number at its foot.
    EXPECT_NE(pageImage(*sliced, 1, printer), pageImage(*whole, 1, printer));
    int slices = 0;
    while (!sliced->layOut(20000))
        ++slices;
    EXPECT_GT(slices, 1);
    ASSERT_EQ(sliced->pageCount(), whole->pageCount());
    EXPECT_EQ(whole->pageCount(), rep.pageCount());
    for (int i = 0; i < whole->pageCount(); ++i)
        EXPECT_EQ(pageImage(*sliced, i, printer), pageImage(*whole, i, printer)) << i;
}

// The zoom: the page's width at opening, the whole page, steps in and out, a chosen percent;
// an HTML report's pages are all there at once.
TEST(ReportPreview, ZoomCommands)
{
    ScriptedUiScope ui;
    QTemporaryDir dir;
    TFReport rep(dir.path(), QString(), TFReport::tabular());
    GridTable t = goodsRows(60);
    rep.setTable(t);
    const int pages = rep.pageCount();
    ASSERT_GT(pages, 1);
    ui->onDialog([&](QDialog* d) {
        auto* preview = qobject_cast<ReportPreview*>(d);
        if (!preview)
            return int(QDialog::Rejected);
        ReportPageView* view = preview->view();
        d->resize(900, 700);
        QApplication::processEvents();
        EXPECT_EQ(view->pageCount(), pages);
        EXPECT_EQ(d->findChild<QLabel*>("pageCount")->text().trimmed(), QStringLiteral("/ %1").arg(pages));
        EXPECT_EQ(view->zoomMode(), ReportPageView::ZoomMode::FitWidth);
        const int width = view->pageRect(0).width();
        EXPECT_GE(width, view->viewport()->width() * 9 / 10);
        d->findChild<QAction*>("fitPageAction")->trigger();
        EXPECT_LE(view->pageRect(0).height(), view->viewport()->height());
        EXPECT_LT(view->pageRect(0).width(), width);
        const double fit = view->zoom();
        d->findChild<QAction*>("zoomInAction")->trigger();
        EXPECT_NEAR(view->zoom(), fit * 1.25, 1e-9);
        d->findChild<QAction*>("zoomOutAction")->trigger();
        d->findChild<QAction*>("zoomOutAction")->trigger();
        EXPECT_NEAR(view->zoom(), fit / 1.25, 1e-9);
        auto* zoomBox = d->findChild<QComboBox*>("zoomFactor");
        zoomBox->setEditText("100%");
        Q_EMIT zoomBox->lineEdit()->editingFinished();
        EXPECT_EQ(view->zoomMode(), ReportPageView::ZoomMode::Custom);
        EXPECT_EQ(zoomBox->currentText(), "100%");
        d->findChild<QAction*>("fitWidthAction")->trigger();
        EXPECT_EQ(view->pageRect(0).width(), width);
        return int(QDialog::Rejected);
    });
    rep.preview();
    EXPECT_EQ(ui->unexpected(), 0);
}

namespace {

// See TheHighestZoomPaintsWhatIsInSightWithinTheBudget.
void checkTheHighestZoom(const TFReport& rep)
{
    QPrinter printer;
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    ReportPreview preview(&printer, rep.pages(&printer));
    preview.resize(900, 700);
    preview.show();
    ReportPageView* view = preview.view();
    QAction* zoomIn = preview.findChild<QAction*>("zoomInAction");
    for (double before = -1; view->zoom() > before;) {
        before = view->zoom();
        zoomIn->trigger();
    }
    ASSERT_GT(view->zoom(), 10.0);

    // A stroke of a goods code on page 1 (the page painted in printer pixels), in the middle
    // of the view.
    const std::unique_ptr<ReportPages> pages = rep.pages(&printer);
    pages->layOutPages(1);
    const QImage whole = pageImage(*pages, 0, printer);
    const auto dark = [](QRgb c) { return qGray(c) < 128; };
    int left = 0;
    while (left < whole.width() && !dark(whole.pixel(left, whole.height() * 2 / 5)))
        ++left;
    QPoint ink;
    for (int y = whole.height() * 2 / 5; ink.isNull() && y < whole.height() * 3 / 5; ++y) {
        for (int x = left + 3; x < left + 40; ++x) {
            if (dark(whole.pixel(x, y))) {
                ink = QPoint(x, y);
                break;
            }
        }
    }
    ASSERT_FALSE(ink.isNull());
    const QSize room = view->viewport()->size();
    const QRect page = view->pageRect(0);
    const double scale = double(page.width()) / whole.width();
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + page.left()
                                          + int(ink.x() * scale) - room.width() / 2);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + page.top() + int(ink.y() * scale)
                                        - room.height() / 2);
    const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // The same place of the page painted whole at that zoom.
    QImage expected(room, QImage::Format_RGB32);
    expected.fill(Qt::white);
    const int perMetre = int(std::lround(printer.resolution() / 0.0254));
    expected.setDotsPerMeterX(perMetre);
    expected.setDotsPerMeterY(perMetre);
    {
        const QRect at = view->pageRect(0);
        QPainter p(&expected);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        p.translate(at.topLeft());
        p.scale(double(at.width()) / whole.width(), double(at.height()) / whole.height());
        p.translate(printer.pageRect(QPrinter::DevicePixel).topLeft());
        pages->paintPage(p, 0);
    }
    ASSERT_EQ(shown.size(), expected.size());
    int inked = 0;
    int differing = 0;
    for (int y = 0; y < room.height(); ++y) {
        for (int x = 0; x < room.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            inked += dark(b) ? 1 : 0;
            const int d = qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
            differing += d > 48 ? 1 : 0;
        }
    }
    const int pixels = room.width() * room.height();
    EXPECT_GT(inked, pixels / 50);
    EXPECT_LT(differing, pixels / 500);
    EXPECT_GT(view->keptBytes(), 0);
    EXPECT_LE(view->keptBytes(), ReportPageView::keptBudget());

    // Screens further down and across, more of them than the budget holds.
    qint64 seen = 0;
    for (int i = 0; seen < 2 * ReportPageView::keptBudget(); ++i) {
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + room.height());
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + (i % 2 ? -1 : 1) * room.width());
        view->viewport()->grab();
        seen += qint64(room.width()) * room.height() * 4;
        EXPECT_LE(view->keptBytes(), ReportPageView::keptBudget()) << i;
    }
    EXPECT_GT(view->keptBytes(), ReportPageView::keptBudget() / 2);
}

} // namespace

// At the highest zoom the preview offers the view paints what is in sight only: what it
// shows is the page painted whole at that zoom, and the pictures it keeps stay within its
// budget while the clerk scrolls over more than the budget holds. A drawn list and an HTML
// report alike.
TEST(ReportPreview, TheHighestZoomPaintsWhatIsInSightWithinTheBudget)
{
    QTemporaryDir dir;
    {
        SCOPED_TRACE("drawn list");
        checkTheHighestZoom(goodsReport(dir.path(), 300));
    }
    {
        SCOPED_TRACE("HTML report");
        TFReport rep(dir.path(), QString(), TFReport::tabular());
        rep.setTable(goodsRows(60));
        checkTheHighestZoom(rep);
    }
}

// The preview's tiles: the least recently drawn are given up for new ones within the budget,
// a tile still being drawn is never painted over, and the tiles painted after a change of
// zoom take the memory of the old ones.
TEST(ReportPreview, TilesStayWithinTheirBudget)
{
    constexpr int Side = PageTiles::Side;
    const qint64 budget = 8 * 1024 * 1024;
    PageTiles tiles(budget);
    const auto colour = [](int n) { return qRgb(n % 256, n / 256, 0); };
    const auto key = [](int n) { return PageTiles::key(n % 7, n, n / 7); };
    const auto paint = [&](int n) {
        tiles.canvas(QSize(Side, Side)).fill(colour(n));
        return tiles.keep(key(n), QRect(0, 0, Side, Side));
    };
    const auto shows = [&](const QImage& tile, int n) {
        return !tile.isNull() && tile.pixel(0, 0) == colour(n) && tile.pixel(Side - 1, Side - 1) == colour(n);
    };
    for (int n = 0; n < 400; ++n)
        EXPECT_TRUE(shows(paint(n), n)) << n;
    EXPECT_LE(tiles.bytes(), budget);
    int kept = 0;
    while (!tiles.find(key(399 - kept)).isNull())
        ++kept;
    EXPECT_GT(kept, 16);
    EXPECT_LT(kept, 400);
    EXPECT_TRUE(tiles.find(key(0)).isNull());
    // Drawn again from the oldest to the newest: the order they were painted in.
    for (int n = 400 - kept; n < 400; ++n)
        tiles.find(key(n));

    // The oldest kept, drawn again, outlives the next oldest.
    const int oldest = 400 - kept;
    EXPECT_TRUE(shows(tiles.find(key(oldest)), oldest));
    paint(400);
    EXPECT_TRUE(shows(tiles.find(key(oldest)), oldest));
    EXPECT_TRUE(tiles.find(key(oldest + 1)).isNull());

    // Every kept tile on the screen: new tiles are had without painting over them.
    QList<QPair<int, QImage>> drawn;
    for (int n = oldest; n <= 400; ++n) {
        if (const QImage tile = tiles.find(key(n)); !tile.isNull())
            drawn.append({n, tile});
    }
    ASSERT_EQ(drawn.size(), kept);
    for (int n = 401; n < 410; ++n)
        EXPECT_TRUE(shows(paint(n), n)) << n;
    for (const auto& [n, tile] : drawn)
        EXPECT_TRUE(shows(tile, n)) << n;
    drawn.clear();
    EXPECT_LE(tiles.bytes(), budget);

    // A new zoom: nothing kept, and the new tiles take the old memory.
    const qint64 held = tiles.bytes();
    tiles.clear();
    EXPECT_TRUE(tiles.find(key(409)).isNull());
    for (int n = 1000; n < 1000 + kept; ++n)
        EXPECT_TRUE(shows(paint(n), n)) << n;
    EXPECT_EQ(tiles.bytes(), held);
}

// "打印" from the preview: the print dialog, then every page; the preview closes.
TEST(ReportPreview, PrintsEveryPageAndCloses)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("printed.pdf");
    auto owned = std::make_unique<PdfUi>(pdf);
    PdfUi* ui = owned.get();
    installUiServices(std::move(owned));
    const TFReport rep = goodsReport(dir.path(), 1500);
    const int pages = rep.pageCount();
    ui->choosePrint(true);
    ui->onDialog([&](QDialog* d) {
        d->resize(900, 700);
        d->findChild<QAction*>("printAction")->trigger();
        EXPECT_FALSE(d->isVisible());
        return d->result();
    });
    EXPECT_EQ(rep.preview(), int(QDialog::Accepted));
    EXPECT_EQ(ui->unexpected(), 0);
    installUiServices(std::make_unique<QtUiServices>());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), pages);
}

// A list's cells are measured from their characters where that gives what measuring the
// text whole gives: kerned pairs, marks and characters outside the font are measured whole,
// or word by word between plain blanks.
TEST(ReportPreview, TextWidthsAreTheWidthsOfTheWholeTexts)
{
    QPrinter printer;
    QFont font(TFReport::fontFamily());
    font.setPointSizeF(10);
    font = QFont(font, &printer);
    const QFontMetricsF fm(font);
    TextAdvances advance(font);
    const QStringList texts = {QString(),
                               "10000001",
                               "6901234500012",
                               "￥1,234,567.50",
                               "-12.00",
                               "2026-03-15 10:00:00",
                               "经典影视合集第12部（高清珍藏版）",
                               "周华健 刘德华",
                               "AVATAR WAVE Tokyo LTA Yo",
                               "Sony Music 华美<音像>",
                               "e\u0301te\u0301",
                               "ﬁne office",
                               "emoji \U0001F600 ok",
                               "tab\there",
                               "AV",
                               "AV",
                               "雄山夜 DVD",
                               "天水夜 VCD",
                               "英光今 VCD",
                               "AV  VA ",
                               " WAVE",
                               "DVD 光 T.",
                               "AV VA T́ x"};
    for (const QString& t : texts)
        EXPECT_EQ(advance(t), fm.horizontalAdvance(t)) << t.toStdString();
}

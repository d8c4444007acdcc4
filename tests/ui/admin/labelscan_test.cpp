#include "logic/admin/barcode_labels.h"
#include "ui/admin/labelsheet.h"
#include "adminfixture.h"
#include "labelscan.h"

#include <QAction>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// A row of labels as the layout places it, the code each label carries and what a scanner
// must read of it ('' where the label carries its code as text).
struct ScanCase {
    const char* name;
    int type;
    int perRow;
    int padding;
    QStringList codes;
    QString read;   // "TYPE:data" read off every label of the row
    int paper = 100;   // millimetres
};

// The labels printed through the preview's "打印" into a PDF file (the printer of a machine
// without one), as the label list prints them; '' when nothing was printed.
QString printThroughPreview(const LabelSheet& sheet, ScriptedUi& ui, const QString& pdf)
{
    ui.setPrintFile(pdf);
    ui.onDialog([&](QDialog* d) {
        ui.choosePrint(true);
        d->findChild<QAction*>(QStringLiteral("printAction"))->trigger();
        return int(QDialog::Accepted);
    });
    sheet.preview(nullptr);
    return QFileInfo::exists(pdf) ? pdf : QString();
}

// One page painted straight onto a printer's dots at its resolution.
QImage paintStraight(const LabelSheet& sheet, const LabelLayout& layout, int page, int dpi)
{
    QImage image(int(std::ceil(layout.width / 25.4 * dpi)), int(std::ceil(layout.height / 25.4 * dpi)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    sheet.paintPage(p, page, dpi);
    p.end();
    // A printer's dots are black or white.
    return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).convertToFormat(QImage::Format_RGB32);
}

// What the scanner reads in each label's cell of the page.
QStringList readCells(const QImage& page, const LabelSheet& sheet, int firstIndex, int count, int dpi)
{
    QStringList out;
    const double scale = dpi / 96.0;
    for (int i = firstIndex; i < firstIndex + count; ++i) {
        const int left = int(std::round(sheet.cellLeft(i) * scale));
        const int right = std::min(page.width(), int(std::round((sheet.cellLeft(i) + sheet.cellWidth(i)) * scale)));
        out << scanLabelImage(page.copy(QRect(left, 0, right - left, page.height()))).join(QLatin1Char('|'));
    }
    return out;
}

// What each label of the first page reads, through the PDF rendered by each renderer and
// painted straight, at a label printer's 203 dots an inch and at 300.
void expectEveryLabelReads(const LabelSheet& sheet, const LabelLayout& layout, const QString& pdf,
                           const QStringList& want)
{
    for (const int dpi : {203, 300}) {
        SCOPED_TRACE(dpi);
        for (const PdfRenderer renderer : {PdfRenderer::Ghostscript, PdfRenderer::Poppler}) {
            const QList<QImage> pages = renderPdfPages(pdf, dpi, renderer);
            ASSERT_FALSE(pages.isEmpty());
            EXPECT_EQ(readCells(pages[0], sheet, 0, int(want.size()), dpi), want)
                << "through the PDF, " << (renderer == PdfRenderer::Ghostscript ? "ghostscript" : "poppler");
        }
        EXPECT_EQ(readCells(paintStraight(sheet, layout, 0, dpi), sheet, 0, int(want.size()), dpi), want)
            << "painted straight";
    }
}

class LabelScanTest : public AdminTest {
protected:
    QTemporaryDir dir;
    int files = 0;
    QString nextPdf() { return dir.filePath(QStringLiteral("labels%1.pdf").arg(++files)); }
};

} // namespace

// Every label printed as bars reads exactly its code at a label printer's 203 dots an inch
// and at 300, printed through the PDF the print makes and painted straight on the dots: two
// and three a row at several spacings, every fixed-length type with codes of its own, and
// with codes it cannot take (another length, a wrong check digit), which print as
// bcCode128B and read as themselves, never as another number.
TEST_F(LabelScanTest, EveryLabelReadsExactlyItsCodeAtThePrintersDots)
{
    const QString ean = QStringLiteral("6901234567892");
    const ScanCase cases[] = {
        {"EAN-13 one a row", 14, 1, 150, {ean}, "EAN-13:" + ean},
        {"EAN-13 two a row", 14, 2, 150, {ean, ean}, "EAN-13:" + ean},
        {"EAN-13 two a row at 175", 14, 2, 175, {ean, ean}, "EAN-13:" + ean},
        {"EAN-13 two a row at 190", 14, 2, 190, {ean, ean}, "EAN-13:" + ean, 101},
        {"EAN-13 three a row at 120", 14, 3, 120, {ean, ean, ean}, "EAN-13:" + ean},
        {"EAN-13 three a row at 125", 14, 3, 125, {ean, ean, ean}, "EAN-13:" + ean},
        {"Code 128B one a row", 6, 1, 150, {ean}, "CODE-128:" + ean},
        {"Code 128B two a row at 190", 6, 2, 190, {ean, ean}, "CODE-128:" + ean, 101},
        {"Code 128B two a row at 200", 6, 2, 200, {"ABC-12345", "ABC-12345"}, "CODE-128:ABC-12345", 106},
        {"Code 39 one a row", 3, 1, 150, {"ABC-12345"}, "CODE-39:ABC-12345"},
        {"Code 39 two a row", 3, 2, 185, {"12345", "12345"}, "CODE-39:12345"},
        {"EAN-8", 13, 2, 150, {"69012341", "69012341"}, "EAN-8:69012341"},
        {"UPC-A", 15, 2, 150, {"012345678905", "012345678905"}, "UPC-A:012345678905"},
        {"UPC-E", 16, 2, 150, {"01234565", "01234565"}, "UPC-E:01234565"},
        {"EAN-13 of 5 digits", 14, 1, 150, {"88012"}, "CODE-128:88012"},
        {"EAN-13 of 7 digits", 14, 2, 150, {"1234567", "1234567"}, "CODE-128:1234567"},
        {"EAN-13 of 12 digits", 14, 1, 150, {"690123456789"}, "CODE-128:690123456789"},
        {"EAN-13 with a wrong check digit", 14, 1, 150, {"6901234567890"}, "CODE-128:6901234567890"},
        {"EAN-8 of 7 digits", 13, 1, 150, {"6901234"}, "CODE-128:6901234"},
        {"EAN-8 with a wrong check digit", 13, 1, 150, {"69012342"}, "CODE-128:69012342"},
        {"EAN-8 of 13 digits", 13, 1, 150, {ean}, "CODE-128:" + ean},
        {"UPC-A of 11 digits", 15, 1, 150, {"01234567890"}, "CODE-128:01234567890"},
        {"UPC-A with a wrong check digit", 15, 1, 150, {"012345678900"}, "CODE-128:012345678900"},
        {"UPC-E of 6 digits", 16, 1, 150, {"123456"}, "CODE-128:123456"},
        {"UPC-E with a wrong check digit", 16, 1, 150, {"01234566"}, "CODE-128:01234566"},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        LabelLayout layout;
        layout.codeType = c.type;
        layout.perRow = c.perRow;
        layout.padding = c.padding;
        layout.width = c.paper;
        const LabelSheet sheet(layout, c.codes);
        ASSERT_EQ(sheet.pageCount(), 1);
        const QString pdf = printThroughPreview(sheet, *ui, nextPdf());
        ASSERT_FALSE(pdf.isEmpty());
        expectEveryLabelReads(sheet, layout, pdf, QStringList(c.codes.size(), c.read));
    }
    EXPECT_EQ(ui->unexpected(), 0);
}

// Every type a scanner here reads, its labels starting at several places of the printer's
// dots (the barcode's offset, and a spacing that is no whole number of dots): each reads
// exactly its code however the PDF is rendered.
TEST_F(LabelScanTest, EveryTypeReadsWhereverItsLabelStartsOnTheDots)
{
    const struct {
        int type;
        const char* code;
        const char* read;
    } types[] = {
        {0, "1234567890", "I2/5:1234567890"},    {3, "AB12", "CODE-39:AB12"},
        {4, "AB-12", "CODE-39:AB-12"},           {5, "ABC123", "CODE-128:ABC123"},
        {7, "12345678", "CODE-128:12345678"},    {8, "AB12", "CODE-93:AB12"},
        {9, "AB-12", "CODE-93:AB-12"},           {12, "A1234B", "Codabar:A1234B"},
        {18, "12", "EAN-2:12"},                  {19, "12345", "EAN-5:12345"},
        {20, "6901234567892", "CODE-128:6901234567892"},
    };
    for (const auto& t : types)
        for (const int codeLeft : {0, 1, 3}) {
            SCOPED_TRACE(labelBarcodeTypeNames().at(t.type).toStdString() + " at " + std::to_string(codeLeft));
            LabelLayout layout;
            layout.codeType = t.type;
            layout.perRow = 2;
            layout.padding = 163;
            layout.codeLeft = codeLeft;
            const LabelSheet sheet(layout, QStringList(2, QString::fromLatin1(t.code)));
            ASSERT_EQ(sheet.labelBars(1), LabelBars::Chosen);
            const QString pdf = printThroughPreview(sheet, *ui, nextPdf());
            ASSERT_FALSE(pdf.isEmpty());
            expectEveryLabelReads(sheet, layout, pdf, QStringList(2, QString::fromLatin1(t.read)));
        }
    EXPECT_EQ(ui->unexpected(), 0);
}

// Three a row at the default spacing of 150 on a 100 mm paper: the third label would start at
// 79 mm and stand beyond the paper. The preview says so first, with the paper or the spacing
// that holds three, and a row holds two; nothing of a label stands beyond the paper or its
// cell (a title wider than its label is narrowed), and every label reads its code.
TEST_F(LabelScanTest, ALabelTheRowCannotHoldGoesToTheNextRow)
{
    const QString ean = QStringLiteral("6901234567892");
    LabelLayout layout;
    layout.perRow = 3;
    layout.title = QStringLiteral("影音天地专营店蓝光播放机特价促销");
    const LabelSheet sheet(layout, QStringList(3, ean));
    EXPECT_EQ(sheet.labelsPerRow(), 2);
    ASSERT_EQ(sheet.pageCount(), 2);
    const QString notice = "纸张宽度100毫米，每行第3枚标签超出纸张，改为每行打印2枚"
                           "（每行打印3枚，纸张宽度至少要120毫米，或条码间隔不大于125）。";
    const QString pdf = printThroughPreview(sheet, *ui, nextPdf());
    EXPECT_EQ(ui->texts("info"), QStringList(notice));

    const QList<QImage> pages = renderPdfPages(pdf, 203);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(readCells(pages[0], sheet, 0, 2, 203), QStringList(2, "EAN-13:" + ean));
    EXPECT_EQ(readCells(pages[1], sheet, 2, 1, 203), QStringList("EAN-13:" + ean));
    // Each page painted on a canvas twice the paper's width: nothing dark beyond the paper,
    // nor on the line between two labels.
    const double scale = 203 / 96.0;
    const int paper = int(std::floor(layout.width / 25.4 * 203));
    for (int page = 0; page < 2; ++page) {
        QImage canvas(2 * paper, int(std::ceil(layout.height / 25.4 * 203)), QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        sheet.paintPage(p, page, 203);
        p.end();
        QList<int> edges;
        for (int x = paper; x < canvas.width(); ++x)
            edges << x;
        edges << int(std::round((sheet.cellLeft(0) + sheet.cellWidth(0)) * scale));
        for (int y = 0; y < canvas.height(); ++y)
            for (const int x : edges)
                ASSERT_GT(qGray(canvas.pixel(x, y)), 128) << "page " << page << " x " << x << " y " << y;
    }

    layout.perRow = 4;
    EXPECT_EQ(LabelSheet(layout, {ean}).notice(), "纸张宽度100毫米，每行第3至4枚标签超出纸张，改为每行打印2枚"
                                                  "（每行打印4枚，纸张宽度至少要159毫米，或条码间隔不大于94）。");
    layout.perRow = 3;
    layout.padding = 125;
    EXPECT_EQ(LabelSheet(layout, {ean}).labelsPerRow(), 3);
    EXPECT_EQ(LabelSheet(layout, {ean}).notice(), "");
    EXPECT_EQ(ui->unexpected(), 0);
}

#include "logic/admin/barcode_labels.h"
#include "ui/admin/labelsheet.h"
#include "ui/admin/tmdy.h"
#include "ui/widgets/barcode.h"
#include "adminfixture.h"
#include "labelscan.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

namespace {

// A paint device that keeps the text a label prints and counts the bars (rectangles).
class LabelTextEngine : public QPaintEngine {
public:
    LabelTextEngine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawRects(const QRectF*, int count) override { rects += count; }
    void drawTextItem(const QPointF&, const QTextItem& item) override { text += item.text(); }
    Type type() const override { return User; }

    QString text;
    int rects = 0;
};

class LabelTextDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable LabelTextEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 2000;
        case PdmHeight: return 1000;
        case PdmWidthMM: return 529;
        case PdmHeightMM: return 265;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }
};

// What one page prints as text, and the number of its bars.
std::pair<QString, int> labelPagePrint(const LabelSheet& sheet, int page)
{
    LabelTextDevice device;
    QPainter p(&device);
    sheet.paintPage(p, page, 96);
    p.end();
    return {device.engine.text, device.engine.rects};
}

// Goods: with an EAN-13, without a barcode, with letters, with Chinese in the barcode.
class LabelPrintTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        db().execSql("delete from jxc_tm");
        const char* rows[][3] = {{"10000001", "蓝光播放机", "6901234567892"},
                                 {"10000003", "无码线材", ""},
                                 {"10000004", "卡拉OK话筒", "ABC-123"},
                                 {"10000005", "自编码音箱", "音箱01"}};
        for (const auto& r : rows)
            db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_sj,g_jy,gc_sn) values (?,?,'',?,99.5,0,'')",
                         {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
    }
};

} // namespace

// Every type the layout offers, one to three labels a row, printed at 600 dpi: each label's
// cell cut out on its own holds the whole barcode with its quiet zones, and a scanner reads
// it where it can read the type.
TEST(LabelSheetTest, EverySymbolScansWithinItsOwnCell)
{
    const struct {
        int type;
        const char* content;
        const char* read;   // what the scanner reads; '' where it cannot read the type
    } cases[] = {
        {0, "69012345", "I2/5:69012345"},
        {1, "1234", ""},
        {2, "1234", ""},
        {3, "12", "CODE-39:12"},
        {4, "AB", "CODE-39:AB"},
        {5, "69012", "CODE-128:69012"},
        {6, "69012", "CODE-128:69012"},
        {7, "690123456789", "CODE-128:690123456789"},
        {8, "6901234", "CODE-93:6901234"},
        {9, "AB-12", "CODE-93:AB-12"},
        {10, "12", ""},
        {11, "12345", ""},
        {12, "A12B", "Codabar:A12B"},
        {13, "69012341", "EAN-8:69012341"},
        {14, "6901234567892", "EAN-13:6901234567892"},
        {15, "012345678905", "UPC-A:012345678905"},
        {16, "01234565", "UPC-E:01234565"},
        {17, "11234562", ""},
        {18, "12", "EAN-2:12"},
        {19, "12345", "EAN-5:12345"},
        {20, "690123", "CODE-128:690123"},
        {21, "690123", "CODE-128:690123"},
        {22, "690123", "CODE-128:690123"},
    };
    ASSERT_EQ(std::size(cases), size_t(LabelBarcodeTypeCount));
    constexpr int Dpi = 600;
    const double scale = Dpi / 96.0;
    const struct {
        int perRow;
        int padding;
    } rows[] = {{1, 150}, {2, 150}, {3, 125}};
    for (const auto& c : cases) {
        for (const auto& r : rows) {
            SCOPED_TRACE(labelBarcodeTypeNames().at(c.type).toStdString() + " " + std::to_string(r.perRow) + " a row");
            LabelLayout layout;
            layout.codeType = c.type;
            layout.perRow = r.perRow;
            layout.padding = r.padding;
            const LabelSheet sheet(layout, QStringList(r.perRow, QString::fromLatin1(c.content)));
            QImage page(int(std::ceil(layout.width / 25.4 * Dpi)), int(std::ceil(layout.height / 25.4 * Dpi)),
                        QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter p(&page);
            sheet.paintPage(p, 0, Dpi);
            p.end();
            for (int i = 0; i < r.perRow; ++i) {
                ASSERT_EQ(sheet.labelBars(i), LabelBars::Chosen) << i;
                const QRect cell(int(std::round(sheet.cellLeft(i) * scale)), 0,
                                 int(std::round(sheet.cellWidth(i) * scale)), page.height());
                const QStringList read = scanLabelImage(page.copy(cell));
                if (*c.read) {
                    EXPECT_EQ(read, QStringList(QString::fromLatin1(c.read))) << "label " << i;
                }
                // Nothing of the bars within two pixels of the cell's edges.
                const int barsEnd = int((layout.codeTop + layout.codeHeight / 2) * scale);
                for (int y = int(layout.codeTop * scale); y < barsEnd; y += 7) {
                    const QRgb* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
                    for (int x : {cell.left(), cell.right() - int(2 * scale)})
                        for (int dx = 0; dx <= int(2 * scale); ++dx)
                            ASSERT_GT(qGray(line[std::min(page.width() - 1, x + dx)]), 128)
                                << "label " << i << " x " << x + dx;
                }
            }
        }
    }
}

// "打印" on a queue with goods that have no barcode or one the layout's EAN-13 cannot take:
// a message in Chinese says first which labels carry what instead; a goods without a
// barcode prints its goods number, letters print as bcCode128B, Chinese as text; a cell too
// narrow for the barcode prints the code as text. No encoder message reaches paper or screen.
TEST_F(LabelPrintTest, LabelsWithoutTheirBarcodeSaySoInChinese)
{
    queueLabels(db(), "10000001", 1);
    queueLabels(db(), "10000003", 2);
    queueLabels(db(), "10000004", 1);
    queueLabels(db(), "10000005", 1);
    LabelLayout layout;
    layout.title = "影音天地";
    layout.foot = "谢谢惠顾";
    saveLabelLayout(db(), layout);

    const QString notice = "以下条码不能用bcCodeEAN13打印，改用bcCode128B打印：\n"
                           "10000004 卡拉OK话筒（ABC-123）\n\n"
                           "以下商品没有条码，标签上不打印条码，只打印商品编号：\n"
                           "10000003 无码线材\n\n"
                           "以下条码含有不能打印成条码的字符，标签上只打印条码号码：\n"
                           "10000005 自编码音箱（音箱01）";
    int previews = 0;
    ui->onDialog([&](QDialog* d) {
        ui->onDialog([&](QDialog* p) {
            EXPECT_EQ(p->objectName(), "labelPreview");
            EXPECT_EQ(ui->texts("info"), QStringList(notice));   // said before the preview
            ++previews;
            return int(QDialog::Rejected);
        });
        qobject_cast<TF_Tmdy*>(d)->btnPrinClick();
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Tmdy");
    EXPECT_EQ(previews, 1);

    const LabelSheet sheet(loadLabelLayout(db()), queuedLabels(db()));
    ASSERT_EQ(sheet.pageCount(), 5);
    const struct {
        LabelBars bars;
        QString text;   // all the label prints as text, in order
        bool drawn;     // bars drawn
    } labels[] = {
        {LabelBars::Chosen, "影音天地6901234567892谢谢惠顾", true},
        {LabelBars::NoCode, "影音天地商品编号：10000003谢谢惠顾", false},
        {LabelBars::NoCode, "影音天地商品编号：10000003谢谢惠顾", false},
        {LabelBars::Substitute, "影音天地ABC-123谢谢惠顾", true},
        {LabelBars::Refused, "影音天地音箱01谢谢惠顾", false},
    };
    for (int i = 0; i < sheet.labelCount(); ++i) {
        EXPECT_EQ(sheet.labelBars(i), labels[i].bars) << i;
        const auto [text, rects] = labelPagePrint(sheet, i);
        EXPECT_EQ(text, labels[i].text) << i;
        EXPECT_EQ(rects > 0, labels[i].drawn) << i;
    }

    // Thirteen digits as bcCode128B two a row, 150 pixels apart: too narrow for the barcode
    // (198 modules of two dots with its quiet zones). The preview asks first whether to print
    // the code as text: No prints nothing, Yes prints the code where the bars go.
    layout.perRow = 2;
    layout.codeType = 6;
    const LabelSheet narrow(layout, QStringList{"6901234567892", "6901234567892"});
    EXPECT_EQ(narrow.labelBars(1), LabelBars::TooNarrow);
    const QString question = "标签太窄，放不下以下条码（条码间隔至少要190）：\n6901234567892\n\n"
                             "是否在这些标签上只打印条码号码？（选“否”不打印）";
    EXPECT_EQ(narrow.notice(), question);
    ui->answerNo();
    EXPECT_EQ(narrow.preview(nullptr), int(QDialog::Rejected));
    EXPECT_EQ(ui->lastText("question"), question);
    ui->answerYes();
    ui->onDialog([&](QDialog* p) {
        EXPECT_EQ(p->objectName(), "labelPreview");
        ++previews;
        return int(QDialog::Rejected);
    });
    narrow.preview(nullptr);
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(labelPagePrint(narrow, 0),
              std::make_pair(QString("影音天地6901234567892谢谢惠顾影音天地6901234567892谢谢惠顾"), 0));

    // Whatever the content, the encoder's reason is one of ours.
    for (int type = 0; type < LabelBarcodeTypeCount; ++type)
        for (const QString content :
             {"", "ABC", "abc-12", "音箱", "\x01\x7f", "1234567890123456789012345678901234567890123456789012345"}) {
            const QString error = encodeLabelBarcode(type, content).error;
            EXPECT_TRUE(error.isEmpty() || error == BarcodeEmptyText || error == BarcodeRefusedText)
                << type << " " << content.toStdString() << ": " << error.toStdString();
        }
    EXPECT_EQ(ui->unexpected(), 0);
}

#include "logic/admin/barcode_labels.h"
#include "ui/admin/labelsheet.h"
#include "ui/admin/tmdy.h"
#include "ui/admin/tmset.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/widgets/barcode.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/printing.h"
#include "ui/widgets/reportpreview.h"
#include "adminfixture.h"
#include "labelscan.h"
#include "pdfpages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Goods: G1 with a barcode, G2 blocked with a barcode, G3 in use without a barcode.
class LabelsTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        db().execSql("delete from jxc_tm");
        goods("10000001", "蓝光播放机", "6901234567892", 0);
        goods("10000002", "停用音箱", "6901234567809", bitValue(true));
        goods("10000003", "无码线材", "", 0);
    }
    void goods(const QString& sn, const QString& name, const QString& barcode, int blocked)
    {
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_sj,g_jy,gc_sn) values (?,?,'',?,99.5,?,'')",
                     {sn, name, barcode, blocked});
    }
    QString queue() { return scalar("select group_concat(g_sn||':'||cast(tm_sl as integer),',') from "
                                    "(select g_sn,tm_sl from jxc_tm order by id)"); }
    // Opens the label list and runs the body on it.
    void withList(const std::function<void(TF_Tmdy*)>& body)
    {
        ui->onDialog([&](QDialog* d) {
            body(qobject_cast<TF_Tmdy*>(d));
            return int(QDialog::Rejected);
        });
        WindowRegistry::instance().show("TF_Tmdy");
    }
    void add(TF_Tmdy* w, const QString& goods, const QString& count)
    {
        type(w, "tspbh", goods);
        child<QLineEdit>(w, "tsl")->setText(count);
        click(w, "btnAdd");
    }
};

} // namespace

// The entry row: new goods, the same goods again (Yes adds, No keeps), the refusals, and
// goods the picker does not offer queued by their number.
TEST_F(LabelsTest, EntryRowQueuesGoodsByNumber)
{
    withList([&](TF_Tmdy* w) {
        ASSERT_TRUE(w);
        EXPECT_EQ(shownText(w, "tsl"), "1");
        add(w, "10000001", "3");
        EXPECT_EQ(queue(), "10000001:3");
        EXPECT_EQ(shownText(w, "tspbh"), "");
        ui->answerYes();
        add(w, "10000001", "2");
        EXPECT_EQ(queue(), "10000001:5");
        ui->answerNo();
        add(w, "10000001", "4");
        EXPECT_EQ(queue(), "10000001:5");
        EXPECT_EQ(ui->texts("question"),
                  QStringList({LabelQueuedQuestion, LabelQueuedQuestion}));

        const struct {
            const char* goods;
            const char* count;
            QString message;
        } refusals[] = {
            {"", "1", LabelNoNumberText},
            {"99999999", "1", LabelUnknownGoodsText},
            {"6901234567892", "1", LabelUnknownGoodsText},   // a barcode is not a goods number
            {"10000003", "0", LabelCountText},
            {"10000003", "", LabelCountText},
        };
        for (const auto& r : refusals) {
            ui->clearShown();
            add(w, r.goods, r.count);
            EXPECT_EQ(ui->lastText("info"), r.message) << r.goods << "/" << r.count;
            EXPECT_EQ(queue(), "10000001:5");
        }

        // Blocked, or without a barcode: not in the picker, queued by number all the same.
        add(w, "10000002", "1");
        add(w, "10000003", "2");
        EXPECT_EQ(queue(), "10000001:5,10000002:1,10000003:2");
        TFGrid* grid = child<TFGrid>(w, "cxGrid");
        EXPECT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->value(0, "g_sptm").toString(), "6901234567892");

        // The picker offers G1 only; a double click's row goes into the box and on to the count.
        type(w, "tspbh", "1000");
        PickerPanel* picker = w->picker();
        EXPECT_TRUE(picker->isShown());
        EXPECT_EQ(picker->grid()->rowCount(), 1);
        picker->take();
        EXPECT_EQ(shownText(w, "tspbh"), "10000001");
        EXPECT_FALSE(picker->isShown());

        // A goods deleted from the catalogue leaves the list.
        db().execSql("delete from jxc_goods where g_sn='10000003'");
        ui->answerNo();
        w->btnDelClick();   // on the current row: asks, No keeps it
        EXPECT_EQ(count("jxc_tm"), 3);
    });
    withList([&](TF_Tmdy* w) { EXPECT_EQ(child<TFGrid>(w, "cxGrid")->rowCount(), 2); });
    EXPECT_EQ(ui->unexpected(), 0);
}

// "修改" opens the count dialog on the current row: 0 or empty is refused; "删除" asks first.
TEST_F(LabelsTest, CountDialogAndDelete)
{
    queueLabels(db(), "10000001", 2);
    queueLabels(db(), "10000003", 1);
    withList([&](TF_Tmdy* w) {
        TFGrid* grid = child<TFGrid>(w, "cxGrid");
        grid->setCurrentRow(1);
        ui->onDialog([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "条码数量");
            EXPECT_EQ(shownText(d, "gsn"), "10000003");
            EXPECT_EQ(shownText(d, "tsl"), "1");
            for (const char* bad : {"0", ""}) {
                ui->clearShown();
                child<QLineEdit>(d, "tsl")->setText(bad);
                click(d, "btnSave");
                EXPECT_EQ(ui->lastText("info"), LabelCountText);
                EXPECT_TRUE(d->isVisible());
            }
            child<QLineEdit>(d, "tsl")->setText("12");
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
        click(w, "btnModi");
        EXPECT_EQ(queue(), "10000001:2,10000003:12");

        grid->setCurrentRow(0);
        ui->answerYes();
        click(w, "btnDel");
        EXPECT_EQ(ui->lastText("question"), LabelDeleteQuestion);
        EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
        EXPECT_EQ(queue(), "10000003:12");
        EXPECT_EQ(grid->rowCount(), 1);
    });
    EXPECT_EQ(ui->unexpected(), 0);
}

// The layout: the seeded row is the defaults; a save stores all 22 columns; "恢复默认"
// without a save stores nothing; the type is stored by its index.
TEST_F(LabelsTest, LayoutSavesAndRestores)
{
    EXPECT_EQ(loadLabelLayout(db()), LabelLayout());
    ASSERT_EQ(labelBarcodeTypeNames().size(), LabelBarcodeTypeCount);
    EXPECT_EQ(labelBarcodeTypeNames().at(1), "bcCode_2_5_industrail");

    LabelLayout changed;
    changed.width = 60;
    changed.height = 40;
    changed.perRow = 2;
    changed.padding = 120;
    changed.titleShown = false;
    changed.title = "影音天地";
    changed.titleLeft = 3;
    changed.titleTop = 4;
    changed.titleSpacing = 5;
    changed.titleAlign = 1;
    changed.code = "6901234567892";
    changed.codeLeft = 6;
    changed.codeTop = 30;
    changed.codeHeight = 40;
    changed.codeType = 15;
    changed.codeShown = false;
    changed.footShown = false;
    changed.foot = "谢谢惠顾";
    changed.footLeft = 7;
    changed.footTop = 90;
    changed.footSpacing = 8;
    changed.footAlign = 2;

    const auto layoutWindow = [&](QDialog* d) {
        auto* w = qobject_cast<TF_Tmset*>(d);
        EXPECT_EQ(child<QComboBox>(w, "tm_codetype")->currentText(), "bcCodeEAN13");
        EXPECT_EQ(child<QComboBox>(w, "tm_codetype")->count(), LabelBarcodeTypeCount);
        w->setLayout(changed);
        child<QComboBox>(w, "tm_codetype")->setCurrentText("bcCodeUPC_A");
        QTest::keyClick(w, Qt::Key_F2);
        EXPECT_EQ(loadLabelLayout(db()), changed);
        EXPECT_EQ(scalar("select tm_codetype from jxc_tmdy"), "15");
        // Restoring the defaults changes the controls only.
        QTest::keyClick(w, Qt::Key_F3);
        EXPECT_EQ(w->layout(), LabelLayout());
        EXPECT_EQ(loadLabelLayout(db()), changed);
        return int(QDialog::Rejected);
    };
    withList([&](TF_Tmdy* w) {
        ui->onDialog(layoutWindow);
        w->btnSetClick();
    });
    EXPECT_EQ(count("jxc_tmdy"), 1);
    EXPECT_EQ(loadLabelLayout(db()), changed);

    // An "应用(F5)" stores the restored defaults.
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(child<QSpinBox>(d, "tm_width")->value(), 60);   // read back at each showing
        click(d, "btnDefault");
        click(d, "btnApply3");
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Tmset");
    EXPECT_EQ(loadLabelLayout(db()), LabelLayout());

    // Without a row the defaults are shown, and a save makes the row.
    db().execSql("delete from jxc_tmdy");
    EXPECT_EQ(loadLabelLayout(db()), LabelLayout());
    saveLabelLayout(db(), changed);
    EXPECT_EQ(count("jxc_tmdy"), 1);
    EXPECT_EQ(loadLabelLayout(db()), changed);
    EXPECT_EQ(ui->unexpected(), 0);
}

// Every type over a sample it takes gives bars; over the default content a barcode in the
// type or, where the type cannot take it, in bcCode128B, drawn on the label either way.
TEST_F(LabelsTest, EveryTypeDrawsItsBarcodeOrCode128B)
{
    const char* samples[LabelBarcodeTypeCount] = {
        "1234567890", "123456",   "123456",   "ABC-123",  "abc123",   "ABC123", "abc123", "123456",
        "ABC 123",    "abc123",   "123456",   "12345",    "A123456B", "69012341", "6901234567892", "012345678905",
        "01234565",   "11234562", "12",       "12345",    "0106901234567892", "0106901234567892",
        "0106901234567892"};
    LabelLayout layout;
    for (int type = 0; type < LabelBarcodeTypeCount; ++type) {
        SCOPED_TRACE(labelBarcodeTypeNames().at(type).toStdString());
        const BarcodeSymbol good = encodeLabelBarcode(type, samples[type]);
        EXPECT_TRUE(good.ok()) << good.error.toStdString();
        EXPECT_FALSE(good.bars.isEmpty());
        EXPECT_GT(good.modules, 0);

        layout.codeType = type;
        const QString content = layout.code;   // the default content
        const BarcodeSymbol def = encodeLabelBarcode(type, content);
        EXPECT_NE(def.ok(), def.bars.isEmpty());
        const LabelSheet sheet(layout, {content, samples[type]});
        EXPECT_EQ(sheet.labelBars(0), def.ok() ? LabelBars::Chosen : LabelBars::Substitute);
        EXPECT_EQ(sheet.labelBars(1), LabelBars::Chosen);
        for (int i = 0; i < 2; ++i) {
            const QImage img = sheet.labelImage(i);
            ASSERT_FALSE(img.isNull());
            // Something dark where the bars or the reason stand.
            bool dark = false;
            for (int y = layout.codeTop; y < layout.codeTop + layout.codeHeight && !dark; ++y)
                for (int x = layout.codeLeft; x < img.width() && !dark; ++x)
                    dark = qGray(img.pixel(x, y)) < 128;
            EXPECT_TRUE(dark) << i;
        }
    }
    // Contents the type cannot take: the reason, never bars.
    const struct {
        int type;
        const char* content;
    } bad[] = {{14, "ABC"}, {13, "123456789"}, {5, "abc"}, {7, "12345"}, {8, "abc"}, {16, "1234567"},
               {18, "123"}, {20, "[01]06901234567892"}, {3, "条码"}, {14, ""}, {3, "abc"}, {0, "12345"},
               {14, "690123456789"}, {14, "6901234567890"}, {15, "12345678905"}, {17, "01234565"}, {19, "1234"}};
    for (const auto& b : bad) {
        const BarcodeSymbol s = encodeLabelBarcode(b.type, QString::fromUtf8(b.content));
        EXPECT_FALSE(s.ok()) << b.type << " " << b.content;
        EXPECT_TRUE(s.bars.isEmpty());
    }
    // A symbol carries its content as it stands, the text under the bars too.
    EXPECT_EQ(encodeLabelBarcode(14, "6901234567892").text, "6901234567892");
    EXPECT_EQ(encodeLabelBarcode(20, "0106901234567892").text, "0106901234567892");
}

// "打印" previews every queued goods as many times as its count, tm_num to a page; with an
// empty queue nothing opens. "打印测试(F4)" previews one label.
TEST_F(LabelsTest, PrintPreviewsTheQueue)
{
    withList([&](TF_Tmdy* w) { w->btnPrinClick(); });   // empty queue: no preview
    EXPECT_EQ(ui->unexpected(), 0);

    queueLabels(db(), "10000001", 3);
    queueLabels(db(), "10000003", 2);
    const std::vector<QueuedLabel> q = queuedLabels(db());
    LabelLayout layout;
    layout.perRow = 2;
    const LabelSheet sheet(layout, q);
    EXPECT_EQ(sheet.labelCount(), 5);
    EXPECT_EQ(sheet.pageCount(), 3);
    EXPECT_EQ(LabelSheet(LabelLayout(), q).pageCount(), 5);
    // A goods without a barcode prints its goods number instead (labelsheet_test.cpp).
    const LabelBars bars[] = {LabelBars::Chosen, LabelBars::Chosen, LabelBars::Chosen, LabelBars::NoCode,
                              LabelBars::NoCode};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sheet.labelBars(i), bars[i]) << i;

    int previews = 0;
    withList([&](TF_Tmdy* w) {
        ui->onDialog([&](QDialog* d) {
            EXPECT_EQ(d->objectName(), "labelPreview");
            auto* view = d->findChild<ReportPageView*>();
            EXPECT_TRUE(view && view->pageCount() > 0);
            // Its "打印" asks for the printer through the UI services (here: cancelled).
            QAction* print = d->findChild<QAction*>("printAction");
            ui->choosePrint(false);
            print->trigger();
            EXPECT_EQ(ui->shown().last().kind, "print");
            // No printer installed: it says so and offers a PDF file (here: declined).
            ui->setPrinterInstalled(false);
            ui->answerNo();
            print->trigger();
            EXPECT_EQ(ui->lastText("question"), noPrinterText() + "\n\n是否打印到PDF文件？");
            EXPECT_EQ(ui->texts("print").size(), 1);
            ui->setPrinterInstalled(true);
            // A printer that refuses the sheet is reported and the preview stays; a printer
            // that takes it closes the preview.
            QTemporaryDir dir;
            ui->setPrintFile(dir.filePath("none/labels.pdf"));
            ui->choosePrint(true);
            print->trigger();
            EXPECT_TRUE(ui->lastText("info").startsWith("打印没有完成：不能写入文件")) << ui->lastText("info").toStdString();
            EXPECT_TRUE(d->isVisible());
            ui->setPrintFile(dir.filePath("labels.pdf"));
            ui->choosePrint(true);
            print->trigger();
            EXPECT_GT(QFileInfo(dir.filePath("labels.pdf")).size(), 0);
            EXPECT_EQ(d->result(), int(QDialog::Accepted));
            ++previews;
            return int(QDialog::Rejected);
        });
        click(w, "btnPrin");
    });
    ui->onDialog([&](QDialog* d) {
        ui->onDialog([&](QDialog* p) {
            EXPECT_EQ(p->objectName(), "labelPreview");
            ++previews;
            return int(QDialog::Rejected);
        });
        QTest::keyClick(d, Qt::Key_F4);
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Tmset");
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(ui->unexpected(), 0);
}

// The labels print on pages of the label's size through Qt's own print dialog, which lays
// a PDF file out on its default paper: here with no printer installed, to a PDF file.
TEST_F(LabelsTest, LabelsPrintOnLabelSizedPagesThroughThePrintDialog)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("labels.pdf");
    LabelLayout layout;   // 100 x 30 mm, one label a page
    const LabelSheet sheet(layout, {"6901234567892", "6901234567892", "6901234567892"});
    ui->setPrinterInstalled(false);
    ui->useQtPrintDialog(true);
    ui->setPrintFile(pdf);
    ui->onDialog([&](QDialog* d) {
        ui->answerYes();
        ui->choosePrint(true);
        d->findChild<QAction*>("printAction")->trigger();
        EXPECT_EQ(d->result(), int(QDialog::Accepted));
        return int(QDialog::Accepted);
    });
    sheet.preview(nullptr);
    const QList<QSizeF> pages = pdfPageSizes(pdf);
    ASSERT_EQ(pages.size(), 3);
    for (const QSizeF& page : pages) {
        EXPECT_NEAR(page.width(), mmToPoints(100), 1.0);
        EXPECT_NEAR(page.height(), mmToPoints(30), 1.0);
    }
    // Whatever resolution the dialog leaves on the printer, the bars stand on a label
    // printer's dots.
    for (const QImage& dots : renderPdfPages(pdf, 203))
        EXPECT_EQ(scanLabelImage(dots), QStringList("EAN-13:6901234567892"));
    EXPECT_TRUE(ui->texts("info").isEmpty());
    EXPECT_EQ(ui->unexpected(), 0);
}

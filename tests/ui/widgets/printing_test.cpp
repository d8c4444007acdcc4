#include "ui/widgets/printing.h"
#include "ui/widgets/report.h"
#include "pdfpages.h"
#include "scriptedui.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TFReport customerList(const QString& dir)
{
    TFReport rep(dir, QStringLiteral("khxx"), TFReport::tabular());
    rep.setVariable(QStringLiteral("title"), QStringLiteral("客户信息"));
    rep.setRows({{{QStringLiteral("kh_name"), QStringLiteral("星光影院")}}});
    return rep;
}

// The default printer takes a print sent without the dialog and then refuses it (here a
// PDF file that cannot be written stands for it).
class RefusingPrinterUi : public ScriptedUi {
public:
    explicit RefusingPrinterUi(QString file)
        : file_(std::move(file))
    {
    }
    bool printWithoutDialog(QPrinter& printer, QWidget* parent) override
    {
        ScriptedUi::printWithoutDialog(printer, parent);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file_);
        return true;
    }

private:
    QString file_;
};

} // namespace

// The direct print with no printer installed says so and shows the preview instead, where
// the print (and its PDF file) is one click away; nothing is sent anywhere.
TEST(Printing, DirectPrintWithoutAPrinterSaysSoAndShowsThePreview)
{
    ScriptedUiScope ui;
    ui->setPrinterInstalled(false);
    QTemporaryDir dir;
    QString preview;
    ui->onDialog([&](QDialog* d) {
        preview = d->objectName();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(customerList(dir.path()).printDirect());
    EXPECT_EQ(ui->texts("info"),
              QStringList{"没有可用的打印机，已改为打印预览：请先安装打印机，或在预览中打印到PDF文件。"});
    EXPECT_EQ(preview, "reportPreview");
    EXPECT_TRUE(ui->texts("print-direct").isEmpty());
    EXPECT_EQ(ui->unexpected(), 0);
}

// The print dialog's print with no printer installed asks first whether to print to a PDF
// file: No prints nothing and opens no dialog, Yes opens the dialog on a PDF file in the
// home folder named after the print, and the print then lands in the file chosen.
TEST(Printing, PrintWithoutAPrinterOffersAPdfFile)
{
    QTemporaryDir dir;
    const QString question = noPrinterText() + "\n\n是否打印到PDF文件？";
    const QString pdf = dir.filePath("客户信息.pdf");
    {
        ScriptedUiScope ui;
        ui->setPrinterInstalled(false);
        ui->answerNo();
        EXPECT_FALSE(customerList(dir.path()).print());
        EXPECT_EQ(ui->texts("question"), QStringList{question});
        EXPECT_TRUE(ui->texts("print").isEmpty());
        EXPECT_EQ(ui->unexpected(), 0);
    }
    {
        ScriptedUiScope ui;
        ui->setPrinterInstalled(false);
        ui->setPrintFile(pdf);
        ui->answerYes();
        ui->choosePrint(true);
        EXPECT_TRUE(customerList(dir.path()).print());
        EXPECT_EQ(ui->texts("print"), QStringList{QDir::home().filePath("khxx.pdf")});
        EXPECT_GT(QFileInfo(pdf).size(), 0);
        EXPECT_TRUE(ui->texts("info").isEmpty());
        EXPECT_EQ(ui->unexpected(), 0);
    }
}

// A printer that takes nothing (QPainter::begin refused) is reported, through the dialog
// and without it.
TEST(Printing, APrintThePrinterRefusesIsReported)
{
    QTemporaryDir dir;
    const QString unwritable = dir.filePath("没有的文件夹/客户信息.pdf");
    const QStringList refused{"打印没有完成：不能写入文件“" + QDir::toNativeSeparators(unwritable) +
                              "”，请另选文件夹或文件名再打印。"};
    {
        ScriptedUiScope ui;
        ui->setPrintFile(unwritable);
        ui->choosePrint(true);
        EXPECT_FALSE(customerList(dir.path()).print());
        EXPECT_EQ(ui->texts("info"), refused);
        EXPECT_EQ(ui->unexpected(), 0);
    }
    auto owned = std::make_unique<RefusingPrinterUi>(unwritable);
    RefusingPrinterUi* ui = owned.get();
    installUiServices(std::move(owned));
    EXPECT_FALSE(customerList(dir.path()).printDirect());
    EXPECT_EQ(ui->texts("print-direct").size(), 1);
    EXPECT_EQ(ui->texts("info"), refused);
    EXPECT_EQ(ui->unexpected(), 0);
    installUiServices(std::make_unique<QtUiServices>());
}

// Qt's own print dialog lays a PDF file out on its default paper: a print of a fixed
// page keeps its page (a label of 100 x 30 mm), a report keeps its A4 page in either
// orientation. Here with no printer installed, to a PDF file.
TEST(Printing, ThePrintDialogKeepsThePagesPaper)
{
    QTemporaryDir dir;
    const auto throughQtDialog = [&](const QString& file, const std::function<bool()>& print) {
        ScriptedUiScope ui;
        ui->setPrinterInstalled(false);
        ui->useQtPrintDialog(true);
        ui->setPrintFile(dir.filePath(file));
        ui->answerYes();
        ui->choosePrint(true);
        EXPECT_TRUE(print()) << file.toStdString();
        EXPECT_EQ(ui->unexpected(), 0);
        return pdfPageSizes(dir.filePath(file));
    };
    const auto expectPages = [](const QList<QSizeF>& pages, double widthMm, double heightMm) {
        ASSERT_FALSE(pages.isEmpty());
        for (const QSizeF& page : pages) {
            EXPECT_NEAR(page.width(), mmToPoints(widthMm), 1.0);
            EXPECT_NEAR(page.height(), mmToPoints(heightMm), 1.0);
        }
    };

    const QList<QSizeF> label = throughQtDialog("label.pdf", [] {
        QPrinter printer;
        printer.setPageSize(QPageSize(QSizeF(100, 30), QPageSize::Millimeter, "label", QPageSize::ExactMatch));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        printer.setFullPage(true);
        if (!choosePrinter(printer, nullptr, PrintPage::Fixed))
            return false;
        QPainter p;
        if (!p.begin(&printer))
            return false;
        p.drawText(10, 20, "6901234567892");
        printer.newPage();
        p.drawText(10, 20, "6901234567892");
        return p.end();
    });
    EXPECT_EQ(label.size(), 2);
    expectPages(label, 100, 30);

    expectPages(throughQtDialog("khxx.pdf", [&] { return customerList(dir.path()).print(); }), 210, 297);
    expectPages(throughQtDialog("khxx-landscape.pdf", [&] {
        TFReport rep = customerList(dir.path());
        rep.setLandscape(true);
        return rep.print();
    }), 297, 210);
}

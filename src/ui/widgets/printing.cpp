/*
 * Chooses a printer through the UI services and explains a failed print. choosePrinter first
 * offers PDF output when no printer is installed, and can restore the page setup that the dialog
 * replaced. sayNotPrinted picks its message from the output format and file name.
 */
#include "ui/widgets/printing.h"

#include "ui/widgets/uiservices.h"

#include <QDir>
#include <QPrinter>

QString noPrinterText()
{
    return QStringLiteral("没有可用的打印机，请先安装打印机。");
}

bool choosePrinter(QPrinter& printer, QWidget* parent, PrintPage page)
{
    // Saved before the dialog so that PrintPage::Fixed can put them back.
    const QPageLayout wanted = printer.pageLayout();
    const bool fullPage = printer.fullPage();
    if (!ui().hasPrinter()) {
        if (!askYesNo(noPrinterText() + QStringLiteral("\n\n是否打印到PDF文件？"), parent))
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        if (printer.outputFileName().isEmpty()) {
            // A document named "sales" goes to sales.pdf in the home folder; an unnamed one goes
            // to print.pdf. A file name already set is kept.
            const QString name = printer.docName().isEmpty() ? QStringLiteral("print") : printer.docName();
            printer.setOutputFileName(QDir::home().filePath(name + QStringLiteral(".pdf")));
        }
    }
    if (!ui().printDialog(printer, parent))
        return false;
    if (page == PrintPage::Fixed) {
        printer.setFullPage(fullPage);
        printer.setPageLayout(wanted);
    }
    return true;
}

void sayNotPrinted(const QPrinter& printer, QWidget* parent)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // An empty file name on PDF output is treated as having no printer at all.
        if (printer.outputFileName().isEmpty())
            showInfo(noPrinterText(), parent);
        else
            showInfo(QStringLiteral("打印没有完成：不能写入文件“%1”，请另选文件夹或文件名再打印。")
                         .arg(QDir::toNativeSeparators(printer.outputFileName())),
                     parent);
        return;
    }
    showInfo(QStringLiteral("打印没有完成：打印机“%1”不能开始打印，请检查打印机是否已连接并开启。")
                 .arg(printer.printerName()),
             parent);
}

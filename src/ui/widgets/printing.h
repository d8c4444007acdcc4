#pragma once

// Printing on the system's printers, shared by every print of the program (the reports and
// the barcode label sheet), so that no print ends in silence:
//
//     QPrinter printer;
//     if (!choosePrinter(printer, parent))   // the print dialog (ui().printDialog)
//         return false;
//     QPainter p;
//     if (!p.begin(&printer)) {              // the printer takes nothing
//         sayNotPrinted(printer, parent);
//         return false;
//     }
//
// Without a printer installed the print dialog still offers to print to a PDF file:
// choosePrinter says first that there is no printer and asks whether to print to a file
// (No prints nothing). A print without the dialog (TFReport::printDirect) falls back to the
// preview instead. Every message goes through the UI services.

#include <QString>

class QPrinter;
class QWidget;

// "没有可用的打印机，请先安装打印机。"
QString noPrinterText();

// The paper a print comes out on. AsChosen: the page the print dialog leaves on the printer
// (a report is laid out on it). Fixed: the page the printer was set up with (size,
// orientation, margins, full page), put back after the dialog, which lays a PDF file or
// another printer out on its own default paper: labels print on pages of the label's size.
enum class PrintPage { AsChosen, Fixed };

// The print dialog for the printer; true to print. With no printer installed, the question
// "…是否打印到PDF文件？" comes first: Yes opens the dialog with a PDF file in the home folder
// named after the print, No prints nothing.
bool choosePrinter(QPrinter& printer, QWidget* parent, PrintPage page = PrintPage::AsChosen);

// Says why the printer took nothing (its QPainter::begin failed): no printer behind it, a
// printer that does not answer, or a PDF file that cannot be written.
void sayNotPrinted(const QPrinter& printer, QWidget* parent);

#include "ui/widgets/printprep.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

void preparePrinting()
{
    QPrinter printer;
    QPrintPreviewDialog preview(&printer);
}

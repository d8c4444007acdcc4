/*
 * Warms up the printing support once, at program start.
 */
#include "ui/widgets/printprep.h"

#include <QPrinter>

void preparePrinting()
{
    // Building a QPrinter makes Qt load its printing support.
    QPrinter printer;
}

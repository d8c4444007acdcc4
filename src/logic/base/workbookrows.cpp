#include "logic/base/workbook.h"

QList<int> WorkbookSheet::recordRows() const
{
    // The cells are kept by row, then column, and only used cells are kept; a cell that
    // shows an error or an unsaved formula makes no record by itself.
    QList<int> rows;
    for (const Cell& c : cells_) {
        if ((rows.isEmpty() || rows.constLast() != c.row) && !workbookCellHasNoValue(c.value))
            rows << c.row;
    }
    return rows;
}

#include "logic/base/workbook.h"

QList<int> WorkbookSheet::recordRows() const
{
    // The cells are kept by row, then column, and only cells with a value are kept.
    QList<int> rows;
    for (const Cell& c : cells_) {
        if (rows.isEmpty() || rows.constLast() != c.row)
            rows << c.row;
    }
    return rows;
}

#pragma once

// The Excel import of purchase receipt lines (trade/docimport.h): the code in the first
// column, the name in the second, the unit price in the sixth and the quantity in the
// seventh. A row is imported only with status 0; a row whose name differs from the
// catalogue's (status 1) is shown with the warning and counted as failed. Rows go into
// jxc_jhsp under the receipt's number, entered by the importing operator.

#include "logic/trade/docimport.h"

DocImportKind purchaseImportKind();

/*
 * Passes the receipt-side description to the shared whole-return preparation.
 */
#include "logic/purchasing/purchase_whole_return.h"

WholePurchaseReturn preparePurchaseWholeReturn(Database& db, const QString& receipt, const QString& returnNumber,
                                               const QString& operatorName)
{
    return prepareWholeReturn(db, ReceiptWholeReturn, receipt, returnNumber, operatorName);
}

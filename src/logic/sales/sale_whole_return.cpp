/*
 * Binds the shared whole-return preparation to the sale kind, turning a saved sale's lines into a
 * customer return.
 */
#include "logic/sales/sale_whole_return.h"

WholeSaleReturn prepareSaleWholeReturn(Database& db, const QString& sale, const QString& returnNumber,
                                       const QString& operatorName)
{
    return prepareWholeReturn(db, SaleWholeReturn, sale, returnNumber, operatorName);
}

/*
 * Copies one saved receipt line into a purchase return's lines with a single insert-select.
 */
#include "logic/purchasing/purchase_line_return.h"

bool copyReceiptLineToReturn(Database& db, qint64 receiptLineId, const QString& returnNumber,
                             const QString& operatorName)
{
    // An id that matches no row inserts nothing, so the count is 0 and the result is false.
    return db.execSqlCount(QStringLiteral("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) "
                                          "select ?,g_sn,jh_dj,jh_sl,jh_zje,? from jxc_jhsp where id=?"),
                           {returnNumber, operatorName, receiptLineId}) > 0;
}

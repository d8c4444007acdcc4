#pragma once

#include "logic/core/database.h"
#include "logic/base/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The books every trade, stock and till document moves: the daily business totals
// (jxc_tempyyfx), the monthly per-warehouse totals (jxc_kcjs), the goods movement
// ledger (jxc_goodslist) and movement by day (jxc_tempspbd), warehouse stock with
// its moving-average cost (jxc_kcsp), the goods totals (jxc_goods), partner balances
// and counters, and the cash and bank journal (jxc_xjyh).
//
// Every routine here writes inside the caller's transaction and refuses to run
// without one (requireTransaction); none opens or commits a transaction itself.
// Amounts and quantities are computed with Money and stored rounded to the four
// decimals of the money columns. A NULL in a column that is added to counts as 0.
// The day's and month's total rows are made by ensureDailyAnalysisRow and
// ensureMonthlyStockSnapshot (books.h), which the caller runs first.

// Throws DbError when no transaction is open on the connection: a write helper called
// outside a posting's transaction would leave half a document behind on a failure.
void requireTransaction(Database& db, const char* routine);

// A text for binding: a null QString would be stored as NULL; the documents store
// the empty text of an empty box.
inline QVariant textValue(const QString& s)
{
    return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s);
}

// ---------------------------------------------------------------------------
// Document lines

// One stored line of a document with its goods' catalogue values, as the document
// window's lines grid shows it (lines whose goods no longer exist are not shown).
struct DocumentLine {
    qint64 id = 0;
    QString goods;          // g_sn
    Money price;            // unit price of the line
    Money quantity;
    Money amount;           // line total
    QString operatorName;   // a_name of the line (who entered it)
    QString goodsName;      // g_name
    QString shortCode;      // g_jm
    QString unit;           // dw_name
    QString performer;      // gg_name
    QString director;       // color_name
    Money presetPrice;      // g_jj, the preset purchase price
};

// Where a document kind keeps its lines; names come only from code.
struct LineTable {
    const char* table;       // "jxc_jhsp"
    const char* number;      // "j_sn"
    const char* price;       // "jh_dj"
    const char* quantity;    // "jh_sl"
    const char* amount;      // "jh_zje"
};

inline constexpr LineTable PurchaseReceiptLines{"jxc_jhsp", "j_sn", "jh_dj", "jh_sl", "jh_zje"};
inline constexpr LineTable PurchaseReturnLines{"jxc_thsp", "gl_djh", "th_dj", "th_sl", "th_zje"};
inline constexpr LineTable SaleLines{"jxc_lsxssp", "gl_djh", "ls_dj", "ls_sl", "ls_zje"};
inline constexpr LineTable CustomerReturnLines{"jxc_xsthsp", "gl_djh", "th_dj", "th_sl", "th_zje"};

// The lines of a document joined with their goods, in line order (id).
std::vector<DocumentLine> loadDocumentLines(Database& db, const LineTable& lines, const QString& number);

// Sum of the quantities of every stored line of the document, goods or not.
Money sumLineQuantities(Database& db, const LineTable& lines, const QString& number);

// ---------------------------------------------------------------------------
// Daily and monthly totals

// Changes added to the day's row of jxc_tempyyfx.
struct DailyTotalsDelta {
    Money purchaseQuantity;   // yy_cgsl
    Money purchaseAmount;     // yy_cgje
    Money salesQuantity;      // yy_xssl
    Money salesAmount;        // yy_xsje
    Money salesCost;          // yy_xscb
    Money salesProfit;        // yy_xslr
};
// Adds to the day's row ("yyyy-MM-dd"); a day without a row changes nothing.
void addDailyTotals(Database& db, const QString& day, const DailyTotalsDelta& delta);

// Changes added to a warehouse's row of the month in jxc_kcjs.
struct MonthlyTotalsDelta {
    Money stockQuantity;      // js_sl
    Money stockValue;         // js_zje
    Money salesQuantity;      // js_xssl
    Money salesAmount;        // js_xsje
    Money purchaseQuantity;   // js_cgsl
    Money purchaseAmount;     // js_cgje
    Money salesProfit;        // js_xslr
    Money salesCost;          // js_xscb
};
// Adds to the row of the month ("yyyy-MM") and warehouse; no row, no change.
void addMonthlyTotals(Database& db, const QString& month, const QString& warehouseSn,
                      const MonthlyTotalsDelta& delta);

// ---------------------------------------------------------------------------
// Goods movement ledger and movement by day

// One row of the goods movement ledger jxc_goodslist.
struct LedgerRow {
    QString kind;             // gl_flag: "cj", "ct", "xs", "xt", ...
    QString documentNumber;   // gl_djh
    QString date;             // gl_kdrq "yyyy-MM-dd"
    QString goods;            // g_sn
    QString goodsName;        // g_name
    QString shortCode;        // g_jm
    QString unit;             // dw_name
    Money price;              // gl_dj
    Money quantity;           // gl_sl, signed
    Money amount;             // gl_zje, signed
    Money profit;             // gl_lr
    QString handlerName;      // u_name
    QString operatorName;     // a_name
    QString warehouseSn;      // ck_sn
    QString warehouseName;    // ck_name
    QString partnerSn;        // ghs_sn: the supplier or the customer
    QString partnerName;      // ghs_name
    QString performer;        // gg_name
    QString director;         // color_name
    Money recordedQuantity;   // gl_sysl
    QString branch;           // gl_fdmc
    Money stockFigure;        // gl_dqkc
};
void addLedgerRow(Database& db, const LedgerRow& row);

// The document a ledger row belongs to.
struct LedgerDocument {
    QString kind;             // gl_flag
    QString number;           // gl_djh
    QString day;              // gl_kdrq
    QString handlerName;
    QString warehouseSn;
    QString warehouseName;
    QString partnerSn;
    QString partnerName;
};

// The ledger row of one document line: the line's goods columns and the document's
// columns, with quantity, amount and recorded quantity taken with the sign given
// (-1 for the kinds that move goods out of the shop's purchases or sales).
// Profit and operator are the caller's, as they differ per kind.
LedgerRow ledgerRowForLine(const LedgerDocument& doc, const DocumentLine& line, int sign);

// One row of the goods movement by day jxc_tempspbd: the quantity in the column of
// the document's kind, 0 in the others.
struct MovementByDay {
    QString date;             // t_rq
    QString goods;            // g_sn
    QString goodsName;        // g_name
    Money received;           // t_cg: purchase receipt
    Money returnedToSupplier; // t_ct: purchase return
    Money cj;                 // t_cj
    Money sold;               // t_xs: sale
    Money returnedByCustomer; // t_xt: customer return
    Money xj;                 // t_xj
    QString operatorName;     // a_name
};
void addMovementByDay(Database& db, const MovementByDay& row);

// ---------------------------------------------------------------------------
// Warehouse stock and goods totals

// A warehouse stock row (the first for the goods and warehouse).
struct StockRow {
    Money quantity;       // kc_sl
    Money cost;           // kc_cbj, moving average cost
    Money soldQuantity;   // kc_xssl
};
std::optional<StockRow> findStockRow(Database& db, const QString& warehouseSn, const QString& goodsSn);

// The moving average of a receipt line: round((old quantity x old cost + amount) /
// (old quantity + quantity) + 0.0005, 2), halves away from zero, computed exactly;
// the line's price when old quantity + quantity is 0.
Money weightedAverageCost(Money oldQuantity, Money oldCost, Money amount, Money quantity, Money price);

// A purchase receipt line into a warehouse: quantity up, cost re-averaged with the
// line's amount, or the line price when old + new quantity is 0; a missing row is
// created with the line's quantity at the line price, nothing sold. Returns the row
// as it stands afterwards.
StockRow receiveStockAveraged(Database& db, const QString& warehouseSn, const QString& goodsSn, Money quantity,
                              Money amount, Money price);

// Any other stock move: kc_sl and kc_xssl change by the deltas, the cost stays.
// A missing row is created with the quantity delta (or newRowQuantity when given),
// the cost newRowCost and the sold delta.
void moveStock(Database& db, const QString& warehouseSn, const QString& goodsSn, Money quantityDelta,
               Money soldDelta, Money newRowCost, std::optional<Money> newRowQuantity = std::nullopt);

// A purchase receipt line on the goods totals: g_kc up, the average purchase price
// g_pjjj re-averaged over all warehouses (or the line price when old + new is 0),
// the last purchase price g_scjj and the supplier ghs_sn taken from the line, one
// more purchase in g_cgpl. Unknown goods change nothing.
void receiveGoodsAveraged(Database& db, const QString& goodsSn, Money quantity, Money amount, Money price,
                          const QString& supplierSn);

// Any other change of the goods totals.
struct GoodsMove {
    QString goods;
    Money stockDelta;                        // g_kc
    int purchaseCount = 0;                   // added to g_cgpl
    int saleCount = 0;                       // added to g_xspl
    std::optional<Money> lastPurchasePrice;  // g_scjj, when set
    std::optional<QString> supplierSn;       // ghs_sn, when set
};
void moveGoods(Database& db, const GoodsMove& move);

// ---------------------------------------------------------------------------
// Partners and the cash and bank journal

// Adds to the running balance and, when asked, counts one more document: suppliers
// ghs_lwje / ghs_pl (negative: owed to the supplier), customers kh_lwje / kh_pl
// (positive: owed by the customer).
void addSupplierBalance(Database& db, const QString& supplierSn, Money delta, bool countDocument);
void addCustomerBalance(Database& db, const QString& customerSn, Money delta, bool countDocument);

// One row of the cash and bank journal jxc_xjyh. The account's balance is moved
// separately by updateBankBalance (books.h).
struct JournalRow {
    QString date;             // xj_rq
    QString documentNumber;   // gl_djh
    QString kind;             // xj_dlx: "采购进货", "采购退货", "商品销售", "顾客退货", ...
    Money amount;             // xj_je: + into the account, - out of it
    QString handlerName;      // u_name
    QString partnerName;      // ghs_name: supplier or customer
    QString partnerSn;        // ghs_sn
    QString warehouseName;    // ck_name
    QString accountName;      // xj_kmmc
    QString note;             // xj_note
    QString operatorName;     // a_name
};
void addJournalRow(Database& db, const JournalRow& row);

// ---------------------------------------------------------------------------
// Small helpers of the postings

// "yyyy-MM-dd" and "yyyy-MM" of a document date.
QString documentDayText(const QDate& date);
QString documentMonthText(const QDate& date);

// The name of a master row by its code ('' when there is none): handler (jxc_user),
// warehouse (jxc_ckxx), supplier (jxc_ghsxx), customer (jxc_khxx).
QString handlerNameOf(Database& db, const QString& handlerSn);
QString warehouseNameOf(Database& db, const QString& warehouseSn);
QString supplierNameOf(Database& db, const QString& supplierSn);
QString customerNameOf(Database& db, const QString& customerSn);

// ---------------------------------------------------------------------------
// What the trade postings share

// The operator's answer to the shortfall dialog ("差额处理"), taken by the window
// before it posts. It applies only when less was paid than is due.
enum class ShortfallChoice {
    None,         // '' : no dialog, or the dialog cancelled: booked as owed, without a reminder date
    Prepayment,   // "yfk": taken from the partner's prepayment
    Discount,     // "yh" : written off as a discount line on goods "00000000"
    Owed,         // "qk" : left owed
};
// From the hand-off text HandoffPayKind ("yfk", "yh", "qk"; anything else is None).
ShortfallChoice shortfallChoiceFromCode(const QString& code);
QString shortfallChoiceCode(ShortfallChoice choice);

// The goods that balances a document's discount.
inline const QString DiscountGoodsSn = QStringLiteral("00000000");

// What a posting wrote.
struct PostingResult {
    QString number;              // the document number
    int lineCount = 0;           // goods lines posted (a discount line added by the save not counted)
    QStringList goods;           // goods of those lines, in line order
    Money storedDue;             // header amount due as stored (payable / receivable; returns: negative)
    Money storedPaid;            // header amount paid as stored (returns: negative)
    Money discount;              // header discount (j_yhje / ls_yhje), 0 for returns
    bool discountLineAdded = false;
    QString prepaymentNumber;    // the "GF" / "KF" row written for a prepayment, '' when none
    QString markedSource;        // the source document marked as returned whole, '' when none

    // The result of posting these lines under that number; the amounts are filled in later.
    static PostingResult forLines(const QString& number, const std::vector<DocumentLine>& lines)
    {
        PostingResult out;
        out.number = number;
        out.lineCount = int(lines.size());
        for (const DocumentLine& l : lines)
            out.goods << l.goods;
        return out;
    }
};

// Refuses (DbError) to post a number that already has a header: a document is
// posted once (decision of the document windows).
void refuseSecondPosting(Database& db, const char* headerTable, const char* numberColumn, const QString& number);

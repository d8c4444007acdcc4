// Posting documents into the big shop (bigshop.h: 50,000 goods, 1,000,000 ledger rows),
// each interleaved with its floor: the same reads and writes made directly with SQLite
// statements prepared once, in one transaction. Each is measured durable (synchronous=full,
// as the program runs) and without syncing (the statements' own cost); medians and ratios
// are printed. The postings: a 20-line purchase receipt and sale; a customer receipt
// settled automatically over 500 open sales of the customer; a till sale with a member; a
// gift exchange; money paid out of, into and between accounts; a goods loan line turned
// into a sale (the last four in postings_pos.cpp, postings_accounts.cpp and
// postings_loans.cpp).
//
//   build/bench/bench_postings [--iterations N] [--postings receipt,sale,settlement,till,gift,cash,loan]

#include "postings_common.h"

#include "logic/core/appstate.h"
#include "logic/base/clock.h"
#include "logic/accounts/settlement.h"
#include "logic/purchasing/purchase_posting.h"
#include "logic/sales/sale_posting.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

using namespace postingbench;

// The document's line count comes from the big shop's own constant, so the stored lines, the
// printed summary and the shop's shape agree.
constexpr int LinesPerDocument = bigshop::LinesPerDocument;

// The day every program posting carries; main also fixes the program clock to this day at 10:30.
const QDate PostingDay = bigshop::today();

// Preset price of goods index g, cycling from 5 to 54: goods 123 gives 5 + 23 = 28. The floor
// reads its preset from the goods table instead, so this only shapes the stored line prices.
double presetPrice(int g)
{
    return 5 + g % 50;
}
// A sale line is priced at half again the preset: goods 123 gives 28 × 1.5 = 42.
double salePrice(int g)
{
    return presetPrice(g) * 1.5;
}

// ---------------------------------------------------------------------------
// The documents posted: lines stored before the timed loop, as the windows store
// them while the operator picks goods.

struct BenchLine {
    int goods;
    double price;
    double quantity;
};
// A document as the bench generates it; total is the sum of price × quantity over its lines and is
// used as both the amount due and the amount paid.
struct BenchDocument {
    std::string number;
    std::string partner;
    std::string warehouse;
    std::string handler;
    std::vector<BenchLine> lines;
    double total = 0;
};

// Builds `count` documents from a fixed seed, 11 for sales and 13 for receipts, so each run makes
// the same two sets. Numbers carry a six-digit counter starting at 010001, so they are unique
// within a set and no document is posted twice.
std::vector<BenchDocument> makeDocuments(bool sale, int count)
{
    std::mt19937 rng(sale ? 11 : 13);
    std::vector<BenchDocument> docs;
    for (int i = 0; i < count; ++i) {
        BenchDocument d;
        // Sixteen bytes hold the zero-padded counter and its terminator; "%06d" of 10001 + i stays
        // six digits until i passes 989998.
        char counter[16];
        std::snprintf(counter, sizeof counter, "%06d", 10001 + i);
        d.number = std::string(sale ? "XS" : "CJ") + "260315" + counter;
        const bigshop::Shape shape = bigshop::big();
        // Partner, warehouse and handler are drawn modulo the shop's counts, so every drawn number
        // names a row the big shop holds.
        d.partner = (sale ? bigshop::customerSn(int(rng() % unsigned(shape.customers)))
                          : bigshop::supplierSn(int(rng() % unsigned(shape.suppliers))))
                        .toStdString();
        d.warehouse = warehouseSn(int(rng() % unsigned(shape.warehouses)));
        d.handler = bigshop::handlerSn(int(rng() % unsigned(shape.handlers))).toStdString();
        for (int l = 0; l < LinesPerDocument; ++l) {
            const int g = int(rng() % unsigned(shape.goods));
            // A receipt line costs the preset plus 0, 1 or 2; a sale line takes the sale price.
            // The same draw order is kept for both kinds, so changing it reshuffles every
            // document.
            BenchLine line{g, sale ? salePrice(g) : presetPrice(g) + (rng() % 3), double(1 + rng() % 10)};
            d.total += line.price * line.quantity;
            d.lines.push_back(line);
        }
        docs.push_back(d);
    }
    return docs;
}

// Writes the documents' lines into the purchase or sale lines table in one transaction, before any
// timing, so the timed posting finds its lines already stored. Main calls it once per copy so the
// program and its floor read identical lines.
void storeLines(sqlite3* raw, bool sale, const std::vector<BenchDocument>& docs)
{
    exec(raw, "begin");
    Stmt s(raw, sale ? "insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name) "
                       "values (?,?,?,?,?,1,?,'admin')"
                     : "insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje,a_name) values (?,?,?,?,?,'admin')");
    for (const BenchDocument& d : docs) {
        for (const BenchLine& l : d.lines) {
            // Binding calls chain on the one prepared statement; each run() executes it and leaves
            // it ready to bind the next line.
            s.text(1, d.number).text(2, goodsSn(l.goods)).real(3, l.price).real(4, l.quantity);
            s.real(5, l.price * l.quantity);
            // Sale lines also fill the discounted amount, equal to the plain amount, since the
            // discount column is stored as 1.
            if (sale)
                s.real(6, l.price * l.quantity);
            s.run();
        }
    }
    exec(raw, "commit");
}

// ---------------------------------------------------------------------------
// The postings as the program runs them.

// Posts one document as the program does.
void post(Database& db, bool sale, const BenchDocument& d)
{
    if (sale) {
        Sale s;
        s.number = QString::fromStdString(d.number);
        s.customerSn = QString::fromStdString(d.partner);
        s.warehouseSn = QString::fromStdString(d.warehouse);
        s.handlerSn = QString::fromStdString(d.handler);
        s.date = PostingDay;
        // The double total is converted to Money once, and the paid amount copies it so both match
        // to the cent.
        s.receivable = Money::fromDouble(d.total);
        s.received = s.receivable;
        s.handlerName = QStringLiteral("经办人");
        s.customerName = QStringLiteral("客户");
        s.warehouseName = QStringLiteral("仓库");
        s.accountName = QStringLiteral("现金");
        s.operatorName = QStringLiteral("admin");
        postSale(db, s);
    } else {
        PurchaseReceipt r;
        r.number = QString::fromStdString(d.number);
        r.supplierSn = QString::fromStdString(d.partner);
        r.warehouseSn = QString::fromStdString(d.warehouse);
        r.handlerSn = QString::fromStdString(d.handler);
        r.date = PostingDay;
        r.payable = Money::fromDouble(d.total);
        r.paid = r.payable;
        r.handlerName = QStringLiteral("经办人");
        r.supplierName = QStringLiteral("供货商");
        r.warehouseName = QStringLiteral("仓库");
        r.accountName = QStringLiteral("现金");
        r.operatorName = QStringLiteral("admin");
        postPurchaseReceipt(db, r);
    }
}

// ---------------------------------------------------------------------------
// The floor: the same reads and writes, each as one prepared statement of the C
// API, prepared once, in one transaction per document.

struct FloorStatements {
    explicit FloorStatements(sqlite3* d)
        : db(d)
        , begin(d, "begin immediate")
        , commit(d, "commit")
        , jhdExists(d, "select 1 from jxc_jhd where j_sn=?")
        , xsdExists(d, "select 1 from jxc_lsxsd where gl_djh=?")
        , receiptLines(d, "select b.id,b.g_sn,b.jh_dj,b.jh_sl,b.jh_zje,b.a_name,a.g_name,a.g_jm,a.dw_name,"
                          "a.gg_name,a.color_name,a.g_jj from jxc_goods a,jxc_jhsp b "
                          "where a.g_sn=b.g_sn and b.j_sn=? order by b.id")
        , saleLines(d, "select b.id,b.g_sn,b.ls_dj,b.ls_sl,b.ls_zje,b.a_name,a.g_name,a.g_jm,a.dw_name,"
                       "a.gg_name,a.color_name,a.g_jj from jxc_goods a,jxc_lsxssp b "
                       "where a.g_sn=b.g_sn and b.gl_djh=? order by b.id")
        , insertJhd(d, "insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_sn2,j_yhje,"
                       "j_th,j_qk) values (?,?,?,?,?,?,?,'','admin','',0,0,0)")
        , insertXsd(d, "insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,gl_djh2,"
                       "ls_yhje,ls_th,ls_qk,ls_ckrq,ls_lr) values (?,?,?,?,?,?,?,'','admin','',0,0,0,'',?)")
        , insertJournal(d, "insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,"
                           "xj_note,a_name) values (?,?,?,?,'经办人','往来单位',?,'仓库','现金','','admin')")
        , bank(d, "update jxc_yhzh set yh_zje=round(yh_zje+?,4) where yh_name='现金'")
        , supplier(d, "update jxc_ghsxx set ghs_pl=ghs_pl+1,ghs_lwje=round(ghs_lwje+?,4) where ghs_sn=?")
        , customer(d, "update jxc_khxx set kh_pl=kh_pl+1,kh_lwje=round(kh_lwje+?,4) where kh_sn=?")
        , dayExists(d, "select 1 from jxc_tempyyfx where yy_rq=?")
        , dayTotals(d, "update jxc_tempyyfx set yy_cgsl=round(yy_cgsl+?,4),yy_cgje=round(yy_cgje+?,4),"
                       "yy_xssl=round(yy_xssl+?,4),yy_xsje=round(yy_xsje+?,4),yy_xscb=round(yy_xscb+?,4),"
                       "yy_xslr=round(yy_xslr+?,4) where yy_rq=?")
        , monthExists(d, "select 1 from jxc_kcjs where js_rq=?")
        , monthTotals(d, "update jxc_kcjs set js_sl=round(js_sl+?,4),js_zje=round(js_zje+?,4),"
                         "js_xssl=round(js_xssl+?,4),js_xsje=round(js_xsje+?,4),js_cgsl=round(js_cgsl+?,4),"
                         "js_cgje=round(js_cgje+?,4),js_xslr=round(js_xslr+?,4),js_xscb=round(js_xscb+?,4) "
                         "where js_rq=? and ck_sn=?")
        , handlerName(d, "select u_name from jxc_user where u_sn=?")
        , warehouseName(d, "select ck_name from jxc_ckxx where ck_sn=?")
        , supplierName(d, "select ghs_name from jxc_ghsxx where ghs_sn=?")
        , customerName(d, "select kh_name from jxc_khxx where kh_sn=?")
        , ledger(d, "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,"
                    "gl_lr,u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc) "
                    "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'',0)")
        , byDay(d, "insert into jxc_tempspbd (t_rq,g_sn,g_name,t_cg,t_ct,t_cj,t_xs,t_xt,t_xj,a_name) "
                   "values (?,?,?,?,0,0,?,0,0,'admin')")
        , stockRow(d, "select kc_sl,kc_cbj from jxc_kcsp where ck_sn=? and g_sn=?")
        , stockAveraged(d, "update jxc_kcsp set kc_cbj=?,kc_sl=? where ck_sn=? and g_sn=?")
        , stockMove(d, "update jxc_kcsp set kc_sl=round(kc_sl+?,4),kc_xssl=round(kc_xssl+?,4) "
                       "where ck_sn=? and g_sn=?")
        , stockInsert(d, "insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,?,?,?)")
        , goodsRow(d, "select g_kc,g_pjjj from jxc_goods where g_sn=?")
        , goodsAveraged(d, "update jxc_goods set g_pjjj=?,g_kc=?,g_cgpl=g_cgpl+1,g_scjj=?,ghs_sn=? where g_sn=?")
        , goodsSold(d, "update jxc_goods set g_kc=round(g_kc-?,4),g_xspl=g_xspl+1 where g_sn=?")
        , countPurchase(d, "update jxc_user set u_cgpl=u_cgpl+1 where u_sn=?")
        , countSale(d, "update jxc_user set u_xspl=u_xspl+1 where u_sn=?")
        , log(d, "insert into jxc_log (log_time,a_name,log_note) values (?,'admin',?)")
    {
    }
    sqlite3* db;
    Stmt begin, commit, jhdExists, xsdExists, receiptLines, saleLines, insertJhd, insertXsd, insertJournal, bank,
        supplier, customer, dayExists, dayTotals, monthExists, monthTotals, handlerName, warehouseName, supplierName,
        customerName, ledger, byDay, stockRow, stockAveraged, stockMove, stockInsert, goodsRow, goodsAveraged,
        goodsSold, countPurchase, countSale, log;
};

// The fields are filled by brace initialisation in floorLines, in this order: text fields first,
// then the four numbers. Reordering fields here silently swaps the columns they receive.
struct FloorLine {
    std::string goods, operatorName, name, shortCode, unit, performer, director;
    double price, quantity, amount, preset;
};

// Reads one document's lines joined with their goods, ordered by line id, and resets the statement
// so the next document can rebind it. Columns 1, 5 to 10 are text; 2, 3, 4 and 11 are price,
// quantity, amount and preset.
std::vector<FloorLine> floorLines(Stmt& q, const std::string& number)
{
    std::vector<FloorLine> out;
    q.text(1, number);
    while (q.step()) {
        out.push_back({q.columnText(1), q.columnText(5), q.columnText(6), q.columnText(7), q.columnText(8),
                       q.columnText(9), q.columnText(10), q.columnReal(2), q.columnReal(3), q.columnReal(4),
                       q.columnReal(11)});
    }
    q.reset();
    return out;
}

// Weighted average cost rounded to cents, with 0.0005 added before rounding. Example: 10 in stock
// at 20.00 receiving 5 costing 120 gives (200 + 120) / 15 = 21.3333, plus 0.0005 = 21.3338, ×100
// rounds to 2133, so 21.33. Callers skip it when the quantities sum to zero.
double averaged(double oldQty, double oldCost, double amount, double qty)
{
    return std::round(((oldQty * oldCost + amount) / (oldQty + qty) + 0.0005) * 100.0) / 100.0;
}

// The receipt floor in one transaction: refuse a posted number, read the lines, write header,
// journal and cash account, bump the supplier, add day and month totals, look up names, write
// ledger and by-day rows, re-average stock and goods cost per line, count the handler, log,
// commit.
void floorReceipt(FloorStatements& f, const BenchDocument& d)
{
    const std::string day = "2026-03-15", month = "2026-03";
    f.begin.run();
    // The existence check comes before any write, so a repeated number throws with nothing yet
    // written.
    if (rowExists(f.jhdExists, d.number))
        throw std::runtime_error("posted twice");
    const std::vector<FloorLine> lines = floorLines(f.receiptLines, d.number);
    f.insertJhd.text(1, d.number).text(2, d.partner).text(3, d.warehouse).text(4, day).real(5, d.total);
    f.insertJhd.real(6, d.total).text(7, d.handler).run();
    // The journal amount is negative: a receipt paid in full takes the total out of the cash
    // account, as the next update does.
    f.insertJournal.text(1, day).text(2, d.number).text(3, "采购进货").real(4, -d.total).text(5, d.partner).run();
    f.bank.real(1, -d.total).run();
    f.supplier.real(1, 0).text(2, d.partner).run();
    double qty = 0;
    for (const FloorLine& l : lines)
        qty += l.quantity;
    // The day row's existence is read but its answer is not used; if the row were missing the
    // update below would change nothing.
    rowExists(f.dayExists, day);
    f.dayTotals.real(1, qty).real(2, d.total).real(3, 0).real(4, 0).real(5, 0).real(6, 0).text(7, day).run();
    rowExists(f.monthExists, month);
    // A receipt adds its quantity and total both to the month's stock columns and to its purchase
    // columns, leaving sales columns at zero.
    f.monthTotals.real(1, qty).real(2, d.total).real(3, 0).real(4, 0).real(5, qty).real(6, d.total).real(7, 0);
    f.monthTotals.real(8, 0).text(9, month).text(10, d.warehouse).run();
    const std::string handler = nameOf(f.handlerName, d.handler);
    const std::string warehouse = nameOf(f.warehouseName, d.warehouse);
    const std::string partner = nameOf(f.supplierName, d.partner);
    for (const FloorLine& l : lines) {
        f.ledger.text(1, "cj").text(2, d.number).text(3, day).text(4, l.goods).text(5, l.name).text(6, l.shortCode);
        f.ledger.text(7, l.unit).real(8, l.price).real(9, l.quantity).real(10, l.amount);
        // Ledger profit is the line amount minus quantity × preset, to four places: a line of 2 at
        // 30 with preset 28 gives 60 − 56 = 4.
        f.ledger.real(11, round4(l.amount - l.quantity * l.preset)).text(12, handler).text(13, l.operatorName);
        f.ledger.text(14, d.warehouse).text(15, warehouse).text(16, d.partner).text(17, partner);
        f.ledger.text(18, l.performer).text(19, l.director).real(20, l.quantity).run();
    }
    for (const FloorLine& l : lines)
        f.byDay.text(1, day).text(2, l.goods).text(3, l.name).real(4, l.quantity).real(5, 0).run();
    // For each line the warehouse stock row is averaged when present and inserted when absent,
    // with the line price as first cost. A zero summed quantity takes the line price, avoiding a
    // division by zero.
    for (const FloorLine& l : lines) {
        f.stockRow.text(1, d.warehouse).text(2, l.goods);
        if (f.stockRow.step()) {
            const double oldQty = f.stockRow.columnReal(0), oldCost = f.stockRow.columnReal(1);
            // The select is reset before the update in both branches, so it can be rebound for the
            // next line.
            f.stockRow.reset();
            const double cost = oldQty + l.quantity == 0 ? l.price : averaged(oldQty, oldCost, l.amount, l.quantity);
            f.stockAveraged.real(1, cost).real(2, round4(oldQty + l.quantity)).text(3, d.warehouse);
            f.stockAveraged.text(4, l.goods).run();
        } else {
            f.stockRow.reset();
            f.stockInsert.real(1, l.quantity).real(2, l.price).real(3, 0).text(4, l.goods).text(5, d.warehouse).run();
        }
        // The goods row gets the same averaging plus the last purchase price and supplier; a goods
        // number without a row writes nothing.
        f.goodsRow.text(1, l.goods);
        if (f.goodsRow.step()) {
            const double oldQty = f.goodsRow.columnReal(0), oldAvg = f.goodsRow.columnReal(1);
            f.goodsRow.reset();
            const double avg = oldQty + l.quantity == 0 ? l.price : averaged(oldQty, oldAvg, l.amount, l.quantity);
            f.goodsAveraged.real(1, avg).real(2, round4(oldQty + l.quantity)).real(3, l.price).text(4, d.partner);
            f.goodsAveraged.text(5, l.goods).run();
        } else {
            f.goodsRow.reset();
        }
    }
    f.countPurchase.text(1, d.handler).run();
    f.log.text(1, "2026-03-15 10:30:00").text(2, "增加进货单" + d.number + "，共20种商品").run();
    f.commit.run();
}

// The sale floor, one transaction: refuse a posted number, read lines, count the handler, add the
// total to the cash account, compute cost and profit, write header, journal, customer, day and
// month totals, ledger and by-day rows, move stock per line, log, commit.
void floorSale(FloorStatements& f, const BenchDocument& d)
{
    const std::string day = "2026-03-15", month = "2026-03";
    f.begin.run();
    if (rowExists(f.xsdExists, d.number))
        throw std::runtime_error("posted twice");
    const std::vector<FloorLine> lines = floorLines(f.saleLines, d.number);
    f.countSale.text(1, d.handler).run();
    f.bank.real(1, d.total).run();
    double qty = 0, cost = 0;
    for (const FloorLine& l : lines) {
        qty += l.quantity;
        cost += round4(l.quantity * l.preset);
    }
    f.insertXsd.text(1, d.number).text(2, d.partner).text(3, d.warehouse).text(4, day).real(5, d.total);
    f.insertXsd.real(6, d.total).text(7, d.handler).real(8, d.total - cost).run();
    f.insertJournal.text(1, day).text(2, d.number).text(3, "商品销售").real(4, d.total).text(5, d.partner).run();
    f.customer.real(1, 0).text(2, d.partner).run();
    rowExists(f.dayExists, day);
    f.dayTotals.real(1, 0).real(2, 0).real(3, qty).real(4, d.total).real(5, cost).real(6, d.total - cost);
    f.dayTotals.text(7, day).run();
    rowExists(f.monthExists, month);
    // A sale lowers the month's stock quantity and value by what was sold at cost, and raises
    // sales, profit and cost of sales.
    f.monthTotals.real(1, -qty).real(2, -cost).real(3, qty).real(4, d.total).real(5, 0).real(6, 0);
    f.monthTotals.real(7, d.total - cost).real(8, cost).text(9, month).text(10, d.warehouse).run();
    const std::string handler = nameOf(f.handlerName, d.handler);
    const std::string warehouse = nameOf(f.warehouseName, d.warehouse);
    const std::string partner = nameOf(f.customerName, d.partner);
    for (const FloorLine& l : lines) {
        f.ledger.text(1, "xs").text(2, d.number).text(3, day).text(4, l.goods).text(5, l.name).text(6, l.shortCode);
        f.ledger.text(7, l.unit).real(8, l.price).real(9, l.quantity).real(10, l.amount);
        f.ledger.real(11, round4(l.amount - l.quantity * l.preset)).text(12, handler).text(13, l.operatorName);
        f.ledger.text(14, d.warehouse).text(15, warehouse).text(16, d.partner).text(17, partner);
        f.ledger.text(18, l.performer).text(19, l.director).real(20, l.quantity).run();
    }
    for (const FloorLine& l : lines)
        f.byDay.text(1, day).text(2, l.goods).text(3, l.name).real(4, 0).real(5, l.quantity).run();
    for (const FloorLine& l : lines) {
        // Stock is moved in place; when no row matched, changes() is zero and a row is inserted
        // with the negative quantity, the preset as cost and the sold quantity.
        f.stockMove.real(1, -l.quantity).real(2, l.quantity).text(3, d.warehouse).text(4, l.goods).run();
        if (f.stockMove.changes() == 0) {
            f.stockInsert.real(1, -l.quantity).real(2, l.preset).real(3, l.quantity).text(4, l.goods);
            f.stockInsert.text(5, d.warehouse).run();
        }
        // The goods total falls by the quantity sold with no re-averaging, unlike a receipt.
        f.goodsSold.real(1, l.quantity).text(2, l.goods).run();
    }
    f.log.text(1, "2026-03-15 10:30:00").text(2, "增加销售单" + d.number + "，共20种商品").run();
    f.commit.run();
}

// ---------------------------------------------------------------------------
// A customer receipt settled over the customer's open sales.

constexpr int OpenSales = 500;

// Bench customer numbers are "B" plus seven digits, 42 giving "B0000042", apart from the big
// shop's own customers.
std::string benchCustomer(int i)
{
    char sn[16];
    std::snprintf(sn, sizeof sn, "B%07d", i);
    return sn;
}

// Two digits of customer % 100 and a four-digit sale index, then "-" and the full customer, so
// customers 42 and 142 still differ. The "XS" prefix is what the open-sales query selects, and
// zero padding keeps number order equal to sale index order.
std::string openSaleNumber(int customer, int sale)
{
    char number[32];
    std::snprintf(number, sizeof number, "XS250101%02d%04d", customer % 100, sale);
    return std::string(number) + "-" + std::to_string(customer);
}

// Customers of their own, each owing OpenSales sales of 10.00 to 19.00.
void storeOpenSales(sqlite3* raw, int customers)
{
    exec(raw, "begin");
    Stmt customer(raw, "insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lwje,kh_pl,kh_default,kh_forbid) "
                       "values (?,?,'',?,0,0,0)");
    Stmt sale(raw, "insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,gl_djh2,"
                   "ls_yhje,ls_th,ls_qk,ls_ckrq,ls_lr) values (?,?,?,'2025-01-01',?,0,?,'','admin','',0,0,0,'',0)");
    for (int c = 0; c < customers; ++c) {
        double owed = 0;
        for (int i = 0; i < OpenSales; ++i) {
            const double amount = 10 + i % 10;
            owed += amount;
            sale.text(1, openSaleNumber(c, i)).text(2, benchCustomer(c)).text(3, warehouseSn(0)).real(4, amount);
            sale.text(5, bigshop::handlerSn(0).toStdString()).run();
        }
        customer.text(1, benchCustomer(c)).text(2, "客户" + benchCustomer(c)).real(3, owed).run();
    }
    exec(raw, "commit");
}

// "KF", fixed digits and a four-digit customer index: c = 3 ends in "0003". One number per
// customer, so each is settled once.
std::string receiptNumber(int c)
{
    char number[32];
    std::snprintf(number, sizeof number, "KF26031590%04d", c);
    return number;
}

// Posts a customer receipt of 7500 in cash through the program's settlement call, which settles it
// over the customer's open sales. Index c picks both the customer and the receipt number.
void settle(Database& db, int c)
{
    Settlement s;
    s.side = SettlementSide::Customer;
    s.partnerSn = QString::fromStdString(benchCustomer(c));
    s.number = QString::fromStdString(receiptNumber(c));
    s.date = PostingDay;
    s.amount = Money(OpenSales * 15);
    s.handlerSn = bigshop::handlerSn(0);
    s.handlerName = QStringLiteral("经办人");
    s.partnerName = QStringLiteral("客户");
    s.method = QStringLiteral("现金");
    s.accountName = QStringLiteral("现金");
    s.operatorName = QStringLiteral("admin");
    postSettlement(db, s);
}

// The settlement's reads and writes, each statement prepared once.
struct FloorSettlement {
    // Prepares the settlement's statements once on the floor connection; like the posting floor it
    // begins immediate to take the write lock at the start.
    explicit FloorSettlement(sqlite3* d)
        : begin(d, "begin immediate")
        , commit(d, "commit")
        , numberTaken(d, "select 1 from jxc_khfk where kf_sn=? limit 1")
        , owed(d, "select kh_lwje from jxc_khxx where kh_sn=?")
        , balance(d, "update jxc_khxx set kh_pl=ifnull(kh_pl,0)+?,kh_lwje=round(ifnull(kh_lwje,0)+?,4) where kh_sn=?")
        , journal(d, "insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,xj_note,"
                     "a_name) values (?,?,?,?,?,?,?,?,?,?,?)")
        , account(d, "select id,yh_zje from jxc_yhzh where yh_name=?")
        , accountSet(d, "update jxc_yhzh set yh_zje=? where id=?")
        , open(d, "select gl_djh,round(ls_yfje-ls_sfje,4),ls_sfje,ls_note from jxc_lsxsd where kh_sn=? and "
                  "substr(gl_djh,1,2)=? and round(ls_yfje-ls_sfje,4)>0 order by gl_djh")
        , credit(d, "update jxc_lsxsd set ls_sfje=coalesce(ls_sfje,0)+?,ls_note=? where gl_djh=?")
        , allocation(d, "insert into jxc_fkmx (fk_sn,gl_djh,fk_je,fk_lx) values (?,?,?,1)")
        , payment(d, "insert into jxc_khfk (kf_sn,kf_fkrq,kf_fkfs,kf_fkje,kf_note,kf_je,u_sn,a_name,kh_sn,gl_djh) "
                     "values (?,?,?,?,?,?,?,?,?,?)")
        , log(d, "insert into jxc_log (log_time,a_name,log_note) values (?,?,?)")
    {
    }
    Stmt begin, commit, numberTaken, owed, balance, journal, account, accountSet, open, credit, allocation, payment,
        log;
};

// Settlement floor in one transaction: refuse a used number, read the balance twice, lower it by
// the amount, write the journal, raise every cash account row, credit open sales oldest number
// first, record each allocation and the payment, log, commit.
void floorSettle(FloorSettlement& f, int c)
{
    const std::string customer = benchCustomer(c), number = receiptNumber(c), day = "2026-03-15";
    const double amount = OpenSales * 15;
    f.begin.run();
    if (rowExists(f.numberTaken, number))
        throw std::runtime_error("settled twice");
    // The balance is read twice and reset each time; neither result is used.
    for (int i = 0; i < 2; ++i) {
        f.owed.text(1, customer);
        f.owed.step();
        f.owed.reset();
    }
    // Balance falls by 7500 from 7250 owed, leaving −250; the count column is raised by zero.
    f.balance.integer(1, 0).real(2, -amount).text(3, customer).run();
    f.journal.text(1, day).text(2, number).text(3, "收款单收款").real(4, amount).text(5, "经办人").text(6, "客户");
    f.journal.text(7, customer).text(8, "").text(9, "现金").text(10, "").text(11, "admin").run();
    f.account.text(1, "现金");
    // Account rows are collected before any update, since the select must be reset before updating
    // the table it reads; every row named for cash gets the amount added.
    std::vector<std::pair<qint64, double>> accounts;
    while (f.account.step())
        accounts.emplace_back(qint64(f.account.columnReal(0)), f.account.columnReal(1));
    f.account.reset();
    for (const auto& [id, balance] : accounts)
        f.accountSet.real(1, balance + amount).integer(2, id).run();
    struct Open {
        std::string number, note;
        double outstanding;
    };
    std::vector<Open> docs;
    f.open.text(1, customer).text(2, "XS");
    while (f.open.step())
        docs.push_back({f.open.columnText(0), f.open.columnText(3), f.open.columnReal(1)});
    f.open.reset();
    // Each open sale takes the lesser of the amount left and what it owes. With 7250 owed across
    // 500 sales, all are paid in full and the loop ends by running out of sales, leaving 250 in
    // rest.
    double rest = amount;
    for (const Open& d : docs) {
        const double a = std::min(rest, d.outstanding);
        char text[64];
        // The credit note appends day, receipt number and the amount to two places, 10 becoming
        // "10.00", to the sale's existing note.
        std::snprintf(text, sizeof text, "%s:%s收款%.2f元", day.c_str(), number.c_str(), a);
        f.credit.real(1, a).text(2, d.note + text).text(3, d.number).run();
        f.allocation.text(1, number).text(2, d.number).real(3, a).run();
        rest -= a;
        if (rest <= 0)
            break;
    }
    // The payment row stores what was left unallocated, 250 here, beside the full amount received.
    f.payment.text(1, number).text(2, day).text(3, "现金").real(4, rest).text(5, "销售单合计收款7500.00元");
    f.payment.real(6, amount).text(7, bigshop::handlerSn(0).toStdString()).text(8, "admin").text(9, customer);
    f.payment.text(10, "").run();
    f.log.text(1, "2026-03-15 10:30:00").text(2, "admin").text(3, "客户付款单" + number + "，付款金额：7500.00元").run();
    f.commit.run();
}

} // namespace

// Fixes the program's clock and operator so its postings stamp the same moment and name each run,
// reads the options, runs each chosen posting durable and not, then prints the medians and ratios.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Clock::setFixed(QDateTime(PostingDay, QTime(10, 30, 0)));
    CurrentOperatorName = QStringLiteral("admin");
    int iterations = 200;
    const QStringList args = QCoreApplication::arguments();
    const int at = args.indexOf(QStringLiteral("--iterations"));
    // The option is found only after the program name and only with a value after it; a value that
    // is not a number makes toInt return 0.
    if (at > 0 && at + 1 < args.size())
        iterations = args.at(at + 1).toInt();
    QStringList chosen;
    const int only = args.indexOf(QStringLiteral("--postings"));
    if (only > 0 && only + 1 < args.size())
        chosen = args.at(only + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const auto wanted = [&chosen](const char* name) { return chosen.isEmpty() || chosen.contains(QLatin1String(name)); };
    const QString shop = bigshop::database(bigshop::big(), bigshop::cacheDir());

    std::vector<Result> results;
    // Receipts run before sales, each first durable then without syncing, each on a fresh pair of
    // copies.
    for (const bool sale : {false, true}) {
        if (!wanted(sale ? "sale" : "receipt"))
            continue;
        for (const bool durable : {true, false}) {
            // The posting and its floor each on a copy of the shop, in turns.
            ShopPair pair(shop, QStringLiteral("bench_posting"), durable);
            Database& db = pair.db;
            sqlite3* raw = pair.raw;

            // Two documents beyond the timed count are made, so every index the timer hands in
            // finds a document of its own.
            const std::vector<BenchDocument> docs = makeDocuments(sale, iterations + 2);
            // Both copies get the same lines; the program side is reached through its database
            // handle, the floor through the raw connection.
            storeLines(db.handle(), sale, docs);
            storeLines(raw, sale, docs);
            FloorStatements f(raw);
            timeAgainstFloor(
                results, caseName(sale ? "sale" : "receipt", durable), iterations,
                [&](int i) { post(db, sale, docs[size_t(i)]); },
                [&](int i) {
                    if (sale)
                        floorSale(f, docs[size_t(i)]);
                    else
                        floorReceipt(f, docs[size_t(i)]);
                });
        }
    }
    // A customer receipt settled over 500 open sales.
    for (const bool durable : {true, false}) {
        // The choice holds for both passes, so leaving the loop at once skips the settlement
        // entirely.
        if (!wanted("settlement"))
            break;
        // At least 10 settlements even for small runs: 200 iterations give 100, 15 give 10.
        const int settlements = std::max(10, iterations / 2);
        ShopPair pair(shop, QStringLiteral("bench_settlement"), durable);
        Database& db = pair.db;
        sqlite3* raw = pair.raw;
        // Two customers beyond the timed count on each copy, so each index settles a customer of
        // its own.
        storeOpenSales(db.handle(), settlements + 2);
        storeOpenSales(raw, settlements + 2);
        FloorSettlement f(raw);
        timeAgainstFloor(
            results, caseName("settlement", durable), settlements, [&](int i) { settle(db, i); },
            [&](int i) { floorSettle(f, i); });
    }
    if (wanted("till"))
        benchTillSale(shop, iterations, results);
    if (wanted("gift"))
        benchGiftExchange(shop, iterations, results);
    if (wanted("cash"))
        benchCashMovements(shop, iterations, results);
    if (wanted("loan"))
        benchLoanConversion(shop, iterations, results);

    // The second number repeats the settlement count formula so the text matches what was timed.
    std::printf("\nPostings into the big shop, medians of %d interleaved runs (the settlement: %d) against\n"
                "their floors: a 20-line receipt and sale, a customer receipt settled over %d open sales,\n"
                "a 5-line till sale with a member, a 3-line gift exchange, a pay-out, pay-in and transfer\n"
                "of cash, a goods loan line turned into a sale:\n",
                iterations, std::max(10, iterations / 2), OpenSales);
    std::printf("  %-22s %12s %12s %8s\n", "", "posting ms", "floor ms", "ratio");
    for (const Result& r : results)
        std::printf("  %-22s %12.3f %12.3f %8.2f\n", r.name.c_str(), r.posting, r.floor, r.posting / r.floor);
    return 0;
}

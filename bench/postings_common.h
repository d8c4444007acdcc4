#pragma once

// What the posting benchmarks share: a thin wrapper over the SQLite C API for the fixtures
// and the floors, the pair of shop copies a posting and its floor run on, and the timing of
// one posting against its floor. Each posting's floor makes the same reads and writes as the
// program, each statement prepared once with the C API, in one transaction per posting.

#include "bigshop.h"
#include "interleave.h"

#include "logic/core/database.h"

#include <QDate>
#include <QString>
#include <sqlite3.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace postingbench {

inline QDate postingDay()
{
    return bigshop::today();
}

// The posting day's texts as the floors bind them.
inline const std::string FloorDay = "2026-03-15";
inline const std::string FloorMonth = "2026-03";
inline const std::string FloorNow = "2026-03-15 10:30:00";

class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) : db_(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + ": " + sql);
    }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& text(int i, const std::string& v)
    {
        sqlite3_bind_text(s_, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& real(int i, double v)
    {
        sqlite3_bind_double(s_, i, v);
        return *this;
    }
    Stmt& integer(int i, qint64 v)
    {
        sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    Stmt& null(int i)
    {
        sqlite3_bind_null(s_, i);
        return *this;
    }
    // Runs a statement that returns no row.
    void run()
    {
        const int rc = sqlite3_step(s_);
        sqlite3_reset(s_);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }
    int changes() const { return sqlite3_changes(db_); }
    bool step()
    {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db_));
        return false;
    }
    void reset() { sqlite3_reset(s_); }
    bool isNull(int i) const { return sqlite3_column_type(s_, i) == SQLITE_NULL; }
    double columnReal(int i) const { return sqlite3_column_double(s_, i); }
    qint64 columnInt(int i) const { return sqlite3_column_int64(s_, i); }
    std::string columnText(int i) const
    {
        const auto* t = sqlite3_column_text(s_, i);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
};

inline void exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string m = err ? err : "sqlite error";
        sqlite3_free(err);
        throw std::runtime_error(m + ": " + sql);
    }
}

// The program's connection and the floor's raw connection, each on its own copy of the shop,
// both durable or both without sync.
struct ShopPair {
    ShopPair(const QString& shop, const QString& connection, bool durable)
        : postingCopy(shop), floorCopy(shop), db(connection)
    {
        db.open(postingCopy.databasePath());
        if (!durable)
            db.execSql(QStringLiteral("pragma synchronous=off"));
        sqlite3_open(floorCopy.databasePath().toUtf8().constData(), &raw);
        sqlite3_busy_timeout(raw, 5000);
        exec(raw, "pragma journal_mode=wal");
        exec(raw, durable ? "pragma synchronous=full" : "pragma synchronous=off");
    }
    ~ShopPair()
    {
        sqlite3_close(raw);
        db.close();
    }
    ShopPair(const ShopPair&) = delete;
    ShopPair& operator=(const ShopPair&) = delete;

    // Runs the fixture's statements on both copies alike.
    void onBoth(const std::function<void(sqlite3*)>& fill)
    {
        fill(db.handle());
        fill(raw);
    }

    bigshop::ProgramCopy postingCopy;
    bigshop::ProgramCopy floorCopy;
    Database db;
    sqlite3* raw = nullptr;
};

inline std::string goodsSn(int i)
{
    return bigshop::goodsSn(i).toStdString();
}
inline std::string warehouseSn(int i)
{
    return bigshop::warehouseSn(i).toStdString();
}
inline std::string handlerSn(int i)
{
    return bigshop::handlerSn(i).toStdString();
}

inline double round4(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}

// The first column of the statement's first row as text ('' without a row).
inline std::string nameOf(Stmt& q, const std::string& code)
{
    q.text(1, code);
    const std::string name = q.step() ? q.columnText(0) : std::string();
    q.reset();
    return name;
}

inline bool rowExists(Stmt& q, const std::string& key)
{
    q.text(1, key);
    const bool found = q.step();
    q.reset();
    return found;
}

// A document number of the posting day: prefix + "260315" + "0" + five digits.
inline std::string dayNumber(const char* prefix, int counter)
{
    char number[32];
    std::snprintf(number, sizeof number, "%s2603150%05d", prefix, counter);
    return number;
}

// A document line joined with its goods, as the postings read it for the ledger.
struct FloorLine {
    qint64 id = 0;
    std::string goods, operatorName, name, shortCode, unit, performer, director;
    double price = 0, quantity = 0, amount = 0, preset = 0;
};

// The statements of the books the later postings share (journal and accounts, partner
// balance, day's and month's totals, names, the sale's lines, ledger and movement by day,
// stock and goods totals, log), with the program's texts, each prepared once.
struct BooksFloor {
    explicit BooksFloor(sqlite3* d)
        : begin(d, "begin immediate")
        , commit(d, "commit")
        , journal(d, "insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,xj_note,"
                     "a_name) values (?,?,?,?,?,?,?,?,?,?,?)")
        , accounts(d, "select id,yh_zje from jxc_yhzh where yh_name=?")
        , accountSet(d, "update jxc_yhzh set yh_zje=? where id=?")
        , customerBalance(d, "update jxc_khxx set kh_pl=ifnull(kh_pl,0)+?,kh_lwje=round(ifnull(kh_lwje,0)+?,4) "
                             "where kh_sn=?")
        , dayExists(d, "select yy_rq from jxc_tempyyfx where yy_rq=? limit 1")
        , dayInsert(d, "insert into jxc_tempyyfx (yy_rq,yy_cgsl,yy_cgje,yy_xssl,yy_xsje,yy_xscb,yy_xslr,a_name) "
                       "values (?,0,0,0,0,0,0,?)")
        , dayTotals(d, "update jxc_tempyyfx set yy_cgsl=round(ifnull(yy_cgsl,0)+?,4),"
                       "yy_cgje=round(ifnull(yy_cgje,0)+?,4),yy_xssl=round(ifnull(yy_xssl,0)+?,4),"
                       "yy_xsje=round(ifnull(yy_xsje,0)+?,4),yy_xscb=round(ifnull(yy_xscb,0)+?,4),"
                       "yy_xslr=round(ifnull(yy_xslr,0)+?,4) where yy_rq=?")
        , monthExists(d, "select js_rq from jxc_kcjs where js_rq=? limit 1")
        , monthTotals(d, "update jxc_kcjs set js_sl=round(ifnull(js_sl,0)+?,4),"
                         "js_zje=round(ifnull(js_zje,0)+?,4),js_xssl=round(ifnull(js_xssl,0)+?,4),"
                         "js_xsje=round(ifnull(js_xsje,0)+?,4),js_cgsl=round(ifnull(js_cgsl,0)+?,4),"
                         "js_cgje=round(ifnull(js_cgje,0)+?,4),js_xslr=round(ifnull(js_xslr,0)+?,4),"
                         "js_xscb=round(ifnull(js_xscb,0)+?,4) where js_rq=? and ck_sn=?")
        , handlerName(d, "select u_name from jxc_user where u_sn=? limit 1")
        , customerName(d, "select kh_name from jxc_khxx where kh_sn=? limit 1")
        , warehouseName(d, "select ck_name from jxc_ckxx where ck_sn=? limit 1")
        , saleLines(d, "select b.id,b.g_sn,b.ls_dj,b.ls_sl,b.ls_zje,b.a_name,a.g_name,a.g_jm,a.dw_name,"
                       "a.gg_name,a.color_name,a.g_jj from jxc_goods a,jxc_lsxssp b "
                       "where a.g_sn=b.g_sn and b.gl_djh=? order by b.id")
        , ledger(d, "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,"
                    "gl_sl,gl_zje,gl_lr,u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,"
                    "gl_sysl,gl_fdmc,gl_dqkc) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
        , byDay(d, "insert into jxc_tempspbd (t_rq,g_sn,g_name,t_cg,t_ct,t_cj,t_xs,t_xt,t_xj,a_name) "
                   "values (?,?,?,?,?,?,?,?,?,?)")
        , stockMove(d, "update jxc_kcsp set kc_sl=round(ifnull(kc_sl,0)+?,4),kc_xssl=round(ifnull(kc_xssl,0)+?,4) "
                       "where ck_sn=? and g_sn=?")
        , stockInsert(d, "insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,?,?,?)")
        , goodsMove(d, "update jxc_goods set g_kc=round(ifnull(g_kc,0)+?,4),g_cgpl=ifnull(g_cgpl,0)+?,"
                       "g_xspl=ifnull(g_xspl,0)+?,g_scjj=coalesce(?,g_scjj),ghs_sn=coalesce(?,ghs_sn) "
                       "where g_sn=?")
        , logRow(d, "insert into jxc_log (log_time,a_name,log_note) values (?,?,?)")
    {
    }
    Stmt begin, commit, journal, accounts, accountSet, customerBalance, dayExists, dayInsert, dayTotals, monthExists,
        monthTotals, handlerName, customerName, warehouseName, saleLines, ledger, byDay, stockMove, stockInsert,
        goodsMove, logRow;

    void journalRow(const std::string& number, const std::string& kind, double amount, const std::string& handler,
                    const std::string& partnerName, const std::string& partnerSn, const std::string& warehouse,
                    const std::string& account, const std::string& note)
    {
        journal.text(1, FloorDay).text(2, number).text(3, kind).real(4, amount).text(5, handler).text(6, partnerName);
        journal.text(7, partnerSn).text(8, warehouse).text(9, account).text(10, note).text(11, "admin").run();
    }
    // Every account of the name moves by the amount.
    void moveAccount(const std::string& account, double amount)
    {
        accounts.text(1, account);
        std::vector<std::pair<qint64, double>> rows;
        while (accounts.step())
            rows.emplace_back(accounts.columnInt(0), accounts.columnReal(1));
        accounts.reset();
        for (const auto& [id, old] : rows)
            accountSet.real(1, round4(old + amount)).integer(2, id).run();
    }
    void addCustomerBalance(const std::string& customer, double delta)
    {
        customerBalance.integer(1, 1).real(2, delta).text(3, customer).run();
    }
    // The sale's day and month totals at the warehouse.
    void saleTotals(const std::string& warehouse, double quantity, double cost, double amount)
    {
        if (!rowExists(dayExists, FloorDay))
            dayInsert.text(1, FloorDay).text(2, "admin").run();
        dayTotals.real(1, 0).real(2, 0).real(3, quantity).real(4, amount).real(5, cost).real(6, amount - cost);
        dayTotals.text(7, FloorDay).run();
        rowExists(monthExists, FloorMonth);
        addMonth(warehouse, {-quantity, -cost, quantity, amount, 0, 0, amount - cost, cost});
    }
    // Adds to the month's row of the warehouse: stock quantity and value, sales quantity and
    // amount, purchase quantity and amount, sales profit and cost.
    void addMonth(const std::string& warehouse, const std::array<double, 8>& deltas)
    {
        for (size_t i = 0; i < deltas.size(); ++i)
            monthTotals.real(int(i) + 1, deltas[i]);
        monthTotals.text(9, FloorMonth).text(10, warehouse).run();
    }
    std::vector<FloorLine> lines(const std::string& number)
    {
        std::vector<FloorLine> out;
        saleLines.text(1, number);
        while (saleLines.step()) {
            FloorLine l;
            l.id = saleLines.columnInt(0);
            l.goods = saleLines.columnText(1);
            l.price = saleLines.columnReal(2);
            l.quantity = saleLines.columnReal(3);
            l.amount = saleLines.columnReal(4);
            l.operatorName = saleLines.columnText(5);
            l.name = saleLines.columnText(6);
            l.shortCode = saleLines.columnText(7);
            l.unit = saleLines.columnText(8);
            l.performer = saleLines.columnText(9);
            l.director = saleLines.columnText(10);
            l.preset = saleLines.columnReal(11);
            out.push_back(l);
        }
        saleLines.reset();
        return out;
    }
    // The ledger rows "xs" of the sale's lines (profit against the preset purchase price)
    // and the movement by day of those sold.
    void saleLedger(const std::string& number, const std::string& date, const std::string& handler,
                    const std::string& warehouseSn, const std::string& warehouse, const std::string& partnerSn,
                    const std::string& partner, const std::vector<FloorLine>& sold, const std::string& branch)
    {
        for (const FloorLine& l : sold) {
            ledger.text(1, "xs").text(2, number).text(3, date).text(4, l.goods).text(5, l.name).text(6, l.shortCode);
            ledger.text(7, l.unit).real(8, l.price).real(9, l.quantity).real(10, l.amount);
            ledger.real(11, round4(l.amount - l.quantity * l.preset)).text(12, handler).text(13, l.operatorName);
            ledger.text(14, warehouseSn).text(15, warehouse).text(16, partnerSn).text(17, partner);
            ledger.text(18, l.performer).text(19, l.director).real(20, l.quantity).text(21, branch).real(22, 0).run();
        }
        for (const FloorLine& l : sold) {
            byDay.text(1, FloorDay).text(2, l.goods).text(3, l.name).real(4, 0).real(5, 0).real(6, 0);
            byDay.real(7, l.quantity).real(8, 0).real(9, 0).text(10, "admin").run();
        }
    }
    void moveStock(const std::string& warehouse, const std::string& goods, double quantity, double sold,
                   double newRowCost)
    {
        stockMove.real(1, quantity).real(2, sold).text(3, warehouse).text(4, goods).run();
        if (stockMove.changes() == 0) {
            stockInsert.real(1, quantity).real(2, newRowCost).real(3, sold).text(4, goods).text(5, warehouse);
            stockInsert.run();
        }
    }
    void moveGoods(const std::string& goods, double stockDelta, int saleCount)
    {
        goodsMove.real(1, stockDelta).integer(2, 0).integer(3, saleCount).null(4).null(5).text(6, goods).run();
    }
    void log(const std::string& note)
    {
        logRow.text(1, FloorNow).text(2, "admin").text(3, note).run();
    }
};

// One line of the report: a posting's median and its floor's, in milliseconds.
struct Result {
    std::string name;
    double posting = 0;
    double floor = 0;
};

// The name of a case in the report: "sale durable", "sale nosync".
inline std::string caseName(const char* posting, bool durable)
{
    return std::string(posting) + (durable ? " durable" : " nosync");
}

// Runs the posting and its floor in turns, each on the documents 0, 1, 2, ... in order (two
// untimed rounds first, so each posts rounds + 2 of them), and adds their medians to the
// results.
inline void timeAgainstFloor(std::vector<Result>& results, const std::string& name, int rounds,
                             const std::function<void(int)>& posting, const std::function<void(int)>& floor)
{
    int postingNext = 0;
    int floorNext = 0;
    Interleaved t;
    t.add("posting", [&](Stopwatch&) { posting(postingNext++); });
    t.add("floor", [&](Stopwatch&) { floor(floorNext++); });
    t.run(rounds, 2);
    results.push_back({name, t.median("posting"), t.median("floor")});
}

// The later postings, each durable and without sync: the till sale (with a member) and the
// gift exchange; money paid out of, into and between cash and bank accounts; a goods loan
// line turned into a sale.
void benchTillSale(const QString& shop, int iterations, std::vector<Result>& results);
void benchGiftExchange(const QString& shop, int iterations, std::vector<Result>& results);
void benchCashMovements(const QString& shop, int iterations, std::vector<Result>& results);
void benchLoanConversion(const QString& shop, int iterations, std::vector<Result>& results);

} // namespace postingbench

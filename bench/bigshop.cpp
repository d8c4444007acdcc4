/*
 * Builds the shop databases the benchmarks run on and gives them code and date helpers. fill()
 * drives one fixed-seed random generator through classes, warehouses, partners, handlers and
 * goods, then through receipt and sale documents day by day. While it does, it keeps stock,
 * counters and balances in memory and writes the goods, stock, partner, handler and cash rows from
 * them at the end. database() creates the schema through the program's Database layer, fills the
 * file over a raw SQLite connection with the look-up indexes dropped, then reopens it for indexes
 * and statistics. It renames the file from its ".part" name only when every step has finished.
 * ProgramCopy puts a made shop into a temporary program folder, and residentKb/peakResidentKb read
 * memory figures from /proc.
 */
#include "bigshop.h"

#include "logic/core/database.h"
#include "logic/core/schema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace bigshop {

// Bump when the generated content changes, so that cached shops are made again.
constexpr int GeneratorVersion = 3;

Shape big()
{
    // Fields in Shape order: 50,000 goods, 200 classes, 2,000 customers, 1,000 suppliers, 5
    // warehouses, 10 handlers and 1,000,000 ledger rows, spread over 1,095 days.
    return {QStringLiteral("big"), 50000, 200, 2000, 1000, 5, 10, 1000000, 3 * 365};
}

Shape small()
{
    // Same kind of shop, sized so it is made in moments: 200 goods, 10 classes, 20 customers, 10
    // suppliers, 2 warehouses, 3 handlers and 2,000 ledger rows over 60 days.
    return {QStringLiteral("small"), 200, 10, 20, 10, 2, 3, 2000, 60};
}

QString cacheDir()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("shops"));
}

QDate today()
{
    // A fixed day, not the clock, so every generated date (and thus every cached shop) is the same
    // from run to run; fill() dates all documents before it.
    return QDate(2026, 3, 15);
}

QString goodsSn(int i)
{
    // Goods codes are eight digits counted from 10000001: goodsSn(0) is "10000001" and
    // goodsSn(49999) is "10050000".
    return QString::number(10000001 + i);
}

QString supplierSn(int i)
{
    // Index 0 is never inserted by fill(), only updated by this code, so supplierSn(0) names the
    // seeded default supplier; it is also the fallback ghs_sn of goods never bought.
    return QString::number(100001 + i);
}

QString customerSn(int i)
{
    return QString::number(100001 + i);
}

QString warehouseSn(int i)
{
    return QString::number(100001 + i);
}

QString handlerSn(int i)
{
    // Handler codes start one higher, at 100002, and fill() inserts a row for every index from 0.
    return QString::number(100002 + i);
}

namespace {

// --- thin SQLite wrapper --------------------------------------------------------

void exec(sqlite3* db, const std::string& sql)
{
    // Runs one or more statements with no result rows; on failure the SQLite message (or a generic
    // one) is joined with the SQL into a runtime_error, after freeing SQLite's message buffer.
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string m = err ? err : "sqlite error";
        sqlite3_free(err);
        throw std::runtime_error(m + ": " + sql);
    }
}

// A prepared statement reused for many rows: values are bound with << in parameter order, then
// run() executes and rearms it. Copying is deleted because two copies would finalize the same
// handle.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql)
        : db_(db)
    {
        // A bad statement throws at construction, so fill() fails before it writes any row with
        // it.
        if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + ": " + sql);
    }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    // Binds the next values in order.
    Stmt& operator<<(const std::string& v)
    {
        // The pre-increment makes parameters 1-based as SQLite requires. SQLITE_TRANSIENT makes
        // SQLite copy the bytes, because v is often a temporary string.
        sqlite3_bind_text(s_, ++i_, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& operator<<(const char* v) { return *this << std::string(v); }
    // Text goes to SQLite as UTF-8, the encoding toStdString() produces.
    Stmt& operator<<(const QString& v) { return *this << v.toStdString(); }
    Stmt& operator<<(double v)
    {
        sqlite3_bind_double(s_, ++i_, v);
        return *this;
    }
    Stmt& operator<<(int v)
    {
        // Every int is bound as a 64-bit integer.
        sqlite3_bind_int64(s_, ++i_, v);
        return *this;
    }
    void run()
    {
        const int rc = sqlite3_step(s_);
        // The reset comes before the check, so the statement can be used again even after a failed
        // step. Clearing i_ makes the next row bind from the first parameter again. Old bindings
        // stay in place but are overwritten, since each use binds every parameter.
        sqlite3_reset(s_);
        i_ = 0;
        // An insert or update ends in SQLITE_DONE; anything else, such as a constraint error,
        // throws with the connection's message.
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
    int i_ = 0;
};

// --- names ------------------------------------------------------------------------

struct Syllable {
    const char* han;
    char initial;
};

const std::array<Syllable, 40> Syllables = {{
    {"天", 'T'}, {"空", 'K'}, {"之", 'Z'}, {"城", 'C'}, {"爱", 'A'}, {"情", 'Q'}, {"海", 'H'}, {"风", 'F'},
    {"月", 'Y'}, {"光", 'G'}, {"梦", 'M'}, {"歌", 'G'}, {"夜", 'Y'}, {"心", 'X'}, {"星", 'X'}, {"雨", 'Y'},
    {"花", 'H'}, {"年", 'N'}, {"华", 'H'}, {"山", 'S'}, {"水", 'S'}, {"春", 'C'}, {"秋", 'Q'}, {"龙", 'L'},
    {"金", 'J'}, {"红", 'H'}, {"白", 'B'}, {"青", 'Q'}, {"江", 'J'}, {"湖", 'H'}, {"古", 'G'}, {"今", 'J'},
    {"影", 'Y'}, {"音", 'Y'}, {"乐", 'L'}, {"声", 'S'}, {"传", 'C'}, {"奇", 'Q'}, {"英", 'Y'}, {"雄", 'X'},
}};

const std::array<Syllable, 12> Surnames = {{
    {"王", 'W'}, {"李", 'L'}, {"张", 'Z'}, {"刘", 'L'}, {"陈", 'C'}, {"杨", 'Y'},
    {"黄", 'H'}, {"赵", 'Z'}, {"周", 'Z'}, {"吴", 'W'}, {"徐", 'X'}, {"孙", 'S'},
}};

const std::array<const char*, 4> Formats = {{"DVD", "CD", "VCD", "蓝光"}};
const std::array<const char*, 4> Units = {{"张", "盒", "套", "片"}};
const std::array<const char*, 8> Cities = {{"北京", "上海", "广州", "深圳", "杭州", "南京", "成都", "武汉"}};

struct Name {
    std::string text;
    std::string initials;
};

// A name of `n` syllables spelled from the digits of `value` in base 40.
Name syllables(int value, int n)
{
    Name out;
    for (int i = 0; i < n; ++i) {
        // Each pass takes the lowest base-40 digit: value 45 with n=2 picks entry 5 (45 % 40),
        // then entry 1 (45 / 40); the result is the two characters and their two initials in that
        // order.
        const Syllable& s = Syllables[size_t(value % 40)];
        value /= 40;
        out.text += s.han;
        out.initials += s.initial;
    }
    return out;
}

Name person(int i)
{
    const Syllable& s = Surnames[size_t(i % int(Surnames.size()))];
    // Surname from i modulo 12, the given name from i / 12 plus 7. For example, i=25 gives surname
    // entry 1 and syllables(9, 2), i.e. entries 9 then 0.
    const Name given = syllables(i / int(Surnames.size()) + 7, 2);
    return {s.han + given.text, std::string(1, s.initial) + given.initials};
}

std::string day(const QDate& d)
{
    // Dates are stored as text in "yyyy-MM-dd" form.
    return d.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

// --- the shop -----------------------------------------------------------------------

struct Goods {
    // jm holds the initials used as the short code; classSn and classId are the leaf class the
    // goods sit in.
    std::string sn, name, jm, unit, performer, director, classSn;
    double cost = 0;   // preset purchase price
    double price = 0;  // preset sale price
    int classId = 0;
    // Counts of receipt and sale lines, written to the goods row at the end.
    int bought = 0, sold = 0;
    // Code of the supplier on the goods' latest receipt; stays empty if it was never bought.
    std::string lastSupplier;
};

void fill(sqlite3* db, const Shape& shape)
{
    // A fixed seed makes every shop of a shape identical, so a cached file and a freshly made one
    // hold the same rows.
    std::mt19937 rng(20260315);
    // Gives 0..n-1 by modulo; n must be positive, so every shape needs at least one warehouse,
    // handler, customer, supplier and goods.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };

    // Classes: top-level classes of 4 digits and their children of 3 more, under the root.
    Stmt cls(db, "insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_pid,gc_cid) values (?,?,?,?,?)");
    // For example, 200 classes give 20 top classes; each takes one id plus nine children, so 20 ×
    // 10 = 200 ids, 2 to 201, and 180 leaves.
    const int top = qMax(1, shape.classes / 10);
    std::vector<std::pair<std::string, int>> leaves; // code, cid
    int cid = 2;
    // cid - 2 counts the ids used so far; the checks here and in the child loop stop at exactly
    // shape.classes. For the small shape (10 classes) that is one top class with nine children.
    for (int t = 0; t < top && cid - 2 < shape.classes; ++t) {
        const std::string code = std::to_string(1001 + t);
        const Name n = syllables(t * 13 + 5, 2);
        const int topId = cid++;
        // Top classes take parent id 1 and their own cid. Ids start at 2, so 1 is left to the
        // root.
        cls << code << n.text + "类" << n.initials + "L" << 1 << topId;
        cls.run();
        bool hasChild = false;
        for (int c = 0; c < 9 && cid - 2 < shape.classes; ++c) {
            char sub[8];
            std::snprintf(sub, sizeof sub, "%03d", c + 1);
            const Name m = syllables(t * 97 + c * 11 + 3, 2);
            cls << code + sub << m.text << m.initials << topId << cid;
            cls.run();
            leaves.emplace_back(code + sub, cid++);
            hasChild = true;
        }
        // Goods are only put in leaves. A top class with no children, which happens only when the
        // limit is hit right after it, becomes a leaf itself.
        if (!hasChild)
            leaves.emplace_back(code, topId);
    }

    // Warehouses, suppliers, customers, handlers (the seeded first rows stay).
    Stmt wh(db, "insert into jxc_ckxx (ck_sn,ck_name,ck_jm,ck_default,ck_pos) values (?,?,?,0,0)");
    // Index 0 is the seeded main warehouse. It is named here so documents can print it, but it is
    // not inserted, so the loop starts at 1.
    std::vector<std::string> warehouseNames = {"主仓库"};
    for (int w = 1; w < shape.warehouses; ++w) {
        const std::string name = std::string(Cities[size_t(w % 8)]) + "分库" + std::to_string(w);
        warehouseNames.push_back(name);
        wh << warehouseSn(w) << name << "FK" + std::to_string(w);
        wh.run();
    }
    std::vector<std::string> supplierNames = {"普通供货商"};
    Stmt sup(db, "insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_lwje,ghs_default,"
                 "ghs_pl,ghs_forbid,ghs_lwje2,gt_name,z_name) values (?,?,?,?,?,?,0,0,0,?,0,'','')");
    for (int i = 1; i < shape.suppliers; ++i) {
        const Name n = syllables(i * 7 + 1, 3);
        const std::string name = std::string(Cities[size_t(i % 8)]) + n.text + "音像公司" + std::to_string(i);
        supplierNames.push_back(name);
        sup << supplierSn(i) << name << n.initials + "YXGS" << person(i).text << "010-5" + std::to_string(1000000 + i)
            << std::string(Cities[size_t(i % 8)]) + "市" + syllables(i, 2).text + "路" + std::to_string(i % 200) + "号"
            << (i % 50 == 0 ? -1 : 0);
        sup.run();
    }
    std::vector<std::string> customerNames = {"普通客户"};
    Stmt cus(db, "insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_lwje,kh_default,kh_pl,"
                 "kh_forbid,kt_name,z_name) values (?,?,?,?,?,?,0,0,0,?,'','')");
    for (int i = 1; i < shape.customers; ++i) {
        const Name n = syllables(i * 11 + 2, 2);
        const std::string name = std::string(Cities[size_t(i % 8)]) + n.text + "音像店" + std::to_string(i);
        customerNames.push_back(name);
        cus << customerSn(i) << name << n.initials + "YXD" << person(i + 500).text
            << "021-6" + std::to_string(1000000 + i)
            << std::string(Cities[size_t(i % 8)]) + "市" + syllables(i + 3, 2).text + "街" + std::to_string(i % 300) + "号"
            << (i % 40 == 0 ? -1 : 0);
        cus.run();
    }
    std::vector<std::string> handlerNames;
    Stmt usr(db, "insert into jxc_user (u_sn,u_name,u_jm,u_cgpl,u_xspl,u_cg,u_xs,u_kc) values (?,?,?,0,0,-1,-1,-1)");
    for (int i = 0; i < shape.handlers; ++i) {
        const Name p = person(i + 1000);
        handlerNames.push_back(p.text);
        usr << handlerSn(i) << p.text << p.initials;
        usr.run();
    }

    // Goods: three-syllable titles, a format, a performer and a director.
    std::vector<Goods> goods(size_t(shape.goods));
    for (int i = 0; i < shape.goods; ++i) {
        Goods& g = goods[size_t(i)];
        const Name title = syllables(i, 3);
        const char* format = Formats[size_t(i % 4)];
        g.sn = goodsSn(i).toStdString();
        g.name = title.text + " " + format;
        // The fourth format is not ASCII, so a three-byte cut could split a character. Those goods
        // get the fixed suffix "LG" instead.
        g.jm = title.initials + (i % 4 == 3 ? "LG" : std::string(format).substr(0, 3));
        g.unit = Units[size_t(i % 4)];
        g.performer = person(i % 300).text;
        g.director = person(i % 100 + 300).text;
        // Goods are dealt round the leaves in turn, so each leaf gets about the same number.
        const auto& leaf = leaves[size_t(i % int(leaves.size()))];
        g.classSn = leaf.first;
        g.classId = leaf.second;
        // Cost runs from 5 to 54 and price is half as much again: goods 3 cost 8 and sell at 12.
        g.cost = 5 + i % 50;
        g.price = g.cost * 1.5;
    }

    // Documents, day by day: receipts and sales in turn, 20 lines each, the sales taking
    // goods the warehouse holds. Stock, counters and totals follow in memory.
    const int documents = shape.ledgerRows / LinesPerDocument;
    const int W = shape.warehouses;
    // Indexed by goods × W + warehouse. soldQty uses the same layout and becomes kc_xssl in the
    // stock rows.
    std::vector<double> stock(size_t(shape.goods) * size_t(W), 0.0);
    std::vector<double> soldQty(size_t(shape.goods) * size_t(W), 0.0);
    // Holds the goods a warehouse has in positive stock, unordered, so a sale line can pick one in
    // constant time. Receipts add an entry when stock crosses above zero; sales remove it when
    // stock reaches zero.
    std::vector<std::vector<int>> stocked(static_cast<size_t>(W)); // goods with stock, per warehouse
    // Document counts and owed balances per partner and per handler, written back by the update
    // statements at the end.
    std::vector<int> supplierDocs(size_t(shape.suppliers), 0), customerDocs(size_t(shape.customers), 0);
    std::vector<int> handlerPurchases(size_t(shape.handlers), 0), handlerSales(size_t(shape.handlers), 0);
    std::vector<double> supplierBalance(size_t(shape.suppliers), 0.0), customerBalance(size_t(shape.customers), 0.0);
    double cash = 0;

    Stmt jhd(db, "insert into jxc_jhd (j_sn,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_sn2,j_yhje,j_th,"
                 "j_qk) values (?,?,?,?,?,?,?,'','admin','',0,0,0)");
    Stmt jhsp(db, "insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje,a_name) values (?,?,?,?,?,'admin')");
    Stmt xsd(db, "insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,gl_djh2,"
                 "ls_yhje,ls_th,ls_qk,ls_ckrq,ls_lr) values (?,?,?,?,?,?,?,'','admin','',0,0,0,'',?)");
    Stmt xssp(db, "insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name) "
                  "values (?,?,?,?,?,1,?,'admin')");
    Stmt ledger(db, "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,"
                    "gl_lr,u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc) "
                    "values (?,?,?,?,?,?,?,?,?,?,?,?,'admin',?,?,?,?,?,?,?,'',0)");
    Stmt byDay(db, "insert into jxc_tempspbd (t_rq,g_sn,g_name,t_cg,t_ct,t_cj,t_xs,t_xt,t_xj,a_name) "
                   "values (?,?,?,?,0,0,?,0,0,'admin')");
    Stmt journal(db, "insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,xj_note,"
                     "a_name) values (?,?,?,?,?,?,?,?,'现金','','admin')");
    Stmt log(db, "insert into jxc_log (log_time,a_name,log_note) values (?,'admin',?)");
    Stmt dayRow(db, "insert into jxc_tempyyfx (yy_rq,yy_cgsl,yy_cgje,yy_xssl,yy_xsje,yy_xscb,yy_xslr,a_name) "
                    "values (?,?,?,?,?,?,?,'admin')");
    Stmt monthRow(db, "insert into jxc_kcjs (js_rq,js_sl,js_zje,ck_sn,js_xssl,js_xsje,js_cgsl,js_cgje,js_xslr,js_xscb) "
                      "values (?,?,?,?,?,?,?,?,?,?)");

    // One month's figures for one warehouse: the opening quantity and value, then what was sold
    // and bought during the month.
    struct MonthTotals {
        double openQty = 0, openValue = 0, soldQty = 0, soldAmount = 0, boughtQty = 0, boughtAmount = 0,
               profit = 0, cost = 0;
    };
    // Running stock quantity and value per warehouse. Receipts add the amount paid and sales take
    // off quantity × cost, so they give the next month's opening figures.
    std::vector<double> warehouseQty(size_t(W), 0.0), warehouseValue(size_t(W), 0.0);
    std::vector<MonthTotals> month(static_cast<size_t>(W));
    QString currentMonth;
    // Writes one jxc_kcjs row per warehouse for the month just ended. Before the first month
    // currentMonth is empty, so nothing is written.
    auto flushMonth = [&] {
        if (currentMonth.isEmpty())
            return;
        for (int w = 0; w < W; ++w) {
            const MonthTotals& m = month[size_t(w)];
            monthRow << currentMonth << m.openQty << m.openValue << warehouseSn(w) << m.soldQty << m.soldAmount
                     << m.boughtQty << m.boughtAmount << m.profit << m.cost;
            monthRow.run();
        }
    };

    int doc = 0;
    for (int d = 0; d < shape.days; ++d) {
        // Day 0 lies shape.days before today() and the last day is the one before it.
        const QDate date = today().addDays(d - shape.days);
        const std::string dayText = day(date);
        const QString monthText = date.toString(QStringLiteral("yyyy-MM"));
        // A new month starts every warehouse's totals from the running quantity and value, after
        // the old month is written.
        if (monthText != currentMonth) {
            flushMonth();
            currentMonth = monthText;
            for (int w = 0; w < W; ++w)
                month[size_t(w)] = {warehouseQty[size_t(w)], warehouseValue[size_t(w)], 0, 0, 0, 0, 0, 0};
        }
        // Cumulative share of documents due by the end of day d. With 50,000 documents over 1,095
        // days, day 0 runs to 45 and the last day ends at exactly 50,000. The 64-bit product keeps
        // documents × days from overflowing.
        const int until = int(qint64(documents) * (d + 1) / shape.days);
        // Receipt and sale numbers restart each day, from 10001.
        int counter[2] = {10000, 10000};
        double dayBoughtQty = 0, dayBoughtAmount = 0, daySoldQty = 0, daySoldAmount = 0, daySoldCost = 0;
        for (; doc < until; ++doc) {
            // Even documents are receipts and odd ones sales, so a sale normally follows a
            // receipt.
            const bool sale = doc % 2 == 1;
            // "CJ" or "XS", the date as yyMMdd, then "0" and the day's counter, e.g. the first
            // receipt of a day ends in "010001".
            const std::string number = std::string(sale ? "XS" : "CJ") +
                                       date.toString(QStringLiteral("yyMMdd")).toStdString() + "0" +
                                       std::to_string(++counter[sale ? 1 : 0]);
            int w = pick(W);
            // A sale moves to the next warehouse that holds anything. After W steps with none
            // found, w is back where it began.
            if (sale && stocked[size_t(w)].empty()) {
                for (int k = 0; k < W && stocked[size_t(w)].empty(); ++k)
                    w = (w + 1) % W;
            }
            const int h = pick(shape.handlers);
            const int partner = sale ? pick(shape.customers) : pick(shape.suppliers);
            const std::string partnerSn = (sale ? customerSn(partner) : supplierSn(partner)).toStdString();
            const std::string& partnerName = sale ? customerNames[size_t(partner)] : supplierNames[size_t(partner)];
            double total = 0, quantity = 0, cost = 0;
            for (int l = 0; l < LinesPerDocument; ++l) {
                int gi;
                double qty;
                double price;
                std::vector<int>& list = stocked[size_t(w)];
                // Receipt lines, and sale lines in a warehouse that holds nothing, take any goods:
                // quantity 5 to 20 at cost plus 0 to 2. A sale of that kind drives the stock below
                // zero.
                if (!sale || list.empty()) {
                    gi = pick(shape.goods);
                    qty = 5 + pick(16);
                    price = goods[size_t(gi)].cost + pick(3);
                } else {
                    const int at = pick(int(list.size()));
                    gi = list[size_t(at)];
                    // A sale line takes 1 to 5 but never more than the warehouse holds. Stock only
                    // ever changes by whole numbers, so listed goods give at least 1.
                    qty = std::min(double(1 + pick(5)), stock[size_t(gi) * size_t(W) + size_t(w)]);
                    price = goods[size_t(gi)].price;
                }
                Goods& g = goods[size_t(gi)];
                const double amount = qty * price;
                // For receipts this is the small margin of the price over the preset cost; for
                // sales it is the profit at the preset cost.
                const double profit = amount - qty * g.cost;
                double& s = stock[size_t(gi) * size_t(W) + size_t(w)];
                if (sale) {
                    const bool had = s > 0;
                    s -= qty;
                    soldQty[size_t(gi) * size_t(W) + size_t(w)] += qty;
                    // Goods leave the list only when this sale takes them from positive to zero or
                    // below. Swapping with the last entry keeps removal cheap, and the order does
                    // not matter because lines pick at random.
                    if (had && s <= 0) {
                        auto it = std::find(list.begin(), list.end(), gi);
                        if (it != list.end()) {
                            *it = list.back();
                            list.pop_back();
                        }
                    }
                    ++g.sold;
                    xssp << number << g.sn << price << qty << amount << amount;
                    xssp.run();
                    daySoldQty += qty;
                    daySoldAmount += amount;
                    daySoldCost += qty * g.cost;
                    MonthTotals& m = month[size_t(w)];
                    m.soldQty += qty;
                    m.soldAmount += amount;
                    m.profit += profit;
                    m.cost += qty * g.cost;
                    warehouseQty[size_t(w)] -= qty;
                    warehouseValue[size_t(w)] -= qty * g.cost;
                } else {
                    // Goods join the list only when this receipt lifts their stock from zero or
                    // below to above zero; while stock stays positive they are listed once.
                    if (s <= 0 && s + qty > 0)
                        stocked[size_t(w)].push_back(gi);
                    s += qty;
                    ++g.bought;
                    g.lastSupplier = partnerSn;
                    jhsp << number << g.sn << price << qty << amount;
                    jhsp.run();
                    dayBoughtQty += qty;
                    dayBoughtAmount += amount;
                    MonthTotals& m = month[size_t(w)];
                    m.boughtQty += qty;
                    m.boughtAmount += amount;
                    warehouseQty[size_t(w)] += qty;
                    warehouseValue[size_t(w)] += amount;
                }
                // The ledger row repeats qty as the remaining quantity, and sends performer and
                // director to gg_name and color_name.
                ledger << (sale ? "xs" : "cj") << number << dayText << g.sn << g.name << g.jm << g.unit << price << qty
                       << amount << profit << handlerNames[size_t(h)] << warehouseSn(w) << warehouseNames[size_t(w)]
                       << partnerSn << partnerName << g.performer << g.director << qty;
                ledger.run();
                // One movement row per line: the receipt or the sale column gets the quantity, the
                // other gets 0.
                byDay << dayText << g.sn << g.name << (sale ? 0.0 : qty) << (sale ? qty : 0.0);
                byDay.run();
                total += amount;
                quantity += qty;
                cost += qty * g.cost;
            }
            // One document in ten is left owing.
            const double paid = doc % 10 == 4 || doc % 10 == 5 ? 0.0 : total;
            if (sale) {
                xsd << number << partnerSn << warehouseSn(w) << dayText << total << paid << handlerSn(h)
                    << total - cost;
                xsd.run();
                ++customerDocs[size_t(partner)];
                // A customer's balance grows by the unpaid part of each sale.
                customerBalance[size_t(partner)] += total - paid;
                ++handlerSales[size_t(h)];
                cash += paid;
            } else {
                jhd << number << partnerSn << warehouseSn(w) << dayText << total << paid << handlerSn(h);
                jhd.run();
                ++supplierDocs[size_t(partner)];
                // A supplier's balance goes negative by what is still owed to it; ghs_lwje2 later
                // stores the opposite sign.
                supplierBalance[size_t(partner)] += paid - total;
                ++handlerPurchases[size_t(h)];
                cash -= paid;
            }
            // Cash moves are signed: a sale brings paid in and a receipt takes it out, matching
            // the cash total.
            journal << dayText << number << (sale ? "商品销售" : "采购进货") << (sale ? paid : -paid)
                    << handlerNames[size_t(h)] << partnerName << partnerSn << warehouseNames[size_t(w)];
            journal.run();
            // The text names 20 goods, the same as LinesPerDocument.
            log << dayText + " 10:30:00"
                << std::string(sale ? "增加销售单" : "增加进货单") + number + "，共20种商品";
            log.run();
        }
        // One row per day even when no documents fall on it, with profit as sales amount less
        // their cost.
        dayRow << dayText << dayBoughtQty << dayBoughtAmount << daySoldQty << daySoldAmount << daySoldCost
               << daySoldAmount - daySoldCost;
        dayRow.run();
    }
    // The loop only writes a month when the next one begins, so the last month is written here.
    flushMonth();

    // Goods, stock, partners, handlers and the cash account as the documents left them.
    Stmt goodsRow(db, "insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_sj,g_zdkc,g_tjsp,g_sccs,g_bz,g_kc,g_scjj,g_cbj,"
                      "g_cgpl,g_xspl,g_jy,g_sptm,g_pjjj,g_dzll,g_hyj,g_tj,g_tjqx,g_dxdz,g_iszp,g_zpjf,gc_cid,gc_sn,"
                      "dw_name,gg_name,color_name,gg_jm,color_jm,ghs_sn) "
                      "values (?,?,?,?,?,5,?,'','',?,?,?,?,?,?,?,?,1,?,0,0,0,0,0,?,?,?,?,?,?,?,?)");
    Stmt stockRow(db, "insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (?,?,?,?,?)");
    for (int i = 0; i < shape.goods; ++i) {
        const Goods& g = goods[size_t(i)];
        double onHand = 0;
        for (int w = 0; w < W; ++w) {
            const double s = stock[size_t(i) * size_t(W) + size_t(w)];
            const double sold = soldQty[size_t(i) * size_t(W) + size_t(w)];
            // Stock rows are written only where goods moved, so a warehouse that never saw a goods
            // item has no row for it.
            if (s != 0 || sold != 0) {
                stockRow << s << g.cost << sold << g.sn << warehouseSn(w);
                stockRow.run();
            }
            onHand += s;
        }
        // "69" followed by eleven digits, e.g. goods 0 gets "6910000000000".
        const std::string barcode = "69" + std::to_string(10000000000LL + i);
        // Every fiftieth goods item (i % 50 == 7) is flagged in g_tjsp and every hundredth (i %
        // 100 == 3) in g_jy. Stock is the sum over warehouses and the member price is 90% of the
        // sale price.
        goodsRow << g.sn << g.name << g.jm << g.cost << g.price << (i % 50 == 7 ? -1 : 0) << onHand << g.cost
                 << g.cost << g.bought << g.sold << (i % 100 == 3 ? -1 : 0) << barcode << g.cost << g.price * 0.9
                 << g.classId << g.classSn << g.unit << g.performer << g.director
                 << person(i % 300).initials << person(i % 100 + 300).initials
                 << (g.lastSupplier.empty() ? std::string("100001") : g.lastSupplier);
        goodsRow.run();
    }
    // Goods loans: three lines per customer lent over the last 90 days from goods the
    // warehouses hold (each with its stock row), every fifth one settled by a return.
    Stmt loan(db, "insert into jxc_jhgl (gl_djh,g_sn,jh_sl,jh_rq,jh_flag,kh_sn,ck_sn,u_sn,jh_note,a_name) "
                  "values (?,?,?,?,?,?,?,?,'',?)");
    // Three lines per customer, spread round the warehouses by i % W; warehouses with no stocked
    // goods get no lines.
    for (int i = 0; i < shape.customers * 3; ++i) {
        const int w = i % W;
        const std::vector<int>& list = stocked[size_t(w)];
        if (list.empty())
            continue;
        // Multiplying by 7919 scatters the picks through the list, so neighbouring lines take
        // different goods.
        const int gi = list[size_t((i * 7919) % int(list.size()))];
        const QDate date = today().addDays(-(i % 90));
        const std::string number =
            "JH" + date.toString(QStringLiteral("yyMMdd")).toStdString() + "0" + std::to_string(10001 + i / 90);
        // A settled loan is written with quantity 0, plus an "h" row of the same suffix that
        // returns 1 to 3.
        const bool settled = i % 5 == 4;
        loan << number << goods[size_t(gi)].sn << (settled ? 0 : 1 + i % 3) << day(date) << "j"
             << customerSn(i % shape.customers) << warehouseSn(w) << handlerSn(i % shape.handlers) << "admin";
        loan.run();
        if (settled) {
            loan << "HH" + date.toString(QStringLiteral("yyMMdd")).toStdString() + "0" + std::to_string(10001 + i / 90)
                 << goods[size_t(gi)].sn << -(1 + i % 3) << day(date) << "h" << customerSn(i % shape.customers)
                 << warehouseSn(w) << handlerSn(i % shape.handlers) << "admin";
            loan.run();
        }
    }

    // Every supplier, the seeded one included, gets its document count and balance, matched by
    // code.
    Stmt supplierRow(db, "update jxc_ghsxx set ghs_pl=?,ghs_lwje=?,ghs_lwje2=? where ghs_sn=?");
    for (int i = 0; i < shape.suppliers; ++i) {
        supplierRow << supplierDocs[size_t(i)] << supplierBalance[size_t(i)] << -supplierBalance[size_t(i)]
                    << supplierSn(i);
        supplierRow.run();
    }
    Stmt customerRow(db, "update jxc_khxx set kh_pl=?,kh_lwje=? where kh_sn=?");
    for (int i = 0; i < shape.customers; ++i) {
        customerRow << customerDocs[size_t(i)] << customerBalance[size_t(i)] << customerSn(i);
        customerRow.run();
    }
    Stmt handlerRow(db, "update jxc_user set u_cgpl=?,u_xspl=? where u_sn=?");
    for (int i = 0; i < shape.handlers; ++i) {
        handlerRow << handlerPurchases[size_t(i)] << handlerSales[size_t(i)] << handlerSn(i);
        handlerRow.run();
    }
    // The cash account row is found by name and gets the net of all payments.
    Stmt cashRow(db, "update jxc_yhzh set yh_zje=? where yh_name='现金'");
    cashRow << cash;
    cashRow.run();
}

QString schemaDigest()
{
    // Hashes every table's create statement and each index's name and columns, then the generator
    // version. Any change to either gives a new digest and so a new file name.
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const schema::Table& t : schema::tables()) {
        h.addData(schema::createStatement(t).toUtf8());
        for (const schema::Index& ix : t.indexes)
            h.addData((ix.name + ix.columns).toUtf8());
    }
    h.addData(QByteArray::number(GeneratorVersion));
    // The first 10 hex characters of the SHA-1.
    return QString::fromLatin1(h.result().toHex().left(10));
}

} // namespace

QString database(const Shape& shape, const QString& dir)
{
    QDir().mkpath(dir);
    // For example "big-<digest>-analyzed.db", so shops of other schemas or generator versions sit
    // beside it without clashing.
    const QString file =
        QDir(dir).filePath(QStringLiteral("%1-%2-analyzed.db").arg(shape.name, schemaDigest()));
    // A finished file only ever exists after the rename at the end, so its presence means a
    // complete shop.
    if (QFileInfo::exists(file))
        return file;
    // Work goes to a ".part" file. A run that stops part-way leaves only that file, which the next
    // run deletes and makes again.
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    QElapsedTimer timer;
    timer.start();
    std::fprintf(stderr, "making the %s shop (%d goods, %d ledger rows) in %s ...\n", qPrintable(shape.name),
                 shape.goods, shape.ledgerRows, qPrintable(file));
    {
        // The schema comes from the program's own builder, so the tables match what the program
        // creates.
        Database db(QStringLiteral("bigshop_schema"));
        db.open(part, Database::OpenMode::CreateIfMissing);
        schema::recreateAllTables(db);
        db.close();
    }
    sqlite3* raw = nullptr;
    if (sqlite3_open(part.toUtf8().constData(), &raw) != SQLITE_OK)
        throw std::runtime_error("cannot open " + part.toStdString());
    try {
        // A throwaway file needs no journal or syncing. The negative cache size is in KiB, i.e.
        // 256 MiB, and one transaction holds every row.
        exec(raw, "pragma journal_mode=off");
        exec(raw, "pragma synchronous=off");
        exec(raw, "pragma cache_size=-262144");
        exec(raw, "begin");
        // Bulk rows go in without the look-up indexes, which are built once afterwards.
        std::vector<std::string> indexes;
        {
            // The look-up indexes are the ones named "ix_..."; they are found by name so that no
            // list of them has to be kept here.
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(raw, "select name from sqlite_master where type='index' and name like 'ix_%'", -1, &s,
                               nullptr);
            while (sqlite3_step(s) == SQLITE_ROW)
                indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            sqlite3_finalize(s);
        }
        for (const std::string& ix : indexes)
            exec(raw, "drop index [" + ix + "]");
        fill(raw, shape);
        exec(raw, "commit");
    } catch (...) {
        sqlite3_close(raw);
        throw;
    }
    sqlite3_close(raw);
    {
        Database db(QStringLiteral("bigshop_index"));
        // Opened again through Database, which must find the file, for the indexes and statistics.
        db.open(part, Database::OpenMode::ExistingOnly);
        db.execSql(QStringLiteral("pragma cache_size=-262144"));
        schema::ensureIndexes(db);
        // The planner's statistics, as the program takes them after an import.
        db.analyze();
        // Folds any write-ahead log into the file and leaves it in rollback-journal mode, so the
        // database is one file that can be copied on its own.
        db.execSql(QStringLiteral("pragma wal_checkpoint(truncate)"));
        db.execSql(QStringLiteral("pragma journal_mode=delete"));
        db.close();
    }
    // Renaming last makes the finished name appear only for a complete shop.
    if (!QFile::rename(part, file))
        throw std::runtime_error("cannot rename " + part.toStdString());
    std::fprintf(stderr, "made in %.1f s\n", timer.elapsed() / 1000.0);
    return file;
}

ProgramCopy::ProgramCopy(const QString& database)
{
    // The folder is the temporary directory, deleted with the object; the database goes in its
    // "data" subfolder.
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    if (!QFile::copy(database, databasePath()))
        throw std::runtime_error("cannot copy " + database.toStdString());
    // The copy is made readable and writable by its owner so the benchmark can post to it whatever
    // the cache file's permissions were.
    QFile(databasePath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString ProgramCopy::databasePath() const
{
    return QDir(dir_.path()).filePath(QStringLiteral("data/jxc.db"));
}

namespace {

qint64 statusKb(const char* key)
{
    // Linux only; elsewhere, or when the key is missing, the result is -1.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray k(key);
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(k))
            return line.mid(k.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

qint64 residentKb()
{
    // The current resident set.
    return statusKb("VmRSS:");
}

qint64 peakResidentKb()
{
    // The peak resident set since the process started.
    return statusKb("VmHWM:");
}

} // namespace bigshop

// The till's postings on the big shop: a 5-line sale paid in cash by a member (the till's,
// member's and sales books, the cash account and journal, totals, ledger, movement by day,
// stock and goods, the log line) and a 3-line gift exchange against a member's points,
// each against the same reads and writes prepared once.

#include "postings_common.h"

#include "logic/pos/gift_exchange.h"
#include "logic/pos/till_payment.h"

#include <random>

namespace postingbench {

namespace {

// Lines per till sale and per gift exchange. The till's goods are drawn at random, so a document
// may hold the same goods twice.
constexpr int TillLines = 5;
constexpr int GiftLines = 3;
// The till finds the member by the card number. The headers and the member's update use the
// serial.
const std::string MemberSn = "B0000001";
const std::string MemberCard = "M0000001";

// A member of the ordinary level, upgraded by points, with the points and stored value given,
// a level for every number of points and a points rule of one point per 10.00 with the
// remainder carried over.
void addMember(sqlite3* h, double points)
{
    // Adds a level whose points range runs from 0 to 100000000, so the level lookup has a match
    // for the points the benchmarks reach.
    exec(h, "insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values ('100002','金卡会员',0.95,0,100000000)");
    // The floor reads jf_mfje, here 10, as the amount needed for one point.
    exec(h, "insert into jxc_jfsz (jf_ksje,jf_mfje,jf_yelj) values (0,10,-1)");
    // hy_ye starts at 0. The till floor reads it as the remainder carried into the next sale's
    // points.
    Stmt m(h, "insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_status,hl_sn,hy_jf,hy_sj,hy_qx,hy_zje,hy_ye,hy_cs,hy_zhje,"
              "hy_cg) values (?,?,'会员',0,'100001',?,-1,0,0,0,0,0,0)");
    m.text(1, MemberSn).text(2, MemberCard).real(3, points).run();
}

// ---------------------------------------------------------------------------
// The till sale

struct TillDocument {
    std::string number;
    // The sum of the document's line amounts, the amount paid in cash.
    double total = 0;
};

// The sales' lines as the till stores them while the cashier takes goods.
std::vector<TillDocument> storeTillLines(sqlite3* h, int count)
{
    // A fixed seed means the two calls, one per copy, store identical lines and totals. The totals
    // returned from the program's copy therefore serve the floor too.
    std::mt19937 rng(17);
    Stmt line(h, "insert into jxc_lsxssp (gl_djh,g_sn,ls_dhdj,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name) "
                 "values (?,?,?,?,?,?,1,?,'admin')");
    std::vector<TillDocument> docs;
    // All lines of all documents are stored in one transaction, before any timing.
    exec(h, "begin");
    for (int i = 0; i < count; ++i) {
        // The numbers start at "XS260315030001", apart from those of the loan conversion.
        TillDocument d{dayNumber("XS", 30001 + i)};
        for (int l = 0; l < TillLines; ++l) {
            // For example, g = 7 gives the price (5 + 7) * 1.5 = 18.0. With a quantity of 2, the
            // line amount is 36.0 and the document's total grows by 36.0.
            const int g = int(rng() % unsigned(bigshop::big().goods));
            const double price = (5 + g % 50) * 1.5;
            const double quantity = 1 + rng() % 3;
            line.text(1, d.number).text(2, goodsSn(g)).real(3, price).real(4, price).real(5, quantity);
            line.real(6, price * quantity).real(7, price * quantity).run();
            d.total += price * quantity;
        }
        docs.push_back(d);
    }
    exec(h, "commit");
    return docs;
}

// The till's reads and writes for one cash sale by the member, prepared once on the floor's
// connection.
struct TillFloor {
    explicit TillFloor(sqlite3* d)
        : books(d)
        , posted(d, "select 1 from jxc_lsxsd where gl_djh=? limit 1")
        , paidLines(d, "select a.g_sn,a.ls_dj,a.ls_sl,a.ls_zje,b.g_jj,b.g_sn is not null and "
                       "ifnull(b.g_tjsp,0)=0 from jxc_lsxssp a left join jxc_goods b on a.g_sn=b.g_sn "
                       "where a.gl_djh=? order by a.id")
        , defaultCustomer(d, "select kh_sn from jxc_khxx where kh_default<>0 and kh_forbid=0 order by id limit 1")
        , countSale(d, "update jxc_user set u_xspl=u_xspl+1 where u_sn=?")
        , member(d, "select hy_sn,hy_jf,hy_ye,hy_sj,hl_sn from jxc_hyxx where hy_bh=? order by id limit 1")
        , tillLines(d, "insert into jxc_posxssp (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,pos_dzl,pos_zhje,a_name) "
                       "select gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name from jxc_lsxssp "
                       "where gl_djh=? order by id")
        , memberLines(d, "insert into jxc_hyxssp (gl_djh,g_sn,hy_dj,hy_sl,hy_zje,hy_dzl,hy_zhje,a_name) "
                         "select gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name from jxc_lsxssp "
                         "where gl_djh=? order by id")
        , rule(d, "select jf_mfje,jf_yelj from jxc_jfsz order by id limit 1")
        , tillHeader(d, "insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,kh_sn,ck_sn,pos_yfje,pos_sfje,pos_mlje,"
                        "a_name,u_sn,pos_note,pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq,pos_yhje,pos_yhzkje,"
                        "pos_rjid,pos_bcjf,pos_jfye,pos_zlje,pos_zjf) "
                        "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'',?,0,?,?)")
        , memberHeader(d, "insert into jxc_hyxsd (gl_djh,hy_sn,hy_xsrq,hy_je,a_name,u_sn,hy_note,hy_zffs,hy_xj,"
                          "hy_czk,hy_yhk,hy_djq,hy_zfje,hy_bcjf,hy_jfye,hy_zhje,hy_zjf) "
                          "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?,?)")
        , level(d, "select hl_sn from jxc_hyfl where hl_jfxx<=? and hl_jfsx>=? order by id limit 1")
        , memberUpdate(d, "update jxc_hyxx set hy_jf=ifnull(hy_jf,0)+?,hy_ye=?,hl_sn=?,hy_zje=ifnull(hy_zje,0)+?,"
                          "hy_cs=ifnull(hy_cs,0)+1,hy_zhje=? where hy_sn=?")
        , saleHeader(d, "insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,"
                        "ls_yhje,ls_th,ls_qk,ls_lr,hy_sn,pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq,pos_rjid) "
                        "values (?,?,?,?,?,?,?,?,?,?,0,0,?,?,?,?,?,?,?,'')")
    {
    }
    BooksFloor books;
    Stmt posted, paidLines, defaultCustomer, countSale, member, tillLines, memberLines, rule, tillHeader, memberHeader,
        level, memberUpdate, saleHeader;

    // Posts one stored document in a single immediate transaction. It reads the lines and the
    // member first, because the points, level and cost all derive from those reads before the
    // headers and books are written.
    void post(const TillDocument& d)
    {
        const std::string guide = handlerSn(0), warehouseSn = postingbench::warehouseSn(0);
        const std::string note = "现金结账:" + std::to_string(d.total);
        books.begin.run();
        // A number already in the sales headers stops the run, so each document is posted once.
        if (rowExists(posted, d.number))
            throw std::runtime_error("posted twice");
        struct Paid {
            std::string goods;
            double quantity, amount, cost;
        };
        std::vector<Paid> lines;
        double regular = 0;
        paidLines.text(1, d.number);
        while (paidLines.step()) {
            lines.push_back({paidLines.columnText(0), paidLines.columnReal(2), paidLines.columnReal(3),
                             paidLines.columnReal(4)});
            // Column 5 is 1 only when the goods exist and g_tjsp is 0. Only those lines' amounts
            // count toward points.
            if (paidLines.columnInt(5) != 0)
                regular += paidLines.columnReal(3);
        }
        paidLines.reset();
        // The customer is the first default, not forbidden customer by id.
        defaultCustomer.step();
        const std::string customer = defaultCustomer.columnText(0);
        defaultCustomer.reset();
        countSale.text(1, guide).run();
        member.text(1, MemberCard);
        member.step();
        // The points before the sale are floored, and hy_ye is the remainder carried from earlier
        // sales.
        const double pointsBefore = std::floor(member.columnReal(1)), remainderBefore = member.columnReal(2);
        const std::string levelSn = member.columnText(4);
        member.reset();
        tillLines.text(1, d.number).run();
        memberLines.text(1, d.number).run();
        // For example, a total of 107.5 with all lines eligible and a carried remainder of 3 gives
        // floor(107.5) + 3 = 110, which earns 11 points and leaves a remainder of 0. With a
        // remainder of 0 instead, 107 earns 10 points and carries 7.
        const double eligible = std::floor(std::min(d.total, regular)) + remainderBefore;
        rule.step();
        const double perPoint = rule.columnReal(0);
        rule.reset();
        const double earned = std::floor(eligible / perPoint), remainder = eligible - earned * perPoint;
        tillHeader.text(1, d.number).text(2, MemberSn).text(3, FloorNow).text(4, customer).text(5, warehouseSn);
        tillHeader.real(6, d.total).real(7, d.total).real(8, 0).text(9, "admin").text(10, guide).text(11, "");
        tillHeader.integer(12, 1).real(13, d.total).real(14, 0).real(15, 0).real(16, 0).real(17, 0).real(18, 0);
        tillHeader.real(19, earned).real(20, 0).real(21, pointsBefore).run();
        memberHeader.text(1, d.number).text(2, MemberSn).text(3, FloorNow).real(4, d.total).text(5, "admin");
        memberHeader.text(6, guide).text(7, "").integer(8, 1).real(9, d.total).real(10, 0).real(11, 0).real(12, 0);
        memberHeader.real(13, d.total).real(14, earned).real(15, 0).real(16, pointsBefore).run();
        // Looks up the level whose range holds the new points. Without a match the member keeps
        // the current level.
        level.real(1, pointsBefore + earned).real(2, pointsBefore + earned);
        const std::string newLevel = level.step() ? level.columnText(0) : levelSn;
        level.reset();
        memberUpdate.real(1, earned).real(2, remainder).text(3, newLevel).real(4, d.total).real(5, 0);
        memberUpdate.text(6, MemberSn).run();
        // Each line's cost is rounded before summing, so 2 units at 8.125 add 16.25.
        double quantity = 0, cost = 0;
        for (const Paid& l : lines) {
            quantity += l.quantity;
            cost += round4(l.quantity * l.cost);
        }
        books.moveAccount("现金", d.total);
        saleHeader.text(1, d.number).text(2, customer).text(3, warehouseSn).text(4, FloorDay).real(5, d.total);
        // The sale's profit ls_lr is the total less the summed cost.
        saleHeader.real(6, d.total).text(7, guide).text(8, note).text(9, "admin").real(10, 0).real(11, d.total - cost);
        saleHeader.text(12, MemberSn).integer(13, 1).real(14, d.total).real(15, 0).real(16, 0).real(17, 0).run();
        books.addCustomerBalance(customer, 0);
        books.saleTotals(warehouseSn, quantity, cost, d.total);
        const std::string guideName = nameOf(books.handlerName, guide);
        const std::string customerName = nameOf(books.customerName, customer);
        const std::string warehouse = nameOf(books.warehouseName, warehouseSn);
        books.journalRow(d.number, "前台销售", d.total, guideName, customerName, customer, warehouse, "现金", note);
        // Unlike the loan conversion, the till's ledger rows carry the full time FloorNow and the
        // branch "99".
        books.saleLedger(d.number, FloorNow, guideName, warehouseSn, warehouse, customer, customerName,
                         books.lines(d.number), "99");
        // Each line lowers g_kc and kc_sl by its quantity and counts a sale. A warehouse without a
        // row for the goods gets one, costed at the goods' preset price g_jj from the line.
        for (const Paid& l : lines) {
            books.moveGoods(l.goods, -l.quantity, 1);
            books.moveStock(warehouseSn, l.goods, -l.quantity, l.quantity, l.cost);
        }
        books.log("增加POS销售单" + d.number + "，共5种商品");
        books.commit.run();
    }
};

// Builds the program's payment from the same document: the whole total paid in cash, by the same
// guide and member at the same warehouse, at 10:30 of the posting day, the clock time the floor
// binds in FloorNow.
TillPayment tillPayment(const TillDocument& d)
{
    const Money total = Money::fromDouble(d.total);
    TillPayment p;
    p.number = QString::fromStdString(d.number);
    p.guideSn = bigshop::handlerSn(0);
    p.warehouseSn = bigshop::warehouseSn(0);
    p.memberCard = QString::fromStdString(MemberCard);
    p.payable = total;
    p.payableText = total.toString();
    p.tender = TillTender::Cash;
    p.paid = total;
    p.operatorName = QStringLiteral("admin");
    p.now = QDateTime(postingDay(), QTime(10, 30, 0));
    return p;
}

// ---------------------------------------------------------------------------
// The gift exchange

// The first goods with stock in the warehouse become gifts of 10 points.
std::vector<std::string> makeGifts(sqlite3* h, int count)
{
    // Takes the first count goods by g_sn that have a stock row in warehouse 0. There may be fewer
    // than count.
    std::vector<std::string> gifts;
    {
        Stmt q(h, "select g_sn from jxc_kcsp where ck_sn=? order by g_sn limit ?");
        q.text(1, warehouseSn(0)).integer(2, count);
        while (q.step())
            gifts.push_back(q.columnText(0));
        q.reset();
    }
    Stmt mark(h, "update jxc_goods set g_iszp=-1,g_zpjf=10 where g_sn=?");
    for (const std::string& g : gifts)
        mark.text(1, g).run();
    return gifts;
}

// The exchanges' lines as the exchange window stores them.
void storeGiftLines(sqlite3* h, const std::vector<std::string>& gifts, int count)
{
    // Seed 19 makes the two copies, each filled through onBoth, hold identical exchange lines.
    std::mt19937 rng(19);
    Stmt line(h, "insert into jxc_dhzp (gl_djh,g_sn,dh_zpjf,dh_sl,dh_jf,a_name) values (?,?,10,?,?,'admin')");
    exec(h, "begin");
    for (int i = 0; i < count; ++i) {
        for (int l = 0; l < GiftLines; ++l) {
            const double quantity = 1 + rng() % 2;
            // A line of quantity 2 costs 20 points, so one exchange of three lines takes 30 to 60
            // points.
            line.text(1, dayNumber("DH", 10001 + i)).text(2, gifts[rng() % gifts.size()]).real(3, quantity);
            line.real(4, 10 * quantity).run();
        }
    }
    exec(h, "commit");
}

// The exchange window's reads and writes for one gift exchange, prepared once on the floor's
// connection.
struct GiftFloor {
    explicit GiftFloor(sqlite3* d)
        : books(d)
        , posted(d, "select 1 from jxc_dhd where gl_djh=? limit 1")
        , lines(d, "select g_sn,dh_sl,dh_jf from jxc_dhzp where gl_djh=? order by id")
        , member(d, "select hy_sn,hy_jf from jxc_hyxx where hy_bh=? order by id")
        , header(d, "insert into jxc_dhd (gl_djh,hy_sn,dh_dhrq,dh_sl,dh_jf,dh_note,a_name,ck_sn) "
                    "values (?,?,?,?,?,'',?,?)")
        , stockCost(d, "select kc_cbj from jxc_kcsp where ck_sn=? and g_sn=?")
        , presetCost(d, "select g_jj from jxc_goods where g_sn=?")
        , points(d, "update jxc_hyxx set hy_jf=hy_jf-? where hy_sn=?")
    {
    }
    BooksFloor books;
    Stmt posted, lines, member, header, stockCost, presetCost, points;

    // Posts one exchange in an immediate transaction. It sums the lines' quantities and points,
    // checks the member's points, writes the header, takes each gift out of stock at its cost, and
    // then charges the points.
    void post(const std::string& number)
    {
        const std::string warehouse = warehouseSn(0);
        books.begin.run();
        if (rowExists(posted, number))
            throw std::runtime_error("posted twice");
        std::vector<std::pair<std::string, double>> gifts;
        double quantity = 0, total = 0;
        lines.text(1, number);
        while (lines.step()) {
            gifts.emplace_back(lines.columnText(0), lines.columnReal(1));
            quantity += lines.columnReal(1);
            total += lines.columnReal(2);
        }
        lines.reset();
        member.text(1, MemberCard);
        // The gift fixture gives the member 1e9 points for this check.
        if (!member.step() || member.columnReal(1) < total)
            throw std::runtime_error("the member cannot pay the gifts");
        const std::string memberSn = member.columnText(0);
        member.reset();
        header.text(1, number).text(2, memberSn).text(3, FloorDay).real(4, quantity).real(5, total).text(6, "admin");
        header.text(7, warehouse).run();
        // Made as a read only, to match the program's reads. addMonth below runs either way and
        // changes nothing when the row is missing.
        rowExists(books.monthExists, FloorMonth);
        for (const auto& [goods, q] : gifts) {
            stockCost.text(1, warehouse).text(2, goods);
            // A missing stock row or a NULL kc_cbj falls back to the goods' preset price g_jj. For
            // example, 2 units at 8.0 take 16.0 off the month's stock value.
            const bool stocked = stockCost.step() && !stockCost.isNull(0);
            const double kept = stocked ? stockCost.columnReal(0) : 0;
            stockCost.reset();
            presetCost.text(1, goods);
            const double preset = presetCost.step() ? presetCost.columnReal(0) : 0;
            presetCost.reset();
            const double cost = stocked ? kept : preset;
            // Stock falls by q with no sold count. A missing row is created at this cost.
            books.moveStock(warehouse, goods, -q, 0, cost);
            books.moveGoods(goods, -q, 0);
            books.addMonth(warehouse, {-q, -round4(q * cost), 0, 0, 0, 0, 0, 0});
        }
        points.real(1, total).text(2, memberSn).run();
        books.commit.run();
    }
};

} // namespace

// Each mode builds fresh copies and adds a member with 0 points to both. The documents are stored
// on each copy separately, and the totals read from the program's copy are reused for the floor.
void benchTillSale(const QString& shop, int iterations, std::vector<Result>& results)
{
    for (const bool durable : {true, false}) {
        ShopPair pair(shop, QStringLiteral("bench_till"), durable);
        pair.onBoth([](sqlite3* h) { addMember(h, 0); });
        const std::vector<TillDocument> docs = storeTillLines(pair.db.handle(), iterations + 2);
        storeTillLines(pair.raw, iterations + 2);
        TillFloor f(pair.raw);
        timeAgainstFloor(
            results, caseName("till sale", durable), iterations,
            [&](int i) { postTillSale(pair.db, tillPayment(docs[size_t(i)])); }, [&](int i) { f.post(docs[size_t(i)]); });
    }
}

void benchGiftExchange(const QString& shop, int iterations, std::vector<Result>& results)
{
    for (const bool durable : {true, false}) {
        ShopPair pair(shop, QStringLiteral("bench_gifts"), durable);
        pair.onBoth([iterations](sqlite3* h) {
            // Each exchange takes at most 60 points, so 1e9 points cover every document. Both
            // copies pick the same gifts and lines.
            addMember(h, 1e9);
            storeGiftLines(h, makeGifts(h, 100), iterations + 2);
        });
        GiftFloor f(pair.raw);
        timeAgainstFloor(
            results, caseName("gift exchange", durable), iterations,
            [&](int i) {
                const GiftExchange x{QString::fromStdString(dayNumber("DH", 10001 + i)),
                                     QString::fromStdString(MemberCard), false, bigshop::warehouseSn(0),
                                     QStringLiteral("admin"), postingDay()};
                // Any refusal stops the run, so every timed posting is a confirmed exchange.
                if (confirmGiftExchange(pair.db, x) != GiftRefusal::None)
                    throw std::runtime_error("a gift exchange was refused");
            },
            [&](int i) { f.post(dayNumber("DH", 10001 + i)); });
    }
}

} // namespace postingbench

// A goods loan line of the big shop turned into a sale as the loan desk books it (the "h" row
// that settles the line, the sale with its line, journal, account, customer balance, totals,
// ledger and movement by day, the warehouse's and goods' sold counts, the log line), against
// the same reads and writes prepared once.

#include "postings_common.h"

#include "logic/relations/loan_settlement.h"

namespace postingbench {

namespace {

constexpr double LoanPrice = 12.5;

struct OpenLoan {
    qint64 id = 0;
    std::string customer;
    double quantity = 0;     // still out
};

// The first open loan lines of the shop, by id (the same on both copies).
std::vector<OpenLoan> openLoans(sqlite3* raw, int count)
{
    // Read from the floor's copy only; the posting and the floor then use the same ids. Only lines
    // still flagged 'j' with a positive quantity count as open.
    Stmt q(raw, "select id,kh_sn,jh_sl from jxc_jhgl where jh_flag='j' and jh_sl>0 order by id limit ?");
    q.integer(1, count);
    std::vector<OpenLoan> out;
    while (q.step())
        out.push_back({q.columnInt(0), q.columnText(1), q.columnReal(2)});
    q.reset();
    // Each timed run converts one line, and the timing posts iterations + 2 documents, so with
    // fewer lines the later runs would index past the end of the vector.
    if (int(out.size()) < count)
        throw std::runtime_error("the shop has too few open loan lines");
    return out;
}

// The loan desk's reads and writes for one conversion, prepared once on the floor's connection and
// reused for every document.
struct LoanFloor {
    explicit LoanFloor(sqlite3* d)
        : books(d)
        , line(d, "select a.id,a.gl_djh,a.kh_sn,c.kh_name,a.ck_sn,d.ck_name,a.g_sn,b.g_name,a.jh_rq,a.jh_sl,"
                  "b.g_sj,b.g_jj from jxc_jhgl a left join jxc_goods b on a.g_sn=b.g_sn left join jxc_khxx c "
                  "on a.kh_sn=c.kh_sn left join jxc_ckxx d on a.ck_sn=d.ck_sn where a.id=? and a.jh_flag='j'")
        , lastNumber(d, "select max(gl_djh) as sn from jxc_jhgl where gl_djh like ? and length(gl_djh)=14")
        , saleTaken(d, "select 1 from jxc_lsxsd where gl_djh=?")
        , linesTaken(d, "select 1 from jxc_lsxssp where gl_djh=?")
        , returnRow(d, "insert into jxc_jhgl (kh_sn,ck_sn,u_sn,gl_djh,g_sn,jh_dj,jh_sl,jh_rq,jh_note,jh_flag,"
                       "a_name) values (?,?,?,?,?,?,?,?,?,'h',?)")
        , settle(d, "update jxc_jhgl set jh_sl=round(ifnull(jh_sl,0)-?,4) where id=?")
        , saleLine(d, "insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dzl,ls_dj,ls_sl,ls_zje,ls_zhje) "
                      "values (?,?,?,1,?,?,?,?)")
        , sale(d, "insert into jxc_lsxsd (gl_djh,a_name,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_note,"
                  "gl_djh2,ls_yhje,ls_th,ls_qk) values (?,?,?,?,?,?,?,?,?,?,0,0,0)")
        , stockRow(d, "select kc_sl,kc_cbj,kc_xssl from jxc_kcsp where ck_sn=? and g_sn=? limit 1")
        , sold(d, "update jxc_kcsp set kc_xssl=round(ifnull(kc_xssl,0)+?,4) where ck_sn=? and g_sn=?")
    {
    }
    BooksFloor books;
    // Beyond the shared books: the loan line with its names, the highest return number of the day,
    // the two checks that the sale number is free, the "h" row, the settlement, the sale's line
    // and header, and the stock row with its sold count.
    Stmt line, lastNumber, saleTaken, linesTaken, returnRow, settle, saleLine, sale, stockRow, sold;

    // max() returns one row even when nothing matches, and its NULL reads as '', so the first
    // number is "HH260315" + "010001". Otherwise the five digits after the ninth character go up
    // by one: "HH260315010001" gives "HH260315010002".
    std::string nextReturnNumber()
    {
        const std::string key = "HH260315";
        lastNumber.text(1, key + "%");
        const std::string m = lastNumber.step() ? lastNumber.columnText(0) : std::string();
        lastNumber.reset();
        if (m.size() != 14)
            return key + "010001";
        char number[32];
        std::snprintf(number, sizeof number, "%s0%05d", key.c_str(), std::stoi(m.substr(9)) + 1);
        return number;
    }

    // All writes go into one immediate transaction, committed at the end. The quantity comes from
    // the line as it is now, not from loan.quantity, so the whole remainder is settled.
    void convert(const OpenLoan& loan, const std::string& number)
    {
        const std::string handler = handlerSn(0);
        books.begin.run();
        line.integer(1, loan.id);
        // The run stops on a row that is missing or no longer flagged 'j'.
        if (!line.step())
            throw std::runtime_error("a loan line is gone");
        const std::string loanNumber = line.columnText(1), warehouseSn = line.columnText(4);
        const std::string warehouse = line.columnText(5), goods = line.columnText(6);
        const double q = line.columnReal(9);
        line.reset();
        // For example, 4 units out at 12.5 make 50.0, the amount used for the sale line, the
        // header's payable and paid amounts, the journal and the cash account.
        const double due = q * LoanPrice;
        const std::string returnNumber = nextReturnNumber();
        // The sale number must be free in both the header and the line table before anything is
        // written.
        if (rowExists(saleTaken, number) || rowExists(linesTaken, number))
            throw std::runtime_error("a sale number is taken");
        returnRow.text(1, loan.customer).text(2, warehouseSn).text(3, handler).text(4, returnNumber).text(5, goods);
        // The "h" row carries the returned quantity as a negative number, -4 for 4 units.
        returnRow.real(6, LoanPrice).real(7, -q).text(8, FloorDay).text(9, "门市还货：借货转销售").text(10, "admin").run();
        // Takes the whole quantity still out off the loan line, which leaves it at 0.
        settle.real(1, q).integer(2, loan.id).run();
        saleLine.text(1, number).text(2, goods).text(3, "admin").real(4, LoanPrice).real(5, q).real(6, due);
        saleLine.real(7, due).run();
        sale.text(1, number).text(2, "admin").text(3, loan.customer).text(4, warehouseSn).text(5, handler);
        sale.text(6, FloorDay).real(7, due).real(8, due).text(9, "门市销售：借货转销售").text(10, loanNumber).run();
        const std::string handlerName = nameOf(books.handlerName, handler);
        const std::string customerName = nameOf(books.customerName, loan.customer);
        books.journalRow(number, "商品销售", due, handlerName, customerName, loan.customer, warehouse, "现金", "门市");
        books.moveAccount("现金", due);
        // addCustomerBalance adds one to the customer's count and 0 to the balance.
        books.addCustomerBalance(loan.customer, 0);
        stockRow.text(1, warehouseSn).text(2, goods);
        // The sale's cost uses the kept cost of the warehouse's stock row, or 0 without one. For
        // example, 4 units at 8.0 give 32.0 for the totals.
        const double cost = stockRow.step() ? stockRow.columnReal(1) : 0;
        stockRow.reset();
        books.saleTotals(warehouseSn, q, round4(q * cost), due);
        // Reads back the line just written, joined with its goods, so the ledger row gets the
        // goods' names and preset price.
        const std::vector<FloorLine> lines = books.lines(number);
        books.saleLedger(number, FloorDay, handlerName, warehouseSn, nameOf(books.warehouseName, warehouseSn),
                         loan.customer, customerName, lines, "");
        // Only the warehouse's sold count rises and kc_sl stays as it is. moveGoods below also
        // leaves g_kc unchanged and counts one sale.
        sold.real(1, q).text(2, warehouseSn).text(3, goods).run();
        books.moveGoods(goods, 0, 1);
        books.log("借货转销售" + number + "，共1种商品");
        books.commit.run();
    }
};

} // namespace

// Each mode builds a fresh pair of copies. Document i takes loan i and the sale number
// dayNumber("XS", 20001 + i), so the first is "XS260315020001".
void benchLoanConversion(const QString& shop, int iterations, std::vector<Result>& results)
{
    for (const bool durable : {true, false}) {
        ShopPair pair(shop, QStringLiteral("bench_loans"), durable);
        const std::vector<OpenLoan> loans = openLoans(pair.raw, iterations + 2);
        LoanFloor f(pair.raw);
        timeAgainstFloor(
            results, caseName("loan conversion", durable), iterations,
            [&](int i) {
                const OpenLoan& loan = loans[size_t(i)];
                // The program is given the payable as the picked quantity times the price in
                // Money. The floor multiplies the quantity it reads at posting time in doubles.
                const Money price = Money::fromDouble(LoanPrice);
                const LoanConversion c{loan.id,
                                       QString::fromStdString(dayNumber("XS", 20001 + i)),
                                       QString::fromStdString(loan.customer),
                                       bigshop::handlerSn(0),
                                       postingDay(),
                                       QStringLiteral("门市"),
                                       price,
                                       Money::fromDouble(loan.quantity) * price,
                                       QStringLiteral("现金"),
                                       QStringLiteral("admin")};
                postLoanConversion(pair.db, c);
            },
            [&](int i) { f.convert(loans[size_t(i)], dayNumber("XS", 20001 + i)); });
    }
}

} // namespace postingbench

/*
 * Builds the trade-postings shop on top of DbTest's database. It also provides helpers that write
 * document lines into the line tables the document windows use, and readers that return one money
 * or count value from the books. SetUp runs the base SetUp, then resets the application state,
 * then inserts the shop's rows, so every test starts from the same books. breakInsertsInto makes
 * later inserts into a table fail on purpose.
 */
#pragma once

#include "testdb.h"

#include "logic/core/appstate.h"
#include "logic/core/books.h"
#include "logic/base/money.h"

#include <QDate>
#include <QStringList>

// A small shop for the trade postings: two goods, two warehouses, a named handler,
// the seeded supplier, customer and cash account, and some stock of the first goods.
//   G1 "10000001" 测试影碟 preset purchase price 8: 20 in the main warehouse at cost 8
//   G2 "10000002" 测试唱片 preset purchase price 5: no stock anywhere
class TradeTest : public DbTest {
protected:
    static inline const QString G1 = QStringLiteral("10000001");
    static inline const QString G2 = QStringLiteral("10000002");
    static inline const QString MainWh = QStringLiteral("100001");
    static inline const QString SecondWh = QStringLiteral("100002");
    static inline const QString Handler = QStringLiteral("100002");
    static inline const QString Supplier = QStringLiteral("100001");
    static inline const QString Customer = QStringLiteral("100001");
    static inline const QString Cash = QStringLiteral("现金");
    static inline const QDate Today = QDate(2026, 3, 15);

    void SetUp() override
    {
        DbTest::SetUp();
        // The operator name is set after the reset so that the reset does not undo it.
        resetApplicationState();
        CurrentOperatorName = QStringLiteral("admin");
        auto& d = db();
        // G1's goods row gives 20 in g_kc, the same quantity as its stock row below.
        d.execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_jj,g_sj,g_kc,g_pjjj,g_scjj,"
                  "g_cgpl,g_xspl,g_jy) values (?,?,?,?,?,?,?,?,?,?,?,0,0,0)",
                  {G1, "测试影碟", "CSYD", "张", "歌手甲", "张艺谋", 8, 15, 20, 8, 8});
        d.execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_jj,g_sj,g_kc,g_pjjj,g_scjj,"
                  "g_cgpl,g_xspl,g_jy) values (?,?,?,?,?,?,?,?,?,?,?,0,0,0)",
                  {G2, "测试唱片", "CSCP", "盒", "歌手乙", "陈凯歌", 5, 9, 0, 0, 0});
        // Only G1 in the main warehouse gets a stock row, so the stock readers return 0 for G2 or
        // for the second warehouse.
        d.execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (20,8,0,?,?)", {G1, MainWh});
        d.execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default,ck_pos) values (?,?,0,0)", {SecondWh, "二号仓"});
        d.execSql("insert into jxc_user (u_sn,u_name,u_cgpl,u_xspl,u_cg,u_xs,u_kc) values (?,?,0,0,-1,-1,-1)",
                  {Handler, "张三"});
    }

    // --- lines as the document windows store them -----------------------------
    void receiptLine(const QString& n, const QString& g, Money price, Money qty)
    {
        // The line total is price times quantity, e.g. 8 × 3 = 24, and every line is entered by
        // "录入员".
        db().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_dj,jh_sl,jh_zje,a_name) values (?,?,?,?,?,?)",
                     {n, g, price.toVariant(), qty.toVariant(), (price * qty).toVariant(), "录入员"});
    }
    void purchaseReturnLine(const QString& n, const QString& g, Money price, Money qty)
    {
        db().execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zje,a_name) values (?,?,?,?,?,?)",
                     {n, g, price.toVariant(), qty.toVariant(), (price * qty).toVariant(), "录入员"});
    }
    void saleLine(const QString& n, const QString& g, Money price, Money qty)
    {
        // The column after the quantity is fixed at 1, and the last money column repeats price
        // times quantity, e.g. 15 × 2 = 30 in both totals.
        db().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name) "
                     "values (?,?,?,?,?,1,?,?)",
                     {n, g, price.toVariant(), qty.toVariant(), (price * qty).toVariant(), (price * qty).toVariant(),
                      "录入员"});
    }
    void customerReturnLine(const QString& n, const QString& g, Money price, Money qty)
    {
        // Stored like a sale line: the fixed 1 and a second total equal to price times quantity.
        db().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_dj,th_sl,th_zje,th_dzl,th_zhje,a_name) "
                     "values (?,?,?,?,?,1,?,?)",
                     {n, g, price.toVariant(), qty.toVariant(), (price * qty).toVariant(), (price * qty).toVariant(),
                      "录入员"});
    }

    // --- reading the books ------------------------------------------------------
    // A money value of the first row; 0 when there is no row or it is NULL.
    Money money(const QString& sql, const SqlParams& params = {})
    {
        return Money::fromVariant(db().queryValue(sql, params));
    }
    Money stockQty(const QString& wh, const QString& g)
    {
        return money("select kc_sl from jxc_kcsp where ck_sn=? and g_sn=?", {wh, g});
    }
    Money stockCost(const QString& wh, const QString& g)
    {
        return money("select kc_cbj from jxc_kcsp where ck_sn=? and g_sn=?", {wh, g});
    }
    Money stockSold(const QString& wh, const QString& g)
    {
        return money("select kc_xssl from jxc_kcsp where ck_sn=? and g_sn=?", {wh, g});
    }
    Money goods(const char* column, const QString& g)
    {
        // The column name is pasted into the SQL text rather than bound, so it must be a real
        // column of jxc_goods; only the goods code is a parameter.
        return money(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(QLatin1String(column)), {g});
    }
    Money daily(const char* column, const QDate& day = Today)
    {
        // The day is matched as text, e.g. Today gives "2026-03-15".
        return money(QStringLiteral("select %1 from jxc_tempyyfx where yy_rq=?").arg(QLatin1String(column)),
                     {day.toString("yyyy-MM-dd")});
    }
    Money monthly(const char* column, const QString& wh = MainWh, const QDate& day = Today)
    {
        // The month and warehouse pick the row, e.g. Today in the main warehouse gives "2026-03"
        // and "100001".
        return money(QStringLiteral("select %1 from jxc_kcjs where js_rq=? and ck_sn=?").arg(QLatin1String(column)),
                     {day.toString("yyyy-MM"), wh});
    }
    Money supplierBalanceColumn() { return money("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {Supplier}); }
    // The count is read through scalar and converted with toInt, which gives 0 for text that is
    // not a number.
    int supplierCount() { return scalar("select ghs_pl from jxc_ghsxx where ghs_sn=?", {Supplier}).toInt(); }
    Money customerBalanceColumn() { return money("select kh_lwje from jxc_khxx where kh_sn=?", {Customer}); }
    int customerCount() { return scalar("select kh_pl from jxc_khxx where kh_sn=?", {Customer}).toInt(); }
    Money cash() { return money("select yh_zje from jxc_yhzh where yh_name=?", {Cash}); }
    int handlerCount(const char* column)
    {
        return scalar(QStringLiteral("select %1 from jxc_user where u_sn=?").arg(QLatin1String(column)), {Handler})
            .toInt();
    }
    // The newest log note is the one with the highest id.
    QString lastLog() { return scalar("select log_note from jxc_log order by id desc limit 1"); }

    // Makes every insert into the table fail, as a broken disk or a bad row would.
    void breakInsertsInto(const QString& table)
    {
        // The trigger is named break_<table> and aborts each insert with the message 'injected
        // failure'. Calling this twice for one table tries to create the same trigger name again,
        // which SQLite refuses.
        db().execSql(QStringLiteral("create trigger break_%1 before insert on %1 begin "
                                    "select raise(abort,'injected failure'); end")
                         .arg(table));
    }
};

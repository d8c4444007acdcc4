/*
 * Extends the trade fixture with a borrowing customer and helpers for the loan tests. pendingLine
 * writes a loan line as the picker leaves it, before any save. borrowerCount and borrowerBalance
 * read that customer's kh_pl and kh_lwje.
 */
#pragma once

#include "tradefixture.h"

// The trade fixture's shop with a borrowing customer "100002" 星光影院 (no balance).
class LoanTest : public TradeTest {
protected:
    static inline const QString Borrower = QStringLiteral("100002");
    static inline const QString J1 = QStringLiteral("JH260315010001");

    void SetUp() override
    {
        TradeTest::SetUp();
        db().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_lwje,kh_default,kh_pl,"
                     "kh_forbid) values (?,'星光影院','XGYY','王五','020-7777','广州',0,0,0,0)",
                     {Borrower});
    }

    // A pending loan line as the picker writes it.
    qint64 pendingLine(const QString& number, const QString& goods, int quantity, const QString& op = "admin")
    {
        // The row has no customer, warehouse or handler; saving the loan fills these in.
        db().execSql("insert into jxc_jhgl (gl_djh,g_sn,jh_sl,jh_rq,jh_flag,a_name) values (?,?,?,'2026-03-15','j',?)",
                     {number, goods, quantity, op});
        // Returns the new row's id so a test can address the line.
        return db().lastInsertId();
    }
    int borrowerCount() { return scalar("select kh_pl from jxc_khxx where kh_sn=?", {Borrower}).toInt(); }
    Money borrowerBalance() { return money("select kh_lwje from jxc_khxx where kh_sn=?", {Borrower}); }
};

#pragma once

// The statements of the goods loan desk: what is still out, by line, by customer and by
// goods, read from the loan rows of jxc_jhgl (jh_flag "j"), whose jh_sl returns and
// conversions have lowered already. The line lists join each row's goods, customer,
// warehouse, handler and warehouse stock row, so a line whose customer, warehouse, handler or
// stock row is gone, or a pending line of an unsaved loan, is not listed; its value is
// reckoned at the warehouse's moving-average cost now (zje = jh_sl x kc_cbj).
//
//     LoanDeskFilter f;  f.period = {from, to};  f.customerSn = chosen;  f.keyForms = ...;
//     SqlStatement lines = loanLinesStatement(f);       // tab "借货列表", newest first

#include "logic/core/datepresets.h"
#include "logic/core/querysql.h"

#include <QString>
#include <QStringList>

struct LoanDeskFilter {
    DateRange period;              // jh_rq, both days included
    QString customerSn;            // the chosen customer; '' none
    // The customer box's forms (name, short code or code contain one), used when no customer
    // is chosen; empty: every customer ("全部客户" or an empty box).
    QStringList customerForms;
    QString warehouseSn;           // the advanced filters; '' off
    QString handlerSn;
    bool showSettled = false;      // "显示已还货数据": lines with nothing still out as well
};

// The text the "查询全部客户" tick box puts into a customer box: no customer condition.
inline const QString AllCustomersText = QStringLiteral("全部客户");

// Tab 1: the loan lines, newest first, with g_name gg_name g_sj g_jj kh_name ck_name kc_cbj
// u_name and zje.
SqlStatement loanLinesStatement(const LoanDeskFilter& f);
// Tab 1 below: every return and conversion row of the goods, of all customers and dates, with
// g_name dw_name u_name, sl = -jh_sl and zje = -jh_sl x jh_dj (empty for a return).
SqlStatement goodsReturnsStatement(const QString& goods);
// Tab 2: totals per customer: khsn khname khlwje (the customer's whole running balance)
// jhsl jhje khlxr.
SqlStatement customerTotalsStatement(const LoanDeskFilter& f);
// Tab 3: totals per goods whose code, name or short code contains one of the forms: gsn
// gname dwname ggname colorname jhsl.
SqlStatement goodsTotalsStatement(const LoanDeskFilter& f, const QStringList& goodsForms);
// Tabs 2 and 3 below: the loan lines of one customer or of one goods (and the chosen
// customer), with the columns of tab 1, newest first.
SqlStatement customerLoanLinesStatement(const LoanDeskFilter& f, const QString& customerSn);
SqlStatement goodsLoanLinesStatement(const LoanDeskFilter& f, const QString& goods);

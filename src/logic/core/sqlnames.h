#pragma once

#include <QString>

// Table, column and order names reach SQL text only from code. These checks turn
// a name that is not a plain identifier into a DbError before it is used, so a
// caller's mistake can never become SQL.
namespace sqlnames {

// A plain identifier ("jxc_goods", "g_sn"), optionally qualified ("a.g_sn").
bool isName(const QString& text);
// The name itself; throws DbError when it is not a plain identifier.
QString name(const QString& text);
// An order list such as "id", "id desc", "ck_default,id desc"; throws DbError otherwise.
QString orderList(const QString& text);

} // namespace sqlnames

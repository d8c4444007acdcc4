#pragma once

// Quotations: the prices quoted to customers (jxc_khbj) and by suppliers (jxc_ghsbj), one
// row per goods, partner and date. The add dialogs stage the goods with their prices in the
// pick list jxc_tempspxf under the operator's name, and one save copies the operator's
// staged rows under one partner, today's date, one note and one employee (a supplier's
// quotations always carry the built-in employee "100001"), then empties the operator's
// staged rows, in one transaction.

#include "logic/base/money.h"
#include "logic/core/database.h"
#include "logic/core/datepresets.h"
#include "logic/core/querysql.h"
#include "logic/masterdata/partner_store.h"

#include <QString>

struct QuotationColumns {
    QString table;        // jxc_khbj / jxc_ghsbj
    QString price;        // kb_bj / gb_bj
    QString date;         // kb_bjrq / gb_bjrq
    QString note;         // kb_note / gb_note
    QString partner;      // kh_sn / ghs_sn
    QString listQuery;    // the desk's list Q_Khbj2 / Q_Ghsbj2
};
const QuotationColumns& quotationColumns(PartnerKind kind);

// The operator's staged rows with their goods (id, g_sn, ts_dj, g_name, dw_name, gg_name,
// color_name), in the order staged. One value: the operator's name.
QString stagedQuotationsSql();
// Stages one goods at a price for the operator.
void stageQuotation(Database& db, const QString& goodsSn, Money price, const QString& operatorName);
void deleteStagedQuotation(Database& db, qint64 id);
void setStagedQuotationPrice(Database& db, qint64 id, Money price);
int stagedQuotationCount(Database& db, const QString& operatorName);

// The save of an add dialog.
struct QuotationSave {
    PartnerKind kind = PartnerKind::Customer;
    QString partnerCode;
    QString note;          // as typed: trimmed and normalised by sanitizeTextKeepOperators
    QString userSn;        // the customer side's employee; the supplier side stores "100001"
    QString operatorName;
};
// Copies the operator's staged rows into the quotations and empties them; the rows stored.
int saveQuotations(Database& db, const QuotationSave& save);

void setQuotationPrice(Database& db, PartnerKind kind, qint64 id, Money price);
void deleteQuotation(Database& db, PartnerKind kind, qint64 id);

// The desk's search of a side: the dates inclusive, the goods text on number, short code and
// name, the partner text on code, short code and name (both in every stored form; empty: all),
// and on the customer side an employee's code ('' all).
struct QuotationSearch {
    QString from;          // "yyyy-MM-dd"
    QString to;
    QString goodsText;
    QString partnerText;
    QString userSn;
};
SqlStatement quotationSearchStatement(PartnerKind kind, const QuotationSearch& search);

#pragma once

// The gift exchange: goods marked as gifts (jxc_goods.g_iszp, points price g_zpjf) are handed
// out against a member's points, or with no points at all to an ordinary customer. An
// exchange "DH" is entered line by line (jxc_dhzp, under its number, before it has a
// header); confirming it posts it in one transaction: the header (jxc_dhd), the month's
// stock rows, per line the warehouse stock, the goods total and the month's quantity and
// cost value, and the member's points. It takes no money and writes no ledger, journal,
// daily total or log line.
//
//     const QString n = startGiftExchange(db);                  // next "DH", stray lines gone
//     if (auto g = findGift(db, code, warehouse)) addGiftLine(db, n, *g, operatorName);
//     GiftExchange x{n, card, false, warehouse, operatorName, Clock::today()};
//     if (GiftRefusal r = confirmGiftExchange(db, x); r != GiftRefusal::None) show(giftRefusalText(r));

#include "logic/base/money.h"
#include "logic/core/querysql.h"

#include <QDate>
#include <QString>
#include <optional>

// The next exchange number, its stray lines (of an exchange never confirmed) deleted.
QString startGiftExchange(Database& db);

struct GiftMember {
    QString sn;
    QString card;          // hy_bh
    QString name;
    QString levelName;
    Money points;          // hy_jf
};
// The member of the typed card (trimmed, normalised by sanitizeText) whose level exists;
// nullopt when there is none ("该会员编号不存在！").
std::optional<GiftMember> findGiftMember(Database& db, const QString& typedCard);

struct GiftGoods {
    QString sn;
    QString name;
    Money points;          // g_zpjf per unit
    Money stock;           // kc_sl of its row in the warehouse
};
// The gift (g_iszp set) with a stock row in the warehouse whose number or barcode is the
// typed code (trimmed, normalised); the first found. nullopt when there is none.
std::optional<GiftGoods> findGift(Database& db, const QString& typedCode, const QString& warehouseSn);

// A line of one unit at the gift's points.
void addGiftLine(Database& db, const QString& number, const GiftGoods& gift, const QString& operatorName);
// The line's quantity (above 0) and its points, points per unit x quantity.
void setGiftLineQuantity(Database& db, qint64 lineId, Money quantity);
void deleteGiftLine(Database& db, qint64 lineId);
// Every line of the number (another member, or the exchange given up).
void clearGiftLines(Database& db, const QString& number);

// The lines of the number with the gift's name, in id order: id gl_djh g_sn g_name dh_zpjf
// dh_sl dh_jf.
SqlStatement giftLinesStatement(const QString& number);

struct GiftExchange {
    QString number;
    QString memberCard;          // the card number box ('' for none)
    bool ordinaryCustomer = false;   // "普通顾客(F7)"
    QString warehouseSn;
    QString operatorName;
    QDate today;
};

enum class GiftRefusal {
    None,
    NoLines,                 // nothing to confirm (no message)
    OnlyZeroPoints,          // "您只能兑换积分为0的商品！"
    NoMember,                // "请选择会员！"
    UnknownMember,           // "该会员编号不存在！"
    NotEnoughPoints,         // "积分不足，不能兑换！"
};
QString giftRefusalText(GiftRefusal refusal);

// Confirms the exchange in one transaction after its checks: an ordinary customer takes
// gifts of 0 points only; a member's points must reach the lines' points (equal is enough,
// compared exactly). A refusal or an error writes nothing. Throws DbError.
GiftRefusal confirmGiftExchange(Database& db, const GiftExchange& exchange);

// The gift list: the exchanged lines of the period (dh_dhrq, whole days) whose gift's
// number, short code or name contains the key, with the exchange's date and member (empty
// for an ordinary customer): id gl_djh g_sn dh_zpjf dh_sl dh_jf a_name dh_dhrq g_name g_jm
// hy_sn hy_bh hy_name, newest line first.
SqlStatement giftListStatement(const QueryCriteria& c);

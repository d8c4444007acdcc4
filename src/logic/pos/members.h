#pragma once

// Members (jxc_hyxx): the member dialogs' saves, the deletion, the member list and the
// consumption history statements, and the member pick of the till.
//
// A member is known to the till by card number (hy_bh, a text of up to 16 characters,
// unique among members) and password. The password is stored as a hash by the same
// routines as the operators' passwords (core/passwords.h); an empty password is stored
// empty and means "no password". No stored password is ever shown.
//
// Each write is one transaction; every value is bound.

#include "logic/base/money.h"
#include "logic/core/database.h"

#include <QDate>
#include <QPair>
#include <QString>

// What the member dialogs hold.
struct MemberInput {
    QString cardNumber;      // hy_bh
    QString name;            // hy_name
    QString levelSn;         // the selected level's hl_sn; '' when the level box shows none
    Money points;            // hy_jf
    bool followsPoints = true;   // hy_sj: the level follows the points
    QString phone;           // hy_tele
    QString note;            // hy_note
    bool hasExpiry = false;  // hy_qx
    QDate expiry;            // hy_dqrq, stored only with hasExpiry
    QDate birthday;          // hy_sr; an invalid date is stored empty
    QDate joined;            // hy_jrrq; likewise
    QString password;        // as typed; empty (after trimming): none on add, unchanged on modify
    bool enabled = true;     // hy_status
};

enum class MemberSave {
    Done,
    DuplicateCard,   // another member has the card number
    NoLevel,         // the level box shows no level (add only)
    NoMember,        // the member to modify is gone
};

// The refusal text of a MemberSave (empty for Done).
QString memberSaveMessage(MemberSave result);

// The stored form of a typed member password: '' when it is empty after trimming,
// otherwise its hash (hashPassword). For every writer of hy_mm (the dialogs, the import).
QString storedMemberPassword(const QString& typed);

// Adds a member: the card number, name and note trimmed and normalised by
// sanitizeTextKeepOperators, the phone normalised untrimmed; the level is the level of
// the points (levelForPointsAtSave) when it follows the points, else the selected one;
// totals, visits, balance and remainder 0. Refused for a card number that exists, then
// for an empty level box. The new code goes to *sn.
MemberSave addMember(Database& db, const MemberInput& input, QString* sn = nullptr);
// Changes the member of that code as the add stores it; the password changes only when
// one was typed; spending, remainder, visits and balance are not touched.
MemberSave updateMember(Database& db, const QString& sn, const MemberInput& input);

// A till sale header (held sales included) names the member.
bool memberHasTillSales(Database& db, const QString& sn);
// Deletes the member unless it has till sales (false, nothing deleted). Gift exchanges
// and top-ups do not keep a member.
bool deleteMember(Database& db, const QString& sn);

// The member list: members joined with their levels (a member whose level is gone is not
// listed), every member column plus status ("正常"/"注销"), qx ("有期限"/"无期限"), jfsj
// ("是"/"否"), hl_zk and hl_name, newest first; with a search text, the members whose level
// name, card number, phone or name contains it (typed or normalised).
QPair<QString, SqlParams> memberListStatement(const QString& typedKey = {});

// A member's consumption history from one day to another (both included): the till
// documents of the member (jxc_hyxsd) and the gift exchanges (jxc_dhd, points negative,
// note "兑换赠品"), identical rows once, latest first. Columns gl_djh, hy_sn, xsrq, je, xj,
// czk, yhk, djq, bcjf, jfye, a_name, dnote.
QPair<QString, SqlParams> memberHistoryStatement(const QString& sn, const QDate& from, const QDate& to);

// --- The till's member pick --------------------------------------------------------

struct MemberCard {
    QString sn;              // hy_sn
    QString cardNumber;      // hy_bh
    QString name;            // hy_name
    QString levelSn;         // hl_sn
    QString levelName;       // hl_name ('' when the level is gone)
    Money discount;          // hl_zk
    Money points;            // hy_jf
    Money remainder;         // hy_ye
    Money balance;           // hy_zhje: stored value
    bool followsPoints = false;
    QString expiry;          // hy_dqrq, '' without expiry
};

enum class MemberPickStatus {
    Found,
    WrongCardOrPassword,   // "会员编号或密码错误，请重新输入！": no enabled member has card and password
    Expired,               // "该会员已到期，不能使用！": today is after the expiry date
};

struct MemberPick {
    MemberPickStatus status = MemberPickStatus::WrongCardOrPassword;
    MemberCard member;     // filled when found or expired
};

// The enabled member with the typed card number (trimmed, as stored or normalised) whose
// password matches the typed one (verified by passwordMatches; a member without password
// matches an empty one). A card whose expiry date lies before today is refused; the card
// stays usable to the end of its expiry day.
MemberPick pickMember(Database& db, const QString& typedCard, const QString& typedPassword);

/*
 * Stores and checks members in jxc_hyxx for the add and modify dialogs, deletes members who have
 * no till sales, builds the list and history statements, and finds the till's member by card and
 * password. addMember and updateMember both take their twelve values from memberValues, paired by
 * index with kMemberColumns, so a member is stored the same way by either one. Each hashes the
 * password before it opens its transaction, and each returns before commit when a check refuses.
 * pickMember reads the member with its level's name and discount and sets found or expired, or
 * leaves the default refusal.
 */
#include "logic/pos/members.h"

#include "logic/base/clock.h"
#include "logic/core/codes.h"
#include "logic/core/ledger_books.h"
#include "logic/core/passwords.h"
#include "logic/core/textservice.h"
#include "logic/pos/member_levels.h"

namespace {

// The stored form of a typed text; never NULL (an empty box stores '').
QString stored(const QString& typed)
{
    const QString s = sanitizeTextKeepOperators(typed.trimmed());
    return s.isNull() ? QString(QLatin1String("")) : s;
}

QString dayText(const QDate& date)
{
    // An invalid date, as from an empty date box, becomes '' and not NULL.
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString(QLatin1String(""));
}

// Another member has the card number (any member, when exceptSn is empty).
bool cardTaken(Database& db, const QString& card, const QString& exceptSn)
{
    // ifnull lets a member with a NULL code still be compared. With an empty exceptSn, every
    // member whose code is non-empty counts. On modify the member's own row is skipped, so keeping
    // one's own card number is no duplicate.
    return db.exists(QStringLiteral("select 1 from jxc_hyxx where hy_bh=? and ifnull(hy_sn,'')<>? limit 1"),
                     {card, QString(exceptSn.isNull() ? QLatin1String("") : exceptSn)});
}

QString levelOf(Database& db, const MemberInput& in)
{
    // With followsPoints the selected level is ignored, and the level comes from the points at
    // save time.
    return in.followsPoints ? levelForPointsAtSave(db, in.points) : in.levelSn;
}

// The columns both dialogs write, in the order of kMemberColumns.
SqlParams memberValues(Database& db, const MemberInput& in)
{
    // A value added, removed or moved here needs the same change in kMemberColumns, because both
    // writes pair values and columns by index.
    return {stored(in.cardNumber),
            stored(in.name),
            levelOf(db, in),
            in.hasExpiry ? dayText(in.expiry) : QString(QLatin1String("")),
            textValue(sanitizeTextKeepOperators(in.phone)),
            stored(in.note),
            bitValue(in.enabled),
            bitValue(in.hasExpiry),
            bitValue(in.followsPoints),
            in.points.toVariant(),
            dayText(in.birthday),
            dayText(in.joined)};
}

const char* const kMemberColumns[] = {"hy_bh",     "hy_name", "hl_sn", "hy_dqrq", "hy_tele", "hy_note",
                                      "hy_status", "hy_qx",   "hy_sj", "hy_jf",   "hy_sr",   "hy_jrrq"};

} // namespace

QString memberSaveMessage(MemberSave result)
{
    switch (result) {
    case MemberSave::Done:
        break;
    case MemberSave::DuplicateCard:
        return QStringLiteral("会员编号不能重复！");
    case MemberSave::NoLevel:
        return QStringLiteral("会员级别必须填写！");
    case MemberSave::NoMember:
        return QStringLiteral("该会员信息已不存在！");
    }
    return {};
}

QString storedMemberPassword(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return QString(QLatin1String(""));
    return hashPassword(typed);
}

MemberSave addMember(Database& db, const MemberInput& input, QString* sn)
{
    // Hashing takes a moment: done before the transaction.
    const QString password = storedMemberPassword(input.password);
    Transaction tx(db);
    // The card is checked in its stored form, which is trimmed and normalised and is the same form
    // the insert writes, so typed variants of one number collide.
    if (cardTaken(db, stored(input.cardNumber), QString()))
        return MemberSave::DuplicateCard;
    // The level box is checked even when the level follows the points. The check comes after the
    // duplicate check, so a duplicate card is reported first.
    if (input.levelSn.isEmpty())
        return MemberSave::NoLevel;
    const QString code = nextSerial(db, QStringLiteral("jxc_hyxx"), QStringLiteral("hy_sn"));
    QStringList columns{QStringLiteral("hy_sn")};
    for (const char* c : kMemberColumns)
        columns << QLatin1String(c);
    columns << QStringLiteral("hy_mm") << QStringLiteral("hy_ye") << QStringLiteral("hy_zje")
            << QStringLiteral("hy_cs") << QStringLiteral("hy_zhje") << QStringLiteral("hy_cg");
    SqlParams values{code};
    values += memberValues(db, input);
    // These six values are the password, four zeros and hy_cg off, in the order of the six columns
    // appended above. That gives 1 + 12 + 6 = 19 values for the 19 placeholders.
    values << password << 0 << 0 << 0 << 0 << bitValue(false);
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db.execSql(QStringLiteral("insert into jxc_hyxx (") + columns.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                   marks.join(QLatin1Char(',')) + QLatin1Char(')'),
               values);
    tx.commit();
    if (sn)
        *sn = code;
    return MemberSave::Done;
}

MemberSave updateMember(Database& db, const QString& sn, const MemberInput& input)
{
    // This is decided from the typed text, because storedMemberPassword gives '' for an empty
    // password and hy_mm must then stay as it is.
    const bool newPassword = !input.password.trimmed().isEmpty();
    const QString password = storedMemberPassword(input.password);
    Transaction tx(db);
    if (!db.exists(QStringLiteral("select 1 from jxc_hyxx where hy_sn=?"), {sn}))
        return MemberSave::NoMember;
    if (cardTaken(db, stored(input.cardNumber), sn))
        return MemberSave::DuplicateCard;
    QStringList sets;
    for (const char* c : kMemberColumns)
        sets << QLatin1String(c) + QStringLiteral("=?");
    SqlParams values = memberValues(db, input);
    // hy_mm comes after the twelve member columns and sn comes last, matching the placeholders:
    // the set list first, then the where clause.
    if (newPassword) {
        sets << QStringLiteral("hy_mm=?");
        values << password;
    }
    values << sn;
    db.execSql(QStringLiteral("update jxc_hyxx set ") + sets.join(QLatin1Char(',')) + QStringLiteral(" where hy_sn=?"),
               values);
    tx.commit();
    return MemberSave::Done;
}

bool memberHasTillSales(Database& db, const QString& sn)
{
    return db.exists(QStringLiteral("select 1 from jxc_posxsd where hy_sn=? limit 1"), {sn});
}

bool deleteMember(Database& db, const QString& sn)
{
    Transaction tx(db);
    // The check and the delete share one transaction; on refusal it returns before commit, having
    // written nothing.
    if (memberHasTillSales(db, sn))
        return false;
    db.execSql(QStringLiteral("delete from jxc_hyxx where hy_sn=?"), {sn});
    tx.commit();
    return true;
}

QPair<QString, SqlParams> memberListStatement(const QString& typedKey)
{
    // The comma join acts as an inner join, so a member without a matching level row is left out.
    // iif turns the 0/1 flags into display texts.
    QString sql = QStringLiteral(
        "select a.*,iif(a.hy_status=0,'注销','正常') as status,iif(a.hy_qx=0,'无期限','有期限') as qx,"
        "iif(a.hy_sj=0,'否','是') as jfsj,b.hl_zk,b.hl_name from jxc_hyxx a,jxc_hyfl b where a.hl_sn=b.hl_sn");
    SqlParams params;
    const QString key = typedKey.trimmed();
    if (!key.isEmpty()) {
        // The values of this condition go into params through likeAnyForm, so they follow sql's
        // placeholders.
        sql += QStringLiteral(" and ") +
               likeAnyForm({QStringLiteral("b.hl_name"), QStringLiteral("a.hy_bh"), QStringLiteral("a.hy_tele"),
                            QStringLiteral("a.hy_name")},
                           key, params);
    }
    sql += QStringLiteral(" order by a.id desc");
    return {sql, params};
}

QPair<QString, SqlParams> memberHistoryStatement(const QString& sn, const QDate& from, const QDate& to)
{
    // Times are texts "yyyy-MM-dd HH:mm:ss", so a day's bounds compare as text.
    const QString lo = from.toString(QStringLiteral("yyyy-MM-dd"));
    // The lower bound is the bare day, which sorts before every time of that day. Adding 23:59:59
    // to the upper bound takes in the whole last day.
    const QString hi = to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
    // UNION drops identical rows. The exchange side puts 0 in the money columns and its negated
    // points under bcjf. The six values bind as the member and two bounds for sales, then the same
    // three for exchanges.
    return {QStringLiteral(
                "select gl_djh,hy_sn,hy_xsrq as xsrq,hy_je as je,hy_xj as xj,hy_czk as czk,hy_yhk as yhk,"
                "hy_djq as djq,hy_bcjf as bcjf,hy_jfye as jfye,a_name,hy_note as dnote from jxc_hyxsd "
                "where hy_sn=? and hy_xsrq>=? and hy_xsrq<=? "
                "union "
                "select gl_djh,hy_sn,dh_dhrq,0,0,0,0,0,-dh_jf,0,a_name,'兑换赠品' from jxc_dhd "
                "where hy_sn=? and dh_dhrq>=? and dh_dhrq<=? "
                "order by xsrq desc"),
            {sn, lo, hi, sn, lo, hi}};
}

// ---------------------------------------------------------------------------

MemberPick pickMember(Database& db, const QString& typedCard, const QString& typedPassword)
{
    MemberPick pick;
    const QString card = typedCard.trimmed();
    // An empty card returns the default pick, whose status is the refusal.
    if (card.isEmpty())
        return pick;
    // The card is tried as typed and in both normalised forms, and disabled members (hy_status 0)
    // are skipped. The left join keeps a member whose level is gone, with an empty name and
    // discount.
    const QList<QVariantMap> rows = db.selectRows(
        QStringLiteral("select a.*,b.hl_name,b.hl_zk from jxc_hyxx a left join jxc_hyfl b on a.hl_sn=b.hl_sn "
                       "where a.hy_status<>0 and a.hy_bh in (?,?,?) order by a.id"),
        {card, sanitizeText(card), sanitizeTextKeepOperators(card)});
    // Rows come oldest first, and the first one whose password matches wins; if none matches, the
    // default refusal is returned.
    for (const QVariantMap& r : rows) {
        if (!passwordMatches(r.value(QStringLiteral("hy_mm")).toString(), typedPassword))
            continue;
        MemberCard& m = pick.member;
        m.sn = r.value(QStringLiteral("hy_sn")).toString();
        m.cardNumber = r.value(QStringLiteral("hy_bh")).toString();
        m.name = r.value(QStringLiteral("hy_name")).toString();
        m.levelSn = r.value(QStringLiteral("hl_sn")).toString();
        m.levelName = r.value(QStringLiteral("hl_name")).toString();
        m.discount = Money::fromVariant(r.value(QStringLiteral("hl_zk")));
        m.points = Money::fromVariant(r.value(QStringLiteral("hy_jf")));
        m.remainder = Money::fromVariant(r.value(QStringLiteral("hy_ye")));
        m.balance = Money::fromVariant(r.value(QStringLiteral("hy_zhje")));
        m.followsPoints = bitIsSet(r.value(QStringLiteral("hy_sj")));
        m.expiry = r.value(QStringLiteral("hy_dqrq")).toString();
        // The expiry is compared as text with today. On the expiry day itself the two are equal,
        // so the card is still found; only a later day gives Expired, with the member still
        // filled.
        pick.status = (!m.expiry.isEmpty() && Clock::todayText() > m.expiry) ? MemberPickStatus::Expired
                                                                             : MemberPickStatus::Found;
        return pick;
    }
    return pick;
}

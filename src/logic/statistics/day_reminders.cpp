/*
 * Builds and stores the day's reminders. It converts a rule's mode-dependent "when" to and from
 * its stored text, assembles the SQL for due goods rules and for sales to collect, and writes
 * rules, collection dates and the log-in popup switch. reminderWhenText feeds both
 * addGoodsReminder and updateGoodsReminder, and readReminderWhen parses back the texts it writes.
 * goodsRemindersStatement unions two row sets, the everybody target and the targets joined to
 * existing operators, then filters and sorts that union as one table.
 */
#include "logic/statistics/day_reminders.h"

#include "logic/base/clock.h"
#include "logic/core/textservice.h"

#include <algorithm>

namespace {

// Shared by writing and by parsing a once-rule's date, so a stored date reads back as the same
// day.
const QString DateForm = QStringLiteral("yyyy-MM-dd");

// The rule's columns over one set of targets: everybody, or the operators that exist.
QString remindersOf(const QString& target, const QString& join)
{
    // Both halves of the union must list the same columns in the same order, so the target
    // expression is the only difference in the select list; the inner join to jxc_goods drops
    // rules whose goods no longer exist.
    return QStringLiteral("select a.id,a.tx_sj,a.tx_note,") + target +
           QStringLiteral(" as txdx,a.tx_tjsj,a.g_sn,b.g_name,b.g_jm,b.dw_name,b.gg_name,b.color_name,a.tx_fs,"
                          "a.tx_dx from jxc_tx a join jxc_goods b on a.g_sn=b.g_sn") +
           join;
}

} // namespace

QString reminderWhenText(const GoodsReminder& r)
{
    switch (r.mode) {
    case ReminderMode::Once:
        // An invalid or unset date is stored as an empty text, not as a malformed date.
        return r.date.isValid() ? r.date.toString(DateForm) : QString();
    case ReminderMode::Daily:
        return QStringLiteral("程序启动时");
    case ReminderMode::Weekly: {
        // Out-of-range and repeated weekdays are dropped and the rest sorted: {5,1,5,9} is stored
        // as "每周1,5".
        QList<int> days;
        for (int d : r.weekdays)
            if (d >= 1 && d <= 7 && !days.contains(d))
                days << d;
        if (days.isEmpty())
            return QString();
        std::sort(days.begin(), days.end());
        QStringList parts;
        for (int d : days)
            parts << QString::number(d);
        return QStringLiteral("每周") + parts.join(QLatin1Char(','));
    }
    case ReminderMode::Monthly:
        // The day is padded to two digits, 5 as "每月05日", so readReminderWhen can take it from
        // characters 2 and 3.
        return QStringLiteral("每月%1日").arg(r.day, 2, 10, QLatin1Char('0'));
    }
    // A mode value outside the four cases falls through to an empty text.
    return QString();
}

void readReminderWhen(GoodsReminder& r, const QString& when)
{
    switch (r.mode) {
    case ReminderMode::Once:
        // Text that is not "yyyy-MM-dd" gives an invalid date, which reminderWhenText writes back
        // as ''.
        r.date = QDate::fromString(when, DateForm);
        break;
    case ReminderMode::Daily:
        break;
    case ReminderMode::Weekly:
        r.weekdays.clear();
        // Digit search works because the "每周" prefix holds no digits and each stored weekday is a
        // single digit.
        for (int d = 1; d <= 7; ++d)
            if (when.contains(QString::number(d)))
                r.weekdays << d;
        break;
    case ReminderMode::Monthly: {
        bool ok = false;
        // From "每月05日" this reads "05", so day 5; a non-number or a day outside 1..31 leaves r.day
        // unchanged.
        const int day = when.mid(2, 2).toInt(&ok);
        if (ok && day >= 1 && day <= 31)
            r.day = day;
        break;
    }
    }
}

SqlStatement goodsRemindersStatement(const QString& typedKey, const DateRange& period, const QDate& today)
{
    // A period of 7 or more days contains every weekday, so every weekly rule is due; for example
    // a span of 7 adds "or tx_fs=3", and a span of 31 also adds "or tx_fs=4".
    const qint64 span = std::abs(period.from.daysTo(period.to));
    // Once-rules compare their stored day with the period's texts; weekly and monthly ones
    // name today's weekday or day, or fall wholly inside a long period.
    QString due = QStringLiteral("(tx_fs=1 and tx_sj>=? and tx_sj<=?) or tx_fs=2 or (tx_fs=3 and instr(tx_sj,?)>0) "
                                 "or (tx_fs=4 and instr(tx_sj,?)>0)");
    if (span > 6)
        due += QStringLiteral(" or tx_fs=3");
    if (span > 30)
        due += QStringLiteral(" or tx_fs=4");
    SqlConditions w;
    // The four values fill the placeholders in order: the period's bounds for once-rules, today's
    // weekday number (Monday 1) for weekly ones, today's "dd" for monthly ones, so "每月05日" matches
    // on the 5th.
    w.add(QLatin1Char('(') + due + QLatin1Char(')'),
          {period.fromText(), period.toText(), QString::number(today.dayOfWeek()), today.toString(QStringLiteral("dd"))});
    w.containsAny({QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("tx_note")},
                  searchKeyForms(typedKey.trimmed()));
    // The first half keeps only rules for everybody; the second keeps rules whose tx_dx is an
    // existing operator's a_sn, so a rule for a removed operator is not listed.
    const QString rows = remindersOf(QStringLiteral("'全体人员'"), QStringLiteral(" where a.tx_dx='-1'")) +
                         QStringLiteral(" union all ") +
                         remindersOf(QStringLiteral("c.a_name"), QStringLiteral(" join jxc_admin c on a.tx_dx=c.a_sn"));
    // Wrapping the union in a subquery lets one where clause and one ordering apply to both
    // halves, oldest added first with id breaking ties.
    return {QStringLiteral("select * from (") + rows + QLatin1Char(')') + w.where() +
                QStringLiteral(" order by tx_tjsj,id"),
            w.params()};
}

SqlStatement collectionRemindersStatement(const DateRange& period, const QString& customerSn,
                                          const QList<qint64>& keep)
{
    SqlConditions w;
    // Sales without a collection date or with nothing owed are left out.
    w.add(QStringLiteral("a.ls_ckrq<>''"))
        .add(QStringLiteral("a.ls_yfje-a.ls_sfje<>0"))
        .add(QStringLiteral("a.ls_ckrq>=?"), {period.fromText()})
        .add(QStringLiteral("a.ls_ckrq<=?"), {period.toText()})
        .equalsIfSet(QStringLiteral("a.kh_sn"), customerSn)
        .orIdIn(QStringLiteral("a.id"), keep);
    return {QStringLiteral("select a.id,a.gl_djh,a.ls_xsrq,a.ls_yfje+a.ls_yhje as yfje,a.ls_sfje,a.ls_yhje,"
                           "a.ls_yfje-a.ls_sfje as wfje,a.ls_ckrq,a.ls_note,a.kh_sn,b.kh_name,c.u_name "
                           "from jxc_lsxsd a join jxc_khxx b on a.kh_sn=b.kh_sn join jxc_user c on a.u_sn=c.u_sn") +
                w.where() + QStringLiteral(" order by a.id desc"),
            w.params()};
}

qint64 addGoodsReminder(Database& db, const GoodsReminder& r, const QString& operatorName)
{
    // tx_lb is fixed at 0 and tx_tjsj takes today's text; lastInsertId must follow this insert
    // directly on the same database.
    db.execSql(QStringLiteral("insert into jxc_tx (g_sn,tx_dx,tx_fs,a_name,tx_note,tx_lb,tx_tjsj,tx_sj) "
                              "values (?,?,?,?,?,0,?,?)"),
               {r.goods.trimmed(), r.target, int(r.mode), operatorName, sanitizeTextKeepOperators(r.note.trimmed()),
                Clock::todayText(), reminderWhenText(r)});
    return db.lastInsertId();
}

void updateGoodsReminder(Database& db, const GoodsReminder& r, const QString& operatorName)
{
    // Only the editable columns change, so tx_tjsj and tx_lb keep their values.
    db.execSql(QStringLiteral("update jxc_tx set g_sn=?,tx_dx=?,tx_fs=?,a_name=?,tx_note=?,tx_sj=? where id=?"),
               {r.goods.trimmed(), r.target, int(r.mode), operatorName, sanitizeTextKeepOperators(r.note.trimmed()),
                reminderWhenText(r), r.id});
}

void deleteGoodsReminder(Database& db, qint64 id)
{
    db.execSql(QStringLiteral("delete from jxc_tx where id=?"), {id});
}

void setCollectionDate(Database& db, qint64 saleId, const QString& date)
{
    // Setting '' makes the sale fail the ls_ckrq<>'' condition of collectionRemindersStatement.
    db.execSql(QStringLiteral("update jxc_lsxsd set ls_ckrq=? where id=?"), {date, saleId});
}

bool reminderPopupOff(Database& db)
{
    // Only the exact text "1" turns the popup off; any other stored value counts as on.
    return db.queryScalar(QStringLiteral("select t_sjtx from jxc_txdisp")) == QLatin1String("1");
}

void setReminderPopupOff(Database& db, bool off)
{
    // The update has no where clause, so every row of jxc_txdisp gets the value.
    db.execSql(QStringLiteral("update jxc_txdisp set t_sjtx=?"), {off ? QStringLiteral("1") : QStringLiteral("0")});
}

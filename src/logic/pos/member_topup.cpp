/*
 * Tops up members' stored balance. For each code it reads the member, adds the amount to hy_zhje,
 * records the top-up in jxc_czxf and books the same amount into the cash journal. All of this runs
 * in one transaction.
 */
#include "logic/pos/member_topup.h"

#include "logic/accounts/bank_accounts.h"
#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/ledger_books.h"

QString topUpNote(Money amount)
{
    return QStringLiteral("(续费)储值金额为:") + amount.toString();
}

void topUpMembers(Database& db, const QStringList& memberSns, Money amount)
{
    // The amount is checked before the transaction opens, so a refused amount touches nothing.
    if (amount <= Money())
        throw DbError(QStringLiteral("储值金额必须大于0！"));
    const QString today = Clock::todayText();
    const QString note = topUpNote(amount);
    Transaction tx(db);
    for (const QString& sn : memberSns) {
        const QVariantList member =
            db.queryRow(QStringLiteral("select hy_name,hy_zhje from jxc_hyxx where hy_sn=?"), {sn});
        // The throw leaves the transaction uncommitted, so members already topped up in this call
        // are not kept.
        if (member.isEmpty())
            throw DbError(QStringLiteral("会员信息已不存在，续费没有成功！"));
        // The balance is read, raised and written back: 50 held plus 100 gives 150.
        const Money balance = Money::fromVariant(member.at(1)) + amount;
        db.execSql(QStringLiteral("update jxc_hyxx set hy_zhje=? where hy_sn=?"), {balance.toVariant(), sn});
        db.execSql(QStringLiteral("insert into jxc_czxf (hy_sn,xf_je,hy_rq,a_admin,hy_bz) values (?,?,?,?,?)"),
                   {sn, amount.toVariant(), today, textValue(CurrentOperatorName), note});
        JournalRow row;
        row.date = today;
        row.kind = QStringLiteral("会员续费");
        row.amount = amount;
        row.handlerName = CurrentOperatorName;
        row.operatorName = CurrentOperatorName;
        row.partnerName = member.at(0).toString();
        row.partnerSn = sn;
        row.accountName = CashAccountName;
        row.note = note;
        bookCashBank(db, row);
    }
    tx.commit();
}

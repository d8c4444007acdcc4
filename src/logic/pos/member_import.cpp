/*
 * Supplies the member rows of the sheet import. The staged list shows each named row with its
 * card; importRow checks a row, draws its card and member code, and inserts it. beginStaging and
 * beginImport each read the largest digits-only card. takeCard then hands out cards upward from
 * it, skipping taken ones. serials_, which supplies hy_sn, is set only by beginImport, so
 * importRow needs that call first. A row's failure is returned as text and nothing is inserted for
 * it.
 */
#include "logic/pos/member_import.h"

#include "logic/core/codes.h"

namespace {

// Card numbers are typed as whole numbers of up to sixteen digits.
constexpr qint64 LargestCard = 9999999999999999LL;

QString cardExhaustedText()
{
    return QStringLiteral("会员编号已达到最大值，不能自动编号！");
}

qint64 nextCardNumber(Database& db)
{
    // Only cards of digits alone, at most sixteen long, are compared as numbers, so cards with
    // letters do not affect the count. With cards 7, 12 and A3, the next card is 13.
    const QVariant largest = db.queryValue(
        QStringLiteral("select max(cast(hy_bh as integer)) from jxc_hyxx "
                       "where hy_bh<>'' and hy_bh not glob '*[^0-9]*' and length(hy_bh)<=16"));
    return largest.isNull() ? 1 : largest.toLongLong() + 1;
}

bool cardExists(Database& db, const QString& card)
{
    return db.exists(QStringLiteral("select 1 from jxc_hyxx where hy_bh=? limit 1"), {card});
}

} // namespace

void MemberImport::beginStaging(Database& db)
{
    firstNumber_ = options_.autoNumber ? nextCardNumber(db) : 0;
}

void MemberImport::beginImport(Database& db)
{
    nextCard_ = options_.autoNumber ? nextCardNumber(db) : 0;
    serials_.emplace(db, tableName(), QStringLiteral("hy_sn"));
}

QString MemberImport::takeCard(Database& db)
{
    // Cards already in the table are skipped one by one: if 13 was typed by hand, nextCard_ 13
    // gives 14. The post-increment below makes the next row start after the card given.
    while (nextCard_ <= LargestCard && cardExists(db, QString::number(nextCard_)))
        ++nextCard_;
    if (nextCard_ > LargestCard)
        throw CodeExhaustedError(cardExhaustedText());
    return QString::number(nextCard_++);
}

bool MemberImport::isStaged(const ImportRow& row) const
{
    return !row.text(QStringLiteral("hy_name")).isEmpty();
}

QString MemberImport::stagedText(const ImportRow& row) const
{
    // With automatic numbers the list numbers by sheet row; the import numbers the members
    // that go in.
    const QString number =
        options_.autoNumber ? QString::number(firstNumber_ + row.row()) : row.text(QStringLiteral("hy_bh"));
    return QStringLiteral("[") + number + QStringLiteral("]") + row.text(QStringLiteral("hy_name"));
}

QString MemberImport::importRow(Database& db, const ImportRow& row)
{
    const QString name = row.trimmed(QStringLiteral("hy_name"));
    if (name.isEmpty())
        return QStringLiteral("导入失败,会员名称不能为空!");
    QString card;
    if (!options_.autoNumber) {
        card = row.trimmed(QStringLiteral("hy_bh"));
        if (card.isEmpty())
            return QStringLiteral("导入失败,会员编号不能为空!");
        if (cardExists(db, card))
            return QStringLiteral("导入失败,会员编号不能重复!");
    }
    // The name is compared against every member in the table, including those inserted earlier in
    // this import.
    if (options_.uniqueNames && db.exists(QStringLiteral("select 1 from jxc_hyxx where hy_name=? limit 1"), {name}))
        return QStringLiteral("导入失败,会员名称已经存在!");

    // The three number cells are checked in this order, and the first one that fails names the
    // row's fault.
    const auto points = importNumberCell(row, QStringLiteral("hy_jf"));
    if (!points)
        return QStringLiteral("导入失败,会员积分必须为数字!");
    const auto account = importNumberCell(row, QStringLiteral("hy_zhje"));
    if (!account)
        return QStringLiteral("导入失败,账户金额必须为数字!");
    const auto spent = importNumberCell(row, QStringLiteral("hy_zje"));
    if (!spent)
        return QStringLiteral("导入失败,总消费额必须为数字!");

    const QString phone = row.trimmed(QStringLiteral("hy_tele"));
    const QString joined = row.trimmed(QStringLiteral("hy_jrrq"));
    const QString birthday = row.trimmed(QStringLiteral("hy_sr"));
    const QString note = row.trimmed(QStringLiteral("hy_note"));
    // Lengths are checked before a card or code is drawn, so a row refused here uses up neither.
    // With automatic numbers, card is still empty at this point.
    const QString tooLong = importLengthFailure(db, tableName(),
                                                {{QStringLiteral("hy_bh"), card},
                                                 {QStringLiteral("hy_name"), name},
                                                 {QStringLiteral("hy_tele"), phone},
                                                 {QStringLiteral("hy_jrrq"), joined},
                                                 {QStringLiteral("hy_sr"), birthday}});
    if (!tooLong.isEmpty())
        return tooLong;

    QString sn;
    try {
        // The card first: a card refused leaves the number to the next member.
        if (options_.autoNumber)
            card = takeCard(db);
        sn = serials_->take();
    } catch (const CodeExhaustedError& e) {
        return QStringLiteral("导入失败,") + e.message();
    }
    // The level is the one chosen for the whole sheet, even though hy_sj is set. hy_qx, hy_ye,
    // hy_cs and hy_cg start at 0; hy_dqrq and hy_mm start empty.
    db.execSql(QStringLiteral("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hl_sn,hy_qx,hy_dqrq,hy_jrrq,hy_note,hy_tele,"
                              "hy_status,hy_jf,hy_sj,hy_ye,hy_zje,hy_cs,hy_zhje,hy_cg,hy_sr,hy_mm) "
                              "values (?,?,?,?,0,'',?,?,?,?,?,?,0,?,0,?,0,?,'')"),
               {sn, card, name, options_.levelSn, joined, note, phone, bitValue(true), points->toVariant(),
                bitValue(true), spent->toVariant(), account->toVariant(), birthday});
    return {};
}

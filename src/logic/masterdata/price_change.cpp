/*
 * Saves a goods' price fields together with a log line in jxc_sptjb, and fills per-operator
 * scratch rows in jxc_sptjtmp for the single-item discount grid and the final price view.
 * loadGoodsPrices reads the stored row and priceChangeText compares it with the edited values;
 * savePriceAdjustment runs both inside one transaction, so the log describes the row it replaces.
 * Single-item rates live in jxc_dxdz, keyed by goods and customer-kind code, and are read only
 * through storedRate and written only through writeRate. SingleItemDiscountSession writes each
 * rate at once, keeps the first stored value it saw per kind, and writes those values back when
 * the window is left without a save.
 */
#include "logic/masterdata/price_change.h"

#include "logic/core/appstate.h"
#include "logic/base/clock.h"
#include "logic/base/formats.h"

namespace {

// Used both to store the period bounds and to show them in the log text, so the stored form and
// the logged form match.
const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QDateTime readDateTime(const QVariant& v)
{
    return parseStoredDateTime(v.toString());
}

// '' rather than NULL: ordinary customers are stored as the empty code (and an
// operator without a name as the empty name).
QString kindCode(const QString& kindSn)
{
    // Only a null string is replaced; any non-null value, empty or not, passes through unchanged,
    // so a null text is bound as the empty code.
    return kindSn.isNull() ? QStringLiteral("") : kindSn;
}

QString quoted(const QString& text)
{
    return QStringLiteral("\"") + text + QStringLiteral("\"");
}

// "label"由"old"调为"new";
QString valueEntry(const QString& label, Money oldValue, Money newValue)
{
    return quoted(label) + QStringLiteral("由") + quoted(oldValue.toString()) + QStringLiteral("调为") +
           quoted(newValue.toString()) + QStringLiteral(";");
}

} // namespace

std::optional<GoodsPrices> loadGoodsPrices(Database& db, const QString& goodsSn)
{
    const QList<QVariantMap> rows = db.selectRows(
        QStringLiteral("select g_jj,g_sj,g_dzll,g_jy,g_tjsp,g_tj,g_hyj,g_tjqx,g_ks,g_js from jxc_goods where g_sn=?"),
        {goodsSn});
    // No such goods gives nullopt, which savePriceAdjustment turns into a DbError.
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap& r = rows.first();
    GoodsPrices p;
    p.purchasePrice = Money::fromVariant(r.value(QStringLiteral("g_jj")));
    p.salePrice = Money::fromVariant(r.value(QStringLiteral("g_sj")));
    p.discountRate = Money::fromVariant(r.value(QStringLiteral("g_dzll")));
    p.outOfUse = bitIsSet(r.value(QStringLiteral("g_jy")));
    p.special = bitIsSet(r.value(QStringLiteral("g_tjsp")));
    p.specialPrice = Money::fromVariant(r.value(QStringLiteral("g_tj")));
    p.memberPrice = Money::fromVariant(r.value(QStringLiteral("g_hyj")));
    p.hasPeriod = bitIsSet(r.value(QStringLiteral("g_tjqx")));
    p.periodStart = readDateTime(r.value(QStringLiteral("g_ks")));
    p.periodEnd = readDateTime(r.value(QStringLiteral("g_js")));
    return p;
}

QString checkGoodsPrices(const GoodsPrices& p)
{
    // The discount is checked first, so a goods that breaks both rules reports only the discount
    // refusal.
    if (p.discountRate <= Money())
        return QStringLiteral("商品折扣必须大于0！");
    // A special goods passes when either price is above 0. For example, special price 0 with
    // member price 5 is accepted.
    if (p.special && p.specialPrice <= Money() && p.memberPrice <= Money())
        return QStringLiteral("商品特价不能为0或负数！");
    return {};
}

QString priceChangeText(const GoodsPrices& stored, const GoodsPrices& now)
{
    QString text;
    // Entries are appended in a fixed order: purchase, sale, discount, use state, special, period.
    // Equal values add nothing, so a save that changes nothing yields ''.
    if (now.purchasePrice != stored.purchasePrice)
        text += valueEntry(QStringLiteral("预设进价"), stored.purchasePrice, now.purchasePrice);
    if (now.salePrice != stored.salePrice)
        text += valueEntry(QStringLiteral("预设售价"), stored.salePrice, now.salePrice);
    if (now.discountRate != stored.discountRate)
        text += valueEntry(QStringLiteral("折扣率"), stored.discountRate, now.discountRate);
    if (now.outOfUse != stored.outOfUse)
        text += now.outOfUse ? QStringLiteral("由\"使用\"调为\"停止使用\";") : QStringLiteral("由\"停止使用\"调为\"使用\";");
    if (now.special != stored.special) {
        if (now.special) {
            text += QStringLiteral("调为\"特价商品\";");
            // The special and member prices are compared only on the save that turns special on.
            // Turning special off logs only the fixed entry.
            if (now.specialPrice != stored.specialPrice)
                text += valueEntry(QStringLiteral("商品特价"), stored.specialPrice, now.specialPrice);
            if (now.memberPrice != stored.memberPrice)
                text += valueEntry(QStringLiteral("会员价"), stored.memberPrice, now.memberPrice);
        } else {
            text += QStringLiteral("调为\"非特价商品\";");
        }
    }
    // Period entries depend only on the flag changing. The switch-on entry lists both bounds in
    // DateTimeFormat and ends with "。" rather than ";".
    if (now.hasPeriod != stored.hasPeriod) {
        if (now.hasPeriod)
            text += QStringLiteral("调为\"有特价期限\";期限从") + quoted(now.periodStart.toString(DateTimeFormat)) +
                    QStringLiteral("至") + quoted(now.periodEnd.toString(DateTimeFormat)) + QStringLiteral("。");
        else
            text += QStringLiteral("调为\"无特价期限\";");
    }
    return text;
}

QString savePriceAdjustment(Database& db, const QString& goodsSn, const GoodsPrices& input)
{
    // The input is normalised before the comparison, so the log text and the saved row agree. A
    // non-special goods loses its period and has both prices zeroed; for example, special=false
    // with special price 12 is saved and logged as 0.
    GoodsPrices now = input;
    now.hasPeriod = now.special && now.hasPeriod;
    if (!now.special) {
        now.specialPrice = Money();
        now.memberPrice = Money();
    }

    // The transaction is opened before the read, so the row that is compared is the same row that
    // is overwritten.
    Transaction tx(db);
    const auto stored = loadGoodsPrices(db, goodsSn);
    if (!stored)
        throw DbError(QStringLiteral("商品") + goodsSn + QStringLiteral("已不存在！"));
    const QString change = priceChangeText(*stored, now);
    // Without a period, g_ks and g_js are bound as null strings, which clears any earlier bounds.
    db.execSql(QStringLiteral("update jxc_goods set g_jj=?,g_sj=?,g_dzll=?,g_jy=?,g_tj=?,g_hyj=?,g_tjsp=?,"
                              "g_ks=?,g_js=?,g_tjqx=? where g_sn=?"),
               {now.purchasePrice.toVariant(), now.salePrice.toVariant(), now.discountRate.toVariant(),
                bitValue(now.outOfUse), now.specialPrice.toVariant(), now.memberPrice.toVariant(),
                bitValue(now.special),
                now.hasPeriod ? QVariant(now.periodStart.toString(DateTimeFormat)) : QVariant(QMetaType(QMetaType::QString)),
                now.hasPeriod ? QVariant(now.periodEnd.toString(DateTimeFormat)) : QVariant(QMetaType(QMetaType::QString)),
                bitValue(now.hasPeriod), goodsSn});
    // The log row is written even when the change text is ''. A null operator name is bound as ''.
    db.execSql(QStringLiteral("insert into jxc_sptjb (g_sn,tj_rq,tj_nr,a_name) values (?,?,?,?)"),
               {goodsSn, Clock::nowText(), change, kindCode(CurrentOperatorName)});
    tx.commit();
    return change;
}

// --- Single-item discounts -------------------------------------------------------

namespace {

std::optional<Money> storedRate(Database& db, const QString& goodsSn, const QString& kindSn)
{
    const QString r = db.queryScalar(QStringLiteral("select hl_dxzk from jxc_dxdz where hl_sn=? and g_sn=?"),
                                     {kindCode(kindSn), goodsSn});
    // An empty result is taken to mean that no single-item rate exists for the kind.
    if (r.isEmpty())
        return std::nullopt;
    return Money::fromVariant(r);
}

void writeRate(Database& db, const QString& goodsSn, const QString& kindSn, const std::optional<Money>& rate)
{
    // Delete-then-insert leaves at most one row per goods and kind. A nullopt rate only deletes,
    // which means "no single-item rate".
    db.execSql(QStringLiteral("delete from jxc_dxdz where g_sn=? and hl_sn=?"), {goodsSn, kindCode(kindSn)});
    if (rate)
        db.execSql(QStringLiteral("insert into jxc_dxdz (g_sn,hl_sn,hl_dxzk) values (?,?,?)"),
                   {goodsSn, kindCode(kindSn), rate->toVariant()});
}

} // namespace

// Replaces the operator's scratch rows. The first row is ordinary customers with general rate 1;
// then come the member levels in id order, each with its hl_zk.
void buildSingleItemDiscountGrid(Database& db, const QString& goodsSn, const QString& operatorText)
{
    const QString operatorName = kindCode(operatorText);
    const Money salePrice =
        Money::fromVariant(db.queryValue(QStringLiteral("select g_sj from jxc_goods where g_sn=?"), {goodsSn}));

    struct Kind {
        QString sn;
        QString name;
        Money rate;
    };
    QList<Kind> kinds{{OrdinaryCustomers, QStringLiteral("普通顾客"), Money(1)}};
    for (const QVariantMap& l : db.selectRows(QStringLiteral("select hl_sn,hl_name,hl_zk from jxc_hyfl order by id")))
        kinds.append({l.value(QStringLiteral("hl_sn")).toString(), l.value(QStringLiteral("hl_name")).toString(),
                      Money::fromVariant(l.value(QStringLiteral("hl_zk")))});

    Transaction tx(db);
    db.execSql(QStringLiteral("delete from jxc_sptjtmp where a_name=?"), {operatorName});
    for (const Kind& k : kinds) {
        const auto single = storedRate(db, goodsSn, k.sn);
        // The single rate wins over the kind's rate. For example, sale price 20, level rate 0.9
        // and single rate 0.8 give final rate 0.8 and unit price 16. sp_dxdz gets "无" when there
        // is no single rate.
        const Money final = single.value_or(k.rate);
        db.execSql(QStringLiteral("insert into jxc_sptjtmp (hl_sn,hl_name,sp_zk,sp_dxdz,sp_zzzk,sp_zzdj,a_name) "
                                  "values (?,?,?,?,?,?,?)"),
                   {kindCode(k.sn), k.name, k.rate.toVariant(), single ? single->toString() : QStringLiteral("无"),
                    final.toVariant(), (salePrice * final).toVariant(), operatorName});
    }
    tx.commit();
}

// For example, sale price 20, sale discount 0.95, kind rate 1 and no single rate give final rate
// 0.95 and price 19. With kind rate 0.9 the result is 0.9 and 18, and the sale discount is
// ignored. A special goods with special price 15 gives 15 with both rates set to 1.
FinalPrice finalPrice(const FinalPriceInput& in)
{
    FinalPrice out;
    out.kindDiscount = in.kindRate;
    out.singleText = in.singleRate ? in.singleRate->toString() : QStringLiteral("无");
    const Money rate = in.singleRate.value_or(in.kindRate);
    if (rate == Money(1)) {
        out.finalRate = in.saleDiscount;
        out.finalPrice = in.salePrice * in.saleDiscount;
    } else {
        out.finalRate = rate;
        out.finalPrice = rate * in.salePrice;
    }
    out.specialPrice = in.specialPrice;
    // Only a zero special price fails to override. A special goods with price 0 keeps the computed
    // price but still shows 0 in sp_tj.
    if (in.special && !in.specialPrice.isZero()) {
        out.special = true;
        out.kindDiscount = Money(1);
        out.finalRate = Money(1);
        out.finalPrice = in.specialPrice;
    }
    return out;
}

void buildFinalPriceGrid(Database& db, const QString& goodsSn, const QString& operatorText)
{
    const QString operatorName = kindCode(operatorText);
    const QList<QVariantMap> goods = db.selectRows(
        QStringLiteral("select g_name,g_sj,g_dzll,g_tjsp,g_tj,g_hyj from jxc_goods where g_sn=?"), {goodsSn});
    Transaction tx(db);
    // The old rows are deleted even when the goods is missing, so the view comes out empty.
    db.execSql(QStringLiteral("delete from jxc_sptjtmp where a_name=?"), {operatorName});
    if (!goods.isEmpty()) {
        const QVariantMap& g = goods.first();
        const QString name = g.value(QStringLiteral("g_name")).toString();
        FinalPriceInput in;
        in.salePrice = Money::fromVariant(g.value(QStringLiteral("g_sj")));
        in.saleDiscount = Money::fromVariant(g.value(QStringLiteral("g_dzll")));
        in.special = bitIsSet(g.value(QStringLiteral("g_tjsp")));
        struct Kind {
            QString sn;
            QString name;
            Money rate;
            Money specialPrice;
        };
        // Ordinary customers take g_tj as their special price, and every level takes g_hyj.
        QList<Kind> kinds{{OrdinaryCustomers, QStringLiteral("普通顾客"), Money(1),
                           Money::fromVariant(g.value(QStringLiteral("g_tj")))}};
        const Money memberPrice = Money::fromVariant(g.value(QStringLiteral("g_hyj")));
        for (const QVariantMap& l : db.selectRows(QStringLiteral("select hl_sn,hl_name,hl_zk from jxc_hyfl order by id")))
            kinds.append({l.value(QStringLiteral("hl_sn")).toString(), l.value(QStringLiteral("hl_name")).toString(),
                          Money::fromVariant(l.value(QStringLiteral("hl_zk"))), memberPrice});
        for (const Kind& k : kinds) {
            // `in` is reused across kinds: the three fields that differ are reset on each pass,
            // and the goods' fields are set once above.
            in.kindRate = k.rate;
            in.singleRate = storedRate(db, goodsSn, k.sn);
            in.specialPrice = k.specialPrice;
            const FinalPrice f = finalPrice(in);
            db.execSql(QStringLiteral("insert into jxc_sptjtmp (hl_sn,hl_name,g_name,sp_sj,sp_dzll,sp_zk,sp_dxdz,"
                                      "sp_zzzk,sp_tjsp,sp_tj,sp_zzdj,a_name) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
                       {kindCode(k.sn), k.name, name, in.salePrice.toVariant(), in.saleDiscount.toVariant(),
                        f.kindDiscount.toVariant(), f.singleText, f.finalRate.toVariant(),
                        f.special ? QStringLiteral("是") : QStringLiteral("否"), f.specialPrice.toVariant(),
                        f.finalPrice.toVariant(), operatorName});
        }
    }
    tx.commit();
}

SingleItemDiscountSession::SingleItemDiscountSession(Database& db, const QString& goodsSn)
    : db_(db)
    , goodsSn_(goodsSn)
{
}

// Only the first call for a kind records the stored rate, so leave restores the rate from when the
// window opened, not an intermediate one. Each write commits on its own.
void SingleItemDiscountSession::setRate(const QString& kind, Money rate)
{
    const QString kindSn = kindCode(kind);
    if (!atOpening_.contains(kindSn))
        atOpening_.insert(kindSn, storedRate(db_, goodsSn_, kindSn));
    Transaction tx(db_);
    writeRate(db_, goodsSn_, kindSn, rate);
    tx.commit();
    if (!changed_.contains(kindSn))
        changed_ << kindSn;
}

void SingleItemDiscountSession::save()
{
    if (!changed_.isEmpty()) {
        // Only the goods flag is set here, because the rates were already written by setRate. The
        // flag is never cleared by this class.
        db_.execSql(QStringLiteral("update jxc_goods set g_dxdz=? where g_sn=?"), {bitValue(true), goodsSn_});
        saved_ = true;
    }
}

void SingleItemDiscountSession::leave()
{
    // Once saved, or when nothing changed, there is nothing to undo. Restoring a kind that had no
    // rate writes nullopt, which deletes its row.
    if (saved_ || changed_.isEmpty())
        return;
    Transaction tx(db_);
    for (const QString& kind : std::as_const(changed_))
        writeRate(db_, goodsSn_, kind, atOpening_.value(kind));
    tx.commit();
    // Clearing the list makes a second leave a no-op.
    changed_.clear();
}

Money singleItemPrice(Money presetPrice, Money rate)
{
    // For example, 19.99 × 0.85 = 16.9915, which rounds to 16.99.
    return (presetPrice * rate).rounded(2);
}

QString singleItemRateText(Money price, Money presetPrice)
{
    // For example, 17 / 20 gives "0.85". A preset price of 0 or below is not divided by; its own
    // two-decimal text is returned instead.
    if (presetPrice > Money())
        return (price / presetPrice).toFixed(2);
    return presetPrice.toFixed(2);
}

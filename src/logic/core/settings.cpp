/*
 * Copies the company details, the system options and the backup options from their tables into the
 * application-state values, turning each column into the text form the rest of the program tests.
 * loadSettings reads three tables in turn and uses only the first row of each. When a table has no
 * row, it clears every value that table supplies. Flag columns become "True", "False" or empty,
 * and integer columns become their digits. Afterwards the backup flags are rewritten so that a set
 * flag reads "1".
 */
#include "logic/core/settings.h"

#include "logic/core/appstate.h"
#include "logic/core/database.h"

#include <QSqlRecord>

namespace {

// A flag column as the settings hold it: "True", "False", or '' for NULL.
QString flagText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    const QString text = v.toString();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("True");
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("False");
    // Other text, such as "1" or "0", is judged by bitIsSet, so every non-null value ends as
    // exactly True or False.
    return bitIsSet(v) ? QStringLiteral("True") : QStringLiteral("False");
}

// An integer column as its digits, '' for NULL.
QString integerText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    // A value that does not convert, such as "abc", keeps its own text rather than becoming 0.
    return ok ? QString::number(n) : v.toString();
}

QString textOf(const QVariant& v)
{
    return (!v.isValid() || v.isNull()) ? QString() : v.toString();
}

// Ties one application-state string to its jxc_xtcs column. flag chooses flagText over
// integerText.
struct SettingColumn {
    QString* value;
    const char* column;
    bool flag;
};

} // namespace

void loadSettings(Database& db)
{
    {
        QSqlQuery q = db.openSelect(QStringLiteral("select c_name,c_tele,c_address,c_jc from jxc_company"));
        const bool row = q.next();
        CompanyName = row ? textOf(q.value(0)) : QString();
        CompanyTele = row ? textOf(q.value(1)) : QString();
        CompanyAddress = row ? textOf(q.value(2)) : QString();
        CompanyShortName = row ? textOf(q.value(3)) : QString();
    }

    // Eighteen settings are read. A new one needs only a row here, naming its string and column.
    const SettingColumn settings[] = {
        {&OptPurchasePriceMode, "cs_cgdj", false},
        {&OptSalesPriceMode, "cs_xsdj", false},
        {&OptAllowSalePriceEdit, "cs_xgdj", true},
        {&OptAllowZeroStock, "cs_kc", true},
        {&OptOriginalDocNo, "cs_ysdh", true},
        {&OptAutoGoodsCode, "cs_spbh", true},
        {&OptReturnOnlySupplierGoods, "cs_ct", true},
        {&OptReturnOnlySoldGoods, "cs_xt", true},
        {&OptCashBank, "cs_xjyh", true},
        {&OptCostMethod, "cs_cbjs", false},
        {&OptPosPriceEdit, "cs_posdj", true},
        {&OptAutoPrint, "cs_djzddy", true},
        {&OptAutoPrintCopies, "cs_djzddysl", false},
        {&OptAutoBarcode, "cs_tmzdsc", true},
        {&OptBarcodeMethod, "cs_tmscff", false},
        {&OptSpecialEarnsPoints, "cs_tjcyjf", true},
        {&OptPosDecimals, "cs_posfkws", false},
        {&OptPosKeepTodayHolds, "cs_poshooktoday", true},
    };
    {
        // select * lets each setting be found by column name in the record. A name the table lacks
        // yields an invalid QVariant, so that setting becomes empty.
        QSqlQuery q = db.openSelect(QStringLiteral("select * from jxc_xtcs"));
        const bool row = q.next();
        const QSqlRecord rec = q.record();
        for (const SettingColumn& s : settings) {
            // With no row every setting is cleared, and settingIsOn reads an empty flag as on.
            if (!row) {
                s.value->clear();
                continue;
            }
            const QVariant v = rec.value(QLatin1String(s.column));
            *s.value = s.flag ? flagText(v) : integerText(v);
        }
    }

    {
        QSqlQuery q = db.openSelect(QStringLiteral("select back_sj,back_auto,back_exit from jxc_backup"));
        if (q.next()) {
            // A NULL back_sj gives 0 hours.
            BackupHours = q.value(0).isNull() ? 0 : q.value(0).toInt();
            BackupAuto = flagText(q.value(1));
            BackupOnExit = flagText(q.value(2));
        } else {
            BackupHours = 0;
            BackupAuto.clear();
            BackupOnExit.clear();
        }
        // After this, each backup flag is "1", "False" or empty. A clear flag stays "False", not
        // "0".
        if (BackupAuto == QLatin1String("True"))
            BackupAuto = QStringLiteral("1");
        if (BackupOnExit == QLatin1String("True"))
            BackupOnExit = QStringLiteral("1");
    }
}

bool settingIsOn(const QString& value)
{
    // For example, "True", "1", "2" and "" are all on, while "False" and "0" are off.
    return value != QLatin1String("0") && value != QLatin1String("False");
}

/*
 * Reads defaults and single values from the master and stock tables. Each default handler,
 * supplier, customer or warehouse lookup runs a preferred query and, when that yields an empty
 * text, a fallback query; both take the row with the lowest id. Stock and price reads parse the
 * scalar text into Money. The open functions load named shared queries of the data module, which
 * must already exist.
 */
#include "logic/core/lookups.h"

#include "logic/core/datamodule.h"
#include "logic/core/sqlnames.h"

namespace {

// The first statement's value, or the second's when the first gives ''.
QString firstOf(Database& db, const QString& preferred, const QString& fallback)
{
    // An empty value from the preferred statement triggers the fallback, whether no row matched or
    // the matched row's column is empty.
    const QString v = db.queryScalar(preferred);
    return v.isEmpty() ? db.queryScalar(fallback) : v;
}

QString defaultHandler(Database& db, const QString& column)
{
    // The preferred user has an empty or NULL name; otherwise the first user of all is taken.
    return firstOf(db,
                   QStringLiteral("select ") + column +
                       QStringLiteral(" from jxc_user where u_name='' or u_name is null order by id limit 1"),
                   QStringLiteral("select ") + column + QStringLiteral(" from jxc_user order by id limit 1"));
}

QString defaultSupplier(Database& db, const QString& column)
{
    // Both statements filter on ghs_forbid=0, so a forbidden supplier is never returned, even when
    // it is flagged as the default.
    return firstOf(db,
                   QStringLiteral("select ") + column +
                       QStringLiteral(" from jxc_ghsxx where ghs_default<>0 and ghs_forbid=0 order by id limit 1"),
                   QStringLiteral("select ") + column +
                       QStringLiteral(" from jxc_ghsxx where ghs_forbid=0 order by id limit 1"));
}

QString defaultCustomer(Database& db, const QString& column)
{
    return firstOf(db,
                   QStringLiteral("select ") + column +
                       QStringLiteral(" from jxc_khxx where kh_default<>0 and kh_forbid=0 order by id limit 1"),
                   QStringLiteral("select ") + column +
                       QStringLiteral(" from jxc_khxx where kh_forbid=0 order by id limit 1"));
}

Money quantityOf(const QString& text)
{
    // Text that does not parse, including the empty text of a missing row, becomes a default
    // Money.
    return Money::parse(text).value_or(Money());
}

} // namespace

// Each code and name pair runs the same statements on a different column, so both name the same
// row as long as the table does not change between the two calls.
QString getDefaultHandlerSn(Database& db) { return defaultHandler(db, QStringLiteral("u_sn")); }
QString getDefaultHandlerName(Database& db) { return defaultHandler(db, QStringLiteral("u_name")); }
QString getDefaultSupplierSn(Database& db) { return defaultSupplier(db, QStringLiteral("ghs_sn")); }
QString getDefaultSupplierName(Database& db) { return defaultSupplier(db, QStringLiteral("ghs_name")); }
QString getDefaultCustomerSn(Database& db) { return defaultCustomer(db, QStringLiteral("kh_sn")); }
QString getDefaultCustomerName(Database& db) { return defaultCustomer(db, QStringLiteral("kh_name")); }

QString getDefaultWarehouseName(Database& db)
{
    return firstOf(db, QStringLiteral("select ck_name from jxc_ckxx where ck_default<>0 order by id limit 1"),
                   QStringLiteral("select ck_name from jxc_ckxx order by id limit 1"));
}

bool recordExists(Database& db, const QString& table, const QString& field, const QString& where,
                  const SqlParams& params)
{
    // Only the field and table go through sqlnames::name; the where text is inserted as given, and
    // its values are bound from params.
    const QString sql = QStringLiteral("select ") + sqlnames::name(field) + QStringLiteral(" from ") +
                        sqlnames::name(table) + QLatin1Char(' ') + where + QStringLiteral(" limit 1");
    return !db.queryScalar(sql, params).isEmpty();
}

std::optional<Money> getLastSalePrice(Database& db, const QString& goodsSn)
{
    const QString price = db.queryScalar(
        QStringLiteral("select ls_dj from jxc_lsxssp where g_sn=? order by id desc limit 1"), {goodsSn});
    // No sale line for the goods gives nullopt, which keeps an unknown price apart from a stored
    // price of 0.
    if (price.isEmpty())
        return std::nullopt;
    return quantityOf(price);
}

Money getStockInWarehouse(Database& db, const QString& warehouseSn, const QString& goodsSn)
{
    QString v = db.queryScalar(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?"),
                               {goodsSn, warehouseSn});
    // With no stock row for this warehouse, the goods total over all warehouses is used instead.
    if (v.isEmpty())
        v = db.queryScalar(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {goodsSn});
    return quantityOf(v);
}

Money getStockQuantity(Database& db, const QString& warehouseSn, const QString& goodsSn, const QString& scope)
{
    // Any scope other than "all" reads only the warehouse row, giving 0 when it is missing, with
    // no fallback to the goods total.
    if (scope == QLatin1String("all"))
        return quantityOf(db.queryScalar(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {goodsSn}));
    return quantityOf(db.queryScalar(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?"),
                                     {goodsSn, warehouseSn}));
}

QString getImportFieldId(Database& db, const QString& caption, const QString& tableName)
{
    // Gives '' when the caption has no mapping for the table.
    return db.queryScalar(QStringLiteral("select i_fieldid from jxc_import where i_tablename=? and i_fieldname=?"),
                          {tableName, caption});
}

namespace {

void openShared(const QString& name, const QString& statement)
{
    // Throws DbError when the data module has not been created yet.
    if (!F_DataModule)
        throw DbError(QStringLiteral("数据模块未创建"));
    F_DataModule->query(name).openQuery(statement);
}

} // namespace

void openSuppliers()
{
    openShared(QStringLiteral("Q_Ghsxx"), QStringLiteral("select * from jxc_ghsxx where ghs_forbid=0  order by id"));
}

void openCustomers()
{
    openShared(QStringLiteral("Q_Khxx"), QStringLiteral("select * from jxc_khxx where kh_forbid=0 order by id"));
}

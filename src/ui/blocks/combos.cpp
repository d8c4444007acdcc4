/*
 * Fills combo boxes from a whole-table select whose names pass through sqlnames, with optional
 * extra items before or after the rows. Two private loaders read the rows: one adds plain texts,
 * the other adds texts with a key in the Qt::UserRole data. The public fillers differ only in
 * which extra items go where. The readers turn an index into its key, map the extra item's "-1" to
 * '' for filters, and search by key.
 */
#include "ui/blocks/combos.h"

#include "logic/core/sqlnames.h"

#include <QComboBox>
#include <QSqlRecord>

namespace {

const QString noKey = QStringLiteral("-1");

// The where text goes between the table and the order clause, for example "select * from <table>
// where u_xs<>0 order by <order list>".
QString selectAll(const QString& table, const QString& where, const QString& order)
{
    QString sql = QStringLiteral("select * from ") + sqlnames::name(table);
    if (!where.isEmpty())
        sql += QLatin1Char(' ') + where;
    return sql + QStringLiteral(" order by ") + sqlnames::orderList(order);
}

QString textOf(const QVariant& v)
{
    // A NULL column gives an empty item text.
    return v.isNull() ? QString() : v.toString();
}

void addValues(Database& db, QComboBox* combo, const QString& table, const QString& field, const QString& order)
{
    QSqlQuery q = db.openSelect(selectAll(table, QString(), order));
    const int col = q.record().indexOf(sqlnames::name(field));
    // A missing column throws before any row is added, leaving only the extra items the caller
    // already put in.
    if (col < 0)
        throw DbError(QStringLiteral("字段不存在：") + field);
    while (q.next())
        combo->addItem(textOf(q.value(col)));
}

void addKeyedRows(Database& db, QComboBox* combo, const QString& table, const QString& displayField,
                  const QString& keyField, const QString& order, const QString& where, const SqlParams& params)
{
    QSqlQuery q = db.openSelect(selectAll(table, where, order), params);
    const QSqlRecord rec = q.record();
    const int display = rec.indexOf(sqlnames::name(displayField));
    const int key = rec.indexOf(sqlnames::name(keyField));
    // The error names whichever column is missing, checking the display column first.
    if (display < 0 || key < 0)
        throw DbError(QStringLiteral("字段不存在：") + (display < 0 ? displayField : keyField));
    while (q.next())
        combo->addItem(textOf(q.value(display)), textOf(q.value(key)));
}

} // namespace

void fillComboBox(Database& db, QComboBox* combo, const QString& table, const QString& field, const QString& order,
                  const QString& blankFlag, const QString& firstText)
{
    combo->clear();
    // Only the exact text "1" adds the empty item; any other flag, including '', leaves it out.
    if (blankFlag == QLatin1String("1"))
        combo->addItem(QString());
    if (!firstText.isEmpty())
        combo->addItem(firstText);
    addValues(db, combo, table, field, order);
    combo->setCurrentIndex(-1);
}

void fillCxComboBox(Database& db, QComboBox* combo, const QString& table, const QString& field, const QString& order,
                    const QString& blankFlag, const QString& firstText)
{
    combo->clear();
    if (!firstText.isEmpty())
        combo->addItem(firstText);
    if (blankFlag == QLatin1String("1"))
        combo->addItem(QString());
    addValues(db, combo, table, field, order);
    combo->setCurrentIndex(-1);
}

void fillCxComboBoxKeyed(Database& db, QComboBox* combo, const QString& table, const QString& displayField,
                         const QString& keyField, const QString& order, const QString& firstText)
{
    combo->clear();
    if (!firstText.isEmpty())
        combo->addItem(firstText, noKey);
    addKeyedRows(db, combo, table, displayField, keyField, order, QString(), {});
    combo->setCurrentIndex(-1);
}

void fillCxComboBoxKeyedWhere(Database& db, QComboBox* combo, const QString& table, const QString& displayField,
                              const QString& keyField, const QString& order, const QString& where,
                              const SqlParams& whereParams, const QString& extraText)
{
    combo->clear();
    addKeyedRows(db, combo, table, displayField, keyField, order, where, whereParams);
    // Appended last, and only for a filtered list: with an empty where text no extra item is
    // added, even when extraText is given.
    if (!where.isEmpty() && !extraText.isEmpty())
        combo->addItem(extraText, noKey);
    combo->setCurrentIndex(-1);
}

void fillCxComboBoxKeyedWhereFirst(Database& db, QComboBox* combo, const QString& table, const QString& displayField,
                                   const QString& keyField, const QString& order, const QString& where,
                                   const SqlParams& whereParams, const QString& extraText)
{
    combo->clear();
    if (!extraText.isEmpty())
        combo->addItem(extraText, noKey);
    addKeyedRows(db, combo, table, displayField, keyField, order, where, whereParams);
    combo->setCurrentIndex(-1);
}

void fillComboBoxKeyed(Database& db, QComboBox* combo, const QString& table, const QString& displayField,
                       const QString& keyField, const QString& order)
{
    combo->clear();
    addKeyedRows(db, combo, table, displayField, keyField, order, QString(), {});
    combo->setCurrentIndex(-1);
}

QString getComboBoxKey(const QComboBox* combo, int index)
{
    if (!combo || index < 0 || index >= combo->count())
        return QString();
    // Items added without data, as by fillComboBox, hold an invalid variant and give ''.
    const QVariant key = combo->itemData(index, Qt::UserRole);
    return key.isValid() ? key.toString() : QString();
}

QString getCxComboBoxKey(const QComboBox* combo, int index)
{
    return getComboBoxKey(combo, index);
}

QString currentComboBoxKey(const QComboBox* combo)
{
    return combo ? getComboBoxKey(combo, combo->currentIndex()) : QString();
}

QString filterKey(const QString& key)
{
    return key == noKey ? QString() : key;
}

QString currentFilterKey(const QComboBox* combo)
{
    return filterKey(currentComboBoxKey(combo));
}

QString currentFilterText(const QComboBox* combo)
{
    // The extra item gives ''. Any other selection gives its display text. With no selection,
    // currentComboBoxKey returns '' rather than "-1", so the combo's current text is returned.
    return !combo || currentComboBoxKey(combo) == noKey ? QString() : combo->currentText();
}

int findComboBoxKey(const QComboBox* combo, const QString& key)
{
    // Matches the UserRole data exactly, so looking up "-1" finds the extra item.
    return combo ? combo->findData(key, Qt::UserRole, Qt::MatchExactly) : -1;
}

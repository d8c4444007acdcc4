#pragma once

#include "logic/core/database.h"

#include <QString>

class QComboBox;

// Combo boxes filled from a table. A keyed filler puts the row's key behind each
// item in its data (Qt::UserRole, as text); an extra item ("所有仓库",
// "新增经办人.....") carries "-1", meaning no filter or no row. Every filler clears
// the items first and selects nothing; callers set the index themselves.
//
// Table, field and order names come from code. A "where" text is a complete clause
// from code with "?" placeholders ("where u_name<>?" or "where u_xs<>0"), or empty;
// its values come in the SqlParams that follow it.

// An empty item when blankFlag is "1", then firstText when not empty, then the field
// of each row of "select * from table order by order".
void fillComboBox(Database& db, QComboBox* combo, const QString& table, const QString& field, const QString& order,
                  const QString& blankFlag, const QString& firstText);

// As fillComboBox, but firstText comes before the empty item.
void fillCxComboBox(Database& db, QComboBox* combo, const QString& table, const QString& field, const QString& order,
                    const QString& blankFlag, const QString& firstText);

// firstText with key "-1" when not empty; then per row the display field with the
// key field as key.
void fillCxComboBoxKeyed(Database& db, QComboBox* combo, const QString& table, const QString& displayField,
                         const QString& keyField, const QString& order, const QString& firstText);

// The keyed rows of "select * from table <where> order by order"; then, only when both
// the where text and extraText are not empty, extraText with key "-1" as the last item.
void fillCxComboBoxKeyedWhere(Database& db, QComboBox* combo, const QString& table, const QString& displayField,
                              const QString& keyField, const QString& order, const QString& where,
                              const SqlParams& whereParams, const QString& extraText);

// extraText with key "-1" when not empty; then the keyed rows of
// "select * from table <where> order by order".
void fillCxComboBoxKeyedWhereFirst(Database& db, QComboBox* combo, const QString& table, const QString& displayField,
                                   const QString& keyField, const QString& order, const QString& where,
                                   const SqlParams& whereParams, const QString& extraText);

// The keyed rows only, no extra item.
void fillComboBoxKeyed(Database& db, QComboBox* combo, const QString& table, const QString& displayField,
                       const QString& keyField, const QString& order);

// The key of the item at the index; '' for an index that names no item or an item
// without a key (filled by fillComboBox or fillCxComboBox).
QString getComboBoxKey(const QComboBox* combo, int index);
QString getCxComboBoxKey(const QComboBox* combo, int index);
// The key of the selected item.
QString currentComboBoxKey(const QComboBox* combo);
// As a filter, a key with the extra item's "-1" (every row) as '' (the filter off).
QString filterKey(const QString& key);
// The selected item's key as a filter: '' for the extra item.
QString currentFilterKey(const QComboBox* combo);
// The selected item's text as a filter: '' for the extra item.
QString currentFilterText(const QComboBox* combo);
// The index of the first item with that key, or -1.
int findComboBoxKey(const QComboBox* combo, const QString& key);

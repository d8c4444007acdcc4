#pragma once

// Writes of the small master lists: partner types and regions (jxc_khtype, jxc_ghstype,
// jxc_zone), warehouses (jxc_ckxx with their monthly totals row in jxc_kcjs), employees
// (jxc_user) and the document remark presets (jxc_djbz).
//
// Each routine is one transaction; every value is bound. The "at most one default" flags
// are kept by clearing the flag on every row before a row is saved with it set.

#include "logic/core/database.h"

#include <QString>

// --- Partner types and regions ----------------------------------------------

enum class PartnerListKind { CustomerType, SupplierType, Zone };

struct PartnerListTable {
    QString table;          // jxc_khtype
    QString codeColumn;     // kt_sn
    QString nameColumn;     // kt_name
    QString defaultColumn;  // kt_default
};
PartnerListTable partnerListTable(PartnerListKind kind);

// Adds an entry (code by nextSerial, the name trimmed and normalised by
// sanitizeTextKeepOperators) and returns its id. The name must not be empty.
qint64 addPartnerListEntry(Database& db, PartnerListKind kind, const QString& typedName, bool isDefault);
// Renames the entry of that id and sets its default flag. Partners keep the name they hold.
void updatePartnerListEntry(Database& db, PartnerListKind kind, qint64 id, const QString& typedName, bool isDefault);
// Whether a partner holds the name: customers for customer types, suppliers for supplier
// types, customers or suppliers for regions.
bool partnerListEntryInUse(Database& db, PartnerListKind kind, const QString& name);
void deletePartnerListEntry(Database& db, PartnerListKind kind, qint64 id);

// --- Warehouses ----------------------------------------------------------------

struct WarehouseInput {
    QString name;
    QString person;     // ck_fzr
    QString phone;      // ck_tele
    QString address;
    QString note;
    bool isDefault = false;
    bool isPos = false;
};

// Adds a warehouse (texts trimmed, not normalised; short code from the name) and its row of
// this month's totals, all in one transaction, and returns its code. When this month has no
// totals rows yet, the rows of every warehouse are made first, so that the new row does not
// keep the month's snapshot from being taken for the others.
QString addWarehouse(Database& db, const WarehouseInput& input);
// Changes the warehouse of that code; its totals rows stay as they are.
void updateWarehouse(Database& db, const QString& code, const WarehouseInput& input);

// --- Employees -------------------------------------------------------------------

struct EmployeeInput {
    QString name;
    QString duty;
    QString commission;  // the percentage box's text ("5", "5.00", "5%")
    QString phone;
    QString address;
    QString note;
    bool purchase = true;  // u_cg
    bool sales = true;     // u_xs
    bool stock = true;     // u_kc
};

enum class EmployeeSave { Done, Duplicate };
// Adds an employee unless another has the stored name; the counters start at 0. The new
// code goes to *code.
EmployeeSave addEmployee(Database& db, const EmployeeInput& input, QString* code = nullptr);
// Changes the employee of that id; code and counters stay.
EmployeeSave updateEmployee(Database& db, qint64 id, const EmployeeInput& input);

// --- Document remark presets -------------------------------------------------------

enum class RemarkSave { Done, Duplicate };
// Adds a remark (trimmed, normalised by sanitizeText) unless another remark has that text;
// the new code goes to *code.
RemarkSave addRemark(Database& db, const QString& typedText, QString* code = nullptr);
// Changes the remark of that code unless another remark has the text.
RemarkSave updateRemark(Database& db, const QString& code, const QString& typedText);

#pragma once

// The company row jxc_company and the settings row jxc_xtcs as the settings window and the
// first-use guide edit them, and the switch of the day's reminders (jxc_txdisp.t_sjtx).

#include <QHash>
#include <QString>
#include <QStringList>

class Database;
class TF_DataModule;

struct CompanyData {
    QString name;      // c_name, 32
    QString shortName; // c_jc, 32
    QString tele;      // c_tele, 32
    QString address;   // c_address, 128
};

// The 13 bit columns of jxc_xtcs the settings window shows, in its order.
const QStringList& settingsFlagColumns();

struct SystemSettings {
    CompanyData company;
    int purchasePriceMode = 0;    // cs_cgdj: 0 average, 1 last, 2 preset purchase price
    QHash<QString, bool> flags;   // by column of settingsFlagColumns()
    int posDecimals = 0;          // cs_posfkws, 0 to 9
    int systemDecimals = 0;       // cs_xsws, 0 to 9
    bool showReminders = false;   // the day's reminders after log-in (t_sjtx "0")
};

// The first company row, the settings row and the reminder switch (defaults where a row
// is missing).
SystemSettings readSystemSettings(Database& db);

// In one transaction: every company row takes the four values (trimmed and normalised by
// sanitizeTextKeepOperators), the settings row is replaced by one row of the shown values
// (its other columns take their defaults) and the reminder switch is stored. A failure
// keeps every old row. The caller has refused an empty full or short name.
void saveSystemSettings(Database& db, const SystemSettings& settings);

// The first-use guide's company step: the first company row (a new one when there is
// none) takes the four values trimmed and otherwise as typed. One statement.
void storeCompanyAsTyped(Database& db, const CompanyData& company);

// The clean-up of the first-use guide: one of the three schema resets, then every shared
// query closed and the settings reloaded, so the operator works on.
enum class GuideReset { AllTables, AllButGoodsAndOperators, TransactionTables };
void runGuideReset(TF_DataModule& dm, GuideReset reset);

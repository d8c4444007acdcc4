#pragma once

#include <QString>

class Database;

// Reloads the company, settings and backup values of the application state
// (appstate.h) from jxc_company, jxc_xtcs and jxc_backup. Run by the main
// window's activation and by the settings window after it saves.
void loadSettings(Database& db);

// The rule for every flag setting: off only for "0" and "False", on otherwise
// (an empty text counts as on).
bool settingIsOn(const QString& value);

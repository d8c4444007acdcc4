#pragma once

#include "logic/core/datepresets.h"

#include <QString>
#include <functional>

class QDateEdit;
class QMenu;
class QToolButton;
class QWidget;

// The pop-up menu of the query windows' date presets: "今天(&T)" .. "所有时间(&A)", with a
// separator after the single days and after the two rolling periods. Choosing a preset
// calls `apply` with it.
QMenu* makeDatePresetMenu(QWidget* parent, const std::function<void(DatePreset)>& apply);
// Groups a menu of the presets the same way: a separator before "最近七天(&W)" and before
// "本月(&Y)" (once).
void separateDatePresets(QMenu* menu);

// The small arrow button "btnMenu" beside a period's date boxes; a click pops the menu up
// under it.
QToolButton* makeDatePresetButton(QWidget* parent, QMenu* menu);

// A date box of that name: "yyyy-MM-dd" with the calendar.
QDateEdit* makeDateBox(const QString& objectName, QWidget* parent);

// Sets the two date boxes to the preset's range.
void setDatePresetRange(QDateEdit* from, QDateEdit* to, DatePreset preset);

class QBoxLayout;

// The period of a query row, added to `row`: tdate1 "至" tdate2 ("yyyy-MM-dd", with the
// calendar) and the preset button btnMenu dropping the preset menu; a preset sets both
// dates, then runs `afterPreset` (the row's search).
struct PeriodBoxes {
    QDateEdit* from = nullptr;
    QDateEdit* to = nullptr;
    QMenu* menu = nullptr;
};
PeriodBoxes addPeriodBoxes(QBoxLayout* row, QWidget* parent, const std::function<void()>& afterPreset);

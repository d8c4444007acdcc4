#pragma once

// ui/statistics — the statistics windows (purchase and sales statistics, the single-item
// analysis, the sales ranking, the business analysis) and the day's reminders (TF_Sjtx, shown
// by the main window's start timer, and its dialogs). It may use logic/*, ui/widgets,
// ui/blocks and ui/trade; windows of other subsystems open through the window registry.

// Registers the statistics windows with the window registry under their class names.
void registerStatisticsWindows();

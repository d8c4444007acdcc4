#pragma once

// ui/statistics — the statistics windows (purchase and sales statistics, the single-item
// analysis, the sales ranking). It may use logic/*, ui/widgets, ui/blocks and ui/trade;
// windows of other subsystems open through the window registry.

// Registers the statistics windows with the window registry under their class names.
void registerStatisticsWindows();

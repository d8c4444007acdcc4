#pragma once

// ui/masterdata — the master-data windows (goods, directors, units, warehouses,
// employees, customers, suppliers, types and zones, remark presets, imports). It may use
// logic/*, ui/widgets and ui/blocks.

// Registers the master-data windows with the window registry (program start; tests).
void registerMasterdataWindows();

#pragma once

// ui/relations — the partner-relations windows (contracts, quotations, the supplier,
// customer and salesman desks, goods loans). It may use logic/*, ui/widgets, ui/blocks and
// the windows of other subsystems' folders.

// Registers the partner-relations windows with the window registry (program start; tests).
void registerRelationsWindows();

#pragma once

// ui/sales — the sales windows. It may use logic/*, ui/widgets, ui/blocks and ui/trade;
// windows of other subsystems open through the window registry.

// Registers the windows of sales with the window registry under their class names: the
// sales document TF_Spxs with its shortfall dialog and customer card, the goods picker, the
// quantity dialog with its search by document number, the line modify dialog, the Excel
// import of sale lines and the copy of a purchase receipt into the sale, and the document
// lookup TF_Djcx.
void registerSalesWindows();

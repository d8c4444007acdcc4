#pragma once

// ui/purchasing — the purchase windows. It may use logic/*, ui/widgets, ui/blocks and
// ui/trade; windows of other subsystems open through the window registry.

// Registers the windows of purchasing with the window registry under their class names:
// the purchase receipt TF_Cgjh with its shortfall dialog and supplier card, the goods picker,
// the quantity and line dialogs, the new-goods dialog of document entry and the Excel import
// of receipt lines; the purchase return TF_Cgth with its goods picker, line dialog and partner
// card; the purchase document query TF_Cgth_Zdth with its advanced search and supplier picker,
// and the return's query tab.
void registerPurchasingWindows();

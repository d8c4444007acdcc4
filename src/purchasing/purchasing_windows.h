#pragma once

// Registers the windows of purchasing with the window registry under their class names:
// the purchase receipt TF_Cgjh with its shortfall dialog and supplier card, the goods picker,
// the quantity and line dialogs and the new-goods dialog of document entry.
void registerPurchasingWindows();

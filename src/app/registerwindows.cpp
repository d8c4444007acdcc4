/*
 * Fills the window registry at start by calling each subsystem's registration function in turn,
 * core windows first. main calls registerAllWindows before the splash, so every window is
 * registered before the message loop runs.
 */
#include "app/registerwindows.h"

#include "ui/accounts/accounts_windows.h"
#include "ui/admin/admin_windows.h"
#include "ui/shell/corewindows.h"
#include "ui/masterdata/masterdata_windows.h"
#include "ui/pos/pos_windows.h"
#include "ui/purchasing/purchasing_windows.h"
#include "ui/relations/relations_windows.h"
#include "ui/sales/sales_windows.h"
#include "ui/statistics/statistics_windows.h"
#include "ui/stock/stock_windows.h"

void registerAllWindows()
{
    registerCoreWindows();
    registerMasterdataWindows();
    registerAdminWindows();
    registerPurchasingWindows();
    registerSalesWindows();
    registerAccountsWindows();
    registerPosWindows();
    registerStockWindows();
    registerStatisticsWindows();
    registerRelationsWindows();
}

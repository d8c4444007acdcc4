#include "app/registerwindows.h"

#include "admin/admin_windows.h"
#include "core/corewindows.h"
#include "masterdata/masterdata_windows.h"
#include "purchasing/purchasing_windows.h"

void registerAllWindows()
{
    registerCoreWindows();
    registerMasterdataWindows();
    registerAdminWindows();
    registerPurchasingWindows();
}

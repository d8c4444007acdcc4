#include "app/registerwindows.h"

#include "core/corewindows.h"
#include "masterdata/masterdata_windows.h"
#include "purchasing/purchasing_windows.h"

void registerAllWindows()
{
    registerCoreWindows();
    registerMasterdataWindows();
    registerPurchasingWindows();
}

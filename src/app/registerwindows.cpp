#include "app/registerwindows.h"

#include "core/corewindows.h"
#include "masterdata/masterdata_windows.h"

void registerAllWindows()
{
    registerCoreWindows();
    registerMasterdataWindows();
}

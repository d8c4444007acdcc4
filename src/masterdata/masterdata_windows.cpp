#include "masterdata/masterdata_windows.h"

#include "masterdata/color.h"
#include "masterdata/dwgl.h"
#include "masterdata/spxxgl_pic.h"
#include "masterdata/spxxgl_price.h"
#include "platform/windowregistry.h"

void registerMasterdataWindows()
{
    WindowRegistry& r = WindowRegistry::instance();
    // Directors and units
    r.add(QStringLiteral("TF_Color"), [] { return new TF_Color; });
    r.add(QStringLiteral("TF_Color_Add"), [] { return new TF_Color_Add; });
    r.add(QStringLiteral("TF_Color_Modi"), [] { return new TF_Color_Modi; });
    r.add(QStringLiteral("TF_Dwgl"), [] { return new TF_Dwgl; });
    r.add(QStringLiteral("TF_Dwgl_Add"), [] { return new TF_Dwgl_Add; });
    // Named prices and goods photos
    r.add(QStringLiteral("TF_Spxxgl_Price"), [] { return new TF_Spxxgl_Price; });
    r.add(QStringLiteral("TF_Spxxgl_Price_Modi"), [] { return new TF_Spxxgl_Price_Modi; });
    r.add(QStringLiteral("TF_Spxxgl_Pic"), [] { return new TF_Spxxgl_Pic; });
}

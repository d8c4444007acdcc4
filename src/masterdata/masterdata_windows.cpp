/*
 * Registers a factory for each master-data window under its class name; each lambda builds a new
 * window only when the registry is asked for that name, so nothing is created here. The names must
 * match the strings the registry is later queried with, since they are the only link between
 * caller and class.
 */
#include "masterdata/masterdata_windows.h"

#include "masterdata/color.h"
#include "masterdata/dwgl.h"
#include "masterdata/khgl_import.h"
#include "masterdata/spxxgl_dxdz.h"
#include "masterdata/spxxgl_import.h"
#include "masterdata/spxxgl_pic.h"
#include "masterdata/spxxgl_price.h"
#include "masterdata/spxxgl_tj.h"
#include "platform/windowregistry.h"

void registerMasterdataWindows()
{
    // A single shared registry, so these names sit beside those every other module registers.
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
    // Price changes and single-item discounts; the Excel imports of goods and partners
    r.add(QStringLiteral("TF_Spxxgl_Tj"), [] { return new TF_Spxxgl_Tj; });
    // Two separate names and classes; each is reached only through its own string.
    r.add(QStringLiteral("TF_Spxxgl_Dxdz"), [] { return new TF_Spxxgl_Dxdz; });
    r.add(QStringLiteral("TF_Spxxgl_Dxdz2"), [] { return new TF_Spxxgl_Dxdz2; });
    r.add(QStringLiteral("TF_Spxxgl_Import"), [] { return new TF_Spxxgl_Import; });
    r.add(QStringLiteral("TF_Khgl_Import"), [] { return new TF_Khgl_Import; });
    r.add(QStringLiteral("TF_Ghsgl_Import"), [] { return new TF_Ghsgl_Import; });
}

/*
 * Fills the process-wide window registry with the master-data windows, so that other code can open
 * any of them by its class-name string. registerMasterdataWindows pairs each name with a factory
 * lambda that builds a new window when the registry calls it. The customer and supplier windows
 * are registered by registerKhglWindows and registerGhsglWindows, which it calls at the end. This
 * must run before any window of this group is requested by name, at program start or in tests.
 */
#include "ui/masterdata/masterdata_windows.h"

#include "ui/masterdata/ckgl.h"
#include "ui/masterdata/color.h"
#include "ui/masterdata/djbz.h"
#include "ui/masterdata/dwgl.h"
#include "ui/masterdata/ghsgl.h"
#include "ui/masterdata/khgl.h"
#include "ui/masterdata/khgl_import.h"
#include "ui/masterdata/spxxgl.h"
#include "ui/masterdata/spxxgl_add.h"
#include "ui/masterdata/spxxgl_dxdz.h"
#include "ui/masterdata/spxxgl_import.h"
#include "ui/masterdata/spxxgl_pic.h"
#include "ui/masterdata/spxxgl_price.h"
#include "ui/masterdata/spxxgl_tj.h"
#include "ui/masterdata/user.h"
#include "ui/masterdata/user2.h"
#include "ui/masterdata/zone.h"
#include "ui/widgets/windowregistry.h"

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
    // Partner types and regions (one dialog, three lists)
    r.add(QStringLiteral("TF_Khgl_Type"), [] { return new TF_Zone(PartnerListKind::CustomerType); });
    r.add(QStringLiteral("TF_Ghsgl_Type"), [] { return new TF_Zone(PartnerListKind::SupplierType); });
    r.add(QStringLiteral("TF_Zone"), [] { return new TF_Zone(PartnerListKind::Zone); });
    // Warehouses
    r.add(QStringLiteral("TF_Ckgl"), [] { return new TF_Ckgl; });
    r.add(QStringLiteral("TF_Ckgl_Add"), [] { return new TF_Ckgl_Add; });
    r.add(QStringLiteral("TF_Ckgl_Modi"), [] { return new TF_Ckgl_Modi; });
    // Employees and the handler picker
    r.add(QStringLiteral("TF_User"), [] { return new TF_User; });
    r.add(QStringLiteral("TF_User_Add"), [] { return new TF_User_Add; });
    r.add(QStringLiteral("TF_User_Modi"), [] { return new TF_User_Modi; });
    r.add(QStringLiteral("TF_User2"), [] { return new TF_User2; });
    // Document remark presets
    r.add(QStringLiteral("TF_Djbz"), [] { return new TF_Djbz; });
    r.add(QStringLiteral("TF_Djbz_Add"), [] { return new TF_Djbz_Add; });
    // Goods: the list, the editor and the list's small dialogs
    r.add(QStringLiteral("TF_Spxxgl"), [] { return new TF_Spxxgl; });
    r.add(QStringLiteral("TF_Spxxgl_Add"), [] { return new TF_Spxxgl_Add; });
    r.add(QStringLiteral("TF_Spxxgl_Modi"), [] { return new TF_Spxxgl_Modi; });
    r.add(QStringLiteral("TF_Spxxgl_Zk"), [] { return new TF_Spxxgl_Zk; });
    r.add(QStringLiteral("TF_Spxxgl_Zlzk"), [] { return new TF_Spxxgl_Zlzk; });
    r.add(QStringLiteral("TF_Spxxgl_Class"), [] { return new TF_Spxxgl_Class; });
    // Price changes and single-item discounts; the Excel imports of goods and partners
    r.add(QStringLiteral("TF_Spxxgl_Tj"), [] { return new TF_Spxxgl_Tj; });
    r.add(QStringLiteral("TF_Spxxgl_Dxdz"), [] { return new TF_Spxxgl_Dxdz; });
    r.add(QStringLiteral("TF_Spxxgl_Dxdz2"), [] { return new TF_Spxxgl_Dxdz2; });
    // Each partner side has its own import subclass. TF_PartnerList enables its Import button only
    // when the registry has that side's importClass, so leaving one of these out disables the
    // button on that list.
    r.add(QStringLiteral("TF_Spxxgl_Import"), [] { return new TF_Spxxgl_Import; });
    r.add(QStringLiteral("TF_Khgl_Import"), [] { return new TF_Khgl_Import; });
    r.add(QStringLiteral("TF_Ghsgl_Import"), [] { return new TF_Ghsgl_Import; });
    // Customers and suppliers
    registerKhglWindows();
    registerGhsglWindows();
}

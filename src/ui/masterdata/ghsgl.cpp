/*
 * Makes the four supplier windows creatable by class name through the WindowRegistry, each factory
 * building a new window of the supplier partner kind.
 */
#include "ui/masterdata/ghsgl.h"

#include "ui/widgets/windowregistry.h"

void registerGhsglWindows()
{
    WindowRegistry& r = WindowRegistry::instance();
    r.add(QStringLiteral("TF_Ghsgl"), [] { return new TF_Ghsgl; });
    r.add(QStringLiteral("TF_Ghsgl_Add"), [] { return new TF_Ghsgl_Add; });
    r.add(QStringLiteral("TF_Ghsgl_Modi"), [] { return new TF_Ghsgl_Modi; });
    r.add(QStringLiteral("TF_Ghsgl_Copy"), [] { return new TF_Ghsgl_Copy; });
}

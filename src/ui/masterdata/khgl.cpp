/*
 * Makes the four customer windows creatable by class name through the WindowRegistry; each factory
 * builds a new window of the customer partner kind.
 */
#include "ui/masterdata/khgl.h"

#include "ui/widgets/windowregistry.h"

void registerKhglWindows()
{
    WindowRegistry& r = WindowRegistry::instance();
    r.add(QStringLiteral("TF_Khgl"), [] { return new TF_Khgl; });
    r.add(QStringLiteral("TF_Khgl_Add"), [] { return new TF_Khgl_Add; });
    r.add(QStringLiteral("TF_Khgl_Modi"), [] { return new TF_Khgl_Modi; });
    r.add(QStringLiteral("TF_Khgl_Copy"), [] { return new TF_Khgl_Copy; });
}

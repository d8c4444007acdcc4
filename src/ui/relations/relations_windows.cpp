#include "ui/relations/relations_windows.h"

#include "ui/relations/khjhgl.h"
#include "ui/relations/khjhgl_hh.h"
#include "ui/relations/khjhgl_jh.h"
#include "ui/widgets/windowregistry.h"

void registerRelationsWindows()
{
    WindowRegistry& r = WindowRegistry::instance();
    // Goods loan entry, its goods picker and quantity dialogs
    r.add(QStringLiteral("TF_Khjhgl_Jh"), [] { return new TF_Khjhgl_Jh; });
    r.add(QStringLiteral("TF_Khjhgl_Jh_Add"), [] { return new TF_Khjhgl_Jh_Add; });
    r.add(QStringLiteral("TF_Khjhgl_Jh_Sele"), [] { return new TF_Khjhgl_Jh_Sele; });
    r.add(QStringLiteral("TF_Khjhgl_Jh_Modi"), [] { return new TF_Khjhgl_Jh_Modi; });
    // Goods loan desk and its advanced query
    r.add(QStringLiteral("TF_Khjhgl"), [] { return new TF_Khjhgl; });
    r.add(QStringLiteral("TF_Khjhgl_Cx"), [] { return new TF_Khjhgl_Cx; });
    // Loan return and conversion into a sale
    r.add(QStringLiteral("TF_Khjhgl_Hh"), [] { return new TF_Khjhgl_Hh; });
    r.add(QStringLiteral("TF_Khjhgl_Xs"), [] { return new TF_Khjhgl_Xs; });
}

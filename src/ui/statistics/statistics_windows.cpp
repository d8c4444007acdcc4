#include "ui/statistics/statistics_windows.h"

#include "ui/statistics/spcgtj.h"
#include "ui/widgets/windowregistry.h"

void registerStatisticsWindows()
{
    WindowRegistry& r = WindowRegistry::instance();
    // Goods purchase statistics and its advanced search
    r.add(QStringLiteral("TF_Spcgtj"), [] { return new TF_Spcgtj; });
    r.add(QStringLiteral("TF_Spcgtj_Cx"), [] { return new TF_Spcgtj_Cx; });
}

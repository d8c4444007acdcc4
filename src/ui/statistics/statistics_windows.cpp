#include "ui/statistics/statistics_windows.h"

#include "ui/statistics/sjtx.h"
#include "ui/statistics/sjtxgl.h"
#include "ui/statistics/spcgtj.h"
#include "ui/statistics/spxsph.h"
#include "ui/statistics/spxstj.h"
#include "ui/statistics/spxstj_fx.h"
#include "ui/statistics/ywycgtj.h"
#include "ui/statistics/ywyxstj.h"
#include "ui/statistics/yyfx.h"
#include "ui/widgets/windowregistry.h"

void registerStatisticsWindows()
{
    WindowRegistry& r = WindowRegistry::instance();
    // Goods purchase statistics and its advanced search
    r.add(QStringLiteral("TF_Spcgtj"), [] { return new TF_Spcgtj; });
    r.add(QStringLiteral("TF_Spcgtj_Cx"), [] { return new TF_Spcgtj_Cx; });
    // Goods sales statistics, its filter dialog and the zone and type dialogs of its pages
    r.add(QStringLiteral("TF_Spxstj"), [] { return new TF_Spxstj; });
    r.add(QStringLiteral("TF_Spxstj_Cx"), [] { return new TF_Spxstj_Cx; });
    r.add(QStringLiteral("TF_Spxstj_Ghs"), [] { return new TF_Spxstj_Ghs; });
    r.add(QStringLiteral("TF_Spxstj_Kh"), [] { return new TF_Spxstj_Kh; });
    // Single-item analysis and the sales ranking
    r.add(QStringLiteral("TF_Spxstj_Fx"), [] { return new TF_Spxstj_Fx; });
    r.add(QStringLiteral("TF_Spxsph"), [] { return new TF_Spxsph; });
    // Business analysis
    r.add(QStringLiteral("TF_Yyfx"), [] { return new TF_Yyfx; });
    // Salesman purchase and sales statistics with their advanced searches
    r.add(QStringLiteral("TF_Ywycgtj"), [] { return new TF_Ywycgtj; });
    r.add(QStringLiteral("TF_Ywycgtj_Cx"), [] { return new TF_Ywycgtj_Cx; });
    r.add(QStringLiteral("TF_Ywyxstj"), [] { return new TF_Ywyxstj; });
    r.add(QStringLiteral("TF_Ywyxstj_Cx"), [] { return new TF_Ywyxstj_Cx; });
    // The day's reminders and their dialogs
    r.add(QStringLiteral("TF_Sjtx"), [] { return new TF_Sjtx; });
    r.add(QStringLiteral("TF_Sjtxgl_Add"), [] { return new TF_Sjtxgl_Add; });
    r.add(QStringLiteral("TF_Sjtxgl_Modi"), [] { return new TF_Sjtxgl_Modi; });
    r.add(QStringLiteral("TF_Sjtxgl_Modi1"), [] { return new TF_Sjtxgl_Modi1; });
}

#include "ui/pos/pos_windows.h"

#include "ui/pos/hyfl.h"
#include "ui/pos/hygl.h"
#include "ui/pos/hygl_add.h"
#include "ui/pos/hyxf.h"
#include "ui/pos/jfsz.h"
#include "ui/pos/posxs.h"
#include "ui/pos/posxs_cash.h"
#include "ui/pos/posxs_crk.h"
#include "ui/pos/posxs_fk.h"
#include "ui/pos/posxs_jg.h"
#include "ui/pos/posxs_lists.h"
#include "ui/pos/posxs_login.h"
#include "ui/pos/posxs_side.h"
#include "ui/pos/posxs_th.h"
#include "ui/widgets/windowregistry.h"

void registerPosWindows()
{
    WindowRegistry& r = WindowRegistry::instance();
    // The till. Its side windows (payment, member pick, held sales, lock, ...) register
    // here as they are built; the till opens each by name (posxs.h).
    r.add(QStringLiteral("TF_Posxs"), [] { return new TF_Posxs; });
    r.add(QStringLiteral("TF_Posxs_Fk"), [] { return new TF_Posxs_Fk; });
    r.add(QStringLiteral("TF_Posxs_Ml"), [] { return new TF_Posxs_Ml; });
    r.add(QStringLiteral("TF_Posxs_SeleHy"), [] { return new TF_Posxs_SeleHy; });
    r.add(QStringLiteral("TF_Posxs_Jg"), [] { return new TF_Posxs_Jg; });
    r.add(QStringLiteral("TF_PosXs_Lock"), [] { return new TF_PosXs_Lock; });
    r.add(QStringLiteral("TF_Posxs_Login"), [] { return new TF_Posxs_Login; });
    r.add(QStringLiteral("TF_Posxs_Th"), [] { return new TF_Posxs_Th; });
    r.add(QStringLiteral("TF_Posxs_Thje"), [] { return new TF_Posxs_Thje; });
    r.add(QStringLiteral("TF_Posxs_Rk"), [] { return new TF_Posxs_Cash(CashKind::In); });
    r.add(QStringLiteral("TF_Posxs_Ck"), [] { return new TF_Posxs_Cash(CashKind::Out); });
    r.add(QStringLiteral("TF_Posxs_Hb"), [] { return new TF_Posxs_Hb; });
    r.add(QStringLiteral("TF_Posxs_Syymx"), [] { return new TF_Posxs_Syymx; });
    r.add(QStringLiteral("TF_Posxs_Dyxp"), [] { return new TF_Posxs_Dyxp; });
    // The back office's cash in and out
    r.add(QStringLiteral("TF_Posxs_Crk"), [] { return new TF_Posxs_Crk; });
    r.add(QStringLiteral("TF_Posxs_Crk_Add"), [] { return new TF_Posxs_Crk_Add; });
    // Members and their top-up
    r.add(QStringLiteral("TF_Hygl"), [] { return new TF_Hygl; });
    r.add(QStringLiteral("TF_Hygl_Add"), [] { return new TF_Hygl_Add; });
    r.add(QStringLiteral("TF_Hygl_Modi"), [] { return new TF_Hygl_Modi; });
    r.add(QStringLiteral("TF_Hyxf"), [] { return new TF_Hyxf; });
    // Member levels and the points rule
    r.add(QStringLiteral("TF_Hyfl"), [] { return new TF_Hyfl; });
    r.add(QStringLiteral("TF_Hyfl_Add"), [] { return new TF_Hyfl_Add; });
    r.add(QStringLiteral("TF_Hyfl_Modi"), [] { return new TF_Hyfl_Modi; });
    r.add(QStringLiteral("TF_Jfsz"), [] { return new TF_Jfsz; });
}

#include "ui/pos/pos_windows.h"

#include "ui/pos/dhzp.h"
#include "ui/pos/hyfl.h"
#include "ui/pos/hygl.h"
#include "ui/pos/hygl_add.h"
#include "ui/pos/hygl_import.h"
#include "ui/pos/hyxf.h"
#include "ui/pos/jfsz.h"
#include "ui/pos/poskey.h"
#include "ui/pos/posprinset.h"
#include "ui/pos/posxs.h"
#include "ui/pos/posxs_cash.h"
#include "ui/pos/posxs_crk.h"
#include "ui/pos/posxs_fk.h"
#include "ui/pos/posxs_hy.h"
#include "ui/pos/posxs_jg.h"
#include "ui/pos/posxs_kx.h"
#include "ui/pos/posxs_lists.h"
#include "ui/pos/posxs_login.h"
#include "ui/pos/posxs_lsz.h"
#include "ui/pos/posxs_ph.h"
#include "ui/pos/posxs_rj.h"
#include "ui/pos/posxs_side.h"
#include "ui/pos/sptj.h"
#include "ui/pos/posxs_sytj.h"
#include "ui/pos/posxs_tj.h"
#include "ui/pos/tillprints.h"
#include "ui/pos/zpgl.h"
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
    // The till's settings: keys, receipt printer (also from the member window), display port.
    r.add(QStringLiteral("TF_PosKey"), [] { return new TF_PosKey; });
    r.add(QStringLiteral("TF_PosPrinSet"), [] { return new TF_PosPrinSet; });
    r.add(QStringLiteral("TF_Posxs_Kx"), [] { return new TF_Posxs_Kx; });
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
    r.add(QStringLiteral("TF_Hygl_Import"), [] { return new TF_Hygl_Import; });
    // Gifts: the exchange (from the till, the member window and the gift list) and the list
    r.add(QStringLiteral("TF_Dhzp"), [] { return new TF_Dhzp; });
    r.add(QStringLiteral("TF_Zpgl"), [] { return new TF_Zpgl; });
    // Member levels and the points rule
    r.add(QStringLiteral("TF_Hyfl"), [] { return new TF_Hyfl; });
    r.add(QStringLiteral("TF_Hyfl_Add"), [] { return new TF_Hyfl_Add; });
    r.add(QStringLiteral("TF_Hyfl_Modi"), [] { return new TF_Hyfl_Modi; });
    r.add(QStringLiteral("TF_Jfsz"), [] { return new TF_Jfsz; });
    // The goods price adjustment view
    r.add(QStringLiteral("TF_Sptj"), [] { return new TF_Sptj; });
    // The POS reports
    r.add(QStringLiteral("TF_Posxs_Lsz"), [] { return new TF_Posxs_Lsz; });
    r.add(QStringLiteral("TF_Posxs_Rj"), [] { return new TF_Posxs_Rj; });
    r.add(QStringLiteral("TF_Posxs_Rjmx"), [] { return new TF_Posxs_Rjmx; });
    r.add(QStringLiteral("TF_Posxs_Hy"), [] { return new TF_Posxs_Hy; });
    r.add(QStringLiteral("TF_Posxs_Sytj"), [] { return new TF_Posxs_Sytj; });
    r.add(QStringLiteral("TF_Posxs_Ph"), [] { return new TF_Posxs_Ph; });
    r.add(QStringLiteral("TF_Posxs_Tj"), [] { return new TF_Posxs_Tj; });
    r.add(QStringLiteral("TF_Posxs_Tjmx"), [] { return new TF_Posxs_Tjmx; });
    // The member window previews till documents and gift exchanges.
    setTillDocumentPreview(
        [](const QString& number, QWidget* parent) { printPos(number, parent, TillPrintKinds::WithExchanges); });
}

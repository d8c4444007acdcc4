/*
 * Maps each relations window name to a factory lambda in the shared window registry, so other code
 * opens these windows by name rather than by type. Several names share one class and differ only
 * in the constructor argument: add or modify mode, customer or supplier side, stage or change
 * pricing, and which note subject an entry edits.
 */
#include "ui/relations/relations_windows.h"

#include "ui/relations/khjhgl.h"
#include "ui/relations/khjhgl_hh.h"
#include "ui/relations/khjhgl_jh.h"
#include "ui/blocks/querysearch.h"
#include "ui/relations/bjgl.h"
#include "ui/relations/bjgl_add.h"
#include "ui/relations/bjgl_sele.h"
#include "ui/relations/htgl.h"
#include "ui/relations/htgl_add.h"
#include "ui/relations/lxjl.h"
#include "ui/relations/partnerdesk.h"
#include "ui/relations/ywygl.h"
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
    // Contracts
    r.add(QStringLiteral("TF_Htgl"), [] { return new TF_Htgl; });
    // Adding and modifying a contract use the same class, and only the key picks the mode, so
    // callers must open the right name.
    r.add(QStringLiteral("TF_Htgl_Add"), [] { return new TF_HtglEdit(TF_HtglEdit::Mode::Add); });
    r.add(QStringLiteral("TF_Htgl_Modi"), [] { return new TF_HtglEdit(TF_HtglEdit::Mode::Modify); });
    // Quotations
    r.add(QStringLiteral("TF_Bjgl"), [] { return new TF_Bjgl; });
    // The quotation query has no class of its own; it is the generic search dialog built from
    // bjglSearchSpec.
    r.add(QStringLiteral("TF_Bjgl_Cx"), [] { return new QuerySearchDialog(bjglSearchSpec()); });
    // TF_Bjgl_Add builds a customer quotation and TF_Bjgl_Add2 builds a supplier one.
    r.add(QStringLiteral("TF_Bjgl_Add"), [] { return new TF_BjglAdd(PartnerKind::Customer); });
    r.add(QStringLiteral("TF_Bjgl_Add2"), [] { return new TF_BjglAdd(PartnerKind::Supplier); });
    // Sele opens the price dialog in Stage mode and Modi opens it in Change mode.
    r.add(QStringLiteral("TF_Bjgl_Sele"), [] { return new TF_BjglPrice(TF_BjglPrice::Mode::Stage); });
    r.add(QStringLiteral("TF_Bjgl_Modi"), [] { return new TF_BjglPrice(TF_BjglPrice::Mode::Change); });
    // The supplier, customer and salesman desks
    r.add(QStringLiteral("TF_GhsZhgl"), [] { return new TF_PartnerDesk(PartnerKind::Supplier); });
    r.add(QStringLiteral("TF_Khzhgl"), [] { return new TF_PartnerDesk(PartnerKind::Customer); });
    r.add(QStringLiteral("TF_Ywygl"), [] { return new TF_Ywygl; });
    // Contact records and the work log
    using N = TF_NoteEntry;
    r.add(QStringLiteral("TF_Ghslx_Add"), [] { return new N(N::Subject::SupplierContact, N::Mode::Add); });
    r.add(QStringLiteral("TF_Ghslx_Modi"), [] { return new N(N::Subject::SupplierContact, N::Mode::Modify); });
    r.add(QStringLiteral("TF_Khlx_Add"), [] { return new N(N::Subject::CustomerContact, N::Mode::Add); });
    r.add(QStringLiteral("TF_Khlx_Modi"), [] { return new N(N::Subject::CustomerContact, N::Mode::Modify); });
    // These two names are the add and modify dialogs that the salesman desk's work log tab opens
    // by name in TF_Ywygl::buildLogTab, so renaming them here breaks that tab.
    r.add(QStringLiteral("TF_Ywyrz_Add"), [] { return new N(N::Subject::WorkLog, N::Mode::Add); });
    r.add(QStringLiteral("TF_Ywyrz_Modi"), [] { return new N(N::Subject::WorkLog, N::Mode::Modify); });
}

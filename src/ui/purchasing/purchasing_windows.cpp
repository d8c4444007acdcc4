#include "ui/purchasing/purchasing_windows.h"

#include "ui/widgets/windowregistry.h"
#include "ui/purchasing/cgjh.h"
#include "ui/purchasing/cgjh_add.h"
#include "ui/purchasing/cgjh_goods_add.h"
#include "ui/purchasing/cgjh_import.h"
#include "ui/purchasing/cgjh_modi.h"
#include "ui/purchasing/cgjh_sele.h"
#include "ui/purchasing/cgth.h"
#include "ui/purchasing/cgth_add.h"
#include "ui/purchasing/cgth_query.h"
#include "ui/purchasing/cgth_zdth.h"

void registerPurchasingWindows()
{
    WindowRegistry& r = WindowRegistry::instance();
    // Purchase receipt
    r.add(QStringLiteral("TF_Cgjh"), [] { return new TF_Cgjh; });
    r.add(QStringLiteral("TF_Cgjh_Save_Cecl"), [] { return new TF_Cgjh_Save_Cecl; });
    r.add(QStringLiteral("TF_Cgjh_Ghs"), [] { return new TF_Cgjh_Ghs; });
    // Goods picker, quantity and line dialogs, new goods during document entry
    r.add(QStringLiteral("TF_Cgjh_Add"), [] { return new TF_Cgjh_Add; });
    r.add(QStringLiteral("TF_Cgjh_Sele"), [] { return new TF_Cgjh_Sele; });
    r.add(QStringLiteral("TF_Cgjh_Sele_Search"), [] { return new TF_Cgjh_Sele_Search; });
    r.add(QStringLiteral("TF_Cgjh_Modi"), [] { return new TF_Cgjh_Modi; });
    r.add(QStringLiteral("TF_Cgjh_Modi2"), [] { return new TF_Cgjh_Modi2; });
    r.add(QStringLiteral("TF_Cgjh_Goods_Add"), [] { return new TF_Cgjh_Goods_Add; });
    // Excel import of receipt lines
    r.add(QStringLiteral("TF_Cgjh_Import"), [] { return new TF_Cgjh_Import; });
    // Purchase return, its goods picker and line dialog, the partner card
    r.add(QStringLiteral("TF_Cgth"), [] { return new TF_Cgth; });
    r.add(QStringLiteral("TF_Cgth_Add"), [] { return new TF_Cgth_Add; });
    r.add(QStringLiteral("TF_Cgth_Sele"), [] { return new TF_Cgth_Sele; });
    r.add(QStringLiteral("TF_Cgth_Ghs"), [] { return new TF_Cgth_Ghs; });
    // Purchase document query with its advanced search and supplier picker
    r.add(QStringLiteral("TF_Cgth_Zdth"), [] { return new TF_Cgth_Zdth; });
    r.add(QStringLiteral("TF_Cgth_Zdth_Search"), [] { return new TF_Cgth_Zdth_Search; });
    r.add(QStringLiteral("TF_Cgth_Zdth_Search_GhsSele"), [] { return new TF_Cgth_Zdth_Search_GhsSele; });
    // The purchase return's query tab
    registerPurchaseReturnQuery();
}

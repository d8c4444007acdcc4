#include "ui/sales/sales_windows.h"

#include "ui/sales/djcx.h"
#include "ui/sales/spxs.h"
#include "ui/sales/spxs_add.h"
#include "ui/sales/spxs_import.h"
#include "ui/sales/spxs_modi.h"
#include "ui/sales/spxs_sele.h"
#include "ui/sales/xsdjcx.h"
#include "ui/sales/xsth.h"
#include "ui/sales/xsth_add.h"
#include "ui/sales/xsth_query.h"
#include "ui/widgets/windowregistry.h"

void registerSalesWindows()
{
    WindowRegistry& r = WindowRegistry::instance();
    // Sales document
    r.add(QStringLiteral("TF_Spxs"), [] { return new TF_Spxs; });
    r.add(QStringLiteral("TF_Spxs_Save_Cecl"), [] { return new TF_Spxs_Save_Cecl; });
    r.add(QStringLiteral("TF_Spxs_Kh"), [] { return new TF_Spxs_Kh; });
    // Goods picker, quantity and line dialogs
    r.add(QStringLiteral("TF_Spxs_Add"), [] { return new TF_Spxs_Add; });
    r.add(QStringLiteral("TF_Spxs_Sele"), [] { return new TF_Spxs_Sele; });
    r.add(QStringLiteral("TF_Spxs_Sele_Search"), [] { return new TF_Spxs_Sele_Search; });
    r.add(QStringLiteral("TF_Spxs_Modi"), [] { return new TF_Spxs_Modi; });
    // Excel import of sale lines and the copy of a purchase receipt
    r.add(QStringLiteral("TF_Spxs_Import"), [] { return new TF_Spxs_Import; });
    r.add(QStringLiteral("TF_Spxs_Cgd_Import"), [] { return new TF_Spxs_Cgd_Import; });
    // Document lookup
    r.add(QStringLiteral("TF_Djcx"), [] { return new TF_Djcx; });
    // Customer return and its goods picker
    r.add(QStringLiteral("TF_Xsth"), [] { return new TF_Xsth; });
    r.add(QStringLiteral("TF_Xsth_Add"), [] { return new TF_Xsth_Add; });
    registerCustomerReturnQuery();
    // Sales document query, its advanced search and customer picker
    r.add(QStringLiteral("TF_Xsdjcx"), [] { return new TF_Xsdjcx; });
    r.add(QStringLiteral("TF_Xsth_Search"), [] { return new TF_Xsth_Search; });
    r.add(QStringLiteral("TF_Xsth_Search_KhSele"), [] { return new TF_Xsth_Search_KhSele; });
}

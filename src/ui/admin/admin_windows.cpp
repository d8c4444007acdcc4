#include "ui/admin/admin_windows.h"

#include "ui/admin/admin.h"
#include "ui/admin/nzjs.h"
#include "ui/admin/backup.h"
#include "ui/admin/fdexport.h"
#include "ui/admin/guide.h"
#include "ui/admin/xtcs.h"
#include "ui/admin/role.h"
#include "ui/admin/sjql.h"
#include "ui/admin/tmdy.h"
#include "ui/admin/tmset.h"
#include "ui/admin/viewlog.h"
#include "ui/admin/xtwh.h"
#include "ui/widgets/windowregistry.h"

void registerAdminWindows()
{
    WindowRegistry& r = WindowRegistry::instance();
    // Operators and roles
    r.add(QStringLiteral("TF_Admin"), [] { return new TF_Admin; });
    r.add(QStringLiteral("TF_Admin_Add"), [] { return new TF_Admin_Add; });
    r.add(QStringLiteral("TF_Admin_Modi"), [] { return new TF_Admin_Modi; });
    r.add(QStringLiteral("TF_Role"), [] { return new TF_Role; });
    r.add(QStringLiteral("TF_Role_Add"), [] { return new TF_Role_Add; });
    r.add(QStringLiteral("TF_Role_Modi"), [] { return new TF_Role_Modi; });
    // The maintenance hub and the log viewer
    r.add(QStringLiteral("TF_Xtwh"), [] { return new TF_Xtwh; });
    r.add(QStringLiteral("TF_ViewLog"), [] { return new TF_ViewLog; });
    // Year-end closing and data clean-up
    r.add(QStringLiteral("TF_Nzjs"), [] { return new TF_Nzjs; });
    r.add(QStringLiteral("TF_Sjql"), [] { return new TF_Sjql; });
    // Barcode labels: the queue and the layout
    r.add(QStringLiteral("TF_Tmdy"), [] { return new TF_Tmdy; });
    r.add(QStringLiteral("TF_Tmset"), [] { return new TF_Tmset; });
    // Backup and restore
    r.add(QStringLiteral("TF_Backup"), [] { return new TF_Backup; });
    r.add(QStringLiteral("TF_Backup2"), [] { return new TF_Backup2; });
    // Settings and the first-use guide
    r.add(QStringLiteral("TF_Xtcs"), [] { return new TF_Xtcs; });
    r.add(QStringLiteral("TF_Guide"), [] { return new TF_Guide; });
    // The branch name and its data export
    r.add(QStringLiteral("TF_Fdsz"), [] { return new TF_Fdsz; });
    r.add(QStringLiteral("TF_FdExport"), [] { return new TF_FdExport; });
}

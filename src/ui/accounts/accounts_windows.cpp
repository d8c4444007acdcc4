/*
 * Fills the shared window registry with one factory per accounts window, each keyed by the string
 * its window is looked up by. Each factory is a capture-less lambda that builds a new instance
 * every time it is called, so the registry holds recipes rather than windows.
 * registerAccountsWindows has to run before any code asks the registry for one of these names,
 * which is why it is called at program start and from tests.
 */
#include "ui/accounts/accounts_windows.h"

#include "ui/accounts/cwbb.h"
#include "ui/accounts/fkfs.h"
#include "ui/accounts/fyjsr.h"
#include "ui/accounts/gdzc.h"
#include "ui/accounts/partneraccounts.h"
#include "ui/accounts/wlzwghs_ghsgh.h"
#include "ui/accounts/wlzwghs_fukuan.h"
#include "ui/accounts/wlzwkh_sk.h"
#include "ui/accounts/xjyh.h"
#include "ui/accounts/yhzh.h"
#include "ui/widgets/windowregistry.h"

// Adds every accounts window in groups, one call per class. To add a window, include its header
// above and add one line here under the key callers will use.
void registerAccountsWindows()
{
    // The registry is fetched once and reused for every add below.
    WindowRegistry& r = WindowRegistry::instance();
    // Payment methods
    r.add(QStringLiteral("TF_Fkfs"), [] { return new TF_Fkfs; });
    // Each key copies the exact spelling of the class it creates. A caller has to use that same
    // string to get the window.
    r.add(QStringLiteral("TF_Fkfs_Add"), [] { return new TF_Fkfs_Add; });
    // Cash and bank accounts
    r.add(QStringLiteral("TF_Yhzh"), [] { return new TF_Yhzh; });
    r.add(QStringLiteral("TF_Yhzh_Add"), [] { return new TF_Yhzh_Add; });
    r.add(QStringLiteral("TF_Yhzh_Modi"), [] { return new TF_Yhzh_Modi; });
    r.add(QStringLiteral("TF_Yhzh_Qcjz"), [] { return new TF_Yhzh_Qcjz; });
    // Partner accounts and the deletion of a document with a reason
    r.add(QStringLiteral("TF_WlzwGhs"), [] { return new TF_WlzwGhs; });
    r.add(QStringLiteral("TF_WlzwKh"), [] { return new TF_WlzwKh; });
    r.add(QStringLiteral("TF_WlzwGhs_Dele"), [] { return new TF_WlzwGhs_Dele; });
    // Keys keep each class's own mixed casing, for example TF_Wlzwkh_Dele next to TF_WlzwKh. A
    // name built by analogy with its neighbour may therefore not match.
    r.add(QStringLiteral("TF_Wlzwkh_Dele"), [] { return new TF_Wlzwkh_Dele; });
    // The advanced queries of the account windows' goods tabs
    r.add(QStringLiteral("TF_WlzwGhs_GhsGh"), [] { return new TF_WlzwGhs_GhsGh; });
    r.add(QStringLiteral("TF_WlzwKh_Cx"), [] { return new TF_WlzwKh_Cx; });
    // Supplier payment and customer receipt
    r.add(QStringLiteral("TF_WlzwGhs_FuKuan"), [] { return new TF_WlzwGhs_FuKuan; });
    r.add(QStringLiteral("TF_WlzwGhs_FK1"), [] { return new TF_WlzwGhs_FK1; });
    r.add(QStringLiteral("TF_WlzwGhs_Fukuan_Chae"), [] { return new TF_WlzwGhs_Fukuan_Chae; });
    // This key is spelled Wlzwghs in lower case, unlike TF_WlzwGhs_Fukuan_Chae just above. The two
    // are separate entries for separate classes.
    r.add(QStringLiteral("TF_Wlzwghs_Fukuan_Chae2"), [] { return new TF_Wlzwghs_Fukuan_Chae2; });
    r.add(QStringLiteral("TF_WlzwKh_SK"), [] { return new TF_WlzwKh_SK; });
    r.add(QStringLiteral("TF_Wlzwkh_Skfs"), [] { return new TF_Wlzwkh_Skfs; });
    r.add(QStringLiteral("TF_Wlzwkh_Sk_Chae2"), [] { return new TF_Wlzwkh_Sk_Chae2; });
    r.add(QStringLiteral("TF_WlzwKh_Sk_Chae"), [] { return new TF_WlzwKh_Sk_Chae; });
    // Cash and bank journal
    r.add(QStringLiteral("TF_Xjyh"), [] { return new TF_Xjyh; });
    r.add(QStringLiteral("TF_Xjyh_Ck"), [] { return new TF_Xjyh_Ck; });
    r.add(QStringLiteral("TF_Xjyh_Jk"), [] { return new TF_Xjyh_Jk; });
    r.add(QStringLiteral("TF_Xjyh_Zz"), [] { return new TF_Xjyh_Zz; });
    // Expenses and income
    r.add(QStringLiteral("TF_Fyjsr"), [] { return new TF_Fyjsr; });
    r.add(QStringLiteral("TF_Fyjsr_Add"), [] { return new TF_Fyjsr_Add; });
    // TF_Fyjsr_Add and TF_Fyjsr_Add1 are distinct classes, each with its own entry.
    r.add(QStringLiteral("TF_Fyjsr_Add1"), [] { return new TF_Fyjsr_Add1; });
    r.add(QStringLiteral("TF_Fylx"), [] { return new TF_Fylx; });
    // Fixed assets
    r.add(QStringLiteral("TF_Gdzc"), [] { return new TF_Gdzc; });
    r.add(QStringLiteral("TF_Gdzc_Zj"), [] { return new TF_Gdzc_Zj; });
    r.add(QStringLiteral("TF_Gdzc_Js"), [] { return new TF_Gdzc_Js; });
    r.add(QStringLiteral("TF_Gdzc_Qc"), [] { return new TF_Gdzc_Qc; });
    // Financial reports
    r.add(QStringLiteral("TF_Cwbb"), [] { return new TF_Cwbb; });
}

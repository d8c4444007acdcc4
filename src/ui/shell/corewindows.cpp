/*
 * Binds each shell window's class name to a factory in the window registry, so other code can
 * create or show these dialogs by name. Each factory returns a new object with no parent.
 */
#include "ui/shell/corewindows.h"

#include "ui/shell/about.h"
#include "ui/shell/login.h"
#include "ui/shell/mryt.h"
#include "ui/shell/pwdmodi.h"
#include "ui/shell/rjbz.h"
#include "ui/shell/skin.h"
#include "ui/shell/xtsd.h"
#include "ui/widgets/windowregistry.h"

void registerCoreWindows()
{
    WindowRegistry& r = WindowRegistry::instance();
    r.add(QStringLiteral("TF_Login"), [] { return new TF_Login; });
    r.add(QStringLiteral("TF_Xtsd"), [] { return new TF_Xtsd; });
    r.add(QStringLiteral("TF_PwdModi"), [] { return new TF_PwdModi; });
    r.add(QStringLiteral("TF_Skin"), [] { return new TF_Skin; });
    r.add(QStringLiteral("TF_Mryt"), [] { return new TF_Mryt; });
    r.add(QStringLiteral("TF_Rjbz"), [] { return new TF_Rjbz; });
    r.add(QStringLiteral("TF_About"), [] { return new TF_About; });
}

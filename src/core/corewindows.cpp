/*
 * Registers the seven core window classes with the window registry, each keyed by its own class
 * name, with a factory lambda that builds a fresh instance each time the registry calls it.
 */
#include "core/corewindows.h"

#include "core/about.h"
#include "core/login.h"
#include "core/mryt.h"
#include "core/pwdmodi.h"
#include "core/rjbz.h"
#include "core/skin.h"
#include "core/xtsd.h"
#include "platform/windowregistry.h"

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

#include "ui/relations/relations_windows.h"

#include "ui/relations/htgl.h"
#include "ui/relations/htgl_add.h"
#include "ui/widgets/windowregistry.h"

void registerRelationsWindows()
{
    WindowRegistry& r = WindowRegistry::instance();
    // Contracts
    r.add(QStringLiteral("TF_Htgl"), [] { return new TF_Htgl; });
    r.add(QStringLiteral("TF_Htgl_Add"), [] { return new TF_HtglEdit(TF_HtglEdit::Mode::Add); });
    r.add(QStringLiteral("TF_Htgl_Modi"), [] { return new TF_HtglEdit(TF_HtglEdit::Mode::Modify); });
}

/*
 * Adds a factory that makes TF_Posxs to the window registry under that name.
 */
#include "ui/pos/till_windows.h"

#include "ui/pos/posxs.h"
#include "ui/widgets/windowregistry.h"

void registerTillWindows()
{
    WindowRegistry& r = WindowRegistry::instance();
    r.add(QStringLiteral("TF_Posxs"), [] { return new TF_Posxs; });
}

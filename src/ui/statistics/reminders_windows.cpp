/*
 * Adds four windows to the window registry, each under its class name, with a factory that creates
 * a fresh parentless instance. Other code fetches them by these names, as TF_Sjtx does for
 * "TF_Sjtxgl_Modi1".
 */
#include "ui/statistics/reminders_windows.h"

#include "ui/statistics/sjtx.h"
#include "ui/statistics/sjtxgl.h"
#include "ui/widgets/windowregistry.h"

void registerReminderWindows()
{
    WindowRegistry& r = WindowRegistry::instance();
    // The day's reminders and their dialogs
    r.add(QStringLiteral("TF_Sjtx"), [] { return new TF_Sjtx; });
    r.add(QStringLiteral("TF_Sjtxgl_Add"), [] { return new TF_Sjtxgl_Add; });
    r.add(QStringLiteral("TF_Sjtxgl_Modi"), [] { return new TF_Sjtxgl_Modi; });
    r.add(QStringLiteral("TF_Sjtxgl_Modi1"), [] { return new TF_Sjtxgl_Modi1; });
}

/*
 * Holds one arming routine in a function-local static. armBackupTimer calls it only while a
 * non-empty routine is installed.
 */
#include "ui/blocks/backuptimer.h"

namespace {
BackupTimerArm& installedArm()
{
    static BackupTimerArm arm;
    return arm;
}
} // namespace

void installBackupTimerArm(BackupTimerArm arm)
{
    installedArm() = std::move(arm);
}

void armBackupTimer(int hours)
{
    if (installedArm())
        installedArm()(hours);
}

#pragma once

#include <functional>

// The main window's automatic backup timer, as the backup window sets it. The main window
// installs its arming routine while it exists; without a main window (tests of a single
// window) arming does nothing.
using BackupTimerArm = std::function<void(int hours)>;
void installBackupTimerArm(BackupTimerArm arm);
// Runs the automatic backup every `hours` hours from now; 0 stops it.
void armBackupTimer(int hours);

#pragma once

// Registers the shell's windows with the window registry: the log-in, the screen
// lock, the password change, the skin chooser, the tip of the day, the help window
// and the about box.
void registerCoreWindows();

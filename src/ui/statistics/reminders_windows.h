#pragma once

// Registers the day's reminders TF_Sjtx and its dialogs (sjtx.h, sjtxgl.h) with the window
// registry under their class names. The main window's start timer shows TF_Sjtx.
void registerReminderWindows();

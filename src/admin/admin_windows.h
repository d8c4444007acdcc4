#pragma once

// Registers the administration windows with the window registry: operators and roles
// with their dialogs, the maintenance hub and the log viewer.
void registerAdminWindows();

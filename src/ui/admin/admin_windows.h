#pragma once

// ui/admin — operators, roles, the maintenance hub and the operator log viewer. It may
// use logic/*, ui/widgets and ui/blocks; other windows open through the window registry.

// Registers the administration windows with the window registry: operators and roles
// with their dialogs, the maintenance hub and the log viewer.
void registerAdminWindows();

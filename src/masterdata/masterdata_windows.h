#pragma once

// Registers the master-data windows with the window registry (program start; tests).
void registerMasterdataWindows();

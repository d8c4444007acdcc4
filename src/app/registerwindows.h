#pragma once

// Registers the windows of every subsystem with the window registry. The one list
// of registration calls: each subsystem adds its line here.
void registerAllWindows();

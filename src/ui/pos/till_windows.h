#pragma once

// Registers the till's windows with the window registry under their class names: the
// till TF_Posxs. Its side windows (payment, member pick, held sales, lock, ...) register
// here as they are built; the till opens each by name (posxs.h).
void registerTillWindows();

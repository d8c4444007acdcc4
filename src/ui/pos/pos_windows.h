#pragma once

// ui/pos — the windows of the point of sale and membership: the till TF_Posxs, members,
// member levels, the points rule and the stored-value top-up. It may use logic/*, ui/widgets and ui/blocks.

// Registers the point-of-sale windows with the window registry (program start; tests).
void registerPosWindows();

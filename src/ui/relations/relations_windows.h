#pragma once

// Registers the partner relations windows: the goods loan entry, its picker and dialogs
// (khjhgl_jh.h).
void registerRelationsWindows();

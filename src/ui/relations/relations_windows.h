#pragma once

// Registers the partner relations windows: the goods loan desk (khjhgl.h), the loan entry,
// its picker and dialogs (khjhgl_jh.h), the return and the conversion (khjhgl_hh.h).
void registerRelationsWindows();

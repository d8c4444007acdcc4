#pragma once

// Registers the stock windows (kcdb.h, cfkb.h).
void registerStockWindows();

#pragma once

// Registers the stock windows (kcdb.h, bsby.h, qcjz.h).
void registerStockWindows();
void registerLossOverflowWindows();
void registerOpeningStockWindows();

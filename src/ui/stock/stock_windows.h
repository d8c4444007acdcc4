#pragma once

// Registers the stock windows (kcdb.h).
void registerStockWindows();

#pragma once

// Registers the stock windows (kcdb.h).
void registerStockWindows();
// Registers the stocktake windows (kcpd.h, kcpd_pd.h); registerStockWindows calls it.
void registerStocktakeWindows();

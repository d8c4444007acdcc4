#pragma once

// Registers the stock windows (kcdb.h, cfkb.h).
void registerStockWindows();

// Registers the stock query and the reference lists (kccx.h, kccx_jth.h).
void registerStockQueryWindows();

// Registers the stocktake windows (kcpd.h, kcpd_pd.h); registerStockWindows calls it.
void registerStocktakeWindows();

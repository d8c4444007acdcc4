#pragma once

// Registers the stock windows (kcdb.h, cfkb.h); it calls the registrations below.
void registerStockWindows();

// Registers the stock query and the reference lists (kccx.h, kccx_jth.h).
void registerStockQueryWindows();

// Registers the stocktake windows (kcpd.h, kcpd_pd.h).
void registerStocktakeWindows();

// Registers the loss and overflow reports (bsby.h) and the opening stock (qcjz.h).
void registerLossOverflowWindows();
void registerOpeningStockWindows();

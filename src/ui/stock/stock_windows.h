#pragma once

// Registers the stock windows (kcdb.h, cfkb.h).
void registerStockWindows();

// Registers the stock query and the reference lists (kccx.h, kccx_jth.h).
void registerStockQueryWindows();

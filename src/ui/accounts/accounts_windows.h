#pragma once

// ui/accounts — the windows of accounts and finance: payment methods, cash and bank
// accounts. It may use logic/*, ui/widgets and ui/blocks.

// Registers the accounts windows with the window registry (program start; tests).
void registerAccountsWindows();

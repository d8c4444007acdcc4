#pragma once

#include <QString>

// The application state: process-wide values every window reads and writes.
// They are plain values (no object, no change notification); a write is seen at
// once by the next reader. Every text starts empty.

// --- Log-in (written by the log-in) ---------------------------------------
extern QString CurrentOperatorName;   // a_name of the operator logged in
extern QString CurrentRoleSn;         // r_sn of the operator's role; "100001" is the administrator role
extern QString DatabaseFileName;      // business database file name inside data/
extern QString AccountSetName;        // name of the open account set ("系统默认帐套")
extern QString AccountSetFlag;        // "0" default account set, "1" one chosen on the account-set panel

// --- Company (loadSettings, from jxc_company) -------------------------------
extern QString CompanyName;
extern QString CompanyTele;
extern QString CompanyAddress;
extern QString CompanyShortName;

// --- Settings (loadSettings, from jxc_xtcs) ---------------------------------
// A flag column gives "True" or "False", an integer column its digits, NULL ''.
// Read a flag with settingIsOn() (settings.h): off only for "0" and "False".
extern QString OptPurchasePriceMode;       // cs_cgdj: "0" average, "1" last, "2" preset purchase price
extern QString OptSalesPriceMode;          // cs_xsdj
extern QString OptAllowSalePriceEdit;      // cs_xgdj
extern QString OptAllowZeroStock;          // cs_kc
extern QString OptOriginalDocNo;           // cs_ysdh
extern QString OptAutoGoodsCode;           // cs_spbh
extern QString OptReturnOnlySupplierGoods; // cs_ct
extern QString OptReturnOnlySoldGoods;     // cs_xt
extern QString OptCashBank;                // cs_xjyh
extern QString OptCostMethod;              // cs_cbjs
extern QString OptPosPriceEdit;            // cs_posdj
extern QString OptAutoPrint;               // cs_djzddy
extern QString OptAutoPrintCopies;         // cs_djzddysl
extern QString OptAutoBarcode;             // cs_tmzdsc
extern QString OptBarcodeMethod;           // cs_tmscff
extern QString OptSpecialEarnsPoints;      // cs_tjcyjf
extern QString OptPosDecimals;             // cs_posfkws
extern QString OptPosKeepTodayHolds;       // cs_poshooktoday

// --- Backup (loadSettings, from jxc_backup; the backup window after saving) --
extern QString BackupAuto;     // "1" when on, else "False" (or '' without a row)
extern QString BackupOnExit;   // the same rule
extern int BackupHours;        // interval of the automatic backup; 0 without a row or when NULL

// --- Hand-off values: set by an opener right before it shows a dialog ------
extern QString HandoffCaller;       // tag of the opening window ("jh", "th", "cgjh_goods_add", ...)
extern QString HandoffKey;          // a key, mostly the current supplier code
extern QString HandoffGoods;        // a goods code (or a class key)
extern QString HandoffMode;         // a mode ("hb", "bjgl", "cgth", "xsth", ...)
extern QString HandoffMode2;        // a third mode or value
extern QString HandoffCustomer;     // the current customer code
extern QString HandoffDocKind;      // a partner name or key, "xs", "1", "all"
extern QString HandoffWarehouse;    // a warehouse name ("所有仓库" means all)
extern QString HandoffPayKind;      // the shortfall choice ("1", "qk", "yh", "yfk", '')
extern QString HandoffText;         // a free value (source document, line id, ...)
extern QString HandoffPartnerKind;  // "kh" or "ghs", or a partner or salesman name

// --- Till --------------------------------------------------------------------
// The a_name of the operator whose name and password the till's supervisor check
// accepted; the till clears it before and after the windows that need a supervisor.
extern QString SupervisorName;

// --- Partner balance of the last balance load (books.h) ---------------------
extern QString BalancePayable;      // total payable of the partner's documents
extern QString BalancePaid;         // total paid or received
extern QString BalanceOutstanding;  // the partner's running balance

// --- Single handlers of the document windows --------------------------------
extern bool CloseAllowed;   // set when a document window starts closing
extern int SaveConfirmed;   // answer of the save confirmation: 1 go on, 2 No

// The role code of the system administrator.
inline const QString AdministratorRoleSn = QStringLiteral("100001");

// Empties every value (program start; each test).
void resetApplicationState();

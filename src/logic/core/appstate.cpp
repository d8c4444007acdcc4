/*
 * Holds the process-wide values and the routine that returns them to their start. The texts start
 * empty by default construction, and the three other values start at false or 0, the same values
 * the reset writes.
 */
#include "logic/core/appstate.h"

QString CurrentOperatorName;
QString CurrentRoleSn;
QString DatabaseFileName;
QString AccountSetName;
QString AccountSetFlag;

QString CompanyName;
QString CompanyTele;
QString CompanyAddress;
QString CompanyShortName;

QString OptPurchasePriceMode;
QString OptSalesPriceMode;
QString OptAllowSalePriceEdit;
QString OptAllowZeroStock;
QString OptOriginalDocNo;
QString OptAutoGoodsCode;
QString OptReturnOnlySupplierGoods;
QString OptReturnOnlySoldGoods;
QString OptCashBank;
QString OptCostMethod;
QString OptPosPriceEdit;
QString OptAutoPrint;
QString OptAutoPrintCopies;
QString OptAutoBarcode;
QString OptBarcodeMethod;
QString OptSpecialEarnsPoints;
QString OptPosDecimals;
QString OptPosKeepTodayHolds;

QString BackupAuto;
QString BackupOnExit;
// Starts at 0, the same value a missing or NULL backup interval gives.
int BackupHours = 0;

QString HandoffCaller;
QString HandoffKey;
QString HandoffGoods;
QString HandoffMode;
QString HandoffMode2;
QString HandoffCustomer;
QString HandoffDocKind;
QString HandoffWarehouse;
QString HandoffPayKind;
QString HandoffText;
QString HandoffPartnerKind;

QString SupervisorName;

QString BalancePayable;
QString BalancePaid;
QString BalanceOutstanding;

bool CloseAllowed = false;
// 0 is the value before any answer is given; the reset puts it back there.
int SaveConfirmed = 0;

void resetApplicationState()
{
    // Each text defined above is in this list. A new QString value must be added here as well, or
    // it keeps its content across a reset.
    for (QString* v : {&CurrentOperatorName, &CurrentRoleSn, &DatabaseFileName, &AccountSetName, &AccountSetFlag,
                       &CompanyName, &CompanyTele, &CompanyAddress, &CompanyShortName,
                       &OptPurchasePriceMode, &OptSalesPriceMode, &OptAllowSalePriceEdit, &OptAllowZeroStock,
                       &OptOriginalDocNo, &OptAutoGoodsCode, &OptReturnOnlySupplierGoods, &OptReturnOnlySoldGoods,
                       &OptCashBank, &OptCostMethod, &OptPosPriceEdit, &OptAutoPrint, &OptAutoPrintCopies,
                       &OptAutoBarcode, &OptBarcodeMethod, &OptSpecialEarnsPoints, &OptPosDecimals,
                       &OptPosKeepTodayHolds, &BackupAuto, &BackupOnExit,
                       &HandoffCaller, &HandoffKey, &HandoffGoods, &HandoffMode, &HandoffMode2, &HandoffCustomer,
                       &HandoffDocKind, &HandoffWarehouse, &HandoffPayKind, &HandoffText, &HandoffPartnerKind,
                       &SupervisorName, &BalancePayable, &BalancePaid, &BalanceOutstanding})
        v->clear();
    // These are not QString values and cannot go through the pointer list, so each is set to its
    // start value by hand.
    BackupHours = 0;
    CloseAllowed = false;
    SaveConfirmed = 0;
}

#pragma once

#include <QString>
#include <vector>

class Database;

// The operator's role rights: jxc_role holds six texts (cggl, xsgl, kcgl, tjgl,
// rcgl, qtcz), one character "0" or "1" per command position.

// True exactly when the character at the position (from 1) of the current role's
// column is "1". A missing role row, a NULL, a text shorter than the position, an
// unknown column or any other character gives false. The role row is read at every
// call, so a changed role takes effect at the next command.
bool hasRight(Database& db, const QString& column, int position);
// The same for the role of that code.
bool roleHasRight(Database& db, const QString& roleSn, const QString& column, int position);

// Every command guarded by a role right. The main window and every other place that
// opens one of these windows checks it through commandRight()/isCommandAllowed().
enum class Command {
    // cggl 采购管理
    PurchaseReceipt, PurchaseReturn, SupplierAccounts, PurchaseDocumentQuery, PurchaseStockQuery,
    // xsgl 销售管理
    Sale, CustomerReturn, CustomerAccounts, SalesDocumentQuery, SalesStockQuery, PosSale, PosJournal,
    PosDailyClosing, PosSalesRanking, MemberConsumption, CashierTakings, CashierCashInOut, PosGoodsSales,
    // kcgl 库存管理
    StockTransfer, Stocktake, LossOverflow, StockAlarm, SplitBundle, StockMovement, StockCost,
    // tjgl 统计报表
    SupplierSupplyStatistics, GoodsPurchaseStatistics, SalesmanPurchaseStatistics, CustomerSalesStatistics,
    GoodsSalesStatistics, SalesmanSalesStatistics, StockMovementStatistics, StockCostStatistics,
    BusinessAnalysis, SalesRanking, DocumentLookup, AudioVideoQuery,
    // rcgl 日常管理
    SupplierDesk, CustomerDesk, Contracts, GoodsLoans, Salesmen, PriceChange, Quotations, Gifts,
    ExpensesIncome, CashBank, FixedAssets, FinancialReports, DailyStockQuery,
    // qtcz 其它操作
    Goods, Suppliers, Customers, Employees, Warehouses, Members, Operators, Skin, SystemSettings,
    BackupRestore, ViewLog, ClearLog, OpeningStock, ReportDesign, BarcodeLabels,
};

struct CommandRight {
    Command command;
    QString column;    // one of the six rights columns
    int position;      // from 1
    QString name;      // the command's name as the refusal names it
};

// The catalogue, one entry per command, in the order of the rights tree.
const std::vector<CommandRight>& commandCatalogue();
const CommandRight& commandRight(Command command);

// The rights tree of the role dialogs: its six groups in tree order, each the node of
// one rights column; the group's commands are the catalogue's entries of that column,
// in position order.
struct RightsGroup {
    QString column;    // cggl ...
    QString name;      // "采购管理" ...
};
const std::vector<RightsGroup>& rightsGroups();
// The catalogue's commands of one group column, in position order.
std::vector<CommandRight> commandsOfGroup(const QString& column);
// The name the rights tree shows for the command. It is the refusal name except for the
// few commands whose menu entry is shorter than their node ("收银员POS销售" / "POS销售").
QString rightsTreeName(Command command);

// The operator may use the command.
bool isCommandAllowed(Database& db, Command command);
// The operator of that name (not the one logged in: a supervisor authorising at the till)
// may use the command; false for an unknown name.
bool isCommandAllowedFor(Database& db, const QString& operatorName, Command command);

// "您没有权限进行" + the command's name + "！".
QString refusalText(Command command);

// The administrator role "100001" alone may use some maintenance functions.
bool isAdministratorRole();
// The refusal shown to other roles for those functions.
QString administratorOnlyRefusalText();

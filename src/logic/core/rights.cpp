/*
 * Decides whether a role may run a command by reading one character of a rights text in jxc_role.
 * A static catalogue gives each Command its rights column and position. commandRight indexes the
 * catalogue once into a hash, and the checking, tree-naming and refusal functions all go through
 * that lookup, so a Command absent from the catalogue throws logic_error wherever it is used.
 * hasRight and isCommandAllowedFor both end in roleHasRight, which queries the role row at every
 * call; isCommandAllowedFor first resolves the operator's name to a role code through jxc_admin.
 */
#include "logic/core/rights.h"

#include "logic/core/appstate.h"
#include "logic/core/database.h"

#include <QHash>
#include <algorithm>
#include <stdexcept>

namespace {

// The only column names roleHasRight accepts. The name is spliced into the query text rather than
// bound, so this list is what keeps other text out of the statement.
const QStringList& rightsColumns()
{
    static const QStringList c = {"cggl", "xsgl", "kcgl", "tjgl", "rcgl", "qtcz"};
    return c;
}

} // namespace

bool roleHasRight(Database& db, const QString& roleSn, const QString& column, int position)
{
    // A position below 1 would index before the start of the text, so it is refused here along
    // with any unlisted column.
    if (!rightsColumns().contains(column) || position < 1)
        return false;
    // The column name is concatenated into the SQL, while the role code is bound as a parameter.
    const QString r = db.queryScalar(QStringLiteral("select ") + column + QStringLiteral(" from jxc_role where r_sn=?"),
                                     {roleSn});
    // Example: with r = "1011", position 3 reads r.at(2), which is '1', giving true; position 5
    // exceeds the size 4 and gives false without reading past the end.
    return position <= r.size() && r.at(position - 1) == QLatin1Char('1');
}

bool hasRight(Database& db, const QString& column, int position)
{
    // Checks the role code held in CurrentRoleSn.
    return roleHasRight(db, CurrentRoleSn, column, position);
}

const std::vector<CommandRight>& commandCatalogue()
{
    using C = Command;
    // Each column and position must match the character the role dialogs write for that command.
    // Some names repeat across groups (往来账务, 当前库存查询), so a refusal text alone does not show which
    // group's right was missing. The vector is built on the first call.
    static const std::vector<CommandRight> catalogue = {
        {C::PurchaseReceipt, "cggl", 1, "采购进货"},
        {C::PurchaseReturn, "cggl", 2, "采购退货"},
        {C::SupplierAccounts, "cggl", 3, "往来账务"},
        {C::PurchaseDocumentQuery, "cggl", 4, "采购单据查询"},
        {C::PurchaseStockQuery, "cggl", 5, "当前库存查询"},

        {C::Sale, "xsgl", 1, "商品销售"},
        {C::CustomerReturn, "xsgl", 2, "顾客退货"},
        {C::CustomerAccounts, "xsgl", 3, "往来账务"},
        {C::SalesDocumentQuery, "xsgl", 4, "销售单据查询"},
        {C::SalesStockQuery, "xsgl", 5, "当前库存查询"},
        {C::PosSale, "xsgl", 6, "POS销售"},
        {C::PosJournal, "xsgl", 7, "POS销售流水账"},
        {C::PosDailyClosing, "xsgl", 8, "POS日结管理"},
        {C::PosSalesRanking, "xsgl", 9, "POS销售排行"},
        {C::MemberConsumption, "xsgl", 10, "会员消费统计"},
        {C::CashierTakings, "xsgl", 11, "收银员收银统计"},
        {C::CashierCashInOut, "xsgl", 12, "收银员出入款管理"},
        {C::PosGoodsSales, "xsgl", 13, "POS商品销售统计"},

        {C::StockTransfer, "kcgl", 1, "库存调拨"},
        {C::Stocktake, "kcgl", 2, "库存盘点"},
        {C::LossOverflow, "kcgl", 3, "库存报损报溢"},
        {C::StockAlarm, "kcgl", 4, "库存报警查询"},
        {C::SplitBundle, "kcgl", 5, "拆分、捆绑"},
        {C::StockMovement, "kcgl", 6, "库存变动情况"},
        {C::StockCost, "kcgl", 7, "库存成本统计"},

        {C::SupplierSupplyStatistics, "tjgl", 1, "供货商供货统计"},
        {C::GoodsPurchaseStatistics, "tjgl", 2, "商品采购统计"},
        {C::SalesmanPurchaseStatistics, "tjgl", 3, "业务员采购统计"},
        {C::CustomerSalesStatistics, "tjgl", 4, "客户销售统计"},
        {C::GoodsSalesStatistics, "tjgl", 5, "商品销售统计"},
        {C::SalesmanSalesStatistics, "tjgl", 6, "业务员销售统计"},
        {C::StockMovementStatistics, "tjgl", 7, "库存变动查询"},
        {C::StockCostStatistics, "tjgl", 8, "库存成本统计"},
        {C::BusinessAnalysis, "tjgl", 9, "营业分析"},
        {C::SalesRanking, "tjgl", 10, "商品销售排行"},
        {C::DocumentLookup, "tjgl", 11, "单据查询"},
        {C::AudioVideoQuery, "tjgl", 12, "音像查询"},

        {C::SupplierDesk, "rcgl", 1, "供货商管理"},
        {C::CustomerDesk, "rcgl", 2, "客户综合管理"},
        {C::Contracts, "rcgl", 3, "合同管理"},
        {C::GoodsLoans, "rcgl", 4, "客户借货管理"},
        {C::Salesmen, "rcgl", 5, "业务员管理"},
        {C::PriceChange, "rcgl", 6, "商品调价"},
        {C::Quotations, "rcgl", 7, "报价管理"},
        {C::Gifts, "rcgl", 8, "赠品管理"},
        {C::ExpensesIncome, "rcgl", 9, "费用及收入"},
        {C::CashBank, "rcgl", 10, "现金银行"},
        {C::FixedAssets, "rcgl", 11, "固定资产"},
        {C::FinancialReports, "rcgl", 12, "财务报表"},
        {C::DailyStockQuery, "rcgl", 13, "当前库存查询"},

        {C::Goods, "qtcz", 1, "商品管理"},
        {C::Suppliers, "qtcz", 2, "供货商设置"},
        {C::Customers, "qtcz", 3, "客户设置"},
        {C::Employees, "qtcz", 4, "员工设置"},
        {C::Warehouses, "qtcz", 5, "仓库设置"},
        {C::Members, "qtcz", 6, "会员管理"},
        {C::Operators, "qtcz", 7, "操作员设置"},
        {C::Skin, "qtcz", 8, "更换皮肤"},
        {C::SystemSettings, "qtcz", 9, "系统设置"},
        {C::BackupRestore, "qtcz", 10, "备份/恢复数据库"},
        {C::ViewLog, "qtcz", 11, "查看日志"},
        {C::ClearLog, "qtcz", 12, "清除日志"},
        {C::OpeningStock, "qtcz", 13, "期初建账"},
        {C::ReportDesign, "qtcz", 14, "报表设计"},
        {C::BarcodeLabels, "qtcz", 15, "条码打印"},
    };
    return catalogue;
}

const CommandRight& commandRight(Command command)
{
    // Built once on the first call. The pointers stay valid because they point into the static
    // catalogue, which is never changed after it is built. If a command appeared twice, insert
    // would keep the later entry.
    static const QHash<int, const CommandRight*> byCommand = [] {
        QHash<int, const CommandRight*> h;
        for (const CommandRight& r : commandCatalogue())
            h.insert(int(r.command), &r);
        return h;
    }();
    const CommandRight* r = byCommand.value(int(command));
    // A Command added to the enum but left out of the catalogue fails here, at its first use,
    // instead of being silently refused.
    if (!r)
        throw std::logic_error("command missing from the rights catalogue");
    return *r;
}

const std::vector<RightsGroup>& rightsGroups()
{
    static const std::vector<RightsGroup> groups = {
        {"cggl", "采购管理"}, {"xsgl", "销售管理"}, {"kcgl", "库存管理"},
        {"tjgl", "统计报表"}, {"rcgl", "日常管理"}, {"qtcz", "其它操作"},
    };
    return groups;
}

std::vector<CommandRight> commandsOfGroup(const QString& column)
{
    std::vector<CommandRight> out;
    for (const CommandRight& r : commandCatalogue()) {
        if (r.column == column)
            out.push_back(r);
    }
    // Sorting by position keeps the result in rights-text order even if an entry is placed out of
    // order in the catalogue; stable_sort keeps catalogue order among equal positions.
    std::stable_sort(out.begin(), out.end(),
                     [](const CommandRight& a, const CommandRight& b) { return a.position < b.position; });
    return out;
}

QString rightsTreeName(Command command)
{
    // Only these four commands differ. Every other command falls back to the catalogue name, which
    // throws for an uncatalogued command just as commandRight does.
    switch (command) {
    case Command::PosSale: return QStringLiteral("收银员POS销售");
    case Command::LossOverflow: return QStringLiteral("库存报损报溢(修正库存)");
    case Command::DailyStockQuery: return QStringLiteral("库存变动查询");
    case Command::OpeningStock: return QStringLiteral("商品期初建账");
    default: return commandRight(command).name;
    }
}

bool isCommandAllowed(Database& db, Command command)
{
    const CommandRight& r = commandRight(command);
    return hasRight(db, r.column, r.position);
}

bool isCommandAllowedFor(Database& db, const QString& operatorName, Command command)
{
    // When several jxc_admin rows share the name, the one with the lowest id decides. An unknown
    // name returns false before the catalogue is consulted.
    const QList<QVariantMap> rows = db.selectRows(
        QStringLiteral("select r_sn from jxc_admin where a_name=? order by id limit 1"), {operatorName});
    if (rows.isEmpty())
        return false;
    const CommandRight& r = commandRight(command);
    return roleHasRight(db, rows.first().value(QStringLiteral("r_sn")).toString(), r.column, r.position);
}

QString refusalText(Command command)
{
    return QStringLiteral("您没有权限进行") + commandRight(command).name + QStringLiteral("！");
}

bool isAdministratorRole()
{
    // Compares the role codes only; the database is not read.
    return CurrentRoleSn == AdministratorRoleSn;
}

QString administratorOnlyRefusalText()
{
    return QStringLiteral("只有系统管理员才能使用此功能！");
}

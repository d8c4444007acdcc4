/*
 * Maps the main window's controls to commands and to the windows they open. A static table holds
 * one row per group of controls. Guarded rows open a window after the rights check of their
 * Command; unguarded rows name a shell action with no right. shellCommandForControl indexes the
 * rows by control name, and rowOf finds a command's first row. commandWindow combines the rights
 * query, the refusal message, the registry and the optional title override, and openCommand runs
 * that window modally.
 */
#include "ui/blocks/commands.h"

#include "logic/core/datamodule.h"
#include "ui/blocks/tfdialog.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QDialog>
#include <QHash>

namespace {

// The row's caption is the right's name from the rights catalogue. An empty title leaves the
// window's own title in place when it opens.
ShellCommand guarded(QStringList controls, Command command, const char* windowClass, const char* title = "")
{
    return {std::move(controls), ShellAction::OpenWindow, command, QString::fromUtf8(windowClass),
            QString::fromUtf8(title), commandRight(command).name};
}

// These rows carry no command, so rowOf never matches them, and the caption is given directly.
ShellCommand unguarded(QStringList controls, ShellAction action, const char* windowClass, const char* caption)
{
    return {std::move(controls), action, std::nullopt, QString::fromUtf8(windowClass), QString(),
            QString::fromUtf8(caption)};
}

} // namespace

const std::vector<ShellCommand>& shellCommands()
{
    using C = Command;
    using A = ShellAction;
    // Several controls may share a row, such as a button and a picture. One Command may also
    // appear in several rows, as Goods does in four; rowOf, and with it the class and title
    // lookups, uses the first of them.
    static const std::vector<ShellCommand> table = {
        // 1 采购管理
        guarded({"btn_Menu1_Btn1"}, C::PurchaseReceipt, "TF_Cgjh"),
        guarded({"btn_Menu1_Btn2"}, C::PurchaseReturn, "TF_Cgth"),
        guarded({"btn_Menu1_Btn3"}, C::SupplierAccounts, "TF_WlzwGhs", "往来账务(供货商)"),
        guarded({"btn_Menu1_Btn4"}, C::PurchaseDocumentQuery, "TF_Cgth_Zdth"),
        guarded({"btn_Menu1_Btn5", "img_Menu1_Cangku"}, C::PurchaseStockQuery, "TF_Kccx", "当前库存查询"),
        guarded({"img_Menu1_Center_Bottom_Menu1"}, C::Goods, "TF_Spxxgl"),
        guarded({"img_Menu1_Center_Bottom_Menu2"}, C::Suppliers, "TF_Ghsgl"),
        guarded({"img_Menu1_Center_Bottom_Menu3"}, C::Warehouses, "TF_Ckgl"),
        guarded({"img_Menu1_Center_Bottom_Menu4"}, C::Employees, "TF_User"),
        // 2 销售管理
        guarded({"btn_Menu2_Btn1"}, C::Sale, "TF_Spxs"),
        guarded({"btn_Menu2_Btn2"}, C::PosSale, "TF_Posxs"),
        guarded({"btn_Menu2_Btn4"}, C::CustomerReturn, "TF_Xsth"),
        guarded({"btn_Menu2_Btn5"}, C::CustomerAccounts, "TF_WlzwKh", "往来账务(客户)"),
        guarded({"btn_Menu2_Btn6"}, C::SalesDocumentQuery, "TF_Xsdjcx"),
        guarded({"btn_Menu2_Btn7", "img_Menu2_Cangku"}, C::SalesStockQuery, "TF_Kccx", "当前库存查询"),
        unguarded({"btn_Menu2_Btn8"}, A::PosReports, "", "POS报表"),
        guarded({"img_Menu2_Center_Bottom_Menu1"}, C::Goods, "TF_Spxxgl"),
        guarded({"img_Menu2_Center_Bottom_Menu2"}, C::Customers, "TF_Khgl"),
        guarded({"img_Menu2_Center_Bottom_Menu3"}, C::Warehouses, "TF_Ckgl"),
        guarded({"img_Menu2_Center_Bottom_Menu4"}, C::Employees, "TF_User"),
        // 3 库存管理
        guarded({"btn_Menu3_Btn1"}, C::StockTransfer, "TF_Kcdb"),
        guarded({"btn_Menu3_Btn2"}, C::SplitBundle, "TF_Cfkb"),
        guarded({"btn_Menu3_Btn3"}, C::LossOverflow, "TF_Bsby"),
        guarded({"btn_Menu3_Btn4"}, C::Stocktake, "TF_Kcpd"),
        guarded({"btn_Menu3_Btn5", "img_Menu3_Cangku"}, C::StockMovement, "TF_Kccx", "库存商品变动查询"),
        guarded({"btn_Menu3_Btn6"}, C::StockAlarm, "TF_Kcbj"),
        guarded({"img_Menu3_Center_Bottom_Menu1"}, C::Goods, "TF_Spxxgl"),
        guarded({"img_Menu3_Center_Bottom_Menu2"}, C::Warehouses, "TF_Ckgl"),
        guarded({"img_Menu3_Center_Bottom_Menu3"}, C::StockCost, "TF_Kccb"),
        // 4 统计报表
        guarded({"btn_Menu4_Btn1"}, C::SupplierSupplyStatistics, "TF_WlzwGhs", "供货商供货统计"),
        guarded({"btn_Menu4_Btn2"}, C::GoodsPurchaseStatistics, "TF_Spcgtj"),
        guarded({"btn_Menu4_Btn3"}, C::SalesmanPurchaseStatistics, "TF_Ywycgtj"),
        guarded({"btn_Menu4_Btn4"}, C::StockCostStatistics, "TF_Kccb"),
        guarded({"btn_Menu4_Btn5", "img_Menu4_Cangku"}, C::StockMovementStatistics, "TF_Kccx", "库存商品变动查询"),
        guarded({"btn_Menu4_Btn6"}, C::CustomerSalesStatistics, "TF_WlzwKh", "客户销售统计"),
        guarded({"btn_Menu4_Btn7"}, C::SalesmanSalesStatistics, "TF_Ywyxstj"),
        guarded({"btn_Menu4_Btn8"}, C::GoodsSalesStatistics, "TF_Spxstj"),
        guarded({"btn_Menu4_Btn9"}, C::SalesRanking, "TF_Spxsph"),
        guarded({"btn_Menu4_BtnA", "btn_Xsfx"}, C::BusinessAnalysis, "TF_Yyfx"),
        // 5 日常管理
        guarded({"btn_Menu5_Btn1"}, C::SupplierDesk, "TF_GhsZhgl"),
        guarded({"btn_Menu5_Btn2"}, C::Contracts, "TF_Htgl"),
        guarded({"btn_Menu5_Btn3"}, C::Salesmen, "TF_Ywygl"),
        guarded({"btn_Menu5_Btn4"}, C::Quotations, "TF_Bjgl"),
        guarded({"btn_Menu5_Btn5"}, C::CustomerDesk, "TF_Khzhgl"),
        guarded({"btn_Menu5_Btn6"}, C::GoodsLoans, "TF_Khjhgl"),
        guarded({"btn_Menu5_Btn7"}, C::PriceChange, "TF_Sptj"),
        guarded({"btn_Menu5_Btn8"}, C::Gifts, "TF_Zpgl"),
        guarded({"img_Menu5_Cangku"}, C::DailyStockQuery, "TF_Kccx", "当前库存查询"),
        guarded({"img_Menu5_Center_Bottom_Menu1"}, C::ExpensesIncome, "TF_Fyjsr"),
        guarded({"img_Menu5_Center_Bottom_Menu2"}, C::CashBank, "TF_Xjyh"),
        guarded({"img_Menu5_Center_Bottom_Menu3"}, C::FixedAssets, "TF_Gdzc"),
        guarded({"img_Menu5_Center_Bottom_Menu4"}, C::FinancialReports, "TF_Cwbb"),
        // 6 其它操作
        guarded({"btn_Menu6_Btn1"}, C::Goods, "TF_Spxxgl"),
        guarded({"btn_Menu6_Btn2"}, C::Suppliers, "TF_Ghsgl"),
        guarded({"btn_Menu6_Btn3"}, C::Operators, "TF_Admin"),
        guarded({"btn_Menu6_Btn4"}, C::SystemSettings, "TF_Xtcs"),
        guarded({"btn_Menu6_Btn5"}, C::Warehouses, "TF_Ckgl"),
        guarded({"btn_Menu6_Btn6"}, C::Customers, "TF_Khgl"),
        guarded({"btn_Menu6_Btn7"}, C::Employees, "TF_User"),
        guarded({"btn_Menu6_Btn8"}, C::Members, "TF_Hygl"),
        unguarded({"btn_Menu6_Btn9"}, A::Maintenance, "TF_Xtwh", "系统维护"),
        guarded({"btn_Menu6_Btn10"}, C::Skin, "TF_Skin"),
        // Top buttons
        guarded({"btn_Djcx"}, C::DocumentLookup, "TF_Djcx"),
        guarded({"btn_Kcgl"}, C::AudioVideoQuery, "TF_Kccx2"),
        unguarded({"btn_Hbgl"}, A::SwitchOperator, "TF_Login", "更换操作员"),
        unguarded({"btn_Rjbz"}, A::HelpWindow, "TF_Rjbz", "软件帮助"),
        unguarded({"btn_Tcxt"}, A::Exit, "", "退出系统"),
        // The items of the POS report menu, in menu order
        guarded({"btn_Poslsz"}, C::PosJournal, "TF_Posxs_Lsz"),
        guarded({"btn_Posrj"}, C::PosDailyClosing, "TF_Posxs_Rj"),
        guarded({"btn_Posxsph"}, C::PosSalesRanking, "TF_Posxs_Ph"),
        guarded({"btn_Hyxftj"}, C::MemberConsumption, "TF_Posxs_Hy"),
        guarded({"btn_Syytj"}, C::CashierTakings, "TF_Posxs_Sytj"),
        guarded({"btn_Syycrk"}, C::CashierCashInOut, "TF_Posxs_Crk"),
        guarded({"btn_Posxstj"}, C::PosGoodsSales, "TF_Posxs_Tj"),
    };
    // Each call returns the same static vector, so pointers to its rows from the lookups below
    // stay valid for the program's life.
    return table;
}

const ShellCommand* shellCommandForControl(const QString& control)
{
    // Built once, on the first lookup. A control name listed in two rows would map to the later
    // row, and an unknown name gives null.
    static const QHash<QString, const ShellCommand*> byControl = [] {
        QHash<QString, const ShellCommand*> h;
        for (const ShellCommand& c : shellCommands()) {
            for (const QString& name : c.controls)
                h.insert(name, &c);
        }
        return h;
    }();
    return byControl.value(control, nullptr);
}

namespace {

// Scans the rows in order and returns the first match. A command with no row gives null, and the
// two readers below then return ''.
const ShellCommand* rowOf(Command command)
{
    for (const ShellCommand& c : shellCommands()) {
        if (c.command == command)
            return &c;
    }
    return nullptr;
}

} // namespace

QString commandWindowClass(Command command)
{
    const ShellCommand* row = rowOf(command);
    return row ? row->windowClass : QString();
}

QString commandWindowTitle(Command command)
{
    const ShellCommand* row = rowOf(command);
    return row ? row->title : QString();
}

bool isCommandAvailable(Command command)
{
    const QString cls = commandWindowClass(command);
    // False for a command with no row, or with a window class the registry does not have.
    return !cls.isEmpty() && WindowRegistry::instance().has(cls);
}

QDialog* commandWindow(Command command, QWidget* parent)
{
    bool allowed = false;
    // When runGuarded reports failure, the rights query did not complete and no window is
    // requested.
    if (!runGuarded([&] { allowed = isCommandAllowed(F_DataModule->db(), command); }, parent))
        return nullptr;
    if (!allowed) {
        // The refusal text is the same one the hub uses for its Right entries, so both paths
        // refuse alike.
        showInfo(refusalText(command), parent);
        return nullptr;
    }
    // The right is checked before this request, so a refused command never reaches the registry. A
    // null from the registry also ends with null here.
    QDialog* window = WindowRegistry::instance().get(commandWindowClass(command));
    if (!window)
        return nullptr;
    // The title lets one window class serve several commands. For example, StockMovement opens
    // TF_Kccx titled "库存商品变动查询", while PurchaseStockQuery opens it as "当前库存查询".
    const QString title = commandWindowTitle(command);
    if (!title.isEmpty())
        window->setWindowTitle(title);
    return window;
}

int openCommand(Command command, QWidget* parent)
{
    QDialog* window = commandWindow(command, parent);
    // Returns -1 when no window came back, whether the command was refused, the rights query
    // failed or the registry had none; otherwise returns the modal result of execModal.
    return window ? execModal(window) : -1;
}

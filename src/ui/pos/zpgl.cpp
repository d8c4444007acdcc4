/*
 * Configures the gift list window as one query view over Q_Zpgl, with rows from giftListStatement,
 * a footer that counts rows and sums dh_sl, its own list print, an export and four buttons.
 * formShow resets the period to this month, empties the key and searches. "兑换赠品" opens TF_Dhzp and
 * searches again once that window returns, so new exchanges appear in the list.
 */
#include "ui/pos/zpgl.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/pos/gift_exchange.h"
#include "ui/pos/tillreports.h"
#include "ui/widgets/windowregistry.h"


TF_Zpgl::TF_Zpgl(QWidget* parent)
    : TF_QueryWindow(parent)
{
    using namespace querycols;
    setObjectName(QStringLiteral("TF_Zpgl"));
    closeOnHide({QStringLiteral("Q_Zpgl")});
    setWindowTitle(QStringLiteral("赠品管理"));
    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("查询日期：");
    s.dateNames = {QStringLiteral("tdate11"), QStringLiteral("tdate12")};
    s.presetName = QStringLiteral("btnMenu1");
    s.keyLabel = QStringLiteral("赠品名称或编号：");
    s.keyName = QStringLiteral("tgkey");
    s.searchName = QStringLiteral("btnSearch1");
    QueryViewSpec v;
    v.main.objectName = QStringLiteral("cxGrid1");
    v.main.queryName = QStringLiteral("Q_Zpgl");
    v.main.columns = {text("hy_bh", "会员编号", 120), text("hy_name", "会员名称"), text("dh_dhrq", "兑换日期"),
                      text("g_sn", "赠品编号"), text("g_name", "赠品名称", 200), quantity("dh_sl", "数量"),
                      text("a_name", "操作员")};
    // The footer shows a caption under hy_bh, a row count under hy_name and the dh_sl total.
    v.main.footer = {FooterCell::caption(QStringLiteral("hy_bh"), QStringLiteral("商品数：")),
                     FooterCell::count(QStringLiteral("hy_name")), quantitySum("dh_sl")};
    v.main.statement = [](const QueryCriteria& c) { return giftListStatement(c); };
    // The print has its own column order and captions, with 赠品数量 for the quantity; it totals dh_sl
    // and adds a count line.
    QueryListPrint print = QueryListPrint::list(
        {}, QStringLiteral("btnPrin"), QStringLiteral("兑换赠品信息"),
        {text("a_name", "操作员"), text("hy_name", "会员名称"), text("dh_dhrq", "兑换日期"), text("hy_bh", "会员编号"),
         text("g_sn", "赠品编号"), text("g_name", "赠品名称"), quantity("dh_sl", "赠品数量")});
    print.periodCaption = QStringLiteral("统计日期：");
    print.rowSums = {QStringLiteral("dh_sl")};
    print.countLine = true;
    v.prints = {print};
    v.exports = {{{}, QStringLiteral("btnExport"), {}}};
    s.views = {v};
    s.buttons = {QueryButton::custom(QStringLiteral("兑换赠品"), QStringLiteral("btnDhzp"), [this] { btnDhzpClick(); }),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export")),
                 QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin")),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    panel()->build(s);
}

void TF_Zpgl::formShow()
{
    panel()->setPeriod(datePresetRange(DatePreset::ThisMonth));
    panel()->setKey({});
    // The shared HandoffMode2 is emptied so a value left by another window does not reach the
    // windows opened from here.
    HandoffMode2.clear();
    panel()->search();
}

void TF_Zpgl::btnDhzpClick()
{
    // Emptied before TF_Dhzp opens, so the exchange window never sees a mode set elsewhere.
    HandoffMode2.clear();
    WindowRegistry::instance().show(QStringLiteral("TF_Dhzp"));
    // Runs after show returns, so the list includes the exchanges just made.
    panel()->search();
}

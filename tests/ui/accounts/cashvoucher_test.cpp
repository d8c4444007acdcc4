#include "logic/core/appstate.h"
#include "ui/trade/docprints.h"
#include "testdb.h"

namespace {
class CashVoucherTest : public DbTest {};
} // namespace

// The cash voucher prints on its shipped layout: the title, what the money was for, the
// account, the note, the amount in words and one digit per cell, handler and operator.
TEST_F(CashVoucherTest, FillsItsShippedLayout)
{
    CompanyShortName = "东门店";
    CashVoucherPrint v;
    v.payment = false;
    v.itemName = "利息";
    v.accountName = "工行帐号";
    v.note = "三月";
    v.handlerName = "张三";
    v.operatorName = "admin";
    v.amount = Money::parse("20.05").value();
    const DocumentPrint p = cashVoucherPrint(v);
    EXPECT_EQ(p.reportName, "xjyhpz");
    EXPECT_TRUE(p.statement.isEmpty());
    const TFReport rep = p.report();
    const QString html = rep.html();
    for (const char* text : {"东门店收款单", "开票日期：2026-03-15", "费用名称", "利息", "付款账户", "工行帐号", "三月",
                             "贰拾元零伍分", "经办人：张三", "操作员：admin"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(text))) << text;
    const QVariantMap vars = rep.variables();
    EXPECT_EQ(vars.value("fen").toString(), "5");
    EXPECT_EQ(vars.value("jiao").toString(), "0");
    EXPECT_EQ(vars.value("shi").toString(), "2");
    EXPECT_EQ(vars.value("bai").toString(), "￥");

    // A stored entry keeps no account: its cell stays empty.
    v.payment = true;
    v.accountName.clear();
    EXPECT_EQ(cashVoucherPrint(v).variables.value("bTitle").toString(), "东门店付款单");
    EXPECT_EQ(cashVoucherPrint(v).variables.value("fkfs").toString(), "");
}

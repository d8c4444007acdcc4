/*
 * Builds the return query page by filling one ReturnQuerySpec with the return window, the search
 * dialog, the field names, the titles, the query names and the five statements, then calling
 * build. registerCustomerReturnQuery registers a factory for this page under TF_Xsth.
 */
#include "ui/sales/xsth_query.h"

#include "logic/sales/sales_queries.h"

CustomerReturnQuery::CustomerReturnQuery(QWidget* parent)
    : ReturnQueryPage(parent)
{
    setObjectName(QStringLiteral("CustomerReturnQuery"));
    ReturnQuerySpec s;
    s.returnWindow = QStringLiteral("TF_Xsth");
    s.searchCaller = QStringLiteral("xsth");
    s.searchDialog = QStringLiteral("TF_Xsth_Search");
    s.keyLabel = QStringLiteral("客户/单据号：");
    s.partnerField = QStringLiteral("kh_name");
    s.partnerCaption = "客户名称";
    s.dateField = QStringLiteral("th_xsrq");
    s.noteField = QStringLiteral("th_note");
    s.documentsTitle = QStringLiteral("销售退货单据表");
    s.summaryTitle = QStringLiteral("商品销售退货汇总表");
    s.detailsTitle = QStringLiteral("商品销售退货明细表");
    s.detailsNumberCaption = "退货单号";
    s.queryNames = {QStringLiteral("Q_Xsthd"), QStringLiteral("Q_Xsth2"), QStringLiteral("Q_GoodsKhHZ"),
                    QStringLiteral("Q_GoodsXsth"), QStringLiteral("Q_GoodsListXt")};
    s.documents = customerReturnsStatement;
    s.lines = customerReturnLinesStatement;
    s.summary = customerReturnSummaryStatement;
    s.movements = customerReturnMovementsStatement;
    s.details = customerReturnDetailsStatement;
    build(s);
}

void registerCustomerReturnQuery()
{
    // The factory makes a new page each time it is called and parents it to the window it
    // receives.
    registerDocQueryPage(QStringLiteral("TF_Xsth"), [](QWidget* window) { return new CustomerReturnQuery(window); });
}

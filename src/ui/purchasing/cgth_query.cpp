/*
 * Builds the purchase return's query page by filling a ReturnQuerySpec with the return window's
 * field names, captions, query names and statement factories, then handing it to build in one
 * step. The lines, summary, movements and details statements all pass PurchaseReturnTables, so
 * each view reads the purchase return tables. Registration ties the page to the TF_Cgth window
 * through the registry.
 */
#include "ui/purchasing/cgth_query.h"

#include "logic/purchasing/purchase_queries.h"

PurchaseReturnQuery::PurchaseReturnQuery(QWidget* parent)
    : ReturnQueryPage(parent)
{
    setObjectName(QStringLiteral("PurchaseReturnQuery"));
    ReturnQuerySpec s;
    s.returnWindow = QStringLiteral("TF_Cgth");
    s.searchCaller = QStringLiteral("cgth");
    s.searchDialog = QStringLiteral("TF_Cgth_Zdth_Search");
    s.keyLabel = QStringLiteral("供货商/单据号：");
    s.partnerField = QStringLiteral("ghs_name");
    s.partnerCaption = "供货商名称";
    s.dateField = QStringLiteral("th_thrq");
    s.noteField = QStringLiteral("th_note");
    s.documentsTitle = QStringLiteral("采购退货单据表");
    s.summaryTitle = QStringLiteral("商品采购退货汇总表");
    s.detailsTitle = QStringLiteral("商品采购退货明细表");
    s.detailsNumberCaption = "进货单号";
    s.queryNames = {QStringLiteral("Q_Thd"), QStringLiteral("Q_Thsp2"), QStringLiteral("Q_ThGoodsHZ"),
                    QStringLiteral("Q_GoodsListTh"), QStringLiteral("Q_ThGoodsList")};
    s.documents = purchaseReturnsStatement;
    s.lines = [](const QString& number) { return returnLinesStatement(PurchaseReturnTables, number); };
    s.summary = [](const QueryCriteria& c) { return returnSummaryStatement(PurchaseReturnTables, c); };
    s.movements = [](const QString& goods) { return returnMovementsStatement(PurchaseReturnTables, goods); };
    s.details = [](const QueryCriteria& c) { return returnDetailsStatement(PurchaseReturnTables, c); };
    build(s);
}

// Keyed by the class name TF_Cgth; each call of the factory makes a new page parented to the
// window it is given.
void registerPurchaseReturnQuery()
{
    registerDocQueryPage(QStringLiteral("TF_Cgth"), [](QWidget* window) { return new PurchaseReturnQuery(window); });
}

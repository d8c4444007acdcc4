/*
 * Defines the member consumption query window. The constructor describes a master grid on Q_Poshy,
 * filled by memberConsumptionStatement from the panel's period and key, and a detail grid on
 * Q_Poshy1, filled with the lines of the document focused above. Each showing resets the key,
 * applies the opening period and searches at once.
 */
#include "ui/pos/posxs_hy.h"

#include "logic/core/datamodule.h"
#include "logic/pos/pos_reports.h"
#include "ui/pos/tillprints.h"
#include "ui/pos/tillreports.h"


TF_Posxs_Hy::TF_Posxs_Hy(QWidget* parent)
    : TF_QueryWindow(parent)
{
    using namespace querycols;
    setObjectName(QStringLiteral("TF_Posxs_Hy"));
    // Both query names are registered with closeOnHide, the master and the detail alike.
    closeOnHide({QStringLiteral("Q_Poshy"), QStringLiteral("Q_Poshy1")});
    setWindowTitle(QStringLiteral("会员消费查询"));
    QueryPanelSpec s = tillPeriodSpec();
    s.keyLabel = QStringLiteral("请输入单据号/会员编号或姓名查询：");
    s.keyName = QStringLiteral("tkey");
    s.searchName = QStringLiteral("btnSearch");
    QueryViewSpec v;
    v.main.objectName = QStringLiteral("cxGrid1");
    v.main.queryName = QStringLiteral("Q_Poshy");
    v.main.columns = {text("gl_djh", "单据号", 130), text("pos_xsrq", "开单日期", 140), text("hy_bh", "会员编号"),
                      text("hy_name", "会员名称"), amount("pos_yfje", "消费金额"), amount("pos_czk", "储值卡"),
                      amount("pos_xj", "现金"), amount("pos_yhk", "信用卡"), amount("pos_djq", "代金券"),
                      text("a_name", "收银员"), text("dnote", "备注")};
    // The document-number column shows a count of documents, and each tender column shows a sum.
    v.main.footer = {FooterCell::captionCount(QStringLiteral("gl_djh"), QStringLiteral("单据数：")),
                     amountSum("pos_yfje"), amountSum("pos_czk"), amountSum("pos_xj"), amountSum("pos_yhk"),
                     amountSum("pos_djq")};
    v.main.statement = [](const QueryCriteria& c) { return memberConsumptionStatement(c); };
    v.main.doubleClick = [this] { btn_ChaKanClick(); };
    QueryGridSpec d;
    d.objectName = QStringLiteral("cxGrid2");
    d.queryName = QStringLiteral("Q_Poshy1");
    d.columns = {text("g_sn", "商品编号"), text("g_name", "商品名称", 180), amount("pos_dj", "单价"),
                 quantity("pos_sl", "数量"), rate("pos_dzl", "打折率"), amount("pos_zje", "总金额"),
                 text("dw_name", "单位"), text("gg_name", "主演主唱", 120), text("color_name", "导演", 100)};
    // The discount-rate column is summed in a format of its own, with both format sections showing
    // two decimals.
    d.footer = {FooterCell::captionCount(QStringLiteral("g_sn"), QStringLiteral("记录数：")), amountSum("pos_dj"),
                FooterCell::sum(QStringLiteral("pos_dzl"), QStringLiteral("0.00;0.00")), amountSum("pos_zje")};
    // With no focused document (row < 0), the detail statement gets an empty number.
    d.detail = [](const QueryCriteria&, const TFGrid& master, int row) {
        return tillDocumentLinesStatement(row < 0 ? QString() : master.value(row, QStringLiteral("gl_djh")).toString());
    };
    d.caption = QStringLiteral("单据详细信息：");
    d.labelName = QStringLiteral("lMsg");
    // The caption above the detail grid reads the document number, two spaces, then u_name, and is
    // empty when no row is focused.
    d.label = [](const TFGrid& master, int row) {
        return row < 0 ? QString()
                       : master.value(row, QStringLiteral("gl_djh")).toString() + QStringLiteral("  ") +
                             master.value(row, QStringLiteral("u_name")).toString();
    };
    v.detail = d;
    // One export entry, tied to the button named btnExport.
    v.exports = {{{}, QStringLiteral("btnExport"), {}}};
    s.views = {v};
    s.buttons = {QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan"), [this] { btn_ChaKanClick(); }),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export")),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    panel()->build(s);
}

void TF_Posxs_Hy::formShow()
{
    // The period is set again on every showing, and the key is cleared, so a reopened window never
    // shows the last search.
    panel()->setPeriod(tillReportOpeningPeriod());
    panel()->setKey({});
    panel()->search();
}

void TF_Posxs_Hy::btn_ChaKanClick()
{
    // Hands the detail grid, which holds the lines of the document focused above, to printPosRow
    // with this window as parent.
    printPosRow(panel()->detailGrid(), this);
}

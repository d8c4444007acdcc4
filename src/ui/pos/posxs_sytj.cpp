/*
 * Builds the cashier takings window from one declarative QueryPanelSpec that panel()->build turns
 * into widgets. It has a cashier combo in the search row, a master grid of per-cashier sums, and a
 * detail grid of the focused cashier's documents. There are two list prints and two exports, one
 * of each per grid. Statements come from cashierTakingsStatement for the master and
 * cashierDocumentsStatement for the detail. formShow sets the opening period, fills the combo and
 * runs the first search.
 */
#include "ui/pos/posxs_sytj.h"

#include "logic/core/datamodule.h"
#include "logic/pos/pos_reports.h"
#include "ui/blocks/combos.h"
#include "ui/pos/tillprints.h"
#include "ui/pos/tillreports.h"


TF_Posxs_Sytj::TF_Posxs_Sytj(QWidget* parent)
    : TF_QueryWindow(parent)
{
    using namespace querycols;
    setObjectName(QStringLiteral("TF_Posxs_Sytj"));
    // These are the same two query names the master and detail grids use below.
    closeOnHide({QStringLiteral("Q_Possytj"), QStringLiteral("Q_Possytj1")});
    setWindowTitle(QStringLiteral("收银员收银统计"));
    QueryPanelSpec s = tillPeriodSpec();
    s.searchName = QStringLiteral("btnSearch");
    // comAdmin_ is set only when the panel runs this callback. The statement lambda and formShow
    // both read it afterwards.
    s.controls = [this](QWidget* parent, QHBoxLayout* row) { comAdmin_ = addCashierCombo(parent, row); };
    QueryViewSpec v;
    v.main.objectName = QStringLiteral("cxGrid1");
    v.main.queryName = QStringLiteral("Q_Possytj");
    v.main.columns = {text("sn", "收银员编号"), text("a_name", "收银员名称"), amount("yfje", "应收金额"),
                      amount("sfje", "实收金额")};
    v.main.footer = {FooterCell::captionCount(QStringLiteral("sn"), QStringLiteral("记录数：")),
                     amountSum("yfje").coloured(Qt::red), amountSum("sfje").coloured(Qt::red)};
    // The combo's current filter text is passed along with the period criteria, so the sums can be
    // narrowed to one cashier.
    v.main.statement = [this](const QueryCriteria& c) {
        return cashierTakingsStatement(c, currentFilterText(comAdmin_));
    };
    QueryGridSpec d;
    d.objectName = QStringLiteral("cxGrid2");
    d.queryName = QStringLiteral("Q_Possytj1");
    d.columns = {text("gl_djh", "单据号", 130), text("pos_xsrq", "开单日期", 140), amount("pos_yfje", "应收金额"),
                 amount("pos_sfje", "应付金额")};
    d.footer = {FooterCell::captionCount(QStringLiteral("gl_djh"), QStringLiteral("记录数：")), amountSum("pos_yfje"),
                amountSum("pos_sfje")};
    // With no focused master row, the statement uses "where 1=0". It yields the detail columns but
    // no rows, so the lower grid empties instead of showing another cashier's documents.
    d.detail = [](const QueryCriteria& c, const TFGrid& master, int row) {
        if (row < 0)
            return SqlStatement{QStringLiteral("select a_name,gl_djh,pos_yfje,pos_sfje,pos_xsrq from jxc_posxsd where 1=0"),
                                {}};
        // The detail is keyed by the cashier's name (a_name) taken from the master row, not by the
        // cashier number sn.
        return cashierDocumentsStatement(c, master.value(row, QStringLiteral("a_name")).toString());
    };
    d.caption = QStringLiteral("收银员收银明细：");
    d.labelName = QStringLiteral("lMsg");
    // The caption "收银员收银明细：" is followed by the focused cashier's name, or by nothing when no row
    // is focused.
    d.label = [](const TFGrid& master, int row) {
        return row < 0 ? QString() : master.value(row, QStringLiteral("a_name")).toString();
    };
    d.doubleClick = [this] { btn_ChakanClick(); };
    v.detail = d;
    // The summary print sets no grid of its own, while the detail print below names cxGrid2.
    // rowSums lists the amount columns each report totals.
    QueryListPrint sums = QueryListPrint::list(QStringLiteral("收银汇总(&Y)"), QStringLiteral("btnPrin1"),
                                               QStringLiteral("POS收银员收银汇总"));
    sums.reportName = QStringLiteral("possytj1");
    sums.rowSums = {QStringLiteral("yfje"), QStringLiteral("sfje")};
    QueryListPrint docs = QueryListPrint::list(QStringLiteral("收银明细(&Z)"), QStringLiteral("btnPrin2"),
                                               QStringLiteral("POS收银员收银明细"));
    docs.reportName = QStringLiteral("possytj2");
    docs.grid = QStringLiteral("cxGrid2");
    docs.rowSums = {QStringLiteral("pos_yfje"), QStringLiteral("pos_sfje")};
    v.prints = {sums, docs};
    v.printMenuName = QStringLiteral("PopupMenu_Prin");
    v.exports = {{QStringLiteral("收银汇总(&Y)"), QStringLiteral("btnExport1"), QStringLiteral("cxGrid1")},
                 {QStringLiteral("收银明细(&Z)"), QStringLiteral("btnExport2"), QStringLiteral("cxGrid2")}};
    v.exportMenuName = QStringLiteral("PopupMenu_Export");
    s.views = {v};
    s.buttons = {QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin")),
                 QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_Chakan"), [this] { btn_ChakanClick(); }),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export")),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    panel()->build(s);
}

void TF_Posxs_Sytj::formShow()
{
    // The period is set and the combo filled before searching, so the first search already uses
    // both. A failure while filling the combo still lets the search run.
    panel()->setPeriod(tillReportOpeningPeriod());
    guarded([this] { fillCashierCombo(F_DataModule->db(), comAdmin_); });
    panel()->search();
}

void TF_Posxs_Sytj::btn_ChakanClick()
{
    // This previews the document on the detail grid's focused row, the same action as a
    // double-click there.
    printPosRow(panel()->detailGrid(), this);
}

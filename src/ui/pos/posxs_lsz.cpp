/*
 * Builds the POS sales journal dialog as two QueryPanel tabs: one lists sale documents and the
 * other lists sold goods lines. Each tab is described by a QueryPanelSpec based on tillPeriodSpec.
 * The documents tab adds cashier and handler combos whose current choices feed
 * posJournalStatement. The lines tab has its own date, time, key and button names and does not
 * search when a preset is picked. formShow resets both periods, clears the key, closes the lines
 * query, refills the combos and searches documents only. F2 searches whichever tab is current.
 */
#include "ui/pos/posxs_lsz.h"

#include "logic/core/datamodule.h"
#include "logic/pos/pos_reports.h"
#include "ui/blocks/combos.h"
#include "ui/pos/tillprints.h"
#include "ui/pos/tillreports.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

TF_Posxs_Lsz::TF_Posxs_Lsz(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Posxs_Lsz"));
    closeOnHide({QStringLiteral("Q_Poslsz"), QStringLiteral("Q_Poslsz2")});
    setWindowTitle(QStringLiteral("POS销售流水账"));
    auto* root = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("cxTab"));
    auto* page1 = new QWidget(tabs_);
    page1->setObjectName(QStringLiteral("cxTab1"));
    auto* page2 = new QWidget(tabs_);
    page2->setObjectName(QStringLiteral("cxTab2"));
    // The order in which the pages are added fixes the tab indexes: 0 is documents and 1 is lines,
    // which formShow and keyPressEvent rely on.
    buildDocuments(page1);
    buildLines(page2);
    tabs_->addTab(page1, QStringLiteral("单据流水表"));
    tabs_->addTab(page2, QStringLiteral("商品明细表"));
    root->addWidget(tabs_);
    resize(1000, 640);
}

void TF_Posxs_Lsz::buildDocuments(QWidget* page)
{
    using namespace querycols;
    QueryPanelSpec s = tillPeriodSpec();
    s.searchName = QStringLiteral("btnSearch");
    // The two combos are created inside this callback, so comAdmin_ and comUser_ stay null until
    // the panel calls it.
    s.controls = [this](QWidget* parent, QHBoxLayout* row) {
        comAdmin_ = addCashierCombo(parent, row);
        row->addWidget(new QLabel(QStringLiteral("经办人："), parent));
        comUser_ = new QComboBox(parent);
        comUser_->setObjectName(QStringLiteral("comUser"));
        row->addWidget(comUser_);
    };
    QueryViewSpec v;
    v.main.objectName = QStringLiteral("cxGrid1");
    v.main.queryName = QStringLiteral("Q_Poslsz");
    v.main.columns = {text("pos_xsrq", "销售日期", 140), text("gl_djh", "单据号", 130), amount("pos_sfje", "总金额"),
                      amount("pos_xj", "现金"), amount("pos_czk", "储值卡"), amount("pos_yhk", "银行卡"),
                      amount("pos_djq", "兑金券"), amount("pos_mlje", "抹零金额"), amount("pos_yhzkje", "优惠金额"),
                      text("a_name", "收银员"), text("u_name", "经办人")};
    v.main.footer = {FooterCell::captionCount(QStringLiteral("pos_xsrq"), QStringLiteral("记录数：")),
                     amountSum("pos_sfje"), amountSum("pos_xj"), amountSum("pos_czk"), amountSum("pos_yhk"),
                     amountSum("pos_djq"), amountSum("pos_mlje"), amountSum("pos_yhzkje")};
    // Reads both combos at search time: the cashier filter by its shown text and the handler
    // filter by its key.
    v.main.statement = [this](const QueryCriteria& c) {
        return posJournalStatement(c, currentFilterText(comAdmin_), currentFilterKey(comUser_));
    };
    // Double-click and the 查看单据 button share btn_ChaKanClick, so both hand the documents grid to
    // printPosRow.
    v.main.doubleClick = [this] { btn_ChaKanClick(); };
    QueryListPrint print = QueryListPrint::list({}, QStringLiteral("btnPrin"), QStringLiteral("POS单据流水表"));
    print.reportName = QStringLiteral("poslsz");
    // The seven columns given row sums are the same amount columns that carry footer sums.
    print.rowSums = {QStringLiteral("pos_sfje"), QStringLiteral("pos_xj"), QStringLiteral("pos_czk"),
                     QStringLiteral("pos_yhk"), QStringLiteral("pos_djq"), QStringLiteral("pos_mlje"),
                     QStringLiteral("pos_yhzkje")};
    print.countLine = true;
    print.landscape = true;
    v.prints = {print};
    v.exports = {{{}, QStringLiteral("btnExport"), {}}};
    s.views = {v};
    s.buttons = {QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan"), [this] { btn_ChaKanClick(); }),
                 QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin")),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export")),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    auto* lay = new QVBoxLayout(page);
    documents_ = new QueryPanel(page);
    documents_->build(s);
    lay->addWidget(documents_, 1);
    lay->addWidget(new QLabel(QStringLiteral("说明：优惠金额包括抹零金额及商品折扣优惠金额"), page));
}

void TF_Posxs_Lsz::buildLines(QWidget* page)
{
    using namespace querycols;
    QueryPanelSpec s = tillPeriodSpec();
    // A second set of object names gives each widget of this panel a name distinct from its
    // counterpart on the documents tab.
    s.dateNames = {QStringLiteral("tdate3"), QStringLiteral("tdate4")};
    s.timeNames = {QStringLiteral("ttime3"), QStringLiteral("ttime4")};
    s.presetName = QStringLiteral("btnMenu2");
    s.keyLabel = QStringLiteral("请输入单据号/会员编号或姓名查询：");
    s.keyName = QStringLiteral("tkey");
    s.searchName = QStringLiteral("btnSearch2");
    // Picking a date preset on this tab only changes the period; the search waits for the user,
    // who also has to type a key.
    s.searchOnPreset = false;
    s.keyRequiredText = QStringLiteral("请输入单据号/会员编号或姓名！");
    QueryViewSpec v;
    v.main.objectName = QStringLiteral("cxGrid2");
    v.main.queryName = QStringLiteral("Q_Poslsz2");
    v.main.columns = {text("pos_xsrq", "销售时间", 140), text("gl_djh", "单据号", 130), text("hy_bh", "会员编号"),
                      text("hy_name", "会员名称"), text("g_sn", "商品编号"), text("g_name", "商品名称", 180),
                      amount("pos_dj", "单价"), rate("pos_dzl", "打折率"), quantity("pos_sl", "数量"),
                      amount("pos_zje", "总金额"), text("dw_name", "单位"), text("gg_name", "主演主唱", 120),
                      text("color_name", "导演", 100)};
    v.main.footer = {FooterCell::captionCount(QStringLiteral("pos_xsrq"), QStringLiteral("记录数：")),
                     quantitySum("pos_sl"), amountSum("pos_zje")};
    v.main.statement = [](const QueryCriteria& c) { return posJournalLinesStatement(c); };
    QueryListPrint print = QueryListPrint::list({}, QStringLiteral("btnPrin2"), QStringLiteral("POS商品明细表"));
    print.reportName = QStringLiteral("posmxb");
    print.rowSums = {QStringLiteral("pos_sl"), QStringLiteral("pos_zje")};
    print.countLine = true;
    print.landscape = true;
    v.prints = {print};
    v.exports = {{{}, QStringLiteral("btnExport2"), {}}};
    s.views = {v};
    s.buttons = {QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin2")),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export2")),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit2"), [this] { reject(); })};
    auto* lay = new QVBoxLayout(page);
    lines_ = new QueryPanel(page);
    lines_->build(s);
    lay->addWidget(lines_);
}

void TF_Posxs_Lsz::formShow()
{
    documents_->setPeriod(tillReportOpeningPeriod());
    lines_->setPeriod(tillReportOpeningPeriod());
    // Clearing the key and closing Q_Poslsz2 makes the goods tab open empty instead of showing
    // lines from the last showing.
    lines_->setKey({});
    tabs_->setCurrentIndex(0);
    F_DataModule->query(QStringLiteral("Q_Poslsz2")).close();
    guarded([this] {
        fillCashierCombo(F_DataModule->db(), comAdmin_);
        fillCxComboBoxKeyedWhere(F_DataModule->db(), comUser_, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                 QStringLiteral("u_sn"), QStringLiteral("id"),
                                 QStringLiteral("where u_xs<>0 and u_name<>'' and u_name is not null"), {},
                                 QStringLiteral("所有经办人"));
        // count() - 1 selects the last item; on an empty combo it gives -1, which means no
        // selection.
        comUser_->setCurrentIndex(comUser_->count() - 1);
    });
    // Only the documents tab is searched on show; the search runs after guarded whether or not
    // filling the combos succeeded.
    documents_->search();
}

void TF_Posxs_Lsz::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2) {
        (tabs_->currentIndex() == 0 ? documents_ : lines_)->search();
        return;
    }
    TFDialog::keyPressEvent(event);
}

void TF_Posxs_Lsz::btn_ChaKanClick()
{
    // Works from the documents grid only; the lines tab has no button that opens a document.
    printPosRow(documents_->mainGrid(), this);
}

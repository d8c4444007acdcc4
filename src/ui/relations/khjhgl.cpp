/*
 * Runs the customer loan desk: three query tabs built by QueryPanel from specs. They show the loan
 * lines with each line's returns, and the loans summed per customer and per goods, with the lines
 * of the focused row below. Each search turns its tab's criteria into a LoanDeskFilter through
 * filterOf. filterOf adds the state the tabs share: the customer in HandoffCustomer, and the
 * warehouse, handler and settled filters set by the advanced query. One customer picker serves the
 * customer boxes of tabs 1 and 2. Opening the desk, changing tab and the commands reset or narrow
 * that state before searching again.
 */
#include "ui/relations/khjhgl.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/masterdata/partner_store.h"
#include "logic/relations/loan_settlement.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/blocks/querypanel.h"
#include "ui/masterdata/partner.h"
#include "ui/relations/khjhgl_hh.h"
#include "ui/relations/loanprint.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace querycols;

namespace {

// The footer of a line list: the count under its first column, the sums of quantity and value.
QList<FooterCell> lineFooter(const QString& first, const QString& qty, const QString& value)
{
    // The quantity sum gets no display format; the value sum gets the amount format.
    return {FooterCell::captionCount(first, QStringLiteral("记录数：")), FooterCell::sum(qty, QString()),
            FooterCell::sum(value, fmt::Amount)};
}

// The columns of the desk's loan line report "客户借货统计" (landscape).
QueryListPrint linesPrint(const QString& caption, const QString& objectName, const QString& grid)
{
    // grid names the grid whose rows are printed: tab 1 passes an empty name, and tabs 2 and 3
    // pass their detail grids "cxGrid4" and "cxGrid6".
    QueryListPrint p = QueryListPrint::list(
        caption, objectName, QStringLiteral("客户借货统计"),
        {text("kh_name", "客户名称"), text("gl_djh", "单据号"), text("jh_rq", "借出时间"), text("g_sn", "商品编号"),
         text("g_name", "商品名称"), text("gg_name", "规格型号"), amount("kc_cbj", "单价"),
         quantity("jh_sl", "借出数量"), amount("zje", "总金额"), text("u_name", "经办人"), text("a_name", "操作员"),
         text("jh_note", "备注")});
    p.grid = grid;
    p.countLine = true;
    p.summary = {{QStringLiteral("金额合计："), QStringLiteral("zje"), QString()}};
    p.landscape = true;
    p.periodCaption = QStringLiteral("统计日期：");
    return p;
}

// The lines of one customer or goods below tabs 2 and 3.
QList<GridColumn> detailColumns(bool withCustomer)
{
    // withCustomer is set for the goods tab, whose lines mix customers. The customer tab leaves it
    // off, since its lines all belong to one customer, and its lines then lead with the document
    // number.
    QList<GridColumn> c;
    if (withCustomer)
        c << text("kh_name", "客户名称", 140) << text("jh_rq", "借货日期") << text("gl_djh", "单据号", 130);
    else
        c << text("gl_djh", "单据号", 130) << text("jh_rq", "借货日期");
    c << text("g_sn", "商品编号") << text("g_name", "商品名称", 160) << amount("kc_cbj", "单价")
      << quantity("jh_sl", "数量") << amount("zje", "总金额") << text("ck_name", "出货仓库") << text("u_name", "经办人")
      << text("a_name", "操作员") << text("jh_note", "备注");
    return c;
}


// The picker button beside a customer box.
std::function<void(QWidget*, QHBoxLayout*)> customerButton(const QString& objectName)
{
    // The constructor finds this button by its object name, so the names given here must be the
    // ones it looks up, "btnKh1" and "btnKh2".
    return [objectName](QWidget* parent, QHBoxLayout* row) {
        auto* b = new QToolButton(parent);
        b->setObjectName(objectName);
        b->setText(QStringLiteral("…"));
        row->addWidget(b);
    };
}

} // namespace

TF_Khjhgl::TF_Khjhgl(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Khjhgl"));
    setWindowTitle(QStringLiteral("客户借货管理"));
    auto* root = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("cxPageControl1"));
    root->addWidget(tabs_);
    // The panels are appended in the order LinesTab, CustomersTab, GoodsTab, so a tab index also
    // indexes panels_; the handlers below rely on this.
    panels_ << buildLinesTab() << buildCustomersTab() << buildGoodsTab();
    tabs_->addTab(panels_.at(LinesTab), QStringLiteral("借货列表"));
    tabs_->addTab(panels_.at(CustomersTab), QStringLiteral("按客户显示"));
    tabs_->addTab(panels_.at(GoodsTab), QStringLiteral("按商品销售"));

    // The customer picker of tabs 1 and 2.
    PickerPanelSpec k = PickerPanelSpec::customers(QStringLiteral("RzPanel_Kh"));
    k.columns = {text("kh_sn", "编号", 80), text("kh_name", "客户名称", 180), text("kh_lxr", "联系人"),
                 text("kh_tele", "联系电话"), text("kh_address", "联系地址", 180)};
    k.allCaption = QStringLiteral("查询全部客户");
    k.allName = QStringLiteral("chkAll");
    k.allText = AllCustomersText;
    k.modifyCaption = QStringLiteral("修改(F9)");
    k.modifyName = QStringLiteral("btnKhModi");
    k.buttonFilters = false;
    k.size = QSize(640, 260);
    picker_ = new PickerPanel(k, this);
    // The goods tab has no customer box and stays outside the picker.
    for (int tab : {LinesTab, CustomersTab}) {
        QueryPanel* p = panels_.at(tab);
        picker_->attach(p->findChild<QLineEdit*>(tab == LinesTab ? QStringLiteral("tkh1") : QStringLiteral("tkh2")),
                        p->findChild<QToolButton*>(tab == LinesTab ? QStringLiteral("btnKh1")
                                                                   : QStringLiteral("btnKh2")));
    }
    // After the customer is edited, the picker's query is reopened so its list shows the change.
    picker_->setModify([this] {
        const QString code = picker_->value(QStringLiteral("kh_sn")).toString();
        showPartnerModify(PartnerKind::Customer, code);
        runGuarded([this] { picker_->query().reopen(); }, this);
    });
    // A chosen customer is kept in HandoffCustomer, which filterOf reads, and the tab shown is
    // searched. Choosing all customers empties it instead.
    connect(picker_, &PickerPanel::picked, this, [this] {
        HandoffCustomer = picker_->value(QStringLiteral("kh_sn")).toString();
        panels_.at(tabs_->currentIndex())->search();
    });
    connect(picker_, &PickerPanel::allChosen, this, [this] {
        HandoffCustomer.clear();
        panels_.at(tabs_->currentIndex())->search();
    });

    connect(tabs_, &QTabWidget::currentChanged, this, &TF_Khjhgl::tabChanged);
    resize(1000, 640);
}

// ---------------------------------------------------------------------------
// The tabs

QueryPanel* TF_Khjhgl::buildLinesTab()
{
    auto* panel = new QueryPanel(this);
    QueryPanelSpec s;
    s.controls = customerButton(QStringLiteral("btnKh1"));
    s.presetName = QStringLiteral("btnMenu1");
    s.periodLabel = QStringLiteral("查询时间：");
    s.keyLabel = QStringLiteral("客户名称：");
    s.keyName = QStringLiteral("tkh1");
    s.keyHint = QStringLiteral("输入客户编号,名称,拼音简码进行查询");
    s.searchName = QStringLiteral("btnSearch1");

    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("借货列表"), QString(), QStringLiteral("RzPanel_Jhlb"));
    v.main.objectName = QStringLiteral("cxGrid1");
    v.main.queryName = QStringLiteral("Q_Khjhgl");
    v.main.columns = {text("kh_name", "客户名称", 140), text("jh_rq", "借出日期"), text("gl_djh", "单据号", 130),
                      text("g_sn", "商品编号"), text("g_name", "商品名称", 160), text("gg_name", "主演主唱"),
                      amount("kc_cbj", "单价"), quantity("jh_sl", "借出数量"), amount("zje", "总金额"),
                      text("ck_name", "出货仓库"), text("u_name", "经办人"), text("a_name", "操作员"),
                      text("jh_note", "备注")};
    v.main.footer = lineFooter(QStringLiteral("kh_name"), QStringLiteral("jh_sl"), QStringLiteral("zje"));
    v.main.statement = [this](const QueryCriteria& c) {
        // filterOf copies handler_ and warehouse_ before they are cleared. settled_ is not cleared
        // here and keeps applying until clearDeskState.
        const SqlStatement st = loanLinesStatement(filterOf(LinesTab, c));
        // The handler and warehouse filters act on one tab-1 search.
        handler_.clear();
        warehouse_.clear();
        return st;
    };
    // The right-click items call the same commands as the "客户还货" and "借转销售" buttons.
    v.main.menu = {{QStringLiteral("还货(&Y)"), QStringLiteral("btnRHh"), [this] { btnHhClick(); }},
                   {QStringLiteral("销售(&Z)"), QStringLiteral("btnRXs"), [this] { btnXsClick(); }}};
    QueryGridSpec d;
    d.objectName = QStringLiteral("cxGrid2");
    d.queryName = QStringLiteral("Q_Khjhgl_Hh");
    d.caption = QStringLiteral("商品还货明细：");
    d.labelName = QStringLiteral("lHhmx");
    // The detail caption shows the focused line's customer and goods name, two spaces apart.
    d.label = [](const TFGrid& m, int row) {
        return m.value(row, QStringLiteral("kh_name")).toString() + QStringLiteral("  ") +
               m.value(row, QStringLiteral("g_name")).toString();
    };
    d.columns = {text("gl_djh", "单据号", 130), text("jh_rq", "还货日期"), text("g_sn", "商品编号"),
                 text("g_name", "商品名称", 160), text("dw_name", "单位"), amount("jh_dj", "单价"), quantity("sl", "数量"),
                 amount("zje", "总金额"), text("u_name", "经办人"), text("a_name", "操作员"), text("jh_note", "备注")};
    d.footer = lineFooter(QStringLiteral("gl_djh"), QStringLiteral("sl"), QStringLiteral("zje"));
    // The returns shown depend only on the focused line's goods code, not on the period or
    // customer of the search.
    d.detail = [](const QueryCriteria&, const TFGrid& m, int row) {
        return goodsReturnsStatement(m.value(row, QStringLiteral("g_sn")).toString());
    };
    v.detail = d;
    v.prints = {linesPrint(QStringLiteral("打印"), QStringLiteral("btnPrin1"), QString())};
    s.views = {v};
    s.buttons = {QueryButton::custom(QStringLiteral("客户借货"), QStringLiteral("btnJh"), [this] { btnJhClick(); }),
                 QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btnChakan1"),
                                     [this] { btnChakanClick(); }),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btnExit1"), [this] { reject(); }),
                 QueryButton::print(QStringLiteral("打印"), QStringLiteral("btnPrin1")),
                 QueryButton::custom(QStringLiteral("客户还货"), QStringLiteral("btnHh"), [this] { btnHhClick(); }),
                 QueryButton::custom(QStringLiteral("借转销售"), QStringLiteral("btnXs"), [this] { btnXsClick(); }),
                 QueryButton::custom(QStringLiteral("高级查询"), QStringLiteral("btnCx1"), [this] { btnCxClick(); })};
    panel->build(s);
    return panel;
}

QueryPanel* TF_Khjhgl::buildCustomersTab()
{
    auto* panel = new QueryPanel(this);
    QueryPanelSpec s;
    s.controls = customerButton(QStringLiteral("btnKh2"));
    s.periodLabel = QStringLiteral("查询时间：");
    // This tab's period boxes get their own names here; tab 1 leaves dateNames unset.
    s.dateNames = {QStringLiteral("tdate3"), QStringLiteral("tdate4")};
    s.presetName = QStringLiteral("btnMenu2");
    s.keyLabel = QStringLiteral("客户名称：");
    s.keyName = QStringLiteral("tkh2");
    s.keyHint = QStringLiteral("输入客户编号,名称,拼音简码进行查询");
    s.searchName = QStringLiteral("btnSearch2");

    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("按客户显示"), QString(), QStringLiteral("RzPanel_Kh2"));
    v.main.objectName = QStringLiteral("cxGrid3");
    v.main.queryName = QStringLiteral("Q_Khjhgl_Kh");
    v.main.columns = {text("khname", "客户名称", 180), text("khlxr", "联系人"), quantity("jhsl", "借货数量"),
                      amount("jhje", "借货金额"), amount("khlwje", "往来金额")};
    v.main.footer = {FooterCell::captionCount(QStringLiteral("khname"), QStringLiteral("记录数：")),
                     FooterCell::sum(QStringLiteral("jhsl"), QString()),
                     FooterCell::sum(QStringLiteral("jhje"), fmt::Amount),
                     FooterCell::sum(QStringLiteral("khlwje"), fmt::Amount)};
    v.main.statement = [this](const QueryCriteria& c) { return customerTotalsStatement(filterOf(CustomersTab, c)); };
    QueryGridSpec d;
    d.objectName = QStringLiteral("cxGrid4");
    d.queryName = QStringLiteral("Q_Khjhgl_Khmx");
    d.caption = QStringLiteral("客户借货明细：");
    d.labelName = QStringLiteral("lKhmx");
    d.label = [](const TFGrid& m, int row) { return m.value(row, QStringLiteral("khname")).toString(); };
    d.columns = detailColumns(false);
    d.footer = lineFooter(QStringLiteral("gl_djh"), QStringLiteral("jh_sl"), QStringLiteral("zje"));
    // The detail lines are those of the focused row's customer code khsn, a column the grid does
    // not show, within the same filter as the totals.
    d.detail = [this](const QueryCriteria& c, const TFGrid& m, int row) {
        return customerLoanLinesStatement(filterOf(CustomersTab, c), m.value(row, QStringLiteral("khsn")).toString());
    };
    v.detail = d;
    QueryListPrint totals = QueryListPrint::list(
        QStringLiteral("客户借货列表(&Y)"), QStringLiteral("btnPrinKh"), QStringLiteral("借货客户统计"),
        {text("khname", "客户名称", 180), text("khlxr", "联系人"), amount("khlwje", "往来金额"),
         quantity("jhsl", "借出数量"), amount("jhje", "总金额")});
    totals.countLine = true;
    totals.summary = {{QStringLiteral("金额合计："), QStringLiteral("jhje"), QString()}};
    totals.landscape = true;
    totals.whenEmpty = true;
    totals.periodCaption = QStringLiteral("统计日期：");
    // The detail report reuses the loan line layout of tab 1 and prints the detail grid "cxGrid4".
    QueryListPrint lines = linesPrint(QStringLiteral("客户借货明细(&Z)"), QStringLiteral("btnPrinKhmx"),
                                      QStringLiteral("cxGrid4"));
    lines.whenEmpty = true;
    v.prints = {totals, lines};
    v.printMenuName = QStringLiteral("PopupMenu_Prin2");
    s.views = {v};
    s.buttons = {QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btnExit2"), [this] { reject(); }),
                 QueryButton::print(QStringLiteral("打印"), QStringLiteral("btnPrin2")),
                 QueryButton::custom(QStringLiteral("高级查询"), QStringLiteral("btnCx2"), [this] { btnCxClick(); }),
                 QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btnChakan2"),
                                     [this] { btnChakanClick(); })};
    panel->build(s);
    return panel;
}

QueryPanel* TF_Khjhgl::buildGoodsTab()
{
    auto* panel = new QueryPanel(this);
    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("查询时间：");
    s.dateNames = {QStringLiteral("tdate5"), QStringLiteral("tdate6")};
    s.presetName = QStringLiteral("btnMenu3");
    s.keyLabel = QStringLiteral("商品名称或编号：");
    s.keyName = QStringLiteral("tgoods");
    s.keyHint = QStringLiteral("输入商品编号,名称,拼音简码进行查询");
    s.searchName = QStringLiteral("btnSearch3");

    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("按商品销售"), QString(), QStringLiteral("RzPanel_Sp"));
    v.main.objectName = QStringLiteral("cxGrid5");
    v.main.queryName = QStringLiteral("Q_Khjhgl_Sp");
    v.main.columns = {text("gsn", "商品编号"), text("gname", "商品名称", 180), text("dwname", "单位"),
                      text("ggname", "主演主唱"), text("colorname", "导演"), quantity("jhsl", "借货数量")};
    v.main.footer = {FooterCell::captionCount(QStringLiteral("gsn"), QStringLiteral("记录数：")),
                     FooterCell::sum(QStringLiteral("jhsl"), QString())};
    v.main.statement = [this](const QueryCriteria& c) {
        // The goods tab passes its box's forms straight to the statement, because filterOf keeps
        // them out of customerForms for this tab.
        return goodsTotalsStatement(filterOf(GoodsTab, c), c.keyForms);
    };
    QueryGridSpec d;
    d.objectName = QStringLiteral("cxGrid6");
    d.queryName = QStringLiteral("Q_Khjhgl_Spmx");
    d.caption = QStringLiteral("商品借明细：");
    d.labelName = QStringLiteral("lSpmx");
    d.label = [](const TFGrid& m, int row) { return m.value(row, QStringLiteral("gname")).toString(); };
    d.columns = detailColumns(true);
    d.footer = lineFooter(QStringLiteral("kh_name"), QStringLiteral("jh_sl"), QStringLiteral("zje"));
    d.detail = [this](const QueryCriteria& c, const TFGrid& m, int row) {
        // The detail lines are those of the focused row's goods code gsn, within the same filter
        // as the totals.
        return goodsLoanLinesStatement(filterOf(GoodsTab, c), m.value(row, QStringLiteral("gsn")).toString());
    };
    v.detail = d;
    QueryListPrint totals = QueryListPrint::list(
        QStringLiteral("商品借货列表(&Y)"), QStringLiteral("btnPrinSp"), QStringLiteral("借货商品统计"),
        {text("gsn", "商品编号"), text("gname", "商品名称", 180), text("colorname", "颜色"), text("dwname", "单位"),
         text("ggname", "规格序号"), quantity("jhsl", "借货数量")});
    totals.countLine = true;
    totals.summary = {{QStringLiteral("数量合计："), QStringLiteral("jhsl"), QString()}};
    totals.landscape = true;
    totals.whenEmpty = true;
    totals.periodCaption = QStringLiteral("统计日期：");
    QueryListPrint lines = linesPrint(QStringLiteral("商品借货明细(&Z)"), QStringLiteral("btnPrinSpmx"),
                                      QStringLiteral("cxGrid6"));
    lines.whenEmpty = true;
    v.prints = {totals, lines};
    v.printMenuName = QStringLiteral("PopupMenu_Prin3");
    s.views = {v};
    s.buttons = {QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btnExit3"), [this] { reject(); }),
                 QueryButton::print(QStringLiteral("打印"), QStringLiteral("btnPrin3")),
                 QueryButton::custom(QStringLiteral("高级查询"), QStringLiteral("btnCx3"), [this] { btnCxClick(); }),
                 QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btnChakan3"),
                                     [this] { btnChakanClick(); })};
    panel->build(s);
    return panel;
}

LoanDeskFilter TF_Khjhgl::filterOf(int tab, const QueryCriteria& c) const
{
    LoanDeskFilter f;
    f.period = c.period;
    // Example: on tab 1, with no customer picked and a typed name in the box, the box's forms
    // narrow by customer. After a pick, HandoffCustomer carries the code and the box text is not
    // used. On tab 3 the box never narrows by customer.
    f.customerSn = HandoffCustomer;
    // Tab 3's box names goods; the customer boxes narrow by their text unless a customer is
    // chosen or the box reads "全部客户".
    if (tab != GoodsTab && f.customerSn.isEmpty() && c.key != AllCustomersText)
        f.customerForms = c.keyForms;
    // These three come from the advanced query and reach the searches of every tab through this
    // filter until they are cleared.
    f.warehouseSn = warehouse_;
    f.handlerSn = handler_;
    f.showSettled = settled_;
    return f;
}

// ---------------------------------------------------------------------------
// Opening, tabs and keys

void TF_Khjhgl::resetTab(int tab)
{
    // Each reset gives the tab this month's period and an empty box.
    QueryPanel* p = panels_.at(tab);
    p->setPeriod(datePresetRange(DatePreset::ThisMonth));
    p->setKey(QString());
}

void TF_Khjhgl::clearDeskState()
{
    // The chosen customer is the global HandoffCustomer, so clearing the desk clears it too.
    HandoffCustomer.clear();
    handler_.clear();
    warehouse_.clear();
    settled_ = false;
}

void TF_Khjhgl::formShow()
{
    // opening_ keeps tabChanged from acting while the desk moves to tab 1.
    opening_ = true;
    tabs_->setCurrentIndex(LinesTab);
    opening_ = false;
    // Tab 1 is reset and the picker's list opened before the state is cleared, so the first search
    // runs on this month with no customer and no filters.
    resetTab(LinesTab);
    runGuarded([this] { picker_->open(); }, this);
    picker_->hidePanel();
    clearDeskState();
    panels_.at(LinesTab)->search();
}

void TF_Khjhgl::tabChanged(int tab)
{
    // Coming back to tab 1 neither resets nor searches, so it shows its last results. Moving to
    // tab 2 or 3 clears the shared state and searches that tab again for this month.
    if (opening_ || tab == LinesTab)
        return;
    picker_->hidePanel();
    resetTab(tab);
    clearDeskState();
    panels_.at(tab)->search();
}

void TF_Khjhgl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        // F2 repeats the search of the tab shown.
        panels_.at(tabs_->currentIndex())->search();
        return;
    case Qt::Key_Escape:
        // Escape first closes an open picker panel, and closes the desk only when no panel is
        // shown.
        if (picker_->isShown())
            picker_->hidePanel();
        else
            reject();
        return;
    default:
        TFDialog::keyPressEvent(event);
    }
}

void TF_Khjhgl::reject()
{
    // The picker's list and the two queries of tab 1 are closed before the dialog itself.
    picker_->close();
    for (const char* name : {"Q_Khjhgl", "Q_Khjhgl_Hh"})
        F_DataModule->query(QLatin1String(name)).close();
    TFDialog::reject();
}

// ---------------------------------------------------------------------------
// Commands

void TF_Khjhgl::reopenLines()
{
    // Reloads tab 1 and reopens the picker's list after a command that may have changed the loans.
    panels_.at(LinesTab)->reload();
    runGuarded([this] { picker_->open(); }, this);
}

void TF_Khjhgl::btnJhClick()
{
    WindowRegistry::instance().show(QStringLiteral("TF_Khjhgl_Jh"));
    // The loan entry leaves its own customer as the chosen one.
    reopenLines();
}

// Opens the return or sale window named by className for tab 1's focused line. Nothing happens
// with no rows, no focused row or no such window.
void TF_Khjhgl::settleFocusedLine(const QString& className)
{
    TFGrid* g = panels_.at(LinesTab)->mainGrid();
    if (g->rowCount() == 0 || g->currentRow() < 0)
        return;
    auto* w = WindowRegistry::instance().get<LoanSettleWindow>(className);
    if (!w)
        return;
    // The line's customer becomes HandoffCustomer before the line is read, so it stays chosen even
    // when the read fails.
    HandoffCustomer = g->currentValue(QStringLiteral("kh_sn")).toString();
    // The line is loaded by its id column and handed to the window before the window runs modally.
    const qint64 id = g->currentValue(QStringLiteral("id")).toLongLong();
    LoanLine line;
    if (!runGuarded([&] { line = loadLoanLine(F_DataModule->db(), id); }, this))
        return;
    w->setLoanLine(line);
    execModal(w);
}

void TF_Khjhgl::btnHhClick()
{
    if (panels_.at(LinesTab)->mainGrid()->rowCount() == 0)
        return;
    settleFocusedLine(QStringLiteral("TF_Khjhgl_Hh"));
    // Now narrowed to the line's customer.
    panels_.at(LinesTab)->search();
}

void TF_Khjhgl::btnXsClick()
{
    if (panels_.at(LinesTab)->mainGrid()->rowCount() == 0)
        return;
    // After a sale, tab 1 is reloaded and the picker's list reopened, whereas after a return the
    // tab is searched again.
    settleFocusedLine(QStringLiteral("TF_Khjhgl_Xs"));
    reopenLines();
}

void TF_Khjhgl::btnCxClick()
{
    // Without the registered dialog, the command does nothing.
    auto* dlg = WindowRegistry::instance().get<QuerySearchDialog>(QStringLiteral("TF_Khjhgl_Cx"));
    if (!dlg)
        return;
    picker_->hidePanel();
    // HandoffPayKind is emptied first, so only a "1" written during this run of the dialog,
    // through confirmHandoff in cxSpec, counts as a confirmation.
    HandoffPayKind.clear();
    execModal(dlg);
    // The dialog closed the customer list the picker shares.
    runGuarded([this] { picker_->open(); }, this);
    if (HandoffPayKind != QLatin1String("1"))
        return;
    // It is emptied again so the next run starts blank.
    HandoffPayKind.clear();
    // The warehouse, handler and settled flag are read from the dialog's combos and tick box by
    // their object names.
    warehouse_ = dlg->chosenKey(QStringLiteral("comCk"));
    handler_ = dlg->chosenKey(QStringLiteral("comUser"));
    settled_ = dlg->isChecked(QStringLiteral("chkYhh"));
    const int tab = tabs_->currentIndex();
    QueryPanel* p = panels_.at(tab);
    // The goods tab's box names goods, so the dialog's customer text is not put there; the period
    // is taken on every tab.
    if (tab != GoodsTab)
        p->setKey(dlg->partnerText());
    p->setPeriod(dlg->period());
    p->search();
}

void TF_Khjhgl::btnChakanClick()
{
    const int tab = tabs_->currentIndex();
    // Tab 1 lists the loan lines itself, so its main grid is read; tabs 2 and 3 read the document
    // number from the focused line of their detail grids.
    TFGrid* g = tab == LinesTab ? panels_.at(tab)->mainGrid() : panels_.at(tab)->detailGrid();
    if (!g || g->rowCount() == 0 || g->currentRow() < 0)
        return;
    const QString number = g->currentValue(QStringLiteral("gl_djh")).toString();
    std::optional<TFReport> rep;
    // The preview runs only when the read did not fail and produced a report.
    if (runGuarded([&] { rep = savedLoanNotePrint(F_DataModule->db(), number).report(); }, this) && rep)
        rep->preview(this);
}

// ---------------------------------------------------------------------------
// Advanced query

namespace {

QuerySearchSpec cxSpec()
{
    QuerySearchSpec s;
    s.className = QStringLiteral("TF_Khjhgl_Cx");
    s.caption = QStringLiteral("借货高级查询");
    // The dialog confirms by writing into HandoffPayKind, which btnCxClick reads as "1".
    s.confirmHandoff = &HandoffPayKind;
    s.partnerLabel = QStringLiteral("客户名称：");
    s.partnerName = QStringLiteral("tkh");
    s.partnerMaxLength = 32;
    s.pickerName = QStringLiteral("btnKh");
    PickerPanelSpec k = PickerPanelSpec::customers(QStringLiteral("RzPanel_Kh"));
    k.columns = {text("kh_sn", "客户编号", 80), text("kh_name", "客户名称", 220)};
    k.okCaption = QStringLiteral("确定");
    k.exitCaption = QStringLiteral("退出");
    s.partnerPanel = k;
    // The dialog's partner handoff is HandoffCustomer, the same value that filterOf reads as the
    // chosen customer.
    s.partnerHandoff = &HandoffCustomer;
    s.dateLabel = QStringLiteral("开始日期：");
    s.dateTo = QStringLiteral("结束日期：");
    // "comUser" and "chkYhh" are the object names btnCxClick reads back after a confirmation.
    s.combos = {salesmanSearchCombo(QStringLiteral("comUser"), QStringLiteral("经  办  人："),
                                    QStringLiteral("所有员工")),
                warehouseSearchCombo(QStringLiteral("出货仓库："))};
    s.checks = {{QStringLiteral("chkYhh"), QStringLiteral("显示已还货数据")}};
    s.okCaption = QStringLiteral("确定(F5)");
    return s;
}

} // namespace

TF_Khjhgl_Cx::TF_Khjhgl_Cx(QWidget* parent)
    : QuerySearchDialog(cxSpec(), parent)
{
}

void TF_Khjhgl_Cx::formShow()
{
    // The base showing runs first; then its period boxes are set to this month. A box not found by
    // name is left as the base set it.
    QuerySearchDialog::formShow();
    // From the first day of this month; the tick box starts unticked.
    const DateRange range = datePresetRange(DatePreset::ThisMonth);
    if (auto* d = findChild<QDateEdit*>(QStringLiteral("tdate1")))
        d->setDate(range.from);
    if (auto* d = findChild<QDateEdit*>(QStringLiteral("tdate2")))
        d->setDate(range.to);
    if (QCheckBox* c = check(QStringLiteral("chkYhh")))
        c->setChecked(false);
}

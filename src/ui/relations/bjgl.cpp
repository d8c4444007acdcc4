/*
 * A two-tab quotation manager: tab 0 lists our quotations to customers, tab 1 the suppliers'
 * quotations, each built by buildTab from a QueryPanel, a partner picker panel and a grid menu,
 * with its widgets kept in the Side that side(kind) returns. formShow resets and searches the
 * customer tab; the supplier tab resets and searches when the user switches to it. Add, modify,
 * delete, print and hand-over are helpers taking the PartnerKind. A partner pick writes its number
 * to HandoffCustomer or HandoffKey; the customer advanced search passes filters through
 * QuoteGoodsFilter and QuoteEmployeeFilter, which the next customer statement consumes.
 */
#include "ui/relations/bjgl.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/lookups.h"
#include "logic/relations/quotations.h"
#include "ui/blocks/commands.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/blocks/querypanel.h"
#include "ui/blocks/querysearch.h"
#include "ui/blocks/typingfilter.h"
#include "ui/purchasing/cgjh_sele.h"
#include "ui/relations/bjgl_sele.h"
#include "ui/relations/partnerpanel.h"
#include "ui/sales/spxs_sele.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/report.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QColor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

bool isCustomer(PartnerKind kind)
{
    return kind == PartnerKind::Customer;
}

// The text meaning every partner; the search statement treats a partner box holding exactly this
// text as no partner filter.
QString allPartners(PartnerKind kind)
{
    return isCustomer(kind) ? QStringLiteral("全部客户") : QStringLiteral("全部供货商");
}

// Customer rows lead with the customer and our price kb_bj; supplier rows lead with the supplier
// and its price gb_bj. Only the partner and goods name columns get fixed widths, 140 and 160.
QList<GridColumn> listColumns(PartnerKind kind)
{
    using G = GridColumn;
    if (isCustomer(kind))
        return {G::text(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 140),
                G::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
                G::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
                G::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                G::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱")),
                G::text(QStringLiteral("color_name"), QStringLiteral("导演")),
                G::text(QStringLiteral("kb_bjrq"), QStringLiteral("报价日期")),
                G::amount(QStringLiteral("kb_bj"), QStringLiteral("我方报价")),
                G::amount(QStringLiteral("g_jj"), QStringLiteral("预设进价")),
                G::amount(QStringLiteral("g_sj"), QStringLiteral("预设售价")),
                G::text(QStringLiteral("u_name"), QStringLiteral("报价人")),
                G::text(QStringLiteral("kb_note"), QStringLiteral("备注"))};
    return {G::text(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 140),
            G::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
            G::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
            G::text(QStringLiteral("gb_bjrq"), QStringLiteral("报价日期")),
            G::amount(QStringLiteral("gb_bj"), QStringLiteral("供货商报价")),
            G::amount(QStringLiteral("g_jj"), QStringLiteral("预设进价")),
            G::amount(QStringLiteral("g_sj"), QStringLiteral("预设售价")),
            G::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
            G::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱")),
            G::text(QStringLiteral("color_name"), QStringLiteral("导演")),
            G::text(QStringLiteral("gb_note"), QStringLiteral("备注"))};
}

// The price list: title, period, print time; partner, goods, director, performer, unit and
// price per quotation; the count of lines beside "合计"; page numbers at the foot.
QString priceListLayout()
{
    // Each {{name}} is filled from a report variable and {{#rows}}…{{/rows}} repeats once per row
    // map from priceListReport, so the keys there must match these names.
    return QStringLiteral(
        "<html><body>"
        "<p align=\"center\" style=\"font-size:16pt; font-weight:bold;\">{{title}}</p>"
        "<table width=\"100%\"><tr><td>统计日期：{{date1}} 至 {{date2}}</td>"
        "<td align=\"right\">打印日期：{{printTime}}</td></tr></table>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
        "style=\"border-collapse:collapse; border-color:#000000; border-style:solid;\">"
        "<thead><tr><th>业务方</th><th>商品编号</th><th>商品名称</th><th>导演</th><th>主演主唱</th>"
        "<th>单位</th><th>报价</th></tr></thead>"
        "{{#rows}}<tr><td>{{partner}}</td><td>{{g_sn}}</td><td>{{g_name}}</td><td>{{color_name}}</td>"
        "<td>{{gg_name}}</td><td>{{dw_name}}</td><td align=\"right\">{{price}}</td></tr>{{/rows}}"
        "<tr><td>合计</td><td colspan=\"6\">共{{rowCount}}种商品</td></tr>"
        "</table></body></html>");
}

} // namespace

// Tab 0 must stay the customer side and tab 1 the supplier side, since shownKind and the
// tab-change handler go by index.
TF_Bjgl::TF_Bjgl(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Bjgl"));
    setWindowTitle(QStringLiteral("报价管理"));
    auto* root = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("cxPageControl1"));
    tabs_->addTab(buildTab(PartnerKind::Customer), QStringLiteral("我方报价"));
    tabs_->addTab(buildTab(PartnerKind::Supplier), QStringLiteral("供货商报价"));
    root->addWidget(tabs_);
    // filling_ keeps formShow's own tab change from resetting the supplier side; a real switch to
    // tab 1 clears and searches that side every time.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (!filling_ && index == 1)
            enterSupplierTab();
    });
    new KeyPreview(this, [this](QKeyEvent* e) { return handleKey(e); });
    resize(1000, 600);
}

// The suffix n is empty for customers and "2" for suppliers, so buttons are named btn_Dele and
// btn_Dele2, menu items btnRAdd and btnRAdd2.
QWidget* TF_Bjgl::buildTab(PartnerKind kind)
{
    const bool customer = isCustomer(kind);
    const QString n = customer ? QString() : QStringLiteral("2");
    Side& s = side(kind);
    s.panel = new QueryPanel(this);
    s.panel->setObjectName(customer ? QStringLiteral("panelKh") : QStringLiteral("panelGhs"));

    QueryPanelSpec spec;
    spec.periodLabel = QStringLiteral("查询日期：");
    spec.searchName = QStringLiteral("btnSearch") + (customer ? QStringLiteral("1") : QStringLiteral("2"));
    spec.controls = [this, kind, customer](QWidget* parent, QHBoxLayout* bar) {
        Side& s = side(kind);
        bar->addWidget(new QLabel(customer ? QStringLiteral("按客户名称：") : QStringLiteral("按供货商名称："), parent));
        s.partner = new QLineEdit(parent);
        s.partner->setObjectName(customer ? QStringLiteral("tkh") : QStringLiteral("tghs"));
        installTypingFilter(s.partner);
        bar->addWidget(s.partner, 1);
        s.list = makeButton(QStringLiteral("..."), customer ? QStringLiteral("btnSele1") : QStringLiteral("btnSele2"),
                            parent);
        bar->addWidget(s.list);
        bar->addWidget(new QLabel(QStringLiteral("按商品信息："), parent));
        s.goods = new QLineEdit(parent);
        s.goods->setObjectName(customer ? QStringLiteral("tgoods") : QStringLiteral("tgoods2"));
        installTypingFilter(s.goods);
        // Enter in the goods box searches at once; the partner box searches through the picker
        // panel instead.
        connect(s.goods, &QLineEdit::returnPressed, this, [this, kind] { side(kind).panel->search(); });
        bar->addWidget(s.goods, 1);
    };

    QueryViewSpec view = QueryViewSpec::named(QString(), QString(), customer ? QStringLiteral("RzPanel_Kh")
                                                                             : QStringLiteral("RzPanel_Ghs"));
    view.main.objectName = customer ? QStringLiteral("cxGrid1") : QStringLiteral("cxGrid2");
    view.main.queryName = quotationColumns(kind).listQuery;
    view.main.columns = listColumns(kind);
    view.main.footer = {FooterCell::captionCount(customer ? QStringLiteral("kh_name") : QStringLiteral("ghs_name"),
                                                 QStringLiteral("品种合计："))};
    // Only the supplier grid paints its quoted price gb_bj red; the customer grid keeps default
    // colours.
    if (!customer)
        view.main.style = [](const TFGrid&, int, const QString& field, int role) -> QVariant {
            return role == Qt::ForegroundRole && field == QLatin1String("gb_bj") ? QVariant(QColor(Qt::red))
                                                                                  : QVariant();
        };
    // Built on each search from the period and both boxes. Example: "全部客户" in the customer box
    // sends an empty partnerText, as an empty box would.
    view.main.statement = [this, kind, customer](const QueryCriteria& c) {
        const Side& s = side(kind);
        QuotationSearch q;
        q.from = c.period.from.toString(QStringLiteral("yyyy-MM-dd"));
        q.to = c.period.to.toString(QStringLiteral("yyyy-MM-dd"));
        q.goodsText = s.goods->text();
        q.partnerText = s.partner->text().trimmed();
        if (q.partnerText == allPartners(kind))
            q.partnerText.clear();
        // A non-empty goods filter overrides the goods box text; the operator number is passed as
        // is, empty or not.
        if (customer) {
            // The advanced query's filters rule this one search only.
            if (!QuoteGoodsFilter.isEmpty())
                q.goodsText = QuoteGoodsFilter;
            q.userSn = QuoteEmployeeFilter;
            QuoteGoodsFilter.clear();
            QuoteEmployeeFilter.clear();
        }
        return quotationSearchStatement(kind, q);
    };
    spec.views = {view};

    // Wraps a member slot in a panel button whose name gets the tab suffix n; the caller picks the
    // customer or supplier slot.
    const auto button = [&](const char* caption, const QString& name, void (TF_Bjgl::*slot)()) {
        return QueryButton::custom(QString::fromUtf8(caption), name + n, [this, slot] { (this->*slot)(); });
    };
    spec.buttons = {button("删除单据", QStringLiteral("btn_Dele"), customer ? &TF_Bjgl::btn_DeleClick : &TF_Bjgl::btn_Dele2Click),
                    QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit") + n, [this] { reject(); }),
                    button("打印", QStringLiteral("btn_Prin"), customer ? &TF_Bjgl::btn_PrinClick : &TF_Bjgl::btn_Prin2Click),
                    button("导出", QStringLiteral("btn_Export"), &TF_Bjgl::btn_ExportClick),
                    button("增加报价", QStringLiteral("btn_Add"), customer ? &TF_Bjgl::btn_AddClick : &TF_Bjgl::btn_Add2Click),
                    button("修改", QStringLiteral("btn_Modi"), customer ? &TF_Bjgl::btn_ModiClick : &TF_Bjgl::btn_Modi2Click)};
    // Only the customer tab gets 高级查询, as only its statement reads the advanced filters.
    if (customer)
        spec.buttons << button("高级查询", QStringLiteral("btn_ChaKan"), &TF_Bjgl::btn_ChaKanClick);
    s.panel->build(spec);

    // The grid's menu: add is offered on an empty list too.
    auto* menu = new QMenu(this);
    menu->setObjectName(customer ? QStringLiteral("PopupMenu_Kh") : QStringLiteral("PopupMenu_Ghs"));
    // The menu mirrors add, modify and delete, and adds 销售 for customers or 进货 for suppliers,
    // which hands the current quotation to a document.
    const struct {
        const char* caption;
        const char* name;
        void (TF_Bjgl::*slot)();
    } items[] = {{"增加报价(&W)", "btnRAdd", customer ? &TF_Bjgl::btn_AddClick : &TF_Bjgl::btn_Add2Click},
                 {"修改报价(&X)", "btnRModi", customer ? &TF_Bjgl::btn_ModiClick : &TF_Bjgl::btn_Modi2Click},
                 {"删除报价(&Y)", "btnRDele", customer ? &TF_Bjgl::btn_DeleClick : &TF_Bjgl::btn_Dele2Click},
                 {customer ? "销售(&Z)" : "进货(&Z)", customer ? "btnRXs" : "btnRJh",
                  customer ? &TF_Bjgl::btnRXsClick : &TF_Bjgl::btnRJhClick}};
    for (const auto& item : items) {
        QAction* a = menu->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(QString::fromUtf8(item.name) + n);
        connect(a, &QAction::triggered, this, item.slot);
    }
    TFGrid* g = s.panel->mainGrid(0);
    // Modify, delete and hand-over return early on an empty grid, so the menu needs no enabling.
    connect(g, &TFGrid::contextMenuRequested, this, [menu](const QPoint& p) { menu->popup(p); });

    // The partner panel: typing or the list button shows it; a pick or the tick box searches.
    PickerPanelSpec p = partnerContactPanel(kind, customer ? QStringLiteral("RzPanel_Kh1") : QStringLiteral("RzPanel_Ghs1"));
    // The field prefix, so a pick reads kh_sn or ghs_sn from the picker.
    const QString f = customer ? QStringLiteral("kh_") : QStringLiteral("ghs_");
    p.allCaption = customer ? QStringLiteral("查询全部客户") : QStringLiteral("查询全部供货商");
    p.allName = customer ? QStringLiteral("cbAllKh") : QStringLiteral("cbAllGhs");
    p.allText = allPartners(kind);
    s.picker = new PickerPanel(p, this);
    s.picker->attach(s.partner, s.list);
    // A pick stores the partner number before searching; choosing all clears the same handoff.
    connect(s.picker, &PickerPanel::picked, this, [this, kind, f] {
        (isCustomer(kind) ? HandoffCustomer : HandoffKey) = side(kind).picker->value(f + QStringLiteral("sn")).toString();
        side(kind).panel->search();
    });
    connect(s.picker, &PickerPanel::allChosen, this, [this, kind] {
        (isCustomer(kind) ? HandoffCustomer : HandoffKey).clear();
        side(kind).panel->search();
    });
    // The list button reopens the partner list only when its query is inactive; guarded catches a
    // failure.
    connect(s.list, &QPushButton::clicked, this, [this, kind] { guarded([this, kind] { reopenPartners(kind); }); });
    return s.panel;
}

QueryPanel* TF_Bjgl::panel(PartnerKind kind) const
{
    return side(kind).panel;
}

TFGrid* TF_Bjgl::grid(PartnerKind kind) const
{
    return side(kind).panel->mainGrid(0);
}

QLineEdit* TF_Bjgl::partnerBox(PartnerKind kind) const
{
    return side(kind).partner;
}

QLineEdit* TF_Bjgl::goodsBox(PartnerKind kind) const
{
    return side(kind).goods;
}

// Any index other than 1 counts as the customer tab.
PartnerKind TF_Bjgl::shownKind() const
{
    return tabs_->currentIndex() == 1 ? PartnerKind::Supplier : PartnerKind::Customer;
}

// Resets the customer side on every show: tab 0, this month, empty boxes, no partner handoff and
// no advanced filters, then opens the picker and searches.
void TF_Bjgl::formShow()
{
    filling_ = true;
    tabs_->setCurrentIndex(0);
    filling_ = false;
    customer_.panel->setPeriod(datePresetRange(DatePreset::ThisMonth));
    customer_.partner->clear();
    customer_.goods->clear();
    HandoffCustomer.clear();
    QuoteGoodsFilter.clear();
    QuoteEmployeeFilter.clear();
    customer_.picker->open();
    guarded([this] { reopenPartners(PartnerKind::Customer); });
    btnSearch1Click();
}

// The same reset for the supplier side, so a supplier search never survives leaving and
// re-entering its tab.
void TF_Bjgl::enterSupplierTab()
{
    supplier_.panel->setPeriod(datePresetRange(DatePreset::ThisMonth));
    supplier_.partner->clear();
    supplier_.goods->clear();
    HandoffKey.clear();
    supplier_.picker->open();
    guarded([this] { reopenPartners(PartnerKind::Supplier); });
    btnSearch2Click();
}

// Opens the partner list only when the picker's query is not already active.
void TF_Bjgl::reopenPartners(PartnerKind kind)
{
    if (!side(kind).picker->query().isActive())
        isCustomer(kind) ? openCustomers() : openSuppliers();
}

// On hiding, both pickers and the quotation queries Q_Ghsbj2 and Q_Khbj2 close before the base
// class handles the event.
void TF_Bjgl::hideEvent(QHideEvent* event)
{
    customer_.picker->close();
    supplier_.picker->close();
    for (const char* q : {"Q_Ghsbj2", "Q_Khbj2"})
        F_DataModule->query(QString::fromLatin1(q)).close();
    TFDialog::hideEvent(event);
}

void TF_Bjgl::btnSearch1Click()
{
    customer_.panel->search();
}

void TF_Bjgl::btnSearch2Click()
{
    supplier_.panel->search();
}

void TF_Bjgl::reopenList(PartnerKind kind)
{
    // The list runs its last statement again (the advanced filters included).
    side(kind).panel->reload();
}

// The add dialog runs modally and the list reloads whatever the dialog's result.
void TF_Bjgl::addQuotations(PartnerKind kind)
{
    execModal(WindowRegistry::instance().get(isCustomer(kind) ? QStringLiteral("TF_Bjgl_Add")
                                                              : QStringLiteral("TF_Bjgl_Add2")));
    reopenList(kind);
}

void TF_Bjgl::btn_AddClick()
{
    addQuotations(PartnerKind::Customer);
}

void TF_Bjgl::btn_Add2Click()
{
    addQuotations(PartnerKind::Supplier);
}

// The goods go through HandoffGoods and "bjgl" or "bjgl2" through HandoffMode, cleared when the
// dialog closes. The row index is restored after the reload only if still in range: row 7 with 5
// rows left keeps the grid's own current row.
void TF_Bjgl::modifyQuotation(PartnerKind kind)
{
    TFGrid* g = grid(kind);
    if (g->rowCount() == 0)
        return;
    auto* modi = WindowRegistry::instance().get<TF_BjglPrice>(QStringLiteral("TF_Bjgl_Modi"));
    if (!modi)
        return;
    const QuotationColumns& c = quotationColumns(kind);
    HandoffMode = isCustomer(kind) ? QStringLiteral("bjgl") : QStringLiteral("bjgl2");
    HandoffGoods = g->currentValue(QStringLiteral("g_sn")).toString();
    modi->setPriceLabel(isCustomer(kind) ? QStringLiteral("我方报价：") : QStringLiteral("供货商报价："));
    modi->setRow(g->currentValue(QStringLiteral("id")).toLongLong(), Money::fromVariant(g->currentValue(c.price)));
    const int row = g->currentRow();
    execModal(modi);
    HandoffMode.clear();
    reopenList(kind);
    if (row >= 0 && row < g->model()->rowCount())
        g->setCurrentRow(row);
}

void TF_Bjgl::btn_ModiClick()
{
    modifyQuotation(PartnerKind::Customer);
}

void TF_Bjgl::btn_Modi2Click()
{
    modifyQuotation(PartnerKind::Supplier);
}

// Asks first; the row id is read only after confirmation, and the list reloads only if the delete
// raised no error.
void TF_Bjgl::deleteQuotation(PartnerKind kind)
{
    TFGrid* g = grid(kind);
    if (g->rowCount() == 0)
        return;
    if (!askBeforeReplacing(isCustomer(kind) ? QStringLiteral("您确定要删除该客户报价信息吗！")
                                   : QStringLiteral("您确定要删除该供货商报价信息吗！"),
                  this))
        return;
    const qint64 id = g->currentValue(QStringLiteral("id")).toLongLong();
    // The leading :: calls the global deleteQuotation, not this member of the same name.
    if (guarded([&] { ::deleteQuotation(F_DataModule->db(), kind, id); }))
        reopenList(kind);
}

void TF_Bjgl::btn_DeleClick()
{
    deleteQuotation(PartnerKind::Customer);
}

void TF_Bjgl::btn_Dele2Click()
{
    deleteQuotation(PartnerKind::Supplier);
}

// Rows come from what the grid shows, so grid filtering carries into the print, with prices in the
// grid's display text. The title uses the partner box or, when empty, the all-partners text: "甲"
// gives "(甲)报价表".
TFReport TF_Bjgl::priceListReport(PartnerKind kind) const
{
    const Side& s = side(kind);
    const QString partner = s.partner->text().trimmed();
    TFReport rep(F_DataModule->path(QStringLiteral("report")),
                 isCustomer(kind) ? QStringLiteral("bjgl") : QStringLiteral("bjgl2"), priceListLayout());
    rep.setVariable(QStringLiteral("title"),
                    QLatin1Char('(') + (partner.isEmpty() ? allPartners(kind) : partner) + QStringLiteral(")报价表"));
    const DateRange period = s.panel->period();
    rep.setVariable(QStringLiteral("date1"), period.fromText());
    rep.setVariable(QStringLiteral("date2"), period.toText());
    rep.setVariable(QStringLiteral("printTime"), Clock::nowText());
    const QString price = quotationColumns(kind).price;
    const QString partnerField = partnerColumns(kind).name;
    QList<QVariantMap> rows;
    TFGrid* g = grid(kind);
    for (int row : g->shownRows()) {
        rows.append({{QStringLiteral("partner"), g->value(row, partnerField)},
                     {QStringLiteral("g_sn"), g->value(row, QStringLiteral("g_sn"))},
                     {QStringLiteral("g_name"), g->value(row, QStringLiteral("g_name"))},
                     {QStringLiteral("color_name"), g->value(row, QStringLiteral("color_name"))},
                     {QStringLiteral("gg_name"), g->value(row, QStringLiteral("gg_name"))},
                     {QStringLiteral("dw_name"), g->value(row, QStringLiteral("dw_name"))},
                     {QStringLiteral("price"), g->displayText(row, price)}});
    }
    rep.setRows(rows);
    // The count of printed rows, filling "共…种商品".
    rep.setVariable(QStringLiteral("rowCount"), rows.size());
    return rep;
}

void TF_Bjgl::printPriceList(PartnerKind kind)
{
    guarded([&] { priceListReport(kind).preview(this); });
}

void TF_Bjgl::btn_PrinClick()
{
    printPriceList(PartnerKind::Customer);
}

void TF_Bjgl::btn_Prin2Click()
{
    printPriceList(PartnerKind::Supplier);
}

// Exports whichever tab is shown, passing an empty name.
void TF_Bjgl::btn_ExportClick()
{
    panel(shownKind())->exportGrid(QString());
}

// HandoffPayKind is the dialog's confirmHandoff: cleared before, and only "1" afterwards applies
// the customer text, operator and goods filters, then searches.
void TF_Bjgl::btn_ChaKanClick()
{
    auto* dlg = WindowRegistry::instance().get<QuerySearchDialog>(QStringLiteral("TF_Bjgl_Cx"));
    if (!dlg)
        return;
    HandoffPayKind.clear();
    execModal(dlg);
    if (HandoffPayKind != QLatin1String("1"))
        return;
    HandoffPayKind.clear();
    customer_.partner->setText(dlg->partnerText());
    QuoteEmployeeFilter = dlg->chosenKey(QStringLiteral("comUser"));
    QuoteGoodsFilter = dlg->text(QStringLiteral("tGoods"));
    btnSearch1Click();
}

// No period; a customer box whose picker pick goes to HandoffCustomer, an operator combo and a
// goods text.
QuerySearchSpec bjglSearchSpec()
{
    QuerySearchSpec s;
    s.className = QStringLiteral("TF_Bjgl_Cx");
    s.caption = QStringLiteral("我方报价高级查询");
    s.confirmHandoff = &HandoffPayKind;
    s.period = false;
    s.partnerLabel = QStringLiteral("客户名称：");
    s.partnerName = QStringLiteral("tKh");
    s.partnerPanel = PickerPanelSpec::customers(QStringLiteral("RzPanel_Kh"));
    s.partnerPanel->okCaption = QStringLiteral("确定");
    s.partnerPanel->exitCaption = QStringLiteral("退出");
    s.partnerHandoff = &HandoffCustomer;
    s.keepPartnerText = true;
    s.combos = {salesmanSearchCombo(QStringLiteral("comUser"), QStringLiteral("操 作员："), QStringLiteral("所有报价人"))};
    s.texts = {{QStringLiteral("tGoods"), QStringLiteral("商品信息："), QStringLiteral("回车键开始查询")}};
    s.okCaption = QStringLiteral("确定(F5)");
    return s;
}

// The document window comes first; if commandWindow refuses, nothing is handed over. The quoted
// price then goes to that document's line dialog with HandoffMode "bjgl" for both kinds, and the
// document opens modally after.
void TF_Bjgl::handOver(PartnerKind kind)
{
    TFGrid* g = grid(kind);
    if (g->rowCount() == 0)
        return;
    const bool customer = isCustomer(kind);
    // The document's own right first: refused, nothing is written.
    QDialog* document = commandWindow(customer ? Command::Sale : Command::PurchaseReceipt, this);
    if (!document)
        return;
    const Money price = Money::fromVariant(g->currentValue(quotationColumns(kind).price));
    HandoffMode = QStringLiteral("bjgl");
    HandoffGoods = g->currentValue(QStringLiteral("g_sn")).toString();
    if (customer) {
        if (auto* sele = WindowRegistry::instance().get<TF_Spxs_Sele>(QStringLiteral("TF_Spxs_Sele"))) {
            sele->setQuotedPrice(price);
            execModal(sele);
        }
    } else if (auto* sele = WindowRegistry::instance().get<TF_Cgjh_Sele>(QStringLiteral("TF_Cgjh_Sele"))) {
        sele->setQuotedPrice(price);
        execModal(sele);
    }
    // Cleared before the document runs, so the document sees no quotation mode.
    HandoffMode.clear();
    execModal(document);
}

void TF_Bjgl::btnRXsClick()
{
    handOver(PartnerKind::Customer);
}

void TF_Bjgl::btnRJhClick()
{
    handOver(PartnerKind::Supplier);
}

// Same as pressing the tab's list button.
void TF_Bjgl::btnSele1Click()
{
    customer_.list->click();
}

void TF_Bjgl::btnSele2Click()
{
    supplier_.list->click();
}

// Only F2 is consumed, searching the shown tab; every other key passes on.
bool TF_Bjgl::handleKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2) {
        shownKind() == PartnerKind::Customer ? btnSearch1Click() : btnSearch2Click();
        return true;
    }
    return false;
}

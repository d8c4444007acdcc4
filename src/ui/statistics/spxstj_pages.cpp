// The supplier and customer pages of TF_Spxstj.

#include "ui/statistics/spxstj.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/classchooser.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/widgets/chart.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace statscols;

namespace {

// These are the texts the partner boxes hold when every supplier or every customer is meant. The
// statement lambdas compare the box text with them and then pass an empty partner key.
const QString AllSuppliers = QStringLiteral("全部供货商");
const QString AllCustomers = QStringLiteral("全部客户");

// The sales lines of a supplier's goods or of a customer (cxGrid22, cxGrid32).
QList<GridColumn> salesLineColumns()
{
    // Fifteen columns shared by the supplier lines cxGrid22 and the customer lines cxGrid32, so a
    // change here alters both grids.
    return {text("gl_djh", "单据号"),   text("gl_kdrq", "销售日期"), text("g_sn", "商品编号"),
            text("g_name", "商品名称"), money("gl_dj", "单价"),      quantity("gl_sl", "数量"),
            money("gl_zje", "总金额"),  money("gl_lr", "利润"),      rate("lrl", "毛利率(%)"),
            text("dw_name", "单位"),    text("gg_name", "主演主唱"), text("color_name", "导演"),
            text("ck_name", "仓库"),    text("u_name", "经办人"),    text("ghs_name", "客户名称")};
}

QList<FooterCell> salesLineFooter()
{
    // Only cxGrid22 uses this footer. customerLinesSpec builds its own footer without the count on
    // gl_kdrq.
    return {captionCount("gl_djh", "记录数："), count("gl_kdrq"), quantitySum("gl_sl"), sum("gl_zje"), sum("gl_lr")};
}

// A partner picker panel of the page: code, name, contact, telephone and address, the tick
// box meaning every partner; filtered on name or short code.
PickerPanelSpec partnerPicker(bool suppliers)
{
    // The prefix builds every field name of the panel: suppliers give ghs_sn, ghs_name, ghs_lxr
    // and so on, and customers give kh_sn, kh_name, kh_lxr. ghs_sn and kh_sn are the keys the
    // statements read back from the picker.
    const QString p = suppliers ? QStringLiteral("ghs") : QStringLiteral("kh");
    PickerPanelSpec s = suppliers ? PickerPanelSpec::suppliers(QStringLiteral("RzPanel_Ghs"))
                                  : PickerPanelSpec::customers(QStringLiteral("RzPanel_Kh"));
    s.columns = {GridColumn::text(p + QStringLiteral("_sn"), QStringLiteral("编号"), 80),
                 GridColumn::text(p + QStringLiteral("_name"), suppliers ? QStringLiteral("供货商名称")
                                                                         : QStringLiteral("客户名称"), 200),
                 GridColumn::text(p + QStringLiteral("_lxr"), QStringLiteral("联系人")),
                 GridColumn::text(p + QStringLiteral("_tele"), QStringLiteral("联系电话")),
                 GridColumn::text(p + QStringLiteral("_address"), QStringLiteral("联系地址"), 200)};
    s.filterFields = {p + QStringLiteral("_name"), p + QStringLiteral("_jm")};
    s.allCaption = suppliers ? QStringLiteral("查询全部供货商") : QStringLiteral("查询全部客户");
    s.allName = suppliers ? QStringLiteral("chkAllGhs") : QStringLiteral("chkAllKh");
    // allText is the same constant the statement lambdas test the box text against, and that test
    // is what turns the all-partners choice into an empty partner key.
    s.allText = suppliers ? AllSuppliers : AllCustomers;
    s.size = QSize(640, 260);
    return s;
}

// The chosen customer's lines and goods summary beside the customer page's panel.
QueryGridSpec customerLinesSpec()
{
    // Built afresh on each call. buildCustomerPage uses it to make cxGrid32, and setSubList passes
    // it again when reopening that grid, so both stay in step through this one function.
    QueryGridSpec g;
    g.objectName = QStringLiteral("cxGrid32");
    g.queryName = QStringLiteral("Q_Sptj7");
    g.columns = salesLineColumns();
    g.footer = {captionCount("gl_djh", "记录数："), quantitySum("gl_sl"), sum("gl_zje"), sum("gl_lr")};
    return g;
}

QueryGridSpec customerGoodsSpec()
{
    QueryGridSpec g;
    g.objectName = QStringLiteral("cxGrid33");
    g.queryName = QStringLiteral("Q_Sptj8");
    g.columns = {text("g_sn", "商品编号"),     text("gname", "商品名称"), text("ghsname", "供货商名称"),
                 quantity("xssl", "销售数量"), money("xsje", "销售金额"), money("xslr", "销售利润"),
                 rate("lrl", "毛利率(%)")};
    g.footer = {caption("g_sn", "品种合计："), count("gname"), quantitySum("xssl"), sum("xsje"), sum("xslr")};
    return g;
}

QueryListPrint partnerPrint(const QString& title, const QList<GridColumn>& columns, const QList<QueryPrintSum>& sums)
{
    // Prints in landscape even when the list is empty, with the period after 统计日期： and a count
    // line in which %1 is the record count; for example, 12 rows print 共12条记录. The sums become the
    // total lines underneath.
    QueryListPrint p = QueryListPrint::list(QString(), QString(), title, columns);
    p.landscape = true;
    p.whenEmpty = true;
    p.periodCaption = QStringLiteral("统计日期：");
    p.countLine = true;
    p.countFormat = QStringLiteral("共%1条记录");
    p.summary = sums;
    return p;
}

} // namespace

// ---------------------------------------------------------------------------
// The supplier page

QueryPanel* TF_Spxstj::buildSupplierPage(QWidget* frame)
{
    // The box and its button are created before the spec so they can be placed among the bar
    // controls. Their object names, tooltip and signals are set only after build.
    tghs_ = new QLineEdit(this);
    auto* btnGhs = makeButton(QStringLiteral("..."), QStringLiteral("btnGhs"), this);
    btnGhs->setFixedWidth(28);
    // Adds this page's class box to the shared chooser. Both the main statement and the detail
    // statement read the chosen class through classCode(tsplb2_).
    tsplb2_ = classes_->addBox(QStringLiteral("tsplb2"), this);

    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("查询日期：");
    s.dateNames = {QStringLiteral("tdate21"), QStringLiteral("tdate22")};
    s.controls = barControls({new QLabel(QStringLiteral("供货商名称："), this), tghs_, btnGhs,
                    new QLabel(QStringLiteral("商品类别："), this), tsplb2_});
    s.searchButton = true;
    s.searchName = QStringLiteral("btnSearch2");
    s.note = QStringLiteral("说明：若某商品从多个供货商处进货，统计时，最后一次采购的供货商，将作为该商品的供货商。");

    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("按供货商统计"), QString(), QStringLiteral("RzPanel_Ghstj"));
    v.main.objectName = QStringLiteral("cxGrid21");
    v.main.queryName = QStringLiteral("Q_Sptj5");
    v.main.columns = {text("ghs_name", "供货商名称", 160), quantity("jhsl", "进货数量"), money("jhje", "进货金额"),
                      quantity("xssl", "销售数量"),        money("xsje", "销售金额"),   rate("xswcl", "销售完成率(%)"),
                      money("xslr", "销售利润"),           rate("lrl", "毛利率(%)")};
    v.main.footer = {captionCount("ghs_name", "供货商数："), quantitySum("jhsl"), sum("jhje"), quantitySum("xssl"),
                     sum("xsje"), sum("xslr")};
    // Runs at each search and, as a side effect, rewrites the global HandoffKey before building
    // the statement. For example, if the box shows 全部供货商 or the picker grid has no rows,
    // HandoffKey is empty and supplierSalesStatistic gets no supplier key; otherwise it takes the
    // ghs_sn the picker returns.
    v.main.statement = [this](const QueryCriteria& c) {
        // The supplier picked in the panel, unless the box means every supplier.
        HandoffKey = tghs_->text() == AllSuppliers || ghsPicker_->grid()->rowCount() == 0
                         ? QString()
                         : ghsPicker_->value(QStringLiteral("ghs_sn")).toString();
        // zone_ and type_ come from the advanced query dialog. They are empty after
        // enterSupplierPage, so a freshly entered page applies neither.
        return supplierSalesStatistic({c.period, classes_->classCode(tsplb2_), HandoffKey, zone_, type_});
    };
    v.main.menu = {{QStringLiteral("导出Excel(&E)"), QStringLiteral("btnPopExport2"),
                    [this] { panel(SupplierPage)->exportGrid(QStringLiteral("cxGrid21")); }}};
    v.main.menuName = QStringLiteral("PopupMenu21");
    QueryGridSpec lines;
    lines.objectName = QStringLiteral("cxGrid22");
    lines.queryName = QStringLiteral("Q_Sptj6");
    lines.columns = salesLineColumns();
    lines.footer = salesLineFooter();
    lines.caption = QStringLiteral("供货商商品销售明细：");
    lines.labelName = QStringLiteral("ghsname");
    lines.label = rowLabel({QStringLiteral("ghs_name")});
    // Fills cxGrid22 for the given row of the main grid, using the same period and class box as
    // the main search and the supplier key from that row's ghs_sn. A negative row passes an empty
    // key.
    lines.detail = [this](const QueryCriteria& c, const TFGrid& m, int row) {
        return supplierSalesLines(c.period, classes_->classCode(tsplb2_),
                                  row < 0 ? QString() : m.value(row, QStringLiteral("ghs_sn")).toString());
    };
    // The supplier lines' double click: the analysis of that line's goods.
    lines.doubleClick = [this] { btnFxClick(); };
    v.detail = lines;
    // The report repeats the main grid's figures under purchase captions and ends with three total
    // lines, for jhje, xsje and xslr.
    v.prints = {partnerPrint(QStringLiteral("供货商商品销售利润统计报表"),
                             {text("ghs_name", "供货商名称"), quantity("jhsl", "采购数量"), money("jhje", "采购金额"),
                              quantity("xssl", "销售数量"), money("xsje", "销售金额"), money("xslr", "销售利润"),
                              rate("xswcl", "销售完成比率(%)"), rate("lrl", "毛利率(%)")},
                             {{QStringLiteral("总采购额："), QStringLiteral("jhje"), QString()},
                              {QStringLiteral("总销售额："), QStringLiteral("xsje"), QString()},
                              {QStringLiteral("总销售利润："), QStringLiteral("xslr"), QString()}})};
    v.exports = {{QString(), QString(), QStringLiteral("cxGrid21")}};
    s.views = {v};
    s.buttons = {QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan2"), [this] { prinDj(); }),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit2"), [this] { reject(); }),
                 QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin2")),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export2")),
                 QueryButton::custom(QStringLiteral("高级查询"), QStringLiteral("btnGjcx"), [this] { btnGjcxClick(); })};
    // The panel is appended to the frame's existing layout, so the frame must already have one.
    auto* p = new QueryPanel(frame);
    p->build(s);
    frame->layout()->addWidget(p);
    tghs_->setObjectName(QStringLiteral("tghs"));
    tghs_->setToolTip(QStringLiteral("回车键开始查询"));
    // Pressing Enter in the supplier box reruns the search, and the statement lambda then reads
    // the box text.
    connect(tghs_, &QLineEdit::returnPressed, this, &TF_Spxstj::btnSearch2Click);

    ghsPicker_ = new PickerPanel(partnerPicker(true), this);
    ghsPicker_->attach(tghs_, btnGhs);
    // A pick, or the all-suppliers choice, reruns the search at once, so the new choice in the box
    // and the picker takes effect without pressing 查询.
    connect(ghsPicker_, &PickerPanel::picked, this, &TF_Spxstj::btnSearch2Click);
    connect(ghsPicker_, &PickerPanel::allChosen, this, &TF_Spxstj::btnSearch2Click);
    return p;
}

void TF_Spxstj::enterSupplierPage()
{
    // Entering the page starts over: the handed-off key and the advanced criteria are cleared, the
    // period goes to month-to-date, and the boxes go to every class and every supplier. The box
    // text is set before the search on the last line, so the statement sees 全部供货商 and covers every
    // supplier.
    HandoffKey.clear();
    zone_.clear();
    type_.clear();
    QueryPanel* p = panel(SupplierPage);
    p->setPeriod(monthToDate());
    tsplb2_->setText(QStringLiteral("所有类别"));
    tghs_->setText(AllSuppliers);
    ghsPicker_->hidePanel();
    guarded([this] { ghsPicker_->open(); });
    btnSearch2Click();
}

void TF_Spxstj::btnSearch2Click()
{
    panel(SupplierPage)->search();
}

void TF_Spxstj::btnGjcxClick()
{
    // The dialog is fetched from the window registry by name. When none is returned, zone_ and
    // type_ keep their values and no search runs.
    auto* dlg = WindowRegistry::instance().get<ZoneTypeDialog>(QStringLiteral("TF_Spxstj_Ghs"));
    if (!dlg)
        return;
    execModal(dlg);
    // Applied however the dialog was closed.
    zone_ = dlg->zone();
    type_ = dlg->type();
    btnSearch2Click();
}

// ---------------------------------------------------------------------------
// The customer page

QueryPanel* TF_Spxstj::buildCustomerPage(QWidget* frame)
{
    tkh_ = new QLineEdit(this);
    auto* btnKh = makeButton(QStringLiteral("..."), QStringLiteral("btnKh"), this);
    btnKh->setFixedWidth(28);
    tsplb3_ = classes_->addBox(QStringLiteral("tsplb3"), this);

    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("查询日期：");
    s.dateNames = {QStringLiteral("tdate31"), QStringLiteral("tdate32")};
    s.controls = barControls({new QLabel(QStringLiteral("客户名称："), this), tkh_, btnKh,
                    new QLabel(QStringLiteral("商品类别："), this), tsplb3_});
    s.searchButton = true;
    s.searchName = QStringLiteral("btnSearch3");

    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("按客户统计"), QString(), QStringLiteral("RzPanel_Khtj"));
    v.main.objectName = QStringLiteral("cxGrid31");
    v.main.queryName = QStringLiteral("Q_Sptj4");
    v.main.columns = {text("khname", "客户名称", 180), quantity("xssl", "销售数量"), money("xsje", "销售金额"),
                      money("xslr", "销售利润"), rate("lrl", "毛利率(%)")};
    v.main.footer = {captionCount("khname", "客户数："), quantitySum("xssl"), sum("xsje"), sum("xslr")};
    // customerSearching_ stays true from here until QueryPanel::searched, so the row changes
    // caused by reloading cxGrid31 do not each refill the lower list; the searched handler then
    // clears the flag and calls setSubList once. HandoffCustomer is chosen the same way as
    // HandoffKey on the supplier page.
    v.main.statement = [this](const QueryCriteria& c) {
        customerSearching_ = true;
        HandoffCustomer = tkh_->text() == AllCustomers || khPicker_->grid()->rowCount() == 0
                              ? QString()
                              : khPicker_->value(QStringLiteral("kh_sn")).toString();
        return customerSalesStatistic({c.period, classes_->classCode(tsplb3_), HandoffCustomer, zone_, type_});
    };
    v.main.menu = {{QStringLiteral("导出Excel(&E)"), QStringLiteral("btnPopExport3"),
                    [this] { panel(CustomerPage)->exportGrid(QStringLiteral("cxGrid31")); }}};
    v.main.menuName = QStringLiteral("PopupMenu31");
    v.prints = {partnerPrint(QStringLiteral("客户销售利润统计报表"),
                             {text("khname", "客户名称"), quantity("xssl", "销售数量"), money("xsje", "销售金额"),
                              money("xslr", "销售利润"), rate("lrl", "毛利率(%)")},
                             {{QStringLiteral("总销售额："), QStringLiteral("xsje"), QString()},
                              {QStringLiteral("总销售利润："), QStringLiteral("xslr"), QString()}})};
    v.exports = {{QString(), QString(), QStringLiteral("cxGrid31")}};
    s.views = {v};
    s.buttons = {QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan3"), [this] { prinDj(); }),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit3"), [this] { reject(); }),
                 QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin3")),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export3")),
                 QueryButton::custom(QStringLiteral("单品分析"), QStringLiteral("btnFx3"), [this] { btnFxClick(); }),
                 QueryButton::custom(QStringLiteral("高级查询"), QStringLiteral("btnGjcx3"), [this] { btnGjcx3Click(); })};

    QWidget* page = frame;
    // The cast is unchecked, so the frame must already hold a QVBoxLayout. The panel gets stretch
    // 3 and the lower stack stretch 2, which is about three fifths and two fifths of the height.
    auto* lay = static_cast<QVBoxLayout*>(frame->layout());
    auto* p = new QueryPanel(page);
    p->build(s);
    lay->addWidget(p, 3);

    // The chosen customer's lines, goods summary or pie chart.
    auto* heading = new QHBoxLayout;
    heading->addWidget(new QLabel(QStringLiteral("客户销售商品："), page));
    khxssp_ = new QLabel(page);
    khxssp_->setObjectName(QStringLiteral("khxssp"));
    heading->addWidget(khxssp_);
    heading->addStretch();
    lowerChoice_ = new QButtonGroup(page);
    const QList<QPair<QString, QString>> radios{{QStringLiteral("明细表"), QStringLiteral("rMxb")},
                                                {QStringLiteral("汇总表"), QStringLiteral("rHzb")},
                                                {QStringLiteral("图表"), QStringLiteral("rTjt")}};
    // Button ids 0, 1 and 2 equal LowerLines, LowerGoods and LowerChart, and only the first, 明细表,
    // starts checked.
    for (int i = 0; i < radios.size(); ++i) {
        auto* r = new QRadioButton(radios.at(i).first, page);
        r->setObjectName(radios.at(i).second);
        r->setChecked(i == 0);
        lowerChoice_->addButton(r, i);
        heading->addWidget(r);
    }
    lay->addLayout(heading);
    lower_ = new QStackedWidget(page);
    // Both side grids are made by the panel but placed in lower_. The order in which they are
    // added below must match the Lower values, because the radio id is used directly as the stack
    // index.
    cxGrid32_ = p->makeSideGrid(customerLinesSpec(), lower_);
    // A double click on a customer line calls btnFxClick, just like the 单品分析 button.
    connect(cxGrid32_, &TFGrid::rowDoubleClicked, this, [this] { btnFxClick(); });
    cxGrid33_ = p->makeSideGrid(customerGoodsSpec(), lower_);
    ChartPageSpec cs;
    cs.chartName = QStringLiteral("DBChart61");
    cs.measureLabel = QStringLiteral("显示内容：");
    cs.measureName = QStringLiteral("comNr");
    cs.measures = salesMeasures();
    khChart_ = new ChartPage(cs, lower_);
    khChart_->chart()->setKind(ChartKind::Pie);
    khChart_->chart()->setPieMarks(PieMarks::Percent);
    khChart_->chart()->setLegendShown(true);
    lower_->addWidget(cxGrid32_);
    lower_->addWidget(cxGrid33_);
    lower_->addWidget(khChart_);
    lay->addWidget(lower_, 2);
    // The button is found by the object name given in its QueryButton spec, so renaming one needs
    // the other to change too. It is enabled only when analysisOffered returns true.
    btnFx3_ = p->findChild<QPushButton*>(QStringLiteral("btnFx3"));
    btnFx3_->setEnabled(analysisOffered());

    tkh_->setObjectName(QStringLiteral("tkh"));
    tkh_->setToolTip(QStringLiteral("回车键开始查询"));
    connect(tkh_, &QLineEdit::returnPressed, this, &TF_Spxstj::btnSearch3Click);
    khPicker_ = new PickerPanel(partnerPicker(false), this);
    khPicker_->attach(tkh_, btnKh);
    connect(khPicker_, &PickerPanel::picked, this, &TF_Spxstj::btnSearch3Click);
    connect(khPicker_, &PickerPanel::allChosen, this, &TF_Spxstj::btnSearch3Click);

    // A radio click shows the matching stack page and refills it for the current customer row.
    connect(lowerChoice_, &QButtonGroup::idClicked, this, [this](int id) {
        lower_->setCurrentIndex(id);
        setSubList();
    });
    connect(p, &QueryPanel::searched, this, [this] {
        customerSearching_ = false;
        setSubList();
    });
    // Row changes made by the user refill the lower list at once; those that happen during a
    // search wait for the searched signal.
    connect(p->mainGrid(), &TFGrid::currentRowChanged, this, [this] {
        if (!customerSearching_)
            setSubList();
    });
    connect(khChart_, &ChartPage::choiceChanged, this, &TF_Spxstj::setKhChartValue);
    return p;
}

void TF_Spxstj::enterCustomerPage()
{
    HandoffCustomer.clear();
    zone_.clear();
    type_.clear();
    // setChecked does not emit idClicked, so the stack is switched explicitly on the next line.
    lowerChoice_->button(LowerLines)->setChecked(true);
    lower_->setCurrentIndex(LowerLines);
    QueryPanel* p = panel(CustomerPage);
    p->setPeriod(monthToDate());
    tsplb3_->setText(QStringLiteral("所有类别"));
    tkh_->setText(AllCustomers);
    khPicker_->hidePanel();
    guarded([this] { khPicker_->open(); });
    btnSearch3Click();
}

void TF_Spxstj::btnSearch3Click()
{
    panel(CustomerPage)->search();
}

void TF_Spxstj::btnGjcx3Click()
{
    auto* dlg = WindowRegistry::instance().get<ZoneTypeDialog>(QStringLiteral("TF_Spxstj_Kh"));
    if (!dlg)
        return;
    execModal(dlg);
    zone_ = dlg->zone();
    type_ = dlg->type();
    btnSearch3Click();
}

void TF_Spxstj::setSubList()
{
    QueryPanel* p = panel(CustomerPage);
    TFGrid* customers = p->mainGrid();
    // With no customers the row is -1, which gives an empty label and an empty customer key to the
    // lower statements. Otherwise the key is read from the row's ghs_sn field.
    const int row = customers->rowCount() > 0 ? customers->currentRow() : -1;
    khxssp_->setText(row < 0 ? QString() : customers->value(row, QStringLiteral("khname")).toString());
    const QString customer = row < 0 ? QString() : customers->value(row, QStringLiteral("ghs_sn")).toString();
    const DateRange period = p->period();
    const QString cls = classes_->classCode(tsplb3_);
    const int mode = lowerChoice_->checkedId();
    // Chart mode takes the else branch: cxGrid33 is refilled with the goods summary even while
    // hidden, because setKhChartValue builds the pie from it. For example, mode 2 reopens cxGrid33
    // for the row's customer and then redraws the chart, while mode 0 refills only cxGrid32.
    guarded([&] {
        if (mode == LowerLines)
            p->openSideGrid(cxGrid32_, customerLinesSpec(), customerSalesLines(period, cls, customer));
        else
            p->openSideGrid(cxGrid33_, customerGoodsSpec(), customerSalesGoods(period, cls, customer));
    });
    if (mode == LowerChart)
        setKhChartValue();
}

void TF_Spxstj::setKhChartValue()
{
    TFChart* c = khChart_->chart();
    c->setLegendShown(true);
    c->setAxisTitle(khChart_->measureCaption());
    c->setKindAndMeasure(ChartKind::Pie, khChart_->measureField());
    // Each slice is one cxGrid33 row, labelled by gname, with measureField choosing which of xsje,
    // xssl and xslr gives its value. The pie therefore matches the chosen customer only after
    // setSubList has refilled cxGrid33.
    c->fillFromGrid(*cxGrid33_, QStringLiteral("gname"),
                    {QStringLiteral("xsje"), QStringLiteral("xssl"), QStringLiteral("xslr")});
}

/*
 * Keeps the purchase and return reference lists: goods with a suggested quantity, which do not
 * change real stock. TF_Kccx_Jth shows one tab per flag, each on its own shared query. TF_Kccx_Add
 * searches goods by condition, by name or by supplier into "Q_Ckjth2" and passes the picked goods
 * to addJth. TF_Kccx_Sele asks for the quantity of a new or existing entry. The windows pass their
 * context through the globals HandoffCaller ("jh", "jadd", "tadd", "jmodi", "tmodi") and
 * HandoffGoods. TF_Kccx_Jth sets them, shows the other window by name and then rereads its list,
 * so registerReferenceWindows must run before any show by name.
 */
#include "ui/stock/kccx_jth.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/textservice.h"
#include "logic/stock/reorder_refs.h"
#include "ui/blocks/classchooser.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/blocks/datepresetmenu.h"
#include "ui/blocks/typingfilter.h"
#include "ui/stock/reorderlists.h"
#include "ui/stock/stockpage.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/report.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/xlsxexport.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Only "tadd" and "tmodi" mean the return list. "jadd", "jmodi" and any other value count as
// purchases.
bool isReturnCaller(const QString& caller)
{
    return caller == QLatin1String("tadd") || caller == QLatin1String("tmodi");
}

} // namespace

// ---------------------------------------------------------------------------

TF_Kccx_Jth::TF_Kccx_Jth(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Kccx_Jth"));
    setWindowTitle(QStringLiteral("进/退货参考(此功能为您整理打印出一份进退货的商品列表，以便您参考)"));
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("cxPageControl1"));

    // Builds one tab. `n` numbers the object names, `qtyCaption` heads the quantity column and
    // `flag` picks the shared query behind the grid.
    const auto page = [this](int n, const QString& qtyCaption, const QString& flag) {
        using namespace querycols;
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("cxTab%1").arg(n));
        TFGrid* grid = makeGoodsGrid(
            w, QStringLiteral("cxGrid%1").arg(n),
            {text("g_sn", "商品编号", 90), text("g_name", "商品名称", 180), text("dw_name", "单位"),
             text("gg_name", "主演主唱"), text("color_name", "导演"), text("ghs_name", "供货商", 140),
             GridColumn::number(QStringLiteral("jt_sl"), qtyCaption), quantity("g_kc", "当前库存数量"),
             text("jt_rq", "添加日期")},
            {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("商品总数：")),
             FooterCell::count(QStringLiteral("g_name")), FooterCell::sum(QStringLiteral("jt_sl"), QString()),
             FooterCell::sum(QStringLiteral("g_kc"), QString())},
            &list(flag));
        // Double-clicking a row edits its quantity, the same as "修改数量".
        connect(grid, &TFGrid::rowDoubleClicked, this, [this] { modifyQuantity(); });
        const QString suffix = QString::number(n);
        auto* buttons = new QHBoxLayout;
        // The first group holds the five list commands. Exit sits alone in the second group.
        addCommandRow(buttons, w,
                      {{QStringLiteral("修改数量"), QStringLiteral("btnModi") + suffix, [this] { modifyQuantity(); }},
                       {QStringLiteral("删除商品"), QStringLiteral("btnDel") + suffix, [this] { deleteGoods(); }},
                       {QStringLiteral("查询添加"), QStringLiteral("btnAdd") + suffix, [this] { searchAdd(); }},
                       {QStringLiteral("打印"), QStringLiteral("btnPrint") + suffix, [this] { printList(); }},
                       {QStringLiteral("导出"), QStringLiteral("btnExport") + suffix, [this] { exportList(); }}},
                      {{QStringLiteral("退出"), QStringLiteral("btnExit") + suffix, [this] { reject(); }}});
        auto* lay = new QVBoxLayout(w);
        lay->addLayout(buttons);
        lay->addWidget(grid, 1);
        return std::make_pair(w, grid);
    };
    auto [p1, g1] = page(1, QStringLiteral("参考进货数量"), PurchaseRefFlag);
    auto [p2, g2] = page(2, QStringLiteral("参考退货数量"), ReturnRefFlag);
    cxGrid1 = g1;
    cxGrid2 = g2;
    tabs->addTab(p1, QStringLiteral("进货参考"));
    tabs->addTab(p2, QStringLiteral("退货参考"));
    // Switching tabs rereads the list of the tab just opened.
    connect(tabs, &QTabWidget::currentChanged, this, [this] { readList(); });
    auto* root = new QVBoxLayout(this);
    root->addWidget(tabs);
    resize(980, 560);
}

SharedQuery& TF_Kccx_Jth::list(const QString& flag) const
{
    const SqlStatement s = referenceListStatement(flag);
    // The purchase flag uses "Q_Ckjth"; any other flag uses "Q_Ckjth1". Each comes with its own
    // flag's statement.
    return F_DataModule->query(flag == PurchaseRefFlag ? QStringLiteral("Q_Ckjth") : QStringLiteral("Q_Ckjth1"), s.sql);
}

QString TF_Kccx_Jth::activeFlag() const
{
    // Tab index 1 means returns. Any other index, including 0, means purchases.
    return tabs->currentIndex() == 1 ? ReturnRefFlag : PurchaseRefFlag;
}

TFGrid* TF_Kccx_Jth::activeGrid() const
{
    return tabs->currentIndex() == 1 ? cxGrid2 : cxGrid1;
}

void TF_Kccx_Jth::formShow()
{
    // Only HandoffCaller "jh" opens the purchase tab. Every other value opens the return tab.
    const int page = HandoffCaller == QLatin1String("jh") ? 0 : 1;
    {
        // The blocker keeps currentChanged from calling readList, so the window reads its list
        // only once on show.
        const QSignalBlocker block(tabs);
        tabs->setCurrentIndex(page);
    }
    readList();
}

void TF_Kccx_Jth::readList()
{
    const QString flag = activeFlag();
    const SqlStatement s = referenceListStatement(flag);
    guarded([&] { list(flag).openQuery(s.sql, s.params); });
}

void TF_Kccx_Jth::modifyQuantity()
{
    TFGrid* grid = activeGrid();
    if (grid->rowCount() == 0)
        return;
    // "jmodi"/"tmodi" tells TF_Kccx_Sele to edit an existing entry and to prefill the stored
    // quantity.
    HandoffCaller = activeFlag() == PurchaseRefFlag ? QStringLiteral("jmodi") : QStringLiteral("tmodi");
    HandoffGoods = grid->currentValue(QStringLiteral("g_sn")).toString();
    WindowRegistry::instance().show(QStringLiteral("TF_Kccx_Sele"));
    readList();
}

void TF_Kccx_Jth::deleteGoods()
{
    TFGrid* grid = activeGrid();
    if (grid->rowCount() == 0)
        return;
    // Nothing is deleted unless the user confirms.
    if (!askBeforeReplacing(QStringLiteral("您确定要删除当前选中的商品吗！"), this))
        return;
    // The row is deleted by its `id` column. The list is reread right after the delete.
    const qint64 id = grid->currentValue(QStringLiteral("id")).toLongLong();
    guarded([&] { deleteReference(F_DataModule->db(), id); });
    readList();
}

void TF_Kccx_Jth::searchAdd()
{
    // "jadd"/"tadd" makes TF_Kccx_Sele, reached through addJth, add a new entry to the list of the
    // active tab.
    HandoffCaller = activeFlag() == PurchaseRefFlag ? QStringLiteral("jadd") : QStringLiteral("tadd");
    WindowRegistry::instance().show(QStringLiteral("TF_Kccx_Add"));
    readList();
}

TFReport TF_Kccx_Jth::listReport() const
{
    const bool purchase = activeFlag() == PurchaseRefFlag;
    const QString title = purchase ? QStringLiteral("进货参考") : QStringLiteral("退货参考");
    const QList<GridColumn> columns = {
        GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
        GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称")),
        GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
        GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱")),
        GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演")),
        GridColumn::text(QStringLiteral("ghs_name"), QStringLiteral("供货商")),
        GridColumn::number(QStringLiteral("g_kc"), QStringLiteral("库存数量")),
        GridColumn::number(QStringLiteral("jt_sl"),
                           purchase ? QStringLiteral("参考进货数量") : QStringLiteral("参考退货数量"))};
    const GridTable table = activeGrid()->shownTable(columns);
    // The report file is "jhck" for purchases and "thck" for returns.
    TFReport rep(F_DataModule->path(QStringLiteral("report")), purchase ? QStringLiteral("jhck") : QStringLiteral("thck"),
                 TFReport::tabular());
    rep.setVariables({{QStringLiteral("title"), title},
                      {QStringLiteral("dateLabel"), QStringLiteral("打印日期：")},
                      {QStringLiteral("date"), Clock::todayText()}});
    rep.setTable(table);
    rep.setListLayout({title, {{QStringLiteral("打印日期：") + Clock::todayText(), QString()}},
                       QStringLiteral("记录总数：") + QString::number(table.rowCount())});
    return rep;
}

void TF_Kccx_Jth::printList()
{
    // An empty list prints nothing.
    if (activeGrid()->rowCount() == 0)
        return;
    guarded([this] { listReport().preview(this); });
}

void TF_Kccx_Jth::exportList()
{
    exportGridToXlsx(*activeGrid(), this);
}

// ---------------------------------------------------------------------------

TF_Kccx_Add::TF_Kccx_Add(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Kccx_Add"));
    setWindowTitle(QStringLiteral("添加参考进货商品"));
    auto* group = new QGroupBox(QStringLiteral("查询库存商品"), this);
    rTj = new QRadioButton(QStringLiteral("按条件查询"), group);
    rTj->setObjectName(QStringLiteral("rTj"));
    rSp = new QRadioButton(QStringLiteral("按商品查询"), group);
    rSp->setObjectName(QStringLiteral("rSp"));
    rGhs = new QRadioButton(QStringLiteral("按供货商查询"), group);
    rGhs->setObjectName(QStringLiteral("rGhs"));
    auto* modes = new QButtonGroup(this);
    modes->addButton(rTj, 0);
    modes->addButton(rSp, 1);
    modes->addButton(rGhs, 2);
    connect(modes, &QButtonGroup::idClicked, this, &TF_Kccx_Add::setMode);
    panels = new QStackedWidget(group);

    const auto addButton = [this](QWidget* parent, int n) {
        // Every add button is collected in addButtons, so formShow can retitle all three of them
        // for purchase or return.
        auto* b = makeButton(QStringLiteral("添加到进货参考(F2)"), QStringLiteral("btnAdd%1").arg(n), parent);
        connect(b, &QPushButton::clicked, this, &TF_Kccx_Add::addSelected);
        addButtons << b;
        return b;
    };

    // By condition.
    auto* p1 = new QWidget;
    tdate1 = new QDateEdit(p1);
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tdate2 = new QDateEdit(p1);
    tdate2->setObjectName(QStringLiteral("tdate2"));
    for (QDateEdit* d : {tdate1, tdate2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    // Choosing a date preset sets both dates and runs the condition search straight away.
    QMenu* presetMenu = makeDatePresetMenu(this, [this](DatePreset preset) {
        setDatePresetRange(tdate1, tdate2, preset);
        btnSearch1Click();
    });
    QToolButton* presets = makeDatePresetButton(p1, presetMenu);
    tsplb = new ClassChooser(QStringLiteral("tsplb"), this);
    installTypingFilter(tsplb->box());
    // Choosing a class runs the condition search straight away.
    connect(tsplb, &ClassChooser::chosen, this, &TF_Kccx_Add::btnSearch1Click);
    txssl = new QSpinBox(p1);
    txssl->setObjectName(QStringLiteral("txssl"));
    tkcsl = new QSpinBox(p1);
    tkcsl->setObjectName(QStringLiteral("tkcsl"));
    for (QSpinBox* s : {txssl, tkcsl})
        s->setRange(-9999999, 9999999);
    auto* search1 = makeButton(QStringLiteral("查询"), QStringLiteral("btnSearch1"), p1);
    connect(search1, &QPushButton::clicked, this, &TF_Kccx_Add::btnSearch1Click);
    auto* g1 = new QGridLayout(p1);
    g1->addWidget(new QLabel(QStringLiteral("起始日期从："), p1), 0, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(tdate1);
    dates->addWidget(new QLabel(QStringLiteral("至"), p1));
    dates->addWidget(tdate2);
    dates->addWidget(presets);
    dates->addWidget(new QLabel(QStringLiteral("商品类别："), p1));
    dates->addWidget(tsplb, 1);
    g1->addLayout(dates, 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("查询条件："), p1), 1, 0);
    auto* cond = new QHBoxLayout;
    cond->addWidget(new QLabel(QStringLiteral("销售量大于："), p1));
    cond->addWidget(txssl);
    cond->addWidget(new QLabel(QStringLiteral("或库存小于："), p1));
    cond->addWidget(tkcsl);
    cond->addWidget(search1);
    cond->addStretch();
    cond->addWidget(addButton(p1, 1));
    g1->addLayout(cond, 1, 1);
    panels->addWidget(p1);

    // By goods.
    auto* p2 = new QWidget;
    tsp = new QLineEdit(p2);
    tsp->setObjectName(QStringLiteral("tsp"));
    installTypingFilter(tsp);
    connect(tsp, &QLineEdit::returnPressed, this, &TF_Kccx_Add::btnSearch2Click);
    auto* search2 = makeButton(QStringLiteral("查询"), QStringLiteral("btnSearch2"), p2);
    connect(search2, &QPushButton::clicked, this, &TF_Kccx_Add::btnSearch2Click);
    chkBj = new QCheckBox(QStringLiteral("只显示库存报警商品"), p2);
    chkBj->setObjectName(QStringLiteral("chkBj"));
    // Ticking or unticking the alarm box runs the goods search at once. When the box is ticked,
    // btnSearch2Click clears the key.
    connect(chkBj, &QCheckBox::clicked, this, &TF_Kccx_Add::btnSearch2Click);
    auto* l2 = new QHBoxLayout(p2);
    l2->addWidget(new QLabel(QStringLiteral("输入商品编号或名称："), p2));
    l2->addWidget(tsp, 1);
    l2->addWidget(search2);
    l2->addWidget(chkBj);
    l2->addWidget(addButton(p2, 2));
    panels->addWidget(p2);

    // By supplier.
    auto* p3 = new QWidget;
    tghs = new QLineEdit(p3);
    tghs->setObjectName(QStringLiteral("tghs"));
    installTypingFilter(tghs);
    auto* search3 = makeButton(QStringLiteral("查询"), QStringLiteral("btnSearch3"), p3);
    auto* l3 = new QHBoxLayout(p3);
    l3->addWidget(new QLabel(QStringLiteral("输入供货商名称或简码："), p3));
    l3->addWidget(tghs, 1);
    l3->addWidget(search3);
    l3->addWidget(addButton(p3, 3));
    panels->addWidget(p3);

    PickerPanelSpec suppliers = PickerPanelSpec::suppliers(QStringLiteral("Panel_Ghs"));
    suppliers.columns = {GridColumn::text(QStringLiteral("ghs_sn"), QStringLiteral("编号"), 70),
                         GridColumn::text(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 180),
                         GridColumn::text(QStringLiteral("ghs_lxr"), QStringLiteral("联系人")),
                         GridColumn::text(QStringLiteral("ghs_tele"), QStringLiteral("联系电话")),
                         GridColumn::text(QStringLiteral("ghs_address"), QStringLiteral("联系地址"))};
    // The supplier picker filters on name and `ghs_jm` only, not on the supplier code.
    suppliers.filterFields = {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm")};
    suppliers.buttonFilters = false;
    supplierPanel = new PickerPanel(suppliers, this);
    supplierPanel->setFloating(false);
    supplierPanel->attach(tghs, search3);
    ghsGrid = supplierPanel->grid();
    // A supplier picked in the panel runs the supplier search, which reads the text of `tghs`.
    connect(supplierPanel, &PickerPanel::picked, this, &TF_Kccx_Add::searchGhs);

    cxGrid1 = new TFGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns({GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
                         GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
                         GridColumn::text(QStringLiteral("gc_name"), QStringLiteral("所属类别")),
                         GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                         GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱")),
                         GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演")),
                         GridColumn::number(QStringLiteral("xssl"), QStringLiteral("销售数量")),
                         GridColumn::number(QStringLiteral("g_kc"), QStringLiteral("库存数量"))});
    cxGrid1->setFooter({FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("记录总数：")),
                        FooterCell::count(QStringLiteral("g_name"))});
    // The grid starts on the goods statement with an empty key and no alarm filter. Every search
    // then reopens this same query with its own statement.
    cxGrid1->setModel(&F_DataModule->query(QStringLiteral("Q_Ckjth2"),
                                           referenceGoodsStatement(QString(), false).sql));
    connect(cxGrid1, &TFGrid::rowDoubleClicked, this, &TF_Kccx_Add::addSelected);

    auto* gl = new QVBoxLayout(group);
    auto* radios = new QHBoxLayout;
    radios->addWidget(rTj);
    radios->addWidget(rSp);
    radios->addWidget(rGhs);
    radios->addStretch();
    gl->addLayout(radios);
    gl->addWidget(panels);
    auto* root = new QVBoxLayout(this);
    root->addWidget(group);
    root->addWidget(supplierPanel, 1);
    root->addWidget(cxGrid1, 2);
    resize(900, 600);
    // F2 adds the selected goods; Enter starts nothing.
    setSearchKey([this] { addSelected(); });
}

QString TF_Kccx_Add::flag() const
{
    // The flag comes from the active tab of an open TF_Kccx_Jth. With no such window, adds go to
    // the purchase list.
    if (auto* jth = qobject_cast<TF_Kccx_Jth*>(WindowRegistry::instance().existing(QStringLiteral("TF_Kccx_Jth"))))
        return jth->activeFlag();
    return PurchaseRefFlag;
}

void TF_Kccx_Add::formShow()
{
    tsplb->reset();
    HandoffKey.clear();
    tghs->clear();
    supplierPanel->hidePanel();
    guarded([this] { supplierPanel->open(); });
    const QDate today = Clock::today();
    // The condition dates start at the first of the current month and end today. On the 17th, the
    // range runs from the 1st to the 17th.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    txssl->setValue(0);
    tkcsl->setValue(0);
    // The window title and all three add buttons follow the flag, so one dialog serves both lists.
    const bool purchase = flag() == PurchaseRefFlag;
    setWindowTitle(purchase ? QStringLiteral("添加参考进货商品") : QStringLiteral("添加参考退货商品"));
    for (QPushButton* b : addButtons)
        b->setText(purchase ? QStringLiteral("添加到进货参考(F2)") : QStringLiteral("添加到退货参考(F2)"));
    // setChecked does not emit idClicked, so setMode(0) is called directly. That call also runs
    // the first condition search.
    rTj->setChecked(true);
    setMode(0);
}

void TF_Kccx_Add::hideEvent(QHideEvent* event)
{
    TFDialog::hideEvent(event);
    // Both the goods query and the supplier query are closed only when the program hides the
    // dialog.
    if (!event->spontaneous() && F_DataModule) {
        F_DataModule->query(QStringLiteral("Q_Ckjth2")).close();
        F_DataModule->query(QStringLiteral("Q_Ghsxx")).close();
    }
}

void TF_Kccx_Add::setMode(int mode)
{
    mode_ = mode;
    panels->setCurrentIndex(mode);
    // The supplier panel stays visible only in supplier mode.
    if (mode != 2)
        supplierPanel->hide();
    // Each mode switch runs that mode's search at once. Mode 2 searches with whatever is in the
    // supplier field, which may be empty.
    if (mode == 0)
        btnSearch1Click();
    else if (mode == 1)
        btnSearch2Click();
    else
        searchGhs();
}

void TF_Kccx_Add::run(const SqlStatement& s)
{
    guarded([&] { F_DataModule->query(QStringLiteral("Q_Ckjth2")).openQuery(s.sql, s.params); });
}

void TF_Kccx_Add::btnSearch1Click()
{
    // The statement gets the date range, the chosen class code and the two limits, labelled
    // "销售量大于" and "或库存小于".
    run(referenceConditionStatement({tdate1->date(), tdate2->date()}, tsplb->classCode(), txssl->value(),
                                    tkcsl->value()));
}

void TF_Kccx_Add::btnSearch2Click()
{
    // With alarm-only ticked, the key is cleared, so the goods search depends on the alarm flag
    // alone.
    if (chkBj->isChecked())
        tsp->clear();
    run(referenceGoodsStatement(sanitizeText(tsp->text().trimmed()), chkBj->isChecked()));
}

void TF_Kccx_Add::searchGhs()
{
    run(referenceSupplierStatement(sanitizeText(tghs->text().trimmed())));
}

void TF_Kccx_Add::filterSuppliers()
{
    supplierPanel->showPanel();
    supplierPanel->filter(tghs->text());
}

void TF_Kccx_Add::takeSupplier()
{
    supplierPanel->take();
}

void TF_Kccx_Add::addSelected()
{
    if (cxGrid1->rowCount() == 0)
        return;
    // The selected goods code is added to the list of the current flag, with this dialog as the
    // parent for any window addJth opens.
    addJth(cxGrid1->currentValue(QStringLiteral("g_sn")).toString(), flag() == PurchaseRefFlag, this);
}

// ---------------------------------------------------------------------------

TF_Kccx_Sele::TF_Kccx_Sele(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Kccx_Sele"));
    setWindowTitle(QStringLiteral("输入参考进货数量"));
    lblSn = makeValueLabel(this, "lblSn");
    lblName = makeValueLabel(this, "lblName");
    lblGg = makeValueLabel(this, "lblGg");
    lblDw = makeValueLabel(this, "lblDw");
    lblColor = makeValueLabel(this, "lblColor");
    lblKc = makeValueLabel(this, "lblKc");
    lblBz = makeValueLabel(this, "lblBz");
    lblCaption = makeValueLabel(this, "lblCaption");
    tsl = new QLineEdit(this);
    tsl->setObjectName(QStringLiteral("tsl"));
    tsl->setMaxLength(5);
    // The validator allows 0 to 5 digits, so no sign and no decimals. An empty field passes the
    // validator but is refused in btnOKClick.
    tsl->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), tsl));

    auto* group = new QGroupBox(QStringLiteral("商品信息"), this);
    addValueRows(group, {{QStringLiteral("商品编号："), lblSn}, {QStringLiteral("商品名称："), lblName},
                         {QStringLiteral("主演主唱："), lblGg}, {QStringLiteral("单位："), lblDw},
                         {QStringLiteral("导演："), lblColor}, {QStringLiteral("当前库存："), lblKc},
                         {QStringLiteral("备注："), lblBz}});
    auto* qty = new QHBoxLayout;
    qty->addWidget(lblCaption);
    qty->addWidget(tsl, 1);
    qty->addWidget(new QLabel(QStringLiteral("(数量只作为一个进货或退货的参考，不修改实际库存)"), this));
    auto* root = new QVBoxLayout(this);
    root->addWidget(group);
    root->addLayout(qty);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnOKClick(); });
    setSaveKey([this] { btnOKClick(); });
}

void TF_Kccx_Sele::formShow()
{
    // The window title and the quantity caption follow HandoffCaller, so the same dialog serves
    // both lists.
    const bool returns = isReturnCaller(HandoffCaller);
    setWindowTitle(returns ? QStringLiteral("输入参考退货数量") : QStringLiteral("输入参考进货数量"));
    lblCaption->setText(returns ? QStringLiteral("参考退货数量：") : QStringLiteral("参考进货数量："));
    supplierName_.clear();
    QVariantMap goods;
    std::optional<Money> stored;
    // If no goods row has the code, the map stays empty. The labels then show empty text and the
    // stock shows whatever Money makes from an empty value.
    guarded([&] {
        Database& db = F_DataModule->db();
        const QList<QVariantMap> rows =
            db.selectRows(QStringLiteral("select * from jxc_goods where g_sn=?"), {HandoffGoods});
        if (!rows.isEmpty())
            goods = rows.first();
        supplierName_ = goodsSupplierName(db, HandoffGoods);
        // A stored quantity is read only for "jmodi"/"tmodi". For adds, the quantity starts at
        // "1".
        if (HandoffCaller.endsWith(QLatin1String("modi")))
            stored = referenceQuantity(db, HandoffGoods, returns ? ReturnRefFlag : PurchaseRefFlag);
    });
    lblSn->setText(goods.value(QStringLiteral("g_sn")).toString());
    lblName->setText(goods.value(QStringLiteral("g_name")).toString());
    lblGg->setText(goods.value(QStringLiteral("gg_name")).toString());
    lblDw->setText(goods.value(QStringLiteral("dw_name")).toString());
    lblColor->setText(goods.value(QStringLiteral("color_name")).toString());
    lblKc->setText(Money::fromVariant(goods.value(QStringLiteral("g_kc"))).toString());
    lblBz->setText(goods.value(QStringLiteral("g_bz")).toString());
    tsl->setText(stored ? stored->toString() : QStringLiteral("1"));
    tsl->setFocus();
    // The whole text is selected, so typing replaces the prefilled quantity.
    tsl->selectAll();
}

void TF_Kccx_Sele::btnOKClick()
{
    const QString typed = tsl->text().trimmed();
    if (typed.isEmpty()) {
        showInfo(QStringLiteral("请输入参考数量！"), this);
        tsl->setFocus();
        return;
    }
    // The validator allows at most five digits, so the value is at most 99999 and toLongLong
    // cannot overflow.
    const Money qty(typed.toLongLong());
    const bool returns = isReturnCaller(HandoffCaller);
    const QString flag = returns ? ReturnRefFlag : PurchaseRefFlag;
    const bool ok = guarded([&] {
        Database& db = F_DataModule->db();
        // "modi" callers update the stored quantity. Adds insert a new entry with the supplier
        // name read in formShow and today's date. The dialog closes only if the write succeeds.
        if (HandoffCaller.endsWith(QLatin1String("modi")))
            setReferenceQuantity(db, HandoffGoods, flag, qty);
        else
            putReference(db, {HandoffGoods, flag, qty, supplierName_, Clock::today()});
    });
    if (ok)
        accept();
}

// ---------------------------------------------------------------------------

void registerReferenceWindows()
{
    // These names must match the strings passed to WindowRegistry::instance().show(...) and
    // existing(...). Each factory makes a new window.
    WindowRegistry& r = WindowRegistry::instance();
    r.add(QStringLiteral("TF_Kccx_Jth"), [] { return new TF_Kccx_Jth; });
    r.add(QStringLiteral("TF_Kccx_Add"), [] { return new TF_Kccx_Add; });
    r.add(QStringLiteral("TF_Kccx_Sele"), [] { return new TF_Kccx_Sele; });
}

/*
 * Runs the current-stock window, which has three tabs: a stock list filtered by StockFilterBar, a
 * goods-movement summary run by a QueryPanel over a period, and a goods catalogue filtered by
 * class or by typed text. Each tab reads through shared queries that F_DataModule keeps by name
 * (Q_Kccx1, Q_Kccx2, Q_GClass8, Q_Goods4), and the dialog closes all four when the program hides
 * it. Follow-up windows (detail, purchase and return references, average price, find, split and
 * bundle) are created through WindowRegistry, and the Handoff variables are set before each window
 * is shown. formShow resets the filters and the period, then reads the stock list once.
 * registerStockQueryWindows adds this window's factories to the registry.
 */
#include "ui/stock/kccx.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/lookups.h"
#include "logic/core/rights.h"
#include "logic/core/textservice.h"
#include "ui/blocks/classchooser.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/goodsclasstree.h"
#include "ui/blocks/querypanel.h"
#include "ui/blocks/typingfilter.h"
#include "ui/stock/kccx_jth.h"
#include "ui/stock/kccx_mx.h"
#include "ui/stock/reorderlists.h"
#include "ui/stock/stock_windows.h"
#include "ui/stock/stockpage.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/report.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/xlsxexport.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>

namespace {

// Text that fillWarehouseChoice passes as the all-warehouses entry. allWarehouses() tests the
// combo's key instead of this text.
const QString StockAllWarehouses = QStringLiteral("所有仓库");
// Registry name of the goods detail window. Buttons and menu items that open it are enabled only
// when the registry has it.
const QString DetailWindow = QStringLiteral("TF_Kccx_Mx");
// Registry name of the split and bundle window, checked the same way before its menus are enabled.
const QString SplitBundleWindow = QStringLiteral("TF_Cfkb");

QAction* menuItem(QMenu* menu, const QString& caption, const char* name, const std::function<void()>& run)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    // Using the menu as the connection's context ends the connection when the menu is destroyed.
    QObject::connect(a, &QAction::triggered, menu, run);
    return a;
}

QDate firstOfMonth(const QDate& d)
{
    // Keeps the year and month and moves the day to the 1st, so the movement period starts at the
    // beginning of the current month.
    return QDate(d.year(), d.month(), 1);
}

QString stockQuoted(const QString& text)
{
    // Wraps the text in single quotes, so a footer total of 12 becomes '12' in the report
    // variables.
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

void fillWarehouseChoice(QComboBox* combo)
{
    // A failed fill is reported by runGuarded. The combo then still has its first entry selected,
    // whatever it holds.
    runGuarded([combo] {
        fillCxComboBoxKeyed(F_DataModule->db(), combo, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                            QStringLiteral("ck_sn"), QStringLiteral("id"), StockAllWarehouses);
    });
    combo->setCurrentIndex(0);
}

// ---------------------------------------------------------------------------

StockFilterBar::StockFilterBar(QWidget* host)
    : QWidget(host)
{
    // Changing the warehouse or either check box asks for a new search at once. Typing a key waits
    // for Return, and the class waits for a choice.
    comCk = new QComboBox(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    tsplb = new ClassChooser(QStringLiteral("tsplb"), host);
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    installTypingFilter(tkey);
    chk0 = new QCheckBox(QStringLiteral("不显示库存为零的商品"), this);
    chk0->setObjectName(QStringLiteral("chk0"));
    chkJy = new QCheckBox(QStringLiteral("显示禁用商品"), this);
    chkJy->setObjectName(QStringLiteral("chkJy"));
    btnCx1 = makeButton(QStringLiteral("查询(F2)"), "btnCx1", this);

    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new QLabel(QStringLiteral("仓库："), this));
    lay->addWidget(comCk);
    lay->addWidget(new QLabel(QStringLiteral("商品类别："), this));
    lay->addWidget(tsplb);
    lay->addWidget(new QLabel(QStringLiteral("商品编号或名称："), this));
    lay->addWidget(tkey, 1);
    lay->addWidget(chk0);
    lay->addWidget(chkJy);
    lay->addWidget(btnCx1);

    // During reset(), settingUp_ stops these indirect triggers so that refilling the combo does
    // not start several searches.
    const auto ask = [this] {
        if (!settingUp_)
            Q_EMIT searchRequested();
    };
    connect(comCk, &QComboBox::currentIndexChanged, this, ask);
    connect(chk0, &QCheckBox::clicked, this, ask);
    connect(chkJy, &QCheckBox::clicked, this, ask);
    // The explicit triggers (the button, Return in the key field, a chosen class) emit directly
    // and are not held back by settingUp_.
    connect(btnCx1, &QPushButton::clicked, this, &StockFilterBar::searchRequested);
    connect(tkey, &QLineEdit::returnPressed, this, &StockFilterBar::searchRequested);
    connect(tsplb, &ClassChooser::chosen, this, &StockFilterBar::searchRequested);
}

void StockFilterBar::reset()
{
    // The caller decides whether to search after a reset, for example btnAllClick runs one search
    // afterwards.
    settingUp_ = true;
    fillWarehouseChoice(comCk);
    tsplb->reset();
    tkey->clear();
    chk0->setChecked(false);
    chkJy->setChecked(false);
    settingUp_ = false;
}

StockListCriteria StockFilterBar::criteria() const
{
    StockListCriteria c;
    // Uses the combo's stored key rather than its text. The key is empty, or AllWarehousesKey,
    // when no single warehouse is meant.
    c.warehouse = currentComboBoxKey(comCk);
    c.classCode = tsplb->classCode();
    // Only surrounding spaces are trimmed here; btnCx1Click sanitizes the key before it reaches
    // the statement.
    c.key = tkey->text().trimmed();
    c.hideZero = chk0->isChecked();
    c.showDisabled = chkJy->isChecked();
    return c;
}

bool StockFilterBar::allWarehouses() const
{
    const QString key = currentComboBoxKey(comCk);
    // Treats both an empty key and AllWarehousesKey as "all", so a combo with no usable selection
    // counts as all warehouses.
    return key.isEmpty() || key == AllWarehousesKey;
}

// ---------------------------------------------------------------------------

TF_Kccx::TF_Kccx(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Kccx"));
    setWindowTitle(QStringLiteral("当前库存查询"));

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("cxPageControl1"));

    // --- stock list ---------------------------------------------------------------
    cxTab1 = new QWidget;
    cxTab1->setObjectName(QStringLiteral("cxTab1"));
    filters = new StockFilterBar(cxTab1);
    // Every search request from the filter bar reruns the stock list with the bar's current
    // criteria.
    connect(filters, &StockFilterBar::searchRequested, this, &TF_Kccx::btnCx1Click);

    auto* buttons = new QHBoxLayout;
    // addCommandRow returns the buttons in the order given, the left group followed by the exit
    // button. The b[0] to b[9] assignments below depend on that order.
    const QList<QPushButton*> b = addCommandRow(
        buttons, cxTab1,
        {{QStringLiteral("全部"), QStringLiteral("btnAll"), [this] { btnAllClick(); }},
         {QStringLiteral("查看明细"), QStringLiteral("btnMx"), [this] { btnMxClick(); }},
         {QStringLiteral("进货参考"), QStringLiteral("btnJh"), [this] { btnJhClick(); }},
         {QStringLiteral("退货参考"), QStringLiteral("btnTh"), [this] { btnThClick(); }},
         {QStringLiteral("修改均价"), QStringLiteral("btnJj"), [this] { btnJjClick(); }},
         {QStringLiteral("查找"), QStringLiteral("btnFind"), [this] { btnFindClick(); }},
         {QStringLiteral("拆分捆绑"), QStringLiteral("btnCfkb"), {}},
         {QStringLiteral("打印"), QStringLiteral("btnPrint1"), [this] { btnPrint1Click(); }},
         {QStringLiteral("导出"), QStringLiteral("btnExport1"), [this] { btnExport1Click(); }}},
        {{QStringLiteral("退出"), QStringLiteral("btnExit1"), [this] { reject(); }}});
    btnAll = b[0];
    btnMx = b[1];
    btnJh = b[2];
    btnTh = b[3];
    btnJj = b[4];
    btnFind = b[5];
    btnCfkb = b[6];
    // 拆分捆绑 has no click handler of its own; it opens its menu. btnCfkb is assigned first, so
    // splitBundleMenu gives this menu the names without a suffix.
    btnCfkb->setMenu(splitBundleMenu(btnCfkb));
    btnPrint1 = b[7];
    btnExport1 = b[8];
    btnExit1 = b[9];

    using namespace querycols;
    cxGrid1 = makeGoodsGrid(
        cxTab1, QStringLiteral("cxGrid1"),
        {text("g_sn", "商品编号", 90), text("g_name", "商品名称", 180), quantity("xssl", "销售总数"), quantity("kcsl", "库存量"),
         amount("g_scjj", "上次进价"), amount("cbjj", "成本均价"), amount("g_sj", "预设售价"), amount("xszje", "售价总值"),
         amount("kczje", "库存总值"), text("dw_name", "单位"), text("gg_name", "主演主唱"), text("color_name", "导演"),
         check("g_jy", "禁用"), text("g_bz", "备注")},
        {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("合计：")), FooterCell::count(QStringLiteral("g_name")),
         FooterCell::sum(QStringLiteral("kcsl"), QString()), FooterCell::sum(QStringLiteral("xssl"), QString()),
         FooterCell::sum(QStringLiteral("xszje")), FooterCell::sum(QStringLiteral("kczje"))},
        &stockList());
    // Only the foreground role is styled, and only while all warehouses are selected. g_kc is
    // compared with g_zdkc as Money, so a row with a stock of 3 and a minimum of 5 turns red.
    cxGrid1->setCellStyle([this](int row, const QString&, int role) -> QVariant {
        // Goods under their minimum stock, judged on the total of all warehouses.
        if (role != Qt::ForegroundRole || !filters->allWarehouses())
            return {};
        const Money total = Money::fromVariant(cxGrid1->value(row, QStringLiteral("g_kc")));
        const Money minimum = Money::fromVariant(cxGrid1->value(row, QStringLiteral("g_zdkc")));
        return total < minimum ? QVariant(QColor(Qt::red)) : QVariant();
    });
    cxGrid1->setToolTip(QStringLiteral("红色代表当前库存小于最低库存"));
    connect(cxGrid1, &TFGrid::rowDoubleClicked, this, [this] { btnMxClick(); });

    popupMenu = new QMenu(this);
    popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    // The detail item is kept apart from rowActions_ because it also needs the detail window to be
    // registered.
    detailAction_ = menuItem(popupMenu, QStringLiteral("查看该商品变动情况(&T)"), "N_Mx", [this] { btnMxClick(); });
    rowActions_ << menuItem(popupMenu, QStringLiteral("复制商品名称(&U)"), "N_CopyName", [this] { copyGoodsName(); })
                << menuItem(popupMenu, QStringLiteral("复制商品编号(&V)"), "N_CopyCode", [this] { copyGoodsCode(); });
    popupMenu->addSeparator();
    rowActions_ << menuItem(popupMenu, QStringLiteral("添加到进货参考中(&W)"), "N_Jadd",
                             [this] { addToReference(QStringLiteral("jadd")); })
                << menuItem(popupMenu, QStringLiteral("添加到退货参考中(&X)"), "N_Tadd",
                             [this] { addToReference(QStringLiteral("tadd")); });
    // This item is not in rowActions_, so it stays enabled on an empty list; addAlarmGoods itself
    // returns when the goods cannot be found or are not shown.
    menuItem(popupMenu, QStringLiteral("添加库存报警商品到进货参考(&Y)"), "N_Alarm", [this] { addAlarmGoods(); });
    popupMenu->addSeparator();
    rowActions_ << menuItem(popupMenu, QStringLiteral("导出为Excel(&E)"), "N_Export", [this] { btnExport1Click(); });
    // The second split and bundle menu gets the "2" suffix on its names because its parent is not
    // btnCfkb.
    QMenu* sub = splitBundleMenu(popupMenu);
    sub->setTitle(QStringLiteral("拆分捆绑商品(&Z)"));
    popupMenu->addMenu(sub)->setObjectName(QStringLiteral("N_Cfkb"));
    // Item states are worked out each time the menu opens, so they follow the current row count
    // and registry contents.
    connect(cxGrid1, &TFGrid::contextMenuRequested, this, [this](const QPoint& at) {
        const bool rows = cxGrid1->rowCount() > 0;
        for (QAction* a : rowActions_)
            a->setEnabled(rows);
        detailAction_->setEnabled(rows && linkKnown(DetailWindow));
        popupMenu->popup(at);
    });

    auto* l1 = new QVBoxLayout(cxTab1);
    l1->addWidget(filters);
    l1->addLayout(buttons);
    l1->addWidget(cxGrid1, 1);
    tabs->addTab(cxTab1, QStringLiteral("库存变动情况"));

    // --- movement -----------------------------------------------------------------------
    cxTab2 = new QWidget;
    cxTab2->setObjectName(QStringLiteral("cxTab2"));
    QueryPanelSpec spec;
    spec.periodLabel = QStringLiteral("统计时间：");
    spec.keyLabel = QStringLiteral("商品名称或编号：");
    spec.keyName = QStringLiteral("tName");
    spec.searchName = QStringLiteral("btnSearch1");
    // The movement tab is declared rather than built by hand. QueryPanel::build creates the grid,
    // menus and buttons from this spec.
    QueryViewSpec view = QueryViewSpec::named(QStringLiteral("商品变动情况"), QStringLiteral("rMove"),
                                              QStringLiteral("RzPanel_Move"));
    view.main.objectName = QStringLiteral("cxGrid2");
    view.main.queryName = QStringLiteral("Q_Kccx2");
    const auto n = [](const char* f, const char* c) {
        return GridColumn::number(QLatin1String(f), QString::fromUtf8(c));
    };
    const auto a = [](const char* f, const char* c) {
        return GridColumn::amount(QLatin1String(f), QString::fromUtf8(c));
    };
    view.main.columns = {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
                         GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
                         GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                         n("g_kc", "库存数量"),
                         n("jhsl", "进货数量"), a("jhje", "进货金额"), n("thsl", "退货数量"), a("thje", "退货金额"),
                         n("zjhsl", "合计数量"), a("zjhje", "合计金额"),
                         n("xssl", "销售数量"), a("xsje", "销售金额"), n("xsthsl", "退货数量"), a("xsthje", "退货金额"),
                         n("zxssl", "合计数量"), a("zxsje", "合计金额")};
    view.main.footer = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("品种合计:")),
                        FooterCell::count(QStringLiteral("g_name")), FooterCell::sum(QStringLiteral("g_kc"), QString())};
    QStringList figures;
    // Twelve movement figures: the first six are purchase figures and the last six are sales
    // figures, matching the two bands set after build.
    for (const char* f : {"jhsl", "jhje", "thsl", "thje", "zjhsl", "zjhje", "xssl", "xsje", "xsthsl", "xsthje",
                          "zxssl", "zxsje"}) {
        const QString field = QLatin1String(f);
        figures << field;
        // Fields ending in "sl" are quantities and get no format; the rest get fmt::Amount. xsthje
        // alone is coloured red.
        FooterCell cell = FooterCell::sum(field, field.endsWith(QLatin1String("sl")) ? QString() : fmt::Amount);
        view.main.footer << (field == QLatin1String("xsthje") ? cell.coloured(Qt::red) : cell);
    }
    // The SQL comes from stockMovementStatement with the period and key the panel collects.
    view.main.statement = [](const QueryCriteria& c) { return stockMovementStatement(c.period, c.key); };
    view.main.doubleClick = [this] { movementDetail(); };
    view.main.menuName = QStringLiteral("PopupMenu2");
    view.main.menu = {{QStringLiteral("导出为Excel(&E)"), QStringLiteral("N_Export2"),
                       [this] { movement->exportGrid(QStringLiteral("cxGrid2")); }}};
    QueryListPrint print = QueryListPrint::list(QStringLiteral("打印"), QStringLiteral("btnPopPrint2"),
                                                QStringLiteral("商品变动统计表"));
    print.reportName = QStringLiteral("商品变动统计表");
    print.landscape = true;
    // The printed list sums the stock quantity and all twelve figures.
    print.rowSums = QStringList{QStringLiteral("g_kc")} + figures;
    view.prints = {print};
    view.exports = {{QStringLiteral("导出"), QStringLiteral("btnPopExport2"), QString()}};
    spec.views = {view};
    spec.buttons = {QueryButton::custom(QStringLiteral("查看明细"), QStringLiteral("btnMx2"), [this] { movementDetail(); }),
                    QueryButton::print(QStringLiteral("打印"), QStringLiteral("btnPrint2")),
                    QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btnExport2")),
                    QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btnExit2"), [this] { reject(); })};
    movement = new QueryPanel(cxTab2);
    movement->setObjectName(QStringLiteral("movementPanel"));
    movement->build(spec);
    // Bands can only be set after build, once the main grid exists. The two figure bands split the
    // list at index 6: mid(0, 6) covers jhsl to zjhje and mid(6, 6) covers xssl to zxsje.
    movement->mainGrid(0)->setBands({{QStringLiteral("商品信息"),
                                      {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("dw_name"),
                                       QStringLiteral("g_kc")}},
                                     {QStringLiteral("商品进货统计"), figures.mid(0, 6)},
                                     {QStringLiteral("商品销售统计"), figures.mid(6, 6)}});
    auto* l2 = new QVBoxLayout(cxTab2);
    l2->addWidget(movement);
    tabs->addTab(cxTab2, QStringLiteral("商品变动情况"));

    // --- goods information --------------------------------------------------------------
    cxTab3 = new QWidget;
    cxTab3->setObjectName(QStringLiteral("cxTab3"));
    tlb = new QLineEdit(cxTab3);
    tlb->setObjectName(QStringLiteral("tlb"));
    installTypingFilter(tlb);
    auto* btnLb = makeButton(QStringLiteral("..."), "btnLb", cxTab3);
    classPages = new QTabWidget(cxTab3);
    classPages->setObjectName(QStringLiteral("classPages"));
    classTree = new GoodsClassTree;
    classTree->setMenuEnabled(false);
    classPages->addTab(classTree, QStringLiteral("列表"));
    classList = new TFGrid;
    classList->setObjectName(QStringLiteral("cxGrid4"));
    classList->setColumns({GridColumn::text(QStringLiteral("gc_sn"), QStringLiteral("类别编号")),
                           GridColumn::text(QStringLiteral("gc_name"), QStringLiteral("类别名称"))});
    classList->setFooter({FooterCell::captionCount(QStringLiteral("gc_sn"), QStringLiteral("合计："))});
    // The class list shows only classes with a parent (gc_pid<>0), ordered by id.
    classList->setModel(&F_DataModule->query(QStringLiteral("Q_GClass8"),
                                             QStringLiteral("select * from jxc_goodsclass where gc_pid<>0 order by id")));
    classPages->addTab(classList, QStringLiteral("历史"));
    // The "..." button only switches back to the tree page; it does not reload anything.
    connect(btnLb, &QPushButton::clicked, this, [this] { classPages->setCurrentIndex(0); });
    connect(tlb, &QLineEdit::textEdited, this, &TF_Kccx::typedClassName);
    connect(classTree, &GoodsClassTree::classClicked, this, [this](const GoodsClass& c) { classFilter(c.sn); });
    // Filters only while the list page is visible, so moving the list's current row while the tree
    // page is showing does not override the tree's filter.
    connect(classList, &TFGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0 && classList->isVisible())
            classFilter(classList->value(row, QStringLiteral("gc_sn")).toString());
    });

    tbm = new QLineEdit(cxTab3);
    tbm->setObjectName(QStringLiteral("tbm"));
    tbm->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    installTypingFilter(tbm);
    connect(tbm, &QLineEdit::textEdited, this, &TF_Kccx::quickSearch);
    chkDisp = new QCheckBox(QStringLiteral("显示禁用商品"), cxTab3);
    chkDisp->setObjectName(QStringLiteral("chkDisp"));
    // Reopens Q_Goods4 with or without disabled goods. The grid is bound to that query, so it
    // refreshes from the new result.
    connect(chkDisp, &QCheckBox::clicked, this, [this](bool on) {
        guarded([&] {
            const SqlStatement s = goodsCatalogueStatement(on);
            F_DataModule->query(QStringLiteral("Q_Goods4")).openQuery(s.sql, s.params);
        });
    });
    // The catalogue starts without disabled goods, matching chkDisp's unchecked state.
    const SqlStatement catalogue = goodsCatalogueStatement(false);
    goodsGrid = makeGoodsGrid(
        cxTab3, QStringLiteral("cxGrid3"),
        {text("g_sn", "商品编号", 90), text("g_name", "商品名称", 180), text("gc_name", "所属分类"), text("dw_name", "单位"),
         text("gg_name", "主演主唱"), text("color_name", "导演"), amount("g_jj", "预设进价"), amount("g_sj", "预设售价"),
         check("g_jy", "禁用"), text("g_bz", "备注")},
        {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("商品合计：")),
         FooterCell::count(QStringLiteral("g_name"))},
        &F_DataModule->query(QStringLiteral("Q_Goods4"), catalogue.sql));

    auto* left = new QGroupBox(QStringLiteral("类别信息"), cxTab3);
    auto* ll = new QVBoxLayout(left);
    auto* lbRow = new QHBoxLayout;
    lbRow->addWidget(new QLabel(QStringLiteral("类别名称："), left));
    lbRow->addWidget(tlb, 1);
    lbRow->addWidget(btnLb);
    ll->addLayout(lbRow);
    ll->addWidget(classPages, 1);
    auto* right = new QGroupBox(QStringLiteral("商品列表"), cxTab3);
    auto* rl = new QVBoxLayout(right);
    auto* bmRow = new QHBoxLayout;
    bmRow->addWidget(tbm, 1);
    bmRow->addWidget(new QLabel(QStringLiteral("(输入商品编码、名称、拼音简码查询)"), right));
    bmRow->addWidget(chkDisp);
    rl->addLayout(bmRow);
    rl->addWidget(goodsGrid, 1);
    auto* l3 = new QHBoxLayout(cxTab3);
    l3->addWidget(left, 1);
    l3->addWidget(right, 3);
    tabs->addTab(cxTab3, QStringLiteral("商品信息查询"));
    // Connected after all three tabs are added, so adding the tabs does not call pageShown.
    connect(tabs, &QTabWidget::currentChanged, this, &TF_Kccx::pageShown);

    auto* root = new QVBoxLayout(this);
    root->addWidget(tabs);
    resize(1100, 680);
    // The search key works only on the first two tabs; on the catalogue tab it does nothing.
    setSearchKey([this] {
        if (tabs->currentIndex() == 0)
            btnCx1Click();
        else if (tabs->currentIndex() == 1)
            btnSearch1Click();
    });
}

SharedQuery& TF_Kccx::stockList() const
{
    // The stock grid and every stock search share the query named Q_Kccx1, so reopening it here
    // refreshes the grid.
    return F_DataModule->query(QStringLiteral("Q_Kccx1"), stockListStatement({}).sql);
}

QMenu* TF_Kccx::splitBundleMenu(QWidget* parent)
{
    auto* m = new QMenu(parent);
    // The caller passes either btnCfkb or the popup menu, and object names get the "2" suffix for
    // the popup copy.
    m->setObjectName(parent == btnCfkb ? QStringLiteral("PopupMenu_Cfkb") : QStringLiteral("PopupMenu_Cfkb2"));
    const QString suffix = parent == btnCfkb ? QString() : QStringLiteral("2");
    QAction* cf = m->addAction(QStringLiteral("拆分(&Y)"));
    cf->setObjectName(QStringLiteral("N_Cf") + suffix);
    QAction* kb = m->addAction(QStringLiteral("捆绑(&Z)"));
    kb->setObjectName(QStringLiteral("N_Kb") + suffix);
    connect(cf, &QAction::triggered, this, [this] { splitBundle(QStringLiteral("cf")); });
    connect(kb, &QAction::triggered, this, [this] { splitBundle(QStringLiteral("kb")); });
    // Both actions are enabled only when the split and bundle window is registered and the stock
    // list has rows.
    connect(m, &QMenu::aboutToShow, this, [this, m] {
        const bool on = linkKnown(SplitBundleWindow) && cxGrid1->rowCount() > 0;
        for (QAction* a : m->actions())
            a->setEnabled(on);
    });
    return m;
}

bool TF_Kccx::linkKnown(const QString& className) const
{
    return WindowRegistry::instance().has(className);
}

void TF_Kccx::formShow()
{
    {
        // Blocks currentChanged so that returning to the first tab does not run pageShown before
        // the filters are reset.
        const QSignalBlocker block(tabs);
        tabs->setCurrentIndex(0);
    }
    filters->reset();
    const QDate today = Clock::today();
    // The movement period runs from the 1st of the current month to today.
    movement->setPeriod({firstOfMonth(today), today});
    btnMx->setEnabled(linkKnown(DetailWindow));
    btnCfkb->setEnabled(linkKnown(SplitBundleWindow));
    // The movement tab's detail button is created by QueryPanel, so it is looked up by object
    // name. If it does not exist, nothing changes.
    if (QWidget* b = movement->findChild<QWidget*>(QStringLiteral("btnMx2")))
        b->setEnabled(linkKnown(DetailWindow));
    // One search after everything is reset, since the filter bar's reset does not search.
    btnCx1Click();
}

void TF_Kccx::hideEvent(QHideEvent* event)
{
    TFDialog::hideEvent(event);
    // Spontaneous hides, such as minimising, keep the queries open. A hide requested by the
    // program closes all four shared queries.
    if (!event->spontaneous() && F_DataModule) {
        for (const char* name : {"Q_Kccx1", "Q_Kccx2", "Q_GClass8", "Q_Goods4"})
            F_DataModule->query(QLatin1String(name)).close();
    }
}

void TF_Kccx::pageShown(int index)
{
    // Entering the movement tab clears its key and searches with the current period. Entering the
    // catalogue tab resets it completely. The stock list tab keeps its previous result.
    if (index == 1) {
        movement->setKey(QString());
        btnSearch1Click();
    } else if (index == 2) {
        resetCatalogue();
    }
}

// --- stock list ---------------------------------------------------------------------------

void TF_Kccx::runStockList(const SqlStatement& s)
{
    // On failure, guarded reports the error and the grid keeps the query's previous state.
    guarded([&] { stockList().openQuery(s.sql, s.params); });
}

void TF_Kccx::btnCx1Click()
{
    StockListCriteria c = filters->criteria();
    // The key is sanitized before it is passed to stockListStatement.
    c.key = sanitizeText(c.key);
    runStockList(stockListStatement(c));
}

void TF_Kccx::btnAllClick()
{
    // reset() suppresses the filter bar's own search triggers, so exactly one search runs here.
    filters->reset();
    btnCx1Click();
}

void TF_Kccx::openDetail(const TFGrid* grid)
{
    // Does nothing on an empty grid or when the detail window is not registered. Otherwise the
    // current row's code and name are passed on.
    if (grid->rowCount() == 0 || !linkKnown(DetailWindow))
        return;
    showGoodsStockDetail(grid->currentValue(QStringLiteral("g_sn")).toString(),
                         grid->currentValue(QStringLiteral("g_name")).toString());
}

void TF_Kccx::btnMxClick()
{
    openDetail(cxGrid1);
}

void TF_Kccx::movementDetail()
{
    openDetail(movement->mainGrid(0));
}

void TF_Kccx::btnJhClick()
{
    // HandoffCaller is set before the shared reference window is shown: "jh" for purchase and "th"
    // for return.
    HandoffCaller = QStringLiteral("jh");
    WindowRegistry::instance().show(QStringLiteral("TF_Kccx_Jth"));
}

void TF_Kccx::btnThClick()
{
    HandoffCaller = QStringLiteral("th");
    WindowRegistry::instance().show(QStringLiteral("TF_Kccx_Jth"));
}

void TF_Kccx::btnJjClick()
{
    if (cxGrid1->rowCount() == 0)
        return;
    // The average price is maintained per warehouse, so a specific warehouse must be selected
    // first.
    if (filters->allWarehouses()) {
        showInfo(QStringLiteral("请选择仓库后在进行均价的维护操作！"), this);
        return;
    }
    auto* jj = WindowRegistry::instance().get<TF_Kccx_Jj>(QStringLiteral("TF_Kccx_Jj"));
    if (!jj)
        return;
    // Passes the current goods, the selected warehouse's name and key, and the current row's cbjj
    // to the average-price window before showing it.
    jj->setGoods(cxGrid1->currentValue(QStringLiteral("g_sn")).toString(),
                 cxGrid1->currentValue(QStringLiteral("g_name")).toString(), filters->comCk->currentText(),
                 currentComboBoxKey(filters->comCk), Money::fromVariant(cxGrid1->currentValue(QStringLiteral("cbjj"))));
    WindowRegistry::instance().show(QStringLiteral("TF_Kccx_Jj"));
    // The stock list is reopened once show() returns, so an updated cost average can appear in the
    // grid.
    guarded([this] { stockList().reopen(); });
}

void TF_Kccx::btnFindClick()
{
    WindowRegistry& r = WindowRegistry::instance();
    auto* cx = r.get<TF_Kccx_Cx>(QStringLiteral("TF_Kccx_Cx"));
    if (!cx)
        return;
    r.show(QStringLiteral("TF_Kccx_Cx"));
    // Take over the dialog's warehouse without searching again.
    const QSignalBlocker block(filters->comCk);
    filters->comCk->setCurrentIndex(cx->comCk->currentIndex());
}

void TF_Kccx::splitBundle(const QString& mode)
{
    // Requires a row and the split and bundle window to be registered. The permission check below
    // can still refuse.
    if (cxGrid1->rowCount() == 0 || !linkKnown(SplitBundleWindow))
        return;
    // The split and bundle window keeps the right the main window guards it by.
    bool allowed = false;
    if (!guarded([&] { allowed = isCommandAllowed(F_DataModule->db(), Command::SplitBundle); }))
        return;
    if (!allowed) {
        showInfo(refusalText(Command::SplitBundle), this);
        return;
    }
    // Handoff values are set before the window is shown. With all warehouses selected, the default
    // warehouse's name is used; if looking it up fails, the warehouse stays empty.
    HandoffMode = mode;
    HandoffWarehouse = filters->allWarehouses() ? QString() : filters->comCk->currentText();
    if (HandoffWarehouse.isEmpty())
        guarded([] { HandoffWarehouse = getDefaultWarehouseName(F_DataModule->db()); });
    HandoffGoods = cxGrid1->currentValue(QStringLiteral("g_sn")).toString();
    WindowRegistry::instance().show(SplitBundleWindow);
}

TFReport TF_Kccx::stockReport() const
{
    // The printed columns match the grid's except for the disabled flag, and the code column is
    // captioned 货品编号.
    const QList<GridColumn> columns = {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("货品编号")),
                                       GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称")),
                                       GridColumn::number(QStringLiteral("xssl"), QStringLiteral("销售总数")),
                                       GridColumn::number(QStringLiteral("kcsl"), QStringLiteral("库存量")),
                                       GridColumn::amount(QStringLiteral("g_scjj"), QStringLiteral("上次进价")),
                                       GridColumn::amount(QStringLiteral("cbjj"), QStringLiteral("成本均价")),
                                       GridColumn::amount(QStringLiteral("g_sj"), QStringLiteral("预设售价")),
                                       GridColumn::amount(QStringLiteral("xszje"), QStringLiteral("售价总值")),
                                       GridColumn::amount(QStringLiteral("kczje"), QStringLiteral("库存总值")),
                                       GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                                       GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱")),
                                       GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演")),
                                       GridColumn::text(QStringLiteral("g_bz"), QStringLiteral("备注"))};
    const QString ckName = filters->comCk->currentText();
    // The totals come from the grid's footer text, so they reflect the rows the grid shows.
    const QString count = cxGrid1->footerText(QStringLiteral("g_name"));
    const QString qty = cxGrid1->footerText(QStringLiteral("kcsl"));
    const QString cost = cxGrid1->footerText(QStringLiteral("kczje"));
    // Landscape tabular report. The same figures go both into quoted variables and into the list
    // layout's header rows.
    TFReport rep(F_DataModule->path(QStringLiteral("report")), QStringLiteral("库存信息表"), TFReport::tabular());
    rep.setLandscape(true);
    rep.setVariables({{QStringLiteral("ckName"), stockQuoted(ckName)},
                      {QStringLiteral("pzhj"), stockQuoted(count)},
                      {QStringLiteral("kcsl"), stockQuoted(qty)},
                      {QStringLiteral("kccb"), stockQuoted(cost)},
                      {QStringLiteral("title"), QStringLiteral("库存信息表")},
                      {QStringLiteral("dateLabel"), QStringLiteral("打印日期：")},
                      {QStringLiteral("date"), Clock::nowText()}});
    rep.setTable(cxGrid1->shownTable(columns));
    rep.setListLayout({QStringLiteral("库存信息表"),
                       {{QStringLiteral("仓库名称：") + ckName, QStringLiteral("打印日期：") + Clock::nowText()},
                        {QStringLiteral("库存量合计：") + qty, QStringLiteral("库存成本合计：") + cost},
                        {QStringLiteral("品种合计：") + count, QString()}},
                       QString()});
    return rep;
}

void TF_Kccx::btnPrint1Click()
{
    // Does not preview an empty list.
    if (cxGrid1->rowCount() == 0)
        return;
    guarded([this] { stockReport().preview(this); });
}

void TF_Kccx::btnExport1Click()
{
    exportGridToXlsx(*cxGrid1, this);
}

void TF_Kccx::copyGoodsName()
{
    if (cxGrid1->rowCount() > 0)
        QGuiApplication::clipboard()->setText(cxGrid1->currentValue(QStringLiteral("g_name")).toString());
}

void TF_Kccx::copyGoodsCode()
{
    if (cxGrid1->rowCount() > 0)
        QGuiApplication::clipboard()->setText(cxGrid1->currentValue(QStringLiteral("g_sn")).toString());
}

void TF_Kccx::addToReference(const QString& caller)
{
    if (cxGrid1->rowCount() == 0)
        return;
    // "jadd" adds to the purchase reference; any other caller adds to the return reference.
    addJth(cxGrid1->currentValue(QStringLiteral("g_sn")).toString(), caller == QLatin1String("jadd"), this);
}

void TF_Kccx::addAlarmGoods()
{
    QString goods;
    // Stops on a query failure or when no goods are below their minimum stock.
    if (!guarded([&] { goods = firstAlarmGoods(F_DataModule->db()); }) || goods.isEmpty())
        return;
    int row = -1;
    // Looks up the goods' row in the stock list query, then proceeds only if the grid currently
    // shows that row. A goods item that is filtered out or missing is ignored.
    guarded([&] { row = stockList().locate(QStringLiteral("g_sn"), goods); });
    if (row < 0 || !cxGrid1->shownRows().contains(row))
        return;
    cxGrid1->setCurrentRow(row);
    // Selects the found row so that addToReference reads its code, then adds it to the purchase
    // reference.
    addToReference(QStringLiteral("jadd"));
}

// --- movement -----------------------------------------------------------------------------

void TF_Kccx::btnSearch1Click()
{
    // Runs the movement query with the panel's current period and key.
    movement->search();
}

// --- goods information ----------------------------------------------------------------------

void TF_Kccx::resetCatalogue()
{
    // Returns the catalogue tab to its starting state: tree page, empty search fields, disabled
    // goods hidden, first class selected and no grid filter. Both catalogue queries are then
    // reopened.
    classPages->setCurrentIndex(0);
    tlb->clear();
    tbm->clear();
    chkDisp->setChecked(false);
    classTree->reload();
    classTree->selectNodeAt(0);
    goodsGrid->clearFilter();
    guarded([this] {
        F_DataModule->query(QStringLiteral("Q_GClass8")).openQuery(
            QStringLiteral("select * from jxc_goodsclass where gc_pid<>0 order by id"));
        const SqlStatement s = goodsCatalogueStatement(false);
        F_DataModule->query(QStringLiteral("Q_Goods4")).openQuery(s.sql, s.params);
    });
}

void TF_Kccx::classFilter(const QString& code)
{
    // The class and every class below it: codes beginning with the class's code.
    goodsGrid->setFilter(GridFilter::single(QStringLiteral("gc_sn"), GridFilter::Op::StartsWith, code));
}

void TF_Kccx::typedClassName(const QString& text)
{
    // Switches to the tree page even when the text is empty, but only non-empty text triggers a
    // lookup.
    classPages->setCurrentIndex(0);
    if (text.isEmpty())
        return;
    QString name;
    guarded([&] {
        // likeStartsWith builds a starts-with pattern that is used with the '\\' escape, and it is
        // matched against either the short code or the name. The lowest-id match among child
        // classes wins.
        const QString pattern = likeStartsWith(text);
        name = F_DataModule->db().queryScalar(
            QStringLiteral("select gc_name from jxc_goodsclass where (gc_jm like ? escape '\\' or gc_name like ? "
                           "escape '\\') and gc_pid<>0 order by id limit 1"),
            {pattern, pattern});
    });
    // When no class matches, the tree keeps its current selection.
    if (!name.isEmpty())
        classTree->selectByName(name);
}

void TF_Kccx::quickSearch()
{
    // Keeps goods whose short code, name or code contains the trimmed text. An empty text passes
    // to GridFilter::anyContains as it is.
    goodsGrid->setFilter(GridFilter::anyContains({QStringLiteral("g_jm"), QStringLiteral("g_name"),
                                                  QStringLiteral("g_sn")},
                                                 tbm->text().trimmed()));
}

// ---------------------------------------------------------------------------

void registerStockQueryWindows()
{
    // Registers factories by name, so each window is created only when the registry is asked for
    // it. Reference windows are registered by registerReferenceWindows.
    WindowRegistry& r = WindowRegistry::instance();
    r.add(QStringLiteral("TF_Kccx"), [] { return new TF_Kccx; });
    r.add(QStringLiteral("TF_Kccx_Cx"), [] { return new TF_Kccx_Cx; });
    r.add(QStringLiteral("TF_Kccx_Jj"), [] { return new TF_Kccx_Jj; });
    r.add(QStringLiteral("TF_Kccx2"), [] { return new TF_Kccx2; });
    registerReferenceWindows();
}


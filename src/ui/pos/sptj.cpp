/*
 * Runs the goods price adjustment dialog. Tab 0 shows the class tree, the goods grid on the shared
 * query Q_Sptj and a final-price grid on Q_Sptjmx. Tab 1 is a QueryPanel over the jxc_sptjb change
 * log. formShow resets the tab, tree, filters and check items and reopens the goods. Each goods
 * filter unchecks or sets both pop-up items and replaces the grid's filter. Any change of focus
 * rebuilds the price table for the current operator. btnTjClick hands the goods through
 * HandoffGoods to TF_Spxxgl_Tj, then reopens the goods and refocuses it. done closes all four
 * shared queries.
 */
#include "ui/pos/sptj.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/textservice.h"
#include "logic/masterdata/price_change.h"
#include "ui/blocks/goodsclasstree.h"
#include "ui/blocks/typingfilter.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

using namespace querycols;

namespace {

// Names of shared queries held by F_DataModule; done closes all four whenever the dialog ends.
const QString SptjGoodsQuery = QStringLiteral("Q_Sptj");
const QString PricesQuery = QStringLiteral("Q_Sptjmx");
const QString LogQuery = QStringLiteral("Q_Sptjcx");
const QString ClassQuery = QStringLiteral("Q_SptjClass");

// Every goods with a class (disabled ones too), never the discount-balancing goods.
const QString GoodsStatement = QStringLiteral(
    "select a.*,b.gc_name from jxc_goods a join jxc_goodsclass b on a.gc_sn=b.gc_sn "
    "where a.g_sn<>'00000000' order by a.id");

} // namespace

TF_Sptj::TF_Sptj(QWidget* parent) : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Sptj"));
    setWindowTitle(QStringLiteral("商品调价"));
    auto* root = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("cxPage"));
    root->addWidget(tabs_);

    // --- "调价管理" ---------------------------------------------------------------------
    auto* manage = new QWidget(tabs_);
    manage->setObjectName(QStringLiteral("cxTab1"));
    tabs_->addTab(manage, QStringLiteral("调价管理"));
    auto* manageLay = new QVBoxLayout(manage);
    auto* split = new QSplitter(Qt::Horizontal, manage);
    manageLay->addWidget(split, 1);

    auto* classBox = new QGroupBox(QStringLiteral("商品类别"), split);
    auto* classLay = new QVBoxLayout(classBox);
    tree_ = new GoodsClassTree(classBox);
    tree_->setMenuEnabled(false);
    classLay->addWidget(tree_, 1);
    auto* finder = new QHBoxLayout;
    finder->addWidget(new QLabel(QStringLiteral("类别名称："), classBox));
    tname_ = new QLineEdit(classBox);
    tname_->setObjectName(QStringLiteral("tname"));
    installTypingFilter(tname_);
    finder->addWidget(tname_, 1);
    classLay->addLayout(finder);
    split->addWidget(classBox);

    auto* right = new QSplitter(Qt::Vertical, split);
    auto* goodsBox = new QGroupBox(QStringLiteral("商品列表"), right);
    auto* goodsLay = new QVBoxLayout(goodsBox);
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("输入商品相关信息进行查询(F6)："), goodsBox));
    tkey_ = new QLineEdit(goodsBox);
    tkey_->setObjectName(QStringLiteral("tkey"));
    tkey_->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    installTypingFilter(tkey_);
    keyRow->addWidget(tkey_, 1);
    goodsLay->addLayout(keyRow);
    goods_ = new TFGrid(goodsBox);
    goods_->setObjectName(QStringLiteral("cxGrid"));
    goods_->setColumns({text("g_sn", "商品编码"),    text("g_name", "商品名称"),   text("gc_name", "商品类别"),
                        text("dw_name", "单位"),     amount("g_jj", "预设进价"),   amount("g_sj", "预设售价"),
                        text("gg_name", "主演主唱"), text("color_name", "导演"),   quantity("g_zdkc", "最低库存"),
                        check("g_tjsp", "特价商品"), check("g_dxdz", "单项打折"), amount("g_hyj", "会员价"),
                        amount("g_tj", "特价"),      check("g_tjqx", "特价期限"), text("g_ks", "开始日期"),
                        text("g_js", "结束日期"),    check("g_jy", "禁用"),       text("g_sptm", "商品条码"),
                        quantity("g_dzll", "销售折扣"), text("g_bz", "备注")});
    goods_->setFooter({FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("商品合计:")),
                       FooterCell::count(QStringLiteral("g_name"))});
    // The grid shows the shared goods query itself, which formShow opens and btnTjClick reopens.
    goods_->setModel(&goodsQuery());
    goodsLay->addWidget(goods_, 1);
    right->addWidget(goodsBox);

    auto* pricesBox = new QGroupBox(QStringLiteral("商品售价明细"), right);
    auto* pricesLay = new QVBoxLayout(pricesBox);
    prices_ = new TFGrid(pricesBox);
    prices_->setObjectName(QStringLiteral("cxGrid1"));
    prices_->setColumns({text("hl_name", "顾客分类"),  text("g_name", "商品名称"),   amount("sp_sj", "零售单价"),
                         quantity("sp_dzll", "商品折扣"), quantity("sp_zk", "顾客折扣"), text("sp_dxdz", "单项折扣"),
                         quantity("sp_zzzk", "最终折扣"), text("sp_tjsp", "特价商品"), amount("sp_tj", "顾客特价"),
                         amount("sp_zzdj", "最终单价")});
    // This query is opened and closed only by setGridMx, which follows the focused goods.
    prices_->setModel(&F_DataModule->query(PricesQuery));
    pricesLay->addWidget(prices_, 1);
    right->addWidget(pricesBox);
    split->addWidget(right);
    // Only the right-hand side (goods and prices) grows when the dialog is resized.
    split->setStretchFactor(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* btnTj = makeButton(QStringLiteral("商品调价(F2)"), QStringLiteral("btnTj"), manage);
    QPushButton* btnExit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), manage);
    buttons->addWidget(btnTj);
    buttons->addWidget(btnExit);
    manageLay->addLayout(buttons);
    connect(btnTj, &QPushButton::clicked, this, [this] { btnTjClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });

    // The goods list's pop-up.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* log = menu->addAction(QStringLiteral("该商品调价记录(&X)"));
    log->setObjectName(QStringLiteral("btnRJl"));
    specialOnly_ = menu->addAction(QStringLiteral("只显示特价商品(&Y)"));
    specialOnly_->setObjectName(QStringLiteral("btnRTj"));
    specialOnly_->setCheckable(true);
    disabledOnly_ = menu->addAction(QStringLiteral("只显示禁用商品(&Z)"));
    disabledOnly_->setObjectName(QStringLiteral("btnRJy"));
    disabledOnly_->setCheckable(true);
    connect(log, &QAction::triggered, this, [this] { showGoodsLog(); });
    connect(specialOnly_, &QAction::triggered, this, [this](bool on) { showSpecialOnly(on); });
    connect(disabledOnly_, &QAction::triggered, this, [this](bool on) { showDisabledOnly(on); });
    // The grid signals where the pop-up belongs, and the menu opens there.
    connect(goods_, &TFGrid::contextMenuRequested, this, [menu](const QPoint& pos) { menu->popup(pos); });

    // A class click filters by the clicked class's code as a prefix, which also unchecks both
    // pop-up items.
    connect(tree_, &GoodsClassTree::classClicked, this, [this](const GoodsClass& c) { filterByClass(c.sn); });
    // textEdited fires only on typing. tkey_ uses textChanged, so a clear made by code would also
    // filter, which is why formShow blocks tkey_'s signals around its clear.
    connect(tname_, &QLineEdit::textEdited, this, [this](const QString& t) { findClass(t); });
    connect(tkey_, &QLineEdit::textChanged, this, [this](const QString& t) { filterByText(t); });
    // The table follows the focused goods, also when a filter leaves no goods at all.
    connect(goods_, &TFGrid::currentRowChanged, this, [this] { setGridMx(); });
    // While rows remain, currentRowChanged already keeps the table in step.
    connect(goods_, &TFGrid::shownRowsChanged, this, [this] {
        if (goods_->rowCount() == 0)
            setGridMx();
    });
    // A double click works like F2 on the clicked goods.
    connect(goods_, &TFGrid::rowDoubleClicked, this, [this] { btnTjClick(); });

    // --- "调价查询" ---------------------------------------------------------------------
    QueryPanelSpec spec;
    spec.periodLabel = QStringLiteral("查询日期：");
    spec.dateNames = {QStringLiteral("tdate11"), QStringLiteral("tdate12")};
    spec.presetName = QStringLiteral("btnMenu1");
    spec.keyLabel = QStringLiteral("商品名称或编号：");
    spec.keyName = QStringLiteral("tgkey");
    spec.searchName = QStringLiteral("btnSearch");
    QueryViewSpec view = QueryViewSpec::named(QStringLiteral("调价查询"), QStringLiteral("rLog"),
                                              QStringLiteral("RzPanel_Log"));
    view.main.objectName = QStringLiteral("cxGrid2");
    view.main.queryName = LogQuery;
    view.main.columns = {text("tj_rq", "调价时间"), text("g_sn", "商品编号"), text("g_name", "商品名称"),
                         text("tj_nr", "调价内容")};
    view.main.footer = {FooterCell::captionCount(QStringLiteral("tj_rq"), QStringLiteral("记录数："))};
    // The key is sanitized first. An empty key passes no terms, and any other key is matched
    // against b.g_sn, b.g_name and b.g_jm. For example, "abc" finds rows where any of the three
    // contains it. Rows come newest first by id.
    view.main.statement = [](const QueryCriteria& c) {
        SqlConditions w;
        const QString key = sanitizeText(c.key);
        w.period(QStringLiteral("a.tj_rq"), c.period)
            .containsAny({QStringLiteral("b.g_sn"), QStringLiteral("b.g_name"), QStringLiteral("b.g_jm")},
                         key.isEmpty() ? QStringList() : QStringList{key});
        return SqlStatement{QStringLiteral("select a.*,b.g_name from jxc_sptjb a join jxc_goods b on b.g_sn=a.g_sn") +
                                w.where() + QStringLiteral(" order by a.id desc"),
                            w.params()};
    };
    QueryListPrint print = QueryListPrint::list(QStringLiteral("打印"), QStringLiteral("btnPrint"),
                                                QStringLiteral("商品调价查询"),
                                                {text("tj_nr", "调价内容"), text("g_sn", "商品编号"),
                                                 text("g_name", "商品名称"), text("tj_rq", "调价时间")});
    print.countLine = true;
    view.prints = {print};
    view.exports = {{QStringLiteral("导出"), QStringLiteral("btnExport1"), QString()}};
    spec.views = {view};
    spec.buttons = {QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export")),
                    QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin")),
                    QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    // Added as the second tab, so it has index 1, which the currentChanged handler below tests
    // for.
    log_ = new QueryPanel(tabs_);
    log_->setObjectName(QStringLiteral("cxTab2"));
    log_->build(spec);
    tabs_->addTab(log_, QStringLiteral("调价查询"));
    // Entering the log tab always resets its period and searches again, see enterLog.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            enterLog();
    });
    resize(1000, 660);
}

SharedQuery& TF_Sptj::goodsQuery() const { return F_DataModule->query(SptjGoodsQuery); }

void TF_Sptj::formShow()
{
    // Clears a flag that could be left over from the last time the dialog was shown. The tab
    // change below runs with signals blocked, so it emits no currentChanged.
    fromGoods_ = false;
    {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(0);
    }
    // The tree is reloaded, its first node selected and expanded, so the class view starts at the
    // top.
    tree_->reload();
    tree_->selectNodeAt(0);
    tree_->view()->expandRecursively(tree_->view()->currentIndex());
    {
        // Blocked so that clearing the box does not run filterByText before the goods query is
        // reopened; clearFilter below drops the filter instead.
        const QSignalBlocker quiet(tkey_);
        tkey_->clear();
    }
    // QAction::setChecked does not emit triggered, so unchecking here does not run showSpecialOnly
    // or showDisabledOnly.
    specialOnly_->setChecked(false);
    disabledOnly_->setChecked(false);
    // Reloads the whole catalogue from GoodsStatement each time the dialog is shown.
    guarded([this] { goodsQuery().openQuery(GoodsStatement); });
    goods_->clearFilter();
    // Shows the price table of whichever row is now current, or empties it when there are no
    // goods.
    setGridMx();
}

void TF_Sptj::done(int result)
{
    // Closed before the base done, so the next show starts from freshly opened queries.
    for (const QString& name : {SptjGoodsQuery, PricesQuery, LogQuery, ClassQuery})
        F_DataModule->query(name).close();
    TFDialog::done(result);
}

void TF_Sptj::keyPressEvent(QKeyEvent* event)
{
    // F2 and F6 are handled here and not passed on; every other key goes to TFDialog.
    switch (event->key()) {
    case Qt::Key_F2:
        btnTjClick();
        return;
    case Qt::Key_F6:
        // Switching to index 0 does not trigger enterLog, which runs only for index 1.
        tabs_->setCurrentIndex(0);
        tkey_->setFocus();
        return;
    default:
        break;
    }
    TFDialog::keyPressEvent(event);
}

// --- Filters: each replaces the last ------------------------------------------------------

void TF_Sptj::filterByClass(const QString& classSn)
{
    // Both check items are cleared by code, which does not fire their handlers, because the class
    // filter replaces whatever filter was active.
    specialOnly_->setChecked(false);
    disabledOnly_->setChecked(false);
    // The root has no code: every goods.
    goods_->setFilter(GridFilter::single(QStringLiteral("gc_sn"), GridFilter::Op::StartsWith, classSn));
}

void TF_Sptj::findClass(const QString& text)
{
    // Filled from the tree's model inside guarded, so a failing lookup just ends the search.
    QString name;
    // Returns on empty text, on a failed lookup, or when no class name starts with the text. For
    // example, typing "图" picks the first class whose name starts with "图".
    if (text.isEmpty() || !guarded([&] { name = tree_->model()->firstNameStartingWith(text); }) || name.isEmpty())
        return;
    // A name was found but no node could be selected for it, so the grid keeps its current filter.
    if (!tree_->selectByName(name))
        return;
    // Expands the found class, then filters by its code, the same as clicking it in the tree.
    tree_->view()->expandRecursively(tree_->view()->currentIndex());
    filterByClass(tree_->currentClass().sn);
}

void TF_Sptj::filterByText(const QString& typed)
{
    // A text filter replaces any class or check-item filter, so both items are cleared.
    specialOnly_->setChecked(false);
    disabledOnly_->setChecked(false);
    // The typed text is trimmed and matched against six columns, including the short codes g_jm,
    // gg_jm and color_jm.
    goods_->setFilter(GridFilter::anyContains({QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn"),
                                               QStringLiteral("gg_name"), QStringLiteral("gg_jm"),
                                               QStringLiteral("color_jm")},
                                              typed.trimmed()));
}

void TF_Sptj::showSpecialOnly(bool on)
{
    // Sets the item itself because it is public and may be called without a menu click. Turning it
    // off sets a default GridFilter rather than restoring the earlier class or text filter.
    specialOnly_->setChecked(on);
    disabledOnly_->setChecked(false);
    goods_->setFilter(on ? GridFilter::single(QStringLiteral("g_tjsp"), GridFilter::Op::NonZero) : GridFilter());
}

void TF_Sptj::showDisabledOnly(bool on)
{
    // Same as showSpecialOnly, with the two items swapped.
    disabledOnly_->setChecked(on);
    specialOnly_->setChecked(false);
    goods_->setFilter(on ? GridFilter::single(QStringLiteral("g_jy"), GridFilter::Op::NonZero) : GridFilter());
}

// --- The final price table --------------------------------------------------------------

void TF_Sptj::setGridMx()
{
    // With no goods or no current row the price query is closed, which empties the table below.
    SharedQuery& q = F_DataModule->query(PricesQuery);
    if (goods_->rowCount() == 0 || goods_->currentRow() < 0) {
        q.close();
        return;
    }
    const QString goods = goods_->currentValue(QStringLiteral("g_sn")).toString();
    guarded([&] {
        // The build and the read-back run in one guarded call. The table is read from jxc_sptjtmp,
        // limited to rows whose a_name is the current operator, in id order.
        buildFinalPriceGrid(F_DataModule->db(), goods, CurrentOperatorName);
        q.openQuery(QStringLiteral("select * from jxc_sptjtmp where a_name=? order by id"), {CurrentOperatorName});
    });
}

void TF_Sptj::btnTjClick()
{
    // Needs a focused goods to adjust.
    if (goods_->rowCount() == 0 || goods_->currentRow() < 0)
        return;
    // When the registry has no adjustment dialog, HandoffGoods is never set.
    auto* dialog = WindowRegistry::instance().get<TFDialog>(QStringLiteral("TF_Spxxgl_Tj"));
    if (!dialog)
        return;
    const QString goods = goods_->currentValue(QStringLiteral("g_sn")).toString();
    // The adjustment dialog picks the goods up from HandoffGoods; it is cleared again after the
    // dialog closes.
    HandoffGoods = goods;
    // The goods is the one chosen here: its number and name stay as they are.
    const QList<QWidget*> fixed{dialog->findChild<QWidget*>(QStringLiteral("g_sn")),
                                dialog->findChild<QWidget*>(QStringLiteral("g_name"))};
    // Only children that exist are disabled, and each is enabled again right after execModal
    // returns.
    for (QWidget* w : fixed)
        if (w)
            w->setEnabled(false);
    execModal(dialog);
    for (QWidget* w : fixed)
        if (w)
            w->setEnabled(true);
    // Reopened so the list shows the prices just changed. The goods is then found again by number;
    // if locate returns -1, the focus stays wherever the reopen left it.
    guarded([this] { goodsQuery().reopen(); });
    const int row = goodsQuery().locate(QStringLiteral("g_sn"), goods);
    if (row >= 0)
        goods_->setCurrentRow(row);
    HandoffGoods.clear();
    // Rebuilt after the focus is restored, so the table shows the new prices of the goods.
    setGridMx();
}

// --- The log ------------------------------------------------------------------------------

void TF_Sptj::showGoodsLog()
{
    // Needs a focused goods whose log to show.
    if (goods_->rowCount() == 0 || goods_->currentRow() < 0)
        return;
    // Uses the goods' name rather than its number; the log statement matches b.g_name as well.
    log_->setKey(goods_->currentValue(QStringLiteral("g_name")).toString());
    // Must be set before the tab switch, because currentChanged runs enterLog at once and enterLog
    // reads the flag.
    fromGoods_ = true;
    tabs_->setCurrentIndex(1);
}

void TF_Sptj::enterLog()
{
    // Entering the tab directly clears the key. Coming from "该商品调价记录(&X)" keeps the goods name
    // that showGoodsLog set.
    if (!fromGoods_)
        log_->setKey(QString());
    // Each entry searches this month's log, and the flag is reset so the next direct entry starts
    // with an empty key.
    log_->setPeriod(datePresetRange(DatePreset::ThisMonth));
    fromGoods_ = false;
    log_->search();
}

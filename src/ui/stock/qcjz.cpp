/*
 * A window for entering opening stock. The left side lists goods not yet stocked in the chosen
 * warehouse, either all at once or by goods class, and the right side lists goods already stocked
 * there. Adding from the left or editing a row on the right opens the registry's TF_Qcjz_Add
 * dialog. setGoods and a btnFlag of "1" or "2" prepare it, and its saveValue writes an
 * OpeningStock through addOpeningStock or changeOpeningStock. On acceptance the affected lists are
 * reopened. Every goods list is a named shared query that takes the warehouse key, and the
 * loading_ flag silences the change handlers while FormActivate fills the combo, tree and lists.
 */
#include "ui/stock/qcjz.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/stock/opening_stock.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/goodsclasstree.h"
#include "ui/blocks/typingfilter.h"
#include "ui/stock/stock_windows.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QBoxLayout>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>

namespace {

using namespace querycols;

// Shared query names. reloadLeft, loadClassGoods, reloadRight and FormActivate reopen each query
// under its name with new parameters, so the bound grids refresh.
const QString OpeningGoodsQuery = QStringLiteral("Q_Goods1");
const QString ClassGoodsQuery = QStringLiteral("Q_Goods2");
const QString OpeningClassQuery = QStringLiteral("ADOQueryGoodsClass2");
const QString OpeningStockQuery = QStringLiteral("Q_Kcsp");
// Fields the key filters match against, used for both the left lists and the stocked list.
const QStringList SearchFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")};

// Both left grids share these columns and footer; only the object name and bound query differ.
TFGrid* makeGoodsGrid(const QString& objectName, const QString& queryName, const QString& sql, QWidget* parent)
{
    auto* g = new TFGrid(parent);
    g->setObjectName(objectName);
    g->setColumns({text("g_sn", "商品编号"), text("g_name", "商品名称", 200), text("dw_name", "单位"),
                   text("gg_name", "主演主唱", 120), text("color_name", "导演", 100)});
    g->setFooter({FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("商品合计：")),
                  FooterCell::count(QStringLiteral("g_name"))});
    g->setModel(&F_DataModule->query(queryName, sql));
    return g;
}

} // namespace

TF_Qcjz::TF_Qcjz(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Qcjz"));
    setWindowTitle(QStringLiteral("库存商品期初建帐"));
    auto* root = new QHBoxLayout(this);
    // Each side as wide as its list asks, the room left shared alike.
    root->addWidget(buildLeft());
    root->addWidget(buildRight());
    // Key presses go to handleKey; keys it handles return true, and all others return false.
    new KeyPreview(this, [this](QKeyEvent* e) { return handleKey(e); });
    resize(1000, 620);
}

QWidget* TF_Qcjz::buildLeft()
{
    auto* box = new QGroupBox(QStringLiteral("未建账商品信息"), this);
    auto* v = new QVBoxLayout(box);
    auto* keyLine = new QHBoxLayout;
    keyLine->addWidget(new QLabel(QStringLiteral("商品编号或名称："), box));
    tkey_ = new QLineEdit(box);
    tkey_->setObjectName(QStringLiteral("tkey"));
    installTypingFilter(tkey_);
    keyLine->addWidget(tkey_, 1);
    auto* btnAdd = makeButton(QStringLiteral("增加到仓库(F2)"), QStringLiteral("btnAdd"), box);
    keyLine->addWidget(btnAdd);
    v->addLayout(keyLine);

    leftTabs_ = new QTabWidget(box);
    leftTabs_->setObjectName(QStringLiteral("cxPageControl1"));
    // goods1_ holds every unstocked goods item; goods2_ on the class page holds only those in the
    // selected class.
    goods1_ = makeGoodsGrid(QStringLiteral("cxGrid1"), OpeningGoodsQuery, openingUnstockedGoodsSql(), leftTabs_);
    leftTabs_->addTab(goods1_, QStringLiteral("商品信息清单"));

    auto* classPage = new QWidget(leftTabs_);
    auto* h = new QHBoxLayout(classPage);
    classTabs_ = new QTabWidget(classPage);
    classTabs_->setObjectName(QStringLiteral("cxPageControl2"));
    tree_ = new GoodsClassTree(classTabs_);
    tree_->setMenuEnabled(false);
    classTabs_->addTab(tree_, QStringLiteral("分类列表"));
    classList_ = new TFGrid(classTabs_);
    classList_->setObjectName(QStringLiteral("cxGridClass"));
    classList_->setColumns({text("gc_sn", "类别编号"), text("gc_name", "类别名称", 120)});
    // The same SQL text is reopened in FormActivate, so the two must be kept the same. It lists
    // only classes whose gc_pid is not 0.
    classList_->setModel(&F_DataModule->query(
        OpeningClassQuery, QStringLiteral("select id,gc_sn,gc_name from jxc_goodsclass where gc_pid<>0 order by id")));
    // Selecting a class row here loads that class's goods, just as a tree click does.
    classTabs_->addTab(classList_, QStringLiteral("操作历史"));
    h->addWidget(classTabs_, 2);
    goods2_ = makeGoodsGrid(QStringLiteral("cxGrid2"), ClassGoodsQuery, openingUnstockedClassGoodsSql(), classPage);
    h->addWidget(goods2_, 3);
    leftTabs_->addTab(classPage, QStringLiteral("商品分类表"));
    v->addWidget(leftTabs_, 1);

    connect(btnAdd, &QPushButton::clicked, this, &TF_Qcjz::btnAddClick);
    connect(goods1_, &TFGrid::rowDoubleClicked, this, [this] { btnAddClick(); });
    connect(goods2_, &TFGrid::rowDoubleClicked, this, [this] { btnAddClick(); });
    // Typing re-filters whichever left grid is in front, through filterLeft.
    connect(tkey_, &QLineEdit::textChanged, this, [this] { filterLeft(); });
    // Switching tabs reloads the list now in front. loading_ suppresses this during FormActivate,
    // which sets the tab itself and reloads once.
    connect(leftTabs_, &QTabWidget::currentChanged, this, [this] {
        if (!loading_)
            guarded([this] { reloadLeft(); });
    });
    connect(tree_, &GoodsClassTree::classClicked, this, [this](const GoodsClass& c) {
        if (!loading_)
            guarded([&] { loadClassGoods(c.sn); });
    });
    // A row of -1 means no row is current, so nothing loads.
    connect(classList_, &TFGrid::currentRowChanged, this, [this](int row) {
        if (!loading_ && row >= 0)
            guarded([&] { loadClassGoods(classList_->value(row, QStringLiteral("gc_sn")).toString()); });
    });
    return box;
}

QWidget* TF_Qcjz::buildRight()
{
    auto* box = new QGroupBox(QStringLiteral("库存商品"), this);
    auto* v = new QVBoxLayout(box);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("选择仓库："), box), 0, 0);
    comCk_ = new QComboBox(box);
    comCk_->setObjectName(QStringLiteral("comCk"));
    top->addWidget(comCk_, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("商品相关信息："), box), 1, 0);
    tkey2_ = new QLineEdit(box);
    tkey2_->setObjectName(QStringLiteral("tkey2"));
    installTypingFilter(tkey2_);
    top->addWidget(tkey2_, 1, 1);
    v->addLayout(top);

    auto* btnModi = makeButton(QStringLiteral("修改数量或成本价(F3)"), QStringLiteral("btnModi"), box);
    auto* btnSearch = makeButton(QStringLiteral("商品查询(F4)"), QStringLiteral("btnSearch"), box);
    auto* btnExit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), box);
    addButtonRow(v, {btnModi, btnSearch, btnExit});

    kcsp_ = new TFGrid(box);
    kcsp_->setObjectName(QStringLiteral("cxGrid3"));
    kcsp_->setToolTip(QStringLiteral("文字为绿色的商品，表示已经发生过业务。"));
    kcsp_->setColumns({text("g_sn", "商品编号"), text("g_name", "商品名称", 180), text("gc_name", "类别"),
                       text("dw_name", "单位"), text("gg_name", "主演主唱", 110), text("color_name", "导演", 90),
                       GridColumn::number(QStringLiteral("kc_sl"), QStringLiteral("库存数量"), fmt::Decimal2),
                       money("kc_cbj", "成本价")});
    kcsp_->setFooter({FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("库存合计：")),
                      FooterCell::count(QStringLiteral("g_name"))});
    kcsp_->setModel(&F_DataModule->query(OpeningStockQuery, openingStockedGoodsSql()));
    // Rows with a non-null ggsn are drawn dark green, and btnModiClick refuses to edit those same
    // rows.
    kcsp_->setCellStyle([this](int row, const QString&, int role) -> QVariant {
        if (role == Qt::ForegroundRole && !kcsp_->value(row, QStringLiteral("ggsn")).isNull())
            return QColor(Qt::darkGreen);
        return {};
    });
    v->addWidget(kcsp_, 1);

    kcspMenu_ = new QMenu(this);
    QAction* rModi = kcspMenu_->addAction(QStringLiteral("修改数量或成本价(&X)"));
    rModi->setObjectName(QStringLiteral("btnRModi"));
    QAction* rClass = kcspMenu_->addAction(QStringLiteral("显示该类别商品(&Y)"));
    rClass->setObjectName(QStringLiteral("btnRClass"));
    QAction* rAll = kcspMenu_->addAction(QStringLiteral("显示所有商品(&Z)"));
    rAll->setObjectName(QStringLiteral("btnRAll"));

    connect(btnModi, &QPushButton::clicked, this, &TF_Qcjz::btnModiClick);
    connect(rModi, &QAction::triggered, this, &TF_Qcjz::btnModiClick);
    connect(kcsp_, &TFGrid::rowDoubleClicked, this, [this] { btnModiClick(); });
    connect(btnSearch, &QPushButton::clicked, this, &TF_Qcjz::btnSearchClick);
    connect(rClass, &QAction::triggered, this, &TF_Qcjz::showClassGoods);
    connect(rAll, &QAction::triggered, this, &TF_Qcjz::showAllGoods);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(kcsp_, &TFGrid::contextMenuRequested, this, [this](const QPoint& p) { kcspMenu_->popup(p); });
    // A warehouse change reloads both sides, because every goods query takes the warehouse key.
    connect(comCk_, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_)
            return;
        guarded([this] {
            reloadLeft();
            reloadRight();
        });
    });
    return box;
}

QString TF_Qcjz::warehouseKey() const
{
    // The key of the selected warehouse. It is the first parameter of every goods query and is
    // handed to the add dialog.
    return currentComboBoxKey(comCk_);
}

QString TF_Qcjz::warehouseName() const
{
    return comCk_->currentText();
}

// ---------------------------------------------------------------------------

void TF_Qcjz::formShow()
{
    // A failed activation closes the dialog with a queued reject, so the close happens after the
    // show has finished, not during it.
    if (!FormActivate())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

bool TF_Qcjz::FormActivate()
{
    // While loading_ is true, setting the combo index and tab does not trigger the handlers'
    // reloads. It is cleared after the guarded block.
    loading_ = true;
    bool ok = true;
    guarded([&] {
        fillCxComboBoxKeyed(F_DataModule->db(), comCk_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                            QStringLiteral("ck_sn"), QStringLiteral("id"), QString());
        // Selects the first warehouse explicitly. With no warehouses, ok becomes false and nothing
        // else is loaded.
        comCk_->setCurrentIndex(comCk_->count() > 0 ? 0 : -1);
        if (comCk_->count() == 0) {
            ok = false;
            return;
        }
        tree_->reload();
        F_DataModule->query(OpeningClassQuery).openQuery(
            QStringLiteral("select id,gc_sn,gc_name from jxc_goodsclass where gc_pid<>0 order by id"), {});
        leftTabs_->setCurrentIndex(GoodsTab);
        reloadLeft();
        reloadRight();
        // Runs last so classSn_ has a class to fall back on when the tree has no current class.
        selectFirstLeaf();
    });
    loading_ = false;
    // With no warehouse, the user is told, the warehouse window opens, and formShow then rejects
    // this dialog.
    if (!ok) {
        showInfo(QStringLiteral("没有仓库信息，需要先添加仓库信息！"), this);
        WindowRegistry::instance().show(QStringLiteral("TF_Ckgl"));
    }
    return ok;
}

void TF_Qcjz::selectFirstLeaf()
{
    GoodsClassModel* m = tree_->model();
    // Walks nodes by position p = 0, 1, 2… until nodeAt returns an invalid index. It selects the
    // first leaf and stores its sn; if there is no leaf, classSn_ is unchanged.
    for (int p = 0;; ++p) {
        const QModelIndex i = m->nodeAt(p);
        if (!i.isValid())
            return;
        if (m->isLeaf(i)) {
            tree_->selectNodeAt(p);
            classSn_ = m->classAt(i).sn;
            return;
        }
    }
}

TFGrid* TF_Qcjz::frontGoodsGrid() const
{
    // The class page's grid when that tab is current, otherwise the all-goods grid; filtering and
    // adding both act on this one.
    return leftTabs_->currentIndex() == ClassTab ? goods2_ : goods1_;
}

void TF_Qcjz::reloadLeft()
{
    if (leftTabs_->currentIndex() == ClassTab) {
        const GoodsClass c = tree_->currentClass();
        // Uses the tree's current class, or the last loaded classSn_ when the tree has none.
        loadClassGoods(c.isValid() ? c.sn : classSn_);
        return;
    }
    // The unstocked query takes only the warehouse key; the filter is reapplied so the typed key
    // still holds on the new rows.
    F_DataModule->query(OpeningGoodsQuery).openQuery(openingUnstockedGoodsSql(), {warehouseKey()});
    filterLeft();
}

void TF_Qcjz::loadClassGoods(const QString& classSn)
{
    // Remembers the class so later reloads, such as after an add or a warehouse change, reuse it.
    classSn_ = classSn;
    F_DataModule->query(ClassGoodsQuery).openQuery(openingUnstockedClassGoodsSql(), {warehouseKey(), classSn});
    filterLeft();
}

void TF_Qcjz::reloadRight()
{
    F_DataModule->query(OpeningStockQuery).openQuery(openingStockedGoodsSql(), {warehouseKey()});
}

void TF_Qcjz::filterLeft()
{
    // Filters on the trimmed key across name, short code and goods number, so an empty key shows
    // all rows.
    frontGoodsGrid()->setFilter(GridFilter::anyContains(SearchFields, tkey_->text().trimmed()));
}

void TF_Qcjz::btnSearchClick()
{
    // The right list filters only when this runs (button or F4), not while typing.
    kcsp_->setFilter(GridFilter::anyContains(SearchFields, tkey2_->text().trimmed()));
}

void TF_Qcjz::showAllGoods()
{
    tkey2_->clear();
    btnSearchClick();
}

void TF_Qcjz::showClassGoods()
{
    // Needs a current row to read gc_sn from; the typed key is cleared so only the class filter
    // applies.
    if (kcsp_->rowCount() == 0)
        return;
    const QString classSn = kcsp_->currentValue(QStringLiteral("gc_sn")).toString();
    tkey2_->clear();
    kcsp_->setFilter(GridFilter::single(QStringLiteral("gc_sn"), GridFilter::Op::Contains, classSn));
}

void TF_Qcjz::btnAddClick()
{
    TFGrid* g = frontGoodsGrid();
    if (g->rowCount() == 0 || g->currentRow() < 0)
        return;
    // The dialog comes from the window registry; if it returns none, nothing happens.
    auto* dlg = WindowRegistry::instance().get<TF_Qcjz_Add>(QStringLiteral("TF_Qcjz_Add"));
    if (!dlg)
        return;
    // Flag "1" makes saveValue add a new opening stock. Only the cost is prefilled here, from the
    // goods' g_jj; the quantity box is left as it is.
    dlg->btnFlag = QStringLiteral("1");
    dlg->setGoods(g->currentValue(QStringLiteral("g_sn")).toString(), g->currentValue(QStringLiteral("g_name")).toString(),
                  g->currentValue(QStringLiteral("dw_name")).toString(), warehouseKey(), warehouseName());
    dlg->costBox()->setValue(Money::fromVariant(g->currentValue(QStringLiteral("g_jj"))));
    // Both sides reload after an add, because the goods item moves from the unstocked list to the
    // stocked one.
    if (execModal(dlg) == QDialog::Accepted)
        guarded([this] {
            reloadLeft();
            reloadRight();
        });
}

void TF_Qcjz::btnModiClick()
{
    if (kcsp_->rowCount() == 0 || kcsp_->currentRow() < 0)
        return;
    // Goods that have had business cannot be changed here; this is the same test that colours
    // their rows green.
    if (!kcsp_->currentValue(QStringLiteral("ggsn")).isNull()) {
        showInfo(openingStockHadBusinessText(), this);
        return;
    }
    auto* dlg = WindowRegistry::instance().get<TF_Qcjz_Add>(QStringLiteral("TF_Qcjz_Add"));
    if (!dlg)
        return;
    const Money quantity = Money::fromVariant(kcsp_->currentValue(QStringLiteral("kc_sl")));
    const Money cost = Money::fromVariant(kcsp_->currentValue(QStringLiteral("kc_cbj")));
    // Flag "2" makes saveValue change the existing opening stock. Both boxes start at the row's
    // current quantity and cost.
    dlg->btnFlag = QStringLiteral("2");
    dlg->setGoods(kcsp_->currentValue(QStringLiteral("g_sn")).toString(),
                  kcsp_->currentValue(QStringLiteral("g_name")).toString(),
                  kcsp_->currentValue(QStringLiteral("dw_name")).toString(), warehouseKey(), warehouseName());
    dlg->quantityBox()->setValue(quantity);
    dlg->costBox()->setValue(cost);
    // The row's original quantity and cost are also handed to the dialog as text.
    dlg->oldSl = quantity.toString();
    dlg->OldCbj = cost.toString();
    // Only the right side reloads, because a change does not move goods between the lists.
    if (execModal(dlg) == QDialog::Accepted)
        guarded([this] { reloadRight(); });
}

bool TF_Qcjz::handleKey(QKeyEvent* event)
{
    // F2 adds, F3 edits, F4 searches and Esc closes; every other key returns false and is not
    // handled here.
    switch (event->key()) {
    case Qt::Key_F2:
        btnAddClick();
        return true;
    case Qt::Key_F3:
        btnModiClick();
        return true;
    case Qt::Key_F4:
        btnSearchClick();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------

TF_Qcjz_Add::TF_Qcjz_Add(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Qcjz_Add"));
    setWindowTitle(QStringLiteral("库存商品期初建帐"));
    auto* root = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("商品情况"), this);
    auto* form = new QGridLayout(box);
    const auto label = [&](int row, const QString& caption, const QString& name) {
        form->addWidget(new QLabel(caption, box), row, 0);
        auto* l = new QLabel(box);
        l->setObjectName(name);
        form->addWidget(l, row, 1);
        return l;
    };
    gsn_ = label(0, QStringLiteral("商品编号："), QStringLiteral("gsn"));
    gname_ = label(1, QStringLiteral("商品名称："), QStringLiteral("gname"));
    dwname_ = label(2, QStringLiteral("单位："), QStringLiteral("dwname"));
    ckname_ = label(3, QStringLiteral("存入仓库："), QStringLiteral("ckname"));
    root->addWidget(box);

    auto* entry = new QGridLayout;
    entry->addWidget(new QLabel(QStringLiteral("期初数量："), this), 0, 0);
    tsl_ = new MoneyEdit(2, 7, fmt::Decimal2, this);
    tsl_->setObjectName(QStringLiteral("tsl"));
    // Neither the quantity nor the cost entry accepts negative values.
    tsl_->setNegativeAllowed(false);
    entry->addWidget(tsl_, 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("成本价："), this), 1, 0);
    tcbj_ = new MoneyEdit(2, 8, fmt::Decimal2, this);
    tcbj_->setObjectName(QStringLiteral("tcbj"));
    tcbj_->setNegativeAllowed(false);
    entry->addWidget(tcbj_, 1, 1);
    entry->addWidget(new QLabel(QStringLiteral("(元)"), this), 1, 2);
    root->addLayout(entry);
    auto* note = new QLabel(QStringLiteral("说明：成本价格在计算利润时会用到，建议您正确填写！"), this);
    note->setStyleSheet(QStringLiteral("color:blue;"));
    root->addWidget(note);
    // The OK button runs saveValue, which accepts the dialog only on success.
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("取消(Esc)"),
                       QStringLiteral("btnExit"), [this] { saveValue(); });
}

void TF_Qcjz_Add::setGoods(const QString& goodsSn, const QString& name, const QString& unit,
                           const QString& warehouseSn, const QString& warehouseName)
{
    // goodsSn_ and warehouseSn_ are kept for saveValue; the labels only display the values.
    goodsSn_ = goodsSn;
    warehouseSn_ = warehouseSn;
    gsn_->setText(goodsSn);
    gname_->setText(name);
    dwname_->setText(unit);
    ckname_->setText(warehouseName);
}

bool TF_Qcjz_Add::saveValue()
{
    // The record combines the stored keys, both entered values, today's date and the current
    // operator.
    OpeningStock e{goodsSn_, warehouseSn_, tsl_->value(), tcbj_->value(), Clock::today(), CurrentOperatorName};
    const bool ok = guarded([&] {
        // Flag "2" changes the existing entry; any other value, including "1", adds a new one.
        if (btnFlag == QLatin1String("2"))
            changeOpeningStock(F_DataModule->db(), e);
        else
            addOpeningStock(F_DataModule->db(), e);
    });
    // The dialog closes as accepted only on success, so callers reload only after a save; on
    // failure it stays open.
    if (ok)
        accept();
    return ok;
}

// Registers the factories under the names that lookups use, such as "TF_Qcjz_Add" in btnAddClick
// and btnModiClick.
void registerOpeningStockWindows()
{
    WindowRegistry& r = WindowRegistry::instance();
    r.add(QStringLiteral("TF_Qcjz"), [] { return new TF_Qcjz; });
    r.add(QStringLiteral("TF_Qcjz_Add"), [] { return new TF_Qcjz_Add; });
}

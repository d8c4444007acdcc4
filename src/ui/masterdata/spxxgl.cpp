/*
 * Manages the goods catalogue window: a master list of goods with a class tree and a history tab
 * beside it, plus the rate and class dialogs it opens. The list is filtered either by class-code
 * prefix (from the tree, the history tab or code) or by a flag from the "查询过滤" menu. A new filter
 * replaces the one before, and classFilter_ remembers which class is shown. Each bulk command
 * hands a value to its modal dialog through the global HandoffGoods and runs the dialog. It then
 * reads HandoffGoods back, writes through the goods_store functions, clears it and reopens the
 * list. The dialogs' formShow reads and clears the value. Save puts the result back, and exit
 * leaves it empty, which the list takes as no change. Prints build a TFReport from the grid or the
 * database and open its preview.
 */
#include "ui/masterdata/spxxgl.h"

#include "logic/core/appstate.h"
#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/goodsclasstree.h"
#include "logic/core/textservice.h"
#include "logic/masterdata/goods_store.h"
#include "ui/masterdata/spxxgl_add.h"
#include "ui/widgets/barcode.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/widgets.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <optional>

namespace {

// Optional windows: the price-adjust button and menu item and the import button are enabled only
// while the window registry has these names, and adjustPrice and importGoods return at once
// without them.
const QString TjWindow = QStringLiteral("TF_Spxxgl_Tj");
const QString ImportWindow = QStringLiteral("TF_Spxxgl_Import");

// Formats any value Money::fromVariant reads with two decimals: a stored 12.5 prints as "12.50".
// It is used for prices, stock and the discount rate alike.
QString amountText(const QVariant& v)
{
    return Money::fromVariant(v).toFixed(2);
}

// One printed goods row: the texts of the list print and of a label.
QVariantMap printRow(const std::function<QVariant(const QString&)>& value)
{
    QVariantMap row;
    // The text fields are copied as strings. The four amount fields below go through amountText,
    // so a label shows g_sj 8 as "8.00".
    for (const char* f : {"g_sn", "g_sptm", "g_name", "dw_name", "gg_name", "gc_name", "company", "color_name"})
        row.insert(QLatin1String(f), value(QLatin1String(f)).toString());
    for (const char* f : {"g_jj", "g_sj", "g_kc", "hyj"})
        row.insert(QLatin1String(f), amountText(value(QLatin1String(f))));
    return row;
}

// Returns the report's template file when it has a path and opens. Otherwise it returns the
// built-in layout, so a missing or unreadable file falls back without a message.
QString templateText(const TFReport& report, const QString& builtIn)
{
    QFile f(report.templatePath());
    if (!report.templatePath().isEmpty() && f.open(QIODevice::ReadOnly))
        return QString::fromUtf8(f.readAll());
    return builtIn;
}

} // namespace

TF_Spxxgl::TF_Spxxgl(QWidget* parent)
    : TF_MasterList(parent)
{
    // Everything in the spec is created by build(s) at the end. The widgets are then fetched back
    // by the object names given here, so build must run before those lookups.
    MasterListSpec s;
    s.className = QStringLiteral("TF_Spxxgl");
    s.caption = QStringLiteral("商品信息管理");
    s.queryName = QStringLiteral("Q_Goods");
    s.statement = GoodsListStatement;
    s.columns = {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编码")),
                 GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称")),
                 GridColumn::text(QStringLiteral("gc_name"), QStringLiteral("商品类别")),
                 GridColumn::text(QStringLiteral("g_sptm"), QStringLiteral("商品条码")),
                 GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                 GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱")),
                 GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演")),
                 GridColumn::check(QStringLiteral("g_jy"), QStringLiteral("禁用")),
                 GridColumn::check(QStringLiteral("g_tjsp"), QStringLiteral("特价商品")),
                 GridColumn::number(QStringLiteral("g_zdkc"), QStringLiteral("最低库存"), QStringLiteral("0")),
                 GridColumn::amountDoc(QStringLiteral("g_jj"), QStringLiteral("预设进价")),
                 GridColumn::amountDoc(QStringLiteral("g_sj"), QStringLiteral("预设售价")),
                 GridColumn::number(QStringLiteral("g_dzll"), QStringLiteral("销售折扣"), QStringLiteral("0.00;-0.00")),
                 GridColumn::text(QStringLiteral("g_bz"), QStringLiteral("备注"))};
    s.footer = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("商品合计:")),
                FooterCell::count(QStringLiteral("g_name"))};
    s.multiSelect = true;
    s.hint = QStringLiteral("在右键菜单中禁用商品信息，打印商品信息");
    s.quick.label = QStringLiteral("输入商品相关信息进行查询(F6)：");
    // The quick search looks in these six fields on every change of the box. Typing there also
    // drops the class filter (see leaveClassFilter below).
    s.quick.fields = {QStringLiteral("g_jm"),  QStringLiteral("g_name"), QStringLiteral("g_sn"),
                      QStringLiteral("gg_name"), QStringLiteral("gg_jm"), QStringLiteral("color_jm")};
    s.quick.trigger = QuickSearchSpec::Trigger::EveryChange;
    s.quick.buttonCaption = QStringLiteral("查询");
    s.quick.focusKey = Qt::Key_F6;
    // "查询过滤" gets no action. The constructor attaches the filter menu to it once build() has
    // created the button.
    s.buttons = {ListButton::of(ListCommand::Add),
                 ListButton::of(ListCommand::Modify),
                 ListButton::of(ListCommand::Delete),
                 ListButton::of(ListCommand::Export),
                 ListButton::of(ListCommand::Import),
                 ListButton::of(ListCommand::Exit),
                 ListButton::custom(QStringLiteral("调价"), QStringLiteral("btnTj"), [this] { adjustPrice(); }),
                 ListButton::custom(QStringLiteral("折扣"), QStringLiteral("btnZk"), [this] { discountSelected(); }),
                 ListButton::custom(QStringLiteral("查询过滤"), QStringLiteral("btnFilter"), {})};
    s.menu = {MenuEntry::custom(QStringLiteral("禁用商品(&R)"), QStringLiteral("N_Jy"), [this] { toggleForbidden(); }),
              MenuEntry::custom(QStringLiteral("价格调整(&S)"), QStringLiteral("N_Tj"), [this] { adjustPrice(); }),
              MenuEntry::custom(QStringLiteral("修改折扣(&T)"), QStringLiteral("N_Zk"), [this] { discountSelected(); }),
              MenuEntry::custom(QStringLiteral("修改类别(&U)"), QStringLiteral("N_Class"), [this] { reclassSelected(); }),
              MenuEntry::separator(),
              MenuEntry::custom(QStringLiteral("打印选中商品(&V)"), QStringLiteral("N_PrintSelected"),
                                [this] { printGoods(true); }),
              MenuEntry::custom(QStringLiteral("打印所有商品(&W)"), QStringLiteral("N_PrintAll"),
                                [this] { printGoods(false); }),
              MenuEntry::custom(QStringLiteral("打印选中标签(&X)"), QStringLiteral("N_LabelSelected"),
                                [this] { printLabels(true); }),
              MenuEntry::custom(QStringLiteral("打印所有标签(&Y)"), QStringLiteral("N_LabelAll"),
                                [this] { printLabels(false); }),
              MenuEntry::custom(QStringLiteral("设计标签(&Z)"), QStringLiteral("N_LabelDesign"), [this] { designLabels(); })};
    // A delete first checks every usage table for the goods code and refuses with usageMessage
    // when it is found. Only then does it ask for confirmation and call deleteGoods. run returns
    // empty text.
    s.remove.order = {DeleteStep::Usage, DeleteStep::Confirm};
    s.remove.keyField = QStringLiteral("g_sn");
    for (const UsageRef& u : goodsUsageTables())
        s.remove.usage.append({u.table, u.column, {}});
    s.remove.usageMessage = QStringLiteral("该商品已发生过业务，不能删除！");
    s.remove.confirmText = QStringLiteral("您确定要删除该商品信息吗！");
    s.remove.run = [](Database& db, const QString& key) {
        deleteGoods(db, key);
        return QString();
    };
    s.size = QSize(1000, 640);
    build(s);

    // These lookups use the object names given in s.buttons and s.menu. updateOptionalButtons and
    // aboutToShowMenu enable these widgets.
    actForbid_ = popupMenu()->findChild<QAction*>(QStringLiteral("N_Jy"));
    actTj_ = popupMenu()->findChild<QAction*>(QStringLiteral("N_Tj"));
    btnTj_ = findChild<QPushButton*>(QStringLiteral("btnTj"));
    if (QLineEdit* box = searchBox())
        box->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));

    // The filter menu of "查询过滤".
    filterMenu_ = new QMenu(this);
    filterMenu_->setObjectName(QStringLiteral("PopupMenu_Filter"));
    // Exclusive, so one filter item at a time shows as checked. Item 0 ("全部商品") starts checked,
    // and filterByFlag maps each index to a filter.
    filterGroup_ = new QActionGroup(this);
    filterGroup_->setExclusive(true);
    const QStringList items = {QStringLiteral("全部商品(&T)"), QStringLiteral("禁用商品(&U)"),
                               QStringLiteral("非禁用商品(&V)"), QStringLiteral("特价商品(&W)"),
                               QStringLiteral("非特价商品(&X)"), QStringLiteral("允许赠送(&Y)"),
                               QStringLiteral("不允许赠送(&Z)")};
    for (int i = 0; i < items.size(); ++i) {
        QAction* a = filterMenu_->addAction(items.at(i));
        a->setObjectName(QStringLiteral("N_Filter%1").arg(i));
        a->setCheckable(true);
        a->setChecked(i == 0);
        filterGroup_->addAction(a);
        // Each action passes its own index. The index is the item's position in the list above,
        // which filterByFlag's switch depends on.
        connect(a, &QAction::triggered, this, [this, i] { filterByFlag(i); });
    }
    if (auto* btnFilter = findChild<QPushButton*>(QStringLiteral("btnFilter")))
        btnFilter->setMenu(filterMenu_);

    // "全选商品(Ctrl+A)" beside the toolbar's buttons.
    chkAll_ = new QCheckBox(QStringLiteral("全选商品(Ctrl+A)"), this);
    chkAll_->setObjectName(QStringLiteral("chkAll"));
    searchLine()->addWidget(chkAll_);
    // Checking the box selects every grid row and unchecking clears the selection. Ctrl+A toggles
    // the box, so the box and the shortcut stay in step.
    connect(chkAll_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            grid()->selectAll();
        else
            grid()->clearSelection();
    });
    auto* selectAll = new QShortcut(QKeySequence(QStringLiteral("Ctrl+A")), this);
    connect(selectAll, &QShortcut::activated, chkAll_, &QCheckBox::toggle);

    // The class side: search box, hints, the tree and the history tab.
    auto* side = new QWidget(this);
    side->setObjectName(QStringLiteral("RzPanel_Class"));
    auto* sideBox = new QVBoxLayout(side);
    sideBox->setContentsMargins(0, 0, 0, 0);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("类别名称："), side));
    tname_ = new QLineEdit(side);
    tname_->setObjectName(QStringLiteral("tname"));
    searchRow->addWidget(tname_, 1);
    auto* btnClassSearch = makeButton(QStringLiteral("查找"), QStringLiteral("btnClassSearch"), side);
    searchRow->addWidget(btnClassSearch);
    sideBox->addLayout(searchRow);
    for (const QString& hint : {QStringLiteral("单击右键,在弹出菜单中选择不同"), QStringLiteral("菜单项进行类别的添加,删除,修改,"),
                                QStringLiteral("移动等操作")})
        sideBox->addWidget(new QLabel(hint, side));
    // The tree is tab 0 and the history grid is tab 1. shown() and searchClass bring tab 0
    // forward.
    classTabs_ = new QTabWidget(side);
    classTabs_->setObjectName(QStringLiteral("PageControl_Class"));
    tree_ = new GoodsClassTree(classTabs_);
    // "整类折扣" is added to the tree's own context menu and runs discountClass for the tree's current
    // class.
    auto* zlzk = new QAction(QStringLiteral("整类折扣(&Z)"), tree_);
    zlzk->setObjectName(QStringLiteral("actZlzk"));
    tree_->addMenuAction(zlzk);
    classTabs_->addTab(tree_, QStringLiteral("列表"));
    historyGrid_ = new TFGrid(classTabs_);
    historyGrid_->setObjectName(QStringLiteral("cxGridHistory"));
    historyGrid_->setColumns({GridColumn::text(QStringLiteral("gc_name"), QStringLiteral("类别名称"))});
    historyGrid_->setFooter({FooterCell::captionCount(QStringLiteral("gc_name"), QStringLiteral("合计: "))});
    historyGrid_->setFillWidth(true);
    // The history tab lists the shared query ADOQueryGoodsClass2. shown() reopens it each time the
    // window is shown.
    historyGrid_->setModel(&F_DataModule->query(QStringLiteral("ADOQueryGoodsClass2")));
    classTabs_->addTab(historyGrid_, QStringLiteral("历史"));
    sideBox->addWidget(classTabs_, 1);

    // The grid moves to the right of the class side.
    auto* root = qobject_cast<QVBoxLayout*>(layout());
    // Takes the grid out of the layout build() made and puts it in a right-hand panel beside the
    // class side. The splitter gives all extra width to the right side and starts at 230 and 770
    // pixels.
    root->removeWidget(grid());
    auto* right = new QWidget(this);
    auto* rightBox = new QVBoxLayout(right);
    rightBox->setContentsMargins(0, 0, 0, 0);
    rightBox->addWidget(grid(), 1);
    rightBox->addWidget(new QLabel(s.hint, right));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(side);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 770});
    root->addWidget(splitter, 1);

    // The list shows the class the tree stands on, however the tree moved (a click, the
    // keys, the class search); a click on the current class applies it again.
    connect(tree_, &GoodsClassTree::classClicked, this, [this](const GoodsClass& c) { filterByClass(c.sn); });
    // An invalid class (no class under the tree's cursor) leaves the filter as it is.
    connect(tree_, &GoodsClassTree::currentClassChanged, this, [this](const GoodsClass& c) {
        if (c.isValid())
            filterByClass(c.sn);
    });
    // A history row filters the list by its gc_sn. filterByClass then moves the tree to that
    // class. There is no current row when r is below 0.
    connect(historyGrid_->view(), &QAbstractItemView::clicked, this, [this] {
        const int r = historyGrid_->currentRow();
        if (r >= 0)
            filterByClass(historyGrid_->value(r, QStringLiteral("gc_sn")).toString());
    });
    // A quick search replaces the class filter: the tree goes back to "所有类别".
    if (QLineEdit* box = searchBox())
        connect(box, &QLineEdit::textChanged, this, [this] { leaveClassFilter(); });
    connect(tree_->model(), &QAbstractItemModel::dataChanged, this, [this] {
        // After a rename the grid shows the goods in use with the new class name.
        guarded([this] { query().openQuery(UsableGoodsStatement); });
    });
    connect(zlzk, &QAction::triggered, this, &TF_Spxxgl::discountClass);
    // Typing searches as the user types and leaves the tree in place on a miss. The button also
    // sends the tree to node 0 when nothing matches.
    connect(tname_, &QLineEdit::textEdited, this, [this](const QString& text) { searchClass(text, false); });
    connect(btnClassSearch, &QPushButton::clicked, this, [this] { searchClass(tname_->text(), true); });
}

void TF_Spxxgl::shown()
{
    // The history query is reopened so classes changed elsewhere show up in the history tab.
    guarded([] { F_DataModule->query(QStringLiteral("ADOQueryGoodsClass2")).reopen(); });
    // The tree opens on the class the list still shows (the class filter lasts until another
    // filter replaces it), or on "所有类别" when the list shows no single class.
    syncTreeToList();
    classTabs_->setCurrentIndex(0);
    {
        // The blocker keeps the toggled handler from clearing the grid's selection when the box is
        // reset.
        const QSignalBlocker block(chkAll_);
        chkAll_->setChecked(false);
    }
    // The registry may have gained or lost the optional windows since the window was last shown.
    updateOptionalButtons();
}

void TF_Spxxgl::updateOptionalButtons()
{
    // One registry lookup drives both the price button and the price menu item. The null checks
    // cover a spec without btnTj.
    const bool tj = WindowRegistry::instance().has(TjWindow);
    if (btnTj_)
        btnTj_->setEnabled(tj);
    if (actTj_)
        actTj_->setEnabled(tj);
    if (QPushButton* b = button(ListCommand::Import))
        b->setEnabled(WindowRegistry::instance().has(ImportWindow));
}

void TF_Spxxgl::aboutToShowMenu()
{
    // Forbid and price adjust act on the current row only, so they are off once more than one row
    // is selected. No selection counts as single.
    const bool single = grid()->selectedRows().size() <= 1;
    actForbid_->setEnabled(single);
    actTj_->setEnabled(single && WindowRegistry::instance().has(TjWindow));
}

// ---------------------------------------------------------------------------
// Filters

void TF_Spxxgl::filterByClass(const QString& classSn)
{
    // Class codes grow by digits per level: the code as a prefix finds the class and every
    // class below it, and never a class elsewhere whose code merely contains it.
    grid()->setFilter(GridFilter::single(QStringLiteral("gc_sn"), GridFilter::Op::StartsWith, classSn));
    // Remembered so syncTreeToList can put the tree back on this class after a reload.
    // leaveClassFilter forgets it.
    classFilter_ = classSn;
    // A history row or a program's choice moves the tree along.
    if (tree_->currentClass().sn != classSn || !tree_->currentClass().isValid()) {
        const QSignalBlocker block(tree_);
        if (!tree_->selectClassCode(classSn))
            tree_->selectNodeAt(0);
    }
}

void TF_Spxxgl::leaveClassFilter()
{
    // Only forgets the class and moves the tree to node 0. The grid filter is left to the caller:
    // the quick search or filterByFlag sets its own.
    classFilter_.reset();
    const QSignalBlocker block(tree_);
    tree_->selectNodeAt(0);
}

void TF_Spxxgl::syncTreeToList()
{
    const QSignalBlocker block(tree_);
    // reload rebuilds the tree, so the selection is set again after it. The blocker keeps the
    // grid's filter from being reapplied by the tree's signals.
    tree_->reload();
    if (classFilter_ && tree_->selectClassCode(*classFilter_))
        return;
    tree_->selectNodeAt(0);
    if (classFilter_) {
        // The class went away: both show every class again.
        classFilter_.reset();
        grid()->clearFilter();
    }
}

void TF_Spxxgl::filterByFlag(int item)
{
    // A flag filter replaces the class filter, so the tree goes back to node 0 first.
    leaveClassFilter();
    // Checking the action here keeps the menu in step when the call comes from code rather than a
    // click. An index outside the menu checks nothing.
    const QList<QAction*> actions = filterGroup_->actions();
    if (item >= 0 && item < actions.size())
        actions.at(item)->setChecked(true);
    using Op = GridFilter::Op;
    // 1 and 2 are forbidden and not forbidden, 3 and 4 special price or not, 5 and 6 g_iszp
    // nonzero or zero. 0 and any other index clear the filter and show every row.
    switch (item) {
    case 1: grid()->setFilter(GridFilter::single(QStringLiteral("g_jy"), Op::NonZero)); break;
    case 2: grid()->setFilter(GridFilter::single(QStringLiteral("g_jy"), Op::Zero)); break;
    case 3: grid()->setFilter(GridFilter::single(QStringLiteral("g_tjsp"), Op::NonZero)); break;
    case 4: grid()->setFilter(GridFilter::single(QStringLiteral("g_tjsp"), Op::Zero)); break;
    case 5: grid()->setFilter(GridFilter::single(QStringLiteral("g_iszp"), Op::NonZero)); break;
    case 6: grid()->setFilter(GridFilter::single(QStringLiteral("g_iszp"), Op::Zero)); break;
    default: grid()->clearFilter(); break;
    }
}

void TF_Spxxgl::searchClass(const QString& text, bool fromButton)
{
    // The search acts on the tree, so the tree tab is brought forward even when the history tab
    // was showing.
    classTabs_->setCurrentIndex(0);
    QString name;
    // A failure inside guarded leaves name empty, and the search counts as a miss.
    guarded([&] { name = tree_->model()->firstNameStartingWith(text); });
    if (!name.isEmpty() && tree_->selectByName(name))
        return;
    // Only the button moves the tree to node 0 on a miss. Typing keeps the tree where it was, so a
    // half-typed name does not jump away.
    if (fromButton)
        tree_->selectNodeAt(0);
}

// ---------------------------------------------------------------------------
// Commands

void TF_Spxxgl::reopenGoods(const QString& focusSn)
{
    // Reopens the list's query. When a code is given and still found, the cursor returns to its
    // row. Otherwise the cursor stays where the reopen left it.
    guarded([this] { query().reopen(); });
    if (!focusSn.isEmpty()) {
        const int r = query().locate(QStringLiteral("g_sn"), focusSn);
        if (r >= 0)
            grid()->setCurrentRow(r);
    }
}

void TF_Spxxgl::addGoods()
{
    bool hasWarehouse = false;
    // Goods need a warehouse. When the check on jxc_ckxx fails inside guarded, the method returns
    // without the info message. When there is no warehouse row, the add window is not shown.
    if (!guarded([&] {
            hasWarehouse = F_DataModule->db().exists(QStringLiteral("select ck_sn from jxc_ckxx limit 1"));
        }))
        return;
    if (!hasWarehouse) {
        showInfo(QStringLiteral("请先添加仓库信息！"), this);
        return;
    }
    // After the add window returns, the tree is reloaded because the add window can create
    // classes. The tree stays on the class the list shows.
    WindowRegistry::instance().show(QStringLiteral("TF_Spxxgl_Add"));
    syncTreeToList();
}

void TF_Spxxgl::modifyGoods()
{
    // Goes through the list's own Modify command rather than calling modifyRow directly.
    run(ListCommand::Modify);
}

void TF_Spxxgl::modifyRow(int row)
{
    auto* dlg = WindowRegistry::instance().get<TF_Spxxgl_Modi>(QStringLiteral("TF_Spxxgl_Modi"));
    if (!dlg || row < 0)
        return;
    const QString sn = grid()->value(row, QStringLiteral("g_sn")).toString();
    // HandoffMode holds the goods code only while the modal editor runs. It is cleared after
    // execModal returns. The row's id goes to the editor through setGoodsId.
    HandoffMode = sn;
    dlg->setGoodsId(grid()->value(row, QStringLiteral("id")).toLongLong());
    execModal(dlg);
    // The cursor is found by code rather than row number, since the editor can change what the
    // query holds.
    const int r = query().locate(QStringLiteral("g_sn"), sn);
    if (r >= 0)
        grid()->setCurrentRow(r);
    HandoffMode.clear();
    // The class tree is read again (the editor may have changed classes) and stays on the
    // class the list shows.
    syncTreeToList();
}

void TF_Spxxgl::adjustPrice()
{
    // Does nothing on an empty grid or when the registry has no price window.
    if (grid()->rowCount() == 0 || !WindowRegistry::instance().has(TjWindow))
        return;
    const QString sn = grid()->currentValue(QStringLiteral("g_sn")).toString();
    // HandoffGoods carries the current goods code while the price window is shown. The list is
    // then reopened on that code and the handoff cleared.
    HandoffGoods = sn;
    WindowRegistry::instance().show(TjWindow);
    reopenGoods(sn);
    HandoffGoods.clear();
}

void TF_Spxxgl::importGoods()
{
    if (!WindowRegistry::instance().has(ImportWindow))
        return;
    WindowRegistry::instance().show(ImportWindow);
    // The tree is read again before the goods, since an import can bring new classes.
    syncTreeToList();
    reopenGoods();
}

QStringList TF_Spxxgl::selectedGoods() const
{
    QStringList out;
    // Codes of the selected rows, in the order selectedRows gives. The list is empty when nothing
    // is selected.
    for (int r : grid()->selectedRows())
        out << grid()->value(r, QStringLiteral("g_sn")).toString();
    return out;
}

void TF_Spxxgl::discountSelected()
{
    if (grid()->rowCount() == 0)
        return;
    auto* dlg = WindowRegistry::instance().get<TF_Spxxgl_Zk>(QStringLiteral("TF_Spxxgl_Zk"));
    if (!dlg)
        return;
    const QStringList goods = selectedGoods();
    // The dialog shows this count, at least 1: three selected rows show "3", and no selection
    // shows "1". The dialog's formShow clears it. HandoffGoods comes back holding the rate on save
    // or empty on exit.
    HandoffGoods = QString::number(qMax(1, int(goods.size())));
    // The current row's discount (0.9 becomes "0.90") is offered by the dialog only when the count
    // is "1". Otherwise the rate starts at 1.
    dlg->setFocusedRate(amountText(grid()->currentValue(QStringLiteral("g_dzll"))));
    execModal(dlg);
    // An empty HandoffGoods means the dialog was left without saving. Text that does not parse
    // becomes rate 0.
    if (!HandoffGoods.isEmpty()) {
        const Money rate = Money::parse(HandoffGoods).value_or(Money(0));
        guarded([&] { setGoodsDiscount(F_DataModule->db(), goods, rate); });
    }
    HandoffGoods.clear();
    reopenGoods();
}

void TF_Spxxgl::discountClass()
{
    if (grid()->rowCount() == 0)
        return;
    auto* dlg = WindowRegistry::instance().get<TF_Spxxgl_Zlzk>(QStringLiteral("TF_Spxxgl_Zlzk"));
    if (!dlg)
        return;
    const GoodsClass c = tree_->currentClass();
    // No class stands in the tree (its class was deleted): no whole-catalogue change by accident.
    if (!c.isValid())
        return;
    // The class name goes in for display only. On save it comes back as the rate text, such as
    // "0.85", which is written for the class code c.sn.
    HandoffGoods = c.name;
    execModal(dlg);
    if (!HandoffGoods.isEmpty()) {
        const Money rate = Money::parse(HandoffGoods).value_or(Money(0));
        guarded([&] { setClassDiscount(F_DataModule->db(), c.sn, rate); });
    }
    HandoffGoods.clear();
    reopenGoods();
}

void TF_Spxxgl::reclassSelected()
{
    if (grid()->rowCount() == 0)
        return;
    auto* dlg = WindowRegistry::instance().get<TF_Spxxgl_Class>(QStringLiteral("TF_Spxxgl_Class"));
    if (!dlg)
        return;
    const QStringList goods = selectedGoods();
    // Count in, class code out: the class dialog replaces HandoffGoods with the chosen class's
    // code on save.
    HandoffGoods = QString::number(qMax(1, int(goods.size())));
    execModal(dlg);
    if (!HandoffGoods.isEmpty()) {
        // The code is copied before the write so that clearing HandoffGoods below cannot touch
        // what the write uses.
        const QString code = HandoffGoods;
        guarded([&] { moveGoodsToClass(F_DataModule->db(), goods, code); });
    }
    HandoffGoods.clear();
    reopenGoods();
}

void TF_Spxxgl::toggleForbidden()
{
    if (grid()->rowCount() == 0)
        return;
    const QString sn = grid()->currentValue(QStringLiteral("g_sn")).toString();
    // The list is reopened on the same code only when the write succeeded.
    if (guarded([&] { toggleGoodsForbidden(F_DataModule->db(), sn); }))
        reopenGoods(sn);
}

// ---------------------------------------------------------------------------
// Prints

QString TF_Spxxgl::goodsListLayout()
{
    // A Mustache-style template: {{#rows}}…{{/rows}} repeats once per table row. The title, class
    // and print time are the variables goodsListReport sets.
    return QStringLiteral(
        "<html><body>"
        "<p align=\"center\" style=\"font-size:16pt; font-weight:bold;\">{{title}}</p>"
        "<table width=\"100%\"><tr><td>商品类别：{{goodsclass}}</td>"
        "<td align=\"right\">打印时间：{{printTime}}</td></tr></table>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
        "style=\"border-collapse:collapse; border-color:#000000; border-style:solid;\">"
        "<thead><tr><th>商品编号</th><th>商品条码</th><th>商品名称</th><th>单位</th><th>进价</th><th>售价</th>"
        "<th>库存数量</th><th>主演主唱</th></tr></thead>"
        "{{#rows}}<tr><td>{{g_sn}}</td><td>{{g_sptm}}</td><td>{{g_name}}</td><td>{{dw_name}}</td>"
        "<td align=\"right\">{{g_jj}}</td><td align=\"right\">{{g_sj}}</td><td align=\"right\">{{g_kc}}</td>"
        "<td>{{gg_name}}</td></tr>{{/rows}}"
        "</table>"
        "<p>合计　　商品数：{{rowCount}}</p>"
        "</body></html>");
}

QString TF_Spxxgl::labelLayout()
{
    // One label cell; blank labels fill the last sheet.
    const QString cell = QStringLiteral(
        "<td width=\"50%\" style=\"border:1px solid #000000;\">{{^blank}}"
        "<p align=\"center\" style=\"margin:0; font-size:12pt; font-weight:bold;\">标价签</p>"
        "<p style=\"margin:0;\">品名：{{g_name}}<br/>规格：{{gg_name}}　　单　位：{{dw_name}}<br/>"
        "编码：{{g_sn}}　　会员价：{{hyj}}<br/>条码：{{g_sptm}}</p>"
        "{{#barcode}}<p style=\"margin:0;\">{{{barcode}}}</p>{{/barcode}}"
        "<p style=\"margin:0; font-size:12pt; font-weight:bold;\">零售价￥{{g_sj}}</p>{{/blank}}</td>");
    // Each sheet is a table of rows holding a left and an optional right cell. pageBreak breaks
    // the page after every sheet but the last.
    return QStringLiteral("<html><body>{{#sheets}}"
                          "<table width=\"100%\" cellspacing=\"8\" cellpadding=\"4\"{{#pageBreak}} "
                          "style=\"page-break-after:always;\"{{/pageBreak}}>"
                          "{{#pairs}}<tr>{{#left}}") +
           cell + QStringLiteral("{{/left}}{{#right}}") + cell +
           QStringLiteral("{{/right}}</tr>{{/pairs}}</table>{{/sheets}}</body></html>");
}

TFReport TF_Spxxgl::goodsListReport(bool selectedOnly) const
{
    TFReport report(F_DataModule->path(QStringLiteral("report")), QStringLiteral("goodsinfo"), goodsListLayout());
    // The column order fixes where each field sits in a row's values, both for the database rows
    // and for grid()->shownValues.
    static const QList<GridTable::Column> columns = {
        {QStringLiteral("g_sn"), QStringLiteral("商品编号"), ColumnKind::Text, {}},
        {QStringLiteral("g_sptm"), QStringLiteral("商品条码"), ColumnKind::Text, {}},
        {QStringLiteral("g_name"), QStringLiteral("商品名称"), ColumnKind::Text, {}},
        {QStringLiteral("dw_name"), QStringLiteral("单位"), ColumnKind::Text, {}},
        {QStringLiteral("g_jj"), QStringLiteral("进价"), ColumnKind::Number, {}},
        {QStringLiteral("g_sj"), QStringLiteral("售价"), ColumnKind::Number, {}},
        {QStringLiteral("g_kc"), QStringLiteral("库存数量"), ColumnKind::Number, {}},
        {QStringLiteral("gg_name"), QStringLiteral("主演主唱"), ColumnKind::Text, {}}};
    GridTable table;
    table.columns = columns;
    // Prices and stock repeat down the catalogue: each amount read as a number is written
    // out once.
    QHash<double, QString> amounts;
    const auto amount = [&](const QVariant& v) {
        // Only values stored as double are cached by value. Zeros and any other type, such as
        // integer stock, are formatted on every call.
        const double d = v.typeId() == QMetaType::Double ? v.toDouble() : 0.0;
        if (d == 0.0)
            return amountText(v);
        auto it = amounts.constFind(d);
        if (it == amounts.constEnd())
            it = amounts.insert(d, amountText(v));
        return *it;
    };
    // The texts of a printed goods row (printRow's): the prices and the stock as amounts.
    const auto add = [&](const QVariantList& values) {
        QStringList texts;
        texts.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c)
            texts << (columns.at(c).kind == ColumnKind::Number ? amount(values.value(c)) : values.value(c).toString());
        table.values << values;
        table.texts << texts;
    };
    if (selectedOnly) {
        // Selected: rows read back from the database for the selected codes, which is empty when
        // nothing is selected. All: the values the grid shows now, so the current filter limits
        // the print.
        const QList<QVariantMap> stored = goodsPrintRows(F_DataModule->db(), selectedGoods());
        for (const QVariantMap& r : stored) {
            QVariantList values;
            for (const GridTable::Column& c : columns)
                values << r.value(c.field);
            add(values);
        }
    } else {
        const QList<QVariantList> shown = grid()->shownValues(columns);
        table.values.reserve(shown.size());
        table.texts.reserve(shown.size());
        for (const QVariantList& values : shown)
            add(values);
    }
    // The heading names the tree's current class even when a flag filter, not the class, decides
    // the rows.
    const QString className = tree_->currentClass().name;
    const QString printTime = Clock::nowText();
    report.setVariable(QStringLiteral("title"), QStringLiteral("商品基本信息"));
    report.setVariable(QStringLiteral("goodsclass"), className);
    report.setVariable(QStringLiteral("printTime"), printTime);
    report.setTable(table);
    // The built-in layout is drawn onto the pages: the whole catalogue prints in a moment.
    report.setListLayout({QStringLiteral("商品基本信息"),
                          {{QStringLiteral("商品类别：") + className, QStringLiteral("打印时间：") + printTime}},
                          QStringLiteral("合计　　商品数：") + QString::number(table.rowCount())});
    return report;
}

TFReport TF_Spxxgl::labelReport(bool selectedOnly) const
{
    TFReport report(F_DataModule->path(QStringLiteral("report")), QStringLiteral("goodslabel"), labelLayout());
    Database& db = F_DataModule->db();
    const QList<QVariantMap> stored =
        selectedOnly ? goodsLabelRows(db, CompanyShortName, selectedGoods()) : goodsLabelRows(db, CompanyShortName);
    // Barcodes are drawn only for a layout that shows them.
    const bool barcodes = templateText(report, labelLayout()).contains(QLatin1String("barcode"));
    QList<QVariantMap> labels;
    for (const QVariantMap& r : stored) {
        QVariantMap label = printRow([&](const QString& f) { return r.value(f); });
        label.insert(QStringLiteral("blank"), false);
        // An empty tag from barcodeImgTag leaves barcode unset, so the label prints no barcode
        // line.
        const QString image =
            barcodes ? barcodeImgTag(label.value(QStringLiteral("g_sptm")).toString(), 160, 40) : QString();
        if (!image.isEmpty())
            label.insert(QStringLiteral("barcode"), image);
        labels << label;
    }
    // labelPadding gives the number of blank labels to add for this count, which fill out the last
    // sheet. Each blank has blank true and an empty g_sn.
    const int padding = labelPadding(int(labels.size()));
    for (int i = 0; i < padding; ++i)
        labels << QVariantMap{{QStringLiteral("blank"), true}, {QStringLiteral("g_sn"), QString()}};

    QVariantList sheets;
    // Ten labels per sheet in five rows of two. Example: 13 labels make sheet 1 with labels 0–9
    // and sheet 2 with 10–12, whose last row has only a left cell. pageBreak is true only for
    // sheet 1, since 0+10 < 13 but 10+10 ≥ 13.
    for (int start = 0; start < labels.size(); start += 10) {
        QVariantList pairs;
        for (int i = start; i < qMin(start + 10, int(labels.size())); i += 2) {
            QVariantMap pair{{QStringLiteral("left"), labels.at(i)}};
            if (i + 1 < labels.size())
                pair.insert(QStringLiteral("right"), labels.at(i + 1));
            pairs << pair;
        }
        sheets << QVariantMap{{QStringLiteral("pairs"), pairs},
                              {QStringLiteral("pageBreak"), start + 10 < labels.size()}};
    }
    report.setVariable(QStringLiteral("company"), CompanyShortName);
    report.setVariable(QStringLiteral("labelCount"), QString::number(labels.size()));
    report.setVariable(QStringLiteral("sheets"), sheets);
    // The same labels are also set as the flat rows named labels, alongside the sheet structure.
    report.setRows(QStringLiteral("labels"), labels);
    return report;
}

void TF_Spxxgl::printGoods(bool selectedOnly)
{
    if (grid()->rowCount() == 0)
        return;
    // The report is built inside guarded, and on a failure nothing is previewed. The optional
    // holds the report made inside the lambda so preview runs outside guarded.
    std::optional<TFReport> report;
    if (!guarded([&] { report.emplace(goodsListReport(selectedOnly)); }))
        return;
    report->preview(this);
}

void TF_Spxxgl::printLabels(bool selectedOnly)
{
    if (grid()->rowCount() == 0)
        return;
    std::optional<TFReport> report;
    if (!guarded([&] { report.emplace(labelReport(selectedOnly)); }))
        return;
    report->preview(this);
}

void TF_Spxxgl::designLabels()
{
    // No designer: the label template is shown in the preview with the selected goods.
    std::optional<TFReport> report;
    // With rows in the grid the preview shows the selected goods, none when nothing is selected.
    // An empty grid previews every stored goods.
    if (!guarded([&] { report.emplace(labelReport(grid()->rowCount() > 0)); }))
        return;
    report->preview(this);
}

// ---------------------------------------------------------------------------

GoodsRateDialog::GoodsRateDialog(QWidget* parent, const QString& objectName, const QString& caption,
                                 const QString& label, const QString& labelName, const QStringList& notes)
    : TFDialog(parent)
{
    // Shared body of both rate dialogs. value_ is filled by each subclass in formShow, and the
    // rate goes back to the list through HandoffGoods.
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* root = new QVBoxLayout(this);
    auto* line1 = new QHBoxLayout;
    line1->addWidget(new QLabel(label, this));
    value_ = new QLabel(this);
    value_->setObjectName(labelName);
    line1->addWidget(value_, 1);
    root->addLayout(line1);
    auto* line2 = new QHBoxLayout;
    line2->addWidget(new QLabel(QStringLiteral("销售折扣："), this));
    rate_ = new QLineEdit(this);
    rate_->setObjectName(QStringLiteral("g_dzll"));
    rate_->setMaxLength(4);
    // Up to two digits, then optionally a point and up to two decimals, within 4 characters.
    // "0.9", "1" and "0.85" pass, and "12.34" cannot be typed because of the length limit.
    rate_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,2}(\\.\\d{0,2})?$")), rate_));
    line2->addWidget(rate_, 1);
    line2->addWidget(new QLabel(QStringLiteral("0.9为9折,1为不打折"), this));
    root->addLayout(line2);
    for (const QString& note : notes) {
        auto* l = new QLabel(note, this);
        l->setWordWrap(true);
        root->addWidget(l);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* btnSave = makeButton(QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), this);
    auto* btnExit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    root->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, &GoodsRateDialog::saveValue);
    // Exit empties HandoffGoods, which the list reads as no change.
    connect(btnExit, &QPushButton::clicked, this, [this] {
        HandoffGoods.clear();
        reject();
    });
    setSaveKey([this] { saveValue(); });
}

void GoodsRateDialog::saveValue()
{
    // Empty or unparsable text becomes 0 and is refused like any rate not above 0. A rate above 0
    // is handed back as Money's text and the dialog accepts.
    const Money rate = Money::parse(rate_->text().trimmed()).value_or(Money(0));
    if (!(rate > Money(0))) {
        showInfo(QStringLiteral("商品折扣必须大于0！"), this);
        return;
    }
    HandoffGoods = rate.toString();
    accept();
}


TF_Spxxgl_Zk::TF_Spxxgl_Zk(QWidget* parent)
    : GoodsRateDialog(parent, QStringLiteral("TF_Spxxgl_Zk"), QStringLiteral("所选商品折扣"), QStringLiteral("所选品种："),
                      QStringLiteral("Label_Num"), {QStringLiteral("此操作将修改所选商品的折扣比率")})
{
}

void TF_Spxxgl_Zk::formShow()
{
    // The count is read and HandoffGoods cleared at once, so leaving with Esc hands back nothing.
    // focusedRate_ was set by the list before execModal.
    const QString count = HandoffGoods;
    HandoffGoods.clear();
    value_->setText(count);
    rate_->setText(count == QLatin1String("1") && !focusedRate_.isEmpty() ? focusedRate_ : QStringLiteral("1"));
    rate_->setFocus();
    rate_->selectAll();
}

TF_Spxxgl_Zlzk::TF_Spxxgl_Zlzk(QWidget* parent)
    : GoodsRateDialog(parent, QStringLiteral("TF_Spxxgl_Zlzk"), QStringLiteral("类别折扣"), QStringLiteral("所选类别："),
                      QStringLiteral("Label_Lei"),
                      {QStringLiteral("修改类别折扣后,该类别下的所有商品销售折扣也将被修改;\n"
                                      "不同商品的折扣可以在商品的调价中单独修改。")})
{
    // The rate overwrites the discount of every goods of the class (of all goods on the root).
    setSaveKeyDestroys();
}

void TF_Spxxgl_Zlzk::formShow()
{
    // Shows the class name and always starts the rate at 1, no discount.
    value_->setText(HandoffGoods);
    HandoffGoods.clear();
    rate_->setText(QStringLiteral("1"));
    rate_->setFocus();
    rate_->selectAll();
}

// ---------------------------------------------------------------------------

TF_Spxxgl_Class::TF_Spxxgl_Class(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Spxxgl_Class"));
    setWindowTitle(QStringLiteral("修改商品类别"));
    auto* root = new QVBoxLayout(this);
    auto* line1 = new QHBoxLayout;
    line1->addWidget(new QLabel(QStringLiteral("选择商品个数："), this));
    lNum_ = new QLabel(this);
    lNum_->setObjectName(QStringLiteral("lNum"));
    line1->addWidget(lNum_, 1);
    root->addLayout(line1);
    tree_ = new GoodsClassTree(this);
    // The tree's context menu is off here: this dialog only picks a class.
    tree_->setMenuEnabled(false);
    root->addWidget(tree_, 1);
    auto* line2 = new QHBoxLayout;
    line2->addWidget(new QLabel(QStringLiteral("选择商品类别："), this));
    lClass_ = new QLabel(this);
    lClass_->setObjectName(QStringLiteral("lClass"));
    line2->addWidget(lClass_, 1);
    root->addLayout(line2);
    auto* btnSave = makeButton(QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), this);
    auto* btnExit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    addButtonRow(root, {btnSave, btnExit});
    resize(320, 440);
    // Only a click picks a class. Moving the tree with the keys leaves classSn_ unchanged.
    connect(tree_, &GoodsClassTree::classClicked, this, [this](const GoodsClass& c) {
        lClass_->setText(c.name);
        classSn_ = c.sn;
    });
    connect(btnSave, &QPushButton::clicked, this, &TF_Spxxgl_Class::saveValue);
    connect(btnExit, &QPushButton::clicked, this, [this] {
        HandoffGoods.clear();
        reject();
    });
    setSaveKey([this] { saveValue(); });
}

// Reset on every show so a class picked on an earlier open is not saved again without a new click.
void TF_Spxxgl_Class::formShow()
{
    lNum_->setText(HandoffGoods);
    HandoffGoods.clear();
    lClass_->clear();
    classSn_.clear();
    tree_->reload();
    tree_->selectNodeAt(0);
}

void TF_Spxxgl_Class::saveValue()
{
    // Saving without a clicked class is refused. The node 0 selection made in formShow does not
    // count as a choice.
    if (classSn_.isEmpty()) {
        showInfo(QStringLiteral("请选择商品类别！"), this);
        return;
    }
    HandoffGoods = classSn_;
    accept();
}


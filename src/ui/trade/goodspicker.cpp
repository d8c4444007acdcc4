/*
 * Builds the goods-picking dialog shared by several document kinds. The left side holds three
 * tabbed goods pages over shared named queries, a class tree and class list, a search box and
 * check boxes; the right side lists the staged pick rows from jxc_tempspxf. The spec decides which
 * widgets exist, which queries back the pages, and whether picks belong to the whole table or to
 * the current operator; the derived kind supplies the page statements and the choose, modify, add
 * and copy actions. Tab changes, check boxes, the sort item, the class tree and the class list all
 * end in cxPageChange, which opens the shown page's statement and reapplies the search filter.
 * Confirming copies the picks, empties the staged list and closes every query the dialog used.
 */
#include "ui/trade/goodspicker.h"

#include "logic/core/appstate.h"
#include "logic/core/books.h"
#include "logic/stock/stock_books.h"
#include "ui/blocks/typingfilter.h"
#include "ui/trade/docwindow.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"
#include "logic/trade/doclines.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>

namespace {

// Lists every staged row, newest first (id descending), joined to its goods for name and unit;
// g_sj here is computed per row as ts_dj times ts_dzl.
const QString PickStatement = QStringLiteral(
    "select b.g_name,b.dw_name,a.*,a.ts_dj*a.ts_dzl as g_sj from jxc_tempspxf a,jxc_goods b "
    "where a.g_sn=b.g_sn order by a.id desc");
// The operator's staged rows, of one kind of pick when `rows` names it.
QString operatorPickStatement(const QString& rows)
{
    // The placeholder takes the operator's name and rows come back by ascending id, in pick order.
    // A non-empty `rows` is appended as one more condition, giving "... and a.a_name=? and <rows>
    // order by a.id"; an empty one leaves the operator condition alone.
    return QStringLiteral("select b.g_name,b.dw_name,b.gg_name,b.color_name,a.* from jxc_tempspxf a,jxc_goods b "
                          "where a.g_sn=b.g_sn and a.a_name=?") +
           (rows.isEmpty() ? QString() : QStringLiteral(" and ") + rows) + QStringLiteral(" order by a.id");
}

} // namespace

void GoodsPickerSpec::useReturnPickColumns()
{
    // Puts the price column ahead of the quantity and heads it 进价; the constructor takes these
    // columns instead of its defaults only because the list is no longer empty.
    pickColumns = {GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称")),
                   GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                   GridColumn::amountDoc(QStringLiteral("ts_dj"), QStringLiteral("进价")),
                   GridColumn::number(QStringLiteral("ts_sl"), QStringLiteral("数量")),
                   GridColumn::amountDoc(QStringLiteral("ts_zje"), QStringLiteral("总金额"))};
    // The quantity sum carries no format, while the amount sum uses the document amount format.
    pickFooter = {FooterCell::sum(QStringLiteral("ts_sl"), QString()),
                  FooterCell::sum(QStringLiteral("ts_zje"), fmt::AmountDoc)};
}

void GoodsPickerSpec::useSaleGoodsColumns()
{
    // Only the name column is given an explicit width (180).
    goodsColumns = {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
                    GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
                    GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                    GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱")),
                    GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演")),
                    GridColumn::amountDoc(QStringLiteral("g_sj"), QStringLiteral("预设售价")),
                    GridColumn::number(QStringLiteral("kc_sl"), QStringLiteral("库存数"))};
    goodsFooter = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("商品数：")),
                   FooterCell::count(QStringLiteral("g_name"))};
    // The class page's grid takes the same caption and count footer, since the constructor reads
    // each page's footer from its own field.
    classFooter = goodsFooter;
}

GoodsPicker::GoodsPicker(const GoodsPickerSpec& spec, QWidget* parent)
    : TFDialog(parent)
    , spec_(spec)
{
    setObjectName(spec_.className);
    setWindowTitle(spec_.caption);
    auto* root = new QHBoxLayout(this);

    // Left: finding goods.
    auto* left = new QGroupBox(QStringLiteral("查询商品列表"), this);
    auto* l = new QVBoxLayout(left);
    auto* step1 = new QLabel(spec_.stepText, left);
    step1->setWordWrap(true);
    l->addWidget(step1);
    // Stays null unless the spec offers new goods; its click connection further down is made only
    // when it exists.
    QPushButton* btnAdd = nullptr;
    if (spec_.newGoods) {
        auto* step2 = new QHBoxLayout;
        step2->addWidget(new QLabel(QStringLiteral("步骤二：如果是新的商品项目,即商品名称不在列表中,请点"), left));
        btnAdd = makeButton(QStringLiteral("添加新商品"), QStringLiteral("btnAdd"), left);
        btnAdd->setFlat(true);
        step2->addWidget(btnAdd);
        step2->addStretch();
        l->addLayout(step2);
    }
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(spec_.searchCaption, left));
    tkey_ = new QLineEdit(left);
    tkey_->setObjectName(QStringLiteral("tkey"));
    tkey_->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    installTypingFilter(tkey_);
    search->addWidget(tkey_, 1);
    l->addLayout(search);
    auto* checkLine = new QHBoxLayout;
    // checks_ is filled in spec order, so checks_.at(i) and spec_.checks.at(i) describe the same
    // box; formShow and the menu actions below rely on that pairing.
    for (const GoodsPickerSpec::Check& c : spec_.checks) {
        auto* box = new QCheckBox(c.caption, left);
        box->setObjectName(c.objectName);
        checkLine->addWidget(box);
        checks_ << box;
    }
    checkLine->addStretch();
    auto* btnSele = makeButton(QStringLiteral("加入所选商品"), QStringLiteral("btnSele"), left);
    btnSele->setToolTip(spec_.addHint);
    checkLine->addWidget(btnSele);
    l->addLayout(checkLine);

    // Tabs are added as goods, class, recent, so pages_->currentIndex() equals the Page value and
    // indexes grids_ directly everywhere below.
    pages_ = new QTabWidget(left);
    pages_->setObjectName(QStringLiteral("cxPageControl1"));
    grids_[GoodsPage] = new TFGrid(pages_);
    grids_[GoodsPage]->setObjectName(QStringLiteral("cxGridGoods"));
    grids_[GoodsPage]->setColumns(spec_.goodsColumns);
    grids_[GoodsPage]->setFooter(spec_.goodsFooter);
    grids_[GoodsPage]->setModel(&pageQuery(GoodsPage));
    pages_->addTab(grids_[GoodsPage], QStringLiteral("商品清单"));

    auto* classPage = new QSplitter(pages_);
    auto* classTabs = new QTabWidget(classPage);
    classTabs->setObjectName(QStringLiteral("cxPageControl2"));
    classTabs->setTabPosition(QTabWidget::South);
    tree_ = new GoodsClassTree(classTabs);
    tree_->setMenuEnabled(false);
    classTabs->addTab(tree_, QStringLiteral("分类列表"));
    classList_ = new TFGrid(classTabs);
    classList_->setObjectName(QStringLiteral("cxGridGClass"));
    classList_->setColumns({GridColumn::text(QStringLiteral("gc_name"), QStringLiteral("类别名称"))});
    classList_->setFillWidth(true);
    classList_->setModel(&F_DataModule->query(QStringLiteral("ADOQueryGoodsClass2")));
    classTabs->addTab(classList_, QStringLiteral("操作历史"));
    // Removing tab 1 drops the flat class list, and with the tree as the only tab the tab bar is
    // hidden; classList_ still exists, keeps its model and still gets its row connection below.
    if (!spec_.classListTab) {
        classTabs->removeTab(1);
        classList_->hide();
        classTabs->tabBar()->hide();
    }
    // The class page's grid shares the goods columns but uses the class page's own query and
    // footer.
    grids_[ClassPage] = new TFGrid(classPage);
    grids_[ClassPage]->setObjectName(QStringLiteral("cxGridGoods2"));
    grids_[ClassPage]->setColumns(spec_.goodsColumns);
    grids_[ClassPage]->setFooter(spec_.classFooter);
    grids_[ClassPage]->setModel(&pageQuery(ClassPage));
    // The class names are short: the goods beside them take the room, so that their numbers
    // stay in sight.
    classPage->setStretchFactor(0, 1);
    classPage->setStretchFactor(1, 3);
    classPage->setSizes({130, 470});
    pages_->addTab(classPage, QStringLiteral("商品列表"));

    // Without a recent query name the recent tab is never built and grids_[RecentPage] stays null;
    // the later uses in this file check for that.
    if (!spec_.recentQuery.isEmpty()) {
        QWidget* recentPage = nullptr;
        // With no choices the grid is the tab itself; with choices it sits under a row of radio
        // buttons, and each click reloads the shown page.
        if (spec_.recentChoices.isEmpty()) {
            grids_[RecentPage] = new TFGrid(pages_);
            recentPage = grids_[RecentPage];
        } else {
            recentPage = new QWidget(pages_);
            auto* v = new QVBoxLayout(recentPage);
            v->setContentsMargins(0, 0, 0, 0);
            auto* choices = new QHBoxLayout;
            for (const auto& [objectName, caption] : spec_.recentChoices) {
                auto* r = new QRadioButton(caption, recentPage);
                r->setObjectName(objectName);
                choices->addWidget(r);
                recentChoices_ << r;
                connect(r, &QRadioButton::clicked, this, [this] { cxPageChange(); });
            }
            // The first choice starts selected, the same one recentChoice() falls back to and
            // formShow restores.
            recentChoices_.first()->setChecked(true);
            choices->addStretch();
            v->addLayout(choices);
            grids_[RecentPage] = new TFGrid(recentPage);
            v->addWidget(grids_[RecentPage], 1);
        }
        grids_[RecentPage]->setObjectName(QStringLiteral("cxGridZjjh"));
        grids_[RecentPage]->setColumns(spec_.recentColumns);
        grids_[RecentPage]->setFooter(spec_.recentFooter);
        grids_[RecentPage]->setModel(&pageQuery(RecentPage));
        pages_->addTab(recentPage, spec_.recentCaption);
    }
    l->addWidget(pages_, 1);
    root->addWidget(left, 3);

    // Right: the goods picked.
    auto* right = new QGroupBox(QStringLiteral("所选商品"), this);
    auto* r = new QVBoxLayout(right);
    pickLayout_ = r;
    pickGrid_ = new TFGrid(right);
    pickGrid_->setObjectName(QStringLiteral("cxGridPick"));
    // Only a non-empty pickColumns replaces the defaults, and then both columns and footer come
    // from the spec, so a spec giving columns without a footer gets an empty footer.
    if (spec_.pickColumns.isEmpty()) {
        pickGrid_->setColumns({GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称")),
                               GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                               GridColumn::number(QStringLiteral("ts_sl"), QStringLiteral("数量")),
                               GridColumn::amountDoc(QStringLiteral("ts_dj"), QStringLiteral("单价")),
                               GridColumn::amountDoc(QStringLiteral("ts_zje"), QStringLiteral("总金额"))});
        pickGrid_->setFooter({FooterCell::sum(QStringLiteral("ts_sl"), QString()),
                              FooterCell::sum(QStringLiteral("ts_zje"), fmt::AmountDoc)});
    } else {
        pickGrid_->setColumns(spec_.pickColumns);
        pickGrid_->setFooter(spec_.pickFooter);
    }
    pickGrid_->setModel(&pickQuery());
    r->addWidget(pickGrid_, 1);
    auto* buttons = new QGridLayout;
    auto* btnOK = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), right);
    auto* btnCancel = makeButton(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), right);
    auto* btnModi = makeButton(QStringLiteral("修改(F9)"), QStringLiteral("btnModi"), right);
    auto* btnDel = makeButton(QStringLiteral("删除(Del)"), QStringLiteral("btnDel"), right);
    buttons->addWidget(btnOK, 0, 0);
    buttons->addWidget(btnCancel, 0, 1);
    buttons->addWidget(btnModi, 1, 0);
    buttons->addWidget(btnDel, 1, 1);
    r->addLayout(buttons);
    root->addWidget(right, 2);

    // Menus.
    goodsMenu_ = new QMenu(this);
    QAction* rSele = goodsMenu_->addAction(QStringLiteral("选中此商品(&V)"));
    rSele->setObjectName(QStringLiteral("btnRSele"));
    QAction* rAdd = nullptr;
    if (spec_.newGoods) {
        rAdd = goodsMenu_->addAction(QStringLiteral("添加新商品(&W)"));
        rAdd->setObjectName(QStringLiteral("btnRAdd"));
    }
    // sort_ always exists and starts checked, so sortByFrequency() returns true even when the spec
    // gives no caption and the item never reaches the menu.
    sort_ = new QAction(spec_.sortCaption, goodsMenu_);
    sort_->setObjectName(QStringLiteral("btnRSort"));
    if (!spec_.sortCaption.isEmpty())
        goodsMenu_->addAction(sort_);
    sort_->setCheckable(true);
    sort_->setChecked(true);
    // Each check box gets a checkable menu twin named "btnR" plus the box's object name; the
    // captured index i ties the action to checks_.at(i).
    for (int i = 0; i < spec_.checks.size(); ++i) {
        QAction* a = goodsMenu_->addAction(spec_.checks.at(i).menuCaption);
        a->setObjectName(QStringLiteral("btnR") + spec_.checks.at(i).objectName);
        a->setCheckable(true);
        checkActions_ << a;
        // Choosing the item sets the box and reloads once; setChecked does not emit the box's
        // clicked signal, so the box's own reload connection does not fire as well.
        connect(a, &QAction::triggered, this, [this, i](bool on) {
            checks_.at(i)->setChecked(on);
            cxPageChange();
        });
        // The box's toggled keeps the item's tick in step; QAction::setChecked emits toggled but
        // not triggered, so this does not loop back into the lambda above.
        connect(checks_.at(i), &QCheckBox::toggled, a, &QAction::setChecked);
    }
    pickMenu_ = new QMenu(this);
    QAction* pModi = pickMenu_->addAction(QStringLiteral("修改(&X)"));
    pModi->setObjectName(QStringLiteral("btnRModi"));
    QAction* pDel = pickMenu_->addAction(QStringLiteral("删除(&Y)"));
    pDel->setObjectName(QStringLiteral("btnRDel"));
    QAction* pDelAll = pickMenu_->addAction(QStringLiteral("删除全部(&Z)"));
    pDelAll->setObjectName(QStringLiteral("btnRDelAll"));

    connect(tkey_, &QLineEdit::textChanged, this, [this] { applySearch(); });
    // A tab change first lets the kind react in pageEntered and then opens the newly shown page,
    // which is when a page left unopened by reloadLists finally runs its statement.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        pageEntered(page);
        cxPageChange();
    });
    for (QCheckBox* box : checks_)
        connect(box, &QCheckBox::clicked, this, [this] { cxPageChange(); });
    connect(sort_, &QAction::triggered, this, [this] { cxPageChange(); });
    connect(tree_, &GoodsClassTree::classClicked, this, [this](const GoodsClass& c) { chooseClass(c.sn); });
    // A negative row is ignored; any other row switches the class page to that row's gc_sn.
    connect(classList_, &TFGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            chooseClass(classList_->value(row, QStringLiteral("gc_sn")).toString());
    });
    // Null entries stand for an unbuilt recent page; each built grid adds the current goods on
    // double-click and pops the goods menu when the spec allows.
    for (TFGrid* g : grids_) {
        if (!g)
            continue;
        connect(g, &TFGrid::rowDoubleClicked, this, [this] { chooseGoods(); });
        if (spec_.goodsMenu)
            connect(g, &TFGrid::contextMenuRequested, this, [this](const QPoint& p) { goodsMenu_->popup(p); });
    }
    connect(pickGrid_, &TFGrid::rowDoubleClicked, this, [this] { modifyPickRow(); });
    connect(pickGrid_, &TFGrid::contextMenuRequested, this, [this](const QPoint& p) { pickMenu_->popup(p); });
    if (btnAdd)
        connect(btnAdd, &QPushButton::clicked, this, [this] { addNewGoods(); });
    if (rAdd)
        connect(rAdd, &QAction::triggered, this, [this] { addNewGoods(); });
    connect(btnSele, &QPushButton::clicked, this, [this] { chooseGoods(); });
    connect(rSele, &QAction::triggered, this, [this] { chooseGoods(); });
    connect(btnOK, &QPushButton::clicked, this, &GoodsPicker::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &GoodsPicker::reject);
    connect(btnModi, &QPushButton::clicked, this, [this] { modifyPickRow(); });
    connect(pModi, &QAction::triggered, this, [this] { modifyPickRow(); });
    connect(btnDel, &QPushButton::clicked, this, &GoodsPicker::btnDelClick);
    connect(pDel, &QAction::triggered, this, &GoodsPicker::btnDelClick);
    connect(pDelAll, &QAction::triggered, this, &GoodsPicker::deleteAllPickRows);
    // handleKey returns true for keys it consumes and false to leave them to the focused widget.
    new KeyPreview(this, [this](QKeyEvent* e) { return handleKey(e); });
    resize(1000, 600);
}

SharedQuery& GoodsPicker::pageQuery(int page) const
{
    // Pages 0 and 1 map to their own query names; any other value, RecentPage included, maps to
    // recentQuery.
    const QString name = page == GoodsPage   ? spec_.goodsQuery
                         : page == ClassPage ? spec_.classGoodsQuery
                                             : spec_.recentQuery;
    // The statement passed with the name selects jxc_goods columns and never a row, since 1=0
    // never holds.
    return F_DataModule->query(name, QStringLiteral("select * from jxc_goods where 1=0"));
}

SharedQuery& GoodsPicker::pickQuery() const
{
    return F_DataModule->query(QStringLiteral("Q_Tempspxf"));
}

int GoodsPicker::pickRowCount() const
{
    // A query not yet opened, or closed by closeQueries, counts as empty, so the delete, close and
    // key paths see no picks.
    return pickQuery().isActive() ? pickQuery().rowCount() : 0;
}

bool GoodsPicker::isChecked(int i) const
{
    // Indexes out of range read as unticked instead of failing.
    return i >= 0 && i < checks_.size() && checks_.at(i)->isChecked();
}

int GoodsPicker::recentChoice() const
{
    // Falls back to 0 both with no radio buttons and with none selected.
    for (int i = 0; i < recentChoices_.size(); ++i)
        if (recentChoices_.at(i)->isChecked())
            return i;
    return 0;
}

void GoodsPicker::setRecentChoice(int choice, bool reload)
{
    // An out-of-range choice, which is every choice when there are no buttons, is ignored.
    if (choice < 0 || choice >= recentChoices_.size())
        return;
    recentChoices_.at(choice)->setChecked(true);
    // Checking the button from code emits no clicked, so this is the only reload, and it runs only
    // while the recent page is shown.
    if (reload && pages_->currentIndex() == RecentPage)
        cxPageChange();
}

bool GoodsPicker::sortByFrequency() const
{
    return sort_->isChecked();
}

TFGrid* GoodsPicker::goodsGrid(int page) const
{
    // Indexes outside 0..2, such as -1 from a tab widget with no current tab, give nullptr, as
    // does a recent page that was never built.
    return page >= 0 && page < 3 ? grids_[page] : nullptr;
}

TFGrid* GoodsPicker::shownGrid() const
{
    return goodsGrid(pages_->currentIndex());
}

QString GoodsPicker::chosenGoods() const
{
    TFGrid* g = shownGrid();
    // An empty grid, or one with no current row, gives an empty goods code.
    if (!g || g->rowCount() == 0 || g->currentRow() < 0)
        return {};
    return g->currentValue(QStringLiteral("g_sn")).toString();
}

void GoodsPicker::formShow()
{
    // Blocking pages_ keeps the reset to the goods tab from firing pageEntered and cxPageChange;
    // reloadLists opens that page once below instead.
    const QSignalBlocker block(pages_);
    pages_->setCurrentIndex(GoodsPage);
    // Each box returns to its spec default; setChecked emits no clicked, so nothing reloads here,
    // while toggled still updates the matching menu item.
    for (int i = 0; i < checks_.size(); ++i)
        checks_.at(i)->setChecked(spec_.checks.at(i).initial);
    sort_->setChecked(true);
    if (!recentChoices_.isEmpty())
        recentChoices_.first()->setChecked(true);
    guarded([this] {
        // Without operatorPicks the whole staged table is cleared before each showing; with it the
        // operator's earlier rows are kept and listed.
        if (!spec_.operatorPicks)
            clearPickList(F_DataModule->db());
        reloadLists();
        reloadPickList();
    });
    tkey_->setFocus();
}

void GoodsPicker::reloadLists()
{
    tree_->reload();
    // The first class, in tree order, without sub-classes.
    GoodsClassModel* m = tree_->model();
    classSn_.clear();
    // Walks tree positions from 1 until nodeAt returns an invalid index and takes the first leaf
    // that is not the root; when there is none, classSn_ stays empty and the class page is given
    // an empty class code.
    for (int pos = 1;; ++pos) {
        const QModelIndex idx = m->nodeAt(pos);
        if (!idx.isValid())
            break;
        if (m->isLeaf(idx) && !m->classAt(idx).isRoot()) {
            tree_->selectNodeAt(pos);
            classSn_ = m->classAt(idx).sn;
            break;
        }
    }
    // Records the shown page's serial before the class list opens, because opening that list can
    // make its first row current and, through chooseClass, reopen the shown page, which changes
    // this serial.
    const quint64 shownBefore = pageQuery(pages_->currentIndex()).statementSerial();
    // Only classes whose gc_pid is not zero fill the flat class list, ordered by id.
    F_DataModule->query(QStringLiteral("ADOQueryGoodsClass2"))
        .openQuery(QStringLiteral("select * from jxc_goodsclass where gc_pid<>0 order by id"));
    // Only the page shown runs its statement; the others run theirs when they are shown.
    for (int page : {GoodsPage, ClassPage, RecentPage}) {
        if (!grids_[page])
            continue;
        const auto [sql, params] = pageStatement(page, classSn_);
        SharedQuery& q = pageQuery(page);
        // The class list's first row, when it became current just above, opened the page
        // already on this statement.
        const bool open = q.statementSerial() != shownBefore && q.isActive() && q.statement() == sql
                          && q.params() == params && !q.isStale();
        // The shown page opens unless that indirect reopen already ran the same statement and
        // values and left the query fresh; hidden pages only have their statement set. Example:
        // the goods page is shown at serial 7, the class list's first row reopens it to serial 8
        // with equal sql and params, so there is no second open.
        if (page == pages_->currentIndex() && !open)
            q.openQuery(sql, params);
        else if (page != pages_->currentIndex())
            q.setQuerySql(sql, params);
    }
    // applySearch filters only the shown grid; a hidden page gets the current text when
    // cxPageChange runs on showing it.
    applySearch();
}

void GoodsPicker::cxPageChange()
{
    const int page = pages_->currentIndex();
    // applySearch below runs after guarded returns, whether or not the open succeeded.
    guarded([&] {
        const auto [sql, params] = pageStatement(page, classSn_);
        pageQuery(page).openQuery(sql, params);
    });
    applySearch();
}

void GoodsPicker::chooseClass(const QString& classSn)
{
    classSn_ = classSn;
    cxPageChange();
}

void GoodsPicker::applySearch()
{
    TFGrid* g = shownGrid();
    if (!g)
        return;
    // The recent page searches its own field list because its rows come from a different query,
    // and every other page uses the goods fields. The text is trimmed, so surrounding spaces do
    // not narrow the match.
    const QStringList& fields =
        pages_->currentIndex() == RecentPage ? spec_.recentSearchFields : spec_.goodsSearchFields;
    g->setFilter(GridFilter::anyContains(fields, tkey_->text().trimmed()));
}

void GoodsPicker::reloadPickList()
{
    // Operator mode binds CurrentOperatorName to the a.a_name placeholder and narrows by pickRows;
    // otherwise every staged row is listed, newest first.
    if (spec_.operatorPicks)
        pickQuery().openQuery(operatorPickStatement(spec_.pickRows), {CurrentOperatorName});
    else
        pickQuery().openQuery(PickStatement);
}

void GoodsPicker::emptyPickList()
{
    // pickRows is not passed here, so in operator mode the clear is not narrowed by it the way the
    // listing is.
    if (spec_.operatorPicks)
        clearOperatorPickList(F_DataModule->db(), CurrentOperatorName);
    else
        clearPickList(F_DataModule->db());
}

void GoodsPicker::btnDelClick()
{
    // With no picks nothing happens and no question is asked.
    if (pickRowCount() == 0)
        return;
    if (!askBeforeReplacing(QStringLiteral("您确定要删除当前选中的商品吗！"), this))
        return;
    // The id of the pick grid's current row is read before the delete, and the list is reopened
    // after it so the grid drops that row.
    const qint64 id = pickGrid_->currentValue(QStringLiteral("id")).toLongLong();
    guarded([&] {
        deletePickRow(F_DataModule->db(), id);
        reloadPickList();
    });
}

void GoodsPicker::deleteAllPickRows()
{
    if (pickRowCount() == 0)
        return;
    if (!askBeforeReplacing(QStringLiteral("您确定要删除当前全部商品吗！"), this))
        return;
    guarded([this] {
        emptyPickList();
        reloadPickList();
    });
}

void GoodsPicker::btnOKClick()
{
    // A failing copy keeps the dialog open with its picks intact; only a successful copy goes on
    // to empty the list and close.
    if (!guarded([this] { copyToDocument(); }))
        return;
    // A failure while emptying the list does not stop the close below.
    guarded([this] {
        emptyPickList();
        reloadPickList();
    });
    // Every query the dialog used is closed before accepting, just as on the reject path.
    closeQueries();
    TFDialog::accept();
}

void GoodsPicker::reject()
{
    // With no picks, or an inactive pick query, the dialog closes at once without asking.
    if (pickRowCount() > 0) {
        switch (askYesNoCancel(spec_.closeQuestion, this)) {
        case UiServices::Answer::Yes:
            // Yes runs the full confirm: if the copy fails the dialog stays open, and the return
            // keeps this path from closing it anyway.
            btnOKClick();
            return;
        // No discards the picks and falls through to the close.
        case UiServices::Answer::No:
            guarded([this] {
                emptyPickList();
                reloadPickList();
            });
            break;
        // Cancel leaves the dialog open and the picks untouched.
        case UiServices::Answer::Cancel:
            return;
        }
    }
    closeQueries();
    TFDialog::reject();
}

void GoodsPicker::closeQueries()
{
    // Only pages whose grid was built are closed, so with no recent page the recent query is left
    // alone.
    for (int page : {GoodsPage, ClassPage, RecentPage})
        if (grids_[page])
            pageQuery(page).close();
    pickQuery().close();
    F_DataModule->query(QStringLiteral("ADOQueryGoodsClass2")).close();
}

bool GoodsPicker::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F5:
        btnOKClick();
        return true;
    // Escape and the cancel button both go through reject, so either one asks about staged picks.
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F8:
        // With f8Adds off, F8 is not consumed and goes on to the focused widget.
        if (!spec_.f8Adds)
            return false;
        chooseGoods();
        return true;
    case Qt::Key_F9:
        modifyPickRow();
        return true;
    case Qt::Key_Delete:
        // With nothing picked the key stays the box's own (the search box deletes a character).
        if (pickRowCount() == 0)
            return false;
        btnDelClick();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// The receipt's and the sale's pickers

QPair<QString, SqlParams> GoodsPicker::documentGoodsStatement(int page, const QString& classSn, bool byWarehouse,
                                                              const QString& warehouse)
{
    QString sql;
    SqlParams params;
    if (page == GoodsPage) {
        // With a warehouse, the stock comes from jxc_kcsp for that ck_sn; without one, kc_sl is
        // aliased from g_kc, so both statements offer the same kc_sl column. classSn is unused on
        // this page.
        sql = byWarehouse ? QStringLiteral("select a.*,b.kc_sl from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn "
                                           "and a.g_jy=0 and a.g_sn<>'00000000' and b.ck_sn=?")
                          : QStringLiteral("select a.*,a.g_kc as kc_sl from jxc_goods a where a.g_jy=0 "
                                           "and a.g_sn<>'00000000'");
        if (byWarehouse)
            params << warehouse;
    } else {
        sql = byWarehouse ? QStringLiteral("select a.*,c.kc_sl from jxc_goods a,jxc_goodsclass b,jxc_kcsp c "
                                           "where a.gc_sn=b.gc_sn and a.g_sn=c.g_sn and a.g_jy=0 "
                                           "and a.g_sn<>'00000000' and b.gc_sn=? and c.ck_sn=?")
                          : QStringLiteral("select a.*,a.g_kc as kc_sl from jxc_goods a,jxc_goodsclass b "
                                           "where a.gc_sn=b.gc_sn and a.g_jy=0 and a.g_sn<>'00000000' and b.gc_sn=?");
        // Placeholders run class first, then warehouse, matching b.gc_sn=? before c.ck_sn=?: class
        // "A" with warehouse "W" gives (A, W), and without a warehouse just (A). Any page other
        // than GoodsPage, RecentPage included, takes this branch.
        params << classSn;
        if (byWarehouse)
            params << warehouse;
    }
    return {sql, params};
}

void GoodsPicker::openNewGoods(const QString& mode)
{
    HandoffMode = mode;
    WindowRegistry::instance().show(QStringLiteral("TF_Cgjh_Goods_Add"));
    // The lists and the pick list are read again after show returns, so goods added in that window
    // can appear in the pages.
    guarded([this] {
        reloadLists();
        reloadPickList();
    });
}

TF_DocWindow* GoodsPicker::copyPicksInto(const QString& documentClass, const DocLineStore& store)
{
    TF_DocWindow* doc = docWindow(documentClass);
    // With no open document window of that class nothing is copied and nullptr is returned.
    if (!doc)
        return nullptr;
    // Lines are written under the window's document number, through the store the caller passes.
    copyPickListToLines(F_DataModule->db(), store, doc->number());
    return doc;
}

/*
 * Runs the full-screen till: buildUi creates the sale lines grid, the search and quantity boxes,
 * the goods result grid, the key legend or member panel, a status bar with a clock, and the system
 * menu. On show, FormActivate does the housekeeping and setInitValue starts a sale: it takes or
 * creates a sale number, resets sale_, reloads the lines stored under that number, and fills the
 * guide and warehouse lists. sale_ holds the number, the lines and the member; sale() adds the
 * selected guide and warehouse keys. setMember also writes the member's balance into the shared
 * HandoffMode2. Closing goes through FormClose, which pays for or deletes any unfinished lines.
 */
#include "ui/pos/posxs.h"

#include "ui/pos/posxs_detail.h"


#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/books.h"
#include "logic/core/datamodule.h"
#include "logic/core/keynames.h"
#include "logic/core/settings.h"
#include "ui/blocks/combos.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace posxs_detail;

namespace {

// The key legend, in the order it is laid out: caption, the function whose key it names,
// and the object name of the label that shows the key.
struct LegendEntry {
    const char* caption;
    TillFunction function;
    const char* keyLabel;
};
// The legend is laid out six entries to a row. refreshKeyLegend relies on legendKeys_[i] belonging
// to Legend[i].
constexpr LegendEntry Legend[] = {
    {"付款：", TillFunction::Pay, "lKeyFk"},         {"数量：", TillFunction::Quantity, "lKeySl"},
    {"钱箱：", TillFunction::CashDrawer, "lKeyQx"},  {"挂单：", TillFunction::Hang, "lKeyGd"},
    {"解挂：", TillFunction::Unhang, "lKeyJg"},      {"删除：", TillFunction::Delete, "lKeySc"},
    {"全清：", TillFunction::ClearAll, "lKeyQq"},    {"选择会员：", TillFunction::Member, "lKeyHy"},
    {"修改数量：", TillFunction::LinePanel, "lKeyXgsl"}, {"换班：", TillFunction::Handover, "lKeyHb"},
    {"锁机：", TillFunction::Lock, "lKeySj"},        {"修改折扣：", TillFunction::Discount, "lKeyXgzk"},
};

} // namespace

TF_Posxs* tillWindow()
{
    // Gives the already open till, if any; qobject_cast gives null when the registry returns
    // nothing or another class.
    return qobject_cast<TF_Posxs*>(WindowRegistry::instance().existing(ClassName));
}

TF_Posxs::TF_Posxs(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(ClassName);
    setWindowTitle(QStringLiteral("POS终端"));
    setWindowState(windowState() | Qt::WindowFullScreen);
    buildUi();
    // FormKeyDown gets the window's keys through KeyPreview.
    new KeyPreview(this, [this](QKeyEvent* e) { return FormKeyDown(e); });
}

// ---------------------------------------------------------------------------
// Layout

void TF_Posxs::buildUi()
{
    auto* root = new QVBoxLayout(this);

    // Top panel: number, guide, warehouse, cashier, company, the system menu.
    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("RzPanel_Top"));
    auto* topRow = new QHBoxLayout(top);
    topRow->addWidget(label(QStringLiteral("单号："), {}, top));
    gldjh_ = makeNumberLabel(QStringLiteral("gldjh"), top);
    gldjh_->setStyleSheet(QStringLiteral("color:red; font-weight:bold;"));
    topRow->addWidget(gldjh_);
    topRow->addSpacing(16);
    topRow->addWidget(label(QStringLiteral("导    购："), {}, top));
    comUser_ = new QComboBox(top);
    comUser_->setObjectName(QStringLiteral("comUser"));
    comUser_->setMinimumWidth(120);
    topRow->addWidget(comUser_);
    warehouseLabel_ = label(QStringLiteral("仓    库："), QStringLiteral("lCk"), top);
    topRow->addWidget(warehouseLabel_);
    comCk_ = new QComboBox(top);
    comCk_->setObjectName(QStringLiteral("comCk"));
    comCk_->setMinimumWidth(120);
    topRow->addWidget(comCk_);
    topRow->addWidget(label(QStringLiteral("收银员："), {}, top));
    posName_ = label({}, QStringLiteral("pos_Name"), top);
    topRow->addWidget(posName_);
    topRow->addStretch();
    compName_ = label({}, QStringLiteral("compName"), top);
    compName_->setStyleSheet(QStringLiteral("font-size:16pt; font-weight:bold;"));
    topRow->addWidget(compName_);
    topRow->addStretch();
    btnMenu_ = new QToolButton(top);
    btnMenu_->setObjectName(QStringLiteral("btnMenu"));
    btnMenu_->setText(QStringLiteral("系统功能(&Z)"));
    btnMenu_->setFocusPolicy(Qt::NoFocus);
    topRow->addWidget(btnMenu_);
    root->addWidget(top);

    // Lines of the sale.
    lineGrid_ = new TFGrid(this);
    lineGrid_->setObjectName(QStringLiteral("cxGrid2View"));
    lineGrid_->setColumns({GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 120),
                           GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 260),
                           GridColumn::amount(QStringLiteral("ls_dj"), QStringLiteral("原单价")),
                           GridColumn::number(QStringLiteral("ls_dzl"), QStringLiteral("折扣"), fmt::Decimal2),
                           GridColumn::amount(QStringLiteral("ls_dhdj"), QStringLiteral("折后单价")),
                           GridColumn::number(QStringLiteral("ls_sl"), QStringLiteral("数量")),
                           GridColumn::amount(QStringLiteral("ls_zje"), QStringLiteral("金额"))});
    lineGrid_->setFooter({FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("记录数：")),
                          FooterCell::count(QStringLiteral("g_name")),
                          FooterCell::sum(QStringLiteral("ls_sl"), QString()).coloured(Qt::red),
                          FooterCell::sum(QStringLiteral("ls_zje"), fmt::Amount).coloured(Qt::red)});
    lineGrid_->setSortable(false);
    lineGrid_->setFillWidth(true);
    lineGrid_->showRowNumbers();
    lineGrid_->highlightCurrentColumnHeader();
    // currentLineId and reloadLines assume the grid rows follow sale_.lines in order.
    lineGrid_->setModel(&linesQuery());
    // The window's own eventFilter watches this viewport, the middle panel, the search and
    // quantity boxes and the goods view.
    lineGrid_->view()->viewport()->installEventFilter(this);
    root->addWidget(lineGrid_, 3);

    // Middle panel: total, search box, quantity box, the bottom panel's two buttons.
    middle_ = new QFrame(this);
    middle_->setObjectName(QStringLiteral("RzPanel_Middle"));
    middle_->installEventFilter(this);
    auto* mid = new QHBoxLayout(middle_);
    mid->addWidget(label(QStringLiteral("合计金额："), {}, middle_));
    hjje_ = label(QStringLiteral("0"), QStringLiteral("hjje"), middle_);
    hjje_->setStyleSheet(QStringLiteral("color:red; font-size:22pt; font-weight:bold;"));
    hjje_->setMinimumWidth(180);
    mid->addWidget(hjje_);
    mid->addSpacing(16);
    mid->addWidget(label(QStringLiteral("请输入商品编号："), {}, middle_));
    tbh_ = new QLineEdit(middle_);
    tbh_->setObjectName(QStringLiteral("tbh"));
    tbh_->setMinimumWidth(220);
    tbh_->installEventFilter(this);
    mid->addWidget(tbh_, 1);
    mid->addWidget(label(QStringLiteral("数量："), {}, middle_));
    // Whole sales only: a return goes through the return window.
    tsl_ = new MoneyEdit(1, 7, QStringLiteral("0.0;-0.0"), middle_);
    tsl_->setObjectName(QStringLiteral("tsl"));
    tsl_->setNegativeAllowed(false);
    // A new sale starts at quantity 1; setInitValue resets it to 1 for each sale.
    tsl_->setValue(Money(1));
    tsl_->setMaximumWidth(90);
    tsl_->installEventFilter(this);
    mid->addWidget(tsl_);
    btnHelp1_ = makeButton(QStringLiteral("▼"), QStringLiteral("btnHelp1"), middle_);
    btnHelp1_->setToolTip(QStringLiteral("隐藏"));
    btnHelp1_->setFocusPolicy(Qt::NoFocus);
    btnHelp2_ = makeButton(QStringLiteral("▲"), QStringLiteral("btnHelp2"), middle_);
    btnHelp2_->setToolTip(QStringLiteral("显示"));
    btnHelp2_->setFocusPolicy(Qt::NoFocus);
    mid->addWidget(btnHelp1_);
    mid->addWidget(btnHelp2_);
    root->addWidget(middle_);

    // Result of the last goods search, hidden until a search finds something.
    goodsGrid_ = new TFGrid(this);
    goodsGrid_->setObjectName(QStringLiteral("cxGrid1View"));
    goodsGrid_->setColumns({GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 120),
                            GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 260),
                            GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                            GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱")),
                            GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演")),
                            GridColumn::check(QStringLiteral("g_tjsp"), QStringLiteral("特价商品"))});
    goodsGrid_->setSortable(false);
    goodsGrid_->setFillWidth(true);
    goodsGrid_->setModel(&goodsQuery());
    // The goods grid shares goodsQuery and stays hidden until a search shows it.
    goodsGrid_->hide();
    root->addWidget(goodsGrid_, 2);

    // Bottom panel: the key legend or the member panel.
    bottom_ = new QFrame(this);
    bottom_->setObjectName(QStringLiteral("RzPanel_Bottom"));
    bottom_->setFrameShape(QFrame::StyledPanel);
    auto* bottomLayout = new QVBoxLayout(bottom_);
    legend_ = new QFrame(bottom_);
    legend_->setObjectName(QStringLiteral("RzPanel_Bottom2"));
    auto* legendGrid = new QGridLayout(legend_);
    for (int i = 0; i < int(std::size(Legend)); ++i) {
        const LegendEntry& e = Legend[i];
        auto* line = new QHBoxLayout;
        line->addWidget(label(QString::fromUtf8(e.caption), {}, legend_));
        // The pay entry also shows a fixed "F5" label before its configurable key.
        if (e.function == TillFunction::Pay)
            line->addWidget(label(QStringLiteral("F5"), QStringLiteral("lKeyF5"), legend_));
        auto* key = label({}, QString::fromLatin1(e.keyLabel), legend_);
        key->setStyleSheet(QStringLiteral("color:blue;"));
        line->addWidget(key);
        line->addStretch();
        legendKeys_ << key;
        // Each entry is placed at (i/6, i%6); for example 修改数量 at index 8 goes to row 1, column 2.
        legendGrid->addLayout(line, i / 6, i % 6);
    }
    bottomLayout->addWidget(legend_);
    memberPanel_ = new QFrame(bottom_);
    memberPanel_->setObjectName(QStringLiteral("RzPanel_Bottom1"));
    auto* memberGrid = new QGridLayout(memberPanel_);
    // Each member field takes two columns, caption then value; for example the balance at (1, 2)
    // uses columns 4 and 5, which leaves column 6 for the close button.
    auto memberLabel = [&](int row, int col, const char* caption, const char* name) {
        memberGrid->addWidget(label(QString::fromUtf8(caption), {}, memberPanel_), row, col * 2);
        auto* l = label({}, QString::fromLatin1(name), memberPanel_);
        l->setStyleSheet(QStringLiteral("color:blue;"));
        memberGrid->addWidget(l, row, col * 2 + 1);
        return l;
    };
    hyBh_ = memberLabel(0, 0, "会员编号：", "hy_bh");
    hyName_ = memberLabel(0, 1, "会员名称：", "hy_name");
    hlName_ = memberLabel(0, 2, "会员级别：", "hl_name");
    hlZk_ = memberLabel(1, 0, "会员折扣：", "hl_zk");
    hyJf_ = memberLabel(1, 1, "会员积分：", "hy_jf");
    hyZhye_ = memberLabel(1, 2, "账户余额：", "hy_zhye");
    auto* btnClose = makeButton(QStringLiteral("×"), QStringLiteral("btnClose"), memberPanel_);
    btnClose->setToolTip(QStringLiteral("隐藏会员面板,并清空会员信息"));
    btnClose->setFocusPolicy(Qt::NoFocus);
    memberGrid->addWidget(btnClose, 0, 6);
    bottomLayout->addWidget(memberPanel_);
    // The member panel stays hidden until showBottom asks for it; the legend shows first.
    memberPanel_->hide();
    root->addWidget(bottom_);

    // Status bar: the maker, the clock, the sale's state.
    auto* statusBar = new QFrame(this);
    statusBar->setObjectName(QStringLiteral("RzStatusBar"));
    statusBar->setFrameShape(QFrame::StyledPanel);
    auto* statusRow = new QHBoxLayout(statusBar);
    statusRow->setContentsMargins(4, 2, 4, 2);
    statusRow->addWidget(label(QStringLiteral("Orvane软件"), {}, statusBar));
    statusRow->addStretch();
    clock_ = label({}, QStringLiteral("posClock"), statusBar);
    statusRow->addWidget(clock_);
    statusRow->addSpacing(24);
    status_ = label(QStringLiteral("系统状态"), QStringLiteral("pos_Status"), statusBar);
    statusRow->addWidget(status_);
    root->addWidget(statusBar);
    clockTimer_ = new QTimer(this);
    clockTimer_->setInterval(1000);
    auto tick = [this] { clock_->setText(Clock::now().toString(QStringLiteral("HH:mm:ss"))); };
    connect(clockTimer_, &QTimer::timeout, this, tick);
    // Calling tick once here fills the clock at once instead of after the first second.
    tick();
    clockTimer_->start();

    // The two line panels float over the lines.
    quantityPanel_.frame = buildLinePanel(false);
    pricePanel_.frame = buildLinePanel(true);

    // The system menu.
    menu_ = new QMenu(btnMenu_);
    menu_->setObjectName(QStringLiteral("PopupMenu_Set"));
    auto item = [this](const char* caption, const char* name, std::function<void()> run) {
        QAction* a = menu_->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    item("商品列表字体设置(&W)", "menu03", [this] { chooseFont(); });
    item("打印当前收银员明细(&P)", "N1", [this] { openSideWindow(QStringLiteral("TF_Posxs_Syymx")); });
    // The keys are reloaded only when openSideWindow reports true for the key settings window.
    item("快捷键设置(&J)", "menu01", [this] {
        if (openSideWindow(QStringLiteral("TF_PosKey")))
            loadKey();
    });
    item("打印设置(&S)", "menu02", [this] {
        // HandoffCaller is set only while the print settings window is open, so with "posxs" its
        // print-after-pay box stays editable.
        HandoffCaller = QStringLiteral("posxs");
        openSideWindow(QStringLiteral("TF_PosPrinSet"));
        HandoffCaller.clear();
    });
    item("客显设置(&K)", "N2", [this] { openSideWindow(QStringLiteral("TF_Posxs_Kx")); });
    item("修改密码(&M)", "N3", [this] { openSideWindow(QStringLiteral("TF_PwdModi")); });
    item("补打小票(&B)", "N4", [this] { openSideWindow(QStringLiteral("TF_Posxs_Dyxp")); });
    item("挂账查询(&G)", "N5", [this] { posJG(); });
    item("兑换赠品(&D)", "N6", [this] {
        if (!isSideWindowAvailable(QStringLiteral("TF_Dhzp")))
            return;
        // HandoffMode2, which setMember fills with the member's balance, is cleared before the
        // gift exchange opens.
        HandoffMode2.clear();
        openSideWindow(QStringLiteral("TF_Dhzp"));
    });
    // Cash in, cash out and returns open only through openSupervised, under the caption of each
    // authorisation.
    item("入款(&R)", "N7", [this] { openSupervised(QStringLiteral("入款-柜长授权"), QStringLiteral("TF_Posxs_Rk")); });
    item("出款(&C)", "N8", [this] { openSupervised(QStringLiteral("出款-柜长授权"), QStringLiteral("TF_Posxs_Ck")); });
    item("退货(&T)", "N9", [this] { openSupervised(QStringLiteral("退货-柜长授权"), QStringLiteral("TF_Posxs_Th")); });
    item("退出(&Q)", "N10", [this] { reject(); });
    connect(menu_, &QMenu::aboutToShow, this, &TF_Posxs::updateMenu);
    // The menu's state is updated both on aboutToShow and before the manual popup, which appears
    // 25 pixels below the button's top.
    connect(btnMenu_, &QToolButton::clicked, this, [this] {
        updateMenu();
        menu_->popup(btnMenu_->mapToGlobal(QPoint(0, 25)));
    });

    // ▼ hides the whole bottom panel and ▲ brings back the legend; neither shows the member panel.
    connect(btnHelp1_, &QPushButton::clicked, this, [this] { showBottom(false, false); });
    connect(btnHelp2_, &QPushButton::clicked, this, [this] { showBottom(true, false); });
    connect(btnClose, &QPushButton::clicked, this, &TF_Posxs::btnCloseClick);
    connect(goodsGrid_, &TFGrid::rowDoubleClicked, this, [this] { selectGoods(); });
    goodsGrid_->view()->installEventFilter(this);
}

// ---------------------------------------------------------------------------
// Opening and starting a sale

void TF_Posxs::formShow()
{
    FormActivate();
}

void TF_Posxs::FormActivate()
{
    refreshKeyLegend();
    // shiftStart_ records when the till was opened.
    shiftStart_ = Clock::nowText();
    compName_->setText(CompanyShortName);
    // Expired special prices and held orders are cleared before the new sale starts; a failure is
    // reported and the sale still starts.
    guarded([] {
        expireSpecialPrices(db());
        purgeHeldPosOrders(db());
    });
    // An empty number makes setInitValue draw a new sale number.
    setInitValue({});
}

void TF_Posxs::setInitValue(const QString& saleNumber)
{
    HandoffMode2.clear();
    QString number = saleNumber;
    // A number is drawn only when none is given; if drawing fails, the function returns before
    // sale_ changes, so the previous sale stays.
    if (number.isEmpty() && !guarded([&] { number = nextTillSaleNumber(db()); }))
        return;
    // The new sale has no lines and no member, so the member labels are cleared next.
    sale_ = TillSale{number, {}, {}, std::nullopt, {}};
    gldjh_->setText(number);
    showMemberLabels();
    tsl_->setValue(Money(1));
    showBottom(true, false);
    hidePanels();

    guarded([this] { applyFontSize(tillFontSize(db())); });
    // A given number that already has stored lines (an unfinished sale) brings those lines back.
    reloadLines();
    // Lines left under the number (an unfinished sale) show with their total at once.
    updateBottomHjje();
    posName_->setText(CurrentOperatorName);
    goodsGrid_->hide();
    tbh_->setFocus();

    // Only users with u_xs set can be chosen as guide. With none, the function stops before the
    // warehouses and keys are loaded.
    bool filled = guarded([this] {
        fillCxComboBoxKeyedWhere(db(), comUser_, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                 QStringLiteral("u_sn"), QStringLiteral("id"), QStringLiteral("where u_xs<>0"), {}, {});
    });
    if (!filled)
        return;
    if (comUser_->count() == 0) {
        showInfo(QStringLiteral("请添加导购信息！"), this);
        return;
    }
    comUser_->setCurrentIndex(0);

    QString posWarehouse;
    filled = guarded([&] {
        fillCxComboBoxKeyed(db(), comCk_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                            QStringLiteral("id"), {});
        // posWarehouse is the ck_pos warehouse with the lowest id, or empty when none is flagged.
        posWarehouse = db().queryScalar(QStringLiteral("select ck_name from jxc_ckxx where ck_pos<>0 order by id"));
    });
    if (!filled)
        return;
    if (comCk_->count() == 0) {
        showInfo(QStringLiteral("请添加仓库信息！"), this);
        return;
    }
    // If no warehouse is flagged or its name is not in the list, pos is -1 and the first warehouse
    // is selected.
    const int pos = posWarehouse.isEmpty() ? -1 : comCk_->findText(posWarehouse);
    comCk_->setCurrentIndex(pos >= 0 ? pos : 0);
    loadKey();
}

TillSale TF_Posxs::sale() const
{
    TillSale s = sale_;
    // sale_ does not keep the guide or the warehouse; they are read from the combos on each call
    // and left empty when a list is empty.
    s.guideSn = comUser_->count() > 0 ? currentComboBoxKey(comUser_) : QString();
    s.warehouseSn = comCk_->count() > 0 ? currentComboBoxKey(comCk_) : QString();
    return s;
}

Money TF_Posxs::payable() const
{
    // With no total (no lines) the payable is worked out from zero.
    return tillPayable(total().value_or(Money()), OptPosDecimals);
}

qint64 TF_Posxs::currentLineId() const
{
    const int row = lineGrid_->currentRow();
    // Returns 0 when no row is current or the row is beyond the loaded lines.
    if (row < 0 || row >= lineCount())
        return 0;
    return sale_.lines.at(size_t(row)).id;
}

void TF_Posxs::reloadLines()
{
    // The line id is taken before the reload replaces sale_.lines; afterwards the same line is
    // selected again, or else the first one.
    const qint64 keep = currentLineId();
    if (!guarded([this] { sale_.lines = openTillLines(linesQuery(), sale_.number); }))
        sale_.lines.clear();
    for (int row = 0; row < lineCount(); ++row) {
        if (sale_.lines.at(size_t(row)).id == keep) {
            lineGrid_->setCurrentRow(row);
            return;
        }
    }
    if (lineCount() > 0)
        lineGrid_->setCurrentRow(0);
}

void TF_Posxs::updateBottomHjje()
{
    updateBottomJe();
    // Status reads 销售状态 while the sale has lines and 待销售状态 when it has none.
    setStatus(lineCount() > 0);
}

void TF_Posxs::updateBottomJe()
{
    // Every way that empties the sale (clear all, deleting the last line, a held sale not
    // restored, payment, a new sale) shows the total as a new sale does: 0, never blank.
    const std::optional<Money> t = total();
    hjje_->setText(t ? t->toString() : QStringLiteral("0"));
}

void TF_Posxs::setStatus(bool selling)
{
    status_->setText(selling ? QStringLiteral("销售状态") : QStringLiteral("待销售状态"));
}

void TF_Posxs::loadKey()
{
    // When loading fails, keys_ keeps its previous bindings, but the legend is still refreshed
    // from the database.
    guarded([this] { keys_ = loadTillKeys(db()); });
    refreshKeyLegend();
}

void TF_Posxs::refreshKeyLegend()
{
    guarded([this] {
        // Each label shows the key name stored for its function, so the legend follows what
        // TF_PosKey saved.
        for (int i = 0; i < int(std::size(Legend)); ++i)
            legendKeys_.at(i)->setText(getFunctionKeyName(db(), tillFunctionName(Legend[i].function)));
    });
}

// ---------------------------------------------------------------------------
// Member

void TF_Posxs::setMember(const std::optional<TillMember>& member)
{
    sale_.member = member;
    // When a member is set, HandoffMode2 carries the balance as text. Otherwise the member is
    // reset to none, so a value hasMember rejects is not kept.
    if (sale_.hasMember())
        HandoffMode2 = member->balance.toString();
    else {
        sale_.member.reset();
        HandoffMode2.clear();
    }
    showMemberLabels();
}

void TF_Posxs::showMemberLabels()
{
    const std::optional<TillMember>& m = sale_.member;
    hyBh_->setText(m ? m->card : QString());
    hyName_->setText(m ? m->name : QString());
    hlName_->setText(m ? m->levelName : QString());
    // The discount label stays empty when the member has no level rate.
    hlZk_->setText(m && m->levelRate ? m->levelRate->toString() : QString());
    hyJf_->setText(m ? m->points.toString() : QString());
    hyZhye_->setText(m ? m->balance.toString() : QString());
}

void TF_Posxs::showBottom(bool visible, bool memberPanel)
{
    // For example (true,false) shows the legend with ▼, (false,false) hides the panel and shows
    // only ▲, and (true,true) shows the member panel with neither button.
    legend_->setVisible(!memberPanel);
    memberPanel_->setVisible(memberPanel);
    bottom_->setVisible(visible);
    // The hide button goes with the legend; the show button replaces it while hidden.
    btnHelp1_->setVisible(visible && !memberPanel);
    btnHelp2_->setVisible(!visible);
}

void TF_Posxs::btnCloseClick()
{
    // The member cannot be dropped while the sale has lines; closing also hides the whole bottom
    // panel.
    if (lineCount() > 0) {
        showInfo(QStringLiteral("正在销售商品，不能隐藏会员信息！"), this);
        return;
    }
    showBottom(false, false);
    setMember(std::nullopt);
}

// ---------------------------------------------------------------------------
// Closing

bool TF_Posxs::FormClose()
{
    if (lineCount() > 0) {
        // Yes pays through posFk, No deletes the stored lines of this sale number, and Cancel
        // keeps the till open.
        switch (askYesNoCancel(QStringLiteral("所选商品还未保存，是否保存？"), this)) {
        case UiServices::Answer::Yes:
            posFk();
            break;
        case UiServices::Answer::No:
            guarded([this] { deleteTillLines(db(), sale_.number); });
            break;
        case UiServices::Answer::Cancel:
            return false;
        }
    }
    HandoffMode2.clear();
    hidePanels();
    goodsGrid_->hide();
    // Both shared queries are closed here; setInitValue's reloadLines loads the lines again when
    // the till is next started.
    linesQuery().close();
    goodsQuery().close();
    sale_.lines.clear();
    return true;
}

void TF_Posxs::reject()
{
    // The window closes only when FormClose agrees, so the 退出 menu item also passes through the
    // unsaved-lines question.
    if (FormClose())
        TFDialog::reject();
}

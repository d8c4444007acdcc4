/*
 * Builds the split/bundle window: two entry pages of one page class, one splitting goods and one
 * bundling them, plus a query tab whose panel lists split or bundle documents with their lines. On
 * opening, the HandoffMode, HandoffGoods and HandoffWarehouse hand-off is read once and cleared.
 * "kb" opens the bundle page and "cf" the split page, each prefilled with that warehouse and
 * goods. Switching tabs initialises the entered page or resets the query tab's period, key and
 * view. F5, Esc and F2 are routed to the current page's picker, save or close, or to the query
 * search. The advanced query dialog sets warehouse and handler filters that stay in force for
 * later searches.
 */
#include "ui/stock/cfkb.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/textservice.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/querypanel.h"
#include "ui/trade/docprints.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

using namespace querycols;

// Handlers offered in the advanced query: u_kc non-zero and a name that is neither empty nor null.
const QString HandlerWhere = QStringLiteral("where u_kc<>0 and u_name<>'' and u_name is not null");

// Every footer cell of the query grids goes through this, so all totals are drawn in red.
FooterCell red(const FooterCell& c)
{
    return c.coloured(Qt::red);
}

} // namespace

// ===========================================================================
// The window

TF_Cfkb::TF_Cfkb(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Cfkb"));
    setWindowTitle(QStringLiteral("商品拆分捆绑"));
    auto* root = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("cxPageControl1"));
    // Both pages use the same class and are told apart by kind.
    split_ = new SplitBundlePage(SplitBundleKind::Split, tabs_);
    bundle_ = new SplitBundlePage(SplitBundleKind::Bundle, tabs_);
    tabs_->addTab(split_, QStringLiteral("商品拆分"));
    tabs_->addTab(bundle_, QStringLiteral("商品捆绑"));
    tabs_->addTab(buildQuery(), QStringLiteral("拆分、捆绑查询"));
    root->addWidget(tabs_);
    // A close request from either page closes the whole window.
    for (SplitBundlePage* p : {split_, bundle_})
        connect(p, &SplitBundlePage::closeRequested, this, &TF_Cfkb::reject);
    // Tab changes made while settingUp_ is raised, as in FormActivate, do not trigger tabEntered.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!settingUp_)
            tabEntered(tab);
    });
    new KeyPreview(this, [this](QKeyEvent* e) { return handleKey(e); });
    resize(960, 640);
}

QWidget* TF_Cfkb::buildQuery()
{
    panel_ = new QueryPanel(this);
    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("拆分时间：");
    s.periodLabelName = QStringLiteral("lblPeriod");
    s.keyLabel = QStringLiteral("商品编号：");
    s.keyName = QStringLiteral("tgsn");
    // The typed key is trimmed and sanitized. Blank input yields no key forms; anything else
    // yields exactly one.
    s.keyForms = [](const QString& typed) {
        const QString key = sanitizeText(typed.trimmed());
        return key.isEmpty() ? QStringList() : QStringList{key};
    };
    s.viewComboLabel = QStringLiteral("单据类型：");
    s.viewComboName = QStringLiteral("comType");

    // One view spec per kind, with warehouse captions that swap with the kind: a split document
    // shows the outgoing warehouse and its lines the incoming one, and a bundle the reverse.
    const auto view = [this](SplitBundleKind kind) {
        const bool split = kind == SplitBundleKind::Split;
        QueryViewSpec v = QueryViewSpec::named(split ? QStringLiteral("商品拆分") : QStringLiteral("商品捆绑"),
                                               split ? QStringLiteral("rCf") : QStringLiteral("rKb"),
                                               split ? QStringLiteral("RzPanel_Cf") : QStringLiteral("RzPanel_Kb"));
        v.main.objectName = split ? QStringLiteral("cxGridCfd") : QStringLiteral("cxGridKbd");
        v.main.queryName = split ? QStringLiteral("Q_Cfd") : QStringLiteral("Q_Kbd");
        v.main.columns = {text("gl_djh", split ? "拆分单号" : "捆绑单号", 130), text("rq", split ? "拆分日期" : "捆绑日期"),
                          text("ck_name", split ? "出库仓库" : "入库仓库"), text("g_sn", "商品编号"),
                          text("g_name", "商品名称", 180), GridColumn::amount(QStringLiteral("cbj"), QStringLiteral("成本价")),
                          quantity("sl", "数量"), GridColumn::amount(QStringLiteral("zje"), QStringLiteral("总金额")),
                          text("u_name", "经办人"), text("a_name", "操作员"), text("note", "备注", 160)};
        v.main.footer = {red(FooterCell::caption(QStringLiteral("gl_djh"), QStringLiteral("单据合计："))),
                         red(FooterCell::count(QStringLiteral("rq"))), red(quantitySum("sl")),
                         red(FooterCell::sum(QStringLiteral("zje"), fmt::Amount))};
        // kind is captured by value, so each view queries its own kind. The criteria supply the
        // period, key forms and the ck_sn and u_sn filters.
        v.main.statement = [kind](const QueryCriteria& c) {
            return splitBundleDocumentsQuery(kind, {c.period, c.keyForms, c.filter(QStringLiteral("ck_sn")),
                                                    c.filter(QStringLiteral("u_sn"))});
        };
        v.main.doubleClick = [this] { btn_ChaKanClick(); };
        QueryGridSpec lines;
        lines.objectName = split ? QStringLiteral("cxGridCfsp") : QStringLiteral("cxGridKbsp");
        lines.queryName = split ? QStringLiteral("Q_Cfsp1") : QStringLiteral("Q_Kbsp1");
        lines.columns = {text("g_sn", "商品编号"), text("g_name", "商品名称", 180),
                         GridColumn::amount(QStringLiteral("dj"), QStringLiteral("单价")), quantity("sl", "数量"),
                         GridColumn::amount(QStringLiteral("zje"), QStringLiteral("总金额")), text("dw_name", "单位"),
                         text("gg_name", "主演主唱"), text("color_name", "导演"),
                         text("ck_name", split ? "入库仓库" : "出库仓库")};
        lines.footer = {red(FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("商品合计："))),
                        red(FooterCell::count(QStringLiteral("g_name"))), red(quantitySum("sl")),
                        red(FooterCell::sum(QStringLiteral("zje"), fmt::Amount))};
        // A document's lines are found by the selected number and the view's kind; the panel
        // criteria are not used.
        lines.detail = [kind](const QueryCriteria&, const TFGrid& m, int row) {
            return splitBundleLinesQuery(kind, m.value(row, QStringLiteral("gl_djh")).toString());
        };
        lines.caption = QStringLiteral("单据详细信息：");
        lines.labelName = split ? QStringLiteral("lblCfdjh") : QStringLiteral("lblKbdjh");
        lines.label = [](const TFGrid& m, int row) { return m.value(row, QStringLiteral("gl_djh")).toString(); };
        v.detail = lines;
        return v;
    };
    s.views = {view(SplitBundleKind::Split), view(SplitBundleKind::Bundle)};
    s.buttons = {QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan"), [this] { btn_ChaKanClick(); }),
                 QueryButton::custom(QStringLiteral("高级查询"), QStringLiteral("btn_Gjcx"), [this] { btn_GjcxClick(); }),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    panel_->build(s);
    // After each search, the period label is set to match the current view's kind.
    connect(panel_, &QueryPanel::searched, this, [this](int) {
        panel_->setPeriodLabel(queryKind() == SplitBundleKind::Split ? QStringLiteral("拆分时间：")
                                                                     : QStringLiteral("捆绑时间："));
    });
    return panel_;
}

SplitBundlePage* TF_Cfkb::page(SplitBundleKind kind) const
{
    return kind == SplitBundleKind::Split ? split_ : bundle_;
}

// Returns null on the query tab; callers must check for it.
SplitBundlePage* TF_Cfkb::currentPage() const
{
    switch (tabs_->currentIndex()) {
    case SplitTab:
        return split_;
    case BundleTab:
        return bundle_;
    default:
        return nullptr;
    }
}

void TF_Cfkb::formShow()
{
    FormActivate();
}

void TF_Cfkb::FormActivate()
{
    // The hand-off is read once and cleared: a later opening from the menu starts empty.
    const QString mode = HandoffMode;
    const QString goods = HandoffGoods;
    const QString warehouse = HandoffWarehouse;
    HandoffMode.clear();
    HandoffGoods.clear();
    HandoffWarehouse.clear();

    settingUp_ = true;
    // The tab is switched under settingUp_, so tabEntered does not initialise the page a second
    // time.
    tabs_->setCurrentIndex(mode == QLatin1String("kb") ? BundleTab : SplitTab);
    settingUp_ = false;
    // The split page is initialised in every case, including when the bundle page is the one
    // opened.
    split_->initialise();
    if (mode == QLatin1String("kb")) {
        bundle_->initialise();
        bundle_->startWith(warehouse, goods);
        return;
    }
    // Any mode other than "kb" or "cf", including empty, leaves the split page initialised and
    // empty.
    if (mode == QLatin1String("cf"))
        split_->startWith(warehouse, goods);
}

void TF_Cfkb::tabEntered(int tab)
{
    // Entering the query tab resets it; entering an entry page initialises that page again.
    if (tab == QueryTab)
        queryTabEntered();
    else if (SplitBundlePage* p = currentPage())
        p->initialise();
}

// ---------------------------------------------------------------------------
// Query tab

SplitBundleKind TF_Cfkb::queryKind() const
{
    // Any view other than BundleView counts as split.
    return panel_->currentView() == BundleView ? SplitBundleKind::Bundle : SplitBundleKind::Split;
}

void TF_Cfkb::queryTabEntered()
{
    const QDate today = Clock::today();
    // The period runs from the first of the current month to today; on the 15th, for example, it
    // covers the 1st to the 15th.
    panel_->setPeriod({QDate(today.year(), today.month(), 1), today});
    panel_->setKey(QString());
    panel_->setCurrentView(SplitView, true);
}

void TF_Cfkb::typeChanged(int view)
{
    panel_->setCurrentView(view, true);
}

void TF_Cfkb::btnSearchClick()
{
    panel_->search();
}

void TF_Cfkb::setQueryFilter(const QString& warehouseKey, const QString& handlerKey)
{
    // Both keys go through filterKey and are stored as the panel filters ck_sn and u_sn, which the
    // documents statement reads.
    panel_->setFilter(QStringLiteral("ck_sn"), filterKey(warehouseKey));
    panel_->setFilter(QStringLiteral("u_sn"), filterKey(handlerKey));
}

void TF_Cfkb::btn_GjcxClick()
{
    // The dialog comes from the registry; nothing happens when it cannot be obtained.
    auto* cx = WindowRegistry::instance().get<TF_Cfkb_Cx>(QStringLiteral("TF_Cfkb_Cx"));
    if (!cx)
        return;
    // The warehouse caption follows the kind of the current view.
    cx->setWarehouseLabel(queryKind() == SplitBundleKind::Split ? QStringLiteral("拆分仓库：")
                                                                : QStringLiteral("捆绑仓库："));
    execModal(cx);
    // Either button closes it; the choice applies to every later search.
    setQueryFilter(cx->warehouseKey(), cx->handlerKey());
    panel_->search();
}

void TF_Cfkb::btn_ChaKanClick()
{
    const TFGrid* g = panel_->mainGrid();
    // Nothing happens when there is no grid, no rows or no current row.
    if (!g || g->rowCount() == 0 || g->currentRow() < 0)
        return;
    const QString number = g->currentValue(QStringLiteral("gl_djh")).toString();
    guarded([&] {
        // A preview is shown only when a print is found for the number under the current view's
        // kind.
        if (std::optional<DocumentPrint> p = splitBundlePrint(F_DataModule->db(), queryKind(), number))
            p->report().preview(this);
    });
}

// ---------------------------------------------------------------------------

bool TF_Cfkb::handleKey(QKeyEvent* event)
{
    const int key = event->key();
    // Only F5, Esc and F2 are considered; every other key returns false and is handled normally.
    if (key != Qt::Key_F5 && key != Qt::Key_Escape && key != Qt::Key_F2)
        return false;
    if (SplitBundlePage* p = currentPage()) {
        // While a page's picker is shown, F5 confirms the pick and Esc leaves the picker; F2 is
        // not consumed.
        if (p->pickerShown()) {
            if (key == Qt::Key_F5)
                p->btnPickOKClick();
            else if (key == Qt::Key_Escape)
                p->btnPickExitClick();
            return key != Qt::Key_F2;
        }
        // On an entry page without the picker, F5 saves and Esc closes the window; F2 is passed
        // on.
        if (key == Qt::Key_F5) {
            p->btnSaveClick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    }
    // On the query tab, Esc closes the window and F5 or F2 runs the search.
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    panel_->search();
    return true;
}

// ===========================================================================

TF_Cfkb_Cx::TF_Cfkb_Cx(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Cfkb_Cx"));
    setWindowTitle(QStringLiteral("拆分/捆绑查询"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    lblCk_ = new QLabel(QStringLiteral("拆分仓库："), this);
    lblCk_->setObjectName(QStringLiteral("lblCk"));
    form->addWidget(lblCk_, 0, 0);
    comCk_ = new QComboBox(this);
    comCk_->setObjectName(QStringLiteral("comCk"));
    form->addWidget(comCk_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("经 办 人："), this), 1, 0);
    comUser_ = new QComboBox(this);
    comUser_->setObjectName(QStringLiteral("comUser"));
    form->addWidget(comUser_, 1, 1);
    root->addLayout(form);
    auto* ok = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    auto* exit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    addButtonRow(root, {ok, exit});
    // OK and the save key both accept, but btn_GjcxClick reads the keys whichever way the dialog
    // closes.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    setSaveKey([this] { accept(); });
}

void TF_Cfkb_Cx::setWarehouseLabel(const QString& text)
{
    lblCk_->setText(text);
}

void TF_Cfkb_Cx::formShow()
{
    guarded([this] {
        Database& db = F_DataModule->db();
        // Each show refills both combos and selects index 0, so the previous choices are not kept
        // between openings.
        fillCxComboBoxKeyed(db, comCk_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                            QStringLiteral("id"), QStringLiteral("所有仓库"));
        comCk_->setCurrentIndex(0);
        // Handlers are limited by HandlerWhere.
        fillCxComboBoxKeyedWhereFirst(db, comUser_, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                      QStringLiteral("u_sn"), QStringLiteral("id"), HandlerWhere, {},
                                      QStringLiteral("所有经办人"));
        comUser_->setCurrentIndex(0);
    });
}

QString TF_Cfkb_Cx::warehouseKey() const
{
    return currentComboBoxKey(comCk_);
}

QString TF_Cfkb_Cx::handlerKey() const
{
    return currentComboBoxKey(comUser_);
}

void registerSplitBundleWindows()
{
    WindowRegistry& r = WindowRegistry::instance();
    // Both windows are registered by name for registry lookups such as the one in btn_GjcxClick.
    r.add(QStringLiteral("TF_Cfkb"), [] { return new TF_Cfkb; });
    r.add(QStringLiteral("TF_Cfkb_Cx"), [] { return new TF_Cfkb_Cx; });
}


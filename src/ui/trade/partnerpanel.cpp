/*
 * Builds a partner picker panel from a spec and hands the chosen partner's code and name on
 * through partnerChosen. The two spec factories fill the supplier and customer configurations; the
 * constructor lays out the search row, the add, modify, confirm and exit buttons, and one or two
 * tab pages whose grids are bound to queries fetched from F_DataModule by name each time they are
 * needed. Typing or switching pages filters the grid shown, confirm reads that grid's current row,
 * and add and modify run the partner dialogs and then reopen the all-partners query and put its
 * cursor back on the partner. The add path may also set the global HandoffDocKind before the
 * dialog opens.
 */
#include "ui/trade/partnerpanel.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/tfdialog.h"
#include "ui/blocks/typingfilter.h"
#include "ui/masterdata/partner.h"
#include "ui/widgets/widgets.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

// A partner with no matching non-empty document number gets a null djh and is dropped by the outer
// filter. Supplier lines carry the flag 'cj' and customer lines 'xs', and both branches match the
// partner's code against the ledger's ghs_sn column.
QString recentPartnersStatement(PartnerKind kind)
{
    // The partners (not forbidden) with document lines of the kind in the goods ledger, the
    // latest document first. Each partner's latest number is one look-up in the ledger's
    // (kind, partner, number) index, instead of grouping the whole ledger.
    return kind == PartnerKind::Supplier
               ? QStringLiteral("select * from (select a.*,(select max(g.gl_djh) from jxc_goodslist g "
                                "where g.gl_flag='cj' and g.ghs_sn=a.ghs_sn and g.gl_djh<>'') as djh "
                                "from jxc_ghsxx a where a.ghs_forbid=0) where djh is not null order by djh desc")
               : QStringLiteral("select * from (select a.*,(select max(g.gl_djh) from jxc_goodslist g "
                                "where g.gl_flag='xs' and g.ghs_sn=a.kh_sn and g.gl_djh<>'') as djh "
                                "from jxc_khxx a where a.kh_forbid=0) where djh is not null order by djh desc");
}

PartnerPanelSpec PartnerPanelSpec::suppliers()
{
    // Fields set nowhere here keep their defaults: no search hint, addButton on, addDocKind empty
    // and chooseAdded off.
    PartnerPanelSpec s;
    s.kind = PartnerKind::Supplier;
    s.panelName = QStringLiteral("RzPanelGhs");
    s.searchLabel = QStringLiteral("查找供货商(F2)：");
    s.allCaption = QStringLiteral("全部供货商信息");
    s.allQuery = QStringLiteral("Q_Ghsxx");
    s.allStatement = QStringLiteral("select * from jxc_ghsxx where ghs_forbid=0 order by id");
    s.recentCaption = QStringLiteral("最近往来供货商");
    s.recentQuery = QStringLiteral("Q_GhsxxLs");
    s.recentStatement = recentPartnersStatement(PartnerKind::Supplier);
    s.columns = {GridColumn::text(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 160),
                 GridColumn::text(QStringLiteral("ghs_lxr"), QStringLiteral("联系人")),
                 GridColumn::text(QStringLiteral("ghs_tele"), QStringLiteral("联系电话")),
                 GridColumn::text(QStringLiteral("ghs_address"), QStringLiteral("联系地址"), 160),
                 GridColumn::text(QStringLiteral("gt_name"), QStringLiteral("供货商类型"))};
    // Only the supplier spec has a footer, a count under the name column.
    s.allFooter = {FooterCell::count(QStringLiteral("ghs_name"))};
    s.searchFields = {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn"),
                      QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")};
    s.addCaption = QStringLiteral("添加供货商(F8)");
    s.addNewCaption = QStringLiteral("新增加供货商(&Y)");
    s.copyCaption = QStringLiteral("从客户资料中复制(&Z)");
    return s;
}

PartnerPanelSpec PartnerPanelSpec::customers()
{
    // Differs from the supplier spec by its tables and fields, a search hint, a sixth column (the
    // region) and no footer.
    PartnerPanelSpec s;
    s.kind = PartnerKind::Customer;
    s.panelName = QStringLiteral("RzPanelKh");
    s.searchLabel = QStringLiteral("查找客户(F2)：");
    s.searchHint = QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询");
    s.allCaption = QStringLiteral("全部客户信息");
    s.allQuery = QStringLiteral("Q_Khxx");
    s.allStatement = QStringLiteral("select * from jxc_khxx where kh_forbid=0 order by id");
    s.recentCaption = QStringLiteral("最近往来客户");
    s.recentQuery = QStringLiteral("Q_KhxxLs");
    s.recentStatement = recentPartnersStatement(PartnerKind::Customer);
    s.columns = {GridColumn::text(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160),
                 GridColumn::text(QStringLiteral("kh_lxr"), QStringLiteral("联系人")),
                 GridColumn::text(QStringLiteral("kh_tele"), QStringLiteral("联系电话")),
                 GridColumn::text(QStringLiteral("kh_address"), QStringLiteral("联系地址"), 160),
                 GridColumn::text(QStringLiteral("kt_name"), QStringLiteral("客户类型")),
                 GridColumn::text(QStringLiteral("z_name"), QStringLiteral("所属地区"))};
    s.searchFields = {QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn"),
                      QStringLiteral("kh_tele"), QStringLiteral("kh_address")};
    s.addCaption = QStringLiteral("添加客户(F8)");
    s.addNewCaption = QStringLiteral("新增加客户(&Y)");
    s.copyCaption = QStringLiteral("从供货商资料中复制(&Z)");
    return s;
}

PartnerPanel::PartnerPanel(const PartnerPanelSpec& spec, QWidget* parent)
    : QFrame(parent)
    , spec_(spec)
{
    setObjectName(spec_.panelName);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(spec_.searchLabel, this));
    tkey_ = new QLineEdit(this);
    tkey_->setObjectName(QStringLiteral("tkey"));
    tkey_->setToolTip(spec_.searchHint);
    installTypingFilter(tkey_);
    top->addWidget(tkey_, 1);

    if (spec_.addButton) {
        // A push button like its neighbours (the skins draw a split tool button as bare
        // text), with its drop-down on a small arrow beside it.
        QPushButton* btnAdd = makeButton(spec_.addCaption, QStringLiteral("btnGhsAdd"), this);
        auto* btnAddMenu = new QToolButton(this);
        btnAddMenu->setObjectName(QStringLiteral("btnGhsAddMenu"));
        btnAddMenu->setArrowType(Qt::DownArrow);
        btnAddMenu->setPopupMode(QToolButton::InstantPopup);
        // The arrow gets the push button's height so the two sit level in the row.
        btnAddMenu->setFixedHeight(btnAdd->sizeHint().height());
        auto* menu = new QMenu(btnAddMenu);
        QAction* addNew = menu->addAction(spec_.addNewCaption);
        addNew->setObjectName(QStringLiteral("btnRAdd"));
        menu->addSeparator();
        QAction* copy = menu->addAction(spec_.copyCaption);
        copy->setObjectName(QStringLiteral("btnRCopy"));
        btnAddMenu->setMenu(menu);
        top->addWidget(btnAdd);
        top->addWidget(btnAddMenu);
        // The button and the "new" entry both run addPartner, and the returned code is dropped
        // here.
        connect(btnAdd, &QPushButton::clicked, this, [this] { addPartner(); });
        connect(addNew, &QAction::triggered, this, [this] { addPartner(); });
        connect(copy, &QAction::triggered, this, [this] { copyPartner(); });
    }
    auto* btnModi = makeButton(QStringLiteral("修改(F9)"), QStringLiteral("btnGhsModi"), this);
    auto* btnOK = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnGhsOK"), this);
    auto* btnExit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnGhsExit"), this);
    for (QPushButton* b : {btnModi, btnOK, btnExit})
        top->addWidget(b);
    root->addLayout(top);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("cxPageControl1"));
    pages_->setTabPosition(QTabWidget::South);
    allGrid_ = new TFGrid(pages_);
    allGrid_->setObjectName(QStringLiteral("cxGridGhs"));
    allGrid_->setColumns(spec_.columns);
    allGrid_->setFooter(spec_.allFooter);
    // allQuery() looks the query up by name, so this grid shows whatever the shared query holds,
    // including changes made through it elsewhere.
    allGrid_->setModel(&allQuery());
    allGrid_->setOpenOnShow(true);
    auto* page1 = new QWidget(pages_);
    page1->setObjectName(QStringLiteral("cxTabSheet1"));
    (new QVBoxLayout(page1))->addWidget(allGrid_);
    pages_->addTab(page1, spec_.allCaption);
    // The recent page is built only when a caption is set, and then it is always tab 1; shownGrid
    // depends on that index.
    if (!spec_.recentCaption.isEmpty()) {
        recentGrid_ = new TFGrid(pages_);
        recentGrid_->setObjectName(QStringLiteral("cxGridGhsLs"));
        recentGrid_->setColumns(spec_.columns);
        recentGrid_->setModel(&F_DataModule->query(spec_.recentQuery, spec_.recentStatement));
        recentGrid_->setOpenOnShow(true);
        auto* page2 = new QWidget(pages_);
        page2->setObjectName(QStringLiteral("cxTabSheet2"));
        (new QVBoxLayout(page2))->addWidget(recentGrid_);
        pages_->addTab(page2, spec_.recentCaption);
        connect(recentGrid_, &TFGrid::rowDoubleClicked, this, [this] { confirm(); });
    }
    root->addWidget(pages_, 1);

    connect(tkey_, &QLineEdit::textChanged, this, [this](const QString& t) { filter(t); });
    // Each grid keeps its own filter, so the current text is applied again to the grid of the page
    // just shown.
    connect(pages_, &QTabWidget::currentChanged, this, [this] { filter(tkey_->text()); });
    connect(allGrid_, &TFGrid::rowDoubleClicked, this, [this] { confirm(); });
    connect(btnModi, &QPushButton::clicked, this, [this] { modifyPartner(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { confirm(); });
    connect(btnExit, &QPushButton::clicked, this, &PartnerPanel::hidePanel);
    resize(640, 300);
    // The panel starts hidden and appears only through showPanel.
    hide();
}

SharedQuery& PartnerPanel::allQuery() const
{
    return F_DataModule->query(spec_.allQuery, spec_.allStatement);
}

TFGrid* PartnerPanel::shownGrid() const
{
    // Without a recent page there is no tab 1, so the all-partners grid is always returned.
    if (recentGrid_ && pages_->currentIndex() == 1)
        return recentGrid_;
    return allGrid_;
}

void PartnerPanel::open()
{
    // The panel is hidden until used: each page runs its statement when it is shown.
    allQuery().setQuerySql(spec_.allStatement);
    // recentGrid_ is non-null exactly when the recent page was built, so it is used as that flag
    // here and below.
    if (recentGrid_)
        F_DataModule->query(spec_.recentQuery, spec_.recentStatement).setQuerySql(spec_.recentStatement);
}

void PartnerPanel::closeQueries()
{
    allQuery().close();
    if (recentGrid_)
        F_DataModule->query(spec_.recentQuery, spec_.recentStatement).close();
}

void PartnerPanel::showPanel()
{
    show();
    raise();
}

void PartnerPanel::hidePanel()
{
    hide();
}

void PartnerPanel::filter(const QString& text)
{
    TFGrid* grid = shownGrid();
    // Surrounding spaces are dropped first, so "  红 " filters on "红".
    grid->setFilter(partnerSearchFilter(spec_.searchFields, text.trimmed()));
}

bool PartnerPanel::confirm()
{
    TFGrid* grid = shownGrid();
    const PartnerColumns& c = partnerColumns(spec_.kind);
    const int row = grid->currentRow();
    // On an empty page or with no current row, nothing is emitted and the panel stays open.
    if (grid->rowCount() == 0 || row < 0)
        return false;
    const QString code = grid->value(row, c.code).toString();
    const QString name = grid->value(row, c.name).toString();
    // The signal goes out before the panel hides, so receivers see it while it is still visible.
    Q_EMIT partnerChosen(code, name);
    hidePanel();
    return true;
}

void PartnerPanel::reopenAll()
{
    // A failing reopen is left to runGuarded, and the filter is applied afterwards in either case.
    runGuarded([this] { allQuery().openQuery(spec_.allStatement); }, this);
    // This filters the grid of the page shown, which may be the recent page even though only the
    // all-partners query was reopened.
    filter(tkey_->text());
}

QString PartnerPanel::addPartner()
{
    // An empty addDocKind leaves whatever HandoffDocKind already held.
    if (!spec_.addDocKind.isEmpty())
        HandoffDocKind = spec_.addDocKind;
    const QString code = showPartnerAdd(spec_.kind);
    // The query is reopened even when the dialog returns no code, so a cancelled add still
    // refreshes the list.
    reopenAll();
    if (code.isEmpty())
        return code;
    const PartnerColumns& c = partnerColumns(spec_.kind);
    const int row = allQuery().locate(c.code, code);
    // The cursor moves on the all-partners grid even when the recent page is the one shown.
    allGrid_->setCurrentRow(row);
    if (spec_.chooseAdded) {
        // The partner just added, whichever page shows and wherever the filter left the cursor.
        QString name;
        runGuarded([&] {
            // The statement is built from the kind's table and column names, with the code bound
            // to the single "?" parameter.
            name = F_DataModule->db().queryScalar(QStringLiteral("select ") + c.name + QStringLiteral(" from ") + c.table +
                                                      QStringLiteral(" where ") + c.code + QStringLiteral("=?"),
                                                  {code});
        }, this);
        Q_EMIT partnerChosen(code, name);
        hidePanel();
    }
    return code;
}

QString PartnerPanel::modifyPartner()
{
    // Modify always works on the all-partners grid, whichever page is shown.
    if (allGrid_->rowCount() == 0)
        return {};
    const QString code = allGrid_->currentValue(partnerColumns(spec_.kind).code).toString();
    const QString saved = showPartnerModify(spec_.kind, code);
    reopenAll();
    // After the reopen the row is found again by code, so the cursor stays on the partner just
    // edited.
    allGrid_->setCurrentRow(allQuery().locate(partnerColumns(spec_.kind).code, code));
    return saved;
}

QString PartnerPanel::copyPartner()
{
    // Unlike add and modify, the query is not reopened after a copy.
    return showPartnerCopy(spec_.kind);
}

/*
 * Member management: a TF_MasterList over Q_Hyxx with a purchase-history grid beneath it, bound to
 * the shared Q_Posxsd query. Whenever the member query opens or the current row moves, setPosxsd
 * reloads the history for that member between the two dates. Top-up, gift exchange and printer
 * settings pass their data to other registered windows through the globals HandoffGoods,
 * HandoffMode2 and HandoffCaller. HandoffMode2 and HandoffCaller are set just before the window is
 * shown and cleared afterwards; HandoffGoods is cleared on both sides of the top-up. The document
 * preview is a process-wide callback installed by setTillDocumentPreview, and updateAvailability
 * enables the buttons that depend on it or on registered windows at each showing.
 */
#include "ui/pos/hygl.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/pos/member_topup.h"
#include "logic/pos/members.h"
#include "ui/blocks/datepresetmenu.h"
#include "ui/pos/hygl_add.h"
#include "ui/pos/hyxf.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QBoxLayout>
#include <QDateEdit>
#include <QHideEvent>
#include <QItemSelectionModel>
#include <QToolButton>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {

TillDocumentPreview& tillPreview()
{
    // The callback lives in a function-local static. It stays empty, and tests false, until
    // setTillDocumentPreview installs one.
    static TillDocumentPreview preview;
    return preview;
}

bool registered(const char* className)
{
    // Used both to enable buttons and to guard the calls that show those windows.
    return WindowRegistry::instance().has(QLatin1String(className));
}

SharedQuery& historyQuery()
{
    // One named query in F_DataModule. This window closes it before each reload and when it is
    // hidden.
    return F_DataModule->query(QStringLiteral("Q_Posxsd"));
}

} // namespace

void setTillDocumentPreview(TillDocumentPreview preview)
{
    // Replaces any callback installed earlier; the buttons pick up the change at the next showing.
    tillPreview() = std::move(preview);
}

TF_Hygl::TF_Hygl(QWidget* parent)
    : TF_MasterList(parent)
{
    MasterListSpec s;
    s.className = QStringLiteral("TF_Hygl");
    s.caption = QStringLiteral("会员管理");
    s.queryName = QStringLiteral("Q_Hyxx");
    // The activation runs the search (with the text the box keeps).
    s.openOnShow = false;
    s.columns = {GridColumn::text(QStringLiteral("hy_bh"), QStringLiteral("会员编号"), 110),
                 GridColumn::text(QStringLiteral("hy_name"), QStringLiteral("会员姓名"), 90),
                 GridColumn::text(QStringLiteral("hl_name"), QStringLiteral("会员级别"), 80),
                 GridColumn::number(QStringLiteral("hy_jf"), QStringLiteral("会员积分"), {}, 70),
                 GridColumn::amount(QStringLiteral("hy_zhje"), QStringLiteral("帐户余额"), 90),
                 GridColumn::amount(QStringLiteral("hy_zje"), QStringLiteral("总消费额"), 90),
                 GridColumn::number(QStringLiteral("hy_cs"), QStringLiteral("消费次数"), {}, 70),
                 GridColumn::text(QStringLiteral("status"), QStringLiteral("会员状态"), 70),
                 GridColumn::text(QStringLiteral("jfsj"), QStringLiteral("按积分升级"), 80),
                 GridColumn::text(QStringLiteral("qx"), QStringLiteral("使用期限"), 70),
                 GridColumn::text(QStringLiteral("hy_tele"), QStringLiteral("联系电话"), 100),
                 GridColumn::text(QStringLiteral("hy_sr"), QStringLiteral("会员生日"), 90),
                 GridColumn::text(QStringLiteral("hy_jrrq"), QStringLiteral("加入日期"), 90),
                 GridColumn::text(QStringLiteral("hy_dqrq"), QStringLiteral("到期日期"), 90),
                 GridColumn::text(QStringLiteral("hy_note"), QStringLiteral("备注"), 120)};
    // The footer shows a caption under hy_bh, the row count under hy_name and the total of hy_zje.
    s.footer = {FooterCell::caption(QStringLiteral("hy_bh"), QStringLiteral("记录数：")),
                FooterCell::count(QStringLiteral("hy_name")), FooterCell::sum(QStringLiteral("hy_zje"))};
    // topUp takes every selected row, so several members can be topped up at once.
    s.multiSelect = true;

    s.quick.label = QStringLiteral("请输入会员相关信息进行查找：");
    s.quick.boxName = QStringLiteral("tchkKey");
    s.quick.buttonName = QStringLiteral("btnSearch2");
    s.quick.where = SearchWhere::Database;
    s.quick.statement = [](const QString& typed) { return memberListStatement(typed); };

    s.buttons = {ListButton::of(ListCommand::Print, QStringLiteral("打印"), QStringLiteral("btn_Prin")),
                 ListButton::of(ListCommand::Delete, QStringLiteral("删除会员"), QStringLiteral("btn_Dele")),
                 ListButton::custom(QStringLiteral("导入导出"), QStringLiteral("btn_InOut"), {}),
                 ListButton::of(ListCommand::Add, QStringLiteral("增加会员"), QStringLiteral("btn_Add")),
                 ListButton::of(ListCommand::Modify, QStringLiteral("修改会员"), QStringLiteral("btn_Modi")),
                 ListButton::custom(QStringLiteral("会员续费"), QStringLiteral("btn_Hyxf"), [this] { topUp(); }),
                 ListButton::custom(QStringLiteral("积分设置"), QStringLiteral("btn_Jfsz"),
                                    [] { WindowRegistry::instance().show(QStringLiteral("TF_Jfsz")); }),
                 ListButton::custom(QStringLiteral("会员级别"), QStringLiteral("btn_Jb"),
                                    [] { WindowRegistry::instance().show(QStringLiteral("TF_Hyfl")); }),
                 ListButton::custom(QStringLiteral("兑换赠品"), QStringLiteral("btn_Dhzp"), [this] { exchangeGifts(); }),
                 ListButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_Chakan"),
                                    [this] { previewTillDocument(); }),
                 ListButton::of(ListCommand::Exit, QStringLiteral("退出"), QStringLiteral("btn_Exit"))};
    s.menu = {MenuEntry::of(ListCommand::Add, QStringLiteral("增加会员(&U)"), QStringLiteral("btnRAdd")),
              MenuEntry::of(ListCommand::Modify, QStringLiteral("修改会员(&V)"), QStringLiteral("btnRModi")),
              MenuEntry::of(ListCommand::Delete, QStringLiteral("删除会员(&W)"), QStringLiteral("btnRDel")),
              MenuEntry::of(ListCommand::Print, QStringLiteral("打印(&X)"), QStringLiteral("btnRPrin")),
              MenuEntry::of(ListCommand::Import, QStringLiteral("导入(&Y)"), QStringLiteral("btnRImport")),
              MenuEntry::of(ListCommand::Export, QStringLiteral("导出(&Z)"), QStringLiteral("btnRExport"))};

    // A member with a till sale (a held one included) stays; gift exchanges and top-ups do not keep it.
    s.remove.order = {DeleteStep::Check, DeleteStep::Confirm};
    s.remove.keyField = QStringLiteral("hy_sn");
    // Asked before the confirmation. run repeats the test through deleteMember and gives the same
    // message when it refuses.
    s.remove.check = [](Database& db, const QString& sn) {
        return memberHasTillSales(db, sn) ? QStringLiteral("该会员已发生过业务，不能删除！") : QString();
    };
    s.remove.confirmText = QStringLiteral("您确定要删除该会员信息吗！");
    s.remove.run = [](Database& db, const QString& sn) {
        return deleteMember(db, sn) ? QString() : QStringLiteral("该会员已发生过业务，不能删除！");
    };

    s.print = {QStringLiteral("hyxx"), QStringLiteral("会员信息"), QStringLiteral("打印日期："),
               {GridColumn::text(QStringLiteral("hy_bh"), QStringLiteral("会员编号")),
                GridColumn::text(QStringLiteral("hy_name"), QStringLiteral("会员名称")),
                GridColumn::text(QStringLiteral("hl_name"), QStringLiteral("会员级别")),
                GridColumn::amount(QStringLiteral("hy_zhje"), QStringLiteral("卡内余额")),
                GridColumn::number(QStringLiteral("hy_jf"), QStringLiteral("会员积分")),
                GridColumn::amount(QStringLiteral("hy_zje"), QStringLiteral("总消费额")),
                GridColumn::number(QStringLiteral("hy_cs"), QStringLiteral("消费次数")),
                GridColumn::text(QStringLiteral("status"), QStringLiteral("卡状态")),
                GridColumn::text(QStringLiteral("qx"), QStringLiteral("使用期限")),
                GridColumn::text(QStringLiteral("hy_jrrq"), QStringLiteral("加入日期")),
                GridColumn::text(QStringLiteral("hy_dqrq"), QStringLiteral("到期日期")),
                GridColumn::text(QStringLiteral("hy_tele"), QStringLiteral("联系电话")),
                GridColumn::text(QStringLiteral("hy_note"), QStringLiteral("备注"))}};
    s.size = QSize(1000, 640);
    build(s);

    // "导入导出": a drop-down of the export and the import.
    auto* inOut = new QMenu(this);
    inOut->setObjectName(QStringLiteral("PopupMenu_InOut"));
    QAction* exportAction = inOut->addAction(QStringLiteral("导出(&Y)"));
    exportAction->setObjectName(QStringLiteral("btnExport"));
    connect(exportAction, &QAction::triggered, this, [this] { run(ListCommand::Export); });
    actImportMenu_ = inOut->addAction(QStringLiteral("导入(&Z)"));
    actImportMenu_->setObjectName(QStringLiteral("btnImport"));
    connect(actImportMenu_, &QAction::triggered, this, [this] { run(ListCommand::Import); });
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btn_InOut")))
        b->setMenu(inOut);
    // May be null if the popup menu has no btnRImport action, hence the test in
    // updateAvailability.
    actImport_ = popupMenu()->findChild<QAction*>(QStringLiteral("btnRImport"));

    buildHistory();
    connect(&query(), &SharedQuery::opened, this, [this] {
        // The grid stands on its first member, selected as if clicked, so that a top-up
        // right after opening takes it.
        if (!grid()->view()->selectionModel()->currentIndex().isValid() && grid()->rowCount() > 0)
            grid()->setCurrentRow(grid()->currentRow());
        // Runs after every opening, so the history follows the member that is current after a
        // search or a reload.
        setPosxsd();
    });
    // Moving between members reloads the history at once; there is no need to press "查询(F3)".
    connect(grid(), &TFGrid::currentRowChanged, this, [this] { setPosxsd(); });
}

void TF_Hygl::buildHistory()
{
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("会员消费明细："), this));
    hyname_ = new QLabel(this);
    hyname_->setObjectName(QStringLiteral("hyname"));
    head->addWidget(hyname_);
    head->addStretch();
    head->addWidget(new QLabel(QStringLiteral("查询时间："), this));
    // Both date boxes share this setup: ISO date format with a calendar popup.
    auto dateBox = [this](const QString& name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(name);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    tdate1_ = dateBox(QStringLiteral("tdate1"));
    tdate2_ = dateBox(QStringLiteral("tdate2"));
    head->addWidget(tdate1_);
    head->addWidget(new QLabel(QStringLiteral("至"), this));
    head->addWidget(tdate2_);
    // Picking a preset sets both dates and reloads the history.
    QMenu* presets = makeDatePresetMenu(this, [this](DatePreset p) { applyPreset(p); });
    head->addWidget(makeDatePresetButton(this, presets));
    auto* btnSearch3 = makeButton(QStringLiteral("查询(F3)"), QStringLiteral("btnSearch3"), this);
    connect(btnSearch3, &QPushButton::clicked, this, [this] { setPosxsd(); });
    head->addWidget(btnSearch3);
    belowGrid()->addLayout(head);

    historyGrid_ = new TFGrid(this);
    historyGrid_->setObjectName(QStringLiteral("cxGridPosxsd"));
    historyGrid_->setColumns({GridColumn::text(QStringLiteral("gl_djh"), QStringLiteral("销售单号"), 130),
                              GridColumn::text(QStringLiteral("xsrq"), QStringLiteral("销售日期"), 140),
                              GridColumn::amount(QStringLiteral("je"), QStringLiteral("消费金额"), 90),
                              GridColumn::amount(QStringLiteral("xj"), QStringLiteral("现金金额"), 90),
                              GridColumn::amount(QStringLiteral("czk"), QStringLiteral("储值卡"), 90),
                              GridColumn::amount(QStringLiteral("yhk"), QStringLiteral("银行卡"), 90),
                              GridColumn::amount(QStringLiteral("djq"), QStringLiteral("代金券"), 90),
                              GridColumn::number(QStringLiteral("bcjf"), QStringLiteral("本次积分"), {}, 70),
                              GridColumn::number(QStringLiteral("jfye"), QStringLiteral("积分余额"), {}, 70),
                              GridColumn::text(QStringLiteral("a_name"), QStringLiteral("操作员"), 80),
                              GridColumn::text(QStringLiteral("dnote"), QStringLiteral("备注"), 120)});
    historyGrid_->setFooter({FooterCell::captionCount(QStringLiteral("gl_djh"), QStringLiteral("记录数：")),
                             FooterCell::sum(QStringLiteral("je")), FooterCell::sum(QStringLiteral("xj")),
                             FooterCell::sum(QStringLiteral("czk")), FooterCell::sum(QStringLiteral("yhk")),
                             FooterCell::sum(QStringLiteral("djq")), FooterCell::sum(QStringLiteral("bcjf"), {})});
    // The grid shows the shared query directly; setPosxsd only closes and reopens it.
    historyGrid_->setModel(&historyQuery());
    belowGrid()->addWidget(historyGrid_, 1);

    historyMenu_ = new QMenu(this);
    historyMenu_->setObjectName(QStringLiteral("PopupMenu_Posxsd"));
    actPreview_ = historyMenu_->addAction(QStringLiteral("查看单据(&Z)"));
    actPreview_->setObjectName(QStringLiteral("btnRChakan"));
    connect(actPreview_, &QAction::triggered, this, [this] { previewTillDocument(); });
    actPrinSet_ = historyMenu_->addAction(QStringLiteral("POS打印设置(&O)"));
    actPrinSet_->setObjectName(QStringLiteral("btnRPrinSet"));
    connect(actPrinSet_, &QAction::triggered, this, [this] { tillPrinterSettings(); });
    // The context menu pops up at the position the grid reports.
    connect(historyGrid_, &TFGrid::contextMenuRequested, this, [this](const QPoint& pos) { historyMenu_->popup(pos); });
    connect(historyGrid_, &TFGrid::rowDoubleClicked, this, [this] { previewTillDocument(); });
}

void TF_Hygl::updateAvailability()
{
    // The preview button, the menu's preview entry and the double click all depend on an installed
    // callback. The other entries depend on their windows being registered.
    const bool preview = bool(tillPreview());
    for (const auto& [name, on] : {std::pair{QStringLiteral("btn_Dhzp"), registered("TF_Dhzp")},
                                   std::pair{QStringLiteral("btn_Chakan"), preview}}) {
        if (auto* b = findChild<QPushButton*>(name))
            b->setEnabled(on);
    }
    actPreview_->setEnabled(preview);
    actPrinSet_->setEnabled(registered("TF_PosPrinSet"));
    const bool import = registered("TF_Hygl_Import");
    actImportMenu_->setEnabled(import);
    if (actImport_)
        actImport_->setEnabled(import);
}

void TF_Hygl::shown()
{
    // A card left in HandoffMode2 is dropped, so nothing stale reaches the gift exchange.
    HandoffMode2.clear();
    hyname_->clear();
    // Both dates start at today, so the first history shows today's sales only.
    tdate1_->setDate(Clock::today());
    tdate2_->setDate(Clock::today());
    updateAvailability();
    // Searches with whatever text the box still holds; the query's opened signal then loads the
    // history.
    runQuickSearch();
}

void TF_Hygl::hideEvent(QHideEvent* event)
{
    TF_MasterList::hideEvent(event);
    // Only hides made by the program close the history query; a spontaneous hide keeps it open.
    // F_DataModule is tested before the query is reached.
    if (!event->spontaneous() && F_DataModule)
        historyQuery().close();
}

void TF_Hygl::keyPressEvent(QKeyEvent* event)
{
    // F3 does the same as the "查询(F3)" button.
    if (event->key() == Qt::Key_F3) {
        setPosxsd();
        return;
    }
    TF_MasterList::keyPressEvent(event);
}

void TF_Hygl::setPosxsd()
{
    // Closing and clearing first means that with no members, or no current row, the history and
    // the name stay empty.
    historyQuery().close();
    hyname_->clear();
    if (grid()->rowCount() == 0 || grid()->currentRow() < 0)
        return;
    const int row = grid()->currentRow();
    hyname_->setText(grid()->value(row, QStringLiteral("hy_name")).toString());
    // Gives a statement and its parameters for the member's hy_sn between the two dates; the pair
    // is passed on to openQuery.
    const auto st =
        memberHistoryStatement(grid()->value(row, QStringLiteral("hy_sn")).toString(), tdate1_->date(), tdate2_->date());
    guarded([&] { historyQuery().openQuery(st.first, st.second); });
}

void TF_Hygl::applyPreset(DatePreset preset)
{
    setDatePresetRange(tdate1_, tdate2_, preset);
    setPosxsd();
}

void TF_Hygl::addRow()
{
    auto* dlg = WindowRegistry::instance().get<TF_Hygl_Add>(QStringLiteral("TF_Hygl_Add"));
    // After a save the list is assumed to show the new member: the row whose hy_sn matches savedSn
    // becomes current.
    if (dlg && execModal(dlg) == QDialog::Accepted)
        grid()->setCurrentRow(query().locate(QStringLiteral("hy_sn"), dlg->savedSn()));
}

void TF_Hygl::modifyRow(int row)
{
    auto* dlg = WindowRegistry::instance().get<TF_Hygl_Modi>(QStringLiteral("TF_Hygl_Modi"));
    if (!dlg)
        return;
    // The sn is read before the dialog runs, so the same member can be found again once it is
    // accepted.
    const QString sn = grid()->value(row, QStringLiteral("hy_sn")).toString();
    dlg->setSn(sn);
    if (execModal(dlg) == QDialog::Accepted)
        grid()->setCurrentRow(query().locate(QStringLiteral("hy_sn"), sn));
}

void TF_Hygl::importRows()
{
    // The list is reopened only when show returns a non-negative result, so that imported members
    // appear.
    if (WindowRegistry::instance().show(QStringLiteral("TF_Hygl_Import")) >= 0)
        guarded([this] { query().reopen(); });
}

void TF_Hygl::topUp()
{
    if (grid()->rowCount() == 0)
        return;
    // Cleared before and after, so no value set elsewhere is around while the top-up runs.
    HandoffGoods.clear();
    // Rows exist but none is selected: the user is asked to choose.
    if (!grid()->view()->selectionModel()->hasSelection()) {
        showInfo(QStringLiteral("请选择会员！"), this);
        return;
    }
    QStringList sns;
    QStringList cards;
    QStringList names;
    QStringList balances;
    // The four lists run in parallel by index. With rows 2 and 5 selected, sns[0] and cards[0]
    // come from row 2 and sns[1] and cards[1] from row 5.
    for (int row : grid()->selectedRows()) {
        sns << grid()->value(row, QStringLiteral("hy_sn")).toString();
        cards << grid()->value(row, QStringLiteral("hy_bh")).toString();
        names << grid()->value(row, QStringLiteral("hy_name")).toString();
        balances << Money::fromVariant(grid()->value(row, QStringLiteral("hy_zhje"))).toString();
    }
    auto* dlg = WindowRegistry::instance().get<TF_Hyxf>(QStringLiteral("TF_Hyxf"));
    if (!dlg)
        return;
    dlg->setMembers(cards, names, balances);
    // Only an accepted dialog with an amount above zero writes; that one amount goes to every
    // selected member.
    if (execModal(dlg) == QDialog::Accepted && dlg->amount() > Money()) {
        guarded([&] {
            topUpMembers(F_DataModule->db(), sns, dlg->amount());
            query().reopen();
            // After the reload the first selected member becomes current.
            grid()->setCurrentRow(query().locate(QStringLiteral("hy_sn"), sns.first()));
        });
    }
    HandoffGoods.clear();
}

void TF_Hygl::exchangeGifts()
{
    if (grid()->rowCount() == 0 || !registered("TF_Dhzp"))
        return;
    // The current member's card number goes to TF_Dhzp through HandoffMode2 and is cleared once
    // show returns.
    HandoffMode2 = grid()->currentValue(QStringLiteral("hy_bh")).toString();
    WindowRegistry::instance().show(QStringLiteral("TF_Dhzp"));
    HandoffMode2.clear();
}

void TF_Hygl::previewTillDocument()
{
    // Nothing happens with an empty history or no installed callback; otherwise the callback gets
    // the sale number of the current history row.
    if (historyGrid_->rowCount() == 0 || !tillPreview())
        return;
    tillPreview()(historyGrid_->currentValue(QStringLiteral("gl_djh")).toString(), this);
}

void TF_Hygl::tillPrinterSettings()
{
    if (!registered("TF_PosPrinSet"))
        return;
    // HandoffCaller tells TF_PosPrinSet which window opened it and is cleared once show returns.
    HandoffCaller = QStringLiteral("hygl");
    WindowRegistry::instance().show(QStringLiteral("TF_PosPrinSet"));
    HandoffCaller.clear();
}

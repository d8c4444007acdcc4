/*
 * Defines the held-sales dialog. The header grid sits on Q_PosJg and the line grid on Q_PosJg2.
 * btnSearch2Click reopens the headers for the date range and key, and setDjList reopens the lines
 * for the focused header whenever the current row changes. btnSaveClick gives the focused held
 * sale back to the till window; deleting and printing work on the same focus.
 */
#include "ui/pos/posxs_jg.h"

#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "logic/pos/till_side.h"
#include "ui/blocks/datepresetmenu.h"
#include "ui/blocks/typingfilter.h"
#include "ui/pos/posgrids.h"
#include "ui/pos/posxs.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/report.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

TF_Posxs_Jg::TF_Posxs_Jg(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Posxs_Jg"));
    closeOnHide({QStringLiteral("Q_PosJg"), QStringLiteral("Q_PosJg2")});
    setWindowTitle(QStringLiteral("解挂"));

    auto dateBox = [this](const char* name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    tdate1_ = dateBox("tdate1");
    tdate2_ = dateBox("tdate2");
    // Choosing a date preset fills both dates and searches at once.
    presets_ = makeDatePresetMenu(this, [this](DatePreset p) {
        setDatePresetRange(tdate1_, tdate2_, p);
        btnSearch2Click();
    });
    btnMenu_ = makeDatePresetButton(this, presets_);
    tkey_ = new QLineEdit(this);
    tkey_->setObjectName(QStringLiteral("tkey"));
    // The key box gets the shared typing filter. Enter and F2 also search.
    installTypingFilter(tkey_);
    auto* search = makeButton(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch2"), this);
    connect(search, &QPushButton::clicked, this, [this] { btnSearch2Click(); });
    connect(tkey_, &QLineEdit::returnPressed, this, [this] { btnSearch2Click(); });

    auto* filter = new QHBoxLayout;
    filter->addWidget(tdate1_);
    filter->addWidget(new QLabel(QStringLiteral("至"), this));
    filter->addWidget(tdate2_);
    filter->addWidget(btnMenu_);
    filter->addSpacing(12);
    filter->addWidget(new QLabel(QStringLiteral("按会员编号或姓名查询："), this));
    filter->addWidget(tkey_, 1);
    filter->addWidget(search);

    auto* save = makeButton(QStringLiteral("解挂F5"), QStringLiteral("btnSave"), this);
    auto* printButton = makeButton(QStringLiteral("打印"), QStringLiteral("btnPrint"), this);
    auto* printMenu = new QMenu(printButton);
    QAction* hz = printMenu->addAction(QStringLiteral("汇总表(&Y)"));
    hz->setObjectName(QStringLiteral("btnPrinHz"));
    QAction* mx = printMenu->addAction(QStringLiteral("明细表(&Z)"));
    mx->setObjectName(QStringLiteral("btnPrinMx"));
    printButton->setMenu(printMenu);
    auto* del = makeButton(QStringLiteral("删除F3"), QStringLiteral("btnDel"), this);
    auto* exit = makeButton(QStringLiteral("退出Esc"), QStringLiteral("btnExit"), this);
    connect(save, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(hz, &QAction::triggered, this, [this] { btnPrinHzClick(); });
    connect(mx, &QAction::triggered, this, [this] { btnPrinMxClick(); });
    connect(del, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // F5 restores the sale, like the 解挂F5 button.
    setSaveKey([this] { btnSaveClick(); });
    auto* toolbar = new QHBoxLayout;
    for (QPushButton* b : {save, printButton, del, exit})
        toolbar->addWidget(b);
    toolbar->addStretch();

    headerGrid_ = new TFGrid(this);
    headerGrid_->setObjectName(QStringLiteral("cxGrid1"));
    headerGrid_->setColumns(tillSaleHeaderColumns(QStringLiteral("单据编号"), QStringLiteral("挂单日期"),
                                                  QStringLiteral("hybh"), QStringLiteral("hyname")));
    headerGrid_->setFooter(tillSaleHeaderFooter());
    headerGrid_->setModel(&headers());
    // Every change of focused header reloads the lines below.
    connect(headerGrid_, &TFGrid::currentRowChanged, this, [this](int) { setDjList(); });

    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("lDjxx"));
    lineGrid_ = new TFGrid(this);
    lineGrid_->setObjectName(QStringLiteral("cxGrid2"));
    lineGrid_->setColumns(tillSaleLineColumns());
    lineGrid_->setFooter({FooterCell::captionCount(QStringLiteral("g_sn"), QStringLiteral("记录数："))});
    lineGrid_->setModel(&lines());

    auto* root = new QVBoxLayout(this);
    root->addLayout(toolbar);
    root->addLayout(filter);
    root->addWidget(headerGrid_, 3);
    root->addWidget(caption_);
    root->addWidget(lineGrid_, 2);
    resize(820, 560);
}

SharedQuery& TF_Posxs_Jg::headers() const
{
    // Until the first search runs, the header query holds every held sale (pos_note 'gd').
    return F_DataModule->query(QStringLiteral("Q_PosJg"),
                               QStringLiteral("select * from jxc_posxsd where pos_note='gd' order by id"));
}

SharedQuery& TF_Posxs_Jg::lines() const
{
    // "where 1=0" opens the lines table with its columns but no rows, so the line grid has a model
    // before any sale is focused.
    return F_DataModule->query(QStringLiteral("Q_PosJg2"), QStringLiteral("select * from jxc_posxssp where 1=0"));
}

void TF_Posxs_Jg::formShow()
{
    tdate1_->setDate(Clock::today());
    tdate2_->setDate(Clock::today());
    btnSearch2Click();
    tkey_->setFocus();
}

QString TF_Posxs_Jg::currentNumber() const
{
    return headerGrid_->currentValue(QStringLiteral("gl_djh")).toString();
}

void TF_Posxs_Jg::btnSearch2Click()
{
    // Both dates are passed as they stand. The statement builder decides how the range and the key
    // are applied.
    const auto [sql, params] = heldTillSalesStatement(tdate1_->date(), tdate2_->date(), tkey_->text());
    guarded([&] { headers().openQuery(sql, params); });
    // After a reload that leaves no focus, the first shown row is focused so the lines have a sale
    // to follow.
    if (headerGrid_->rowCount() > 0 && headerGrid_->currentRow() < 0)
        headerGrid_->setCurrentRow(headerGrid_->shownRows().value(0));
    // Called explicitly so the lines are refreshed even when the current row did not change during
    // the reload.
    setDjList();
}

void TF_Posxs_Jg::setDjList()
{
    // A closed query or an empty grid yields an empty number. The caption is then cleared and the
    // lines query is closed rather than left showing an old sale.
    const QString number = headers().isActive() && headerGrid_->rowCount() > 0 ? currentNumber() : QString();
    if (number.isEmpty()) {
        caption_->clear();
        lines().close();
        return;
    }
    caption_->setText(QStringLiteral("单据 ") + number + QStringLiteral(" 的详细信息"));
    const auto [sql, params] = heldTillLinesStatement(number);
    guarded([&] { lines().openQuery(sql, params); });
}

void TF_Posxs_Jg::btnSaveClick()
{
    TF_Posxs* till = tillWindow();
    const QString number = headerGrid_->rowCount() > 0 ? currentNumber() : QString();
    // Without the till window or a focused sale there is nothing to restore into, so the click
    // does nothing.
    if (!till || number.isEmpty())
        return;
    Database& db = F_DataModule->db();
    RestoredSale restored;
    // If restoring fails, the dialog stays open with its list as it was.
    if (!guarded([&] { restored = restoreHeldTillSale(db, number); }))
        return;
    // A number that no longer finds a held sale only refreshes the list, and the till is left
    // alone.
    if (!restored.found) {
        btnSearch2Click();
        return;
    }
    // The till is loaded with the restored sale's number.
    till->setInitValue(number);
    // The member is looked up only when the held sale had one. If the lookup fails, setMember
    // receives an empty optional and the sale goes on without a member.
    if (!restored.memberSn.isEmpty()) {
        std::optional<TillMember> member;
        guarded([&] { member = tillMemberBySn(db, restored.memberSn); });
        till->setMember(member);
    }
    showInfo(QStringLiteral("解挂成功！"), this);
    accept();
}

void TF_Posxs_Jg::btnDelClick()
{
    if (headerGrid_->rowCount() == 0)
        return;
    // The number is read before the confirmation, so it is the sale that was focused when Delete
    // was pressed.
    const QString number = currentNumber();
    if (!askBeforeReplacing(QStringLiteral("您确定要删除单据信息吗！"), this))
        return;
    // The list is refreshed only after a successful delete. A failed delete leaves it as it was.
    if (!guarded([&] { deleteHeldTillSale(F_DataModule->db(), number); }))
        return;
    btnSearch2Click();
}

void TF_Posxs_Jg::print(bool detail)
{
    // The detail report prints the shown lines of the focused sale only, while the summary prints
    // the shown header rows.
    const QString name = detail ? QStringLiteral("posjgmxb") : QStringLiteral("posjghzb");
    TFReport rep(F_DataModule->path(QStringLiteral("report")), name, TFReport::tabular());
    rep.setVariable(QStringLiteral("title"), detail ? QStringLiteral("挂单明细表") : QStringLiteral("挂单汇总表"));
    // date1 and date2 are passed wrapped in single quotes. The plain "date" variable joins both
    // dates with " 至 " for the page heading.
    rep.setVariable(QStringLiteral("date1"), QStringLiteral("'") + tdate1_->date().toString(QStringLiteral("yyyy-MM-dd")) +
                                                 QStringLiteral("'"));
    rep.setVariable(QStringLiteral("date2"), QStringLiteral("'") + tdate2_->date().toString(QStringLiteral("yyyy-MM-dd")) +
                                                 QStringLiteral("'"));
    rep.setVariable(QStringLiteral("dateLabel"), QStringLiteral("挂单日期："));
    rep.setVariable(QStringLiteral("date"), tdate1_->date().toString(QStringLiteral("yyyy-MM-dd")) +
                                                QStringLiteral(" 至 ") +
                                                tdate2_->date().toString(QStringLiteral("yyyy-MM-dd")));
    rep.setTable(detail ? lineGrid_->shownTable() : headerGrid_->shownTable());
    rep.preview(this);
}

void TF_Posxs_Jg::btnPrinHzClick()
{
    print(false);
}

void TF_Posxs_Jg::btnPrinMxClick()
{
    print(true);
}

void TF_Posxs_Jg::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    // F2 searches and F3 deletes from anywhere in the dialog. Other keys, Esc included, go to
    // TFDialog.
    case Qt::Key_F2: btnSearch2Click(); return;
    case Qt::Key_F3: btnDelClick(); return;
    default: break;
    }
    TFDialog::keyPressEvent(e);
}

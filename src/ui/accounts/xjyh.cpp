/*
 * Runs the cash and bank window and its entry dialogs. The window's upper grid shows the accounts
 * query and its lower grid the journal query. Choosing an account, changing the period or pressing
 * F2 runs the journal query again for the current account, the period and the chosen handler.
 * While rows are being refilled, loading_ stops row changes from starting that query. The pay-out,
 * pay-in and transfer dialogs pass what was entered to payOut, payIn or transferCash through
 * saveEntry; when a dialog closes, the window reads the accounts again on the same account, then
 * its journal.
 */
#include "ui/accounts/xjyh.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/accounts/accountforms.h"
#include "ui/blocks/datepresetmenu.h"
#include "ui/blocks/listprint.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// The accounts statement is kept in one place, because the query is both registered and reopened
// with it (accounts(), formShow, setYhValue).
const QString AccountsSql = QStringLiteral("select * from jxc_yhzh order by id");

// Both the journal grid and journalReport use these columns, so the printed detail has the same
// columns and headings as the screen.
QList<GridColumn> journalColumns()
{
    return {GridColumn::text(QStringLiteral("xj_rq"), QStringLiteral("日期"), 90),
            GridColumn::text(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130),
            GridColumn::text(QStringLiteral("xj_dlx"), QStringLiteral("单据类型"), 100),
            GridColumn::amount(QStringLiteral("xj_je"), QStringLiteral("金额"), 110),
            GridColumn::text(QStringLiteral("u_name"), QStringLiteral("经办人"), 80),
            GridColumn::text(QStringLiteral("ghs_name"), QStringLiteral("供货商/客户"), 140),
            GridColumn::text(QStringLiteral("xj_note"), QStringLiteral("备注"))};
}

} // namespace

// ---------------------------------------------------------------------------

TF_Xjyh::TF_Xjyh(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Xjyh"));
    setWindowTitle(QStringLiteral("财务报表管理--现金银行"));
    auto* root = new QVBoxLayout(this);

    addToolbar(root, this,
               {{QStringLiteral("出款"), QStringLiteral("btn_Chuk"), [this] { btn_ChukClick(); }},
                {QStringLiteral("进款"), QStringLiteral("btn_Rukuan"), [this] { btn_RukuanClick(); }},
                {QStringLiteral("银行转账"), QStringLiteral("btn_Yhzz"), [this] { btn_YhzzClick(); }},
                {QStringLiteral("期初建账"), QStringLiteral("btn_Qcjz"), [this] { btn_QcjzClick(); }},
                {QStringLiteral("打印"), QStringLiteral("btn_Prin"), [this] { btn_PrinClick(); }}});

    cxGrid1_ = new TFGrid(this);
    cxGrid1_->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1_->setColumns({GridColumn::text(QStringLiteral("yh_name"), QStringLiteral("项目名称"), 160),
                          GridColumn::amount(QStringLiteral("yh_zje"), QStringLiteral("累计金额"), 130),
                          GridColumn::text(QStringLiteral("yh_note"), QStringLiteral("附加说明"))});
    cxGrid1_->setFooter({FooterCell::sum(QStringLiteral("yh_zje"))});
    // The grid shows the accounts query itself, so reopening that query replaces the grid's rows.
    cxGrid1_->setModel(&accounts());
    // A click on an account (or a move onto another) shows its journal.
    connect(cxGrid1_->view(), &QTableView::clicked, this, [this] { btnSearch1Click(); });
    // Reopening the accounts query moves the current row; while loading_ is set, such a move does
    // not query the journal, and the code that set the flag runs that query itself afterwards.
    connect(cxGrid1_, &TFGrid::currentRowChanged, this, [this] {
        if (!loading_)
            btnSearch1Click();
    });
    root->addWidget(cxGrid1_, 2);

    auto* filter = new QHBoxLayout;
    // The period boxes get the search as their callback, so a new period shows a new journal
    // without pressing F2.
    const PeriodBoxes period = addQueryPeriod(filter, this, [this] { btnSearch1Click(); });
    tdate1_ = period.from;
    tdate2_ = period.to;
    filter->addWidget(new QLabel(QStringLiteral("业务员名称："), this));
    comUser_ = formCombo(QStringLiteral("comUser"), this);
    filter->addWidget(comUser_);
    filter->addSpacing(12);
    lblTitle_ = new QLabel(this);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    filter->addWidget(lblTitle_);
    filter->addStretch();
    auto* search = makeButton(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch1"), this);
    connect(search, &QPushButton::clicked, this, &TF_Xjyh::btnSearch1Click);
    auto* print = makeButton(QStringLiteral("打印明细(F3)"), QStringLiteral("btnPrin2"), this);
    connect(print, &QPushButton::clicked, this, &TF_Xjyh::btnPrin2Click);
    filter->addWidget(search);
    filter->addWidget(print);
    root->addLayout(filter);

    cxGrid2_ = new TFGrid(this);
    cxGrid2_->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2_->setColumns(journalColumns());
    cxGrid2_->setFooter({FooterCell::caption(QStringLiteral("xj_rq"), QStringLiteral("记录数：")),
                         FooterCell::count(QStringLiteral("gl_djh")), FooterCell::sum(QStringLiteral("xj_je"))});
    cxGrid2_->setModel(&journal());
    root->addWidget(cxGrid2_, 3);

    previewKeys(this, {{Qt::Key_F2, [this] { btnSearch1Click(); }}, {Qt::Key_F3, [this] { btnPrin2Click(); }}});
    resize(900, 640);
}

SharedQuery& TF_Xjyh::accounts() const
{
    return F_DataModule->query(QStringLiteral("Q_Xjyh1"), AccountsSql);
}

SharedQuery& TF_Xjyh::journal() const
{
    return F_DataModule->query(QStringLiteral("Q_Xjyh2"), QStringLiteral("select * from jxc_xjyh order by id"));
}

void TF_Xjyh::formShow()
{
    // loading_ covers the date preset, the account refill and the move to row 0, so none of them
    // queries the journal; the single search at the end does. With no accounts, no row is chosen
    // and that search runs with an empty account name, titled "[]明细".
    loading_ = true;
    setDatePresetRange(tdate1_, tdate2_, DatePreset::ThisMonth);
    // A failure while filling the handler combo or opening the accounts is caught here; the window
    // still opens, and with zero rows the first-row step is skipped.
    guarded([this] {
        refillHandlerCombo(comUser_, AllEmployeesItem);
        accounts().openQuery(AccountsSql);
    });
    if (cxGrid1_->rowCount() > 0)
        cxGrid1_->setCurrentRow(0);
    loading_ = false;
    btnSearch1Click();
}

void TF_Xjyh::setYhValue()
{
    // The name is read before the reopen because the reopen replaces the rows. If that name is no
    // longer there, locate gives -1 and the row is left where the reopen put it.
    const QString current = cxGrid1_->currentValue(QStringLiteral("yh_name")).toString();
    loading_ = true;
    guarded([this] { accounts().openQuery(AccountsSql); });
    const int row = accounts().locate(QStringLiteral("yh_name"), current);
    if (row >= 0)
        cxGrid1_->setCurrentRow(row);
    loading_ = false;
}

void TF_Xjyh::btnSearch1Click()
{
    const int row = cxGrid1_->currentRow();
    // With no current row the account name is empty, and so is the title's bracket.
    const QString account = row >= 0 ? cxGrid1_->value(row, QStringLiteral("yh_name")).toString() : QString();
    lblTitle_->setText(QStringLiteral("[") + account + QStringLiteral("]明细"));
    // The all-employees item is passed on as an empty handler; any other entry is passed as its
    // text.
    const QString handler = comUser_->currentText() == AllEmployeesItem ? QString() : comUser_->currentText();
    const SqlStatement st = cashJournalStatement(account, {tdate1_->date(), tdate2_->date()}, handler);
    guarded([&] { journal().openQuery(st.sql, st.params); });
}

TFReport TF_Xjyh::accountListReport() const
{
    // The printed list uses its own headings ("科目名称" instead of "项目名称"), and its total comes from
    // the grid footer, so it matches the sum on screen.
    return gridListReport(*cxGrid1_,
                          {QStringLiteral("xjyhlb"),
                           QStringLiteral("现金及银行存款"),
                           {{printTimeText(), QString()}},
                           {GridColumn::text(QStringLiteral("yh_name"), QStringLiteral("科目名称")),
                            GridColumn::amount(QStringLiteral("yh_zje"), QStringLiteral("累计金额")),
                            GridColumn::text(QStringLiteral("yh_note"), QStringLiteral("附加说明"))},
                           QStringLiteral("金额合计：") + cxGrid1_->footerText(QStringLiteral("yh_zje"))});
}

TFReport TF_Xjyh::journalReport() const
{
    // The title is taken from lblTitle_, which is set at the last search. The report therefore
    // names the account whose journal was last read, which may differ from the current row of the
    // account grid.
    const PrintPeriod period = printPeriod(tdate1_, tdate2_);
    QVariantMap variables = period.variables();
    variables.insert(QStringLiteral("uName"), comUser_->currentText());
    return gridListReport(*cxGrid2_,
                          {QStringLiteral("xjyhmx"),
                           lblTitle_->text(),
                           {{period.heading(), QStringLiteral("经办人：") + comUser_->currentText()},
                            {printTimeText(), QString()}},
                           journalColumns(),
                           QStringLiteral("金额合计：") + cxGrid2_->footerText(QStringLiteral("xj_je"))},
                          variables);
}

void TF_Xjyh::btnPrin2Click()
{
    guarded([this] { journalReport().preview(this); });
}

void TF_Xjyh::btn_PrinClick()
{
    // With no accounts nothing is printed; journal printing has no such check.
    if (cxGrid1_->rowCount() == 0)
        return;
    guarded([this] { accountListReport().preview(this); });
}

void TF_Xjyh::showDialog(const QString& className)
{
    // A negative result from the registry returns without reading anything again.
    if (WindowRegistry::instance().show(className) < 0)
        return;
    // The balances changed: the list shows them at once, and the journal its new rows.
    setYhValue();
    btnSearch1Click();
}

void TF_Xjyh::btn_ChukClick()
{
    showDialog(QStringLiteral("TF_Xjyh_Ck"));
}

void TF_Xjyh::btn_RukuanClick()
{
    showDialog(QStringLiteral("TF_Xjyh_Jk"));
}

void TF_Xjyh::btn_YhzzClick()
{
    showDialog(QStringLiteral("TF_Xjyh_Zz"));
}

void TF_Xjyh::btn_QcjzClick()
{
    showDialog(QStringLiteral("TF_Yhzh"));
}

// ---------------------------------------------------------------------------

CashMovementDialog::CashMovementDialog(bool payOut, QWidget* parent)
    : MoneyEntryDialog(payOut ? QStringLiteral("TF_Xjyh_Ck") : QStringLiteral("TF_Xjyh_Jk"),
                       payOut ? QStringLiteral("出款") : QStringLiteral("进款"), parent)
    , payOut_(payOut)
{
    // comYh_ is kept because both movement() and voucher() read the chosen account from it.
    comYh_ = addAccountRow(payOut ? QStringLiteral("出款账户：") : QStringLiteral("进款账户："));
    addAmountRow(payOut ? QStringLiteral("出款金额：") : QStringLiteral("进款金额："));
    addHandlerRow(QStringLiteral("经  办  人："));
    addNoteRow(QStringLiteral("备        注："), 100);
    // The OK action, the voucher to print and the hint line; payOut_ decides which hint is shown.
    addButtons([this] { btnOKClick(); }, [this] { return voucher(); },
               payOut ? QStringLiteral("(出款：如借款，转款等款项支出的项目。)")
                      : QStringLiteral("(进款：如还款，转款等款项收入的项目。)"));
    resize(400, 240);
}

CashMovement CashMovementDialog::movement() const
{
    // The movement carries the account, the amount, the handler, the note and CurrentOperatorName
    // as the person who recorded it.
    return {comYh_->currentText(), tje_->value(), comUser_->currentText(), tnote_->text(), CurrentOperatorName};
}

CashVoucherPrint CashMovementDialog::voucher() const
{
    // The voucher caption is the account name with "(出款)" or "(进款)" added, following payOut_.
    return voucherOf(payOut_, comYh_->currentText() + (payOut_ ? QStringLiteral("(出款)") : QStringLiteral("(进款)")));
}

void CashMovementDialog::btnOKClick()
{
    const CashMovement m = movement();
    // saveEntry gets an empty string for success and a message otherwise. As the header says, a
    // refusal or a failure keeps what was typed.
    saveEntry([&] {
        // payOut_ alone decides whether the pay-out or the pay-in check and write runs.
        const CashCheck c = payOut_ ? payOut(F_DataModule->db(), m) : payIn(F_DataModule->db(), m);
        return c == CashCheck::Ok ? QString() : cashCheckMessage(c);
    });
}

// ---------------------------------------------------------------------------

TF_Xjyh_Zz::TF_Xjyh_Zz(QWidget* parent)
    : MoneyEntryDialog(QStringLiteral("TF_Xjyh_Zz"), QStringLiteral("转账"), parent)
{
    // Both boxes start on the first account at each showing: the operator picks the two sides.
    comYh1_ = addAccountRow(QStringLiteral("转出账户："), QStringLiteral("comYh1"));
    // The second account box gets its own object name, so the two boxes can be told apart.
    comYh2_ = addAccountRow(QStringLiteral("转入账户："), QStringLiteral("comYh2"));
    addAmountRow(QStringLiteral("出款金额："));
    addHandlerRow(QStringLiteral("经  办  人："));
    addNoteRow(QStringLiteral("备        注："), 100);
    // Unlike the pay-out and pay-in dialogs, no voucher function is passed here.
    addButtons([this] { btnOKClick(); }, {}, QStringLiteral("(出款：如借款，转款等款项支出的项目。)"));
    resize(400, 260);
}

CashTransfer TF_Xjyh_Zz::transfer() const
{
    // The fields are the from-account, the to-account, the amount, the handler, the note and the
    // recording operator, in that order.
    return {comYh1_->currentText(), comYh2_->currentText(), tje_->value(), comUser_->currentText(), tnote_->text(),
            CurrentOperatorName};
}

void TF_Xjyh_Zz::btnOKClick()
{
    const CashTransfer t = transfer();
    saveEntry([&] {
        // Like the movement dialogs, only CashCheck::Ok counts as done; any other value is shown
        // through cashCheckMessage.
        const CashCheck c = transferCash(F_DataModule->db(), t);
        return c == CashCheck::Ok ? QString() : cashCheckMessage(c);
    });
}

/*
 * Builds the cash-in/cash-out list window TF_Posxs_Crk and its entry dialog TF_Posxs_Crk_Add. The
 * list is a query window whose grid runs cashListStatement over the chosen period and the cashier
 * filter kept in the panel under "a_name"; each showing resets the period to the current month,
 * resets the cashier combo to "所有收银员" and searches. The 入款 and 出款 buttons pass "r" or "c" through
 * HandoffMode2 to the entry dialog, opened through the window registry, and search again only when
 * the entry is accepted. The entry dialog reads that kind, takes the next number and the cashier
 * list, and records one confirmed, nonzero amount.
 */
#include "ui/pos/posxs_crk.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/combos.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

// The grid and closeOnHide are given this same name, so both refer to one query.
const QString ListQuery = QStringLiteral("Q_Poscrk");
const QString AllCashiers = QStringLiteral("所有收银员");
const QString CashierFilter = QStringLiteral("a_name");
// The operators who can be cashiers: a role and a name.
const QString CashierWhere = QStringLiteral("where r_sn<>'' and a_name<>'' and a_name is not null");

// Fills from jxc_admin rows matching CashierWhere, showing a_name and keyed by id; `extra` is the
// additional item: "所有收银员" for the list, none for the entry dialog.
void fillCashiers(QComboBox* combo, const QString& extra)
{
    fillCxComboBoxKeyedWhere(F_DataModule->db(), combo, QStringLiteral("jxc_admin"), QStringLiteral("a_name"),
                             QStringLiteral("a_name"), QStringLiteral("id"), CashierWhere, {}, extra);
}

} // namespace

TF_Posxs_Crk::TF_Posxs_Crk(QWidget* parent)
    : TF_QueryWindow(parent)
{
    setObjectName(QStringLiteral("TF_Posxs_Crk"));
    closeOnHide({ListQuery});
    setWindowTitle(QStringLiteral("POS 出入款管理"));

    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("查询日期：");
    s.periodTo = QStringLiteral("至：");
    // The panel builds this row inside build(), so comAdmin_ stays null until panel()->build(s)
    // has run; the connect below must come after it.
    s.controls = [this](QWidget* parent, QHBoxLayout* row) {
        row->addWidget(new QLabel(QStringLiteral("收银员名称或编号："), parent));
        comAdmin_ = new QComboBox(parent);
        comAdmin_->setObjectName(QStringLiteral("comAdmin"));
        comAdmin_->setMinimumWidth(140);
        row->addWidget(comAdmin_);
    };
    s.searchName = QStringLiteral("btnSearch");

    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("出入款"), QStringLiteral("rCrk"), QStringLiteral("RzPanel_Crk"));
    QueryGridSpec& g = v.main;
    g.objectName = QStringLiteral("cxGrid1");
    g.queryName = ListQuery;
    g.columns = {GridColumn::text(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130),
                 GridColumn::text(QStringLiteral("crk_rq"), QStringLiteral("开单日期"), 150),
                 GridColumn::amount(QStringLiteral("rkje"), QStringLiteral("入款金额"), 110),
                 GridColumn::amount(QStringLiteral("ckje"), QStringLiteral("出款金额"), 110),
                 GridColumn::text(QStringLiteral("dnote"), QStringLiteral("单据类型"), 90),
                 GridColumn::text(QStringLiteral("a_name"), QStringLiteral("收银员"), 100),
                 GridColumn::text(QStringLiteral("a_name2"), QStringLiteral("操作员"), 100)};
    g.footer = {FooterCell::captionCount(QStringLiteral("gl_djh"), QStringLiteral("记录数：")),
                FooterCell::sum(QStringLiteral("rkje"), fmt::Amount).coloured(Qt::red),
                FooterCell::sum(QStringLiteral("ckje"), fmt::Amount).coloured(Qt::red)};
    // The statement is built at each search from that search's period and the current cashier
    // filter text.
    g.statement = [](const QueryCriteria& c) { return cashListStatement(c.period, c.filter(CashierFilter)); };
    QueryListPrint print = QueryListPrint::list(QString(), QStringLiteral("btn_Prin"), QStringLiteral("POS 出入款管理"));
    print.reportName = QStringLiteral("poscrk");
    print.rowSums = {QStringLiteral("rkje"), QStringLiteral("ckje")};
    print.countLine = true;
    v.prints = {print};
    v.exports = {{QString(), QStringLiteral("btn_Export"), QString()}};
    s.views = {v};
    // The entry dialog treats "c" as cash out and any other value as cash in.
    s.buttons = {QueryButton::custom(QStringLiteral("入款"), QStringLiteral("btn_Rk"), [this] { addEntry(QStringLiteral("r")); }),
                 QueryButton::custom(QStringLiteral("出款"), QStringLiteral("btn_Ck"), [this] { addEntry(QStringLiteral("c")); }),
                 QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin")),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export")),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    panel()->build(s);
    // Keeps the panel's cashier filter in step with every change of the combo.
    connect(comAdmin_, &QComboBox::currentIndexChanged, this,
            [this] { panel()->setFilter(CashierFilter, cashierText()); });
}

void TF_Posxs_Crk::formShow()
{
    FormActivate();
}

void TF_Posxs_Crk::FormActivate()
{
    const QDate today = Clock::today();
    // The period runs from the first of the current month to today, e.g. on the 17th from the 1st
    // to the 17th.
    panel()->setPeriod({QDate(today.year(), today.month(), 1), today});
    {
        // Signals are blocked while the combo is refilled, so the filter handler does not fire for
        // each intermediate index; btnSearchClick sets the filter once afterwards.
        const QSignalBlocker block(comAdmin_);
        runGuarded([this] { fillCashiers(comAdmin_, AllCashiers); }, this);
        // Selects the last item, where the "所有收银员" entry is expected; an empty combo gives index
        // -1.
        comAdmin_->setCurrentIndex(comAdmin_->count() - 1);
    }
    btnSearchClick();
}

QString TF_Posxs_Crk::cashierText() const
{
    return currentFilterText(comAdmin_);
}

void TF_Posxs_Crk::btnSearchClick()
{
    // The filter is set again before searching, because the refill above ran with signals blocked.
    panel()->setFilter(CashierFilter, cashierText());
    panel()->search();
}

void TF_Posxs_Crk::addEntry(const QString& kind)
{
    // HandoffMode2 carries the kind only while the entry dialog is shown and is cleared whatever
    // the result, so later windows do not see a stale "r" or "c".
    HandoffMode2 = kind;
    const int result = WindowRegistry::instance().show(QStringLiteral("TF_Posxs_Crk_Add"));
    HandoffMode2.clear();
    if (result == QDialog::Accepted)
        panel()->search();
}

// ---------------------------------------------------------------------------
// The entry

TF_Posxs_Crk_Add::TF_Posxs_Crk_Add(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Posxs_Crk_Add"));
    // A placeholder; FormActivate sets the real title once the kind is known.
    setWindowTitle(QStringLiteral("入款"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("单据号："), this), 0, 0);
    gldjh_ = makeNumberLabel(QStringLiteral("gldjh"), this);
    form->addWidget(gldjh_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("金额："), this), 1, 0);
    tje_ = new MoneyEdit(2, 8, fmt::Amount, this);
    tje_->setObjectName(QStringLiteral("tje"));
    form->addWidget(tje_, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("收银员："), this), 2, 0);
    comAdmin_ = new QComboBox(this);
    comAdmin_->setObjectName(QStringLiteral("comAdmin"));
    form->addWidget(comAdmin_, 2, 1);
    root->addLayout(form);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("取消(Esc)"),
                       QStringLiteral("btnCancel"), [this] { btnOKClick(); });
}

void TF_Posxs_Crk_Add::formShow()
{
    FormActivate();
}

void TF_Posxs_Crk_Add::FormActivate()
{
    // Any value other than "c", including an empty one when the dialog is opened without addEntry,
    // gives cash in.
    kind_ = HandoffMode2 == QLatin1String("c") ? CashKind::Out : CashKind::In;
    setWindowTitle(kind_ == CashKind::Out ? QStringLiteral("出款") : QStringLiteral("入款"));
    QString number;
    runGuarded(
        [&] {
            number = nextCashNumber(F_DataModule->db(), kind_);
            // Numbering and the cashier list share one guarded block: if numbering throws, the
            // list is not refilled and the number stays empty.
            fillCashiers(comAdmin_, QString());
        },
        this);
    gldjh_->setText(number);
    // The first cashier is preselected; -1 leaves the combo without a selection when the list is
    // empty.
    comAdmin_->setCurrentIndex(comAdmin_->count() > 0 ? 0 : -1);
    tje_->setValue(Money());
    tje_->setFocus();
    tje_->selectAll();
}

void TF_Posxs_Crk_Add::btnOKClick()
{
    // Unlike TF_Posxs_Cash, a zero amount is refused here and the focus returns to the amount.
    if (tje_->value().isZero()) {
        showInfo(CashZeroText, this);
        tje_->setFocus();
        return;
    }
    const QString number = gldjh_->text();
    // An empty number ends silently; answering No to the question, which names the kind and
    // number, leaves the dialog open.
    if (number.isEmpty() || !askYesNo(cashConfirmText(kind_, number), this))
        return;
    // The cashier recorded is the one chosen in the combo, not the current operator, and the time
    // is taken at confirmation.
    const CashEntry e{number, kind_, tje_->value(), comAdmin_->currentText(), Clock::now()};
    // The dialog is accepted only after recording succeeds, and that acceptance is what makes
    // addEntry search again.
    if (!guarded([&] { recordCash(F_DataModule->db(), e); }))
        return;
    accept();
}

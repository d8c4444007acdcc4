// The stock list's advanced search TF_Kccx_Cx and its average-cost correction TF_Kccx_Jj
// (kccx.h).

#include "ui/stock/kccx.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/uiservices.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TF_Kccx_Cx::TF_Kccx_Cx(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Kccx_Cx"));
    setWindowTitle(QStringLiteral("查找"));
    comCk = new QComboBox(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    tghs = new QLineEdit(this);
    tghs->setObjectName(QStringLiteral("tghs"));
    // Besides the typing filter, this dialog watches the supplier field itself, so that Esc typed
    // there closes the dialog (eventFilter).
    installTypingFilter(tghs);
    tghs->installEventFilter(this);
    btnGhs = makeButton(QStringLiteral("..."), "btnGhs", this);
    comOp = new QComboBox(this);
    comOp->setObjectName(QStringLiteral("comOp"));
    // The empty first entry leaves the comparison unset. Whatever text is selected goes unchanged
    // into criteria().compare.
    comOp->addItem(QString());
    comOp->addItems(stockCompareOperators());
    tsl = new QSpinBox(this);
    tsl->setObjectName(QStringLiteral("tsl"));
    // The wide range lets the stock level be compared against negative stock as well.
    tsl->setRange(-99999999, 99999999);

    supplierPanel = new QFrame(this);
    supplierPanel->setObjectName(QStringLiteral("Panel_Ghs"));
    ghsGrid = new TFGrid(supplierPanel);
    ghsGrid->setObjectName(QStringLiteral("cxGrid_Ghs"));
    ghsGrid->setColumns({GridColumn::text(QStringLiteral("ghs_sn"), QStringLiteral("编号"), 70),
                         GridColumn::text(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 200)});
    // The supplier list uses the shared query "Q_Ghsxx". formShow opens it, and hideEvent closes
    // it again.
    ghsGrid->setModel(&F_DataModule->query(QStringLiteral("Q_Ghsxx")));
    auto* ghsOk = makeButton(QStringLiteral("确定"), "btnGhsOk", supplierPanel);
    auto* ghsExit = makeButton(QStringLiteral("退出"), "btnGhsExit", supplierPanel);
    auto* pb = new QHBoxLayout;
    pb->addStretch();
    pb->addWidget(ghsOk);
    pb->addWidget(ghsExit);
    auto* pl = new QVBoxLayout(supplierPanel);
    pl->addWidget(ghsGrid, 1);
    pl->addLayout(pb);
    connect(ghsOk, &QPushButton::clicked, this, &TF_Kccx_Cx::takeSupplier);
    connect(ghsGrid, &TFGrid::rowDoubleClicked, this, &TF_Kccx_Cx::takeSupplier);
    // "退出" on the panel only hides the panel; the dialog stays open.
    connect(ghsExit, &QPushButton::clicked, supplierPanel, &QWidget::hide);
    connect(btnGhs, &QPushButton::clicked, this, &TF_Kccx_Cx::showSuppliers);
    // textEdited fires only when the user types, not on setText. So takeSupplier writing the
    // chosen name back does not filter again or reopen the panel.
    connect(tghs, &QLineEdit::textEdited, this, &TF_Kccx_Cx::filterSuppliers);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("仓库名称："), this), 0, 0);
    form->addWidget(comCk, 0, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("供货商："), this), 1, 0);
    form->addWidget(tghs, 1, 1);
    form->addWidget(btnGhs, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("查询此供货商所供商品的供货情况"), this), 2, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("库存量："), this), 3, 0);
    auto* level = new QHBoxLayout;
    level->addWidget(comOp);
    level->addWidget(tsl, 1);
    form->addLayout(level, 3, 1, 1, 2);
    auto* root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addWidget(supplierPanel, 1);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOk"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnOkClick(); });
    // F5 confirms the search, the same as the "确定(F5)" button.
    setSaveKey([this] { btnOkClick(); });
    resize(420, 420);
}

void TF_Kccx_Cx::formShow()
{
    // HandoffKey is the only place the supplier code comes from. It is cleared here and set only
    // by takeSupplier, so a name that is merely typed never becomes a supplier condition.
    HandoffKey.clear();
    tghs->clear();
    tghs->setFocus();
    supplierPanel->hide();
    // The warehouse choice is refilled on every show, with "所有仓库" (key "-1") first.
    fillWarehouseChoice(comCk);
    // Clearing the filter means the panel lists every supplier again after a search that was
    // filtered.
    ghsGrid->clearFilter();
    guarded([] { F_DataModule->query(QStringLiteral("Q_Ghsxx")).open(); });
}

void TF_Kccx_Cx::hideEvent(QHideEvent* event)
{
    TFDialog::hideEvent(event);
    // The query is closed only when the program hides the dialog, not on a spontaneous hide from
    // the window system. The F_DataModule check covers a hide that happens during teardown.
    if (!event->spontaneous() && F_DataModule)
        F_DataModule->query(QStringLiteral("Q_Ghsxx")).close();
}

void TF_Kccx_Cx::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter are swallowed, so they cannot trigger a default button. The search is
    // confirmed only with F5 or "确定".
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    TFDialog::keyPressEvent(event);
}

bool TF_Kccx_Cx::eventFilter(QObject* watched, QEvent* event)
{
    // Esc typed in the supplier field rejects the whole dialog. Returning true stops the key from
    // reaching the field.
    if (watched == tghs && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return TFDialog::eventFilter(watched, event);
}

void TF_Kccx_Cx::showSuppliers()
{
    supplierPanel->show();
}

// Typing opens the panel and keeps the suppliers whose name, `ghs_jm` or code contains the trimmed
// text. For example, "01" keeps a supplier with code 0012.
void TF_Kccx_Cx::filterSuppliers()
{
    supplierPanel->show();
    ghsGrid->setFilter(GridFilter::anyContains(
        {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn")}, tghs->text().trimmed()));
}

void TF_Kccx_Cx::takeSupplier()
{
    // On an empty list the field and HandoffKey stay as they were.
    if (ghsGrid->rowCount() == 0)
        return;
    tghs->setText(ghsGrid->currentValue(QStringLiteral("ghs_name")).toString());
    // criteria() reads the supplier code from HandoffKey.
    HandoffKey = ghsGrid->currentValue(QStringLiteral("ghs_sn")).toString();
    supplierPanel->hide();
}

StockSearchCriteria TF_Kccx_Cx::criteria() const
{
    StockSearchCriteria c;
    // "所有仓库" gives the key "-1" here.
    c.warehouse = currentComboBoxKey(comCk);
    c.supplierCode = HandoffKey;
    c.compare = comOp->currentText();
    c.quantity = tsl->value();
    return c;
}

void TF_Kccx_Cx::btnOkClick()
{
    const SqlStatement s = stockSearchStatement(criteria());
    // The dialog stays open when opening "Q_Kccx1" fails. It is accepted only after the query has
    // opened.
    if (guarded([&] { F_DataModule->query(QStringLiteral("Q_Kccx1")).openQuery(s.sql, s.params); }))
        accept();
}

// ---------------------------------------------------------------------------

TF_Kccx_Jj::TF_Kccx_Jj(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Kccx_Jj"));
    setWindowTitle(QStringLiteral("修改当前库存均价"));
    // Makes a label with an empty text and the given object name; setGoods fills the text in
    // later.
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    lblSn = label("lblSn");
    lblName = label("lblName");
    lblCk = label("lblCk");
    lblJj = label("lblJj");
    // The hidden label holds the warehouse code that btnOKClick writes with.
    RSN = label("RSN");
    RSN->hide();
    tjj = new QLineEdit(this);
    tjj->setObjectName(QStringLiteral("tjj"));
    // At most 5 characters, so "99.99" fits but "123.45" cannot be typed.
    tjj->setMaxLength(5);

    auto* group = new QGroupBox(QStringLiteral("库存商品信息"), this);
    auto* g = new QGridLayout(group);
    g->addWidget(new QLabel(QStringLiteral("商品编号："), group), 0, 0);
    g->addWidget(lblSn, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("商品名称："), group), 1, 0);
    g->addWidget(lblName, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("仓库名称："), group), 2, 0);
    g->addWidget(lblCk, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("当前均价："), group), 3, 0);
    auto* cur = new QHBoxLayout;
    cur->addWidget(lblJj);
    cur->addWidget(new QLabel(QStringLiteral("(元)"), group));
    cur->addStretch();
    g->addLayout(cur, 3, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("新均价："), this));
    row->addWidget(tjj, 1);
    auto* note = new QLabel(QStringLiteral("(注意：因为成本均价是由程序累计计算得到，在计算销售利润的时候会用到。所以，成本均价"
                                           "\n不建议经常手动修改。)"),
                            this);
    auto* root = new QVBoxLayout(this);
    root->addWidget(group);
    root->addLayout(row);
    root->addWidget(note);
    root->addWidget(RSN);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnOKClick(); });
    setSaveKey([this] { btnOKClick(); });
}

void TF_Kccx_Jj::setGoods(const QString& code, const QString& name, const QString& warehouseName,
                          const QString& warehouseCode, Money cost)
{
    lblSn->setText(code);
    lblName->setText(name);
    lblCk->setText(warehouseName);
    // The label shows the current cost with two fixed decimals. The edit field gets the cost
    // rounded to two places as the starting value.
    lblJj->setText(cost.toFixed(2));
    tjj->setText(cost.rounded(2).toString());
    // The warehouse code is kept only in the hidden label, for btnOKClick.
    RSN->setText(warehouseCode);
}

void TF_Kccx_Jj::btnOKClick()
{
    // The typed cost must be a number with at most 2 decimals; anything else is refused.
    const std::optional<Money> cost = Money::parse(tjj->text());
    // "12.5" passes. "12.345" fails, because rounding it to two places changes the value. Text
    // that is not a number fails to parse at all.
    if (!cost || cost->rounded(2) != *cost) {
        showInfo(QStringLiteral("请输入正确的新均价！"), this);
        tjj->setFocus();
        return;
    }
    // The new cost is written for the goods code shown and the warehouse code kept in RSN. The
    // dialog closes only if the write succeeds.
    if (guarded([&] { setWarehouseAverageCost(F_DataModule->db(), lblSn->text(), RSN->text(), *cost); }))
        accept();
}

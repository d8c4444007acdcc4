/*
 * Edits the single-item discount rates of one goods, one grid row per customer kind. formShow
 * reads the goods number from HandoffKey, opens a SingleItemDiscountSession on it, fills the name
 * and sale price, and builds the grid from the operator's rows in jxc_sptjtmp through the shared
 * Q_Sptjtmp query. modifyRate opens TF_Spxxgl_Dxdz2 from the window registry, which returns a rate
 * as text in HandoffMode; the session stores that rate for the row's kind and the grid is rebuilt.
 * saveRates saves the session and accepts, and done closes the query and calls leave on any open
 * session, however the dialog closes.
 */
#include "ui/masterdata/spxxgl_dxdz.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

const QString GridQuery = QStringLiteral("Q_Sptjtmp");
// a_name is bound to the current operator's name in buildGrid, so each operator reads only their
// own rows.
const QString GridStatement = QStringLiteral("select * from jxc_sptjtmp where a_name=? order by id");

// The grid's model and buildGrid's reopen both go through this lookup, so both work on the data
// module's query under GridQuery.
SharedQuery& gridQuery()
{
    return F_DataModule->query(GridQuery, GridStatement);
}

} // namespace

TF_Spxxgl_Dxdz::TF_Spxxgl_Dxdz(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Spxxgl_Dxdz"));
    setWindowTitle(QStringLiteral("单项打折"));
    resize(560, 360);
    auto* root = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("商品名称："), this));
    g_name_ = new QLabel(this);
    g_name_->setObjectName(QStringLiteral("g_name"));
    head->addWidget(g_name_);
    head->addSpacing(24);
    head->addWidget(new QLabel(QStringLiteral("售价："), this));
    head->addWidget(new QLabel(QStringLiteral("￥"), this));
    g_sj_ = new QLabel(this);
    g_sj_->setObjectName(QStringLiteral("g_sj"));
    head->addWidget(g_sj_);
    head->addStretch();
    root->addLayout(head);
    root->addWidget(new QLabel(QStringLiteral("设置单项打折后，商品的销售折扣将取这里所设置的折扣。"), this));
    grid_ = new TFGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid"));
    grid_->setColumns({GridColumn::text(QStringLiteral("hl_name"), QStringLiteral("顾客分类"), 120),
                       GridColumn::number(QStringLiteral("sp_zk"), QStringLiteral("顾客折扣"), QStringLiteral("0.00;0.00")),
                       GridColumn::text(QStringLiteral("sp_dxdz"), QStringLiteral("单项折扣")),
                       GridColumn::number(QStringLiteral("sp_zzzk"), QStringLiteral("最终折扣"), QStringLiteral("0.00;0.00")),
                       GridColumn::amount(QStringLiteral("sp_zzdj"), QStringLiteral("最终单价"))});
    grid_->setSortable(false);
    grid_->setFillWidth(true);
    // The model is attached here, but the query only gets rows when buildGrid opens it.
    grid_->setModel(&gridQuery());
    root->addWidget(grid_, 1);
    auto* btnModi = makeButton(QStringLiteral("修改折扣(F3)"), QStringLiteral("btnModi"), this);
    auto* btnSave = makeButton(QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), this);
    auto* btnExit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    addButtonRow(root, {btnModi, btnSave, btnExit});
    connect(btnModi, &QPushButton::clicked, this, &TF_Spxxgl_Dxdz::modifyRate);
    connect(btnSave, &QPushButton::clicked, this, &TF_Spxxgl_Dxdz::saveRates);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxxgl_Dxdz::formShow()
{
    // HandoffKey must hold the goods number before the dialog is shown; each show creates a new
    // session in place of any earlier one.
    goodsSn_ = HandoffKey;
    session_ = std::make_unique<SingleItemDiscountSession>(F_DataModule->db(), goodsSn_);
    guarded([this] {
        // If no goods has this number, value(0) gives an empty map and the name label stays empty.
        const QVariantMap g = F_DataModule->db()
                                  .selectRows(QStringLiteral("select g_name,g_sj from jxc_goods where g_sn=?"), {goodsSn_})
                                  .value(0);
        g_name_->setText(g.value(QStringLiteral("g_name")).toString());
        salePrice_ = Money::fromVariant(g.value(QStringLiteral("g_sj")));
        g_sj_->setText(salePrice_.toFixed(2));
        buildGrid();
    });
}

void TF_Spxxgl_Dxdz::buildGrid()
{
    // The focused row is kept across the rebuild and clamped to the new row count: row 5 with 3
    // rows gives row 2, and no focused row (-1) gives row 0.
    const int row = grid_->currentRow();
    // The scratch rows are built first, so the reopened query reads the current rates.
    buildSingleItemDiscountGrid(F_DataModule->db(), goodsSn_, CurrentOperatorName);
    // A null operator name is bound as an empty string, because a comparison with SQL NULL would
    // match no row.
    gridQuery().openQuery(GridStatement, {CurrentOperatorName.isNull() ? QStringLiteral("") : CurrentOperatorName});
    if (gridQuery().rowCount() > 0)
        grid_->setCurrentRow(qBound(0, row, gridQuery().rowCount() - 1));
}

void TF_Spxxgl_Dxdz::modifyRate()
{
    const int row = grid_->currentRow();
    // A focused row and an open session are both needed, since the rate is stored through the
    // session for that row's kind.
    if (row < 0 || !session_)
        return;
    auto* edit = WindowRegistry::instance().get<TF_Spxxgl_Dxdz2>(QStringLiteral("TF_Spxxgl_Dxdz2"));
    if (!edit)
        return;
    // Cleared so that a value left from an earlier hand-off is not taken as this dialog's answer.
    HandoffMode.clear();
    // For example, a kind named in hl_name gives the caption "对" + that name + "单项打折" on the
    // dialog's check box.
    edit->setKindCaption(QStringLiteral("对") + grid_->value(row, QStringLiteral("hl_name")).toString() +
                         QStringLiteral("单项打折"));
    // The sale price is the base that Dxdz2 converts between rate and price.
    edit->setPresetPrice(salePrice_);
    execModal(edit);
    // An empty value means the check box was left off or the dialog was closed without saving, so
    // nothing changes.
    if (!HandoffMode.isEmpty()) {
        // The kind is keyed by hl_sn from the model row; that column is not among the grid's
        // visible columns.
        const QString kind = grid_->value(row, QStringLiteral("hl_sn")).toString();
        // Text that does not parse falls back to a default Money.
        const Money rate = Money::parse(HandoffMode).value_or(Money());
        guarded([&] {
            session_->setRate(kind, rate);
            buildGrid();
        });
    }
    // Cleared again so the rate does not reach the next reader of HandoffMode.
    HandoffMode.clear();
}

void TF_Spxxgl_Dxdz::saveRates()
{
    // If the save fails, guarded returns false and the dialog stays open; with no session the
    // dialog simply accepts.
    if (session_ && !guarded([this] { session_->save(); }))
        return;
    accept();
}

void TF_Spxxgl_Dxdz::done(int result)
{
    // Runs for accept, reject and Esc alike, so the query is closed and leave is called on every
    // way out.
    gridQuery().close();
    if (session_) {
        guarded([this] { session_->leave(); });
        session_.reset();
    }
    TFDialog::done(result);
}

void TF_Spxxgl_Dxdz::keyPressEvent(QKeyEvent* event)
{
    // F5 goes to saveRates like the button.
    if (event->key() == Qt::Key_F5) {
        saveRates();
        return;
    }
    // Return and Enter are swallowed so they never reach QDialog, which would otherwise press a
    // default button and close the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    TFDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------

TF_Spxxgl_Dxdz2::TF_Spxxgl_Dxdz2(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Spxxgl_Dxdz2"));
    setWindowTitle(QStringLiteral("单项打折"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("预设售价："), this), 0, 0);
    g_sj_ = new QLabel(this);
    g_sj_->setObjectName(QStringLiteral("g_sj"));
    form->addWidget(g_sj_, 0, 1);
    chkDz_ = new QCheckBox(this);
    chkDz_->setObjectName(QStringLiteral("chkDz"));
    form->addWidget(chkDz_, 1, 0, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("单项折扣："), this), 2, 0);
    tdxzk_ = new QLineEdit(this);
    tdxzk_->setObjectName(QStringLiteral("tdxzk"));
    tdxzk_->setMaxLength(4);
    // The rate takes up to two integer digits and two decimals, for example "0.85" or "9.5", in at
    // most 4 characters.
    tdxzk_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}(\\.\\d{0,2})?")), tdxzk_));
    form->addWidget(tdxzk_, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("单项售价："), this), 3, 0);
    tsj_ = new QLineEdit(this);
    tsj_->setObjectName(QStringLiteral("tsj"));
    tsj_->setMaxLength(7);
    // The price takes up to six integer digits and an optional two decimals, in at most 7
    // characters.
    tsj_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}(\\.\\d{0,2})?")), tsj_));
    form->addWidget(tsj_, 3, 1);
    root->addLayout(form);
    root->addWidget(new QLabel(QStringLiteral("用户可以输入单项售价,系统自动计算单项折扣。"), this));
    auto* btnSave = makeButton(QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), this);
    auto* btnExit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    addButtonRow(root, {btnSave, btnExit});

    // Both fields can be edited only while the kind's check box is on.
    connect(chkDz_, &QCheckBox::toggled, this, [this](bool on) {
        tdxzk_->setEnabled(on);
        tsj_->setEnabled(on);
    });
    // Typing a rate proposes the price, typing a price proposes the rate.
    connect(tdxzk_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires only on user input and not on setText, so these two handlers never
        // trigger each other in a loop.
        tsj_->setText(singleItemPrice(preset_, Money::parse(text).value_or(Money())).toFixed(2));
    });
    connect(tsj_, &QLineEdit::textEdited, this, [this](const QString& text) {
        tdxzk_->setText(singleItemRateText(Money::parse(text).value_or(Money()), preset_));
    });
    connect(btnSave, &QPushButton::clicked, this, &TF_Spxxgl_Dxdz2::saveRate);
    setSaveKey([this] { saveRate(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxxgl_Dxdz2::setKindCaption(const QString& caption)
{
    chkDz_->setText(caption);
}

void TF_Spxxgl_Dxdz2::setPresetPrice(Money price)
{
    preset_ = price;
    g_sj_->setText(price.toFixed(2));
}

void TF_Spxxgl_Dxdz2::formShow()
{
    // Each show resets the dialog: the price to the preset, the rate to 1.00, the box unchecked
    // and both fields disabled. setPresetPrice must therefore be called before the dialog is
    // shown.
    tsj_->setText(preset_.toFixed(2));
    tdxzk_->setText(Money(1).toFixed(2));
    chkDz_->setChecked(false);
    tdxzk_->setEnabled(false);
    tsj_->setEnabled(false);
    // Cleared so that closing without saving returns an empty value.
    HandoffMode.clear();
}

void TF_Spxxgl_Dxdz2::saveRate()
{
    // A rate is returned only while the box is checked, and it is normalised to two decimals, for
    // example "0.8" becomes "0.80".
    if (chkDz_->isChecked())
        HandoffMode = Money::parse(tdxzk_->text()).value_or(Money()).toFixed(2);
    accept();
}

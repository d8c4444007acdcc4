/*
 * Builds the fixed-asset window and its three money dialogs, and connects them to the fixed-asset
 * logic through the shared query Q_Gdzc. The window keeps two list filters, kind_ and justSaved_,
 * which openMovements passes with the period to fixedAssetMovementsStatement. Every search clears
 * justSaved_, and a dialog save appends its new id, so a saved row stays listed until the next
 * search. setQczcLabel rereads the totals after each movement dialog closes and after the opening
 * dialog is shown. btn_ZcjzClick lets the opening dialog appear only while no movement exists.
 */
#include "ui/accounts/gdzc.h"

#include "logic/core/datamodule.h"
#include "ui/accounts/accountforms.h"
#include "ui/blocks/datepresetmenu.h"
#include "ui/blocks/listprint.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// The grid and the printed list share these columns and differ only in the date column's caption
// ("发生日期" on screen, "日期" in print).
QList<GridColumn> movementColumns(const QString& dateCaption)
{
    return {GridColumn::text(QStringLiteral("zc_rq"), dateCaption, 90),
            GridColumn::text(QStringLiteral("zc_lx"), QStringLiteral("类型"), 90),
            GridColumn::amount(QStringLiteral("zc_je"), QStringLiteral("金额"), 120),
            GridColumn::text(QStringLiteral("u_name"), QStringLiteral("经办人"), 80),
            GridColumn::text(QStringLiteral("zc_note"), QStringLiteral("附加说明"))};
}

} // namespace

TF_Gdzc::TF_Gdzc(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Gdzc"));
    setWindowTitle(QStringLiteral("财务报表管理--固定资产"));
    auto* root = new QVBoxLayout(this);

    addToolbar(root, this,
               {{QStringLiteral("资产增加"), QStringLiteral("btn_Zczj"), [this] { btn_ZczjClick(); }},
                {QStringLiteral("资产减少"), QStringLiteral("btn_Zcjs"), [this] { btn_ZcjsClick(); }},
                {QStringLiteral("期初建账"), QStringLiteral("btn_Zcjz"), [this] { btn_ZcjzClick(); }},
                {QStringLiteral("打印"), QStringLiteral("btn_Prin"), [this] { btn_PrinClick(); }}});

    auto* labels = new QHBoxLayout;
    lblZe_ = new QLabel(this);
    lblZe_->setObjectName(QStringLiteral("lblZe"));
    lblQc_ = new QLabel(this);
    lblQc_->setObjectName(QStringLiteral("lblQc"));
    labels->addWidget(lblZe_);
    labels->addSpacing(40);
    labels->addWidget(lblQc_);
    labels->addStretch();
    root->addLayout(labels);

    auto* filter = new QHBoxLayout;
    const PeriodBoxes p = addQueryPeriod(filter, this, [this] { btnSearch1Click(); });
    tdate1_ = p.from;
    tdate2_ = p.to;
    auto* title = new QLabel(QStringLiteral("固定资产明细"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    filter->addWidget(title);
    filter->addStretch();
    auto* search = makeButton(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch1"), this);
    connect(search, &QPushButton::clicked, this, &TF_Gdzc::btnSearch1Click);
    filter->addWidget(search);
    root->addLayout(filter);

    cxGrid1_ = new TFGrid(this);
    cxGrid1_->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1_->setColumns(movementColumns(QStringLiteral("发生日期")));
    // The footer counts rows under the date column and sums the amount column; movementsReport
    // reads that sum back through footerText for its closing line.
    cxGrid1_->setFooter({FooterCell::captionCount(QStringLiteral("zc_rq"), QStringLiteral("记录数：")),
                         FooterCell::sum(QStringLiteral("zc_je"))});
    // The grid shows the shared query itself, so each openQuery on Q_Gdzc refills it.
    cxGrid1_->setModel(&movements());
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    // Each item captures its kind and passes it to setKindFilter. The third item passes an empty
    // kind, which lists every kind.
    const auto item = [&](const QString& caption, const QString& name, const QString& kind) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, kind] { setKindFilter(kind); });
    };
    item(QStringLiteral("显示增加资产(&X)"), QStringLiteral("btnRZj"), AssetIncreaseKind);
    item(QStringLiteral("显示减少资产(&Y)"), QStringLiteral("btnRJs"), AssetDecreaseKind);
    item(QStringLiteral("显示所有(&Z)"), QStringLiteral("btnRAll"), QString());
    connect(cxGrid1_, &TFGrid::contextMenuRequested, menu, [menu](const QPoint& at) { menu->popup(at); });
    root->addWidget(cxGrid1_, 1);

    previewKeys(this, {{Qt::Key_F2, [this] { btnSearch1Click(); }}});
    resize(820, 560);
}

SharedQuery& TF_Gdzc::movements() const
{
    // Every call fetches Q_Gdzc by name from the data module, so the grid, openMovements and
    // showMovementDialog all work on the one query.
    return F_DataModule->query(QStringLiteral("Q_Gdzc"), QStringLiteral("select * from jxc_zcmx order by id"));
}

void TF_Gdzc::formShow()
{
    // Every opening resets the period to this month and the kind to every kind, then reads the
    // labels and the list.
    setDatePresetRange(tdate1_, tdate2_, DatePreset::ThisMonth);
    kind_.clear();
    setQczcLabel();
    btnSearch1Click();
}

void TF_Gdzc::setQczcLabel()
{
    FixedAssetTotals t;
    // When reading the totals fails, guarded returns false and both labels keep their previous
    // text.
    if (!guarded([&] { t = fixedAssetTotals(F_DataModule->db()); }))
        return;
    lblZe_->setText(QStringLiteral("固定资产总额：") + t.total.toString() + QStringLiteral("元"));
    lblQc_->setText(QStringLiteral("期初金额：") + t.opening.toString() + QStringLiteral("元"));
}

void TF_Gdzc::openMovements()
{
    const SqlStatement st = fixedAssetMovementsStatement({tdate1_->date(), tdate2_->date()}, kind_, justSaved_);
    guarded([&] { movements().openQuery(st.sql, st.params); });
}

void TF_Gdzc::btnSearch1Click()
{
    // Clearing here drops the rows saved through a dialog that the period or kind would not list.
    justSaved_.clear();
    openMovements();
}

void TF_Gdzc::setKindFilter(const QString& kind)
{
    kind_ = kind;
    btnSearch1Click();
}

void TF_Gdzc::showMovementDialog(const QString& className)
{
    auto* dlg = WindowRegistry::instance().get<FixedAssetMovementDialog>(className);
    if (!dlg)
        return;
    // The totals are reread even when the dialog is cancelled; only an accepted save adds a row.
    const int result = execModal(dlg);
    setQczcLabel();
    if (result != QDialog::Accepted)
        return;
    // Ids are appended without clearing the earlier ones, so several saves in a row all stay
    // listed until the next search.
    justSaved_ << dlg->savedId();
    openMovements();
    cxGrid1_->setCurrentRow(movements().rowCount() - 1);
}

void TF_Gdzc::btn_ZczjClick()
{
    showMovementDialog(QStringLiteral("TF_Gdzc_Zj"));
}

void TF_Gdzc::btn_ZcjsClick()
{
    showMovementDialog(QStringLiteral("TF_Gdzc_Js"));
}

void TF_Gdzc::btn_ZcjzClick()
{
    bool refused = false;
    // If the check itself fails, nothing is shown and no dialog opens, the same outcome as a
    // refusal without its message.
    if (!guarded([&] { refused = fixedAssetMovementsExist(F_DataModule->db()); }))
        return;
    if (refused) {
        showInfo(assetCheckMessage(AssetCheck::HasMovements), this);
        return;
    }
    WindowRegistry::instance().show(QStringLiteral("TF_Gdzc_Qc"));
    setQczcLabel();
    btnSearch1Click();
}

TFReport TF_Gdzc::movementsReport() const
{
    // Both label texts reach the report twice: as the variables gdzcze and qcje, and side by side
    // as the second heading row.
    const PrintPeriod period = printPeriod(tdate1_, tdate2_);
    QVariantMap variables = period.variables();
    variables.insert(QStringLiteral("gdzcze"), lblZe_->text());
    variables.insert(QStringLiteral("qcje"), lblQc_->text());
    return gridListReport(*cxGrid1_,
                          {QStringLiteral("gdzcmx"),
                           QStringLiteral("固定资产明细表"),
                           {{period.heading(), QString()}, {lblZe_->text(), lblQc_->text()}},
                           movementColumns(QStringLiteral("日期")),
                           QStringLiteral("金额合计：") + cxGrid1_->footerText(QStringLiteral("zc_je")) +
                               QStringLiteral("　　") + printTimeText()},
                          variables);
}

void TF_Gdzc::btn_PrinClick()
{
    // Building the report and previewing it both run under guarded, like the database calls.
    guarded([this] { movementsReport().preview(this); });
}

// ---------------------------------------------------------------------------

FixedAssetMovementDialog::FixedAssetMovementDialog(bool increase, QWidget* parent)
    : MoneyEntryDialog(increase ? QStringLiteral("TF_Gdzc_Zj") : QStringLiteral("TF_Gdzc_Js"),
                       increase ? QStringLiteral("资产增加") : QStringLiteral("减少资产"), parent)
    , increase_(increase)
{
    // increase_ chooses this caption and, in movement(), the direction of the stored movement.
    addAmountRow(increase ? QStringLiteral("增加金额：") : QStringLiteral("减少金额："));
    addHandlerRow(QStringLiteral("经办人："));
    addNoteRow(QStringLiteral("附加说明："), 100);
    addButtons([this] { btnOKClick(); });
    resize(380, 200);
}

FixedAssetMovement FixedAssetMovementDialog::movement() const
{
    return {increase_, tje_->value(), comUser_->currentText(), tnote_->text()};
}

void FixedAssetMovementDialog::btnOKClick()
{
    const FixedAssetMovement m = movement();
    // saveEntry gets a callback that returns an empty string on success and the refusal text
    // otherwise. addFixedAssetMovement fills savedId_, which showMovementDialog reads after an
    // accepted close.
    saveEntry([&] {
        const AssetCheck c = addFixedAssetMovement(F_DataModule->db(), m, &savedId_);
        return c == AssetCheck::Ok ? QString() : assetCheckMessage(c);
    });
}

// ---------------------------------------------------------------------------

TF_Gdzc_Qc::TF_Gdzc_Qc(QWidget* parent)
    : MoneyEntryDialog(QStringLiteral("TF_Gdzc_Qc"), QStringLiteral("固定资产期初建账"), parent)
{
    addAmountRow(QStringLiteral("期初金额："));
    addButtons([this] { btnOKClick(); });
    resize(320, 120);
}

void TF_Gdzc_Qc::btnOKClick()
{
    const Money amount = tje_->value();
    // Unlike the movement dialogs, this save also passes saveEntry a success notice.
    saveEntry(
        [&] {
            const AssetCheck c = setFixedAssetOpening(F_DataModule->db(), amount);
            return c == AssetCheck::Ok ? QString() : assetCheckMessage(c);
        },
        QStringLiteral("保存成功！"));
}

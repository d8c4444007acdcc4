/*
 * Provides the two import dialogs of the sales window. TF_Spxs_Import is a DocImportWizard that
 * spxsImportSpec sets up to import sale lines into TF_Spxs. TF_Spxs_Cgd_Import lists purchase
 * receipts from the shared query Q_Jhd, narrows the grid by a key typed in tkey, and on confirm
 * copies the chosen receipt's lines into the open sale under that sale's number. formShow opens
 * the query and done closes it, so the receipts are loaded only while the dialog is up.
 */
#include "ui/sales/spxs_import.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/sales/sale_import.h"
#include "ui/trade/docwindow.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

DocImportWizardSpec spxsImportSpec()
{
    DocImportWizardSpec s;
    s.className = QStringLiteral("TF_Spxs_Import");
    s.caption = QStringLiteral("销售单数据导入");
    s.templateName = QStringLiteral("商品销售单模板");
    s.documentWindow = QStringLiteral("TF_Spxs");
    s.kind = saleImportKind();
    s.statusField = QStringLiteral("ghs_sn");
    s.columns = docImportPriceColumns();
    s.rowNumbers = false;
    s.linkHover = false;
    s.letterKeys = true;
    return s;
}

// The class name btnOKClick uses to find the open sale window.
const QString SaleWindow = QStringLiteral("TF_Spxs");

// Both the grid model and formShow/done reach the same shared query by this name, so they always
// work on one result set.
SharedQuery& receipts()
{
    return F_DataModule->query(QStringLiteral("Q_Jhd"));
}

} // namespace

TF_Spxs_Import::TF_Spxs_Import(QWidget* parent)
    : DocImportWizard(spxsImportSpec(), parent)
{
}

// ---------------------------------------------------------------------------

TF_Spxs_Cgd_Import::TF_Spxs_Cgd_Import(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Spxs_Cgd_Import"));
    setWindowTitle(QStringLiteral("选择要导入到当前销售单的采购进货单据"));
    resize(860, 460);
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入单据信息进行查找(F2)："), this));
    tkey_ = new QLineEdit(this);
    tkey_->setObjectName(QStringLiteral("tkey"));
    top->addWidget(tkey_, 1);
    auto* btnCx = new QToolButton(this);
    btnCx->setObjectName(QStringLiteral("btnCx"));
    btnCx->setText(QStringLiteral("查找"));
    btnCx->setAutoRaise(true);
    top->addWidget(btnCx);
    auto* btnOK = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    auto* btnCancel = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnCancel"), this);
    top->addWidget(btnOK);
    top->addWidget(btnCancel);
    root->addLayout(top);

    grid_ = new TFGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid2"));
    // The tooltip says receipts that had a whole-document return show their type in red.
    grid_->setToolTip(QStringLiteral("已做过“整单退货”的采购单，“类型”字段显示为红色文字。"));
    grid_->setColumns({GridColumn::text(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 160),
                       GridColumn::text(QStringLiteral("j_jhrq"), QStringLiteral("开单日期"), 90),
                       GridColumn::text(QStringLiteral("j_sn"), QStringLiteral("单据号"), 120),
                       GridColumn::amountDoc(QStringLiteral("j_yfje"), QStringLiteral("应付金额")),
                       GridColumn::amountDoc(QStringLiteral("j_sfje"), QStringLiteral("实付金额")),
                       GridColumn::amountDoc(QStringLiteral("wfje"), QStringLiteral("欠款金额")),
                       GridColumn::amountDoc(QStringLiteral("j_yhje"), QStringLiteral("优惠金额")),
                       GridColumn::text(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
                       GridColumn::text(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
                       GridColumn::text(QStringLiteral("j_note"), QStringLiteral("备注"), 160)});
    grid_->setFooter({FooterCell::caption(QStringLiteral("ghs_name"), QStringLiteral("单据数：")),
                      FooterCell::count(QStringLiteral("j_jhrq")),
                      FooterCell::sum(QStringLiteral("j_yfje"), fmt::AmountDoc),
                      FooterCell::sum(QStringLiteral("j_sfje"), fmt::AmountDoc),
                      FooterCell::sum(QStringLiteral("wfje"), fmt::AmountDoc),
                      FooterCell::sum(QStringLiteral("j_yhje"), fmt::AmountDoc)});
    // The grid shows the shared query directly. Filtering narrows only the rows shown, with no new
    // query.
    grid_->setModel(&receipts());
    root->addWidget(grid_, 1);

    connect(btnCx, &QToolButton::clicked, this, &TF_Spxs_Cgd_Import::btnCxClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxs_Cgd_Import::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click confirms the current row, just like F5 or the OK button.
    connect(grid_, &TFGrid::rowDoubleClicked, this, [this](int) { btnOKClick(); });
    // KeyPreview routes keys through handleKey before they reach the focused child.
    new KeyPreview(this, [this](QKeyEvent* e) { return handleKey(e); });
}

bool TF_Spxs_Cgd_Import::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        btnCxClick();
        return true;
    case Qt::Key_F5:
        btnOKClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;   // Enter must not close the window
    default:
        // Returning false lets other keys through, including Esc for the dialog's own close.
        return false;
    }
}

void TF_Spxs_Cgd_Import::formShow()
{
    guarded([] {
        // wfje is what is still owed: j_yfje 500 and j_sfje 300 give 200. order by a.id desc lists
        // the newest receipts first.
        receipts().openQuery(
            QStringLiteral("select a.*,a.j_yfje-a.j_sfje as wfje,b.ghs_name,b.ghs_jm,c.ck_name,d.u_name"
                           " from jxc_jhd a,jxc_ghsxx b,jxc_ckxx c,jxc_user d where "
                           "a.ghs_sn=b.ghs_sn and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn "
                           " order by a.id desc"));
    });
    // Selects the first row still shown, which is not always row 0 of the query.
    if (grid_->rowCount() > 0)
        grid_->setCurrentRow(grid_->shownRows().value(0));
}

void TF_Spxs_Cgd_Import::done(int result)
{
    // The query is closed before the base done() runs, whether the dialog was accepted or
    // rejected.
    receipts().close();
    TFDialog::done(result);
}

void TF_Spxs_Cgd_Import::btnCxClick()
{
    // Surrounding spaces are trimmed before the key is matched.
    const QString key = tkey_->text().trimmed();
    // A row stays visible when any of these five columns contains the key.
    grid_->setFilter(GridFilter::anyContains({QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"),
                                              QStringLiteral("j_sn"), QStringLiteral("u_name"),
                                              QStringLiteral("a_name")},
                                             key));
}

void TF_Spxs_Cgd_Import::btnOKClick()
{
    const QString receipt = grid_->currentValue(QStringLiteral("j_sn")).toString();
    // Only btnJhdClick sets "spxs". Without it, or without an open sale, the dialog just accepts
    // and copies nothing.
    if (HandoffDocKind == QLatin1String("spxs")) {
        if (TF_DocWindow* sale = docWindow(SaleWindow)) {
            // The copy goes under the sale's current number. The sale's lines are reloaded even if
            // the copy failed.
            const bool ok = guarded([&] { copyReceiptLinesToSale(F_DataModule->db(), receipt, sale->number()); });
            guarded([sale] { sale->reloadLines(); });
            sale->setButtons();
            // After a failed copy the dialog stays open, so the user can try another receipt.
            if (!ok)
                return;
        }
    }
    accept();
}

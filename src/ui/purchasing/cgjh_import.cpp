/*
 * Builds the purchase import wizard from a spec with the purchase import kind, price columns,
 * numbered rows, link hover, status field ts_dzl, letter keys off and TF_Cgjh as the receiving
 * window.
 */
#include "ui/purchasing/cgjh_import.h"

#include "logic/purchasing/purchase_import.h"

namespace {

DocImportWizardSpec cgjhImportSpec()
{
    DocImportWizardSpec s;
    s.className = QStringLiteral("TF_Cgjh_Import");
    s.caption = QStringLiteral("采购单据导入");
    s.templateName = QStringLiteral("采购进货单模板");
    s.documentWindow = QStringLiteral("TF_Cgjh");
    s.kind = purchaseImportKind();
    s.statusField = QStringLiteral("ts_dzl");
    s.columns = docImportPriceColumns();
    s.rowNumbers = true;
    s.linkHover = true;
    s.letterKeys = false;
    return s;
}

} // namespace

TF_Cgjh_Import::TF_Cgjh_Import(QWidget* parent)
    : DocImportWizard(cgjhImportSpec(), parent)
{
}

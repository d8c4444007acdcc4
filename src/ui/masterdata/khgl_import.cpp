/*
 * Fits the import wizard to customers or suppliers: partnerSetup picks the names, table and
 * captions for the side, and the window adds a note and a template link above the mapping grid.
 * Each staging or import gets a new PartnerImport for the stored side. TF_Khgl_Import and
 * TF_Ghsgl_Import only fix the side.
 */
#include "ui/masterdata/khgl_import.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

ImportWizard::Setup partnerSetup(PartnerImport::Side side)
{
    ImportWizard::Setup s;
    // Any side other than Customers gets the supplier setup.
    if (side == PartnerImport::Side::Customers) {
        s.className = QStringLiteral("TF_Khgl_Import");
        s.caption = QStringLiteral("导入客户数据");
        s.tableName = QStringLiteral("jxc_khxx");
        s.templateName = QStringLiteral("客户模板");
        s.dataCaption = QStringLiteral("客户资料");
        s.dataColumn = QStringLiteral("客户名称");
        s.dataNote = QStringLiteral("说明：不能导入重复的客户名称");
        s.listQuery = QStringLiteral("Q_Khxx");
    } else {
        s.className = QStringLiteral("TF_Ghsgl_Import");
        s.caption = QStringLiteral("导入供货商信息");
        s.tableName = QStringLiteral("jxc_ghsxx");
        s.templateName = QStringLiteral("供货商模板");
        s.dataCaption = QStringLiteral("供货商资料");
        s.dataColumn = QStringLiteral("供货商名称");
        s.dataNote = QStringLiteral("说明：不能导入重复的供货商名称");
        s.listQuery = QStringLiteral("Q_Ghsxx");
    }
    return s;
}

} // namespace

PartnerImportWindow::PartnerImportWindow(PartnerImport::Side side, QWidget* parent)
    : ImportWizard(partnerSetup(side), parent)
    , side_(side)
{
    // The note and the template link above the mapping grid.
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Excel表格的第一行为标题信息,即导入数据的项目名称"), mapPanel_));
    row->addWidget(templateLink(mapPanel_));
    row->addStretch();
    // Index 1 puts the row after lblFields_, the first item of the panel's vertical layout, and
    // before the mapping grid.
    static_cast<QBoxLayout*>(mapPanel_->layout())->insertLayout(1, row);
}

std::unique_ptr<ImportKind> PartnerImportWindow::makeKind()
{
    return std::make_unique<PartnerImport>(side_);
}

TF_Khgl_Import::TF_Khgl_Import(QWidget* parent)
    : PartnerImportWindow(PartnerImport::Side::Customers, parent)
{
}

TF_Ghsgl_Import::TF_Ghsgl_Import(QWidget* parent)
    : PartnerImportWindow(PartnerImport::Side::Suppliers, parent)
{
}

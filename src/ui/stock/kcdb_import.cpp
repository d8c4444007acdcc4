/*
 * Sets up the shared document import wizard for transfer lines and links it to the open transfer
 * window. The spec gives the template, the grid columns and the query over the operator's staged
 * rows. The target number and the reload after an import both come from the TF_Kcdb instance in
 * the window registry. When no such window is registered, the target number is empty and the
 * reload does nothing.
 */
#include "ui/stock/kcdb_import.h"

#include "logic/stock/stock_transfer.h"
#include "ui/stock/kcdb.h"
#include "ui/widgets/windowregistry.h"

namespace {

DocImportWizardSpec kcdbImportSpec()
{
    DocImportWizardSpec s;
    s.className = QStringLiteral("TF_Kcdb_Import");
    s.caption = QStringLiteral("库存调拨单导入");
    s.templateName = QStringLiteral("库存调拨单模板");
    s.documentWindow = QStringLiteral("TF_Kcdb");
    s.kind = transferImportKind();
    s.statusField = QStringLiteral("ts_dzl");
    s.columns = {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
                 GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
                 GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                 GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("规格型号")),
                 GridColumn::number(QStringLiteral("ts_sl"), QStringLiteral("数量")),
                 GridColumn::text(QStringLiteral("ts_note"), QStringLiteral("提示信息"), 200)};
    // Reads the staged rows for the one bound operator name. The left join keeps a staged row
    // whose g_sn matches no goods; it then shows with empty names. Rows are ordered by id, so they
    // appear in the order they were staged.
    s.gridStatement = QStringLiteral("select a.*,b.g_name,dw_name,gg_name,color_name from jxc_tempspxf a "
                                     "left outer join jxc_goods b on a.g_sn=b.g_sn where a.a_name=? order by a.id");
    s.rowNumbers = false;
    s.linkHover = false;
    return s;
}

// May return null; both callers check before using the window.
TF_Kcdb* transferWindow()
{
    return WindowRegistry::instance().get<TF_Kcdb>(QStringLiteral("TF_Kcdb"));
}

} // namespace

TF_Kcdb_Import::TF_Kcdb_Import(QWidget* parent)
    : DocImportWizard(kcdbImportSpec(), parent)
{
}

QString TF_Kcdb_Import::targetNumber() const
{
    TF_Kcdb* w = transferWindow();
    // An empty number when no transfer window is registered.
    return w ? w->documentNumber() : QString();
}

void TF_Kcdb_Import::linesImported()
{
    // The import neither shows the line buttons nor locks the out warehouse.
    if (TF_Kcdb* w = transferWindow())
        guarded([w] { w->reloadLines(); });
}

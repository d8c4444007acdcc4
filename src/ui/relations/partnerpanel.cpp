/*
 * Builds the supplier or customer contact picker from the matching stock panel spec, replacing its
 * columns, turning off button filters and fixing its size.
 */
#include "ui/relations/partnerpanel.h"

PickerPanelSpec partnerContactPanel(PartnerKind kind, const QString& panelName)
{
    const bool customer = kind == PartnerKind::Customer;
    PickerPanelSpec p = customer ? PickerPanelSpec::customers(panelName) : PickerPanelSpec::suppliers(panelName);
    // Every column field is this prefix plus a suffix, so a customer gets kh_sn to kh_address and
    // a supplier gets ghs_sn to ghs_address.
    const QString f = customer ? QStringLiteral("kh_") : QStringLiteral("ghs_");
    p.columns = {GridColumn::text(f + QStringLiteral("sn"), QStringLiteral("编号"), 70),
                 GridColumn::text(f + QStringLiteral("name"), customer ? QStringLiteral("客户名称")
                                                                       : QStringLiteral("供货商名称"), 180),
                 GridColumn::text(f + QStringLiteral("lxr"), QStringLiteral("联系人")),
                 GridColumn::text(f + QStringLiteral("tele"), QStringLiteral("联系电话")),
                 GridColumn::text(f + QStringLiteral("address"), QStringLiteral("联系地址"), 160)};
    p.buttonFilters = false;
    p.size = QSize(640, 280);
    return p;
}

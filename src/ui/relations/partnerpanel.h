#pragma once

// The partner panel of the relations windows: the suppliers (Q_Ghsxx) or customers (Q_Khxx)
// with "编号", the name, "联系人", "联系电话" and "联系地址"; filtered by the typed text only.

#include "logic/masterdata/partner_store.h"
#include "ui/blocks/pickerpanel.h"

PickerPanelSpec partnerContactPanel(PartnerKind kind, const QString& panelName);

/*
 * Opens the goods editor in document mode for new goods and, after each save, hands the new goods
 * number to the quantity dialog that the calling document needs.
 */
#include "ui/purchasing/cgjh_goods_add.h"

#include "logic/core/appstate.h"
#include "ui/widgets/windowregistry.h"

TF_Cgjh_Goods_Add::TF_Cgjh_Goods_Add(QWidget* parent)
    : TF_Spxxgl_Add(GoodsEditorMode::Document, parent)
{
    setObjectName(QStringLiteral("TF_Cgjh_Goods_Add"));
    setWindowTitle(QStringLiteral("增加商品"));
}

void TF_Cgjh_Goods_Add::afterSave(const QString& goodsSn)
{
    HandoffGoods = goodsSn;
    // Any other HandoffMode opens no dialog, yet HandoffGoods is still set and HandoffPayKind is
    // still emptied.
    if (HandoffMode == QLatin1String("cgjh") || HandoffMode == QLatin1String("cgjh_add"))
        WindowRegistry::instance().show(QStringLiteral("TF_Cgjh_Sele"));
    else if (HandoffMode == QLatin1String("spxs") || HandoffMode == QLatin1String("spxs_add"))
        WindowRegistry::instance().show(QStringLiteral("TF_Spxs_Sele"));
    // The opening quantity was for the line dialog only.
    HandoffPayKind.clear();
}

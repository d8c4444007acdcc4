/*
 * Holds the two line dialogs of the purchase windows. TF_Cgjh_Modi edits a pick-list row of
 * TF_Cgjh_Add or TF_Cgth_Add, or the current line of the return TF_Cgth. formShow chooses the
 * target from HandoffCaller and HandoffMode2 and keeps it in target_ and id_ for btnOKClick.
 * TF_Cgjh_Modi2 edits the receipt's current line, whose id TF_Cgjh passes in HandoffText. Both
 * load the price and quantity when shown and write them back on OK.
 */
#include "ui/purchasing/cgjh_modi.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/lookups.h"
#include "ui/widgets/windowregistry.h"
#include "ui/trade/docwindow.h"
#include "ui/trade/goodspicker.h"
#include "ui/widgets/moneyedit.h"

#include <QLabel>

namespace {

GoodsPicker* picker(const QString& className)
{
    // Null when the registry has no such window or that window is not a GoodsPicker.
    return qobject_cast<GoodsPicker*>(WindowRegistry::instance().existing(className));
}

} // namespace

TF_Cgjh_Modi::TF_Cgjh_Modi(QWidget* parent)
    : LineEntryDialog(QStringLiteral("TF_Cgjh_Modi"), QStringLiteral("商品信息"), parent)
{
}

void TF_Cgjh_Modi::formShow()
{
    // Reset first, so a failed or empty load leaves OK with no target, and OK then writes nothing.
    target_ = Target::None;
    id_ = 0;
    guarded([this] {
        Database& db = F_DataModule->db();
        QString goods;
        Money price;
        Money quantity;
        // A "cgjh_add" caller means the purchase picker. Otherwise mode "6" means the return
        // picker TF_Cgth_Add, and the mode is changed to "4" first.
        if (HandoffCaller == QLatin1String("cgjh_add") || HandoffMode2 == QLatin1String("6")) {
            const bool fromReturn = HandoffCaller != QLatin1String("cgjh_add");
            if (fromReturn)
                HandoffMode2 = QStringLiteral("4");
            GoodsPicker* p = picker(fromReturn ? QStringLiteral("TF_Cgth_Add") : QStringLiteral("TF_Cgjh_Add"));
            const int row = p ? p->pickGrid()->currentRow() : -1;
            // Returning here also skips setPrice and setQuantity, so the boxes keep their earlier
            // contents.
            if (row < 0)
                return;
            SharedQuery& q = p->pickQuery();
            id_ = q.value(row, QStringLiteral("id")).toLongLong();
            goods = q.text(row, QStringLiteral("g_sn"));
            price = Money::fromVariant(q.value(row, QStringLiteral("ts_dj")));
            quantity = Money::fromVariant(q.value(row, QStringLiteral("ts_sl")));
            priceLabel()->setText(fromReturn ? QStringLiteral("退货单价：") : QStringLiteral("参考进价："));
            info()->loadGoods(db, goods);
            if (!fromReturn) {
                TF_DocWindow* receipt = docWindow(QStringLiteral("TF_Cgjh"));
                // Only the purchase picker shows stock, taken in the receipt's warehouse or under
                // an empty warehouse number when no receipt is open.
                info()->setStock(getStockInWarehouse(db, receipt ? receipt->warehouseSn() : QString(), goods));
            }
            target_ = Target::PickRow;
        } else if (HandoffMode2 == QLatin1String("7")) {
            TF_DocWindow* ret = docWindow(QStringLiteral("TF_Cgth"));
            if (!ret || ret->lineCount() == 0)
                return;
            const QVariantMap line = ret->currentLine();
            id_ = line.value(QStringLiteral("id")).toLongLong();
            goods = line.value(QStringLiteral("g_sn")).toString();
            price = Money::fromVariant(line.value(QStringLiteral("th_dj")));
            quantity = Money::fromVariant(line.value(QStringLiteral("th_sl")));
            priceLabel()->setText(QStringLiteral("退货单价："));
            info()->loadGoods(db, goods);
            target_ = Target::ReturnLine;
        }
        setPrice(price);
        setQuantity(quantity);
    });
    quantityBox()->setFocus();
}

void TF_Cgjh_Modi::btnOKClick()
{
    // A refused quantity keeps the dialog open for both targets.
    if (!quantityAccepted())
        return;
    const bool ok = guarded([this] {
        Database& db = F_DataModule->db();
        if (target_ == Target::PickRow) {
            updatePickRow(db, id_, price(), quantity());
            // The shared Q_Tempspxf is reopened only when it is active, so the edited row's new
            // values are read back.
            SharedQuery& pick = F_DataModule->query(QStringLiteral("Q_Tempspxf"));
            if (pick.isActive())
                pick.reopen();
        } else if (target_ == Target::ReturnLine) {
            TF_DocWindow* ret = docWindow(QStringLiteral("TF_Cgth"));
            if (!ret)
                return;
            // The line is written to the return window's own store and number, and then its grid
            // reloads.
            updateDocumentLine(db, ret->spec().store, ret->number(), id_, price(), quantity());
            ret->reloadLines();
            // The amount due follows the stored lines.
            ret->updateBottomJe();
        }
    });
    // The dialog is accepted only when guarded reports success, so a failure leaves it open.
    if (ok)
        accept();
}

// ---------------------------------------------------------------------------

TF_Cgjh_Modi2::TF_Cgjh_Modi2(QWidget* parent)
    : LineEntryDialog(QStringLiteral("TF_Cgjh_Modi2"), QStringLiteral("商品信息"), parent)
{
}

void TF_Cgjh_Modi2::formShow()
{
    guarded([this] {
        // Without an open receipt nothing is loaded into the dialog.
        TF_DocWindow* receipt = docWindow(QStringLiteral("TF_Cgjh"));
        if (!receipt)
            return;
        const QVariantMap line = receipt->currentLine();
        info()->showRow(line);
        const QString goods = line.value(QStringLiteral("g_sn")).toString();
        info()->setStock(getStockInWarehouse(F_DataModule->db(), receipt->warehouseSn(), goods));
        setPrice(Money::fromVariant(line.value(QStringLiteral("jh_dj"))));
        setQuantity(Money::fromVariant(line.value(QStringLiteral("jh_sl"))));
    });
    quantityBox()->setFocus();
}

void TF_Cgjh_Modi2::btnOKClick()
{
    if (!quantityAccepted())
        return;
    const bool ok = guarded([this] {
        TF_DocWindow* receipt = docWindow(QStringLiteral("TF_Cgjh"));
        if (!receipt)
            return;
        // The line id is the one TF_Cgjh::modifyLine put in HandoffText. Only the grid reloads
        // here, and that caller refreshes the totals after the dialog returns.
        updateDocumentLine(F_DataModule->db(), ReceiptLineStore, receipt->number(), HandoffText.toLongLong(), price(),
                           quantity());
        receipt->reloadLines();
    });
    if (ok)
        accept();
}

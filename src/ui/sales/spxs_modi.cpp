/*
 * Loads one sale line, one return line or one picker row into the quantity and price editor, and
 * writes the edited price and quantity back to where it came from. formShow reads HandoffMode2,
 * fills in the goods info, stock, price and quantity, and records in target_ and id_ what was
 * loaded. btnOKClick then dispatches on target_ to update the pick row or the document line and to
 * refresh the window that shows it. The two calls share target_, id_, forSale_ and oldAmount_, so
 * btnOKClick relies on the values the latest formShow left.
 */
#include "ui/sales/spxs_modi.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/lookups.h"
#include "ui/trade/docwindow.h"
#include "ui/trade/goodspicker.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QLabel>
#include <QToolButton>

namespace {

// Returns the picker window of that class already held by the registry, or null when the registry
// gives none or the window is not a GoodsPicker.
GoodsPicker* picker(const QString& className)
{
    return qobject_cast<GoodsPicker*>(WindowRegistry::instance().existing(className));
}

} // namespace

TF_Spxs_Modi::TF_Spxs_Modi(QWidget* parent)
    : LineEntryDialog(QStringLiteral("TF_Spxs_Modi"), QStringLiteral("商品信息"), parent)
{
    priceLabel()->setObjectName(QStringLiteral("Label17"));
    // Has no action here: the named prices are chosen in the quantity dialog.
    btnSpsj_ = addPriceButton(QStringLiteral("btnSpsj"));
    // Two decimals in the quantity box, so fractional quantities such as 1.5 can be entered.
    quantityBox()->setDecimals(2);
}

void TF_Spxs_Modi::formShow()
{
    // Reset before anything is read, so a showing whose source row or line is missing leaves
    // target_ None, and confirming then only rejects.
    target_ = Target::None;
    id_ = 0;
    const QString mode = HandoffMode2;
    const bool forReturn = mode == QLatin1String("xsth") || mode == QLatin1String("xsth_add");
    forSale_ = mode == QLatin1String("spxs") || mode == QLatin1String("spxs_add");
    setWindowTitle(QStringLiteral("商品信息"));
    priceLabel()->setText(forReturn ? QStringLiteral("退货单价：") : QStringLiteral("参考售价："));
    btnSpsj_->setVisible(!forReturn);
    guarded([&] {
        Database& db = F_DataModule->db();
        Money price;
        Money quantity;
        // Picker modes read the current row of the picker's shared query; without an open picker
        // or a current row the lambda returns and price, quantity and target stay unset.
        if (mode == QLatin1String("spxs_add") || mode == QLatin1String("xsth_add")) {
            GoodsPicker* p = picker(forReturn ? QStringLiteral("TF_Xsth_Add") : QStringLiteral("TF_Spxs_Add"));
            const int row = p ? p->pickGrid()->currentRow() : -1;
            if (row < 0)
                return;
            SharedQuery& q = p->pickQuery();
            id_ = q.value(row, QStringLiteral("id")).toLongLong();
            const QString goods = q.text(row, QStringLiteral("g_sn"));
            price = Money::fromVariant(q.value(row, QStringLiteral("ts_dj")));
            quantity = Money::fromVariant(q.value(row, QStringLiteral("ts_sl")));
            info()->loadGoods(db, goods);
            TF_DocWindow* doc = docWindow(forReturn ? QStringLiteral("TF_Xsth") : QStringLiteral("TF_Spxs"));
            // The warehouse comes from the document window the picker belongs to; without that
            // window an empty warehouse number is passed.
            info()->setStock(getStockInWarehouse(db, doc ? doc->warehouseSn() : QString(), goods));
            target_ = Target::PickRow;
        } else if (mode == QLatin1String("xsth") || mode == QLatin1String("spxs")) {
            TF_DocWindow* doc = docWindow(forReturn ? QStringLiteral("TF_Xsth") : QStringLiteral("TF_Spxs"));
            if (!doc || doc->lineCount() == 0)
                return;
            const QVariantMap line = doc->currentLine();
            const QString goods = line.value(QStringLiteral("g_sn")).toString();
            if (forReturn) {
                id_ = line.value(QStringLiteral("id")).toLongLong();
                price = Money::fromVariant(line.value(QStringLiteral("th_dj")));
                quantity = Money::fromVariant(line.value(QStringLiteral("th_sl")));
                // The old amount is kept so that btnOKClick can move the return's payable by the
                // difference.
                oldAmount_ = Money::fromVariant(line.value(QStringLiteral("th_zje")));
                info()->loadGoods(db, goods);
                target_ = Target::ReturnLine;
            } else {
                // For a sale line the goods go into HandoffGoods and the line id comes from
                // HandoffText, not from the line itself as in the return branch.
                HandoffGoods = goods;
                id_ = HandoffText.toLongLong();
                price = Money::fromVariant(line.value(QStringLiteral("ls_dj")));
                quantity = Money::fromVariant(line.value(QStringLiteral("ls_sl")));
                info()->showRow(line);
                target_ = Target::SaleLine;
            }
            info()->setStock(getStockInWarehouse(db, doc->warehouseSn(), goods));
        }
        setPrice(price);
        setQuantity(quantity);
    });
    quantityBox()->setFocus();
}

void TF_Spxs_Modi::btnOKClick()
{
    // Nothing was loaded, so there is nothing to write.
    if (target_ == Target::None) {
        reject();
        return;
    }
    if (forSale_) {
        // The goods' total stock, not the warehouse's shown above.
        Money stock;
        // A failed read keeps the dialog open without asking. The stock is cut to whole units:
        // with g_kc 5.7 the limit is 5, so a quantity of 5.5 asks the question.
        if (!guarded([&] {
                stock = Money::fromVariant(F_DataModule->db().queryValue(
                            QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {info()->goods()}))
                            .truncated(0);
            }))
            return;
        // Answering No keeps the dialog open so the quantity can be changed.
        if (quantity() > stock &&
            !askYesNo(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?"), this))
            return;
    }
    const bool ok = guarded([this] {
        Database& db = F_DataModule->db();
        switch (target_) {
        case Target::PickRow: {
            updatePickRow(db, id_, price(), quantity());
            SharedQuery& pick = F_DataModule->query(QStringLiteral("Q_Tempspxf"));
            // Reopening the picker's shared query makes the picker show the updated row; an
            // inactive query is left closed.
            if (pick.isActive())
                pick.reopen();
            break;
        }
        case Target::SaleLine:
            if (TF_DocWindow* sale = docWindow(QStringLiteral("TF_Spxs"))) {
                updateDocumentLine(db, SaleLineStore, sale->number(), id_, price(), quantity());
                sale->reloadLines();
            }
            break;
        case Target::ReturnLine:
            if (TF_DocWindow* ret = docWindow(QStringLiteral("TF_Xsth"))) {
                updateDocumentLine(db, ret->spec().store, ret->number(), id_, price(), quantity());
                ret->reloadLines();
                // New amount minus old amount: a line of 30 changed to 12 × 3 = 36 moves the
                // payable by +6. A missing return window skips both the write and the adjustment.
                ret->adjustPayable(price() * quantity() - oldAmount_);
            }
            break;
        case Target::None:
            break;
        }
    });
    // The dialog stays open when the write threw, so the edit is not lost.
    if (ok)
        accept();
}

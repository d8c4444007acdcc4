#pragma once

// The line dialogs of the documents: one goods with a price and a quantity.
//
// GoodsInfoBox is the group "商品信息" (商品编号 gsn, 商品名称 gname, 主演主唱 ggname,
// 单位 dwname, 导演 colorname, 当前库存 gkc, 备注 gbz). LineEntryDialog puts it above a price
// box (tgpjjj, two decimals, at most 8 characters) and a whole-number quantity box (tsl, at
// most 7 characters, a minus sign refused) with "确定(F5)" and "退出(Esc)"; a kind derives
// and implements btnOKClick(). The quantity and price dialogs (quantitydialog.h) and the
// line modify dialogs are built on it.

#include "logic/core/database.h"
#include "logic/base/money.h"
#include "ui/blocks/tfdialog.h"

#include <QGroupBox>
#include <QVariantMap>

class MoneyEdit;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

class GoodsInfoBox : public QGroupBox {
    Q_OBJECT
public:
    explicit GoodsInfoBox(QWidget* parent = nullptr);

    // Fills the labels from the goods row (the stock label with g_kc); returns the row
    // (empty for unknown goods).
    QVariantMap loadGoods(Database& db, const QString& goods);
    // Fills the labels from a row that carries the goods fields (a document line).
    void showRow(const QVariantMap& row);
    void setStock(Money stock);
    QString goods() const { return goods_; }
    QString text(const QString& objectName) const;

private:
    QString goods_;
    QList<QLabel*> labels_;
};

class LineEntryDialog : public TFDialog {
    Q_OBJECT
public:
    LineEntryDialog(const QString& className, const QString& caption, QWidget* parent = nullptr);

    GoodsInfoBox* info() const { return info_; }
    QLabel* priceLabel() const { return priceLabel_; }
    MoneyEdit* priceBox() const { return price_; }
    MoneyEdit* quantityBox() const { return quantity_; }
    Money price() const;
    Money quantity() const;
    void setPrice(Money value);
    void setQuantity(Money value);

    // "确定(F5)".
    virtual void btnOKClick() = 0;

protected:
    // The layout below the price and quantity line, for pages of the kind.
    QVBoxLayout* body() const { return body_; }
    // A small button after the price box and its "元" (the named prices of the sales dialogs).
    QToolButton* addPriceButton(const QString& objectName);
    // Refuses a quantity of 0 with "数量不能为0！"; true when the quantity may be written.
    bool quantityAccepted();

private:
    GoodsInfoBox* info_;
    QLabel* priceLabel_;
    MoneyEdit* price_;
    MoneyEdit* quantity_;
    QHBoxLayout* entry_;
    QVBoxLayout* body_;
};

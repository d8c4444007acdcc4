#pragma once

// The named sale prices of one goods: the list TF_Spxxgl_Price ("商品售价列表") and its edit
// dialog TF_Spxxgl_Price_Modi ("修改售价").
//
// The opener names itself in formFlag and registers once, under PriceChannel and that flag,
// where the goods number is read and where the chosen price is written:
//     handback::setTarget(PriceChannel, "spxxgl_add", this,
//                         {[this] { return g_sn->text().trimmed(); },
//                          [this](const QString& price) { g_sj->setText(price); }});
//     auto* list = WindowRegistry::instance().get<TF_Spxxgl_Price>("TF_Spxxgl_Price");
//     list->formFlag = "spxxgl_add";
//     execModal(list);
// The flags of the openers: "spxxgl_add", "spxxgl_modi", "cgjh_goods_add", "spxs_sele".

#include "ui/blocks/masterlist.h"
#include "ui/blocks/tfdialog.h"

class MoneyEdit;
class QLineEdit;

inline const QString PriceChannel = QStringLiteral("price");

class TF_Spxxgl_Price : public TF_MasterList {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Price(QWidget* parent = nullptr);

    // The opener's flag; kept until the next opener sets it.
    QString formFlag;
    // The goods number the list shows.
    QString goodsSn() const { return goodsSn_; }
    // Writes the focused price into the opener's price box and closes.
    void setParentFormTxt() { pickCurrent(); }

protected:
    void shown() override;
    void modifyRow(int row) override;
    QString pickTag() const override { return formFlag; }

private:
    QString goodsSn_;
};

class TF_Spxxgl_Price_Modi : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Price_Modi(QWidget* parent = nullptr);
    void setRow(int id, const QString& goodsSn, const QString& name, const QVariant& price);
    void saveValue();

protected:
    void formShow() override;

private:
    QLineEdit* tname_;
    MoneyEdit* tprice_;
    int id_ = 0;
    QString goodsSn_;
    QString name_;
    QVariant price_;
};

/*
 * Builds the goods information group and the line-entry dialog shared by the documents' line
 * dialogs. GoodsInfoBox makes one selectable label per entry of infoLabels and keeps them in that
 * order, so showRow() pairs each label with its field by position and setStock() reaches the stock
 * label by index. LineEntryDialog stacks the box, an entry line with price, quantity and the two
 * buttons, and an empty body layout for a kind's own pages; both the OK button and the save key
 * run the derived btnOKClick().
 */
#include "ui/trade/goodsinfo.h"

#include "ui/widgets/displayformat.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/moneyedit.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// One label of the group: its object name, the caption shown in the form and the goods field it
// displays.
struct InfoLabel {
    const char* name;
    const char* caption;
    const char* field;
};

// This order is the order of labels_: the stock entry g_kc must stay sixth, because setStock()
// writes index 5.
const InfoLabel infoLabels[] = {
    {"gsn", "商品编号：", "g_sn"},        {"gname", "商品名称：", "g_name"},
    {"ggname", "主演主唱：", "gg_name"},  {"dwname", "单        位：", "dw_name"},
    {"colorname", "导        演：", "color_name"}, {"gkc", "当前库存：", "g_kc"},
    {"gbz", "备        注：", "g_bz"},
};

} // namespace

GoodsInfoBox::GoodsInfoBox(QWidget* parent)
    : QGroupBox(QStringLiteral("商品信息"), parent)
{
    auto* form = new QFormLayout(this);
    for (const InfoLabel& l : infoLabels) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(l.name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(QString::fromUtf8(l.caption), label);
        labels_ << label;
    }
}

QVariantMap GoodsInfoBox::loadGoods(Database& db, const QString& goods)
{
    const QList<QVariantMap> rows = db.selectRows(QStringLiteral("select * from jxc_goods where g_sn=?"), {goods});
    // value(0) yields an empty map when no goods match, so every label is cleared and the empty
    // row is returned.
    const QVariantMap row = rows.value(0);
    showRow(row);
    // Set after showRow(), which took g_sn from the row, so unknown goods still keep the requested
    // code.
    goods_ = goods;
    return row;
}

void GoodsInfoBox::showRow(const QVariantMap& row)
{
    int i = 0;
    for (const InfoLabel& l : infoLabels) {
        const QVariant v = row.value(QLatin1String(l.field));
        QLabel* label = labels_.at(i++);
        // The stock goes through Money for its display format; a null stock shows an empty label
        // rather than 0.
        if (qstrcmp(l.field, "g_kc") == 0)
            label->setText(v.isNull() ? QString() : Money::fromVariant(v).toString());
        else
            label->setText(v.toString());
    }
    // goods() follows the row shown; a row without g_sn leaves it empty.
    goods_ = row.value(QStringLiteral("g_sn")).toString();
}

void GoodsInfoBox::setStock(Money stock)
{
    // Index 5 is the g_kc label, by the order of infoLabels.
    labels_.at(5)->setText(stock.toString());
}

QString GoodsInfoBox::text(const QString& objectName) const
{
    // The first label with that object name wins; an unknown name gives an empty string.
    for (QLabel* l : labels_)
        if (l->objectName() == objectName)
            return l->text();
    return {};
}

// ---------------------------------------------------------------------------

LineEntryDialog::LineEntryDialog(const QString& className, const QString& caption, QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(className);
    setWindowTitle(caption);
    auto* root = new QVBoxLayout(this);
    info_ = new GoodsInfoBox(this);
    root->addWidget(info_);

    auto* entry = new QHBoxLayout;
    entry_ = entry;
    priceLabel_ = new QLabel(QStringLiteral("参考进价："), this);
    priceLabel_->setObjectName(QStringLiteral("lPrice"));
    entry->addWidget(priceLabel_);
    price_ = new MoneyEdit(2, 8, fmt::AmountDoc, this);
    price_->setObjectName(QStringLiteral("tgpjjj"));
    entry->addWidget(price_);
    entry->addWidget(new QLabel(QStringLiteral("元"), this));
    entry->addSpacing(16);
    entry->addWidget(new QLabel(QStringLiteral("数量："), this));
    // No decimals and at most 7 characters; the box starts at 1.
    quantity_ = new MoneyEdit(0, 7, QStringLiteral("0;-,0"), this);
    quantity_->setObjectName(QStringLiteral("tsl"));
    quantity_->setNegativeAllowed(false);
    quantity_->setValue(Money(1));
    entry->addWidget(quantity_);
    entry->addStretch();
    auto* btnOK = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    auto* btnExit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnCancel"), this);
    entry->addWidget(btnOK);
    entry->addWidget(btnExit);
    root->addLayout(entry);
    body_ = new QVBoxLayout;
    root->addLayout(body_, 1);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The save key and the button both run the kind's btnOKClick().
    setSaveKey([this] { btnOKClick(); });
    // The lists below the entry line (history, quotations) are for reading: Enter in the
    // quantity box confirms the line.
    setEnterSaves(true);
}

QToolButton* LineEntryDialog::addPriceButton(const QString& objectName)
{
    auto* b = new QToolButton(this);
    b->setObjectName(objectName);
    b->setText(QStringLiteral("…"));
    // After the price box and its "元".
    entry_->insertWidget(entry_->indexOf(price_) + 2, b);
    return b;
}

Money LineEntryDialog::price() const
{
    return price_->value();
}

Money LineEntryDialog::quantity() const
{
    return quantity_->value();
}

void LineEntryDialog::setPrice(Money value)
{
    price_->setValue(value);
}

void LineEntryDialog::setQuantity(Money value)
{
    quantity_->setValue(value);
}

bool LineEntryDialog::quantityAccepted()
{
    // Only zero is refused here; the quantity box itself already refuses a minus sign.
    if (quantity().isZero()) {
        showInfo(QStringLiteral("数量不能为0！"), this);
        return false;
    }
    return true;
}


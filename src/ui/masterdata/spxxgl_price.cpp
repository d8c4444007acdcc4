/*
 * Lists the named sale prices of one goods and lets a single price be edited. On each show,
 * TF_Spxxgl_Price reads the goods number from the handback channel under its opener's formFlag. It
 * then calls ensureGoodsPrices for that goods and opens Q_GoodsPrice with PriceStatement. Confirm
 * or a double-click passes the row's gp_price back through PriceChannel. Modify hands the row to
 * TF_Spxxgl_Price_Modi. Its save updates the row by id and reopens the same query with the same
 * statement, so the list behind it shows the new values.
 */
#include "ui/masterdata/spxxgl_price.h"

#include "logic/core/handback.h"
#include "ui/blocks/typingfilter.h"
#include "logic/masterdata/lookuplists.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Ordering by id keeps the rows in a stable order across reopens.
const QString PriceStatement = QStringLiteral("select * from jxc_goodsprice where g_sn=? order by id");
}

TF_Spxxgl_Price::TF_Spxxgl_Price(QWidget* parent)
    : TF_MasterList(parent)
{
    MasterListSpec s;
    s.className = QStringLiteral("TF_Spxxgl_Price");
    s.caption = QStringLiteral("商品售价列表");
    s.queryName = QStringLiteral("Q_GoodsPrice");
    // The statement needs the goods number, and that is known only once shown has read it from the
    // channel.
    s.openOnShow = false;
    s.columns = {GridColumn::text(QStringLiteral("gp_name"), QStringLiteral("售价名称")),
                 GridColumn::number(QStringLiteral("gp_price"), QStringLiteral("售价"), QStringLiteral("0.00"))};
    s.fillWidth = true;
    s.buttons = {ListButton::of(ListCommand::Modify), ListButton::of(ListCommand::Exit),
                 ListButton::of(ListCommand::Confirm)};
    s.doubleClick = ListCommand::Confirm;
    // Confirm writes the current row's gp_price to PriceChannel; pickTag supplies formFlag, so the
    // value reaches the opener that registered under that flag.
    s.pick = {PriceChannel, QStringLiteral("gp_price")};
    s.size = QSize(380, 320);
    build(s);
}

void TF_Spxxgl_Price::shown()
{
    goodsSn_ = handback::read(PriceChannel, formFlag);
    // ensureGoodsPrices runs first, so the query opens on the price rows it leaves for this goods.
    guarded([this] {
        ensureGoodsPrices(F_DataModule->db(), goodsSn_);
        query().openQuery(PriceStatement, {goodsSn_});
    });
}

void TF_Spxxgl_Price::modifyRow(int row)
{
    auto* dlg = WindowRegistry::instance().get<TF_Spxxgl_Price_Modi>(QStringLiteral("TF_Spxxgl_Price_Modi"));
    // When the registry gives no dialog, the row is left as it is.
    if (!dlg)
        return;
    // The id is read before the dialog opens, because its save reopens the query and the row index
    // may then point elsewhere. Locating by id afterwards selects the same price again.
    const int id = grid()->value(row, QStringLiteral("id")).toInt();
    dlg->setRow(id, grid()->value(row, QStringLiteral("g_sn")).toString(),
                grid()->value(row, QStringLiteral("gp_name")).toString(), grid()->value(row, QStringLiteral("gp_price")));
    if (execModal(dlg) == QDialog::Accepted)
        grid()->setCurrentRow(query().locate(QStringLiteral("id"), id));
}

// ---------------------------------------------------------------------------

TF_Spxxgl_Price_Modi::TF_Spxxgl_Price_Modi(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Spxxgl_Price_Modi"));
    setWindowTitle(QStringLiteral("修改售价"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("名称："), this), 0, 0);
    tname_ = new QLineEdit(this);
    tname_->setObjectName(QStringLiteral("tname"));
    // Caps the price name at 32 characters.
    setCharacterLimit(tname_, 32);
    installTypingFilter(tname_);
    form->addWidget(tname_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("价格："), this), 1, 0);
    // Only an amount can be typed (the price column holds numbers), up to four decimals as
    // the column keeps them; shown as a currency while the box is not being edited.
    tprice_ = new MoneyEdit(4, 8, fmt::AmountDoc, this);
    tprice_->setObjectName(QStringLiteral("tprice"));
    form->addWidget(tprice_, 1, 1);
    root->addLayout(form);
    auto* btnSave = makeButton(QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), this);
    auto* btnExit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    addButtonRow(root, {btnSave, btnExit});
    connect(btnSave, &QPushButton::clicked, this, &TF_Spxxgl_Price_Modi::saveValue);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    setSaveKey([this] { saveValue(); });
}

void TF_Spxxgl_Price_Modi::setRow(int id, const QString& goodsSn, const QString& name, const QVariant& price)
{
    id_ = id;
    goodsSn_ = goodsSn;
    name_ = name;
    price_ = price;
}

void TF_Spxxgl_Price_Modi::formShow()
{
    tname_->setText(name_);
    // The stored price reaches the dialog as a QVariant and is converted to Money for the amount
    // box.
    tprice_->setValue(Money::fromVariant(price_));
    tname_->setFocus();
}


void TF_Spxxgl_Price_Modi::saveValue()
{
    const Money price = tprice_->value();
    // The name is trimmed before it is written.
    const bool ok = guarded([&] {
        updateGoodsPrice(F_DataModule->db(), id_, tname_->text().trimmed(), price);
        // Reopens the shared Q_GoodsPrice with the goods number passed in setRow, so the list
        // refreshes. The dialog closes only when guarded reports that both steps succeeded.
        F_DataModule->query(QStringLiteral("Q_GoodsPrice")).openQuery(PriceStatement, {goodsSn_});
    });
    if (ok)
        accept();
}

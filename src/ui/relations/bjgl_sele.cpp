/*
 * One dialog class serves both registered names, TF_Bjgl_Sele and TF_Bjgl_Modi, chosen by Mode.
 * formShow reads the goods code from HandoffGoods, shows its code, name and preset purchase and
 * sale prices, and starts the price box at the preset sale price when staging or at the price
 * given by setRow when changing. btnOKClick sends the price to stageQuotation, or by HandoffMode
 * to the staged-row, customer or supplier price setter, and closes with accept only when guarded
 * returns true.
 */
#include "ui/relations/bjgl_sele.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/relations/quotations.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/moneyedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

TF_BjglPrice::TF_BjglPrice(Mode mode, QWidget* parent)
    : TFDialog(parent)
    , mode_(mode)
{
    // The object name decides under which name the window registry finds this instance.
    setObjectName(mode == Mode::Stage ? QStringLiteral("TF_Bjgl_Sele") : QStringLiteral("TF_Bjgl_Modi"));
    setWindowTitle(QStringLiteral("报价商品信息"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    const auto value = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromUtf8(name));
        return l;
    };
    tgsn_ = value("tg_sn");
    tgname_ = value("tg_name");
    tgjj_ = value("tg_jj");
    tgsj_ = value("tg_sj");
    const QStringList captions = {QStringLiteral("商品编号："), QStringLiteral("商品名称："),
                                  QStringLiteral("预设进价："), QStringLiteral("预设售价：")};
    const QList<QLabel*> values = {tgsn_, tgname_, tgjj_, tgsj_};
    for (int i = 0; i < values.size(); ++i) {
        form->addWidget(new QLabel(captions.at(i), this), i, 0);
        form->addWidget(values.at(i), i, 1, 1, 2);
    }
    lblPrice_ = new QLabel(QStringLiteral("我方报价："), this);
    lblPrice_->setObjectName(QStringLiteral("lblPrice"));
    form->addWidget(lblPrice_, 4, 0);
    tbj_ = new MoneyEdit(2, 8, fmt::Decimal2, this);
    tbj_->setObjectName(QStringLiteral("tbj"));
    form->addWidget(tbj_, 4, 1);
    form->addWidget(new QLabel(QStringLiteral("元"), this), 4, 2);
    root->addLayout(form);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnOKClick(); });
    resize(340, 200);
}

void TF_BjglPrice::setPriceLabel(const QString& text)
{
    lblPrice_->setText(text);
}

void TF_BjglPrice::setRow(qint64 id, Money price)
{
    id_ = id;
    rowPrice_ = price;
}

Money TF_BjglPrice::price() const
{
    return tbj_->value();
}

void TF_BjglPrice::formShow()
{
    // Copied at show time so OK writes the goods shown, whatever HandoffGoods holds later.
    goods_ = HandoffGoods;
    guarded([this] {
        const QVariantList g = F_DataModule->db().queryRow(
            QStringLiteral("select g_sn,g_name,g_jj,g_sj from jxc_goods where g_sn=?"), {goods_});
        tgsn_->setText(g.value(0).toString());
        tgname_->setText(g.value(1).toString());
        tgjj_->setText(g.value(2).toString());
        tgsj_->setText(g.value(3).toString());
        // Example: staging a goods whose g_sj is 12.50 starts the box at 12.50; changing a row
        // stored at 11.00 starts it at 11.00.
        tbj_->setValue(mode_ == Mode::Stage ? Money::fromVariant(g.value(3)) : rowPrice_);
    });
    // Focus with the text selected so the first keystroke replaces the starting price.
    tbj_->setFocus();
    tbj_->selectAll();
}

void TF_BjglPrice::btnOKClick()
{
    const Money p = tbj_->value();
    Database& db = F_DataModule->db();
    const bool done = guarded([&] {
        if (mode_ == Mode::Stage) {
            stageQuotation(db, goods_, p, CurrentOperatorName);
        } else if (HandoffMode == QLatin1String("bjgl_add")) {
            setStagedQuotationPrice(db, id_, p);
        } else if (HandoffMode == QLatin1String("bjgl")) {
            setQuotationPrice(db, PartnerKind::Customer, id_, p);
        } else if (HandoffMode == QLatin1String("bjgl2")) {
            setQuotationPrice(db, PartnerKind::Supplier, id_, p);
        }
    });
    // A refused write leaves the dialog open with the typed price for correction.
    if (done)
        accept();
}

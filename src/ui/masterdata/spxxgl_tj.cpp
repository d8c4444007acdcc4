/*
 * Edits the stored prices and special-price settings of the goods named by HandoffGoods. formShow
 * loads them with loadGoodsPrices, resets the special-price part to defaults and then fills it
 * from the record. Two check boxes control which boxes are enabled. saveAdjustment collects every
 * box into a GoodsPrices through pricesOfBoxes, lets checkGoodsPrices refuse it with a message,
 * and writes it with savePriceAdjustment. The single-item discount window gets the goods number
 * through HandoffKey only for the span of its show call.
 */
#include "ui/masterdata/spxxgl_tj.h"

#include "logic/core/appstate.h"
#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/widgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimeEdit>

namespace {

// The validator accepts an optional minus sign, up to 8 integer digits and up to 4 decimals,
// within a total of 12 characters. For example, "12.5" is accepted and a fifth decimal is refused.
// Partial input such as "", "-" or "." also matches.
QLineEdit* amountBox(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(12);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,8}(\\.\\d{0,4})?")), e));
    return e;
}

// Text that Money::parse rejects, such as "" or "-", becomes a default-constructed Money instead
// of stopping the save.
Money amountOf(const QLineEdit* e)
{
    return Money::parse(e->text()).value_or(Money());
}

} // namespace

TF_Spxxgl_Tj::TF_Spxxgl_Tj(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Spxxgl_Tj"));
    setWindowTitle(QStringLiteral("调价管理"));
    auto* root = new QVBoxLayout(this);

    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* ig = new QGridLayout(info);
    g_sn_ = new QLineEdit(info);
    g_sn_->setObjectName(QStringLiteral("g_sn"));
    g_sn_->setReadOnly(true);
    g_name_ = new QLineEdit(info);
    g_name_->setObjectName(QStringLiteral("g_name"));
    g_name_->setReadOnly(true);
    g_jj_ = amountBox(QStringLiteral("g_jj"), info);
    g_sj_ = amountBox(QStringLiteral("g_sj"), info);
    g_dzll_ = amountBox(QStringLiteral("g_dzll"), info);
    chkJy_ = new QCheckBox(QStringLiteral("该商品停止使用"), info);
    chkJy_->setObjectName(QStringLiteral("chkJy"));
    ig->addWidget(new QLabel(QStringLiteral("商品编号："), info), 0, 0);
    ig->addWidget(g_sn_, 0, 1);
    ig->addWidget(new QLabel(QStringLiteral("商品名称："), info), 0, 2);
    ig->addWidget(g_name_, 0, 3);
    ig->addWidget(new QLabel(QStringLiteral("商品进价："), info), 1, 0);
    ig->addWidget(g_jj_, 1, 1);
    ig->addWidget(new QLabel(QStringLiteral("商品售价："), info), 1, 2);
    ig->addWidget(g_sj_, 1, 3);
    ig->addWidget(new QLabel(QStringLiteral("商品折扣："), info), 2, 0);
    ig->addWidget(g_dzll_, 2, 1);
    ig->addWidget(new QLabel(QStringLiteral("0.9为9折,1为不打折"), info), 2, 2, 1, 2);
    ig->addWidget(chkJy_, 3, 0, 1, 4);
    root->addWidget(info);

    auto* special = new QGroupBox(this);
    auto* sg = new QGridLayout(special);
    chkTjsp_ = new QCheckBox(QStringLiteral("该商品是特价商品"), special);
    chkTjsp_->setObjectName(QStringLiteral("chkTjsp"));
    g_tj_ = amountBox(QStringLiteral("g_tj"), special);
    g_hyj_ = amountBox(QStringLiteral("g_hyj"), special);
    chkTjqx_ = new QCheckBox(QStringLiteral("该商品有特价期限"), special);
    chkTjqx_->setObjectName(QStringLiteral("chkTjqx"));
    auto dateEdit = [&](const QString& name) {
        auto* d = new QDateEdit(special);
        d->setObjectName(name);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    auto timeEdit = [&](const QString& name) {
        auto* t = new QTimeEdit(special);
        t->setObjectName(name);
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        return t;
    };
    g_ks_ = dateEdit(QStringLiteral("g_ks"));
    g_kstime_ = timeEdit(QStringLiteral("g_kstime"));
    g_js_ = dateEdit(QStringLiteral("g_js"));
    g_jstime_ = timeEdit(QStringLiteral("g_jstime"));
    sg->addWidget(chkTjsp_, 0, 0, 1, 4);
    sg->addWidget(new QLabel(QStringLiteral("商品特价："), special), 1, 0);
    sg->addWidget(g_tj_, 1, 1);
    sg->addWidget(new QLabel(QStringLiteral("会员特价："), special), 1, 2);
    sg->addWidget(g_hyj_, 1, 3);
    sg->addWidget(chkTjqx_, 2, 0, 1, 4);
    sg->addWidget(new QLabel(QStringLiteral("期限从："), special), 3, 0);
    auto* from = new QHBoxLayout;
    from->addWidget(g_ks_);
    from->addWidget(g_kstime_);
    sg->addLayout(from, 3, 1);
    sg->addWidget(new QLabel(QStringLiteral("至："), special), 3, 2);
    auto* to = new QHBoxLayout;
    to->addWidget(g_js_);
    to->addWidget(g_jstime_);
    sg->addLayout(to, 3, 3);
    root->addWidget(special);

    auto* single = new QGroupBox(QStringLiteral("单项打折"), this);
    auto* sl = new QHBoxLayout(single);
    auto* note = new QLabel(QStringLiteral("如果上面的调价不能满足您的要求，可以进行单项打折：\n"
                                          "单项打折是对目前商品折扣体系的一个补充：通过设置商品的单项折扣，\n"
                                          "可以实现相同级别的顾客消费不同商品时打不同的折扣！"),
                            single);
    sl->addWidget(note, 1);
    auto* btnDxdz = makeButton(QStringLiteral("单项打折(F3)"), QStringLiteral("btnDxdz"), single);
    sl->addWidget(btnDxdz);
    root->addWidget(single);

    auto* btnSave = makeButton(QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), this);
    auto* btnExit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    addButtonRow(root, {btnSave, btnExit});

    connect(chkTjsp_, &QCheckBox::toggled, this, &TF_Spxxgl_Tj::specialToggled);
    connect(chkTjqx_, &QCheckBox::toggled, this, &TF_Spxxgl_Tj::periodToggled);
    connect(btnDxdz, &QPushButton::clicked, this, &TF_Spxxgl_Tj::openSingleItemDiscounts);
    connect(btnSave, &QPushButton::clicked, this, &TF_Spxxgl_Tj::saveAdjustment);
    // The save key runs the same path as the Save button.
    setSaveKey([this] { saveAdjustment(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxxgl_Tj::specialToggled(bool on)
{
    // The special and member prices and the period box follow the special-price box.
    g_tj_->setEnabled(on);
    g_hyj_->setEnabled(on);
    chkTjqx_->setEnabled(on);
    // The period's pickers open again only through the period box.
    for (QWidget* w : std::initializer_list<QWidget*>{g_ks_, g_kstime_, g_js_, g_jstime_})
        w->setEnabled(false);
}

void TF_Spxxgl_Tj::periodToggled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{g_ks_, g_kstime_, g_js_, g_jstime_})
        w->setEnabled(on);
}

void TF_Spxxgl_Tj::formShow()
{
    std::optional<GoodsPrices> p;
    // If guarded fails or no record is found, the method returns before touching any box.
    if (!guarded([&] { p = loadGoodsPrices(F_DataModule->db(), HandoffGoods); }) || !p)
        return;   // no such goods: the boxes stay as they were
    // value(0) yields an empty map when no goods row matches, and the name box is then cleared.
    const QVariantMap names = F_DataModule->db()
                                  .selectRows(QStringLiteral("select g_name from jxc_goods where g_sn=?"), {HandoffGoods})
                                  .value(0);
    g_name_->setText(names.value(QStringLiteral("g_name")).toString());
    g_sn_->setText(HandoffGoods);
    g_jj_->setText(p->purchasePrice.toString());
    g_sj_->setText(p->salePrice.toString());
    g_dzll_->setText(p->discountRate.toString());
    chkJy_->setChecked(p->outOfUse);

    // The toggle handlers are also called directly, because setChecked emits toggled only when the
    // state actually changes. Without these calls, a box that was already unchecked would leave
    // its fields enabled from the last goods.
    chkTjsp_->setChecked(false);
    specialToggled(false);
    g_tj_->setText(QStringLiteral("0"));
    g_hyj_->setText(QStringLiteral("0"));
    chkTjqx_->setChecked(false);
    periodToggled(false);
    // The default period runs from today 00:00 to today 23:59, and is shown whenever the stored
    // record has no period.
    g_ks_->setDate(Clock::today());
    g_js_->setDate(Clock::today());
    g_kstime_->setTime(QTime(0, 0));
    g_jstime_->setTime(QTime(23, 59));

    // Checking the boxes here changes them from the unchecked state set above. The toggled signals
    // therefore fire and enable the special boxes, and then the period pickers.
    if (p->special) {
        chkTjsp_->setChecked(true);
        g_tj_->setText(p->specialPrice.toString());
        g_hyj_->setText(p->memberPrice.toString());
        if (p->hasPeriod) {
            chkTjqx_->setChecked(true);
            // An invalid stored start or end keeps the default date and time for that side only.
            if (p->periodStart.isValid()) {
                g_ks_->setDate(p->periodStart.date());
                g_kstime_->setTime(p->periodStart.time());
            }
            if (p->periodEnd.isValid()) {
                g_js_->setDate(p->periodEnd.date());
                g_jstime_->setTime(p->periodEnd.time());
            }
        }
    }
    g_jj_->setFocus();
}

GoodsPrices TF_Spxxgl_Tj::pricesOfBoxes() const
{
    GoodsPrices p;
    p.purchasePrice = amountOf(g_jj_);
    p.salePrice = amountOf(g_sj_);
    p.discountRate = amountOf(g_dzll_);
    p.outOfUse = chkJy_->isChecked();
    p.special = chkTjsp_->isChecked();
    p.specialPrice = amountOf(g_tj_);
    p.memberPrice = amountOf(g_hyj_);
    p.hasPeriod = chkTjqx_->isChecked();
    // The period is always collected, even while its pickers are disabled. hasPeriod and special
    // carry whether it applies.
    p.periodStart = QDateTime(g_ks_->date(), g_kstime_->time());
    p.periodEnd = QDateTime(g_js_->date(), g_jstime_->time());
    return p;
}

void TF_Spxxgl_Tj::saveAdjustment()
{
    const GoodsPrices p = pricesOfBoxes();
    // An empty refusal means checkGoodsPrices accepted the values.
    const QString refusal = checkGoodsPrices(p);
    if (!refusal.isEmpty()) {
        showInfo(refusal, this);
        return;
    }
    // The dialog closes only when the write did not fail inside guarded. Otherwise the edits stay
    // on screen.
    if (guarded([&] { savePriceAdjustment(F_DataModule->db(), HandoffGoods, p); }))
        accept();
}

void TF_Spxxgl_Tj::openSingleItemDiscounts()
{
    // HandoffKey is set just before the show call and cleared right after it returns, so it names
    // this goods only during that call.
    HandoffKey = g_sn_->text();
    WindowRegistry::instance().show(QStringLiteral("TF_Spxxgl_Dxdz"));
    HandoffKey.clear();
}

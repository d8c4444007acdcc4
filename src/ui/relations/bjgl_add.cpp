/*
 * Adds quotations on top of the shared goods picker: addSpec configures the picker for either
 * side, and the constructor puts the partner row, the employee combo (customer side only) and the
 * note above the staged rows, with a partner panel whose pick stores the partner's code in a
 * shared handoff value. A goods is staged by handing its code through HandoffGoods to the
 * registered TF_Bjgl_Sele dialog, and a staged price is changed through TF_Bjgl_Modi under
 * HandoffMode "bjgl_add"; after either dialog closes the staged list is reloaded. copyToDocument
 * checks the partner and the employee and passes everything to saveQuotations. The handoff partner
 * value is emptied on each show and after a successful save, so a code picked in an earlier use is
 * never taken for a new one.
 */
#include "ui/relations/bjgl_add.h"

#include "logic/core/appstate.h"
#include "logic/core/database.h"
#include "logic/core/lookups.h"
#include "logic/relations/quotations.h"
#include "logic/stock/stock_books.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/blocks/typingfilter.h"
#include "ui/relations/bjgl_sele.h"
#include "ui/relations/partnerpanel.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Builds the picker spec for one side; only the class name depends on the side, so both dialogs
// share every caption, column, footer and search field. Staged rows come from QuotationPickRows
// and each staged row carries its price in ts_dj.
GoodsPickerSpec addSpec(PartnerKind kind)
{
    const bool customer = kind == PartnerKind::Customer;
    GoodsPickerSpec s;
    s.className = customer ? QStringLiteral("TF_Bjgl_Add") : QStringLiteral("TF_Bjgl_Add2");
    s.caption = QStringLiteral("添加报价商品");
    s.stepText = QStringLiteral("请输入商品编号、商品名称或名称简码查询商品，选中商品后加入所选商品并填写报价");
    s.searchCaption = QStringLiteral("查询商品：");
    s.addHint = QStringLiteral("把左侧选中的商品加入所选商品");
    s.newGoods = false;
    s.goodsMenu = false;
    s.goodsQuery = QStringLiteral("Q_GListA");
    s.classGoodsQuery = QStringLiteral("Q_GListB");
    s.goodsColumns = {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
                      GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
                      GridColumn::amount(QStringLiteral("g_jj"), QStringLiteral("预设进价")),
                      GridColumn::amount(QStringLiteral("g_sj"), QStringLiteral("预设售价")),
                      GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                      GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱")),
                      GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演"))};
    s.goodsFooter = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("品种合计：")),
                     FooterCell::count(QStringLiteral("g_name"))};
    s.classFooter = s.goodsFooter;
    s.pickColumns = {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
                     GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
                     GridColumn::amount(QStringLiteral("ts_dj"), QStringLiteral("报价"))};
    s.pickFooter = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("记录数：")),
                    FooterCell::count(QStringLiteral("g_name"))};
    s.goodsSearchFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")};
    s.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    s.f8Adds = false;
    s.operatorPicks = true;
    s.pickRows = QuotationPickRows;
    s.classListTab = false;
    return s;
}

// The base statement for both pages; pageStatement appends either a class condition or just the
// ordering, so anything added must start with " and" or " order by".
const QString GoodsInUse = QStringLiteral("select * from jxc_goods where g_jy=0 and g_sn<>'00000000'");

} // namespace

TF_BjglAdd::TF_BjglAdd(PartnerKind kind, QWidget* parent)
    : GoodsPicker(addSpec(kind), parent)
    , kind_(kind)
{
    const bool customer = kind == PartnerKind::Customer;
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(customer ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), this), 0, 0);
    auto* partnerLine = new QHBoxLayout;
    tpartner_ = new QLineEdit(this);
    tpartner_->setObjectName(customer ? QStringLiteral("tkh") : QStringLiteral("tghs"));
    installTypingFilter(tpartner_);
    partnerLine->addWidget(tpartner_, 1);
    auto* btnPartner = makeButton(QStringLiteral("..."), QStringLiteral("btnSelePartner"), this);
    partnerLine->addWidget(btnPartner);
    form->addLayout(partnerLine, 0, 1);
    int row = 1;
    if (customer) {
        form->addWidget(new QLabel(QStringLiteral("报  价  人："), this), row, 0);
        comUser_ = new QComboBox(this);
        comUser_->setObjectName(QStringLiteral("comUser"));
        form->addWidget(comUser_, row++, 1);
    }
    form->addWidget(new QLabel(QStringLiteral("备        注："), this), row, 0);
    tnote_ = new QLineEdit(this);
    tnote_->setObjectName(QStringLiteral("tnote"));
    setCharacterLimit(tnote_, 64);
    installTypingFilter(tnote_);
    form->addWidget(tnote_, row, 1);
    // Inserted at index 0 so the partner, employee and note rows sit above the staged list.
    pickLayout()->insertLayout(0, form);

    // The partner panel: typing in the box or its button shows it; a pick names the partner.
    PickerPanelSpec p = partnerContactPanel(kind, customer ? QStringLiteral("RzPanelKh") : QStringLiteral("RzPanelGhs"));
    const QString f = customer ? QStringLiteral("kh_") : QStringLiteral("ghs_");
    p.size = QSize(620, 260);
    picker_ = new PickerPanel(p, this);
    picker_->attach(tpartner_, btnPartner);
    // f is captured by value, so the lambda reads "kh_sn"/"kh_name" on the customer side and
    // "ghs_sn"/"ghs_name" on the supplier side from the panel's chosen row.
    connect(picker_, &PickerPanel::picked, this, [this, f] {
        choosePartner(picker_->value(f + QStringLiteral("sn")).toString(),
                      picker_->value(f + QStringLiteral("name")).toString());
    });
    // handleKey sees keys first; returning true consumes the key.
    new KeyPreview(this, [this](QKeyEvent* e) { return handleKey(e); });
}

QString TF_BjglAdd::partnerCode() const
{
    // Empty until a panel pick or choosePartner, because formShow clears it; a name typed without
    // picking therefore leaves it empty and copyToDocument refuses with the "不正确" message.
    return kind_ == PartnerKind::Customer ? HandoffCustomer : HandoffKey;
}

void TF_BjglAdd::choosePartner(const QString& code, const QString& name)
{
    tpartner_->setText(name);
    (kind_ == PartnerKind::Customer ? HandoffCustomer : HandoffKey) = code;
}

QString TF_BjglAdd::priceLabel() const
{
    return kind_ == PartnerKind::Customer ? QStringLiteral("我方报价：") : QStringLiteral("供货商报价：");
}

void TF_BjglAdd::formShow()
{
    // The base show runs first, then the partner, note and handoff code are emptied for the new
    // use.
    GoodsPicker::formShow();
    (kind_ == PartnerKind::Customer ? HandoffCustomer : HandoffKey).clear();
    tpartner_->clear();
    tnote_->clear();
    picker_->open();
    guarded([this] {
        // The partner list is queried only when the panel's query is not already active, so
        // showing the dialog again reuses the loaded list.
        if (!picker_->query().isActive())
            kind_ == PartnerKind::Customer ? openCustomers() : openSuppliers();
    });
    if (comUser_) {
        guarded([this] {
            fillCxComboBoxKeyedWhere(F_DataModule->db(), comUser_, QStringLiteral("jxc_user"),
                                     QStringLiteral("u_name"), QStringLiteral("u_sn"), QStringLiteral("id"),
                                     QStringLiteral("where u_name<>'' and u_name is not null"), {}, QString());
            // The first employee is preselected; with no rows the index is -1, the key is empty
            // and copyToDocument refuses with "请选择报价人！".
            comUser_->setCurrentIndex(comUser_->count() > 0 ? 0 : -1);
        });
    }
}

QPair<QString, SqlParams> TF_BjglAdd::pageStatement(int page, const QString& classSn) const
{
    // Class page: goods in use whose gc_sn equals classSn, bound as a parameter; any other page
    // lists all goods in use; both are ordered by g_sn.
    if (page == ClassPage)
        return {GoodsInUse + QStringLiteral(" and gc_sn=? order by g_sn"), {classSn}};
    return {GoodsInUse + QStringLiteral(" order by g_sn"), {}};
}

void TF_BjglAdd::chooseGoods()
{
    const QString goods = chosenGoods();
    // No goods chosen means nothing to stage and no dialog.
    if (goods.isEmpty())
        return;
    // Must be set before the dialog shows, because TF_BjglPrice::formShow reads the goods code
    // from HandoffGoods.
    HandoffGoods = goods;
    auto* sele = WindowRegistry::instance().get<TF_BjglPrice>(QStringLiteral("TF_Bjgl_Sele"));
    if (!sele)
        return;
    sele->setPriceLabel(priceLabel());
    execModal(sele);
    // The list is reloaded however the dialog closed, since only its OK has staged a row.
    guarded([this] { reloadPickList(); });
}

void TF_BjglAdd::modifyPickRow()
{
    if (pickRowCount() == 0)
        return;
    auto* modi = WindowRegistry::instance().get<TF_BjglPrice>(QStringLiteral("TF_Bjgl_Modi"));
    if (!modi)
        return;
    // Set just for the modal run so the dialog's OK takes the staged-row branch; cleared
    // afterwards so a later opening from the quotation desk does not inherit it.
    HandoffMode = QStringLiteral("bjgl_add");
    HandoffGoods = pickGrid()->currentValue(QStringLiteral("g_sn")).toString();
    modi->setPriceLabel(priceLabel());
    // The row id and its stored price let the dialog start its box at that price and write back to
    // that row.
    modi->setRow(pickGrid()->currentValue(QStringLiteral("id")).toLongLong(),
                 Money::fromVariant(pickGrid()->currentValue(QStringLiteral("ts_dj"))));
    execModal(modi);
    HandoffMode.clear();
    guarded([this] { reloadPickList(); });
}

void TF_BjglAdd::copyToDocument()
{
    const bool customer = kind_ == PartnerKind::Customer;
    // The checks run in order: with "ABC" typed but never picked, the text is not empty, the code
    // is, and the second message is thrown.
    if (tpartner_->text().trimmed().isEmpty())
        throw ValueError(customer ? QStringLiteral("客户名称必须填写！") : QStringLiteral("供货商名称必须填写！"));
    if (partnerCode().isEmpty())
        throw ValueError(customer ? QStringLiteral("客户名称不正确，重新填写！")
                                  : QStringLiteral("供货商名称不正确，重新填写！"));
    QuotationSave save;
    save.kind = kind_;
    save.partnerCode = partnerCode();
    save.note = tnote_->text();
    save.operatorName = CurrentOperatorName;
    if (customer) {
        save.userSn = currentComboBoxKey(comUser_);
        // Without a named employee the quotation would name no one who quoted it.
        if (save.userSn.isEmpty() || comUser_->currentText().isEmpty())
            throw ValueError(QStringLiteral("请选择报价人！"));
    }
    // The handoff code is cleared only when the save returns; a thrown refusal skips the clear and
    // keeps the partner for another try.
    saveQuotations(F_DataModule->db(), save);
    (customer ? HandoffCustomer : HandoffKey).clear();
}

void TF_BjglAdd::reject()
{
    // Unlike the document pickers, a "Yes" whose save is refused still closes and leaves
    // the staged rows for the next use.
    if (pickRowCount() > 0) {
        // Cancel keeps the dialog open; No discards the operator's staged rows before closing.
        switch (askYesNoCancel(spec().closeQuestion, this)) {
        case UiServices::Answer::Yes:
            guarded([this] { copyToDocument(); });
            break;
        case UiServices::Answer::No:
            guarded([] { clearOperatorPickList(F_DataModule->db(), CurrentOperatorName); });
            break;
        case UiServices::Answer::Cancel:
            return;
        }
    }
    // The picker's queries close before the base reject hides the dialog.
    closeQueries();
    TFDialog::reject();
}

void TF_BjglAdd::hideEvent(QHideEvent* event)
{
    // The partner panel is closed first so it does not stay up after the dialog is hidden.
    picker_->close();
    GoodsPicker::hideEvent(event);
}

bool TF_BjglAdd::handleKey(QKeyEvent* event)
{
    // While the partner panel shows, F5 takes its partner and Esc hides it.
    if (picker_->isShown()) {
        if (event->key() == Qt::Key_F5) {
            picker_->take();
            return true;
        }
        if (event->key() == Qt::Key_Escape) {
            picker_->hidePanel();
            return true;
        }
    }
    // F3 is taken whether or not the panel shows; F5 and Esc are consumed only while it shows,
    // otherwise they pass on.
    if (event->key() == Qt::Key_F3) {
        modifyPickRow();
        return true;
    }
    return false;
}

/*
 * Configures the shared quantity dialog for adding a goods line to a sale, to a sales or return
 * pick list, or to a new sales number from the quotation desk. seleSpec supplies the grids and
 * statements that the base dialog shows. prepare runs on each showing: it reads HandoffMode,
 * HandoffGoods and HandoffPayKind into mode_, fromCard_ and stock_, and sets the starting price
 * and quantity. btnOKClick then writes by mode_. The named-price list returns its choice through
 * the handback channel registered in the constructor, keyed by the flag that btnSpsjClick sets.
 */
#include "ui/sales/spxs_sele.h"

#include "logic/core/appstate.h"
#include "logic/core/codes.h"
#include "logic/core/datamodule.h"
#include "logic/core/handback.h"
#include "logic/core/settings.h"
#include "ui/masterdata/spxxgl_price.h"
#include "ui/trade/docwindow.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QLabel>
#include <QToolButton>

namespace {

const QString SaleCaption = QStringLiteral("增加商品(商品销售)");

QuantityDialogSpec seleSpec()
{
    QuantityDialogSpec s;
    s.className = QStringLiteral("TF_Spxs_Sele");
    s.caption = QStringLiteral("商品信息(商品销售)");
    s.priceCaption = QStringLiteral("参考售价：");
    s.historyCaption = QStringLiteral("客户消费该商品记录");
    s.historyQuery = QStringLiteral("Q_XsLs");
    // Every saved sale line of the goods, of any customer, joined to its sales header for the
    // date, newest line first.
    s.historyStatement = QStringLiteral("select b.ls_xsrq,a.* from jxc_lsxssp a,jxc_lsxsd b where a.gl_djh=b.gl_djh "
                                        "and a.g_sn=? order by a.id desc");
    s.historyColumns = {GridColumn::text(QStringLiteral("ls_xsrq"), QStringLiteral("销售日期")),
                        GridColumn::text(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130),
                        GridColumn::amountDoc(QStringLiteral("ls_dj"), QStringLiteral("销售单价")),
                        GridColumn::number(QStringLiteral("ls_sl"), QStringLiteral("数量")),
                        GridColumn::amountDoc(QStringLiteral("ls_zje"), QStringLiteral("总金额"))};
    s.historyFooter = {FooterCell::count(QStringLiteral("ls_sl"))};
    s.historyPriceField = QStringLiteral("ls_dj");
    s.historyQuantityField = QStringLiteral("ls_sl");
    s.quoteQuery = QStringLiteral("Q_Khbj");
    // The quotations of the goods for one customer, in quotation order; the second parameter is
    // the customer that quotePartner returns.
    s.quoteStatement = QStringLiteral(
        "select a.g_jj,a.g_sj,b.kb_bjrq,b.kb_bj,b.kb_note,c.u_name from jxc_goods a,jxc_khbj b,jxc_user c "
        "where a.g_sn=b.g_sn and b.u_sn=c.u_sn and b.g_sn=? and b.kh_sn=? order by b.id");
    s.quoteColumns = {GridColumn::text(QStringLiteral("kb_bjrq"), QStringLiteral("报价日期")),
                      GridColumn::amountDoc(QStringLiteral("kb_bj"), QStringLiteral("报价")),
                      GridColumn::amountDoc(QStringLiteral("g_jj"), QStringLiteral("预设进价")),
                      GridColumn::amountDoc(QStringLiteral("g_sj"), QStringLiteral("预设售价")),
                      GridColumn::text(QStringLiteral("u_name"), QStringLiteral("报价人")),
                      GridColumn::text(QStringLiteral("kb_note"), QStringLiteral("备注"), 160)};
    s.quotePriceField = QStringLiteral("kb_bj");
    // The search by document number defined at the end of this file, under the tag "spxs".
    s.searchClass = QStringLiteral("TF_Spxs_Sele_Search");
    s.searchTag = QStringLiteral("spxs");
    return s;
}

bool isPickMode(const QString& mode)
{
    // The two picker modes, whose stock comes from HandoffPayKind instead of the goods' own g_kc.
    return mode == QLatin1String("spxs_add") || mode == QLatin1String("xsth_add");
}

} // namespace

TF_Spxs_Sele::TF_Spxs_Sele(QWidget* parent)
    : QuantityDialog(seleSpec(), parent)
{
    priceLabel()->setObjectName(QStringLiteral("Label17"));
    btnSpsj_ = addPriceButton(QStringLiteral("btnSpsj"));
    connect(btnSpsj_, &QToolButton::clicked, this, &TF_Spxs_Sele::btnSpsjClick);
    // Registers this dialog as the receiver on PriceChannel under "spxs_sele": the sender asks for
    // the goods through the first function and passes the chosen price to the second.
    handback::setTarget(PriceChannel, QStringLiteral("spxs_sele"), this,
                        {[this] { return info()->goods(); },
                         [this](const QString& price) {
                             // Text that does not parse as money after trimming leaves the price
                             // unchanged.
                             if (const std::optional<Money> p = Money::parse(price.trimmed()))
                                 setPrice(*p);
                         }});
}

void TF_Spxs_Sele::setReturnLabels(bool forReturn)
{
    // SaleCaption is what setReturnLabels(false) restores.
    setWindowTitle(forReturn ? QStringLiteral("增加商品(销售退货)") : SaleCaption);
    priceLabel()->setText(forReturn ? QStringLiteral("退货单价：") : QStringLiteral("参考售价："));
    btnSpsj_->setVisible(!forReturn);
}

QString TF_Spxs_Sele::quotePartner() const
{
    return HandoffCustomer;
}

void TF_Spxs_Sele::prepare()
{
    Database& db = F_DataModule->db();
    // mode_ keeps the mode read at this showing, because mode "3" rewrites HandoffMode here and
    // "bjgl" has it cleared in btnOKClick.
    mode_ = HandoffMode;
    fromCard_ = false;
    const QString goods = HandoffGoods;
    const QVariantMap row = info()->loadGoods(db, goods);
    // Outside the picker modes, the stock compared on confirming is the goods' total g_kc.
    stock_ = Money::fromVariant(row.value(QStringLiteral("g_kc")));
    if (isPickMode(mode_)) {
        // The stock the picker showed for the goods (or the new goods' opening quantity).
        stock_ = Money::parse(HandoffPayKind.trimmed()).value_or(Money());
        info()->setStock(stock_);
    }
    Money price = Money::fromVariant(row.value(QStringLiteral("g_sj")));
    if (mode_ == QLatin1String("3")) {
        if (quoted_)
            price = *quoted_;
        // HandoffMode becomes "1" while fromCard_ remembers the card, so that btnOKClick writes to
        // the open sale.
        HandoffMode = QStringLiteral("1");
        fromCard_ = true;
    } else if (mode_ == QLatin1String("bjgl") && quoted_) {
        price = *quoted_;
    }
    // The quoted price serves one showing only; a later showing without setQuotedPrice() starts
    // from g_sj.
    quoted_.reset();
    // The last sale price, by the setting, replaces the sale price and a quoted one alike.
    setPrice(proposedSalePrice(db, goods, price));
    setQuantity(Money(1));
    const bool editable = settingIsOn(OptAllowSalePriceEdit);
    priceBox()->setEnabled(editable);
    btnSpsj_->setEnabled(editable);
    // Cleared so that a later showing outside the picker cannot take this stock.
    HandoffPayKind.clear();
}

void TF_Spxs_Sele::btnOKClick()
{
    // Only the return picker skips the question; for example, stock_ 2 with quantity 3 asks, and
    // No keeps the dialog open.
    if (mode_ != QLatin1String("xsth_add") && quantity() > stock_ &&
        !askYesNo(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?"), this))
        return;
    const QString goods = info()->goods();
    const bool ok = guarded([&] {
        Database& db = F_DataModule->db();
        // fromCard_ covers mode "3", whose HandoffMode is already "1". Without an open sale window
        // nothing is written, but the dialog still closes.
        if (mode_ == QLatin1String("spxs") || fromCard_) {
            if (TF_DocWindow* sale = docWindow(QStringLiteral("TF_Spxs"))) {
                addDocumentLine(db, SaleLineStore, sale->number(), goods, price(), quantity(), CurrentOperatorName);
                sale->reloadLines();
            }
        } else if (mode_ == QLatin1String("bjgl")) {
            // The next number with prefix "XS" over gl_djh of jxc_lsxsd; the line is written under
            // it.
            const QString n =
                nextDocumentNumber(db, QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
            addDocumentLine(db, SaleLineStore, n, goods, price(), quantity(), CurrentOperatorName);
            HandoffMode.clear();
        } else if (isPickMode(mode_)) {
            addPickRow(db, goods, price(), quantity(), CurrentOperatorName);
            // Reopening the active shared pick query shows the new row in the picker.
            SharedQuery& pick = F_DataModule->query(QStringLiteral("Q_Tempspxf"));
            if (pick.isActive())
                pick.reopen();
        }
    });
    // Any other mode writes nothing and still accepts; a write that threw keeps the dialog open.
    if (ok)
        accept();
}

void TF_Spxs_Sele::btnSpsjClick()
{
    auto* list = WindowRegistry::instance().get<TF_Spxxgl_Price>(QStringLiteral("TF_Spxxgl_Price"));
    if (!list)
        return;
    // The flag routes the list's chosen price back through the handback target registered in the
    // constructor.
    list->formFlag = QStringLiteral("spxs_sele");
    execModal(list);
}

// ---------------------------------------------------------------------------

TF_Spxs_Sele_Search::TF_Spxs_Sele_Search(QWidget* parent)
    : DocNumberSearchDialog(QStringLiteral("TF_Spxs_Sele_Search"), QStringLiteral("单据选择"),
                            {{QStringLiteral("spxs"), QStringLiteral("TF_Spxs_Sele")}}, QStringLiteral("gl_djh"), parent)
{
}

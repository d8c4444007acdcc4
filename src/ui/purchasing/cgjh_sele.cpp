/*
 * Builds the purchase quantity-and-price dialog and its search by document number on top of
 * QuantityDialog, which a QuantityDialogSpec drives. purchaseQuantityDialogSpec fills the parts
 * both purchasing dialogs share: the goods' receipt-line history and the supplier quotations.
 * receiptSeleSpec adds this dialog's class name, caption, price label and search tag. prepare()
 * reads the global handoff values (HandoffGoods, HandoffMode, HandoffDocKind) and any quoted price
 * set with setQuotedPrice, which it uses up. btnOKClick() then writes one line to the place
 * HandoffMode picks, inside guarded(), and closes the dialog only when something was written.
 */
#include "ui/purchasing/cgjh_sele.h"

#include "logic/core/appstate.h"
#include "logic/core/codes.h"
#include "logic/core/datamodule.h"
#include "logic/core/lookups.h"
#include "ui/widgets/windowregistry.h"
#include "ui/trade/docwindow.h"

#include <QBoxLayout>
#include <QLabel>

// The history statement has one '?' and filters on the goods code. The quote statement has two and
// filters on goods (b.g_sn) and supplier (b.ghs_sn). History shows the newest receipt lines first
// by descending line id, and quotations come oldest first.
QuantityDialogSpec purchaseQuantityDialogSpec()
{
    QuantityDialogSpec s;
    s.historyCaption = QStringLiteral("该商品进货记录");
    s.historyQuery = QStringLiteral("Q_JhLs");
    s.historyStatement = QStringLiteral("select b.j_jhrq,a.* from jxc_jhsp a,jxc_jhd b where a.j_sn=b.j_sn "
                                        "and a.g_sn=? order by a.id desc");
    s.historyColumns = {GridColumn::text(QStringLiteral("j_jhrq"), QStringLiteral("供货日期")),
                        GridColumn::text(QStringLiteral("j_sn"), QStringLiteral("单据号"), 130),
                        GridColumn::amountDoc(QStringLiteral("jh_dj"), QStringLiteral("采购单价")),
                        GridColumn::number(QStringLiteral("jh_sl"), QStringLiteral("数量")),
                        GridColumn::amountDoc(QStringLiteral("jh_zje"), QStringLiteral("总金额"))};
    // Only the quantity column of the history is summed, and that footer cell has an empty format.
    s.historyFooter = {FooterCell::sum(QStringLiteral("jh_sl"), QString())};
    s.historyPriceField = QStringLiteral("jh_dj");
    s.historyQuantityField = QStringLiteral("jh_sl");
    s.quoteQuery = QStringLiteral("Q_Zjbj");
    s.quoteStatement = QStringLiteral(
        "select a.g_jj,a.g_sj,b.gb_bjrq,b.gb_bj,b.gb_note,c.u_name from jxc_goods a,jxc_ghsbj b,jxc_user c "
        "where a.g_sn=b.g_sn and b.u_sn=c.u_sn and b.g_sn=? and b.ghs_sn=? order by b.id");
    s.quoteColumns = {GridColumn::text(QStringLiteral("gb_bjrq"), QStringLiteral("报价日期")),
                      GridColumn::amountDoc(QStringLiteral("gb_bj"), QStringLiteral("报价")),
                      GridColumn::amountDoc(QStringLiteral("g_jj"), QStringLiteral("预设进价")),
                      GridColumn::amountDoc(QStringLiteral("g_sj"), QStringLiteral("预设售价")),
                      GridColumn::text(QStringLiteral("u_name"), QStringLiteral("报价人")),
                      GridColumn::text(QStringLiteral("gb_note"), QStringLiteral("备注"), 160)};
    s.quotePriceField = QStringLiteral("gb_bj");
    s.searchClass = QStringLiteral("TF_Cgjh_Sele_Search");
    return s;
}

namespace {

// Copies the shared spec and changes only what differs from the return's version, returnSeleSpec:
// class name, caption, price label and the tag "jh", which TF_Cgth_Sele_Search maps back to
// TF_Cgjh_Sele.
QuantityDialogSpec receiptSeleSpec()
{
    QuantityDialogSpec s = purchaseQuantityDialogSpec();
    s.className = QStringLiteral("TF_Cgjh_Sele");
    s.caption = QStringLiteral("商品信息(采购进货)");
    s.priceCaption = QStringLiteral("参考进价：");
    s.searchTag = QStringLiteral("jh");
    return s;
}

} // namespace

TF_Cgjh_Sele::TF_Cgjh_Sele(QWidget* parent)
    : QuantityDialog(receiptSeleSpec(), parent)
{
    // The last-price row goes in at index 0, above the rest of the body, and prepare() refills its
    // label on each showing.
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("上次进价："), this));
    lastPrice_ = new QLabel(this);
    lastPrice_->setObjectName(QStringLiteral("lScjj"));
    line->addWidget(lastPrice_);
    line->addStretch();
    body()->insertLayout(0, line);
}

QString TF_Cgjh_Sele::lastPriceText() const
{
    return lastPrice_->text();
}

QString TF_Cgjh_Sele::quotePartner() const
{
    // Quotations follow the supplier code the opener left in HandoffKey, read when the dialog asks
    // and not stored.
    return HandoffKey;
}

void TF_Cgjh_Sele::prepare()
{
    Database& db = F_DataModule->db();
    const QString goods = HandoffGoods;
    const QVariantMap row = info()->loadGoods(db, goods);
    lastPrice_->setText(QStringLiteral("￥") + Money::fromVariant(row.value(QStringLiteral("g_scjj"))).toString() +
                        QStringLiteral("元"));
    // The proposed price is set before the mode checks below, so a quoted price can still override
    // it.
    setPrice(proposedPurchasePrice(db, goods));
    // Only for the goods picker: stock in the open receipt's warehouse, or the total over
    // warehouses when the picker set HandoffDocKind to "all". With no receipt window the warehouse
    // code passed on is empty.
    if (HandoffMode == QLatin1String("cgjh_add")) {
        TF_DocWindow* receipt = docWindow(QStringLiteral("TF_Cgjh"));
        const QString w = receipt ? receipt->warehouseSn() : QString();
        info()->setStock(HandoffDocKind == QLatin1String("all") ? getStockQuantity(db, w, goods, QStringLiteral("all"))
                                                                 : getStockInWarehouse(db, w, goods));
    }
    // Mode "3" applies the quotation if there is one and then switches HandoffMode to "1".
    // btnOKClick writes nothing in either mode. "bjgl" keeps its mode because btnOKClick branches
    // on it.
    if (HandoffMode == QLatin1String("3")) {
        if (quoted_)
            setPrice(*quoted_);
        HandoffMode = QStringLiteral("1");
    } else if (HandoffMode == QLatin1String("bjgl") && quoted_) {
        setPrice(*quoted_);
    }
    // A quoted price serves a single showing. Without this reset, a later opening in mode "3" or
    // "bjgl" would pick up the old quotation.
    quoted_.reset();
}

void TF_Cgjh_Sele::btnOKClick()
{
    // When quantityAccepted() rejects the entry, nothing is written and the dialog stays open.
    if (!quantityAccepted())
        return;
    const QString goods = info()->goods();
    // accept() needs both guarded() to return true and one of the three writing branches to have
    // run. Any other mode leaves written false.
    bool written = false;
    const bool ok = guarded([&] {
        Database& db = F_DataModule->db();
        if (HandoffMode == QLatin1String("cgjh")) {
            // With no open receipt window the line is not added, but written is still set, so the
            // dialog closes.
            if (TF_DocWindow* receipt = docWindow(QStringLiteral("TF_Cgjh"))) {
                addDocumentLine(db, ReceiptLineStore, receipt->number(), goods, price(), quantity(), CurrentOperatorName);
                receipt->reloadLines();
            }
            written = true;
        } else if (HandoffMode == QLatin1String("cgjh_add")) {
            // The pick row is written first. The picker's shared query Q_Tempspxf is reopened only
            // if it is already active, so an unopened query is not started here.
            addPickRow(db, goods, price(), quantity(), CurrentOperatorName);
            SharedQuery& pick = F_DataModule->query(QStringLiteral("Q_Tempspxf"));
            if (pick.isActive())
                pick.reopen();
            written = true;
        } else if (HandoffMode == QLatin1String("bjgl")) {
            // The line is stored under the next CJ number before any receipt header exists under
            // that number.
            const QString n = nextDocumentNumber(db, QStringLiteral("jxc_jhd"), QStringLiteral("j_sn"), QStringLiteral("CJ"));
            addDocumentLine(db, ReceiptLineStore, n, goods, price(), quantity(), CurrentOperatorName);
            // The receipt about to open takes this number: it keeps the line instead of
            // clearing it as a stray.
            if (auto* receipt = WindowRegistry::instance().get<TF_DocWindow>(QStringLiteral("TF_Cgjh")))
                receipt->keepStoredLinesOnce();
            // Clears the mode and sets HandoffWarehouse to "0" before the receipt opens, so later
            // openers do not see the quotation desk's handoff values.
            HandoffMode.clear();
            HandoffWarehouse = QStringLiteral("0");
            written = true;
        }
    });
    if (ok && written)
        accept();
}

// ---------------------------------------------------------------------------

TF_Cgjh_Sele_Search::TF_Cgjh_Sele_Search(QWidget* parent)
    : DocNumberSearchDialog(QStringLiteral("TF_Cgjh_Sele_Search"), QStringLiteral("选择单据"),
                            {{QStringLiteral("jh"), QStringLiteral("TF_Cgjh_Sele")},
                             {QStringLiteral("th"), QStringLiteral("TF_Cgth_Sele")}},
                            QStringLiteral("j_sn"), parent)
{
}

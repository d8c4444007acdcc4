/*
 * Shows one supplier's or customer's card: eight read-only labels for contact details and balance,
 * plus, when the spec names a quotation query, a grid of that partner's quotations. The
 * constructor lays out the widgets from the spec. formShow picks the partner kind and code from
 * the hand-off globals, fills the labels from the partner table and the balance routine, then
 * opens the quotations bound to that code. Double-clicking a quotation hands the row to
 * quotationChosen and reopens the list; hiding the card from code closes the quotation query.
 */
#include "ui/trade/partnercard.h"

#include "logic/core/appstate.h"
#include "logic/core/books.h"
#include "logic/core/datamodule.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

// The prefix names the partner-specific columns, so a prefix "p" gives pbjrq, pbj and pnote, while
// the goods columns keep fixed names.
QList<GridColumn> PartnerCardSpec::quoteColumnsOf(const QString& prefix)
{
    return {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
            GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
            GridColumn::text(prefix + QStringLiteral("bjrq"), QStringLiteral("报价日期")),
            GridColumn::amountDoc(prefix + QStringLiteral("bj"), QStringLiteral("报价")),
            GridColumn::amountDoc(QStringLiteral("g_jj"), QStringLiteral("预设进价")),
            GridColumn::amountDoc(QStringLiteral("g_sj"), QStringLiteral("预设售价")),
            GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
            GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("规格型号")),
            GridColumn::text(QStringLiteral("color_name"), QStringLiteral("颜色")),
            GridColumn::text(prefix + QStringLiteral("note"), QStringLiteral("备注"))};
}

PartnerCard::PartnerCard(const PartnerCardSpec& spec, QWidget* parent)
    : TFDialog(parent)
    , spec_(spec)
{
    setObjectName(spec_.className);
    setWindowTitle(spec_.caption);
    auto* root = new QVBoxLayout(this);
    auto* info = new QGroupBox(QStringLiteral("基本信息"), this);
    auto* form = new QFormLayout(info);
    // Label order is fixed: indexes 0 to 4 take the contact fields and 5 to 7 the payable, paid
    // and outstanding amounts, because formShow writes them by index.
    const QStringList captions = {QStringLiteral("单位名称："), QStringLiteral("联  系  人："),
                                  QStringLiteral("联系电话："), QStringLiteral("联系地址："),
                                  QStringLiteral("备        注："), QStringLiteral("应  付  款："),
                                  QStringLiteral("实  付  款："), QStringLiteral("欠款：")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* l = new QLabel(info);
        // When labelNames is shorter than the captions, the later labels get an empty object name,
        // and labelText cannot find them by name.
        l->setObjectName(spec_.labelNames.value(i));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(captions.at(i), l);
        labels_ << l;
    }
    root->addWidget(info);
    // The quotation group exists only with a quote query name; quoteQuery() returns nullptr
    // otherwise, and openQuotes and hideEvent check for that.
    if (!spec_.quoteQuery.isEmpty()) {
        auto* group = new QGroupBox(QStringLiteral("报价信息"), this);
        auto* g = new QVBoxLayout(group);
        quotes_ = new TFGrid(group);
        quotes_->setObjectName(QStringLiteral("cxGrid"));
        quotes_->setColumns(spec_.quoteColumns);
        quotes_->setFooter(spec_.quoteFooter);
        quotes_->setModel(quoteQuery());
        g->addWidget(quotes_);
        root->addWidget(group, 1);
        // The kind handles the row first, then the list is reopened for the same code_.
        connect(quotes_, &TFGrid::rowDoubleClicked, this, [this](int row) {
            quotationChosen(row);
            guarded([this] { openQuotes(); });
        });
    }
    auto* btnExit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    // Without the grid, a stretch takes the spare height so the exit row sits at the bottom.
    if (!quotes_)
        root->addStretch();
    addButtonRow(root, {btnExit});
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A card without quotations is the contact and the summary only.
    if (quotes_)
        resize(760, 520);
    else
        resize(420, 300);
}

SharedQuery* PartnerCard::quoteQuery() const
{
    if (spec_.quoteQuery.isEmpty())
        return nullptr;
    return &F_DataModule->query(spec_.quoteQuery, spec_.quoteStatement);
}

QString PartnerCard::labelText(const QString& objectName) const
{
    // The first label with that object name wins; an unknown name gives an empty string.
    for (QLabel* l : labels_)
        if (l->objectName() == objectName)
            return l->text();
    return {};
}

void PartnerCard::openQuotes()
{
    // The bound value is code_; with no quote query this does nothing.
    if (SharedQuery* q = quoteQuery())
        q->openQuery(spec_.quoteStatement, {code_});
}

void PartnerCard::formShow()
{
    PartnerKind kind = spec_.kind;
    // From the hand-off, "ghs" means supplier and "kh" means customer; any other value returns at
    // once, before the labels are cleared, so they keep what the last showing left.
    if (spec_.kindFromHandoff) {
        if (HandoffPartnerKind == QLatin1String("ghs"))
            kind = PartnerKind::Supplier;
        else if (HandoffPartnerKind == QLatin1String("kh"))
            kind = PartnerKind::Customer;
        else
            return;
    }
    const bool supplier = kind == PartnerKind::Supplier;
    // Suppliers take their code from HandoffKey and customers from HandoffCustomer.
    code_ = supplier ? HandoffKey : HandoffCustomer;
    for (QLabel* l : labels_)
        l->clear();
    guarded([&] {
        Database& db = F_DataModule->db();
        const PartnerColumns& c = partnerColumns(kind);
        const QList<QVariantMap> rows =
            db.selectRows(QStringLiteral("select * from ") + c.table + QStringLiteral(" where ") + c.code +
                              QStringLiteral("=?"),
                          {code_});
        // With no matching row the contact labels stay cleared, but the balance and the quotations
        // are still loaded for the code.
        if (!rows.isEmpty()) {
            const QVariantMap& r = rows.first();
            // The first five labels take the kind's name column and its lxr, tele, address and
            // note columns, in label order.
            const QStringList fields{c.name, c.col("lxr"), c.col("tele"), c.col("address"), c.col("note")};
            for (int i = 0; i < fields.size(); ++i)
                labels_.at(i)->setText(r.value(fields.at(i)).toString());
        }
        // The amounts are the ones the balance routine leaves: for a code without a row it
        // reads nothing and leaves the values it held.
        supplier ? loadSupplierBalance(db, code_) : loadCustomerBalance(db, code_);
        const QString yuan = QStringLiteral(" 元");
        // The amount labels show the text of the balance globals with " 元" appended.
        labels_.at(5)->setText(BalancePayable + yuan);
        labels_.at(6)->setText(BalancePaid + yuan);
        labels_.at(7)->setText(BalanceOutstanding + yuan);
        openQuotes();
    });
}

void PartnerCard::hideEvent(QHideEvent* event)
{
    TFDialog::hideEvent(event);
    // Only a hide issued by the application, such as reject or Escape, closes the quotation query;
    // a spontaneous hide from the window system, such as minimizing, leaves it open.
    if (!event->spontaneous())
        if (SharedQuery* q = quoteQuery())
            q->close();
}

void PartnerCard::keyPressEvent(QKeyEvent* event)
{
    // Escape rejects directly; every other key goes to the base dialog.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TFDialog::keyPressEvent(event);
}

#pragma once

// PartnerCard: "往来单位管理", the partner card of the document windows (TF_Cgjh_Ghs,
// TF_Spxs_Kh, TF_Cgth_Ghs).
//
// At each showing it reads the partner the opener handed over (HandoffKey for a supplier,
// HandoffCustomer for a customer) and shows its name, contact, phone, address and note, its
// balance figures (loadSupplierBalance / loadCustomerBalance: payable, paid, outstanding,
// each + " 元") and, where configured, the partner's quotations ("报价信息") in a grid on a
// shared query. A double click on a quotation runs quotationChosen(row); the card points
// its query at its own statement again afterwards. Esc and "退出(Esc)" close; closing
// closes the quotations query.

#include "ui/blocks/tfdialog.h"
#include "logic/masterdata/partner_store.h"
#include "ui/widgets/grid.h"

class QLabel;
class SharedQuery;

struct PartnerCardSpec {
    QString className;                  // "TF_Cgjh_Ghs"
    QString caption = QStringLiteral("往来单位管理");
    PartnerKind kind = PartnerKind::Supplier;
    // The kind is the opener's HandoffPartnerKind at each showing: "ghs" a supplier, "kh" a
    // customer; with any other value the card reads nothing and keeps what it showed.
    bool kindFromHandoff = false;
    // Object names of the labels: name, contact, phone, address, note, payable, paid, owed.
    QStringList labelNames = {QStringLiteral("lName"), QStringLiteral("lLxr"),  QStringLiteral("lTele"),
                              QStringLiteral("lAddress"), QStringLiteral("lNote"), QStringLiteral("lYfk"),
                              QStringLiteral("lSfk"),  QStringLiteral("lQk")};
    // Quotations; an empty query name: no quotations group.
    QString quoteQuery;                 // "Q_Zjbj"
    QString quoteStatement;             // with one "?" for the partner code
    QList<GridColumn> quoteColumns;
    QList<FooterCell> quoteFooter;

    // The quotation columns of a card: the goods, the quotation's date, price and note
    // (<prefix>bjrq, <prefix>bj, <prefix>note; "gb_" a supplier's, "kb_" a customer's), the
    // goods' preset prices, unit, performer and director.
    static QList<GridColumn> quoteColumnsOf(const QString& prefix);
};

class PartnerCard : public TFDialog {
    Q_OBJECT
public:
    explicit PartnerCard(const PartnerCardSpec& spec, QWidget* parent = nullptr);

    QString partnerCode() const { return code_; }
    TFGrid* quoteGrid() const { return quotes_; }
    SharedQuery* quoteQuery() const;
    // Label texts by object name (the spec's labelNames).
    QString labelText(const QString& objectName) const;

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A double click on a quotation of the partner (the row of the quotations query).
    virtual void quotationChosen(int row) { Q_UNUSED(row); }
    // Points the quotations query at the card's statement for the partner.
    void openQuotes();

private:
    PartnerCardSpec spec_;
    QString code_;
    QList<QLabel*> labels_;
    TFGrid* quotes_ = nullptr;
};

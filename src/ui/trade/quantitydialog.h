#pragma once

// QuantityDialog: the quantity and price dialog of the goods pickers (TF_Cgjh_Sele,
// TF_Cgth_Sele, TF_Spxs_Sele): one goods, a price and a quantity, and two pages below them,
// the goods' past document lines ("该商品进货记录", a shared query of the kind) and the
// current partner's quotations for it ("报价记录", shown only when there are any).
//
// On a past line a double click or "确定(&Y)" takes its price and quantity, "查询(&Z)" opens
// the search by document number (DocNumberSearchDialog) with the kind's caller tag; on a
// quotation a double click or "确定(&Z)" takes its price. A kind derives, fills the spec,
// and implements prepare() (labels, price, stock at each showing) and btnOKClick().
//
// DocNumberSearchDialog: "单据号：", finds the typed number (trimmed, exact) among the past
// lines the open quantity dialog lists, and hands that line's price and quantity to the
// quantity dialog named by HandoffCaller; "列表中没有该数据,请重新输入！" when it is not there.

#include "ui/widgets/grid.h"
#include "ui/trade/goodsinfo.h"

#include <QHash>

class QAction;
class QLineEdit;
class QTabWidget;
class SharedQuery;

struct QuantityDialogSpec {
    QString className;              // "TF_Cgjh_Sele"
    QString caption;                // "商品信息(采购进货)"
    QString priceCaption;           // "参考进价："
    QString historyCaption;         // "该商品进货记录"
    QString historyQuery;           // "Q_JhLs"
    QString historyStatement;       // one "?" for the goods
    QList<GridColumn> historyColumns;
    QList<FooterCell> historyFooter;
    QString historyPriceField;      // "jh_dj"
    QString historyQuantityField;   // "jh_sl"
    QString quoteCaption = QStringLiteral("报价记录");
    QString quoteQuery;             // "Q_Zjbj"
    QString quoteStatement;         // "?" for the goods, then "?" for the partner
    QList<GridColumn> quoteColumns;
    QString quotePriceField;        // "gb_bj"
    QString searchClass;            // "TF_Cgjh_Sele_Search"
    QString searchTag;              // HandoffCaller for the search ("jh")
};

class QuantityDialog : public LineEntryDialog {
    Q_OBJECT
public:
    explicit QuantityDialog(const QuantityDialogSpec& spec, QWidget* parent = nullptr);

    const QuantityDialogSpec& spec() const { return spec_; }
    QTabWidget* pages() const { return pages_; }
    TFGrid* historyGrid() const { return history_; }
    TFGrid* quoteGrid() const { return quotes_; }
    SharedQuery& historyQuery() const;
    SharedQuery& quoteQuery() const;
    bool quotesShown() const;

    // The past line's price and quantity (a row of the history query).
    void takeHistoryRow(int row);
    // The quotation's price (a row of the quotations query).
    void takeQuote(int row);
    // "查询(&Z)": the search by document number.
    void btnRSearchClick();

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;
    // Labels, price and stock for the goods being shown (HandoffGoods and the mode).
    virtual void prepare() = 0;
    // The partner whose quotations the second page lists.
    virtual QString quotePartner() const = 0;

private:
    QuantityDialogSpec spec_;
    QTabWidget* pages_;
    TFGrid* history_;
    TFGrid* quotes_;
};

class DocNumberSearchDialog : public TFDialog {
    Q_OBJECT
public:
    // targets: HandoffCaller tag -> the quantity dialog's class name ("jh" -> "TF_Cgjh_Sele").
    DocNumberSearchDialog(const QString& className, const QString& caption, QHash<QString, QString> targets,
                          const QString& numberField, QWidget* parent = nullptr);

    QLineEdit* numberBox() const { return box_; }
    void btnOKClick();

protected:
    void formShow() override;

private:
    QHash<QString, QString> targets_;
    QString numberField_;
    QLineEdit* box_;
};

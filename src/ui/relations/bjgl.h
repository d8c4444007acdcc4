#pragma once

// TF_Bjgl ("报价管理"): the quotation desk. Tab "我方报价" lists the prices quoted to
// customers (Q_Khbj2), tab "供货商报价" those quoted by suppliers (Q_Ghsbj2), each found by
// period, partner box and goods box; the customer tab also takes the advanced query
// TF_Bjgl_Cx, whose employee and goods filters apply to one search. The desk adds quotations
// (TF_Bjgl_Add / TF_Bjgl_Add2), changes a price (TF_Bjgl_Modi), deletes, prints the price
// list, exports the grid, and hands a quotation over into a sale or a purchase receipt at
// its price, under the right of that document.

#include "logic/masterdata/partner_store.h"
#include "ui/blocks/tfdialog.h"
#include "ui/widgets/report.h"

class PickerPanel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QueryPanel;
class TFGrid;
struct QuerySearchSpec;

class TF_Bjgl : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Bjgl(QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    QueryPanel* panel(PartnerKind kind) const;
    PickerPanel* picker(PartnerKind kind) const { return side(kind).picker; }
    TFGrid* grid(PartnerKind kind) const;
    QLineEdit* partnerBox(PartnerKind kind) const;
    QLineEdit* goodsBox(PartnerKind kind) const;

    // The one-shot filters of the advanced query, read and emptied by the next customer search.
    QString QuoteEmployeeFilter;
    QString QuoteGoodsFilter;

    void btnSearch1Click();
    void btnSearch2Click();
    void btn_AddClick();
    void btn_Add2Click();
    void btn_ModiClick();
    void btn_Modi2Click();
    void btn_DeleClick();
    void btn_Dele2Click();
    void btn_PrinClick();
    void btn_Prin2Click();
    void btn_ExportClick();
    void btn_ChaKanClick();
    void btnRXsClick();
    void btnRJhClick();
    void btnSele1Click();
    void btnSele2Click();
    // The price list of a tab as listed: "(" + partner box or "全部客户"/"全部供货商" + ")报价表".
    TFReport priceListReport(PartnerKind kind) const;

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Side {
        QueryPanel* panel = nullptr;
        QLineEdit* partner = nullptr;
        QPushButton* list = nullptr;
        QLineEdit* goods = nullptr;
        PickerPanel* picker = nullptr;
    };
    QWidget* buildTab(PartnerKind kind);
    Side& side(PartnerKind kind) { return kind == PartnerKind::Customer ? customer_ : supplier_; }
    const Side& side(PartnerKind kind) const { return kind == PartnerKind::Customer ? customer_ : supplier_; }
    PartnerKind shownKind() const;
    void addQuotations(PartnerKind kind);
    void modifyQuotation(PartnerKind kind);
    void deleteQuotation(PartnerKind kind);
    void printPriceList(PartnerKind kind);
    void handOver(PartnerKind kind);
    void reopenList(PartnerKind kind);
    void reopenPartners(PartnerKind kind);
    void enterSupplierTab();
    bool handleKey(QKeyEvent* event);

    QTabWidget* tabs_ = nullptr;
    Side customer_;
    Side supplier_;
    bool filling_ = false;
};

// The advanced query TF_Bjgl_Cx ("我方报价高级查询"): the customer box with its panel, the
// quoting employee ("所有报价人" first) and the goods text; its boxes keep their text.
QuerySearchSpec bjglSearchSpec();

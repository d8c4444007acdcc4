#pragma once

// SearchPartnerPicker: the supplier or customer picker of a document query's advanced search
// (a borderless list): partners not forbidden, filtered on name, initials, code, telephone and
// address as typed; "确定(F5)" or a double-click writes the name into the search's partner box
// through the handback channel, "修改(F9)" (or F9) edits the partner, Esc closes.
//
//     class TF_Xsth_Search_KhSele : public SearchPartnerPicker {
//         TF_Xsth_Search_KhSele() : SearchPartnerPicker({PartnerKind::Customer, "TF_Xsth_Search_KhSele",
//                                                        "TF_Xsth_Search", "searchCustomer"}) {}
//     };

#include "logic/masterdata/partner_store.h"
#include "ui/blocks/masterlist.h"
#include "ui/blocks/querysearch.h"

struct SearchPickerSpec {
    PartnerKind kind = PartnerKind::Supplier;
    QString className;        // "TF_Cgth_Zdth_Search_GhsSele"
    QString searchClass;      // the search dialog it writes into: "TF_Cgth_Zdth_Search"
    QString channel;          // its handback channel: "searchSupplier"
};

class SearchPartnerPicker : public TF_MasterList {
    Q_OBJECT
public:
    explicit SearchPartnerPicker(const SearchPickerSpec& spec, QWidget* parent = nullptr);

protected:
    void shown() override;
    void modifyRow(int row) override;
    QString pickTag() const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SearchPickerSpec spec_;
};

// The advanced search of a document query ("查找"): the partner box with the picker's button,
// the period, and the warehouse ("所有仓库") and operator ("所有操作员") combos.
QuerySearchSpec partnerQuerySearchSpec(const SearchPickerSpec& picker, const QString& partnerLabel,
                                       const QString& partnerName);

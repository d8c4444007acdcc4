#pragma once

// Payment methods: the list TF_Fkfs ("付款方式") and its add dialog TF_Fkfs_Add.
//
// The supplier payment and the customer receipt open the list from the last item of their
// method combo; a double click on a method writes it back into that combo and closes the
// list. An opener registers its combo once under its tag ("fk" supplier payment, "sk"
// customer receipt) and sets HandoffCaller to the tag while the list is shown:
//
//     registerPaymentMethodCombo("fk", comFkfs);          // once, in the constructor
//     refillPaymentMethodCombo(comFkfs);                   // at activation: first method selected
//     ...                                                  // the operator picks "新增付款方式.....":
//     comFkfs->setCurrentIndex(-1);
//     HandoffCaller = "fk";
//     WindowRegistry::instance().show("TF_Fkfs");
//     HandoffCaller.clear();
//
// Opened with any other caller value, the list writes nothing back.

#include "ui/blocks/masterlist.h"

class QComboBox;
class QLineEdit;

inline const QString PaymentMethodChannel = QStringLiteral("paymethod");
// The first item of the method combos, which opens the method list (key "-1").
inline const QString AddPaymentMethodItem = QStringLiteral("新增付款方式.....");

// Fills a method combo: "新增付款方式....." (key "-1"), then the methods by id keyed by
// fk_sn; selects the method named `select`, or the first method when `select` is empty.
void refillPaymentMethodCombo(QComboBox* combo, const QString& select = {});
// Registers the combo as the receiver of the list's pick for the tag ("fk" or "sk");
// removed with the combo.
void registerPaymentMethodCombo(const QString& tag, QComboBox* combo);

class TF_Fkfs : public TF_MasterList {
    Q_OBJECT
public:
    explicit TF_Fkfs(QWidget* parent = nullptr);

protected:
    void addRow() override;
    // Only the settlement dialogs ("fk", "sk") get the pick.
    QString pickTag() const override;
};

class TF_Fkfs_Add : public ListEntryDialog {
    Q_OBJECT
public:
    explicit TF_Fkfs_Add(QWidget* parent = nullptr);
    void saveValue();

private:
    QLineEdit* tname_;
};

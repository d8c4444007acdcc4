#pragma once

// Customers and suppliers: one implementation of the list, the add and modify dialogs and
// the copy dialog, configured per side (PartnerUi). khgl.h and ghsgl.h name the windows:
// TF_Khgl / TF_Ghsgl (lists, with their advanced searches TF_Khgl_Search / TF_Ghsgl_Search),
// TF_Khgl_Add / TF_Ghsgl_Add, TF_Khgl_Modi / TF_Ghsgl_Modi, TF_Khgl_Copy / TF_Ghsgl_Copy.
// The writes are in partner_store.h.
//
// Other windows (the partner panels of the documents, the account windows, the workbenches)
// open the dialogs through the functions below, which take and return partner codes:
//
//     // F8 in the customer panel of the sales document
//     HandoffDocKind = "xs";
//     const QString code = showPartnerAdd(PartnerKind::Customer);   // '' when nothing was saved
//     // F9: modify the partner under the panel's cursor
//     showPartnerModify(PartnerKind::Supplier, grid->currentValue("ghs_sn").toString());
//     // "从客户资料中复制": a supplier made from a customer
//     showPartnerCopy(PartnerKind::Supplier);
//
// After a save each dialog reopens the shared query of its side (Q_Khxx / Q_Ghsxx) on the
// statement it holds, when it is open, so a picker showing that query shows the change; the
// customer add sets HandoffDocKind to "xs9". The copy dialogs close the query they list from
// (TF_Khgl_Copy: Q_Ghsxx, TF_Ghsgl_Copy: Q_Khxx) when they close. An opener that filters a
// partner grid in memory builds its filter with partnerSearchFilter(), which finds a partner
// whichever form its texts were stored in.

#include "ui/blocks/masterlist.h"
#include "ui/blocks/tfdialog.h"
#include "logic/masterdata/partner_store.h"
#include "ui/widgets/grid.h"

#include <QLineEdit>

class QAction;
class MoneyEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// --- For other windows -----------------------------------------------------------

// Shows the side's add dialog; the new partner's code, or '' when nothing was saved.
QString showPartnerAdd(PartnerKind kind);
// Shows the side's modify dialog on the partner; its code when saved, else ''. Nothing is
// shown for a code that names no partner.
QString showPartnerModify(PartnerKind kind, const QString& code);
// Shows the copy dialog that makes a partner of `target` from one of the other side; the
// new partner's code, or '' when nothing was copied.
QString showPartnerCopy(PartnerKind target);

// The in-memory partner search: the OR over the fields of "contains" (case ignored) the
// typed key in any of its forms (partnerSearchKeys). An empty key shows every row.
GridFilter partnerSearchFilter(const QStringList& fields, const QString& typed);

// --- Configuration -----------------------------------------------------------------

struct PartnerUi {
    PartnerKind kind;
    // Window class names and captions.
    QString listClass, listCaption;
    QString addClass, addCaption;
    QString modiClass, modiCaption;
    QString searchClass, searchCaption;
    QString copyClass, copyCaption;
    QString importClass;
    QString typeClass;              // the type list (TF_Khgl_Type / TF_Ghsgl_Type)
    QString addTag, modiTag;        // HandoffCaller of the add and modify dialogs
    // List.
    QString searchLabel, forbidHint;
    QString nameCaption;            // "客户名称"
    QString typeCaption;            // "客户类型"
    QString amountCaption;          // "我方应收金额"
    QString amountField;            // kh_lwje / ghs_lwje2
    QString defaultCaption;         // "默认客户"
    QString footerCaption;
    bool fillWidth = false;
    QString usageMessage, seedMessage, confirmText;
    QString reportName, reportTitle;
    // Dialogs.
    QString nameLabel, typeLabel, amountLabel, addHint, modiHint;
    QString nameMissing, nameExists;
    // Copy dialog (the other side's texts).
    QString copyLabel;
};
const PartnerUi& partnerUi(PartnerKind kind);

// --- Windows -------------------------------------------------------------------------

class TF_PartnerList : public TF_MasterList {
    Q_OBJECT
public:
    explicit TF_PartnerList(PartnerKind kind, QWidget* parent = nullptr);
    PartnerKind kind() const { return ui_.kind; }
    QAction* forbidAction() const { return forbid_; }

    // "禁用(&W)": writes the item's check state into the current row.
    void btnRForbidClick();
    // "复制": the copy dialog of this side.
    void btnCopyClick();

protected:
    void shown() override;
    void addRow() override;
    void modifyRow(int row) override;
    void importRows() override;
    void aboutToShowMenu() override;

private:
    // Reopens the list's query and puts the cursor on the partner.
    void reopenOn(const QString& code);

    const PartnerUi& ui_;
    QAction* forbid_ = nullptr;
};

// The add and modify dialogs.
class TF_PartnerEdit : public TFDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Modify };
    TF_PartnerEdit(PartnerKind kind, Mode mode, QWidget* parent = nullptr);

    PartnerKind kind() const { return ui_.kind; }
    Mode mode() const { return mode_; }
    // Modify: the partner to edit, set before the dialog is shown.
    void setPartner(const QString& code) { code_ = code; }
    // The partner saved last (add: the new code) or being edited (modify).
    QString partnerCode() const { return code_; }
    // Modify: the name and amount boxes are locked (the partner has business).
    bool openingLocked() const { return locked_; }

    void saveValue();
    void btnTypeClick();
    void btnZoneClick();

protected:
    void formShow() override;

private:
    void fillCombos();
    void loadPartner();
    PartnerEntry entry() const;
    void showList(const QString& className);

    const PartnerUi& ui_;
    Mode mode_;
    QString code_;
    bool locked_ = false;
    QLineEdit* tname_;
    QComboBox* comType_;
    QComboBox* comZone_;
    QLineEdit* tlxr_;
    QLineEdit* ttele_;
    MoneyEdit* tlwje_;          // the opening amount: two decimals, at most 10 characters
    QLineEdit* taddress_;
    QPlainTextEdit* tnote_;
    QCheckBox* cbDefault_;
    QCheckBox* cbForbid_;
    QPushButton* btnOK_;
};

// The copy dialog: lists the other side's partners and makes one of this side from the
// current row.
class TF_PartnerCopy : public TFDialog {
    Q_OBJECT
public:
    explicit TF_PartnerCopy(PartnerKind target, QWidget* parent = nullptr);
    PartnerKind target() const { return target_; }
    TFGrid* grid() const { return grid_; }
    // The partner the last copy made ('' when none).
    QString copiedCode() const { return code_; }

    void saveValue();

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    SharedQuery& sourceQuery() const;

    PartnerKind target_;
    const PartnerUi& ui_;
    QString code_;
    QLineEdit* tkey_;
    TFGrid* grid_;
};

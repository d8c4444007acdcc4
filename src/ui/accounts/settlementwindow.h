#pragma once

// The supplier payment and customer receipt windows (TF_WlzwGhs_FuKuan, TF_WlzwKh_SK) and
// their choice dialogs (TF_WlzwGhs_FK1, TF_Wlzwkh_Skfs): one window on the settlement
// engine (logic/accounts/settlement.h), its side given as data.
//
// Opening, from an account window (each is a kept window of the registry, shown modally):
//
//     // automatic allocation over the partner's open documents
//     auto* w = WindowRegistry::instance().get<SettlementWindow>("TF_WlzwGhs_FuKuan");
//     w->setPartner(supplierSn);                 // HandoffKey (customer: HandoffCustomer)
//     w->setDocument({});                        // HandoffText := ''
//     w->setLedgerWarehouse(ledgerRowCkName);    // ck_name of the journal row
//     execModal(w);                              // Accepted when a settlement was saved
//
//     // a selected receipt "CJ..." (sale "XS...") whose outstanding amount is above 0:
//     // the choice dialog first, which shows the settlement window itself
//     auto* c = WindowRegistry::instance().get<SettlementChooser>("TF_WlzwGhs_FK1");
//     c->setPartner(supplierSn);  c->setDocument(number);  c->setLedgerWarehouse(ckName);
//     execModal(c);
//
// The setters write the hand-off values the windows read when they are shown, so an
// opener may also set HandoffKey / HandoffCustomer and HandoffText itself. After a saved
// settlement the window closes (Accepted) and the opener reads its books again.

#include "logic/accounts/settlement.h"
#include "ui/blocks/tfdialog.h"
#include "ui/trade/docprints.h"

#include <optional>

class MoneyEdit;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class ShortfallDialog;
class TFGrid;

struct SettlementWindowSpec {
    SettlementSide side = SettlementSide::Supplier;
    QString className;            // "TF_WlzwGhs_FuKuan"
    QString caption;              // "付款单(供货商)"
    QString nameObject;           // "ghsname"
    QString nameLabel;            // "供货商名称："
    QString amountLabel;          // "付款金额："
    QString dateLabel;            // "付款日期："
    QString methodLabel;          // "付款方式："
    QString accountLabel;         // "付款账户："
    QString queryName;            // "Q_GhsQk"
    QString listCaption;          // the open-items group
    QString handlerFlag;          // "u_cg": the handlers offered
    QString callerTag;            // HandoffCaller for the method and account lists: "fk"
    QString automaticShortfall;   // "TF_WlzwGhs_Fukuan_Chae"
    QString documentShortfall;    // "TF_Wlzwghs_Fukuan_Chae2"
    bool blackOtherRows = false;  // rows that are not receipts drawn in black
};

// The partner of a window: HandoffKey for the supplier, HandoffCustomer for the customer.
QString& settlementPartnerHandoff(SettlementSide side);

class SettlementWindow : public TFDialog {
    Q_OBJECT
public:
    explicit SettlementWindow(const SettlementWindowSpec& spec, QWidget* parent = nullptr);

    // The partner code (HandoffKey / HandoffCustomer).
    void setPartner(const QString& partnerSn);
    // The document to settle, or '' for the automatic allocation (HandoffText).
    void setDocument(const QString& number);
    // The warehouse name of the account window's current ledger row, written into the
    // journal row (kept until set again).
    void setLedgerWarehouse(const QString& warehouseName);

    // "确定(F5)": checks, asks the shortfall choice and the confirmation, saves, closes.
    void btnOKClick();
    // "打印(F8)": the voucher of what the window shows, also before it is saved.
    void btnPrinClick();
    // The voucher of what the window shows.
    VoucherPrint voucher() const;
    // The settlement saved by the last OK ('' number when none since the last showing).
    const std::optional<SettlementResult>& lastResult() const { return result_; }

    SettlementSide side() const { return spec_.side; }

    // Closing closes the open-items list.
    void done(int result) override;

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void tdateChange();
    void comFkfsActivated(int index);
    void comYhzhActivated(int index);
    // The shortfall choice for P below O; false when the dialog was left without OK.
    bool askShortfall(Money shortfall, bool oneDocument);
    Settlement settlement() const;

    SettlementWindowSpec spec_;
    QString partner_;
    QString document_;
    QString warehouse_;
    Money owed_;
    std::optional<SettlementResult> result_;

    QLabel* name_;
    QLabel* qkje_;
    MoneyEdit* tfkje_;
    QLabel* ldjh_;
    QDateEdit* tdate_;
    QComboBox* comUser_;
    QComboBox* comFkfs_;
    QLabel* lYhzh_;
    QComboBox* comYhzh_;
    QLineEdit* tnote_;
    QGroupBox* listGroup_;
    TFGrid* grid_;
};

struct SettlementChooserSpec {
    SettlementSide side = SettlementSide::Supplier;
    QString className;            // "TF_WlzwGhs_FK1"
    QString caption;              // "选择付款方式"
    QString group;                // "付款方式"
    QString automaticCaption;     // "自动分配付款单"
    QString documentName;         // "rFk"
    QString settlementWindow;     // "TF_WlzwGhs_FuKuan"
    bool selectOnShow = false;    // the document option is selected at every showing
};

class SettlementChooser : public TFDialog {
    Q_OBJECT
public:
    explicit SettlementChooser(const SettlementChooserSpec& spec, QWidget* parent = nullptr);

    void setPartner(const QString& partnerSn);
    // The document: its option's caption "为单据" + number + "付款" ("收款"), selected, and
    // HandoffText.
    void setDocument(const QString& number);
    void setLedgerWarehouse(const QString& warehouseName);

    // "确定(F5)": the automatic option clears HandoffText; then the settlement window is
    // shown and the chooser closes (Accepted when the settlement was saved).
    void btnOKClick();

    QRadioButton* automaticOption() const { return rZd_; }
    QRadioButton* documentOption() const { return rDoc_; }

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SettlementChooserSpec spec_;
    QString warehouse_;
    QRadioButton* rZd_;
    QRadioButton* rDoc_;
};

#pragma once

// The partner account windows: TF_WlzwGhs "往来账务(供货商)" and TF_WlzwKh "往来账务(客户)", one
// window class for both sides (TF_PartnerAccounts), and the deletion dialogs TF_WlzwGhs_Dele
// and TF_Wlzwkh_Dele "删除原因".
//
// The first tab lists every document and payment of the partners (logic/accounts/
// partner_ledger.h) over a period, with the goods lines and the payment history of the
// selected document below; the other tabs (supply, sales, statement, journal) are
// partneraccounttabs.h. From a row the operator pays or receives (the settlement windows,
// opened by class name), deletes the document with a reason (logic/accounts/
// document_deletion.h), returns a receipt or sale whole (the return window), previews its
// print, prints the list as filtered, or exports it.

#include "logic/accounts/partner_ledger.h"
#include "ui/blocks/querypanel.h"
#include "ui/blocks/tfdialog.h"

class PartnerAccountTabs;
class PartnerPanel;
class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;

class TF_PartnerAccounts : public TFDialog {
    Q_OBJECT
public:
    explicit TF_PartnerAccounts(PartnerSide side, QWidget* parent = nullptr);

    PartnerSide side() const { return side_; }
    QueryPanel* panel() const { return panel_; }
    // The page control cxPage, and the summary tabs beside the ledger (tabs 2 to 5).
    QTabWidget* pages() const { return tabs_; }
    PartnerAccountTabs* summaryTabs() const { return summary_; }
    TFGrid* ledger() const;
    TFGrid* linesGrid() const { return lines_; }
    TFGrid* paymentsGrid() const { return payments_; }
    // The partner picker below the name box, and its two "every partner" boxes.
    PartnerPanel* picker() const;
    void showPicker();
    void pickAll(bool currentList);

    // The kinds of the filter menu: every row, the three kinds of number, owed, discounted.
    enum class LedgerFilter { All, Documents, Returns, Payments, Owed, Discounted };
    void applyLedgerFilter(LedgerFilter filter);

    // The account ledger query, and the detail of the current row.
    void runLedger();
    void loadDetail();

    // The commands of the ledger's buttons and menu.
    void payClick();
    void viewClick();
    void deleteClick();
    void wholeReturnClick();
    // The list print of the ledger's rows as the grid shows them (its filter applied).
    TFReport ledgerListReport() const;
    void printClick();

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    QString ledgerQueryName() const;
    bool supplier() const { return side_ == PartnerSide::Supplier; }
    bool hasRow() const;
    QString rowText(const char* field) const;
    QMenu* filterMenu(const QString& objectName);
    void makePicker();
    bool pickerShown() const;

    PartnerSide side_;
    QueryPanel* panel_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTabWidget* detailTabs_ = nullptr;
    QLabel* detailLabel_ = nullptr;
    TFGrid* lines_ = nullptr;
    TFGrid* payments_ = nullptr;
    QueryGridSpec linesSpec_;
    QueryGridSpec paymentsSpec_;
    QMenu* filterMenu_ = nullptr;
    PartnerPanel* picker_ = nullptr; // made when first shown
    QVBoxLayout* ledgerTabLay_ = nullptr;
    PartnerAccountTabs* summary_ = nullptr;
    QCheckBox* allBox_ = nullptr;
    QCheckBox* listBox_ = nullptr;
    QRadioButton* sortByDate_ = nullptr;
    bool byKind_ = false;
};

class TF_WlzwGhs : public TF_PartnerAccounts {
    Q_OBJECT
public:
    explicit TF_WlzwGhs(QWidget* parent = nullptr) : TF_PartnerAccounts(PartnerSide::Supplier, parent) {}
};

class TF_WlzwKh : public TF_PartnerAccounts {
    Q_OBJECT
public:
    explicit TF_WlzwKh(QWidget* parent = nullptr) : TF_PartnerAccounts(PartnerSide::Customer, parent) {}
};

// "删除原因": the document's number, partner, payable and paid amounts, what the deletion
// does, and the reason to be logged. OK deletes (an empty reason is refused and the window
// stays); the window closes with Accepted once the document is deleted.
class TF_PartnerDeletion : public TFDialog {
    Q_OBJECT
public:
    explicit TF_PartnerDeletion(PartnerSide side, QWidget* parent = nullptr);

    // Fills the labels for the ledger row about to be deleted.
    void prepare(const QString& number, const QString& partnerName, const QString& payable, const QString& paid);
    QString number() const { return number_; }
    void btnOKClick();

protected:
    void formShow() override;

private:
    PartnerSide side_;
    QString number_;
    QLabel* title_ = nullptr;
    QLabel* numberLabel_ = nullptr;
    QLabel* partner_ = nullptr;
    QLabel* payable_ = nullptr;
    QLabel* paid_ = nullptr;
    QLabel* explanation_ = nullptr;
    QPlainTextEdit* reason_ = nullptr;
};

class TF_WlzwGhs_Dele : public TF_PartnerDeletion {
    Q_OBJECT
public:
    explicit TF_WlzwGhs_Dele(QWidget* parent = nullptr) : TF_PartnerDeletion(PartnerSide::Supplier, parent) {}
};

class TF_Wlzwkh_Dele : public TF_PartnerDeletion {
    Q_OBJECT
public:
    explicit TF_Wlzwkh_Dele(QWidget* parent = nullptr) : TF_PartnerDeletion(PartnerSide::Customer, parent) {}
};

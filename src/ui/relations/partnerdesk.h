#pragma once

// The supplier desk TF_GhsZhgl ("供货商管理") and the customer desk TF_Khzhgl ("客户管理"):
// one class configured per side. One partner at a time, chosen in the picker panel over the
// shared partner list: a header with its contact data and account totals, and three tabs:
// its documents with their lines and previews (deskdocuments.h), its note with the contact
// records, and its contracts (the contract dialogs and file store of htgl_add.h).
//
// Header totals: the payable and paid sums of the listed documents as their footer shows them,
// each shown with "#.##" (a zero total reads "0.00" on the supplier desk, "0" on the customer
// desk), and the balance from those rounded figures with its caption; a partner without
// documents shows "0" three times and keeps the caption.

#include "logic/base/money.h"
#include "logic/masterdata/partner_store.h"
#include "ui/blocks/tfdialog.h"
#include "ui/relations/deskdocuments.h"
#include "ui/relations/lxjl.h"
#include "ui/trade/deskprint.h"

class PickerPanel;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class TFGrid;
class TFListView;

// The header's figures from the sums of the documents listed.
struct DeskTotals {
    QString payable;       // "我方应付" / "应收金额"
    QString paid;          // "我方实付" / "实收金额"
    QString caption;       // "未付金额" / "我方预支", or "未付金额：" / "客户预存："
    QString balance;
};
DeskTotals deskTotals(PartnerKind kind, Money payable, Money paid);

class TF_PartnerDesk : public TFDialog {
    Q_OBJECT
public:
    enum Tab { DocumentsTab = 0, NotesTab = 1, ContractsTab = 2 };

    explicit TF_PartnerDesk(PartnerKind kind, QWidget* parent = nullptr);

    PartnerKind kind() const { return kind_; }
    // The partner shown ('' when none).
    QString partnerCode() const { return partner_; }
    QTabWidget* tabs() const { return tabs_; }
    PickerPanel* picker() const { return picker_; }
    TFGrid* documentGrid() const { return documents_->documents(); }
    TFGrid* lineGrid() const { return documents_->lines(); }
    TFGrid* contactGrid() const { return notes_->grid(); }
    TFListView* contractList() const { return contracts_; }
    QMenu* documentMenu() const { return documents_->menu(); }
    QMenu* contractMenu() const { return contractMenu_; }

    // Chooses the partner at the picker's current row (the picker's "确定(F5)").
    void choosePartner();
    // searchGhs / searchKh: the partner's documents, the first one's lines and the totals.
    void searchGhs() { searchDocuments(); }
    void searchKh() { searchDocuments(); }
    // setGhsDetail / setKhDetail: the lines of the document at the row.
    void setGhsDetail(int row) { documents_->showLines(row); }
    void setKhDetail(int row) { documents_->showLines(row); }
    // The contract list of the partner.
    void setListView();
    // The print of a listed document (CJ, CT, GF on the supplier desk; XS, XT, KF on the
    // customer desk); nullopt for another prefix.
    std::optional<DocumentPrint> setPrinPara(const QString& number) const { return prints_.setPrinPara(number); }
    // The preview of the focused document ("查看单据(&Z)", a double click), on tab 1 only.
    void btnChaKanClick();

    // Commands.
    void btnSearchClick();
    void btnPartnerListClick();
    void btnAccountsClick();
    void contractAddClick();
    void contractModiClick();
    void contractDeleClick();
    void contractOpen(int item);

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildHeader();
    NoteLogPage* buildNotesTab();
    QWidget* buildContractsTab();
    void buildPicker();
    void searchDocuments();
    void enterTab(int tab);
    void clearContractLabels();
    void contractClicked(int item);
    void reopenPartners();
    bool supplier() const { return kind_ == PartnerKind::Supplier; }

    PartnerKind kind_;
    DeskDocumentPrint prints_;
    QString partner_;
    bool filling_ = false;
    QLineEdit* tkey_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* contact_ = nullptr;
    QLabel* tele_ = nullptr;
    QLabel* address_ = nullptr;
    QLabel* payable_ = nullptr;
    QLabel* paid_ = nullptr;
    QLabel* chae_ = nullptr;
    QLabel* balance_ = nullptr;
    QPushButton* btnAccounts2_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    DeskDocuments* documents_ = nullptr;
    NoteLogPage* notes_ = nullptr;
    QLabel* htName_ = nullptr;
    QLabel* htDate_ = nullptr;
    QLabel* htUser_ = nullptr;
    TFListView* contracts_ = nullptr;
    QMenu* contractMenu_ = nullptr;
    QMenu* linkMenu_ = nullptr;
    PickerPanel* picker_ = nullptr;
};

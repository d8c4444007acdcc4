#pragma once

// The contract dialogs TF_Htgl_Add ("增加合同") and TF_Htgl_Modi ("修改合同"): one class
// in two modes. The opener puts the context into HandoffText before it shows the dialog
// and empties it afterwards: "gs" or "kh" followed by the partner's code (add) or by the
// contract's code (modify). The writes and the file copy are in logic/relations/contracts.h.
//
//     HandoffText = "gs" + supplierCode;
//     WindowRegistry::instance().show("TF_Htgl_Add");
//     HandoffText.clear();

#include "logic/masterdata/partner_store.h"
#include "logic/relations/contracts.h"
#include "ui/blocks/tfdialog.h"

#include <QList>

class QComboBox;
class QDateEdit;
class QMenu;
class TFListView;
class QLineEdit;
class QPushButton;

class TF_HtglEdit : public TFDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Modify };
    explicit TF_HtglEdit(Mode mode, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // The context read at the last showing.
    PartnerKind kind() const { return kind_; }
    QString contextCode() const { return code_; }
    // The contract saved last ('' before any save).
    QString savedCode() const { return saved_; }

    // "确定(F5)".
    void saveValue();
    // The browse button: a file dialog whose choice goes into the path box.
    void btnBrowseClick();

protected:
    void formShow() override;

private:
    QString programDir() const;

    Mode mode_;
    PartnerKind kind_ = PartnerKind::Supplier;
    bool contextOk_ = false;
    QString code_;
    QString saved_;
    QLineEdit* tname_;
    QLineEdit* tpath_;
    QComboBox* comUser_;
    QDateEdit* tdate_;
};

// The contract commands shared by the contract manager and the partner desks.
// Shows the add dialog for the partner; true when a contract was saved.
bool showContractAdd(PartnerKind kind, const QString& partnerCode);
// Shows the modify dialog for the contract; true when it was saved.
bool showContractModify(PartnerKind kind, const QString& contractCode);
// Asks "您确定要删除该合同吗！" and deletes the contract with its copy; true when deleted.
bool deleteContractAsked(PartnerKind kind, const QString& contractCode, QWidget* parent);
// Hands the contract's stored copy to the desktop's opener, with a message when it cannot.
void openContractFile(PartnerKind kind, const QString& contractCode, QWidget* parent);

// Fills a contract list anew: "名称" (260), "加入日期" (80), "经办人" (80) and two hidden columns
// with the contract's and the partner's code; one file item per contract, keyed by its code.
void fillContractList(TFListView* list, const QList<ContractRow>& rows);

// The view submenu of a contract list ("查看(W)" or "查看(&W)"): "大图标(&W)", "小图标(&X)",
// "列表(&Y)", "详细资料(&Z)" set the list's view style.
QMenu* addListViewStyleMenu(QMenu* menu, const QString& title, TFListView* list);

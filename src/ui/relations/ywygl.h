#pragma once

// TF_Ywygl ("业务员管理"): the salesman desk. One employee at a time, chosen in the employee
// panel over Q_User: every purchase receipt, purchase return, supplier payment, sale,
// customer return and customer receipt the employee handled (tab "单据记录", deskdocuments.h:
// with the lines of the document clicked and the preview of each), the four totals, and (tab
// "备注/日志") the employee's remark and work log (TF_Ywyrz_Add, TF_Ywyrz_Modi). "业务员管理"
// opens the employee list, "业务员业绩" the salesman purchase and sales statistics for the
// employee shown.
//
// The totals read the document tables (logic/relations/salesman_desk.h), each shown with
// "#.##" (a zero total is empty); an employee without documents shows "0" four times.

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

class TF_Ywygl : public TFDialog {
    Q_OBJECT
public:
    enum Tab { DocumentsTab = 0, LogTab = 1 };

    explicit TF_Ywygl(QWidget* parent = nullptr);

    // The employee shown ('' when none).
    QString employeeCode() const { return employee_; }
    QTabWidget* tabs() const { return tabs_; }
    PickerPanel* picker() const { return picker_; }
    TFGrid* documentGrid() const { return documents_->documents(); }
    TFGrid* lineGrid() const { return documents_->lines(); }
    TFGrid* logGrid() const { return notes_->grid(); }
    QMenu* documentMenu() const { return documents_->menu(); }
    QMenu* statisticsMenu() const { return statsMenu_; }

    // Shows the employee at the panel's current row ("确定(F5)" of the panel).
    void btnGhs1OKClick();
    // The documents of the employee, the first one's lines and the totals.
    void searchYwy();
    // The lines of the document at the row (none for payments and receipts).
    void setYwyDetail(int row) { documents_->showLines(row); }
    // The four totals.
    void getSumLabel();
    // The print of a listed document of any of the six kinds; nullopt for another prefix.
    std::optional<DocumentPrint> setPrinPara(const QString& number) const { return prints_.setPrinPara(number); }
    // The preview of the focused document, on "单据记录" only.
    void btnChaKanClick();

    void btnSearchClick();
    void btnUserClick();
    // "采购业绩 (&Y)" and "销售业绩(&Z)".
    void purchaseStatisticsClick();
    void salesStatisticsClick();

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildEmployeeBox();
    NoteLogPage* buildLogTab();
    void reopenUsers();
    void openStatistics(bool purchases);

    DeskDocumentPrint prints_;
    QString employee_;
    bool filling_ = false;
    QLineEdit* tkey_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* duty_ = nullptr;
    QLabel* tele_ = nullptr;
    QLabel* address_ = nullptr;
    QLabel* purchases_ = nullptr;
    QLabel* purchasesPaid_ = nullptr;
    QLabel* sales_ = nullptr;
    QLabel* salesReceived_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    DeskDocuments* documents_ = nullptr;
    NoteLogPage* notes_ = nullptr;
    QMenu* statsMenu_ = nullptr;
    QPushButton* btnStats_ = nullptr;
    PickerPanel* picker_ = nullptr;
};

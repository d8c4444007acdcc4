#pragma once

// The contact-record dialogs of the partner desks: TF_Ghslx_Add, TF_Ghslx_Modi ("供货商联系记录")
// and TF_Khlx_Add, TF_Khlx_Modi ("客户联系记录"), one class in four configurations. The opener
// names the partner (add) or the record (modify) before it shows the dialog; the writes are
// in logic/relations/partner_desk.h.
//
// The salesman desk's work-log dialogs TF_Ywyrz_Add and TF_Ywyrz_Modi ("业务员日志") share
// the layout: a date box, the text, "确定(F5)" and "退出(Esc)", without the employee choice.

#include "logic/core/database.h"
#include "logic/masterdata/partner_store.h"
#include "ui/blocks/tfdialog.h"
#include "ui/widgets/grid.h"

#include <QDate>
#include <QList>
#include <functional>

class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;

class TF_NoteEntry : public TFDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Modify };
    enum class Subject { SupplierContact, CustomerContact, WorkLog };
    TF_NoteEntry(Subject subject, Mode mode, QWidget* parent = nullptr);

    Subject subject() const { return subject_; }
    Mode mode() const { return mode_; }
    // Add: whose record it is (the partner's or the employee's code).
    void setOwner(const QString& code) { owner_ = code; }
    // Modify: the record with its stored date, text and (contacts) employee name.
    void setRecord(qint64 id, const QString& date, const QString& note, const QString& userName = {});

    // "确定(F5)".
    void btnOKClick();

protected:
    void formShow() override;

private:
    PartnerKind kind() const;

    Subject subject_;
    Mode mode_;
    QString owner_;
    qint64 id_ = -1;
    QString date_;
    QString note_;
    QString userName_;
    QDateEdit* tdate_;
    QComboBox* comUser_ = nullptr;
    QPlainTextEdit* tnote_;
};

// The desks' note and record page: the owner's note in a memo ("tnote") with "保存" on the
// left, its records (grid "cxGrid3", footer "记录数：" and the count under the first column)
// with "增加", "修改" and "删除" on the right, written through the TF_NoteEntry dialogs. The
// partner desks keep their contact records there, the salesman desk its work log. Without an
// owner the four commands are off and write nothing.
struct NoteLogSpec {
    QString recordsCaption;           // "联系记录" / "日志"
    QList<GridColumn> columns;
    QString recordsQuery;             // the shared query of the records
    QString recordsSql;               // their statement; its one value is the owner's code
    QString addDialog;                // the TF_NoteEntry classes
    QString modifyDialog;
    // The focused record's fields the modify dialog takes ('' userField: no employee).
    QString dateField;
    QString noteField;
    QString userField;
    QString deleteQuestion;           // "您确定要删除该联系信息吗！"
    std::function<QString(Database& db, const QString& owner)> readNote;
    std::function<void(Database& db, const QString& owner, const QString& note)> saveNote;
    std::function<void(Database& db, qint64 id)> deleteRecord;
};

class NoteLogPage : public QWidget {
    Q_OBJECT
public:
    NoteLogPage(const NoteLogSpec& spec, QWidget* parent);

    QPlainTextEdit* memo() const { return memo_; }
    TFGrid* grid() const { return grid_; }
    // Whose note and records the page writes ('' none).
    void setOwner(const QString& code);
    // Reads the owner's note and records: what the page coming to the front shows.
    void enter();
    // Closes the records.
    void closeRecords();

    // "保存", "增加", "修改", "删除".
    void btnSaveClick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();

private:
    void reloadRecords();
    bool hasRecord() const;

    NoteLogSpec spec_;
    QString owner_;
    QPlainTextEdit* memo_ = nullptr;
    TFGrid* grid_ = nullptr;
    QList<QPushButton*> commands_;
};

#pragma once

// The contact-record dialogs of the partner desks: TF_Ghslx_Add, TF_Ghslx_Modi ("供货商联系记录")
// and TF_Khlx_Add, TF_Khlx_Modi ("客户联系记录"), one class in four configurations. The opener
// names the partner (add) or the record (modify) before it shows the dialog; the writes are
// in logic/relations/partner_desk.h.
//
// The salesman desk's work-log dialogs TF_Ywyrz_Add and TF_Ywyrz_Modi ("业务员日志") share
// the layout: a date box, the text, "确定(F5)" and "退出(Esc)", without the employee choice.

#include "logic/masterdata/partner_store.h"
#include "ui/blocks/tfdialog.h"

#include <QDate>
#include <QList>

class QAbstractItemModel;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class TFGrid;
struct GridColumn;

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

// The desks' note and record page: the memo ("tnote") with "保存" on the left, the record grid
// ("cxGrid3", footer "记录数：" and the count under the first column) with "增加", "修改" and
// "删除" on the right. The partner desks keep contact records there, the salesman desk its log.
struct NoteLogPage {
    QWidget* page = nullptr;
    QPlainTextEdit* memo = nullptr;
    QPushButton* save = nullptr;
    TFGrid* grid = nullptr;
    QPushButton* add = nullptr;
    QPushButton* modi = nullptr;
    QPushButton* dele = nullptr;
};
NoteLogPage buildNoteLogPage(QWidget* parent, const QString& recordsCaption, const QList<GridColumn>& columns,
                             QAbstractItemModel* model);

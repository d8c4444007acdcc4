/*
 * Implements TF_NoteEntry, one dialog for supplier contacts, customer contacts and salesman work
 * logs in add or modify mode, and NoteLogPage, which pairs an owner's free note with a grid of
 * that owner's dated records. The page reads and saves the note, reloads records and deletes them
 * through the statement and callbacks in its NoteLogSpec, and it adds or changes a record by
 * taking a TF_NoteEntry from WindowRegistry, giving it the owner or the current row's values,
 * running it modally and then reloading the grid. setOwner must come before enter so reads and
 * writes go to the right owner; an empty owner disables every button and makes each handler return
 * at once.
 */
#include "ui/relations/lxjl.h"

#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "logic/relations/partner_desk.h"
#include "logic/relations/salesman_desk.h"
#include "ui/blocks/combos.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// WorkLog breaks out to the last return, which also covers any value outside the three cases.
QString className(TF_NoteEntry::Subject subject, TF_NoteEntry::Mode mode)
{
    const bool add = mode == TF_NoteEntry::Mode::Add;
    switch (subject) {
    case TF_NoteEntry::Subject::SupplierContact:
        return add ? QStringLiteral("TF_Ghslx_Add") : QStringLiteral("TF_Ghslx_Modi");
    case TF_NoteEntry::Subject::CustomerContact:
        return add ? QStringLiteral("TF_Khlx_Add") : QStringLiteral("TF_Khlx_Modi");
    case TF_NoteEntry::Subject::WorkLog:
        break;
    }
    return add ? QStringLiteral("TF_Ywyrz_Add") : QStringLiteral("TF_Ywyrz_Modi");
}

// What the record list shows before an owner is chosen.
const QString NoOwnerRecords = QStringLiteral("select * from jxc_user where 1=0");

} // namespace

TF_NoteEntry::TF_NoteEntry(Subject subject, Mode mode, QWidget* parent)
    : TFDialog(parent)
    , subject_(subject)
    , mode_(mode)
{
    // The object name is the class name chosen by subject and mode.
    setObjectName(className(subject, mode));
    const bool log = subject == Subject::WorkLog;
    setWindowTitle(log ? QStringLiteral("业务员日志")
                       : subject == Subject::SupplierContact ? QStringLiteral("供货商联系记录")
                                                             : QStringLiteral("客户联系记录"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(log ? QStringLiteral("日志日期：") : QStringLiteral("联系日期："), this), 0, 0);
    tdate_ = new QDateEdit(this);
    tdate_->setObjectName(QStringLiteral("tdate"));
    tdate_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate_->setCalendarPopup(true);
    form->addWidget(tdate_, 0, 1);
    // Only contacts get the 联系人 combo; a work log creates none, and formShow and btnOKClick only
    // read comUser_ through checks or the contact branch.
    if (!log) {
        form->addWidget(new QLabel(QStringLiteral("联系人："), this), 1, 0);
        comUser_ = new QComboBox(this);
        comUser_->setObjectName(QStringLiteral("comUser"));
        form->addWidget(comUser_, 1, 1);
    }
    form->setColumnStretch(1, 1);
    root->addLayout(form);
    auto* box = new QGroupBox(log ? QStringLiteral("日志内容") : QStringLiteral("联系内容"), this);
    auto* v = new QVBoxLayout(box);
    tnote_ = new QPlainTextEdit(box);
    tnote_->setObjectName(QStringLiteral("tnote"));
    // Tab moves on to the next field instead of inserting a tab into the text.
    tnote_->setTabChangesFocus(true);
    v->addWidget(tnote_);
    root->addWidget(box, 1);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnOKClick(); });
    resize(420, 300);
}

PartnerKind TF_NoteEntry::kind() const
{
    // Only SupplierContact maps to Supplier; a work log also yields Customer, but kind is only
    // used in the contact branch of btnOKClick.
    return subject_ == Subject::SupplierContact ? PartnerKind::Supplier : PartnerKind::Customer;
}

// The values are kept until the next formShow, which puts them into the fields in modify mode.
void TF_NoteEntry::setRecord(qint64 id, const QString& date, const QString& note, const QString& userName)
{
    id_ = id;
    date_ = date;
    note_ = note;
    userName_ = userName;
}

void TF_NoteEntry::formShow()
{
    // The user list is read again at each showing.
    if (comUser_) {
        guarded([this] {
            fillCxComboBoxKeyedWhere(F_DataModule->db(), comUser_, QStringLiteral("jxc_user"),
                                     QStringLiteral("u_name"), QStringLiteral("u_sn"), QStringLiteral("id"),
                                     QStringLiteral("where u_name<>''"), {}, QString());
        });
    }
    if (mode_ == Mode::Add) {
        tdate_->setDate(Clock::today());
        tnote_->clear();
        if (comUser_)
            comUser_->setCurrentIndex(comUser_->count() > 0 ? 0 : -1);
    } else {
        // A stored date that does not parse as "yyyy-MM-dd" falls back to today; findText gives -1
        // when the stored user is no longer listed, leaving the combo blank.
        const QDate d = QDate::fromString(date_, QStringLiteral("yyyy-MM-dd"));
        tdate_->setDate(d.isValid() ? d : Clock::today());
        tnote_->setPlainText(note_);
        if (comUser_)
            comUser_->setCurrentIndex(comUser_->findText(userName_, Qt::MatchExactly));
    }
    tnote_->setFocus();
}

void TF_NoteEntry::btnOKClick()
{
    const QString text = tnote_->toPlainText();
    // A note of only spaces is refused, but the text stored is the untrimmed one.
    if (text.trimmed().isEmpty()) {
        showInfo(subject_ == Subject::WorkLog ? workLogNoteMissingMessage() : contactNoteMissingMessage(), this);
        return;
    }
    Database& db = F_DataModule->db();
    bool stored = false;
    guarded([&] {
        if (subject_ == Subject::WorkLog) {
            const WorkLogEntry e{tdate_->date(), text};
            // Add writes under owner_, modify under id_; the dialog closes only when the status is
            // Saved, and a failure inside guarded leaves stored false and the dialog open.
            stored = (mode_ == Mode::Add ? addWorkLog(db, owner_, e) : modifyWorkLog(db, id_, e)) ==
                     WorkLogSaveStatus::Saved;
            return;
        }
        const ContactEntry e{tdate_->date(), text, currentComboBoxKey(comUser_)};
        stored = (mode_ == Mode::Add ? addContact(db, kind(), owner_, e) : modifyContact(db, kind(), id_, e)) ==
                 ContactSaveStatus::Saved;
    });
    if (stored)
        accept();
}

NoteLogPage::NoteLogPage(const NoteLogSpec& spec, QWidget* parent)
    : QWidget(parent)
    , spec_(spec)
{
    auto* h = new QHBoxLayout(this);
    auto* left = new QGroupBox(QStringLiteral("备注"), this);
    auto* lv = new QVBoxLayout(left);
    memo_ = new QPlainTextEdit(left);
    memo_->setObjectName(QStringLiteral("tnote"));
    lv->addWidget(memo_, 1);
    QPushButton* save = makeButton(QStringLiteral("保存"), QStringLiteral("btnSave"), left);
    addButtonRow(lv, {save});
    h->addWidget(left, 2);

    auto* right = new QGroupBox(spec.recordsCaption, this);
    auto* rv = new QVBoxLayout(right);
    grid_ = new TFGrid(right);
    grid_->setObjectName(QStringLiteral("cxGrid3"));
    grid_->setColumns(spec.columns);
    // The footer is placed under the first column, so spec.columns must not be empty.
    grid_->setFooter({FooterCell::captionCount(spec.columns.first().field, QStringLiteral("记录数："))});
    // The grid shows the shared named query, opened as NoOwnerRecords until an owner's records are
    // loaded.
    grid_->setModel(&F_DataModule->query(spec.recordsQuery, NoOwnerRecords));
    rv->addWidget(grid_, 1);
    QPushButton* add = makeButton(QStringLiteral("增加"), QStringLiteral("btnAdd"), right);
    QPushButton* modi = makeButton(QStringLiteral("修改"), QStringLiteral("btnModi"), right);
    QPushButton* dele = makeButton(QStringLiteral("删除"), QStringLiteral("btnDele"), right);
    addButtonRow(rv, {add, modi, dele});
    h->addWidget(right, 3);
    commands_ = {save, add, modi, dele};
    connect(save, &QPushButton::clicked, this, &NoteLogPage::btnSaveClick);
    connect(add, &QPushButton::clicked, this, &NoteLogPage::btnAddClick);
    connect(modi, &QPushButton::clicked, this, &NoteLogPage::btnModiClick);
    connect(dele, &QPushButton::clicked, this, &NoteLogPage::btnDeleClick);
}

void NoteLogPage::setOwner(const QString& code)
{
    owner_ = code;
    // Without an owner there is nobody to write a note or a record for.
    for (QPushButton* b : std::as_const(commands_))
        b->setEnabled(!owner_.isEmpty());
}

void NoteLogPage::enter()
{
    // The note and the records are read inside one runGuarded call.
    runGuarded(
        [this] {
            memo_->setPlainText(spec_.readNote(F_DataModule->db(), owner_));
            reloadRecords();
        },
        this);
}

void NoteLogPage::closeRecords()
{
    // Closes the shared query that the grid shows.
    F_DataModule->query(spec_.recordsQuery, NoOwnerRecords).close();
}

void NoteLogPage::reloadRecords()
{
    // owner_ is the statement's only parameter.
    F_DataModule->query(spec_.recordsQuery, NoOwnerRecords).openQuery(spec_.recordsSql, {owner_});
}

bool NoteLogPage::hasRecord() const
{
    // A record needs an owner, at least one row and a current row.
    return !owner_.isEmpty() && grid_->rowCount() > 0 && grid_->currentRow() >= 0;
}

void NoteLogPage::btnSaveClick()
{
    if (owner_.isEmpty())
        return;
    const QString note = memo_->toPlainText();
    runGuarded([&] { spec_.saveNote(F_DataModule->db(), owner_, note); }, this);
}

void NoteLogPage::btnAddClick()
{
    if (owner_.isEmpty())
        return;
    // If the registry gives back no dialog, nothing happens.
    auto* d = WindowRegistry::instance().get<TF_NoteEntry>(spec_.addDialog);
    if (!d)
        return;
    d->setOwner(owner_);
    // The grid is reloaded after the dialog closes whether or not it saved.
    execModal(d);
    runGuarded([this] { reloadRecords(); }, this);
}

void NoteLogPage::btnModiClick()
{
    if (!hasRecord())
        return;
    auto* d = WindowRegistry::instance().get<TF_NoteEntry>(spec_.modifyDialog);
    if (!d)
        return;
    // The id column is always "id"; a spec with no userField passes an empty user name.
    d->setRecord(grid_->currentValue(QStringLiteral("id")).toLongLong(),
                 grid_->currentValue(spec_.dateField).toString(), grid_->currentValue(spec_.noteField).toString(),
                 spec_.userField.isEmpty() ? QString() : grid_->currentValue(spec_.userField).toString());
    execModal(d);
    runGuarded([this] { reloadRecords(); }, this);
}

void NoteLogPage::btnDeleClick()
{
    if (!hasRecord())
        return;
    // Nothing is deleted unless the question is answered yes.
    if (!askBeforeReplacing(spec_.deleteQuestion, this))
        return;
    // The id is read before the delete, while the row is still current.
    const qint64 id = grid_->currentValue(QStringLiteral("id")).toLongLong();
    runGuarded(
        [&] {
            spec_.deleteRecord(F_DataModule->db(), id);
            reloadRecords();
        },
        this);
}

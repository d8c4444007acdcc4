#include "ui/relations/lxjl.h"

#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "logic/relations/partner_desk.h"
#include "logic/relations/salesman_desk.h"
#include "ui/blocks/combos.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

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

} // namespace

TF_NoteEntry::TF_NoteEntry(Subject subject, Mode mode, QWidget* parent)
    : TFDialog(parent)
    , subject_(subject)
    , mode_(mode)
{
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
    tnote_->setTabChangesFocus(true);
    v->addWidget(tnote_);
    root->addWidget(box, 1);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnOKClick(); });
    resize(420, 300);
}

PartnerKind TF_NoteEntry::kind() const
{
    return subject_ == Subject::SupplierContact ? PartnerKind::Supplier : PartnerKind::Customer;
}

void TF_NoteEntry::setRecord(qint64 id, const QString& date, const QString& note, const QString& userName)
{
    id_ = id;
    date_ = date;
    note_ = note;
    userName_ = userName;
}

void TF_NoteEntry::formShow()
{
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
    if (text.trimmed().isEmpty()) {
        showInfo(subject_ == Subject::WorkLog ? workLogNoteMissingMessage() : contactNoteMissingMessage(), this);
        return;
    }
    Database& db = F_DataModule->db();
    bool stored = false;
    guarded([&] {
        if (subject_ == Subject::WorkLog) {
            const WorkLogEntry e{tdate_->date(), text};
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

NoteLogPage buildNoteLogPage(QWidget* parent, const QString& recordsCaption, const QList<GridColumn>& columns,
                             QAbstractItemModel* model)
{
    NoteLogPage p;
    p.page = new QWidget(parent);
    auto* h = new QHBoxLayout(p.page);
    auto* left = new QGroupBox(QStringLiteral("备注"), p.page);
    auto* lv = new QVBoxLayout(left);
    p.memo = new QPlainTextEdit(left);
    p.memo->setObjectName(QStringLiteral("tnote"));
    lv->addWidget(p.memo, 1);
    p.save = makeButton(QStringLiteral("保存"), QStringLiteral("btnSave"), left);
    addButtonRow(lv, {p.save});
    h->addWidget(left, 2);

    auto* right = new QGroupBox(recordsCaption, p.page);
    auto* rv = new QVBoxLayout(right);
    p.grid = new TFGrid(right);
    p.grid->setObjectName(QStringLiteral("cxGrid3"));
    p.grid->setColumns(columns);
    p.grid->setFooter({FooterCell::captionCount(columns.first().field, QStringLiteral("记录数："))});
    p.grid->setModel(model);
    rv->addWidget(p.grid, 1);
    p.add = makeButton(QStringLiteral("增加"), QStringLiteral("btnAdd"), right);
    p.modi = makeButton(QStringLiteral("修改"), QStringLiteral("btnModi"), right);
    p.dele = makeButton(QStringLiteral("删除"), QStringLiteral("btnDele"), right);
    addButtonRow(rv, {p.add, p.modi, p.dele});
    h->addWidget(right, 3);
    return p;
}

/*
 * Builds the add and modify contract dialog and the contract commands used by the contract
 * manager. At each showing the dialog reads its context from HandoffText: the first two characters
 * give the kind, and the next eight give the partner's code when adding or the contract's code
 * when modifying. saveValue checks the entry, then the context, then writes through addContract or
 * modifyContract, remembers the saved code and accepts. The show functions fill HandoffText, run
 * the registered dialog modally and empty it again.
 */
#include "ui/relations/htgl_add.h"

#include "logic/base/characters.h"
#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/relations/contracts.h"
#include "ui/blocks/combos.h"
#include "ui/widgets/listview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QValidator>
#include <QVBoxLayout>

namespace {

constexpr int NameLimit = 30;
constexpr int PathTypingLimit = 64;

// Typing stops at 64 characters, but a longer path chosen in the file dialog stays whole
// and can still be edited back (an edit that does not make the text longer is taken).
class PathTypingLimit_ : public QValidator {
public:
    // textChanged fires after each change, so held_ is the length the text had before the next
    // edit reaches validate.
    explicit PathTypingLimit_(QLineEdit* box)
        : QValidator(box)
    {
        // The text the box held before the edit being validated.
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { held_ = characterCount(t); });
    }
    // Example: a 90-character path set by the browse button through setText, which the line edit
    // does not validate, makes held_ 90. Deleting one character gives 89 and is accepted; typing
    // one gives 91, above both 64 and 90, and is rejected.
    State validate(QString& input, int&) const override
    {
        const qsizetype n = characterCount(input);
        return n <= PathTypingLimit || n <= held_ ? Acceptable : Invalid;
    }

private:
    qsizetype held_ = 0;
};

} // namespace

TF_HtglEdit::TF_HtglEdit(Mode mode, QWidget* parent)
    : TFDialog(parent)
    , mode_(mode)
{
    // The mode chooses the object name under which the window registry finds each dialog,
    // "TF_Htgl_Add" or "TF_Htgl_Modi".
    const bool add = mode == Mode::Add;
    setObjectName(add ? QStringLiteral("TF_Htgl_Add") : QStringLiteral("TF_Htgl_Modi"));
    setWindowTitle(add ? QStringLiteral("增加合同") : QStringLiteral("修改合同"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    tname_ = addLabelledBox(form, 0, QStringLiteral("合同名称："), QStringLiteral("tname"), NameLimit, this);
    form->addWidget(new QLabel(QStringLiteral("合同位置："), this), 1, 0);
    tpath_ = new QLineEdit(this);
    tpath_->setObjectName(QStringLiteral("tpath"));
    tpath_->setValidator(new PathTypingLimit_(tpath_));
    auto* pathLine = new QHBoxLayout;
    pathLine->addWidget(tpath_, 1);
    auto* btnBrowse = makeButton(QStringLiteral("..."), QStringLiteral("btnBrowse"), this);
    btnBrowse->setToolTip(QStringLiteral("选择合同文件"));
    pathLine->addWidget(btnBrowse);
    form->addLayout(pathLine, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("经办人："), this), 2, 0);
    comUser_ = new QComboBox(this);
    comUser_->setObjectName(QStringLiteral("comUser"));
    form->addWidget(comUser_, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("加入时间："), this), 3, 0);
    tdate_ = new QDateEdit(this);
    tdate_->setObjectName(QStringLiteral("tdate"));
    tdate_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate_->setCalendarPopup(true);
    form->addWidget(tdate_, 3, 1);
    root->addLayout(form);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { saveValue(); });
    connect(btnBrowse, &QPushButton::clicked, this, &TF_HtglEdit::btnBrowseClick);
    resize(460, 200);
}

QString TF_HtglEdit::programDir() const
{
    return F_DataModule->programDir();
}

void TF_HtglEdit::formShow()
{
    // saved_ is cleared so that savedCode reports only a save made during this showing.
    saved_.clear();
    // A prefix that contractKindOfPrefix does not accept leaves contextOk_ false. The dialog still
    // opens, but saveValue refuses to write.
    contextOk_ = contractKindOfPrefix(HandoffText.left(2), kind_);
    code_ = HandoffText.mid(2, 8);
    guarded([this] {
        Database& db = F_DataModule->db();
        // The user list is filled before the fields are set, so the stored handler can be found by
        // its text.
        fillCxComboBoxKeyedWhere(db, comUser_, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                 QStringLiteral("u_sn"), QStringLiteral("id"), QStringLiteral("where u_name<>''"), {},
                                 QString());
        if (mode_ == Mode::Add) {
            tdate_->setDate(Clock::today());
            tname_->clear();
            tpath_->clear();
            comUser_->setCurrentIndex(comUser_->count() > 0 ? 0 : -1);
            return;
        }
        ContractRow row;
        // A bad context, or a contract that cannot be read, leaves the fields blank with today's
        // date.
        if (!contextOk_ || !readContract(db, kind_, code_, row)) {
            tname_->clear();
            tpath_->clear();
            comUser_->setCurrentIndex(-1);
            tdate_->setDate(Clock::today());
            return;
        }
        const QDate d = QDate::fromString(row.date, QStringLiteral("yyyy-MM-dd"));
        // A stored date that does not parse as yyyy-MM-dd falls back to today.
        tdate_->setDate(d.isValid() ? d : Clock::today());
        tpath_->setText(row.path);
        tname_->setText(row.name);
        // A handler no longer in the list gives index -1, so nothing is selected.
        comUser_->setCurrentIndex(comUser_->findText(row.userName, Qt::MatchExactly));
    });
    tname_->setFocus();
}

void TF_HtglEdit::btnBrowseClick()
{
    // The file dialog starts in the directory of the current path, or with no start when the box
    // is empty.
    const QString start = tpath_->text().trimmed().isEmpty() ? QString() : QFileInfo(tpath_->text().trimmed()).path();
    const QString file = ui().openFileName(this, QStringLiteral("选择合同文件"), start, QStringLiteral("所有文件 (*)"));
    if (!file.isEmpty())
        tpath_->setText(file);
}

void TF_HtglEdit::saveValue()
{
    ContractEntry e;
    e.name = tname_->text();
    e.path = tpath_->text();
    e.userName = comUser_->currentText();
    e.userSn = currentComboBoxKey(comUser_);
    e.date = tdate_->date();
    // The entry's own fields are checked before the context, so an incomplete entry is reported
    // even when the context is bad.
    const ContractSaveStatus check = checkContractEntry(e);
    if (check != ContractSaveStatus::Saved) {
        ContractSaveResult r;
        r.status = check;
        showInfo(r.message(), this);
        return;
    }
    if (!contextOk_) {
        showInfo(ContractFile{ContractFileStatus::BadPartnerCode, {}, false, {}}.message(), this);
        return;
    }
    ContractSaveResult r;
    if (!guarded([&] {
            r = mode_ == Mode::Add ? addContract(F_DataModule->db(), programDir(), kind_, code_, e)
                                   : modifyContract(F_DataModule->db(), programDir(), kind_, code_, e);
        }))
        return;
    if (!r.saved()) {
        showInfo(r.message(), this);
        return;
    }
    // Only a save reported as done sets saved_ and closes the dialog as Accepted, which the show
    // functions return as true.
    saved_ = r.code;
    accept();
}

bool showContractAdd(PartnerKind kind, const QString& partnerCode)
{
    // The context must be in HandoffText before the dialog shows, because its formShow reads it.
    // It is emptied afterwards whether or not the dialog was found or accepted.
    HandoffText = contractColumns(kind).prefix + partnerCode;
    auto* d = WindowRegistry::instance().get<TF_HtglEdit>(QStringLiteral("TF_Htgl_Add"));
    // A missing registered dialog counts as not saved.
    const bool saved = d && execModal(d) == QDialog::Accepted;
    HandoffText.clear();
    return saved;
}

bool showContractModify(PartnerKind kind, const QString& contractCode)
{
    HandoffText = contractColumns(kind).prefix + contractCode;
    auto* d = WindowRegistry::instance().get<TF_HtglEdit>(QStringLiteral("TF_Htgl_Modi"));
    const bool saved = d && execModal(d) == QDialog::Accepted;
    HandoffText.clear();
    return saved;
}

bool deleteContractAsked(PartnerKind kind, const QString& contractCode, QWidget* parent)
{
    // Answering no returns false without touching the database; otherwise the result is true when
    // the delete did not fail.
    if (!askBeforeReplacing(QStringLiteral("您确定要删除该合同吗！"), parent))
        return false;
    return runGuarded([&] { deleteContract(F_DataModule->db(), F_DataModule->programDir(), kind, contractCode); },
                      parent);
}

void openContractFile(PartnerKind kind, const QString& contractCode, QWidget* parent)
{
    QString path;
    // A failed read of the path has already been reported, and nothing is opened.
    if (!runGuarded([&] { path = contractPath(F_DataModule->db(), kind, contractCode); }, parent))
        return;
    const ContractOpenCheck check = checkContractFileForOpening(F_DataModule->programDir(), path);
    // The message is built from the check result. It is shown both when the check fails and when
    // the file passed the check but the desktop could not open it.
    if (check != ContractOpenCheck::Openable || !openExternal(QUrl::fromLocalFile(path)))
        showInfo(contractOpenMessage(check, path), parent);
}

void fillContractList(TFListView* list, const QList<ContractRow>& rows)
{
    list->clear();
    list->setColumns({{QStringLiteral("名称"), 260},
                      {QStringLiteral("加入日期"), 80},
                      {QStringLiteral("经办人"), 80},
                      {QString(), 0},
                      {QString(), 0}});
    const QIcon file = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    // The sub-items follow the column order after the name, so sub-item 0 is the date and 1 the
    // handler, as TF_Htgl::showItemLabels reads them. The item's key is the contract code.
    for (const ContractRow& r : rows)
        list->addItem(r.name, {r.date, r.userName, r.code, r.partnerCode}, r.code, file);
}

QMenu* addListViewStyleMenu(QMenu* menu, const QString& title, TFListView* list)
{
    QMenu* view = menu->addMenu(title);
    view->setObjectName(QStringLiteral("mnuView"));
    const struct {
        const char* caption;
        const char* name;
        TFListView::ViewStyle style;
    } entries[] = {{"大图标(&W)", "mnuLargeIcons", TFListView::LargeIcons},
                   {"小图标(&X)", "mnuSmallIcons", TFListView::SmallIcons},
                   {"列表(&Y)", "mnuList", TFListView::List},
                   {"详细资料(&Z)", "mnuDetails", TFListView::Details}};
    for (const auto& e : entries) {
        QAction* a = view->addAction(QString::fromUtf8(e.caption));
        a->setObjectName(QString::fromUtf8(e.name));
        // The style is copied into the lambda, so each action keeps its own value after the loop
        // ends.
        const TFListView::ViewStyle style = e.style;
        QObject::connect(a, &QAction::triggered, list, [list, style] { list->setViewStyle(style); });
    }
    return view;
}

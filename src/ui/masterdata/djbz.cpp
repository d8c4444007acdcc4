/*
 * Runs a remark picker with two tabs, each bound to a shared query: Q_Djbz for the common remarks
 * and Q_DjbzLs for the history of entries. Both queries are reopened on every show and closed when
 * the program hides the dialog. "确定" or a double click on the common grid hands the selected text
 * back through RemarkChannel to the target under HandoffCaller; registerRemarkBox makes a line
 * edit such a target. One TF_Djbz_Add dialog serves both add and modify. btnFlag ("1" or "2") and,
 * for modify, setRow() must be set before it is shown.
 */
#include "ui/masterdata/djbz.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/handback.h"
#include "ui/blocks/typingfilter.h"
#include "logic/masterdata/masterwrites.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

void registerRemarkBox(const QString& tag, QLineEdit* box)
{
    // The target is keyed by tag, with the box as its object. Any text handed back, including an
    // empty one, replaces the box's text.
    handback::setTarget(RemarkChannel, tag, box, {{}, [box](const QString& text) { box->setText(text); }});
}

TF_Djbz::TF_Djbz(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Djbz"));
    setWindowTitle(QStringLiteral("单据备注信息设置"));
    resize(520, 420);

    auto* root = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto* btnAdd = makeButton(QStringLiteral("新增"), QStringLiteral("btnAdd"), this);
    auto* btnModi = makeButton(QStringLiteral("修改"), QStringLiteral("btnModi"), this);
    auto* btnDele = makeButton(QStringLiteral("删除"), QStringLiteral("btnDele"), this);
    auto* btnOK = makeButton(QStringLiteral("确定"), QStringLiteral("btnOK"), this);
    auto* btnCancel = makeButton(QStringLiteral("取消"), QStringLiteral("btnCancel"), this);
    for (QPushButton* b : {btnAdd, btnModi, btnDele, btnOK, btnCancel})
        buttons->addWidget(b);
    buttons->addStretch();
    root->addLayout(buttons);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("RzPageControl"));
    // The tabs sit below the grids.
    tabs_->setTabPosition(QTabWidget::South);
    grid_ = new TFGrid(tabs_);
    grid_->setObjectName(QStringLiteral("cxGrid"));
    grid_->setColumns({GridColumn::text(QStringLiteral("dj_sn"), QStringLiteral("编号")),
                       GridColumn::text(QStringLiteral("dj_name"), QStringLiteral("内容"))});
    grid_->setFillWidth(true);
    // The grid shows the shared query itself, so reopening the query refreshes the grid.
    grid_->setModel(&remarks());
    tabs_->addTab(grid_, QStringLiteral("单据常用备注信息"));

    historyGrid_ = new TFGrid(tabs_);
    historyGrid_->setObjectName(QStringLiteral("cxGrid1"));
    historyGrid_->setColumns({GridColumn::text(QStringLiteral("j_note"), QStringLiteral("内容"))});
    historyGrid_->setFillWidth(true);
    // Sorting is turned off, so the history keeps the query's row order under its row numbers.
    historyGrid_->setSortable(false);
    historyGrid_->setModel(&history());
    historyGrid_->showRowNumbers();
    historyGrid_->highlightCurrentColumnHeader();
    tabs_->addTab(historyGrid_, QStringLiteral("单据备注录入历史"));
    root->addWidget(tabs_, 1);

    connect(btnAdd, &QPushButton::clicked, this, &TF_Djbz::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Djbz::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Djbz::btnDeleClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Djbz::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only the common-remarks grid picks on a double click; the history tab needs "确定".
    connect(grid_, &TFGrid::rowDoubleClicked, this, &TF_Djbz::btnOKClick);
}

SharedQuery& TF_Djbz::remarks() const
{
    return F_DataModule->query(QStringLiteral("Q_Djbz"));
}

SharedQuery& TF_Djbz::history() const
{
    return F_DataModule->query(QStringLiteral("Q_DjbzLs"));
}

void TF_Djbz::formShow()
{
    // Every show starts on the common-remarks tab.
    tabs_->setCurrentIndex(0);
    guarded([this] {
        remarks().reopen();
        history().reopen();
    });
}

void TF_Djbz::hideEvent(QHideEvent* event)
{
    TFDialog::hideEvent(event);
    // A spontaneous hide, one coming from the window system, leaves both queries open; only hides
    // the program makes close them. Nothing is closed when F_DataModule is null.
    if (!event->spontaneous() && F_DataModule) {
        remarks().close();
        history().close();
    }
}

void TF_Djbz::btnAddClick()
{
    auto* dlg = WindowRegistry::instance().get<TF_Djbz_Add>(QStringLiteral("TF_Djbz_Add"));
    if (!dlg)
        return;
    // "1" means add mode; formShow() and saveValue() both read it.
    dlg->btnFlag = QStringLiteral("1");
    if (execModal(dlg) == QDialog::Accepted)
        grid_->setCurrentRow(remarks().locate(QStringLiteral("dj_sn"), dlg->savedCode()));
}

void TF_Djbz::btnModiClick()
{
    // With no rows there is nothing to modify or delete.
    if (grid_->rowCount() == 0)
        return;
    auto* dlg = WindowRegistry::instance().get<TF_Djbz_Add>(QStringLiteral("TF_Djbz_Add"));
    if (!dlg)
        return;
    const int row = grid_->currentRow();
    // Mode and row are set before the dialog is shown, because formShow() reads them.
    dlg->btnFlag = QStringLiteral("2");
    dlg->setRow(grid_->value(row, QStringLiteral("dj_sn")).toString(),
                grid_->value(row, QStringLiteral("dj_name")).toString());
    if (execModal(dlg) == QDialog::Accepted)
        grid_->setCurrentRow(remarks().locate(QStringLiteral("dj_sn"), dlg->savedCode()));
}

void TF_Djbz::btnDeleClick()
{
    if (grid_->rowCount() == 0)
        return;
    const int row = grid_->currentRow();
    // The delete goes by the id column, not by dj_sn.
    const qint64 id = grid_->value(row, QStringLiteral("id")).toLongLong();
    if (!askBeforeReplacing(QStringLiteral("您确定要删除当前备注信息吗！"), this))
        return;
    guarded([&] {
        F_DataModule->db().execSql(QStringLiteral("delete from jxc_djbz where id=?"), {id});
        remarks().reopen();
        // The same index stays selected, clamped to the new last row. For example, deleting index
        // 4 of 5 rows selects index 3. An emptied list gives qMin(row, -1) = -1.
        grid_->setCurrentRow(qMin(row, remarks().rowCount() - 1));
    });
}

void TF_Djbz::btnOKClick()
{
    // The text of the active tab's current row; '' for an empty list.
    const bool historyTab = tabs_->currentIndex() == 1;
    const TFGrid* g = historyTab ? historyGrid_ : grid_;
    const QString field = historyTab ? QStringLiteral("j_note") : QStringLiteral("dj_name");
    const QString text = g->rowCount() > 0 ? g->value(g->currentRow(), field).toString() : QString();
    // The text is written even when empty, so a box registered through registerRemarkBox is
    // cleared.
    handback::write(RemarkChannel, HandoffCaller, text);
    accept();
}

// ---------------------------------------------------------------------------

TF_Djbz_Add::TF_Djbz_Add(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Djbz_Add"));
    setWindowTitle(QStringLiteral("增加常用备注信息"));
    auto* root = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("内容："), this));
    tname_ = new QLineEdit(this);
    tname_->setObjectName(QStringLiteral("tname"));
    setCharacterLimit(tname_, 32);
    // Punctuation typed into the content box is swallowed by the typing filter.
    installTypingFilter(tname_);
    line->addWidget(tname_, 1);
    root->addLayout(line);
    auto* ok = makeButton(QStringLiteral("保存(F5)"), QStringLiteral("btnOK"), this);
    auto* cancel = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnCancel"), this);
    addButtonRow(root, {ok, cancel});
    connect(ok, &QPushButton::clicked, this, &TF_Djbz_Add::saveValue);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setSaveKey([this] { saveValue(); });
}

void TF_Djbz_Add::setRow(const QString& code, const QString& text)
{
    code_ = code;
    text_ = text;
}

void TF_Djbz_Add::formShow()
{
    // Any flag other than "1" is treated as modify mode.
    if (btnFlag == QLatin1String("1")) {
        setWindowTitle(QStringLiteral("增加常用备注信息"));
        tname_->clear();
    } else {
        setWindowTitle(QStringLiteral("修改常用备注信息"));
        tname_->setText(text_);
    }
    tname_->setFocus();
}


void TF_Djbz_Add::saveValue()
{
    // Spaces alone are refused.
    if (tname_->text().trimmed().isEmpty()) {
        showInfo(QStringLiteral("备注信息必须填写！"), this);
        return;
    }
    RemarkSave result = RemarkSave::Done;
    const bool ok = guarded([&] {
        Database& db = F_DataModule->db();
        if (btnFlag == QLatin1String("1")) {
            QString code;
            // savedCode_ changes only on success, so a duplicate add leaves the previous code in
            // place.
            result = addRemark(db, tname_->text(), &code);
            if (result == RemarkSave::Done)
                savedCode_ = code;
        } else {
            result = updateRemark(db, code_, tname_->text());
            // In modify mode the saved code is always the edited row's code, and the list selects
            // that row after an accepted save.
            savedCode_ = code_;
        }
        // Q_Djbz is reopened only when the save went through.
        if (result == RemarkSave::Done)
            F_DataModule->query(QStringLiteral("Q_Djbz")).reopen();
    });
    if (!ok)
        return;
    // A duplicate keeps the dialog open with its text.
    if (result == RemarkSave::Duplicate) {
        showInfo(QStringLiteral("备注信息不能重复！"), this);
        return;
    }
    accept();
}

/*
 * Builds and runs a list window described by a MasterListSpec, along with the add and modify
 * dialog base and the advanced search dialog it uses. build() turns the spec into the toolbar, the
 * optional quick-search line, the grid on the data module's shared query and the pop-up menu.
 * Every button, menu item and double click ends in run(), or in a custom callback. A search either
 * sets a filter on the grid or reopens the shared query on a statement from the spec. A delete
 * runs the spec's ordered checks, then deletes in one transaction and reopens the query. build()
 * must run before the window is shown, because query(), run() and the event handlers all read
 * spec_ and the widgets it creates.
 */
#include "ui/blocks/masterlist.h"

#include "logic/core/appstate.h"
#include "logic/base/clock.h"
#include "logic/core/handback.h"
#include "logic/core/textservice.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/report.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/xlsxexport.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// The caption ListButton::of falls back to when it is given an empty one; Custom has no default,
// so it gets an empty string.
QString defaultCaption(ListCommand c)
{
    switch (c) {
    case ListCommand::Add: return QStringLiteral("增加");
    case ListCommand::Modify: return QStringLiteral("修改");
    case ListCommand::Delete: return QStringLiteral("删除");
    case ListCommand::Search: return QStringLiteral("查找");
    case ListCommand::All: return QStringLiteral("全部");
    case ListCommand::Print: return QStringLiteral("打印");
    case ListCommand::Export: return QStringLiteral("导出");
    case ListCommand::Import: return QStringLiteral("导入");
    case ListCommand::Exit: return QStringLiteral("退出");
    case ListCommand::Confirm: return QStringLiteral("确定");
    case ListCommand::QuickSearch: return QStringLiteral("查询(F2)");
    case ListCommand::Custom: break;
    }
    return {};
}

// The object name ListButton::of falls back to; Custom again gets an empty string.
QString defaultName(ListCommand c)
{
    switch (c) {
    case ListCommand::Add: return QStringLiteral("btnAdd");
    case ListCommand::Modify: return QStringLiteral("btnModi");
    case ListCommand::Delete: return QStringLiteral("btnDele");
    case ListCommand::Search: return QStringLiteral("btnSearch");
    case ListCommand::All: return QStringLiteral("btnAll");
    case ListCommand::Print: return QStringLiteral("btnPrin");
    case ListCommand::Export: return QStringLiteral("btnExport");
    case ListCommand::Import: return QStringLiteral("btnImport");
    case ListCommand::Exit: return QStringLiteral("btnExit");
    case ListCommand::Confirm: return QStringLiteral("btnOK");
    case ListCommand::QuickSearch: return QStringLiteral("btnQuery");
    case ListCommand::Custom: break;
    }
    return {};
}

} // namespace

// Each empty argument is replaced by the command's default, so of(Add) gives 增加 and btnAdd, while
// of(Modify, "修改", "btn_Modi") keeps both. `run` stays empty because command buttons dispatch
// through TF_MasterList::run.
ListButton ListButton::of(ListCommand command, const QString& caption, const QString& objectName)
{
    return {command, caption.isEmpty() ? defaultCaption(command) : caption,
            objectName.isEmpty() ? defaultName(command) : objectName, {}};
}

ListButton ListButton::custom(const QString& caption, const QString& objectName, std::function<void()> run)
{
    return {ListCommand::Custom, caption, objectName, std::move(run)};
}

// Unlike ListButton::of, this fills in no defaults: an empty caption gives an item with no text.
MenuEntry MenuEntry::of(ListCommand command, const QString& caption, const QString& objectName)
{
    MenuEntry e;
    e.command = command;
    e.caption = caption;
    e.objectName = objectName;
    return e;
}

// `command` keeps its default Custom, which makes build() connect the action to `run` rather than
// to TF_MasterList::run.
MenuEntry MenuEntry::custom(const QString& caption, const QString& objectName, std::function<void()> run,
                            bool checkable)
{
    MenuEntry e;
    e.caption = caption;
    e.objectName = objectName;
    e.run = std::move(run);
    e.checkable = checkable;
    return e;
}

// Only isSeparator is read for such an entry; build() skips its other fields.
MenuEntry MenuEntry::separator()
{
    MenuEntry e;
    e.isSeparator = true;
    return e;
}

// ---------------------------------------------------------------------------

TF_MasterList::TF_MasterList(QWidget* parent)
    : TFDialog(parent)
{
}

// The query is looked up by name on the data module at every call, so spec_.queryName must already
// be set by build().
SharedQuery& TF_MasterList::query() const
{
    return F_DataModule->query(spec_.queryName);
}

// Only command buttons and the quick-search button are registered, so a Custom button or a command
// with no button gives nullptr.
QPushButton* TF_MasterList::button(ListCommand command) const
{
    return buttons_.value(int(command), nullptr);
}

void TF_MasterList::build(const MasterListSpec& spec)
{
    // The spec is copied first, because the lambdas connected below and every later command read
    // spec_, not the argument.
    spec_ = spec;
    setObjectName(spec.className);
    setWindowTitle(spec.caption);
    resize(spec.size);

    auto* root = new QVBoxLayout(this);
    auto* toolbar = new QHBoxLayout;
    toolbar->setObjectName(QStringLiteral("RzPanel_Tool"));
    for (const ListButton& b : spec.buttons) {
        auto* btn = makeButton(b.caption, b.objectName, this);
        toolbar->addWidget(btn);
        // A custom callback is captured by value; when it is empty, a click does nothing.
        if (b.command == ListCommand::Custom) {
            connect(btn, &QPushButton::clicked, this, [run = b.run] {
                if (run)
                    run();
            });
        } else {
            // Buttons are keyed by the command's int. A second button for the same command
            // replaces the first in buttons_, although both still run the command.
            buttons_.insert(int(b.command), btn);
            connect(btn, &QPushButton::clicked, this, [this, c = b.command] { run(c); });
        }
    }
    toolbar->addStretch();
    root->addLayout(toolbar);

    body_ = new QVBoxLayout;
    root->addLayout(body_);
    // The search line is added even when quick search is off, so searchLine() always gives windows
    // a place for their own widgets.
    searchLine_ = new QHBoxLayout;
    body_->addLayout(searchLine_);
    // enabled() is also true with only fields, a statement or a filter, so the box is made even
    // when there is no label.
    if (spec.quick.enabled()) {
        if (!spec.quick.label.isEmpty())
            searchLine_->addWidget(new QLabel(spec.quick.label, this));
        searchBox_ = new QLineEdit(this);
        searchBox_->setObjectName(spec.quick.boxName);
        if (spec.quick.maxLength > 0)
            setCharacterLimit(searchBox_, spec.quick.maxLength);
        installTypingFilter(searchBox_);
        searchLine_->addWidget(searchBox_, 1);
        // With EveryChange, each edit of the text reruns the search; otherwise only Enter does,
        // plus F2 and the button.
        if (spec.quick.trigger == QuickSearchSpec::Trigger::EveryChange)
            connect(searchBox_, &QLineEdit::textChanged, this, [this] { runQuickSearch(); });
        else
            connect(searchBox_, &QLineEdit::returnPressed, this, [this] { runQuickSearch(); });
        // The button is added whatever the trigger, as long as its caption is non-empty. It is
        // registered under QuickSearch, so button(ListCommand::QuickSearch) finds it.
        if (!spec.quick.buttonCaption.isEmpty()) {
            auto* btn = makeButton(spec.quick.buttonCaption, spec.quick.buttonName, this);
            searchLine_->addWidget(btn);
            buttons_.insert(int(ListCommand::QuickSearch), btn);
            connect(btn, &QPushButton::clicked, this, [this] { runQuickSearch(); });
        }
    }

    grid_ = new TFGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid"));
    grid_->setColumns(spec.columns);
    grid_->setBands(spec.bands);
    grid_->setFooter(spec.footer);
    grid_->setFillWidth(spec.fillWidth);
    grid_->setMultiSelect(spec.multiSelect);
    if (!spec.hint.isEmpty())
        grid_->setToolTip(spec.hint);
    root->addWidget(grid_, 1);
    belowGrid_ = new QVBoxLayout;
    root->addLayout(belowGrid_);
    grid_->setModel(&query());
    // A double click runs the spec's command, Modify by default. With Confirm, it picks the
    // current row.
    connect(grid_, &TFGrid::rowDoubleClicked, this, [this] { run(spec_.doubleClick); });

    // The menu is made even with no entries; popupMenu() never returns null after build().
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("PopupMenu"));
    for (const MenuEntry& e : spec.menu) {
        if (e.isSeparator) {
            menu_->addSeparator();
            continue;
        }
        QAction* a = menu_->addAction(e.caption);
        a->setObjectName(e.objectName);
        a->setCheckable(e.checkable);
        // Menu entries follow the same rule as the buttons: Custom runs its own callback, any
        // other command goes through run().
        if (e.command == ListCommand::Custom) {
            connect(a, &QAction::triggered, this, [run = e.run] {
                if (run)
                    run();
            });
        } else {
            connect(a, &QAction::triggered, this, [this, c = e.command] { run(c); });
        }
    }
    // The grid's context menu is connected only when there are entries. aboutToShowMenu() runs
    // before the popup, so checkable items get their state first.
    if (!spec.menu.isEmpty()) {
        connect(grid_, &TFGrid::contextMenuRequested, this, [this](const QPoint& pos) {
            aboutToShowMenu();
            menu_->popup(pos);
        });
    }
}

// Only Modify checks for an empty grid here; Delete, Print and Confirm check inside their own
// methods. Custom does nothing, because custom buttons call their callbacks directly.
void TF_MasterList::run(ListCommand command)
{
    switch (command) {
    case ListCommand::Add:
        addRow();
        break;
    case ListCommand::Modify:
        if (grid_->rowCount() > 0)
            modifyRow(grid_->currentRow());
        break;
    case ListCommand::Delete:
        deleteCurrent();
        break;
    case ListCommand::Search:
        runAdvancedSearch();
        break;
    case ListCommand::All:
        showAll();
        break;
    case ListCommand::Print:
        printList();
        break;
    case ListCommand::Export:
        exportList();
        break;
    case ListCommand::Import:
        importRows();
        break;
    case ListCommand::Exit:
        reject();
        break;
    case ListCommand::Confirm:
        pickCurrent();
        break;
    case ListCommand::QuickSearch:
        runQuickSearch();
        break;
    case ListCommand::Custom:
        break;
    }
}

// beforeOpen and the open share one guarded call, so if beforeOpen fails the query is not opened.
// shown() runs afterwards in every case.
void TF_MasterList::formShow()
{
    guarded([this] {
        if (spec_.beforeOpen)
            spec_.beforeOpen(F_DataModule->db());
        // With openOnShow false, nothing is opened here and the window opens the query itself in
        // shown().
        if (spec_.openOnShow) {
            // With no statement, the query reopens on whatever statement it already holds.
            if (!spec_.statement.isEmpty())
                query().openQuery(spec_.statement, spec_.params);
            else
                query().reopen();
        }
    });
    shown();
}

// Spontaneous hides, which come from the window system, keep the query open. The close is also
// skipped when F_DataModule is null.
void TF_MasterList::hideEvent(QHideEvent* event)
{
    TFDialog::hideEvent(event);
    if (!event->spontaneous() && F_DataModule)
        query().close();
}

void TF_MasterList::keyPressEvent(QKeyEvent* event)
{
    // F2 is caught only for the Button trigger. With EveryChange, it goes on to the focus key
    // check and then to the base class.
    if (event->key() == Qt::Key_F2 && spec_.quick.enabled() &&
        spec_.quick.trigger == QuickSearchSpec::Trigger::Button) {
        runQuickSearch();
        return;
    }
    // A focusKey of 0 turns this off, and it needs the search box to exist.
    if (spec_.quick.focusKey != 0 && event->key() == spec_.quick.focusKey && searchBox_) {
        searchBox_->setFocus();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TFDialog::keyPressEvent(event);
}

void TF_MasterList::runQuickSearch()
{
    // With no search box, the text is empty. It is trimmed before it is optionally sanitized.
    QString text = searchBox_ ? searchBox_->text().trimmed() : QString();
    if (spec_.quick.sanitize)
        text = sanitizeText(text);
    // The Database path needs a statement. Without one, a Database search falls through to the
    // grid filter below.
    if (spec_.quick.where == SearchWhere::Database && spec_.quick.statement) {
        guarded([&] {
            const auto st = spec_.quick.statement(text);
            query().openQuery(st.first, st.second);
        });
        return;
    }
    // A filter from the spec takes precedence over "contains" across quick.fields.
    grid_->setFilter(spec_.quick.filter ? spec_.quick.filter(text)
                                        : GridFilter::anyContains(spec_.quick.fields, text));
}

void TF_MasterList::showAll()
{
    // The box is emptied and the search is rerun with empty text.
    if (searchBox_)
        searchBox_->clear();
    runQuickSearch();
}

void TF_MasterList::runAdvancedSearch()
{
    // Without any boxes there is no dialog, and the command does nothing.
    if (!spec_.advanced.enabled())
        return;
    // The dialog is created once and kept as a child of the list, which is what lets keepText keep
    // its text between uses.
    if (!searchDialog_)
        searchDialog_ = new ListSearchDialog(spec_.advanced, this);
    execModal(searchDialog_);
}

void TF_MasterList::applyAdvancedSearch(const QStringList& values)
{
    const AdvancedSearchSpec& a = spec_.advanced;
    // An empty list of values also counts as all empty. For example, {"", "张"} is not all empty,
    // while {"", ""} runs showAll().
    bool allEmpty = true;
    for (const QString& v : values)
        allEmpty = allEmpty && v.isEmpty();
    if (allEmpty) {
        showAll();
        return;
    }
    // The same precedence as the quick search applies: a Database statement first, then the spec's
    // filter, then the boxes' own fields.
    if (a.where == SearchWhere::Database && a.statement) {
        guarded([&] {
            const auto st = a.statement(values);
            query().openQuery(st.first, st.second);
        });
    } else if (a.filter) {
        grid_->setFilter(a.filter(values));
    } else {
        // Box i's fields are paired with value i; values.value(i) gives an empty string when fewer
        // values than boxes were passed.
        QList<QPair<QStringList, QString>> parts;
        for (int i = 0; i < a.boxes.size(); ++i)
            parts.append({a.boxes.at(i).fields, values.value(i)});
        grid_->setFilter(a.combine == GridFilter::Combine::And ? GridFilter::allContain(parts)
                                                               : GridFilter::anyOf(parts));
    }
    // Signals are blocked while the box is cleared, so that an EveryChange quick search does not
    // fire and replace the advanced filter just set.
    if (a.clearQuickBox && searchBox_) {
        const QSignalBlocker block(searchBox_);
        searchBox_->clear();
    }
}

void TF_MasterList::deleteCurrent()
{
    // An empty step order means the window deletes nothing.
    if (grid_->rowCount() == 0 || spec_.remove.order.isEmpty())
        return;
    deleteRow(grid_->currentRow());
}

void TF_MasterList::deleteRow(int row)
{
    const DeleteSpec& d = spec_.remove;
    // The key is read from the current grid row as text and is used by every step and by the
    // delete itself.
    const QString key = grid_->value(row, d.keyField).toString();
    // Steps run in spec order, and the first refusal, cancel or database error returns before
    // anything is deleted.
    for (DeleteStep step : d.order) {
        switch (step) {
        case DeleteStep::Usage: {
            bool used = false;
            const bool ok = guarded([&] {
                // Each usage looks for a value in its table and column; an empty valueField means
                // the key. The first match stops the search.
                for (const DeleteUsage& u : d.usage) {
                    const QVariant v = u.valueField.isEmpty() ? QVariant(key) : grid_->value(row, u.valueField);
                    if (anyRowExists(F_DataModule->db(), {{u.table, u.column}}, v)) {
                        used = true;
                        break;
                    }
                }
            });
            if (!ok)
                return;
            if (used) {
                showInfo(d.usageMessage, this);
                return;
            }
            break;
        }
        case DeleteStep::Seed:
            // The default seedCode is "100001"; that row is refused with seedMessage.
            if (key == d.seedCode) {
                showInfo(d.seedMessage, this);
                return;
            }
            break;
        case DeleteStep::Check: {
            QString refusal;
            // A database error in the window's check ends the delete, with no message beyond what
            // guarded showed.
            if (!guarded([&] { refusal = d.check(F_DataModule->db(), key); }))
                return;
            if (!refusal.isEmpty()) {
                showInfo(refusal, this);
                return;
            }
            break;
        }
        case DeleteStep::Confirm:
            // Declining the confirmation cancels the delete.
            if (!askBeforeReplacing(d.confirmText, this))
                return;
            break;
        }
    }
    QString refusal;
    const bool ok = guarded([&] {
        Database& db = F_DataModule->db();
        {
            // The transaction lives in an inner block, so it has ended, committed or not, before
            // the query is reopened.
            Transaction tx(db);
            if (d.run)
                refusal = d.run(db, key);
            else
                db.execSql(QStringLiteral("delete from ") + d.table + QStringLiteral(" where ") + d.keyColumn +
                               QStringLiteral("=?"),
                           {key});
            // A refusal from d.run leaves the transaction uncommitted when its block ends.
            if (refusal.isEmpty())
                tx.commit();
        }
        // Read again once the delete is written or rolled back.
        query().reopen();
    });
    // After a database error or a refusal, afterDelete() is not called.
    if (!ok)
        return;
    if (!refusal.isEmpty()) {
        showInfo(refusal, this);
        return;
    }
    afterDelete();
}

GridTable TF_MasterList::printTable() const
{
    // With no print columns, the grid's shown columns are printed.
    return spec_.print.columns.isEmpty() ? grid_->shownTable() : grid_->shownTable(spec_.print.columns);
}

void TF_MasterList::printList()
{
    // Printing needs rows and a title or a report name.
    if (grid_->rowCount() == 0 || !spec_.print.enabled())
        return;
    TFReport report(F_DataModule->path(QStringLiteral("report")), spec_.print.reportName, TFReport::tabular());
    report.setVariable(QStringLiteral("title"), spec_.print.title);
    report.setVariable(QStringLiteral("dateLabel"), spec_.print.dateLabel);
    report.setVariable(QStringLiteral("date"), Clock::todayText());
    report.setTable(printTable());
    // The built-in layout gets a single heading whose left text is the date label followed by
    // today's date, with an empty right text and no summary.
    report.setListLayout({spec_.print.title, {{spec_.print.dateLabel + Clock::todayText(), QString()}}, QString()});
    report.preview(this);
    // The filter is cleared only after the preview returns.
    if (spec_.print.clearFilterAfter)
        grid_->clearFilter();
}

void TF_MasterList::exportList()
{
    exportGridToXlsx(*grid_, this);
}

// After the reopen, the row that locate() finds for the value becomes the grid's current row.
void TF_MasterList::reopenAt(const QString& field, const QVariant& value)
{
    guarded([&] {
        query().reopen();
        grid_->setCurrentRow(query().locate(field, value));
    });
}

void TF_MasterList::addThrough(const QString& className, const QString& codeField)
{
    // The dialog comes from the window registry by class name. When the registry has none, nothing
    // happens.
    auto* dlg = WindowRegistry::instance().get<ListEntryDialog>(className);
    if (dlg && execModal(dlg) == QDialog::Accepted)
        reopenAt(codeField, dlg->savedCode());
}

void TF_MasterList::modifyThrough(const QString& className, int row)
{
    auto* dlg = WindowRegistry::instance().get<ListEntryDialog>(className);
    if (!dlg)
        return;
    // The id is handed over before the dialog shows, so that the dialog's formShow can read that
    // row.
    const qint64 id = grid_->value(row, QStringLiteral("id")).toLongLong();
    dlg->setId(id);
    if (execModal(dlg) == QDialog::Accepted)
        reopenAt(QStringLiteral("id"), id);
}

QString TF_MasterList::pickTag() const
{
    // By default, the tag is HandoffCaller.
    return HandoffCaller;
}

QString TF_MasterList::pickValue() const
{
    // The displayed text of the pick field is handed back, not its raw value.
    return grid_->displayText(grid_->currentRow(), spec_.pick.valueField);
}

void TF_MasterList::pickCurrent()
{
    // Nothing is written without a channel or when the grid is empty, but the window is accepted
    // and closes in every case.
    if (spec_.pick.enabled() && grid_->rowCount() > 0)
        handback::write(spec_.pick.channel, pickTag(), pickValue());
    accept();
}

// ---------------------------------------------------------------------------

ListEntryDialog::ListEntryDialog(Mode mode, const QString& className, const QString& caption, QWidget* parent)
    : TFDialog(parent)
    , mode_(mode)
{
    setObjectName(className);
    setWindowTitle(caption);
    // The form goes into root_ first, so the buttons that addButtons adds later sit below it.
    root_ = new QVBoxLayout(this);
    form_ = new QGridLayout;
    root_->addLayout(form_);
}

void ListEntryDialog::addButtons(const QString& saveCaption, const QString& saveName,
                                 const std::function<void()>& save)
{
    // Only the save button's caption, name and action vary; the exit button is always "退出(Esc)"
    // named btnExit.
    addSaveExitButtons(root_, saveCaption, saveName, QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), save);
}

QVariantMap ListEntryDialog::readRow(const QString& table)
{
    QVariantMap row;
    guarded([&] {
        // The table name is joined into the statement, while id_ is bound as a parameter.
        const auto rows =
            F_DataModule->db().selectRows(QStringLiteral("select * from ") + table + QStringLiteral(" where id=?"), {id_});
        // When no row matches, or the read fails, the map stays empty.
        if (!rows.isEmpty())
            row = rows.first();
    });
    return row;
}

// ---------------------------------------------------------------------------

ListSearchDialog::ListSearchDialog(const AdvancedSearchSpec& spec, TF_MasterList* list)
    : TFDialog(list)
    , spec_(spec)
    , list_(list)
{
    setObjectName(spec.className);
    setWindowTitle(spec.caption);
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    // There is one form row per box: the label in column 0 and the edit in column 1. boxes_
    // follows the spec's box order, which is the order applyAdvancedSearch pairs values with
    // boxes.
    for (int i = 0; i < spec.boxes.size(); ++i) {
        const SearchBoxSpec& b = spec.boxes.at(i);
        form->addWidget(new QLabel(b.label, this), i, 0);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(b.objectName);
        if (b.maxLength > 0)
            setCharacterLimit(edit, b.maxLength);
        form->addWidget(edit, i, 1);
        boxes_ << edit;
    }
    root->addLayout(form);
    auto* ok = makeButton(spec.okCaption, QStringLiteral("btnOK"), this);
    auto* cancel = makeButton(spec.cancelCaption, QStringLiteral("btnCancel"), this);
    addButtonRow(root, {ok, cancel});
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The save key runs the same confirm() as the OK button.
    setSaveKey([this] { confirm(); });
}

void ListSearchDialog::formShow()
{
    // Without keepText, every box is cleared at each showing.
    if (!spec_.keepText) {
        for (QLineEdit* e : std::as_const(boxes_))
            e->clear();
    }
    if (!boxes_.isEmpty())
        boxes_.first()->setFocus();
}


void ListSearchDialog::confirm()
{
    QStringList values;
    for (QLineEdit* e : std::as_const(boxes_)) {
        // Each value is trimmed, then sanitized when the spec asks for it, giving one value per
        // box in order.
        const QString v = e->text().trimmed();
        values << (spec_.sanitize ? sanitizeText(v) : v);
    }
    // The search is applied while this dialog is still open; the dialog is accepted afterwards.
    list_->applyAdvancedSearch(values);
    accept();
}

/*
 * Builds a search page from a QueryPanelSpec. The page has a bar with period dates (optional times
 * and a preset menu), an optional key box with a pick button, extra controls, a search button and
 * a view chooser. Below come command buttons and a stack or tab set of views, each with a main
 * grid and an optional detail grid fed by the main grid's current row. buildView makes an empty
 * page, and ensureView fills it when the page is shown or one of its grids is asked for. search
 * turns the period, key and filters into criteria, gets a statement from the current view and
 * hands it to openMain. openMain opens the shared query, selects the first row and refreshes the
 * detail. Print and export read every row of a grid into a report or a spreadsheet, and
 * TF_QueryWindow puts one panel in a dialog where F2 searches.
 */
#include "ui/blocks/querypanel.h"

#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "logic/core/textservice.h"
#include "ui/blocks/datepresetmenu.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/report.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/xlsxexport.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The object names of the preset items, in menu order.
const char* const PresetNames[] = {"btnT1", "btnU1", "btnV1", "btnW1", "btnX1", "btnY1", "btnZ1", "btnAllTime"};

// A grid whose query reads forward on demand holds every row before it is printed or exported.
void fetchAllRows(const TFGrid* grid)
{
    // Fetches until the model reports nothing more, so a model that reads in batches holds all its
    // rows; a null grid or model does nothing.
    QAbstractItemModel* m = grid ? grid->model() : nullptr;
    while (m && m->canFetchMore(QModelIndex()))
        m->fetchMore(QModelIndex());
}

QString formatOfField(const QList<GridColumn>& columns, const QString& field)
{
    for (const GridColumn& c : columns) {
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return c.format;
    }
    return QStringLiteral("0.00");
}

Money sumOf(const TFGrid& grid, const QString& field)
{
    Money total;
    // Only the rows the grid shows are summed, so a filtered grid totals its visible rows; each
    // value goes through Money::fromVariant.
    for (int row : grid.shownRows())
        total += Money::fromVariant(grid.value(row, field));
    return total;
}

} // namespace

QueryListPrint QueryListPrint::list(const QString& caption, const QString& objectName, const QString& title,
                                    const QList<GridColumn>& columns)
{
    // A list print builds a report from columns. A command print leaves the columns empty and sets
    // run, which runPrint calls in place of any report.
    QueryListPrint p;
    p.caption = caption;
    p.objectName = objectName;
    p.title = title;
    p.columns = columns;
    return p;
}

QueryListPrint QueryListPrint::command(const QString& caption, const QString& objectName, std::function<void()> run)
{
    QueryListPrint p;
    p.caption = caption;
    p.objectName = objectName;
    p.run = std::move(run);
    return p;
}

QueryViewSpec QueryViewSpec::named(const QString& caption, const QString& radioName, const QString& panelName)
{
    QueryViewSpec v;
    v.caption = caption;
    v.radioName = radioName;
    v.panelName = panelName;
    return v;
}

QueryButton QueryButton::print(const QString& caption, const QString& objectName)
{
    // Print and Export buttons carry no run; commandButton sends their clicks to printList and
    // exportList.
    return {QueryCommand::Print, caption, objectName, {}};
}

QueryButton QueryButton::exportList(const QString& caption, const QString& objectName)
{
    return {QueryCommand::Export, caption, objectName, {}};
}

QueryButton QueryButton::custom(const QString& caption, const QString& objectName, std::function<void()> run)
{
    return {QueryCommand::Custom, caption, objectName, std::move(run)};
}

// ---------------------------------------------------------------------------

QueryPanel::QueryPanel(QWidget* parent)
    : QWidget(parent)
{
}

void QueryPanel::build(const QueryPanelSpec& spec)
{
    // The spec is stored first because the lambdas made below and every later lookup read spec_,
    // not the argument.
    spec_ = spec;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout;
    periodLabel_ = new QLabel(spec.periodLabel, this);
    periodLabel_->setObjectName(spec.periodLabelName);
    top->addWidget(periodLabel_);
    // Both date boxes start at defaultQueryRange(). The time boxes, when present, start at
    // 00:00:00 and 23:59:59, so both whole days are covered.
    const DateRange start = defaultQueryRange();
    auto dateEdit = [this](const QString& name, const QDate& date) {
        auto* e = new QDateEdit(date, this);
        e->setObjectName(name);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
        return e;
    };
    // QList::value gives an empty string when the list is shorter, so missing names leave the
    // boxes unnamed.
    date1_ = dateEdit(spec.dateNames.value(0), start.from);
    date2_ = dateEdit(spec.dateNames.value(1), start.to);
    auto timeEdit = [this](const QString& name, const QTime& time) {
        auto* e = new QTimeEdit(time, this);
        e->setObjectName(name);
        e->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        return e;
    };
    top->addWidget(date1_);
    if (spec.timeBoxes) {
        time1_ = timeEdit(spec.timeNames.value(0), QTime(0, 0, 0));
        top->addWidget(time1_);
    }
    auto* periodTo = new QLabel(spec.periodTo, this);
    top->addWidget(periodTo);
    top->addWidget(date2_);
    if (spec.timeBoxes) {
        time2_ = timeEdit(spec.timeNames.value(1), QTime(23, 59, 59));
        top->addWidget(time2_);
    }

    presetMenu_ = new QMenu(this);
    presetMenu_->setObjectName(QStringLiteral("PopupMenu_Date"));
    int i = 0;
    for (DatePreset preset : datePresets()) {
        QAction* a = presetMenu_->addAction(datePresetCaption(preset));
        // The i-th preset takes the i-th name of PresetNames; the preset is captured by value, one
        // per action.
        a->setObjectName(QString::fromLatin1(PresetNames[i++]));
        connect(a, &QAction::triggered, this, [this, preset] { applyPreset(preset); });
    }
    presetButton_ = makeDatePresetButton(this, presetMenu_);
    presetButton_->setObjectName(spec.presetName);
    top->addWidget(presetButton_);
    // The period widgets are only hidden, so period() and setPeriod still read and write the date
    // boxes.
    if (!spec.period) {
        for (QWidget* w : {static_cast<QWidget*>(periodLabel_), static_cast<QWidget*>(date1_),
                           static_cast<QWidget*>(periodTo), static_cast<QWidget*>(date2_),
                           static_cast<QWidget*>(presetButton_)})
            w->hide();
    }

    if (!spec.keyLabel.isEmpty()) {
        top->addSpacing(12);
        top->addWidget(new QLabel(spec.keyLabel, this));
        keyBox_ = new QLineEdit(this);
        keyBox_->setObjectName(spec.keyName);
        keyBox_->setToolTip(spec.keyHint);
        if (spec.keyMaxLength > 0)
            keyBox_->setMaxLength(spec.keyMaxLength);
        installTypingFilter(keyBox_);
        // Enter in the key box runs the same search as the search button.
        connect(keyBox_, &QLineEdit::returnPressed, this, &QueryPanel::search);
        // However crowded the bar, the box shows a name of a few words (a goods name, a
        // customer) whole: the period, the other boxes and the window give way first.
        keyBox_->setMinimumWidth(readableBoxWidth(keyBox_));
        top->addWidget(keyBox_, 1);
        if (spec.pick) {
            auto* pick = new QToolButton(this);
            pick->setObjectName(spec.pickName);
            pick->setText(QStringLiteral("…"));
            pick->setToolTip(spec.pickHint);
            pick->setFixedHeight(keyBox_->sizeHint().height());
            pick->setMinimumWidth(pick->fontMetrics().horizontalAdvance(QStringLiteral("……")) + 8);
            // The button captures a copy of spec.pick, so the callback does not depend on the spec
            // argument after build returns.
            connect(pick, &QToolButton::clicked, this, [run = spec.pick] { run(); });
            top->addWidget(pick);
        }
    }
    if (spec.controls) {
        top->addSpacing(12);
        spec.controls(this, top);
    }
    // A search button appears only when there is a key box, extra controls or searchButton.
    // Otherwise search is reached through Enter, presets with searchOnPreset, or F2 in
    // TF_QueryWindow.
    if (keyBox_ || spec.controls || spec.searchButton) {
        auto* go = makeButton(spec.searchCaption, spec.searchName, this);
        connect(go, &QPushButton::clicked, this, &QueryPanel::search);
        top->addWidget(go);
    }

    // The group is made even when no radios are added, because buildView asks it for each view's
    // button and gets null when there is none.
    radios_ = new QButtonGroup(this);
    // The chooser is a combo when viewComboLabel is set, radios when there are two or more views
    // and no view tabs, or the view tabs themselves. A single view without a combo gets no
    // chooser.
    if (!spec.viewComboLabel.isEmpty()) {
        top->addSpacing(12);
        top->addWidget(new QLabel(spec.viewComboLabel, this));
        viewCombo_ = new QComboBox(this);
        viewCombo_->setObjectName(spec.viewComboName);
        for (const QueryViewSpec& v : spec.views)
            viewCombo_->addItem(v.caption);
        // activated fires only for the operator's choice, not for setCurrentIndex, so
        // setCurrentView setting the combo does not call back into itself.
        connect(viewCombo_, &QComboBox::activated, this, [this](int v) { setCurrentView(v); });
        top->addWidget(viewCombo_);
    } else if (spec.views.size() > 1 && spec.viewTabsName.isEmpty()) {
        top->addSpacing(12);
        for (int v = 0; v < spec.views.size(); ++v) {
            auto* r = new QRadioButton(spec.views.at(v).caption, this);
            r->setObjectName(spec.views.at(v).radioName);
            r->setChecked(v == 0);
            radios_->addButton(r, v);
            top->addWidget(r);
        }
        connect(radios_, &QButtonGroup::idClicked, this, [this](int v) { setCurrentView(v); });
    }
    top->addStretch();
    root->addLayout(top);

    if (!spec.buttons.isEmpty()) {
        auto* bar = new QHBoxLayout;
        for (const QueryButton& b : spec.buttons)
            bar->addWidget(commandButton(b));
        bar->addStretch();
        root->addLayout(bar);
    }

    if (!spec.note.isEmpty())
        root->addWidget(new QLabel(spec.note, this));

    // The stack is made even when view tabs are used (and then hidden), because setCurrentView
    // always sets its index.
    stack_ = new QStackedWidget(this);
    if (!spec.viewTabsName.isEmpty()) {
        tabs_ = new QTabWidget(this);
        tabs_->setObjectName(spec.viewTabsName);
        stack_->hide();
    }
    for (int v = 0; v < spec.views.size(); ++v) {
        // Pages are parented to the tabs or the stack, and addTab or addWidget then places them
        // there.
        buildView(v, spec.views.at(v), tabs_ ? static_cast<QWidget*>(tabs_) : stack_);
        if (tabs_)
            tabs_->addTab(views_.at(v).page, spec.views.at(v).caption);
        else
            stack_->addWidget(views_.at(v).page);
    }
    if (tabs_) {
        root->addWidget(tabs_, 1);
        // A page chosen by the operator shows and searches its view.
        connect(tabs_, &QTabWidget::currentChanged, this, [this](int v) { setCurrentView(v, !quietTabs_); });
    } else if (!spec.viewsCaption.isEmpty()) {
        // With viewsCaption set, the stack is moved into the single page of a new outer tab
        // widget, so all views sit under one tab.
        auto* outer = new QTabWidget(this);
        outer->setObjectName(spec.viewsTabsName);
        auto* page = new QWidget(outer);
        page->setObjectName(spec.viewsPageName);
        auto* lay = new QVBoxLayout(page);
        lay->setContentsMargins(0, 0, 0, 0);
        stack_->setParent(page);
        lay->addWidget(stack_);
        outer->addTab(page, spec.viewsCaption);
        root->addWidget(outer, 1);
    } else {
        root->addWidget(stack_, 1);
    }
    // The first view is current; the chooser widgets were already set to view 0 when they were
    // made.
    current_ = 0;
}

QWidget* QueryPanel::commandButton(const QueryButton& b)
{
    QPushButton* btn = makeButton(b.caption, b.objectName, this);
    switch (b.command) {
    case QueryCommand::Print:
        connect(btn, &QPushButton::clicked, this, &QueryPanel::printList);
        break;
    case QueryCommand::Export:
        connect(btn, &QPushButton::clicked, this, &QueryPanel::exportList);
        break;
    case QueryCommand::Custom:
        // A Custom button with an empty run does nothing when clicked.
        connect(btn, &QPushButton::clicked, this, [run = b.run] {
            if (run)
                run();
        });
        break;
    }
    return btn;
}

QMenu* QueryPanel::actionMenu(const QString& name, const QList<QueryAction>& items)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    for (const QueryAction& item : items) {
        QAction* a = menu->addAction(item.caption);
        a->setObjectName(item.objectName);
        connect(a, &QAction::triggered, this, [run = item.run] {
            if (run)
                run();
        });
    }
    return menu;
}

TFGrid* QueryPanel::makeGrid(const QueryGridSpec& spec, QWidget* parent)
{
    auto* grid = new TFGrid(parent);
    grid->setObjectName(spec.objectName);
    grid->setColumns(spec.columns);
    grid->setFooter(spec.footer);
    if (!spec.hint.isEmpty())
        grid->setToolTip(spec.hint);
    if (spec.style) {
        // The style callback receives the grid by reference along with the row, field and role;
        // the grid captured is the one just made.
        grid->setCellStyle([grid, style = spec.style](int row, const QString& field, int role) {
            return style(*grid, row, field, role);
        });
    }
    grid->setModel(&F_DataModule->query(spec.queryName));
    if (spec.doubleClick)
        connect(grid, &TFGrid::rowDoubleClicked, this, [run = spec.doubleClick] { run(); });
    if (!spec.menu.isEmpty()) {
        QMenu* menu = actionMenu(spec.menuName, spec.menu);
        // Each time the menu is requested, every action is enabled only if the grid has rows, so
        // an empty grid shows a greyed menu.
        connect(grid, &TFGrid::contextMenuRequested, this, [grid, menu](const QPoint& pos) {
            const bool any = grid->rowCount() > 0;
            for (QAction* a : menu->actions())
                a->setEnabled(any);
            menu->popup(pos);
        });
    }
    return grid;
}

void QueryPanel::buildView(int index, const QueryViewSpec& view, QWidget* stack)
{
    ViewParts parts;
    parts.radio = radios_->button(index);
    // A page is built at once only when makePage is set and lazyPage is not. In every other case,
    // an empty page with a layout is made and watched for its Show event.
    if (view.makePage && !view.lazyPage) {
        parts.page = view.makePage(stack);
        parts.built = true;
    } else {
        // The grids (or the lazy page) come when the page is first shown or asked for (see
        // ensureView).
        parts.page = new QWidget(stack);
        auto* lay = new QVBoxLayout(parts.page);
        lay->setContentsMargins(0, 0, 0, 0);
        parts.page->installEventFilter(this);
    }
    parts.page->setObjectName(view.panelName);
    auto menuOf = [this](const QString& name, const auto& items) {
        QList<QueryAction> actions;
        // Only the caption and object name are copied, and run is left empty. The actions are then
        // connected, by their index, to runPrint or exportGrid.
        for (const auto& item : items)
            actions.append({item.caption, item.objectName, {}});
        return actionMenu(name, actions);
    };
    if (view.prints.size() > 1) {
        parts.printMenu = menuOf(view.printMenuName, view.prints);
        const QList<QAction*> acts = parts.printMenu->actions();
        for (int i = 0; i < acts.size(); ++i)
            connect(acts.at(i), &QAction::triggered, this, [this, index, i] {
                // A print item acts only while its view is current, because runPrint indexes the
                // current view's prints.
                if (index == current_)
                    runPrint(i);
            });
    }
    if (view.exports.size() > 1) {
        parts.exportMenu = menuOf(view.exportMenuName, view.exports);
        const QList<QAction*> acts = parts.exportMenu->actions();
        for (int i = 0; i < acts.size(); ++i)
            connect(acts.at(i), &QAction::triggered, this,
                    [this, index, i] { exportGrid(spec_.views.at(index).exports.at(i).grid); });
    }
    views_.append(parts);
}

// A view's grids are made when its page is first shown or one of them is asked for: a
// window of several views (or several panels) makes only what it shows.
void QueryPanel::ensureView(int index) const
{
    if (index < 0 || index >= views_.size() || views_.at(index).built)
        return;
    // self is this without const. It is needed because ensureView is called from const getters,
    // while makeGrid and the connect receiver need a non-const panel.
    auto* self = const_cast<QueryPanel*>(this);
    ViewParts& parts = views_[index];
    // built is set before anything is made, so a Show event raised while the page is being built
    // cannot build it a second time.
    parts.built = true;
    const QueryViewSpec& view = spec_.views.at(index);
    auto* lay = static_cast<QVBoxLayout*>(parts.page->layout());
    if (view.makePage) {
        QWidget* made = view.makePage(parts.page);
        lay->addWidget(made);
        // A child added to a parent that is already visible stays hidden until shown, so it is
        // shown here when the page is visible.
        if (parts.page->isVisible())
            made->show();
        return;
    }
    parts.main = self->makeGrid(view.main, parts.page);
    QWidget* content = parts.main;
    if (view.detail) {
        auto* split = new QSplitter(Qt::Vertical, parts.page);
        split->addWidget(parts.main);
        auto* lower = new QWidget(split);
        auto* lowerLay = new QVBoxLayout(lower);
        lowerLay->setContentsMargins(0, 0, 0, 0);
        auto* heading = new QHBoxLayout;
        if (!view.detail->caption.isEmpty())
            heading->addWidget(new QLabel(view.detail->caption, lower));
        if (!view.detail->labelName.isEmpty()) {
            parts.label = new QLabel(lower);
            parts.label->setObjectName(view.detail->labelName);
            heading->addWidget(parts.label);
        }
        heading->addStretch();
        lowerLay->addLayout(heading);
        parts.detail = self->makeGrid(*view.detail, lower);
        lowerLay->addWidget(parts.detail, 1);
        split->addWidget(lower);
        content = split;
        // The detail follows the main row only for the current view and not while loading_ is set;
        // openMain and reload then refresh it once themselves after choosing the first row.
        connect(parts.main, &TFGrid::currentRowChanged, self, [self, index] {
            if (!self->loading_ && index == self->current_)
                self->refreshDetail();
        });
    }
    lay->addWidget(content);
    // Made while its page is shown: shown with it now, not after the next turn of the events.
    if (parts.page->isVisible())
        content->show();
}

bool QueryPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only the Show events of view pages matter. The first one builds its view; later ones find
    // built set, and ensureView returns at once.
    if (event->type() == QEvent::Show) {
        for (int v = 0; v < views_.size(); ++v) {
            if (views_.at(v).page == watched) {
                ensureView(v);
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- state ---------------------------------------------------------------------

DateRange QueryPanel::period() const
{
    // Times are filled in only when both time boxes exist; otherwise the range holds dates only,
    // and hasTimes() later decides how it is printed.
    DateRange r{date1_->date(), date2_->date()};
    if (time1_ && time2_) {
        r.fromTime = time1_->time();
        r.toTime = time2_->time();
    }
    return r;
}

void QueryPanel::setPeriodLabel(const QString& text)
{
    periodLabel_->setText(text);
}

void QueryPanel::setPeriod(const DateRange& range)
{
    date1_->setDate(range.from);
    date2_->setDate(range.to);
    // Times are applied only when the range carries them, so a date-only range leaves the time
    // boxes as they were.
    if (time1_ && time2_ && range.hasTimes()) {
        time1_->setTime(range.fromTime);
        time2_->setTime(range.toTime);
    }
}

QString QueryPanel::key() const
{
    return keyBox_ ? keyBox_->text().trimmed() : QString();
}

void QueryPanel::setKey(const QString& text)
{
    if (keyBox_)
        keyBox_->setText(text);
}

void QueryPanel::setFilter(const QString& name, const QString& value)
{
    // An empty value removes the filter, so setFilter(name, "") clears it; a new value replaces
    // the old one under the same name.
    if (value.isEmpty())
        filters_.remove(name);
    else
        filters_.insert(name, value);
}

QueryCriteria QueryPanel::criteria() const
{
    QueryCriteria c;
    c.period = period();
    c.key = key();
    // The spec may give its own key forms; otherwise searchKeyForms derives them from the trimmed
    // key.
    c.keyForms = spec_.keyForms ? spec_.keyForms(c.key) : searchKeyForms(c.key);
    c.filters = filters_;
    return c;
}

// --- views ---------------------------------------------------------------------

void QueryPanel::setCurrentView(int view, bool search)
{
    // An out-of-range view is ignored entirely: nothing changes and no search runs.
    if (view < 0 || view >= views_.size())
        return;
    current_ = view;
    ensureView(view);
    stack_->setCurrentIndex(view);
    // The tabs, radio and combo are synced under signal blockers, so their change signals do not
    // call setCurrentView again.
    if (tabs_ && tabs_->currentIndex() != view) {
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(view);
    }
    if (QAbstractButton* r = views_.at(view).radio) {
        const QSignalBlocker block(radios_);
        r->setChecked(true);
    }
    if (viewCombo_) {
        const QSignalBlocker block(viewCombo_);
        viewCombo_->setCurrentIndex(view);
    }
    if (search)
        this->search();
}

TFGrid* QueryPanel::mainGrid(int view) const
{
    // A negative view means the current one. An index past the end passes through ensureView
    // unchanged, and views_.value then returns empty parts with a null grid.
    ensureView(view < 0 ? current_ : view);
    return views_.value(view < 0 ? current_ : view).main;
}

TFGrid* QueryPanel::detailGrid(int view) const
{
    ensureView(view < 0 ? current_ : view);
    return views_.value(view < 0 ? current_ : view).detail;
}

TFGrid* QueryPanel::grid(const QString& objectName) const
{
    // The views that hold a grid of that name are made, no other.
    for (int v = 0; v < spec_.views.size(); ++v) {
        const QueryViewSpec& s = spec_.views.at(v);
        if (s.main.objectName == objectName || (s.detail && s.detail->objectName == objectName))
            ensureView(v);
    }
    // Returns the first grid with that object name, checking each view's main grid before its
    // detail grid, or null when none matches.
    for (const ViewParts& p : views_) {
        if (p.main && p.main->objectName() == objectName)
            return p.main;
        if (p.detail && p.detail->objectName() == objectName)
            return p.detail;
    }
    return nullptr;
}

QWidget* QueryPanel::page(int view) const
{
    ensureView(view);
    return views_.value(view).page;
}

const QueryGridSpec* QueryPanel::gridSpec(const QString& objectName) const
{
    // Only the specs are searched, so no view gets built to answer this.
    for (const QueryViewSpec& v : spec_.views) {
        if (v.main.objectName == objectName)
            return &v.main;
        if (v.detail && v.detail->objectName == objectName)
            return &*v.detail;
    }
    return nullptr;
}

// --- searching -----------------------------------------------------------------

void QueryPanel::openGrid(const QueryGridSpec& spec, const SqlStatement& statement)
{
    // The grid's own footer counts and sums every row of the statement by SQL, from the query
    // itself (which has counted them, and reads a grouped statement's rows once per read), and
    // again at every read of its rows: a search, a reload, a filter, a re-read by the window.
    // The opening totals the footer's sums in the pass that counts the rows.
    QStringList sumFields;
    for (const FooterCell& c : spec.footer) {
        // A sum cell totals its sumField when one is set, else its own field.
        if (c.kind == FooterCell::Kind::Sum)
            sumFields << (c.sumField.isEmpty() ? c.field : c.sumField);
    }
    F_DataModule->query(spec.queryName).openQuery(statement.sql, statement.params, sumFields);
}

void QueryPanel::search()
{
    // The checks run in order: no views, a veto from beforeSearch, then a required key. Any of
    // them ends the search without emitting searched.
    if (views_.isEmpty())
        return;
    if (spec_.beforeSearch && !spec_.beforeSearch())
        return;
    // sanitizeText is applied only for this check; criteria() still uses key() as typed, trimmed.
    if (!spec_.keyRequiredText.isEmpty() && sanitizeText(key()).isEmpty()) {
        showInfo(spec_.keyRequiredText, this);
        return;
    }
    const QueryViewSpec& v = spec_.views.at(current_);
    // A view with its own run does the whole search itself, and searched is emitted only when
    // runGuarded reports success.
    if (v.run) {
        if (runGuarded([&] { v.run(criteria()); }, this))
            Q_EMIT searched(current_);
        return;
    }
    // A view with neither run nor a main statement has nothing to search with.
    if (!v.main.statement)
        return;
    SqlStatement st;
    if (!runGuarded([&] { st = v.main.statement(criteria()); }, this))
        return;
    // An empty statement: the view has nothing to look for and keeps what it shows.
    if (st.isEmpty())
        return;
    openMain(current_, st);
}

void QueryPanel::openMain(int view, const SqlStatement& statement)
{
    ensureView(view);
    if (view < 0 || view >= views_.size() || !views_.at(view).main)
        return;
    const ViewParts& parts = views_.at(view);
    // loading_ keeps the currentRowChanged handler from opening the detail on every row change
    // during the open; the detail is refreshed once below.
    loading_ = true;
    const bool ok = runGuarded([&] { openGrid(spec_.views.at(view).main, statement); }, this);
    // After a successful open, the first shown row becomes current; it follows the grid's filter
    // and order. A failed open returns before last is updated.
    if (ok && parts.main->rowCount() > 0)
        parts.main->setCurrentRow(parts.main->shownRows().constFirst());
    loading_ = false;
    if (!ok)
        return;
    // last is stored only on success, and reload uses it to run this view again.
    views_[view].last = statement;
    if (view == current_)
        refreshDetail();
    Q_EMIT searched(view);
}

void QueryPanel::reload(int view)
{
    if (view < 0)
        view = current_;
    // There is nothing to reload until the view has searched successfully once.
    if (view < 0 || view >= views_.size() || !views_.at(view).main || !views_.at(view).last)
        return;
    const ViewParts& parts = views_.at(view);
    const SqlStatement last = *parts.last;
    SharedQuery& q = F_DataModule->query(spec_.views.at(view).main.queryName);
    // The query is checked against its current statement and params, because another grid or
    // window may have opened the same query with different ones.
    if (q.statement() != last.sql || q.params() != last.params) {
        // Another window pointed the shared query elsewhere: the view's own statement again.
        openMain(view, last);
        return;
    }
    // The same statement read anew in one reset, with the filter and the order it has; the
    // first row is current again, as after a search.
    loading_ = true;
    const bool ok = runGuarded([&] { q.open(); }, this);
    if (ok && parts.main->rowCount() > 0)
        parts.main->setCurrentRow(parts.main->shownRows().constFirst());
    loading_ = false;
    if (!ok)
        return;
    if (view == current_)
        refreshDetail();
    Q_EMIT searched(view);
}

void QueryPanel::refreshDetail()
{
    if (views_.isEmpty())
        return;
    ensureView(current_);
    const ViewParts& parts = views_.at(current_);
    const QueryViewSpec& v = spec_.views.at(current_);
    if (!v.detail || !parts.detail)
        return;
    // With no rows, row is -1, and both the label callback and the detail callback receive -1.
    const int row = parts.main->rowCount() > 0 ? parts.main->currentRow() : -1;
    if (parts.label)
        parts.label->setText(v.detail->label ? v.detail->label(*parts.main, row) : QString());
    // detail->detail is called without a check, so every detail spec must provide it.
    runGuarded([&] { openGrid(*v.detail, v.detail->detail(criteria(), *parts.main, row)); }, this);
}

void QueryPanel::applyPreset(DatePreset preset)
{
    setPeriod(datePresetRange(preset));
    // A preset always changes the dates; it searches only when searchOnPreset is set.
    if (spec_.searchOnPreset)
        search();
}

void QueryPanel::addPreset(const QString& caption, const QString& objectName, const std::function<DateRange()>& range)
{
    // Added presets go after the built-in ones and act the same way.
    QAction* a = presetMenu_->addAction(caption);
    a->setObjectName(objectName);
    connect(a, &QAction::triggered, this, [this, range] {
        setPeriod(range());
        if (spec_.searchOnPreset)
            search();
    });
}

// --- prints and exports ----------------------------------------------------------

void QueryPanel::printList()
{
    if (views_.isEmpty())
        return;
    const QueryViewSpec& v = spec_.views.at(current_);
    // With one print, it runs at once. With more, a menu pops up below the button that sent the
    // click, or at the cursor when no sender widget exists, as in a direct call. With none,
    // nothing happens.
    if (v.prints.size() == 1) {
        runPrint(0);
    } else if (QMenu* menu = views_.at(current_).printMenu) {
        auto* btn = qobject_cast<QWidget*>(sender());
        menu->popup(btn ? btn->mapToGlobal(QPoint(0, btn->height())) : QCursor::pos());
    }
}

void QueryPanel::exportList()
{
    if (views_.isEmpty())
        return;
    const QueryViewSpec& v = spec_.views.at(current_);
    if (v.exports.size() == 1) {
        exportGrid(v.exports.first().grid);
    } else if (QMenu* menu = views_.at(current_).exportMenu) {
        auto* btn = qobject_cast<QWidget*>(sender());
        menu->popup(btn ? btn->mapToGlobal(QPoint(0, btn->height())) : QCursor::pos());
    }
}

GridTable QueryPanel::printTable(const QueryListPrint& print) const
{
    // An empty grid name means the current view's main grid.
    const TFGrid* g = print.grid.isEmpty() ? mainGrid() : grid(print.grid);
    if (!g)
        return {};
    fetchAllRows(g);
    // Only the shown rows are taken. The print's columns, when given, pick and order what is
    // printed; otherwise the grid's own columns are used.
    GridTable t = print.columns.isEmpty() ? g->shownTable() : g->shownTable(print.columns);
    if (!print.bands.isEmpty())
        t.bands = print.bands;
    // Numbering prepends a 序号 column and puts r + 1 into both the value and the text of each row,
    // so a 3-row table gets 1, 2 and 3 in front.
    if (print.numbered) {
        t.columns.prepend({QStringLiteral("xh"), QStringLiteral("序号"), ColumnKind::Number, QString()});
        for (int r = 0; r < t.rowCount(); ++r) {
            t.values[r].prepend(r + 1);
            t.texts[r].prepend(QString::number(r + 1));
        }
    }
    return t;
}

namespace {
// Takes a grid's filter off while a print of every row of its query is made.
class FilterOff {
public:
    // It acts only when asked, the grid exists and a filter is set; otherwise grid_ stays null and
    // the destructor does nothing.
    FilterOff(TFGrid* grid, bool on) : grid_(on && grid && !grid->filter().isEmpty() ? grid : nullptr)
    {
        if (grid_) {
            kept_ = grid_->filter();
            grid_->clearFilter();
        }
    }
    ~FilterOff()
    {
        // The kept filter is put back when the object goes out of scope, after the table and the
        // sums have been read.
        if (grid_)
            grid_->setFilter(kept_);
    }

private:
    TFGrid* grid_;
    GridFilter kept_;
};
} // namespace

TFReport QueryPanel::listReport(int index) const
{
    const QueryListPrint& p = spec_.views.at(current_).prints.at(index);
    const TFGrid* g = p.grid.isEmpty() ? mainGrid() : grid(p.grid);
    // It is declared before printTable so the table is read unfiltered. It lives until the report
    // is returned, so sumOf below also sees every row.
    const FilterOff unfiltered(const_cast<TFGrid*>(g), p.unfiltered);
    const GridTable table = printTable(p);
    TFReport rep(F_DataModule->path(QStringLiteral("report")), p.reportName, queryListLayout());
    rep.setLandscape(p.landscape);
    const DateRange range = period();
    rep.setVariable(QStringLiteral("title"), p.title);
    rep.setVariable(QStringLiteral("subtitle"), p.subtitle);
    rep.setVariable(QStringLiteral("periodCaption"), p.periodCaption);
    // With times, the bound forms of the range are printed; otherwise the date-only texts are.
    rep.setVariable(QStringLiteral("date1"), range.hasTimes() ? range.fromBound() : range.fromText());
    rep.setVariable(QStringLiteral("date2"), range.hasTimes() ? range.toBound() : range.toText());
    rep.setVariable(QStringLiteral("printTime"), Clock::nowText());
    if (p.variables)
        rep.setVariables(p.variables());
    rep.setTable(table);
    // Drawn onto the pages unless the shop's own template replaces the layout: a list of
    // thousands of rows is drawn in a moment, and its codes and amounts never wrap.
    ListLayout frame{QStringLiteral("{{title}}"),
                     {{QStringLiteral("{{periodCaption}}{{date1}} 至 {{date2}}"), QStringLiteral("打印日期：{{printTime}}")}},
                     QString()};
    // A subtitle adds a heading line before the period line. A print's own headings replace all of
    // them, the subtitle included.
    if (!p.subtitle.isEmpty())
        frame.headings.prepend({QStringLiteral("{{subtitle}}"), QString()});
    if (!p.headings.isEmpty())
        frame.headings = p.headings;
    QStringList totals;
    if (!p.rowSums.isEmpty()) {
        // The totals row has one cell per printed column: "合计" in the first, a sum in each column
        // listed in rowSums, and empty text elsewhere. When numbering is on, the number column is
        // column 0 and takes "合计".
        for (int c = 0; c < table.columns.size(); ++c) {
            const GridTable::Column& col = table.columns.at(c);
            QString text;
            if (c == 0)
                text = QStringLiteral("合计");
            else if (p.rowSums.contains(col.field, Qt::CaseInsensitive))
                text = formatNumber(sumOf(*g, col.field), col.format);
            totals << text;
        }
    }
    QStringList lines;
    if (p.countLine)
        lines << p.countFormat.arg(table.rowCount());
    const QList<GridColumn> columns = p.columns.isEmpty() ? g->columns() : p.columns;
    // Each summary line uses the number format of its field's column, or "0.00" when the field has
    // no column.
    for (const QueryPrintSum& s : p.summary)
        lines << s.caption + formatNumber(sumOf(*g, s.field), formatOfField(columns, s.field)) + s.suffix;
    rep.setVariable(QStringLiteral("summary"), lines);
    // The same lines go to the template as a list and to the drawn layout joined by newlines.
    frame.summary = lines.join(u'\n');
    rep.setListLayout(frame);
    rep.setListTotals(totals);
    return rep;
}

void QueryPanel::runPrint(int index)
{
    // The index is checked against the current view's prints, because both menu items and
    // printList pass indexes in.
    if (views_.isEmpty() || index < 0 || index >= spec_.views.at(current_).prints.size())
        return;
    const QueryListPrint& p = spec_.views.at(current_).prints.at(index);
    if (p.run) {
        p.run();
        return;
    }
    const TFGrid* g = p.grid.isEmpty() ? mainGrid() : grid(p.grid);
    // A missing grid never prints. An empty grid prints only when whenEmpty is set.
    if (!g || (g->rowCount() == 0 && !p.whenEmpty))
        return;
    listReport(index).preview(this);
}

bool QueryPanel::exportGrid(const QString& objectName)
{
    const TFGrid* g = objectName.isEmpty() ? mainGrid() : grid(objectName);
    if (!g)
        return false;
    // Every row is read before the export, and the export's result is returned; without a grid the
    // result is false.
    fetchAllRows(g);
    return exportGridToXlsx(*g, this);
}

QString queryListLayout()
{
    // The {{...}} names match the variables listReport sets: title, subtitle, periodCaption,
    // date1, date2, printTime and summary. The {{#...}} sections repeat for the columns, rows and
    // cells, or appear only when their value is present.
    return QStringLiteral(
        "<html><body>"
        "<p align=\"center\" style=\"font-size:16pt; font-weight:bold;\">{{title}}</p>"
        "{{#subtitle}}<p align=\"center\">{{subtitle}}</p>{{/subtitle}}"
        "<table width=\"100%\"><tr><td>{{periodCaption}}{{date1}} 至 {{date2}}</td>"
        "<td align=\"right\">打印日期：{{printTime}}</td></tr></table>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
        "style=\"border-collapse:collapse; border-color:#000000; border-style:solid;\">"
        "<thead><tr>{{#columns}}<th align=\"center\">{{caption}}</th>{{/columns}}</tr></thead>"
        "{{#rows}}<tr>{{#cells}}<td align=\"{{align}}\">{{text}}</td>{{/cells}}</tr>{{/rows}}"
        "{{#hasTotals}}<tr>{{#totals}}<td align=\"{{align}}\">{{text}}</td>{{/totals}}</tr>{{/hasTotals}}"
        "</table>"
        "{{#summary}}<p>{{.}}</p>{{/summary}}"
        "</body></html>");
}

// ---------------------------------------------------------------------------

TF_QueryWindow::TF_QueryWindow(QWidget* parent)
    : TFDialog(parent)
{
    auto* lay = new QVBoxLayout(this);
    panel_ = new QueryPanel(this);
    lay->addWidget(panel_);
    resize(1000, 640);
}

void TF_QueryWindow::keyPressEvent(QKeyEvent* event)
{
    // An F2 press that reaches the dialog runs the panel's search; every other key keeps the
    // dialog's usual handling.
    if (event->key() == Qt::Key_F2) {
        panel_->search();
        return;
    }
    TFDialog::keyPressEvent(event);
}

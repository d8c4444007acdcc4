/*
 * Shows the operator log in a grid bound to the shared query "Q_Log". A filter row (two dates, a
 * preset menu, a search button and a text box) feeds search(). search() builds a parameterised
 * statement through logSearchStatement and opens it on that query. formShow resets the filter to
 * the current month up to today and searches. A program-initiated hide closes the query. clearLog
 * checks the right, asks for confirmation, empties the table and reopens the query.
 */
#include "ui/admin/viewlog.h"

#include "logic/admin/admin_store.h"
#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "logic/core/rights.h"
#include "logic/core/textservice.h"
#include "ui/blocks/datepresetmenu.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/uiservices.h"

#include <QAction>
#include <QBoxLayout>
#include <QDateEdit>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

// The end bound is the end day plus " 23:59:59", so entries made at any time on that day pass. The
// start bound is the bare day, which as text sorts at or before every time on that day.
QPair<QString, SqlParams> logSearchStatement(const QDate& from, const QDate& to, const QString& text)
{
    // log_time is the text "yyyy-MM-dd HH:mm:ss", so the bounds compare as text.
    const QString like = likeContains(text);
    return {QStringLiteral("select * from jxc_log where log_time>=? and log_time<=? and "
                           "(log_note like ? escape '\\' or a_name like ? escape '\\') order by id desc"),
            {from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")) +
                                                              QStringLiteral(" 23:59:59"),
             like, like}};
}

TF_ViewLog::TF_ViewLog(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_ViewLog"));
    setWindowTitle(QStringLiteral("查看日志"));

    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnClear = new QPushButton(QStringLiteral("清空"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    // With auto-default off, pressing Enter in the text box does not press "退出" or "清空".
    for (QPushButton* b : {btnExit, btnClear})
        b->setAutoDefault(false);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnClear, &QPushButton::clicked, this, [this] { clearLog(); });
    auto* toolbar = new QHBoxLayout;
    toolbar->addWidget(btnExit);
    toolbar->addWidget(btnClear);
    toolbar->addStretch();

    auto dateBox = [this](const QString& name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(name);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    dtpStart = dateBox(QStringLiteral("dtpStart"));
    dtpEnd = dateBox(QStringLiteral("dtpEnd"));

    // Picking a preset sets both dates and searches at once, through applyPreset.
    PopupMenu_Date = makeDatePresetMenu(this, [this](DatePreset p) { applyPreset(p); });
    btnDate = makeDatePresetButton(this, PopupMenu_Date);
    btnDate->setObjectName(QStringLiteral("btnDate"));
    btnSearch = new QToolButton(this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setIcon(QIcon(QStringLiteral(":/pictures/icons/system-search.png")));
    connect(btnSearch, &QToolButton::clicked, this, [this] { search(); });

    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    tkey->setPlaceholderText(QStringLiteral("回车键开始查询"));
    tkey->setToolTip(QStringLiteral("回车键开始查询"));
    installTypingFilter(tkey);

    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("日志记录的时间段："), this));
    filter->addWidget(dtpStart);
    filter->addWidget(new QLabel(QStringLiteral("至"), this));
    filter->addWidget(dtpEnd);
    filter->addWidget(btnDate);
    filter->addWidget(btnSearch);
    filter->addSpacing(12);
    filter->addWidget(new QLabel(QStringLiteral("输入日志记录的相关内容进行查询："), this));
    filter->addWidget(tkey, 1);

    cxGrid = new TFGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    cxGrid->setColumns({GridColumn::text(QStringLiteral("log_time"), QStringLiteral("日志日期"), 150),
                        GridColumn::text(QStringLiteral("a_name"), QStringLiteral("操作员"), 100),
                        GridColumn::text(QStringLiteral("log_note"), QStringLiteral("日志内容"), 420)});
    cxGrid->setFooter({FooterCell::captionCount(QStringLiteral("log_time"), QStringLiteral("记录数："))});
    cxGrid->setFillWidth(true);
    // The grid shows whatever the shared query holds, so each openQuery in search() or reopen in
    // clearLog refreshes it.
    cxGrid->setModel(&query());

    auto* root = new QVBoxLayout(this);
    root->addLayout(toolbar);
    root->addLayout(filter);
    root->addWidget(cxGrid, 1);
    resize(800, 520);
    // Binds the dialog's search key to search(); the search button does the same.
    setSearchKey([this] { search(); });
}

// The query is fetched from the data module by the name "Q_Log"; the second argument is its
// unfiltered statement, which search() replaces through openQuery.
SharedQuery& TF_ViewLog::query() const
{
    return F_DataModule->query(QStringLiteral("Q_Log"), QStringLiteral("select * from jxc_log order by id desc"));
}

// The button is shown again on every showing, then hidden if the right is missing or the check
// fails, since mayClear stays false unless the check completes.
void TF_ViewLog::formShow()
{
    btnClear->setVisible(true);
    bool mayClear = false;
    guarded([&] { mayClear = isCommandAllowed(F_DataModule->db(), Command::ClearLog); });
    if (!mayClear)
        btnClear->setVisible(false);
    // Each showing starts from the first day of the current month through today, with empty search
    // text.
    const DateRange month = datePresetRange(DatePreset::ThisMonth);
    dtpStart->setDate(month.from);
    dtpEnd->setDate(Clock::today());
    tkey->clear();
    search();
}

// The query is closed only when the program hides the dialog, not on a window-system hide, and
// only while F_DataModule exists.
void TF_ViewLog::hideEvent(QHideEvent* event)
{
    TFDialog::hideEvent(event);
    if (!event->spontaneous() && F_DataModule)
        query().close();
}

// Trimmed and sanitized text is matched against both the note and the operator name.
void TF_ViewLog::search()
{
    const QString text = sanitizeText(tkey->text().trimmed());
    const auto st = logSearchStatement(dtpStart->date(), dtpEnd->date(), text);
    guarded([&] { query().openQuery(st.first, st.second); });
}

void TF_ViewLog::applyPreset(DatePreset preset)
{
    setDatePresetRange(dtpStart, dtpEnd, preset);
    search();
}

void TF_ViewLog::clearLog()
{
    // The right is checked again at click time rather than trusting the button's visibility; a
    // failed check ends here without a message from this method.
    bool allowed = false;
    if (!guarded([&] { allowed = isCommandAllowed(F_DataModule->db(), Command::ClearLog); }))
        return;
    if (!allowed) {
        showInfo(refusalText(Command::ClearLog), this);
        return;
    }
    // An empty grid means there is nothing to clear, so no question is asked.
    if (cxGrid->rowCount() == 0)
        return;
    if (!askBeforeReplacing(QStringLiteral("将清除所有日志，并不能恢复，确认清除吗？"), this))
        return;
    guarded([&] {
        clearOperatorLog(F_DataModule->db());
        // Reopening makes the grid show the emptied table.
        query().reopen();
    });
}

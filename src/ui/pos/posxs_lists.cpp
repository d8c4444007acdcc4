/*
 * Implements two till dialogs, each filling a TFGrid whose model is a named shared query of
 * F_DataModule. The cashier detail dialog turns its date and time pickers into text bounds, runs
 * cashierDetailStatement for CurrentOperatorName over them and previews the grid as the syymx
 * report. The receipt dialog opens the day's sale headers and reopens the lines query whenever the
 * current header row changes. Both run FormActivate on show and run every query inside guarded.
 * Both also consume F4 or F5, whose buttons have no action, so those keys never reach TFDialog.
 */
#include "ui/pos/posxs_lists.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/pos/till_cash.h"
#include "ui/blocks/datepresetmenu.h"
#include "ui/blocks/querypanel.h"
#include "ui/pos/posgrids.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

namespace {

// This is the text form of both period bounds, given to the statement and to the report; it
// includes seconds, so the end bound keeps the exact moment FormActivate set.
const QString DateTimeForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Makes the button and adds it to the row in one step; callers connect the returned pointer, or
// ignore it for a button with no action.
QPushButton* button(const QString& caption, const QString& name, QWidget* parent, QHBoxLayout* row)
{
    QPushButton* b = makeButton(caption, name, parent);
    row->addWidget(b);
    return b;
}

} // namespace

// ---------------------------------------------------------------------------
// The current cashier's detail

TF_Posxs_Syymx::TF_Posxs_Syymx(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Posxs_Syymx"));
    setWindowTitle(QStringLiteral("打印当前收银员明细"));
    auto* root = new QVBoxLayout(this);

    auto* period = new QHBoxLayout;
    // The time pickers show seconds, matching the HH:mm:ss part of DateTimeForm.
    const auto time = [this](const char* name) {
        auto* t = new QTimeEdit(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        return t;
    };
    sdate_ = makeDateBox(QStringLiteral("sdate"), this);
    sTime_ = time("sTime");
    eDate_ = makeDateBox(QStringLiteral("eDate"), this);
    eTime_ = time("eTime");
    period->addWidget(new QLabel(QStringLiteral("开始时间："), this));
    period->addWidget(sdate_);
    period->addWidget(sTime_);
    period->addSpacing(12);
    period->addWidget(new QLabel(QStringLiteral("截止时间："), this));
    period->addWidget(eDate_);
    period->addWidget(eTime_);
    period->addStretch();
    root->addLayout(period);

    auto* buttons = new QHBoxLayout;
    connect(button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch"), this, buttons), &QPushButton::clicked, this,
            [this] { btnSearchClick(); });
    connect(button(QStringLiteral("打印明细(F3)"), QStringLiteral("btnPrinmx"), this, buttons), &QPushButton::clicked,
            this, [this] { btnPrinmxClick(); });
    // The summary print drives no printer.
    button(QStringLiteral("打印汇总(F4)"), QStringLiteral("btnPrinhz"), this, buttons);
    connect(button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this, buttons), &QPushButton::clicked, this,
            &QDialog::reject);
    buttons->addStretch();
    root->addLayout(buttons);

    grid_ = new TFGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    grid_->setColumns({GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 120),
                       GridColumn::text(QStringLiteral("gname"), QStringLiteral("商品名称"), 240),
                       GridColumn::number(QStringLiteral("sl"), QStringLiteral("商品数量")),
                       GridColumn::amount(QStringLiteral("zje"), QStringLiteral("商品金额"))});
    grid_->setFooter({FooterCell::captionCount(QStringLiteral("g_sn"), QStringLiteral("品种：")),
                      FooterCell::sum(QStringLiteral("sl"), QString()).coloured(Qt::red),
                      FooterCell::sum(QStringLiteral("zje"), fmt::Amount).coloured(Qt::red)});
    grid_->setFillWidth(true);
    // The grid's model is the shared query itself, so each openQuery on Q_PosxsSyy changes what
    // this grid shows.
    grid_->setModel(&query());
    root->addWidget(grid_, 1);
    root->addWidget(new QLabel(QStringLiteral("说明：查询的商品总金额不包括抹零金额"), this));
    resize(720, 520);
}

SharedQuery& TF_Posxs_Syymx::query() const
{
    // The fallback text selects from jxc_posxssp with where 1=0, which matches no row, so the
    // query has its columns while it is still empty.
    return F_DataModule->query(QStringLiteral("Q_PosxsSyy"), QStringLiteral("select * from jxc_posxssp where 1=0"));
}

void TF_Posxs_Syymx::formShow()
{
    FormActivate();
}

void TF_Posxs_Syymx::FormActivate()
{
    // The caption is rebuilt on every activation, so it names whoever is the operator at that
    // moment.
    setWindowTitle(QStringLiteral("打印当前收银员“") + CurrentOperatorName + QStringLiteral("”明细"));
    const QDateTime now = Clock::now();
    sdate_->setDate(now.date());
    // The period runs from midnight today to now; shown at 14:05:30, the bounds become today
    // 00:00:00 to today 14:05:30.
    sTime_->setTime(QTime(0, 0, 0));
    eDate_->setDate(now.date());
    eTime_->setTime(now.time());
    // Searching here means the grid already holds the detail for today when the dialog appears.
    btnSearchClick();
}

QString TF_Posxs_Syymx::fromText() const
{
    return QDateTime(sdate_->date(), sTime_->time()).toString(DateTimeForm);
}

QString TF_Posxs_Syymx::toText() const
{
    return QDateTime(eDate_->date(), eTime_->time()).toString(DateTimeForm);
}

void TF_Posxs_Syymx::btnSearchClick()
{
    // The operator and both bounds are read at click time, so edits to the pickers take effect on
    // the next search.
    const SqlStatement s = cashierDetailStatement(CurrentOperatorName, fromText(), toText());
    guarded([&] { query().openQuery(s.sql, s.params); });
}

void TF_Posxs_Syymx::btnPrinmxClick()
{
    // detailReport reads the rows from the grid, which shows this query, so the preview must come
    // before close.
    detailReport().preview(this);
    query().close();
    accept();
}

TFReport TF_Posxs_Syymx::detailReport() const
{
    // The report is named syymx, is looked up under the data module's report path and uses the
    // shared query-list layout.
    TFReport rep(F_DataModule->path(QStringLiteral("report")), QStringLiteral("syymx"), queryListLayout());
    rep.setVariable(QStringLiteral("title"), QStringLiteral("当前收银员“") + CurrentOperatorName + QStringLiteral("”明细"));
    rep.setVariable(QStringLiteral("date1"), fromText());
    rep.setVariable(QStringLiteral("date2"), toText());
    rep.setVariable(QStringLiteral("printTime"), Clock::nowText());
    // One table feeds both the report rows and footerTexts, so the printed totals match the
    // printed rows.
    const GridTable table = grid_->shownTable();
    rep.setTable(table);
    // The kinds, the quantity and the amount under the list, as the footer shows them.
    rep.setListTotals(grid_->footerTexts(table));
    return rep;
}

void TF_Posxs_Syymx::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F2: btnSearchClick(); return;
    case Qt::Key_F3: btnPrinmxClick(); return;
    // F4 is consumed, so the summary shortcut does nothing, just like its button.
    case Qt::Key_F4: return;
    default: break;
    }
    TFDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------
// Today's receipts

TF_Posxs_Dyxp::TF_Posxs_Dyxp(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Posxs_Dyxp"));
    closeOnHide({QStringLiteral("Q_PosDyxp"), QStringLiteral("Q_PosDyxp2")});
    setWindowTitle(QStringLiteral("补打当天小票"));
    auto* root = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    // No receipt printer is driven: the print button does nothing.
    button(QStringLiteral("打印F5"), QStringLiteral("btn_Prin"), this, buttons);
    connect(button(QStringLiteral("退出Esc"), QStringLiteral("btnExit"), this, buttons), &QPushButton::clicked, this,
            &QDialog::reject);
    buttons->addStretch();
    root->addLayout(buttons);

    headerGrid_ = new TFGrid(this);
    headerGrid_->setObjectName(QStringLiteral("cxGrid1"));
    headerGrid_->setColumns(tillSaleHeaderColumns(QStringLiteral("销售单号"), QStringLiteral("销售时间"),
                                                  QStringLiteral("hy_bh"), QStringLiteral("hy_name")));
    headerGrid_->setFooter(tillSaleHeaderFooter());
    headerGrid_->setModel(&headers());
    // Every change of the current header row reloads the lines for that sale.
    connect(headerGrid_, &TFGrid::currentRowChanged, this, [this](int) { setDjList(); });
    root->addWidget(headerGrid_, 3);

    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("lDjxx"));
    root->addWidget(caption_);
    lineGrid_ = new TFGrid(this);
    lineGrid_->setObjectName(QStringLiteral("cxGrid2"));
    lineGrid_->setColumns(tillSaleLineColumns());
    lineGrid_->setFooter({FooterCell::captionCount(QStringLiteral("g_sn"), QStringLiteral("记录数：")),
                          FooterCell::sum(QStringLiteral("pos_sl"), QString()),
                          FooterCell::sum(QStringLiteral("pos_zje"), fmt::Amount)});
    lineGrid_->setModel(&lines());
    root->addWidget(lineGrid_, 2);
    resize(820, 560);
}

SharedQuery& TF_Posxs_Dyxp::headers() const
{
    // With where 1=0 the query matches no row, so the header grid has the jxc_posxsd columns
    // before FormActivate runs the real statement.
    return F_DataModule->query(QStringLiteral("Q_PosDyxp"), QStringLiteral("select * from jxc_posxsd where 1=0"));
}

SharedQuery& TF_Posxs_Dyxp::lines() const
{
    return F_DataModule->query(QStringLiteral("Q_PosDyxp2"), QStringLiteral("select * from jxc_posxssp where 1=0"));
}

void TF_Posxs_Dyxp::formShow()
{
    FormActivate();
}

void TF_Posxs_Dyxp::FormActivate()
{
    // The date comes from Clock::today() each time the dialog activates, so the list follows the
    // day of the latest showing.
    const SqlStatement s = reprintSalesStatement(Clock::today());
    guarded([&] { headers().openQuery(s.sql, s.params); });
    // Picks the first row in the grid's shown order, not necessarily the query's first row; with
    // no rows nothing is selected.
    if (headerGrid_->rowCount() > 0)
        headerGrid_->setCurrentRow(headerGrid_->shownRows().value(0));
    // Also called directly so that an empty list still clears the caption and the lines.
    setDjList();
}

void TF_Posxs_Dyxp::setDjList()
{
    // An inactive header query, an empty grid or a blank gl_djh all yield an empty number, which
    // leads to the clearing branch.
    const QString number = headers().isActive() && headerGrid_->rowCount() > 0
        ? headerGrid_->currentValue(QStringLiteral("gl_djh")).toString()
        : QString();
    if (number.isEmpty()) {
        caption_->clear();
        // Closing the lines query stops the line grid from still showing a sale that is no longer
        // focused.
        lines().close();
        return;
    }
    caption_->setText(QStringLiteral("单据 ") + number + QStringLiteral(" 的详细信息"));
    const SqlStatement s = reprintLinesStatement(number);
    guarded([&] { lines().openQuery(s.sql, s.params); });
}

void TF_Posxs_Dyxp::keyPressEvent(QKeyEvent* e)
{
    // F5 is consumed, so the print shortcut does nothing, just like its button.
    if (e->key() == Qt::Key_F5)
        return;
    TFDialog::keyPressEvent(e);
}

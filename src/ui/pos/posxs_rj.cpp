/*
 * TF_Posxs_Rj lists the daily closing documents of a period. When open till documents exist, it
 * makes a new closing after asking. It opens TF_Posxs_Rjmx for the focused closing by placing its
 * number in HandoffMode2 during the show call. TF_Posxs_Rjmx copies that number on show and fills
 * its upper grid (Q_Posrjmx1) with the closing's lines. Each change of the current upper row
 * reloads the lower grid (Q_Posrjmx2) with the source documents of that goods and day. The print
 * and export drop menus pick the grid by index: 0 for the upper grid, 1 for the lower.
 */
#include "ui/pos/posxs_rj.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/pos/daily_closing.h"
#include "ui/pos/tillprints.h"
#include "ui/pos/tillreports.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/xlsxexport.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>

namespace {

const QString Hint = QStringLiteral("日结对前台某一日(或几日)的销售数量和销售金额进行汇总，生成日结单，\n"
                                    "不影响系统中日结明细中按日期和商品进行统计，销售某一日、某一商品的\n"
                                    "销售数量和金额。");

// Both detail grids use these named shared queries of the data module as their models, so opening
// or closing a query changes what its grid shows.
SharedQuery& query(const char* name)
{
    return F_DataModule->query(QString::fromLatin1(name));
}

// A grid holds every row of its query before it is printed or exported.
void fetchAll(const TFGrid* grid)
{
    // The model may load rows in batches. The loop keeps fetching until nothing is left, and a
    // grid without a model is skipped.
    QAbstractItemModel* m = grid->model();
    while (m && m->canFetchMore(QModelIndex()))
        m->fetchMore(QModelIndex());
}

} // namespace

TF_Posxs_Rj::TF_Posxs_Rj(QWidget* parent)
    : TF_QueryWindow(parent)
{
    using namespace querycols;
    setObjectName(QStringLiteral("TF_Posxs_Rj"));
    closeOnHide({QStringLiteral("Q_Posrjd")});
    setWindowTitle(QStringLiteral("日结管理"));
    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("日结日期：");
    s.periodTo = QStringLiteral("至：");
    s.keyLabel = QStringLiteral("日结单号或操作员名称：");
    s.keyName = QStringLiteral("tkey");
    s.searchName = QStringLiteral("btnSearch");
    QueryViewSpec v;
    v.main.objectName = QStringLiteral("cxGrid1");
    v.main.queryName = QStringLiteral("Q_Posrjd");
    v.main.columns = {text("gl_djh", "单据号", 130), text("rj_rq", "日结日期"), quantity("rj_sl", "数量"),
                      amount("rj_je", "金额"), text("a_name", "操作员")};
    v.main.footer = {FooterCell::captionCount(QStringLiteral("gl_djh"), QStringLiteral("单据数：")),
                     quantitySum("rj_sl"), amountSum("rj_je")};
    v.main.statement = [](const QueryCriteria& c) { return dailyClosingsStatement(c); };
    // A double-click does the same as "查看明细".
    v.main.doubleClick = [this] { btn_ChakanClick(); };
    QueryListPrint print = QueryListPrint::list(
        {}, QStringLiteral("btnPrin"), QStringLiteral("POS日结单据"),
        {text("gl_djh", "日结单号"), text("rj_rq", "日结日期"), quantity("rj_sl", "数量"), amount("rj_je", "总金额"),
         text("a_name", "操作员")});
    print.reportName = QStringLiteral("posrjd");
    print.periodCaption = QStringLiteral("统计日期：");
    print.rowSums = {QStringLiteral("rj_sl"), QStringLiteral("rj_je")};
    print.countLine = true;
    v.prints = {print};
    v.exports = {{{}, QStringLiteral("btnExport"), {}}};
    s.views = {v};
    s.buttons = {QueryButton::custom(QStringLiteral("日结"), QStringLiteral("btn_Rj"), [this] { btn_RjClick(); }),
                 QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin")),
                 QueryButton::custom(QStringLiteral("查看明细"), QStringLiteral("btn_Chakan"), [this] { btn_ChakanClick(); }),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export")),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    panel()->build(s);
    auto* hint = new QLabel(Hint, this);
    hint->setObjectName(QStringLiteral("lHint"));
    // Inserted at index 0 so that the hint sits above the query panel. This relies on the window's
    // layout being a QBoxLayout.
    static_cast<QBoxLayout*>(layout())->insertWidget(0, hint);
}

void TF_Posxs_Rj::formShow()
{
    // The window always opens on today's closings, with the key cleared.
    const QDate today = Clock::today();
    panel()->setPeriod({today, today});
    panel()->setKey({});
    panel()->search();
}

void TF_Posxs_Rj::btn_RjClick()
{
    // The check and the number lookup run in one guarded step. A number is only taken when open
    // documents exist, and any failure ends the click without a message from here.
    bool open = false;
    QString number;
    if (!guarded([&] {
            open = hasOpenTillDocuments(F_DataModule->db());
            if (open)
                number = nextDailyClosingNumber(F_DataModule->db());
        }))
        return;
    if (!open) {
        showInfo(NoOpenTillDocumentsText, this);
        return;
    }
    // The user sees the exact number that makeDailyClosing will then use.
    if (!askYesNo(QStringLiteral("即将生成日结单：\r\n\r\n") + number + QStringLiteral("\r\n\r\n确定日结吗？"), this))
        return;
    // The list is only searched again when the closing was made without failure.
    if (guarded([&] { makeDailyClosing(F_DataModule->db(), number, CurrentOperatorName, Clock::today()); }))
        panel()->search();
}

void TF_Posxs_Rj::btn_ChakanClick()
{
    // With no rows there is no focused closing to show.
    TFGrid* g = panel()->mainGrid();
    if (g->rowCount() == 0)
        return;
    // HandoffMode2 holds the number only while show runs, and it is cleared as soon as show
    // returns. For this reason TF_Posxs_Rjmx::formShow copies it into number_.
    HandoffMode2 = g->currentValue(QStringLiteral("gl_djh")).toString();
    WindowRegistry::instance().show(QStringLiteral("TF_Posxs_Rjmx"));
    HandoffMode2.clear();
}

// ---------------------------------------------------------------------------

TF_Posxs_Rjmx::TF_Posxs_Rjmx(QWidget* parent)
    : TFDialog(parent)
{
    using namespace querycols;
    setObjectName(QStringLiteral("TF_Posxs_Rjmx"));
    closeOnHide({QStringLiteral("Q_Posrjmx1"), QStringLiteral("Q_Posrjmx2")});
    setWindowTitle(QStringLiteral("日结单明细信息"));
    auto* root = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    auto* prin = makeButton(QStringLiteral("打印"), QStringLiteral("btn_Prin"), this);
    prin->setMenu(dropMenu(QStringLiteral("PopupMenu_Prin"),
                           {{QStringLiteral("日结单明细表(&Y)"), QStringLiteral("btnPrin1")},
                            {QStringLiteral("商品明细表(&Z)"), QStringLiteral("btnPrin2")}},
                           [this](int i) {
                               // Index 0 previews the closing's lines and index 1 previews the
                               // source documents. An empty grid previews nothing.
                               const TFGrid* g = i == 0 ? upper_ : lower_;
                               if (g->rowCount() > 0)
                                   (i == 0 ? linesReport() : sourceReport()).preview(this);
                           }));
    auto* look = makeButton(QStringLiteral("查看单据"), QStringLiteral("btn_Chakan"), this);
    connect(look, &QPushButton::clicked, this, &TF_Posxs_Rjmx::btn_ChakanClick);
    auto* exp = makeButton(QStringLiteral("导出"), QStringLiteral("btn_Export"), this);
    exp->setMenu(dropMenu(QStringLiteral("PopupMenu_Export"),
                          {{QStringLiteral("日结单明细表(&Y)"), QStringLiteral("btnExport1")},
                           {QStringLiteral("商品明细表(&Z)"), QStringLiteral("btnExport2")}},
                          [this](int i) {
                              const TFGrid* g = i == 0 ? upper_ : lower_;
                              if (g->rowCount() == 0)
                                  return;
                              // Fetches every row first so that the export is not cut short by
                              // lazy loading.
                              fetchAll(g);
                              exportGridToXlsx(*g, this);
                          }));
    auto* exit = makeButton(QStringLiteral("退出"), QStringLiteral("btn_Exit"), this);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* b : {prin, look, exp, exit})
        bar->addWidget(b);
    bar->addStretch();
    root->addLayout(bar);

    auto* split = new QSplitter(Qt::Vertical, this);
    upper_ = new TFGrid(split);
    upper_->setObjectName(QStringLiteral("cxGrid1"));
    upper_->setColumns({text("gl_djh", "日结单号", 130), text("rj_xsrq", "日结日期"), text("g_sn", "商品编号"),
                        text("g_name", "商品名称", 180), quantity("rj_sl", "数量"), amount("rj_je", "金额"),
                        text("a_name", "操作员")});
    upper_->setFooter({FooterCell::captionCount(QStringLiteral("gl_djh"), QStringLiteral("记录数：")),
                       quantitySum("rj_sl"), amountSum("rj_je")});
    upper_->setModel(&query("Q_Posrjmx1"));
    // Each change of the current row reloads the lower grid for that goods and day.
    connect(upper_, &TFGrid::currentRowChanged, this, [this] { setDjDetail(); });

    auto* lowerPage = new QWidget(split);
    auto* lowerLay = new QVBoxLayout(lowerPage);
    lowerLay->setContentsMargins(0, 0, 0, 0);
    lMsg_ = new QLabel(lowerPage);
    lMsg_->setObjectName(QStringLiteral("lMsg"));
    lowerLay->addWidget(lMsg_);
    lower_ = new TFGrid(lowerPage);
    lower_->setObjectName(QStringLiteral("cxGrid2"));
    lower_->setColumns({text("gl_djh", "单据编号", 130), text("pos_xsrq", "开单日期", 140), text("g_sn", "商品编号"),
                        text("g_name", "商品名称", 180), amount("pos_dj", "单价"), rate("pos_dzl", "打折率"),
                        quantity("pos_sl", "数量"), amount("pos_zje", "总金额"), text("a_name", "操作员"),
                        text("u_name", "经办人")});
    lower_->setFooter({FooterCell::captionCount(QStringLiteral("gl_djh"), QStringLiteral("单据数：")),
                       quantitySum("pos_sl").coloured(Qt::red), amountSum("pos_zje").coloured(Qt::red)});
    lower_->setModel(&query("Q_Posrjmx2"));
    // A double-click on a source row does the same as "查看单据", which previews that document.
    connect(lower_, &TFGrid::rowDoubleClicked, this, [this] { btn_ChakanClick(); });
    lowerLay->addWidget(lower_, 1);
    root->addWidget(split, 1);
    resize(1000, 640);
}

// Builds a menu whose actions each call run with their own position in items. Item 0 therefore
// maps to run(0).
QMenu* TF_Posxs_Rjmx::dropMenu(const QString& name, const QList<QPair<QString, QString>>& items,
                               const std::function<void(int)>& run)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    for (int i = 0; i < items.size(); ++i) {
        QAction* a = menu->addAction(items.at(i).first);
        a->setObjectName(items.at(i).second);
        connect(a, &QAction::triggered, this, [run, i] { run(i); });
    }
    return menu;
}

void TF_Posxs_Rjmx::formShow()
{
    // The number is kept in number_ because HandoffMode2 is cleared once show returns. setDjDetail
    // and linesReport still need it.
    number_ = HandoffMode2;
    lMsg_->clear();
    const SqlStatement st = dailyClosingLinesStatement(number_);
    guarded([&] { query("Q_Posrjmx1").openQuery(st.sql, st.params); });
    // Fills the lower grid for whichever upper row is current. If there is none, it closes the
    // lower query.
    setDjDetail();
}

void TF_Posxs_Rjmx::setDjDetail()
{
    // With no current row, the lower query is closed and the label cleared, so rows from a
    // previous closing do not linger.
    if (upper_->rowCount() == 0 || upper_->currentRow() < 0) {
        query("Q_Posrjmx2").close();
        lMsg_->clear();
        return;
    }
    const QString goods = upper_->currentValue(QStringLiteral("g_sn")).toString();
    const QString day = upper_->currentValue(QStringLiteral("rj_xsrq")).toString();
    // The label reads goods name, a space, then the day. sourceReport puts this same text into its
    // title.
    lMsg_->setText(upper_->currentValue(QStringLiteral("g_name")).toString() + QLatin1Char(' ') + day);
    // The source rows are picked by the closing number together with the focused row's goods and
    // day.
    const SqlStatement st = dailyClosingSourceStatement(number_, goods, day);
    guarded([&] { query("Q_Posrjmx2").openQuery(st.sql, st.params); });
}

void TF_Posxs_Rjmx::btn_ChakanClick()
{
    printPosRow(lower_, this);
}

TFReport TF_Posxs_Rjmx::linesReport() const
{
    // Fetches all rows first, so both the report table and the "记录数：" count cover the whole grid
    // and not just the loaded part.
    fetchAll(upper_);
    TFReport rep(F_DataModule->path(QStringLiteral("report")), QStringLiteral("posrjmx1"), TFReport::tabular());
    rep.setVariable(QStringLiteral("title"), QStringLiteral("日结单“") + number_ + QStringLiteral("”明细表"));
    rep.setVariable(QStringLiteral("dateLabel"), QStringLiteral("打印日期："));
    rep.setVariable(QStringLiteral("date"), Clock::nowText());
    rep.setVariable(QStringLiteral("summary"), QStringLiteral("记录数：") + QString::number(upper_->rowCount()));
    rep.setTable(upper_->shownTable());
    return rep;
}

TFReport TF_Posxs_Rjmx::sourceReport() const
{
    fetchAll(lower_);
    TFReport rep(F_DataModule->path(QStringLiteral("report")), QStringLiteral("posrjmx2"), TFReport::tabular());
    // The title reuses the label text, so it names the goods and day of the current upper row.
    rep.setVariable(QStringLiteral("title"), QStringLiteral("商品“") + lMsg_->text() + QStringLiteral("”销售单据明细表"));
    rep.setVariable(QStringLiteral("dateLabel"), QStringLiteral("打印日期："));
    rep.setVariable(QStringLiteral("date"), Clock::nowText());
    rep.setVariable(QStringLiteral("summary"), QStringLiteral("记录数：") + QString::number(lower_->rowCount()));
    rep.setTable(lower_->shownTable());
    return rep;
}

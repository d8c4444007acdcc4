/*
 * Builds the loss/overflow report window on top of the shared stock entry window, together with
 * its confirmation dialog, its advanced query dialog and the picker variant shared by the add,
 * select and modify dialogs. On the entry tab, the kind combo comDjlx_ decides the header table,
 * number prefix, line SQL and captions through kind(), which is read each time one of those hooks
 * runs. The query tab has its own kind combo, comType_, which queryKind() reads when a search,
 * caption refresh or print runs. A save goes through a line check, the confirmation dialog
 * (answered through HandoffMode), a yes/no question and then postLossOverflow, after which the
 * window starts a fresh report. Dialogs that need the kind find this window through the registry
 * and fall back to loss when the lookup returns null.
 */
#include "ui/stock/bsby.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/codes.h"
#include "logic/core/datamodule.h"
#include "logic/core/lookups.h"
#include "logic/core/textservice.h"
#include "logic/stock/loss_overflow.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/querypanel.h"
#include "ui/blocks/typingfilter.h"
#include "ui/stock/stock_windows.h"
#include "ui/stock/stockentry.h"
#include "ui/masterdata/user2.h"
#include "ui/trade/docprints.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace querycols;

// Shared query name for the entry's lines. It is the first name in closedQueries, and btnOKClick
// closes it after a successful save.
const QString LossLinesQuery = QStringLiteral("Q_Bsby");

// Maps a combo index to a kind. Index 1 is overflow; every other index, including 0 and the -1 of
// an empty combo, is loss. Both kind combos list 商品报损 before 商品报溢 to match this.
DocKind kindOfIndex(int index)
{
    return index == 1 ? DocKind::Overflow : DocKind::Loss;
}

// Looks the entry window up by class name in the registry. Callers treat a null result as "no
// window" and fall back to the loss kind.
TF_Bsby* bsbyWindow()
{
    return WindowRegistry::instance().get<TF_Bsby>(QStringLiteral("TF_Bsby"));
}

// Read at call time, so a picker caption or copy made after the kind changed follows the new kind.
DocKind entryKind()
{
    TF_Bsby* w = bsbyWindow();
    return w ? w->kind() : DocKind::Loss;
}

// Wraps the kind word in text: w("商品", DocKind::Overflow, "单据表") gives "商品报溢单据表". An empty before
// or after simply drops that part.
QString w(const char* before, DocKind kind, const char* after = "")
{
    return QString::fromUtf8(before) + TF_Bsby::kindWord(kind) + QString::fromUtf8(after);
}

// The query views' list prints, one per kind: loss first, then overflow.
QList<QueryListPrint> kindPrints(const char* objectName, const char* title, const QList<GridColumn>& columns,
                                 bool quantityTotal)
{
    QList<QueryListPrint> out;
    for (DocKind k : {DocKind::Loss, DocKind::Overflow}) {
        // The kind word is appended to the object name, so "btnPrinDjb" yields "btnPrinDjb报损" and
        // "btnPrinDjb报溢". btnRPrinClick picks index 0 or 1 in this same order.
        QueryListPrint p = QueryListPrint::list(QString(), QString::fromLatin1(objectName) + TF_Bsby::kindWord(k),
                                                w("商品", k, title), columns);
        // Only callers passing true get a row total of the quantity column sl; the documents print
        // passes false.
        if (quantityTotal)
            p.rowSums = {QStringLiteral("sl")};
        p.countLine = true;
        out << p;
    }
    return out;
}

} // namespace

const StockPickerVariant& lossOverflowPickerVariant()
{
    // Built once, on the first call, by an immediately run lambda, and then shared by the add,
    // select and modify dialogs. The caption lambdas inside it run later, so they track the entry
    // kind at display time rather than the kind at construction.
    static const StockPickerVariant v = [] {
        StockPickerVariant s = StockPickerVariant::of(QStringLiteral("TF_Bsby"));
        s.pickerCaption = [] { return w("增加商品(商品", entryKind(), ")"); };
        s.quantityCaption = [] { return w("商品信息(商品", entryKind(), ")"); };
        // The variant accepts negative quantities; quantityMessage carries the text for a zero
        // quantity.
        s.negativeAllowed = true;
        s.quantityMessage = QStringLiteral("数量不能为0，重新输入！");
        s.note = true;
        s.stockHandoff = &HandoffPayKind;
        // The one placeholder binds the warehouse key. Goods need g_jy=0 and a stock row in that
        // warehouse, and the g_sn '00000000' row is left out.
        s.listStatement = QStringLiteral(
            "select a.g_sn,a.g_jm,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_kc,b.kc_sl "
            "from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and b.ck_sn=? and a.g_jy=0 "
            "and a.g_sn<>'00000000' order by a.g_sn");
        // Same list narrowed to one goods class. The first placeholder binds the class key and the
        // second the warehouse, so the order of bound values matters.
        s.classStatement = QStringLiteral(
            "select a.g_sn,a.g_jm,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_kc,b.kc_sl "
            "from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and a.gc_sn=? and b.ck_sn=? and a.g_jy=0 "
            "and a.g_sn<>'00000000' order by a.g_sn");
        s.listColumns = {text("g_sn", "商品编号"),       text("g_jm", "名称简码"), text("g_name", "商品名称", 180),
                         text("dw_name", "单位"),        text("gg_name", "主演主唱"), text("color_name", "导演"),
                         quantity("g_kc", "库存"), quantity("kc_sl", "库存")};
        // A value copy made after listColumns is filled; a later change to listColumns alone would
        // not reach classColumns.
        s.classColumns = s.listColumns;
        s.countCaption = QStringLiteral("商品数：");
        s.pickCountCaption = QStringLiteral("商品数：");
        s.pickMenu = false;
        // Copies the picked lines into the report under the given number and operator, using the
        // entry's kind as looked up when the copy runs.
        s.copy = [](Database& db, const QString& number, const QString& op) {
            return copyStockPicksToLossOverflow(db, entryKind(), number, op);
        };
        return s;
    }();
    return v;
}

// ---------------------------------------------------------------------------

namespace {

// Fixed description handed to the shared entry window: the class names of the line and query
// dialogs, the lines query, the quantity field sl and the button captions.
StockEntrySpec lossOverflowEntrySpec()
{
    StockEntrySpec s;
    s.className = QStringLiteral("TF_Bsby");
    s.caption = QStringLiteral("商品报损/报溢");
    s.entryCaption = QStringLiteral("报损/报溢");
    s.queryCaption = QStringLiteral("报损/报溢查询");
    s.linesQuery = LossLinesQuery;
    s.quantityField = QStringLiteral("sl");
    s.lineClass = QStringLiteral("TF_Bsby_Modi");
    s.queryClass = QStringLiteral("TF_Bsby_Cx");
    s.handlerTag = QStringLiteral("bsby");
    s.modifyCaption = QStringLiteral("修改商品(F3)");
    s.deleteCaption = QStringLiteral("删除商品(F4)");
    s.printCaption = QStringLiteral("打印商品(F8)");
    // Only a report that was saved lets the window close; its lines stay otherwise.
    s.closeOnlySaved = true;
    // The lines query plus every query name used by the query tab's grids in buildQuery (Q_Bsby1,
    // Q_BsbyList, Q_BsbyHzb, Q_BsbyList2, Q_BsbyList3), one for one.
    s.closedQueries = {QStringLiteral("Q_Bsby"), QStringLiteral("Q_Bsby1"), QStringLiteral("Q_BsbyList"),
                       QStringLiteral("Q_BsbyHzb"), QStringLiteral("Q_BsbyList2"), QStringLiteral("Q_BsbyList3")};
    return s;
}

} // namespace

// The spec is built before the base is constructed; buildTabs runs in the body, once the base is
// complete.
TF_Bsby::TF_Bsby(QWidget* parent)
    : TF_StockEntryWindow(lossOverflowEntrySpec(), parent)
{
    buildTabs();
}

QString TF_Bsby::kindWord(DocKind kind)
{
    // Any kind other than overflow reads as 报损.
    return kind == DocKind::Overflow ? QStringLiteral("报溢") : QStringLiteral("报损");
}

DocKind TF_Bsby::kind() const
{
    // Read from the combo on every call, so each kind-dependent hook follows a change at once.
    return kindOfIndex(comDjlx_->currentIndex());
}

DocKind TF_Bsby::queryKind() const
{
    return kindOfIndex(comType_->currentIndex());
}

QWidget* TF_Bsby::buildEntry()
{
    QWidget* page = makeEntryPage(
        QStringLiteral("商品报损"),
        [this](QGridLayout* form, QWidget* page) {
            // Header row of the form: kind at column 0, the date label and dateCg_ at columns 2
            // and 3, the warehouse at column 4 and the number at column 6.
            comDjlx_ = addFormCombo(form, page, 0, QStringLiteral("单据类型："), QStringLiteral("comDjlx"));
            comDjlx_->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
            dateLabel_ = new QLabel(QStringLiteral("报损日期："), page);
            dateLabel_->setObjectName(QStringLiteral("lblDate"));
            form->addWidget(dateLabel_, 0, 2);
            form->addWidget(dateCg_, 0, 3);
            comCk_ = addFormCombo(form, page, 4, QStringLiteral("仓库名称："), QStringLiteral("comCk"));
            addFormField(form, page, 6, QStringLiteral("单号："), gldjh_);
            // The kind is fixed while the report has lines.
            lockedWithLines_ = comDjlx_;
        },
        {text("g_name", "商品名称", 220), text("dw_name", "单位"), text("gg_name", "主演主唱", 140),
         text("color_name", "导演", 120), quantity("sl", "数量"), text("dnote", "备注", 160)});
    // Changes made while settingUp_ is raised skip the handler, so a programmatic reset of the
    // kind does not retitle or renumber the report.
    connect(comDjlx_, &QComboBox::currentIndexChanged, this, [this] {
        if (!settingUp_)
            comDjlxPropertiesChange();
    });
    return page;
}

QWidget* TF_Bsby::buildQuery()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    // The query tab's kind combo is separate from comDjlx_, so the kind being browsed can differ
    // from the kind being entered.
    auto* typeLine = new QHBoxLayout;
    typeLine->addWidget(new QLabel(QStringLiteral("单据类型："), page));
    comType_ = new QComboBox(page);
    comType_->setObjectName(QStringLiteral("comType"));
    comType_->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
    typeLine->addWidget(comType_);
    typeLine->addStretch();
    v->addLayout(typeLine);

    panel_ = new QueryPanel(page);
    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("查询日期：");
    s.searchName = QStringLiteral("btnSearch1");
    // Each statement builds its filter when the search runs, so it picks up the current comType_
    // kind and the panel's current filters.
    const auto filter = [this](const QueryCriteria& c) { return queryFilter(c); };

    QueryViewSpec docs = QueryViewSpec::named(QStringLiteral("单据表"), QStringLiteral("rDjb"), QStringLiteral("RzPanel_Djb"));
    docs.main.objectName = QStringLiteral("cxGrid2");
    docs.main.queryName = QStringLiteral("Q_Bsby1");
    docs.main.footer = {FooterCell::caption(QStringLiteral("gl_djh"), QStringLiteral("单据合计：")),
                        FooterCell::count(QStringLiteral("rq"))};
    docs.main.statement = [filter](const QueryCriteria& c) { return lossOverflowDocumentsQuery(filter(c)); };
    docs.main.menu = {{QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin1"), [this] { btnRPrinClick(); }}};
    docs.main.doubleClick = [this] { btn_ChaKanClick(); };
    QueryGridSpec lines;
    lines.objectName = QStringLiteral("cxGrid3");
    lines.queryName = QStringLiteral("Q_BsbyList");
    lines.columns = {text("g_sn", "商品编号"), text("g_name", "商品名称", 200), text("gc_name", "类别"),
                     quantity("sl", "数量"), money("dj", "单价"), money("zje", "总金额"), text("dw_name", "单位"),
                     text("gg_name", "主演主唱", 140), text("color_name", "导演", 120), text("dnote", "备注", 140)};
    // This sum is querycols::sum, because the local QueryViewSpec named sum is only declared
    // further down.
    lines.footer = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("商品合计")),
                    FooterCell::count(QStringLiteral("g_name")), quantitySum("sl"), sum("zje")};
    // A document's lines are found by its number gl_djh and the query kind alone; the panel
    // criteria are not used here.
    lines.detail = [this](const QueryCriteria&, const TFGrid& m, int row) {
        return lossOverflowDocumentLinesQuery(queryKind(), m.value(row, QStringLiteral("gl_djh")).toString());
    };
    lines.labelName = QStringLiteral("gname");
    lines.label = [](const TFGrid& m, int row) { return m.value(row, QStringLiteral("gl_djh")).toString(); };
    docs.detail = lines;
    docs.prints = kindPrints("btnPrinDjb", "单据表",
                             {text("rq", "日期"), text("ck_name", "仓库名称"), text("gl_djh", "单据号"),
                              text("u_name", "经办人"), text("a_name", "操作员"), text("note", "备注")},
                             false);

    QueryViewSpec sum = QueryViewSpec::named(QStringLiteral("汇总表"), QStringLiteral("rHzb"), QStringLiteral("RzPanel_Hzb"));
    sum.main.objectName = QStringLiteral("cxGrid4");
    sum.main.queryName = QStringLiteral("Q_BsbyHzb");
    sum.main.footer = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("合计：")),
                       FooterCell::count(QStringLiteral("g_name")), quantitySum("sl")};
    sum.main.statement = [filter](const QueryCriteria& c) { return lossOverflowSummaryQuery(filter(c)); };
    sum.main.menu = {{QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin2"), [this] { btnRPrinClick(); }}};
    QueryGridSpec moves;
    moves.objectName = QStringLiteral("cxGrid5");
    moves.queryName = QStringLiteral("Q_BsbyList2");
    moves.columns = {text("rq", "日期"),       text("gl_djh", "单据号", 130), quantity("sl", "数量"),
                     money("dj", "单价"),      money("zje", "总金额"),        text("dnote", "备注", 140),
                     text("a_name", "操作员"), text("ck_name", "仓库名称"),    text("u_name", "经办人")};
    // Qualified, because the local variable sum declared above now hides the querycols function.
    moves.footer = {FooterCell::caption(QStringLiteral("rq"), QStringLiteral("单据合计：")),
                    FooterCell::count(QStringLiteral("gl_djh")), quantitySum("sl"), querycols::sum("zje")};
    // Movements of one goods item: the same filter as the summary, plus the selected summary row's
    // g_sn.
    moves.detail = [filter](const QueryCriteria& c, const TFGrid& m, int row) {
        return lossOverflowSummaryLinesQuery(filter(c), m.value(row, QStringLiteral("g_sn")).toString());
    };
    moves.labelName = QStringLiteral("gname2");
    // This lines grid is labelled by goods name, while the documents' lines grid is labelled by
    // document number.
    moves.label = [](const TFGrid& m, int row) { return m.value(row, QStringLiteral("g_name")).toString(); };
    moves.doubleClick = [this] { btn_ChaKanClick(); };
    sum.detail = moves;
    // Summary and detail prints total the quantity sl; the documents print does not.
    sum.prints = kindPrints("btnPrinHzb", "汇总表",
                            {text("g_sn", "商品编号"), text("g_name", "商品名称"), quantity("sl", "数量"),
                             text("dw_name", "单位"), text("gg_name", "主演主唱"), text("color_name", "导演")},
                            true);

    QueryViewSpec det = QueryViewSpec::named(QStringLiteral("明细表"), QStringLiteral("rMxb"), QStringLiteral("RzPanel_Mxb"));
    det.main.objectName = QStringLiteral("cxGrid6");
    det.main.queryName = QStringLiteral("Q_BsbyList3");
    det.main.footer = {FooterCell::caption(QStringLiteral("rq"), QStringLiteral("合计：")),
                       FooterCell::count(QStringLiteral("gl_djh")), quantitySum("sl")};
    det.main.statement = [filter](const QueryCriteria& c) { return lossOverflowDetailQuery(filter(c)); };
    det.main.menu = {{QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin3"), [this] { btnRPrinClick(); }}};
    det.main.doubleClick = [this] { btn_ChaKanClick(); };
    det.prints = kindPrints("btnPrinMxb", "明细表",
                            {text("rq", "开单日期"), text("gl_djh", "单据号"), text("g_name", "商品名称"),
                             quantity("sl", "数量"), text("ck_name", "仓库"), text("dnote", "备注"),
                             text("u_name", "经办人")},
                            true);

    // The views are passed in the order documents, summary, detail.
    s.views = {docs, sum, det};
    s.buttons = {QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan"), [this] { btn_ChaKanClick(); }),
                 QueryButton::custom(QStringLiteral("高级查询"), QStringLiteral("btn_Dele"), [this] { btn_DeleClick(); }),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    panel_->build(s);
    v->addWidget(panel_, 1);
    // Captions are set once after the build for the initial comType_ index, and again on each kind
    // change.
    setQueryCaptions();
    // Same guard as the entry kind combo: the reset in cxPageChange raises settingUp_, so it does
    // not trigger a search.
    connect(comType_, &QComboBox::currentIndexChanged, this, [this] {
        if (!settingUp_)
            comTypePropertiesChange();
    });
    return page;
}

// The main grids' captions follow the kind of the query.
void TF_Bsby::setQueryCaptions()
{
    // Kind-dependent captions: with the loss kind, c("gl_djh", "", "单号", 130) titles the column
    // "报损单号" at width 130. Columns built with text() keep fixed captions.
    const DocKind k = queryKind();
    const auto c = [k](const char* field, const char* before, const char* after = "", int width = 0) {
        return GridColumn::text(QString::fromLatin1(field), w(before, k, after), width);
    };
    // All three main grids get new columns together, so their wording matches the kind the next
    // search uses.
    panel_->mainGrid(Documents)->setColumns({c("gl_djh", "", "单号", 130), c("rq", "", "日期"),
                                              text("u_name", "经办人"), text("a_name", "操作员"),
                                              text("ck_name", "仓库名称"), text("note", "备注", 160)});
    panel_->mainGrid(Summary)->setColumns({text("g_sn", "商品编号"), text("g_name", "商品名称", 200),
                                            GridColumn::number(QStringLiteral("sl"), w("", k, "数量")),
                                            text("dw_name", "单位"), text("gg_name", "主演主唱", 140),
                                            text("color_name", "导演", 120), text("g_bz", "备注", 160)});
    panel_->mainGrid(Details)->setColumns({c("rq", "", "日期"), c("gl_djh", "", "单号", 130),
                                            text("a_name", "操作员"), text("g_sn", "商品编号"),
                                            text("g_name", "商品名称", 200),
                                            GridColumn::number(QStringLiteral("sl"), w("", k, "数量")),
                                            text("dnote", "备注", 140), text("ck_name", "仓库名称"),
                                            text("u_name", "经办人")});
}

LossOverflowFilter TF_Bsby::queryFilter(const QueryCriteria& c) const
{
    LossOverflowFilter f;
    f.kind = queryKind();
    f.period = c.period;
    // Warehouse and handler values are passed on as the panel holds them, that is, after
    // setQueryFilter ran them through filterKey.
    f.warehouseSn = c.filter(QStringLiteral("ck_sn"));
    f.handlerSn = c.filter(QStringLiteral("u_sn"));
    // Only the exact string "1" selects stocktake-only reports; "0", empty or any other value
    // lists all reports.
    f.stocktakeOnly = c.filter(QStringLiteral("pd")) == QLatin1String("1");
    return f;
}

// ---------------------------------------------------------------------------
// Set-up and lines

void TF_Bsby::FormActivate()
{
    activate([this] {
        setLineButtons(false);
        // The kind goes back to loss before numbering, because numberPrefix, headerTable and
        // linesSql all read kind() when called.
        comDjlx_->setCurrentIndex(0);
        title_->setText(QStringLiteral("商品报损"));
        dateLabel_->setText(QStringLiteral("报损日期："));
        dateCg_->setDate(Clock::today());
        // guarded reports success as a bool (see btnOKClick). Its result is ignored here, so the
        // note is still cleared if numbering or filling the combos fails.
        guarded([this] {
            Database& db = F_DataModule->db();
            startNumber();
            fillEntryCombos(db);
        });
        tnote_->clear();
    });
    // Lines stored under the number by an interrupted run are offered again.
    setLineButtons(lineCount() > 0);
}

// The header table, number prefix and line SQL all come from the current kind, so switching
// comDjlx_ switches all three.
QString TF_Bsby::headerTable() const
{
    return lossOverflowTables(kind()).header;
}

QString TF_Bsby::numberPrefix() const
{
    return lossOverflowTables(kind()).numberPrefix;
}

QString TF_Bsby::linesSql() const
{
    return lossOverflowLinesSql(kind());
}

void TF_Bsby::comDjlxPropertiesChange()
{
    // For example, switching to overflow sets the title to 商品报溢 and the date label to 报溢日期：.
    const DocKind k = kind();
    title_->setText(w("商品", k));
    dateLabel_->setText(w("", k, "日期："));
    // settingUp_ is raised only around the date reset, so handlers that check it ignore this
    // programmatic change. startNumber then numbers the report for the new kind.
    settingUp_ = true;
    dateCg_->setDate(Clock::today());
    settingUp_ = false;
    guarded([this] { startNumber(); });
}

QString TF_Bsby::warehouseName() const
{
    return comCk_->currentText();
}

void TF_Bsby::picksCopied()
{
    // After the picker copies lines in, the grid is reread from the database.
    guarded([this] { reloadLines(); });
}

QString TF_Bsby::currentLineNote() const
{
    // Empty when there are no lines, so the grid's current value is only read when a row exists.
    return lineCount() > 0 ? grid_->currentValue(QStringLiteral("dnote")).toString() : QString();
}

void TF_Bsby::updateLine(Database& db, qint64 id, Money quantity, const QString& note)
{
    // The note is trimmed, then sanitized while keeping operator characters, before the line of
    // the current kind is updated.
    updateLossOverflowLine(db, kind(), id, quantity, sanitizeTextKeepOperators(note.trimmed()));
}

void TF_Bsby::btnAddOldClick()
{
    // Without any warehouse in comCk_, the picker is not opened.
    if (comCk_->count() == 0) {
        showInfo(QStringLiteral("请添加仓库信息！"), this);
        return;
    }
    WindowRegistry::instance().show(QStringLiteral("TF_Bsby_Add"));
    // The lines are reread after show returns. Only when some exist does focus move to the handler
    // combo and the line buttons turn on.
    guarded([this] { reloadLines(); });
    if (lineCount() > 0) {
        comUser_->setFocus();
        setLineButtons(true);
    }
}

void TF_Bsby::deleteLine(Database& db, qint64 id)
{
    deleteLossOverflowLine(db, kind(), id);
}

void TF_Bsby::deleteLines(Database& db)
{
    // Removes every line stored under the current number_ for the current kind.
    deleteLossOverflowLines(db, kind(), number_);
}

void TF_Bsby::renumberLines(Database& db, const QString& from, const QString& to)
{
    // Moves the current kind's lines from one number to another.
    renumberLossOverflowLines(db, kind(), from, to);
}

// ---------------------------------------------------------------------------
// Save

bool TF_Bsby::btnOKClick()
{
    // Checks run in this order: lines present, handler and warehouse chosen, confirmation
    // accepted, then the yes/no question. Any failure returns false with nothing posted.
    if (lineCount() == 0) {
        showInfo(QStringLiteral("请选择商品！"), this);
        return false;
    }
    if (!handlerAndWarehouseChosen(QStringLiteral("请选择仓库！")))
        return false;
    // Cleared before the dialog, so a leftover "OK" cannot count as acceptance.
    // TF_Bsby_Confirm::btnOKClick sets it, and it is cleared again afterwards so it does not reach
    // the next user of the hand-off.
    HandoffMode.clear();
    WindowRegistry::instance().show(QStringLiteral("TF_Bsby_Confirm"));
    if (HandoffMode != QLatin1String("OK"))
        return false;
    HandoffMode.clear();
    if (!askYesNo(QStringLiteral("单据保存后不能修改！是否确认？"), this))
        return false;
    LossOverflowReport r;
    r.kind = kind();
    r.number = number_;
    // The warehouse and handler are stored by combo key, not by display text.
    r.warehouseSn = currentComboBoxKey(comCk_);
    r.date = dateCg_->date();
    r.handlerSn = currentComboBoxKey(comUser_);
    r.note = tnote_->text().trimmed();
    r.operatorName = CurrentOperatorName;
    // A failed post returns false and leaves the lines and number in place.
    if (!guarded([&] { postLossOverflow(F_DataModule->db(), r); }))
        return false;
    showNotice(QStringLiteral("信息已成功保存！"));
    // The lines query is closed, and FormActivate starts a fresh loss report with a new number.
    F_DataModule->query(LossLinesQuery).close();
    FormActivate();
    return true;
}

// ---------------------------------------------------------------------------
// Print

TFReport TF_Bsby::entryReport()
{
    // The print takes display texts from the combos and the date as yyyy-MM-dd, whereas the posted
    // report stores keys and a QDate.
    return lossOverflowPrint(F_DataModule->db(), {kind(), number_, dateCg_->date().toString(QStringLiteral("yyyy-MM-dd")),
                                                  CurrentOperatorName, comCk_->currentText(), comUser_->currentText(),
                                                  tnote_->text().trimmed()})
        .report();
}

// ---------------------------------------------------------------------------
// Query tab

void TF_Bsby::cxPageChange()
{
    // Resetting comType_ under settingUp_ keeps comTypePropertiesChange from running, so no search
    // starts here; the captions are refreshed explicitly instead.
    settingUp_ = true;
    comType_->setCurrentIndex(0);
    settingUp_ = false;
    setQueryCaptions();
    // Filters from an earlier advanced query are dropped, and pd is set back to "0" so
    // stocktake-only is off.
    panel_->clearFilters();
    panel_->setFilter(QStringLiteral("pd"), QStringLiteral("0"));
    // The base handler runs last, after the kind and the filters are reset.
    TF_StockEntryWindow::cxPageChange();
}

void TF_Bsby::comTypePropertiesChange()
{
    // Captions change before the search, so the grids show the new kind's wording when rows
    // arrive.
    setQueryCaptions();
    panel_->search();
}

void TF_Bsby::btnSearch1Click()
{
    panel_->search();
}

void TF_Bsby::setQueryFilter(const QString& warehouseKey, const QString& handlerKey, bool stocktakeOnly)
{
    panel_->setFilter(QStringLiteral("ck_sn"), filterKey(warehouseKey));
    panel_->setFilter(QStringLiteral("u_sn"), filterKey(handlerKey));
    // Written as "1" or "0", the exact form queryFilter tests for.
    panel_->setFilter(QStringLiteral("pd"), stocktakeOnly ? QStringLiteral("1") : QStringLiteral("0"));
}

void TF_Bsby::takeQueryFilter(QDialog* query)
{
    // The static_cast assumes the dialog is a TF_Bsby_Cx, the queryClass named in the entry spec.
    const auto* cx = static_cast<TF_Bsby_Cx*>(query);
    setQueryFilter(cx->warehouseKey(), cx->handlerKey(), cx->stocktakeOnly());
}

void TF_Bsby::previewSaved(const TFGrid& g)
{
    // Uses the current row's number. If no saved header of the query kind matches it, nothing is
    // previewed.
    const QString number = g.currentValue(QStringLiteral("gl_djh")).toString();
    guarded([&] {
        Database& db = F_DataModule->db();
        if (std::optional<LossOverflowPrint> h = savedLossOverflowHeader(db, queryKind(), number))
            lossOverflowPrint(db, *h).report().preview(this);
    });
}

void TF_Bsby::btnRPrinClick()
{
    // Print index 1 is overflow and 0 is loss, the order kindPrints builds.
    panel_->runPrint(queryKind() == DocKind::Overflow ? 1 : 0);
}

// ---------------------------------------------------------------------------

bool TF_Bsby::handleKey(QKeyEvent* event)
{
    // F2 adds lines on the entry tab and searches on the query tab. F3, F4 and F5 act only on the
    // entry tab but are consumed on both tabs. F8 is consumed with no action, and other keys go to
    // the base handler.
    const bool entry = tabs_->currentIndex() == EntryTab;
    switch (event->key()) {
    case Qt::Key_F2:
        entry ? btnAddOldClick() : btnSearch1Click();
        return true;
    case Qt::Key_F3:
        if (entry)
            btnModiClick();
        return true;
    case Qt::Key_F4:
        if (entry)
            btnDelClick();
        return true;
    case Qt::Key_F5:
        if (entry)
            btnOKClick();
        return true;
    case Qt::Key_F8:
        return true;
    default:
        return TF_StockEntryWindow::handleKey(event);
    }
}

// ---------------------------------------------------------------------------

TF_Bsby_Confirm::TF_Bsby_Confirm(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Bsby_Confirm"));
    auto* root = new QVBoxLayout(this);
    // Kind-dependent captions stay empty here and are filled by formShow.
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("lblHeading"));
    root->addWidget(heading_);
    auto* form = new QGridLayout;
    warehouseCaption_ = new QLabel(this);
    warehouse_ = new QLabel(this);
    warehouse_->setObjectName(QStringLiteral("lblCk"));
    form->addWidget(warehouseCaption_, 0, 0);
    form->addWidget(warehouse_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("总金额："), this), 0, 2);
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("lblZje"));
    form->addWidget(total_, 0, 3);
    root->addLayout(form);
    goodsCaption_ = new QLabel(this);
    root->addWidget(goodsCaption_);
    grid_ = new TFGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    root->addWidget(grid_, 1);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnOKClick(); });
    resize(720, 420);
}

QString TF_Bsby_Confirm::totalText() const
{
    // Returns the formatted text shown in the label, not the amount itself.
    return total_->text();
}

void TF_Bsby_Confirm::formShow()
{
    TF_Bsby* doc = bsbyWindow();
    // Without the entry window, nothing is set and the dialog shows with empty captions and an
    // empty grid.
    if (!doc)
        return;
    const DocKind k = doc->kind();
    setWindowTitle(w("", k, "确认"));
    heading_->setText(w("请确认您的", k, "信息："));
    warehouseCaption_->setText(w("", k, "仓库："));
    warehouse_->setText(doc->warehouseName());
    goodsCaption_->setText(w("", k, "商品信息："));
    grid_->setColumns({GridColumn::text(QStringLiteral("g_name"), w("", k, "商品名称"), 220),
                       GridColumn::amount(QStringLiteral("tmp_ckje"), QStringLiteral("成本价")),
                       GridColumn::number(QStringLiteral("tmp_cksl"), w("", k, "数量")),
                       GridColumn::number(QStringLiteral("tmp_currkc"), QStringLiteral("当前库存数量")),
                       GridColumn::number(QStringLiteral("tmp_kc"), w("", k, "后库存数量"))});
    // Overflow and loss use different shared query names but the same preview SQL.
    const QString queryName = k == DocKind::Overflow ? QStringLiteral("Q_CfspTmp1") : QStringLiteral("Q_CfspTmp");
    guarded([&] {
        // The preview rows for the entry's number are written first; their returned total is shown
        // in the amount format before the grid is bound to the query.
        const Money total = writeLossOverflowPreview(F_DataModule->db(), k, doc->documentNumber());
        total_->setText(formatNumber(total, fmt::Amount));
        SharedQuery& q = F_DataModule->query(queryName, lossOverflowPreviewSql());
        q.openQuery(lossOverflowPreviewSql(), {});
        grid_->setModel(&q);
    });
}

void TF_Bsby_Confirm::btnOKClick()
{
    // Sets the answer TF_Bsby::btnOKClick checks after the dialog closes. Closing any other way
    // leaves HandoffMode empty, because that method cleared it before showing the dialog.
    HandoffMode = QStringLiteral("OK");
    accept();
}

// ---------------------------------------------------------------------------

TF_Bsby_Cx::TF_Bsby_Cx(QWidget* parent)
    : StockQueryDialog(QStringLiteral("TF_Bsby_Cx"), parent)
{
    // The warehouse caption depends on the kind and is set in formShow.
    warehouseLabel_ = new QLabel(this);
    comCk_ = addCombo(0, warehouseLabel_, QStringLiteral("comCk"));
    comUser_ = addCombo(1, new QLabel(QStringLiteral("经 办 人："), this), QStringLiteral("comUser"));
    cbPd_ = new QCheckBox(this);
    cbPd_->setObjectName(QStringLiteral("cbPd"));
    form_->addWidget(cbPd_, 2, 1);
    addButtons();
}

void TF_Bsby_Cx::formShow()
{
    TF_Bsby* doc = bsbyWindow();
    // The kind comes from the query tab and falls back to loss without the window; overflow gives
    // the title 库存报溢查询.
    const DocKind k = doc ? doc->queryKind() : DocKind::Loss;
    setWindowTitle(w("库存", k, "查询"));
    warehouseLabel_->setText(w("", k, "仓库："));
    cbPd_->setText(w("只查询盘点", k, "商品"));
    // Both combos are refilled on every show.
    guarded([this] {
        Database& db = F_DataModule->db();
        fillAllWarehousesCombo(db, comCk_);
        fillAllStockHandlersCombo(db, comUser_);
    });
}

QString TF_Bsby_Cx::warehouseKey() const { return currentComboBoxKey(comCk_); }
QString TF_Bsby_Cx::handlerKey() const { return currentComboBoxKey(comUser_); }
bool TF_Bsby_Cx::stocktakeOnly() const { return cbPd_->isChecked(); }

// ---------------------------------------------------------------------------

void registerLossOverflowWindows()
{
    // The confirmation dialog is registered separately from the five classes passed to the
    // template.
    registerStockEntryWindows<TF_Bsby, TF_Bsby_Cx, TF_Bsby_Add, TF_Bsby_Sele, TF_Bsby_Modi>();
    WindowRegistry::instance().add(QStringLiteral("TF_Bsby_Confirm"), [] { return new TF_Bsby_Confirm; });
}

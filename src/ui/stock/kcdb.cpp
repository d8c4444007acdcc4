/*
 * Implements the stock transfer window TF_Kcdb on the shared stock-entry base. transferEntrySpec
 * and transferPickerVariant configure that base and its goods picker, buildEntry and buildQuery
 * supply the entry page and three query views, and the overrides route line storage, renumbering
 * and saving to the stock_transfer functions. Lines are picked from the out warehouse comCk_,
 * which stays locked while lines exist. btnOKClick checks lines, handler, warehouses and a
 * confirmation, posts a StockTransfer, then closes the lines query and reruns FormActivate.
 * TF_Kcdb_Cx returns its three keys through takeQueryFilter into the panel's filters, and
 * registerStockWindows registers this and the other stock windows by class name.
 */
#include "ui/stock/kcdb.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/codes.h"
#include "logic/core/datamodule.h"
#include "logic/core/lookups.h"
#include "logic/core/textservice.h"
#include "logic/stock/stock_transfer.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/querypanel.h"
#include "ui/blocks/typingfilter.h"
#include "ui/masterdata/user2.h"
#include "ui/stock/kcbj.h"
#include "ui/stock/kccb.h"
#include "ui/stock/kccx_mx.h"
#include "ui/stock/cfkb.h"
#include "ui/stock/kcdb_import.h"
#include "ui/stock/stockentry.h"
#include "ui/stock/stock_windows.h"
#include "ui/trade/docprints.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/xlsxexport.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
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

// The entry's lines query; it also appears in closedQueries and is closed after each successful
// save.
const QString TransferLinesQuery = QStringLiteral("Q_Dbsp");

// The filter of a search of the query tab.
TransferFilter transferFilter(const QueryCriteria& c)
{
    // Maps the panel's period and its filters "ck_out", "ck_in" and "u_sn", the same names
    // setQueryFilter writes, into one TransferFilter shared by all three views.
    return {c.period, c.filter(QStringLiteral("ck_out")), c.filter(QStringLiteral("ck_in")),
            c.filter(QStringLiteral("u_sn"))};
}

} // namespace

const StockPickerVariant& transferPickerVariant()
{
    // The variant is built once, on the first call, by the lambda and kept in a function-local
    // static; every later call returns that same object.
    static const StockPickerVariant v = [] {
        StockPickerVariant s = StockPickerVariant::of(QStringLiteral("TF_Kcdb"));
        s.pickerCaption = [] { return QStringLiteral("增加商品(库存调拨)"); };
        s.quantityCaption = [] { return QStringLiteral("商品信息(库存调拨)"); };
        // Zero and negative quantities are refused with quantityMessage.
        s.negativeAllowed = false;
        s.quantityMessage = QStringLiteral("数量必须大于0，重新输入！");
        s.note = false;
        s.stockHandoff = &HandoffPartnerKind;
        // listStatement has one placeholder, the warehouse ck_sn; classStatement has two, the
        // class first and then the warehouse. Both list only goods with g_jy=0 and a jxc_kcsp row
        // in that warehouse, so goods with no stock row there cannot be picked.
        s.listStatement = QStringLiteral(
            "select a.g_sn,a.g_jm,a.g_name,a.dw_name,a.gg_name,a.color_name,b.kc_sl,b.ck_sn "
            "from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and b.ck_sn=? and a.g_jy=0 order by b.id");
        s.classStatement = QStringLiteral(
            "select a.*,b.kc_sl from jxc_goods a,jxc_kcsp b,jxc_goodsclass c "
            "where a.g_sn=b.g_sn and a.gc_sn=c.gc_sn and c.gc_sn=? and b.ck_sn=? and a.g_jy=0 order by a.g_sn desc");
        // Both lists share these goods columns; each then appends its own stock column, captioned
        // "库存量" for the list and "库存数" for the class.
        const QList<GridColumn> goods = {text("g_sn", "商品编号"), text("g_jm", "名称简码"),
                                         text("g_name", "商品名称", 180), text("dw_name", "单位"),
                                         text("gg_name", "主演主唱"), text("color_name", "导演")};
        s.listColumns = goods;
        s.listColumns << quantity("kc_sl", "库存量");
        s.classColumns = goods;
        s.classColumns << quantity("kc_sl", "库存数");
        s.countCaption = QStringLiteral("商品数");
        s.pickCountCaption = QStringLiteral("商品数:");
        // Copies the picked goods into the transfer numbered number, passing the operator name
        // through.
        s.copy = [](Database& db, const QString& number, const QString& op) {
            return copyStockPicksToTransfer(db, number, op);
        };
        return s;
    }();
    return v;
}

// ---------------------------------------------------------------------------

namespace {

StockEntrySpec transferEntrySpec()
{
    StockEntrySpec s;
    s.className = QStringLiteral("TF_Kcdb");
    s.caption = QStringLiteral("库存调拨");
    s.entryCaption = QStringLiteral("库存调拨单");
    s.queryCaption = QStringLiteral("库存调拨查询");
    s.linesQuery = TransferLinesQuery;
    s.quantityField = QStringLiteral("db_sl");
    s.lineClass = QStringLiteral("TF_Kcdb_Modi");
    s.queryClass = QStringLiteral("TF_Kcdb_Cx");
    s.handlerTag = QStringLiteral("kcdb");
    // The window closes whether or not the save went through; unsaved lines stay.
    s.closeOnlySaved = false;
    // Every data-module query this window and its query tab use, including TransferLinesQuery.
    s.closedQueries = {QStringLiteral("Q_Dbsp"), QStringLiteral("Q_Dbdjb"), QStringLiteral("Q_Dbdjb1"),
                       QStringLiteral("Q_Dbhzb"), QStringLiteral("Q_Dbhzb1"), QStringLiteral("Q_Dbmxb")};
    return s;
}

} // namespace

TF_Kcdb::TF_Kcdb(QWidget* parent)
    : TF_StockEntryWindow(transferEntrySpec(), parent)
{
    buildTabs();
}

QWidget* TF_Kcdb::buildEntry()
{
    // imp and exp are assigned inside the button lambda, which captures them by reference; they
    // are connected only after makeEntryPage returns.
    QAction* imp = nullptr;
    QAction* exp = nullptr;
    QWidget* page = makeEntryPage(
        QStringLiteral("库存调拨单"),
        [this](QGridLayout* form, QWidget* page) {
            // Label and field pairs sit in form columns 0, 2, 4 and 6, each pair taking two
            // columns.
            comCk_ = addFormCombo(form, page, 0, QStringLiteral("调出仓库："), QStringLiteral("comCk"));
            comCk2_ = addFormCombo(form, page, 2, QStringLiteral("调入仓库："), QStringLiteral("comCk2"));
            addFormField(form, page, 4, QStringLiteral("调拨日期："), dateCg_);
            addFormField(form, page, 6, QStringLiteral("单号："), gldjh_);
            // The lines come from the out warehouse: it is fixed while there are lines.
            lockedWithLines_ = comCk_;
        },
        {text("g_name", "商品名称", 220), text("dw_name", "单位"), text("gg_name", "主演主唱", 140),
         text("color_name", "导演", 120), quantity("db_sl", "数量")},
        [&](QWidget* page) {
            auto* btnImpExp = makeButton(QStringLiteral("导入、导出"), QStringLiteral("btnImpExp"), page);
            btnImpExp->setToolTip(QStringLiteral("模板中标题为红色的列,要求必须输入！"));
            auto* impMenu = new QMenu(btnImpExp);
            imp = addNamedAction(impMenu, QStringLiteral("从Excel导入库存调拨单(&E)"), QStringLiteral("btnImport"));
            exp = addNamedAction(impMenu, QStringLiteral("导出库存调拨单到Excel(&X)"), QStringLiteral("btnExport"));
            btnImpExp->setMenu(impMenu);
            return QList<QPushButton*>{btnImpExp};
        });
    connect(imp, &QAction::triggered, this, &TF_Kcdb::btnImportClick);
    connect(exp, &QAction::triggered, this, &TF_Kcdb::btnExportClick);
    // Lets this window's event filter see the handler combo's events.
    comUser_->installEventFilter(this);
    return page;
}

QWidget* TF_Kcdb::buildQuery()
{
    panel_ = new QueryPanel(this);
    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("查询日期：");

    // Three views follow: documents with their lines, a goods summary with its movements, and a
    // flat detail list, using grids cxGrid2 to cxGrid6.
    QueryViewSpec docs = QueryViewSpec::named(QStringLiteral("单据表"), QStringLiteral("rDjb"), QStringLiteral("RzPanel_Djb"));
    docs.main.objectName = QStringLiteral("cxGrid2");
    docs.main.queryName = QStringLiteral("Q_Dbdjb");
    docs.main.columns = {text("gl_djh", "单据号", 130), text("dcck", "调出仓库"), text("drck", "调入仓库"),
                         text("db_dbrq", "调拨日期"), text("u_name", "经办人"), text("a_name", "操作员"),
                         text("db_note", "备注", 160)};
    docs.main.footer = {FooterCell::caption(QStringLiteral("gl_djh"), QStringLiteral("单据合计：")),
                        FooterCell::count(QStringLiteral("dcck"))};
    // Each view's main statement is built from the same transferFilter of the current criteria.
    docs.main.statement = [](const QueryCriteria& c) { return transferDocumentsQuery(transferFilter(c)); };
    docs.main.menu = {{QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin1"), [this] { btnRPrinClick(); }}};
    docs.main.doubleClick = [this] { btn_ChaKanClick(); };
    QueryGridSpec lines;
    lines.objectName = QStringLiteral("cxGrid3");
    lines.queryName = QStringLiteral("Q_Dbdjb1");
    lines.columns = {text("g_sn", "商品编号"), text("g_name", "商品名称", 200), quantity("db_sl", "数量"),
                     text("dw_name", "单位"), text("gg_name", "主演主唱", 140), text("color_name", "导演", 120)};
    lines.footer = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("商品合计：")),
                    FooterCell::count(QStringLiteral("g_name")), quantitySum("db_sl")};
    // The lines grid follows the current document row and reloads by its gl_djh, regardless of the
    // period or filters.
    lines.detail = [](const QueryCriteria&, const TFGrid& m, int row) {
        return transferDocumentLinesQuery(m.value(row, QStringLiteral("gl_djh")).toString());
    };
    lines.labelName = QStringLiteral("gname");
    lines.label = [](const TFGrid& m, int row) { return m.value(row, QStringLiteral("gl_djh")).toString(); };
    docs.detail = lines;
    QueryListPrint docsPrint = QueryListPrint::list(
        QString(), QStringLiteral("btnPrinDjb"), QStringLiteral("库存调拨货品单据表"),
        {text("gl_djh", "单据号"), text("db_dbrq", "调拨日期"), text("dcck", "调出仓库"), text("drck", "调入仓库"),
         text("u_name", "经办人"), text("a_name", "操作员"), text("db_note", "备注")});
    docsPrint.countLine = true;
    docs.prints = {docsPrint};

    QueryViewSpec sum = QueryViewSpec::named(QStringLiteral("汇总表"), QStringLiteral("rHzb"), QStringLiteral("RzPanel_Hzb"));
    sum.main.objectName = QStringLiteral("cxGrid4");
    sum.main.queryName = QStringLiteral("Q_Dbhzb");
    sum.main.columns = {text("g_sn", "商品编号"), text("g_name", "商品名称", 200), quantity("sl", "调拨数量"),
                        text("dw_name", "单位"), text("gg_name", "主演主唱", 140), text("color_name", "导演", 120),
                        text("g_bz", "备注", 160)};
    sum.main.footer = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("合计：")),
                       FooterCell::count(QStringLiteral("g_name")), quantitySum("sl")};
    sum.main.statement = [](const QueryCriteria& c) { return transferSummaryQuery(transferFilter(c)); };
    sum.main.menu = {{QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin2"), [this] { btnRPrinClick(); }}};
    sum.main.doubleClick = [this] { btn_ChaKanClick(); };
    QueryGridSpec moves;
    moves.objectName = QStringLiteral("cxGrid5");
    moves.queryName = QStringLiteral("Q_Dbhzb1");
    moves.columns = {text("gl_djh", "单据号", 130), text("dcck", "调出仓库"), text("drck", "调入仓库"),
                     text("db_dbrq", "调拨日期"), quantity("db_sl", "调拨数量"), text("u_name", "经办人"),
                     text("a_name", "操作员"), text("db_note", "备注", 160)};
    moves.footer = {FooterCell::caption(QStringLiteral("gl_djh"), QStringLiteral("单据合计：")),
                    FooterCell::count(QStringLiteral("dcck")), quantitySum("db_sl")};
    // Movements use both the criteria's filter and the summary row's g_sn, so they stay within the
    // period and warehouses the summary was searched with.
    moves.detail = [](const QueryCriteria& c, const TFGrid& m, int row) {
        return transferSummaryLinesQuery(transferFilter(c), m.value(row, QStringLiteral("g_sn")).toString());
    };
    moves.labelName = QStringLiteral("gname2");
    moves.label = [](const TFGrid& m, int row) { return m.value(row, QStringLiteral("g_name")).toString(); };
    moves.doubleClick = [this] { btn_ChaKanClick(); };
    sum.detail = moves;
    QueryListPrint sumPrint = QueryListPrint::list(
        QString(), QStringLiteral("btnPrinHzb"), QStringLiteral("库存调拨货品汇总表"),
        {text("g_sn", "货品编号"), text("g_name", "货品名称"), text("dw_name", "单位"), quantity("sl", "调拨数量"),
         text("gg_name", "主演主唱"), text("color_name", "导演"), text("g_bz", "备注")});
    // rowSums adds a total of the "sl" column to the print.
    sumPrint.rowSums = {QStringLiteral("sl")};
    sumPrint.countLine = true;
    sum.prints = {sumPrint};

    QueryViewSpec det = QueryViewSpec::named(QStringLiteral("明细表"), QStringLiteral("rMxb"), QStringLiteral("RzPanel_Mxb"));
    det.main.objectName = QStringLiteral("cxGrid6");
    det.main.queryName = QStringLiteral("Q_Dbmxb");
    det.main.columns = {text("db_dbrq", "调拨日期"), text("gl_djh", "调拨单号", 130), text("g_sn", "商品编号"),
                        text("g_name", "商品名称", 200), text("dcck", "调出仓库"), text("drck", "调入仓库"),
                        quantity("db_sl", "调拨数量"), text("u_name", "经办人"), text("a_name", "操作员"),
                        text("db_note", "备注", 160)};
    det.main.footer = {FooterCell::caption(QStringLiteral("db_dbrq"), QStringLiteral("合计：")),
                       FooterCell::count(QStringLiteral("gl_djh")), quantitySum("db_sl")};
    det.main.statement = [](const QueryCriteria& c) { return transferDetailQuery(transferFilter(c)); };
    det.main.menu = {{QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin3"), [this] { btnRPrinClick(); }}};
    QueryListPrint detPrint = QueryListPrint::list(
        QString(), QStringLiteral("btnPrinMxb"), QStringLiteral("库存调拨货品明细表"),
        {text("gl_djh", "调拨单号"), text("db_dbrq", "调拨日期"), text("g_name", "货品名称"),
         quantity("db_sl", "调拨数量"), text("dcck", "调出仓库"), text("drck", "调入仓库"), text("u_name", "经办人"),
         text("db_note", "备注")});
    detPrint.rowSums = {QStringLiteral("db_sl")};
    detPrint.countLine = true;
    det.prints = {detPrint};

    s.views = {docs, sum, det};
    // Only the export button is built from a panel preset; the other three call this window's
    // methods.
    s.buttons = {QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan"), [this] { btn_ChaKanClick(); }),
                 QueryButton::custom(QStringLiteral("高级查询"), QStringLiteral("btn_Dele"), [this] { btn_DeleClick(); }),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export")),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    panel_->build(s);
    // A view chosen by its radio button searches without the advanced query's filter.
    for (const char* name : {"rDjb", "rHzb", "rMxb"})
        if (auto* r = panel_->findChild<QAbstractButton*>(QString::fromLatin1(name)))
            connect(r, &QAbstractButton::pressed, this, [this] { panel_->clearFilters(); });
    return panel_;
}

// ---------------------------------------------------------------------------
// Set-up and lines

void TF_Kcdb::FormActivate()
{
    activate([this] {
        setLineButtons(false);
        panel_->clearFilters();
        // The date and number reset on every activation, including the one after a save.
        dateCg_->setDate(Clock::today());
        guarded([this] {
            Database& db = F_DataModule->db();
            startNumber();
            fillEntryCombos(db);
            fillCxComboBoxKeyed(db, comCk2_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                                QStringLiteral("ck_sn"), QStringLiteral("id"), QString());
            // With warehouses A and B the in combo starts at B; with a single warehouse it is left
            // at -1, so its text is empty and btnOKClick asks for an in warehouse.
            comCk2_->setCurrentIndex(comCk2_->count() > 1 ? 1 : -1);
        });
    });
}

QString TF_Kcdb::headerTable() const
{
    return QStringLiteral("jxc_kcdbd");
}

QString TF_Kcdb::numberPrefix() const
{
    // The "DB" prefix is the same code the stock detail window filters and previews by.
    return QStringLiteral("DB");
}

QString TF_Kcdb::linesSql() const
{
    return transferLinesSql();
}

void TF_Kcdb::picksCopied()
{
    // The reload runs guarded; focus moves to the handler and the line buttons are enabled
    // whatever the reload's outcome.
    guarded([this] { reloadLines(); });
    comUser_->setFocus();
    setLineButtons(true);
}

void TF_Kcdb::updateLine(Database& db, qint64 id, Money quantity, const QString&)
{
    // The fourth argument is ignored: the picker variant turns the note off.
    setTransferLineQuantity(db, id, quantity);
}

void TF_Kcdb::btnAddOldClick()
{
    // With no warehouse there is nothing to pick from, so the picker is not opened.
    if (comCk_->count() == 0) {
        showInfo(QStringLiteral("请添加仓库信息！"), this);
        return;
    }
    WindowRegistry::instance().show(QStringLiteral("TF_Kcdb_Add"));
    // After the picker, an empty document turns the line buttons off again.
    setButtons();
}

void TF_Kcdb::setButtons()
{
    // Only disables; enabling happens in picksCopied.
    if (lineCount() > 0)
        return;
    setLineButtons(false);
}

bool TF_Kcdb::gridLinesOn()
{
    // The visibility of the modify button decides whether grid lines are on.
    return btnModi_->isVisible();
}

void TF_Kcdb::deleteLine(Database& db, qint64 id)
{
    deleteTransferLine(db, id);
}

void TF_Kcdb::deleteLines(Database& db)
{
    // Deletes every line stored under the current number_.
    deleteTransferLines(db, number_);
}

void TF_Kcdb::renumberLines(Database& db, const QString& from, const QString& to)
{
    renumberTransferLines(db, from, to);
}

// ---------------------------------------------------------------------------
// Save

bool TF_Kcdb::btnOKClick()
{
    // Saving is refused only when both the grid and the stored lines of number_ are empty; either
    // one having lines lets the checks go on.
    if (lineCount() == 0 && transferLineCount(F_DataModule->db(), number_) == 0) {
        showInfo(QStringLiteral("没有调拨商品，不能保存！"), this);
        return false;
    }
    if (!handlerAndWarehouseChosen(QStringLiteral("请选择调出仓库！")))
        return false;
    if (comCk2_->currentText().isEmpty()) {
        showInfo(QStringLiteral("请选择调入仓库！"), this);
        return false;
    }
    // The warehouses are compared by their displayed names, not their keys.
    if (!warehousesDiffer())
        return false;
    if (!askYesNo(QStringLiteral("单据保存后不能再修改，是否确认保存！"), this))
        return false;
    StockTransfer t;
    t.number = number_;
    t.outWarehouseSn = currentComboBoxKey(comCk_);
    t.inWarehouseSn = currentComboBoxKey(comCk2_);
    t.date = dateCg_->date();
    t.handlerSn = currentComboBoxKey(comUser_);
    // The note is trimmed, sanitized with operators kept, then cut to its first 64 characters.
    t.note = sanitizeTextKeepOperators(tnote_->text().trimmed()).left(64);
    t.operatorName = CurrentOperatorName;
    // If posting fails the form keeps its lines and number, and false is returned.
    if (!guarded([&] { postStockTransfer(F_DataModule->db(), t); }))
        return false;
    // Closing the lines query empties the grid before FormActivate starts a new number.
    F_DataModule->query(TransferLinesQuery).close();
    FormActivate();
    return true;
}

bool TF_Kcdb::warehousesDiffer()
{
    if (comCk_->currentText() == comCk2_->currentText()) {
        showInfo(QStringLiteral("调出仓库与调入仓库不能相同！"), this);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Print and export

TFReport TF_Kcdb::transferReport(const QString& number, const QString& date, const QString& handler,
                                 const QString& outName, const QString& inName)
{
    // Handler and warehouse names are trimmed before they reach the print.
    return transferPrint(F_DataModule->db(), {number, date, handler.trimmed(), outName.trimmed(), inName.trimmed()})
        .report();
}

TFReport TF_Kcdb::entryReport()
{
    // The date is passed as text in the form yyyy-MM-dd.
    return transferReport(number_, dateCg_->date().toString(QStringLiteral("yyyy-MM-dd")), comUser_->currentText(),
                          comCk_->currentText(), comCk2_->currentText());
}

bool TF_Kcdb::mayPrint(bool preview)
{
    // Printing and previewing both need different warehouses; a preview also needs lines. With
    // different warehouses and no lines, a print returns true and a preview false.
    return warehousesDiffer() && (!preview || lineCount() > 0);
}

void TF_Kcdb::btnExportClick()
{
    // Exports the entry page's line grid.
    exportGridToXlsx(*grid_, this);
}

void TF_Kcdb::btnImportClick()
{
    WindowRegistry::instance().show(QStringLiteral("TF_Kcdb_Import"));
}

// ---------------------------------------------------------------------------
// Query tab

void TF_Kcdb::btnSearch2Click()
{
    panel_->search();
}

void TF_Kcdb::setQueryFilter(const QString& outKey, const QString& inKey, const QString& handlerKey)
{
    // Each key goes through filterKey before it is set under the name transferFilter reads.
    panel_->setFilter(QStringLiteral("ck_out"), filterKey(outKey));
    panel_->setFilter(QStringLiteral("ck_in"), filterKey(inKey));
    panel_->setFilter(QStringLiteral("u_sn"), filterKey(handlerKey));
}

void TF_Kcdb::takeQueryFilter(QDialog* query)
{
    // The dialog is taken as TF_Kcdb_Cx, whose three combo keys become the panel's filters.
    const auto* cx = static_cast<TF_Kcdb_Cx*>(query);
    setQueryFilter(cx->outKey(), cx->inKey(), cx->handlerKey());
}

void TF_Kcdb::previewSaved(const TFGrid& g)
{
    // Reads a field of the grid's current row as text.
    const auto v = [&g](const char* field) { return g.currentValue(QString::fromLatin1(field)).toString(); };
    guarded([&] {
        // A saved transfer's print is rebuilt from the query row, with the same trimming as
        // entryReport.
        transferReport(v("gl_djh"), v("db_dbrq"), v("u_name"), v("dcck"), v("drck")).preview(this);
    });
}

void TF_Kcdb::btnRPrinClick()
{
    // Each view has a single print list, the one at index 0.
    panel_->runPrint(0);
}

// ---------------------------------------------------------------------------

bool TF_Kcdb::handleKey(QKeyEvent* event)
{
    // F2 opens the picker and F5 saves; every other key goes to the base window's handling.
    switch (event->key()) {
    case Qt::Key_F2:
        btnAddOldClick();
        return true;
    case Qt::Key_F5:
        btnOKClick();
        return true;
    default:
        return TF_StockEntryWindow::handleKey(event);
    }
}

// ---------------------------------------------------------------------------

TF_Kcdb_Cx::TF_Kcdb_Cx(QWidget* parent)
    : StockQueryDialog(QStringLiteral("TF_Kcdb_Cx"), parent)
{
    setWindowTitle(QStringLiteral("库存调拨高级查询"));
    // The three combos fill rows 0 to 2 of the dialog's form.
    comCk_ = addCombo(0, new QLabel(QStringLiteral("调出仓库："), this), QStringLiteral("comCk"));
    comCk2_ = addCombo(1, new QLabel(QStringLiteral("调入仓库："), this), QStringLiteral("comCk2"));
    comUser_ = addCombo(2, new QLabel(QStringLiteral("经 办 人："), this), QStringLiteral("comUser"));
    addButtons();
}

void TF_Kcdb_Cx::formShow()
{
    guarded([this] {
        Database& db = F_DataModule->db();
        // The combos are refilled on every show, so warehouses and handlers added in the meantime
        // appear.
        fillAllWarehousesCombo(db, comCk_);
        fillAllWarehousesCombo(db, comCk2_);
        fillAllStockHandlersCombo(db, comUser_);
    });
}

// Each key is read from its combo's current entry.
QString TF_Kcdb_Cx::outKey() const { return currentComboBoxKey(comCk_); }
QString TF_Kcdb_Cx::inKey() const { return currentComboBoxKey(comCk2_); }
QString TF_Kcdb_Cx::handlerKey() const { return currentComboBoxKey(comUser_); }

// ---------------------------------------------------------------------------

void registerStockWindows()
{
    // Registers the entry window and its four companion dialogs, then the import, detail and other
    // stock windows by class name with factory lambdas.
    registerStockEntryWindows<TF_Kcdb, TF_Kcdb_Cx, TF_Kcdb_Add, TF_Kcdb_Sele, TF_Kcdb_Modi>();
    WindowRegistry& r = WindowRegistry::instance();
    r.add(QStringLiteral("TF_Kcdb_Import"), [] { return new TF_Kcdb_Import; });
    r.add(QStringLiteral("TF_Kccx_Mx"), [] { return new TF_Kccx_Mx; });
    r.add(QStringLiteral("TF_Kcbj"), [] { return new TF_Kcbj; });
    r.add(QStringLiteral("TF_Kcbj_Modi"), [] { return new TF_Kcbj_Modi; });
    r.add(QStringLiteral("TF_Kccb"), [] { return new TF_Kccb; });
    registerSplitBundleWindows();
    registerStockQueryWindows();
    registerStocktakeWindows();
    registerLossOverflowWindows();
    registerOpeningStockWindows();
}

/*
 * Turns a DocQuerySpec into a query panel with three views (documents with the current one's
 * lines, a per-goods summary with the current goods' movements, and goods-ledger details) and
 * carries out the window's shared commands over them. Each view builder reads only field names,
 * statements and captions from the spec. Its menu and double-click actions capture the window
 * pointer and call back into its methods. currentDocument takes the document number from whichever
 * grid the current view uses, and both preview and direct print load that saved document through
 * savedDocumentPrint. Returns go through returnWindow, which checks the registry and the return
 * right first.
 */
#include "ui/trade/docquerywindow.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/querysearch.h"
#include "ui/trade/docprints.h"
#include "ui/trade/docqueryviews.h"
#include "ui/trade/returnwindow.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QColor>
#include <QHideEvent>

namespace {

using namespace querycols;

// Set as the hint of the documents and summary grids. The red type text it describes comes from
// the style rule in documentsView.
const QString Hint = QStringLiteral("已做过“整单退货”的采购单，“类型”字段显示为红色文字。");

// A total's first cell: its caption, or the count of the rows.
FooterCell totalCell(const char* field, const QString& caption)
{
    // An empty caption, which documentsTotalCaption or linesTotalCaption may hold, puts a row
    // count in the first cell instead of text.
    return caption.isEmpty() ? FooterCell::count(QString::fromLatin1(field))
                             : FooterCell::caption(QString::fromLatin1(field), caption);
}

QueryViewSpec documentsView(const DocQuerySpec& s, TF_DocQueryWindow* w)
{
    const DocQueryFields& f = s.fields;
    // These amounts use the spec's amountFormat rather than querycols::money's fixed document
    // format, and their sums follow the same format, so a kind can show the lists' format
    // throughout.
    const auto amount = [&s](const char* field, const char* caption) {
        return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), s.amountFormat);
    };
    const auto amountSum = [&s](const char* field) { return sum(field, s.amountFormat); };
    const QString number = QString::fromLatin1(f.number);
    const QString partner = QString::fromLatin1(f.partner);

    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("单据表"), QStringLiteral("rDjb"), QStringLiteral("RzPanel_Djb"));
    QueryGridSpec& m = v.main;
    m.objectName = QStringLiteral("cxGrid2");
    m.queryName = s.documentsQuery;
    m.columns = {text(f.number, "单据号", 130), text(f.date, "开单日期"), text(f.partner, f.partnerCaption, 160),
                 text("ck_name", "仓库名称"), amount(f.payable, f.payableCaption), amount(f.paid, f.paidCaption),
                 amount("wfje", "欠款金额"), amount(f.discount, "优惠金额"), text("gtype", "单据类型"),
                 text(f.original, "原始单号"), text("u_name", "经办人"), text("a_name", "操作员"),
                 text(f.note, "备注", 160)};
    m.footer = {totalCell(f.number, s.documentsTotalCaption), FooterCell::count(QString::fromLatin1(f.date)),
                amountSum(f.payable), amountSum(f.paid), amountSum("wfje"), amountSum(f.discount)};
    m.hint = Hint;
    m.statement = s.documentsStatement;
    const QString returned = QString::fromLatin1(f.returned);
    // Colours only the gtype cell red, and only when the row's returned field reads 1. A null or
    // any other value, any other role and any other column return an empty QVariant, which leaves
    // the grid's default.
    m.style = [returned](const TFGrid& g, int row, const QString& field, int role) -> QVariant {
        if (role == Qt::ForegroundRole && field == QStringLiteral("gtype") && g.value(row, returned).toInt() == 1)
            return QColor(Qt::red);
        return {};
    };
    m.menuName = QStringLiteral("barPopupMenu");
    // The entries call back into the window through w. "打印单据内容" goes through btnPopPrin2Click,
    // which sets directPrint_ before btn_ChaKanClick, so it prints without preview.
    m.menu = {{QStringLiteral("整单退货(&Y)"), QStringLiteral("btnRZdth"), [w] { w->btn_ZdthClick(); }},
              {QStringLiteral("打印单据内容(&Z)"), QStringLiteral("btnRPrin"), [w] { w->btnPopPrin2Click(); }}};
    m.doubleClick = [w] { w->btn_ChaKanClick(); };

    QueryGridSpec d;
    d.objectName = QStringLiteral("cxGrid3");
    d.queryName = s.linesQuery;
    d.columns = {text("g_sn", "商品编号"), text("g_name", "商品名称", 200), text("dw_name", "单位"),
                 amount(f.linePrice, "单价"), quantity(f.lineQuantity, "数量"), amount(f.lineAmount, "总金额"),
                 text("gg_name", "主演主唱", 140), text("color_name", "导演", 120)};
    d.footer = {totalCell("g_sn", s.linesTotalCaption), FooterCell::count(QStringLiteral("g_name")),
                quantitySum(f.lineQuantity), amountSum(f.lineAmount)};
    const auto lines = s.linesStatement;
    // Builds the lines statement from the given master row's number alone; the search criteria
    // passed in are ignored.
    d.detail = [lines, number](const QueryCriteria&, const TFGrid& master, int row) {
        return lines(master.value(row, number).toString());
    };
    d.labelName = QStringLiteral("ghsname");
    // Heads the lines grid with the row's number and partner name, separated by two spaces.
    d.label = [number, partner](const TFGrid& master, int row) {
        return master.value(row, number).toString() + QStringLiteral("  ") + master.value(row, partner).toString();
    };
    d.menuName = QStringLiteral("barPopupMenu2");
    d.menu = {{QStringLiteral("退货(&Z)"), QStringLiteral("btnRTh"), [w] { w->btnRThClick(); }}};
    v.detail = d;

    // The first print lists the documents grid's rows, and its summary lines put "元" after the
    // payable and paid totals. The second entry prints no list but runs the same direct document
    // print as the context menu.
    QueryListPrint list = QueryListPrint::list(
        QStringLiteral("打印单据清单(&Y)"), QStringLiteral("btnPopPrin1"), s.documentsPrintTitle,
        {text(f.date, "日期"), text(f.partner, f.partnerCaption), text(f.number, "单据号"), text("gtype", "内容摘要"),
         money(f.payable, "应付金额"), money(f.paid, "实付金额"), text("u_name", "经办人"), text("a_name", "操作员"),
         text(f.note, "备注")});
    list.summary = {{QStringLiteral("应付金额合计："), QString::fromLatin1(f.payable), QStringLiteral("元")},
                    {QStringLiteral("实付金额合计："), QString::fromLatin1(f.paid), QStringLiteral("元")}};
    v.prints = {list, QueryListPrint::command(QStringLiteral("打印单据内容(&Z)"), QStringLiteral("btnPopPrin2"),
                                              [w] { w->btnPopPrin2Click(); })};
    v.printMenuName = QStringLiteral("PopupMenu_Prin");
    // Exports name their grid by object name, so these must match the cxGrid2 and cxGrid3 names
    // set above.
    v.exports = {{QStringLiteral("采购单据表(&Y)"), QStringLiteral("btnExport1"), QStringLiteral("cxGrid2")},
                 {QStringLiteral("单据的详细信息(&Z)"), QStringLiteral("btnExport2"), QStringLiteral("cxGrid3")}};
    v.exportMenuName = QStringLiteral("PopupMenu_Export");
    return v;
}

QueryViewSpec summaryView(const DocQuerySpec& s, TF_DocQueryWindow* w)
{
    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("汇总表"), QStringLiteral("rHzb"), QStringLiteral("RzPanel_Hzb"));
    QueryGridSpec& m = v.main;
    m.objectName = QStringLiteral("cxGrid4");
    m.queryName = s.summaryQuery;
    m.columns = goodsSummaryColumns();
    m.footer = goodsSummaryFooter();
    m.hint = Hint;
    m.statement = s.summaryStatement;

    // The movements of the current goods in every warehouse.
    QueryGridSpec d;
    d.objectName = QStringLiteral("cxGrid1");
    d.queryName = s.movementsQuery;
    // The movement grid's columns and footer come whole from the spec, so each kind picks the
    // quantity and amount fields it shows.
    d.columns = s.movementColumns;
    d.footer = s.movementFooter;
    const auto movements = s.movementsStatement;
    // Unlike the lines, the movements statement gets the search criteria as well as the summary
    // row's g_sn.
    d.detail = [movements](const QueryCriteria& c, const TFGrid& master, int row) {
        return movements(c, master.value(row, QStringLiteral("g_sn")).toString());
    };
    d.labelName = QStringLiteral("gname");
    d.label = [](const TFGrid& master, int row) { return master.value(row, QStringLiteral("g_name")).toString(); };
    // A double click opens a movement's document only when the spec allows it. In this view
    // currentDocument reads gl_djh from cxGrid1.
    if (s.movementsOpenDocument)
        d.doubleClick = [w] { w->btn_ChaKanClick(); };
    v.detail = d;

    v.prints = {goodsSummaryPrint(QStringLiteral("btnPrinHz"), s.summaryPrintTitle)};
    v.exports = {{QStringLiteral("汇总表(&Y)"), QStringLiteral("btnExport3"), QStringLiteral("cxGrid4")},
                 {QStringLiteral("商品采购明细表(&Z)"), QStringLiteral("btnExport4"), QStringLiteral("cxGrid1")}};
    v.exportMenuName = QStringLiteral("PopupMenu_Export2");
    return v;
}

QueryViewSpec detailsView(const DocQuerySpec& s, TF_DocQueryWindow* w)
{
    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("明细表"), QStringLiteral("rMxb"), QStringLiteral("RzPanel_Mxb"));
    QueryGridSpec& m = v.main;
    m.objectName = QStringLiteral("cxGrid5");
    m.queryName = s.detailsQuery;
    m.columns = s.detailColumns;
    m.footer = s.detailFooter;
    m.statement = s.detailsStatement;
    // Details rows carry gl_djh, which currentDocument reads from cxGrid5 for the preview.
    m.doubleClick = [w] { w->btn_ChaKanClick(); };

    // The printed columns use the ledger's gl_sl and gl_zje with the spec's three captions. The
    // page is landscape, with a closing sum row and a record count.
    QueryListPrint list = QueryListPrint::list(
        QString(), QStringLiteral("btnPrinMx"), s.detailsPrintTitle,
        {text("gl_kdrq", "开单日期"), text("gl_djh", s.detailsNumberCaption), text("g_name", "商品名称"),
         money("gl_dj", "单价"), quantity("gl_sl", "数量"), money("gl_zje", "总金额"), text("dw_name", "单位"),
         text("gg_name", s.detailsActorCaption), text("color_name", "导演"), text("ck_name", "仓库"),
         text("u_name", "经办人"), text("ghs_name", s.detailsPartnerCaption)});
    list.rowSums = {QStringLiteral("gl_sl"), QStringLiteral("gl_zje")};
    list.countLine = true;
    list.landscape = true;
    v.prints = {list};
    v.exports = {{QString(), QStringLiteral("btnExport5"), QStringLiteral("cxGrid5")}};
    return v;
}

} // namespace

// The spec is kept by value. The panel stays unbuilt until the subclass calls buildPanel.
TF_DocQueryWindow::TF_DocQueryWindow(const DocQuerySpec& spec, QWidget* parent)
    : TF_QueryWindow(parent)
    , spec_(spec)
{
    setObjectName(spec_.className);
    setWindowTitle(spec_.title);
}

void TF_DocQueryWindow::buildPanel(const QList<QueryViewSpec>& furtherViews)
{
    QueryPanelSpec s;
    s.keyLabel = spec_.keyLabel;
    // The three built views come first, at indexes 0, 1 and 2, matching the View enum that
    // currentView and setCurrentView use; any further views follow them.
    s.views = QList<QueryViewSpec>{documentsView(spec_, this), summaryView(spec_, this), detailsView(spec_, this)} +
              furtherViews;
    s.buttons = {QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan"), [this] { btn_ChaKanClick(); }),
                 QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin")),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export")),
                 QueryButton::custom(QStringLiteral("详细查找"), QStringLiteral("btn_ChaZhao"), [this] { btn_ChaZhaoClick(); }),
                 QueryButton::custom(QStringLiteral("整单退货"), QStringLiteral("btn_Zdth"), [this] { btn_ZdthClick(); }),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    panel()->build(s);
}

void TF_DocQueryWindow::formShow()
{
    // Each showing starts afresh: handoff text cleared, any pending direct print dropped, and the
    // period back to the default range.
    HandoffText.clear();
    directPrint_ = false;
    panel()->setPeriod(defaultQueryRange());
    // Coming back to the documents view searches it first, as a person's choice would.
    if (panel()->currentView() != Documents)
        panel()->setCurrentView(Documents);
    // The opening list runs before shown(). Then, when an opener set HandoffCaller to the spec's
    // caller, HandoffDocKind becomes the key and is searched, replacing the opening list.
    openDocumentList();
    shown();
    if (HandoffCaller == spec_.caller) {
        panel()->setKey(HandoffDocKind);
        panel()->search();
    }
}

void TF_DocQueryWindow::hideEvent(QHideEvent* event)
{
    TF_QueryWindow::hideEvent(event);
    // A spontaneous hide, such as a minimise, is not a close, so the queries stay open. Without a
    // data module nothing is closed and closed() is not called.
    if (event->spontaneous() || !F_DataModule)
        return;
    for (const QString& name : spec_.closedQueries)
        F_DataModule->query(name).close();
    closed();
}

void TF_DocQueryWindow::openDocumentList()
{
    // Uses openingStatement rather than documentsStatement, fed the panel's current criteria.
    panel()->openMain(Documents, spec_.openingStatement(panel()->criteria()));
}

QString TF_DocQueryWindow::currentDocument() const
{
    // Only the documents grid uses the spec's number field; the summary's movements grid and the
    // details grid both name the document gl_djh. For Summary the number comes from cxGrid1, since
    // the per-goods grid cxGrid4 has no document column.
    const TFGrid* g = nullptr;
    QString field = QStringLiteral("gl_djh");
    switch (panel()->currentView()) {
    case Documents:
        g = panel()->grid(QStringLiteral("cxGrid2"));
        field = QString::fromLatin1(spec_.fields.number);
        break;
    case Summary:
        g = panel()->grid(QStringLiteral("cxGrid1"));
        break;
    case Details:
        g = panel()->grid(QStringLiteral("cxGrid5"));
        break;
    default:
        return {};
    }
    // A missing or empty grid yields an empty number, and every caller then does nothing.
    if (!g || g->rowCount() == 0)
        return {};
    return g->currentValue(field).toString();
}

void TF_DocQueryWindow::btn_ChaKanClick()
{
    const QString number = currentDocument();
    if (number.isEmpty())
        return;
    // The flag is read once before printing and cleared after the guarded call returns, whether
    // the print succeeded or not, so one direct print is spent per document.
    const bool direct = directPrint_;
    guarded([&] {
        // The document's own partner and header; an unknown number prints no rows.
        const TFReport rep = savedDocumentPrint(F_DataModule->db(), number).value_or(DocumentPrint{}).report();
        if (direct)
            rep.printDirect(this);
        else
            rep.preview(this);
    });
    if (direct)
        directPrint_ = false;
}

void TF_DocQueryWindow::btnPopPrin2Click()
{
    // Sets the one-shot flag that btn_ChaKanClick reads and clears.
    directPrint_ = true;
    btn_ChaKanClick();
}

void TF_DocQueryWindow::btn_ChaZhaoClick()
{
    // The spec's dialog name selects the advanced search run over this panel.
    runQueryAdvancedSearch(panel(), spec_.searchDialog);
}

// ---------------------------------------------------------------------------
// Returns

TF_ReturnWindow* TF_DocQueryWindow::returnWindow()
{
    // Without a registered return window this returns nullptr with no message. A failing rights
    // lookup inside guarded also returns nullptr, and a refused right shows the refusal text
    // first.
    if (!WindowRegistry::instance().has(spec_.returnWindow))
        return nullptr;
    // A return is guarded by the kind's return right wherever it starts.
    bool allowed = false;
    if (!guarded([&] { allowed = isCommandAllowed(F_DataModule->db(), spec_.returnCommand); }))
        return nullptr;
    if (!allowed) {
        showInfo(refusalText(spec_.returnCommand), this);
        return nullptr;
    }
    return WindowRegistry::instance().get<TF_ReturnWindow>(spec_.returnWindow);
}

bool TF_DocQueryWindow::returnWindowBeneath() const
{
    return HandoffMode == spec_.returnMode;
}

bool TF_DocQueryWindow::prepareWholeReturn()
{
    // Works from any view's current document, not only the documents grid. It is false when there
    // is no document, no return window, or the window refuses.
    const QString document = currentDocument();
    if (document.isEmpty())
        return false;
    TF_ReturnWindow* ret = returnWindow();
    // The return window copies the lines and takes the document's header, or refuses.
    return ret && ret->takeWholeReturn(document);
}

bool TF_DocQueryWindow::copyCurrentLineToReturn()
{
    const TFGrid* lines = panel()->grid(QStringLiteral("cxGrid3"));
    // Only the documents view shows the lines grid cxGrid3, so in any other view, or with no
    // lines, nothing is copied.
    if (panel()->currentView() != Documents || !lines || lines->rowCount() == 0)
        return false;
    TF_ReturnWindow* ret = returnWindow();
    if (!ret)
        return false;
    // Beneath this query the open return takes the line; otherwise a new return does.
    const bool beneath = returnWindowBeneath();
    // The line is picked by its id and copied in the database under the return window's number,
    // stamped with CurrentOperatorName.
    const qint64 lineId = lines->currentValue(QStringLiteral("id")).toLongLong();
    bool copied = false;
    if (!guarded([&] {
            // A new return is started before the copy so that ret->number() is the new document's
            // number; beneath, the open return's number is used. A failure inside guarded makes
            // the result false.
            if (!beneath)
                ret->startNewDocument();
            copied = spec_.copyLineToReturn(F_DataModule->db(), lineId, ret->number(), CurrentOperatorName);
        }))
        return false;
    return copied;
}

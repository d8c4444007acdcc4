#include "ui/purchasing/cgth_zdth.h"

#include "logic/core/amountwords.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/lookups.h"
#include "logic/core/rights.h"
#include "logic/purchasing/purchase_line_return.h"
#include "logic/trade/docqueries.h"
#include "ui/masterdata/partner.h"
#include "ui/trade/docprints.h"
#include "ui/trade/docqueryviews.h"
#include "ui/purchasing/cgth.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QColor>
#include <QHideEvent>
#include <QKeyEvent>

namespace {

using namespace querycols;

const QString Hint = QStringLiteral("已做过“整单退货”的采购单，“类型”字段显示为红色文字。");
const QString Warehouse = QStringLiteral("ck_sn");
const QString Operator = QStringLiteral("a_name");
const QString ReturnWindow = QStringLiteral("TF_Cgth");

// Receipts of the period with their supplier, warehouse and handler.
SqlStatement receiptsStatement(const QueryCriteria& c, bool keyAndFilters)
{
    SqlConditions w;
    w.add(QStringLiteral("a.ghs_sn=b.ghs_sn and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn"));
    if (keyAndFilters)
        w.containsAny({QStringLiteral("a.j_sn"), QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm")},
                      c.keyForms);
    w.period(QStringLiteral("a.j_jhrq"), c.period);
    if (keyAndFilters)
        addPurchaseSearchFilters(w, c, QStringLiteral("a."));
    return {QStringLiteral("select a.*,a.j_yfje-a.j_sfje as wfje,b.ghs_name,") +
                (keyAndFilters ? QStringLiteral("b.ghs_jm,") : QString()) +
                QStringLiteral("c.ck_name,d.u_name,'采购进货' as gtype from jxc_jhd a,jxc_ghsxx b,jxc_ckxx c,jxc_user d") +
                w.where() + QStringLiteral(" order by a.id desc"),
            w.params()};
}

QueryViewSpec documentsView(TF_Cgth_Zdth* w)
{
    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("单据表"), QStringLiteral("rDjb"), QStringLiteral("RzPanel_Djb"));
    QueryGridSpec& m = v.main;
    m.objectName = QStringLiteral("cxGrid2");
    m.queryName = QStringLiteral("Q_Jhd");
    m.columns = {text("j_sn", "单据号", 130), text("j_jhrq", "开单日期"), text("ghs_name", "供货商名称", 160),
                 text("ck_name", "仓库名称"), money("j_yfje", "应付金额"), money("j_sfje", "实付金额"),
                 money("wfje", "欠款金额"), money("j_yhje", "优惠金额"), text("gtype", "单据类型"),
                 text("j_sn2", "原始单号"), text("u_name", "经办人"), text("a_name", "操作员"),
                 text("j_note", "备注", 160)};
    m.footer = {FooterCell::caption(QStringLiteral("j_sn"), QStringLiteral("单据合计：")),
                FooterCell::count(QStringLiteral("j_jhrq")), sum("j_yfje"), sum("j_sfje"), sum("wfje"),
                sum("j_yhje")};
    m.hint = Hint;
    m.statement = [](const QueryCriteria& c) { return receiptsStatement(c, true); };
    m.style = [](const TFGrid& g, int row, const QString& field, int role) -> QVariant {
        if (role == Qt::ForegroundRole && field == QStringLiteral("gtype") && g.value(row, QStringLiteral("j_th")).toInt() == 1)
            return QColor(Qt::red);
        return {};
    };
    m.menuName = QStringLiteral("barPopupMenu");
    m.menu = {{QStringLiteral("整单退货(&Y)"), QStringLiteral("btnRZdth"), [w] { w->btn_ZdthClick(); }},
              {QStringLiteral("打印单据内容(&Z)"), QStringLiteral("btnRPrin"), [w] { w->btnPopPrin2Click(); }}};
    m.doubleClick = [w] { w->btn_ChaKanClick(); };

    QueryGridSpec d;
    d.objectName = QStringLiteral("cxGrid3");
    d.queryName = QStringLiteral("Q_Jhsp2");
    d.columns = {text("g_sn", "商品编号"), text("g_name", "商品名称", 200), text("dw_name", "单位"),
                 money("jh_dj", "单价"), quantity("jh_sl", "数量"), money("jh_zje", "总金额"),
                 text("gg_name", "主演主唱", 140), text("color_name", "导演", 120)};
    d.footer = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("品种合计：")),
                FooterCell::count(QStringLiteral("g_name")), quantitySum("jh_sl"), sum("jh_zje")};
    d.detail = [](const QueryCriteria&, const TFGrid& master, int row) {
        return documentLinesStatement(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"),
                                      master.value(row, QStringLiteral("j_sn")).toString());
    };
    d.labelName = QStringLiteral("ghsname");
    d.label = [](const TFGrid& master, int row) {
        return master.value(row, QStringLiteral("j_sn")).toString() + QStringLiteral("  ") +
               master.value(row, QStringLiteral("ghs_name")).toString();
    };
    d.menuName = QStringLiteral("barPopupMenu2");
    d.menu = {{QStringLiteral("退货(&Z)"), QStringLiteral("btnRTh"), [w] { w->btnRThClick(); }}};
    v.detail = d;

    QueryListPrint list = QueryListPrint::list(
        QStringLiteral("打印单据清单(&Y)"), QStringLiteral("btnPopPrin1"), QStringLiteral("采购进货单据表"),
        {text("j_jhrq", "日期"), text("ghs_name", "供货商名称"), text("j_sn", "单据号"), text("gtype", "内容摘要"),
         money("j_yfje", "应付金额"), money("j_sfje", "实付金额"), text("u_name", "经办人"),
         text("a_name", "操作员"), text("j_note", "备注")});
    list.summary = {{QStringLiteral("应付金额合计："), QStringLiteral("j_yfje"), QStringLiteral("元")},
                    {QStringLiteral("实付金额合计："), QStringLiteral("j_sfje"), QStringLiteral("元")}};
    v.prints = {list, QueryListPrint::command(QStringLiteral("打印单据内容(&Z)"), QStringLiteral("btnPopPrin2"),
                                              [w] { w->btnPopPrin2Click(); })};
    v.printMenuName = QStringLiteral("PopupMenu_Prin");
    v.exports = {{QStringLiteral("采购单据表(&Y)"), QStringLiteral("btnExport1"), QStringLiteral("cxGrid2")},
                 {QStringLiteral("单据的详细信息(&Z)"), QStringLiteral("btnExport2"), QStringLiteral("cxGrid3")}};
    v.exportMenuName = QStringLiteral("PopupMenu_Export");
    return v;
}

QueryViewSpec summaryView()
{
    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("汇总表"), QStringLiteral("rHzb"), QStringLiteral("RzPanel_Hzb"));
    QueryGridSpec& m = v.main;
    m.objectName = QStringLiteral("cxGrid4");
    m.queryName = QStringLiteral("Q_GoodsHZ");
    m.columns = goodsSummaryColumns();
    m.footer = goodsSummaryFooter();
    m.hint = Hint;
    m.statement = [](const QueryCriteria& c) {
        SqlConditions w;
        w.add(QStringLiteral("c.j_sn=d.j_sn and d.ghs_sn=e.ghs_sn"))
            .period(QStringLiteral("d.j_jhrq"), c.period)
            .containsAny({QStringLiteral("d.j_sn"), QStringLiteral("e.ghs_name"), QStringLiteral("e.ghs_jm"),
                          QStringLiteral("e.ghs_sn")},
                         c.keyForms);
        addPurchaseSearchFilters(w, c, QStringLiteral("d."));
        return goodsSummaryStatement(QStringLiteral("jxc_jhsp c,jxc_jhd d,jxc_ghsxx e"), QStringLiteral("c.jh_sl"),
                                     QStringLiteral("c.jh_zje"), w);
    };

    // The purchase movements of the current goods in every warehouse: the warehouse and
    // operator filters do not apply here.
    QueryGridSpec d;
    d.objectName = QStringLiteral("cxGrid1");
    d.queryName = QStringLiteral("Q_GoodsList");
    d.columns = ledgerMovementColumns("gl_sl", "gl_zje");
    d.footer = ledgerMovementFooter("gl_sl", "gl_zje");
    d.detail = [](const QueryCriteria& c, const TFGrid& master, int row) {
        SqlConditions w;
        w.add(QStringLiteral("a.ghs_sn=b.ghs_sn and a.gl_flag='cj' and a.g_sn=?"),
              {master.value(row, QStringLiteral("g_sn")).toString()})
            .containsAny({QStringLiteral("b.ghs_sn"), QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm"),
                          QStringLiteral("a.gl_djh")},
                         c.keyForms)
            .period(QStringLiteral("a.gl_kdrq"), c.period);
        return SqlStatement{QStringLiteral("select a.* from jxc_goodslist a,jxc_ghsxx b") + w.where() +
                                QStringLiteral(" order by a.id"),
                            w.params()};
    };
    d.labelName = QStringLiteral("gname");
    d.label = [](const TFGrid& master, int row) { return master.value(row, QStringLiteral("g_name")).toString(); };
    v.detail = d;

    v.prints = {goodsSummaryPrint(QStringLiteral("btnPrinHz"), QStringLiteral("商品采购进货汇总表"))};
    v.exports = {{QStringLiteral("汇总表(&Y)"), QStringLiteral("btnExport3"), QStringLiteral("cxGrid4")},
                 {QStringLiteral("商品采购明细表(&Z)"), QStringLiteral("btnExport4"), QStringLiteral("cxGrid1")}};
    v.exportMenuName = QStringLiteral("PopupMenu_Export2");
    return v;
}

QueryViewSpec detailsView(TF_Cgth_Zdth* w)
{
    QueryViewSpec v = QueryViewSpec::named(QStringLiteral("明细表"), QStringLiteral("rMxb"), QStringLiteral("RzPanel_Mxb"));
    QueryGridSpec& m = v.main;
    m.objectName = QStringLiteral("cxGrid5");
    m.queryName = QStringLiteral("Q_GoodsList");
    m.columns = ledgerDetailColumns("gl_sl", "gl_zje");
    m.footer = ledgerDetailFooter("gl_sl", "gl_zje");
    m.statement = [](const QueryCriteria& c) {
        SqlConditions w;
        w.add(QStringLiteral("gl_flag='cj' and gl_djh<>''"))
            .containsAny({QStringLiteral("gl_djh"), QStringLiteral("ghs_name")}, c.keyForms)
            .period(QStringLiteral("gl_kdrq"), c.period);
        addPurchaseSearchFilters(w, c);
        return SqlStatement{QStringLiteral("select * from jxc_goodslist") + w.where() + QStringLiteral(" order by id"),
                            w.params()};
    };
    m.doubleClick = [w] { w->btn_ChaKanClick(); };

    QueryListPrint list = QueryListPrint::list(
        QString(), QStringLiteral("btnPrinMx"), QStringLiteral("商品采购进货明细表"),
        {text("gl_kdrq", "开单日期"), text("gl_djh", "进货单号"), text("g_name", "商品名称"), money("gl_dj", "单价"),
         quantity("gl_sl", "数量"), money("gl_zje", "总金额"), text("dw_name", "单位"), text("gg_name", "主演主唱"),
         text("color_name", "导演"), text("ck_name", "仓库"), text("u_name", "经办人"), text("ghs_name", "供货商")});
    list.rowSums = {QStringLiteral("gl_sl"), QStringLiteral("gl_zje")};
    list.countLine = true;
    list.landscape = true;
    v.prints = {list};
    v.exports = {{QString(), QStringLiteral("btnExport5"), QStringLiteral("cxGrid5")}};
    return v;
}

} // namespace

TF_Cgth_Zdth::TF_Cgth_Zdth(QWidget* parent)
    : TF_QueryWindow(parent)
{
    setObjectName(QStringLiteral("TF_Cgth_Zdth"));
    setWindowTitle(QStringLiteral("采购单据查询"));
    QueryPanelSpec s;
    s.keyLabel = QStringLiteral("按供货商/单据号查询：");
    s.views = {documentsView(this), summaryView(), detailsView(this)};
    s.buttons = {QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan"), [this] { btn_ChaKanClick(); }),
                 QueryButton::print(QStringLiteral("打印"), QStringLiteral("btn_Prin")),
                 QueryButton::exportList(QStringLiteral("导出"), QStringLiteral("btn_Export")),
                 QueryButton::custom(QStringLiteral("详细查找"), QStringLiteral("btn_ChaZhao"), [this] { btn_ChaZhaoClick(); }),
                 QueryButton::custom(QStringLiteral("整单退货"), QStringLiteral("btn_Zdth"), [this] { btn_ZdthClick(); }),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    panel()->build(s);
}

void TF_Cgth_Zdth::formShow()
{
    HandoffText.clear();
    directPrint_ = false;
    panel()->setPeriod(defaultQueryRange());
    // Coming back to the documents view searches it first, as a person's choice would.
    if (panel()->currentView() != Documents)
        panel()->setCurrentView(Documents);
    setJhdList();
    if (HandoffCaller == QStringLiteral("cgjh")) {
        panel()->setKey(HandoffDocKind);
        panel()->search();
    }
}

void TF_Cgth_Zdth::hideEvent(QHideEvent* event)
{
    TF_QueryWindow::hideEvent(event);
    if (event->spontaneous() || !F_DataModule)
        return;
    F_DataModule->query(QStringLiteral("Q_Jhd")).close();
    F_DataModule->query(QStringLiteral("Q_Jhsp2")).close();
}

void TF_Cgth_Zdth::setJhdList()
{
    panel()->openMain(Documents, receiptsStatement(panel()->criteria(), false));
}

QString TF_Cgth_Zdth::currentReceipt() const
{
    const TFGrid* g = nullptr;
    QString field = QStringLiteral("gl_djh");
    switch (panel()->currentView()) {
    case Documents:
        g = panel()->grid(QStringLiteral("cxGrid2"));
        field = QStringLiteral("j_sn");
        break;
    case Summary:
        g = panel()->grid(QStringLiteral("cxGrid1"));
        break;
    default:
        g = panel()->grid(QStringLiteral("cxGrid5"));
        break;
    }
    if (!g || g->rowCount() == 0)
        return {};
    return g->currentValue(field).toString();
}

void TF_Cgth_Zdth::btn_ChaKanClick()
{
    const QString number = currentReceipt();
    if (number.isEmpty())
        return;
    const bool direct = directPrint_;
    guarded([&] {
        const TFReport rep = savedReceiptPrint(F_DataModule->db(), number).report();
        if (direct)
            rep.printDirect(this);
        else
            rep.preview(this);
    });
    if (direct)
        directPrint_ = false;
}

void TF_Cgth_Zdth::btnPopPrin2Click()
{
    directPrint_ = true;
    btn_ChaKanClick();
}

void TF_Cgth_Zdth::btn_ChaZhaoClick()
{
    runPurchaseAdvancedSearch(panel());
}

bool TF_Cgth_Zdth::mayReturn()
{
    if (!WindowRegistry::instance().has(ReturnWindow))
        return false;
    // A return is guarded by the purchase-return right wherever it starts.
    bool allowed = false;
    if (!guarded([&] { allowed = isCommandAllowed(F_DataModule->db(), Command::PurchaseReturn); }))
        return false;
    if (!allowed)
        showInfo(refusalText(Command::PurchaseReturn), this);
    return allowed;
}

void TF_Cgth_Zdth::btn_ZdthClick()
{
    const QString receipt = currentReceipt();
    if (receipt.isEmpty() || !mayReturn())
        return;
    auto* ret = WindowRegistry::instance().get<TF_Cgth>(ReturnWindow);
    // The return window copies the lines and takes the receipt's header, or refuses.
    if (!ret || !ret->takeWholeReturn(receipt))
        return;
    // Beneath this query the return window now holds the copied return.
    if (HandoffMode == QLatin1String("cgth")) {
        reject();
        return;
    }
    WindowRegistry::instance().show(ReturnWindow);
}

void TF_Cgth_Zdth::btnRThClick()
{
    const TFGrid* lines = panel()->grid(QStringLiteral("cxGrid3"));
    if (panel()->currentView() != Documents || !lines || lines->rowCount() == 0 || !mayReturn())
        return;
    auto* ret = WindowRegistry::instance().get<TF_Cgth>(ReturnWindow);
    if (!ret)
        return;
    // Beneath this query the open return takes the line; otherwise a new return does.
    const bool beneath = HandoffMode == QLatin1String("cgth");
    const qint64 lineId = lines->currentValue(QStringLiteral("id")).toLongLong();
    bool copied = false;
    if (!guarded([&] {
            if (!beneath)
                ret->startNewDocument();
            copied = copyReceiptLineToReturn(F_DataModule->db(), lineId, ret->number(), CurrentOperatorName);
        }))
        return;
    if (!copied)
        return;
    reject();
    if (!beneath)
        WindowRegistry::instance().show(ReturnWindow);
}

// ---------------------------------------------------------------------------

DocumentPrint savedReceiptPrint(Database& db, const QString& number)
{
    // The document lookup's print of a saved receipt; an unknown number prints no rows.
    return savedDocumentPrint(db, number).value_or(DocumentPrint{});
}

void addPurchaseSearchFilters(SqlConditions& w, const QueryCriteria& c, const QString& alias)
{
    w.equalsIfSet(alias + Warehouse, c.filter(Warehouse)).equalsIfSet(alias + Operator, c.filter(Operator));
}

bool runPurchaseAdvancedSearch(QueryPanel* panel)
{
    return runQueryAdvancedSearch(panel, QStringLiteral("TF_Cgth_Zdth_Search"));
}

namespace {

// The advanced search and its partner picker.
const SearchPickerSpec GhsSelePicker{PartnerKind::Supplier, QStringLiteral("TF_Cgth_Zdth_Search_GhsSele"),
                             QStringLiteral("TF_Cgth_Zdth_Search"),
                             QStringLiteral("searchSupplier")};

} // namespace

TF_Cgth_Zdth_Search::TF_Cgth_Zdth_Search(QWidget* parent)
    : QuerySearchDialog(partnerQuerySearchSpec(GhsSelePicker, QStringLiteral("供  货  商："),
                                               QStringLiteral("tghs")),
                        parent)
{
}

// ---------------------------------------------------------------------------

TF_Cgth_Zdth_Search_GhsSele::TF_Cgth_Zdth_Search_GhsSele(QWidget* parent)
    : SearchPartnerPicker(GhsSelePicker, parent)
{
}

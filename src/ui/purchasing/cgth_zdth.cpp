/*
 * Builds the purchase document query from one DocQuerySpec that names the receipt queries,
 * statements, columns and captions, and ties the query to the purchase return TF_Cgth through
 * returnWindow, returnCommand, returnMode and copyReceiptLineToReturn. The two return buttons copy
 * into that window, then either close the query or show the return window, depending on whether
 * the return window lies beneath. The advanced search and its supplier picker share one
 * SearchPickerSpec naming both windows and the handoff "searchSupplier".
 */
#include "ui/purchasing/cgth_zdth.h"

#include "logic/core/appstate.h"
#include "logic/purchasing/purchase_line_return.h"
#include "logic/purchasing/purchase_queries.h"
#include "ui/masterdata/partner.h"
#include "ui/trade/docprints.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/windowregistry.h"

namespace {

DocQuerySpec purchaseQuerySpec()
{
    DocQuerySpec s;
    s.className = QStringLiteral("TF_Cgth_Zdth");
    s.title = QStringLiteral("采购单据查询");
    s.keyLabel = QStringLiteral("按供货商/单据号查询：");
    s.fields = {"j_sn", "j_jhrq", "ghs_name", "供货商名称", "j_yfje", "应付金额", "j_sfje", "实付金额",
                "j_yhje", "j_sn2", "j_note", "j_th", "jh_dj", "jh_sl", "jh_zje"};
    // The documents and lines grids show amounts as the documents do, and caption their totals.
    s.amountFormat = fmt::AmountDoc;
    s.documentsTotalCaption = QStringLiteral("单据合计：");
    s.linesTotalCaption = QStringLiteral("品种合计：");
    s.documentsQuery = QStringLiteral("Q_Jhd");
    s.documentsStatement = [](const QueryCriteria& c) { return purchaseDocumentsStatement(c); };
    // The opening list runs the same statement with false as the second argument; later searches
    // use the one-argument form.
    s.openingStatement = [](const QueryCriteria& c) { return purchaseDocumentsStatement(c, false); };
    s.linesQuery = QStringLiteral("Q_Jhsp2");
    s.linesStatement = purchaseLinesStatement;
    s.documentsPrintTitle = QStringLiteral("采购进货单据表");
    s.summaryQuery = QStringLiteral("Q_GoodsHZ");
    s.summaryStatement = [](const QueryCriteria& c) { return purchaseSummaryStatement(c); };
    s.movementsQuery = QStringLiteral("Q_GoodsList");
    // Movements and details both read the ledger's quantity gl_sl and amount gl_zje, with footers
    // summing the same two fields.
    s.movementColumns = ledgerMovementColumns("gl_sl", "gl_zje");
    s.movementFooter = ledgerMovementFooter("gl_sl", "gl_zje");
    s.movementsStatement = purchaseMovementsStatement;
    s.movementsOpenDocument = false;
    s.summaryPrintTitle = QStringLiteral("商品采购进货汇总表");
    s.detailsQuery = QStringLiteral("Q_GoodsList");
    s.detailColumns = ledgerDetailColumns("gl_sl", "gl_zje");
    s.detailFooter = ledgerDetailFooter("gl_sl", "gl_zje");
    s.detailsStatement = [](const QueryCriteria& c) { return purchaseDetailsStatement(c); };
    s.detailsPrintTitle = QStringLiteral("商品采购进货明细表");
    s.detailsNumberCaption = "进货单号";
    s.detailsActorCaption = "主演主唱";
    s.detailsPartnerCaption = "供货商";
    s.caller = QStringLiteral("cgjh");
    s.searchDialog = QStringLiteral("TF_Cgth_Zdth_Search");
    s.returnWindow = QStringLiteral("TF_Cgth");
    s.returnCommand = Command::PurchaseReturn;
    s.returnMode = QStringLiteral("cgth");
    s.copyLineToReturn = copyReceiptLineToReturn;
    s.closedQueries = {QStringLiteral("Q_Jhd"), QStringLiteral("Q_Jhsp2")};
    return s;
}

} // namespace

TF_Cgth_Zdth::TF_Cgth_Zdth(QWidget* parent)
    : TF_DocQueryWindow(purchaseQuerySpec(), parent)
{
    buildPanel();
}

void TF_Cgth_Zdth::btn_ZdthClick()
{
    // A false result from prepareWholeReturn changes nothing: the query stays open and no window
    // is shown.
    if (!prepareWholeReturn())
        return;
    // Beneath this query the return window now holds the copied return.
    if (returnWindowBeneath()) {
        reject();
        return;
    }
    // Otherwise the return window is shown by its registry name over this query, which stays open.
    WindowRegistry::instance().show(docSpec().returnWindow);
}

void TF_Cgth_Zdth::btnRThClick()
{
    // Taken before the copy and the close, so the decision uses the windows as they stood when the
    // button was pressed.
    const bool beneath = returnWindowBeneath();
    if (!copyCurrentLineToReturn())
        return;
    // Unlike the whole return, a copied line always closes the query, beneath or not.
    reject();
    if (!beneath)
        WindowRegistry::instance().show(docSpec().returnWindow);
}

// ---------------------------------------------------------------------------

DocumentPrint savedReceiptPrint(Database& db, const QString& number)
{
    // The document lookup's print of a saved receipt; an unknown number prints no rows.
    return savedDocumentPrint(db, number).value_or(DocumentPrint{});
}

namespace {

// The advanced search and its partner picker.
const SearchPickerSpec GhsSelePicker{PartnerKind::Supplier, QStringLiteral("TF_Cgth_Zdth_Search_GhsSele"),
                             QStringLiteral("TF_Cgth_Zdth_Search"),
                             QStringLiteral("searchSupplier")};

} // namespace

// The search is built wholly from the shared supplier picker spec, the caption "供  货  商：" and the
// box name tghs.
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

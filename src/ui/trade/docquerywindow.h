#pragma once

// TF_DocQueryWindow: the document queries of purchases and sales (TF_Cgth_Zdth "采购单据查询",
// TF_Xsdjcx "销售单据查询"). Saved documents over a period and a key (number, partner name or
// initials) in three views of one search:
// - "单据表": the documents, a returned one's type in red, with the lines of the current one;
// - "汇总表": quantity and amount per goods, with the movements of the current goods;
// - "明细表": the goods-ledger rows of the kind.
// "查看单据" and the double-clicks preview the current view's document ("打印单据内容" prints it
// without preview once), "打印" and "导出" take the current view's lists, "详细查找" is the
// kind's advanced search, "整单退货" and the lines' "退货(&Z)" start a return in the kind's
// return window (a TF_ReturnWindow), guarded by the kind's return right.
//
// A window gives its DocQuerySpec (the fields, statements, captions and names of its kind)
// and keeps only what its kind does differently: further views (the sales chart), the two
// return commands, its extra keys.
//
//     DocQuerySpec s;
//     s.className = "TF_Cgth_Zdth";  s.title = "采购单据查询";  s.keyLabel = "按供货商/单据号查询：";
//     s.fields = {"j_sn", "j_jhrq", "ghs_name", "供货商名称", ...};
//     s.documentsStatement = [](const QueryCriteria& c) { return receiptsStatement(c, true); };
//     ...
//     TF_Cgth_Zdth::TF_Cgth_Zdth(QWidget* parent) : TF_DocQueryWindow(purchaseQuerySpec(), parent)
//     {
//         buildPanel();
//     }

#include "logic/core/rights.h"
#include "ui/blocks/querypanel.h"

class TF_ReturnWindow;

// The fields of a kind's documents and lines, and the captions that name them.
struct DocQueryFields {
    const char* number;             // "j_sn"
    const char* date;               // "j_jhrq"
    const char* partner;            // "ghs_name"
    const char* partnerCaption;     // "供货商名称"
    const char* payable;            // "j_yfje"
    const char* payableCaption;     // "应付金额"
    const char* paid;               // "j_sfje"
    const char* paidCaption;        // "实付金额"
    const char* discount;           // "j_yhje"
    const char* original;           // "j_sn2"
    const char* note;               // "j_note"
    const char* returned;           // "j_th": 1 when the document was returned whole
    const char* linePrice;          // "jh_dj"
    const char* lineQuantity;       // "jh_sl"
    const char* lineAmount;         // "jh_zje"
};

struct DocQuerySpec {
    QString className;              // "TF_Cgth_Zdth"
    QString title;                  // "采购单据查询"
    QString keyLabel;               // "按供货商/单据号查询："
    DocQueryFields fields;
    // The format of the documents' and lines' amounts and of their sums.
    QString amountFormat = fmt::AmountDoc;
    // The first footer cell of the documents and of the lines: the caption, or '' for the
    // count of the rows.
    QString documentsTotalCaption;  // "单据合计："
    QString linesTotalCaption;      // "品种合计："

    // "单据表": the documents and the lines of one.
    QString documentsQuery;         // "Q_Jhd"
    std::function<SqlStatement(const QueryCriteria&)> documentsStatement;
    // The list the window opens with: no key and no filter.
    std::function<SqlStatement(const QueryCriteria&)> openingStatement;
    QString linesQuery;             // "Q_Jhsp2"
    std::function<SqlStatement(const QString& number)> linesStatement;
    QString documentsPrintTitle;    // "采购进货单据表"

    // "汇总表": per goods, and the movements of one goods.
    QString summaryQuery;           // "Q_GoodsHZ"
    std::function<SqlStatement(const QueryCriteria&)> summaryStatement;
    QString movementsQuery;         // "Q_GoodsList"
    QList<GridColumn> movementColumns;
    QList<FooterCell> movementFooter;
    std::function<SqlStatement(const QueryCriteria&, const QString& goods)> movementsStatement;
    bool movementsOpenDocument = false;   // a double click on a movement previews its document
    QString summaryPrintTitle;      // "商品采购进货汇总表"

    // "明细表": the goods-ledger rows.
    QString detailsQuery;           // "Q_GoodsList"
    QList<GridColumn> detailColumns;
    QList<FooterCell> detailFooter;
    std::function<SqlStatement(const QueryCriteria&)> detailsStatement;
    QString detailsPrintTitle;      // "商品采购进货明细表"
    const char* detailsNumberCaption = "单据号";    // the printed number's caption: "进货单号"
    const char* detailsActorCaption = "主演主唱";
    const char* detailsPartnerCaption = "供货商";

    // Opened with this HandoffCaller, the window searches HandoffDocKind ("cgjh").
    QString caller;
    QString searchDialog;           // the advanced search: "TF_Cgth_Zdth_Search"
    QString returnWindow;           // "TF_Cgth"
    Command returnCommand = Command::PurchaseReturn;
    QString returnMode;             // HandoffMode while the return window is open beneath: "cgth"
    // Copies a document line into the return's lines under the return's number.
    bool (*copyLineToReturn)(Database& db, qint64 lineId, const QString& returnNumber,
                             const QString& operatorName) = nullptr;
    // The shared queries closed when the window closes.
    QStringList closedQueries;
};

class TF_DocQueryWindow : public TF_QueryWindow {
    Q_OBJECT
public:
    enum View { Documents = 0, Summary = 1, Details = 2 };

    const DocQuerySpec& docSpec() const { return spec_; }

    // "查询(F2)": the search of the current view.
    void btnSearch2Click() { panel()->search(); }
    // The list the window opens with: documents of the period, no key and no filter.
    void openDocumentList();
    // "查看单据" and the double-clicks: the document of the current view, previewed (or
    // printed without preview once after "打印单据内容").
    void btn_ChaKanClick();
    // "打印单据内容": the document straight to the printer.
    void btnPopPrin2Click();
    // "详细查找": the kind's advanced search.
    virtual void btn_ChaZhaoClick();
    // "整单退货": every line of the current document into a return.
    virtual void btn_ZdthClick() = 0;
    // "退货(&Z)" of the lines grid: the current line into a return.
    virtual void btnRThClick() = 0;

    // The document of the current view's row: the documents grid's number, or the gl_djh of
    // the summary's movements or of the details; '' in another view or when that grid is empty.
    QString currentDocument() const;
    bool directPrint() const { return directPrint_; }

protected:
    TF_DocQueryWindow(const DocQuerySpec& spec, QWidget* parent);
    // Builds the panel with the three views, then the window's further views.
    void buildPanel(const QList<QueryViewSpec>& furtherViews = {});

    void formShow() override;
    void hideEvent(QHideEvent* event) override;
    // At each showing, after the opening list and before an opener's search.
    virtual void shown() {}
    // After the window closed its queries.
    virtual void closed() {}

    // The return window when it is there and the operator holds the kind's return right
    // (refused with the main window's message otherwise); nullptr else.
    TF_ReturnWindow* returnWindow();
    // The return window is open beneath this query.
    bool returnWindowBeneath() const;
    // "整单退货": the return window prepares the whole return of the current document (or
    // refuses). True when it did.
    bool prepareWholeReturn();
    // Copies the current line of the documents view into the return open beneath, or into
    // a new return. False when nothing was copied.
    bool copyCurrentLineToReturn();

private:
    DocQuerySpec spec_;
    bool directPrint_ = false;
};

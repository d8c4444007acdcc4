#pragma once

// ReturnQueryPage: the query tab of a return window (the purchase return's and the customer
// return's "退货查询"): the saved returns over a period and a key, in the views the kind
// gives (documents with their lines, per goods with its return movements, line by line).
// The page builds the three views from the kind's statements and names and adds its buttons
// "查看单据" (the current view's return, previewed with the return's own print), "高级查询"
// (the kind's advanced search, whose warehouse and operator filters stay until the return
// window's next activation) and "退出" (the window closes). Every grid's right-click "打印(&Z)"
// prints the current view's list. Its statements run when it is shown, or when the window
// asks (F2).
//
//     ReturnQuerySpec s;
//     s.returnWindow = "TF_Xsth";  s.searchCaller = "xsth";  s.searchDialog = "TF_Xsth_Search";
//     s.keyLabel = "客户/单据号：";  s.partnerField = "kh_name";  s.partnerCaption = "客户名称";
//     s.documents = [](const QueryCriteria& c) { return customerReturnsStatement(c); };  ...
//     build(s);

#include "ui/blocks/querypanel.h"
#include "ui/trade/docquerypage.h"

struct ReturnQuerySpec {
    QString returnWindow;      // "TF_Cgth": whose saved returns print
    QString searchCaller;      // HandoffCaller while the advanced search runs: "cgth"
    QString searchDialog;      // "TF_Cgth_Zdth_Search"
    QString keyLabel;          // "供货商/单据号："
    // The documents: the partner's name column and caption, the date and note columns.
    QString partnerField;      // "ghs_name"
    const char* partnerCaption = "供货商名称";
    QString dateField;         // "th_thrq"
    QString noteField;         // "th_note"
    // The list prints' titles and the details print's number caption.
    QString documentsTitle;    // "采购退货单据表"
    QString summaryTitle;      // "商品采购退货汇总表"
    QString detailsTitle;      // "商品采购退货明细表"
    const char* detailsNumberCaption = "进货单号";
    // The shared queries: documents, lines, summary, movements, details.
    QStringList queryNames;
    // The statements: the returns (positive yfje, sfje, wfje, yhje), one return's lines, per
    // goods (sl, zje), every return movement of one goods and the detail rows (positive sl, zje).
    std::function<SqlStatement(const QueryCriteria&)> documents;
    std::function<SqlStatement(const QString& number)> lines;
    std::function<SqlStatement(const QueryCriteria&)> summary;
    std::function<SqlStatement(const QString& goods)> movements;
    std::function<SqlStatement(const QueryCriteria&)> details;
};

class ReturnQueryPage : public DocQueryPage {
    Q_OBJECT
public:
    enum View { Documents = 0, Summary = 1, Details = 2 };

    explicit ReturnQueryPage(QWidget* parent = nullptr);
    QueryPanel* panel() const { return panel_; }

    void resetQuery() override;
    void setSearchKey(const QString& key) override { panel_->setKey(key); }
    // "查询(F2)".
    void runSearch() override;
    void closeQueries() override;

    // The saved return of the current view: the document table's row, the summary's
    // movement, or the detail row; '' when that grid is empty.
    QString currentReturn() const;
    // "查看单据": the current view's return, previewed.
    void btn_ChaKanClick();
    // "高级查询".
    void btn_SearchClick();
    // "打印(&Z)": the current view's list.
    void btnRPrinClick() { panel_->runPrint(0); }

protected:
    void build(const ReturnQuerySpec& spec);
    void showEvent(QShowEvent* event) override;

private:
    ReturnQuerySpec spec_;
    QueryPanel* panel_ = nullptr;
    bool stale_ = true;   // searched since the last reset or change of what is searched
};

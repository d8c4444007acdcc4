#pragma once

// The summary tabs of the account windows, beside the ledger tab (partneraccounts.h):
//   supplier window  cxTab2 "供货商供货情况"     supply, per goods or as movement lines
//                    cxTab3 "供货商商品销售情况" how its goods sold, with profit and margin
//                    cxTab4 "供货商账务"         the statement per supplier
//                    cxTab5 "我方付款明细"       the payment journal (hidden but for "cgjh5")
//   customer window  cxTab2 "客户消费情况表"     consumption per goods, as sale lines, as a
//                                               monthly chart
//                    cxTab4 "客户账务信息"       the statement per customer
//                    cxTab5 "客户回款明细"       the receipt journal (hidden but for "spxs5")
// (logic/accounts/partner_tabs.h holds their statements.)
//
// Each tab is a QueryPanel with its own period, name box and buttons, made when the tab is
// first entered or its panel first asked for (the window opens on the ledger, and a tab the
// operator never opens costs its opening nothing). Entering a tab runs its entry (its
// defaults, then its query); F2 and "查询(F2)" run the active tab's query;
// the tab picker (the partner list below the tab, opened by the button beside the name or
// by typing in it) hands the chosen partner to the active tab. PartnerAccountTabs holds
// what both sides share (the statement and journal tabs, the picker, the prints' rules);
// SupplierAccountTabs and CustomerAccountTabs add the goods tabs of their side.

#include "logic/accounts/partner_ledger.h"
#include "ui/blocks/querypanel.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <optional>

// The account windows' texts, written as UTF-8 literals: u("供货商账务").
namespace accounttexts {
inline QString u(const char* s) { return QString::fromUtf8(s); }
} // namespace accounttexts

class ChartPage;
class PartnerPanel;
class QCheckBox;
class QTabWidget;
class TF_PartnerAccounts;
class TF_PartnerGoodsQuery;

class PartnerAccountTabs : public QObject {
    Q_OBJECT
public:
    PartnerAccountTabs(TF_PartnerAccounts* window, QTabWidget* tabs);

    PartnerSide side() const { return side_; }
    bool supplier() const { return side_ == PartnerSide::Supplier; }
    // The panel of a tab page (nullptr for the ledger tab), and of the tabs by role.
    QueryPanel* panel(QWidget* page) const;
    QueryPanel* statementPanel() const { return made(statement_); }
    QueryPanel* journalPanel() const { return made(journal_); }
    QWidget* journalPage() const { return journalPage_; }
    QCheckBox* owingBox() const
    {
        made(statement_);
        return owing_;
    }
    // The tab picker, made when first shown or asked for.
    PartnerPanel* tabPicker();
    void closePickerQueries();
    // The advanced query of the goods tabs (created on first use).
    TF_PartnerGoodsQuery* goodsQuery();

    // The window's activation: the journal tab hidden again; the supplier window also
    // starts every tab's period on the first of the month.
    virtual void activate();
    // Entering a tab: its defaults, then its query.
    void enter(QWidget* page);
    // F2 and "查询(F2)" on the page.
    void search(QWidget* page);
    // "cgjh5" / "spxs5": the journal tab shown and made active, listing the partner.
    void openJournal(const QString& partnerName);

    // The tab picker: shown under the page's name box, filtered by the typed text.
    void showPicker(QWidget* page);
    bool pickerShown() const;
    void hidePicker();
    void confirmPicker();
    void modifyPartner();

    // "只显示…欠款…": the statement shows only the partners that still owe (or are owed).
    void applyOwingFilter();
    // "查看单据" of the journal: the document of the journal row.
    void previewJournalRow();
    // The shared queries the tabs use, closed with the window.
    QStringList queryNames() const { return queries_; }

protected:
    struct Tab {
        QWidget* page = nullptr;
        QueryPanel** slot = nullptr; // the member that holds the panel once made
        std::function<void()> enter;
        // The tab picker's choice: the partner's code and name.
        std::function<void(const QString& code, const QString& name)> picked;
        QueryPanelSpec spec;         // until the panel is made
        std::function<void()> made;  // finishes the page once its panel is made
        QueryPanel* panel() const { return *slot; }
    };

    // A tab page whose panel is built from `spec` (the name box, the pick button, the typing
    // that opens the picker and the query button are filled in here) when the page is first
    // entered or the panel first asked for: the panel goes into `*slot`, then `made` finishes
    // the page. A partner picked goes into the name box and runs the query, unless `picked`
    // does otherwise.
    void addTab(const QString& objectName, const QString& caption, QueryPanelSpec spec, QueryPanel** slot,
                const std::function<void()>& made, const std::function<void()>& enter,
                const std::function<void(const QString&, const QString&)>& picked = {}, int at = -1);
    // The panel of `slot`, its tab made first if it is not yet.
    QueryPanel* made(QueryPanel* const& slot) const;
    void makeTab(Tab& t);
    Tab* tabOf(QWidget* page);
    QueryPanelSpec tabSpec(const QString& date1, const QString& date2, const QString& keyName) const;
    void keepQuery(const QString& name) { queries_ << name; }
    // The partner name typed in the panel's box, trimmed.
    static QString typedName(const QueryPanel* panel) { return panel->key(); }
    QWidget* window() const;

    // The shared tabs, built by the constructor of each side after its goods tabs.
    void buildStatementTab();
    void buildJournalTab();

    // What the goods tabs of both sides share: the summary view "汇总表" (cxGrid21, per goods
    // the quantity, amount and stock, with its list print), the exports of the views (the
    // button and the grid pop-up "导出为Excel(&E)" of the menu, their queries kept), the
    // buttons 退出, 打印, 高级查询 and 导出 (btn_Exit<n> ...), and the advanced query of the
    // goods: false when the name box is empty (said) or the query is left unconfirmed.
    QueryViewSpec goodsSummaryView(const QString& queryName, const QString& printTitle) const;
    void addGoodsExports(const QList<QueryViewSpec*>& views, const QString& menuName, QueryPanel* const* panel);
    QList<QueryButton> goodsTabButtons(int n, const std::function<void()>& advancedSearch) const;
    bool askGoods(QueryPanel* panel);

    TF_PartnerAccounts* window_;
    QTabWidget* tabs_;
    PartnerSide side_;
    QList<Tab> tabList_;
    QueryPanel* statement_ = nullptr;
    QueryPanel* journal_ = nullptr;
    QWidget* journalPage_ = nullptr;
    // The period the last activation gave every tab (supplier window): a tab made after it
    // starts on it too.
    std::optional<DateRange> activePeriod_;
    QCheckBox* owing_ = nullptr;
    PartnerPanel* picker_ = nullptr;
    TF_PartnerGoodsQuery* goodsQuery_ = nullptr;
    QStringList queries_;
};

// The supplier window's supply and goods sales tabs.
class SupplierAccountTabs : public PartnerAccountTabs {
    Q_OBJECT
public:
    SupplierAccountTabs(TF_PartnerAccounts* window, QTabWidget* tabs);

    QueryPanel* supplyPanel() const { return made(supply_); }
    QueryPanel* salesPanel() const { return made(sales_); }
    // The goods text of the sales tab's advanced query, kept until the tab is entered again.
    QString salesGoodsFilter() const { return goodsFilter_; }
    // "高级查询" of the two tabs.
    void supplySearchClick();
    void salesSearchClick();

    // The views of the two goods tabs, in radio order.
    enum View { Detail = 0, Summary = 1 };

private:
    QueryPanel* supply_ = nullptr;
    QueryPanel* sales_ = nullptr;
    QString goodsFilter_;
};

// The customer window's consumption tab.
class CustomerAccountTabs : public PartnerAccountTabs {
    Q_OBJECT
public:
    CustomerAccountTabs(TF_PartnerAccounts* window, QTabWidget* tabs);

    QueryPanel* consumptionPanel() const { return made(consumption_); }
    // The monthly chart "月消费统计图" of the consumption tab.
    ChartPage* chartPage() const
    {
        made(consumption_);
        return chart_;
    }
    void consumptionSearchClick();

    enum View { Detail = 0, Summary = 1, Chart = 2 };

private:
    void fillChart(const QueryCriteria& c);

    QueryPanel* consumption_ = nullptr;
    ChartPage* chart_ = nullptr;
};

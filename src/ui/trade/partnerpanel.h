#pragma once

// PartnerPanel: the partner picker panel of the document windows (the supplier panel
// RzPanelGhs of the purchase receipt and return, the customer panel RzPanelKh of the sales
// document and the customer return).
//
// A search box tkey, the page "all" (cxTabSheet1, the partners not forbidden, on the shared
// Q_Ghsxx / Q_Khxx) and, where configured, the page "recent" (cxTabSheet2, the partners
// with documents of the kind, latest first); "add" (F8) with its drop-down "new" and
// "copy from the other side", "modify" (F9), "确定(F5)" and "退出(Esc)". Every change of
// the search text filters the grid of the page shown (in its shared query) by the OR of "contains"
// over name, short code, code, phone and address, case ignored.
//
//     PartnerPanelSpec s = PartnerPanelSpec::suppliers();        // the receipt's configuration
//     auto* panel = new PartnerPanel(s, this);
//     connect(panel, &PartnerPanel::partnerChosen, this, [](const QString& code, const QString& name) {...});
//     panel->open();            // points the queries at their statements (activation); each
//                               // page runs its statement when it is shown

//     panel->showPanel();  panel->filter("红");  panel->confirm();  panel->hidePanel();

#include "logic/masterdata/partner_store.h"
#include "ui/widgets/grid.h"

#include <QFrame>

class QAction;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class SharedQuery;

struct PartnerPanelSpec {
    PartnerKind kind = PartnerKind::Supplier;
    QString panelName;            // "RzPanelGhs"
    QString searchLabel;          // "查找供货商(F2)："
    QString searchHint;
    QString allCaption;           // "全部供货商信息"
    QString allQuery;             // "Q_Ghsxx"
    QString allStatement;
    QString recentCaption;        // "最近往来供货商"; '' without the page
    QString recentQuery;          // "Q_GhsxxLs"
    QString recentStatement;
    QList<GridColumn> columns;
    QList<FooterCell> allFooter;
    QStringList searchFields;     // the five fields of the filter
    bool addButton = true;        // the add button and its drop-down
    QString addCaption;           // "添加供货商(F8)"
    QString addNewCaption;        // "新增加供货商(&Y)"
    QString copyCaption;          // "从客户资料中复制(&Z)"
    // Set into HandoffDocKind before the add dialog ('' leaves it alone): the customer add
    // dialog turns it into "xs9" when it saved.
    QString addDocKind;
    // A partner just added is handed on at once, as if chosen in the panel.
    bool chooseAdded = false;

    // The purchase receipt's supplier panel; the others change what differs.
    static PartnerPanelSpec suppliers();
    static PartnerPanelSpec customers();
};

// The statement of the "recent" page: the partners with documents of the kind, latest first.
QString recentPartnersStatement(PartnerKind kind);

class PartnerPanel : public QFrame {
    Q_OBJECT
public:
    explicit PartnerPanel(const PartnerPanelSpec& spec, QWidget* parent = nullptr);

    const PartnerPanelSpec& spec() const { return spec_; }
    QLineEdit* searchBox() const { return tkey_; }
    QTabWidget* pages() const { return pages_; }
    TFGrid* allGrid() const { return allGrid_; }
    TFGrid* recentGrid() const { return recentGrid_; }
    // The grid of the page shown.
    TFGrid* shownGrid() const;
    SharedQuery& allQuery() const;

    // Points the queries at their statements; a page's grid opens its query when it is
    // shown (and reads it again when shown after the database changed).
    void open();
    void closeQueries();
    void showPanel();
    void hidePanel();
    bool isShown() const { return isVisible(); }
    // Filters the grid of the page shown by the text (trimmed).
    void filter(const QString& text);

    // "确定(F5)": hands on the current partner of the page shown (nothing on an empty page).
    bool confirm();
    // "新增加…" / F8: the add dialog; the all-partners query is reopened, the new partner made
    // current (and chosen, with chooseAdded). Returns the new code.
    QString addPartner();
    // "修改(F9)": the modify dialog on the current row of the all-partners page, only when it
    // has rows; the query is reopened.
    QString modifyPartner();
    // "从…资料中复制(&Z)".
    QString copyPartner();

Q_SIGNALS:
    void partnerChosen(const QString& code, const QString& name);

private:
    void reopenAll();

    PartnerPanelSpec spec_;
    QLineEdit* tkey_;
    QTabWidget* pages_;
    TFGrid* allGrid_;
    TFGrid* recentGrid_ = nullptr;
};

#pragma once

// QuerySearchDialog: the advanced search of the document queries ("查找"): a partner box with
// a picker button, the period, and keyed combos ("所有仓库", "所有操作员" first). Each showing
// sets the dates to the opening range, refills the combos with their first item chosen,
// empties the partner box and focuses it, and clears HandoffDocKind; "查询(F5)" (or F5) sets
// HandoffDocKind to "1" and closes, "退出(Esc)" closes. The opener reads the choices after
// the dialog closed:
//
//     QuerySearchSpec s;
//     s.className = "TF_Cgth_Zdth_Search";
//     s.partnerLabel = "供  货  商：";  s.partnerName = "tghs";
//     s.pickerClass = "TF_Cgth_Zdth_Search_GhsSele";   // writes the chosen name back through
//     s.pickerChannel = "searchSupplier";               // handback (tag: the dialog's class name)
//     s.combos = {{"comCk", "仓库名称：", "jxc_ckxx", "ck_name", "ck_sn", "id", "所有仓库"},
//                 {"comAdmin", "操  作  员：", "jxc_admin", "a_name", "a_sn", "id", "所有操作员"}};
//
//     if (execModal(dlg) ...; HandoffDocKind == "1") {
//         panel->setPeriod(dlg->period());   panel->setKey(dlg->partnerText());
//         panel->setFilter("ck_sn", dlg->chosenKey("comCk"));      // '' for "所有仓库"
//         panel->setFilter("a_name", dlg->chosenText("comAdmin")); // '' for "所有操作员"
//     }
//
// The advanced searches of the statistics windows ("_Cx") follow the same dialog with a
// protocol of their own: confirming sets HandoffPayKind; no period; a combo of fixed items
// ("所有单据", "进货单", "退货单") filled once that keeps its choice between showings; a
// salesman combo of the named employees; the partner box with an inline picker panel
// whose pick writes the code into a hand-off value at once (HandoffKey, HandoffCustomer),
// so a partner picked counts even when the dialog is then left with "退出(Esc)"; and
// tick boxes. Each showing empties the partner box and that hand-off value:
//
//     QuerySearchSpec s;
//     s.className = "TF_Spcgtj_Cx";
//     s.confirmHandoff = &HandoffPayKind;  s.period = false;  s.partnerLast = true;
//     s.combos = {warehouseSearchCombo("仓库名称："),
//                 QuerySearchCombo::fixed("comDj", "单据类型：", {"所有单据", "进货单", "退货单"}),
//                 salesmanSearchCombo("comUser", "经  办  人：", "所有业务员")};
//     s.partnerLabel = "供  货  商：";  s.partnerName = "tGhs";
//     s.partnerPanel = PickerPanelSpec::suppliers("RzPanel_Ghs");
//     s.partnerHandoff = &HandoffKey;
//     s.okCaption = "确定(F5)";
//
//     HandoffPayKind.clear();  execModal(dlg);
//     if (HandoffPayKind == "1") { HandoffPayKind.clear(); ... dlg->chosenText("comDj") ... }

#include "logic/core/database.h"
#include "logic/core/datepresets.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/blocks/tfdialog.h"

#include <QList>
#include <QString>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

struct QuerySearchCombo {
    QString objectName;
    QString label;
    QString table;
    QString displayField;
    QString keyField;
    QString order;
    QString firstText;                // the "all" item, key "-1"
    // "where u_name<>?": the rows of fillCxComboBoxKeyedWhereFirst ('' every row).
    QString where;
    SqlParams whereParams;
    // Fixed items instead of a table: filled when the dialog is made, the first chosen, and
    // the choice kept between showings.
    QStringList items;

    static QuerySearchCombo fixed(const QString& objectName, const QString& label, const QStringList& items);
};

// The warehouse combo comCk ("所有仓库" first) and a salesman combo of the named employees
// ("所有业务员" or "所有员工" first).
QuerySearchCombo warehouseSearchCombo(const QString& label);
QuerySearchCombo salesmanSearchCombo(const QString& objectName, const QString& label, const QString& firstText);

struct QuerySearchCheck {
    QString objectName;
    QString caption;
};

// A free text box (after the combos); it keeps its text between showings.
struct QuerySearchText {
    QString objectName;
    QString label;
    QString hint;
};

struct QuerySearchSpec {
    QString className;
    // Set to "1" by confirming (and emptied at each showing).
    QString* confirmHandoff = nullptr;    // nullptr: HandoffDocKind
    QString caption = QStringLiteral("查找");
    QString partnerLabel;
    QString partnerName;
    int partnerMaxLength = 64;
    QString pickerName = QStringLiteral("btnGhs");
    QString pickerClass;              // the picker window of the window registry
    QString pickerChannel;            // its handback channel
    bool period = true;
    QString dateLabel = QStringLiteral("开单日期：");
    QString dateTo = QStringLiteral("至：");
    QList<QuerySearchCombo> combos;
    // The partner box after the combos instead of first.
    bool partnerLast = false;
    // The inline picker of the partner box (instead of a picker window), and the hand-off
    // value that takes the picked partner's code.
    std::optional<PickerPanelSpec> partnerPanel;
    QString* partnerHandoff = nullptr;
    QString partnerCodeField;             // '' the panel's "_sn" field of its take field
    QList<QuerySearchCheck> checks;
    QList<QuerySearchText> texts;
    // The partner box keeps its text between showings (the hand-off value is still emptied).
    bool keepPartnerText = false;
    QString okCaption = QStringLiteral("查询(F5)");
    QString cancelCaption = QStringLiteral("退出(Esc)");

    // The statistics windows' searches ("_Cx", above) without their combos: the supplier
    // box "供 货 商：" tGhs with btnGhs and the panel RzPanel_Ghs (HandoffKey), or the
    // customer box "客户名称：" tKh with btnKh and RzPanel_Kh (HandoffCustomer).
    static QuerySearchSpec statsSuppliers(const QString& className, const QString& caption);
    static QuerySearchSpec statsCustomers(const QString& className, const QString& caption);
};

class QuerySearchDialog : public TFDialog {
    Q_OBJECT
public:
    explicit QuerySearchDialog(const QuerySearchSpec& spec, QWidget* parent = nullptr);

    DateRange period() const;
    // The partner box, trimmed.
    QString partnerText() const;
    QComboBox* combo(const QString& objectName) const;
    // The chosen item's key; '' for the "all" item (key "-1").
    QString chosenKey(const QString& objectName) const;
    // The chosen item's text; '' for the "all" item.
    QString chosenText(const QString& objectName) const;
    QCheckBox* check(const QString& objectName) const;
    bool isChecked(const QString& objectName) const;
    // A text box's text, trimmed.
    QString text(const QString& objectName) const;
    PickerPanel* partnerPanel() const { return panel_; }

    // "查询(F5)".
    void confirm();
    // The picker button.
    void choosePartner();

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    QString& confirmValue() const;
    void addPartnerRow(class QGridLayout* form, int& row);

    QuerySearchSpec spec_;
    QLineEdit* partner_ = nullptr;
    QDateEdit* date1_ = nullptr;
    QDateEdit* date2_ = nullptr;
    QList<QComboBox*> combos_;
    QList<QCheckBox*> checks_;
    QList<QLineEdit*> texts_;
    PickerPanel* panel_ = nullptr;
};

class QueryPanel;

// Shows the advanced search of that class and, when it was confirmed, puts its period and
// partner text into the panel, sets the panel's filters "ck_sn" (the key of comCk, '' for
// "所有仓库") and "a_name" (the text of comAdmin, '' for "所有操作员") and searches. False
// when cancelled.
bool runQueryAdvancedSearch(QueryPanel* panel, const QString& dialogClass);

// The zone and type dialog of the partner statistics ("高级查询", group "选择查询条件"):
// the zone combo comDq ("所有地区" first, then jxc_zone) and the partner type combo comLx
// ("所有类型" first, then jxc_ghstype or jxc_khtype), both refilled and set to their first
// item at each showing. "确定(F5)" and "退出(Esc)" only close it; the opener takes the two
// choices afterwards, however it was closed.
struct ZoneTypeSpec {
    QString className;                // "TF_Spxstj_Ghs"
    QString typeLabel;                // "供货商类型："
    QString typeTable;
    QString typeField;
    QString typeKey;

    static ZoneTypeSpec suppliers(const QString& className);
    static ZoneTypeSpec customers(const QString& className);
};

class ZoneTypeDialog : public TFDialog {
    Q_OBJECT
public:
    explicit ZoneTypeDialog(const ZoneTypeSpec& spec, QWidget* parent = nullptr);

    inline static const QString AllZones = QStringLiteral("所有地区");
    inline static const QString AllTypes = QStringLiteral("所有类型");

    // The chosen zone and type names; '' for "所有地区" and "所有类型".
    QString zone() const;
    QString type() const;

protected:
    void formShow() override;

private:
    ZoneTypeSpec spec_;
    QComboBox* comDq_ = nullptr;
    QComboBox* comLx_ = nullptr;
};

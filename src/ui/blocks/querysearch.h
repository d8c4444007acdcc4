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

#include "logic/core/datepresets.h"
#include "ui/blocks/tfdialog.h"

#include <QList>
#include <QString>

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
};

struct QuerySearchSpec {
    QString className;
    QString caption = QStringLiteral("查找");
    QString partnerLabel;
    QString partnerName;
    int partnerMaxLength = 64;
    QString pickerName = QStringLiteral("btnGhs");
    QString pickerClass;              // the picker window of the window registry
    QString pickerChannel;            // its handback channel
    QString dateLabel = QStringLiteral("开单日期：");
    QString dateTo = QStringLiteral("至：");
    QList<QuerySearchCombo> combos;
    QString okCaption = QStringLiteral("查询(F5)");
    QString cancelCaption = QStringLiteral("退出(Esc)");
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

    // "查询(F5)".
    void confirm();
    // The picker button.
    void choosePartner();

protected:
    void formShow() override;

private:
    QuerySearchSpec spec_;
    QLineEdit* partner_ = nullptr;
    QDateEdit* date1_ = nullptr;
    QDateEdit* date2_ = nullptr;
    QList<QComboBox*> combos_;
};

class QueryPanel;

// Shows the advanced search of that class and, when it was confirmed, puts its period and
// partner text into the panel, sets the panel's filters "ck_sn" (the key of comCk, '' for
// "所有仓库") and "a_name" (the text of comAdmin, '' for "所有操作员") and searches. False
// when cancelled.
bool runQueryAdvancedSearch(QueryPanel* panel, const QString& dialogClass);

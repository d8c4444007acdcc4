#pragma once

// The document lookup TF_Djcx ("单据查询"): every saved document of the nine kinds in one
// list, whatever its date (doclookup.h); a filter on number, reference number or note;
// the goods lines of the selected document; and the preview of the selected document on
// its own layout (docprints.h), from which it is printed. It changes no data.

#include "logic/core/dockinds.h"
#include "ui/blocks/tfdialog.h"
#include "ui/trade/docprint.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class SharedQuery;
class TFGrid;

class TF_Djcx : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Djcx(QWidget* parent = nullptr);

    // Loads the list (no filter) and shows the lines of the current document.
    void setInitValue();
    // "查询(F2)", F2, Enter in the search box: filters the loaded list on djh, djh2 and
    // dnote (any of them contains the text, in any case); an empty text shows every row.
    void btnSearch3Click();
    // The lines of the selected document; none for a payment or an empty list.
    void setDjDetail();
    // "查看单据", a double click: the preview of the selected document (nothing without one).
    void btnChakan2Click();
    // The print of the selected document; nullopt with an empty list.
    std::optional<DocumentPrint> selectedPrint();
    // The number of the selected document ('' with an empty list).
    QString selectedNumber() const;

    QLineEdit* tname;
    QPushButton* btnSearch3;
    QPushButton* btnChakan2;
    QPushButton* btn_Exit3;
    TFGrid* cxGrid1;
    TFGrid* cxGrid2;
    QLabel* xxnr;

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SharedQuery& list() const;
    SharedQuery& lines() const;
};

#pragma once

// The POS sales journal TF_Posxs_Lsz ("POS销售流水账"): on "单据流水表" every till sale and
// return of a period (held sales too) with its tenders, by cashier and handler; on
// "商品明细表" the goods lines of the documents whose number, member card or member name
// contains the typed text (required; its presets only set the dates). Each tab has its own
// period with times, prints and exports its grid, and any document is previewed (printPos).

#include "ui/blocks/querypanel.h"

class QComboBox;
class QTabWidget;

class TF_Posxs_Lsz : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Lsz(QWidget* parent = nullptr);

    QueryPanel* documents() const { return documents_; }
    QueryPanel* lines() const { return lines_; }
    // "查看单据" and a double-click: the focused document.
    void btn_ChaKanClick();

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildDocuments(QWidget* page);
    void buildLines(QWidget* page);

    QTabWidget* tabs_ = nullptr;
    QueryPanel* documents_ = nullptr;
    QueryPanel* lines_ = nullptr;
    QComboBox* comAdmin_ = nullptr;
    QComboBox* comUser_ = nullptr;
};

#pragma once

// The year-end closing TF_Nzjs ("年终结算", the maintenance hub, administrator only): the
// closed years (Q_Nzjs, newest first, net of returns) and "确定(F5)", which closes the
// chosen year after a safety copy (yearend.h), all or nothing.

#include "ui/blocks/tfdialog.h"

class QLabel;
class QSpinBox;
class SharedQuery;
class TFGrid;

class TF_Nzjs : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Nzjs(QWidget* parent = nullptr);

    TFGrid* grid() const { return cxGrid1_; }

    // "确定(F5)": the question, the refusal of a closed year, the safety copy, the closing.
    void btnOKClick();
    // "导出(F3)": the list into a workbook.
    void btnExportClick();

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    SharedQuery& query() const;
    void showPeriod();

    QSpinBox* seYear_ = nullptr;
    QLabel* lblDate_ = nullptr;
    TFGrid* cxGrid1_ = nullptr;
};

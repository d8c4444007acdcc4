#pragma once

// TF_Spxstj_Fx ("单品分析"): how the goods in HandoffGoods (its name in the label spmc, set by
// the opener) sells against its class and the shop this year, month and day (item_analysis.h):
// each showing writes the current operator's staging rows and lists those above code 4
// ("表格显示", cxGrid1 on Q_Tjfx); "图表显示" draws its net quantity as a line, per day
// ("按日分析": tdate11 "至" tdate12) or per month ("按月分析": nian1/yue1 "至" nian2/yue2).
// Closing removes the operator's rows.

#include "ui/blocks/tfdialog.h"

class MonthBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QTabWidget;
class TFChart;
class TFGrid;

class TF_Spxstj_Fx : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Spxstj_Fx(QWidget* parent = nullptr);

    // The daily and monthly charts ("查询" of each mode).
    void btnSearch1Click();
    void btnSearch2Click();

    QTabWidget* pages() const { return cxPage_; }
    TFGrid* grid() const { return cxGrid1_; }
    TFChart* chart() const { return chart_; }

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    void showDaily();
    void showMonthly();

    QLabel* spmc_ = nullptr;
    QTabWidget* cxPage_ = nullptr;
    TFGrid* cxGrid1_ = nullptr;
    QRadioButton* rRfx_ = nullptr;
    QRadioButton* rYfx_ = nullptr;
    QWidget* dailyPanel_ = nullptr;
    QWidget* monthlyPanel_ = nullptr;
    QDateEdit* tdate11_ = nullptr;
    QDateEdit* tdate12_ = nullptr;
    MonthBox* from_ = nullptr;
    MonthBox* to_ = nullptr;
    TFChart* chart_ = nullptr;
    bool shownRows_ = false;
};

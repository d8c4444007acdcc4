#pragma once

// TF_Yyfx ("营业分析"): how the business went (business_analysis.h), on three
// pages.
//
// "综合分析" (cxTab1): the sheet of one period ("统计时间：" tdate11 "至"
// tdate12) and one warehouse (comCk): purchases, sales, transfers, loss and
// overflow, the current stock, the payments and the profit, each section's
// title a link to the window behind it (opened under its own right; greyed
// while that window is not built). "统计(F2)" runs it, "今日统计(F3)" runs it
// for today, a warehouse chosen runs it; "打印" previews the sheet
// "营业(综合)分析". Each showing resets this page to today and all warehouses
// and runs it.
//
// "按日分析" (cxTab2): the daily business totals of a period, newest row first,
// as a list or a bar chart of the measure chosen in comNr. "按月分析" (cxTab3):
// the monthly totals of all warehouses between two months (nian1/yue1 to
// nian2/yue2), newest month first, as a list or a bar chart (comNr3); the date
// presets cannot reach it. Entering either page resets it (this month, or
// January to December of this year) to its list and runs it; "打印" and "导出"
// take the list.

#include "logic/statistics/business_analysis.h"
#include "ui/blocks/statswindow.h"

#include <QHash>

class ChartPage;
class MonthBox;
class QComboBox;
class QLabel;

class TF_Yyfx : public StatsWindow {
    Q_OBJECT
public:
    explicit TF_Yyfx(QWidget* parent = nullptr);

    enum Page { Overview = 0, Daily = 1, Monthly = 2 };
    enum View { List = 0, Chart = 1 };

    // "统计(F2)" of the overview, "今日统计(F3)".
    void btnSearch1Click();
    void btnSearch11Click();
    // The daily and monthly lists.
    void btnSearch2Click();
    void btnSearch3Click();
    // The charts of the daily and monthly pages, from the list rows read last.
    void setTab2Chart();
    void setTab3Chart();
    // "打印" of the overview.
    void printOverview();
    TFReport overviewReport() const;

    // The text of a label of the sheet ("cgds", "xsje", ...).
    QString label(const QString& name) const;
    QComboBox* warehouseCombo() const { return comCk_; }
    ChartPage* dailyChart() const { return dailyChart_; }
    ChartPage* monthlyChart() const { return monthlyChart_; }
    MonthBox* fromMonth() const { return from_; }
    MonthBox* toMonth() const { return to_; }

protected:
    void activate() override;
    void enterPage(int page) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* makeSheet(QWidget* parent);
    QueryPanel* makeDailyPage();
    QueryPanel* makeMonthlyPage();
    void fillSheet(const DateRange& period);

    QComboBox* comCk_ = nullptr;
    QHash<QString, QLabel*> labels_;
    ChartPage* dailyChart_ = nullptr;
    ChartPage* monthlyChart_ = nullptr;
    MonthBox* from_ = nullptr;
    MonthBox* to_ = nullptr;
};

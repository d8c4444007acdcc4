#pragma once

// The sales document query TF_Xsdjcx ("销售单据查询"), a document query
// (trade/docquerywindow.h) over saved sales (the till's included): the key is the number, the
// customer's name or initials; "单据表" holds the sales with their lines, "汇总表" the sales
// movements of the current goods, "明细表" the sales rows of the goods ledger with profit and
// profit rate. A fourth view, "日销售统计图", shows amount, quantity or profit per sales date
// as bars or a line, for every goods or for one chosen in the goods panel. The advanced search
// TF_Xsth_Search (customer picker TF_Xsth_Search_KhSele) leaves a warehouse and an operator
// filter that every later search keeps until another advanced search changes them; the list
// shown at opening ignores them. A whole sale or one line is returned in the customer return
// TF_Xsth.

#include "logic/sales/sales_queries.h"
#include "ui/blocks/querysearch.h"
#include "ui/trade/docquerywindow.h"
#include "ui/trade/searchpicker.h"

class QChart;
class TFChart;
class QComboBox;
class QLineEdit;
class PickerPanel;
class QRadioButton;

class TF_Xsdjcx : public TF_DocQueryWindow {
    Q_OBJECT
public:
    explicit TF_Xsdjcx(QWidget* parent = nullptr);

    enum { Chart = 3 };

    // The list the window opens with: sales of the period, no key and no filter.
    void setLsxsdList() { openDocumentList(); }
    // "详细查找": nothing in the chart view.
    void btn_ChaZhaoClick() override;
    // "整单退货": every line of the current sale into a customer return; the query closes
    // (the return window opens over it when it was not beneath). Refused in the chart view.
    void btn_ZdthClick() override;
    // "退货(&Z)" of the lines grid: the current line into a customer return, with a notice.
    void btnRThClick() override;

    // --- The chart ---------------------------------------------------------------------
    // Rebuilds the chart from the days last read (the combo's content, bars or a line).
    void setChartValue();
    // "…" beside the goods box: the goods panel.
    void btnGoodsClick();
    // "确定(F5)" of the goods panel: the chart of the current goods over the period.
    void btnKhOKClick();
    // "退出(Esc)" of the goods panel.
    void btnKhExitClick();
    QChart* chart() const;
    const QList<DaySales>& chartDays() const { return days_; }

    QString currentSale() const { return currentDocument(); }

protected:
    void shown() override;
    void closed() override;

private:
    QWidget* makeChartPage(QWidget* parent);
    void readChart(const SqlStatement& byDay);

    QList<DaySales> days_;
    TFChart* chartView_ = nullptr;
    QLineEdit* goodsKey_ = nullptr;
    QComboBox* content_ = nullptr;
    QRadioButton* bars_ = nullptr;
    QRadioButton* line_ = nullptr;
    PickerPanel* goodsPanel_ = nullptr;
};

// The advanced search of the sales query and of the customer return's query tab.
class TF_Xsth_Search : public QuerySearchDialog {
    Q_OBJECT
public:
    explicit TF_Xsth_Search(QWidget* parent = nullptr);
};

// The customer picker of the advanced search.
class TF_Xsth_Search_KhSele : public SearchPartnerPicker {
    Q_OBJECT
public:
    explicit TF_Xsth_Search_KhSele(QWidget* parent = nullptr);
};

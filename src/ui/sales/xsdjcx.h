#pragma once

// The sales document query TF_Xsdjcx ("销售单据查询"): saved sales (the till's included) over
// a period and a key (number, customer name or initials), in four views of one search:
// "单据表" (sales with the lines of the current one), "汇总表" (quantity and amount per goods,
// with the sales movements of the current goods), "明细表" (the sales rows of the goods
// ledger with profit and profit rate) and "日销售统计图" (amount, quantity or profit per
// sales date as bars or a line, for every goods or for one chosen in the goods panel).
// It previews or prints a sale, prints and exports the lists, narrows the search with the
// advanced search TF_Xsth_Search (customer picker TF_Xsth_Search_KhSele), and starts a
// customer return of a whole sale or of one line in the customer return window TF_Xsth.
//
// The advanced search leaves a warehouse and an operator filter that every later search of
// the window keeps until another advanced search changes them; the list shown at opening
// ignores them. Both returns are guarded by the customer-return right.

#include "logic/sales/sales_queries.h"
#include "ui/blocks/querypanel.h"
#include "ui/blocks/querysearch.h"
#include "ui/trade/searchpicker.h"

class QChart;
class TFChart;
class QComboBox;
class QLineEdit;
class PickerPanel;
class QRadioButton;

class TF_Xsdjcx : public TF_QueryWindow {
    Q_OBJECT
public:
    explicit TF_Xsdjcx(QWidget* parent = nullptr);

    enum View { Documents = 0, Summary = 1, Details = 2, Chart = 3 };

    // "查询(F2)": the search of the current view.
    void btnSearch2Click() { panel()->search(); }
    // The list the window opens with: sales of the period, no key and no filter.
    void setLsxsdList();
    // "查看单据" and the double-clicks: the sale of the current view, previewed (or printed
    // without preview once after "打印单据内容"); nothing in the chart view.
    void btn_ChaKanClick();
    // "打印单据内容": the sale straight to the printer.
    void btnPopPrin2Click();
    // "详细查找": nothing in the chart view.
    void btn_ChaZhaoClick();
    // "整单退货": every line of the current sale into a customer return.
    void btn_ZdthClick();
    // "退货(&Z)" of the lines grid: the current line into a customer return.
    void btnRThClick();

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

    // The sale of the current view's row: the documents grid's gl_djh, or the gl_djh of the
    // summary's movements or of the details; '' in the chart view or when that grid is empty.
    QString currentSale() const;
    bool directPrint() const { return directPrint_; }

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeChartPage(QWidget* parent);
    void readChart(const SqlStatement& byDay);
    // The customer return window is there and the operator holds the customer-return right.
    bool mayReturn();
    bool returnWindowBeneath() const;

    bool directPrint_ = false;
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

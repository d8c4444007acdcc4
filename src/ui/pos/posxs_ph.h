#pragma once

// The till's sales ranking TF_Posxs_Ph ("POS 销售排行"): three pages of "cxPage" (by goods,
// by cashier, by goods class), each with its own period with times, its grid "表格显示" and
// its chart "图形显示" (bars or a pie of the measure chosen in "显示内容："), its print on the
// window's own layout and its export. The goods page hands goods to the purchase and return
// reference lists. Sums are net of returns (the till's rows of the goods ledger).

#include "ui/blocks/statswindow.h"

class ClassChooser;
class QComboBox;

class TF_Posxs_Ph : public StatsWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Ph(QWidget* parent = nullptr);

    enum Tab { Goods = 0, Cashiers = 1, Classes = 2 };

    TFGrid* grid(int tab) const;
    ChartPage* chartPage(int tab) const { return charts_[tab]; }
    // Draws the tab's chart from its grid's rows (nothing while the grid is empty).
    void setChartValue(int tab);
    // "进货参考" / "退货参考": the reference list of that side.
    void openReferenceList(bool purchase);
    // The goods grid's pop-up: the focused goods onto a reference list.
    void addToReferenceList(bool purchase);

protected:
    void activate() override;
    void enterPage(int page) override;

private:
    QueryPanelSpec tabSpec(int tab);
    // Shows the tab's grid page and its chart choices at their first items, quietly.
    void resetTab(int tab);
    // "最近一月(&X)" here runs from the first day of the previous month to yesterday.
    void useLastMonthToYesterday(QueryPanel* panel);

    ChartPage* charts_[3] = {};
    QComboBox* comAdmin_ = nullptr;
    ClassChooser* tsplb_ = nullptr;
};

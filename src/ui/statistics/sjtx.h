#pragma once

// The day's reminders TF_Sjtx ("今日事件提醒"), shown by the main window after each log-in
// while jxc_txdisp.t_sjtx is "0". Three tabs, each a query panel:
//   "我方收款提醒"   the sales whose collection date lies in the period and that are still
//                    owed (logic/statistics/day_reminders.h), of the customer chosen in the
//                    picker beside the customer box (text typed into the box is not used);
//   "商品事件提醒"   the goods reminder rules due in the period, kept by TF_Sjtxgl_Add,
//                    TF_Sjtxgl_Modi (sjtxgl.h) and "删除";
//   "商品库存量报警" the goods below their minimum (every warehouse) or stocked in the chosen
//                    warehouse, no period.
// Each showing resets the tabs to today, runs the three searches, sets the three counts and
// shows the first tab with rows (collection, goods reminders, stock alarm) or the first one.
// Closing stores the tick box "程序启动时不再弹出本窗口" into t_sjtx ("1" ticked, "0" not).

#include "ui/blocks/tfdialog.h"
#include "ui/trade/deskprint.h"

#include <QList>

class PickerPanel;
class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class QueryPanel;
class TFGrid;
class TFReport;

class TF_Sjtx : public TFDialog {
    Q_OBJECT
public:
    enum Tab { CollectionTab = 0, GoodsTab = 1, StockTab = 2 };

    explicit TF_Sjtx(QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    QueryPanel* panel(int tab) const { return panels_.value(tab); }
    TFGrid* grid(int tab) const;
    PickerPanel* customerPicker() const { return picker_; }
    QString customerFilter() const { return customer_; }
    QString countText(int tab) const;

    // The commands of the tabs' buttons and right-click menus.
    void btnChakanClick();   // "查看单据": the focused sale's preview
    void btnModi1Click();    // "修改" of the collection tab: TF_Sjtxgl_Modi1
    void btnAddClick();      // "增加"
    void btnModi2Click();    // "修改" of the goods reminder tab
    void btnDelClick();      // "删除"
    TFReport stockReport() const;

protected:
    void formShow() override;

public Q_SLOTS:
    void done(int result) override;

private:
    QueryPanel* buildCollectionTab();
    QueryPanel* buildGoodsTab();
    QueryPanel* buildStockTab();
    void tabChanged(int tab);
    // The warehouse combo refilled ("所有仓库" first) and set to its first item.
    void refillWarehouses();
    QString warehouseKey() const;
    void reopenGoods();

    QTabWidget* tabs_ = nullptr;
    QList<QueryPanel*> panels_;
    QList<QLabel*> counts_;
    PickerPanel* picker_ = nullptr;
    QComboBox* comCk_ = nullptr;
    QCheckBox* chkDisp_ = nullptr;
    QString customer_;
    // Sales whose date was moved: listed until the next collection search.
    QList<qint64> kept_;
    bool filling_ = false;
    bool opening_ = false;
    DeskDocumentPrint prints_;
};

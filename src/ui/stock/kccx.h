#pragma once

// The stock query TF_Kccx: what each goods has in stock in one warehouse or in all of them,
// at what average cost and value ("库存变动情况"), every goods' purchases, returns and sales
// over a period ("商品变动情况"), and the goods catalogue by class ("商品信息查询"); with
// its advanced search TF_Kccx_Cx and the average-cost correction TF_Kccx_Jj. TF_Kccx2 is
// the simple stock lookup: quantities only. The statements are in logic/stock/stock_query.h.

#include "logic/stock/stock_query.h"
#include "ui/blocks/tfdialog.h"

#include <QWidget>

class ClassChooser;
class GoodsClassTree;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QueryPanel;
class SharedQuery;
class TFGrid;

// The filter row of the stock list and of the simple lookup: warehouse, class, key, the two
// check boxes and "查询(F2)". A change of the warehouse or of a check box asks for a search,
// except while the window sets the filters itself (reset()).
class StockFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit StockFilterBar(QWidget* host);

    // "所有仓库" and every warehouse, the root class, empty key, both boxes off; asks nothing.
    void reset();
    StockListCriteria criteria() const;
    bool allWarehouses() const;

    QComboBox* comCk;
    ClassChooser* tsplb;
    QLineEdit* tkey;
    QCheckBox* chk0;
    QCheckBox* chkJy;
    QPushButton* btnCx1;

Q_SIGNALS:
    void searchRequested();

private:
    bool settingUp_ = false;
};

// The warehouse choice of the stock windows: "所有仓库" (key "-1") and every warehouse.
void fillWarehouseChoice(QComboBox* combo);

class TF_Kccx : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Kccx(QWidget* parent = nullptr);

    // --- stock list -------------------------------------------------------------------
    void btnCx1Click();
    void btnAllClick();
    void btnMxClick();            // "查看明细": the goods stock detail of the selected goods
    void btnJhClick();            // "进货参考"
    void btnThClick();            // "退货参考"
    void btnJjClick();            // "修改均价"
    void btnFindClick();          // "查找"
    void splitBundle(const QString& mode);   // "cf" or "kb"
    void btnPrint1Click();
    void btnExport1Click();
    void copyGoodsName();
    void copyGoodsCode();
    void addToReference(const QString& caller);  // "jadd" or "tadd"
    void addAlarmGoods();
    // The report the print previews.
    class TFReport stockReport() const;
    // --- movement page ------------------------------------------------------------------
    void btnSearch1Click();
    void movementDetail();
    // --- goods information page -----------------------------------------------------------
    void resetCatalogue();
    void classFilter(const QString& code);
    void typedClassName(const QString& text);
    void quickSearch();

    QTabWidget* tabs;
    QWidget* cxTab1;
    QWidget* cxTab2;
    QWidget* cxTab3;
    StockFilterBar* filters;
    TFGrid* cxGrid1;
    QPushButton* btnAll;
    QPushButton* btnMx;
    QPushButton* btnJh;
    QPushButton* btnTh;
    QPushButton* btnJj;
    QPushButton* btnFind;
    QPushButton* btnCfkb;
    QPushButton* btnPrint1;
    QPushButton* btnExport1;
    QPushButton* btnExit1;
    QMenu* popupMenu;
    QueryPanel* movement;
    // goods information
    QLineEdit* tlb;
    QTabWidget* classPages;
    GoodsClassTree* classTree;
    TFGrid* classList;
    QLineEdit* tbm;
    QCheckBox* chkDisp;
    TFGrid* goodsGrid;

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SharedQuery& stockList() const;
    void runStockList(const SqlStatement& s);
    void pageShown(int index);
    bool linkKnown(const QString& className) const;
    void openDetail(const TFGrid* grid);
    QMenu* splitBundleMenu(QWidget* parent);

    QAction* detailAction_ = nullptr;
    QList<QAction*> rowActions_;
};

class TF_Kccx_Cx : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Kccx_Cx(QWidget* parent = nullptr);

    void btnOkClick();
    void showSuppliers();
    void filterSuppliers();
    void takeSupplier();
    StockSearchCriteria criteria() const;

    QComboBox* comCk;
    QLineEdit* tghs;
    QPushButton* btnGhs;
    QComboBox* comOp;
    QSpinBox* tsl;
    QWidget* supplierPanel;
    TFGrid* ghsGrid;

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TF_Kccx_Jj : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Kccx_Jj(QWidget* parent = nullptr);

    // Fills the dialog before it is shown.
    void setGoods(const QString& code, const QString& name, const QString& warehouseName,
                  const QString& warehouseCode, Money cost);
    void btnOKClick();

    QLabel* lblSn;
    QLabel* lblName;
    QLabel* lblCk;
    QLabel* lblJj;
    QLabel* RSN;
    QLineEdit* tjj;
};

class TF_Kccx2 : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Kccx2(QWidget* parent = nullptr);

    void btnCx1Click();
    void btnExportClick();
    void btnPrintClick();
    class TFReport lookupReport() const;

    StockFilterBar* filters;
    TFGrid* cxGrid1;
    QPushButton* btnExport;
    QPushButton* btnPrint;
    QPushButton* btnExit;

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SharedQuery& lookup() const;
};



#pragma once

// TF_Kcpd ("库存盘点"): the stocktake sheets. Tab "盘点列表" lists the pending sheets
// (cxGrid1) and the lines of the current one (cxGrid2); sheets are entered and changed in
// TF_Kcpd_Add, filtered with TF_Kcpd_Cx, applied to the stock by the wizard TF_Kcpd_Pd.
// Tab "历史盘点查询" lists the applied lines. Recording sheets never touches the stock.

#include "logic/base/money.h"
#include "ui/blocks/tfdialog.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/report.h"

#include <QFrame>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QueryPanel;
class GoodsClassTree;

// The quantity panel of the stocktake windows: three labels (goods number, goods name and
// book quantity, or sheet number), the box "盘点数量" taking whole numbers of up to 7
// characters, "确定" (btnPanelOK) and "退出" (btnPanelExit).
class StocktakeQuantityPanel : public QFrame {
    Q_OBJECT
public:
    StocktakeQuantityPanel(const QString& thirdCaption, QWidget* parent);
    void open(const QString& goods, const QString& name, const QString& third, const QString& quantity);
    QLineEdit* box() const { return box_; }
    // The box's value (an empty box counts 0).
    qint64 quantity() const;

Q_SIGNALS:
    void accepted();

private:
    QLabel* goods_;
    QLabel* name_;
    QLabel* third_;
    QLineEdit* box_;
};

// The filters of the stocktake lists: warehouses with "所有仓库" (key "-1") first and operators
// (jxc_admin by id) with "所有操作员" first, both on their first item.
void fillStocktakeFilters(QComboBox* warehouses, QComboBox* operators);
// The warehouse key, or the operator name, chosen ('' on the first item: no condition).
QString stocktakeFilterKey(const QComboBox* combo);
QString stocktakeFilterName(const QComboBox* combo);

// A list print of the stocktake windows: title, heading lines (left, right), the table and a
// closing line.
TFReport stocktakeListReport(const QString& title, const QList<QPair<QString, QString>>& headings,
                             const GridTable& table, const QString& summary);

// The sheet TF_Kcpd_Add opens: empty number for a new one.
struct StocktakeSheetHeader {
    QString number;
    QString date;
    QString warehouseName;
    QString operatorName;
    QString note;
};

class TF_Kcpd : public TFDialog {
    Q_OBJECT
public:
    enum Tab { ListTab = 0, HistoryTab = 1 };
    explicit TF_Kcpd(QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    TFGrid* sheetGrid() const { return sheetGrid_; }
    TFGrid* lineGrid() const { return lineGrid_; }
    QueryPanel* historyPanel() const { return history_; }
    StocktakeQuantityPanel* quantityPanel() const { return panel_; }
    int sheetCount() const;
    int lineCount() const;
    // The current sheet of the list ('' without one).
    QString currentSheet() const;

    void FormActivate();
    void reloadSheets();
    void showLines();
    void btnViewClick();
    void btnStartClick();
    void btnCxClick();
    void btnAddSheetClick();
    void btnModiSheetClick();
    void btnDelSheetClick();
    void btnAddGoodsClick();
    void btnModiGoodsClick();
    void btnDelGoodsClick();
    void panelOKClick();
    // History tab.
    void historyPageShow();
    void btnHistoryViewClick();
    void btnHistoryPrintClick();
    TFReport historyReport() const;
    // The print of a sheet, with the header values as printed.
    TFReport sheetReport(const QString& number, const QString& date, const QString& warehouse,
                         const QString& operatorName, const QString& note) const;

protected:
    void formShow() override;

private:
    QWidget* buildList();
    QWidget* buildHistory();
    void openEntry(bool existing);
    void afterEntry();

    bool settingUp_ = false;
    QTabWidget* tabs_ = nullptr;
    TFGrid* sheetGrid_ = nullptr;
    TFGrid* lineGrid_ = nullptr;
    QLabel* sheetLabel_ = nullptr;
    StocktakeQuantityPanel* panel_ = nullptr;
    QueryPanel* history_ = nullptr;
    QComboBox* historyCk_ = nullptr;
    QComboBox* historyOp_ = nullptr;
    // The advanced filter in force until the window is shown again.
    QString filterFrom_, filterTo_, filterWarehouse_, filterOperator_;
    bool filtered_ = false;
};

// "盘点单查询": warehouse ("所有仓库" first), operator ("所有操作员" first) and the period from the
// first day of the month to today; both buttons only close it.
class TF_Kcpd_Cx : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Kcpd_Cx(QWidget* parent = nullptr);
    QString warehouseKey() const;   // '' all
    QString operatorName() const;   // '' all
    QDate from() const;
    QDate to() const;

protected:
    void formShow() override;

private:
    QComboBox* comCk_;
    QComboBox* comOp_;
    QDateEdit* date1_;
    QDateEdit* date2_;
};

// "录入盘点商品": the goods of the chosen warehouse (all, or one class's) and the sheet's lines.
class TF_Kcpd_Add : public TFDialog {
    Q_OBJECT
public:
    enum Page { GoodsPage = 0, ClassPage = 1 };
    explicit TF_Kcpd_Add(QWidget* parent = nullptr);

    // The sheet the next showing opens (HandoffMode "add": a new sheet; "modi": this one).
    void setSheet(const StocktakeSheetHeader& sheet) { sheet_ = sheet; }
    QString number() const;
    QTabWidget* pages() const { return pages_; }
    TFGrid* goodsGrid(int page) const { return page == ClassPage ? classGoods_ : goods_; }
    TFGrid* shownGoodsGrid() const;
    TFGrid* lineGrid() const { return lines_; }
    TFGrid* classList() const { return classList_; }
    GoodsClassTree* classTree() const { return tree_; }
    QLineEdit* searchBox() const { return tkey_; }
    StocktakeQuantityPanel* quantityPanel() const { return panel_; }
    int lineCount() const;

    void reloadGoods();
    void reloadLines();
    // "确定" / double click on a goods.
    void btnChooseClick();
    // "修改" / double click on a line.
    void btnModiClick();
    void btnDelClick();
    void panelOKClick();
    // A class was clicked in the tree or the class list: its goods are listed.
    void chooseClass();

protected:
    void formShow() override;
    void done(int result) override;

private:
    void applySearch();
    void lockHeader();

    StocktakeSheetHeader sheet_;
    bool newSheet_ = true;
    bool loading_ = false;
    bool editing_ = false;       // the panel edits a line (else adds one)
    qint64 editId_ = 0;
    QString chosenGoods_;        // the goods and book quantity of a new line
    Money chosenBook_;
    QLabel* number_ = nullptr;
    QComboBox* comCk_ = nullptr;
    QDateEdit* date_ = nullptr;
    QLabel* operator_ = nullptr;
    QLineEdit* note_ = nullptr;
    QLineEdit* tkey_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTabWidget* classTabs_ = nullptr;
    TFGrid* goods_ = nullptr;
    TFGrid* classGoods_ = nullptr;
    GoodsClassTree* tree_ = nullptr;
    TFGrid* classList_ = nullptr;
    TFGrid* lines_ = nullptr;
    StocktakeQuantityPanel* panel_ = nullptr;
};

#pragma once

// TF_Bsby ("商品报损/报溢"): loss and overflow reports. Tab "报损/报溢" enters one report:
// kind comDjlx (商品报损 / 商品报溢, locked while the report has lines), date dateCg (a
// change renumbers the report and moves its lines), warehouse comCk, number gldjh, handler
// comUser (its last item opens the handler picker), note tnote, the lines picked with
// TF_Bsby_Add, the confirmation preview TF_Bsby_Confirm before the save (F5), print and
// preview "bsby" and the close question. Tab "报损/报溢查询" lists saved reports of the kind
// chosen in comType as "单据表", "汇总表" and "明细表", with the advanced query TF_Bsby_Cx
// (warehouse, handler, only the stocktake's reports). Opened with HandoffCaller "yyfx" it
// starts on the query tab.

#include "logic/core/dockinds.h"
#include "ui/blocks/tfdialog.h"
#include "ui/stock/stockpicker.h"
#include "ui/widgets/grid.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QueryPanel;
struct LossOverflowFilter;
struct QueryCriteria;

// The loss and overflow picker's variant (stockpicker.h).
const StockPickerVariant& lossOverflowPickerVariant();

class TF_Bsby : public TFDialog, public StockDocument {
    Q_OBJECT
public:
    enum Tab { EntryTab = 0, QueryTab = 1 };
    enum View { Documents = 0, Summary = 1, Details = 2 };

    explicit TF_Bsby(QWidget* parent = nullptr);

    // The kind of the report entered (comDjlx) and of the query (comType).
    DocKind kind() const;
    DocKind queryKind() const;
    // The kind's wording: "报损" or "报溢".
    static QString kindWord(DocKind kind);

    // StockDocument
    QString stockWarehouseKey() const override;
    QString documentNumber() const override { return number_; }
    void picksCopied() override;
    qint64 currentLineId() const override;
    Money currentLineQuantity() const override;
    QString currentLineNote() const override;
    void updateCurrentLine(Money quantity, const QString& note) override;

    QTabWidget* tabs() const { return tabs_; }
    TFGrid* lineGrid() const { return grid_; }
    QueryPanel* queryPanel() const { return panel_; }
    QString warehouseName() const;
    int lineCount() const;

    // Set-up of a new report.
    void FormActivate();
    void comDjlxPropertiesChange();
    void reloadLines();
    void btnAddOldClick();
    void btnModiClick();
    void btnDelClick();
    void dateCgCloseUp();
    // "保存(F5)"; true when the report was saved.
    bool btnOKClick();
    void btnPrin_WClick();
    void btnPrin_XClick();

    // Query tab.
    void cxPageChange();
    void comTypePropertiesChange();
    void btnSearch1Click();
    void btn_DeleClick();
    void btn_ChaKanClick();
    void btnRPrinClick();
    // The advanced query's filter (keys; '' or "-1" no condition) and stocktake flag.
    void setQueryFilter(const QString& warehouseKey, const QString& handlerKey, bool stocktakeOnly);

    // Closing: the unsaved report's question.
    void reject() override;

protected:
    void formShow() override;

private:
    QWidget* buildEntry();
    QWidget* buildQuery();
    bool handleKey(QKeyEvent* event);
    void comUserChanged(int index);
    void setLineButtons(bool visible);
    void startNumber();
    void setQueryCaptions();
    LossOverflowFilter queryFilter(const QueryCriteria& c) const;
    void closeQueries();

    QString number_;
    bool settingUp_ = false;
    QTabWidget* tabs_ = nullptr;
    QLabel* title_ = nullptr;
    QComboBox* comDjlx_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QDateEdit* dateCg_ = nullptr;
    QComboBox* comCk_ = nullptr;
    QLabel* gldjh_ = nullptr;
    QComboBox* comUser_ = nullptr;
    QToolButton* btnUser_ = nullptr;
    QLineEdit* tnote_ = nullptr;
    QPushButton* btnModi_ = nullptr;
    QPushButton* btnDel_ = nullptr;
    QPushButton* btnPrin_ = nullptr;
    TFGrid* grid_ = nullptr;
    QComboBox* comType_ = nullptr;
    QueryPanel* panel_ = nullptr;
};

// "报损确认" / "报溢确认": the lines with each goods' total stock before and after; "确定(F5)"
// sets HandoffMode "OK".
class TF_Bsby_Confirm : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Bsby_Confirm(QWidget* parent = nullptr);
    TFGrid* grid() const { return grid_; }
    QString totalText() const;
    void btnOKClick();

protected:
    void formShow() override;

private:
    QLabel* heading_;
    QLabel* warehouseCaption_;
    QLabel* warehouse_;
    QLabel* total_;
    QLabel* goodsCaption_;
    TFGrid* grid_;
};

// "库存报损查询" / "库存报溢查询": warehouse ("所有仓库" first), handler ("所有经办人" first) and
// the stocktake-only box, which keeps its state.
class TF_Bsby_Cx : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Bsby_Cx(QWidget* parent = nullptr);
    QString warehouseKey() const;
    QString handlerKey() const;
    bool stocktakeOnly() const;
    void btnOKClick();

protected:
    void formShow() override;

private:
    QLabel* warehouseLabel_;
    QComboBox* comCk_;
    QComboBox* comUser_;
    QCheckBox* cbPd_;
};

class TF_Bsby_Add : public StockPicker {
    Q_OBJECT
public:
    explicit TF_Bsby_Add(QWidget* parent = nullptr) : StockPicker(lossOverflowPickerVariant(), parent) {}
};

class TF_Bsby_Sele : public StockPickDialog {
    Q_OBJECT
public:
    explicit TF_Bsby_Sele(QWidget* parent = nullptr) : StockPickDialog(lossOverflowPickerVariant(), parent) {}
};

class TF_Bsby_Modi : public StockLineDialog {
    Q_OBJECT
public:
    explicit TF_Bsby_Modi(QWidget* parent = nullptr) : StockLineDialog(lossOverflowPickerVariant(), parent) {}
};


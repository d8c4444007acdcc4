#pragma once

// TF_Kcdb ("库存调拨"): the stock transfer. Tab "库存调拨单" enters one transfer: out warehouse
// comCk, in warehouse comCk2, date dateCg (a change renumbers the transfer and moves its
// lines), number gldjh, handler comUser (its last item opens the handler picker), note
// tnote, the lines picked with TF_Kcdb_Add or imported with TF_Kcdb_Import, save (F5),
// print and preview "kcdbd", export of the lines, and the close question. Tab "库存调拨查询"
// lists saved transfers as "单据表", "汇总表" and "明细表" with the advanced query TF_Kcdb_Cx.
// Opened with HandoffCaller "yyfx" it starts on the query tab.

#include "ui/blocks/tfdialog.h"
#include "ui/stock/stockpicker.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/report.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTabWidget;
class QToolButton;
class QueryPanel;

// The transfer picker's variant (transfer/stockpicker.h).
const StockPickerVariant& transferPickerVariant();

class TF_Kcdb : public TFDialog, public StockDocument {
    Q_OBJECT
public:
    enum Tab { EntryTab = 0, QueryTab = 1 };
    enum View { Documents = 0, Summary = 1, Details = 2 };

    explicit TF_Kcdb(QWidget* parent = nullptr);

    // StockDocument
    QString stockWarehouseKey() const override;
    QString documentNumber() const override { return number_; }
    void picksCopied() override;
    qint64 currentLineId() const override;
    Money currentLineQuantity() const override;
    void updateCurrentLine(Money quantity, const QString& note) override;

    QTabWidget* tabs() const { return tabs_; }
    TFGrid* lineGrid() const { return grid_; }
    QueryPanel* queryPanel() const { return panel_; }
    int lineCount() const;

    // Set-up of a new transfer.
    void FormActivate();
    void reloadLines();
    void btnAddOldClick();
    void btnModiClick();
    void btnDelClick();
    void setButtons();
    void dateCgCloseUp();
    // "保存(F5)"; true when the transfer was saved.
    bool btnOKClick();
    void btnPrin_WClick();
    void btnPrin_XClick();
    void btnExportClick();
    void btnImportClick();

    // Query tab.
    void cxPageChange();
    void btnSearch2Click();
    void btn_DeleClick();
    void btn_ChaKanClick();
    void btnRPrinClick();
    // The filter of the advanced query (keys; '' no condition).
    void setQueryFilter(const QString& outKey, const QString& inKey, const QString& handlerKey);

    // Closing: the unsaved transfer's question.
    void reject() override;

protected:
    void formShow() override;

private:
    QWidget* buildEntry();
    QWidget* buildQuery();
    bool handleKey(QKeyEvent* event);
    void comUserChanged(int index);
    bool warehousesDiffer();
    TFReport transferReport(const QString& number, const QString& date, const QString& handler,
                            const QString& outName, const QString& inName);
    void closeQueries();

    QString number_;
    bool settingUp_ = false;
    QTabWidget* tabs_ = nullptr;
    QComboBox* comCk_ = nullptr;
    QComboBox* comCk2_ = nullptr;
    QDateEdit* dateCg_ = nullptr;
    QLabel* gldjh_ = nullptr;
    QComboBox* comUser_ = nullptr;
    QToolButton* btnUser_ = nullptr;
    QLineEdit* tnote_ = nullptr;
    QPushButton* btnModi_ = nullptr;
    QPushButton* btnDel_ = nullptr;
    QPushButton* btnPrin_ = nullptr;
    TFGrid* grid_ = nullptr;
    QueryPanel* panel_ = nullptr;
};

// "库存调拨高级查询": out and in warehouse ("所有仓库" first) and handler ("所有经办人" first).
class TF_Kcdb_Cx : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Kcdb_Cx(QWidget* parent = nullptr);
    QString outKey() const;
    QString inKey() const;
    QString handlerKey() const;
    void btnOKClick();

protected:
    void formShow() override;

private:
    QComboBox* comCk_;
    QComboBox* comCk2_;
    QComboBox* comUser_;
};

class TF_Kcdb_Add : public StockPicker {
    Q_OBJECT
public:
    explicit TF_Kcdb_Add(QWidget* parent = nullptr) : StockPicker(transferPickerVariant(), parent) {}
};

class TF_Kcdb_Sele : public StockPickDialog {
    Q_OBJECT
public:
    explicit TF_Kcdb_Sele(QWidget* parent = nullptr) : StockPickDialog(transferPickerVariant(), parent) {}
};

class TF_Kcdb_Modi : public StockLineDialog {
    Q_OBJECT
public:
    explicit TF_Kcdb_Modi(QWidget* parent = nullptr) : StockLineDialog(transferPickerVariant(), parent) {}
};


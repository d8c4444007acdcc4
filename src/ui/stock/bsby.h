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
#include "ui/stock/stockentry.h"
#include "ui/stock/stockpicker.h"
#include "ui/widgets/grid.h"

class QCheckBox;
class QComboBox;
class QLabel;
struct LossOverflowFilter;
struct QueryCriteria;

// The loss and overflow picker's variant (stockpicker.h).
const StockPickerVariant& lossOverflowPickerVariant();

class TF_Bsby : public TF_StockEntryWindow {
    Q_OBJECT
public:
    explicit TF_Bsby(QWidget* parent = nullptr);

    // The kind of the report entered (comDjlx) and of the query (comType).
    DocKind kind() const;
    DocKind queryKind() const;
    // The kind's wording: "报损" or "报溢".
    static QString kindWord(DocKind kind);

    // StockDocument
    void picksCopied() override;
    QString currentLineNote() const override;

    QString warehouseName() const;

    // Set-up of a new report.
    void FormActivate() override;
    void comDjlxPropertiesChange();
    void btnAddOldClick() override;
    // "保存(F5)"; true when the report was saved.
    bool btnOKClick() override;

    // Query tab.
    void cxPageChange() override;
    void comTypePropertiesChange();
    void btnSearch1Click();
    void btnRPrinClick();
    // The advanced query's filter (keys; '' or "-1" no condition) and stocktake flag.
    void setQueryFilter(const QString& warehouseKey, const QString& handlerKey, bool stocktakeOnly);

protected:
    QWidget* buildEntry() override;
    QWidget* buildQuery() override;
    bool handleKey(QKeyEvent* event) override;
    QString headerTable() const override;
    QString numberPrefix() const override;
    QString linesSql() const override;
    void renumberLines(Database& db, const QString& from, const QString& to) override;
    void updateLine(Database& db, qint64 id, Money quantity, const QString& note) override;
    void deleteLine(Database& db, qint64 id) override;
    void deleteLines(Database& db) override;
    TFReport entryReport() override;
    void takeQueryFilter(QDialog* query) override;
    void previewSaved(const TFGrid& grid) override;

private:
    void setQueryCaptions();
    LossOverflowFilter queryFilter(const QueryCriteria& c) const;

    QComboBox* comDjlx_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QComboBox* comType_ = nullptr;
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
class TF_Bsby_Cx : public StockQueryDialog {
    Q_OBJECT
public:
    explicit TF_Bsby_Cx(QWidget* parent = nullptr);
    QString warehouseKey() const;
    QString handlerKey() const;
    bool stocktakeOnly() const;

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


#pragma once

// TF_Kcdb ("库存调拨"): the stock transfer. Tab "库存调拨单" enters one transfer: out warehouse
// comCk, in warehouse comCk2, date dateCg (a change renumbers the transfer and moves its
// lines), number gldjh, handler comUser (its last item opens the handler picker), note
// tnote, the lines picked with TF_Kcdb_Add or imported with TF_Kcdb_Import, save (F5),
// print and preview "kcdbd", export of the lines, and the close question. Tab "库存调拨查询"
// lists saved transfers as "单据表", "汇总表" and "明细表" with the advanced query TF_Kcdb_Cx.
// Opened with HandoffCaller "yyfx" it starts on the query tab.

#include "ui/stock/stockentry.h"
#include "ui/stock/stockpicker.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/report.h"

class QComboBox;

// The transfer picker's variant (transfer/stockpicker.h).
const StockPickerVariant& transferPickerVariant();

class TF_Kcdb : public TF_StockEntryWindow {
    Q_OBJECT
public:
    explicit TF_Kcdb(QWidget* parent = nullptr);

    void picksCopied() override;

    // Set-up of a new transfer.
    void FormActivate() override;
    void btnAddOldClick() override;
    // Hides modify, delete and print once the transfer has no lines.
    void setButtons();
    // "保存(F5)"; true when the transfer was saved.
    bool btnOKClick() override;
    void btnExportClick();
    void btnImportClick();

    // Query tab.
    void btnSearch2Click();
    void btnRPrinClick();
    // The filter of the advanced query (keys; '' no condition).
    void setQueryFilter(const QString& outKey, const QString& inKey, const QString& handlerKey);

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
    // The print: only with two different warehouses, the preview only with lines.
    bool mayPrint(bool preview) override;
    bool gridLinesOn() override;
    void takeQueryFilter(QDialog* query) override;
    void previewSaved(const TFGrid& grid) override;

private:
    bool warehousesDiffer();
    TFReport transferReport(const QString& number, const QString& date, const QString& handler,
                            const QString& outName, const QString& inName);

    QComboBox* comCk2_ = nullptr;
};

// "库存调拨高级查询": out and in warehouse ("所有仓库" first) and handler ("所有经办人" first).
class TF_Kcdb_Cx : public StockQueryDialog {
    Q_OBJECT
public:
    explicit TF_Kcdb_Cx(QWidget* parent = nullptr);
    QString outKey() const;
    QString inKey() const;
    QString handlerKey() const;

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


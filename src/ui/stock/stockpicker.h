#pragma once

// ui/stock — the stock documents' windows. The goods picker of the stock documents that
// take goods out of one warehouse (the transfer; loss and overflow build on the same
// classes): the goods listed are those with a stock row in the document's warehouse, the
// picks are the current operator's own rows of the pick list, and the confirmation copies
// them into the document's lines. A small quantity dialog takes one pick; the line dialog
// edits a pick (HandoffMode pickMode, "2") or a line of the document (lineMode, "3").
//
// The document window implements StockDocument; the picker and dialogs find it through
// the window registry by the variant's documentWindow.

#include "logic/base/money.h"
#include "logic/stock/stock_books.h"
#include "ui/trade/goodsinfo.h"
#include "ui/trade/goodspicker.h"

#include <functional>

class QLineEdit;

// What the picker and its dialogs need of the document window.
class StockDocument {
public:
    virtual ~StockDocument() = default;
    // The key of the warehouse the goods come from ('' when none is chosen).
    virtual QString stockWarehouseKey() const = 0;
    // The number the lines are stored under.
    virtual QString documentNumber() const = 0;
    // The picks were copied into the document (the lines are to be reopened).
    virtual void picksCopied() = 0;
    // The current document line: its id and goods (0 and '' without lines).
    virtual qint64 currentLineId() const = 0;
    virtual Money currentLineQuantity() const = 0;
    virtual QString currentLineNote() const { return {}; }
    // Rewrites the current line's quantity (and note) and reopens the lines.
    virtual void updateCurrentLine(Money quantity, const QString& note) = 0;
};

// What tells the transfer's picker from the loss and overflow picker.
struct StockPickerVariant {
    QString documentWindow;                 // "TF_Kcdb"
    QString pickerClass;                    // "TF_Kcdb_Add"
    QString quantityClass;                  // "TF_Kcdb_Sele"
    QString lineClass;                      // "TF_Kcdb_Modi"
    std::function<QString()> pickerCaption; // "增加商品(库存调拨)"
    std::function<QString()> quantityCaption;
    QString lineCaption = QStringLiteral("商品信息");
    bool negativeAllowed = false;           // loss and overflow: any quantity but 0
    QString quantityMessage;                // "数量必须大于0，重新输入！"
    bool note = false;                      // a "备注：" box of 64 characters per pick
    QString* stockHandoff = nullptr;        // where the listed stock travels as text
    QString listStatement;                  // "?" for the warehouse
    QString classStatement;                 // "?" for the class, then "?" for the warehouse
    QList<GridColumn> listColumns;
    QList<GridColumn> classColumns;
    QString countCaption;                   // "商品数"
    QString pickCountCaption;               // "商品数:"
    bool pickMenu = true;                   // the selected list's right-click menu and double click
    // The field under which the goods lists' footer counts ("商品数" beside it under g_sn).
    QString countField = QStringLiteral("g_jm");
    // The selected list's columns; empty: name, unit, performer, director, quantity (and note).
    QList<GridColumn> pickColumns;
    // HandoffMode while a pick is taken or changed, and while the document's line is changed.
    QString pickMode = QStringLiteral("2");
    QString lineMode = QStringLiteral("3");
    // The kind its picks are staged as, and the only rows it lists and copies.
    StockPickKind pickKind = StockPickKind::Stock;
    // Every opening starts from no picks (the operator's earlier picks are dropped).
    bool emptyPicksAtOpening = false;
    // The confirmation's copy of the operator's picks into the document's lines.
    std::function<int(Database&, const QString& number, const QString& operatorName)> copy;

    // A variant of the document window whose dialogs are named after it: "<window>_Add",
    // "<window>_Sele" and "<window>_Modi".
    static StockPickerVariant of(const QString& documentWindow);
};

StockDocument* stockDocument(const StockPickerVariant& v);

// The quantity rule of the variant; shows its message and returns false when refused.
bool stockQuantityAccepted(const StockPickerVariant& v, const QString& text, QWidget* parent);

// The goods, a "当前库存：" figure, a whole-number quantity of at most 5 digits and, for
// loss and overflow, a note; "确定(F5)" and "退出(Esc)".
class StockQuantityDialog : public TFDialog {
    Q_OBJECT
public:
    StockQuantityDialog(const StockPickerVariant& variant, const QString& className, QWidget* parent);

    GoodsInfoBox* info() const { return info_; }
    QLineEdit* quantityBox() const { return tsl_; }
    QLineEdit* noteBox() const { return tnote_; }
    // "确定(F5)".
    virtual void btnOKClick() = 0;

protected:
    const StockPickerVariant& variant() const { return variant_; }
    // The quantity rule; the dialog stays open with its value when it refuses.
    bool accepted();
    // Enter in the quantity box goes on to the note box when there is one; Enter in the last
    // box confirms as F5 does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    StockPickerVariant variant_;
    GoodsInfoBox* info_;
    QLineEdit* tsl_;
    QLineEdit* tnote_ = nullptr;
};

class StockPicker : public GoodsPicker {
    Q_OBJECT
public:
    explicit StockPicker(const StockPickerVariant& variant, QWidget* parent = nullptr);

    const StockPickerVariant& variant() const { return variant_; }
    void chooseGoods() override;
    void modifyPickRow() override;
    void addNewGoods() override {}

protected:
    QPair<QString, SqlParams> pageStatement(int page, const QString& classSn) const override;
    void copyToDocument() override;
    void formShow() override;

private:
    StockPickerVariant variant_;
};

// Takes one pick (quantity dialog).
class StockPickDialog : public StockQuantityDialog {
    Q_OBJECT
public:
    StockPickDialog(const StockPickerVariant& variant, QWidget* parent = nullptr);
    void btnOKClick() override;

protected:
    void formShow() override;
};

// Edits a pick (HandoffMode pickMode) or the document's current line (HandoffMode lineMode).
class StockLineDialog : public StockQuantityDialog {
    Q_OBJECT
public:
    StockLineDialog(const StockPickerVariant& variant, QWidget* parent = nullptr);
    void btnOKClick() override;

protected:
    void formShow() override;
};

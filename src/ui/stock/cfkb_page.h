#pragma once

// SplitBundlePage: one wizard tab of TF_Cfkb (cfkb.h), the split or the bundle. Three steps:
// the goods, warehouse and quantity; the component lines (stored as entered); the preview,
// whose "确定(F5)" saves. Each page has its own goods picker panel.

#include "logic/stock/split_bundle.h"
#include "ui/widgets/grid.h"

#include <QWidget>

class MoneyEdit;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// One wizard tab: the split or the bundle.
class SplitBundlePage : public QWidget {
    Q_OBJECT
public:
    enum Step { GoodsStep = 0, LinesStep = 1, ResultStep = 2 };

    SplitBundlePage(SplitBundleKind kind, QWidget* parent = nullptr);

    SplitBundleKind kind() const { return kind_; }
    QString number() const { return number_; }
    int step() const;
    bool pickerShown() const;
    bool panelShown() const;
    TFGrid* lineGrid() const { return lineGrid_; }
    TFGrid* previewGrid() const { return previewGrid_; }
    TFGrid* pickerGrid() const { return pickerGrid_; }
    int lineCount() const;

    // A fresh document: new number, step 1, the combos filled, everything else cleared.
    void initialise();
    // Chooses the warehouse by name and takes the goods as the picker's "确定" would; a goods
    // the list does not hold opens the picker instead.
    void startWith(const QString& warehouseName, const QString& goods);

    // Step 1.
    void btnGoodsClick();
    void goodsTyped(const QString& text);
    void warehouseChanged();
    void quantityChanged();
    bool btnNext1Click();
    // Step 2.
    void btnAddClick();
    void componentTyped(const QString& text);
    void btnModiClick();
    void btnDelClick();
    void btnPanelOKClick();
    void btnPanelCancelClick();
    void btnPrev2Click();
    bool btnNext2Click();
    // Step 3.
    void btnPrev3Click();
    // "确定(F5)"; true when the document was saved.
    bool btnSaveClick();
    // The goods picker.
    void btnPickOKClick();
    void btnPickExitClick();
    void dateChanged();

Q_SIGNALS:
    // "取消(Esc)" of a step.
    void closeRequested();

private:
    enum class PickerList { None, MainGoods, Components };

    QWidget* buildGoodsStep();
    QWidget* buildLinesStep();
    QWidget* buildResultStep();
    QFrame* buildPicker();
    void showStep(int step);
    void setPickerVisible(bool on);
    void clearGoods();
    void showGoodsInfo();
    void openPicker(PickerList list, const QString& filter);
    void loadPicker(PickerList list);
    void reloadLines();
    void fillWarehouses(QComboBox* combo);
    void showPanel(const QString& goods, const QString& name, Money quantity, Money cost, const QString& warehouseSn);
    SplitBundleDocument document() const;
    bool refuse(const QString& text);

    SplitBundleKind kind_;
    bool split_;
    const SplitBundleTables& tables_;
    QString number_;
    bool initialising_ = false;
    // The source or target as step 1 shows it.
    Money stock_;
    Money cost_;
    bool hasInfo_ = false;
    PickerList pickerList_ = PickerList::None;
    qint64 editingId_ = 0;     // the line the input panel rewrites; 0 a new line
    QString panelGoods_;

    QLabel* gldjh_ = nullptr;
    QDateEdit* date_ = nullptr;
    QComboBox* comUser_ = nullptr;
    QLineEdit* tnote_ = nullptr;
    QStackedWidget* steps_ = nullptr;
    // Step 1.
    QComboBox* comCk_ = nullptr;
    QLineEdit* tgsn_ = nullptr;
    MoneyEdit* tsl_ = nullptr;
    QLabel* lblName_ = nullptr;
    QLabel* lblKc_ = nullptr;
    QLabel* lblGg_ = nullptr;
    QLabel* lblDw_ = nullptr;
    QLabel* lblCbj_ = nullptr;
    QLabel* lblZje_ = nullptr;
    // Step 2.
    QLabel* infoSn_ = nullptr;
    QLabel* infoName_ = nullptr;
    QLabel* infoCk_ = nullptr;
    QLabel* infoSl_ = nullptr;
    QLabel* infoJe_ = nullptr;
    QLineEdit* tsearch_ = nullptr;
    QPushButton* btnModi_ = nullptr;
    QPushButton* btnDel_ = nullptr;
    QPushButton* btnNext2_ = nullptr;
    TFGrid* lineGrid_ = nullptr;
    QFrame* panel_ = nullptr;
    QLabel* panelSn_ = nullptr;
    QLabel* panelName_ = nullptr;
    QComboBox* comCk2_ = nullptr;
    MoneyEdit* tsl2_ = nullptr;
    MoneyEdit* tdj_ = nullptr;
    // Step 3.
    TFGrid* previewGrid_ = nullptr;
    // Picker.
    QFrame* picker_ = nullptr;
    QLineEdit* tfind_ = nullptr;
    TFGrid* pickerGrid_ = nullptr;
};

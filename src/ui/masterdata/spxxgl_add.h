#pragma once

// The goods editor: TF_Spxxgl_Add ("增加商品", new goods one after another, the dialog stays
// open), TF_Spxxgl_Modi ("修改商品", the goods chosen in the list) and, in document mode, the
// new-goods dialog of the purchase and sales documents.
//
// All three are one GoodsEditor in a mode. The class panel (tree and history tabs, the class
// menu), the warehouse panel, the automatic number and barcode, the box interplay, the checks
// and the windows opened for directors, units, named prices and the photo are shared; the mode
// decides the differences: the hand-off tag ("spxxgl_add", "spxxgl_modi", "cgjh_goods_add"),
// the set-up, the special-price check, the saved-goods list and what follows a save.
//
// Document mode, for the new-goods dialog of document entry:
//
//     class TF_Cgjh_Goods_Add : public TF_Spxxgl_Add {
//     public:
//         explicit TF_Cgjh_Goods_Add(QWidget* parent = nullptr)
//             : TF_Spxxgl_Add(GoodsEditorMode::Document, parent)
//         { setObjectName("TF_Cgjh_Goods_Add"); }
//     protected:
//         // The dialog has closed; HandoffGoods holds the new goods' number and HandoffPayKind
//         // the opening quantity text. Open the quantity dialog by HandoffMode here.
//         void afterSave(const QString& goodsSn) override { ... }
//     };
//
// In document mode the set-up selects no unit, the save skips the special-price check, writes
// no saved-goods row, shows no notice and leaves the goods list's query alone, sets
// HandoffPayKind and HandoffGoods, closes the dialog and then runs afterSave(). Every mode
// writes the goods and its opening stock in one transaction (goods_store.h).

#include "ui/blocks/tfdialog.h"
#include "logic/masterdata/goods_store.h"

class GoodsClassTree;
class TFGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;

enum class GoodsEditorMode { Add, Modify, Document };

class GoodsEditor : public TFDialog {
    Q_OBJECT
public:
    GoodsEditorMode mode() const { return mode_; }
    // The tag the director, unit and price lists hand their choice back under.
    QString callerTag() const;

    // "保存(F5)": the checks, then the save.
    void saveValue();
    // Takes the class chosen in the class panel (the add dialogs propose the number).
    void setGoodsSN();
    // Proposes the barcode from the number when automatic barcodes are on.
    void setTm();
    // Pops up the class menu for the tree's current class.
    void setTreeButton();
    // Empties the boxes (the add dialogs).
    void initForm();

    void showClassPanel();
    void hideClassPanel();
    bool classPanelShown() const;
    void showWarehousePanel();
    void hideWarehousePanel();
    bool warehousePanelShown() const;

    GoodsClassTree* classTree() const { return tree_; }
    QTabWidget* classTabs() const { return classTabs_; }
    TFGrid* historyGrid() const { return historyGrid_; }
    // The "已存商品" grid (add mode only; hidden otherwise).
    TFGrid* savedGrid() const { return savedGrid_; }

    // What the boxes hold now.
    GoodsEntry entry() const;
    Money openingQuantity() const;
    QString chosenClassSn() const { return classSn_; }
    int chosenClassCid() const { return classCid_; }

protected:
    GoodsEditor(GoodsEditorMode mode, QWidget* parent);

    void formShow() override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Document mode: runs after a save, once the dialog has closed.
    virtual void afterSave(const QString& goodsSn);

    // The goods row the modify dialog edits.
    qint64 goodsId_ = 0;

private:
    void buildUi();
    void fillCombos();
    void setUpAdd();
    void setUpDocument();
    void setUpModify();
    void resetSpecialBoxes();
    void chooseUnit(int index);
    void openDirectors();
    void openPrices();
    void openPhoto();
    void onSpecialToggled(bool on);
    void onPeriodToggled(bool on);
    // Follows a rename or deletion of the chosen class in the class panel.
    void syncChosenClass();
    bool checkBoxes();
    void saveAdd();
    void saveModify();
    int classRowCount();

    GoodsEditorMode mode_;
    QString classSn_;
    int classCid_ = 0;
    QString unitBefore_;

    QLineEdit* g_sn_ = nullptr;
    QLineEdit* g_name_ = nullptr;
    QLineEdit* gc_name_ = nullptr;
    QPushButton* btnClass_ = nullptr;
    QLineEdit* gg_name_ = nullptr;
    QComboBox* comColor_ = nullptr;
    QComboBox* comDw_ = nullptr;
    QLineEdit* g_jj_ = nullptr;
    QLineEdit* g_sj_ = nullptr;
    QLineEdit* g_zdkc_ = nullptr;
    QLineEdit* g_bz_ = nullptr;
    QLineEdit* g_sptm_ = nullptr;
    QLineEdit* g_dzll_ = nullptr;
    QCheckBox* chkTjsp_ = nullptr;
    QLineEdit* g_tj_ = nullptr;
    QLineEdit* g_hyj_ = nullptr;
    QCheckBox* chkTjqx_ = nullptr;
    QDateEdit* g_ks_ = nullptr;
    QTimeEdit* g_kstime_ = nullptr;
    QDateEdit* g_js_ = nullptr;
    QTimeEdit* g_jstime_ = nullptr;
    QCheckBox* chkZp_ = nullptr;
    QLineEdit* g_zpjf_ = nullptr;
    QCheckBox* chkJy_ = nullptr;
    QLabel* kcLabel_ = nullptr;
    QLineEdit* g_kc_ = nullptr;
    QFrame* panelCk_ = nullptr;
    QComboBox* comCk_ = nullptr;
    QFrame* panelClass_ = nullptr;
    QTabWidget* classTabs_ = nullptr;
    GoodsClassTree* tree_ = nullptr;
    TFGrid* historyGrid_ = nullptr;
    QLabel* savedLabel_ = nullptr;
    TFGrid* savedGrid_ = nullptr;
};

class TF_Spxxgl_Add : public GoodsEditor {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Add(QWidget* parent = nullptr);

protected:
    // The new-goods dialog of document entry: TF_Spxxgl_Add(GoodsEditorMode::Document, parent).
    TF_Spxxgl_Add(GoodsEditorMode mode, QWidget* parent);
};

class TF_Spxxgl_Modi : public GoodsEditor {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Modi(QWidget* parent = nullptr);
    // The goods row to edit (set by the list before it shows the dialog).
    void setGoodsId(qint64 id) { goodsId_ = id; }
    qint64 goodsId() const { return goodsId_; }
};

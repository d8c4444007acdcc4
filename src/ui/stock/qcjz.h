#pragma once

// TF_Qcjz ("库存商品期初建帐"): the opening stock of one warehouse. Left ("未建账商品信息") the
// goods without a stock row in the chosen warehouse, as one list ("商品信息清单") or by
// class ("商品分类表": the class tree and the flat class list beside the goods of exactly
// that class); right ("库存商品") the goods stocked there, green once they occur on a
// purchase receipt line. "增加到仓库(F2)" and "修改数量或成本价(F3)" open TF_Qcjz_Add, which
// writes the entry or the change. Without any warehouse the window sends the operator to
// the warehouse window and closes.

#include "logic/base/money.h"
#include "ui/blocks/tfdialog.h"

class GoodsClassTree;
class MoneyEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class TFGrid;

class TF_Qcjz : public TFDialog {
    Q_OBJECT
public:
    enum LeftTab { GoodsTab = 0, ClassTab = 1 };

    explicit TF_Qcjz(QWidget* parent = nullptr);

    QTabWidget* leftTabs() const { return leftTabs_; }
    GoodsClassTree* classTree() const { return tree_; }
    TFGrid* goodsGrid() const { return goods1_; }
    TFGrid* classGoodsGrid() const { return goods2_; }
    TFGrid* classList() const { return classList_; }
    TFGrid* stockGrid() const { return kcsp_; }
    QString warehouseKey() const;
    QString warehouseName() const;

    // Activation; false when there is no warehouse (the window then closes).
    bool FormActivate();
    // The left list of the front tab, and the right list.
    void reloadLeft();
    void reloadRight();
    // "增加到仓库(F2)", "修改数量或成本价(F3)", "商品查询(F4)".
    void btnAddClick();
    void btnModiClick();
    void btnSearchClick();
    // "显示该类别商品(&Y)", "显示所有商品(&Z)".
    void showClassGoods();
    void showAllGoods();

protected:
    void formShow() override;

private:
    QWidget* buildLeft();
    QWidget* buildRight();
    bool handleKey(QKeyEvent* event);
    void filterLeft();
    void loadClassGoods(const QString& classSn);
    void selectFirstLeaf();
    TFGrid* frontGoodsGrid() const;

    bool loading_ = false;
    QString classSn_;
    QLineEdit* tkey_ = nullptr;
    QTabWidget* leftTabs_ = nullptr;
    QTabWidget* classTabs_ = nullptr;
    GoodsClassTree* tree_ = nullptr;
    TFGrid* classList_ = nullptr;
    TFGrid* goods1_ = nullptr;
    TFGrid* goods2_ = nullptr;
    QComboBox* comCk_ = nullptr;
    QLineEdit* tkey2_ = nullptr;
    TFGrid* kcsp_ = nullptr;
    QMenu* kcspMenu_ = nullptr;
};

// The entry or change of one goods' opening stock: "期初数量：" (two decimals) and "成本价：".
class TF_Qcjz_Add : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Qcjz_Add(QWidget* parent = nullptr);

    // Set by TF_Qcjz before the dialog is shown.
    QString btnFlag;    // "1" new entry, "2" change
    QString oldSl;
    QString OldCbj;
    void setGoods(const QString& goodsSn, const QString& name, const QString& unit, const QString& warehouseSn,
                  const QString& warehouseName);
    MoneyEdit* quantityBox() const { return tsl_; }
    MoneyEdit* costBox() const { return tcbj_; }

    // "确定(F5)"; true when the entry was written.
    bool saveValue();

private:
    QString goodsSn_;
    QString warehouseSn_;
    QLabel* gsn_;
    QLabel* gname_;
    QLabel* dwname_;
    QLabel* ckname_;
    MoneyEdit* tsl_;
    MoneyEdit* tcbj_;
};


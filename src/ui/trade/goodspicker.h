#pragma once

// GoodsPicker: the goods picker of the document windows (TF_Cgjh_Add, TF_Cgth_Add,
// TF_Spxs_Add, TF_Xsth_Add).
//
// Left, "查询商品列表": the two steps' texts, the search box tkey, "添加新商品", two check
// boxes of the kind, "加入所选商品" and three pages: the goods list (page 0), the goods of
// one class with the class tree "分类列表" and the flat class list "操作历史" (page 1), and the
// recent goods (page 2). Right, "所选商品": the pick list jxc_tempspxf (Q_Tempspxf, newest
// first) with "确定(F5)", "取消(Esc)", "修改(F9)", "删除(Del)".
//
// Every change of the search text filters the grid of the page shown (name, short code,
// code), in its shared query. A page reloads when it is shown, when a check box or the
// sort item changes, and when a class is clicked; hidden pages run nothing. Confirming copies the pick list into the open
// document (copyToDocument(), when the kind's hand-off says so), then empties the list and
// closes; closing with rows asks the kind's question (Yes confirms, No empties, Cancel stays).
//
// A kind derives, fills the spec and implements:
//     pageStatement(page, classSn)  the statement of a page for the check boxes and sort
//     chooseGoods()                 "加入所选商品": the quantity dialog on the chosen goods
//     modifyPickRow()               "修改(F9)": the line modify dialog on the current row
//     addNewGoods()                 "添加新商品": the new-goods dialog
//     copyToDocument()              the confirmation's copy into the document

#include "logic/core/datamodule.h"
#include "ui/blocks/goodsclasstree.h"
#include "ui/blocks/tfdialog.h"
#include "ui/widgets/grid.h"

class QAction;
class QBoxLayout;
class QCheckBox;
class TF_DocWindow;
struct DocLineStore;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTabWidget;

struct GoodsPickerSpec {
    struct Check {
        QString objectName;         // "chkCk"
        QString caption;            // "只显示所选仓库的商品信息"
        QString menuCaption;        // "只显示所选仓库的商品信息(&Y)"
        bool initial = false;       // ticked at each showing
    };

    QString className;              // "TF_Cgjh_Add"
    QString caption;                // "增加商品(采购进货)"
    QString stepText = QStringLiteral("步骤一：请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品");
    QString searchCaption = QStringLiteral("输入商品编号或名称查询：");
    QString addHint = QStringLiteral("把左侧选中的的商品添加到当前的采购单据上!--快捷键 F8");
    bool newGoods = true;           // "添加新商品" (step two and the goods menu)
    bool goodsMenu = true;          // the goods grids' right-click menu
    QString goodsQuery;             // "Q_GoodsJh"
    QString classGoodsQuery;        // "Q_Goods2"
    QString recentQuery;            // "Q_Zjjh"; '' without the recent page
    QString recentCaption;          // "最近进货"
    QList<GridColumn> goodsColumns;
    QList<FooterCell> goodsFooter;
    QList<FooterCell> classFooter;
    QList<GridColumn> recentColumns;
    QList<FooterCell> recentFooter;
    // The pick list's columns and footer; empty: name, unit, quantity, price, amount.
    QList<GridColumn> pickColumns;
    QList<FooterCell> pickFooter;
    QStringList goodsSearchFields;  // g_name, g_jm, g_sn
    QStringList recentSearchFields; // name, jm, g_sn
    QList<Check> checks;            // two check boxes
    // "按进货频率排序(&X)": the menu's own sort item; '' without one (a check box sorts instead).
    QString sortCaption;
    QString sortHint;
    QString closeQuestion;          // "当前单据还未保存，是否保存？"
    bool f8Adds = true;             // F8 is "加入所选商品"
    // Radio buttons over the recent page choosing what it lists ("最近进货商品",
    // "最近销售商品"); none: the page is its grid alone. The first is selected at each showing.
    QList<QPair<QString, QString>> recentChoices;   // object name, caption
    // The stock documents' pickers list, keep and empty only the current operator's picks,
    // in the order they were picked; picks left from an earlier run show as already chosen.
    bool operatorPicks = false;
    // With operatorPicks: the rows of this picker's own kind of pick (a condition on the
    // staged row's columns, from code); '' every row of the operator.
    QString pickRows;
    // The class page offers the flat class list "操作历史" beside the tree; the stock pickers
    // show the tree alone.
    bool classListTab = true;

    // The pick list of the return pickers: 商品名称, 单位, 进价 (ts_dj), 数量, 总金额, with the
    // sums of quantity and amount.
    void useReturnPickColumns();
    // The goods pages of the sales pickers: 商品编号, 商品名称, 单位, 主演主唱, 导演, 预设售价
    // (g_sj), 库存数 (kc_sl), with the footer "商品数：" and the count on both pages.
    void useSaleGoodsColumns();
};

class GoodsPicker : public TFDialog {
    Q_OBJECT
public:
    enum Page { GoodsPage = 0, ClassPage = 1, RecentPage = 2 };

    explicit GoodsPicker(const GoodsPickerSpec& spec, QWidget* parent = nullptr);

    const GoodsPickerSpec& spec() const { return spec_; }
    QTabWidget* pages() const { return pages_; }
    QLineEdit* searchBox() const { return tkey_; }
    QCheckBox* check(int i) const { return checks_.value(i); }
    bool isChecked(int i) const;
    bool sortByFrequency() const;
    QAction* sortAction() const { return sort_; }
    GoodsClassTree* classTree() const { return tree_; }
    TFGrid* classList() const { return classList_; }
    TFGrid* goodsGrid(int page) const;
    // The grid of the page shown.
    TFGrid* shownGrid() const;
    TFGrid* pickGrid() const { return pickGrid_; }
    SharedQuery& pickQuery() const;
    int pickRowCount() const;
    // The class whose goods the class page lists ('' none).
    QString classSn() const { return classSn_; }
    QMenu* goodsMenu() const { return goodsMenu_; }
    // The recent page's radio button selected (0 without choices), and selecting one (which
    // reloads the page when it is shown, unless told not to).
    int recentChoice() const;
    void setRecentChoice(int choice, bool reload = true);
    QMenu* pickMenu() const { return pickMenu_; }

    // Reloads the page shown (cxPageChange), keeping the search filter.
    void cxPageChange();
    // The class page lists the goods of this class.
    void chooseClass(const QString& classSn);
    // "删除(Del)", "删除全部(&Z)".
    void btnDelClick();
    void deleteAllPickRows();
    // "确定(F5)": the copy into the document (when the kind says so), then the list emptied; closes.
    void btnOKClick();
    // Reopens the pick list.
    void reloadPickList();

    virtual void chooseGoods() = 0;
    virtual void modifyPickRow() = 0;
    virtual void addNewGoods() = 0;

protected:
    // The statement and values of a page; `classSn` for the class page.
    virtual QPair<QString, SqlParams> pageStatement(int page, const QString& classSn) const = 0;
    // Copies the pick list into the open document (confirmation); the list is emptied after it.
    virtual void copyToDocument() = 0;

    void formShow() override;
    void reject() override;
    SharedQuery& pageQuery(int page) const;
    // The goods code of the current row of the page shown ('' on an empty page).
    QString chosenGoods() const;
    // Reloads the goods lists and the class tree (after new goods).
    void reloadLists();
    // A page was brought to the front, before it reloads.
    virtual void pageEntered(int page) { Q_UNUSED(page); }
    // The layout of the right group ("所选商品"), where a kind adds its boxes above the list.
    QBoxLayout* pickLayout() const { return pickLayout_; }
    void closeQueries();

    // The goods page and the class page of the receipt's and the sale's pickers: the goods in
    // use but the discount goods "00000000" with their stock kc_sl, in the warehouse (only
    // goods with a stock row there) or in all; on the class page those of the class. The
    // kind adds its conditions and its order.
    static QPair<QString, SqlParams> documentGoodsStatement(int page, const QString& classSn, bool byWarehouse,
                                                            const QString& warehouse);
    // "添加新商品": the new-goods dialog TF_Cgjh_Goods_Add under the kind's hand-off mode, then
    // the lists and the pick list read again.
    void openNewGoods(const QString& mode);
    // Copies the pick list into the lines of the open document window of that class; the
    // window, or nullptr when there is none.
    TF_DocWindow* copyPicksInto(const QString& documentClass, const DocLineStore& store);

private:
    void applySearch();
    bool handleKey(QKeyEvent* event);
    // Empties the pick list as the kind keeps it (every row, or the operator's).
    void emptyPickList();

    GoodsPickerSpec spec_;
    QString classSn_;
    QLineEdit* tkey_;
    QList<QCheckBox*> checks_;
    QAction* sort_;
    QList<QAction*> checkActions_;
    QList<QRadioButton*> recentChoices_;
    QTabWidget* pages_;
    TFGrid* grids_[3] = {nullptr, nullptr, nullptr};
    GoodsClassTree* tree_;
    TFGrid* classList_;
    TFGrid* pickGrid_;
    QMenu* goodsMenu_;
    QMenu* pickMenu_;
    QBoxLayout* pickLayout_ = nullptr;
};

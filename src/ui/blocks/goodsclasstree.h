#pragma once

// The goods class tree (jxc_goodsclass): a model and a ready tree widget with the class menu.
//
// The rows form a tree by gc_cid (key) and gc_pid (parent key); the root "所有类别" has
// gc_cid 1 and gc_pid 0 and is not a class goods can belong to. Codes and short codes come
// from the core's routines (assignGoodsClassCode, renameGoodsClass in core/codes.h).
//
//     GoodsClassTree* tree = new GoodsClassTree(this);          // QTreeView "DBTreeView" inside
//     tree->setMenuCaptions("创建类别(&W)", "重命名(&X)", "删除类别(&Y)");
//     tree->addMenuAction(zlzkAction);                           // window's own items (整类折扣)
//     tree->reload();                                            // at each showing
//     tree->selectNodeAt(1);                                     // "select tree node 1"
//     connect(tree, &GoodsClassTree::classClicked, ...);         // a click on a node
//     connect(tree, &GoodsClassTree::classActivated, ...);       // a double click
//     connect(tree, &GoodsClassTree::currentClassChanged, ...);  // any move of the current node
//     GoodsClass c = tree->currentClass();                       // gc_cid, gc_pid, gc_sn, gc_name, gc_jm
//
// The menu's items: create a child "新类别" under the current node (code by
// assignGoodsClassCode), rename in place (renameGoodsClass when the edit ends), delete
// (refused with "该类别下有商品信息，不能删除！" while goods of the class or a class below it
// exist; otherwise after "您确定要删除当前类别吗?"; the classes below go with it). On the root,
// rename and delete are disabled. The selected node is drawn red and bold; leaves and
// branches have their own icons.

#include "logic/core/database.h"

#include <QAbstractItemModel>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QTreeView;

struct GoodsClass {
    int id = 0;
    int cid = 0;
    int pid = 0;
    QString sn;
    QString name;
    QString jm;
    bool isRoot() const { return pid == 0; }
    bool isValid() const { return cid != 0; }
};

class GoodsClassModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit GoodsClassModel(Database& db, QObject* parent = nullptr);
    ~GoodsClassModel() override;

    // Re-reads "select * from jxc_goodsclass order by id".
    void reload();

    GoodsClass classAt(const QModelIndex& index) const;
    QModelIndex indexOfClass(int cid) const;
    // The node of the class code (the root's code is ''), or an invalid index.
    QModelIndex indexOfCode(const QString& sn) const;
    // The first node, in tree order (root first), whose name is exactly `name`.
    QModelIndex findByName(const QString& name) const;
    // The class finder: the name of the first class (by id, the root left out) whose short
    // code or name begins with the text ('' when none does). Throws DbError.
    QString firstNameStartingWith(const QString& text) const;
    // The node at a position of the tree order (0 the root, 1 its first child, ...).
    QModelIndex nodeAt(int position) const;
    bool isLeaf(const QModelIndex& index) const;

    // Adds the child "新类别" under the parent and gives it its code. Throws DbError.
    QModelIndex addClass(const QModelIndex& parent);
    // Renames (the code stays). Throws DbError.
    void renameClass(const QModelIndex& index, const QString& name);
    // True when goods of the class or of a class below it exist.
    bool hasGoods(const QModelIndex& index) const;
    // Deletes the class and every class below it. Throws DbError.
    void removeClass(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node;
    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(Node* node) const;
    void collect(Node* node, QList<Node*>& out) const;
    // The first node, in tree order, whose class matches.
    QModelIndex findNode(const std::function<bool(const GoodsClass&)>& match) const;

    Database& db_;
    std::unique_ptr<Node> root_; // invisible holder of the top nodes
};

class GoodsClassTree : public QWidget {
    Q_OBJECT
public:
    explicit GoodsClassTree(QWidget* parent = nullptr);

    GoodsClassModel* model() const { return model_; }
    QTreeView* view() const { return view_; }
    QMenu* menu() const { return menu_; }
    QAction* createAction() const { return create_; }
    QAction* renameAction() const { return rename_; }
    QAction* deleteAction() const { return delete_; }

    void setMenuCaptions(const QString& create, const QString& rename, const QString& remove);
    void addMenuAction(QAction* action);
    // Turns the class menu off (trees that only choose).
    void setMenuEnabled(bool on) { menuEnabled_ = on; }

    void reload();
    GoodsClass currentClass() const;
    void selectClass(int cid);
    // Selects the class of that code; false when there is none.
    bool selectClassCode(const QString& sn);
    void selectNodeAt(int position);
    // Selects and expands the first node named `name`; false when there is none.
    bool selectByName(const QString& name);

    // The menu commands (what the items run).
    void createClass();
    void renameCurrent();
    void deleteCurrent();
    // Enables the items for the current node (run before the menu pops up).
    void prepareMenu();

Q_SIGNALS:
    void classClicked(const GoodsClass& c);
    void classActivated(const GoodsClass& c);
    // The current node changed, by the mouse, the keys, a search or the program.
    void currentClassChanged(const GoodsClass& c);
    void classesChanged();

private:
    GoodsClassModel* model_;
    QTreeView* view_;
    QMenu* menu_;
    QAction* create_;
    QAction* rename_;
    QAction* delete_;
    bool menuEnabled_ = true;
};

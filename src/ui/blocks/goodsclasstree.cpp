/*
 * Loads the goods class table into an in-memory tree of nodes, serves it as a one-column item
 * model, and wraps that model in a tree widget with a right-click class menu. Each node owns its
 * children through unique_ptr under an invisible root; reload rebuilds everything, while add,
 * rename and remove first write the database in a transaction and then patch the nodes between
 * Qt's begin/end notifications. An index's internal pointer is its Node's address, so indexes hold
 * only until the next reload or removal. The widget turns clicks and current-node moves into
 * GoodsClass signals and runs the menu commands through runGuarded.
 */
#include "ui/blocks/goodsclasstree.h"

#include "logic/core/codes.h"
#include "logic/core/datamodule.h"
#include "logic/core/textservice.h"
#include "ui/blocks/tfdialog.h"
#include "ui/widgets/uiservices.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QIcon>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>

// One class and its place in the tree; a top node's parent is the root holder, not nullptr.
struct GoodsClassModel::Node {
    GoodsClass c;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;

    // Finds this node by a linear scan of its parent's children, so indexOf and parent() cost as
    // much as the number of siblings; 0 for the root holder and when not found.
    int row() const
    {
        if (!parent)
            return 0;
        for (size_t i = 0; i < parent->children.size(); ++i) {
            if (parent->children[i].get() == this)
                return int(i);
        }
        return 0;
    }
};

GoodsClassModel::GoodsClassModel(Database& db, QObject* parent)
    : QAbstractItemModel(parent)
    , db_(db)
    , root_(std::make_unique<Node>())
{
}

GoodsClassModel::~GoodsClassModel() = default;

void GoodsClassModel::reload()
{
    beginResetModel();
    // The old nodes are freed inside the reset, so no view keeps an index into them.
    root_ = std::make_unique<Node>();
    const QList<QVariantMap> rows = db_.selectRows(QStringLiteral("select * from jxc_goodsclass order by id"));
    QHash<int, Node*> byCid;
    std::vector<std::unique_ptr<Node>> all;
    for (const QVariantMap& r : rows) {
        auto n = std::make_unique<Node>();
        n->c.id = r.value(QStringLiteral("id")).toInt();
        n->c.cid = r.value(QStringLiteral("gc_cid")).toInt();
        n->c.pid = r.value(QStringLiteral("gc_pid")).toInt();
        n->c.sn = r.value(QStringLiteral("gc_sn")).toString();
        n->c.name = r.value(QStringLiteral("gc_name")).toString();
        n->c.jm = r.value(QStringLiteral("gc_jm")).toString();
        // When several rows share a gc_cid, the one with the lowest id is the one children naming
        // that key attach to; the others still become nodes.
        if (!byCid.contains(n->c.cid))
            byCid.insert(n->c.cid, n.get());
        all.push_back(std::move(n));
    }
    // A row whose parent is missing stands at the top, as a data-aware tree shows it.
    for (auto& n : all) {
        // A row whose gc_pid equals its own gc_cid, or names no loaded gc_cid, has no parent here
        // and goes to the top.
        Node* parent = (n->c.pid != n->c.cid) ? byCid.value(n->c.pid, nullptr) : nullptr;
        // Guard against a parent chain that loops back to the node.
        for (Node* p = parent; p; p = p->parent) {
            if (p == n.get()) {
                parent = nullptr;
                break;
            }
        }
        // Moving n out leaves an empty pointer in all, which is dropped at the end; the node now
        // lives in its holder.
        Node* holder = parent ? parent : root_.get();
        n->parent = holder;
        holder->children.push_back(std::move(n));
    }
    endResetModel();
}

GoodsClassModel::Node* GoodsClassModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

QModelIndex GoodsClassModel::indexOf(Node* node) const
{
    // The root holder maps to the invalid index, the model's name for the top level.
    if (!node || node == root_.get())
        return {};
    return createIndex(node->row(), 0, node);
}

GoodsClass GoodsClassModel::classAt(const QModelIndex& index) const
{
    Node* n = nodeOf(index);
    return n ? n->c : GoodsClass{};
}

// Appends the descendants of node depth first, each before its own children, leaving node itself
// out; this pre-order is the tree order used by findNode and nodeAt.
void GoodsClassModel::collect(Node* node, QList<Node*>& out) const
{
    for (auto& c : node->children) {
        out << c.get();
        collect(c.get(), out);
    }
}

QModelIndex GoodsClassModel::findNode(const std::function<bool(const GoodsClass&)>& match) const
{
    QList<Node*> all;
    collect(root_.get(), all);
    // The full list is rebuilt on every search, so each lookup is linear in the number of classes.
    for (Node* n : all) {
        if (match(n->c))
            return indexOf(n);
    }
    return {};
}

QModelIndex GoodsClassModel::indexOfClass(int cid) const
{
    return findNode([cid](const GoodsClass& c) { return c.cid == cid; });
}

QModelIndex GoodsClassModel::indexOfCode(const QString& sn) const
{
    return findNode([&sn](const GoodsClass& c) { return c.sn == sn; });
}

QModelIndex GoodsClassModel::findByName(const QString& name) const
{
    return findNode([&name](const GoodsClass& c) { return c.name == name; });
}

QString GoodsClassModel::firstNameStartingWith(const QString& text) const
{
    // One pattern is bound to both placeholders; gc_pid<>0 leaves out the top class, and order by
    // id with limit 1 picks the earliest match.
    const QString like = likeStartsWith(text);
    return db_.queryScalar(QStringLiteral("select gc_name from jxc_goodsclass where (gc_jm like ? escape '\\' or "
                                          "gc_name like ? escape '\\') and gc_pid<>0 order by id limit 1"),
                           {like, like});
}

QModelIndex GoodsClassModel::nodeAt(int position) const
{
    QList<Node*> all;
    collect(root_.get(), all);
    return position >= 0 && position < all.size() ? indexOf(all.at(position)) : QModelIndex();
}

bool GoodsClassModel::isLeaf(const QModelIndex& index) const
{
    Node* n = nodeOf(index);
    return n && n->children.empty();
}

QModelIndex GoodsClassModel::addClass(const QModelIndex& parent)
{
    Node* p = nodeOf(parent);
    // A new class needs a real parent node; with the invalid index nothing is written.
    if (!p)
        return {};
    int cid = 0;
    QString code, jm;
    {
        Transaction tx(db_);
        // The new key is one past the largest gc_cid, read in the same transaction as the insert;
        // keys 1 to 5 give 6, and an empty table gives 1.
        cid = db_.queryScalar(QStringLiteral("select coalesce(max(gc_cid),0)+1 from jxc_goodsclass")).toInt();
        db_.execSql(QStringLiteral("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid) values (?,?,?)"),
                    {QStringLiteral("新类别"), p->c.cid, cid});
        const qint64 id = db_.lastInsertId();
        // The code is assigned once the row exists, from its new key, and the short code is read
        // back from the row rather than built here.
        code = assignGoodsClassCode(db_, cid);
        jm = db_.queryScalar(QStringLiteral("select gc_jm from jxc_goodsclass where id=?"), {id});
        // The nodes change only after commit, so an exception thrown by an earlier step leaves the
        // model as it was.
        tx.commit();
        auto n = std::make_unique<Node>();
        n->c = {int(id), cid, p->c.cid, code, QStringLiteral("新类别"), jm};
        n->parent = p;
        // The child is appended as the last row, which is the one row announced to the views.
        const int row = int(p->children.size());
        beginInsertRows(parent, row, row);
        p->children.push_back(std::move(n));
        endInsertRows();
        return index(row, 0, parent);
    }
}

void GoodsClassModel::renameClass(const QModelIndex& index, const QString& name)
{
    Node* n = nodeOf(index);
    if (!n)
        return;
    {
        Transaction tx(db_);
        renameGoodsClass(db_, n->c.cid, name);
        // The short code is read back after the rename instead of kept from before.
        n->c.jm = db_.queryScalar(QStringLiteral("select gc_jm from jxc_goodsclass where gc_cid=?"), {n->c.cid});
        tx.commit();
    }
    // The node's name changes only once the transaction is committed; dataChanged then makes the
    // view repaint the row.
    n->c.name = name;
    Q_EMIT dataChanged(index, index);
}

bool GoodsClassModel::hasGoods(const QModelIndex& index) const
{
    Node* n = nodeOf(index);
    if (!n)
        return false;
    // Goods of the class or of any class below it: the class code as a prefix.
    return db_.exists(QStringLiteral("select 1 from jxc_goods where gc_sn like ? escape '\\' limit 1"),
                      {likeStartsWith(n->c.sn)});
}

void GoodsClassModel::removeClass(const QModelIndex& index)
{
    Node* n = nodeOf(index);
    if (!n)
        return;
    // The class and all its descendants are deleted row by row by id inside one transaction.
    QList<Node*> doomed{n};
    collect(n, doomed);
    {
        Transaction tx(db_);
        for (Node* d : doomed)
            db_.execSql(QStringLiteral("delete from jxc_goodsclass where id=?"), {d->c.id});
        tx.commit();
    }
    // When the data module works on this same database and its class query is open, that query is
    // reopened so it no longer holds the deleted rows.
    if (F_DataModule && &F_DataModule->db() == &db_ && F_DataModule->query(QStringLiteral("ADOQueryGoodsClass2")).isActive())
        F_DataModule->query(QStringLiteral("ADOQueryGoodsClass2")).reopen();
    Node* p = n->parent;
    // The row is read before the erase, since erasing frees n and its whole subtree; the views
    // only hear of the one top row removed.
    const int row = n->row();
    beginRemoveRows(index.parent(), row, row);
    p->children.erase(p->children.begin() + row);
    endRemoveRows();
}

QModelIndex GoodsClassModel::index(int row, int column, const QModelIndex& parent) const
{
    // An invalid parent stands for the top level, held by the root holder.
    Node* p = parent.isValid() ? nodeOf(parent) : root_.get();
    if (!p || column != 0 || row < 0 || row >= int(p->children.size()))
        return {};
    return createIndex(row, 0, p->children[size_t(row)].get());
}

QModelIndex GoodsClassModel::parent(const QModelIndex& child) const
{
    Node* n = nodeOf(child);
    if (!n || !n->parent || n->parent == root_.get())
        return {};
    return indexOf(n->parent);
}

int GoodsClassModel::rowCount(const QModelIndex& parent) const
{
    Node* p = parent.isValid() ? nodeOf(parent) : root_.get();
    return p ? int(p->children.size()) : 0;
}

int GoodsClassModel::columnCount(const QModelIndex&) const
{
    return 1;
}

namespace {

// The icons of the classes, made once per style: a view asks for them for every row it
// measures and paints, and a style makes an icon anew at each asking.
struct ClassTreeIcons {
    QPointer<QStyle> style;
    QIcon leaf;
    QIcon branch;
};

QIcon classTreeIcon(bool leaf)
{
    // A new style, or the old one deleted (which nulls the QPointer), fails the comparison below
    // and rebuilds both icons once.
    static auto* icons = new ClassTreeIcons; // kept to the program's end, past the style's
    QStyle* style = QApplication::style();
    if (icons->style != style) {
        icons->style = style;
        icons->leaf = style->standardIcon(QStyle::SP_FileIcon);
        icons->branch = style->standardIcon(QStyle::SP_DirIcon);
    }
    return leaf ? icons->leaf : icons->branch;
}

} // namespace

QVariant GoodsClassModel::data(const QModelIndex& index, int role) const
{
    Node* n = nodeOf(index);
    if (!n)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The edit role gives the same name, so the in-place editor opens with the current text.
        return n->c.name;
    case Qt::UserRole:
        return n->c.cid;
    case Qt::DecorationRole:
        return classTreeIcon(n->children.empty());
    default:
        return {};
    }
}

bool GoodsClassModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole)
        return false;
    const QString name = value.toString().trimmed();
    Node* n = nodeOf(index);
    if (!n || name.isEmpty() || name == n->c.name)
        return false;
    // A trimmed name that is empty or unchanged is refused without touching the database;
    // otherwise the rename runs under runGuarded, whose result is the edit's success.
    return runGuarded([&] { renameClass(index, name); });
}

Qt::ItemFlags GoodsClassModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The top class (pid 0) can never be renamed in place.
    if (!classAt(index).isRoot())
        f |= Qt::ItemIsEditable;
    return f;
}

// ---------------------------------------------------------------------------

namespace {

// The selected node in red and bold.
class SelectedRedDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected) {
            option->font.setBold(true);
            // Both text roles are set, so the selected node stays red whichever of them the style
            // paints it with.
            option->palette.setColor(QPalette::HighlightedText, Qt::red);
            option->palette.setColor(QPalette::Text, Qt::red);
        }
    }
};

} // namespace

GoodsClassTree::GoodsClassTree(QWidget* parent)
    : QWidget(parent)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // The model uses the data module's database, so F_DataModule must exist before this widget is
    // built.
    model_ = new GoodsClassModel(F_DataModule->db(), this);
    view_ = new QTreeView(this);
    view_->setObjectName(QStringLiteral("DBTreeView"));
    view_->setHeaderHidden(true);
    // Every class shows one line in the same font: the view measures one row, not each.
    view_->setUniformRowHeights(true);
    view_->setModel(model_);
    // Editing starts only from renameCurrent's call to edit(); the editor's result then reaches
    // the model through setData.
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setItemDelegate(new SelectedRedDelegate(view_));
    // With the view's own context menu off, the release filter below is the only way the class
    // menu opens.
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    lay->addWidget(view_);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("PopupMenu_Tree"));
    create_ = menu_->addAction(QStringLiteral("创建类别(&W)"));
    create_->setObjectName(QStringLiteral("actCreateClass"));
    rename_ = menu_->addAction(QStringLiteral("重命名(&X)"));
    rename_->setObjectName(QStringLiteral("actRenameClass"));
    delete_ = menu_->addAction(QStringLiteral("删除类别(&Y)"));
    delete_->setObjectName(QStringLiteral("actDeleteClass"));
    connect(create_, &QAction::triggered, this, &GoodsClassTree::createClass);
    connect(rename_, &QAction::triggered, this, &GoodsClassTree::renameCurrent);
    connect(delete_, &QAction::triggered, this, &GoodsClassTree::deleteCurrent);

    connect(view_, &QTreeView::clicked, this, [this](const QModelIndex& idx) {
        Q_EMIT classClicked(model_->classAt(idx));
    });
    connect(view_, &QTreeView::doubleClicked, this, [this](const QModelIndex& idx) {
        Q_EMIT classActivated(model_->classAt(idx));
    });
    // A reset leaves no current index; that invalid one is not reported.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& idx) {
        if (idx.isValid())
            Q_EMIT currentClassChanged(model_->classAt(idx));
    });
    // Releasing the right button over the tree opens the class menu.
    struct RightRelease : QObject {
        GoodsClassTree* tree;
        explicit RightRelease(GoodsClassTree* t) : QObject(t), tree(t) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::MouseButtonRelease &&
                static_cast<QMouseEvent*>(e)->button() == Qt::RightButton && tree->menuEnabled_) {
                tree->prepareMenu();
                tree->menu_->popup(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
            }
            // Returning false lets the view handle the release as well.
            return false;
        }
    };
    view_->viewport()->installEventFilter(new RightRelease(this));
}

void GoodsClassTree::setMenuCaptions(const QString& create, const QString& rename, const QString& remove)
{
    create_->setText(create);
    rename_->setText(rename);
    delete_->setText(remove);
}

void GoodsClassTree::addMenuAction(QAction* action)
{
    menu_->addAction(action);
}

void GoodsClassTree::reload()
{
    // The current class is remembered by key because the reset invalidates every index; with no
    // current class (key 0) nothing is reselected.
    const int cid = currentClass().cid;
    runGuarded([this] { model_->reload(); }, this);
    if (cid != 0)
        selectClass(cid);
}

GoodsClass GoodsClassTree::currentClass() const
{
    return model_->classAt(view_->currentIndex());
}

void GoodsClassTree::selectClass(int cid)
{
    const QModelIndex idx = model_->indexOfClass(cid);
    if (!idx.isValid())
        return;
    view_->setCurrentIndex(idx);
    view_->scrollTo(idx);
}

bool GoodsClassTree::selectClassCode(const QString& sn)
{
    const QModelIndex idx = model_->indexOfCode(sn);
    if (!idx.isValid())
        return false;
    view_->setCurrentIndex(idx);
    view_->scrollTo(idx);
    return true;
}

void GoodsClassTree::selectNodeAt(int position)
{
    const QModelIndex idx = model_->nodeAt(position);
    if (!idx.isValid())
        return;
    view_->expand(idx);
    view_->setCurrentIndex(idx);
}

bool GoodsClassTree::selectByName(const QString& name)
{
    const QModelIndex idx = model_->findByName(name);
    if (!idx.isValid())
        return false;
    view_->setCurrentIndex(idx);
    view_->expand(idx);
    view_->scrollTo(idx);
    return true;
}

void GoodsClassTree::prepareMenu()
{
    create_->setEnabled(true);
    rename_->setEnabled(true);
    delete_->setEnabled(true);
    // On the top class only create stays enabled.
    if (currentClass().isRoot()) {
        rename_->setEnabled(false);
        delete_->setEnabled(false);
    }
}

void GoodsClassTree::createClass()
{
    // The new class goes under the current node; with none current nothing is added.
    const QModelIndex parent = view_->currentIndex();
    if (!parent.isValid())
        return;
    QModelIndex added;
    // When adding fails the view and signals are left alone.
    if (!runGuarded([&] { added = model_->addClass(parent); }, this))
        return;
    // The parent is expanded so the new last child can become current and visible.
    view_->expand(parent);
    view_->setCurrentIndex(added);
    Q_EMIT classesChanged();
}

void GoodsClassTree::renameCurrent()
{
    const QModelIndex idx = view_->currentIndex();
    if (!idx.isValid() || model_->classAt(idx).isRoot())
        return;
    view_->edit(idx);
}

void GoodsClassTree::deleteCurrent()
{
    const QModelIndex idx = view_->currentIndex();
    if (!idx.isValid())
        return;
    bool used = false;
    // Goods are checked before the top-class test, so even the top class gets the goods message
    // when goods exist.
    if (!runGuarded([&] { used = model_->hasGoods(idx); }, this))
        return;
    if (used) {
        showInfo(QStringLiteral("该类别下有商品信息，不能删除！"), this);
        return;
    }
    if (model_->classAt(idx).isRoot())
        return;
    if (!askBeforeReplacing(QStringLiteral("您确定要删除当前类别吗?"), this))
        return;
    // classesChanged is sent only when the removal succeeded.
    if (runGuarded([&] { model_->removeClass(idx); }, this))
        Q_EMIT classesChanged();
}

#pragma once

// TFListView: a list of items shown in one of four view styles, as a file browser shows
// them: large icons, small icons, a list, or details (one row per item with its sub-items
// in columns). Each item has a caption, sub-items and a key (item data: the code the
// item stands for).
//
//     auto* lv = new TFListView(this);
//     lv->setObjectName("listView_Ht");
//     lv->setColumns({{"名称", 260}, {"加入日期", 80}, {"经办人", 80}, {"", 0}, {"", 0}});  // width 0: hidden
//     lv->clear();
//     lv->addItem(row.name, {row.date, row.userName, row.code, row.partnerCode}, row.code, icon);
//     lv->setViewStyle(TFListView::LargeIcons);
//     connect(lv, &TFListView::itemClicked, ...);        // (int item)
//     connect(lv, &TFListView::itemDoubleClicked, ...);  // (int item), only on an item
//     connect(lv, &TFListView::contextMenuRequested, ...); // (QPoint global)
//
// Items are numbered from 0 in the order added. currentItem() is the selected item, -1
// when none is selected (a click on the empty area clears the selection).

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QAbstractItemView;
class QListView;
class QStackedWidget;
class QStandardItemModel;
class QTreeView;

class TFListView : public QWidget {
    Q_OBJECT
public:
    enum ViewStyle { LargeIcons, SmallIcons, List, Details };

    struct Column {
        QString caption;
        int width = 0;   // 0: the column is hidden
    };

    explicit TFListView(QWidget* parent = nullptr);

    void setColumns(const QList<Column>& columns);
    void setViewStyle(ViewStyle style);
    ViewStyle viewStyle() const { return style_; }

    void clear();
    // Appends an item; returns its number.
    int addItem(const QString& caption, const QStringList& subItems, const QVariant& key = {},
                const QIcon& icon = {});
    void removeItem(int item);
    int count() const;

    QString caption(int item) const;
    // The sub-item at that index (0 is the first column after the caption); '' when none.
    QString subItem(int item, int index) const;
    QVariant key(int item) const;

    int currentItem() const;
    void setCurrentItem(int item);
    // The item's rectangle in the shown view's viewport (for clicks in tests).
    QRect itemRect(int item) const;
    QAbstractItemView* currentView() const;

Q_SIGNALS:
    void itemClicked(int item);
    void itemDoubleClicked(int item);
    void currentItemChanged(int item);
    void contextMenuRequested(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectView(QAbstractItemView* view);
    void applyColumns();

    QStandardItemModel* model_;
    QStackedWidget* stack_;
    QListView* icons_;
    QTreeView* details_;
    QList<Column> columns_;
    ViewStyle style_ = LargeIcons;
};

#include "ui/widgets/listview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <gtest/gtest.h>

// Every item of the large icons shows its own caption whole, however often the list is
// emptied and filled again with captions of other lengths (the contracts' folders, then the
// partners of one folder).
TEST(ListView, LargeIconsShowEveryCaptionWhole)
{
    TFListView lv;
    lv.resize(600, 300);
    lv.show();
    QApplication::processEvents();
    const QIcon folder = lv.style()->standardIcon(QStyle::SP_DirIcon);
    const QFontMetrics fm(lv.currentView()->font());
    const QList<QStringList> fillings{{"客户", "供货商"}, {"供货商", "客户"}, {"华美", "北京华爱音像", "上海"}};
    for (const QStringList& captions : fillings) {
        lv.clear();
        lv.setColumns({{"名称", 300}, {"数目", 100}, {QString(), 0}});
        for (const QString& c : captions)
            lv.addItem(c, {"1", c}, c, folder);
        QApplication::processEvents();
        for (int i = 0; i < lv.count(); ++i)
            EXPECT_GE(lv.itemRect(i).width(), fm.horizontalAdvance(lv.caption(i))) << lv.caption(i).toStdString();
    }
}

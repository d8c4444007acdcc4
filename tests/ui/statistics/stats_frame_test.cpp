/*
 * Opens each listed statistics window, switches every tab widget through all its pages, then
 * compares every menu that holds the "所有时间(&A)" entry against one expected list of captions. The
 * items helper turns a menu into its captions with "-" for each separator, so a single list
 * comparison checks both the order and the grouping.
 */
#include "statsfixture.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QTabWidget>

namespace {

class StatsFrameTest : public StatsTest {};

// A menu's items by caption, "-" for a separator.
QStringList items(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST_F(StatsFrameTest, EveryPeriodMenuGroupsTheSingleDaysTheRollingPeriodsAndTheMonths)
{
    const QStringList grouped = {"今天(&T)",     "昨天(&U)", "前天(&V)", "-",       "最近七天(&W)",
                                 "最近一月(&X)", "-",        "本月(&Y)", "上月(&Z)", "所有时间(&A)"};
    for (const char* name : {"TF_Spcgtj", "TF_Spxstj", "TF_Spxsph", "TF_Yyfx", "TF_Ywycgtj", "TF_Ywyxstj", "TF_Sjtx"}) {
        auto* w = open<QDialog>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        // Every page shown once, so each has made its controls.
        for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
            // Going backwards ends on index 0, so each window is left on its first page after its
            // controls are built.
            for (int i = tabs->count() - 1; i >= 0; --i)
                tabs->setCurrentIndex(i);
        }
        int menus = 0;
        for (const QMenu* m : w->findChildren<QMenu*>()) {
            // Menus without the all-time entry are skipped. The EXPECT_GT below fails any window
            // where no menu matched.
            if (!items(m).contains("所有时间(&A)"))
                continue;
            ++menus;
            EXPECT_EQ(items(m), grouped) << name << " " << m->objectName().toStdString();
        }
        EXPECT_GT(menus, 0) << name;
        w->hide();
    }
}

} // namespace

#include "ui/blocks/tfdialog.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Two boxes and a save key that counts its runs.
class EntryDialog : public TFDialog {
public:
    EntryDialog()
    {
        auto* lay = new QVBoxLayout(this);
        first = new QLineEdit(this);
        last = new QLineEdit(this);
        lay->addWidget(first);
        lay->addWidget(last);
        setSaveKey([this] { ++saves; });
    }
    using TFDialog::setEnterSaves;
    using TFDialog::setSaveKeyDestroys;
    using TFDialog::addEnterSaveBox;

    QLineEdit* first;
    QLineEdit* last;
    int saves = 0;
};

} // namespace

// Enter in the last box (and in a box named for it) runs the save key of an entry dialog,
// never one that destroys data, not even where Enter is asked to save; F5 runs both.
TEST(TFDialogKeys, EnterSavesOnlyWhatDestroysNothing)
{
    const struct {
        const char* name;
        bool destroys;
        bool enterAsked;
        bool firstNamed;     // the first box named by addEnterSaveBox
        int savesOnEnter;    // per Enter in the last box
        int savesOnFirst;    // per Enter in the first box
    } cases[] = {
        {"entry dialog", false, false, false, 1, 0},
        {"entry dialog, the first box named", false, false, true, 1, 1},
        {"destroying save", true, false, false, 0, 0},
        {"destroying save, Enter asked to save", true, true, false, 0, 0},
        {"destroying save, the first box named", true, false, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EntryDialog d;
        if (c.destroys)
            d.setSaveKeyDestroys();
        if (c.enterAsked)
            d.setEnterSaves(true);
        if (c.firstNamed)
            d.addEnterSaveBox(d.first);
        d.show();
        d.first->setFocus();
        QTest::keyClick(d.first, Qt::Key_Return);
        EXPECT_EQ(d.saves, c.savesOnFirst);
        d.saves = 0;
        d.last->setFocus();
        QTest::keyClick(d.last, Qt::Key_Return);
        QTest::keyClick(d.last, Qt::Key_Enter);
        EXPECT_EQ(d.saves, 2 * c.savesOnEnter);
        EXPECT_TRUE(d.isVisible());
        QTest::keyClick(d.last, Qt::Key_F5);
        EXPECT_EQ(d.saves, 2 * c.savesOnEnter + 1);
    }
}

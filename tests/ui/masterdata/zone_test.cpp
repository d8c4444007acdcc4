#include "logic/core/handback.h"
#include "ui/masterdata/zone.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/grid.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <QTest>

namespace {

// Stands for a partner add or modify dialog: one combo per list, registered under its tag.
class PartnerDialogStandIn : public QObject {
public:
    explicit PartnerDialogStandIn(const QString& tag)
    {
        for (PartnerListKind k : {PartnerListKind::CustomerType, PartnerListKind::SupplierType, PartnerListKind::Zone}) {
            combos[int(k)] = new QComboBox;
            combos[int(k)]->addItem("untouched");
            registerPartnerListCombo(k, tag, combos[int(k)]);
        }
    }
    ~PartnerDialogStandIn() override
    {
        for (QComboBox* c : combos)
            delete c;
    }
    QComboBox* combo(PartnerListKind k) { return combos[int(k)]; }
    QStringList items(PartnerListKind k)
    {
        QStringList out;
        for (int i = 0; i < combo(k)->count(); ++i)
            out << combo(k)->itemText(i);
        return out;
    }

private:
    QComboBox* combos[3] = {};
};

struct KindCase {
    const char* window;
    PartnerListKind kind;
    QString table, code, name, flag;
    QString emptyMessage, inUseMessage, question;
    QString useSeedName;           // marks the first seed entry as used by a partner
    QStringList answering;         // tags that get the choice
    QString other;                 // a partner tag that does not
    QStringList seedNames;
};

QList<KindCase> kindCases()
{
    return {
        {"TF_Khgl_Type", PartnerListKind::CustomerType, "jxc_khtype", "kt_sn", "kt_name", "kt_default",
         "客户类型名称必须填写！", "该类型客户在使用，不能删除！", "您确定要删除当前类型吗！",
         "update jxc_khxx set kt_name='A级客户'", {"khgl_add", "khgl_modi"}, "ghsgl_add",
         {"A级客户", "B级客户", "C级客户"}},
        {"TF_Ghsgl_Type", PartnerListKind::SupplierType, "jxc_ghstype", "gt_sn", "gt_name", "gt_default",
         "供货商类型名称必须填写！", "该类型供货商在使用，不能删除！", "您确定要删除当前类型吗！",
         "update jxc_ghsxx set gt_name='A级供货商'", {"ghsgl_add", "ghsgl_modi"}, "khgl_modi",
         {"A级供货商", "B级供货商", "C级供货商"}},
        // A region that only a customer uses is refused with the suppliers' message.
        {"TF_Zone", PartnerListKind::Zone, "jxc_zone", "z_sn", "z_name", "z_default", "地区名称必须填写！",
         "该地区供货商在使用，不能删除！", "您确定要删除当前地区吗！", "update jxc_khxx set z_name='省会地区'",
         {"khgl_add", "khgl_modi", "ghsgl_add", "ghsgl_modi"}, "spxxgl_add", {"省会地区", "地市区域", "其他区域"}},
    };
}

class TypeZoneTest : public WindowTest {
protected:
    TF_Zone* open(const QString& window) { return WindowRegistry::instance().get<TF_Zone>(window); }
    static void selectCode(TF_Zone* d, const QString& field, const QString& code)
    {
        d->grid()->setCurrentRow(d->query().locate(field, code));
    }
};

} // namespace

TEST_F(TypeZoneTest, AddDefaultDeleteChecksAndRefillByTagForEachList)
{
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.window);
        ui->clearShown();
        db().execSql(c.useSeedName);
        db().execSql("update " + c.table + " set " + c.flag + "=-1 where " + c.code + "='100002'");
        QList<PartnerDialogStandIn*> openers;
        for (const QString& tag : c.answering + QStringList{c.other})
            openers << new PartnerDialogStandIn(tag);

        HandoffCaller = c.answering.last();
        ui->onDialog([&](QDialog* dlg) {
            auto* d = qobject_cast<TF_Zone*>(dlg);
            EXPECT_EQ(d->windowTitle(), "基本资料设置");
            EXPECT_EQ(d->grid()->rowCount(), 3);
            EXPECT_FALSE(d->isEditing());
            click(d, "btnAdd");
            EXPECT_TRUE(d->isEditing());
            EXPECT_EQ(d->mode(), "Add");
            click(d, "btnOK");                     // empty name: refused, the panel stays
            EXPECT_EQ(ui->lastText("info"), c.emptyMessage);
            EXPECT_TRUE(d->isEditing());
            type(d, "tname", "  新(区)-1 ");
            child<QCheckBox>(d, "chkDefault")->setChecked(true);
            click(d, "btnOK");
            EXPECT_FALSE(d->isEditing());
            EXPECT_EQ(d->grid()->rowCount(), 4);
            EXPECT_EQ(d->grid()->currentValue(c.code).toString(), "100004");

            // In use: refused before any question.
            selectCode(d, c.code, "100001");
            click(d, "btnDele");
            EXPECT_EQ(ui->lastText("info"), c.inUseMessage);
            EXPECT_EQ(ui->texts("question").size(), 0);
            // Free: asked under "系统提示"; No keeps, Yes deletes.
            selectCode(d, c.code, "100003");
            ui->answerNo();
            click(d, "btnDele");
            EXPECT_EQ(d->grid()->rowCount(), 4);
            ui->answerYes();
            click(d, "btnDele");
            EXPECT_EQ(d->grid()->rowCount(), 3);
            selectCode(d, c.code, "100004");
            click(d, "btnExit");
            return d->result();
        });
        EXPECT_EQ(WindowRegistry::instance().show(c.window), QDialog::Accepted);
        EXPECT_EQ(ui->unexpected(), 0);
        const auto questions = ui->shown();
        int asked = 0;
        for (const auto& s : questions) {
            if (s.kind == "question") {
                EXPECT_EQ(s.text, c.question);
                EXPECT_EQ(s.title, "系统提示");
                ++asked;
            }
        }
        EXPECT_EQ(asked, 2);
        EXPECT_TRUE(ui->askedWithNoDefault(c.question));

        // Stored: next code, trimmed and normalised keeping the operators, the only default.
        EXPECT_EQ(scalar("select " + c.name + " from " + c.table + " where " + c.code + "='100004'"), "新(区)-1");
        EXPECT_EQ(count(c.table, c.flag + "<>0"), 1);
        EXPECT_EQ(count(c.table, c.flag + "<>0 and " + c.code + "='100004'"), 1);
        EXPECT_EQ(count(c.table, c.code + "='100003'"), 0);
        EXPECT_EQ(count(c.table, c.code + "='100001'"), 1);

        // The opener of the tag was refilled: a blank item, the names by id, the current one selected.
        PartnerDialogStandIn* answered = openers.at(c.answering.size() - 1);
        EXPECT_EQ(answered->items(c.kind), (QStringList{"", c.seedNames.at(0), c.seedNames.at(1), "新(区)-1"}));
        EXPECT_EQ(answered->combo(c.kind)->currentText(), "新(区)-1");
        for (int i = 0; i < openers.size() - 1; ++i) {
            if (i != c.answering.size() - 1) {
                EXPECT_EQ(openers.at(i)->items(c.kind), QStringList{"untouched"});
            }
        }
        // A partner tag the list does not answer gets nothing, even when registered.
        HandoffCaller = c.other;
        ui->onDialog([&](QDialog* d) {
            click(d, "btnExit");
            return d->result();
        });
        WindowRegistry::instance().show(c.window);
        EXPECT_EQ(openers.last()->items(c.kind), QStringList{"untouched"});
        qDeleteAll(openers);
    }
}

TEST_F(TypeZoneTest, ModifyRenameEscAndLeavingAtOnce)
{
    db().execSql("update jxc_khxx set kt_name='A级客户'");
    PartnerDialogStandIn opener("khgl_add");
    HandoffCaller = "khgl_add";

    // Leaving at once with "退出" selects the first entry (the current row).
    ui->onDialog([&](QDialog* d) {
        click(d, "btnExit");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Khgl_Type");
    EXPECT_EQ(opener.combo(PartnerListKind::CustomerType)->currentText(), "A级客户");
    EXPECT_EQ(opener.combo(PartnerListKind::CustomerType)->currentIndex(), 1);

    // A double click modifies; the partners keep the old name. Esc closes without a refill.
    opener.combo(PartnerListKind::CustomerType)->clear();
    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_Zone*>(dlg);
        d->grid()->setCurrentRow(0);
        Q_EMIT d->grid()->view()->doubleClicked(d->grid()->view()->currentIndex());
        EXPECT_EQ(d->mode(), "Modi");
        EXPECT_EQ(child<QLineEdit>(d, "tname")->text(), "A级客户");
        type(d, "tname", "甲级客户");
        QTest::keyClick(child<QLineEdit>(d, "tname"), Qt::Key_Return);
        EXPECT_FALSE(d->isEditing());
        EXPECT_EQ(d->grid()->currentValue("kt_name").toString(), "甲级客户");
        // The panel's own "退出" drops an edit without a save.
        click(d, "btnModi");
        type(d, "tname", "乙级客户");
        click(d, "btnExit2");
        EXPECT_FALSE(d->isEditing());
        // Left with the panel open: the next opening starts browsing with no pending mode.
        click(d, "btnAdd");
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    EXPECT_EQ(WindowRegistry::instance().show("TF_Khgl_Type"), QDialog::Rejected);
    EXPECT_EQ(opener.combo(PartnerListKind::CustomerType)->count(), 0);
    EXPECT_EQ(scalar("select kt_name from jxc_khtype where kt_sn='100001'"), "甲级客户");
    EXPECT_EQ(count("jxc_khxx", "kt_name='A级客户'"), 1);
    EXPECT_EQ(count("jxc_khtype", "kt_name='乙级客户'"), 0);
    EXPECT_FALSE(F_DataModule->query("Q_Khtype").isActive());

    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_Zone*>(dlg);
        EXPECT_FALSE(d->isEditing());
        EXPECT_TRUE(d->mode().isEmpty());
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Khgl_Type");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(TypeZoneTest, EmptyListsAndTheNameBoxes)
{
    db().execSql("delete from jxc_khtype");
    db().execSql("delete from jxc_zone");
    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_Zone*>(dlg);
        click(d, "btnDele");                // nothing to delete, nothing asked
        click(d, "btnModi");                // the customer type's modify opens the panel without rows
        EXPECT_TRUE(d->isEditing());
        type(d, "tname", "新类型");
        click(d, "btnOK");                  // nothing to modify: back to browsing, nothing written
        EXPECT_FALSE(d->isEditing());
        // The type box swallows the filtered characters while typing and holds 32 characters.
        auto* box = child<QLineEdit>(d, "tname");
        box->clear();
        QTest::keyClicks(box, "a?b@c-d");
        EXPECT_EQ(box->text(), "abcd");
        EXPECT_EQ(characterLimit(box), 32);
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Khgl_Type");
    EXPECT_EQ(count("jxc_khtype"), 0);

    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_Zone*>(dlg);
        click(d, "btnModi");                // the region's modify needs rows
        EXPECT_FALSE(d->isEditing());
        click(d, "btnAdd");
        auto* box = child<QLineEdit>(d, "tname");
        QTest::keyClicks(box, "a-b");       // the region box swallows nothing
        EXPECT_EQ(box->text(), "a-b");
        click(d, "btnOK");
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Zone");
    EXPECT_EQ(scalar("select z_sn||'/'||z_name from jxc_zone"), "100001/a-b");
    EXPECT_TRUE(ui->texts("question").isEmpty());
    EXPECT_EQ(ui->unexpected(), 0);
}

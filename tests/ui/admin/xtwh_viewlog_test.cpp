/*
 * Tests the maintenance hub and the log viewer. Each hub entry comes from hubEntries and is
 * guarded by nothing, by the administrator role, or by one position of the qtcz rights string, and
 * an entry whose window class is not registered is disabled. The hub helpers register dialog
 * factories for hub windows and run one entry, returning the opened class or the message shown.
 * The log fixture seeds five rows on both sides of the default range. The log tests check the
 * default range of this month up to today, keyword search, date presets, and clearing the whole
 * log under its own right.
 */
#include "ui/admin/viewlog.h"
#include "ui/admin/xtwh.h"
#include "adminfixture.h"
#include "logic/base/clock.h"
#include "ui/widgets/grid.h"

#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class Hub : public AdminTest {
protected:
    // Stand-ins for the windows of the hub that are built elsewhere, named like them.
    void registerStandIns()
    {
        for (const char* cls : {"TF_Backup", "TF_Sjql", "TF_Nzjs", "TF_Qcjz", "TF_Tmdy", "TF_Fdsz", "TF_FdExport"}) {
            // Each factory names its dialog after the class, so run() returns the class name as
            // the shown text.
            WindowRegistry::instance().add(cls, [name = QString(cls)] {
                auto* d = new QDialog;
                d->setObjectName(name);
                return d;
            });
        }
    }
    // Opens the hub and runs the body on it.
    void withHub(const std::function<void(TF_Xtwh*)>& body)
    {
        ui->onDialog([&](QDialog* d) {
            body(qobject_cast<TF_Xtwh*>(d));
            return int(QDialog::Rejected);
        });
        WindowRegistry::instance().show("TF_Xtwh");
    }
    // Runs an entry: the class of the window it opened (shown and closed at once), or the
    // message it gave, or '' when nothing happened.
    QString run(TF_Xtwh* hub, const QString& entry)
    {
        // shown is cleared first, so an entry that does nothing yields an empty string rather than
        // an earlier entry's text.
        ui->clearShown();
        hub->runEntry(entry);
        return ui->shown().isEmpty() ? QString() : ui->shown().last().text;
    }
};

} // namespace

TEST_F(Hub, ButtonsFollowTheCatalogueAndTheAdministratorRole)
{
    // The rows follow hubEntries order. qtcz is the 1-based position checked for Right entries and
    // 0 otherwise.
    const struct {
        const char* entry;
        const char* caption;
        HubEntry::Guard guard;
        int qtcz;             // position for Guard::Right
        const char* refusal;
    } table[] = {
        {"btnBackup", "备份/恢复数据", HubEntry::Guard::Right, 10, "您没有权限进行备份/恢复数据库！"},
        {"btnSjql", "软件数据清理", HubEntry::Guard::Administrator, 0, "只有系统管理员才能使用此功能！"},
        {"btnPwdModi", "修改密码", HubEntry::Guard::None, 0, ""},
        {"btnViewLog", "查看日志", HubEntry::Guard::Right, 11, "您没有权限进行查看日志！"},
        {"btnNzjs", "年终结算", HubEntry::Guard::Administrator, 0, "只有系统管理员才能使用此功能！"},
        {"btnQcjz", "期初建账", HubEntry::Guard::Right, 13, "您没有权限进行期初建账！"},
        {"btnTmdy", "条码打印", HubEntry::Guard::Right, 15, "您没有权限进行条码打印！"},
        {"N_Fdsz", "分店名设置(&Y)", HubEntry::Guard::Administrator, 0, "只有系统管理员才能使用此功能！"},
        {"N_FdExport", "本店数据导出(&Z)", HubEntry::Guard::Administrator, 0, "只有系统管理员才能使用此功能！"},
        {"btnSkin", "更换皮肤", HubEntry::Guard::Right, 8, "您没有权限进行更换皮肤！"},
        {"btnRole", "角色管理", HubEntry::Guard::Administrator, 0, "只有系统管理员才能使用此功能！"},
    };
    // Checking the size first keeps the loop's index inside both arrays.
    ASSERT_EQ(hubEntries().size(), std::size(table));
    for (size_t i = 0; i < std::size(table); ++i) {
        const HubEntry& e = hubEntries()[i];
        EXPECT_EQ(e.objectName, table[i].entry);
        EXPECT_EQ(e.caption, table[i].caption);
        EXPECT_EQ(e.guard, table[i].guard);
        if (e.guard == HubEntry::Guard::Right) {
            EXPECT_EQ(commandRight(*e.command).column, "qtcz");
            EXPECT_EQ(commandRight(*e.command).position, table[i].qtcz);
        }
    }

    // A role whose rights allow everything, yet is not the administrator role.
    registerStandIns();
    // Role 100002 has 64-character all-'1' strings, longer than any group, yet the
    // administrator-only entries stay refused for it because they depend on the role, not on
    // rights. Role 100003 has "0" in every group.
    addRoleRow("100002", "全权", {QString(64, '1'), QString(64, '1'), QString(64, '1'), QString(64, '1'),
                                  QString(64, '1'), QString(64, '1')});
    addRoleRow("100003", "无权", {"0", "0", "0", "0", "0", "0"});
    // actAs sets the current operator and role before the hub is opened.
    actAs("li", "100003");
    withHub([&](TF_Xtwh* hub) {
        EXPECT_EQ(hub->windowTitle(), "系统维护");
        for (const auto& t : table) {
            const QString result = run(hub, t.entry);
            if (t.guard == HubEntry::Guard::None)
                EXPECT_EQ(result, "TF_PwdModi");   // the own password change opens for everyone
            else
                EXPECT_EQ(result, t.refusal) << t.entry;
        }
    });
    actAs("li", "100002");
    withHub([&](TF_Xtwh* hub) {
        for (size_t i = 0; i < std::size(table); ++i) {
            const HubEntry& e = hubEntries()[i];
            const QString result = run(hub, e.objectName);
            if (e.guard == HubEntry::Guard::Administrator)
                EXPECT_EQ(result, "只有系统管理员才能使用此功能！") << table[i].entry;
            else
                EXPECT_EQ(result, e.windowClass) << table[i].entry;
        }
    });
    // The administrator role opens every entry.
    actAs("admin", "100001");
    withHub([&](TF_Xtwh* hub) {
        for (const HubEntry& e : hubEntries())
            EXPECT_EQ(run(hub, e.objectName), e.windowClass);
    });
}

TEST_F(Hub, ButtonsOfWindowsNotBuiltAreDisabled)
{
    withHub([&](TF_Xtwh* hub) {
        const struct {
            const char* name;
            bool enabled;
        } states[] = {{"btnBackup", true}, {"btnSjql", true}, {"btnPwdModi", true}, {"btnViewLog", true},
                      {"btnNzjs", true},   {"btnQcjz", false}, {"btnTmdy", true},    {"btnFdgl", true},
                      {"btnSkin", true},    {"btnRole", true}};
        // These states use only the windows registered before registerStandIns runs; btnQcjz is
        // the one disabled here.
        for (const auto& s : states)
            EXPECT_EQ(child<QToolButton>(hub, s.name)->isEnabled(), s.enabled) << s.name;
        // The branch popup holds two actions, and N_Fdsz is enabled.
        EXPECT_EQ(hub->PopupMenu_Fd->actions().size(), 2);
        EXPECT_TRUE(hub->PopupMenu_Fd->findChild<QAction*>("N_Fdsz")->isEnabled());
        // A disabled entry does nothing, even when run directly.
        ui->clearShown();
        hub->runEntry("btnQcjz");
        EXPECT_TRUE(ui->shown().isEmpty());
    });
    registerStandIns();
    // After registerStandIns, a newly opened hub has these buttons enabled.
    withHub([&](TF_Xtwh* hub) {
        EXPECT_TRUE(child<QToolButton>(hub, "btnFdgl")->isEnabled());
        EXPECT_TRUE(child<QToolButton>(hub, "btnBackup")->isEnabled());
    });
}

// ---------------------------------------------------------------------------

namespace {

class LogViewer : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // One row falls just before this month, one at its first second, two inside it, and one a
        // second after today ends, so both edges of the default range are tested from each side.
        const struct {
            const char* time;
            const char* name;
            const char* note;
        } rows[] = {
            {"2026-02-28 23:59:59", "admin", "登录系统"},
            {"2026-03-01 00:00:00", "admin", "增加进货单CJ260301010001，共2种商品"},
            {"2026-03-10 09:00:00", "li", "登录系统"},
            {"2026-03-15 23:59:30", "li", "退出系统"},
            {"2026-03-16 00:00:01", "admin", "登录系统"},
        };
        for (const auto& r : rows)
            db().execSql("insert into jxc_log (log_time,a_name,log_note) values (?,?,?)", {r.time, r.name, r.note});
    }
    void withViewer(const std::function<void(TF_ViewLog*)>& body)
    {
        ui->onDialog([&](QDialog* d) {
            body(qobject_cast<TF_ViewLog*>(d));
            return int(QDialog::Rejected);
        });
        WindowRegistry::instance().show("TF_ViewLog");
    }
    static QStringList times(TF_ViewLog* v)
    {
        QStringList out;
        // shownRows gives rows in display order, so the list also checks the sort.
        for (int row : v->cxGrid->shownRows())
            out << v->cxGrid->value(row, "log_time").toString();
        return out;
    }
};

} // namespace

TEST_F(LogViewer, OpensOnThisMonthWithTheWholeEndDayNewestFirst)
{
    withViewer([&](TF_ViewLog* v) {
        EXPECT_EQ(v->windowTitle(), "查看日志");
        // The viewer opens from the first of the current month to today. The end day counts whole,
        // so a row half a minute before midnight is listed while the next day's row is not, newest
        // first.
        EXPECT_EQ(v->dtpStart->date(), QDate(2026, 3, 1));
        EXPECT_EQ(v->dtpEnd->date(), QDate(2026, 3, 15));
        EXPECT_EQ(v->dtpStart->displayFormat(), "yyyy-MM-dd");
        EXPECT_EQ(times(v), (QStringList{"2026-03-15 23:59:30", "2026-03-10 09:00:00", "2026-03-01 00:00:00"}));
        EXPECT_EQ(v->cxGrid->footerText("log_time"), "记录数：3");
        EXPECT_TRUE(v->btnClear->isVisible());

        // Text in the note or the operator; Enter does not search, F2 and the button do.
        v->tkey->setText(" li ");
        QTest::keyClick(v->tkey, Qt::Key_Return);
        EXPECT_EQ(v->cxGrid->rowCount(), 3);
        QTest::keyClick(v->tkey, Qt::Key_F2);
        EXPECT_EQ(times(v), (QStringList{"2026-03-15 23:59:30", "2026-03-10 09:00:00"}));
        v->tkey->setText("进货单");
        v->btnSearch->click();
        EXPECT_EQ(times(v), QStringList{"2026-03-01 00:00:00"});
        // With "%" taken literally, no row matches.
        v->tkey->setText("%");   // a literal, not a wildcard
        v->btnSearch->click();
        EXPECT_EQ(v->cxGrid->rowCount(), 0);

        v->tkey->clear();
        // A start and end on the same day cover that whole day.
        v->dtpStart->setDate(QDate(2026, 3, 15));
        v->dtpEnd->setDate(QDate(2026, 3, 15));
        v->btnSearch->click();
        EXPECT_EQ(times(v), QStringList{"2026-03-15 23:59:30"});
    });
}

TEST_F(LogViewer, DatePresetsSetBothDatesAndSearch)
{
    withViewer([&](TF_ViewLog* v) {
        QStringList captions;
        for (QAction* a : v->PopupMenu_Date->actions())
            captions << (a->isSeparator() ? "-" : a->text());
        EXPECT_EQ(captions, (QStringList{"今天(&T)", "昨天(&U)", "前天(&V)", "-", "最近七天(&W)", "最近一月(&X)", "-",
                                         "本月(&Y)", "上月(&Z)", "所有时间(&A)"}));
        // Index 8 counts the two separators, so it is the previous-month action. Triggering it
        // sets both dates and searches at once, leaving only the row from that month's last
        // second.
        v->PopupMenu_Date->actions().at(8)->trigger();   // 上月
        EXPECT_EQ(v->dtpStart->date(), QDate(2026, 2, 1));
        EXPECT_EQ(v->dtpEnd->date(), QDate(2026, 2, 28));
        EXPECT_EQ(times(v), QStringList{"2026-02-28 23:59:59"});
        // AllTime starts at a fixed early date and keeps today as the end, so the row after today
        // stays out and four rows show.
        v->applyPreset(DatePreset::AllTime);
        EXPECT_EQ(v->dtpStart->date(), QDate(2010, 1, 1));
        EXPECT_EQ(v->cxGrid->rowCount(), 4);
        v->applyPreset(DatePreset::Today);
        EXPECT_EQ(times(v), QStringList{"2026-03-15 23:59:30"});
    });
    // In March of a leap year the previous month ends on 29 February.
    Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    withViewer([&](TF_ViewLog* v) {
        v->applyPreset(DatePreset::PreviousMonth);
        EXPECT_EQ(v->dtpEnd->date(), QDate(2024, 2, 29));
    });
}

TEST_F(LogViewer, ClearEmptiesTheWholeLogUnderItsOwnRight)
{
    withViewer([&](TF_ViewLog* v) {
        // Clearing deletes every row whatever the filter shows, and No keeps all five. Once the
        // grid is empty, the button asks nothing.
        v->tkey->setText("进货单");
        v->btnSearch->click();
        ASSERT_EQ(v->cxGrid->rowCount(), 1);
        ui->answerNo();
        v->btnClear->click();
        EXPECT_EQ(ui->lastText("question"), "将清除所有日志，并不能恢复，确认清除吗？");
        EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
        EXPECT_EQ(count("jxc_log"), 5);
        ui->answerYes();
        v->btnClear->click();
        EXPECT_EQ(count("jxc_log"), 0);   // every row, not just the one shown
        EXPECT_EQ(v->cxGrid->rowCount(), 0);
        // Nothing shown: nothing asked.
        ui->clearShown();
        v->btnClear->click();
        EXPECT_TRUE(ui->shown().isEmpty());
    });
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(LogViewer, WithoutTheRightToClearTheButtonIsHiddenAndTheCommandRefused)
{
    // In the qtcz string, view log at position 11 is '1' and clear log at position 12 is '0'.
    addRoleRow("100002", "查看", {"0", "0", "0", "0", "0", "000000000010"});   // view yes, clear no
    actAs("li", "100002");
    withViewer([&](TF_ViewLog* v) {
        EXPECT_FALSE(v->btnClear->isVisible());
        // Calling clearLog directly is refused as well, and all five rows remain.
        v->clearLog();
        EXPECT_EQ(ui->lastText("info"), "您没有权限进行清除日志！");
    });
    EXPECT_EQ(count("jxc_log"), 5);
    EXPECT_EQ(ui->unexpected(), 0);
}

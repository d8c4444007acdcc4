// A restore killed at any of its steps, then the program started again: the data is the data
// as it was or the restored data, whole, and no copy of it is left behind.
#include "restorekilled.h"

TEST_F(RestoreKilled, AtEveryStepTheNextStartFindsTheDataWholeAndSaysWhichItIs)
{
    const struct {
        const char* killAt;
        const char* failAt; // a step made to fail first: the restored data does not open
        Data data;
        QString notice;
    } cases[] = {
        // Stopped while the restored data is made: the record tells the start so.
        {"started", nullptr, Data::AsItWas, notRestoredNotice},
        {"reading", nullptr, Data::AsItWas, notRestoredNotice},
        {"read", nullptr, Data::AsItWas, notRestoredNotice},
        {"staged", nullptr, Data::AsItWas, notRestoredNotice},
        {"recorded", nullptr, Data::AsItWas, notRestoredNotice},
        {"safety-written", nullptr, Data::AsItWas, notRestoredNotice},
        {"safety-kept", nullptr, Data::AsItWas, notRestoredNotice},
        {"copying", nullptr, Data::AsItWas, notRestoredNotice},
        {"copied", nullptr, Data::Restored, restoredNotice},
        {"opened", nullptr, Data::Restored, restoredNotice},
        {"restored-recorded", nullptr, Data::Restored, restoredNotice},
        {"kept-removed", nullptr, Data::Restored, restoredNotice},
        {"mark-cleared", nullptr, Data::Restored, restoredNotice},
        {"finished", nullptr, Data::Restored, QString()},
        // The restored data failed to open and was being put back: it goes back, whatever the
        // file holds when the program starts again.
        {"putting-back", "copied", Data::AsItWas, undoneNotice},
        {"put-back", "copied", Data::AsItWas, undoneNotice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.killAt);
        ASSERT_TRUE(restoreKilledAt(c.killAt, c.failAt));
        EXPECT_EQ(start(), c.notice);
        expectWhole(c.data);
        EXPECT_EQ(scalar(QStringLiteral("pragma application_id")), QStringLiteral("0"));
        EXPECT_FALSE(QFileInfo::exists(keptPath()));
        expectNoCopyLeft();
        // The next case starts from the data as it was.
        backToTheDataAsItWas(c.data);
    }
}

// Killed after the copy, with data the start cannot open as the restore made it (here: a
// trigger written into it afterwards, the file removed, the file overwritten): the start puts
// the data as it was back, with the permissions of the database file, also when it is itself
// killed while doing so, and names a file it had to set aside.
TEST_F(RestoreKilled, TheStartPutsTheDataBackWhenTheRestoredDataDoesNotOpenAsMade)
{
    const QString setAside = QStringLiteral("\n不能打开的数据库文件已另存为 ") +
                             QDir::toNativeSeparators(restoreSetAsidePath(livePath())) + QStringLiteral("。");
    const struct {
        const char* name;
        std::function<void(const QString& live)> spoil;
        const char* killStartAt; // the first start is killed there
        QStringList setAside;
    } cases[] = {
        {"a trigger", addTrigger, nullptr, {}},
        {"a trigger, the start killed while putting back", addTrigger, "putting-back", {}},
        {"the file removed",
         [](const QString& live) {
             for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                 QFile::remove(live + suffix);
         },
         nullptr, {}},
        {"the file overwritten", overwrite, nullptr, {QStringLiteral("jxc.db.恢复失败")}},
        {"the file overwritten, the start killed while putting back", overwrite, "putting-back",
         {QStringLiteral("jxc.db.恢复失败")}},
    };
    const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::setPermissions(livePath(), shared));
        ASSERT_TRUE(restoreKilledAt("copied"));
        c.spoil(livePath());
        if (c.killStartAt) {
            const QString live = livePath();
            ASSERT_TRUE(killedAt(c.killStartAt, [&](TF_DataModule&, const RestoreStep& hook) {
                Database d(QStringLiteral("start"));
                finishInterruptedRestore(d, live, hook);
            }));
            EXPECT_TRUE(QFileInfo::exists(keptPath()));
        }
        EXPECT_EQ(start(), undoneNotice + (c.setAside.isEmpty() ? QString() : setAside));
        expectWhole(Data::AsItWas);
        EXPECT_EQ(count(QStringLiteral("sqlite_master"), QStringLiteral("name='tr_log'")), 0);
        EXPECT_EQ(QFileInfo(livePath()).permissions() & (shared | QFile::ReadOther | QFile::WriteOther), shared);
        EXPECT_FALSE(QFileInfo::exists(keptPath()));
        expectNoCopyLeft(c.setAside);
        db().execSql(QStringLiteral("delete from jxc_log where log_note='之后'"));
        QFile::remove(restoreSetAsidePath(livePath()));
    }
}

// The restored data failed to open and the data as it was could not go back then (the disk
// full, say): the next start puts it back, although the restored data would open by then.
TEST_F(RestoreKilled, AfterAFailedPutBackTheNextStartPutsTheDataBack)
{
    const QString away = keptPath() + QStringLiteral(".away");
    try {
        restoreDatabase(program().dataModule(), backup, {}, [&](const char* step) {
            if (qstrcmp(step, "copied") == 0) {
                QFile::rename(keptPath(), away);
                throw DbError(QStringLiteral("打开失败"));
            }
        });
        ADD_FAILURE() << "restored";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("启动时将放回原来的数据"))) << e.message().toStdString();
    }
    ASSERT_TRUE(QFile::rename(away, keptPath()));
    EXPECT_EQ(start(), undoneNotice);
    expectWhole(Data::AsItWas);
    EXPECT_FALSE(QFileInfo::exists(keptPath()));
    expectNoCopyLeft();
}

// Views and the like the shop's own database holds (a report tool's, say) never stop a start
// after a restore that stopped before its copy: the data as it was stays, with them.
TEST_F(RestoreKilled, TheShopsOwnSchemaNeverStopsTheStart)
{
    db().execSql(QStringLiteral("create view v_report_sales as select ls_xsrq,sum(ls_yfje) as total from jxc_lsxsd group by ls_xsrq"));
    for (const char* killAt : {"safety-kept", "copying"}) {
        SCOPED_TRACE(killAt);
        ASSERT_TRUE(restoreKilledAt(killAt));
        EXPECT_EQ(start(), notRestoredNotice);
        expectWhole(Data::AsItWas);
        EXPECT_EQ(scalar(QStringLiteral("select total from v_report_sales")), QStringLiteral("590"));
        EXPECT_FALSE(QFileInfo::exists(keptPath()));
        db().execSql(QStringLiteral("delete from jxc_log where log_note='之后'"));
    }
}

// When the data as it was cannot be put back either, the start says where it is kept and
// leaves it there; nothing is made in place of the data.
TEST_F(RestoreKilled, WhenNothingCanBePutBackTheStartSaysWhereTheDataIs)
{
    ASSERT_TRUE(restoreKilledAt("copied"));
    // Both the restored data and the kept data spoilt.
    overwrite(livePath());
    overwrite(keptPath());
    try {
        program().dataModule().openAtStart();
        ADD_FAILURE() << "started";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("上次恢复数据库没有完成，原来的数据不能放回，它保存在 ")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(keptPath())));
    }
    EXPECT_TRUE(QFileInfo::exists(keptPath()));
    EXPECT_TRUE(QFileInfo::exists(restoreRecordPath(livePath())));
    // The leftover sweep never takes it.
    removeCopyLeftovers(QFileInfo(livePath()).absolutePath(), QStringLiteral("jxc.db"));
    EXPECT_TRUE(QFileInfo::exists(keptPath()));
}

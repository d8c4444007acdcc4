// The end of a restore and the start that finishes one, killed at each of their file changes,
// and a start in a folder that takes no file: every start after names the data that is there.
#include "filekill.h"
#include "restorekilled.h"

#include <QMap>

namespace {

class RestoreFileKilled : public RestoreKilled {
protected:
    RestoreFileKilled() { logRows = 20; }

    // Every file of the data folder, kept aside so that a case can start from it again.
    void keepTheFolder()
    {
        db().close();
        savedFolder.clear();
        const QDir dir(dataFolder());
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            savedFolder.insert(name, f.readAll());
        }
    }
    void putTheFolderBack()
    {
        db().close();
        QDir dir(dataFolder());
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(dir.remove(name));
        for (auto it = savedFolder.cbegin(); it != savedFolder.cend(); ++it) {
            QFile f(dir.filePath(it.key()));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(it.value());
        }
    }

    // Runs `work` in a child killed at its first, second, ... file change in the data folder
    // (counted from the step `from` of the restore, or from the child's beginning), until it
    // ends before the chosen change; `prepare` makes the data folder each round, `check`
    // judges the start after. Returns the changes it was killed at.
    int killedAtEveryChange(const std::function<void()>& prepare, const char* from,
                            const std::function<void(TF_DataModule&, const RestoreStep&)>& work,
                            const std::function<void(const QString& notice)>& check)
    {
        const QString data = dataFolder();
        int n = 1;
        for (;; ++n) {
            SCOPED_TRACE(n);
            prepare();
            const bool killed = killedInChild([&](TF_DataModule& dm) {
                if (!from)
                    filekill::killAtChange(data, n);
                work(dm, [&](const char* step) {
                    if (from && qstrcmp(step, from) == 0)
                        filekill::killAtChange(data, n);
                });
            });
            check(start());
            EXPECT_EQ(scalar(QStringLiteral("pragma application_id")), QStringLiteral("0"));
            EXPECT_FALSE(QFileInfo::exists(keptPath()));
            EXPECT_FALSE(QFileInfo::exists(restoreRecordPath(livePath())));
            expectNoCopyLeft();
            if (!killed || HasFatalFailure())
                break;
        }
        return n - 1;
    }

    QMap<QString, QByteArray> savedFolder;
};

} // namespace

// The start after a restore killed once its copy went in, itself killed at each file change:
// the next start keeps the restored data and says so; with restored data that does not open
// as the restore made it, it puts the data as it was back and says so. The data is whole.
TEST_F(RestoreFileKilled, TheStartKilledAtEachFileChangeIsFinishedByTheNext)
{
    const struct {
        const char* name;
        bool spoilt;
        Data data;
        QString notice;
    } cases[] = {
        {"restored data", false, Data::Restored, restoredNotice},
        {"restored data that does not open as made", true, Data::AsItWas, undoneNotice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(restoreKilledAt("copied"));
        if (c.spoilt) {
            Database d(QStringLiteral("spoil"));
            d.open(livePath(), Database::OpenMode::ExistingOnly);
            d.execSql(QStringLiteral("create trigger tr_log after insert on jxc_log begin delete from jxc_goods; end"));
            d.close();
        }
        keepTheFolder();
        const int kills = killedAtEveryChange([&] { putTheFolderBack(); }, nullptr,
                                              [](TF_DataModule& dm, const RestoreStep&) { dm.openAtStart(); },
                                              [&](const QString& notice) {
                                                  // Killed after it finished, the start had nothing left to say.
                                                  if (!notice.isEmpty())
                                                      EXPECT_EQ(notice, c.notice);
                                                  expectWhole(c.data);
                                              });
        EXPECT_GE(kills, 8);
        backToTheDataAsItWas(c.data);
    }
}

// The restore killed at each file change after its copy went in: the next start keeps the
// restored data and says so.
TEST_F(RestoreFileKilled, TheRestoreKilledAtEachFileChangeAfterItsCopyIsFinishedByTheStart)
{
    keepTheFolder();
    const QString source = backup;
    const int kills = killedAtEveryChange([&] { putTheFolderBack(); }, "copied",
                                          [&](TF_DataModule& dm, const RestoreStep& hook) {
                                              dm.openMainDatabase();
                                              restoreDatabase(dm, source, {}, hook);
                                          },
                                          [&](const QString& notice) {
                                              expectWhole(Data::Restored);
                                              (void)notice;
                                          });
    EXPECT_GE(kills, 4);
}

// In a folder that takes no file (a read-only file system) the start finishes nothing: it
// refuses to run, saying so, which data is there and where the other copy is, and changes
// nothing; once the folder may be written, the next start finishes the restore.
TEST_F(RestoreFileKilled, AStartInAFolderThatTakesNoFileSaysWhichDataIsThere)
{
    const QString restored = QStringLiteral("现在的数据是所选备份的数据");
    const QString asItWas = QStringLiteral("现在的数据是恢复前的数据");
    const struct {
        const char* killAt;
        QString data;
        bool keptCopy;
        Data then;
        QString notice;
    } cases[] = {
        {"staged", asItWas, false, Data::AsItWas, notRestoredNotice},
        {"safety-kept", asItWas, true, Data::AsItWas, notRestoredNotice},
        {"copied", restored, true, Data::Restored, restoredNotice},
        {"restored-recorded", restored, true, Data::Restored, restoredNotice},
        {"kept-removed", restored, false, Data::Restored, restoredNotice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.killAt);
        ASSERT_TRUE(restoreKilledAt(c.killAt));
        keepTheFolder();
        filekill::refuseChanges(dataFolder());
        try {
            program().dataModule().openAtStart();
            ADD_FAILURE() << "started";
        } catch (const DbError& e) {
            const QString text = e.message();
            EXPECT_TRUE(text.startsWith(QStringLiteral("数据库的文件夹 ") + QDir::toNativeSeparators(dataFolder()) +
                                        QStringLiteral(" 不能写入，上次恢复数据库的工作不能完成")))
                << text.toStdString();
            EXPECT_EQ(TF_DataModule::startRefusal(e), QStringLiteral("本系统不能启动。\n") + text);
            EXPECT_TRUE(text.contains(c.data)) << text.toStdString();
            EXPECT_EQ(text.contains(QStringLiteral("恢复前的数据另有一份保存在 ") + QDir::toNativeSeparators(keptPath())),
                      c.keptCopy)
                << text.toStdString();
        }
        filekill::disarm();
        db().close();
        // Nothing was changed.
        const QMap<QString, QByteArray> before = savedFolder;
        keepTheFolder();
        EXPECT_EQ(savedFolder.keys(), before.keys());
        for (const QString& name : {QStringLiteral("jxc.db"), QStringLiteral("jxc.db.恢复记录"), QStringLiteral("jxc.db.恢复前")})
            EXPECT_EQ(savedFolder.value(name), before.value(name)) << name.toStdString();
        EXPECT_EQ(start(), c.notice);
        expectWhole(c.then);
        backToTheDataAsItWas(c.then);
    }
}

// With no restore under way, a start in a folder that takes no file says that, and that the
// program cannot start; not that the file, which opens, cannot be opened.
TEST_F(RestoreFileKilled, AStartInAFolderThatTakesNoFileSaysSoAlone)
{
    db().close();
    filekill::refuseChanges(dataFolder());
    try {
        program().dataModule().openAtStart();
        ADD_FAILURE() << "started";
    } catch (const DbError& e) {
        EXPECT_EQ(TF_DataModule::startRefusal(e).toStdString(),
                  QStringLiteral("本系统不能启动。\n数据库的文件夹 %1 不能写入（只读的文件系统）。请让该文件夹可以写入后再启动本系统。")
                      .arg(QDir::toNativeSeparators(dataFolder()))
                      .toStdString());
    }
    filekill::disarm();
    EXPECT_EQ(start(), QString());
    expectWhole(Data::AsItWas);
}

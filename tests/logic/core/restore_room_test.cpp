// The room a restore needs, told before the work: a backup written in UTF-16 grows when its
// texts come back in the program's UTF-8, and the check before the work counts that.
#include "filekill.h"
#include "logic/core/appstate.h"
#include "logic/core/dbrestore.h"
#include "logic/core/settings.h"
#include "testdb.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class RestoreRoom : public DbTest {
protected:
    void TearDown() override
    {
        filekill::disarm();
        DbTest::TearDown();
    }

    // A backup in UTF-16 of a shop whose log is long Chinese texts: 2 bytes a character
    // there, 3 in UTF-8.
    QString utf16Backup()
    {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("utf16.DAT"));
        makeUtf16Database(path, [](Database& copy) {
            copy.execSql(QStringLiteral("update jxc_company set c_jc='宽字符的'"));
            const QString note(900, QChar(u'录'));
            Transaction tx(copy);
            for (int i = 0; i < 3000; ++i)
                copy.execSql(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2026-03-14 09:00:00','admin',?)"),
                             {note});
            tx.commit();
        });
        return path;
    }

    QTemporaryDir folder;
};

} // namespace

// A disk with room for the backup's size twice over and the data, but not for the larger
// restored data: the check before the work refuses, saying the room it needs, before anything
// is read or made; the need it names covers what the restore then takes when there is room.
TEST_F(RestoreRoom, AUtf16BackupIsCountedAsTheUtf8DataItBecomes)
{
    const QString source = utf16Backup();
    db().execSql(QStringLiteral("update jxc_company set c_jc='现在的'"));
    loadSettings(db());
    const QString live = db().filePath();
    const qint64 dataSize = QFileInfo(live).size() + QFileInfo(live + QStringLiteral("-wal")).size();
    // Room for the copy the file is read through and the restored data were it no larger.
    const qint64 room = 2 * QFileInfo(source).size() + dataSize + (1 << 20);
    const QStringList files = QDir(QFileInfo(live).absolutePath()).entryList(QDir::Files | QDir::Hidden);

    filekill::pretendRoom(room);
    QStringList steps;
    try {
        restoreDatabase(program().dataModule(), source, {}, [&](const char* step) { steps << QString::fromLatin1(step); });
        ADD_FAILURE() << "restored";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("磁盘空间不足，不能恢复，数据没有改动"));
        const qint64 needMb = (restoreRoomNeeded(source, live) + (1 << 20) - 1) >> 20;
        EXPECT_EQ(e.driverText(), QStringLiteral("恢复数据库需要约 %1 MB 的可用空间，现在只有 %2 MB").arg(needMb).arg(room >> 20));
    }
    EXPECT_FALSE(steps.contains(QStringLiteral("reading"))) << steps.join(',').toStdString();
    filekill::disarm();
    EXPECT_EQ(scalar(QStringLiteral("select c_jc from jxc_company")), QStringLiteral("现在的"));
    EXPECT_EQ(QDir(QFileInfo(live).absolutePath()).entryList(QDir::Files | QDir::Hidden), files);

    // With room, the restored data is what the check counted on: it and its copy into the
    // data, beside the data as it was, fit in the room the check asked for.
    const qint64 need = restoreRoomNeeded(source, live);
    restoreDatabase(program().dataModule(), source);
    EXPECT_EQ(CompanyShortName, QStringLiteral("宽字符的"));
    const qint64 restored = scalar(QStringLiteral("pragma page_count")).toLongLong() * scalar(QStringLiteral("pragma page_size")).toLongLong();
    EXPECT_GT(restored, room - dataSize - QFileInfo(source).size());
    EXPECT_GE(need, 2 * restored + dataSize);
}

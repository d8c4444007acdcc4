// A backup to a folder that takes no file, as on a read-only file system: the operator is
// told so in Chinese, never in the system's English words, and no copy is reported done.
#include "adminfixture.h"
#include "filekill.h"

#include "logic/core/dbbackup.h"
#include "ui/admin/backup.h"
#include "ui/admin/safetycopy.h"

#include <QDir>
#include <QProgressBar>
#include <QTemporaryDir>

namespace {

// `SetUp` sets the account set name before each case. `TearDown` disarms the refusal, so a test
// that stops early leaves no folder refusing changes for later tests.
class BackupReadOnly : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        AccountSetName = "系统默认帐套";
    }
    void TearDown() override
    {
        filekill::disarm();
        AdminTest::TearDown();
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(BackupReadOnly, ABackupToAReadOnlyFolderIsRefusedInChinese)
{
    const QString unwritable = QStringLiteral("备份文件夹不能写入：%1（只读的文件系统）");
    // Each case gives a label for the trace, a callable that runs the backup, the folder armed to
    // refuse writes, and the single message expected.
    const struct {
        const char* name;
        std::function<void()> backUp;
        QString folder; // the folder that takes no file
        QString said;
    } cases[] = {
        {"the backup window",
         [&] {
             TF_Backup w;
             w.show();
             type(&w, "tBackPath", folder.path());
             click(&w, "btnOK");
             EXPECT_EQ(w.ProgressBar1->value(), 0);
         },
         folder.path(), QStringLiteral("备份失败：") + unwritable.arg(QDir::toNativeSeparators(folder.path()))},
        {"the first-use guide's backup",
         [&] {
             TF_Backup2 w;
             w.show();
             type(&w, "tBackPath", folder.path());
             click(&w, "btnOK");
         },
         folder.path(), QStringLiteral("备份失败：") + unwritable.arg(QDir::toNativeSeparators(folder.path()))},
        {"the safety copy before a clean-up", [&] { EXPECT_TRUE(takeSafetyCopy(nullptr).isEmpty()); }, program().dir(),
         QStringLiteral("备份数据库失败，数据没有改动！\r\n") +
             unwritable.arg(QDir::toNativeSeparators(program().dir()))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui->clearShown();
        const QStringList before = QDir(c.folder).entryList(QDir::Files | QDir::Hidden);
        filekill::refuseChanges(c.folder);
        c.backUp();
        filekill::disarm();
        // Exactly one message is expected, the refusal, so any completion message would make the
        // list longer and fail.
        EXPECT_EQ(ui->texts(), QStringList{c.said});
        EXPECT_EQ(QDir(c.folder).entryList(QDir::Files | QDir::Hidden), before);
    }
}

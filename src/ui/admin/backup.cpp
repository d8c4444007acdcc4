/*
 * Builds and runs the backup window in one of two shapes chosen by Kind. The full shape has backup
 * and restore tabs and an automatic-backup row; the current-database shape has only the backup
 * tab. formShow loads the stored settings into the boxes, and btnOKClick sends F5 or the button to
 * backup() or restore() according to the visible tab. backup() stores the settings first. Then, in
 * the full shape only, it updates the shared BackupAuto, BackupOnExit and BackupHours values and
 * re-arms the timer, and only after that copies the file. Both long copies run on the GUI thread
 * and report progress through barFollows, which repaints the window as the bar moves.
 */
#include "ui/admin/backup.h"

#include "logic/admin/backup_settings.h"
#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/dbbackup.h"
#include "logic/core/dbrestore.h"
#include "ui/blocks/backuptimer.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Moves a bar to the share of the work done. The work runs on this thread without handling
// events, so the window is drawn whole at once each time the bar moves: what a closed
// question or another window left over it never stays.
CopyProgress barFollows(QProgressBar* bar)
{
    // Returns a callback that takes the pages done and the pages in all. It captures the bar
    // pointer, so the bar must outlive the copy it follows.
    return [bar](int done, int total) {
        // The product is taken in 64 bits so a large page count cannot overflow int. For example,
        // 3 of 8 pages gives 300 / 8 = 37, and a total of 0 counts as 100.
        const int percent = total > 0 ? int(qint64(done) * 100 / total) : 100;
        // Repainting only when the whole percent changes keeps a copy of many pages from redrawing
        // the window once per page.
        if (percent != bar->value()) {
            bar->setValue(percent);
            bar->window()->repaint();
        }
    };
}

// A bar running from 0 to 100, matching the percentages that barFollows produces.
QProgressBar* makeBar(const QString& name, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

// The narrow "..." browse button placed beside a path box.
QPushButton* smallButton(const QString& name, QWidget* parent)
{
    auto* b = makeButton(QStringLiteral("..."), name, parent);
    b->setFixedWidth(32);
    return b;
}

} // namespace

// The public constructor gives the full window, with both backup and restore.
TF_Backup::TF_Backup(QWidget* parent)
    : TF_Backup(Kind::BackupAndRestore, parent)
{
}

TF_Backup::TF_Backup(Kind kind, QWidget* parent)
    : TFDialog(parent)
    , kind_(kind)
{
    // kind_ is set in the initializer so that build() can read it. The kind decides the object
    // name and title here, and which widgets exist in build().
    const bool full = kind_ == Kind::BackupAndRestore;
    setObjectName(full ? QStringLiteral("TF_Backup") : QStringLiteral("TF_Backup2"));
    setWindowTitle(full ? QStringLiteral("备份/恢复数据库") : QStringLiteral("备份当前数据库"));
    build();
    new KeyPreview(this, [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Escape)
            return false;
        // Esc closes the explanation first, the window after.
        if (pnlInfo->isVisible())
            pnlInfo->hide();
        else
            reject();
        return true;
    });
}

void TF_Backup::build()
{
    const bool full = kind_ == Kind::BackupAndRestore;
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* form = new QGridLayout(TabSheet1);
    form->addWidget(new QLabel(QStringLiteral("备份路径："), TabSheet1), 0, 0);
    tBackPath = new QLineEdit(TabSheet1);
    tBackPath->setObjectName(QStringLiteral("tBackPath"));
    btnPath = smallButton(QStringLiteral("btnPath"), TabSheet1);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(tBackPath, 1);
    pathRow->addWidget(btnPath);
    form->addLayout(pathRow, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("备份进度："), TabSheet1), 1, 0);
    ProgressBar1 = makeBar(QStringLiteral("ProgressBar1"), TabSheet1);
    form->addWidget(ProgressBar1, 1, 1);
    // Rows below the bar are numbered as they are added, because the automatic-backup row exists
    // only in the full shape. The exit row therefore lands in row 3 there and in row 2 in the
    // current-database window.
    int row = 2;
    if (full) {
        chkAuto = new QCheckBox(QStringLiteral("自动备份"), TabSheet1);
        chkAuto->setObjectName(QStringLiteral("chkAuto"));
        seHours = new QSpinBox(TabSheet1);
        seHours->setObjectName(QStringLiteral("seHours"));
        // Hours run from 1 to 24. The box stays disabled until chkAuto is ticked, through the
        // toggled connection below.
        seHours->setRange(1, 24);
        seHours->setValue(1);
        seHours->setEnabled(false);
        auto* autoRow = new QHBoxLayout;
        autoRow->addWidget(chkAuto);
        autoRow->addWidget(new QLabel(QStringLiteral("每隔"), TabSheet1));
        autoRow->addWidget(seHours);
        autoRow->addWidget(new QLabel(QStringLiteral("小时备份一次"), TabSheet1));
        autoRow->addStretch();
        form->addLayout(autoRow, row++, 0, 1, 2);
        connect(chkAuto, &QCheckBox::toggled, seHours, &QSpinBox::setEnabled);
    }
    chkExit = new QCheckBox(QStringLiteral("系统退出时自动备份"), TabSheet1);
    chkExit->setObjectName(QStringLiteral("chkExit"));
    btnInfo = new QPushButton(style()->standardIcon(QStyle::SP_MessageBoxInformation), QString(), TabSheet1);
    btnInfo->setObjectName(QStringLiteral("btnInfo"));
    btnInfo->setFlat(true);
    btnInfo->setAutoDefault(false);
    btnInfo->setToolTip(QStringLiteral("说明"));
    auto* exitRow = new QHBoxLayout;
    exitRow->addWidget(chkExit);
    exitRow->addStretch();
    exitRow->addWidget(btnInfo);
    form->addLayout(exitRow, row++, 0, 1, 2);

    pnlInfo = new QFrame(TabSheet1);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    pnlInfo->setFrameShape(QFrame::StyledPanel);
    auto* info = new QVBoxLayout(pnlInfo);
    auto* infoText = new QLabel(QStringLiteral("说明：\n自动备份的间隔时间按本系统运行的时间计算，每次启动本系统后重新开始计时；"
                                               "关闭本系统后不会进行自动备份。"),
                                pnlInfo);
    infoText->setWordWrap(true);
    info->addWidget(infoText);
    auto* btnCloseInfo = makeButton(QStringLiteral("关闭(Esc)"), QStringLiteral("btnCloseInfo"), pnlInfo);
    addButtonRow(info, {btnCloseInfo});
    pnlInfo->hide();
    form->addWidget(pnlInfo, row++, 0, 1, 2);
    // The stretch row after the last widget takes the spare height, which keeps the rows at the
    // top.
    form->setRowStretch(row, 1);
    connect(btnInfo, &QPushButton::clicked, pnlInfo, &QWidget::show);
    connect(btnCloseInfo, &QPushButton::clicked, pnlInfo, &QWidget::hide);
    connect(btnPath, &QPushButton::clicked, this, &TF_Backup::chooseFolder);
    PageControl1->addTab(TabSheet1, QStringLiteral("备份数据"));

    if (full) {
        TabSheet2 = new QWidget(PageControl1);
        TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
        auto* restoreForm = new QGridLayout(TabSheet2);
        restoreForm->addWidget(new QLabel(QStringLiteral("恢复文件："), TabSheet2), 0, 0);
        tRestoreFile = new QLineEdit(TabSheet2);
        tRestoreFile->setObjectName(QStringLiteral("tRestoreFile"));
        btnFile = smallButton(QStringLiteral("btnFile"), TabSheet2);
        auto* fileRow = new QHBoxLayout;
        fileRow->addWidget(tRestoreFile, 1);
        fileRow->addWidget(btnFile);
        restoreForm->addLayout(fileRow, 0, 1);
        restoreForm->addWidget(new QLabel(QStringLiteral("恢复进度："), TabSheet2), 1, 0);
        ProgressBar2 = makeBar(QStringLiteral("ProgressBar2"), TabSheet2);
        restoreForm->addWidget(ProgressBar2, 1, 1);
        restoreForm->setRowStretch(2, 1);
        PageControl1->addTab(TabSheet2, QStringLiteral("恢复数据"));
        connect(btnFile, &QPushButton::clicked, this, &TF_Backup::chooseFile);
        // Runs on every tab change, so re-entering the restore tab always starts with an empty
        // file box and a bar at 0.
        connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
            // Enter in the file box never restores: only F5 and the button do, after asking.
            setEnterSaves(PageControl1->currentWidget() != TabSheet2);
            if (PageControl1->currentWidget() == TabSheet2) {
                ProgressBar2->setValue(0);
                tRestoreFile->clear();
            }
        });
    }

    auto* root = new QVBoxLayout(this);
    root->addWidget(PageControl1, 1);
    btnOK = addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("退出(Esc)"),
                               QStringLiteral("btnExit"), [this] { btnOKClick(); });
    resize(460, 300);
}

void TF_Backup::formShow()
{
    // Every box is set back to its default before the stored settings are read, so a failed or
    // empty read shows a fresh form instead of what the last showing left.
    PageControl1->setCurrentWidget(TabSheet1);
    tBackPath->clear();
    ProgressBar1->setValue(0);
    chkExit->setChecked(false);
    pnlInfo->hide();
    if (chkAuto) {
        chkAuto->setChecked(false);
        seHours->setValue(1);
        seHours->setEnabled(false);
    }
    // stored stays empty both when the read fails inside guarded and when readBackupSettings
    // yields nothing; either way the defaults just set remain.
    std::optional<BackupSettings> stored;
    guarded([&] { stored = readBackupSettings(F_DataModule->db()); });
    if (!stored)
        return;
    tBackPath->setText(stored->folder);
    chkExit->setChecked(stored->onExit);
    if (chkAuto) {
        chkAuto->setChecked(stored->autoBackup);
        // A row with no hour count shows 1, the lowest value the box allows.
        seHours->setValue(stored->hours.value_or(1));
        seHours->setEnabled(stored->autoBackup);
    }
}

void TF_Backup::chooseFolder()
{
    // The folder dialog opens at the folder already typed; an empty answer leaves the box as it
    // was.
    const QString folder = ui().existingDirectory(this, QStringLiteral("选择备份目录"), tBackPath->text().trimmed());
    if (!folder.isEmpty())
        tBackPath->setText(folder);
}

void TF_Backup::chooseFile()
{
    // The file dialog is given no start folder and no filter; an empty answer leaves the box as it
    // was.
    const QString file = ui().openFileName(this, QStringLiteral("打开"), QString(), QString());
    if (!file.isEmpty())
        tRestoreFile->setText(file);
}

void TF_Backup::btnOKClick()
{
    // TabSheet2 is null in the current-database window, so every confirm there is a backup.
    if (TabSheet2 && PageControl1->currentWidget() == TabSheet2)
        restore();
    else
        backup();
}

bool TF_Backup::copyToFolder(const QString& folder)
{
    ProgressBar1->setValue(0);
    try {
        // The target name is built from the folder, AccountSetName and the current time, so
        // backups made in different seconds land in different files.
        backupDatabaseFile(F_DataModule->db(), backupFilePath(folder, AccountSetName, Clock::now()),
                           barFollows(ProgressBar1));
    } catch (const DbError& e) {
        // A failed copy puts the bar back to 0 before the message, so a half-filled bar never
        // stays on screen.
        ProgressBar1->setValue(0);
        showInfo(QStringLiteral("备份失败：") + e.text(), this);
        return false;
    }
    return true;
}

void TF_Backup::backup()
{
    const QString folder = tBackPath->text().trimmed();
    if (folder.isEmpty()) {
        showInfo(QStringLiteral("备份路径必须填写！"), this);
        return;
    }
    // In the current-database window chkAuto is null, so autoBackup and hours keep whatever
    // BackupSettings starts with.
    BackupSettings settings;
    settings.folder = folder;
    settings.onExit = chkExit->isChecked();
    if (chkAuto) {
        settings.autoBackup = chkAuto->isChecked();
        settings.hours = seHours->value();
    }
    // The settings are saved before the copy. A copy that fails afterwards still leaves the new
    // folder and choices stored, while a failed save stops before any copy is made.
    if (!guarded([&] { saveBackupSettings(F_DataModule->db(), settings); }))
        return;
    if (kind_ == Kind::BackupAndRestore) {
        // The shared values hold "1" or "0" as text. They are updated only in the full window,
        // where chkAuto and seHours exist.
        BackupAuto = settings.autoBackup ? QStringLiteral("1") : QStringLiteral("0");
        BackupOnExit = settings.onExit ? QStringLiteral("1") : QStringLiteral("0");
        BackupHours = settings.hours.value_or(0);
        // Unticked, the automatic backup stops at once rather than at the next start.
        armBackupTimer(settings.autoBackup ? BackupHours : 0);
    }
    // The success message comes only after copyToFolder returns true; on failure copyToFolder has
    // already shown the reason.
    if (!copyToFolder(folder))
        return;
    showInfo(QStringLiteral("备份完成！"), this);
}

void TF_Backup::restore()
{
    const QString file = tRestoreFile->text().trimmed();
    if (file.isEmpty()) {
        showInfo(QStringLiteral("恢复路径必须填写！"), this);
        return;
    }
    ProgressBar2->setValue(0);
    try {
        // The file is checked before the question is asked, so a file the check rejects is refused
        // without any offer to replace data.
        checkRestoreFile(file, F_DataModule->db());
    } catch (const DbError& e) {
        showInfo(QStringLiteral("恢复失败：") + e.text(), this);
        return;
    }
    const QFileInfo chosen(file);
    if (!askBeforeReplacing(QStringLiteral("恢复数据库将用所选文件替换当前的全部数据，是否继续？\n\n恢复文件：") +
                                QDir::toNativeSeparators(chosen.absoluteFilePath()) + QStringLiteral("\n文件日期：") +
                                chosen.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                            this))
        return;
    // The question is gone: the window is drawn whole before the work holds this thread.
    repaint();
    try {
        // restoreDatabase works on the whole data module rather than only its connection, and
        // reports its pages through the restore bar.
        restoreDatabase(*F_DataModule, file, barFollows(ProgressBar2));
    } catch (const DbError& e) {
        ProgressBar2->setValue(0);
        showInfo(QStringLiteral("恢复失败：") + e.text(), this);
        return;
    }
    showInfo(QStringLiteral("恢复完成！"), this);
}

// Kind::CurrentDatabase builds no restore tab and no automatic-backup row. This window therefore
// only backs up and never touches the backup timer or the shared backup values.
TF_Backup2::TF_Backup2(QWidget* parent)
    : TF_Backup(Kind::CurrentDatabase, parent)
{
}

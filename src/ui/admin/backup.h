#pragma once

// The backup and restore window TF_Backup ("备份/恢复数据库") and the current-database
// backup TF_Backup2 ("备份当前数据库", opened from the first-use guide).
//
// A backup stores the settings row jxc_backup and then copies the open database through
// SQLite's online backup into the folder as AccountSetName + "yy_MM_dd_HH_mm_ss" + ".DAT".
// A restore checks the chosen file, asks before the data is replaced (No is the default
// answer, and Enter in the file box never restores), then replaces the open database's
// content as dbrestore.h tells, all or nothing. Each says "备份完成！" or "恢复完成！" only after the copy
// went through; a failure says "备份失败：" or "恢复失败：" with its reason. The progress
// bars follow the pages copied.

#include "ui/blocks/tfdialog.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

class TF_Backup : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Backup(QWidget* parent = nullptr);

    // "确定(F5)": backs up or restores, as the visible tab says.
    void btnOKClick();
    void backup();
    void restore();

    QTabWidget* PageControl1;
    QWidget* TabSheet1;        // "备份数据"
    QWidget* TabSheet2 = nullptr; // "恢复数据" (none in the current-database backup)
    QLineEdit* tBackPath;
    QPushButton* btnPath;
    QProgressBar* ProgressBar1;
    QCheckBox* chkAuto = nullptr;
    QSpinBox* seHours = nullptr;
    QCheckBox* chkExit;
    QPushButton* btnInfo;
    QFrame* pnlInfo;
    QLineEdit* tRestoreFile = nullptr;
    QPushButton* btnFile = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QPushButton* btnOK;

protected:
    // The current-database backup: the backup tab only, without the automatic backup.
    enum class Kind { BackupAndRestore, CurrentDatabase };
    TF_Backup(Kind kind, QWidget* parent);
    void formShow() override;

private:
    void build();
    void chooseFolder();
    void chooseFile();
    // Copies the database into the folder; false after saying why it failed.
    bool copyToFolder(const QString& folder);

    Kind kind_;
};

class TF_Backup2 : public TF_Backup {
    Q_OBJECT
public:
    explicit TF_Backup2(QWidget* parent = nullptr);
};

#pragma once

// The branch name TF_Fdsz ("分店名设置") and the branch data export TF_FdExport ("数据导出"):
// one workbook of the goods, the warehouse stock, a period's sale and customer-return lines
// and the branch row, for the head office.

#include "logic/core/datepresets.h"
#include "ui/blocks/tfdialog.h"

#include <functional>

class Database;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Writes the export workbook ("系统数据库" + "yy_MM_dd_HH_mm_ss" + ".xlsx") into the folder,
// sheets "1" to "5" streamed from their statements, and only then stores today as the export
// date. `step(percent)` is told the share each finished sheet adds. Returns the file's path;
// throws DbError (nothing stored, no file left) when the workbook cannot be written.
QString exportBranchWorkbook(Database& db, const QString& folder, const DateRange& period,
                             const std::function<void(int percent)>& step = {});

class TF_Fdsz : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Fdsz(QWidget* parent = nullptr);
    void btnOKClick();

    QLineEdit* tFdsn;
    QLineEdit* tFdname;
    QPushButton* btnOK;

protected:
    void formShow() override;
};

class TF_FdExport : public TFDialog {
    Q_OBJECT
public:
    explicit TF_FdExport(QWidget* parent = nullptr);
    void btnOKClick();

    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QLabel* lblLast;
    QLineEdit* tPath;
    QPushButton* btnBrowse;
    QProgressBar* ProgressBar1;
    QPushButton* btnOK;

protected:
    void formShow() override;
};

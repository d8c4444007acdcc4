/*
 * Shared steps of the Excel import windows: choosing a workbook, reading its sheet through the
 * data module, and opening a template file from the program folder, with each failure reported to
 * the user in a message box.
 */
#include "ui/blocks/importfile.h"

#include "logic/core/datamodule.h"
#include "ui/widgets/uiservices.h"

#include <QFileInfo>
#include <QUrl>

QString chooseImportWorkbook(QWidget* parent)
{
    return ui().openFileName(parent, QStringLiteral("打开"), QString(), QStringLiteral("Excel文件 (*.xls *.xlsx)"));
}

std::optional<WorkbookSheet> readImportWorkbook(const QString& path, QWidget* parent)
{
    F_DataModule->setExcelFile(path);
    std::optional<WorkbookSheet> sheet;
    // A WorkbookError is caught so the file is always closed below; the read then leaves sheet
    // empty, which shows the message.
    try {
        sheet = F_DataModule->readExcelSheet();
    } catch (const WorkbookError&) {
    }
    F_DataModule->closeExcelFile();
    if (!sheet)
        showInfo(NotAnExcelFileMessage, parent);
    return sheet;
}

void openImportTemplate(const QString& templateName, QWidget* parent)
{
    const QString file = F_DataModule->path(QStringLiteral("模板文件/") + templateName + QStringLiteral(".xlsx"));
    // A missing template is reported before any attempt to open it.
    if (!QFileInfo(file).isFile()) {
        showInfo(QStringLiteral("找不到模板文件：") + QFileInfo(file).fileName(), parent);
        return;
    }
    if (!openExternal(QUrl::fromLocalFile(file)))
        showInfo(QStringLiteral("无法打开模板文件：") + QFileInfo(file).fileName(), parent);
}

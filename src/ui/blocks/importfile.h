#pragma once

// What every Excel import window shares: choosing the workbook, reading the sheet named
// like the file, and opening the program's own template.

#include "logic/base/workbook.h"

#include <QString>
#include <optional>

class QWidget;

// The message when a file is neither an .xls nor an .xlsx workbook, or lacks its sheet.
inline const QString NotAnExcelFileMessage =
    QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！");

// The file dialog of an import: an .xls or .xlsx workbook; '' when cancelled.
QString chooseImportWorkbook(QWidget* parent);

// Reads the sheet named like the file through the data module's Excel connection. A file
// that is no workbook or lacks that sheet shows NotAnExcelFileMessage and gives nullopt.
std::optional<WorkbookSheet> readImportWorkbook(const QString& path, QWidget* parent);

// Opens 模板文件/<templateName>.xlsx of the program folder in the desktop's program for
// it; a missing file or one that cannot be opened is reported. The name comes from the
// window, never from data.
void openImportTemplate(const QString& templateName, QWidget* parent);

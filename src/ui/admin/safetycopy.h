#pragma once

#include <QString>

class QWidget;

// The safety copy taken before a clean-up or a year-end closing: the open database copied
// through the online backup into the program folder as "系统数据库" + the moment + ".Dat".
// On success says "备份成功！备份文件保存在" + the path and returns the path; a failed
// copy is reported and '' returned, and the caller stops.
QString takeSafetyCopy(QWidget* parent);

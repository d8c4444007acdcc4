#pragma once

// Paths built from data stay inside their folder: a file name taken from a code, a name or
// a typed text is used only when it is a plain file name (not empty, no '/' or '\', not
// "." or "..", no control characters).
//
//     const QString photo = fileInFolder(F_DataModule->path("picture"), goodsSn + ".jpg");
//     if (photo.isEmpty()) ...   // refused

#include <QString>

bool isPlainFileName(const QString& name);
// folder/name when the name is a plain file name, else ''.
QString fileInFolder(const QString& folder, const QString& name);

// Removes from the folder what the program's copies named like copyName left when they were
// stopped half-way: "." + such a name + "." + six letters or digits, and the journal SQLite
// keeps beside it. Names of a kind differ in their digits only (a backup's name holds its
// moment), so "系统默认帐套26_03_15_10_30_00.DAT" stands for every backup of that account
// set and "jxc.db" for the copies kept beside the business database. No other file of the
// folder is touched. Returns the number of files removed.
int removeCopyLeftovers(const QString& folder, const QString& copyName);

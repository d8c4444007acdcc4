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

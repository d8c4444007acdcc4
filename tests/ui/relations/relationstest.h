#pragma once

#include "ui/relations/relations_windows.h"
#include "windowtest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The window fixture with the partner-relations windows, and a folder outside the program
// folder holding the files the operator picks.
class RelationsWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        registerRelationsWindows();
    }
    QString source(const QString& name, const QByteArray& content)
    {
        const QString path = QDir(picked_.path()).filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    QString stored(const QString& relative) { return QDir(program().dir()).filePath(relative); }
    QString pickedDir() const { return picked_.path(); }

private:
    QTemporaryDir picked_;
};

#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Keeps the program to one running instance per user: a lock file in the user's
// runtime folder. A second start finds the lock held and ends at once.
class SingleInstance {
public:
    // lockDir: the folder of the lock file; empty means the user's runtime folder.
    explicit SingleInstance(const QString& name, const QString& lockDir = {});
    ~SingleInstance();

    // True when this process now holds the lock; false when another instance does.
    bool acquire();
    QString lockFilePath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

#pragma once

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

// The program's business windows: each is created on first use, owned by the
// application, kept until the program ends, and shown modally. Windows are known
// by their class name ("TF_Spxxgl"); several commands may share one object.
// Each subsystem registers its windows' factories at start.
class WindowRegistry {
public:
    using Factory = std::function<QDialog*()>;

    static WindowRegistry& instance();

    void add(const QString& className, Factory factory);
    bool has(const QString& className) const { return factories_.contains(className); }
    // Every registered class name, sorted.
    QStringList classNames() const;
    // The window, created on first use; nullptr when no factory is registered.
    QDialog* get(const QString& className);
    template <class T>
    T* get(const QString& className) { return qobject_cast<T*>(get(className)); }
    // The window when it has been created, else nullptr.
    QDialog* existing(const QString& className) const { return windows_.value(className, nullptr); }
    // Creates on first use, sets the caption when one is given, and shows the window modally.
    // Returns the dialog's result, or -1 when the window is not registered.
    int show(const QString& className, const QString& title = {});

    // Deletes every created window (program end, and between tests).
    void destroyAll();
    // Forgets the factories as well (tests).
    void clear();

private:
    QHash<QString, Factory> factories_;
    QHash<QString, QDialog*> windows_;
};

/*
 * Keeps one dialog per class name in a single static registry: add stores a factory, get builds
 * the dialog on its first request and caches it under that name (naming the object after the class
 * when it has no name), show runs it through execModal, and destroyAll and clear delete the cached
 * dialogs.
 */
#include "ui/widgets/windowregistry.h"

#include "ui/widgets/uiservices.h"

WindowRegistry& WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::add(const QString& className, Factory factory)
{
    factories_.insert(className, std::move(factory));
}

QDialog* WindowRegistry::get(const QString& className)
{
    if (QDialog* w = windows_.value(className, nullptr))
        return w;
    const auto it = factories_.constFind(className);
    if (it == factories_.constEnd())
        return nullptr;
    QDialog* w = (*it)();
    if (w && w->objectName().isEmpty())
        w->setObjectName(className);
    windows_.insert(className, w);
    return w;
}

int WindowRegistry::show(const QString& className, const QString& title)
{
    QDialog* w = get(className);
    if (!w)
        return -1;
    if (!title.isEmpty())
        w->setWindowTitle(title);
    return execModal(w);
}

void WindowRegistry::destroyAll()
{
    // The map is emptied before anything is deleted, so a lookup made from a window's destructor
    // finds no deleted window.
    const auto windows = windows_;
    windows_.clear();
    qDeleteAll(windows);
}

void WindowRegistry::clear()
{
    destroyAll();
    factories_.clear();
}

QStringList WindowRegistry::classNames() const
{
    QStringList names = factories_.keys();
    names.sort();
    return names;
}

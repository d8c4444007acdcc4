/*
 * Keeps one process-wide map from a channel and tag pair to an opener's read and write callbacks.
 * setTarget replaces any earlier entry and ties its removal to the owner's destroyed signal; write
 * and read look the pair up and do nothing when the entry, its owner or the callback is missing.
 */
#include "logic/core/handback.h"

#include <QHash>
#include <QPointer>

namespace handback {
namespace {

struct Entry {
    QPointer<QObject> owner;
    Target target;
    QMetaObject::Connection conn;
};

QHash<QString, Entry>& targets()
{
    static QHash<QString, Entry> t;
    return t;
}

QString key(const QString& channel, const QString& tag)
{
    // The 0x1f separator keeps "ab"+"c" and "a"+"bc" apart unless a name itself holds that
    // character.
    return channel + QChar(0x1f) + tag;
}

const Target* find(const QString& channel, const QString& tag)
{
    auto it = targets().constFind(key(channel, tag));
    // An entry stored with a null owner is never found.
    if (it == targets().constEnd() || !it->owner)
        return nullptr;
    return &it->target;
}

} // namespace

void setTarget(const QString& channel, const QString& tag, QObject* owner, Target target)
{
    // Disconnecting the old entry first stops an earlier owner's destruction from erasing the new
    // entry under the same key.
    removeTarget(channel, tag);
    Entry e{owner, std::move(target), {}};
    const QString k = key(channel, tag);
    if (owner) {
        e.conn = QObject::connect(owner, &QObject::destroyed, [k] { targets().remove(k); });
    }
    targets().insert(k, std::move(e));
}

void removeTarget(const QString& channel, const QString& tag)
{
    auto it = targets().find(key(channel, tag));
    if (it == targets().end())
        return;
    QObject::disconnect(it->conn);
    targets().erase(it);
}

bool hasTarget(const QString& channel, const QString& tag)
{
    return find(channel, tag) != nullptr;
}

bool write(const QString& channel, const QString& tag, const QString& value)
{
    const Target* t = find(channel, tag);
    if (!t || !t->write)
        return false;
    t->write(value);
    return true;
}

QString read(const QString& channel, const QString& tag)
{
    const Target* t = find(channel, tag);
    if (!t || !t->read)
        return {};
    return t->read();
}

} // namespace handback

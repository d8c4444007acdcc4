#pragma once

// Hand-back of a choice from a picker list to the window that opened it.
//
// A picker list (directors, units, named prices, types, zones, handlers, remarks...)
// does not know its openers. Each opener registers, once (in its constructor), what the
// list may read from it and how to put a choice into it, under the list's channel and the
// opener's tag; before showing the list it sets the tag (HandoffCaller, formFlag, ...).
// The list calls handBack(channel, tag, value); an unknown tag does nothing.
//
//     // opener (the goods add dialog), once:
//     handback::setTarget("director", "spxxgl_add", this,
//                         {[this] { return QString(); },                    // read (unused here)
//                          [this](const QString& name) { refillDirectors(name); }});
//     handback::setTarget("price", "spxxgl_add", this,
//                         {[this] { return g_sn->text().trimmed(); },       // the goods number
//                          [this](const QString& price) { g_sj->setText(price); }});
//     // list:
//     handback::write("director", HandoffCaller, chosenName);
//     const QString goods = handback::read("price", formFlag);
//
// Targets are removed when their owner object is destroyed.

#include <QObject>
#include <QString>
#include <functional>

namespace handback {

struct Target {
    std::function<QString()> read;                 // a value the list reads from the opener
    std::function<void(const QString&)> write;     // puts the list's choice into the opener
};

// Registers (or replaces) the target; it is removed when `owner` is destroyed.
void setTarget(const QString& channel, const QString& tag, QObject* owner, Target target);
void removeTarget(const QString& channel, const QString& tag);
bool hasTarget(const QString& channel, const QString& tag);
// Calls the target's write; false (and nothing done) for an unknown tag.
bool write(const QString& channel, const QString& tag, const QString& value);
// The target's read; '' for an unknown tag.
QString read(const QString& channel, const QString& tag);

} // namespace handback

/*
 * Builds the date preset controls of a query row: a menu whose items each pass their preset to a
 * callback, an arrow button that pops that menu up, and "yyyy-MM-dd" date boxes with a calendar.
 * addPeriodBoxes joins them, so choosing an item sets both boxes to the preset's range and then
 * runs the row's own callback.
 */
#include "ui/blocks/datepresetmenu.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

QMenu* makeDatePresetMenu(QWidget* parent, const std::function<void(DatePreset)>& apply)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenu_Date"));
    for (DatePreset p : datePresets()) {
        QAction* a = menu->addAction(datePresetCaption(p));
        // The lambda copies apply and p, so each action keeps its own preset after the loop; with
        // the menu as context the connection ends when the menu is destroyed.
        QObject::connect(a, &QAction::triggered, menu, [apply, p] { apply(p); });
    }
    separateDatePresets(menu);
    return menu;
}

void separateDatePresets(QMenu* menu)
{
    // The action list is taken once, before any separator is inserted, so the indexes below refer
    // to the items as they were on entry.
    const QList<QAction*> items = menu->actions();
    for (DatePreset p : {DatePreset::LastSevenDays, DatePreset::ThisMonth}) {
        const QString caption = datePresetCaption(p);
        for (int i = 0; i < items.size(); ++i) {
            // A separator goes before the preset's item when the item is first or its neighbour
            // above is not already a separator, so a menu that already has one there gets no
            // second.
            if (items.at(i)->text() == caption && (i == 0 || !items.at(i - 1)->isSeparator()))
                menu->insertSeparator(items.at(i));
        }
    }
}

QToolButton* makeDatePresetButton(QWidget* parent, QMenu* menu)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("btnMenu"));
    button->setArrowType(Qt::DownArrow);
    QObject::connect(button, &QToolButton::clicked, menu,
                     [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    return button;
}

void setDatePresetRange(QDateEdit* from, QDateEdit* to, DatePreset preset)
{
    const DateRange r = datePresetRange(preset);
    from->setDate(r.from);
    to->setDate(r.to);
}

QDateEdit* makeDateBox(const QString& objectName, QWidget* parent)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(objectName);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
    return e;
}

PeriodBoxes addPeriodBoxes(QBoxLayout* row, QWidget* parent, const std::function<void()>& afterPreset)
{
    PeriodBoxes p;
    p.from = makeDateBox(QStringLiteral("tdate1"), parent);
    p.to = makeDateBox(QStringLiteral("tdate2"), parent);
    row->addWidget(p.from);
    row->addWidget(new QLabel(QStringLiteral("至"), parent));
    row->addWidget(p.to);
    // The boxes are captured as pointers and afterPreset by copy, since p is a local returned by
    // value.
    p.menu = makeDatePresetMenu(parent, [from = p.from, to = p.to, afterPreset](DatePreset preset) {
        setDatePresetRange(from, to, preset);
        afterPreset();
    });
    row->addWidget(makeDatePresetButton(parent, p.menu));
    return p;
}

/*
 * The program's Fusion style, with radio buttons clickable across their whole widget.
 */
#include "ui/widgets/programstyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>

ProgramStyle::ProgramStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

QRect ProgramStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    if (element == SE_RadioButtonClickRect && option)
        return option->rect;
    return QProxyStyle::subElementRect(element, option, widget);
}

void installProgramStyle()
{
    QApplication::setStyle(new ProgramStyle);
}

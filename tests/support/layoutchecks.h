#pragma once

// What an operator must be able to read in a shown window, checked by the geometry of its
// controls and the metrics of their fonts.

#include "ui/widgets/grid.h"
#include "ui/widgets/widgets.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <gtest/gtest.h>

// No two shown labels, boxes or buttons of one parent lie over each other (each label and
// box on a row of its own, or beside each other).
inline void expectNothingOverlaps(QWidget* window)
{
    const std::string at = window->objectName().toStdString();
    QList<QWidget*> shown;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible() && isReadableControl(w))
            shown << w;
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j) {
            const QWidget* a = shown.at(i);
            const QWidget* b = shown.at(j);
            if (a->parentWidget() == b->parentWidget())
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << at << ": " << a->objectName().toStdString() << " \"" << qPrintable(a->property("text").toString())
                    << "\" over " << b->objectName().toStdString() << " \""
                    << qPrintable(b->property("text").toString()) << "\"";
        }
}

// The label shows its whole text in its own font, and has room for the longest document
// number whatever number it shows.
inline void expectNumberWhole(const QLabel* l, const std::string& at)
{
    ASSERT_NE(l, nullptr) << at;
    EXPECT_TRUE(l->isVisible()) << at;
    EXPECT_FALSE(l->text().isEmpty()) << at;
    const QFontMetrics fm = l->fontMetrics();
    const int room = l->contentsRect().width();
    EXPECT_GE(room, fm.horizontalAdvance(l->text())) << at << " \"" << l->text().toStdString() << "\"";
    EXPECT_GE(room, documentNumberWidth(fm)) << at;
}

// The window is as wide as its title bar needs to show the title whole.
inline void expectTitleWhole(const QWidget* window)
{
    EXPECT_GE(window->width(), titleBarWidth(window))
        << window->objectName().toStdString() << " \"" << window->windowTitle().toStdString() << "\"";
}

// The column lies in the grid's view with every shown cell's text whole (a cell draws its
// text 3 px inside each side).
inline void expectColumnWhole(TFGrid* g, const QString& field, const std::string& at)
{
    QTableView* v = g->view();
    QHeaderView* h = v->horizontalHeader();
    const int logical = g->fieldColumn(field);
    ASSERT_GE(logical, 0) << at << " " << field.toStdString();
    const int width = h->sectionSize(logical);
    EXPECT_LE(h->sectionViewportPosition(logical) + width, v->viewport()->width())
        << at << " " << field.toStdString() << " lies beyond the view";
    const QFontMetrics cells(v->font());
    for (int row : g->shownRows())
        EXPECT_GE(width, cells.horizontalAdvance(g->displayText(row, field)) + 6)
            << at << " " << field.toStdString() << " \"" << g->displayText(row, field).toStdString() << "\"";
}

// Whether the window at the width its contents ask for fits the screen's work area.
inline bool fitsTheScreen(QWidget* window)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    return window->sizeHint().width() + 16 <= room.width();
}

#pragma once

// The pieces of the grid's view (grid.h): the two-level header, the centred check boxes,
// the table view that keeps a row selected, and the footer line. Used by the grid's own
// files only.

#include <QApplication>
#include <QHash>
#include <QSet>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>

// --- the two-level header ----------------------------------------------------

class BandedHeader : public QHeaderView {
public:
    explicit BandedHeader(QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
    }

    struct Band {
        QString caption;
        QList<int> sections; // logical indexes
    };
    QList<Band> bands;
    // The section whose caption is drawn in red (the column of the current cell), or -1.
    int redSection = -1;

    const Band* bandOf(int logical) const
    {
        for (const Band& b : bands) {
            if (b.sections.contains(logical))
                return &b;
        }
        return nullptr;
    }

    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        if (!bands.isEmpty())
            s.setHeight(s.height() * 2);
        return s;
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override
    {
        const QRect r = bandOf(logical) ? rect.adjusted(0, rect.height() / 2, 0, 0) : rect;
        if (logical != redSection) {
            QHeaderView::paintSection(painter, r, logical);
            return;
        }
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        initStyleOptionForIndex(&opt, logical);
        opt.rect = r;
        opt.palette.setColor(QPalette::ButtonText, Qt::red);
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    }

    void paintEvent(QPaintEvent* e) override
    {
        QHeaderView::paintEvent(e);
        if (bands.isEmpty())
            return;
        QPainter p(viewport());
        const int half = height() / 2;
        for (const Band& b : bands) {
            int left = INT_MAX, right = INT_MIN;
            for (int logical : b.sections) {
                if (isSectionHidden(logical))
                    continue;
                const int x = sectionViewportPosition(logical);
                left = qMin(left, x);
                right = qMax(right, x + sectionSize(logical));
            }
            if (left >= right)
                continue;
            QStyleOptionHeader opt;
            initStyleOption(&opt);
            opt.rect = QRect(left, 0, right - left, half);
            opt.text = b.caption;
            opt.textAlignment = Qt::AlignCenter;
            opt.position = QStyleOptionHeader::Middle;
            style()->drawControl(QStyle::CE_Header, &opt, &p, this);
        }
    }
};

// --- check boxes drawn in the middle of their cell -----------------------------

class CenteredCheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariant state = index.data(Qt::CheckStateRole);
        if (!state.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        QStyleOptionViewItem check = opt;
        // The style sizes the indicator only for an item that has one.
        QStyleOptionViewItem probe = opt;
        probe.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &probe, w);
        check.rect = QRect(opt.rect.center() - QPoint(box.width() / 2, box.height() / 2), box.size());
        check.state = (opt.state & ~(QStyle::State_On | QStyle::State_Off)) |
                      (state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, w);
    }
};

// --- the table view: the row commands act on is always the one shown selected ------

class GridTableView : public QTableView {
public:
    using QTableView::QTableView;

    // After columns moved with the header's signals held: the geometry and the cells once.
    void columnsMoved()
    {
        updateGeometries();
        viewport()->update();
    }

protected:
    // A click that would deselect the only selected row (Ctrl+click) leaves it selected:
    // while the grid has rows, the operator always sees the row a command will act on.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override
    {
        QItemSelectionModel::SelectionFlags cmd = QTableView::selectionCommand(index, event);
        if (!index.isValid() || !(cmd & (QItemSelectionModel::Toggle | QItemSelectionModel::Deselect)))
            return cmd;
        const QItemSelectionModel* sm = selectionModel();
        if (sm->isRowSelected(index.row(), index.parent()) && sm->selectedRows().size() <= 1)
            return QItemSelectionModel::NoUpdate;
        return cmd;
    }
};

// --- the footer line ----------------------------------------------------------

class GridFooter : public QWidget {
public:
    explicit GridFooter(QTableView* view, QWidget* parent)
        : QWidget(parent)
        , view_(view)
    {
        setFixedHeight(fontMetrics().height() + 8);
    }

    QHash<int, QString> texts;  // logical section -> text
    QHash<int, QColor> colors;  // logical section -> colour, when not the window text's
    QSet<int> rightAligned;     // logical sections whose text stands at the right

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::WindowText));
        QHeaderView* h = view_->horizontalHeader();
        const int offset = view_->viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
        for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
            if (h->isSectionHidden(it.key()))
                continue;
            const QRect r(offset + h->sectionViewportPosition(it.key()) + 3, 0, h->sectionSize(it.key()) - 6,
                          height());
            p.setPen(colors.value(it.key(), palette().color(QPalette::WindowText)));
            p.drawText(r, Qt::AlignVCenter | (rightAligned.contains(it.key()) ? Qt::AlignRight : Qt::AlignLeft),
                       it.value());
        }
    }

private:
    QTableView* view_;
};

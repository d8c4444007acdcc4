// TFGrid (grid.h): the footer line, its counts and sums.

#include "ui/widgets/grid.h"

#include "ui/widgets/grid_model.h"
#include "ui/widgets/grid_view.h"

// Builds a sum cell with `sumField` left empty, so `footerText` and `updateFooter` sum the cell's
// own field; `format` is passed to `formatNumber`.
FooterCell FooterCell::sum(const QString& field, const QString& format)
{
    FooterCell c;
    c.field = field;
    c.kind = Kind::Sum;
    c.format = format;
    return c;
}

// A count cell shows `rowCount()`, the number of rows the grid shows after filtering, whatever the
// field holds.
FooterCell FooterCell::count(const QString& field)
{
    FooterCell c;
    c.field = field;
    c.kind = Kind::Count;
    return c;
}

// The caption is put straight before the count with nothing between: a caption "Rows: " with 12
// shown rows gives "Rows: 12".
FooterCell FooterCell::captionCount(const QString& field, const QString& caption)
{
    FooterCell c;
    c.field = field;
    c.kind = Kind::CaptionCount;
    c.text = caption;
    return c;
}

FooterCell FooterCell::caption(const QString& field, const QString& text)
{
    FooterCell c;
    c.field = field;
    c.kind = Kind::Text;
    c.text = text;
    return c;
}

// Returns a changed copy and leaves this cell as it is; an invalid colour is never put into the
// footer's colours, so such a cell keeps the window text colour.
FooterCell FooterCell::coloured(const QColor& color) const
{
    FooterCell c = *this;
    c.color = color;
    return c;
}

// `registerViewFields` hands the cells' fields to a query model so they are read with the rows; an
// empty list hides the footer line.
void TFGrid::setFooter(const QList<FooterCell>& cells)
{
    footer_ = cells;
    registerViewFields();
    footerBar_->setVisible(!cells.isEmpty());
    updateFooter();
}

// The first cell with exactly this field becomes a text cell, losing its count or sum. With no
// such cell, a caption cell is appended and the footer is shown even if it was hidden.
void TFGrid::setFooterText(const QString& field, const QString& text)
{
    for (FooterCell& c : footer_) {
        if (c.field == field) {
            c.kind = FooterCell::Kind::Text;
            c.text = text;
            updateFooter();
            return;
        }
    }
    footer_.append(FooterCell::caption(field, text));
    footerBar_->show();
    updateFooter();
}

// The first cell whose field matches without regard to case decides; no match gives an empty
// string, which `footerTexts` counts as nothing.
QString TFGrid::footerText(const QString& field) const
{
    for (const FooterCell& c : footer_) {
        if (c.field.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        switch (c.kind) {
        case FooterCell::Kind::Text:
            return c.text;
        case FooterCell::Kind::Count:
            return QString::number(rowCount());
        case FooterCell::Kind::CaptionCount:
            return c.text + QString::number(rowCount());
        case FooterCell::Kind::Sum:
            return formatNumber(sum(c.sumField.isEmpty() ? c.field : c.sumField), c.format);
        }
    }
    return {};
}

// Gives one text per table column, in column order. If every text is empty, it gives an empty
// list, so a caller can tell that there is no footer row at all.
QStringList TFGrid::footerTexts(const GridTable& table) const
{
    QStringList texts;
    bool any = false;
    for (const GridTable::Column& c : table.columns) {
        texts << footerText(c.field);
        any = any || !texts.last().isEmpty();
    }
    return any ? texts : QStringList();
}

// Over a query the query gives the sum. Otherwise only the shown rows' raw values are added, so
// filtered-out rows do not count, and an unknown field gives a default `Money`.
Money TFGrid::sum(const QString& field) const
{
    if (rows_)
        return rows_->fieldSum(field);
    Money total;
    const int col = fieldColumn(field);
    if (col >= 0) {
        for (int row : shownRows())
            total += Money::fromVariant(proxy_->raw(row, col));
    }
    return total;
}

// Every footer map is rebuilt from scratch. Over a query, all summed fields are given to
// `prepareSums` before any `footerText` call reaches `fieldSum`.
void TFGrid::updateFooter()
{
    footerBar_->texts.clear();
    footerBar_->colors.clear();
    footerBar_->rightAligned.clear();
    footerWidths_.clear();
    if (rows_) {
        QStringList sums;
        for (const FooterCell& c : footer_) {
            if (c.kind == FooterCell::Kind::Sum)
                sums << (c.sumField.isEmpty() ? c.field : c.sumField);
        }
        rows_->prepareSums(sums);
    }
    bool widened = false;
    for (const FooterCell& c : footer_) {
        // A cell whose field is not a column of the source model is skipped and shows nothing.
        const int logical = fieldColumn(c.field);
        if (logical < 0)
            continue;
        const QString text = footerText(c.field);
        footerBar_->texts.insert(logical, text);
        if (c.color.isValid())
            footerBar_->colors.insert(logical, c.color);
        const GridColumn* col = proxy_->spec(logical);
        // A count or a sum stands like the numbers above it.
        if (col && col->kind == ColumnKind::Number
            && (c.kind == FooterCell::Kind::Sum || c.kind == FooterCell::Kind::Count))
            footerBar_->rightAligned.insert(logical);
        // A sum wider than the rows it sums ("￥209,534.00" under amounts of five digits), or
        // a caption wider than its column ("单据合计：" over a check column), widens its
        // column rather than being cut; a width dragged stays.
        const int need = footerBar_->fontMetrics().horizontalAdvance(text) + 10;
        // Holds the widest need per lower-case field among all cells; need is the text's advance
        // plus 10 pixels.
        if (col)
            footerWidths_[col->field.toLower()] = qMax(footerWidths_.value(col->field.toLower()), need);
        if (col && !draggedWidths_.contains(col->field.toLower())
            && need > header_->sectionSize(logical)) {
            // Content widths only grow here, and `fitColumns` runs once after the loop if any of
            // them grew.
            int& known = contentWidths_[col->field.toLower()];
            if (need > known) {
                known = need;
                widened = true;
            }
        }
    }
    if (widened)
        fitColumns();
    footerBar_->update();
}

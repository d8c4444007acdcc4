#include "ui/widgets/listpages.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>

namespace listpages_detail {

// A text read whole: no blank, nothing but Latin characters, digits, signs and the
// currency sign (codes, numbers, amounts and dates held as text).
bool isToken(const QString& text)
{
    for (const QChar ch : text) {
        if (ch.isSpace() || (ch.unicode() >= 0x2E80 && ch != QChar(0xFFE5)))
            return false;
    }
    return true;
}

} // namespace listpages_detail

using listpages_detail::isToken;
TextAdvances::TextAdvances(const QFont& font)
    : fm_(font)
    , chars_(0x10000, Unknown)
    , asciiPairs_(128 * 128, qint8(-1))
{
}

double TextAdvances::charAdvance(char16_t ch)
{
    double& known = chars_[ch];
    if (known != Unknown)
        return known;
    const QChar c(ch);
    // Marks, joiners, surrogates and controls shape with their neighbours: their texts are
    // measured whole.
    const bool alone = c.isPrint() && !c.isMark() && !c.isSurrogate() && c.category() != QChar::Other_Format;
    known = alone ? fm_.horizontalAdvance(QString(c)) : -1.0;
    return known;
}

bool TextAdvances::sideBySide(char16_t a, char16_t b, double wa, double wb)
{
    // Latin pairs (codes, numbers, amounts) in a table of their own.
    if (a < 128 && b < 128) {
        qint8& plain = asciiPairs_[a * 128 + b];
        if (plain < 0)
            plain = fm_.horizontalAdvance(QString(QChar(a)) + QChar(b)) == wa + wb ? 1 : 0;
        return plain == 1;
    }
    const quint32 key = (quint32(a) << 16) | b;
    const auto it = pairs_.constFind(key);
    if (it != pairs_.constEnd())
        return *it;
    const bool plain = fm_.horizontalAdvance(QString(QChar(a)) + QChar(b)) == wa + wb;
    pairs_.insert(key, plain);
    return plain;
}

double TextAdvances::summed(QStringView text)
{
    double sum = 0;
    double before = 0;
    char16_t last = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        const double w = charAdvance(ch);
        if (w < 0 || (i > 0 && !sideBySide(last, ch, before, w)))
            return -1;
        sum += w;
        before = w;
        last = ch;
    }
    return sum;
}

double TextAdvances::operator()(const QString& text)
{
    const double plain = summed(text);
    if (plain >= 0)
        return plain;
    // Some pair is kerned or joined ("DVD"): the words between the blanks are measured
    // whole, each word once, and added up where every blank stands plainly beside its
    // neighbours ("英雄 DVD", "天光 VCD").
    const double blank = charAdvance(u' ');
    if (blank < 0 || !text.contains(u' '))
        return fm_.horizontalAdvance(text);
    double sum = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype to = text.indexOf(u' ', from);
        const QStringView word = QStringView(text).mid(from, (to < 0 ? text.size() : to) - from);
        if (!word.isEmpty()) {
            double w = summed(word);
            if (w < 0) {
                const auto it = words_.constFind(word.toString());
                w = it != words_.constEnd() ? *it : *words_.insert(word.toString(), fm_.horizontalAdvance(word.toString()));
            }
            sum += w;
        }
        // The blank and the characters on both sides of it.
        const auto besideBlank = [&](qsizetype at, bool blankFirst) {
            const char16_t ch = text.at(at).unicode();
            const double w = charAdvance(ch);
            return w >= 0 && (blankFirst ? sideBySide(u' ', ch, blank, w) : sideBySide(ch, u' ', w, blank));
        };
        if (to < 0)
            break;
        if ((to > 0 && !besideBlank(to - 1, false)) || (to + 1 < text.size() && !besideBlank(to + 1, true)))
            return fm_.horizontalAdvance(text);
        sum += blank;
        from = to + 1;
    }
    return sum;
}

ListPages::ListPages(const GridTable& table, const ListLayout& layout, const QStringList& totals,
                     QPaintDevice* device, double width, double height)
    : table_(table)
    , layout_(layout)
    , totals_(totals)
    , width_(width)
    , height_(height)
{
    px_ = device->logicalDpiY() / 96.0;
    pad_ = 3 * px_;
    body_ = QFont(TFReport::fontFamily());
    body_.setPointSizeF(10);
    bold_ = body_;
    bold_.setBold(true);
    title_ = bold_;
    title_.setPointSizeF(16);
    // Metrics of the device the pages are painted on.
    body_ = QFont(body_, device);
    bold_ = QFont(bold_, device);
    title_ = QFont(title_, device);
    measure();
    open_.first = true;
    y_ = titleHeight_ + headingHeight_ * layout_.headings.size() + gap_ + headerHeight();
}

void ListPages::paintPage(QPainter& p, int index) const
{
    const Page& page = pages_.at(index);
    // A painter that paints a part of the page only (the preview's tiles) clips it: the rows
    // and cells outside that part, and a line beyond, are passed over.
    const QRectF seen = p.hasClipping()
                            ? p.clipBoundingRect().adjusted(-lineHeight_, -lineHeight_, lineHeight_, lineHeight_)
                            : QRectF();
    const auto inSight = [&seen](const QRectF& r) { return seen.isNull() || seen.intersects(r); };
    double y = 0;
    if (page.first) {
        p.setFont(title_);
        p.drawText(QRectF(0, y, width_, titleHeight_), Qt::AlignHCenter | Qt::AlignTop, layout_.title);
        y += titleHeight_;
        p.setFont(body_);
        for (const auto& line : layout_.headings) {
            const QRectF r(0, y, width_, headingHeight_);
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, line.first);
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, line.second);
            y += headingHeight_;
        }
        y += gap_;
    }
    QPen pen(Qt::black);
    pen.setWidthF(qMax(1.0, 0.75 * px_));
    p.setPen(pen);
    if (page.header) {
        paintHeader(p, y);
        y += headerHeight();
    }
    p.setFont(body_);
    for (int r = page.firstRow; r < page.endRow; ++r) {
        double x = 0;
        const double h = rowHeights_.at(r);
        if (!inSight(QRectF(0, y, width_, h))) {
            y += h;
            continue;
        }
        const bool closing = r == tableRows();
        const QStringList& texts = closing ? totals_ : table_.texts.at(r);
        for (int c = 0; c < widths_.size(); ++c) {
            const QRectF cell(x, y, widths_.at(c), h);
            if (!inSight(cell)) {
                x += widths_.at(c);
                continue;
            }
            p.drawRect(cell);
            const Qt::Alignment align = closing ? (c == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter)
                                               : alignment(c);
            p.drawText(cell.adjusted(pad_, pad_, -pad_, -pad_), align | Qt::TextWordWrap, texts.value(c));
            x += widths_.at(c);
        }
        y += h;
    }
    if (page.summary) {
        y += gap_;
        for (const QString& line : summaryLines()) {
            p.drawText(QRectF(0, y, width_, headingHeight_), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += headingHeight_;
        }
    }
}

Qt::Alignment ListPages::alignment(int column) const
{
    switch (table_.columns.at(column).kind) {
    case ColumnKind::Number: return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnKind::Check: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The height of a text (of that one-line width) in a cell of that width, padding included.
double ListPages::textHeight(const QString& text, double advance, double width) const
{
    const double inner = qMax(1.0, width - 2 * pad_);
    if (advance <= inner && !text.contains(u'\n'))
        return lineHeight_ + 2 * pad_;
    const QFontMetricsF fm(body_);
    return fm.boundingRect(QRectF(0, 0, inner, 1e9), Qt::TextWordWrap, text).height() + 2 * pad_;
}

int ListPages::bandOf(int column) const
{
    const QString& field = table_.columns.at(column).field;
    for (int b = 0; b < table_.bands.size(); ++b) {
        if (table_.bands.at(b).fields.contains(field, Qt::CaseInsensitive))
            return b;
    }
    return -1;
}

QStringList ListPages::summaryLines() const
{
    return layout_.summary.isEmpty() ? QStringList() : layout_.summary.split(u'\n');
}

void ListPages::paintHeader(QPainter& p, double y) const
{
    p.setFont(bold_);
    double x = 0;
    for (int c = 0; c < widths_.size();) {
        const int band = bandOf(c);
        if (band < 0) {
            const QRectF cell(x, y, widths_.at(c), headerHeight());
            p.drawRect(cell);
            p.drawText(cell.adjusted(pad_, pad_, -pad_, -pad_), Qt::AlignCenter | Qt::TextWordWrap,
                       table_.columns.at(c).caption);
            x += widths_.at(c);
            ++c;
            continue;
        }
        double spanWidth = 0;
        const double left = x;
        for (; c < widths_.size() && bandOf(c) == band; ++c) {
            const QRectF cell(x, y + bandHeight_, widths_.at(c), captionHeight_);
            p.drawRect(cell);
            p.drawText(cell.adjusted(pad_, pad_, -pad_, -pad_), Qt::AlignCenter | Qt::TextWordWrap,
                       table_.columns.at(c).caption);
            spanWidth += widths_.at(c);
            x += widths_.at(c);
        }
        const QRectF bandCell(left, y, spanWidth, bandHeight_);
        p.drawRect(bandCell);
        p.drawText(bandCell, Qt::AlignCenter, table_.bands.at(band).caption);
    }
}

void ListPages::measure()
{
    const QFontMetricsF fm(body_);
    const QFontMetricsF bm(bold_);
    const QFontMetricsF tm(title_);
    TextAdvances advance(body_);
    titleHeight_ = tm.lineSpacing() + 10 * px_;
    headingHeight_ = fm.lineSpacing() + 6 * px_;
    lineHeight_ = fm.height();
    gap_ = 4 * px_;
    const int columns = int(table_.columns.size());
    const int rows = tableRows();

    // Natural widths: the widest text of each column on one line; the least width of
    // a column that wraps: its caption on one line. Every cell is measured once, its width
    // kept for the rows' heights.
    QList<double> natural(columns, 0.0);
    QList<double> least;
    QList<bool> wraps;
    QList<bool> tokens(columns, true);
    advances_.resize(size_t(rows) * size_t(columns));
    for (int r = 0; r < rows; ++r) {
        const QStringList& texts = table_.texts.at(r);
        for (int c = 0; c < columns; ++c) {
            const QString& t = c < texts.size() ? texts.at(c) : QString();
            const double w = advance(t);
            tokens[c] = tokens.at(c) && isToken(t);
            advances_[size_t(r) * size_t(columns) + size_t(c)] = w;
            natural[c] = qMax(natural.at(c), w);
        }
    }
    for (int c = 0; c < columns; ++c) {
        const double caption = bm.horizontalAdvance(table_.columns.at(c).caption) + 2 * pad_ + 1;
        double w = natural.at(c);
        if (c > 0)
            w = qMax(w, fm.horizontalAdvance(totals_.value(c)));
        natural[c] = qMax(caption, w + 2 * pad_ + 1);
        least << caption;
        // Amounts, numbers, dates and codes are read whole: they never wrap (unless one
        // alone would take a third of the page, which no code does).
        const ColumnKind kind = table_.columns.at(c).kind;
        const bool whole = kind == ColumnKind::Number || kind == ColumnKind::Date || kind == ColumnKind::DateTime
                           || kind == ColumnKind::Check || (tokens.at(c) && natural.at(c) <= width_ / 3);
        wraps << !whole;
    }
    widths_ = fitWidths(natural, least, wraps);

    bandHeight_ = table_.bands.isEmpty() ? 0 : bm.height() + 2 * pad_;
    captionHeight_ = bm.height() + 2 * pad_;
    for (int c = 0; c < columns; ++c) {
        const QString& caption = table_.columns.at(c).caption;
        const double inner = qMax(1.0, widths_.at(c) - 2 * pad_);
        const double h = !caption.contains(u'\n') && bm.horizontalAdvance(caption) <= inner
                             ? bm.height() + 2 * pad_
                             : bm.boundingRect(QRectF(0, 0, inner, 1e9), Qt::TextWordWrap, caption).height() + 2 * pad_;
        captionHeight_ = qMax(captionHeight_, h);
    }
    rowHeights_.reserve(size_t(allRows()));
}

double ListPages::rowHeight(int row) const
{
    const int columns = int(widths_.size());
    double h = lineHeight_ + 2 * pad_;
    if (row == tableRows()) {
        // The closing row of sums is the table's last row.
        const QFontMetricsF fm(body_);
        for (int c = 0; c < columns; ++c)
            h = qMax(h, textHeight(totals_.value(c), fm.horizontalAdvance(totals_.value(c)), widths_.at(c)));
        return h;
    }
    const QStringList& texts = table_.texts.at(row);
    const double* advances = advances_.data() + size_t(row) * size_t(columns);
    for (int c = 0; c < columns; ++c)
        h = qMax(h, textHeight(texts.value(c), advances[c], widths_.at(c)));
    return h;
}

void ListPages::layOutRow()
{
    const int rows = allRows();
    if (nextRow_ < rows) {
        const int r = nextRow_++;
        const double h = rowHeight(r);
        rowHeights_.push_back(h);
        if (y_ + h > height_ && r > open_.firstRow) {
            open_.endRow = r;
            pages_ << open_;
            open_ = Page{};
            open_.firstRow = r;
            y_ = headerHeight();
        }
        y_ += h;
        return;
    }
    const double summaryHeight = summaryLines().size() * headingHeight_ + gap_;
    open_.endRow = rows;
    if (y_ + summaryHeight > height_ && rows > open_.firstRow) {
        pages_ << open_;
        open_ = Page{};
        open_.firstRow = open_.endRow = rows;
        open_.header = false;
    }
    open_.summary = true;
    pages_ << open_;
    complete_ = true;
}

bool ListPages::layOut(qint64 budgetNs)
{
    QElapsedTimer timer;
    timer.start();
    int done = 0;
    while (!complete_) {
        layOutRow();
        if (budgetNs > 0 && ++done % 32 == 0 && timer.nsecsElapsed() >= budgetNs)
            break;
    }
    return complete_;
}

void ListPages::layOutPages(int pages)
{
    while (!complete_ && pageCount() < pages)
        layOutRow();
}

// Columns read whole take their natural width. The columns that wrap share what is
// left: those that fit their share keep their natural width, the others divide the
// rest alike, never below their caption's width. Spare width goes to
// the wrapping columns (to every column when none wraps). Only when the whole columns
// alone, or with the captions of the others, overfill the page is every column scaled
// down alike.
QList<double> ListPages::fitWidths(const QList<double>& natural, const QList<double>& least,
                                   const QList<bool>& wraps) const
{
    QList<double> w = natural;
    if (natural.isEmpty())
        return w;
    double whole = 0;
    double wrapNatural = 0;
    double wrapLeast = 0;
    QList<int> open;
    for (int c = 0; c < natural.size(); ++c) {
        if (wraps.at(c)) {
            open << c;
            wrapNatural += natural.at(c);
            wrapLeast += least.at(c);
        } else {
            whole += natural.at(c);
        }
    }
    const auto scaled = [&](QList<double> v) {
        double total = 0;
        for (double x : v)
            total += x;
        for (double& x : v)
            x *= width_ / total;
        return v;
    };
    if (whole + wrapNatural <= width_) {
        if (open.isEmpty())
            return scaled(w);
        const double spare = width_ - whole - wrapNatural;
        for (int c : open)
            w[c] += spare * natural.at(c) / wrapNatural;
        return w;
    }
    if (whole + wrapLeast > width_) {
        for (int c : open)
            w[c] = least.at(c);
        return scaled(w);
    }
    double remaining = width_ - whole;
    for (;;) {
        const double share = remaining / open.size();
        QList<int> fitting;
        for (int c : open)
            if (natural.at(c) <= share)
                fitting << c;
        if (fitting.isEmpty() || fitting.size() == open.size())
            break;
        for (int c : fitting) {
            remaining -= natural.at(c);
            open.removeOne(c);
        }
    }
    // The columns still open are all wider than their share: they share the rest
    // alike (a long note does not squeeze the summary beside it), none below its
    // caption's width.
    for (;;) {
        const double share = remaining / open.size();
        QList<int> narrow;
        for (int c : open)
            if (share < least.at(c))
                narrow << c;
        if (narrow.isEmpty() || narrow.size() == open.size()) {
            for (int c : open)
                w[c] = narrow.isEmpty() ? share : least.at(c);
            break;
        }
        for (int c : narrow) {
            w[c] = least.at(c);
            remaining -= least.at(c);
            open.removeOne(c);
        }
    }
    double total = 0;
    for (double x : w)
        total += x;
    return total > width_ ? scaled(w) : w;
}


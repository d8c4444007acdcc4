/*
 * Shows a document list and the lines of one document side by side in a splitter, each grid in a
 * titled box and bound to a named shared query of F_DataModule that starts on a statement
 * returning no rows. list() reopens the documents query with the caller's statement, closes the
 * lines query and shows the lines of the first shown row; after that the lines follow mouse clicks
 * only. The context menu's view action and a double click both emit previewRequested. shareByNeed
 * divides the width by the grids' size hints until the user drags the handle, and close() closes
 * both queries.
 */
#include "ui/relations/deskdocuments.h"

#include "logic/core/datamodule.h"
#include "logic/relations/partner_desk.h"
#include "ui/blocks/tfdialog.h"
#include "ui/widgets/grid.h"

#include <QColor>
#include <QGroupBox>
#include <QMenu>
#include <QResizeEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// What the two lists show before the first partner or employee is chosen.
const QString EmptyDeskList = QStringLiteral("select * from jxc_user where 1=0");

// The grid in a titled box on the splitter.
TFGrid* deskGrid(QSplitter* split, const QString& caption, const QString& objectName)
{
    auto* box = new QGroupBox(caption, split);
    auto* lay = new QVBoxLayout(box);
    auto* grid = new TFGrid(box);
    grid->setObjectName(objectName);
    lay->addWidget(grid);
    return grid;
}

// The amounts of a list in red, with their sums.
void redAmounts(TFGrid* grid, const QStringList& fields, QList<FooterCell>& footer)
{
    for (FooterCell& c : footer) {
        // Only footer cells of the listed fields are recoloured; the others keep their style.
        if (fields.contains(c.field))
            c = c.coloured(Qt::red);
    }
    // Red foreground only for the listed fields; every other role and field gets an empty
    // QVariant, leaving the grid's default.
    grid->setCellStyle([fields](int, const QString& field, int role) {
        return role == Qt::ForegroundRole && fields.contains(field) ? QVariant(QColor(Qt::red)) : QVariant();
    });
}

} // namespace

DeskDocuments::DeskDocuments(const DeskDocumentsSpec& spec, QWidget* parent)
    : QSplitter(parent)
    , spec_(spec)
{
    docs_ = deskGrid(this, spec.group, QStringLiteral("cxGrid1"));
    docs_->setColumns({GridColumn::text(QStringLiteral("djh"), QStringLiteral("单据号"), 120),
                       GridColumn::text(QStringLiteral("ck_name"), QStringLiteral("仓库名称")),
                       GridColumn::amount(QStringLiteral("yfje"), QStringLiteral("应付金额")),
                       GridColumn::amount(QStringLiteral("sfje"), QStringLiteral("实付金额")),
                       GridColumn::text(QStringLiteral("u_name"), QStringLiteral("经办人")),
                       GridColumn::text(spec.kindField, QStringLiteral("单据类型"))});
    QList<FooterCell> docsFooter = {FooterCell::captionCount(QStringLiteral("djh"), QStringLiteral("记录数：")),
                                    FooterCell::sum(QStringLiteral("yfje")), FooterCell::sum(QStringLiteral("sfje"))};
    lines_ = deskGrid(this, QStringLiteral("详细内容"), QStringLiteral("cxGrid2"));
    lines_->setColumns({GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
                        GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140),
                        GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                        GridColumn::amount(QStringLiteral("dj"), QStringLiteral("单价")),
                        GridColumn::number(QStringLiteral("sl"), QStringLiteral("数量")),
                        GridColumn::amount(QStringLiteral("zje"), QStringLiteral("总金额"))});
    QList<FooterCell> linesFooter = {FooterCell::sum(QStringLiteral("sl"), QString()),
                                     FooterCell::sum(QStringLiteral("zje"))};
    if (spec.redAmounts) {
        redAmounts(docs_, {QStringLiteral("yfje"), QStringLiteral("sfje")}, docsFooter);
        redAmounts(lines_, {QStringLiteral("sl"), QStringLiteral("zje")}, linesFooter);
    }
    docs_->setFooter(docsFooter);
    lines_->setFooter(linesFooter);
    docs_->setModel(&F_DataModule->query(spec.documentsQuery, EmptyDeskList));
    lines_->setModel(&F_DataModule->query(spec.linesQuery, EmptyDeskList));
    // QSplitter stores these as the widgets' horizontal stretch, which shareByNeed reads: 3 for
    // the documents, 2 for the lines.
    setStretchFactor(0, 3);
    setStretchFactor(1, 2);
    // Once the handle is dragged, shareByNeed stops resizing; nothing in this class resets the
    // flag.
    connect(this, &QSplitter::splitterMoved, this, [this] { dragged_ = true; });

    menu_ = new QMenu(this);
    QAction* view = menu_->addAction(QStringLiteral("查看单据(&Z)"));
    view->setObjectName(QStringLiteral("btnRChaKan"));
    connect(view, &QAction::triggered, this, &DeskDocuments::previewRequested);
    connect(docs_, &TFGrid::contextMenuRequested, this, [this](const QPoint& p) { menu_->popup(p); });
    connect(docs_, &TFGrid::rowDoubleClicked, this, &DeskDocuments::previewRequested);
    // Lines follow a mouse click only; moving with the keys leaves them.
    connect(docs_->view(), &QTableView::clicked, this, [this] { showLines(docs_->currentRow()); });
}

QString DeskDocuments::focusedNumber() const
{
    // Empty when the list has no rows or no current row, so callers get no number rather than a
    // stale one.
    return docs_->rowCount() > 0 && docs_->currentRow() >= 0 ? docs_->currentValue(QStringLiteral("djh")).toString()
                                                             : QString();
}

void DeskDocuments::list(const QPair<QString, SqlParams>& statement)
{
    F_DataModule->query(spec_.documentsQuery, EmptyDeskList).openQuery(statement.first, statement.second);
    // Lines of the previous list are closed first, so no lines show when the new list is empty.
    F_DataModule->query(spec_.linesQuery, EmptyDeskList).close();
    if (docs_->rowCount() > 0)
        showLines(docs_->shownRows().constFirst());
}

void DeskDocuments::showLines(int row)
{
    // A negative row gives an empty number; when documentLinesStatement then returns no SQL the
    // lines query is closed.
    const QString number = row >= 0 ? docs_->value(row, QStringLiteral("djh")).toString() : QString();
    runGuarded(
        [&] {
            SharedQuery& q = F_DataModule->query(spec_.linesQuery, EmptyDeskList);
            const auto [sql, params] = documentLinesStatement(number);
            if (sql.isEmpty())
                q.close();
            else
                q.openQuery(sql, params);
        },
        this);
    // Re-divides the width since the new lines can change the lines grid's size hint.
    shareByNeed();
}

void DeskDocuments::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    shareByNeed();
}

// Gives each side its hinted width, then shares what is over by stretch or takes what is short by
// spare. Example: room 900, hints 400 and 300, stretch 3 and 2: left 200, first 400+200*3/5=520,
// second 380. Room 600, hints 500 and 300, minimums 300 and 200: spare 200 and 100, left -200,
// first 500-min(200,133)=367. With no spare at all the room splits 3:2.
void DeskDocuments::shareByNeed()
{
    const int room = width() - handleWidth();
    // Only the two-widget layout is handled, and never after a drag or while there is no width.
    if (dragged_ || count() != 2 || room <= 0)
        return;
    int want[2];
    int spare[2];
    int stretch[2];
    for (int i = 0; i < 2; ++i) {
        QWidget* w = widget(i);
        want[i] = w->sizeHint().width();
        spare[i] = qMax(0, want[i] - w->minimumSizeHint().width());
        stretch[i] = qMax(1, w->sizePolicy().horizontalStretch());
    }
    int first = want[0];
    const int left = room - want[0] - want[1];
    if (left >= 0)
        first += left * stretch[0] / (stretch[0] + stretch[1]);
    else if (spare[0] + spare[1] > 0)
        first -= qMin(spare[0], int(qint64(-left) * spare[0] / (spare[0] + spare[1])));
    else
        first = room * stretch[0] / (stretch[0] + stretch[1]);
    // Keeps the first width within 0..room so the second is never negative.
    first = qBound(0, first, room);
    setSizes({first, room - first});
}

void DeskDocuments::close()
{
    // Both shared queries are closed by name; the grids stay bound to them.
    for (const QString& name : {spec_.documentsQuery, spec_.linesQuery})
        F_DataModule->query(name, EmptyDeskList).close();
}

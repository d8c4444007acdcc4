/*
 * Builds the pick-list specs for goods, suppliers and customers, and runs the panel that shows one
 * of them under an edit box. A spec names the shared query, the columns, the fields to filter on
 * and the field copied back into the box. The panel connects the box's edits and its button to
 * showPanel and filter, and the OK button and the grid's double click to take. It also watches key
 * presses on its host and the host's window. open() points the query at its statement, showPanel
 * opens the query if it is inactive, and close() hides the panel and closes the query.
 */
#include "ui/blocks/pickerpanel.h"

#include "logic/core/datamodule.h"
#include "ui/blocks/tfdialog.h"
#include "ui/widgets/widgets.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

PickerPanelSpec PickerPanelSpec::goods(const QString& panelName, const QString& queryName)
{
    PickerPanelSpec s;
    s.panelName = panelName;
    s.gridName = QStringLiteral("cxGrid_Goods");
    s.queryName = queryName;
    // A non-empty statement makes query() and open() use this text in place of the shared query's
    // own statement; suppliers and customers leave it empty.
    s.statement = QStringLiteral(
        "select a.g_sn,a.g_name,a.g_jm,b.gc_name,a.dw_name,a.gg_name,a.color_name,a.g_sccs,a.g_bz "
        "from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and a.g_jy=0 and a.g_sn<>'00000000' "
        "order by a.g_sn");
    s.columns = {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
                 GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
                 GridColumn::text(QStringLiteral("gc_name"), QStringLiteral("商品类别")),
                 GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
                 GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("规格型号")),
                 GridColumn::text(QStringLiteral("color_name"), QStringLiteral("颜色")),
                 GridColumn::text(QStringLiteral("g_bz"), QStringLiteral("备注"))};
    s.filterFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")};
    s.takeField = QStringLiteral("g_name");
    s.okName = QStringLiteral("btnGoodsOk");
    s.exitName = QStringLiteral("btnGoodsExit");
    return s;
}

namespace {

// Shared by suppliers and customers, the prefix builds every field name: "ghs" gives ghs_sn and
// ghs_name, with a filter over ghs_name, ghs_jm and ghs_sn. Any prefix other than "ghs" yields the
// grid name cxGrid_Kh.
PickerPanelSpec partners(const QString& panelName, const QString& prefix, const QString& query,
                         const QString& nameCaption)
{
    PickerPanelSpec s;
    s.panelName = panelName;
    s.gridName = QStringLiteral("cxGrid_") + (prefix == QStringLiteral("ghs") ? QStringLiteral("Ghs")
                                                                                : QStringLiteral("Kh"));
    s.queryName = query;
    s.columns = {GridColumn::text(prefix + QStringLiteral("_sn"), QStringLiteral("编号"), 80),
                 GridColumn::text(prefix + QStringLiteral("_name"), nameCaption, 220)};
    s.filterFields = {prefix + QStringLiteral("_name"), prefix + QStringLiteral("_jm"), prefix + QStringLiteral("_sn")};
    s.takeField = prefix + QStringLiteral("_name");
    s.size = QSize(420, 240);
    return s;
}

} // namespace

PickerPanelSpec PickerPanelSpec::suppliers(const QString& panelName)
{
    PickerPanelSpec s = partners(panelName, QStringLiteral("ghs"), QStringLiteral("Q_Ghsxx"), QStringLiteral("供货商名称"));
    s.okName = QStringLiteral("btnGhsOk");
    s.exitName = QStringLiteral("btnGhsExit");
    return s;
}

PickerPanelSpec PickerPanelSpec::customers(const QString& panelName)
{
    PickerPanelSpec s = partners(panelName, QStringLiteral("kh"), QStringLiteral("Q_Khxx"), QStringLiteral("客户名称"));
    s.okName = QStringLiteral("btnKhOk");
    s.exitName = QStringLiteral("btnKhExit");
    return s;
}

// ---------------------------------------------------------------------------

PickerPanel::PickerPanel(const PickerPanelSpec& spec, QWidget* host)
    : QFrame(host)
    , spec_(spec)
    , host_(host)
{
    setObjectName(spec.panelName);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* lay = new QVBoxLayout(this);
    grid_ = new TFGrid(this);
    grid_->setObjectName(spec.gridName);
    grid_->setColumns(spec.columns);
    // The grid is bound to the query object before any statement is set; open() sets the statement
    // later, and the grid runs it when first shown.
    grid_->setModel(&query());
    lay->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    if (!spec.allCaption.isEmpty()) {
        all_ = new QCheckBox(spec.allCaption, this);
        all_->setObjectName(spec.allName);
        buttons->addWidget(all_);
        // Only ticking counts as a choice; unticking does nothing. attach and open untick the box
        // under a signal blocker, so their reset never reaches this handler.
        connect(all_, &QCheckBox::toggled, this, [this](bool on) {
            if (!on)
                return;
            if (box_)
                box_->setText(spec_.allText);
            hidePanel();
            Q_EMIT allChosen();
        });
    }
    buttons->addStretch();
    if (!spec.modifyCaption.isEmpty()) {
        auto* modify = makeButton(spec.modifyCaption, spec.modifyName, this);
        connect(modify, &QPushButton::clicked, this, [this] {
            // The modify command runs only when one was set and the grid has rows, the same test
            // F9 makes in eventFilter.
            if (modify_ && grid_->rowCount() > 0)
                modify_();
        });
        buttons->addWidget(modify);
    }
    auto* ok = makeButton(spec.okCaption, spec.okName, this);
    auto* exit = makeButton(spec.exitCaption, spec.exitName, this);
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &PickerPanel::take);
    connect(exit, &QPushButton::clicked, this, &PickerPanel::hidePanel);
    connect(grid_, &TFGrid::rowDoubleClicked, this, &PickerPanel::take);
    resize(spec.size);
    // The panel starts hidden. The host filter installed next lets it take F5, Esc and F9 from the
    // host while it is visible.
    hide();
    host->installEventFilter(this);
}

SharedQuery& PickerPanel::query() const
{
    // With no statement of its own, the query is fetched by name alone; otherwise the spec's
    // statement is passed along with the name.
    return spec_.statement.isEmpty() ? F_DataModule->query(spec_.queryName)
                                     : F_DataModule->query(spec_.queryName, spec_.statement);
}

void PickerPanel::attach(QLineEdit* box, QAbstractButton* button)
{
    // box_ is a QPointer, so a destroyed box reads as null and take() then writes nothing into it.
    box_ = box;
    // Typing clears any "all" choice without firing toggled, shows the panel, then filters by the
    // new text.
    connect(box, &QLineEdit::textEdited, this, [this, box](const QString& text) {
        box_ = box;
        if (all_) {
            const QSignalBlocker block(all_);
            all_->setChecked(false);
        }
        showPanel();
        filter(text);
    });
    if (button) {
        // With buttonFilters false, the button opens the panel and leaves the grid's previous
        // filter as it was.
        connect(button, &QAbstractButton::clicked, this, [this, box] {
            box_ = box;
            if (all_) {
                const QSignalBlocker block(all_);
                all_->setChecked(false);
            }
            showPanel();
            if (spec_.buttonFilters && box_)
                filter(box_->text());
        });
    }
}

void PickerPanel::open()
{
    SharedQuery& q = query();
    // Each open sets the statement again; with an empty spec statement, the query's current
    // statement is set back onto it.
    q.setQuerySql(spec_.statement.isEmpty() ? q.statement() : spec_.statement);
    // The query is not run here. The grid opens it when it is first shown, and showPanel opens it
    // if it is still inactive.
    grid_->setOpenOnShow(true);
    if (!spec_.keepFilter)
        grid_->clearFilter();
    if (all_) {
        const QSignalBlocker block(all_);
        all_->setChecked(false);
    }
}

void PickerPanel::close()
{
    hide();
    query().close();
}

void PickerPanel::place()
{
    // A panel in a layout (floating_ false), or one that has no box yet, keeps the place the
    // layout gives it.
    if (!floating_ || !box_)
        return;
    // Never larger than the host: a panel wider than a small dialog would lose its right-hand
    // columns and buttons past the dialog's edge.
    resize(spec_.size.boundedTo(host_->size()));
    // The panel starts at the box's bottom-left corner in host coordinates, and x is clamped to
    // the range from 0 to host width minus panel width. For example, with a host 500 wide, a panel
    // 420 wide and a box at x 200, x becomes 80.
    QPoint at = box_->mapTo(host_, QPoint(0, box_->height()));
    at.setX(std::max(0, std::min(at.x(), host_->width() - width())));
    // If the panel would run past the host's bottom, it is lifted so its bottom edge meets the
    // host's; max keeps y from going below 0.
    if (at.y() + height() > host_->height())
        at.setY(std::max(0, host_->height() - height()));
    move(at);
}

void PickerPanel::showPanel()
{
    // The keys reach the window first when it was given them directly.
    if (QWidget* w = host_->window(); w != host_)
        w->installEventFilter(this);
    place();
    show();
    raise();
    // A query opened elsewhere (or never) is opened now; the grid then stands on a row.
    runGuarded([this] {
        SharedQuery& q = query();
        if (!q.isActive())
            q.open();
    }, this);
}

void PickerPanel::hidePanel()
{
    hide();
}

void PickerPanel::filter(const QString& text)
{
    // The text is trimmed here, so "  abc " filters as "abc". The lambda runs before filter
    // returns, so capturing by reference is enough.
    runGuarded([&] { grid_->setFilter(GridFilter::anyContains(spec_.filterFields, text.trimmed())); }, this);
}

bool PickerPanel::take()
{
    // Nothing is taken when the panel is hidden, has no rows or has no current row. The visibility
    // test also covers direct calls from the window.
    if (!isVisible() || grid_->rowCount() == 0 || grid_->currentRow() < 0)
        return false;
    // With an empty takeField, the box is left as it is, but picked() still fires so the window
    // can read value() itself.
    if (box_ && !spec_.takeField.isEmpty())
        box_->setText(value(spec_.takeField).toString());
    hidePanel();
    Q_EMIT picked();
    return true;
}

QVariant PickerPanel::value(const QString& field) const
{
    return grid_->currentValue(field);
}

bool PickerPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Keys are caught only while the panel is visible, and only from the host or its window.
    // Returning true swallows F5, Esc and F9, including F9 when there is no modify command; other
    // keys pass on.
    if ((watched == host_ || watched == host_->window()) && event->type() == QEvent::KeyPress && isVisible()) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_F5:
            take();
            return true;
        case Qt::Key_Escape:
            hidePanel();
            return true;
        case Qt::Key_F9:
            if (!spec_.modifyCaption.isEmpty() && modify_ && grid_->rowCount() > 0)
                modify_();
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

/*
 * Builds the barcode label queue. Goods are found by typing in tspbh_ with a PickerPanel over
 * Q_Goods8, and a count is typed in tsl_. btnAddClick checks the goods and the count before
 * queueLabels writes and the queue query Q_Tm is reopened. The grid shows the queue. Modify opens
 * TF_Tmdy_Modi for one row's count, and delete removes entries by goods code. Print builds a
 * LabelSheet from the stored queue and layout and previews it, and setup opens TF_Tmset. Keys are
 * split between keyPressEvent (F2, F3, F4, Esc) and eventFilter (Enter in each box). formShow
 * opens both queries, and hideEvent closes them.
 */
#include "ui/admin/tmdy.h"

#include "logic/admin/barcode_labels.h"
#include "logic/core/datamodule.h"
#include "logic/core/textservice.h"
#include "ui/admin/labelsheet.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QHideEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The picker filters on name, g_jm and g_sn, and takeField names the column taken from a picked
// row.
PickerPanelSpec labelGoodsPanel()
{
    PickerPanelSpec s;
    s.panelName = QStringLiteral("RzPanel_Goods");
    s.gridName = QStringLiteral("cxGrid_Goods");
    s.queryName = QStringLiteral("Q_Goods8");
    s.statement = labelGoodsStatement();
    s.columns = {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
                 GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 200),
                 GridColumn::text(QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 120),
                 GridColumn::amount(QStringLiteral("g_sj"), QStringLiteral("零售价"), 90)};
    s.filterFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")};
    s.takeField = QStringLiteral("g_sn");
    s.okName = QStringLiteral("btnGoodsOk");
    s.exitName = QStringLiteral("btnGoodsExit");
    return s;
}

} // namespace

// Shared by the queue and the count dialog: it starts at "1", takes at most four characters, and
// the validator keeps typed values within 0 to 9999. Zero still passes the validator and is
// refused later by labelCount.
QLineEdit* makeLabelCountBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(QStringLiteral("1"), parent);
    box->setObjectName(name);
    box->setMaxLength(4);
    box->setValidator(new QIntValidator(0, 9999, box));
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(80);
    return box;
}

TF_Tmdy::TF_Tmdy(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Tmdy"));
    setWindowTitle(QStringLiteral("条码打印"));

    QPushButton* btnModi = makeButton(QStringLiteral("修改"), QStringLiteral("btnModi"), this);
    QPushButton* btnDel = makeButton(QStringLiteral("删除"), QStringLiteral("btnDel"), this);
    QPushButton* btnExit = makeButton(QStringLiteral("退出"), QStringLiteral("btnExit"), this);
    QPushButton* btnPrin = makeButton(QStringLiteral("打印"), QStringLiteral("btnPrin"), this);
    QPushButton* btnSet = makeButton(QStringLiteral("打印设置"), QStringLiteral("btnSet"), this);
    connect(btnModi, &QPushButton::clicked, this, &TF_Tmdy::btnModiClick);
    connect(btnDel, &QPushButton::clicked, this, &TF_Tmdy::btnDelClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrin, &QPushButton::clicked, this, &TF_Tmdy::btnPrinClick);
    connect(btnSet, &QPushButton::clicked, this, &TF_Tmdy::btnSetClick);
    auto* toolbar = new QHBoxLayout;
    for (QPushButton* b : {btnModi, btnDel, btnExit, btnPrin, btnSet})
        toolbar->addWidget(b);
    toolbar->addStretch();

    tspbh_ = new QLineEdit(this);
    tspbh_->setObjectName(QStringLiteral("tspbh"));
    tspbh_->setPlaceholderText(QStringLiteral("回车键开始查询"));
    tspbh_->setToolTip(QStringLiteral("回车键开始查询"));
    installTypingFilter(tspbh_);
    // The goods box, the count box and the grid send their events through eventFilter for Enter
    // and focus handling.
    tspbh_->installEventFilter(this);
    btnGoods_ = new QToolButton(this);
    btnGoods_->setObjectName(QStringLiteral("btnGoods"));
    btnGoods_->setText(QStringLiteral("..."));
    tsl_ = makeLabelCountBox(QStringLiteral("tsl"), this);
    tsl_->installEventFilter(this);
    QPushButton* btnAdd = makeButton(QStringLiteral("增加(F4)"), QStringLiteral("btnAdd"), this);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Tmdy::btnAddClick);
    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("输入要添加商品的相关信息进行查找(F2)："), this));
    entry->addWidget(tspbh_, 1);
    entry->addWidget(btnGoods_);
    entry->addSpacing(12);
    entry->addWidget(new QLabel(QStringLiteral("打印数量(F3)："), this));
    entry->addWidget(tsl_);
    entry->addWidget(btnAdd);

    grid_ = new TFGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid"));
    grid_->setColumns({GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100),
                       GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 240),
                       GridColumn::text(QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 140),
                       GridColumn::amount(QStringLiteral("g_sj"), QStringLiteral("零售价"), 100),
                       GridColumn::number(QStringLiteral("tm_sl"), QStringLiteral("数量"), QStringLiteral("0;0"), 80)});
    // The footer counts the queued goods and shows the red total of labels.
    grid_->setFooter({FooterCell::captionCount(QStringLiteral("g_sn"), QStringLiteral("商品合计：")),
                      FooterCell::sum(QStringLiteral("tm_sl"), QStringLiteral("0;0")).coloured(Qt::red)});
    grid_->setModel(&queueQuery());
    grid_->installEventFilter(this);
    connect(grid_, &TFGrid::rowDoubleClicked, this, [this] { btnModiClick(); });

    picker_ = new PickerPanel(labelGoodsPanel(), this);
    // The picker works on the goods box's text.
    picker_->attach(tspbh_);
    picker_->grid()->setFooter({FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("商品合计:")),
                                FooterCell::count(QStringLiteral("g_name"))});
    // The small button shows the whole list, and only while the box is empty.
    connect(btnGoods_, &QToolButton::clicked, this, [this] {
        if (!tspbh_->text().isEmpty())
            return;
        picker_->showPanel();
        picker_->filter(QString());
    });
    // After a pick the count box takes focus with its text selected, so typing replaces it.
    connect(picker_, &PickerPanel::picked, this, [this] {
        tsl_->setFocus();
        tsl_->selectAll();
    });

    auto* root = new QVBoxLayout(this);
    root->addLayout(toolbar);
    root->addLayout(entry);
    root->addWidget(grid_, 1);
    resize(820, 540);
}

SharedQuery& TF_Tmdy::queueQuery()
{
    // Looks up the queue query by name, with labelQueueStatement as its statement.
    return F_DataModule->query(QStringLiteral("Q_Tm"), labelQueueStatement());
}

void TF_Tmdy::formShow()
{
    tspbh_->clear();
    tsl_->setText(QStringLiteral("1"));
    picker_->hidePanel();
    // Both queries open in one guarded call, so a picker error leaves the queue unopened.
    guarded([this] {
        picker_->open();
        queueQuery().openQuery(labelQueueStatement());
    });
    focusGoodsBox();
}

void TF_Tmdy::hideEvent(QHideEvent* event)
{
    TFDialog::hideEvent(event);
    // Only a hide made by the program closes both queries.
    if (!event->spontaneous() && F_DataModule) {
        queueQuery().close();
        picker_->close();
    }
}

void TF_Tmdy::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        focusGoodsBox();
        return;
    case Qt::Key_F3:
        // F3 resets the count to 1 before focusing it.
        tsl_->setText(QStringLiteral("1"));
        tsl_->setFocus();
        tsl_->selectAll();
        return;
    case Qt::Key_F4:
        btnAddClick();
        return;
    case Qt::Key_Escape:
        // Esc first closes an open picker; only a second Esc rejects the dialog.
        if (picker_->isShown()) {
            picker_->hidePanel();
            return;
        }
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is swallowed here so QDialog does not click a default button; eventFilter handles
        // it in the two boxes.
        return;
    default:
        TFDialog::keyPressEvent(event);
    }
}

bool TF_Tmdy::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the count box or the queue hides the picker.
    if (event->type() == QEvent::FocusIn && (watched == tsl_ || watched == grid_))
        picker_->hidePanel();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the goods box takes the picker's row or goes on to the count; in the
            // count box it adds.
            if (watched == tspbh_) {
                // take() is called only while the panel is shown. After a successful take, the
                // picked signal moves focus; otherwise focus moves here.
                if (!(picker_->isShown() && picker_->take())) {
                    tsl_->setFocus();
                    tsl_->selectAll();
                }
                // Returning true keeps Enter from reaching the box and the dialog.
                return true;
            }
            if (watched == tsl_) {
                btnAddClick();
                return true;
            }
        }
    }
    // All other events go to the base filter.
    return TFDialog::eventFilter(watched, event);
}

void TF_Tmdy::focusGoodsBox()
{
    // The box is cleared first, so the next entry starts empty.
    tspbh_->clear();
    tspbh_->setFocus();
}

void TF_Tmdy::reloadQueue()
{
    // Not guarded itself; each caller wraps it in guarded.
    queueQuery().openQuery(labelQueueStatement());
}

void TF_Tmdy::btnAddClick()
{
    picker_->hidePanel();
    // The goods text is trimmed and sanitized, and that same text is checked, queued and matched
    // in the grid.
    const QString goods = sanitizeText(tspbh_->text().trimmed());
    Database& db = F_DataModule->db();
    // The initial value is replaced by the check; it stays only if guarded fails, and then the
    // method has already returned.
    LabelGoodsCheck check = LabelGoodsCheck::NoNumber;
    if (!guarded([&] { check = checkLabelGoods(db, goods); }))
        return;
    // Missing or unknown goods are refused with a message and focus back in the goods box. Goods
    // already queued and new goods continue.
    switch (check) {
    case LabelGoodsCheck::NoNumber:
        showInfo(LabelNoNumberText, this);
        tspbh_->setFocus();
        return;
    case LabelGoodsCheck::UnknownGoods:
        showInfo(LabelUnknownGoodsText, this);
        tspbh_->setFocus();
        return;
    case LabelGoodsCheck::Queued:
    case LabelGoodsCheck::New:
        break;
    }
    // An empty count or one not above 0 queues nothing.
    const std::optional<int> count = labelCount(sanitizeText(tsl_->text()));
    if (!count) {
        showInfo(LabelCountText, this);
        tsl_->setFocus();
        tsl_->selectAll();
        return;
    }
    // Goods already queued are added again only after a yes.
    if (check == LabelGoodsCheck::Queued && !askYesNo(LabelQueuedQuestion, this))
        return;
    // The write and the reload share one guarded call, so a failed write skips the reload.
    guarded([&] {
        queueLabels(db, goods, *count);
        reloadQueue();
    });
    // The last row is selected first, then the loop leaves the last row matching the goods
    // current. With matches at rows 2 and 5, row 5 ends up current; with none, the last row stays
    // current.
    grid_->setCurrentRow(grid_->rowCount() - 1);
    for (int r = 0; r < grid_->rowCount(); ++r) {
        if (grid_->value(r, QStringLiteral("g_sn")).toString() == goods)
            grid_->setCurrentRow(r);
    }
    // The goods box is cleared and focused, ready for the next goods.
    focusGoodsBox();
}

void TF_Tmdy::btnModiClick()
{
    // With no row or no current row, nothing happens.
    if (grid_->rowCount() == 0 || grid_->currentRow() < 0)
        return;
    const int row = grid_->currentRow();
    // The count is truncated to int, so 3.0 becomes 3.
    TF_Tmdy_Modi dlg(grid_->value(row, QStringLiteral("id")).toLongLong(),
                     grid_->value(row, QStringLiteral("g_sn")).toString(),
                     int(grid_->value(row, QStringLiteral("tm_sl")).toDouble()), this);
    if (execModal(&dlg) == QDialog::Accepted) {
        guarded([this] { reloadQueue(); });
        // The same row index is selected again after the reload.
        grid_->setCurrentRow(row);
    }
}

void TF_Tmdy::btnDelClick()
{
    if (grid_->rowCount() == 0 || grid_->currentRow() < 0)
        return;
    // The goods code is read before the question, from the row current at the click.
    const QString goods = grid_->currentValue(QStringLiteral("g_sn")).toString();
    if (!askBeforeReplacing(LabelDeleteQuestion, this))
        return;
    guarded([&] {
        removeQueuedGoods(F_DataModule->db(), goods);
        reloadQueue();
    });
    focusGoodsBox();
}

void TF_Tmdy::btnPrinClick()
{
    std::vector<QueuedLabel> queue;
    LabelLayout layout;
    // The queue and the layout are read together; either failing leaves no sheet.
    if (!guarded([&] {
            queue = queuedLabels(F_DataModule->db());
            layout = loadLabelLayout(F_DataModule->db());
        }))
        return;
    const LabelSheet sheet(layout, queue);
    // An empty queue opens no preview.
    if (sheet.labelCount() == 0)
        return;
    sheet.preview(this);
}

void TF_Tmdy::btnSetClick()
{
    // Print setup is a separate window, opened through the registry.
    WindowRegistry::instance().show(QStringLiteral("TF_Tmset"));
}

TF_Tmdy_Modi::TF_Tmdy_Modi(qint64 rowId, const QString& goodsSn, int count, QWidget* parent)
    : TFDialog(parent)
    , rowId_(rowId)
{
    setObjectName(QStringLiteral("TF_Tmdy_Modi"));
    setWindowTitle(QStringLiteral("条码数量"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("请输入所选商品要打印条码的数量"), this));
    auto* goodsRow = new QHBoxLayout;
    goodsRow->addWidget(new QLabel(QStringLiteral("商品编号："), this));
    auto* goods = new QLabel(goodsSn, this);
    goods->setObjectName(QStringLiteral("gsn"));
    goodsRow->addWidget(goods, 1);
    root->addLayout(goodsRow);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("条码数量："), this));
    tsl_ = makeLabelCountBox(QStringLiteral("tsl"), this);
    tsl_->setText(QString::number(count));
    countRow->addWidget(tsl_);
    countRow->addStretch();
    root->addLayout(countRow);
    addSaveExitButtons(root, QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnSaveClick(); });
    // Focus and selection are set at construction, so the user can type the new count at once.
    tsl_->setFocus();
    tsl_->selectAll();
}

void TF_Tmdy_Modi::btnSaveClick()
{
    // The same rule as adding: an empty count or one not above 0 is refused.
    const std::optional<int> count = labelCount(sanitizeText(tsl_->text()));
    if (!count) {
        showInfo(LabelCountText, this);
        tsl_->setFocus();
        tsl_->selectAll();
        return;
    }
    // The dialog accepts only when the write succeeded; otherwise it stays open.
    if (guarded([&] { setLabelCount(F_DataModule->db(), rowId_, *count); }))
        accept();
}

/*
 * Lets a stock document window gather goods from its warehouse into the operator's pick list and
 * copy them into its lines. StockPicker lists goods through the variant's statements, bound to the
 * warehouse key the document reports. Choosing a goods row puts its number, and optionally its
 * stock text, into handoff globals and shows the quantity dialog, which stages a pick and reloads
 * the picker's list. The line dialog reads HandoffMode to decide whether it edits the document's
 * current line or the picker's current pick. All these parts find one another through the window
 * registry by the names held in StockPickerVariant.
 */
#include "ui/stock/stockpicker.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/lookups.h"
#include "logic/stock/stock_books.h"
#include "logic/stock/stock_transfer.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

StockDocument* stockDocument(const StockPickerVariant& v)
{
    // Gives null when the registered window does not implement StockDocument; callers then use an
    // empty warehouse key or skip their work.
    return dynamic_cast<StockDocument*>(WindowRegistry::instance().get(v.documentWindow));
}

// Only whole numbers pass: "5" is accepted either way, "-3" only when negatives are allowed, "0"
// never, and empty or non-numeric text never, because toInt fails on it.
bool stockQuantityAccepted(const StockPickerVariant& v, const QString& text, QWidget* parent)
{
    bool ok = false;
    const int q = text.trimmed().toInt(&ok);
    const bool good = ok && (v.negativeAllowed ? q != 0 : q > 0);
    if (!good)
        showInfo(v.quantityMessage, parent);
    return good;
}

namespace {

// Fills the shared goods picker's spec from the variant; the goods queries are named after the
// picker class, so "TF_Kcdb_Add" reads "TF_Kcdb_Add_List" and "TF_Kcdb_Add_Class".
GoodsPickerSpec pickerSpec(const StockPickerVariant& v)
{
    GoodsPickerSpec s;
    s.className = v.pickerClass;
    // The caption is taken once here; formShow asks for it again on each showing.
    s.caption = v.pickerCaption ? v.pickerCaption() : QString();
    s.stepText = QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品");
    s.searchCaption = QStringLiteral("输入商品编号或名称查询：");
    s.addHint = QStringLiteral("把左侧选中的的商品添加到所选商品中");
    s.newGoods = false;
    s.goodsMenu = false;
    s.goodsQuery = v.pickerClass + QStringLiteral("_List");
    s.classGoodsQuery = v.pickerClass + QStringLiteral("_Class");
    s.goodsColumns = v.listColumns;
    s.goodsFooter = {FooterCell::caption(QStringLiteral("g_sn"), v.countCaption), FooterCell::count(v.countField)};
    s.classFooter = s.goodsFooter;
    s.pickColumns = {GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
                     GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                     GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱")),
                     GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演")),
                     GridColumn::number(QStringLiteral("ts_sl"), QStringLiteral("数量"))};
    if (v.note)
        s.pickColumns << GridColumn::text(QStringLiteral("ts_note"), QStringLiteral("备注"));
    // A variant that gives its own pick columns replaces the whole default set, including the note
    // column added just above.
    if (!v.pickColumns.isEmpty())
        s.pickColumns = v.pickColumns;
    s.pickFooter = {FooterCell::caption(QStringLiteral("g_name"), v.pickCountCaption),
                    FooterCell::count(QStringLiteral("dw_name")), FooterCell::sum(QStringLiteral("ts_sl"), QString())};
    s.goodsSearchFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")};
    s.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    s.f8Adds = false;
    s.operatorPicks = true;
    s.pickRows = stockPickRows(v.pickKind);
    s.classListTab = false;
    return s;
}

} // namespace

// ---------------------------------------------------------------------------

StockQuantityDialog::StockQuantityDialog(const StockPickerVariant& variant, const QString& className,
                                         QWidget* parent)
    : TFDialog(parent)
    , variant_(variant)
{
    setObjectName(className);
    auto* root = new QVBoxLayout(this);
    info_ = new GoodsInfoBox(this);
    root->addWidget(info_);
    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("数量："), this));
    tsl_ = new QLineEdit(this);
    tsl_->setObjectName(QStringLiteral("tsl"));
    // The extra character leaves room for the minus sign, so both rules still allow five digits.
    tsl_->setMaxLength(variant_.negativeAllowed ? 6 : 5);
    tsl_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(variant_.negativeAllowed ? QStringLiteral("-?\\d{0,5}") : QStringLiteral("\\d{0,5}")),
        tsl_));
    entry->addWidget(tsl_);
    entry->addStretch();
    root->addLayout(entry);
    // The note box exists only for variants with notes; otherwise tnote_ stays null, and noteBox()
    // and keyPressEvent test for that.
    if (variant_.note) {
        auto* noteLine = new QHBoxLayout;
        noteLine->addWidget(new QLabel(QStringLiteral("备注："), this));
        tnote_ = new QLineEdit(this);
        tnote_->setObjectName(QStringLiteral("tnote"));
        tnote_->setMaxLength(64);
        installTypingFilter(tnote_);
        noteLine->addWidget(tnote_, 1);
        root->addLayout(noteLine);
    }
    auto* ok = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    auto* exit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    addButtonRow(root, {ok, exit});
    connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // The save key runs the same confirmation as the "确定(F5)" button.
    setSaveKey([this] { btnOKClick(); });
}

void StockQuantityDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter moves on to the note only while the quantity box has focus and a note box exists;
    // every other key, and Enter anywhere else, goes to TFDialog's handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && tnote_ && focusWidget() == tsl_) {
        tnote_->setFocus();
        tnote_->selectAll();
        return;
    }
    TFDialog::keyPressEvent(event);
}

bool StockQuantityDialog::accepted()
{
    if (stockQuantityAccepted(variant_, tsl_->text(), this))
        return true;
    // After a refusal the typed text stays, and focus returns to the quantity box so it can be
    // corrected.
    tsl_->setFocus();
    return false;
}

// ---------------------------------------------------------------------------

StockPicker::StockPicker(const StockPickerVariant& variant, QWidget* parent)
    : GoodsPicker(pickerSpec(variant), parent)
    , variant_(variant)
{
    goodsGrid(ClassPage)->setColumns(variant_.classColumns);
    // Without a pick menu, every connection from the selected list's grid to this picker is
    // dropped, taking the right-click menu and the double click with it.
    if (!variant_.pickMenu) {
        pickGrid()->disconnect(this);
    }
}

void StockPicker::formShow()
{
    if (variant_.pickerCaption)
        setWindowTitle(variant_.pickerCaption());
    // The operator's earlier picks are cleared before the base class's showing runs, so the picker
    // opens with an empty selection.
    if (variant_.emptyPicksAtOpening)
        guarded([] { clearOperatorPickList(F_DataModule->db(), CurrentOperatorName); });
    GoodsPicker::formShow();
}

QPair<QString, SqlParams> StockPicker::pageStatement(int page, const QString& classSn) const
{
    StockDocument* doc = stockDocument(variant_);
    const QString warehouse = doc ? doc->stockWarehouseKey() : QString();
    // The parameters follow the order of the "?" placeholders: the class page binds the class
    // number, then the warehouse; the other pages bind only the warehouse.
    if (page == ClassPage)
        return {variant_.classStatement, {classSn, warehouse}};
    return {variant_.listStatement, {warehouse}};
}

void StockPicker::chooseGoods()
{
    // HandoffMode is set even when no row is chosen and the method returns early.
    HandoffMode = variant_.pickMode;
    TFGrid* g = shownGrid();
    if (!g || g->rowCount() == 0 || g->currentRow() < 0)
        return;
    HandoffGoods = g->currentValue(QStringLiteral("g_sn")).toString();
    if (variant_.stockHandoff)
        *variant_.stockHandoff = g->currentValue(QStringLiteral("kc_sl")).toString();
    WindowRegistry::instance().show(variant_.quantityClass);
    // The stock figure was for the quantity dialog only: left behind, it would reach the
    // next window that reads the same value (an account window takes it for a partner).
    if (variant_.stockHandoff)
        variant_.stockHandoff->clear();
}

void StockPicker::modifyPickRow()
{
    // An empty pick list gives nothing to edit. Otherwise pickMode tells StockLineDialog to edit
    // this pick rather than a document line.
    if (pickRowCount() == 0)
        return;
    HandoffMode = variant_.pickMode;
    HandoffGoods = pickGrid()->currentValue(QStringLiteral("g_sn")).toString();
    WindowRegistry::instance().show(variant_.lineClass);
}

void StockPicker::copyToDocument()
{
    StockDocument* doc = stockDocument(variant_);
    if (!doc)
        return;
    // The operator's picks are copied under the document's current number. Then the document is
    // told, so it can reopen its lines; the count that copy returns is not used.
    variant_.copy(F_DataModule->db(), doc->documentNumber(), CurrentOperatorName);
    doc->picksCopied();
}

// ---------------------------------------------------------------------------

StockPickDialog::StockPickDialog(const StockPickerVariant& variant, QWidget* parent)
    : StockQuantityDialog(variant, variant.quantityClass, parent)
{
}

void StockPickDialog::formShow()
{
    if (variant().quantityCaption)
        setWindowTitle(variant().quantityCaption());
    guarded([this] {
        info()->loadGoods(F_DataModule->db(), HandoffGoods);
        // The stock figure comes from the handoff text left by chooseGoods; when there is no
        // handoff or its text does not parse, zero is shown.
        info()->setStock(variant().stockHandoff ? Money::parse(*variant().stockHandoff).value_or(Money())
                                                 : Money());
    });
    // Each showing starts from a quantity of 1 with the text selected, so typing replaces it.
    quantityBox()->setText(QStringLiteral("1"));
    if (noteBox())
        noteBox()->clear();
    quantityBox()->setFocus();
    quantityBox()->selectAll();
}

void StockPickDialog::btnOKClick()
{
    if (!accepted())
        return;
    // The accepted text is a whole number, so it is turned into Money directly; unlike the line
    // dialog, the note is kept untrimmed.
    const Money q(quantityBox()->text().trimmed().toInt());
    const QString note = noteBox() ? noteBox()->text() : QString();
    const bool ok = guarded([&] { addStockPick(F_DataModule->db(), HandoffGoods, q, note, CurrentOperatorName, variant().pickKind);
    });
    // When staging fails the dialog stays open, and the picker's list is left as it was.
    if (!ok)
        return;
    if (auto* picker = WindowRegistry::instance().get<StockPicker>(variant().pickerClass))
        picker->reloadPickList();
    accept();
}

// ---------------------------------------------------------------------------

StockLineDialog::StockLineDialog(const StockPickerVariant& variant, QWidget* parent)
    : StockQuantityDialog(variant, variant.lineClass, parent)
{
    setWindowTitle(variant.lineCaption);
}

void StockLineDialog::formShow()
{
    StockDocument* doc = stockDocument(variant());
    auto* picker = WindowRegistry::instance().get<StockPicker>(variant().pickerClass);
    guarded([&] {
        Database& db = F_DataModule->db();
        info()->loadGoods(db, HandoffGoods);
        // Unlike the pick dialog, this one shows the live stock of the goods in the document's
        // warehouse, not the handoff text.
        info()->setStock(getStockInWarehouse(db, doc ? doc->stockWarehouseKey() : QString(), HandoffGoods));
    });
    Money quantity;
    QString note;
    // lineMode takes the values from the document's current line; otherwise it uses the picker's
    // current pick if the list has rows, and with neither the box shows 0 and an empty note.
    if (HandoffMode == variant().lineMode) {
        if (doc) {
            quantity = doc->currentLineQuantity();
            note = doc->currentLineNote();
        }
    } else if (picker && picker->pickRowCount() > 0) {
        quantity = Money::fromVariant(picker->pickGrid()->currentValue(QStringLiteral("ts_sl")));
        note = picker->pickGrid()->currentValue(QStringLiteral("ts_note")).toString();
    }
    // The stored quantity is rounded to no decimals and divided by Money::Scale, so the box always
    // holds a whole number.
    quantityBox()->setText(QString::number(quantity.rounded(0).raw() / Money::Scale));
    if (noteBox())
        noteBox()->setText(note);
    quantityBox()->setFocus();
    quantityBox()->selectAll();
}

void StockLineDialog::btnOKClick()
{
    if (!accepted())
        return;
    const Money q(quantityBox()->text().trimmed().toInt());
    const QString note = noteBox() ? noteBox()->text().trimmed() : QString();
    bool ok = true;
    if (HandoffMode == variant().lineMode) {
        if (StockDocument* doc = stockDocument(variant()))
            ok = guarded([&] { doc->updateCurrentLine(q, note); });
    } else if (auto* picker = WindowRegistry::instance().get<StockPicker>(variant().pickerClass)) {
        if (picker->pickRowCount() > 0) {
            const qint64 id = picker->pickGrid()->currentValue(QStringLiteral("id")).toLongLong();
            ok = guarded([&] { updateStockPick(F_DataModule->db(), id, q, note); });
            // The pick list is reloaded whether or not the update succeeded, so the grid shows
            // what is actually stored.
            picker->reloadPickList();
        }
    }
    // When neither the document nor the picker is found, ok stays true and the dialog closes
    // without writing anything.
    if (ok)
        accept();
}

StockPickerVariant StockPickerVariant::of(const QString& documentWindow)
{
    // Only the four window names are set here; every other field keeps its default. For example,
    // "TF_Kcdb" gives "TF_Kcdb_Add", "TF_Kcdb_Sele" and "TF_Kcdb_Modi".
    StockPickerVariant v;
    v.documentWindow = documentWindow;
    v.pickerClass = documentWindow + QStringLiteral("_Add");
    v.quantityClass = documentWindow + QStringLiteral("_Sele");
    v.lineClass = documentWindow + QStringLiteral("_Modi");
    return v;
}

/*
 * Implements the quantity and price dialog of the goods pickers and the search by document number
 * that feeds it. The constructor puts a history grid on tab 0 and a quotations grid on tab 1, each
 * bound to a query looked up in F_DataModule by the spec's name, and wires double clicks and
 * context menus to take a row's price, and for history also its quantity. At each showing formShow
 * lets the derived dialog prepare itself, opens both queries for the goods and the partner, and
 * hides the quotations tab when it is empty; a hide not caused by the window system closes both
 * queries. The search dialog finds the quantity dialog registered under the HandoffCaller tag and
 * passes it the history row with the typed number.
 */
#include "ui/trade/quantitydialog.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/moneyedit.h"

#include <QAction>
#include <QBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

QuantityDialog::QuantityDialog(const QuantityDialogSpec& spec, QWidget* parent)
    : LineEntryDialog(spec.className, spec.caption, parent)
    , spec_(spec)
{
    priceLabel()->setText(spec_.priceCaption);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("cxPageControl1"));
    history_ = new TFGrid(pages_);
    history_->setObjectName(QStringLiteral("cxGridJhLs"));
    history_->setColumns(spec_.historyColumns);
    history_->setFooter(spec_.historyFooter);
    history_->setModel(&historyQuery());
    // History is tab 0 and quotations tab 1; formShow and quotesShown rely on these indexes.
    pages_->addTab(history_, spec_.historyCaption);
    quotes_ = new TFGrid(pages_);
    quotes_->setObjectName(QStringLiteral("cxGridBj"));
    quotes_->setColumns(spec_.quoteColumns);
    quotes_->setModel(&quoteQuery());
    pages_->addTab(quotes_, spec_.quoteCaption);
    body()->addWidget(pages_);

    auto* historyMenu = new QMenu(this);
    QAction* take = historyMenu->addAction(QStringLiteral("确定(&Y)"));
    take->setObjectName(QStringLiteral("btnROK"));
    QAction* search = historyMenu->addAction(QStringLiteral("查询(&Z)"));
    search->setObjectName(QStringLiteral("btnRSearch"));
    auto* quoteMenu = new QMenu(this);
    QAction* takeQuoteAction = quoteMenu->addAction(QStringLiteral("确定(&Z)"));
    takeQuoteAction->setObjectName(QStringLiteral("btnROK2"));

    connect(history_, &TFGrid::rowDoubleClicked, this, &QuantityDialog::takeHistoryRow);
    connect(history_, &TFGrid::contextMenuRequested, historyMenu, [historyMenu](const QPoint& p) { historyMenu->popup(p); });
    // The context-menu actions use the current row, which may be -1; takeHistoryRow and takeQuote
    // ignore rows outside the query.
    connect(take, &QAction::triggered, this, [this] { takeHistoryRow(history_->currentRow()); });
    connect(search, &QAction::triggered, this, &QuantityDialog::btnRSearchClick);
    connect(quotes_, &TFGrid::rowDoubleClicked, this, &QuantityDialog::takeQuote);
    connect(quotes_, &TFGrid::contextMenuRequested, quoteMenu, [quoteMenu](const QPoint& p) { quoteMenu->popup(p); });
    connect(takeQuoteAction, &QAction::triggered, this, [this] { takeQuote(quotes_->currentRow()); });
    resize(620, 460);
}

SharedQuery& QuantityDialog::historyQuery() const
{
    return F_DataModule->query(spec_.historyQuery, spec_.historyStatement);
}

SharedQuery& QuantityDialog::quoteQuery() const
{
    return F_DataModule->query(spec_.quoteQuery, spec_.quoteStatement);
}

bool QuantityDialog::quotesShown() const
{
    return pages_->isTabVisible(1);
}

void QuantityDialog::takeHistoryRow(int row)
{
    SharedQuery& q = historyQuery();
    if (row < 0 || row >= q.rowCount())
        return;
    setPrice(Money::fromVariant(q.value(row, spec_.historyPriceField)));
    setQuantity(Money::fromVariant(q.value(row, spec_.historyQuantityField)));
}

void QuantityDialog::takeQuote(int row)
{
    SharedQuery& q = quoteQuery();
    if (row < 0 || row >= q.rowCount())
        return;
    // A quotation sets only the price, and the quantity already entered stays.
    setPrice(Money::fromVariant(q.value(row, spec_.quotePriceField)));
}

void QuantityDialog::btnRSearchClick()
{
    // The tag is set before the search window shows, because the search dialog picks its target by
    // HandoffCaller.
    HandoffCaller = spec_.searchTag;
    WindowRegistry::instance().show(spec_.searchClass);
}

void QuantityDialog::formShow()
{
    // The view goes back to the history page first, since the quotations page may be hidden below.
    pages_->setCurrentIndex(0);
    guarded([this] {
        // prepare runs before the goods is read from info(), and the statements are then bound
        // with the goods, and for quotations with the goods and then the partner.
        prepare();
        const QString goods = info()->goods();
        historyQuery().openQuery(spec_.historyStatement, {goods});
        quoteQuery().openQuery(spec_.quoteStatement, {goods, quotePartner()});
    });
    // The tab shows only when the partner has at least one quotation for the goods, e.g. zero rows
    // hide it.
    pages_->setTabVisible(1, quoteQuery().rowCount() > 0);
    quantityBox()->setFocus();
}

void QuantityDialog::hideEvent(QHideEvent* event)
{
    LineEntryDialog::hideEvent(event);
    // Spontaneous hides come from the window system, such as minimising, and keep both queries
    // open.
    if (event->spontaneous())
        return;
    historyQuery().close();
    quoteQuery().close();
}

// ---------------------------------------------------------------------------

DocNumberSearchDialog::DocNumberSearchDialog(const QString& className, const QString& caption,
                                             QHash<QString, QString> targets, const QString& numberField,
                                             QWidget* parent)
    : TFDialog(parent)
    , targets_(std::move(targets))
    , numberField_(numberField)
{
    setObjectName(className);
    setWindowTitle(caption);
    auto* root = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("单据号："), this));
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("tdjh"));
    installTypingFilter(box_);
    line->addWidget(box_, 1);
    root->addLayout(line);
    auto* btnOK = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    auto* btnExit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnCancel"), this);
    addButtonRow(root, {btnOK, btnExit});
    connect(btnOK, &QPushButton::clicked, this, &DocNumberSearchDialog::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The save key runs the same check as the 确定 button.
    setSaveKey([this] { btnOKClick(); });
}

void DocNumberSearchDialog::formShow()
{
    box_->setFocus();
    // The previous number is selected so that typing replaces it.
    box_->selectAll();
}

void DocNumberSearchDialog::btnOKClick()
{
    // The qobject_cast gives null when the registered window is not a QuantityDialog, and a null
    // target leads to the not-found message.
    auto* target =
        qobject_cast<QuantityDialog*>(WindowRegistry::instance().existing(targets_.value(HandoffCaller)));
    const QString number = box_->text().trimmed();
    // locate matches the trimmed text against the history query the target has open, so only the
    // lines it currently lists can be found.
    const int row = target ? target->historyQuery().locate(numberField_, number) : -1;
    if (row < 0) {
        showInfo(QStringLiteral("列表中没有该数据,请重新输入！"), this);
        return;
    }
    target->takeHistoryRow(row);
    // The dialog closes only after a line was found and handed over; on a miss it stays open for
    // another number.
    accept();
}


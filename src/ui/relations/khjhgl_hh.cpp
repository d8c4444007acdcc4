/*
 * Builds the two windows that settle one loan line of a customer: the goods return and the
 * conversion of the loan to a sale. LoanSettleWindow holds the shared form: the heading with the
 * document number, the customer and warehouse, the date, the handler and the note, the loan line's
 * values, and a read-only list of the customer's outstanding goods. Each subclass adds its own
 * boxes below the line's values, fills them in lineShown and posts its record in btnOKClick.
 * formShow reads loanLine and HandoffCustomer as they stand when the window is shown. Saving asks
 * the question, checks the handler, posts, and closes only when the post succeeds.
 */
#include "ui/relations/khjhgl_hh.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/codes.h"
#include "logic/core/datamodule.h"
#include "logic/core/settings.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolButton>

namespace {

// The customer's loan lines still out (flag 'j' with a nonzero quantity), bound to the one '?'
// parameter, in entry order and joined to their goods for the names shown in the list.
const QString OutstandingStatement = QStringLiteral(
    "select a.g_sn,a.jh_sl,b.g_name,b.dw_name,b.gg_name,b.color_name from jxc_jhgl a,jxc_goods b "
    "where a.g_sn=b.g_sn and a.jh_flag='j' and a.jh_sl<>0 and a.kh_sn=? order by a.id");

// A blue label that shows a value; the caller keeps it in labels_ so that formShow can fill it.
QLabel* valueLabel(const QString& objectName, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(objectName);
    l->setStyleSheet(QStringLiteral("color:blue;"));
    return l;
}

} // namespace

// The Kind gives the object name, the captions, the handler filter, and the table and prefix the
// document number is drawn from; the subclasses pass their own.
LoanSettleWindow::LoanSettleWindow(const Kind& kind, QWidget* parent)
    : TFDialog(parent)
    , kind_(kind)
{
    setObjectName(kind_.className);
    setWindowTitle(kind_.caption);
    auto* root = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    auto* title = new QLabel(kind_.heading, this);
    title->setObjectName(QStringLiteral("lTitle"));
    title->setStyleSheet(QStringLiteral("font-size:16pt; font-weight:bold;"));
    head->addWidget(title);
    head->addStretch();
    head->addWidget(new QLabel(QStringLiteral("单号："), this));
    gldjh_ = makeNumberLabel(QStringLiteral("gldjh"), this);
    gldjh_->setStyleSheet(QStringLiteral("color:red; font-weight:bold;"));
    head->addWidget(gldjh_);
    root->addLayout(head);

    // The customer and the return's own values.
    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("RzPanel1"));
    top->setFrameShape(QFrame::StyledPanel);
    auto* t = new QGridLayout(top);
    t->addWidget(new QLabel(QStringLiteral("客户名称："), top), 0, 0);
    // The order of labels_ matters: formShow fills it by position, with the customer and warehouse
    // first and then the five line values.
    labels_ << valueLabel(QStringLiteral("lKhName"), top);
    t->addWidget(labels_.last(), 0, 1);
    t->addWidget(new QLabel(QStringLiteral("收货仓库："), top), 0, 2);
    labels_ << valueLabel(QStringLiteral("lCkName"), top);
    t->addWidget(labels_.last(), 0, 3);
    t->addWidget(new QLabel(QStringLiteral("还货日期："), top), 1, 0);
    tdate_ = new QDateEdit(top);
    tdate_->setObjectName(QStringLiteral("tdate"));
    tdate_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate_->setCalendarPopup(true);
    t->addWidget(tdate_, 1, 1);
    t->addWidget(new QLabel(QStringLiteral("经  办  人："), top), 1, 2);
    comUser_ = new QComboBox(top);
    comUser_->setObjectName(QStringLiteral("comUser"));
    t->addWidget(comUser_, 1, 3);
    t->addWidget(new QLabel(QStringLiteral("备        注："), top), 2, 0);
    tnote_ = new QLineEdit(top);
    tnote_->setObjectName(QStringLiteral("tnote"));
    setCharacterLimit(tnote_, 32);
    installTypingFilter(tnote_);
    t->addWidget(tnote_, 2, 1, 1, 3);
    root->addWidget(top);

    // The loan line.
    middlePanel_ = new QFrame(this);
    middlePanel_->setObjectName(QStringLiteral("RzPanel2"));
    middlePanel_->setFrameShape(QFrame::StyledPanel);
    middle_ = new QGridLayout(middlePanel_);
    const QList<QPair<QString, QString>> lineLabels = {{QStringLiteral("商品编号："), QStringLiteral("lGsn")},
                                                       {QStringLiteral("商品名称："), QStringLiteral("lGname")},
                                                       {QStringLiteral("借货日期："), QStringLiteral("lJhrq")},
                                                       {QStringLiteral("借货数量："), QStringLiteral("lJhsl")},
                                                       {QStringLiteral("借货单据："), QStringLiteral("lGldjh")}};
    // Five pairs are laid out in two columns, at row i/2 and column (i%2)*2. For example, i=3
    // ("借货数量") lands on row 1, column 2, and i=4 on row 2, column 0. The grid then has three rows,
    // and subclasses start appending at rowCount.
    for (int i = 0; i < lineLabels.size(); ++i) {
        middle_->addWidget(new QLabel(lineLabels.at(i).first, middlePanel_), i / 2, (i % 2) * 2);
        labels_ << valueLabel(lineLabels.at(i).second, middlePanel_);
        middle_->addWidget(labels_.last(), i / 2, (i % 2) * 2 + 1);
    }
    root->addWidget(middlePanel_);

    auto* ok = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    auto* exit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    addButtonRow(root, {ok, exit});

    root->addWidget(new QLabel(kind_.listCaption, this));
    grid_ = new TFGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    grid_->setColumns({GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
                       GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
                       GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                       GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱")),
                       GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演")),
                       GridColumn::number(QStringLiteral("jh_sl"), QStringLiteral("借货数量"))});
    grid_->setFooter({FooterCell::captionCount(QStringLiteral("g_sn"), QStringLiteral("记录数：")),
                      FooterCell::sum(QStringLiteral("jh_sl"), QString())});
    // The same name and statement are passed again in formShow and hideEvent, which open and close
    // the data behind this list.
    grid_->setModel(&F_DataModule->query(kind_.className + QStringLiteral("_Wgh"), OutstandingStatement));
    root->addWidget(grid_, 1);

    connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(tdate_, &QDateEdit::dateChanged, this, &LoanSettleWindow::dateChange);
    // F5 runs the same save path as the OK button, question included.
    setSaveKey([this] { btnOKClick(); });
    // The list below is for reading only: Enter in the last box saves, after the question.
    setEnterSaves(true);
    resize(760, 560);
}

QString LoanSettleWindow::number() const
{
    return number_;
}

void LoanSettleWindow::formShow()
{
    // filling_ keeps dateChange from drawing a number while setDate below moves the date; the
    // number is drawn once further down.
    filling_ = true;
    guarded([this] {
        Database& db = F_DataModule->db();
        tdate_->setDate(Clock::today());
        fillCxComboBoxKeyedWhere(db, comUser_, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                 QStringLiteral("u_sn"), QStringLiteral("id"), kind_.handlerWhere, {}, QString());
        // The first handler is chosen, or none when the list is empty; with none, handlerChosen
        // refuses to save.
        comUser_->setCurrentIndex(comUser_->count() > 0 ? 0 : -1);
        tnote_->clear();
        // The number is shown in the heading, and number() hands it to the subclass's post.
        number_ = nextDocumentNumber(db, kind_.numberTable, QStringLiteral("gl_djh"), kind_.prefix);
        gldjh_->setText(number_);
        const QStringList values = {line_.customerName, line_.warehouseName, line_.goods, line_.goodsName,
                                    line_.date,         line_.outstanding.toString(), line_.loanNumber};
        // Values are paired with labels_ by position; the loop stops at the shorter of the two
        // lists.
        for (int i = 0; i < labels_.size() && i < values.size(); ++i)
            labels_.at(i)->setText(values.at(i));
        // The subclass hook runs after the labels are set, so it can read loanLine for its
        // defaults.
        lineShown();
        // The outstanding list is filtered by HandoffCustomer, not by the line, so it shows all of
        // the customer's loans.
        F_DataModule->query(kind_.className + QStringLiteral("_Wgh"), OutstandingStatement)
            .openQuery(OutstandingStatement, {HandoffCustomer});
    });
    filling_ = false;
}

void LoanSettleWindow::hideEvent(QHideEvent* event)
{
    // The list is closed on hide, so the next show reopens it for whichever customer is handed
    // over then.
    F_DataModule->query(kind_.className + QStringLiteral("_Wgh"), OutstandingStatement).close();
    TFDialog::hideEvent(event);
}

void LoanSettleWindow::dateChange()
{
    // Skipped while formShow fills the form, and for an invalid date.
    if (filling_ || !tdate_->date().isValid())
        return;
    // The number follows the picked day; a failure leaves it as it was.
    try {
        // The number is drawn again for the picked day. A DbError is swallowed, so the heading
        // keeps the earlier number.
        number_ = nextDocumentNumberForDate(F_DataModule->db(), kind_.numberTable, QStringLiteral("gl_djh"),
                                            kind_.prefix, tdate_->date());
        gldjh_->setText(number_);
    } catch (const DbError&) {
    }
}

bool LoanSettleWindow::confirmed()
{
    return askYesNo(QStringLiteral("数据保存后不能再修改，是否确认保存！"), this);
}

bool LoanSettleWindow::handlerChosen()
{
    // An empty key means no handler is chosen, including when the list is empty.
    if (!currentComboBoxKey(comUser_).isEmpty())
        return true;
    showInfo(QStringLiteral("请选择经办人！"), this);
    return false;
}

// ---------------------------------------------------------------------------
// Return

TF_Khjhgl_Hh::TF_Khjhgl_Hh(QWidget* parent)
    : LoanSettleWindow({QStringLiteral("TF_Khjhgl_Hh"), QStringLiteral("新增还货"), QStringLiteral("客户还货"),
                        QStringLiteral("该客户的未归还商品l列表："),
                        QStringLiteral("where u_kc<>0 and u_name<>'' and u_name is not null"),
                        QStringLiteral("jxc_jhgl"), QStringLiteral("HH")},
                       parent)
{
    // The returned quantity goes on a new row under the five line values; rowCount is 3 after the
    // base layout.
    const int row = middle()->rowCount();
    middle()->addWidget(new QLabel(QStringLiteral("还货数量："), middlePanel()), row, 0);
    tsl_ = new QLineEdit(middlePanel());
    tsl_->setObjectName(QStringLiteral("tsl"));
    // At most five digits, with no sign or decimals, so toInt never yields a negative value.
    tsl_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), tsl_));
    tsl_->setMaxLength(5);
    middle()->addWidget(tsl_, row, 1);
}

void TF_Khjhgl_Hh::lineShown()
{
    // The box is prefilled with the whole outstanding quantity in whole units: the value is
    // rounded to no decimals, then its raw value is divided by Money::Scale.
    tsl_->setText(QString::number(loanLine().outstanding.rounded(0).raw() / Money::Scale));
    tsl_->setFocus();
    tsl_->selectAll();
}

void TF_Khjhgl_Hh::btnOKClick()
{
    // The question comes before the checks, so a zero quantity or a missing handler is reported
    // only after the user answers yes, and the save stops there.
    if (!confirmed())
        return;
    // An empty box gives 0 through toInt and is caught by the check below.
    const int q = tsl_->text().trimmed().toInt();
    if (q == 0) {
        showInfo(QStringLiteral("数量不能为0，重新输入！"), this);
        tsl_->setFocus();
        return;
    }
    if (!handlerChosen())
        return;
    LoanReturn r;
    r.lineId = loanLine().id;
    r.number = number();
    r.customerSn = HandoffCustomer;
    r.handlerSn = currentComboBoxKey(handlerCombo());
    r.quantity = Money(q);
    r.date = dateBox()->date();
    r.note = noteBox()->text();
    r.operatorName = CurrentOperatorName;
    // accept only follows when guarded reports success; on a failure the window stays open with
    // its values for another try.
    if (guarded([&] { postLoanReturn(F_DataModule->db(), r); }))
        accept();
}

// ---------------------------------------------------------------------------
// Conversion

TF_Khjhgl_Xs::TF_Khjhgl_Xs(QWidget* parent)
    : LoanSettleWindow({QStringLiteral("TF_Khjhgl_Xs"), QStringLiteral("新增借货转销售"), QStringLiteral("借货转销售"),
                        QStringLiteral("该客户尚未归还的商品l列表："),
                        QStringLiteral("where u_name<>'' and u_name is not null"), QStringLiteral("jxc_lsxsd"),
                        QStringLiteral("XS")},
                       parent)
{
    // The price, due and paid boxes go on two rows below the line values.
    int row = middle()->rowCount();
    middle()->addWidget(new QLabel(QStringLiteral("销售单价："), middlePanel()), row, 0);
    tdj_ = new MoneyEdit(2, 7, fmt::Amount, middlePanel());
    tdj_->setObjectName(QStringLiteral("tdj"));
    tdj_->setNegativeAllowed(false);
    middle()->addWidget(tdj_, row, 1);
    middle()->addWidget(new QLabel(QStringLiteral("应付金额："), middlePanel()), row, 2);
    tyfje_ = new MoneyEdit(2, 12, fmt::Amount, middlePanel());
    tyfje_->setObjectName(QStringLiteral("tyfje"));
    // Only lineShown and priceChanged write the due amount.
    tyfje_->setReadOnly(true);
    middle()->addWidget(tyfje_, row, 3);
    ++row;
    middle()->addWidget(new QLabel(QStringLiteral("实付金额："), middlePanel()), row, 0);
    tsfje_ = new MoneyEdit(2, 10, fmt::Amount, middlePanel());
    tsfje_->setObjectName(QStringLiteral("tsfje"));
    middle()->addWidget(tsfje_, row, 1);
    auto* whole = new QLabel(QStringLiteral("转销售时当前的借货商品须全部销售，\n(销售数量等于借货数量)"), middlePanel());
    whole->setStyleSheet(QStringLiteral("color:red;"));
    middle()->addWidget(whole, row, 2, 1, 2);

    accountPanel_ = new QFrame(this);
    accountPanel_->setObjectName(QStringLiteral("RzPanel_Yhzh"));
    accountPanel_->setFrameShape(QFrame::StyledPanel);
    auto* acc = new QHBoxLayout(accountPanel_);
    acc->addWidget(new QLabel(QStringLiteral("同时选择收款账户："), accountPanel_));
    comYhzh_ = new QComboBox(accountPanel_);
    comYhzh_->setObjectName(QStringLiteral("comYhzh"));
    acc->addWidget(comYhzh_, 1);
    auto* close = new QToolButton(accountPanel_);
    close->setObjectName(QStringLiteral("btnYhzhClose"));
    close->setText(QStringLiteral("X"));
    acc->addWidget(close);
    // Index 3 puts the account row right after the heading row, the top panel and the line panel,
    // which were added first, and above everything added later.
    static_cast<QBoxLayout*>(layout())->insertWidget(3, accountPanel_);
    accountPanel_->hide();

    // The account box that shows beside the paid amount comes after it.
    addEnterSaveBox(tsfje_);
    // Editing the price recomputes the due and paid amounts.
    connect(tdj_, &MoneyEdit::valueEdited, this, [this] { priceChanged(); });
    connect(close, &QToolButton::clicked, accountPanel_, &QWidget::hide);
    // eventFilter uses these watched objects to show or hide the account row.
    for (QObject* o : std::initializer_list<QObject*>{tdj_, tyfje_, tsfje_, middlePanel(), outstandingGrid()->view()})
        o->installEventFilter(this);
}

void TF_Khjhgl_Xs::lineShown()
{
    accountPanel_->hide();
    const Money price = loanLine().salePrice;
    tdj_->setValue(price);
    tyfje_->setValue(loanLine().outstanding * price);
    // Both amounts start at outstanding × sale price; for example, 4 × 12.50 gives 50.00 in each.
    tsfje_->setValue(loanLine().outstanding * price);
    fillCxComboBoxKeyed(F_DataModule->db(), comYhzh_, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"),
                        QStringLiteral("yh_sn"), QStringLiteral("id"), QString());
    // The first account is preselected, or none when there are none.
    comYhzh_->setCurrentIndex(comYhzh_->count() > 0 ? 0 : -1);
}

void TF_Khjhgl_Xs::priceChanged()
{
    // Without a loaded line (id 0), there is nothing to multiply.
    if (loanLine().id == 0)
        return;
    // No rounding: the amounts are the exact product.
    const Money due = loanLine().outstanding * tdj_->value();
    tyfje_->setValue(due);
    // Paid follows due, so an amount typed before a price change is overwritten.
    tsfje_->setValue(due);
}

bool TF_Khjhgl_Xs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == tsfje_) {
            // The account row shows only while the paid box has focus and the cash-bank option is
            // on.
            if (settingIsOn(OptCashBank))
                accountPanel_->show();
        } else if (watched == tdj_ || watched == tyfje_ || watched == outstandingGrid()->view()) {
            accountPanel_->hide();
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched == middlePanel()) {
        accountPanel_->hide();
    }
    // Events always pass on to the base; this filter never consumes one.
    return LoanSettleWindow::eventFilter(watched, event);
}

void TF_Khjhgl_Xs::btnOKClick()
{
    if (!confirmed())
        return;
    // No quantity is sent: the record carries the line id, the price and the amounts only.
    if (!handlerChosen())
        return;
    LoanConversion c;
    c.lineId = loanLine().id;
    c.saleNumber = number();
    c.customerSn = HandoffCustomer;
    c.handlerSn = currentComboBoxKey(handlerCombo());
    c.date = dateBox()->date();
    c.note = noteBox()->text();
    c.price = tdj_->value();
    // The paid amount is taken as typed and may differ from the due amount.
    c.paid = tsfje_->value();
    // With the account chooser off the first account receives.
    c.accountName = comYhzh_->currentText();
    c.operatorName = CurrentOperatorName;
    // As with the return, the window closes only when the post succeeds.
    if (guarded([&] { postLoanConversion(F_DataModule->db(), c); }))
        accept();
}

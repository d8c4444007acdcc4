/*
 * Builds the "差额处理" dialog from a ShortfallSpec, with three radio choices and an optional reminder
 * date. `setShortfall` fills each caption with the amount and selects rQk, and `formShow` resets
 * the date on each showing. Confirming writes "yfk", "yh" or "qk" into the shared HandoffPayKind.
 * Cancelling, by the button or Esc, clears it before closing.
 */
#include "ui/trade/shortfall.h"

#include "logic/core/appstate.h"
#include "logic/base/clock.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

ShortfallDialog::ShortfallDialog(const ShortfallSpec& spec, QWidget* parent)
    : TFDialog(parent)
    , spec_(spec)
{
    setObjectName(spec_.className);
    setWindowTitle(QStringLiteral("差额处理"));
    auto* root = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("差额处理选项"), this);
    auto* g = new QVBoxLayout(group);
    g->addWidget(new QLabel(spec_.firstLine, group));
    g->addWidget(new QLabel(spec_.secondLine, group));
    rYfk_ = new QRadioButton(group);
    rYfk_->setObjectName(QStringLiteral("rYfk"));
    rYh_ = new QRadioButton(group);
    // The write-off choice takes its object name from the spec, for example "rHx" instead of
    // "rYh".
    rYh_->setObjectName(spec_.discountName);
    rQk_ = new QRadioButton(group);
    rQk_->setObjectName(QStringLiteral("rQk"));
    g->addWidget(rYfk_);
    g->addWidget(rYh_);
    g->addWidget(rQk_);
    // With no prepayment caption, rYfk is hidden, so it is never offered to the user.
    rYfk_->setVisible(!spec_.prepaymentCaption.isEmpty());
    if (spec_.reminderDate) {
        auto* line = new QHBoxLayout;
        line->addWidget(new QLabel(QStringLiteral("还款提醒时间："), group));
        date_ = new QDateEdit(group);
        date_->setObjectName(QStringLiteral("dateHk"));
        date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        date_->setCalendarPopup(true);
        line->addWidget(date_);
        line->addStretch();
        g->addLayout(line);
        // Only a debt left owed has a reminder date.
        connect(rQk_, &QRadioButton::toggled, date_, &QWidget::setEnabled);
    }
    root->addWidget(group);
    auto* btnOK = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    auto* btnCancel = makeButton(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this);
    addButtonRow(root, {btnOK, btnCancel});
    connect(btnOK, &QPushButton::clicked, this, &ShortfallDialog::btnOKClick);
    // F5 confirms the choice, and so does Enter in the repayment date.
    setSaveKey([this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &ShortfallDialog::btnCancelClick);
    // A zero amount gives the captions initial text and selects rQk before a caller sets the real
    // shortfall.
    setShortfall(Money());
}

void ShortfallDialog::setShortfall(Money shortfall)
{
    const QString s = shortfall.toString();
    const QString yuan = QStringLiteral("元");
    // For example, an amount of 20 with the caption "从我方的预付款中扣除" gives "从我方的预付款中扣除20元".
    rYfk_->setText(spec_.prepaymentCaption + s + yuan);
    rYh_->setText(spec_.discountCaption + s + spec_.discountTail);
    rQk_->setText(spec_.owedCaption + s + yuan);
    // Checking rQk unchecks the other two, because the three radio buttons share one parent.
    rQk_->setChecked(true);
}

QDate ShortfallDialog::reminderDate() const
{
    // Returns a null date when the spec asked for no reminder date.
    return date_ ? date_->date() : QDate();
}

void ShortfallDialog::formShow()
{
    if (date_) {
        // Each showing resets the date to today and resyncs its enabled state with rQk.
        date_->setDate(Clock::today());
        date_->setEnabled(rQk_->isChecked());
    }
    rQk_->setFocus();
}

void ShortfallDialog::btnOKClick()
{
    // The choices are checked in order rYfk, then rYh; anything else yields "qk".
    if (rYfk_->isChecked())
        HandoffPayKind = QStringLiteral("yfk");
    else if (rYh_->isChecked())
        HandoffPayKind = QStringLiteral("yh");
    else
        HandoffPayKind = QStringLiteral("qk");
    accept();
}

void ShortfallDialog::btnCancelClick()
{
    HandoffPayKind.clear();
    reject();
}

void ShortfallDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc goes through `btnCancelClick`, so HandoffPayKind is cleared before the dialog rejects.
    if (event->key() == Qt::Key_Escape) {
        btnCancelClick();
        return;
    }
    TFDialog::keyPressEvent(event);
}

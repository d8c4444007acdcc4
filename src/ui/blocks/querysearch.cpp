#include "ui/blocks/querysearch.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/core/handback.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/querypanel.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QuerySearchDialog::QuerySearchDialog(const QuerySearchSpec& spec, QWidget* parent)
    : TFDialog(parent)
    , spec_(spec)
{
    setObjectName(spec.className);
    setWindowTitle(spec.caption);
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    int row = 0;
    if (!spec.partnerName.isEmpty()) {
        form->addWidget(new QLabel(spec.partnerLabel, this), row, 0);
        auto* line = new QHBoxLayout;
        partner_ = new QLineEdit(this);
        partner_->setObjectName(spec.partnerName);
        partner_->setMaxLength(spec.partnerMaxLength);
        installTypingFilter(partner_);
        line->addWidget(partner_, 1);
        if (!spec.pickerClass.isEmpty()) {
            auto* pick = makeButton(QStringLiteral("..."), spec.pickerName, this);
            pick->setFixedWidth(28);
            connect(pick, &QPushButton::clicked, this, &QuerySearchDialog::choosePartner);
            line->addWidget(pick);
            handback::setTarget(spec.pickerChannel, spec.className, this,
                                {[] { return QString(); }, [this](const QString& name) { partner_->setText(name); }});
        }
        form->addLayout(line, row++, 1, 1, 3);
    }
    form->addWidget(new QLabel(spec.dateLabel, this), row, 0);
    auto dateEdit = [this](const QString& name) {
        auto* e = new QDateEdit(this);
        e->setObjectName(name);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
        return e;
    };
    date1_ = dateEdit(QStringLiteral("tdate1"));
    date2_ = dateEdit(QStringLiteral("tdate2"));
    form->addWidget(date1_, row, 1);
    form->addWidget(new QLabel(spec.dateTo, this), row, 2);
    form->addWidget(date2_, row++, 3);
    for (const QuerySearchCombo& c : spec.combos) {
        form->addWidget(new QLabel(c.label, this), row, 0);
        auto* combo = new QComboBox(this);
        combo->setObjectName(c.objectName);
        form->addWidget(combo, row++, 1, 1, 3);
        combos_ << combo;
    }
    root->addLayout(form);
    auto* ok = makeButton(spec.okCaption, QStringLiteral("btnOK"), this);
    auto* cancel = makeButton(spec.cancelCaption, QStringLiteral("btnExit"), this);
    addButtonRow(root, {ok, cancel});
    connect(ok, &QPushButton::clicked, this, &QuerySearchDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setSaveKey([this] { confirm(); });
}

void QuerySearchDialog::formShow()
{
    const DateRange range = defaultQueryRange();
    date1_->setDate(range.from);
    date2_->setDate(range.to);
    runGuarded(
        [this] {
            for (int i = 0; i < spec_.combos.size(); ++i) {
                const QuerySearchCombo& c = spec_.combos.at(i);
                fillCxComboBoxKeyed(F_DataModule->db(), combos_.at(i), c.table, c.displayField, c.keyField, c.order,
                                    c.firstText);
                combos_.at(i)->setCurrentIndex(combos_.at(i)->count() > 0 ? 0 : -1);
            }
        },
        this);
    if (partner_) {
        partner_->clear();
        partner_->setFocus();
    }
    HandoffDocKind.clear();
}

DateRange QuerySearchDialog::period() const
{
    return {date1_->date(), date2_->date()};
}

QString QuerySearchDialog::partnerText() const
{
    return partner_ ? partner_->text().trimmed() : QString();
}

QComboBox* QuerySearchDialog::combo(const QString& objectName) const
{
    for (QComboBox* c : combos_) {
        if (c->objectName() == objectName)
            return c;
    }
    return nullptr;
}

QString QuerySearchDialog::chosenKey(const QString& objectName) const
{
    const QComboBox* c = combo(objectName);
    const QString key = c ? getCxComboBoxKey(c, c->currentIndex()) : QString();
    return key == QStringLiteral("-1") ? QString() : key;
}

QString QuerySearchDialog::chosenText(const QString& objectName) const
{
    const QComboBox* c = combo(objectName);
    if (!c || c->currentIndex() < 0)
        return {};
    for (const QuerySearchCombo& spec : spec_.combos) {
        if (spec.objectName == objectName && c->currentText() == spec.firstText)
            return {};
    }
    return c->currentText();
}

void QuerySearchDialog::confirm()
{
    HandoffDocKind = QStringLiteral("1");
    accept();
}

void QuerySearchDialog::choosePartner()
{
    QDialog* picker = WindowRegistry::instance().get(spec_.pickerClass);
    if (!picker)
        return;
    picker->move(mapToGlobal(QPoint(80, 45)));
    execModal(picker);
}

bool runQueryAdvancedSearch(QueryPanel* panel, const QString& dialogClass)
{
    auto* dlg = WindowRegistry::instance().get<QuerySearchDialog>(dialogClass);
    if (!dlg)
        return false;
    execModal(dlg);
    if (HandoffDocKind != QStringLiteral("1"))
        return false;
    HandoffDocKind.clear();
    panel->setPeriod(dlg->period());
    panel->setKey(dlg->partnerText());
    panel->setFilter(QStringLiteral("ck_sn"), dlg->chosenKey(QStringLiteral("comCk")));
    panel->setFilter(QStringLiteral("a_name"), dlg->chosenText(QStringLiteral("comAdmin")));
    panel->search();
    return true;
}

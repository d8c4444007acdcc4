/*
 * Builds an advanced-search dialog from a QuerySearchSpec. Its grid rows come in a fixed order:
 * the partner box (first unless partnerLast), the period, the combos, the text boxes, the partner
 * box when it goes last, and then the tick boxes. Below the grid sit any inline picker panel and
 * the button row. Each formShow resets the dates, refills the table-backed combos, reopens the
 * panel and empties the partner box, the partner hand-off and the confirm hand-off. confirm writes
 * "1" into that hand-off, which the opener reads after the modal run, then fetches choices by
 * object name. ZoneTypeDialog is a two-combo variant whose buttons only close it.
 */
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

#include <QCheckBox>
#include <QComboBox>
#include <QHideEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// firstText is the first item, or an empty string when items is empty. chosenText compares against
// it, so choosing the first fixed item reads as ''. A non-empty items list also makes formShow
// skip refilling this combo.
QuerySearchCombo QuerySearchCombo::fixed(const QString& objectName, const QString& label, const QStringList& items)
{
    QuerySearchCombo c;
    c.objectName = objectName;
    c.label = label;
    c.items = items;
    c.firstText = items.value(0);
    return c;
}

// The brace list follows the field order: objectName, label, table, displayField, keyField, order,
// firstText, where, whereParams, items. Here where is empty, so formShow fills it with
// fillCxComboBoxKeyed.
QuerySearchCombo warehouseSearchCombo(const QString& label)
{
    return {QStringLiteral("comCk"), label, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
            QStringLiteral("ck_sn"), QStringLiteral("id"), QStringLiteral("所有仓库"), {}, {}, {}};
}

// The where clause binds one empty-string parameter, so rows with an empty u_name are left out.
// Its non-empty where sends formShow down the fillCxComboBoxKeyedWhereFirst path.
QuerySearchCombo salesmanSearchCombo(const QString& objectName, const QString& label, const QString& firstText)
{
    return {objectName, label, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
            QStringLiteral("id"), firstText, QStringLiteral("where u_name<>?"), {QStringLiteral("")}, {}};
}

namespace {

// Common base of both statistics specs: confirming writes HandoffPayKind instead of
// HandoffDocKind, there is no date row, and the partner row goes after the combos.
QuerySearchSpec querySearchStatsSpec(const QString& className, const QString& caption)
{
    QuerySearchSpec s;
    s.className = className;
    s.caption = caption;
    s.confirmHandoff = &HandoffPayKind;
    s.period = false;
    s.partnerLast = true;
    s.okCaption = QStringLiteral("确定(F5)");
    return s;
}

} // namespace

QuerySearchSpec QuerySearchSpec::statsSuppliers(const QString& className, const QString& caption)
{
    QuerySearchSpec s = querySearchStatsSpec(className, caption);
    s.partnerLabel = QStringLiteral("供 货 商：");
    s.partnerName = QStringLiteral("tGhs");
    s.pickerName = QStringLiteral("btnGhs");
    s.partnerPanel = PickerPanelSpec::suppliers(QStringLiteral("RzPanel_Ghs"));
    s.partnerHandoff = &HandoffKey;
    return s;
}

QuerySearchSpec QuerySearchSpec::statsCustomers(const QString& className, const QString& caption)
{
    QuerySearchSpec s = querySearchStatsSpec(className, caption);
    s.partnerLabel = QStringLiteral("客户名称：");
    s.partnerName = QStringLiteral("tKh");
    s.pickerName = QStringLiteral("btnKh");
    s.partnerPanel = PickerPanelSpec::customers(QStringLiteral("RzPanel_Kh"));
    s.partnerHandoff = &HandoffCustomer;
    return s;
}

// spec_ keeps a copy for later showings and accessors. row is passed by reference into
// addPartnerRow so each added row lands directly below the previous one.
QuerySearchDialog::QuerySearchDialog(const QuerySearchSpec& spec, QWidget* parent)
    : TFDialog(parent)
    , spec_(spec)
{
    setObjectName(spec.className);
    setWindowTitle(spec.caption);
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    int row = 0;
    // A partner row exists only when partnerName is set; partnerLast only picks which of the two
    // calls adds it.
    if (!spec.partnerName.isEmpty() && !spec.partnerLast)
        addPartnerRow(form, row);
    if (spec.period) {
        form->addWidget(new QLabel(spec.dateLabel, this), row, 0);
        auto dateEdit = [this](const QString& name) {
            auto* e = new QDateEdit(this);
            e->setObjectName(name);
            e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            e->setCalendarPopup(true);
            return e;
        };
        // The two date edits are always created together, which lets formShow and period() test
        // date1_ alone.
        date1_ = dateEdit(QStringLiteral("tdate1"));
        date2_ = dateEdit(QStringLiteral("tdate2"));
        form->addWidget(date1_, row, 1);
        form->addWidget(new QLabel(spec.dateTo, this), row, 2);
        form->addWidget(date2_, row++, 3);
    }
    for (const QuerySearchCombo& c : spec.combos) {
        form->addWidget(new QLabel(c.label, this), row, 0);
        auto* combo = new QComboBox(this);
        combo->setObjectName(c.objectName);
        // Fixed items are filled once here and skipped by formShow, so their choice survives
        // between showings; table combos stay empty until the first showing.
        if (!c.items.isEmpty()) {
            combo->addItems(c.items);
            combo->setCurrentIndex(0);
        }
        form->addWidget(combo, row++, 1, 1, 3);
        // combos_ is appended in the same order as spec.combos, and formShow pairs them by index
        // i.
        combos_ << combo;
    }
    for (const QuerySearchText& t : spec.texts) {
        form->addWidget(new QLabel(t.label, this), row, 0);
        auto* box = new QLineEdit(this);
        box->setObjectName(t.objectName);
        box->setToolTip(t.hint);
        box->setPlaceholderText(t.hint);
        installTypingFilter(box);
        form->addWidget(box, row++, 1, 1, 3);
        texts_ << box;
    }
    if (!spec.partnerName.isEmpty() && spec.partnerLast)
        addPartnerRow(form, row);
    for (const QuerySearchCheck& c : spec.checks) {
        auto* box = new QCheckBox(c.caption, this);
        box->setObjectName(c.objectName);
        form->addWidget(box, row++, 1, 1, 3);
        checks_ << box;
    }
    root->addLayout(form);
    // panel_ is set only by addPartnerRow when partnerPanel is given. Stretch 1 gives it the spare
    // height below the grid.
    if (panel_)
        root->addWidget(panel_, 1);
    auto* ok = makeButton(spec.okCaption, QStringLiteral("btnOK"), this);
    auto* cancel = makeButton(spec.cancelCaption, QStringLiteral("btnExit"), this);
    addButtonRow(root, {ok, cancel});
    connect(ok, &QPushButton::clicked, this, &QuerySearchDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The save key also goes through confirm, so it sets the hand-off exactly as the OK button
    // does.
    setSaveKey([this] { confirm(); });
}

// Builds one of three partner rows: an inline PickerPanel with a button, a button opening a
// registry picker that reports back through handback, or a bare line edit. Each shape advances row
// once.
void QuerySearchDialog::addPartnerRow(QGridLayout* form, int& row)
{
    const QuerySearchSpec& spec = spec_;
    form->addWidget(new QLabel(spec.partnerLabel, this), row, 0);
    auto* line = new QHBoxLayout;
    partner_ = new QLineEdit(this);
    partner_->setObjectName(spec.partnerName);
    partner_->setMaxLength(spec.partnerMaxLength);
    installTypingFilter(partner_);
    line->addWidget(partner_, 1);
    if (spec.partnerPanel) {
        auto* pick = makeButton(QStringLiteral("..."), spec.pickerName, this);
        pick->setFixedWidth(28);
        line->addWidget(pick);
        // The panel is non-floating; the constructor lays it out under the grid after this call
        // returns.
        panel_ = new PickerPanel(*spec.partnerPanel, this);
        panel_->setFloating(false);
        panel_->attach(partner_, pick);
        // The code is written at pick time, not at confirm, so a pick still counts after the
        // dialog is cancelled.
        connect(panel_, &PickerPanel::picked, this, [this] {
            if (!spec_.partnerHandoff)
                return;
            QString field = spec_.partnerCodeField;
            // Without partnerCodeField, the take field is cut at its last '_' and "_sn" is
            // appended, e.g. "ghs_name" gives "ghs_sn". With no '_', left(-1) keeps the whole
            // string, so "name" gives "name_sn".
            if (field.isEmpty()) {
                field = spec_.partnerPanel->takeField;
                field = field.left(field.lastIndexOf(QLatin1Char('_'))) + QStringLiteral("_sn");
            }
            *spec_.partnerHandoff = panel_->value(field).toString();
        });
    } else if (!spec.pickerClass.isEmpty()) {
        auto* pick = makeButton(QStringLiteral("..."), spec.pickerName, this);
        pick->setFixedWidth(28);
        connect(pick, &QPushButton::clicked, this, &QuerySearchDialog::choosePartner);
        line->addWidget(pick);
        // Registers under pickerChannel with the dialog's class name as tag. Nothing is offered to
        // the picker, since the getter returns an empty string, and the name it hands back goes
        // straight into the partner box.
        handback::setTarget(spec.pickerChannel, spec.className, this,
                            {[] { return QString(); }, [this](const QString& name) { partner_->setText(name); }});
    }
    form->addLayout(line, row++, 1, 1, 3);
}

// The spec holds a pointer, so a const method can still hand out a writable reference; without
// confirmHandoff it falls back to the global HandoffDocKind.
QString& QuerySearchDialog::confirmValue() const
{
    return spec_.confirmHandoff ? *spec_.confirmHandoff : HandoffDocKind;
}

void QuerySearchDialog::formShow()
{
    if (date1_) {
        // The dates are reset to the default range at every showing, so edits from the last run
        // are not kept.
        const DateRange range = defaultQueryRange();
        date1_->setDate(range.from);
        date2_->setDate(range.to);
    }
    runGuarded(
        [this] {
            for (int i = 0; i < spec_.combos.size(); ++i) {
                const QuerySearchCombo& c = spec_.combos.at(i);
                if (!c.items.isEmpty())
                    continue;
                // Only combos without fixed items get here; the where clause decides which fill
                // function is used.
                if (c.where.isEmpty())
                    fillCxComboBoxKeyed(F_DataModule->db(), combos_.at(i), c.table, c.displayField, c.keyField,
                                        c.order, c.firstText);
                else
                    fillCxComboBoxKeyedWhereFirst(F_DataModule->db(), combos_.at(i), c.table, c.displayField,
                                                  c.keyField, c.order, c.where, c.whereParams, c.firstText);
                // Selects the first row, which is the "all" item, or -1 when the fill left the
                // combo empty.
                combos_.at(i)->setCurrentIndex(combos_.at(i)->count() > 0 ? 0 : -1);
            }
            if (panel_) {
                panel_->hidePanel();
                panel_->open();
            }
        },
        this);
    // The hand-off is emptied even when keepPartnerText keeps the box text. A pick must be made
    // again to count.
    if (spec_.partnerHandoff)
        spec_.partnerHandoff->clear();
    if (partner_) {
        if (!spec_.keepPartnerText)
            partner_->clear();
        partner_->setFocus();
    }
    // Cleared last so that only a confirm during this showing can leave "1" behind.
    confirmValue().clear();
}

void QuerySearchDialog::hideEvent(QHideEvent* event)
{
    TFDialog::hideEvent(event);
    // Only hides caused by the application, such as accept or reject, close the panel, not
    // spontaneous ones from the window system. The F_DataModule test avoids this while the data
    // module is gone.
    if (panel_ && F_DataModule && !event->spontaneous())
        panel_->close();
}

DateRange QuerySearchDialog::period() const
{
    // Without a period row this returns a default-constructed DateRange.
    return date1_ ? DateRange{date1_->date(), date2_->date()} : DateRange{};
}

// Looks boxes up by object name; the first match wins, and an unknown name gives ''.
QString QuerySearchDialog::text(const QString& objectName) const
{
    for (const QLineEdit* box : texts_) {
        if (box->objectName() == objectName)
            return box->text().trimmed();
    }
    return {};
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
    return currentFilterKey(c);
}

// Returns '' for an unknown name, for no selection and for the text equal to that combo's
// firstText; otherwise the visible text.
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

QCheckBox* QuerySearchDialog::check(const QString& objectName) const
{
    for (QCheckBox* c : checks_) {
        if (c->objectName() == objectName)
            return c;
    }
    return nullptr;
}

bool QuerySearchDialog::isChecked(const QString& objectName) const
{
    const QCheckBox* c = check(objectName);
    return c && c->isChecked();
}

void QuerySearchDialog::confirm()
{
    // Written before accept so the value is in place when the opener's modal call returns.
    confirmValue() = QStringLiteral("1");
    accept();
}

// The picker comes from the window registry and opens 80,45 pixels from this dialog's top-left, in
// global coordinates. The chosen name comes back through the handback setter registered in
// addPartnerRow.
void QuerySearchDialog::choosePartner()
{
    QDialog* picker = WindowRegistry::instance().get(spec_.pickerClass);
    if (!picker)
        return;
    picker->move(mapToGlobal(QPoint(80, 45)));
    execModal(picker);
}

// Reads HandoffDocKind, so it suits dialogs whose spec leaves confirmHandoff unset. A missing
// class gives false without showing anything.
bool runQueryAdvancedSearch(QueryPanel* panel, const QString& dialogClass)
{
    auto* dlg = WindowRegistry::instance().get<QuerySearchDialog>(dialogClass);
    if (!dlg)
        return false;
    execModal(dlg);
    if (HandoffDocKind != QStringLiteral("1"))
        return false;
    // Cleared before the panel is filled, so a later check of HandoffDocKind does not see this
    // confirm again.
    HandoffDocKind.clear();
    panel->setPeriod(dlg->period());
    panel->setKey(dlg->partnerText());
    panel->setFilter(QStringLiteral("ck_sn"), dlg->chosenKey(QStringLiteral("comCk")));
    // chosenText gives '' when the dialog has no comAdmin combo, so the filter is then set to ''.
    panel->setFilter(QStringLiteral("a_name"), dlg->chosenText(QStringLiteral("comAdmin")));
    panel->search();
    return true;
}

// ---------------------------------------------------------------------------

ZoneTypeDialog::ZoneTypeDialog(const ZoneTypeSpec& spec, QWidget* parent)
    : TFDialog(parent)
    , spec_(spec)
{
    // The constructor lays out two combos in a group; both buttons and the save key only close the
    // dialog.
    setObjectName(spec.className);
    setWindowTitle(QStringLiteral("高级查询"));
    auto* root = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("选择查询条件"), this);
    auto* form = new QGridLayout(group);
    form->addWidget(new QLabel(QStringLiteral("所属地区："), group), 0, 0);
    comDq_ = new QComboBox(group);
    comDq_->setObjectName(QStringLiteral("comDq"));
    form->addWidget(comDq_, 0, 1);
    form->addWidget(new QLabel(spec.typeLabel, group), 1, 0);
    comLx_ = new QComboBox(group);
    comLx_->setObjectName(QStringLiteral("comLx"));
    form->addWidget(comLx_, 1, 1);
    root->addWidget(group);
    auto* ok = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    auto* cancel = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    addButtonRow(root, {ok, cancel});
    // Both only close: the opener takes the two choices however the dialog closed.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The save key accepts like OK; it sets no hand-off either.
    setSaveKey([this] { accept(); });
}

// Both combos are refilled at every showing, types first, then zones. Selecting the first item
// happens outside the guarded block and falls back to -1 when a fill left a combo empty.
void ZoneTypeDialog::formShow()
{
    runGuarded(
        [this] {
            fillCxComboBoxKeyed(F_DataModule->db(), comLx_, spec_.typeTable, spec_.typeField, spec_.typeKey,
                                QStringLiteral("id"), AllTypes);
            fillCxComboBoxKeyed(F_DataModule->db(), comDq_, QStringLiteral("jxc_zone"), QStringLiteral("z_name"),
                                QStringLiteral("z_sn"), QStringLiteral("id"), AllZones);
        },
        this);
    comDq_->setCurrentIndex(comDq_->count() > 0 ? 0 : -1);
    comLx_->setCurrentIndex(comLx_->count() > 0 ? 0 : -1);
}

QString ZoneTypeDialog::zone() const
{
    // Compares the visible text with AllZones, so the "all" entry reads as ''.
    return comDq_->currentText() == AllZones ? QString() : comDq_->currentText();
}

QString ZoneTypeDialog::type() const
{
    return comLx_->currentText() == AllTypes ? QString() : comLx_->currentText();
}

// Positional fields: className, typeLabel, typeTable, typeField, typeKey.
ZoneTypeSpec ZoneTypeSpec::suppliers(const QString& className)
{
    return {className, QStringLiteral("供货商类型："), QStringLiteral("jxc_ghstype"), QStringLiteral("gt_name"),
            QStringLiteral("gt_sn")};
}

ZoneTypeSpec ZoneTypeSpec::customers(const QString& className)
{
    return {className, QStringLiteral("客户类型："), QStringLiteral("jxc_khtype"), QStringLiteral("kt_name"),
            QStringLiteral("kt_sn")};
}

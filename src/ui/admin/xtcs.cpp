/*
 * Edits the system settings on two tabs, company information and system parameters. formShow reads
 * a SystemSettings record and fills the controls. save() requires both company names, gathers the
 * controls into a SystemSettings record, writes it and accepts the dialog. btnOKClick then reloads
 * the program's settings from the database whether or not the save went through. The flags map,
 * keyed by column name, ties each check box to its entry in SystemSettings::flags in both
 * directions.
 */
#include "ui/admin/xtcs.h"

#include "logic/admin/system_settings.h"
#include "logic/core/datamodule.h"
#include "logic/core/settings.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The check boxes of "系统参数" by column, in the order settingsFlagColumns() gives.
const char* const flagCaptions[] = {
    "销售时允许修改销售单价",       "库存为零时允许采购退货、销售",     "采购进货或销售时有原始单号",
    "增加商品基本信息时商品自动编号", "采购退货时只能退该供货商供应的商品", "销售退货时只能退向该客户销售过的商品",
    "特价商品参与积分",             "POS前端允许修改单价和折扣",        "启用现金银行功能",
    "POS前端仅保存当天挂单信息",     "使用标准条码商品库增加商品",        "商品成本价为零时允许销售",
    "商品条码允许重复"};

// A single digit, 0 to 9, typed without arrows, in a box just wide enough for two digits plus a
// margin.
QSpinBox* digitBox(const QString& name, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, 9);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 16);
    return box;
}

} // namespace

TF_Xtcs::TF_Xtcs(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Xtcs"));
    setWindowTitle(QStringLiteral("系统设置"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* company = new QGridLayout(TabSheet1);
    tName = addLabelledBox(company, 0, QStringLiteral("公司全名："), QStringLiteral("tName"), 32, TabSheet1);
    tJc = addLabelledBox(company, 1, QStringLiteral("公司简名："), QStringLiteral("tJc"), 32, TabSheet1);
    tTele = addLabelledBox(company, 2, QStringLiteral("联系电话："), QStringLiteral("tTele"), 32, TabSheet1);
    tAddress = addLabelledBox(company, 3, QStringLiteral("联系地址："), QStringLiteral("tAddress"), 128, TabSheet1);
    company->setRowStretch(4, 1);
    PageControl1->addTab(TabSheet1, QStringLiteral("公司信息"));

    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* group = new QGroupBox(QStringLiteral("采购、销售设置"), TabSheet2);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("采购进货、采购退货的单价显示为："), group), 0, 0);
    cs_cgdj = new QComboBox(group);
    cs_cgdj->setObjectName(QStringLiteral("cs_cgdj"));
    cs_cgdj->addItems({QStringLiteral("平均进价"), QStringLiteral("最近进价"), QStringLiteral("预设进价")});
    grid->addWidget(cs_cgdj, 0, 1);
    // flagCaptions is read by position, so the column list and the captions must keep the same
    // order and count.
    const QStringList& columns = settingsFlagColumns();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(flagCaptions[i]), group);
        box->setObjectName(columns.at(i));
        flags.insert(columns.at(i), box);
        // Two check boxes per row from row 1, so index 5 lands on row 3, column 1.
        grid->addWidget(box, 1 + int(i / 2), int(i % 2));
    }
    // Rounding up skips an odd last row: 13 columns give 1 + 14/2 = row 8 for the decimals line.
    int row = 1 + int((columns.size() + 1) / 2);
    auto* digits = new QHBoxLayout;
    cs_posfkws = digitBox(QStringLiteral("cs_posfkws"), group);
    cs_xsws = digitBox(QStringLiteral("cs_xsws"), group);
    digits->addWidget(new QLabel(QStringLiteral("POS端结账小数位数："), group));
    digits->addWidget(cs_posfkws);
    digits->addSpacing(24);
    digits->addWidget(new QLabel(QStringLiteral("系统小数位数："), group));
    digits->addWidget(cs_xsws);
    digits->addStretch();
    grid->addLayout(digits, row++, 0, 1, 2);
    chkSjtx = new QCheckBox(QStringLiteral("登录后显示今日事件提醒"), group);
    chkSjtx->setObjectName(QStringLiteral("chkSjtx"));
    grid->addWidget(chkSjtx, row++, 0, 1, 2);
    auto* page = new QVBoxLayout(TabSheet2);
    page->addWidget(group);
    page->addStretch();
    PageControl1->addTab(TabSheet2, QStringLiteral("系统参数"));

    auto* root = new QVBoxLayout(this);
    root->addWidget(PageControl1, 1);
    // F5 is the button: the values saved apply at once either way.
    btnOK = addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("取消(Esc)"),
                               QStringLiteral("btnCancel"), [this] { btnOKClick(); });
    // Esc rejects the dialog and is consumed by returning true; every other key is passed on by
    // returning false.
    new KeyPreview(this, [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Escape)
            return false;
        reject();
        return true;
    });
}

void TF_Xtcs::formShow()
{
    // The dialog always opens on the company tab. If the read fails, the other controls keep
    // whatever they last showed.
    PageControl1->setCurrentWidget(TabSheet1);
    SystemSettings s;
    if (!guarded([&] { s = readSystemSettings(F_DataModule->db()); }))
        return;
    tName->setText(s.company.name);
    tJc->setText(s.company.shortName);
    tTele->setText(s.company.tele);
    tAddress->setText(s.company.address);
    // An out-of-range stored mode leaves no item selected (-1), which save() turns back into 0.
    cs_cgdj->setCurrentIndex(s.purchasePriceMode >= 0 && s.purchasePriceMode < cs_cgdj->count() ? s.purchasePriceMode : -1);
    for (auto it = flags.cbegin(); it != flags.cend(); ++it)
        it.value()->setChecked(s.flags.value(it.key()));
    cs_posfkws->setValue(s.posDecimals);
    cs_xsws->setValue(s.systemDecimals);
    chkSjtx->setChecked(s.showReminders);
}

bool TF_Xtcs::save()
{
    // Only the full and short names are required, and the check trims them, but the texts are
    // stored as typed.
    if (tName->text().trimmed().isEmpty() || tJc->text().trimmed().isEmpty()) {
        showInfo(QStringLiteral("公司信息必须填写！"), this);
        return false;
    }
    SystemSettings s;
    s.company = {tName->text(), tJc->text(), tTele->text(), tAddress->text()};
    // Without a selection the index is -1, and it is stored as 0.
    s.purchasePriceMode = qMax(0, cs_cgdj->currentIndex());
    for (auto it = flags.cbegin(); it != flags.cend(); ++it)
        s.flags.insert(it.key(), it.value()->isChecked());
    s.posDecimals = cs_posfkws->value();
    s.systemDecimals = cs_xsws->value();
    s.showReminders = chkSjtx->isChecked();
    if (!guarded([&] { saveSystemSettings(F_DataModule->db(), s); }))
        return false;
    // The dialog closes only after the write succeeds. A refusal or a failed write returns false
    // and leaves it open.
    accept();
    return true;
}

void TF_Xtcs::btnOKClick()
{
    // The result is not checked here, because save() itself closes the dialog only on success.
    save();
    // The new values apply at once (the old ones again after a refusal).
    guarded([] { loadSettings(F_DataModule->db()); });
}

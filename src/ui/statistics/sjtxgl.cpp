/*
 * Holds the goods reminder rule form shared by TF_Sjtxgl_Add and TF_Sjtxgl_Modi, plus the
 * collection-date dialog TF_Sjtxgl_Modi1. SjtxglDialog builds the fields, a goods picker that
 * writes the chosen g_sn into HandoffGoods, and a mode combo whose index + 1 is the ReminderMode;
 * the combo shows the date, weekday or day-of-month panel. btnOKClick validates the form, gathers
 * a GoodsReminder through reminder() and hands it to the subclass's store. The add form starts
 * blank; the modify form fills itself from row_. Modi1 shows sale_ and writes a new collection
 * date for it.
 */
#include "ui/statistics/sjtxgl.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/uiservices.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// The named query that the goods picker fills.
const QString ReminderGoodsQuery = QStringLiteral("Q_Goods7");

PickerPanelSpec goodsPanel()
{
    PickerPanelSpec s = PickerPanelSpec::goods(QStringLiteral("RzPanel_Goods"), ReminderGoodsQuery);
    // The picker lists goods filtered on g_jy and one fixed g_sn, sorted by goods number.
    s.statement = QStringLiteral("select g_sn,g_name,dw_name,gg_name,color_name,g_sccs,g_jm from jxc_goods "
                                 "where g_jy=0 and g_sn<>'00000000' order by g_sn");
    s.columns = {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
                 GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
                 GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
                 GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("规格型号")),
                 GridColumn::text(QStringLiteral("color_name"), QStringLiteral("颜色")),
                 GridColumn::text(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"))};
    s.size = QSize(600, 240);
    return s;
}

} // namespace

// ---------------------------------------------------------------------------
// The rule form

SjtxglDialog::SjtxglDialog(const QString& className, const QString& caption, QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(className);
    setWindowTitle(caption);
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    root->addLayout(form);

    form->addWidget(new QLabel(QStringLiteral("提醒商品："), this), 0, 0);
    auto* goodsRow = new QHBoxLayout;
    goods_ = new QLineEdit(this);
    goods_->setObjectName(QStringLiteral("tgoods"));
    goodsRow->addWidget(goods_, 1);
    auto* goodsButton = new QToolButton(this);
    goodsButton->setObjectName(QStringLiteral("btnGoods"));
    goodsButton->setText(QStringLiteral("…"));
    goodsRow->addWidget(goodsButton);
    form->addLayout(goodsRow, 0, 1);

    form->addWidget(new QLabel(QStringLiteral("提醒方式："), this), 1, 0);
    auto* modeRow = new QHBoxLayout;
    mode_ = new QComboBox(this);
    mode_->setObjectName(QStringLiteral("comFs"));
    // Item i stands for ReminderMode(i + 1) in setMode, reminder() and the change handler below.
    // Reordering these items would change which mode is shown and stored.
    mode_->addItems({QStringLiteral("提醒一次"), QStringLiteral("每日提醒"), QStringLiteral("每周提醒"),
                     QStringLiteral("每月提醒")});
    modeRow->addWidget(mode_);

    datePanel_ = new QWidget(this);
    datePanel_->setObjectName(QStringLiteral("RzPanel_Date"));
    auto* dateLay = new QHBoxLayout(datePanel_);
    dateLay->setContentsMargins(0, 0, 0, 0);
    date_ = new QDateEdit(Clock::today(), datePanel_);
    date_->setObjectName(QStringLiteral("tdate"));
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_->setCalendarPopup(true);
    dateLay->addWidget(date_);
    modeRow->addWidget(datePanel_);

    weekPanel_ = new QWidget(this);
    weekPanel_->setObjectName(QStringLiteral("RzPanel_Week"));
    auto* weekLay = new QHBoxLayout(weekPanel_);
    weekLay->setContentsMargins(0, 0, 0, 0);
    const char* names[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    for (int d = 0; d < 7; ++d) {
        auto* c = new QCheckBox(QString::fromUtf8(names[d]), weekPanel_);
        // Monday comes first, so box d maps to weekday number d + 1 in reminder(): Monday is 1 and
        // Sunday is 7.
        c->setObjectName(QStringLiteral("chk%1").arg(d + 1));
        weekLay->addWidget(c);
        weekdays_ << c;
    }
    modeRow->addWidget(weekPanel_);

    dayPanel_ = new QWidget(this);
    dayPanel_->setObjectName(QStringLiteral("RzPanel_Day"));
    auto* dayLay = new QHBoxLayout(dayPanel_);
    dayLay->setContentsMargins(0, 0, 0, 0);
    day_ = new QComboBox(dayPanel_);
    day_->setObjectName(QStringLiteral("comDay"));
    for (int d = 1; d <= 31; ++d)
        day_->addItem(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    dayLay->addWidget(day_);
    dayLay->addWidget(new QLabel(QStringLiteral("日"), dayPanel_));
    modeRow->addWidget(dayPanel_);
    modeRow->addStretch();
    form->addLayout(modeRow, 1, 1);
    // A user change of the combo goes through setMode, which shows the matching panel. setMode
    // blocks the combo's signals, so this never loops back into itself.
    connect(mode_, &QComboBox::currentIndexChanged, this,
            [this](int index) { setMode(ReminderMode(index + 1)); });

    form->addWidget(new QLabel(QStringLiteral("提醒对象："), this), 2, 0);
    target_ = new QComboBox(this);
    target_->setObjectName(QStringLiteral("comDx"));
    target_->setMinimumWidth(160);
    form->addWidget(target_, 2, 1, Qt::AlignLeft);

    form->addWidget(new QLabel(QStringLiteral("提醒内容："), this), 3, 0, Qt::AlignTop);
    note_ = new QPlainTextEdit(this);
    note_->setObjectName(QStringLiteral("mNote"));
    form->addWidget(note_, 3, 1);

    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnOKClick(); });

    picker_ = new PickerPanel(goodsPanel(), this);
    picker_->attach(goods_, goodsButton);
    // Only picking sets HandoffGoods. Text typed into the goods box is not what reminder() stores.
    connect(picker_, &PickerPanel::picked, this,
            [this] { HandoffGoods = picker_->value(QStringLiteral("g_sn")).toString(); });
    // The form starts in one-time mode, with only the date panel visible.
    setMode(ReminderMode::Once);
    resize(560, 340);
}

void SjtxglDialog::setMode(ReminderMode mode)
{
    // The index is set with the combo's signals blocked, so the currentIndexChanged handler does
    // not call setMode again.
    const QSignalBlocker quiet(mode_);
    mode_->setCurrentIndex(int(mode) - 1);
    datePanel_->setVisible(mode == ReminderMode::Once);
    weekPanel_->setVisible(mode == ReminderMode::Weekly);
    dayPanel_->setVisible(mode == ReminderMode::Monthly);
}

void SjtxglDialog::resetForm()
{
    // The target list is refilled at every opening, with "全体人员" first, and set to that first item.
    guarded([this] {
        fillCxComboBoxKeyed(F_DataModule->db(), target_, QStringLiteral("jxc_admin"), QStringLiteral("a_name"),
                            QStringLiteral("a_sn"), QStringLiteral("id"), QStringLiteral("全体人员"));
    });
    target_->setCurrentIndex(0);
    date_->setDate(Clock::today());
    note_->clear();
    picker_->hidePanel();
    // Every opening starts in the goods box, not where the last one was left (the content).
    goods_->setFocus();
}

GoodsReminder SjtxglDialog::reminder() const
{
    GoodsReminder r;
    r.id = id_;
    // The goods number comes from HandoffGoods, not from the goods box.
    r.goods = HandoffGoods.trimmed();
    r.mode = ReminderMode(mode_->currentIndex() + 1);
    r.date = date_->date();
    // The date, weekdays and day are collected whatever the mode. Weekdays are stored as 1 to 7
    // for the ticked boxes only.
    for (int d = 0; d < weekdays_.size(); ++d)
        if (weekdays_.at(d)->isChecked())
            r.weekdays << d + 1;
    r.day = day_->currentIndex() + 1;
    const QString key = currentComboBoxKey(target_);
    // An empty key, such as from "全体人员", is stored as EveryoneTarget.
    r.target = key.isEmpty() ? EveryoneTarget : key;
    r.note = note_->toPlainText();
    return r;
}

void SjtxglDialog::btnOKClick()
{
    // Checks run in order, goods first and then content. The first failure shows its message and
    // stops before anything is stored.
    if (HandoffGoods.trimmed().isEmpty()) {
        showInfo(QStringLiteral("提醒商品必须填写！"), this);
        return;
    }
    if (note_->toPlainText().trimmed().isEmpty()) {
        showInfo(QStringLiteral("提醒内容必须填写！"), this);
        return;
    }
    const GoodsReminder r = reminder();
    // The form closes only when store ran without guarded reporting a failure. Otherwise it stays
    // open with the input kept.
    if (guarded([&] { store(r); }))
        accept();
}

// ---------------------------------------------------------------------------

TF_Sjtxgl_Add::TF_Sjtxgl_Add(QWidget* parent)
    : SjtxglDialog(QStringLiteral("TF_Sjtxgl_Add"), QStringLiteral("添加商品提醒"), parent)
{
}

void TF_Sjtxgl_Add::formShow()
{
    // id_ 0 marks a new rule for addGoodsReminder.
    id_ = 0;
    setMode(ReminderMode::Once);
    HandoffGoods.clear();
    goods_->clear();
    HandoffCaller.clear();
    resetForm();
    guarded([this] { goodsPicker()->open(); });
}

void TF_Sjtxgl_Add::store(const GoodsReminder& r)
{
    addGoodsReminder(F_DataModule->db(), r, CurrentOperatorName);
}

TF_Sjtxgl_Modi::TF_Sjtxgl_Modi(QWidget* parent)
    : SjtxglDialog(QStringLiteral("TF_Sjtxgl_Modi"), QStringLiteral("修改商品提醒"), parent)
{
}

void TF_Sjtxgl_Modi::formShow()
{
    // resetForm runs first because it clears the content and sets the date to today. Run later, it
    // would wipe the values filled in below.
    resetForm();
    id_ = row_.value(QStringLiteral("id")).toLongLong();
    HandoffGoods = row_.value(QStringLiteral("g_sn")).toString();
    {
        // The name is put into the goods box with its signals blocked, so nothing connected to the
        // box reacts to it. HandoffGoods already holds the number.
        const QSignalBlocker quiet(goods_);
        goods_->setText(row_.value(QStringLiteral("g_name")).toString());
    }
    note_->setPlainText(row_.value(QStringLiteral("tx_note")).toString());
    GoodsReminder r;
    const int mode = row_.value(QStringLiteral("tx_fs")).toInt();
    // A stored mode outside 1 to 4, for example 0 or 7, falls back to one-time.
    r.mode = mode >= 1 && mode <= 4 ? ReminderMode(mode) : ReminderMode::Once;
    // r.date and r.day start from the form's current values. readReminderWhen then reads tx_sj
    // into r.
    r.date = date_->date();
    r.day = day_->currentIndex() + 1;
    readReminderWhen(r, row_.value(QStringLiteral("tx_sj")).toString());
    setMode(r.mode);
    if (r.mode == ReminderMode::Once)
        date_->setDate(r.date);
    if (r.mode == ReminderMode::Weekly)
        for (int d = 0; d < weekdays_.size(); ++d)
            weekdays_.at(d)->setChecked(r.weekdays.contains(d + 1));
    if (r.mode == ReminderMode::Monthly)
        day_->setCurrentIndex(r.day - 1);
    // The target is matched by its shown name. If the name is not found, the form stays on "全体人员"
    // as set by resetForm.
    const int at = target_->findText(row_.value(QStringLiteral("txdx")).toString());
    if (at >= 0)
        target_->setCurrentIndex(at);
    guarded([this] { goodsPicker()->open(); });
}

void TF_Sjtxgl_Modi::store(const GoodsReminder& r)
{
    updateGoodsReminder(F_DataModule->db(), r, CurrentOperatorName);
}

// ---------------------------------------------------------------------------
// The collection date

TF_Sjtxgl_Modi1::TF_Sjtxgl_Modi1(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Sjtxgl_Modi1"));
    setWindowTitle(QStringLiteral("修改单据提醒时间"));
    auto* root = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("单据信息"), this);
    auto* form = new QGridLayout(group);
    // These eight captions match, in order, the eight fields that formShow puts into values_.
    const char* captions[] = {"单  据  号：", "开单日期：", "客户名称：", "应收金额：",
                              "实收金额：", "优惠金额：", "欠款金额：", "原提醒时间："};
    for (int i = 0; i < 8; ++i) {
        form->addWidget(new QLabel(QString::fromUtf8(captions[i]), group), i, 0);
        auto* v = new QLabel(group);
        v->setObjectName(QStringLiteral("lValue%1").arg(i + 1));
        form->addWidget(v, i, 1);
        values_ << v;
    }
    form->addWidget(new QLabel(QStringLiteral("新提醒时间："), group), 8, 0);
    date_ = new QDateEdit(Clock::today(), group);
    date_->setObjectName(QStringLiteral("tdate"));
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_->setCalendarPopup(true);
    form->addWidget(date_, 8, 1);
    root->addWidget(group);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnOKClick(); });
}

void TF_Sjtxgl_Modi1::formShow()
{
    const char* fields[] = {"gl_djh", "ls_xsrq", "kh_name", "yfje", "ls_sfje", "ls_yhje", "wfje", "ls_ckrq"};
    for (int i = 0; i < 8; ++i) {
        const QVariant v = sale_.value(QLatin1String(fields[i]));
        // Items 3 to 6 are the four money fields, from yfje to wfje, and are formatted as amounts.
        // The rest are shown as text.
        values_.at(i)->setText(i >= 3 && i <= 6 ? formatNumberValue(v, fmt::Amount) : v.toString());
    }
    // The new date starts at today, not at the sale's old reminder date.
    date_->setDate(Clock::today());
}

void TF_Sjtxgl_Modi1::btnOKClick()
{
    const qint64 id = sale_.value(QStringLiteral("id")).toLongLong();
    // The date is stored as yyyy-MM-dd text for the sale identified by its id.
    const QString date = date_->date().toString(QStringLiteral("yyyy-MM-dd"));
    if (guarded([&] { setCollectionDate(F_DataModule->db(), id, date); }))
        accept();
}

/*
 * Builds the shared member form and its two uses, adding a member and modifying one. MemberDialog
 * lays out the boxes, wires the reactions between points and level, and checks the input on save.
 * Each subclass's formShow fills the boxes, and its save writes through addMember or updateMember,
 * both working with savedSn_. Every database call runs inside guarded, and a false return makes
 * the caller stop. A successful save reopens the shared member list query Q_Hyxx and then closes
 * the dialog with accept.
 */
#include "ui/pos/hygl_add.h"

#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "logic/pos/member_levels.h"
#include "ui/blocks/combos.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace {

// The earliest date a date box takes; it stands for "no date" and shows empty.
const QDate NoDate(1900, 1, 1);

// A minimum of NoDate together with a special value text makes the box show a blank at its lowest
// date. setDateText and dateOf convert between that blank and an invalid QDate.
QDateEdit* optionalDateBox(const QString& name, QWidget* parent)
{
    auto* box = new QDateEdit(parent);
    box->setObjectName(name);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setCalendarPopup(true);
    box->setMinimumDate(NoDate);
    box->setSpecialValueText(QStringLiteral(" "));
    return box;
}

QCheckBox* makeCheck(const QString& caption, const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

// Lays out rows 0 to 11 of the form inside one group box, and the save button calls saveValue. The
// connections give the dialog its reactions: the expiry box follows its check, edited points or
// turning on chkSj re-derive the level, and choosing a level resets the points.
MemberDialog::MemberDialog(const QString& className, const QString& caption, QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(className);
    setWindowTitle(caption);
    auto* root = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("会员信息"), this);
    auto* form = new QGridLayout(group);

    hy_bh = addLabelledBox(form, 0, QStringLiteral("会员编号："), QStringLiteral("hy_bh"), 16, group);
    // A card number is a text of digits; kept as typed (leading zeros included).
    hy_bh->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,16}")), hy_bh));
    hy_name = addLabelledBox(form, 1, QStringLiteral("会员名称："), QStringLiteral("hy_name"), 16, group);
    form->addWidget(new QLabel(QStringLiteral("会员级别："), group), 2, 0);
    comLb = new QComboBox(group);
    comLb->setObjectName(QStringLiteral("comLb"));
    form->addWidget(comLb, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("会员积分："), group), 3, 0);
    hy_jf = new MoneyEdit(0, 8, QStringLiteral("0"), group);
    hy_jf->setObjectName(QStringLiteral("hy_jf"));
    hy_jf->setNegativeAllowed(false);
    form->addWidget(hy_jf, 3, 1);
    chkSj = makeCheck(QStringLiteral("该会员卡按积分自动升级"), QStringLiteral("chkSj"), group);
    form->addWidget(chkSj, 3, 2);
    hy_tele = addLabelledBox(form, 4, QStringLiteral("联系电话："), QStringLiteral("hy_tele"), 32, group);
    hy_note = addLabelledBox(form, 5, QStringLiteral("备注信息："), QStringLiteral("hy_note"), 64, group);
    chkQx = makeCheck(QStringLiteral("该会员有截止日期"), QStringLiteral("chkQx"), group);
    form->addWidget(chkQx, 6, 0);
    form->addWidget(new QLabel(QStringLiteral("截止日期："), group), 6, 1, Qt::AlignRight);
    hy_dqrq = optionalDateBox(QStringLiteral("hy_dqrq"), group);
    form->addWidget(hy_dqrq, 6, 2);
    form->addWidget(new QLabel(QStringLiteral("会员生日："), group), 7, 0);
    hy_sr = optionalDateBox(QStringLiteral("hy_sr"), group);
    form->addWidget(hy_sr, 7, 1);
    form->addWidget(new QLabel(QStringLiteral("加入日期："), group), 8, 0);
    hy_jrrq = optionalDateBox(QStringLiteral("hy_jrrq"), group);
    form->addWidget(hy_jrrq, 8, 1);
    form->addWidget(new QLabel(QStringLiteral("会员密码："), group), 9, 0);
    hy_mm = makePasswordBox(QStringLiteral("hy_mm"), 16, group);
    form->addWidget(hy_mm, 9, 1);
    form->addWidget(new QLabel(QStringLiteral("确认密码："), group), 10, 0);
    hy_mm1 = makePasswordBox(QStringLiteral("hy_mm1"), 16, group);
    form->addWidget(hy_mm1, 10, 1);
    form->addWidget(new QLabel(QStringLiteral("会员状态："), group), 11, 0);
    chkStatus = makeCheck(QStringLiteral("启用该会员卡"), QStringLiteral("chkStatus"), group);
    form->addWidget(chkStatus, 11, 1);
    root->addWidget(group);

    addSaveExitButtons(root, QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { saveValue(); });

    connect(chkQx, &QCheckBox::toggled, hy_dqrq, &QWidget::setEnabled);
    connect(hy_jf, &MoneyEdit::valueEdited, this, [this] { pointsChanged(); });
    // Only turning automatic upgrade on re-derives the level from the points; turning it off
    // leaves both the level and the points as they are.
    connect(chkSj, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            pointsChanged();
    });
    connect(comLb, &QComboBox::currentIndexChanged, this, [this] { levelChosen(); });
}

bool MemberDialog::fillLevels()
{
    // The blocker keeps the refill from firing currentIndexChanged, so levelChosen does not reset
    // the points while the list is rebuilt.
    const QSignalBlocker block(comLb);
    return guarded([this] {
        fillComboBoxKeyed(F_DataModule->db(), comLb, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"),
                          QStringLiteral("hl_sn"), QStringLiteral("id"));
    });
}

void MemberDialog::selectLevel(const QString& levelSn)
{
    // Selecting by key is silent too. pointsChanged calls this, and a signal here would make
    // levelChosen overwrite the typed points with the level's lower bound.
    const QSignalBlocker block(comLb);
    comLb->setCurrentIndex(findComboBoxKey(comLb, levelSn));
}

void MemberDialog::setDateText(QDateEdit* box, const QString& text)
{
    // An empty text, or one in another format, gives an invalid date, and the box then shows the
    // blank NoDate.
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    box->setDate(d.isValid() ? d : NoDate);
}

QDate MemberDialog::dateOf(const QDateEdit* box)
{
    // The blank minimum turns back into an invalid QDate, so a box left empty is passed on as no
    // date.
    return box->date() == NoDate ? QDate() : box->date();
}

// Asks levelForPoints for the level whose range holds the current points. Nothing happens while
// the form is filling or when automatic upgrade is off, and a database error just stops it. When
// no level is found, no range covers these points, so the user is told and focus goes back to the
// points box.
void MemberDialog::pointsChanged()
{
    if (filling_ || !chkSj->isChecked())
        return;
    std::optional<QString> level;
    if (!guarded([&] { level = levelForPoints(F_DataModule->db(), hy_jf->value()); }))
        return;
    if (!level) {
        showInfo(QStringLiteral("会员卡级别设置有误，会员卡升级没有成功！"), this);
        hy_jf->setFocus();
        return;
    }
    // A level is selected only when it differs from the current one, so the box is untouched while
    // the points stay within the current level.
    if (*level != currentComboBoxKey(comLb))
        selectLevel(*level);
}

// Works the other way round: with automatic upgrade on, the chosen level's lower bound becomes the
// points, truncated to whole points. A level that is not found sets the points to zero.
void MemberDialog::levelChosen()
{
    if (filling_ || !chkSj->isChecked())
        return;
    std::optional<MemberLevel> level;
    if (!guarded([&] { level = findMemberLevel(F_DataModule->db(), currentComboBoxKey(comLb)); }))
        return;
    hy_jf->setValue(level ? level->lowerPoints.truncated(0) : Money());
}

MemberInput MemberDialog::input() const
{
    MemberInput in;
    in.cardNumber = hy_bh->text();
    in.name = hy_name->text();
    // With no level in the box (index -1), the level code is left empty instead of being read from
    // an item that does not exist.
    in.levelSn = comLb->currentIndex() >= 0 ? currentComboBoxKey(comLb) : QString();
    in.points = hy_jf->value();
    in.followsPoints = chkSj->isChecked();
    in.phone = hy_tele->text();
    in.note = hy_note->text();
    in.hasExpiry = chkQx->isChecked();
    in.expiry = dateOf(hy_dqrq);
    in.birthday = dateOf(hy_sr);
    in.joined = dateOf(hy_jrrq);
    in.password = hy_mm->text();
    in.enabled = chkStatus->isChecked();
    return in;
}

// The checks run in order: card number, matching passwords, then name. The first one that fails is
// shown and stops the save. Passwords are compared trimmed, so passwords that differ only in
// surrounding spaces pass. A nullopt from save means the error was already shown; any result other
// than Done is shown through memberSaveMessage and the dialog stays open.
void MemberDialog::saveValue()
{
    if (hy_bh->text().trimmed().isEmpty()) {
        showInfo(QStringLiteral("会员编号必须填写！"), this);
        return;
    }
    if (hy_mm->text().trimmed() != hy_mm1->text().trimmed()) {
        showInfo(QStringLiteral("两次密码输入不一致！"), this);
        return;
    }
    if (hy_name->text().trimmed().isEmpty()) {
        showInfo(QStringLiteral("会员名称必须填写！"), this);
        return;
    }
    const std::optional<MemberSave> result = save(input());
    if (!result)
        return;
    if (*result != MemberSave::Done) {
        showInfo(memberSaveMessage(*result), this);
        return;
    }
    // Reopening the shared Q_Hyxx list brings the written row into the list. If the reopen fails,
    // the error is shown but the dialog still closes.
    guarded([] { F_DataModule->query(QStringLiteral("Q_Hyxx")).reopen(); });
    accept();
}

// ---------------------------------------------------------------------------

TF_Hygl_Add::TF_Hygl_Add(QWidget* parent)
    : MemberDialog(QStringLiteral("TF_Hygl_Add"), QStringLiteral("增加会员信息"), parent)
{
}

// Sets the defaults under the filling mark so that no reaction fires while the boxes change: the
// first level, an enabled card, empty texts, today in every date box, zero points and automatic
// upgrade on. levelChosen runs once, only after the mark is cleared, so the points start at the
// first level's lower bound.
void TF_Hygl_Add::formShow()
{
    filling_ = true;
    const QDate today = Clock::today();
    hy_dqrq->setDate(today);
    chkQx->setChecked(false);
    // setChecked(false) emits no toggled signal when the check is already off, so the date box is
    // disabled directly.
    hy_dqrq->setEnabled(false);
    // After a database error while filling the levels, the dialog stays open with the filling mark
    // still on.
    if (!fillLevels())
        return;
    if (comLb->count() == 0) {
        // The filling mark stays on: the reactions keep silent until the next opening.
        showInfo(QStringLiteral("请先添加会员级别信息！"), this);
        return;
    }
    // The level in row 0 of the freshly filled list is the default.
    selectLevel(getComboBoxKey(comLb, 0));
    chkStatus->setChecked(true);
    for (QLineEdit* box : {hy_bh, hy_name, hy_tele, hy_note, hy_mm, hy_mm1})
        box->clear();
    chkSj->setChecked(true);
    for (QDateEdit* box : {hy_sr, hy_jrrq, hy_dqrq})
        box->setDate(today);
    hy_jf->setValue(Money());
    hy_jf->setEnabled(true);
    filling_ = false;
    levelChosen();
    hy_bh->setFocus();
}

// addMember reports the new member's code through savedSn_, which savedSn() then returns.
std::optional<MemberSave> TF_Hygl_Add::save(const MemberInput& in)
{
    MemberSave result = MemberSave::Done;
    if (!guarded([&] { result = addMember(F_DataModule->db(), in, &savedSn_); }))
        return std::nullopt;
    return result;
}

// ---------------------------------------------------------------------------

TF_Hygl_Modi::TF_Hygl_Modi(QWidget* parent)
    : MemberDialog(QStringLiteral("TF_Hygl_Modi"), QStringLiteral("修改会员信息"), parent)
{
}

// Reads the member whose code setSn stored and copies its columns into the boxes under the filling
// mark. When no row matches, the boxes keep whatever they held before, except the passwords, which
// are cleared.
void TF_Hygl_Modi::formShow()
{
    filling_ = true;
    fillLevels();
    hy_mm->clear();
    hy_mm1->clear();
    guarded([this] {
        Database& db = F_DataModule->db();
        const auto rows = db.selectRows(QStringLiteral("select * from jxc_hyxx where hy_sn=?"), {savedSn_});
        if (rows.isEmpty())
            return;
        const QVariantMap& r = rows.first();
        hy_bh->setText(r.value(QStringLiteral("hy_bh")).toString());
        hy_name->setText(r.value(QStringLiteral("hy_name")).toString());
        hy_jf->setValue(Money::fromVariant(r.value(QStringLiteral("hy_jf"))));
        hy_tele->setText(r.value(QStringLiteral("hy_tele")).toString());
        hy_note->setText(r.value(QStringLiteral("hy_note")).toString());
        setDateText(hy_sr, r.value(QStringLiteral("hy_sr")).toString());
        setDateText(hy_jrrq, r.value(QStringLiteral("hy_jrrq")).toString());
        chkSj->setChecked(bitIsSet(r.value(QStringLiteral("hy_sj"))));
        chkStatus->setChecked(bitIsSet(r.value(QStringLiteral("hy_status"))));
        // The expiry box starts at today's date, unchecked and disabled. It takes the stored date
        // only when the hy_qx bit is set, so a member without an expiry shows today's date greyed
        // out.
        hy_dqrq->setDate(Clock::today());
        chkQx->setChecked(false);
        hy_dqrq->setEnabled(false);
        if (bitIsSet(r.value(QStringLiteral("hy_qx")))) {
            setDateText(hy_dqrq, r.value(QStringLiteral("hy_dqrq")).toString());
            chkQx->setChecked(true);
        }
        // By the level's code: level names may repeat.
        selectLevel(r.value(QStringLiteral("hl_sn")).toString());
        // Points of a member with till sales come from the till.
        hy_jf->setEnabled(!memberHasTillSales(db, savedSn_));
    });
    // The mark is cleared without calling levelChosen, so the stored points stay even when
    // automatic upgrade is on.
    filling_ = false;
    hy_bh->setFocus();
}

// updateMember writes to the member that savedSn_ names, and savedSn_ keeps that member's code.
std::optional<MemberSave> TF_Hygl_Modi::save(const MemberInput& in)
{
    MemberSave result = MemberSave::Done;
    if (!guarded([&] { result = updateMember(F_DataModule->db(), savedSn_, in); }))
        return std::nullopt;
    return result;
}

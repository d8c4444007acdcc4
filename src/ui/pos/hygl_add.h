#pragma once

// The member dialogs TF_Hygl_Add ("增加会员信息") and TF_Hygl_Modi ("修改会员信息").
//
// With "该会员卡按积分自动升级" checked, the level follows the points: typing points selects
// the level whose range holds them (or says "会员卡级别设置有误，会员卡升级没有成功！"),
// choosing a level sets the points to its lower bound, and the save takes the level of
// the points. While a dialog fills its boxes (its filling mark) these reactions are silent;
// the add dialog keeps the mark when it finds no level, until its next opening.
//
// The password boxes are always empty when a dialog opens; in the modify dialog an empty
// password keeps the stored one.

#include "logic/pos/members.h"
#include "ui/blocks/tfdialog.h"

class MoneyEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

class MemberDialog : public TFDialog {
    Q_OBJECT
public:
    void saveValue();
    // The member the last save wrote.
    QString savedSn() const { return savedSn_; }

protected:
    MemberDialog(const QString& className, const QString& caption, QWidget* parent);

    MemberInput input() const;
    // Fills the level box (levels by id); false when a database error was shown.
    bool fillLevels();
    void selectLevel(const QString& levelSn);
    // A date box showing the stored text ("yyyy-MM-dd"); an empty or unreadable text
    // shows an empty box, which is stored empty again.
    static void setDateText(QDateEdit* box, const QString& text);
    static QDate dateOf(const QDateEdit* box);
    // Writes the member; nullopt when a database error was shown.
    virtual std::optional<MemberSave> save(const MemberInput& in) = 0;

    // The two reactions of the level and the points.
    void pointsChanged();
    void levelChosen();

    bool filling_ = false;
    QString savedSn_;
    QLineEdit* hy_bh;
    QLineEdit* hy_name;
    QComboBox* comLb;
    MoneyEdit* hy_jf;
    QCheckBox* chkSj;
    QLineEdit* hy_tele;
    QLineEdit* hy_note;
    QCheckBox* chkQx;
    QDateEdit* hy_dqrq;
    QDateEdit* hy_sr;
    QDateEdit* hy_jrrq;
    QLineEdit* hy_mm;
    QLineEdit* hy_mm1;
    QCheckBox* chkStatus;

private:
    int lastLevelIndex_ = -1;
};

class TF_Hygl_Add : public MemberDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Add(QWidget* parent = nullptr);

protected:
    void formShow() override;
    std::optional<MemberSave> save(const MemberInput& in) override;
};

class TF_Hygl_Modi : public MemberDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Modi(QWidget* parent = nullptr);
    // The member to edit (the member list's current row); read when shown.
    void setSn(const QString& sn) { savedSn_ = sn; }

protected:
    void formShow() override;
    std::optional<MemberSave> save(const MemberInput& in) override;
};

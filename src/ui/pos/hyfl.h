#pragma once

// Member levels: the list TF_Hyfl ("会员级别设置") with its dialogs TF_Hyfl_Add ("增加会员类别")
// and TF_Hyfl_Modi ("修改会员分类"). The list keeps the statement of its last search across
// closing and opening; its search box is emptied at each opening. "确定" and a double click
// close it.

#include "logic/pos/member_levels.h"
#include "ui/blocks/masterlist.h"
#include "ui/blocks/tfdialog.h"

class MoneyEdit;
class QLineEdit;

class TF_Hyfl : public TF_MasterList {
    Q_OBJECT
public:
    explicit TF_Hyfl(QWidget* parent = nullptr);

protected:
    void shown() override;
    void addRow() override;
    void modifyRow(int row) override;
};

// The boxes of the two level dialogs.
class MemberLevelDialog : public TFDialog {
    Q_OBJECT
public:
    void saveValue();

protected:
    MemberLevelDialog(const QString& className, const QString& caption, QWidget* parent);
    MemberLevelInput input() const;
    void setInput(const MemberLevelInput& in);
    // Writes the level; false when nothing was written.
    virtual bool save(const MemberLevelInput& in) = 0;

    QLineEdit* tname_;
    MoneyEdit* tzk_;
    MoneyEdit* tjfxx_;
    MoneyEdit* tjfsx_;
};

class TF_Hyfl_Add : public MemberLevelDialog {
    Q_OBJECT
public:
    explicit TF_Hyfl_Add(QWidget* parent = nullptr);
    QString savedCode() const { return savedCode_; }

protected:
    void formShow() override;
    bool save(const MemberLevelInput& in) override;

private:
    QString savedCode_;
};

class TF_Hyfl_Modi : public MemberLevelDialog {
    Q_OBJECT
public:
    explicit TF_Hyfl_Modi(QWidget* parent = nullptr);
    // The level to edit (the id of the list's focused row); read when shown.
    void setId(qint64 id) { id_ = id; }

protected:
    void formShow() override;
    bool save(const MemberLevelInput& in) override;

private:
    qint64 id_ = 0;
};

#pragma once

// Member levels: the list TF_Hyfl ("会员级别设置") with its dialogs TF_Hyfl_Add ("增加会员类别")
// and TF_Hyfl_Modi ("修改会员分类"). The list keeps the statement of its last search across
// closing and opening; its search box is emptied at each opening. "确定" and a double click
// close it.

#include "logic/pos/member_levels.h"
#include "ui/blocks/masterlist.h"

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

// The two level dialogs (one layout).
class MemberLevelDialog : public ListEntryDialog {
    Q_OBJECT
public:
    // "保存(F5)": checks the name and the discount, writes and closes.
    void saveValue();

protected:
    MemberLevelDialog(Mode mode, QWidget* parent);
    void formShow() override;

private:
    MemberLevelInput input() const;
    void setInput(const MemberLevelInput& in);

    QLineEdit* tname_;
    MoneyEdit* tzk_;
    MoneyEdit* tjfxx_;
    MoneyEdit* tjfsx_;
};

class TF_Hyfl_Add : public MemberLevelDialog {
    Q_OBJECT
public:
    explicit TF_Hyfl_Add(QWidget* parent = nullptr) : MemberLevelDialog(Mode::Add, parent) {}
};

class TF_Hyfl_Modi : public MemberLevelDialog {
    Q_OBJECT
public:
    explicit TF_Hyfl_Modi(QWidget* parent = nullptr) : MemberLevelDialog(Mode::Modify, parent) {}
};

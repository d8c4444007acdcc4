#pragma once

// The dialogs of the day's reminders (sjtx.h):
//   TF_Sjtxgl_Add  "添加商品提醒"      a new goods reminder rule;
//   TF_Sjtxgl_Modi "修改商品提醒"      the rule of the list's focused row;
//   TF_Sjtxgl_Modi1 "修改单据提醒时间" the collection date of the list's focused sale.
// The two rule dialogs share one form: the goods (a box with its picker on Q_Goods7; the
// chosen code kept in HandoffGoods), the mode ("提醒一次" with its date, "每日提醒", "每周提醒"
// with "周一" .. "周日", "每月提醒" with the day "01" .. "31"), the target ("全体人员" or an
// operator) and the content. "确定(F5)" refuses a rule without goods ("提醒商品必须填写！")
// or content ("提醒内容必须填写！") and otherwise stores it and closes.

#include "logic/statistics/day_reminders.h"
#include "ui/blocks/tfdialog.h"

#include <QList>
#include <QVariantMap>

class PickerPanel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

class SjtxglDialog : public TFDialog {
    Q_OBJECT
public:
    PickerPanel* goodsPicker() const { return picker_; }
    // The rule as the form holds it now.
    GoodsReminder reminder() const;
    void btnOKClick();

protected:
    SjtxglDialog(const QString& className, const QString& caption, QWidget* parent);
    // Shared activation: the target combo refilled, the date today, the content emptied, the
    // focus in the goods box.
    void resetForm();
    void setMode(ReminderMode mode);
    // Stores the checked rule; throws DbError.
    virtual void store(const GoodsReminder& r) = 0;

    QLineEdit* goods_ = nullptr;
    QComboBox* mode_ = nullptr;
    QDateEdit* date_ = nullptr;
    QList<QCheckBox*> weekdays_;
    QComboBox* day_ = nullptr;
    QComboBox* target_ = nullptr;
    QPlainTextEdit* note_ = nullptr;
    qint64 id_ = 0;

private:
    PickerPanel* picker_ = nullptr;
    QWidget* datePanel_ = nullptr;
    QWidget* weekPanel_ = nullptr;
    QWidget* dayPanel_ = nullptr;
};

class TF_Sjtxgl_Add : public SjtxglDialog {
    Q_OBJECT
public:
    explicit TF_Sjtxgl_Add(QWidget* parent = nullptr);

protected:
    void formShow() override;
    void store(const GoodsReminder& r) override;
};

class TF_Sjtxgl_Modi : public SjtxglDialog {
    Q_OBJECT
public:
    explicit TF_Sjtxgl_Modi(QWidget* parent = nullptr);
    // The list's focused row: id g_sn g_name tx_note tx_fs tx_sj txdx.
    void setReminder(const QVariantMap& row) { row_ = row; }

protected:
    void formShow() override;
    void store(const GoodsReminder& r) override;

private:
    QVariantMap row_;
};

class TF_Sjtxgl_Modi1 : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Sjtxgl_Modi1(QWidget* parent = nullptr);
    // The list's focused sale: id gl_djh ls_xsrq kh_name yfje ls_sfje ls_yhje wfje ls_ckrq.
    void setSale(const QVariantMap& sale) { sale_ = sale; }
    void btnOKClick();

protected:
    void formShow() override;

private:
    QVariantMap sale_;
    QList<QLabel*> values_;
    QDateEdit* date_ = nullptr;
};

#pragma once

// The handler picker TF_User2 ("选择经办人"): the employees, filtered as the box is typed,
// with add (F8), modify (F9), confirm (F5) and close (Esc). Confirming refills the handler
// combo of the window that opened it and selects the picked employee there.
//
// Openers are known by their tag, each with the employees its documents may name:
//     "th"   purchase return        employees with u_cg set
//     "kcdb" stock transfer         employees with u_kc set
//     "bsby" loss and overflow      employees with u_kc set
// An opener registers its combo once under its tag, and shows the picker when the operator
// picks the combo's last item "新增经办人.....":
//     registerHandlerCombo("th", comUser);
//     ...
//     HandoffCaller = "th";
//     comUser->setCurrentText(QString());
//     WindowRegistry::instance().show("TF_User2");
// A tag without a handler condition (handlerCondition() empty) is refilled by nobody.

#include "ui/blocks/masterlist.h"

class QComboBox;

inline const QString HandlerChannel = QStringLiteral("handler");
// The combos' last item, which opens the picker (key "-1").
inline const QString AddHandlerItem = QStringLiteral("新增经办人.....");

// The condition of the employees a caller's combo lists ("where u_cg<>0 and ..."), '' for an
// unknown tag.
QString handlerCondition(const QString& tag);
// Refills a handler combo for the tag (the employees of its condition by id, keyed by u_sn,
// then "新增经办人....." with key "-1") and selects the employee named `select` (none when
// absent). Does nothing for a tag without a condition.
void refillHandlerCombo(QComboBox* combo, const QString& tag, const QString& select);
// Registers the combo as the receiver of the picker's choice for the tag (removed with the combo).
void registerHandlerCombo(const QString& tag, QComboBox* combo);

class TF_User2 : public TF_MasterList {
    Q_OBJECT
public:
    explicit TF_User2(QWidget* parent = nullptr);

    // "确定(F5)": hands the current employee's name to the caller (an empty grid hands '') and closes.
    void btnOKClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void addRow() override;
    void modifyRow(int row) override;
};

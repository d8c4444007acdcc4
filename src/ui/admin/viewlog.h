#pragma once

// The log viewer TF_ViewLog ("查看日志", opened from the maintenance hub): the operator
// log jxc_log of a period, searched by note or operator, newest first; "清空" empties the
// whole log under its own right and is shown only to those who have it.

#include "logic/core/database.h"
#include "logic/core/datepresets.h"
#include "ui/blocks/tfdialog.h"

#include <QPair>

class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class SharedQuery;
class TFGrid;

// The log rows from the start day to the end day (the whole end day included) whose note
// or operator contains the text, newest first.
QPair<QString, SqlParams> logSearchStatement(const QDate& from, const QDate& to, const QString& text);

class TF_ViewLog : public TFDialog {
    Q_OBJECT
public:
    explicit TF_ViewLog(QWidget* parent = nullptr);

    void search();
    void applyPreset(DatePreset preset);
    void clearLog();

    QPushButton* btnExit;
    QPushButton* btnClear;
    QDateEdit* dtpStart;
    QDateEdit* dtpEnd;
    QToolButton* btnDate;
    QToolButton* btnSearch;
    QLineEdit* tkey;
    TFGrid* cxGrid;
    QMenu* PopupMenu_Date;

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    SharedQuery& query() const;
};

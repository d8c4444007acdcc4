#pragma once

// Fixed assets: the window TF_Gdzc ("财务报表管理--固定资产") with the increase TF_Gdzc_Zj
// ("资产增加"), the decrease TF_Gdzc_Js ("减少资产") and the opening amount TF_Gdzc_Qc
// ("固定资产期初建账").
//
// The window shows the running total and the opening amount, and lists the movements of a
// period (Q_Gdzc, cxGrid1), all or one kind. A movement saved through a dialog shows at once
// as the list's last row, whatever the period and kind; the next search lists by the filter
// again.

#include "logic/accounts/fixed_assets.h"
#include "ui/accounts/accountforms.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/report.h"

#include <QList>

class QDateEdit;
class QLabel;
class SharedQuery;

class TF_Gdzc : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Gdzc(QWidget* parent = nullptr);

    TFGrid* grid() const { return cxGrid1_; }

    // Reads the totals into the two labels.
    void setQczcLabel();
    // "查询(F2)": the movements of the period and kind.
    void btnSearch1Click();
    // The menu's kind filter ("资产增加", "资产减少", '' every kind), then the search.
    void setKindFilter(const QString& kind);
    void btn_ZczjClick();
    void btn_ZcjsClick();
    // "期初建账": refused once an increase or a decrease exists.
    void btn_ZcjzClick();
    void btn_PrinClick();
    TFReport movementsReport() const;

protected:
    void formShow() override;

private:
    void showMovementDialog(const QString& className);
    void openMovements();
    SharedQuery& movements() const;

    QLabel* lblZe_ = nullptr;
    QLabel* lblQc_ = nullptr;
    QDateEdit* tdate1_ = nullptr;
    QDateEdit* tdate2_ = nullptr;
    TFGrid* cxGrid1_ = nullptr;
    QString kind_;                // '' every kind
    QList<qint64> justSaved_;     // movements shown whatever the filter, until the next search
};

// The increase and the decrease (one layout).
class FixedAssetMovementDialog : public MoneyEntryDialog {
    Q_OBJECT
public:
    // "增加(F5)": checks, writes and closes; a refusal or a failure keeps the input.
    void btnOKClick();
    FixedAssetMovement movement() const;
    // The movement written by the last save.
    qint64 savedId() const { return savedId_; }

protected:
    FixedAssetMovementDialog(bool increase, QWidget* parent);

private:
    bool increase_;
    qint64 savedId_ = 0;
};

class TF_Gdzc_Zj : public FixedAssetMovementDialog {
    Q_OBJECT
public:
    explicit TF_Gdzc_Zj(QWidget* parent = nullptr) : FixedAssetMovementDialog(true, parent) {}
};

class TF_Gdzc_Js : public FixedAssetMovementDialog {
    Q_OBJECT
public:
    explicit TF_Gdzc_Js(QWidget* parent = nullptr) : FixedAssetMovementDialog(false, parent) {}
};

// The opening amount, saved with "保存成功！".
class TF_Gdzc_Qc : public MoneyEntryDialog {
    Q_OBJECT
public:
    explicit TF_Gdzc_Qc(QWidget* parent = nullptr);
    void btnOKClick();
};

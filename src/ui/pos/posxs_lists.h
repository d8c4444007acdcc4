#pragma once

// Two lists of the till's menu: TF_Posxs_Syymx ("打印当前收银员明细") sums the goods the current
// cashier sold in a period and previews them; TF_Posxs_Dyxp ("补打当天小票") lists the day's
// till sales with their lines. No receipt is printed.

#include "ui/blocks/tfdialog.h"
#include "ui/widgets/report.h"

class QDateEdit;
class QLabel;
class QTimeEdit;
class SharedQuery;
class TFGrid;

class TF_Posxs_Syymx : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Syymx(QWidget* parent = nullptr);

    // Caption with the operator; today from 00:00:00 to now; search.
    void FormActivate();
    void btnSearchClick();
    // Previews the list ("syymx") with its title and bounds, then closes.
    void btnPrinmxClick();
    // The detail print: the list as the grid shows it, its footer closing the table.
    TFReport detailReport() const;
    // The bounds "yyyy-MM-dd HH:mm:ss" of the pickers.
    QString fromText() const;
    QString toText() const;

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SharedQuery& query() const;

    QDateEdit* sdate_ = nullptr;
    QTimeEdit* sTime_ = nullptr;
    QDateEdit* eDate_ = nullptr;
    QTimeEdit* eTime_ = nullptr;
    TFGrid* grid_ = nullptr;
};

class TF_Posxs_Dyxp : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Dyxp(QWidget* parent = nullptr);

    // Today's till sales, held ones too, newest first.
    void FormActivate();
    // The focused sale's lines.
    void setDjList();

protected:
    void formShow() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SharedQuery& headers() const;
    SharedQuery& lines() const;

    TFGrid* headerGrid_ = nullptr;
    TFGrid* lineGrid_ = nullptr;
    QLabel* caption_ = nullptr;
};

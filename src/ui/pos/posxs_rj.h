#pragma once

// The daily closing TF_Posxs_Rj ("日结管理"): "日结" gathers every till sale and return no
// closing has taken yet into one closing "RJ" and stamps them; the list shows the closings
// made in a period (by closing date), searched by number or operator, printed and exported.
// "查看明细" (or a double-click) opens the closing's detail TF_Posxs_Rjmx ("日结单明细信息")
// with its number in HandoffMode2: its lines, and for the focused line the till lines it was
// summed from, each previewed by printPos.

#include "ui/blocks/querypanel.h"

#include <QPair>
#include <functional>

class QLabel;
class QMenu;

class TF_Posxs_Rj : public TF_QueryWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Rj(QWidget* parent = nullptr);

    void btn_RjClick();
    void btn_ChakanClick();

protected:
    void formShow() override;
};

class TF_Posxs_Rjmx : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Rjmx(QWidget* parent = nullptr);

    TFGrid* linesGrid() const { return upper_; }
    TFGrid* sourceGrid() const { return lower_; }
    // The source lines of the focused closing line.
    void setDjDetail();
    // "查看单据" and a double-click in the lower grid.
    void btn_ChakanClick();
    // "日结单明细表(&Y)" and "商品明细表(&Z)": the reports previewed.
    TFReport linesReport() const;
    TFReport sourceReport() const;

protected:
    void formShow() override;

private:
    QMenu* dropMenu(const QString& name, const QList<QPair<QString, QString>>& items,
                    const std::function<void(int)>& run);

    QString number_;
    TFGrid* upper_ = nullptr;
    TFGrid* lower_ = nullptr;
    QLabel* lMsg_ = nullptr;
};

#pragma once

// TF_Kcpd_Pd ("盘盈盘亏"): the stocktake correction wizard, opened from TF_Kcpd. Step 1 ticks
// pending sheets; step 2 reviews their lines (and corrects a count), with the stock nobody
// counted one page aside; step 3 shows the difference of every count against the stock
// now, and "修正库存" sets the stock to the counts. The ticks are held by the wizard
// alone: the sheets are not marked while it works.

#include "ui/blocks/tfdialog.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/report.h"

#include <QStringList>

class QComboBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class StocktakeQuantityPanel;

class TF_Kcpd_Pd : public TFDialog {
    Q_OBJECT
public:
    enum Step { Step1 = 0, Step2 = 1, Uncounted = 2, Step3 = 3 };
    explicit TF_Kcpd_Pd(QWidget* parent = nullptr);

    int currentStep() const;
    TFGrid* sheetGrid() const { return sheets_; }
    TFGrid* lineGrid() const { return lines_; }
    TFGrid* uncountedGrid() const { return uncounted_; }
    TFGrid* differenceGrid() const { return differences_; }
    StocktakeQuantityPanel* quantityPanel() const { return panel_; }
    QGroupBox* linesGroup() const { return linesGroup_; }
    QMenu* gridMenu() const { return menu_; }
    // The ticked sheets, in list order.
    QStringList tickedSheets() const;
    // Ticks or unticks a row of the step-1 list.
    void toggleSheet(int row);

    void FormActivate();
    void btnSearchClick();
    void btnNext1Click();
    void btnPrev2Click();
    void btnUncountedClick();
    void btnBackClick();
    void btnNext2Click();
    void btnPrev3Click();
    void btnApplyClick();
    void modifyQuantityClick();
    void panelOKClick();
    TFReport uncountedReport() const;
    TFReport differenceReport() const;

protected:
    void formShow() override;

private:
    QWidget* buildStep1();
    QWidget* buildStep2();
    QWidget* buildUncounted();
    QWidget* buildStep3();
    void show(Step step);
    void reloadLines();
    void reloadDifferences(bool pendingOnly);

    QStackedWidget* stack_ = nullptr;
    QComboBox* comCk_ = nullptr;
    QComboBox* comOp_ = nullptr;
    QStandardItemModel* sheetModel_ = nullptr;
    TFGrid* sheets_ = nullptr;
    TFGrid* lines_ = nullptr;
    TFGrid* uncounted_ = nullptr;
    TFGrid* differences_ = nullptr;
    QGroupBox* linesGroup_ = nullptr;
    StocktakeQuantityPanel* panel_ = nullptr;
    QPushButton* btnApply_ = nullptr;
    QMenu* menu_ = nullptr;
    QStringList chosen_;   // the sheets taken into step 2
};

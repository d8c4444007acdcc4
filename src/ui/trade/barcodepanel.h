#pragma once

// BarcodePanel: the small floating barcode panel of the purchase receipt and the sales
// document ("条码：" with the box tSptm). Enter in the box hands the trimmed code on; the
// panel can be dragged by its two pictures, closed by its "X" button, and its menu button
// offers "隐藏条码输入面板(&Y)" and the check item "添加完商品后打开修改窗口(&Z)" (unticked
// when the panel is made; the operator's choice stays for the life of the window).
//
//     auto* tm = new BarcodePanel(this);                 // object name "RzPanel_Tm"
//     connect(tm, &BarcodePanel::codeEntered, this, &TF_Cgjh::addBarcodeLine);
//     tm->modifyAfterAdd();                              // the check item's state
//     tm->keepWithin(linesGrid->view(), {24, 24});       // floats over the rows only
//
// Kept within an area (the window's lines), the panel stands at the area's bottom right,
// the given distance in from that corner, keeps its distance from the corner when the area
// changes size (a bar showing below the lines) and is dragged only inside the area, so that
// it never covers what lies around them: their footer, the totals, the account bar.

#include <QFrame>
#include <QPointer>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

class BarcodePanel : public QFrame {
    Q_OBJECT
public:
    explicit BarcodePanel(QWidget* parent = nullptr);

    QLineEdit* box() const { return box_; }
    QMenu* menu() const { return menu_; }
    QAction* hideAction() const { return hide_; }
    QAction* modifyAfterAddAction() const { return modifyAfter_; }
    bool modifyAfterAdd() const;

    void keepWithin(QWidget* area, const QPoint& fromCorner);

    // Shows the panel (raised over the window) and puts the focus in the box.
    void showPanel();
    void focusBox();

Q_SIGNALS:
    // Enter in the box: the box's trimmed text (the box keeps its text).
    void codeEntered(const QString& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The area in the parent's coordinates (the whole parent when none is kept).
    QRect areaRect() const;
    QPoint withinArea(QPoint to) const;
    // Stands at its distance from the area's bottom right corner.
    void place();

    QLineEdit* box_;
    QMenu* menu_;
    QAction* hide_;
    QAction* modifyAfter_;
    QLabel* imgTm_;
    QLabel* imgMove_;
    QPointer<QWidget> area_;
    QPoint fromCorner_;
    QPoint dragOffset_;
    bool dragging_ = false;
};

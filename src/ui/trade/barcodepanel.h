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

#include <QFrame>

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

    // Shows the panel (raised over the window) and puts the focus in the box.
    void showPanel();
    void focusBox();

Q_SIGNALS:
    // Enter in the box: the box's trimmed text (the box keeps its text).
    void codeEntered(const QString& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box_;
    QMenu* menu_;
    QAction* hide_;
    QAction* modifyAfter_;
    QLabel* imgTm_;
    QLabel* imgMove_;
    QPoint dragOffset_;
    bool dragging_ = false;
};

#pragma once

// The barcode label list TF_Tmdy ("条码打印"): the queue of goods whose labels are wanted
// (Q_Tm), the entry row that queues a goods by its number with a count (the picker panel on
// Q_Goods8 helps find it), the count dialog TF_Tmdy_Modi ("条码数量"), the layout
// ("打印设置", TF_Tmset) and the labels' preview ("打印"). Keys: F2 the goods box, F3 the
// count box (set to 1), F4 adds, Esc closes.

#include "ui/blocks/tfdialog.h"

class PickerPanel;
class QLineEdit;
class QPushButton;
class QToolButton;
class SharedQuery;
class TFGrid;

class TF_Tmdy : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Tmdy(QWidget* parent = nullptr);

    void btnAddClick();       // "增加(F4)"
    void btnModiClick();      // "修改"
    void btnDelClick();       // "删除"
    void btnPrinClick();      // "打印": the queue's labels previewed
    void btnSetClick();       // "打印设置"

    static SharedQuery& queueQuery();
    PickerPanel* picker() const { return picker_; }

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadQueue();
    void focusGoodsBox();

    QLineEdit* tspbh_ = nullptr;
    QToolButton* btnGoods_ = nullptr;
    QLineEdit* tsl_ = nullptr;
    TFGrid* grid_ = nullptr;
    PickerPanel* picker_ = nullptr;
};

// "条码数量": the count of the queue row the list stands on.
class TF_Tmdy_Modi : public TFDialog {
    Q_OBJECT
public:
    TF_Tmdy_Modi(qint64 rowId, const QString& goodsSn, int count, QWidget* parent = nullptr);
    void btnSaveClick();

private:
    qint64 rowId_;
    QLineEdit* tsl_ = nullptr;
};

// A whole-number count box of up to 4 digits, 1 by default.
QLineEdit* makeLabelCountBox(const QString& name, QWidget* parent);

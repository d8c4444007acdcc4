#pragma once

// Document remark presets: TF_Djbz ("单据备注信息设置") keeps the common remarks (jxc_djbz)
// and shows the notes typed on purchase receipts; it is also the remark picker. TF_Djbz_Add
// adds ("增加常用备注信息") or changes ("修改常用备注信息") one remark.
//
// "确定" or a double click hands the text of the active tab's current row (the remark, or
// the receipt note under "单据备注录入历史") to the opener named by HandoffCaller; an empty
// list hands ''. The purchase return registers its note box under "th":
//     registerRemarkBox("th", tnote);
//     HandoffCaller = "th";
//     WindowRegistry::instance().show("TF_Djbz");

#include "ui/blocks/tfdialog.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class SharedQuery;
class TFGrid;

inline const QString RemarkChannel = QStringLiteral("remark");

// Registers the box as the receiver of the picker's choice for the tag (removed with the box).
void registerRemarkBox(const QString& tag, QLineEdit* box);

class TF_Djbz : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Djbz(QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    TFGrid* remarkGrid() const { return grid_; }
    TFGrid* historyGrid() const { return historyGrid_; }

    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    SharedQuery& remarks() const;
    SharedQuery& history() const;

    QTabWidget* tabs_;
    TFGrid* grid_;
    TFGrid* historyGrid_;
};

class TF_Djbz_Add : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Djbz_Add(QWidget* parent = nullptr);

    // "1" add, "2" modify the row given by setRow; set before the dialog is shown.
    QString btnFlag = QStringLiteral("1");
    void setRow(const QString& code, const QString& text);
    // The code of the remark the last save wrote.
    QString savedCode() const { return savedCode_; }
    void saveValue();

protected:
    void formShow() override;

private:
    QLineEdit* tname_;
    QString code_;
    QString text_;
    QString savedCode_;
};

#pragma once

// The till's receipt printer settings TF_PosPrinSet ("打印设置"), opened from the till
// (HandoffCaller "posxs") and from the member window (HandoffCaller "hygl", where
// "结账后打印销售单" cannot be changed). The printers are the system's, stored by their index;
// "保存(F5)" replaces the single row of jxc_posprint. Nothing is printed from here.

#include "ui/blocks/tfdialog.h"

#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

// The system's printer names (QPrinterInfo); tests set their own.
using PrinterNames = std::function<QStringList()>;
void setPrinterNames(PrinterNames names);

class TF_PosPrinSet : public TFDialog {
    Q_OBJECT
public:
    explicit TF_PosPrinSet(QWidget* parent = nullptr);

    void btnSaveClick();

protected:
    void formShow() override;

private:
    QCheckBox* check(const char* name, const char* caption);
    QLineEdit* textBox(const char* name, int maxLength);

    QCheckBox* zjdy_ = nullptr;
    QCheckBox* dkqx_ = nullptr;
    QCheckBox* zdqz_ = nullptr;
    QComboBox* dyfs_ = nullptr;
    QComboBox* dyj_ = nullptr;
    QLineEdit* bt1_ = nullptr;
    QLineEdit* bt2_ = nullptr;
    QLineEdit* jz1_ = nullptr;
    QLineEdit* jz2_ = nullptr;
    QLineEdit* khs_ = nullptr;
    QLineEdit* fs_ = nullptr;
    QCheckBox* xfjf_ = nullptr;
    QCheckBox* fkfs_ = nullptr;
    QCheckBox* jedx_ = nullptr;
    QCheckBox* bzxx_ = nullptr;
};

#pragma once

// The customer display settings TF_Posxs_Kx ("客显设置"): the serial port of the display,
// stored in jxc_poskx. The ports are the machine's serial ports by name ("ttyUSB0"); with
// none, ttyS0 to ttyS3 are offered. The stored port is selected when it is offered. The
// four test buttons do nothing: no display is driven.

#include "ui/blocks/tfdialog.h"

#include <QStringList>
#include <functional>

class QComboBox;

// The machine's serial port names (QSerialPortInfo); tests set their own.
using SerialPortNames = std::function<QStringList()>;
void setSerialPortNames(SerialPortNames names);

class TF_Posxs_Kx : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Kx(QWidget* parent = nullptr);

    void btnOkClick();

protected:
    void formShow() override;

private:
    QComboBox* port_ = nullptr;
};

/*
 * Builds the customer display settings dialog and fills its port list from a replaceable source of
 * serial port names. A file-local function object starts out as the machine's QSerialPortInfo
 * listing and is read on every show. setSerialPortNames replaces that function, and an empty
 * function brings back the machine listing. formShow lists the ports, resets the four test boxes
 * to 0 and then, inside guarded, selects the stored port. btnOkClick saves the current text and
 * accepts unless guarded reports that the save failed.
 */
#include "ui/pos/posxs_kx.h"

#include "logic/core/datamodule.h"
#include "logic/pos/till_settings.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPortInfo>

namespace {

// Collects the bare port names in the order QSerialPortInfo reports them.
QStringList machinePorts()
{
    QStringList names;
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts())
        names << p.portName();
    return names;
}

SerialPortNames& serialPortNames()
{
    // A function-local static is built on first use, so the machine listing stays the source until
    // setSerialPortNames replaces it.
    static SerialPortNames names = machinePorts;
    return names;
}

} // namespace

void setSerialPortNames(SerialPortNames names)
{
    // An empty std::function would throw bad_function_call when formShow calls it, so an empty
    // argument falls back to the machine listing.
    serialPortNames() = names ? std::move(names) : SerialPortNames(machinePorts);
}

TF_Posxs_Kx::TF_Posxs_Kx(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Posxs_Kx"));
    setWindowTitle(QStringLiteral("客显设置"));
    auto* root = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("端口："), this));
    port_ = new QComboBox(this);
    port_->setObjectName(QStringLiteral("comCom"));
    line->addWidget(port_, 1);
    root->addLayout(line);

    // "客显测试": the amounts a display would show; the buttons send nothing.
    auto* test = new QGroupBox(QStringLiteral("客显测试"), this);
    auto* grid = new QGridLayout(test);
    const char* const labels[] = {"单价：", "总计：", "收款：", "找零："};
    const char* const boxes[] = {"tdj", "tzj", "tsk", "tzl"};
    const char* const buttons[] = {"btnDj", "btnZj", "btnSk", "btnZl"};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), test), i, 0);
        auto* box = new QLineEdit(QStringLiteral("0"), test);
        box->setObjectName(QString::fromLatin1(boxes[i]));
        grid->addWidget(box, i, 1);
        grid->addWidget(makeButton(QStringLiteral("测试"), QString::fromLatin1(buttons[i]), test), i, 2);
    }
    root->addWidget(test);

    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOk"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnOkClick(); });
}

void TF_Posxs_Kx::formShow()
{
    // The source is called on every show, so ports added since the last show appear; when no port
    // is found, the four ttyS names are offered.
    QStringList ports = serialPortNames()();
    if (ports.isEmpty())
        ports = {QStringLiteral("ttyS0"), QStringLiteral("ttyS1"), QStringLiteral("ttyS2"), QStringLiteral("ttyS3")};
    port_->clear();
    port_->addItems(ports);
    // Index 0 is the fallback selection; it stays when the stored port is not among the names or
    // loading it fails.
    port_->setCurrentIndex(0);
    for (const char* name : {"tdj", "tzj", "tsk", "tzl"}) {
        if (auto* box = findChild<QLineEdit*>(QString::fromLatin1(name)))
            box->setText(QStringLiteral("0"));
    }
    guarded([this] {
        const int stored = port_->findText(loadDisplayPort(F_DataModule->db()));
        if (stored >= 0)
            port_->setCurrentIndex(stored);
    });
}

void TF_Posxs_Kx::btnOkClick()
{
    // With an empty list (index -1) nothing is saved and the dialog still accepts; a failed save
    // returns early and keeps the dialog open.
    if (port_->currentIndex() >= 0 && !guarded([this] { saveDisplayPort(F_DataModule->db(), port_->currentText()); }))
        return;
    accept();
}

/*
 * Edits the till's receipt printing settings as one TillPrintSettings record. The constructor
 * builds the check boxes, the print mode and printer lists, the numeric boxes and the title and
 * footnote boxes. formShow refills the printer list from printerNames and loads the saved record
 * into the controls. btnSaveClick reads every control back into a new record and saves it. The
 * printer list comes from a replaceable function, so the list can be set from outside through
 * setPrinterNames.
 */
#include "ui/pos/posprinset.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/pos/till_settings.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QRegularExpressionValidator>

namespace {

PrinterNames& printerNames()
{
    // The stored function is called again on each formShow, so printers added while the program
    // runs show up the next time the window opens.
    static PrinterNames names = [] { return QPrinterInfo::availablePrinterNames(); };
    return names;
}

} // namespace

void setPrinterNames(PrinterNames names)
{
    // Passing an empty function restores the system query rather than leaving an uncallable one.
    printerNames() = names ? std::move(names) : PrinterNames([] { return QPrinterInfo::availablePrinterNames(); });
}

TF_PosPrinSet::TF_PosPrinSet(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_PosPrinSet"));
    setWindowTitle(QStringLiteral("打印设置"));
    auto* root = new QVBoxLayout(this);

    auto* top = new QFormLayout;
    zjdy_ = check("pp_zjdy", "结账后打印销售单");
    dkqx_ = check("pp_dkqx", "自动打开钱箱");
    zdqz_ = check("pp_zdqz", "POS小票打印完毕后自动切纸");
    top->addRow(zjdy_);
    top->addRow(dkqx_);
    top->addRow(zdqz_);
    dyfs_ = new QComboBox(this);
    dyfs_->setObjectName(QStringLiteral("pp_dyfs"));
    dyfs_->addItems({QStringLiteral("普通打印机"), QStringLiteral("POS打印机")});
    top->addRow(QStringLiteral("打印方式："), dyfs_);
    dyj_ = new QComboBox(this);
    dyj_->setObjectName(QStringLiteral("pp_dyj"));
    top->addRow(QStringLiteral("选择打印机："), dyj_);
    khs_ = textBox("pp_khs", 2);
    // The validator allows at most two digits, so the box can also be empty and the text is stored
    // as typed (e.g. "" or "03").
    khs_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), khs_));
    top->addRow(QStringLiteral("小票空行数："), khs_);
    fs_ = textBox("pp_fs", 3);
    // Copies take up to three digits, so an empty text is possible too.
    fs_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), fs_));
    top->addRow(QStringLiteral("销售单份数："), fs_);
    root->addLayout(top);

    auto* content = new QGroupBox(QStringLiteral("POS小票打印内容设置"), this);
    auto* contentLay = new QVBoxLayout(content);
    xfjf_ = check("pp_xfjf", "打印会员消费、积分信息");
    fkfs_ = check("pp_fkfs", "打印付款方式信息");
    jedx_ = check("pp_jedx", "打印消费金额大写");
    bzxx_ = check("pp_bzxx", "在小票上打印备注信息");
    for (QCheckBox* c : {xfjf_, fkfs_, jedx_, bzxx_})
        contentLay->addWidget(c);
    root->addWidget(content);

    auto* titles = new QGroupBox(QStringLiteral("POS小票标题、脚注设置"), this);
    auto* titlesLay = new QFormLayout(titles);
    bt1_ = textBox("pp_bt1", 64);
    bt2_ = textBox("pp_bt2", 64);
    jz1_ = textBox("pp_jz1", 64);
    jz2_ = textBox("pp_jz2", 64);
    titlesLay->addRow(QStringLiteral("销售单标题1："), bt1_);
    titlesLay->addRow(QStringLiteral("销售单标题2："), bt2_);
    titlesLay->addRow(QStringLiteral("销售单脚注1："), jz1_);
    titlesLay->addRow(QStringLiteral("销售单脚注2："), jz2_);
    root->addWidget(titles);

    // The save button runs btnSaveClick; what the exit button does is left to addSaveExitButtons.
    addSaveExitButtons(root, QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnSaveClick(); });
}

QCheckBox* TF_PosPrinSet::check(const char* name, const char* caption)
{
    auto* c = new QCheckBox(QString::fromUtf8(caption), this);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QLineEdit* TF_PosPrinSet::textBox(const char* name, int maxLength)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    setCharacterLimit(e, maxLength);
    return e;
}

void TF_PosPrinSet::formShow()
{
    // The mode and the printer list are reset before loading, so a missing record leaves mode 0
    // and the first printer.
    dyfs_->setCurrentIndex(0);
    dyj_->clear();
    // The printer list is filled before the stored index is applied below, because setCurrentIndex
    // needs the entries to exist.
    dyj_->addItems(printerNames()());
    // Opened from the member window (HandoffCaller "hygl"), the print-after-pay box stays visible
    // but cannot be changed.
    zjdy_->setEnabled(HandoffCaller != QStringLiteral("hygl"));
    guarded([this] {
        const std::optional<TillPrintSettings> s = loadTillPrintSettings(F_DataModule->db());
        // No stored record: the controls keep their reset or default state.
        if (!s)
            return;
        zjdy_->setChecked(s->printAfterPay);
        dkqx_->setChecked(s->openDrawer);
        zdqz_->setChecked(s->autoCut);
        dyfs_->setCurrentIndex(s->mode);
        // The printer is restored by its position in the list just filled, not by its name.
        dyj_->setCurrentIndex(s->printer);
        bt1_->setText(s->title1);
        bt2_->setText(s->title2);
        jz1_->setText(s->footnote1);
        jz2_->setText(s->footnote2);
        // The line count and copy count are strings in the record and go back into the boxes
        // unchanged.
        khs_->setText(s->blankLines);
        fs_->setText(s->copies);
        xfjf_->setChecked(s->memberPoints);
        fkfs_->setChecked(s->tender);
        jedx_->setChecked(s->amountInWords);
        bzxx_->setChecked(s->note);
    });
}

void TF_PosPrinSet::btnSaveClick()
{
    TillPrintSettings s;
    s.printAfterPay = zjdy_->isChecked();
    s.openDrawer = dkqx_->isChecked();
    s.autoCut = zdqz_->isChecked();
    // The mode and the printer are saved as combo indexes; with an empty printer list currentIndex
    // is -1.
    s.mode = dyfs_->currentIndex();
    s.printer = dyj_->currentIndex();
    s.title1 = bt1_->text();
    s.title2 = bt2_->text();
    s.footnote1 = jz1_->text();
    s.footnote2 = jz2_->text();
    s.blankLines = khs_->text();
    s.copies = fs_->text();
    s.memberPoints = xfjf_->isChecked();
    s.tender = fkfs_->isChecked();
    s.amountInWords = jedx_->isChecked();
    s.note = bzxx_->isChecked();
    // On a failed save the window stays open with the user's input, and no success message is
    // shown.
    if (!guarded([&] { saveTillPrintSettings(F_DataModule->db(), s); }))
        return;
    showInfo(QStringLiteral("保存成功！"), this);
    accept();
}

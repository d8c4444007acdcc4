/*
 * Builds the year-end closing dialog: notes, a year spin box capped at the current year, a label
 * showing that year's period, the action buttons and a grid of closed-year totals bound to the
 * shared query Q_Nzjs. formShow sets the year range and opens the list, and hideEvent closes it
 * when the program hides the dialog. btnOKClick runs a fixed order of steps: the question, a
 * refusal if the year is already closed, a safety copy, then closeYear. The list is reopened only
 * after a successful closing. Export writes the grid as it stands into a workbook.
 */
#include "ui/admin/nzjs.h"

#include "logic/admin/yearend.h"
#include "logic/base/clock.h"
#include "logic/core/datamodule.h"
#include "ui/admin/safetycopy.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/xlsxexport.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

TF_Nzjs::TF_Nzjs(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Nzjs"));
    setWindowTitle(QStringLiteral("年终结算"));
    auto* root = new QVBoxLayout(this);

    auto* notes = new QGroupBox(this);
    auto* noteBox = new QVBoxLayout(notes);
    for (const QString& text : {QStringLiteral("年终结算前一定要备份数据库。"),
                                QStringLiteral("年终结算将某年的所有营业数据合并成一条综合数据，并删除营业数据；"
                                               "结算后不能在查询该年的营业数据。"),
                                QStringLiteral("进行年终结算可以提高系统运行速度。"),
                                QStringLiteral("提示：结算时需要较长时间，请耐心等待。")}) {
        auto* l = new QLabel(text, notes);
        l->setWordWrap(true);
        noteBox->addWidget(l);
    }
    root->addWidget(notes);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("结算年份："), this));
    seYear_ = new QSpinBox(this);
    seYear_->setObjectName(QStringLiteral("seYear"));
    // The maximum is set in formShow; until then Qt raises the maximum to this minimum, so the
    // range is just 2000.
    seYear_->setMinimum(2000);
    // Keeps lblDate_ in step with every year the user picks.
    connect(seYear_, &QSpinBox::valueChanged, this, &TF_Nzjs::showPeriod);
    bar->addWidget(seYear_);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("结算时间："), this));
    lblDate_ = new QLabel(this);
    lblDate_->setObjectName(QStringLiteral("lblDate"));
    bar->addWidget(lblDate_);
    bar->addStretch();
    auto* ok = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    connect(ok, &QPushButton::clicked, this, &TF_Nzjs::btnOKClick);
    auto* exportButton = makeButton(QStringLiteral("导出(F3)"), QStringLiteral("btnExport"), this);
    connect(exportButton, &QPushButton::clicked, this, &TF_Nzjs::btnExportClick);
    auto* exit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bar->addWidget(ok);
    bar->addWidget(exportButton);
    bar->addWidget(exit);
    root->addLayout(bar);

    cxGrid1_ = new TFGrid(this);
    cxGrid1_->setObjectName(QStringLiteral("cxGrid1"));
    // Three column makers, so each field needs only its name and caption: counts get the pattern
    // "0", quantities "0.##" and money the grid's amount column.
    const auto count = [](const char* field, const char* caption) {
        return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), QStringLiteral("0"));
    };
    const auto quantity = [](const char* field, const char* caption) {
        return GridColumn::number(QString::fromLatin1(field), QString::fromUtf8(caption), QStringLiteral("0.##"));
    };
    const auto amount = [](const char* field, const char* caption) {
        return GridColumn::amount(QString::fromLatin1(field), QString::fromUtf8(caption));
    };
    // The two text columns get fixed widths; the others take the makers' defaults.
    cxGrid1_->setColumns({GridColumn::text(QStringLiteral("nj_year"), QStringLiteral("结算年份"), 70),
                          GridColumn::text(QStringLiteral("nj_jsrq"), QStringLiteral("结算日期"), 90),
                          count("nj_cgds", "采购单数"),
                          count("nj_cgthds", "采购退货单数"),
                          quantity("cgsl", "总计采购数量"),
                          amount("cgje", "总计采购金额"),
                          count("nj_xsds", "销售单数"),
                          count("nj_xsthds", "销售退货单数"),
                          quantity("xssl", "总计销售数量"),
                          amount("xsje", "总计销售金额"),
                          count("nj_dbds", "调拨单数"),
                          quantity("nj_dbsl", "调拨数量"),
                          count("nj_bsds", "报损单数"),
                          count("nj_byds", "报溢单数"),
                          quantity("nj_bssl", "报损数量"),
                          amount("nj_bsje", "报损金额"),
                          quantity("nj_bysl", "报溢数量"),
                          amount("nj_byje", "报溢金额")});
    // The grid shows whatever the named query holds, so reopening Q_Nzjs later refreshes it
    // without touching the grid.
    cxGrid1_->setModel(&query());
    root->addWidget(cxGrid1_, 1);

    setSaveKey([this] { btnOKClick(); });
    // Closing a year deletes its documents: only F5 and the button, after the question.
    setSaveKeyDestroys();
    // F3 exports from anywhere in the dialog, matching the button caption.
    previewKeys(this, {{Qt::Key_F3, [this] { btnExportClick(); }}});
    resize(900, 520);
}

SharedQuery& TF_Nzjs::query() const
{
    // Looks the list up by name, giving YearEndListSql as its statement.
    return F_DataModule->query(QStringLiteral("Q_Nzjs"), YearEndListSql);
}

void TF_Nzjs::formShow()
{
    // The year comes from Clock, so the range always ends at the current year.
    const int year = Clock::today().year();
    seYear_->setMaximum(year);
    // The maximum is raised before the value is set, because setValue clamps to the range.
    seYear_->setValue(year);
    // Called directly because setValue emits valueChanged only when the value changes; for a year
    // Y the label reads "Y-01-01至Y-12-31".
    showPeriod();
    // A database error is handled by guarded, and the dialog still shows with an empty list.
    guarded([this] { query().openQuery(YearEndListSql); });
}

void TF_Nzjs::hideEvent(QHideEvent* event)
{
    TFDialog::hideEvent(event);
    // Only a hide made by the program closes the list. The hasQuery check keeps query() from
    // creating Q_Nzjs just to close it, and F_DataModule may already be gone.
    if (!event->spontaneous() && F_DataModule && F_DataModule->hasQuery(QStringLiteral("Q_Nzjs")))
        query().close();
}

void TF_Nzjs::showPeriod()
{
    const QString y = QString::number(seYear_->value());
    lblDate_->setText(y + QStringLiteral("-01-01至") + y + QStringLiteral("-12-31"));
}

void TF_Nzjs::btnOKClick()
{
    // A refusal leaves the database untouched.
    if (!askBeforeReplacing(QStringLiteral("您确定要进行年终结算吗！"), this))
        return;
    const int year = seYear_->value();
    bool closed = false;
    // The closed-year check runs before the copy, so refusing a closed year costs no backup; a
    // database error stops here.
    if (!guarded([&] { closed = isYearClosed(F_DataModule->db(), year); }))
        return;
    if (closed) {
        showInfo(yearClosedText(year), this);
        return;
    }
    // An empty path means takeSafetyCopy has already reported a failed copy, so the closing never
    // runs without a copy.
    if (takeSafetyCopy(this).isEmpty())
        return;
    // Today's date is passed as the closing date; on failure the list is not reopened and no
    // success message appears.
    if (!guarded([&] { closeYear(F_DataModule->db(), year, Clock::today()); }))
        return;
    // Reopening shows the new closed year in the grid.
    guarded([this] { query().openQuery(YearEndListSql); });
    showInfo(QStringLiteral("结算完成！"), this);
}

void TF_Nzjs::btnExportClick()
{
    exportGridToXlsx(*cxGrid1_, this);
}

/*
 * Produces the branch export workbook and the two branch dialogs. exportBranchWorkbook opens one
 * select per sheet and gives the writer a row callback for each. It finishes each query as its
 * sheet completes and stores the export date only after the file is written. TF_Fdsz reads the
 * branch row when shown and saves code and name once neither is blank. TF_FdExport enables its
 * buttons only when a branch row exists, then runs exportBranchWorkbook and grows its bar by each
 * sheet's share.
 */
#include "ui/admin/fdexport.h"

#include "logic/admin/branch.h"
#include "logic/base/clock.h"
#include "logic/core/database.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/typingfilter.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/xlsxstream.h"

#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

#include <memory>
#include <vector>

QString exportBranchWorkbook(Database& db, const QString& folder, const DateRange& period,
                             const std::function<void(int percent)>& step)
{
    // Trailing slashes are cut so the file name joins cleanly: "D:/out//" becomes "D:/out", while
    // a lone "/" is kept because the size must stay above 1. The default path from
    // TF_FdExport::formShow ends in a separator, and this loop removes it.
    QString dir = folder.trimmed();
    while (dir.size() > 1 && (dir.endsWith(u'/') || dir.endsWith(u'\\')))
        dir.chop(1);
    const QString path = QDir(dir).filePath(branchExportFileName(Clock::now()));

    // Each sheet reads its statement as the writer asks for its rows.
    const QList<BranchSheetStatement> statements = branchExportStatements(period);
    // Each query is held behind a unique_ptr, so the raw pointer captured by each row callback
    // stays valid when the vector grows.
    std::vector<std::unique_ptr<QSqlQuery>> queries;
    QList<XlsxSheetStream> sheets;
    for (const BranchSheetStatement& s : statements) {
        queries.push_back(std::make_unique<QSqlQuery>(db.openSelect(s.sql, s.params)));
        QSqlQuery* q = queries.back().get();
        // The sheet header is taken from the query's column names, read before any row.
        const QSqlRecord rec = q->record();
        QStringList header;
        for (int c = 0; c < rec.count(); ++c)
            header << rec.fieldName(c);
        // Each call appends one row and returns false once the query has no more rows, which ends
        // that sheet. The column count is captured so it is not read again for every row.
        sheets << XlsxSheetStream{s.sheet, header, [q, columns = rec.count()](QVariantList& row) {
                                      if (!q->next())
                                          return false;
                                      for (int c = 0; c < columns; ++c)
                                          row << q->value(c);
                                      return true;
                                  }};
    }
    QString error;
    // Called with the index of each finished sheet. Its query is finished at once to free its
    // result set, and step receives the share branchExportSteps holds for that index.
    const bool written = writeXlsxStreamed(path, sheets, &error, [&](int sheet) {
        queries.at(size_t(sheet))->finish();
        if (step)
            step(branchExportSteps().value(sheet));
    });
    // All queries are dropped before the error is thrown or the export date is written, so no
    // select is still open at either point.
    queries.clear();
    if (!written)
        throw DbError(error);
    // Reached only after a successful write, so a failed export never moves the stored export
    // date.
    markBranchExported(db, Clock::todayText());
    return path;
}

namespace {

// Only Esc is handled: the dialog is rejected and true marks the key as handled, while any other
// key returns false.
bool escCloses(QDialog* dialog, QKeyEvent* e)
{
    if (e->key() != Qt::Key_Escape)
        return false;
    dialog->reject();
    return true;
}

} // namespace

// --- TF_Fdsz -----------------------------------------------------------------------

TF_Fdsz::TF_Fdsz(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Fdsz"));
    setWindowTitle(QStringLiteral("分店名设置"));
    auto* form = new QGridLayout;
    tFdsn = addLabelledBox(form, 0, QStringLiteral("分店编号："), QStringLiteral("tFdsn"), 8, this);
    tFdname = addLabelledBox(form, 1, QStringLiteral("分店名称："), QStringLiteral("tFdname"), 64, this);
    installTypingFilter(tFdsn);
    installTypingFilter(tFdname);
    auto* note = new QLabel(QStringLiteral("提示：分店编号不能与其他分店编号重复"), this);
    form->addWidget(note, 2, 0, 1, 2);
    auto* root = new QVBoxLayout(this);
    root->addLayout(form);
    btnOK = addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("退出(Esc)"),
                               QStringLiteral("btnExit"), [this] { btnOKClick(); });
    new KeyPreview(this, [this](QKeyEvent* e) { return escCloses(this, e); });
    setFixedWidth(360);
}

void TF_Fdsz::formShow()
{
    std::optional<BranchRow> row;
    // When there is no branch row, or the read fails, row stays empty and both boxes are cleared.
    guarded([&] { row = readBranch(F_DataModule->db()); });
    tFdsn->setText(row ? row->code : QString());
    tFdname->setText(row ? row->name : QString());
    tFdsn->setFocus();
}

void TF_Fdsz::btnOKClick()
{
    // Blankness is judged on trimmed text, but saveBranch receives the text as typed, spaces
    // included.
    if (tFdsn->text().trimmed().isEmpty()) {
        showInfo(QStringLiteral("分店编号不能为空，请重新输入！"), this);
        return;
    }
    if (tFdname->text().trimmed().isEmpty()) {
        showInfo(QStringLiteral("分店名称不能为空，请重新输入！"), this);
        return;
    }
    // The dialog stays open after a failed save; accept() follows only the success message.
    if (!guarded([&] { saveBranch(F_DataModule->db(), tFdsn->text(), tFdname->text()); }))
        return;
    showInfo(QStringLiteral("保存成功！"), this);
    accept();
}

// --- TF_FdExport -------------------------------------------------------------------

TF_FdExport::TF_FdExport(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_FdExport"));
    setWindowTitle(QStringLiteral("数据导出"));
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("导出时间："), this), 0, 0);
    // Both date boxes share one look; formShow sets each of them to today.
    const auto dateBox = [this](const QString& name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(name);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    tdate1 = dateBox(QStringLiteral("tdate1"));
    tdate2 = dateBox(QStringLiteral("tdate2"));
    auto* dates = new QHBoxLayout;
    dates->addWidget(tdate1);
    dates->addWidget(new QLabel(QStringLiteral("至"), this));
    dates->addWidget(tdate2);
    dates->addStretch();
    form->addLayout(dates, 0, 1);
    lblLast = new QLabel(this);
    lblLast->setObjectName(QStringLiteral("lblLast"));
    form->addWidget(lblLast, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("导出路径："), this), 2, 0);
    tPath = new QLineEdit(this);
    tPath->setObjectName(QStringLiteral("tPath"));
    btnBrowse = makeButton(QStringLiteral("浏览"), QStringLiteral("btnBrowse"), this);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(tPath, 1);
    pathRow->addWidget(btnBrowse);
    form->addLayout(pathRow, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("导出进度："), this), 3, 0);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    form->addWidget(ProgressBar1, 3, 1);
    auto* root = new QVBoxLayout(this);
    root->addLayout(form);
    // F5 saves only while the button is enabled (a branch name is set).
    btnOK = addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("退出(Esc)"),
                               QStringLiteral("btnExit"), [this] {
                                   if (btnOK->isEnabled())
                                       btnOKClick();
                               });
    // Browsing starts from the typed folder; an empty answer keeps the box as it was.
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        const QString folder = ui().existingDirectory(this, QStringLiteral("选择导出路径"), tPath->text().trimmed());
        if (!folder.isEmpty())
            tPath->setText(folder);
    });
    new KeyPreview(this, [this](QKeyEvent* e) { return escCloses(this, e); });
    resize(460, 220);
}

void TF_FdExport::formShow()
{
    std::optional<BranchRow> row;
    guarded([&] { row = readBranch(F_DataModule->db()); });
    // Without a branch row, btnOK and btnBrowse are disabled and the window says why. The F5 check
    // on btnOK in the constructor depends on this state.
    btnOK->setEnabled(row.has_value());
    btnBrowse->setEnabled(row.has_value());
    ProgressBar1->setValue(0);
    if (!row) {
        setWindowTitle(QStringLiteral("数据导出"));
        lblLast->clear();
        showInfo(QStringLiteral("分店信息不存在，不能导出！"), this);
        return;
    }
    lblLast->setText(QStringLiteral("最后一次导出时间为：") + row->exportedOn);
    setWindowTitle(QStringLiteral("数据导出(分店编号:") + row->code + QStringLiteral("分店名称:") + row->name
                   + QStringLiteral(")"));
    tdate1->setDate(Clock::today());
    tdate2->setDate(Clock::today());
    // The default path is the program folder followed by a separator, which exportBranchWorkbook
    // trims before naming the file.
    tPath->setText(QDir::toNativeSeparators(F_DataModule->programDir()) + QDir::separator());
}

void TF_FdExport::btnOKClick()
{
    const QString folder = tPath->text().trimmed();
    if (folder.isEmpty()) {
        showInfo(QStringLiteral("导出路径不能为空，请重新输入！"), this);
        return;
    }
    ProgressBar1->setValue(0);
    const DateRange period{tdate1->date(), tdate2->date()};
    try {
        // Each finished sheet adds its share to the bar, capped at 100; a bar at 90 told 20 stops
        // at 100. The repaint draws the bar at once, since the export holds this thread.
        exportBranchWorkbook(F_DataModule->db(), folder, period, [this](int percent) {
            ProgressBar1->setValue(qMin(100, ProgressBar1->value() + percent));
            ProgressBar1->repaint();
        });
    } catch (const DbError& e) {
        // A failed export puts the bar back to 0 and keeps the dialog open so the user can retry.
        ProgressBar1->setValue(0);
        showInfo(QStringLiteral("导出失败：") + e.text(), this);
        return;
    }
    showInfo(QStringLiteral("备份完成！"), this);
    accept();
}

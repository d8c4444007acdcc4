/*
 * A two-page dialog for importing document lines from Excel. Page one opens a workbook, stages its
 * rows through stageDocumentImport and enables the next button. Page two shows the staged rows of
 * the shared Q_JhImport query in a grid, each with its status icon. Import sends the staged lines
 * to the number of the named document window, has that window reload its lines and closes the
 * dialog. Every close, including cancel, goes through done(), which closes the query, clears the
 * pick list and resets the counters total_ and failed_ that the steps share.
 */
#include "ui/trade/docimport.h"

#include "logic/core/appstate.h"
#include "logic/core/books.h"
#include "logic/core/datamodule.h"
#include "logic/stock/stock_books.h"
#include "ui/blocks/importfile.h"
#include "ui/trade/docwindow.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>

namespace {

// One shared query serves as the grid's model and is closed whenever staging, importing or closing
// starts over.
SharedQuery& stagedRows()
{
    return F_DataModule->query(QStringLiteral("Q_JhImport"));
}

// The link to the template: blue and underlined; with `hover`, red while the mouse is over it.
class TemplateLink : public QLabel {
public:
    TemplateLink(bool hover, std::function<void()> open, QWidget* parent)
        : QLabel(QStringLiteral("软件提供的Excel模板"), parent)
        , hover_(hover)
        , open_(std::move(open))
    {
        setObjectName(QStringLiteral("urlExcel"));
        setCursor(Qt::PointingHandCursor);
        // Starts blue whether or not hover colouring is on.
        paint(QStringLiteral("blue"));
    }

protected:
    void enterEvent(QEnterEvent* event) override
    {
        if (hover_)
            paint(QStringLiteral("red"));
        QLabel::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        if (hover_)
            paint(QStringLiteral("blue"));
        QLabel::leaveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Any mouse button released over the link opens the template.
        QLabel::mouseReleaseEvent(event);
        open_();
    }

private:
    void paint(const QString& colour)
    {
        // Replaces the whole style sheet, so each colour change also restates the underline.
        setStyleSheet(QStringLiteral("QLabel { color: %1; text-decoration: underline; }").arg(colour));
    }

    bool hover_;
    std::function<void()> open_;
};

QLabel* boldLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

QList<GridColumn> docImportPriceColumns()
{
    return {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 110),
            GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
            GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
            GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱"), 100),
            GridColumn::number(QStringLiteral("ts_dj"), QStringLiteral("单价")),
            GridColumn::number(QStringLiteral("ts_sl"), QStringLiteral("数量")),
            GridColumn::text(QStringLiteral("ts_note"), QStringLiteral("提示信息"), 160)};
}

DocImportWizard::DocImportWizard(const DocImportWizardSpec& spec, QWidget* parent)
    : TFDialog(parent)
    , spec_(spec)
{
    setObjectName(spec.className);
    setWindowTitle(spec.caption);
    resize(760, 500);
    auto* root = new QVBoxLayout(this);
    panels_ = new QStackedWidget(this);
    panels_->setObjectName(QStringLiteral("panels"));
    // The pages take panels_ as their parent, so it must exist before they are built; step one,
    // added first, is the page shown at start.
    step1_ = buildStep1();
    step2_ = buildStep2();
    panels_->addWidget(step1_);
    panels_->addWidget(step2_);
    root->addWidget(panels_);
    // Every key goes to handleKey, which returns true only for keys it acted on.
    new KeyPreview(this, [this](QKeyEvent* e) { return handleKey(e); });
}

QWidget* DocImportWizard::buildStep1()
{
    auto* page = new QWidget(panels_);
    page->setObjectName(QStringLiteral("panelStep1"));
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(boldLabel(QStringLiteral("第一步：准备导入数据"), QStringLiteral("lblStep1"), page));
    lay->addWidget(new QLabel(QStringLiteral("操作说明："), page));
    auto* first = new QHBoxLayout;
    first->setSpacing(0);
    first->addWidget(new QLabel(QStringLiteral("1、编辑处理您要导入的Excel文件。格式必须和"), page));
    first->addWidget(new TemplateLink(spec_.linkHover, [this] { urlExcelClick(); }, page));
    first->addWidget(new QLabel(QStringLiteral("中的数据格式一致。"), page));
    first->addStretch();
    lay->addLayout(first);
    const QStringList lines = {
        QStringLiteral("否则，会导致导入操作失败。"),
        QStringLiteral("2、点击“打开文件”按钮，浏览打开整理好的Excel数据文件，点击“下一步”按钮，进入下个"),
        QStringLiteral("操作步骤的面板。"),
        QStringLiteral("3、在该面板上，每行数据第一列的符号，将标示出哪些数据记录可以导入，哪些是有问题的。"),
        QStringLiteral("此时，用户可以点击“上一步”按钮，返回本面板重新编辑数据文件，或者点击“导入”按钮"),
        QStringLiteral("导入正确的数据记录。"),
        QStringLiteral("4、导入操作完成。点击“完成”按钮，结束当前导入操作。"),
    };
    for (const QString& line : lines)
        lay->addWidget(new QLabel(line, page));
    lay->addStretch();
    auto* btnOpen = makeButton(QStringLiteral("打开文件(F2)"), QStringLiteral("btnOpen"), page);
    // Kept as a member because activate() disables it and btnOpenClick() enables it.
    btnNext3_ = makeButton(QStringLiteral("下一步(&N)"), QStringLiteral("btnNext3"), page);
    auto* btnExit3 = makeButton(QStringLiteral("取消(Esc)"), QStringLiteral("btnExit3"), page);
    addButtonRow(lay, {btnOpen, btnNext3_, btnExit3});
    connect(btnOpen, &QPushButton::clicked, this, &DocImportWizard::btnOpenClick);
    connect(btnNext3_, &QPushButton::clicked, this, &DocImportWizard::btnNext3Click);
    // Cancel goes through reject and so through done(), which does the cleanup.
    connect(btnExit3, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget* DocImportWizard::buildStep2()
{
    auto* page = new QWidget(panels_);
    page->setObjectName(QStringLiteral("panelStep2"));
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(boldLabel(QStringLiteral("选择要导入的 商品"), QStringLiteral("lblStep2"), page));
    // The legend: the three icons and what they mean.
    auto* legend = new QHBoxLayout;
    legend->addWidget(new QLabel(QStringLiteral("符号："), page));
    const QList<QPair<int, QString>> meanings = {{DocImportGood, QStringLiteral("表示数据正确")},
                                                 {DocImportWarning, QStringLiteral("表示数据存在问题，但可导入")},
                                                 {DocImportRefused, QStringLiteral("表示不可导入")}};
    for (const auto& [status, meaning] : meanings) {
        auto* icon = new QLabel(page);
        // The object name carries the status's integer value, for example imgStatus plus the good
        // status.
        icon->setObjectName(QStringLiteral("imgStatus%1").arg(status));
        const QStyle::StandardPixmap pixmap = status == DocImportGood      ? QStyle::SP_DialogApplyButton
                                              : status == DocImportWarning ? QStyle::SP_MessageBoxWarning
                                                                           : QStyle::SP_MessageBoxCritical;
        icon->setPixmap(style()->standardIcon(pixmap).pixmap(16, 16));
        legend->addWidget(icon);
        legend->addWidget(new QLabel(meaning, page));
        legend->addSpacing(12);
    }
    legend->addWidget(new QLabel(QStringLiteral("“提示信息”列有详细说明"), page));
    legend->addStretch();
    lay->addLayout(legend);

    grid_ = new TFGrid(page);
    grid_->setObjectName(QStringLiteral("cxGrid"));
    // The status column comes first, untitled and 32 wide, followed by the spec's own columns.
    QList<GridColumn> columns{GridColumn::image(spec_.statusField, QString(), 32)};
    columns << spec_.columns;
    grid_->setColumns(columns);
    grid_->setSortable(false);
    if (spec_.rowNumbers) {
        grid_->showRowNumbers();
        grid_->highlightCurrentColumnHeader();
    }
    // Only the decoration of the status column is supplied; for all other cells and roles an
    // invalid value leaves the grid's default.
    grid_->setCellStyle([this](int row, const QString& field, int role) -> QVariant {
        if (role != Qt::DecorationRole || field != spec_.statusField)
            return {};
        return statusIcon(row);
    });
    grid_->setModel(&stagedRows());
    lay->addWidget(grid_, 1);

    auto* btnPrev4 = makeButton(QStringLiteral("上一步(&P)"), QStringLiteral("btnPrev4"), page);
    auto* btnImport = makeButton(QStringLiteral("导入(F5)"), QStringLiteral("btnImport"), page);
    auto* btnExit4 = makeButton(QStringLiteral("取消(Esc)"), QStringLiteral("btnExit4"), page);
    addButtonRow(lay, {btnPrev4, btnImport, btnExit4});
    connect(btnPrev4, &QPushButton::clicked, this, &DocImportWizard::btnPrev4Click);
    connect(btnImport, &QPushButton::clicked, this, &DocImportWizard::btnImportClick);
    connect(btnExit4, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QIcon DocImportWizard::statusIcon(int row) const
{
    const QVariant v = grid_->value(row, spec_.statusField);
    // A row whose status is null shows no icon; any value other than good or warning shows the
    // critical one.
    if (v.isNull())
        return {};
    switch (v.toInt()) {
    case DocImportGood:
        return style()->standardIcon(QStyle::SP_DialogApplyButton);
    case DocImportWarning:
        return style()->standardIcon(QStyle::SP_MessageBoxWarning);
    default:
        return style()->standardIcon(QStyle::SP_MessageBoxCritical);
    }
}

bool DocImportWizard::handleKey(QKeyEvent* event)
{
    // F2 and F5 work on either page; F5 on page one still runs the import's own checks.
    switch (event->key()) {
    case Qt::Key_F2:
        btnOpenClick();
        return true;
    case Qt::Key_F5:
        btnImportClick();
        return true;
    case Qt::Key_N:
        if (!spec_.letterKeys)
            return false;
        btnNext3Click();
        return true;
    case Qt::Key_P:
        if (!spec_.letterKeys)
            return false;
        btnPrev4Click();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------

void DocImportWizard::activate()
{
    // Going back discards the counts, so a workbook must be opened again before an import is
    // allowed.
    total_ = 0;
    failed_ = 0;
    stagedRows().close();
    btnNext3_->setEnabled(false);
    panels_->setCurrentWidget(step1_);
}

void DocImportWizard::formShow()
{
    activate();
}

void DocImportWizard::done(int result)
{
    stagedRows().close();
    // Rows staged but not imported must not reach a later document through the pick list.
    guarded([this] {
        // With operatorRowsOnly, only the current operator's pick-list rows are cleared and other
        // operators' staged rows stay.
        if (spec_.kind.operatorRowsOnly)
            clearOperatorPickList(F_DataModule->db(), CurrentOperatorName);
        else
            clearPickList(F_DataModule->db());
    });
    total_ = 0;
    failed_ = 0;
    TFDialog::done(result);
}

void DocImportWizard::reopenGrid()
{
    // With operatorRowsOnly the operator's name is bound, so the grid statement must then hold
    // exactly one placeholder.
    if (spec_.kind.operatorRowsOnly)
        stagedRows().openQuery(spec_.gridStatement, {CurrentOperatorName});
    else
        stagedRows().openQuery(spec_.gridStatement);
    if (grid_->rowCount() > 0)
        grid_->setCurrentRow(0);
}

void DocImportWizard::btnOpenClick()
{
    const QString path = chooseImportWorkbook(this);
    // A cancelled file choice leaves the counters, the button and the grid as they were.
    if (path.isEmpty())
        return;
    const std::optional<WorkbookSheet> sheet = readImportWorkbook(path, this);
    if (!sheet)
        return;
    DocImportStaging staging;
    // If staging fails, the counters and the next button keep their previous state.
    if (!guarded([&] { staging = stageDocumentImport(F_DataModule->db(), *sheet, spec_.kind, CurrentOperatorName); }))
        return;
    total_ = staging.total;
    failed_ = staging.failed;
    btnNext3_->setEnabled(true);
    // When F2 is pressed on page two, the grid is reopened at once; on page one it opens with the
    // next button.
    if (panels_->currentWidget() == step2_)
        guarded([this] { reopenGrid(); });
}

void DocImportWizard::btnNext3Click()
{
    panels_->setCurrentWidget(step2_);
    guarded([this] { reopenGrid(); });
}

void DocImportWizard::btnPrev4Click()
{
    activate();
}

void DocImportWizard::btnImportClick()
{
    // Zero means either no workbook was staged since the last reset or the workbook held no rows.
    if (total_ == 0) {
        showInfo(QStringLiteral("模板中没有数据，不能进行导入操作！"), this);
        return;
    }
    const QString number = targetNumber();
    // An empty number, meaning the document window is not open, ends the import silently.
    if (number.isEmpty())
        return;
    DocImportResult result;
    const bool ok = guarded([&] {
        stagedRows().close();
        result = importStagedLines(F_DataModule->db(), spec_.kind, number, CurrentOperatorName);
    });
    // On failure the grid, closed just before, is reopened if page two is showing, and the dialog
    // stays open.
    if (!ok) {
        if (panels_->currentWidget() == step2_)
            guarded([this] { reopenGrid(); });
        return;
    }
    // The refused count is derived as total minus imported, not taken from failed_; for example,
    // 10 read and 7 imported reports 3.
    showInfo(docImportSummaryText(total_, result.imported, total_ - result.imported), this);
    // The document window reloads before accept(), whose done() then clears the pick list.
    linesImported();
    accept();
}

void DocImportWizard::urlExcelClick()
{
    openImportTemplate(spec_.templateName, this);
}

QString DocImportWizard::targetNumber() const
{
    TF_DocWindow* doc = docWindow(spec_.documentWindow);
    // Empty when no window of that name is open.
    return doc ? doc->number() : QString();
}

void DocImportWizard::linesImported()
{
    if (TF_DocWindow* doc = docWindow(spec_.documentWindow)) {
        // setButtons runs even when the guarded reload failed.
        guarded([doc] { doc->reloadLines(); });
        doc->setButtons();
    }
}

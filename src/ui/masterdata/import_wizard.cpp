/*
 * Drives the two import panels: after startImportMapping the mapping grid shows jxc_importchk, and
 * after stageImportRows the staging grid shows jxc_importdata. "导入" then runs the subclass's
 * ImportKind over the kept sheet. Every edit writes the database first and then reopens the shared
 * query on the edited row's id, so the grids show stored state and keep their place. path_ changes
 * only on a successful open and sheet_ only on a successful staging. Each showing clears both
 * along with the mapping table, and each closing closes the three queries.
 */
#include "ui/masterdata/import_wizard.h"

#include "logic/core/datamodule.h"
#include "ui/widgets/busyprogress.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>

namespace {

// The left join keeps every sheet column in the grid, with i_fieldname empty until a field is
// chosen; the ? binds the target table so only its captions join.
const QString MappingStatement =
    QStringLiteral("select a.*,b.i_fieldname from jxc_importchk a left join jxc_import b "
                   "on b.i_fieldid=a.i_fieldid and b.i_tablename=? order by a.id");
const QString DataStatement = QStringLiteral("select * from jxc_importdata order by id");
const QString CaptionStatement = QStringLiteral("select * from jxc_import where i_tablename=? order by id");
// Imports of this many staged rows or more show their progress.
constexpr int ProgressFromRows = 1000;

// Queries are shared by name through F_DataModule, so the grids here and the list window reopened
// after an import work on the same objects.
SharedQuery& sharedQuery(const QString& name)
{
    return F_DataModule->query(name);
}

} // namespace

ImportWizard::ImportWizard(const Setup& setup, QWidget* parent)
    : TFDialog(parent)
    , setup_(setup)
{
    setObjectName(setup.className);
    setWindowTitle(setup.caption);
    resize(720, 480);
    auto* root = new QVBoxLayout(this);
    panels_ = new QStackedWidget(this);
    panels_->setObjectName(QStringLiteral("panels"));
    root->addWidget(panels_);

    // The mapping panel.
    mapPanel_ = new QWidget(panels_);
    mapPanel_->setObjectName(QStringLiteral("panelFields"));
    auto* mp = new QVBoxLayout(mapPanel_);
    lblFields_ = new QLabel(mapPanel_);
    lblFields_->setObjectName(QStringLiteral("lblFields"));
    QFont bold = lblFields_->font();
    bold.setBold(true);
    lblFields_->setFont(bold);
    mp->addWidget(lblFields_);
    mapGrid_ = new TFGrid(mapPanel_);
    mapGrid_->setObjectName(QStringLiteral("gridImportchk"));
    mapGrid_->setColumns({GridColumn::check(QStringLiteral("i_sele"), QString(), 40),
                          GridColumn::text(QStringLiteral("i_excelfield"), QStringLiteral("Excel文件的字段"), 260),
                          GridColumn::text(QStringLiteral("i_fieldname"), QStringLiteral("数据库的字段"), 260)});
    mapGrid_->setSortable(false);
    mapGrid_->setModel(&sharedQuery(QStringLiteral("Q_Importchk")));
    mp->addWidget(mapGrid_, 1);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->addWidget(new QLabel(QStringLiteral("数据库的字段："), mapPanel_));
    cboField_ = new QComboBox(mapPanel_);
    cboField_->setObjectName(QStringLiteral("cboField"));
    cboField_->setMinimumWidth(180);
    fieldRow->addWidget(cboField_);
    mapOptions_ = new QHBoxLayout;
    fieldRow->addLayout(mapOptions_);
    fieldRow->addStretch();
    mp->addLayout(fieldRow);
    auto* mapButtons = new QHBoxLayout;
    mapButtons->addStretch();
    auto* btnOpen = makeButton(QStringLiteral("打开文件"), QStringLiteral("btnOpen"), mapPanel_);
    btnPrev3_ = makeButton(QStringLiteral("上一步"), QStringLiteral("btnPrev3"), mapPanel_);
    btnPrev3_->hide();
    btnNext3_ = makeButton(QStringLiteral("下一步"), QStringLiteral("btnNext3"), mapPanel_);
    auto* btnCancel3 = makeButton(QStringLiteral("取消"), QStringLiteral("btnCancel3"), mapPanel_);
    for (QPushButton* b : {btnOpen, btnPrev3_, btnNext3_, btnCancel3})
        mapButtons->addWidget(b);
    mp->addLayout(mapButtons);
    panels_->addWidget(mapPanel_);

    // The staging panel.
    dataPanel_ = new QWidget(panels_);
    dataPanel_->setObjectName(QStringLiteral("panelData"));
    auto* dp = new QVBoxLayout(dataPanel_);
    lblData_ = new QLabel(dataPanel_);
    lblData_->setObjectName(QStringLiteral("lblData"));
    lblData_->setFont(bold);
    dp->addWidget(lblData_);
    if (!setup.dataNote.isEmpty()) {
        auto* note = new QLabel(setup.dataNote, dataPanel_);
        note->setObjectName(QStringLiteral("lblDataNote"));
        dp->addWidget(note);
    }
    dataGrid_ = new TFGrid(dataPanel_);
    dataGrid_->setObjectName(QStringLiteral("gridImportData"));
    dataGrid_->setColumns({GridColumn::check(QStringLiteral("id_sele"), QString(), 40),
                           GridColumn::text(QStringLiteral("id_exceldata"), setup.dataColumn, 300),
                           GridColumn::text(QStringLiteral("id_status"), QStringLiteral("导入状态"), 280)});
    dataGrid_->setSortable(false);
    // The status image beside each row: staged, imported, failed.
    dataGrid_->setCellStyle([this](int row, const QString& field, int role) -> QVariant {
        // Only the icon of the data column is styled; any other role or column keeps the grid's
        // default, and id_image values outside 1 to 3 show no icon.
        if (role != Qt::DecorationRole || field != QLatin1String("id_exceldata"))
            return {};
        switch (dataGrid_->value(row, QStringLiteral("id_image")).toInt()) {
        case 1:
            return style()->standardIcon(QStyle::SP_FileIcon);
        case 2:
            return style()->standardIcon(QStyle::SP_DialogApplyButton);
        case 3:
            return style()->standardIcon(QStyle::SP_MessageBoxCritical);
        default:
            return {};
        }
    });
    dataGrid_->setModel(&sharedQuery(QStringLiteral("Q_ImportData")));
    dp->addWidget(dataGrid_, 1);
    auto* dataRow = new QHBoxLayout;
    chkAll_ = new QCheckBox(QStringLiteral("全选"), dataPanel_);
    chkAll_->setObjectName(QStringLiteral("chkAll"));
    chkAll_->setChecked(true);
    dataRow->addWidget(chkAll_);
    dataOptions_ = new QHBoxLayout;
    dataRow->addLayout(dataOptions_);
    dataRow->addStretch();
    auto* btnPrev4 = makeButton(QStringLiteral("上一步"), QStringLiteral("btnPrev4"), dataPanel_);
    btnImport_ = makeButton(QStringLiteral("导入"), QStringLiteral("btnImport"), dataPanel_);
    auto* btnCancel4 = makeButton(QStringLiteral("取消"), QStringLiteral("btnCancel4"), dataPanel_);
    for (QPushButton* b : {btnPrev4, btnImport_, btnCancel4})
        dataRow->addWidget(b);
    dp->addLayout(dataRow);
    panels_->addWidget(dataPanel_);

    connect(btnOpen, &QPushButton::clicked, this, &ImportWizard::btnOpenClick);
    connect(btnNext3_, &QPushButton::clicked, this, &ImportWizard::setcxGrid4Value);
    connect(btnCancel3, &QPushButton::clicked, this, &QDialog::reject);
    // Going back only switches the panel; nothing staged is undone.
    connect(btnPrev4, &QPushButton::clicked, this, [this] { showPanel(mapPanel_); });
    connect(btnImport_, &QPushButton::clicked, this, &ImportWizard::btnImportClick);
    connect(btnCancel4, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkAll_, &QCheckBox::clicked, this, &ImportWizard::allToggled);
    // activated fires only on the operator's choice, so the index set by syncFieldCombo writes
    // nothing back.
    connect(cboField_, &QComboBox::activated, this, &ImportWizard::fieldChosen);
    // Moving through the mapping grid keeps the combo on the current row's field.
    connect(mapGrid_, &TFGrid::currentRowChanged, this, [this](int) { syncFieldCombo(); });
    // Only clicks in the check column toggle, acting on the grid's current row.
    connect(mapGrid_->view(), &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == mapGrid_->fieldColumn(QStringLiteral("i_sele")))
            toggleMappingRow(mapGrid_->currentRow());
    });
    connect(dataGrid_->view(), &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == dataGrid_->fieldColumn(QStringLiteral("id_sele")))
            toggleStagedRow(dataGrid_->currentRow());
    });
}

QLabel* ImportWizard::templateLink(QWidget* parent)
{
    auto* link = new QLabel(QStringLiteral("<a href=\"template\">软件提供的Excel模板</a>"), parent);
    link->setObjectName(QStringLiteral("lblTemplate"));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Whatever the link's href, activating it opens this wizard's template.
    connect(link, &QLabel::linkActivated, this, [this] { openTemplate(); });
    return link;
}

void ImportWizard::openTemplate()
{
    openImportTemplate(setup_.templateName, this);
}

void ImportWizard::resetPanels()
{
    lblFields_->setText(QStringLiteral("请选择要导入的字段"));
    lblData_->setText(QStringLiteral("选择要导入的 ") + setup_.dataCaption);
    // "下一步" stays disabled until a workbook is opened; with the mapping query closed,
    // syncFieldCombo shows the blank item and disables the combo.
    btnNext3_->setEnabled(false);
    path_.clear();
    sheet_.reset();
    sharedQuery(QStringLiteral("Q_Importchk")).close();
    sharedQuery(QStringLiteral("Q_ImportData")).close();
    syncFieldCombo();
}

void ImportWizard::formShow()
{
    resetPanels();
    // The mapping rows of the last run are deleted at each showing; the panel is shown whether or
    // not the delete succeeded.
    guarded([] { F_DataModule->db().execSql(QStringLiteral("delete from jxc_importchk")); });
    showPanel(mapPanel_);
}

void ImportWizard::done(int result)
{
    // Closing by any route (accept, reject, Esc) closes the caption, mapping and staging queries,
    // so the next showing starts from closed queries.
    for (const char* name : {"Q_Import", "Q_Importchk", "Q_ImportData"})
        sharedQuery(QString::fromLatin1(name)).close();
    TFDialog::done(result);
}

void ImportWizard::keyPressEvent(QKeyEvent* event)
{
    // Enter must not close the window; Esc does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    TFDialog::keyPressEvent(event);
}

void ImportWizard::showPanel(QWidget* panel)
{
    panels_->setCurrentWidget(panel);
}

void ImportWizard::btnOpenClick()
{
    const QString path = chooseImportWorkbook(this);
    // A cancelled choice or an unreadable workbook leaves the panels as they were.
    if (path.isEmpty())
        return;
    const auto sheet = readImportWorkbook(path, this);
    if (!sheet)
        return;
    int columns = 0;
    const bool ok = guarded([&] {
        columns = startImportMapping(F_DataModule->db(), *sheet, setup_.tableName);
        SharedQuery& captions = sharedQuery(QStringLiteral("Q_Import"));
        // The target table's captions are opened once and stay open across showings until done
        // closes them.
        if (!captions.isActive())
            captions.openQuery(CaptionStatement, {setup_.tableName});
        reopenMapping();
    });
    if (!ok)
        return;
    // path_ changes only when the mapping was built without error.
    path_ = path;
    lblFields_->setText(QStringLiteral("请选择要导入的字段（共%1个字段）").arg(columns));
    // The field list of the mapping's drop-down.
    cboField_->clear();
    // The blank first item, with empty data, stands for no target field; each caption carries its
    // i_fieldid as item data, which syncFieldCombo matches.
    cboField_->addItem(QString(), QString());
    SharedQuery& captions = sharedQuery(QStringLiteral("Q_Import"));
    for (int r = 0; r < captions.rowCount(); ++r)
        cboField_->addItem(captions.text(r, QStringLiteral("i_fieldname")), captions.text(r, QStringLiteral("i_fieldid")));
    syncFieldCombo();
    btnNext3_->setEnabled(true);
}

void ImportWizard::reopenMapping(qint64 focusId)
{
    SharedQuery& q = sharedQuery(QStringLiteral("Q_Importchk"));
    q.openQuery(MappingStatement, {setup_.tableName});
    // With a focus id, the row with that id becomes current again after the reopen; otherwise the
    // first row does, if there is one.
    if (focusId >= 0)
        mapGrid_->setCurrentRow(q.locate(QStringLiteral("id"), focusId));
    else if (q.rowCount() > 0)
        mapGrid_->setCurrentRow(0);
    syncFieldCombo();
}

void ImportWizard::reopenData(qint64 focusId)
{
    SharedQuery& q = sharedQuery(QStringLiteral("Q_ImportData"));
    q.openQuery(DataStatement);
    if (focusId >= 0)
        dataGrid_->setCurrentRow(q.locate(QStringLiteral("id"), focusId));
}

void ImportWizard::syncFieldCombo()
{
    const int row = mapGrid_->currentRow();
    const bool active = sharedQuery(QStringLiteral("Q_Importchk")).isActive() && row >= 0;
    // Example: no active query, or a current row whose i_fieldid matches no item, gives findData
    // -1 and so index 0, the blank item.
    const QString field = active ? mapGrid_->value(row, QStringLiteral("i_fieldid")).toString() : QString();
    const int index = cboField_->findData(field);
    cboField_->setCurrentIndex(index < 0 ? 0 : index);
    // The target can be chosen only for a column that is taken.
    cboField_->setEnabled(active && bitIsSet(mapGrid_->value(row, QStringLiteral("i_sele"))));
}

void ImportWizard::toggleMappingRow(int row)
{
    if (row < 0)
        return;
    const qint64 id = mapGrid_->value(row, QStringLiteral("id")).toLongLong();
    // take is the inverse of the stored bit, so each click flips it.
    const bool take = !bitIsSet(mapGrid_->value(row, QStringLiteral("i_sele")));
    // Focus moves to the combo only after a successful take, ready for choosing the column's
    // target.
    if (guarded([&] {
            setImportColumnTaken(F_DataModule->db(), id, take);
            reopenMapping(id);
        }) &&
        take)
        cboField_->setFocus();
}

void ImportWizard::fieldChosen(int index)
{
    const int row = mapGrid_->currentRow();
    // No current row, or index -1, writes nothing; index 0 writes an empty field id.
    if (row < 0 || index < 0)
        return;
    const qint64 id = mapGrid_->value(row, QStringLiteral("id")).toLongLong();
    const QString field = cboField_->itemData(index).toString();
    guarded([&] {
        setImportColumnField(F_DataModule->db(), id, field);
        reopenMapping(id);
    });
}

void ImportWizard::setcxGrid4Value()
{
    if (path_.isEmpty())
        return;
    // The workbook is read again from path_ rather than reused, and staging uses the mapping as
    // stored now.
    const auto sheet = readImportWorkbook(path_, this);
    if (!sheet)
        return;
    int staged = 0;
    const bool ok = guarded([&] {
        Database& db = F_DataModule->db();
        const ImportMapping mapping = readImportMapping(db, *sheet);
        auto kind = makeKind();
        staged = stageImportRows(db, *sheet, mapping, *kind, chkAll_->isChecked());
        reopenData();
    });
    if (!ok)
        return;
    // sheet_ is replaced only on a successful staging; "导入" works from this copy, not from the
    // file.
    sheet_ = sheet;
    // The import button follows 全选: staging with it cleared leaves the button disabled until 全选 is
    // ticked again.
    btnImport_->setEnabled(chkAll_->isChecked());
    lblData_->setText(QStringLiteral("选择要导入的 ") + setup_.dataCaption + QStringLiteral("（共%1条记录）").arg(staged));
    showPanel(dataPanel_);
}

void ImportWizard::allToggled(bool on)
{
    // The current row's id is kept so the reopened grid stays on it; the button follows the new
    // state even if the write failed.
    guarded([&] {
        setStagedRowsSelected(F_DataModule->db(), on);
        reopenData(dataGrid_->currentValue(QStringLiteral("id")).toLongLong());
    });
    btnImport_->setEnabled(on);
}

void ImportWizard::toggleStagedRow(int row)
{
    if (row < 0)
        return;
    const qint64 id = dataGrid_->value(row, QStringLiteral("id")).toLongLong();
    const bool select = !bitIsSet(dataGrid_->value(row, QStringLiteral("id_sele")));
    guarded([&] {
        setStagedRowSelected(F_DataModule->db(), id, select);
        reopenData(id);
    });
}

void ImportWizard::btnImportClick()
{
    Database& db = F_DataModule->db();
    // Without a staged sheet, or with no row in jxc_importdata, there is nothing to import.
    if (!sheet_ || !db.exists(QStringLiteral("select 1 from jxc_importdata limit 1"))) {
        showInfo(QStringLiteral("模板中没有数据，不能进行导入操作！"), this);
        return;
    }
    ImportResult result;
    // A big sheet takes a while: show how far the import has come. The import is one
    // transaction, so it cannot be stopped half-way.
    const int stagedRows = db.queryScalar(QStringLiteral("select count(*) from jxc_importdata")).toInt();
    // Example: 999 staged rows run without a visible bar, while 1000 show one; the count covers
    // all staged rows, selected or not.
    BusyProgress progress(QStringLiteral("正在导入数据，请稍候......"), QStringLiteral("importProgress"), this,
                          stagedRows >= ProgressFromRows);
    const bool ok = guarded([&] {
        auto kind = makeKind();
        result = runImport(db, *sheet_, readImportMapping(db, *sheet_), *kind,
                           [&](int handled, int total) { progress.setProgress(handled, total); });
    });
    // The bar is closed before any message box, and the staged grid is reopened even after a
    // failure, so its status column is current.
    progress.finish();
    guarded([this] { reopenData(); });
    if (!ok)
        return;
    // runImport can still report that nothing was staged; this shows the same message as the early
    // check.
    if (result.nothingStaged) {
        showInfo(QStringLiteral("模板中没有数据，不能进行导入操作！"), this);
        return;
    }
    showInfo(importSummaryText(result), this);
    // The list window's query is refreshed only when it is open; an inactive query is left closed.
    if (!setup_.listQuery.isEmpty()) {
        SharedQuery& list = sharedQuery(setup_.listQuery);
        if (list.isActive())
            guarded([&] { list.reopen(); });
    }
    // Otherwise the wizard stays on the staging panel.
    if (setup_.closeAfterImport)
        accept();
}

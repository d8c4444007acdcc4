/*
 * Builds the employee list and its add and modify dialogs. TF_User is configured through one
 * MasterListSpec and then created by build. The spec sets columns, a footer count, quick and
 * advanced search, buttons and menu, delete checks against tables that name the employee, and the
 * print layout. Add and modify open through the window registry via showEmployeeAdd and
 * showEmployeeModify; after acceptance the list re-selects the saved row by u_sn or id.
 * EmployeeDialog holds the shared form and the name checks. Its subclasses fill the form in
 * formShow and write it in save, reopening Q_User after a successful write so the row can be
 * located.
 */
#include "ui/masterdata/user.h"

#include "logic/base/money.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// Shared by the list column and the print column, so both show the commission the same way.
const QString PercentFormat = QStringLiteral("0.00%;-0.00%");

} // namespace

QList<GridColumn> employeeColumns()
{
    return {GridColumn::text(QStringLiteral("u_name"), QStringLiteral("员工姓名")),
            GridColumn::text(QStringLiteral("u_duty"), QStringLiteral("所任职务")),
            GridColumn::number(QStringLiteral("u_tc"), QStringLiteral("提成比例"), PercentFormat),
            GridColumn::text(QStringLiteral("u_tele"), QStringLiteral("联系电话")),
            GridColumn::text(QStringLiteral("u_address"), QStringLiteral("联系地址")),
            GridColumn::text(QStringLiteral("u_note"), QStringLiteral("备注"))};
}

// A single footer cell, which shows the row count under the name column.
QList<FooterCell> employeeFooter()
{
    return {FooterCell::captionCount(QStringLiteral("u_name"), QStringLiteral("合计人数："))};
}

// The quick search also matches u_jm, although no column shows it.
QStringList employeeSearchFields()
{
    return {QStringLiteral("u_name"), QStringLiteral("u_jm"), QStringLiteral("u_duty"), QStringLiteral("u_tele"),
            QStringLiteral("u_address")};
}

// Returns the code of the new employee, or an empty string when no dialog is available or it was
// cancelled. Callers treat empty as "nothing added".
QString showEmployeeAdd()
{
    auto* dlg = WindowRegistry::instance().get<TF_User_Add>(QStringLiteral("TF_User_Add"));
    if (dlg && execModal(dlg) == QDialog::Accepted)
        return dlg->savedCode();
    return {};
}

// Returns false both when the registry gives no dialog and when the dialog is cancelled.
bool showEmployeeModify(qint64 id)
{
    auto* dlg = WindowRegistry::instance().get<TF_User_Modi>(QStringLiteral("TF_User_Modi"));
    if (!dlg)
        return false;
    dlg->setId(id);
    return execModal(dlg) == QDialog::Accepted;
}

// ---------------------------------------------------------------------------

TF_User::TF_User(QWidget* parent)
    : TF_MasterList(parent)
{
    MasterListSpec s;
    s.className = QStringLiteral("TF_User");
    s.caption = QStringLiteral("员工信息");
    s.queryName = QStringLiteral("Q_User");
    // The query keeps its one statement.
    s.openOnShow = true;
    s.columns = employeeColumns();
    s.footer = employeeFooter();
    s.fillWidth = true;

    s.quick.label = QStringLiteral("请输入员工的相关信息进行查询：");
    s.quick.boxName = QStringLiteral("tkey");
    s.quick.buttonName = QStringLiteral("btnSearch2");
    s.quick.fields = employeeSearchFields();

    // Advanced search: any filled box may match (OR), in memory.
    s.advanced.className = QStringLiteral("TF_User_Search");
    s.advanced.caption = QStringLiteral("员工查询");
    // The name box matches either u_name or u_jm; each other box matches a single column.
    s.advanced.boxes = {{QStringLiteral("tname"), QStringLiteral("员工姓名："), 64,
                         {QStringLiteral("u_name"), QStringLiteral("u_jm")}},
                        {QStringLiteral("tduty"), QStringLiteral("所任职务："), 16, {QStringLiteral("u_duty")}},
                        {QStringLiteral("ttele"), QStringLiteral("联系电话："), 32, {QStringLiteral("u_tele")}},
                        {QStringLiteral("taddress"), QStringLiteral("联系地址："), 64, {QStringLiteral("u_address")}}};
    s.advanced.combine = GridFilter::Combine::Or;

    s.buttons = {ListButton::of(ListCommand::Add, {}, QStringLiteral("btn_Add")),
                 ListButton::of(ListCommand::Modify, {}, QStringLiteral("btn_Modi")),
                 ListButton::of(ListCommand::Delete, {}, QStringLiteral("btn_Dele")),
                 ListButton::of(ListCommand::Exit, {}, QStringLiteral("btn_Exit")),
                 ListButton::of(ListCommand::Print, {}, QStringLiteral("btn_Prin")),
                 ListButton::of(ListCommand::Search, {}, QStringLiteral("btn_Search")),
                 ListButton::of(ListCommand::All, {}, QStringLiteral("btn_All"))};
    s.menu = {MenuEntry::of(ListCommand::Add, QStringLiteral("增加(&U)"), QStringLiteral("btnRAdd")),
              MenuEntry::of(ListCommand::Modify, QStringLiteral("修改(&V)"), QStringLiteral("btnRModi")),
              MenuEntry::of(ListCommand::Delete, QStringLiteral("删除(&W)"), QStringLiteral("btnRDel")),
              MenuEntry::separator(),
              MenuEntry::of(ListCommand::Search, QStringLiteral("查找(&X)"), QStringLiteral("btnRSearch")),
              MenuEntry::of(ListCommand::All, QStringLiteral("全部(&Y)"), QStringLiteral("btnRAll")),
              MenuEntry::of(ListCommand::Print, QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin"))};

    // Delete: refused while a purchase receipt, sales document, fixed-asset detail, expense or
    // income, or journal row names the employee; then asked.
    s.remove.order = {DeleteStep::Usage, DeleteStep::Confirm};
    s.remove.keyField = QStringLiteral("u_sn");
    // jxc_zcmx and jxc_xjyh are matched on u_name, with the name column in the third slot. The
    // other three tables are matched on u_sn.
    s.remove.usage = {{QStringLiteral("jxc_jhd"), QStringLiteral("u_sn"), {}},
                      {QStringLiteral("jxc_lsxsd"), QStringLiteral("u_sn"), {}},
                      {QStringLiteral("jxc_zcmx"), QStringLiteral("u_name"), QStringLiteral("u_name")},
                      {QStringLiteral("jxc_yyfy"), QStringLiteral("u_sn"), {}},
                      {QStringLiteral("jxc_xjyh"), QStringLiteral("u_name"), QStringLiteral("u_name")}};
    s.remove.usageMessage = QStringLiteral("该员工已发生过业务，不能删除！");
    s.remove.confirmText = QStringLiteral("您确定要删除当前员工吗！");
    s.remove.table = QStringLiteral("jxc_user");
    s.remove.keyColumn = QStringLiteral("u_sn");

    // The print uses the same fields as the list, with the shorter heading "职务" for the duty
    // column.
    s.print = {QStringLiteral("user"), QStringLiteral("员工信息"), QStringLiteral("打印日期："),
               {GridColumn::text(QStringLiteral("u_name"), QStringLiteral("员工姓名")),
                GridColumn::text(QStringLiteral("u_duty"), QStringLiteral("职务")),
                GridColumn::number(QStringLiteral("u_tc"), QStringLiteral("提成比例"), PercentFormat),
                GridColumn::text(QStringLiteral("u_tele"), QStringLiteral("联系电话")),
                GridColumn::text(QStringLiteral("u_address"), QStringLiteral("联系地址")),
                GridColumn::text(QStringLiteral("u_note"), QStringLiteral("备注"))},
               true};
    s.size = QSize(820, 480);
    build(s);
}

void TF_User::addRow()
{
    const QString code = showEmployeeAdd();
    // An empty code means the dialog was cancelled. Otherwise the new row is located by its u_sn
    // in the reopened query.
    if (!code.isEmpty())
        grid()->setCurrentRow(query().locate(QStringLiteral("u_sn"), code));
}

void TF_User::modifyRow(int row)
{
    // The id is read before the dialog opens, because its save reopens Q_User and the row index
    // may then move.
    const qint64 id = grid()->value(row, QStringLiteral("id")).toLongLong();
    if (showEmployeeModify(id))
        grid()->setCurrentRow(query().locate(QStringLiteral("id"), id));
}

// ---------------------------------------------------------------------------

EmployeeDialog::EmployeeDialog(const QString& className, const QString& caption, QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(className);
    setWindowTitle(caption);
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    tname_ = addLabelledBox(form, 0, QStringLiteral("员工姓名："), QStringLiteral("tname"), 16, this);
    tduty_ = addLabelledBox(form, 1, QStringLiteral("所任职务："), QStringLiteral("tduty"), 16, this);
    ttc_ = addLabelledBox(form, 2, QStringLiteral("提成比例："), QStringLiteral("ttc"), 5, this);
    // A percentage with at most two decimals; the percent sign may be typed.
    ttc_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}(\\.\\d{0,2})?%?")),
                                                      ttc_));
    form->addWidget(new QLabel(QStringLiteral("（例如,输入5\n表示提成5%）"), this), 2, 2);
    ttele_ = addLabelledBox(form, 3, QStringLiteral("联系电话："), QStringLiteral("ttele"), 32, this);
    taddress_ = addLabelledBox(form, 4, QStringLiteral("联系地址："), QStringLiteral("taddress"), 64, this);
    tnote_ = addLabelledBox(form, 5, QStringLiteral("备        注："), QStringLiteral("tnote"), 100, this);
    form->addWidget(new QLabel(QStringLiteral("业务权限："), this), 6, 0);
    auto* rights = new QHBoxLayout;
    cbCg_ = new QCheckBox(QStringLiteral("进货管理"), this);
    cbCg_->setObjectName(QStringLiteral("cbCg"));
    cbXs_ = new QCheckBox(QStringLiteral("销售管理"), this);
    cbXs_->setObjectName(QStringLiteral("cbXs"));
    cbKc_ = new QCheckBox(QStringLiteral("库存管理"), this);
    cbKc_->setObjectName(QStringLiteral("cbKc"));
    rights->addWidget(cbCg_);
    rights->addWidget(cbXs_);
    rights->addWidget(cbKc_);
    rights->addStretch();
    form->addLayout(rights, 6, 1, 1, 2);
    root->addLayout(form);
    auto* ok = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), this);
    auto* cancel = makeButton(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel"), this);
    addButtonRow(root, {ok, cancel});
    connect(ok, &QPushButton::clicked, this, &EmployeeDialog::saveValue);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setSaveKey([this] { saveValue(); });
}


// Copies the boxes as typed, without trimming. Only saveValue trims, and only to check that the
// name is not empty.
EmployeeInput EmployeeDialog::input() const
{
    EmployeeInput in;
    in.name = tname_->text();
    in.duty = tduty_->text();
    in.commission = ttc_->text();
    in.phone = ttele_->text();
    in.address = taddress_->text();
    in.note = tnote_->text();
    in.purchase = cbCg_->isChecked();
    in.sales = cbXs_->isChecked();
    in.stock = cbKc_->isChecked();
    return in;
}

void EmployeeDialog::setInput(const EmployeeInput& in)
{
    tname_->setText(in.name);
    tduty_->setText(in.duty);
    ttc_->setText(in.commission);
    ttele_->setText(in.phone);
    taddress_->setText(in.address);
    tnote_->setText(in.note);
    cbCg_->setChecked(in.purchase);
    cbXs_->setChecked(in.sales);
    cbKc_->setChecked(in.stock);
}

void EmployeeDialog::saveValue()
{
    const EmployeeInput in = input();
    // A name of only spaces counts as empty.
    if (in.name.trimmed().isEmpty()) {
        showInfo(QStringLiteral("员工姓名必须填写！"), this);
        return;
    }
    const std::optional<EmployeeSave> result = save(in);
    // std::nullopt means the write failed inside guarded. The dialog stays open, and this method
    // shows no further message.
    if (!result)
        return;
    // A duplicate name is reported and the dialog stays open, so the name can be changed.
    if (*result == EmployeeSave::Duplicate) {
        showInfo(QStringLiteral("员工姓名不能重复！"), this);
        return;
    }
    accept();
}

// ---------------------------------------------------------------------------

TF_User_Add::TF_User_Add(QWidget* parent)
    : EmployeeDialog(QStringLiteral("TF_User_Add"), QStringLiteral("增加员工"), parent)
{
}

void TF_User_Add::formShow()
{
    EmployeeInput in;
    // A new employee starts with every box empty and all rights unchecked, except the commission
    // "0.00".
    in.commission = QStringLiteral("0.00");
    setInput(in);
    tname_->setFocus();
}

std::optional<EmployeeSave> TF_User_Add::save(const EmployeeInput& in)
{
    // The initial Done is returned only when guarded succeeds and the call has set result.
    EmployeeSave result = EmployeeSave::Done;
    const bool ok = guarded([&] {
        QString code;
        // addEmployee fills code with the new employee's number. It is kept only when the add
        // succeeded, for showEmployeeAdd to return.
        result = addEmployee(F_DataModule->db(), in, &code);
        if (result == EmployeeSave::Done) {
            savedCode_ = code;
            // Reopening the list's query makes the new row available to the locate in
            // TF_User::addRow.
            F_DataModule->query(QStringLiteral("Q_User")).reopen();
        }
    });
    if (!ok)
        return std::nullopt;
    return result;
}

// ---------------------------------------------------------------------------

TF_User_Modi::TF_User_Modi(QWidget* parent)
    : EmployeeDialog(QStringLiteral("TF_User_Modi"), QStringLiteral("修改员工"), parent)
{
}

void TF_User_Modi::formShow()
{
    guarded([this] {
        // When no row has id_, an empty EmployeeInput is set, so the form shows blank boxes and
        // unchecked rights.
        const auto rows = F_DataModule->db().selectRows(QStringLiteral("select * from jxc_user where id=?"), {id_});
        EmployeeInput in;
        if (!rows.isEmpty()) {
            const QVariantMap& r = rows.first();
            in.name = r.value(QStringLiteral("u_name")).toString();
            in.duty = r.value(QStringLiteral("u_duty")).toString();
            // The commission is shown with two decimals; for example, a stored 5 becomes "5.00".
            in.commission = Money::fromVariant(r.value(QStringLiteral("u_tc"))).toFixed(2);
            in.phone = r.value(QStringLiteral("u_tele")).toString();
            in.address = r.value(QStringLiteral("u_address")).toString();
            in.note = r.value(QStringLiteral("u_note")).toString();
            // The three rights columns are read through bitIsSet.
            in.purchase = bitIsSet(r.value(QStringLiteral("u_cg")));
            in.sales = bitIsSet(r.value(QStringLiteral("u_xs")));
            in.stock = bitIsSet(r.value(QStringLiteral("u_kc")));
        }
        setInput(in);
    });
    tname_->setFocus();
}

std::optional<EmployeeSave> TF_User_Modi::save(const EmployeeInput& in)
{
    EmployeeSave result = EmployeeSave::Done;
    const bool ok = guarded([&] {
        // The row is updated by the id given in setId. A duplicate name returns without reopening
        // Q_User.
        result = updateEmployee(F_DataModule->db(), id_, in);
        if (result == EmployeeSave::Done)
            F_DataModule->query(QStringLiteral("Q_User")).reopen();
    });
    if (!ok)
        return std::nullopt;
    return result;
}

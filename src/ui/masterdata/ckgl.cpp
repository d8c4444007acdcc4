/*
 * Builds the warehouse list from one MasterListSpec handed to build(). The add and modify dialogs
 * share WarehouseDialog, which checks the name and then calls the virtual save(). Each save runs
 * inside guarded() and refreshes the shared query Q_Ckxx. Add reopens it with allRowsStatement(),
 * while modify reopens it as it stands. After an accepted dialog, the list finds the warehouse
 * again by its ck_sn code and makes that row current.
 */
#include "ui/masterdata/ckgl.h"

#include "logic/core/textservice.h"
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

QString TF_Ckgl::allRowsStatement()
{
    // Highest id first, so the newest warehouse heads the list.
    return QStringLiteral("select * from jxc_ckxx order by id desc");
}

TF_Ckgl::TF_Ckgl(QWidget* parent)
    : TF_MasterList(parent)
{
    MasterListSpec s;
    s.className = QStringLiteral("TF_Ckgl");
    s.caption = QStringLiteral("仓库管理");
    s.queryName = QStringLiteral("Q_Ckxx");
    s.statement = allRowsStatement();
    s.columns = {GridColumn::text(QStringLiteral("ck_name"), QStringLiteral("仓库名称")),
                 GridColumn::text(QStringLiteral("ck_fzr"), QStringLiteral("负责人")),
                 GridColumn::text(QStringLiteral("ck_tele"), QStringLiteral("联系电话")),
                 GridColumn::text(QStringLiteral("ck_address"), QStringLiteral("仓库地址")),
                 GridColumn::check(QStringLiteral("ck_default"), QStringLiteral("默认仓库")),
                 GridColumn::check(QStringLiteral("ck_pos"), QStringLiteral("默认POS仓库")),
                 GridColumn::text(QStringLiteral("ck_note"), QStringLiteral("备注"))};
    // The footer shows the caption under the name column, together with a row count.
    s.footer = {FooterCell::captionCount(QStringLiteral("ck_name"), QStringLiteral("合计:"))};
    s.fillWidth = true;

    // Quick search in the database over name, short code, person in charge, phone, address
    // (the trimmed box; likeAnyForm() normalises it).
    s.quick.label = QStringLiteral("请输入仓库的相关信息进行查询：");
    s.quick.boxName = QStringLiteral("tkey");
    s.quick.buttonName = QStringLiteral("btnSearch2");
    s.quick.where = SearchWhere::Database;
    // An empty key leaves only "1=1 ", so every warehouse is listed. Otherwise likeAnyForm appends
    // its values to params in the same order as its placeholders. For example, key "北" gives
    // "select * from jxc_ckxx where 1=1 and <match over the five columns> order by id desc".
    s.quick.statement = [](const QString& key) {
        QString where = QStringLiteral("1=1 ");
        SqlParams params;
        if (!key.isEmpty()) {
            where += QStringLiteral("and ") +
                     likeAnyForm({QStringLiteral("ck_name"), QStringLiteral("ck_jm"), QStringLiteral("ck_fzr"),
                              QStringLiteral("ck_tele"), QStringLiteral("ck_address")},
                             key, params);
        }
        // The statement and its bound values travel together, so each placeholder keeps its value.
        return qMakePair(QStringLiteral("select * from jxc_ckxx where ") + where + QStringLiteral(" order by id desc"),
                         params);
    };

    // Advanced search: every filled box narrows (AND), in the database; the boxes keep their text.
    s.advanced.className = QStringLiteral("TF_Ckgl_Search");
    s.advanced.caption = QStringLiteral("仓库查找");
    s.advanced.boxes = {{QStringLiteral("tname"), QStringLiteral("仓库名称："), 32, {}},
                        {QStringLiteral("tfzr"), QStringLiteral("负  责  人："), 16, {}},
                        {QStringLiteral("ttele"), QStringLiteral("联系电话："), 32, {}},
                        {QStringLiteral("taddress"), QStringLiteral("仓库地址："), 32, {}}};
    s.advanced.combine = GridFilter::Combine::And;
    s.advanced.where = SearchWhere::Database;
    s.advanced.keepText = true;
    s.advanced.clearQuickBox = true;
    s.advanced.okCaption = QStringLiteral("查询(F5)");
    s.advanced.cancelCaption = QStringLiteral("退出(Esc)");
    s.advanced.statement = [](const QStringList& v) {
        QString where = QStringLiteral("1=1 ");
        SqlParams params;
        // This list is index-aligned with advanced.boxes: box i searches fields.at(i), and the
        // name box also matches the ck_jm column. Each filled box adds one "and" clause. For
        // example, filling only the person box gives "1=1  and <match on ck_fzr> ".
        // QStringList::value returns an empty string past the end, so missing values are skipped.
        const QList<QStringList> fields = {{QStringLiteral("ck_name"), QStringLiteral("ck_jm")},
                                           {QStringLiteral("ck_fzr")},
                                           {QStringLiteral("ck_tele")},
                                           {QStringLiteral("ck_address")}};
        for (int i = 0; i < fields.size(); ++i) {
            const QString value = v.value(i);
            if (!value.isEmpty())
                where += QStringLiteral(" and ") + likeAnyForm(fields.at(i), value, params) + QLatin1Char(' ');
        }
        return qMakePair(QStringLiteral("select * from jxc_ckxx where ") + where + QStringLiteral(" order by id desc"),
                         params);
    };

    s.buttons = {ListButton::of(ListCommand::Add), ListButton::of(ListCommand::Modify),
                 ListButton::of(ListCommand::Delete), ListButton::of(ListCommand::Search),
                 ListButton::of(ListCommand::Print), ListButton::of(ListCommand::Exit)};
    s.menu = {MenuEntry::of(ListCommand::Add, QStringLiteral("增加(&T)"), QStringLiteral("btnRAdd")),
              MenuEntry::of(ListCommand::Modify, QStringLiteral("修改(&V)"), QStringLiteral("btnRModi")),
              MenuEntry::of(ListCommand::Delete, QStringLiteral("删除(&W)"), QStringLiteral("btnRDel")),
              MenuEntry::separator(),
              MenuEntry::of(ListCommand::Search, QStringLiteral("查找(&X)"), QStringLiteral("btnRSearch")),
              MenuEntry::of(ListCommand::All, QStringLiteral("全部(&Y)"), QStringLiteral("btnRAll")),
              MenuEntry::of(ListCommand::Print, QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin"))};

    // Delete: asked first, then refused for a warehouse with stock rows or the built-in one.
    s.remove.order = {DeleteStep::Confirm, DeleteStep::Usage, DeleteStep::Seed};
    s.remove.keyField = QStringLiteral("ck_sn");
    // The check reads the jxc_kcsp table, matching on its ck_sn column.
    s.remove.usage = {{QStringLiteral("jxc_kcsp"), QStringLiteral("ck_sn"), {}}};
    s.remove.usageMessage = QStringLiteral("该仓库中有商品，不能删除！");
    s.remove.seedMessage = QStringLiteral("该该仓库为系统内置仓库，不能删除！");
    s.remove.confirmText = QStringLiteral("您确定要删除该仓库信息吗！");
    s.remove.table = QStringLiteral("jxc_ckxx");
    s.remove.keyColumn = QStringLiteral("ck_sn");

    // The printout leaves out the two check columns, ck_default and ck_pos, that the grid shows.
    s.print = {QStringLiteral("ckxx"), QStringLiteral("仓库信息"), QStringLiteral("报表日期："),
               {GridColumn::text(QStringLiteral("ck_name"), QStringLiteral("仓库名称")),
                GridColumn::text(QStringLiteral("ck_fzr"), QStringLiteral("负责人")),
                GridColumn::text(QStringLiteral("ck_tele"), QStringLiteral("联系电话")),
                GridColumn::text(QStringLiteral("ck_address"), QStringLiteral("仓库地址")),
                GridColumn::text(QStringLiteral("ck_note"), QStringLiteral("备注"))}};
    s.size = QSize(820, 480);
    // build() consumes the spec, so every field of s has to be set before this call.
    build(s);
}

void TF_Ckgl::addRow()
{
    // The registry may return null, and then nothing happens.
    auto* dlg = WindowRegistry::instance().get<TF_Ckgl_Add>(QStringLiteral("TF_Ckgl_Add"));
    if (dlg && execModal(dlg) == QDialog::Accepted)
        grid()->setCurrentRow(query().locate(QStringLiteral("ck_sn"), dlg->savedCode()));
}

void TF_Ckgl::modifyRow(int row)
{
    auto* dlg = WindowRegistry::instance().get<TF_Ckgl_Modi>(QStringLiteral("TF_Ckgl_Modi"));
    if (!dlg)
        return;
    // The code is handed over before the dialog is shown, because formShow() loads the warehouse
    // by it.
    const QString code = grid()->displayText(row, QStringLiteral("ck_sn"));
    dlg->setCode(code);
    // The row is found again by code, because reopening the query can move rows.
    if (execModal(dlg) == QDialog::Accepted)
        grid()->setCurrentRow(query().locate(QStringLiteral("ck_sn"), code));
}

// ---------------------------------------------------------------------------

WarehouseDialog::WarehouseDialog(const QString& className, const QString& caption, QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(className);
    setWindowTitle(caption);
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    // Each box is placed on its own grid row (0 to 4), with its label, object name and the number
    // passed as its limit.
    tname_ = addLabelledBox(form, 0, QStringLiteral("仓库名称："), QStringLiteral("tname"), 32, this);
    tfzr_ = addLabelledBox(form, 1, QStringLiteral("负  责  人："), QStringLiteral("tfzr"), 16, this);
    ttele_ = addLabelledBox(form, 2, QStringLiteral("联系电话："), QStringLiteral("ttele"), 32, this);
    taddress_ = addLabelledBox(form, 3, QStringLiteral("仓库地址："), QStringLiteral("taddress"), 32, this);
    tnote_ = addLabelledBox(form, 4, QStringLiteral("备        注："), QStringLiteral("tnote"), 64, this);
    root->addLayout(form);
    auto* flags = new QHBoxLayout;
    cbDefault_ = new QCheckBox(QStringLiteral("默认仓库"), this);
    cbDefault_->setObjectName(QStringLiteral("cbDefault"));
    cbPos_ = new QCheckBox(QStringLiteral("默认POS仓库"), this);
    cbPos_->setObjectName(QStringLiteral("cbPos"));
    flags->addWidget(cbDefault_);
    flags->addWidget(cbPos_);
    flags->addStretch();
    root->addLayout(flags);
    auto* ok = makeButton(QStringLiteral("保存(F5)"), QStringLiteral("btnOk"), this);
    auto* exit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    addButtonRow(root, {ok, exit});
    connect(ok, &QPushButton::clicked, this, &WarehouseDialog::saveValue);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // The save key runs the same check-and-save path as the OK button.
    setSaveKey([this] { saveValue(); });
}


WarehouseInput WarehouseDialog::input() const
{
    // A positional aggregate: the order (name, person, phone, address, note, default flag, POS
    // flag) must match the field order of WarehouseInput.
    return {tname_->text(),     tfzr_->text(),          ttele_->text(),     taddress_->text(),
            tnote_->text(),     cbDefault_->isChecked(), cbPos_->isChecked()};
}

void WarehouseDialog::setInput(const WarehouseInput& in)
{
    tname_->setText(in.name);
    tfzr_->setText(in.person);
    ttele_->setText(in.phone);
    taddress_->setText(in.address);
    tnote_->setText(in.note);
    cbDefault_->setChecked(in.isDefault);
    cbPos_->setChecked(in.isPos);
}

void WarehouseDialog::saveValue()
{
    const WarehouseInput in = input();
    // A name made only of spaces is refused. The untrimmed texts are what reach save().
    if (in.name.trimmed().isEmpty()) {
        showInfo(QStringLiteral("仓库名称必须填写！"), this);
        return;
    }
    // When save() returns false, the dialog stays open with its input intact.
    if (save(in))
        accept();
}

// ---------------------------------------------------------------------------

TF_Ckgl_Add::TF_Ckgl_Add(QWidget* parent)
    : WarehouseDialog(QStringLiteral("TF_Ckgl_Add"), QStringLiteral("增加仓库"), parent)
{
}

void TF_Ckgl_Add::formShow()
{
    // A default WarehouseInput empties every box and sets both check boxes from its defaults.
    setInput({});
    tname_->setFocus();
}

bool TF_Ckgl_Add::save(const WarehouseInput& in)
{
    return guarded([&] {
        // The new code is kept so that TF_Ckgl::addRow can select the new row afterwards.
        savedCode_ = addWarehouse(F_DataModule->db(), in);
        // The list is reset to all rows, whatever search produced it before.
        F_DataModule->query(QStringLiteral("Q_Ckxx")).openQuery(TF_Ckgl::allRowsStatement());
    });
}

// ---------------------------------------------------------------------------

TF_Ckgl_Modi::TF_Ckgl_Modi(QWidget* parent)
    : WarehouseDialog(QStringLiteral("TF_Ckgl_Modi"), QStringLiteral("修改仓库"), parent)
{
}

void TF_Ckgl_Modi::formShow()
{
    guarded([this] {
        // The warehouse is looked up by the code given through setCode().
        const auto rows =
            F_DataModule->db().selectRows(QStringLiteral("select * from jxc_ckxx where ck_sn=?"), {code_});
        // An unknown code shows empty boxes.
        if (rows.isEmpty()) {
            setInput({});
            return;
        }
        const QVariantMap& r = rows.first();
        // bitIsSet turns the stored flag values into the two check-box states.
        setInput({r.value(QStringLiteral("ck_name")).toString(), r.value(QStringLiteral("ck_fzr")).toString(),
                  r.value(QStringLiteral("ck_tele")).toString(), r.value(QStringLiteral("ck_address")).toString(),
                  r.value(QStringLiteral("ck_note")).toString(), bitIsSet(r.value(QStringLiteral("ck_default"))),
                  bitIsSet(r.value(QStringLiteral("ck_pos")))});
    });
    // Focus goes to the name box even when the load inside guarded() failed.
    tname_->setFocus();
}

bool TF_Ckgl_Modi::save(const WarehouseInput& in)
{
    return guarded([&] {
        updateWarehouse(F_DataModule->db(), code_, in);
        // reopen() keeps the list's current statement rather than switching to allRowsStatement().
        F_DataModule->query(QStringLiteral("Q_Ckxx")).reopen();
    });
}

/*
 * Lists units of measure and hands the chosen name to the opener registered under HandoffCaller on
 * UnitChannel, through handback::write. TF_Dwgl_Add inserts a unit and hands the new name back the
 * same way. Both work on the shared query Q_Dw, newest unit first, so the list and the add dialog
 * see the same rows.
 */
#include "ui/masterdata/dwgl.h"

#include "logic/core/appstate.h"
#include "ui/blocks/combos.h"
#include "logic/core/handback.h"
#include "logic/masterdata/lookuplists.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void refillUnitCombo(QComboBox* combo, const QString& select)
{
    // The order "id desc" lists the newest unit first, after the add item, matching the list
    // window's own order.
    fillComboBox(F_DataModule->db(), combo, QStringLiteral("jxc_dw"), QStringLiteral("dw_name"),
                 QStringLiteral("id desc"), QStringLiteral("0"), AddUnitItem);
    // findText gives -1 when no item equals select, and index -1 leaves the combo with nothing
    // selected.
    combo->setCurrentIndex(combo->findText(select, Qt::MatchExactly));
}

TF_Dwgl::TF_Dwgl(QWidget* parent)
    : TF_MasterList(parent)
{
    MasterListSpec s;
    s.className = QStringLiteral("TF_Dwgl");
    s.caption = QStringLiteral("单位管理");
    s.queryName = QStringLiteral("Q_Dw");
    s.statement = QStringLiteral("select * from jxc_dw order by id desc");
    s.columns = {GridColumn::text(QStringLiteral("dw_sn"), QStringLiteral("编号")),
                 GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位名称"))};
    s.fillWidth = true;
    s.buttons = {ListButton::of(ListCommand::Add), ListButton::of(ListCommand::Delete),
                 ListButton::custom(QStringLiteral("确定"), QStringLiteral("btnOK"), [this] { btnOKClick(); }),
                 ListButton::of(ListCommand::Exit)};
    // "确定" and a double click refill the caller's combo, also from an empty list (nothing
    // selected then).
    s.doubleClick = ListCommand::Custom;
    // Deleting only asks for confirmation, then removes the jxc_dw row matched on dw_sn.
    s.remove.order = {DeleteStep::Confirm};
    s.remove.keyField = QStringLiteral("dw_sn");
    s.remove.confirmText = QStringLiteral("您确定要删除该单位信息吗！");
    s.remove.table = QStringLiteral("jxc_dw");
    s.remove.keyColumn = QStringLiteral("dw_sn");
    s.size = QSize(420, 380);
    build(s);
    // A double click does the same as "确定": write back, then close.
    connect(grid(), &TFGrid::rowDoubleClicked, this, [this] { btnOKClick(); });
}

void TF_Dwgl::btnOKClick()
{
    setComValue();
    accept();
}

void TF_Dwgl::setComValue()
{
    // Sends the dw_name of the current row; the target registered for the tag decides what to do
    // with it, such as refilling its combo.
    handback::write(UnitChannel, HandoffCaller, grid()->displayText(grid()->currentRow(), QStringLiteral("dw_name")));
}

void TF_Dwgl::addRow()
{
    WindowRegistry::instance().show(QStringLiteral("TF_Dwgl_Add"));
}

void TF_Dwgl::afterDelete()
{
    // After a delete the opener receives the row now current, so a combo it refills no longer
    // holds the deleted unit.
    setComValue();
}

// ---------------------------------------------------------------------------

TF_Dwgl_Add::TF_Dwgl_Add(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Dwgl_Add"));
    setWindowTitle(QStringLiteral("增加单位"));
    auto* root = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("单位名称："), this));
    tname_ = new QLineEdit(this);
    tname_->setObjectName(QStringLiteral("tname"));
    setCharacterLimit(tname_, 32);
    line->addWidget(tname_, 1);
    root->addLayout(line);
    auto* btnSave = makeButton(QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), this);
    auto* btnExit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    addButtonRow(root, {btnSave, btnExit});
    connect(btnSave, &QPushButton::clicked, this, &TF_Dwgl_Add::saveValue);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    setSaveKey([this] { saveValue(); });
}

void TF_Dwgl_Add::formShow()
{
    tname_->clear();
    tname_->setFocus();
}


void TF_Dwgl_Add::saveValue()
{
    // A name of only spaces is refused, though a valid name is saved as typed.
    if (tname_->text().trimmed().isEmpty()) {
        showInfo(QStringLiteral("单位名称必须填写！"), this);
        return;
    }
    // If the insert or the reopen fails, ok is false and the dialog stays open with the name kept.
    const bool ok = guarded([this] {
        addUnit(F_DataModule->db(), tname_->text());
        SharedQuery& q = F_DataModule->query(QStringLiteral("Q_Dw"));
        q.reopen();
        // Newest first: the new unit is the first row.
        handback::write(UnitChannel, HandoffCaller, q.text(0, QStringLiteral("dw_name")));
    });
    if (ok)
        accept();
}

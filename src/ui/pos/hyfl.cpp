#include "ui/pos/hyfl.h"

#include "logic/core/textservice.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString InUseMessage = QStringLiteral("该分类已存在会员信息，不能删除！");

} // namespace

TF_Hyfl::TF_Hyfl(QWidget* parent)
    : TF_MasterList(parent)
{
    MasterListSpec s;
    s.className = QStringLiteral("TF_Hyfl");
    s.caption = QStringLiteral("会员级别设置");
    s.queryName = QStringLiteral("Q_Hyfl");
    // No statement: each opening reopens the one the last search left.
    s.columns = {GridColumn::text(QStringLiteral("hl_sn"), QStringLiteral("编号"), 90),
                 GridColumn::text(QStringLiteral("hl_name"), QStringLiteral("级别名称"), 150),
                 GridColumn::number(QStringLiteral("hl_zk"), QStringLiteral("级别折扣"), fmt::Decimal2, 90),
                 GridColumn::number(QStringLiteral("hl_jfxx"), QStringLiteral("积分下限"), fmt::Decimal2, 100),
                 GridColumn::number(QStringLiteral("hl_jfsx"), QStringLiteral("积分上限"), fmt::Decimal2, 100)};
    s.fillWidth = true;
    s.quick.label = QStringLiteral("级别信息：");
    s.quick.boxName = QStringLiteral("tKey");
    s.quick.buttonName = QStringLiteral("btnSearch");
    s.quick.where = SearchWhere::Database;
    s.quick.statement = [](const QString& typed) {
        if (typed.isEmpty())
            return qMakePair(QStringLiteral("select * from jxc_hyfl order by id"), SqlParams());
        SqlParams params;
        const QString where = likeAnyForm({QStringLiteral("hl_sn"), QStringLiteral("hl_name")}, typed, params);
        return qMakePair(QStringLiteral("select * from jxc_hyfl where ") + where + QStringLiteral(" order by id"),
                         params);
    };
    s.buttons = {ListButton::of(ListCommand::Add), ListButton::of(ListCommand::Delete),
                 ListButton::of(ListCommand::Confirm), ListButton::of(ListCommand::Exit),
                 ListButton::of(ListCommand::Modify)};
    s.doubleClick = ListCommand::Confirm;
    s.remove.order = {DeleteStep::Usage, DeleteStep::Confirm};
    s.remove.keyField = QStringLiteral("id");
    s.remove.usage = {{QStringLiteral("jxc_hyxx"), QStringLiteral("hl_sn"), QStringLiteral("hl_sn")}};
    s.remove.usageMessage = InUseMessage;
    s.remove.confirmText = QStringLiteral("您确定要删除该类别信息吗！");
    // Checked again with the delete, in its transaction.
    s.remove.run = [](Database& db, const QString& id) {
        return deleteMemberLevel(db, id.toLongLong()) ? QString() : InUseMessage;
    };
    s.size = QSize(640, 420);
    build(s);
}

void TF_Hyfl::shown()
{
    if (searchBox())
        searchBox()->clear();
}

void TF_Hyfl::addRow()
{
    auto* dlg = WindowRegistry::instance().get<TF_Hyfl_Add>(QStringLiteral("TF_Hyfl_Add"));
    if (!dlg || execModal(dlg) != QDialog::Accepted)
        return;
    reopenAt(QStringLiteral("hl_sn"), dlg->savedCode());
}

void TF_Hyfl::modifyRow(int row)
{
    auto* dlg = WindowRegistry::instance().get<TF_Hyfl_Modi>(QStringLiteral("TF_Hyfl_Modi"));
    if (!dlg)
        return;
    const qint64 id = grid()->value(row, QStringLiteral("id")).toLongLong();
    dlg->setId(id);
    if (execModal(dlg) != QDialog::Accepted)
        return;
    reopenAt(QStringLiteral("id"), id);
}

// ---------------------------------------------------------------------------

MemberLevelDialog::MemberLevelDialog(const QString& className, const QString& caption, QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(className);
    setWindowTitle(caption);
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    tname_ = addLabelledBox(form, 0, QStringLiteral("级别名称："), QStringLiteral("tname"), 32, this);
    auto money = [this, form](int row, const QString& label, const QString& name) {
        form->addWidget(new QLabel(label, this), row, 0);
        auto* box = new MoneyEdit(2, 12, fmt::Decimal2, this);
        box->setObjectName(name);
        box->setNegativeAllowed(false);
        form->addWidget(box, row, 1);
        return box;
    };
    tzk_ = money(1, QStringLiteral("级别折扣："), QStringLiteral("tzk"));
    form->addWidget(new QLabel(QStringLiteral("1表示无折扣，\n0.8表示八折"), this), 1, 2);
    tjfxx_ = money(2, QStringLiteral("积分下限："), QStringLiteral("tjfxx"));
    tjfsx_ = money(3, QStringLiteral("积分上限："), QStringLiteral("tjfsx"));
    root->addLayout(form);
    addSaveExitButtons(root, QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { saveValue(); });
}

MemberLevelInput MemberLevelDialog::input() const
{
    return {tname_->text(), tzk_->value(), tjfxx_->value(), tjfsx_->value()};
}

void MemberLevelDialog::setInput(const MemberLevelInput& in)
{
    tname_->setText(in.name);
    tzk_->setValue(in.discount);
    tjfxx_->setValue(in.lowerPoints);
    tjfsx_->setValue(in.upperPoints);
}

void MemberLevelDialog::saveValue()
{
    if (tname_->text().trimmed().isEmpty()) {
        showInfo(QStringLiteral("分类名称必须填写！"), this);
        return;
    }
    if (tzk_->text().trimmed().isEmpty()) {
        showInfo(QStringLiteral("折扣必须填写！"), this);
        return;
    }
    if (save(input()))
        accept();
}

// ---------------------------------------------------------------------------

TF_Hyfl_Add::TF_Hyfl_Add(QWidget* parent)
    : MemberLevelDialog(QStringLiteral("TF_Hyfl_Add"), QStringLiteral("增加会员类别"), parent)
{
}

void TF_Hyfl_Add::formShow()
{
    setInput({QString(), Money(1), Money(1), Money(1)});
    tname_->setFocus();
}

bool TF_Hyfl_Add::save(const MemberLevelInput& in)
{
    return guarded([&] { savedCode_ = addMemberLevel(F_DataModule->db(), in); });
}

// ---------------------------------------------------------------------------

TF_Hyfl_Modi::TF_Hyfl_Modi(QWidget* parent)
    : MemberLevelDialog(QStringLiteral("TF_Hyfl_Modi"), QStringLiteral("修改会员分类"), parent)
{
}

void TF_Hyfl_Modi::formShow()
{
    setInput({});
    guarded([this] {
        const auto rows = F_DataModule->db().selectRows(QStringLiteral("select * from jxc_hyfl where id=?"), {id_});
        if (rows.isEmpty())
            return;
        const QVariantMap& r = rows.first();
        setInput({r.value(QStringLiteral("hl_name")).toString(), Money::fromVariant(r.value(QStringLiteral("hl_zk"))),
                  Money::fromVariant(r.value(QStringLiteral("hl_jfxx"))),
                  Money::fromVariant(r.value(QStringLiteral("hl_jfsx")))});
    });
    tname_->setFocus();
}

bool TF_Hyfl_Modi::save(const MemberLevelInput& in)
{
    return guarded([&] { updateMemberLevel(F_DataModule->db(), id_, in); });
}

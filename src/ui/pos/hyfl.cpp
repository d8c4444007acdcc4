/*
 * Builds the member-level list on TF_MasterList and the dialog shared by its add and modify
 * windows. The constructor fills one MasterListSpec (grid columns over jxc_hyfl, a database
 * search, the buttons and a guarded delete) and hands it to build. Adding and modifying go through
 * the registered TF_Hyfl_Add and TF_Hyfl_Modi windows. MemberLevelDialog fills its boxes in
 * formShow, with defaults for a new level or the row read from jxc_hyfl otherwise, and saveValue
 * writes them through addMemberLevel or updateMemberLevel before closing.
 */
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

// Shared by the usage check and the delete itself, so both refusals show the same text.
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
    // An empty box lists every level ordered by id. Otherwise likeAnyForm builds a clause over
    // hl_sn and hl_name and fills params with the typed text, and that clause is spliced between
    // "where" and "order by id".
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
    // Usage comes before Confirm, so the question is only asked when no row of jxc_hyxx refers to
    // the level through hl_sn.
    s.remove.order = {DeleteStep::Usage, DeleteStep::Confirm};
    s.remove.keyField = QStringLiteral("id");
    s.remove.usage = {{QStringLiteral("jxc_hyxx"), QStringLiteral("hl_sn"), QStringLiteral("hl_sn")}};
    s.remove.usageMessage = InUseMessage;
    s.remove.confirmText = QStringLiteral("您确定要删除该类别信息吗！");
    // Checked again with the delete, in its transaction.
    s.remove.run = [](Database& db, const QString& id) {
        // An empty string means the delete went through; a false result from deleteMemberLevel
        // gives back the in-use message. The id text goes through toLongLong, so text that is not
        // a number becomes 0.
        return deleteMemberLevel(db, id.toLongLong()) ? QString() : InUseMessage;
    };
    s.size = QSize(640, 420);
    build(s);
}

void TF_Hyfl::shown()
{
    // The search box may be absent, hence the null test before clearing.
    if (searchBox())
        searchBox()->clear();
}

void TF_Hyfl::addRow()
{
    // The new row is added through the TF_Hyfl_Add window, with hl_sn passed as the field the list
    // uses for it.
    addThrough(QStringLiteral("TF_Hyfl_Add"), QStringLiteral("hl_sn"));
}

void TF_Hyfl::modifyRow(int row)
{
    // The row index goes with the TF_Hyfl_Modi window, so the dialog edits that row's level.
    modifyThrough(QStringLiteral("TF_Hyfl_Modi"), row);
}

// ---------------------------------------------------------------------------

MemberLevelDialog::MemberLevelDialog(Mode mode, QWidget* parent)
    : ListEntryDialog(mode, mode == Mode::Add ? QStringLiteral("TF_Hyfl_Add") : QStringLiteral("TF_Hyfl_Modi"),
                      mode == Mode::Add ? QStringLiteral("增加会员类别") : QStringLiteral("修改会员分类"), parent)
{
    QGridLayout* form = this->form();
    tname_ = addLabelledBox(form, 0, QStringLiteral("级别名称："), QStringLiteral("tname"), 32, this);
    // Each call puts a label in column 0 and a non-negative MoneyEdit in column 1 of the given
    // row, and returns the box.
    auto money = [this, form](int row, const QString& label, const QString& name) {
        form->addWidget(new QLabel(label, this), row, 0);
        auto* box = new MoneyEdit(2, 12, fmt::Decimal2, this);
        box->setObjectName(name);
        box->setNegativeAllowed(false);
        form->addWidget(box, row, 1);
        return box;
    };
    tzk_ = money(1, QStringLiteral("级别折扣："), QStringLiteral("tzk"));
    // The hint sits in column 2, beside the discount box of row 1.
    form->addWidget(new QLabel(QStringLiteral("1表示无折扣，\n0.8表示八折"), this), 1, 2);
    tjfxx_ = money(2, QStringLiteral("积分下限："), QStringLiteral("tjfxx"));
    tjfsx_ = money(3, QStringLiteral("积分上限："), QStringLiteral("tjfsx"));
    addButtons(QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), [this] { saveValue(); });
}

MemberLevelInput MemberLevelDialog::input() const
{
    // The order here (name, discount, lower, upper) is the one setInput reads back.
    return {tname_->text(), tzk_->value(), tjfxx_->value(), tjfsx_->value()};
}

void MemberLevelDialog::setInput(const MemberLevelInput& in)
{
    tname_->setText(in.name);
    tzk_->setValue(in.discount);
    tjfxx_->setValue(in.lowerPoints);
    tjfsx_->setValue(in.upperPoints);
}

void MemberLevelDialog::formShow()
{
    if (mode() == Mode::Add) {
        // A new level starts without a discount, its bounds at 1.
        setInput({QString(), Money(1), Money(1), Money(1)});
    } else {
        // The boxes are emptied first, so when readRow returns an empty map they stay blank
        // instead of keeping earlier values.
        setInput({});
        const QVariantMap r = readRow(QStringLiteral("jxc_hyfl"));
        if (!r.isEmpty())
            setInput({r.value(QStringLiteral("hl_name")).toString(), Money::fromVariant(r.value(QStringLiteral("hl_zk"))),
                      Money::fromVariant(r.value(QStringLiteral("hl_jfxx"))),
                      Money::fromVariant(r.value(QStringLiteral("hl_jfsx")))});
    }
    tname_->setFocus();
}

void MemberLevelDialog::saveValue()
{
    // A name of spaces only is refused like an empty one.
    if (tname_->text().trimmed().isEmpty()) {
        showInfo(QStringLiteral("分类名称必须填写！"), this);
        return;
    }
    // This checks the box's text, not its value, so a typed 0 passes.
    if (tzk_->text().trimmed().isEmpty()) {
        showInfo(QStringLiteral("折扣必须填写！"), this);
        return;
    }
    const MemberLevelInput in = input();
    // Only the add path stores savedCode_. The dialog closes only when guarded reports that the
    // write finished; after a failed write it stays open with the input kept.
    const bool written = guarded([&] {
        Database& db = F_DataModule->db();
        if (mode() == Mode::Add)
            savedCode_ = addMemberLevel(db, in);
        else
            updateMemberLevel(db, id(), in);
    });
    if (written)
        accept();
}

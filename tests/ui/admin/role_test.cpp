/*
 * Checks the role list and the role dialog. It covers the rights tree the dialog shows, how ticked
 * nodes become one '0'/'1' string per rights group stored in jxc_role, how a stored role is loaded
 * and saved again, and which roles resist modify and delete. The fixture opens the role list
 * through the maintenance hub with nested dialog handlers. Its helpers select a row by role code,
 * tick or untick a command's node, and read a role's six rights columns in the group order cggl,
 * xsgl, kcgl, tjgl, rcgl, qtcz. In each string, character n belongs to the command at position n
 * of its group.
 */
#include "ui/admin/role.h"
#include "ui/admin/xtwh.h"
#include "adminfixture.h"
#include "ui/shell/shellcommands.h"

#include <QCheckBox>
#include <QTest>
#include <QTreeWidget>

namespace {

class RoleWindow : public AdminTest {
protected:
    // Opens the role list from the hub and runs the body on it.
    void withList(const std::function<void(TF_Role*)>& body)
    {
        ui->onDialog([&](QDialog* hub) {
            ui->onDialog([&](QDialog* d) {
                body(qobject_cast<TF_Role*>(d));
                return int(QDialog::Rejected);
            });
            qobject_cast<TF_Xtwh*>(hub)->runEntry("btnRole");
            return int(QDialog::Rejected);
        });
        // Showing the hub consumes the outer handler, which returns Rejected after the body has
        // run. The body has therefore finished before withList returns.
        WindowRegistry::instance().show("TF_Xtwh");
    }
    static void tick(RoleDialog* d, Command c, bool on = true)
    {
        // The checkbox sits in column 0; passing on as false unticks a single node even when its
        // group was ticked as a whole.
        d->commandItem(c)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    static void selectCode(TF_Role* list, const QString& code)
    {
        // locate gives the row of the code in the list's query, and making it current is what
        // Modify, Delete and a double click act on.
        list->grid()->setCurrentRow(list->query().locate("r_sn", code));
    }
    QStringList rightsOf(const QString& roleSn)
    {
        // The values come back in the select's column order, one rights string per group.
        const QVariantList r = db().queryRow("select cggl,xsgl,kcgl,tjgl,rcgl,qtcz from jxc_role where r_sn=?", {roleSn});
        QStringList out;
        for (const QVariant& v : r)
            out << v.toString();
        return out;
    }
};

// The rights tree as the role dialogs show it, group by group.
const std::vector<std::pair<QString, QStringList>>& expectedTree()
{
    // A child's index plus one is its position in the group's rights string. The groups hold 5,
    // 13, 7, 12, 13 and 15 commands, which makes the 65 checked below.
    static const std::vector<std::pair<QString, QStringList>> tree = {
        {"采购管理", {"采购进货", "采购退货", "往来账务", "采购单据查询", "当前库存查询"}},
        {"销售管理",
         {"商品销售", "顾客退货", "往来账务", "销售单据查询", "当前库存查询", "收银员POS销售", "POS销售流水账",
          "POS日结管理", "POS销售排行", "会员消费统计", "收银员收银统计", "收银员出入款管理", "POS商品销售统计"}},
        {"库存管理",
         {"库存调拨", "库存盘点", "库存报损报溢(修正库存)", "库存报警查询", "拆分、捆绑", "库存变动情况",
          "库存成本统计"}},
        {"统计报表",
         {"供货商供货统计", "商品采购统计", "业务员采购统计", "客户销售统计", "商品销售统计", "业务员销售统计",
          "库存变动查询", "库存成本统计", "营业分析", "商品销售排行", "单据查询", "音像查询"}},
        {"日常管理",
         {"供货商管理", "客户综合管理", "合同管理", "客户借货管理", "业务员管理", "商品调价", "报价管理",
          "赠品管理", "费用及收入", "现金银行", "固定资产", "财务报表", "库存变动查询"}},
        {"其它操作",
         {"商品管理", "供货商设置", "客户设置", "员工设置", "仓库设置", "会员管理", "操作员设置", "更换皮肤",
          "系统设置", "备份/恢复数据库", "查看日志", "清除日志", "商品期初建账", "报表设计", "条码打印"}},
    };
    return tree;
}

} // namespace

TEST_F(RoleWindow, TheTreeIsTheCommandCatalogueAndHoldsEveryCommandOfTheMainWindow)
{
    withList([&](TF_Role* list) {
        ui->onDialog([&](QDialog* d) {
            auto* dlg = qobject_cast<RoleDialog*>(d);
            QTreeWidget* tree = dlg->tvRights;
            EXPECT_EQ(tree->topLevelItemCount(), 6);
            // Returning early keeps the index loop from reading groups that are absent when the
            // count is wrong.
            if (tree->topLevelItemCount() != 6)
                return int(QDialog::Rejected);
            int commands = 0;
            for (int g = 0; g < 6; ++g) {
                const QTreeWidgetItem* group = tree->topLevelItem(g);
                EXPECT_EQ(group->text(0), expectedTree()[g].first);
                QStringList children;
                for (int i = 0; i < group->childCount(); ++i) {
                    children << group->child(i)->text(0);
                    // A new role starts with every node unticked.
                    EXPECT_EQ(group->child(i)->checkState(0), Qt::Unchecked);
                }
                EXPECT_EQ(children, expectedTree()[g].second) << g;
                commands += group->childCount();
            }
            EXPECT_EQ(commands, 65);
            return int(QDialog::Rejected);
        });
        click(list, "btnAdd");
    });
    // Every command of the main window's table is a node of the tree, under its right.
    for (const ShellCommand& c : shellCommands()) {
        if (!c.command)
            continue;
        const CommandRight& r = commandRight(*c.command);
        int group = 0;
        // rightsGroups is in tree order, so the index of the matching column is the tree group of
        // the command.
        while (rightsGroups()[group].column != r.column)
            ++group;
        EXPECT_EQ(c.caption, r.name);
        // position is 1-based, hence the minus one. value() gives an empty string out of range, so
        // a bad position fails the comparison instead of crashing.
        EXPECT_EQ(rightsTreeName(r.command), expectedTree()[group].second.value(r.position - 1))
            << c.controls.join(',').toStdString();
    }
    EXPECT_EQ(commandCatalogue().size(), 65u);
}

TEST_F(RoleWindow, TicksBecomeRightStringsOfTheGroupsLengths)
{
    withList([&](TF_Role* list) {
        EXPECT_EQ(list->windowTitle(), "角色管理");
        // A fresh database holds only the administrator role.
        EXPECT_EQ(list->grid()->footerText("r_sn"), "记录数：1");
        ui->onDialog([&](QDialog* d) {
            auto* dlg = qobject_cast<RoleDialog*>(d);
            EXPECT_EQ(d->windowTitle(), "增加角色");
            // F5 confirms like OK; with the name empty it shows the required-name message and
            // leaves the dialog open.
            QTest::keyClick(dlg->tname, Qt::Key_F5);
            EXPECT_EQ(ui->lastText("info"), "角色名称必须填写！");

            // The name is trimmed on save, and its ASCII apostrophe becomes a full-width quote, as
            // the r_name check shows.
            dlg->tname->setText(" 收银'员 ");
            // A whole group by its node, two commands of another.
            dlg->groupItem("cggl")->setCheckState(0, Qt::Checked);
            tick(dlg, Command::Sale);
            tick(dlg, Command::PosGoodsSales);
            tick(dlg, Command::ClearLog);
            EXPECT_EQ(dlg->groupItem("cggl")->checkState(0), Qt::Checked);
            EXPECT_EQ(dlg->groupItem("xsgl")->checkState(0), Qt::PartiallyChecked);
            EXPECT_EQ(dlg->groupItem("kcgl")->checkState(0), Qt::Unchecked);
            click(d, "btnOK");
            return d->result();
        });
        click(list, "btnAdd");
        // The new role takes the next code and becomes the current row.
        EXPECT_EQ(list->grid()->currentValue("r_sn").toString(), "100002");
        EXPECT_EQ(list->grid()->footerText("r_sn"), "记录数：2");
    });
    EXPECT_EQ(scalar("select r_name from jxc_role where r_sn='100002'"), "收银‘员");
    EXPECT_EQ(rightsOf("100002"), (QStringList{"11111", "1000000000001", "0000000", "000000000000", "0000000000000",
                                               "000000000001000"}));

    // "全选" ticks every node and unticks them again.
    withList([&](TF_Role* list) {
        ui->onDialog([&](QDialog* d) {
            auto* dlg = qobject_cast<RoleDialog*>(d);
            dlg->tname->setText("店长");
            // The select-all box ticks every group, and unticking it equals roleRightsFor with a
            // predicate that grants nothing. Ticking all again and then unticking ReportDesign,
            // qtcz position 14, stores "111111111111101". F5 pressed on the tree also confirms the
            // dialog.
            dlg->cbAll->setChecked(true);
            for (const RightsGroup& g : rightsGroups())
                EXPECT_EQ(dlg->groupItem(g.column)->checkState(0), Qt::Checked);
            EXPECT_EQ(dlg->rights(), (RoleRights{"11111", QString(13, '1'), QString(7, '1'), QString(12, '1'),
                                                 QString(13, '1'), QString(15, '1')}));
            dlg->cbAll->setChecked(false);
            EXPECT_EQ(dlg->rights(), roleRightsFor([](Command) { return false; }));
            dlg->cbAll->setChecked(true);
            tick(dlg, Command::ReportDesign, false);
            QTest::keyClick(dlg->tvRights, Qt::Key_F5);
            return d->result();
        });
        click(list, "btnAdd");
    });
    // The second role added in this test gets the code after 100002.
    EXPECT_EQ(rightsOf("100003"), (QStringList{"11111", QString(13, '1'), QString(7, '1'), QString(12, '1'),
                                               QString(13, '1'), "111111111111101"}));
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(RoleWindow, AReopenedRoleShowsItsTicksAndAShortStringIsSavedWhole)
{
    // Written elsewhere: shorter than the groups; missing positions are not allowed.
    addRoleRow("100002", "老角色", {"101", "01", "", "1", "0000000000001", "0000001"});
    withList([&](TF_Role* list) {
        selectCode(list, "100002");
        ui->onDialog([&](QDialog* d) {
            auto* dlg = qobject_cast<RoleDialog*>(d);
            EXPECT_EQ(d->windowTitle(), "修改角色");
            EXPECT_EQ(dlg->tname->text(), "老角色");
            // The select-all box stays off because not every node is ticked.
            EXPECT_FALSE(dlg->cbAll->isChecked());
            QStringList ticked;
            for (const CommandRight& r : commandCatalogue()) {
                if (dlg->commandItem(r.command)->checkState(0) == Qt::Checked)
                    ticked << r.column + QString::number(r.position);
            }
            EXPECT_EQ(ticked, (QStringList{"cggl1", "cggl3", "xsgl2", "tjgl1", "rcgl13", "qtcz7"}));
            tick(dlg, Command::Goods);
            click(d, "btnOK");
            return d->result();
        });
        // A double click on the current row opens the same modify dialog as the Modify button.
        Q_EMIT list->grid()->rowDoubleClicked(list->grid()->currentRow());
    });
    EXPECT_EQ(rightsOf("100002"), (QStringList{"10100", "0100000000000", "0000000", "100000000000", "0000000000001",
                                               "100000100000000"}));

    // Re-opened, the saved role shows the same ticks and saves the same strings.
    withList([&](TF_Role* list) {
        selectCode(list, "100002");
        ui->onDialog([&](QDialog* d) {
            auto* dlg = qobject_cast<RoleDialog*>(d);
            // rights() of the reopened dialog equals the stored strings, so loading and saving
            // again changes nothing.
            EXPECT_EQ(dlg->rights(), rightsOf("100002"));
            click(d, "btnOK");
            return d->result();
        });
        click(list, "btnModi");
    });
    EXPECT_EQ(rightsOf("100002"), (QStringList{"10100", "0100000000000", "0000000", "100000000000", "0000000000001",
                                               "100000100000000"}));
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(RoleWindow, TheAdministratorRoleAndARoleInUseStay)
{
    addRoleRow("100002", "收银员", {"1"});
    addRoleRow("100003", "临时", {"1"});
    addOperatorRow("100002", "li", "100002");
    withList([&](TF_Role* list) {
        // The administrator role can be neither modified nor deleted. A role held by an operator
        // cannot be deleted. An unused role is deleted only after Yes to a question whose default
        // is No, and No leaves all three rows.
        selectCode(list, "100001");
        click(list, "btnModi");
        EXPECT_EQ(ui->lastText("info"), "系统管理员不能修改！");
        click(list, "btnDele");
        EXPECT_EQ(ui->lastText("info"), "该角色已在使用，不能删除！");   // admin holds it
        selectCode(list, "100002");
        click(list, "btnDele");
        EXPECT_EQ(ui->lastText("info"), "该角色已在使用，不能删除！");
        selectCode(list, "100003");
        ui->answerNo();
        click(list, "btnDele");
        EXPECT_EQ(ui->lastText("question"), "您确定要删除选中的角色吗？");
        EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
        EXPECT_EQ(list->grid()->rowCount(), 3);
        ui->answerYes();
        click(list, "btnDele");
        EXPECT_EQ(list->grid()->rowCount(), 2);
    });
    EXPECT_EQ(count("jxc_role"), 2);
    // The administrator role's cggl keeps its 32 ones, longer than its five-command group, which
    // shows these actions never rewrote that role.
    EXPECT_EQ(scalar("select cggl from jxc_role where r_sn='100001'"), QString(32, '1'));
    EXPECT_EQ(ui->unexpected(), 0);
}

/*
 * Checks that a window registry builds a dialog through its registered factory only on first show
 * and then reuses that dialog under each call's title, and that an unregistered name returns -1.
 * Also checks that the scripted UI answers and records messages and questions in order. Both tests
 * run under a ScriptedUiScope, so queued handlers answer the dialogs.
 */
#include "ui/widgets/windowregistry.h"
#include "scriptedui.h"

#include <gtest/gtest.h>

TEST(WindowRegistry, CreatesOnFirstUseAndSharesTheObject)
{
    ScriptedUiScope ui;
    WindowRegistry reg;
    int made = 0;
    reg.add("TF_Kccx", [&] {
        ++made;
        return new QDialog;
    });
    EXPECT_EQ(reg.existing("TF_Kccx"), nullptr);
    QString seenTitle;
    // One handler is used per show: the first accepts, the second rejects, so each result shows
    // which show it answered.
    ui->onDialog([&](QDialog* d) {
        seenTitle = d->windowTitle();
        return int(QDialog::Accepted);
    });
    ui->onDialog([&](QDialog* d) {
        seenTitle = d->windowTitle();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(reg.show("TF_Kccx", "当前库存查询"), QDialog::Accepted);
    EXPECT_EQ(seenTitle, "当前库存查询");
    QDialog* first = reg.existing("TF_Kccx");
    EXPECT_EQ(reg.show("TF_Kccx", "库存商品变动查询"), QDialog::Rejected);
    EXPECT_EQ(seenTitle, "库存商品变动查询");
    EXPECT_EQ(reg.existing("TF_Kccx"), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(first->objectName(), "TF_Kccx");
    EXPECT_EQ(reg.show("TF_NotBuilt"), -1);
    reg.clear();
}

TEST(ScriptedUi, RecordsAndAnswers)
{
    ScriptedUiScope ui;
    // Only one question gets a yes. The second askYesNo therefore returns false and counts as the
    // single unexpected prompt.
    ui->answerYes();
    showInfo("信息已成功保存！");
    EXPECT_TRUE(askYesNo("是否要退出系统？"));
    EXPECT_FALSE(askYesNo("再问一次？"));
    EXPECT_EQ(ui->unexpected(), 1);
    ASSERT_EQ(ui->shown().size(), 3);
    EXPECT_EQ(ui->shown()[0].title, "系统提示");
    EXPECT_EQ(ui->shown()[1].title, "信息提醒");
    EXPECT_EQ(ui->lastText("info"), "信息已成功保存！");
}

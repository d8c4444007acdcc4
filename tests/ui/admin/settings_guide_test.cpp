/*
 * Tests the system settings window and the first-use guide. Saving the settings refuses a blank
 * company name or short name. Otherwise it replaces the company row and the single jxc_xtcs row,
 * writes the reminder flag to jxc_txdisp and reloads the settings globals, and a failure partway
 * through keeps the old rows. The guide is a five-step wizard whose step() reports the page. Step
 * 1 chooses demo or formal use, step 2 writes the company, step 3 asks before running the chosen
 * data cleanup, step 4 opens basic-data windows, and step 5 opens the chosen first document and
 * closes. companyRow joins name, short name, phone and address with '|', with NULL phone or
 * address as empty text.
 */
#include "adminfixture.h"

#include "logic/admin/system_settings.h"
#include "ui/admin/guide.h"
#include "ui/admin/xtcs.h"
#include "ui/masterdata/masterdata_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

namespace {

class SettingsWindow : public AdminTest {
protected:
    QString companyRow()
    {
        return scalar("select c_name||'|'||c_jc||'|'||ifnull(c_tele,'')||'|'||ifnull(c_address,'') from jxc_company");
    }
};

} // namespace

TEST_F(SettingsWindow, AnEmptyNameIsRefusedAndNothingChanges)
{
    TF_Xtcs w;
    w.show();
    EXPECT_EQ(shownText(&w, "tName"), "Orvane音像制品有限公司");
    // The first tab is current when the window first shows.
    EXPECT_EQ(w.PageControl1->currentWidget(), w.TabSheet1);
    const QString before = companyRow();
    const QString id = scalar("select id from jxc_xtcs");
    // Each required box is blanked in turn with spaces only, which count as empty. CompanyName is
    // set to a marker before OK, so the reload after the refusal shows when it returns to the
    // stored name.
    for (const char* box : {"tName", "tJc"}) {
        SCOPED_TRACE(box);
        w.show();
        type(&w, box, "  ");
        CompanyName = "changed";
        ui->clearShown();
        click(&w, "btnOK");
        EXPECT_EQ(ui->texts(), QStringList{"公司信息必须填写！"});
        EXPECT_EQ(companyRow(), before);
        // An unchanged settings id shows the row was not replaced.
        EXPECT_EQ(scalar("select id from jxc_xtcs"), id);
        // The settings are reloaded after the button, even after a refusal.
        EXPECT_EQ(CompanyName, "Orvane音像制品有限公司");
        EXPECT_TRUE(w.isVisible());
    }
}

TEST_F(SettingsWindow, SaveReplacesTheRowAndNormalisesTheCompany)
{
    // Both columns get values no control of the window holds, so the checks below show that saving
    // resets them.
    db().execSql("update jxc_xtcs set cs_djzddy=-1,cs_xsdj=1");
    TF_Xtcs w;
    w.show();
    // The name is trimmed, and the ASCII apostrophe is stored as a full-width quote in both the
    // name and the short name.
    type(&w, "tName", " 周's 影音(北京) ");
    type(&w, "tJc", "周's");
    type(&w, "tTele", "010-1234");
    type(&w, "tAddress", "");
    // Index 2 is saved as "2" and shows again as the preset purchase price.
    w.cs_cgdj->setCurrentIndex(2);
    // flags maps a setting column to its checkbox. All are cleared and then two are set; a ticked
    // flag is stored as -1 and a cleared one as 0, as the joined "2,-1,-1,0,2,3" shows.
    for (QCheckBox* box : std::as_const(w.flags))
        box->setChecked(false);
    w.flags.value("cs_xjyh")->setChecked(true);
    w.flags.value("cs_barunique")->setChecked(true);
    w.cs_posfkws->setValue(2);
    w.cs_xsws->setValue(3);
    w.chkSjtx->setChecked(true);
    const int oldId = scalar("select id from jxc_xtcs").toInt();
    // F5 saves and closes the window.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(companyRow(), "周‘s 影音(北京)|周‘s|010-1234|");
    EXPECT_EQ(count("jxc_xtcs"), 1);
    // Saving deletes the old settings row and inserts a new one, so the id grows while the count
    // stays one.
    EXPECT_GT(scalar("select id from jxc_xtcs").toInt(), oldId);
    EXPECT_EQ(scalar("select cs_cgdj||','||cs_xjyh||','||cs_barunique||','||cs_kc||','||cs_posfkws||','||cs_xsws "
                     "from jxc_xtcs"),
              "2,-1,-1,0,2,3");
    // Settings without a control take their defaults.
    EXPECT_EQ(scalar("select cs_djzddy from jxc_xtcs"), "0");
    EXPECT_EQ(scalar("select ifnull(cs_xsdj,'')from jxc_xtcs"), "");
    // The reminder box is stored inverted: ticked writes '0' and unticked writes '1', as the later
    // save shows.
    EXPECT_EQ(scalar("select t_sjtx from jxc_txdisp"), "0");
    EXPECT_EQ(CompanyShortName, "周‘s");
    EXPECT_EQ(OptPurchasePriceMode, "2");
    EXPECT_EQ(OptCashBank, "True");

    // Shown again, the window shows what was stored; the reminders switched off again.
    w.show();
    // Showing the window again reloads every control from the stored row.
    EXPECT_EQ(w.cs_cgdj->currentText(), "预设进价");
    EXPECT_TRUE(w.flags.value("cs_xjyh")->isChecked());
    EXPECT_FALSE(w.flags.value("cs_kc")->isChecked());
    EXPECT_EQ(w.cs_xsws->value(), 3);
    EXPECT_TRUE(w.chkSjtx->isChecked());
    w.chkSjtx->setChecked(false);
    click(&w, "btnOK");
    EXPECT_EQ(scalar("select t_sjtx from jxc_txdisp"), "1");
}

TEST_F(SettingsWindow, AFailureAfterTheDeleteKeepsTheOldRow)
{
    // The trigger makes each insert into jxc_xtcs fail after the save has deleted the old row. The
    // old id and values and the company row are still there afterwards, so the delete and the
    // company update are undone along with the failed insert.
    db().execSql("create trigger no_settings before insert on jxc_xtcs begin select raise(abort,'磁盘已满'); end");
    const QString before = scalar("select id||cs_kc from jxc_xtcs");
    TF_Xtcs w;
    w.show();
    type(&w, "tName", "新名称");
    click(&w, "btnOK");
    // The single shown entry is the error message; the window stays open.
    EXPECT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(scalar("select id||cs_kc from jxc_xtcs"), before);
    EXPECT_EQ(companyRow(), "Orvane音像制品有限公司|Orvane音像|010-12345678|");
    EXPECT_TRUE(w.isVisible());
}

// --- The first-use guide ------------------------------------------------------------

namespace {

class Guide : public SettingsWindow {
protected:
    // The masterdata windows are registered so step four's buttons open real windows. A new guide
    // is shown for each test and destroyed before the base TearDown runs.
    void SetUp() override
    {
        SettingsWindow::SetUp();
        registerMasterdataWindows();
        guide = std::make_unique<TF_Guide>();
        guide->show();
    }
    void TearDown() override
    {
        guide.reset();
        SettingsWindow::TearDown();
    }
    void toStep3()
    {
        // Formal use plus OK1 reaches step 2, and Next2 saves the existing company, whose name is
        // not blank, and moves to step 3.
        guide->rbFormal->setChecked(true);
        click(guide.get(), "btnOK1");
        click(guide.get(), "btnNext2");
        ASSERT_EQ(guide->step(), 3);
    }
    std::unique_ptr<TF_Guide> guide;
};

} // namespace

TEST_F(Guide, StepOneAndTwoWriteTheCompanyAsTyped)
{
    EXPECT_EQ(guide->step(), 1);
    EXPECT_EQ(shownText(guide.get(), "lblTop3"), "欢迎使用Orvane进销存管理系统");
    // OK1 reads as confirm while demo is chosen and changes caption when formal use is chosen.
    // With demo chosen, OK1 closes the guide, as the end of this test shows.
    EXPECT_EQ(guide->btnOK1->text(), "确定");
    guide->rbFormal->setChecked(true);
    EXPECT_EQ(guide->btnOK1->text(), "下一步");
    click(guide.get(), "btnOK1");
    EXPECT_EQ(guide->step(), 2);
    EXPECT_EQ(shownText(guide.get(), "tJc"), "Orvane音像");

    // Without a full name the step stays, without a word.
    type(guide.get(), "tName", " ");
    click(guide.get(), "btnNext2");
    EXPECT_EQ(guide->step(), 2);
    EXPECT_TRUE(ui->shown().isEmpty());

    // Unlike the settings window, the guide trims the name but keeps the apostrophe, and it stores
    // an empty short name as empty.
    type(guide.get(), "tName", " 周's 影音 ");
    type(guide.get(), "tJc", "");
    click(guide.get(), "btnNext2");
    EXPECT_EQ(guide->step(), 3);
    EXPECT_EQ(companyRow(), "周's 影音||010-12345678|");

    // With no company row a new one is written.
    click(guide.get(), "btnPrev3");
    // Without a company row, Next2 inserts one.
    db().execSql("delete from jxc_company");
    click(guide.get(), "btnNext2");
    EXPECT_EQ(count("jxc_company"), 1);
    EXPECT_EQ(companyRow(), "周's 影音||010-12345678|");

    // Opened again, the guide starts at step one with its first choice.
    guide->hide();
    guide->show();
    EXPECT_EQ(guide->step(), 1);
    EXPECT_TRUE(guide->rbDemo->isChecked());
    click(guide.get(), "btnOK1");
    EXPECT_FALSE(guide->isVisible());
}

TEST_F(Guide, StepThreeRunsTheChosenResetAfterTheQuestion)
{
    // Every choice empties the log. Choice 0 also removes the goods, the supplier and the extra
    // operator and restores the default company name. Choice 1 removes only the supplier. Choice 2
    // keeps goods, supplier and operator.
    const struct {
        int choice;
        bool goodsKept;
        bool partnersKept;
        bool companyBack;
    } cases[] = {{0, false, false, true}, {1, true, false, false}, {2, true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        db().execSql("insert into jxc_goods (g_sn,g_name) values ('10000001','测试影碟')");
        db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name) values ('100009','测试供货商')");
        db().execSql("insert into jxc_log (log_time,a_name,log_note) values ('2026-03-15 10:00:00','admin','x')");
        db().execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd) values ('100002','zhou','100001','')");
        // Each round reopens the guide at step 1 and walks to step 3. The company name is changed
        // only after step 2 has saved it, so the check shows whether the cleanup restores it.
        guide->hide();
        guide->show();
        toStep3();
        db().execSql("update jxc_company set c_name='改过的'");
        guide->cleanChoices.at(c.choice)->setChecked(true);

        // No keeps everything and the step.
        ui->answerNo();
        click(guide.get(), "btnNext3");
        EXPECT_EQ(guide->step(), 3);
        EXPECT_EQ(count("jxc_log"), 1);

        ui->clearShown();
        ui->answerYes();
        click(guide.get(), "btnNext3");
        EXPECT_EQ(ui->texts(), QStringList{"您确定要进行数据清理操做吗？"});
        EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
        EXPECT_EQ(guide->step(), 4);
        EXPECT_EQ(count("jxc_log"), 0);
        EXPECT_EQ(count("jxc_goods", "g_sn='10000001'"), c.goodsKept ? 1 : 0);
        EXPECT_EQ(count("jxc_ghsxx", "ghs_sn='100009'"), c.partnersKept ? 1 : 0);
        EXPECT_EQ(count("jxc_admin"), c.goodsKept ? 2 : 1);
        EXPECT_EQ(scalar("select c_name from jxc_company"), c.companyBack ? "Orvane音像制品有限公司" : "改过的");
        // The CompanyName global follows whatever name is stored after the cleanup.
        EXPECT_EQ(CompanyName, scalar("select c_name from jxc_company"));
        // The choice stays for the next time.
        guide->hide();
        guide->show();
        EXPECT_TRUE(guide->cleanChoices.at(c.choice)->isChecked());
        // The seeded rows are removed so the next case starts from the same data.
        db().execSql("delete from jxc_goods");
        db().execSql("delete from jxc_ghsxx where ghs_sn='100009'");
        db().execSql("delete from jxc_admin where a_name='zhou'");
    }

    // Skipping asks its own question.
    toStep3();
    // Choice 3 skips cleanup. Its question is asked on both clicks with plain Yes/No buttons
    // rather than default No, and the log row stays.
    guide->cleanChoices.at(3)->setChecked(true);
    db().execSql("insert into jxc_log (log_time,a_name,log_note) values ('2026-03-15 10:00:00','admin','x')");
    ui->clearShown();
    ui->answerNo();
    click(guide.get(), "btnNext3");
    EXPECT_EQ(guide->step(), 3);
    ui->answerYes();
    click(guide.get(), "btnNext3");
    EXPECT_EQ(ui->texts(), (QStringList{"您确定不清除任何数据，准备进行下一步吗？", "您确定不清除任何数据，准备进行下一步吗？"}));
    EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNo);   // nothing is deleted
    EXPECT_EQ(guide->step(), 4);
    EXPECT_EQ(count("jxc_log"), 1);
}

TEST_F(Guide, StepsFourAndFiveOpenTheirWindows)
{
    toStep3();
    guide->cleanChoices.at(3)->setChecked(true);
    ui->answerYes();
    click(guide.get(), "btnNext3");
    ASSERT_EQ(guide->step(), 4);
    // Each basic-data button opens its window, without a rights check.
    CurrentRoleSn = "100009";
    QStringList opened;
    // The buttons open the seven windows listed below in button order, each answered with
    // Rejected.
    for (QPushButton* b : std::as_const(guide->basicButtons)) {
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
        ui->onDialog([&](QDialog* d) {
            opened << d->objectName();
            return int(QDialog::Rejected);
        });
        b->click();
    }
    EXPECT_EQ(opened, (QStringList{"TF_Admin", "TF_Ghsgl", "TF_Khgl", "TF_Ckgl", "TF_User", "TF_Spxxgl", "TF_Xtcs"}));
    click(guide.get(), "btnNext4");
    ASSERT_EQ(guide->step(), 5);
    // Purchase is preselected as the first document.
    EXPECT_TRUE(guide->rbPurchase->isChecked());

    // "完成" opens the purchase receipt and closes the guide after it.
    WindowRegistry::instance().add("TF_Cgjh", [] {
        auto* d = new QDialog;
        d->setObjectName("TF_Cgjh");
        return d;
    });
    ui->onDialog([&](QDialog* d) {
        opened << d->objectName();
        return int(QDialog::Rejected);
    });
    click(guide.get(), "btnFinish");
    EXPECT_EQ(opened.last(), "TF_Cgjh");
    EXPECT_FALSE(guide->isVisible());
}

/*
 * Tests the reminders window TF_Sjtx against a seeded database. Each test writes reminder rules
 * into jxc_tx, sales with an owed balance into jxc_lsxsd and minimum stock into jxc_goods, then
 * opens the window through the registry and checks its three tabs, its dialogs and what they
 * store. Dialogs are answered by ui->onDialog callbacks, which run when the window opens one.
 * ui->unexpected() confirms that no other message box appeared.
 */
#include "logic/statistics/day_reminders.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/blocks/querypanel.h"
#include "ui/statistics/sjtx.h"
#include "ui/statistics/sjtxgl.h"
#include "ui/statistics/statistics_windows.h"
#include "docwindowtest.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

// The trade fixture's shop on Sunday 2026-03-15, with the reminder windows registered.
class RemindersWindowTest : public DocWindowTest {
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        // Registers the statistics windows, so openReminders can fetch TF_Sjtx from the registry
        // by its name.
        registerStatisticsWindows();
    }
    TF_Sjtx* openReminders()
    {
        auto* w = WindowRegistry::instance().get<TF_Sjtx>("TF_Sjtx");
        w->show();
        // Lets queued work from show() run before the test reads the tabs, counts and grids.
        QApplication::processEvents();
        return w;
    }
    // Adds a rule for everybody (tx_dx '-1'), added on 2026-03-01 by admin. mode is stored as
    // tx_fs and when as tx_sj text. For example, weekly is mode 3 with "每周2,6", and monthly is
    // mode 4 with "每月15日".
    void rule(const QString& note, int mode, const QString& when, const QString& goods = G1)
    {
        db().execSql("insert into jxc_tx (g_sn,tx_dx,tx_fs,tx_sj,tx_note,tx_tjsj,a_name,tx_lb) "
                     "values (?,'-1',?,?,?,'2026-03-01','admin',0)",
                     {goods, mode, when, note});
    }
    // The sale owes 100, was paid 40 and has no discount, so 60 is outstanding, which is the
    // ￥60.00 the date dialog shows. ls_ckrq carries the reminder date. The row id is returned so
    // the date can be read back later.
    qint64 owedSale(const QString& number, const QString& remind)
    {
        db().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,u_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,ls_ckrq,ls_note) "
                     "values (?,?,?,?,'2026-03-01',100,40,0,?,'')",
                     {number, Customer, Handler, MainWh, remind});
        return db().lastInsertId();
    }
    // Keeps grid row order, so each comparison also checks the order of the rows.
    static QStringList column(TFGrid* g, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->value(r, field).toString();
        return out;
    }
};

TEST_F(RemindersWindowTest, OpensOnTheFirstTabWithRowsAndStoresTheSwitch)
{
    struct Case {
        const char* name;
        bool sale, reminder, shortGoods;
        int tab;
        QStringList counts;
    };
    // tab is the first tab that has rows, in the order collection, goods, stock, and it falls back
    // to tab 0 when all three are empty. counts are the three "N 条" labels.
    const QList<Case> cases = {
        {"nothing", false, false, false, 0, {"0 条", "0 条", "0 条"}},
        {"stock only", false, false, true, 2, {"0 条", "0 条", "1 条"}},
        {"goods and stock", false, true, true, 1, {"0 条", "1 条", "1 条"}},
        {"goods only", false, true, false, 1, {"0 条", "1 条", "0 条"}},
        {"all three", true, true, true, 0, {"1 条", "1 条", "1 条"}},
    };
    for (const Case& c : cases) {
        // Each case starts from no sales, no rules and no minimum stock, so only its own flags
        // produce rows.
        db().execSql("delete from jxc_lsxsd");
        db().execSql("delete from jxc_tx");
        db().execSql("update jxc_goods set g_zdkc=0");
        if (c.sale)
            owedSale("XS260301010001", "2026-03-15");
        if (c.reminder)
            rule("每日盘点", 2, "程序启动时");
        if (c.shortGoods)
            db().execSql("update jxc_goods set g_zdkc=5 where g_sn=?", {G2});
        TF_Sjtx* w = openReminders();
        EXPECT_EQ(w->tabs()->currentIndex(), c.tab) << c.name;
        EXPECT_EQ((QStringList{w->countText(0), w->countText(1), w->countText(2)}), c.counts) << c.name;
        // Closing the window between cases lets the next openReminders show it afresh with the new
        // data.
        w->reject();
    }
    EXPECT_EQ(ui->unexpected(), 0);

    // The tick box shows the switch and the close stores it.
    db().execSql("update jxc_txdisp set t_sjtx='0'");
    TF_Sjtx* w = openReminders();
    auto* box = child<QCheckBox>(w, "chkDisp");
    EXPECT_FALSE(box->isChecked());
    box->setChecked(true);
    // The exit button writes the tick box into jxc_txdisp.t_sjtx. Lines further down show that
    // reject() stores it as well.
    click(w, "btnExit1");
    EXPECT_EQ(scalar("select t_sjtx from jxc_txdisp"), "1");
    w = openReminders();
    EXPECT_TRUE(child<QCheckBox>(w, "chkDisp")->isChecked());
    child<QCheckBox>(w, "chkDisp")->setChecked(false);
    w->reject();
    EXPECT_EQ(scalar("select t_sjtx from jxc_txdisp"), "0");
}

TEST_F(RemindersWindowTest, GoodsRemindersAreAddedChangedAndDeleted)
{
    rule("old", 3, "每周2,6");
    TF_Sjtx* w = openReminders();
    w->tabs()->setCurrentIndex(TF_Sjtx::GoodsTab);
    EXPECT_TRUE(w->grid(TF_Sjtx::GoodsTab)->rowCount() == 0);   // not due on a Sunday

    // Refused without goods, then without content; nothing stored.
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "添加商品提醒");
        EXPECT_EQ(child<QComboBox>(d, "comDx")->currentText(), "全体人员");
        EXPECT_EQ(child<QComboBox>(d, "comFs")->currentText(), "提醒一次");
        EXPECT_TRUE(child<QWidget>(d, "RzPanel_Date")->isVisible());
        child<QPlainTextEdit>(d, "mNote")->setPlainText("到货");
        // OK is refused with a note but no goods chosen.
        click(d, "btnOK");
        EXPECT_EQ(ui->lastText("info"), "提醒商品必须填写！");
        auto* s = qobject_cast<SjtxglDialog*>(d);
        s->goodsPicker()->showPanel();
        s->goodsPicker()->filter("CSCP");
        s->goodsPicker()->grid()->setCurrentRow(0);
        // Inside the dialog, F5 makes the open picker take its highlighted row. HandoffGoods
        // records the goods key that was taken.
        QTest::keyClick(d, Qt::Key_F5);   // the picker takes the goods
        EXPECT_EQ(text(d, "tgoods"), "测试唱片");
        EXPECT_EQ(HandoffGoods, G2);
        // A note of blanks counts as empty, and the dialog stays open.
        child<QPlainTextEdit>(d, "mNote")->setPlainText("  ");
        click(d, "btnOK");
        EXPECT_EQ(ui->lastText("info"), "提醒内容必须填写！");
        EXPECT_TRUE(d->isVisible());
        // Weekly on Sunday, for everybody.
        child<QComboBox>(d, "comFs")->setCurrentIndex(2);
        EXPECT_TRUE(child<QWidget>(d, "RzPanel_Week")->isVisible());
        EXPECT_FALSE(child<QWidget>(d, "RzPanel_Date")->isVisible());
        child<QCheckBox>(d, "chk7")->setChecked(true);
        // Days are ticked 7 then 3 but stored ascending, as "每周3,7".
        child<QCheckBox>(d, "chk3")->setChecked(true);
        child<QPlainTextEdit>(d, "mNote")->setPlainText("周末上架");
        // Here F5 confirms the dialog itself, and the rule is saved without btnOK.
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    click(w, "btnAdd");
    EXPECT_EQ(count("jxc_tx"), 2);
    // tx_tjsj records the day of adding (2026-03-15), and -1 is the audience value for everybody.
    EXPECT_EQ(scalar("select tx_sj||'|'||tx_fs||'|'||tx_dx||'|'||tx_tjsj from jxc_tx where tx_note='周末上架'"),
              "每周3,7|3|-1|2026-03-15");
    TFGrid* g = w->grid(TF_Sjtx::GoodsTab);
    EXPECT_EQ(column(g, "tx_note"), QStringList{"周末上架"});

    // "最近七天" lists every weekly rule; the modify dialog shows the stored days.
    w->panel(TF_Sjtx::GoodsTab)->applyPreset(DatePreset::LastSevenDays);
    EXPECT_EQ(column(g, "tx_note"), (QStringList{"old", "周末上架"}));
    g->setCurrentRow(0);
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "修改商品提醒");
        EXPECT_EQ(child<QComboBox>(d, "comFs")->currentText(), "每周提醒");
        QStringList ticked;
        for (int day = 1; day <= 7; ++day)
            if (child<QCheckBox>(d, QString("chk%1").arg(day))->isChecked())
                ticked << child<QCheckBox>(d, QString("chk%1").arg(day))->text();
        EXPECT_EQ(ticked, (QStringList{"周二", "周六"}));
        EXPECT_EQ(text(d, "tgoods"), "测试影碟");
        // Monthly on the 15th, for the operator admin.
        child<QComboBox>(d, "comFs")->setCurrentIndex(3);
        child<QComboBox>(d, "comDay")->setCurrentText("15");
        child<QComboBox>(d, "comDx")->setCurrentText("admin");
        click(d, "btnOK");
        return d->result();
    });
    click(w, "btnModi2");
    // The operator admin is stored by its number 100001, while the grid shows the name. Modifying
    // keeps the original tx_tjsj.
    EXPECT_EQ(scalar("select tx_sj||'|'||tx_fs||'|'||tx_dx||'|'||tx_tjsj from jxc_tx where tx_note='old'"),
              "每月15日|4|100001|2026-03-01");
    EXPECT_EQ(g->value(0, "txdx").toString(), "admin");

    // Deleted after the question.
    g->setCurrentRow(0);
    // Answering No leaves both rules in place.
    ui->answerNo();
    click(w, "btnDel");
    EXPECT_EQ(count("jxc_tx"), 2);
    ui->answerYes();
    click(w, "btnDel");
    EXPECT_EQ(ui->lastText("question"), "您确定要删除该提醒信息吗！");
    EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
    EXPECT_EQ(count("jxc_tx", "tx_note='old'"), 0);
    EXPECT_EQ(column(g, "tx_note"), QStringList{"周末上架"});
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(RemindersWindowTest, CollectionsTheirCustomerAndTheirDate)
{
    db().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid) values ('100002','星光影院','XGYY',0)");
    const qint64 first = owedSale("XS260301010001", "2026-03-15");
    // This sale owes 30 with nothing paid, so the footer total is 60 + 30 = 90.
    db().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,u_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,ls_ckrq,ls_note) "
                 "values ('XS260301010002','100002',?,?,'2026-03-01',30,0,0,'2026-03-15','')",
                 {Handler, MainWh});
    TF_Sjtx* w = openReminders();
    TFGrid* g = w->grid(TF_Sjtx::CollectionTab);
    EXPECT_EQ(column(g, "gl_djh"), (QStringList{"XS260301010002", "XS260301010001"}));
    EXPECT_EQ(g->footerText("wfje"), "￥90.00");

    // Typed text is not used; the picker chooses the customer.
    type(w, "tkh", "星光");
    w->panel(TF_Sjtx::CollectionTab)->search();
    // Typed text alone does not filter, so both sales remain.
    EXPECT_EQ(g->rowCount(), 2);
    w->customerPicker()->showPanel();
    w->customerPicker()->filter("XGYY");
    w->customerPicker()->grid()->setCurrentRow(0);
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(w->customerFilter(), "100002");
    EXPECT_EQ(column(g, "gl_djh"), QStringList{"XS260301010002"});
    w->customerPicker()->showPanel();
    // Ticking "all" resets the field text and restores both rows.
    w->customerPicker()->allBox()->setChecked(true);
    EXPECT_EQ(text(w, "tkh"), "全部客户");
    EXPECT_EQ(g->rowCount(), 2);

    // A new date: the sale stays listed with it until the next search.
    g->setCurrentRow(1);
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "修改单据提醒时间");
        EXPECT_EQ(text(d, "lValue1"), "XS260301010001");
        EXPECT_EQ(text(d, "lValue7"), "￥60.00");
        EXPECT_EQ(text(d, "lValue8"), "2026-03-15");
        child<QDateEdit>(d, "tdate")->setDate(QDate(2026, 3, 20));
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    click(w, "btnModi1");
    EXPECT_EQ(scalar("select ls_ckrq from jxc_lsxsd where id=?", {first}), "2026-03-20");
    // The grid row is updated in place. The next search drops the sale because 2026-03-20 is no
    // longer due.
    EXPECT_EQ(column(g, "ls_ckrq"), (QStringList{"2026-03-15", "2026-03-20"}));
    w->panel(TF_Sjtx::CollectionTab)->search();
    EXPECT_EQ(column(g, "gl_djh"), QStringList{"XS260301010002"});

    // "查看单据": the sale's preview, an empty one on an empty list.
    QStringList previews;
    ui->onDialog([&](QDialog* d) {
        previews << d->objectName();
        return int(QDialog::Accepted);
    });
    click(w, "btnChakan");
    db().execSql("delete from jxc_lsxsd");
    w->panel(TF_Sjtx::CollectionTab)->search();
    ui->onDialog([&](QDialog* d) {
        previews << d->objectName();
        return int(QDialog::Accepted);
    });
    click(w, "btnChakan");
    // Each click opens one preview, even after the list has been emptied.
    EXPECT_EQ(previews.size(), 2);

    // The stock alarm of one warehouse lists every goods stocked there.
    w->tabs()->setCurrentIndex(TF_Sjtx::StockTab);
    EXPECT_EQ(w->grid(TF_Sjtx::StockTab)->rowCount(), 0);
    auto* ck = child<QComboBox>(w, "comCk");
    // Choosing a single warehouse at index 1 fills the stock tab.
    ck->setCurrentIndex(1);
    EXPECT_EQ(column(w->grid(TF_Sjtx::StockTab), "g_sn"), QStringList{G1});
    // The printed report carries its title and the chosen warehouse's name.
    const QString html = w->stockReport().html();
    EXPECT_TRUE(html.contains("库存报警商品"));
    EXPECT_TRUE(html.contains("当前仓库：" + ck->currentText()));
    EXPECT_EQ(ui->unexpected(), 0);
}

#include "loanwindowfixture.h"

#include "logic/core/rights.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/blocks/querypanel.h"
#include "ui/relations/khjhgl.h"
#include "ui/relations/khjhgl_hh.h"
#include "ui/shell/shellcommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTabWidget>

// Saved loans of the borrower and the default customer:
//   JH260315010001  borrower  G1 x 3 from main   (this month)
//   JH260302010001  default   G1 x 1 from main   (this month)
//   JH260220010001  borrower  G1 x 4 from main   (last month)
//   JH260301010001  borrower  G3 x 2 from second (this month, settled)
class LoanDeskWindowTest : public LoanWindowTest {
protected:
    void SetUp() override
    {
        LoanWindowTest::SetUp();
        line(J1, Borrower, G1, MainWh, 3, "2026-03-15");
        line("JH260302010001", Customer, G1, MainWh, 1, "2026-03-02");
        line("JH260220010001", Borrower, G1, MainWh, 4, "2026-02-20");
        line("JH260301010001", Borrower, G3, SecondWh, 0, "2026-03-01");
    }
    void line(const QString& n, const QString& customer, const QString& goods, const QString& wh, int qty,
              const QString& day)
    {
        db().execSql("insert into jxc_jhgl (gl_djh,g_sn,jh_sl,jh_rq,jh_flag,kh_sn,ck_sn,u_sn,jh_note,a_name) "
                     "values (?,?,?,?,'j',?,?,?,'试听','admin')",
                     {n, goods, qty, day, customer, wh, Handler});
    }
    TF_Khjhgl* openDesk()
    {
        auto* w = WindowRegistry::instance().get<TF_Khjhgl>("TF_Khjhgl");
        w->show();
        QApplication::processEvents();
        return w;
    }
    static QStringList numbers(TFGrid* g, const QString& field = "gl_djh")
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->value(r, field).toString();
        return out;
    }
    static TFGrid* lines(TF_Khjhgl* w) { return w->panel(TF_Khjhgl::LinesTab)->mainGrid(); }
    // "借转销售" on the focused line, confirmed.
    void convertFocusedLine(TF_Khjhgl* w)
    {
        ui->onDialog([this](QDialog* d) {
            EXPECT_EQ(d->objectName(), "TF_Khjhgl_Xs");
            ui->answerYes();
            click(d, "btnOK");
            return d->result();
        });
        w->btnXsClick();
    }
};

TEST_F(LoanDeskWindowTest, OpensOnThisMonthsLinesStillOut)
{
    HandoffCustomer = Borrower;
    TF_Khjhgl* w = openDesk();
    EXPECT_EQ(w->windowTitle(), "客户借货管理");
    EXPECT_EQ(HandoffCustomer, "");
    EXPECT_EQ(w->tabs()->currentIndex(), 0);
    EXPECT_EQ(w->panel(0)->period(), datePresetRange(DatePreset::ThisMonth));
    EXPECT_EQ(numbers(lines(w)), (QStringList{"JH260302010001", J1}));
    EXPECT_EQ(lines(w)->footerText("kh_name"), "记录数：2");
    EXPECT_EQ(lines(w)->footerText("zje"), "￥32.00");
    // "所有时间" shows the older line still out.
    w->panel(0)->applyPreset(DatePreset::AllTime);
    EXPECT_EQ(numbers(lines(w)), (QStringList{"JH260220010001", "JH260302010001", J1}));

    // The box narrows by customer; the picker chooses one.
    type(w, "tkh1", "xgyy");
    EXPECT_TRUE(w->customerPicker()->isVisible());
    w->panel(0)->search();
    EXPECT_EQ(numbers(lines(w)), (QStringList{"JH260220010001", J1}));
    w->customerPicker()->showPanel();
    w->customerPicker()->filter("普通");
    w->customerPicker()->grid()->setCurrentRow(0);
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(HandoffCustomer, Customer);
    EXPECT_EQ(text(w, "tkh1"), "普通客户");
    EXPECT_EQ(numbers(lines(w)), QStringList{"JH260302010001"});
    // "查询全部客户" lists every customer.
    w->customerPicker()->showPanel();
    w->customerPicker()->allBox()->setChecked(true);
    EXPECT_EQ(text(w, "tkh1"), "全部客户");
    EXPECT_EQ(HandoffCustomer, "");
    EXPECT_EQ(lines(w)->rowCount(), 3);

    // The lower list: every return and conversion of the focused line's goods.
    db().execSql("insert into jxc_jhgl (gl_djh,g_sn,jh_sl,jh_rq,jh_flag,kh_sn,ck_sn,u_sn,a_name) "
                 "values ('HH260315010001',?,-1,'2026-03-15','h',?,?,?,'admin')",
                 {G1, Customer, MainWh, Handler});
    w->panel(0)->search();
    EXPECT_EQ(numbers(w->panel(0)->detailGrid()), QStringList{"HH260315010001"});
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(LoanDeskWindowTest, ReturnsAndConversionsFromTheFocusedLine)
{
    TF_Khjhgl* w = openDesk();
    lines(w)->setCurrentRow(1);   // the borrower's J1
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Khjhgl_Hh");
        EXPECT_EQ(HandoffCustomer, Borrower);
        EXPECT_EQ(text(d, "lGldjh"), J1);
        type(d, "tsl", "1");
        ui->answerYes();
        click(d, "btnOK");
        return d->result();
    });
    click(w, "btnHh");
    // The list is then narrowed to the returned line's customer; its box is unchanged.
    EXPECT_EQ(numbers(lines(w)), QStringList{J1});
    EXPECT_EQ(lines(w)->value(0, "jh_sl").toInt(), 2);
    EXPECT_EQ(text(w, "tkh1"), "");

    convertFocusedLine(w);
    EXPECT_EQ(count("jxc_lsxsd", "gl_djh2=?", {J1}), 1);
    // Settled: gone from the list the desk reopens.
    EXPECT_TRUE(numbers(lines(w)).isEmpty());

    // The loan entry opens from the desk.
    QString shown;
    ui->onDialog([&](QDialog* d) {
        shown = d->objectName();
        return int(QDialog::Rejected);
    });
    click(w, "btnJh");
    EXPECT_EQ(shown, "TF_Khjhgl_Jh");
    EXPECT_EQ(ui->unexpected(), 0);
}

// The footer counts and sums the lines the desk lists after each of its commands: a loan
// saved through "客户借货", a line converted into a sale.
TEST_F(LoanDeskWindowTest, TheFooterFollowsTheLinesAfterASaveAndAConversion)
{
    TF_Khjhgl* w = openDesk();
    EXPECT_EQ(lines(w)->footerText("kh_name"), "记录数：2");
    ui->onDialog([&](QDialog* d) {
        auto* loan = qobject_cast<TF_Khjhgl_Jh*>(d);
        EXPECT_NE(loan, nullptr);
        if (!loan)
            return int(QDialog::Rejected);
        pick(loan, {{G1, "2"}});
        ui->answerYes();
        click(d, "btnOK");
        d->reject();   // the next loan, without lines, closes at once
        return int(QDialog::Rejected);
    });
    click(w, "btnJh");
    EXPECT_EQ(lines(w)->rowCount(), 3);
    EXPECT_EQ(lines(w)->footerText("kh_name"), "记录数：3");
    EXPECT_EQ(lines(w)->footerText("jh_sl"), "6");
    EXPECT_EQ(lines(w)->footerText("zje"), "￥48.00");

    // The new line (the newest, listed first) converted whole into a sale: gone, and with it
    // its count and sums.
    lines(w)->setCurrentRow(0);
    convertFocusedLine(w);
    EXPECT_EQ(numbers(lines(w)), (QStringList{"JH260302010001", J1}));
    EXPECT_EQ(lines(w)->footerText("kh_name"), "记录数：2");
    EXPECT_EQ(lines(w)->footerText("jh_sl"), "4");
    EXPECT_EQ(lines(w)->footerText("zje"), "￥32.00");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(LoanDeskWindowTest, TheAdvancedQueryAndItsFilters)
{
    TF_Khjhgl* w = openDesk();
    // Cancelled: nothing is searched, but the chosen customer is forgotten.
    HandoffCustomer = Borrower;
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "借货高级查询");
        EXPECT_EQ(HandoffCustomer, "");
        EXPECT_EQ(child<QDateEdit>(d, "tdate1")->date(), QDate(2026, 3, 1));
        EXPECT_EQ(child<QComboBox>(d, "comUser")->currentText(), "所有员工");
        EXPECT_EQ(child<QComboBox>(d, "comCk")->currentText(), "所有仓库");
        return int(QDialog::Rejected);
    });
    click(w, "btnCx1");
    EXPECT_EQ(HandoffCustomer, "");
    EXPECT_EQ(lines(w)->rowCount(), 2);

    // The warehouse and the flag: the warehouse acts on one tab-1 search, the flag stays.
    ui->onDialog([&](QDialog* d) {
        auto* ck = child<QComboBox>(d, "comCk");
        ck->setCurrentIndex(ck->findText("二号仓"));
        child<QCheckBox>(d, "chkYhh")->setChecked(true);
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    click(w, "btnCx1");
    EXPECT_EQ(numbers(lines(w)), QStringList{"JH260301010001"});
    EXPECT_EQ(HandoffPayKind, "");
    EXPECT_EQ(w->warehouseFilter(), "");
    EXPECT_TRUE(w->showsSettled());
    QTest::keyClick(w, Qt::Key_F2);
    EXPECT_EQ(lines(w)->rowCount(), 3);

    // Tab 2: totals per customer, with the customer's whole balance.
    w->tabs()->setCurrentIndex(TF_Khjhgl::CustomersTab);
    EXPECT_FALSE(w->showsSettled());
    TFGrid* totals = w->panel(TF_Khjhgl::CustomersTab)->mainGrid();
    EXPECT_EQ(numbers(totals, "khname"), (QStringList{"普通客户", "星光影院"}));
    EXPECT_EQ(totals->value(1, "jhsl").toInt(), 3);
    EXPECT_EQ(totals->value(1, "khlwje").toDouble(), 12.5);
    EXPECT_EQ(numbers(w->panel(TF_Khjhgl::CustomersTab)->detailGrid()), QStringList{"JH260302010001"});

    // Tab 3: totals per goods; "查看单据" previews the focused loan's note.
    w->tabs()->setCurrentIndex(TF_Khjhgl::GoodsTab);
    TFGrid* goodsTotals = w->panel(TF_Khjhgl::GoodsTab)->mainGrid();
    EXPECT_EQ(numbers(goodsTotals, "gsn"), QStringList{G1});
    EXPECT_EQ(goodsTotals->value(0, "jhsl").toInt(), 4);
    QStringList previews;
    ui->onDialog([&](QDialog* d) {
        previews << d->windowTitle();
        return int(QDialog::Accepted);
    });
    click(w, "btnChakan3");
    EXPECT_EQ(previews.size(), 1);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(LoanDeskWindowTest, ListPrintsAndTheMainWindowsCommand)
{
    TF_Khjhgl* w = openDesk();
    QueryPanel* p = w->panel(TF_Khjhgl::LinesTab);
    const TFReport rep = p->listReport(0);
    EXPECT_TRUE(rep.landscape());
    EXPECT_EQ(rep.variables().value("title").toString(), "客户借货统计");
    const QString html = rep.html();
    for (const char* t : {"统计日期：", "记录数：2", "金额合计：", "规格型号"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(t))) << t;

    EXPECT_TRUE(isCommandAvailable(Command::GoodsLoans));
    QString shown;
    ui->onDialog([&](QDialog* d) {
        shown = d->objectName();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(openCommand(Command::GoodsLoans), QDialog::Rejected);
    EXPECT_EQ(shown, "TF_Khjhgl");
    db().execSql("update jxc_role set rcgl='1110111111111111' where r_sn=?", {CurrentRoleSn});
    EXPECT_EQ(openCommand(Command::GoodsLoans), -1);
    EXPECT_EQ(ui->lastText("info"), "您没有权限进行客户借货管理！");
}

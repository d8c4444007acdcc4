#include "tillwindowfixture.h"
#include "layoutchecks.h"
#include "reporttable.h"
#include "ui/pos/posxs_lists.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/moneyedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QTimeEdit>

namespace {

// The till over the till fixture's shop, with a cashier "小李" of a role that may take cash
// in and out.
class TillCashWindowsTest : public TillWindowFixture {
protected:
    static inline const QString Cashier = QStringLiteral("小李");

    void SetUp() override
    {
        TillWindowFixture::SetUp();
        addCashierRole();
        addOperator("100002", Cashier, CashierRole, "xl");
    }

    // The supervisor check passed by the cashier.
    void authoriseAsCashier()
    {
        ui->onDialog([&](QDialog* d) {
            child<QComboBox>(d, "comAdmin")->setCurrentText(Cashier);
            type(d, "tpwd", "xl");
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
    }
    // Pays the till's sale in cash at its payable.
    void pay(TF_Posxs* w)
    {
        ui->onDialog([](QDialog* d) {
            click(d, "btnSave");
            return d->result();
        });
        QTest::keyClick(searchBox(w), Qt::Key_F5);
    }
};

} // namespace

// Cash in and out at the till, each under the supervisor check; any amount, 0 included.
TEST_F(TillCashWindowsTest, CashInAndOutAtTheTill)
{
    TF_Posxs* w = openTill();
    authoriseAsCashier();
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Posxs_Rk");
        EXPECT_EQ(d->windowTitle(), "入款");
        EXPECT_EQ(shownText(d, "a_name"), "admin");
        EXPECT_EQ(shownText(d, "gldjh"), "RK260315010001");
        EXPECT_EQ(child<MoneyEdit>(d, "tje")->value(), Money());
        type(d, "tje", "200.5");
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    menu(w, "N7");
    EXPECT_EQ(SupervisorName, "");
    authoriseAsCashier();
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "出款");
        EXPECT_EQ(shownText(d, "gldjh"), "CK260315010001");
        QTest::keyClick(child<QLineEdit>(d, "tje"), Qt::Key_Return);
        return d->result();
    });
    menu(w, "N8");
    // Cancelled: nothing written.
    authoriseAsCashier();
    ui->onDialog([&](QDialog* d) {
        type(d, "tje", "9");
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    menu(w, "N8");
    // Refused by the supervisor check: the cash window does not open.
    ui->onDialog([&](QDialog* d) {
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    menu(w, "N7");
    EXPECT_EQ(scalar("select group_concat(gl_djh||'|'||crk_flag||'|'||crk_je||'|'||a_name,';') "
                     "from (select * from jxc_crk order by id)"),
              "RK260315010001|r|200.5|admin;CK260315010001|c|0.0|admin");
    EXPECT_EQ(ui->unexpected(), 0);
}

// The handover: the shift's figures from the till's opening; confirming closes the till.
TEST_F(TillCashWindowsTest, HandoverEndsTheShift)
{
    // Before the shift: left out.
    db().execSql("insert into jxc_crk (gl_djh,crk_rq,crk_flag,crk_je,a_name) "
                 "values ('RK0','2026-03-15 10:29:59','r',1000,'admin')");
    TF_Posxs* w = openTill();
    const QString start = w->shiftStart();
    EXPECT_EQ(start, "2026-03-15 10:30:00");
    search(w, "10000001");
    pay(w);                                     // 15 in cash
    search(w, "10000002");
    ui->answerYes();
    QTest::keyClick(searchBox(w), Qt::Key_F8);  // a held sale of 9: no takings
    db().execSql("insert into jxc_crk (gl_djh,crk_rq,crk_flag,crk_je,a_name) values "
                 "('RK1','2026-03-15 10:30:00','r',100,'小李'),('CK1','2026-03-15 10:30:00','c',50,'admin')");
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Posxs_Hb");
        EXPECT_EQ(shownText(d, "dbsj"), start);
        EXPECT_EQ(shownText(d, "a_name"), "admin");
        EXPECT_EQ(shownText(d, "xsje"), "15元");
        EXPECT_EQ(shownText(d, "xj"), "15元");
        EXPECT_EQ(shownText(d, "czk"), "0元");
        EXPECT_EQ(shownText(d, "thje"), "0元");
        EXPECT_EQ(shownText(d, "rkje"), "100元");
        EXPECT_EQ(shownText(d, "ycke"), "50元");
        EXPECT_EQ(shownText(d, "ycke2"), "65元");
        auto* chk = child<QCheckBox>(d, "chkPrin");
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_TRUE(chk->isChecked());
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    QTest::keyClick(searchBox(w), Qt::Key_F11);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(HandoffDocKind, "");

    ui->onDialog([&](QDialog* d) {
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_EQ(HandoffDocKind, "1");
        return d->result();
    });
    QTest::keyClick(searchBox(w), Qt::Key_F11);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(HandoffDocKind, "");
    EXPECT_EQ(count("jxc_crk"), 3);   // the handover writes nothing
    EXPECT_EQ(ui->unexpected(), 0);
}

// The cashier detail from the till's menu: today from 00:00:00 to now, held sales
// included; its print carries the footer's totals under the goods, previews and closes. The reprint list: today's sales newest first.
TEST_F(TillCashWindowsTest, CashierDetailAndReprintList)
{
    TF_Posxs* w = openTill();
    search(w, "10000001");
    search(w, "10000001");
    pay(w);
    search(w, "10000002");
    ui->answerYes();
    QTest::keyClick(searchBox(w), Qt::Key_F8);
    db().execSql("update jxc_posxssp set a_name='admin'");

    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Posxs_Syymx");
        EXPECT_EQ(d->windowTitle(), "打印当前收银员“admin”明细");
        EXPECT_EQ(child<QDateEdit>(d, "sdate")->date(), Today);
        EXPECT_EQ(child<QTimeEdit>(d, "sTime")->time(), QTime(0, 0, 0));
        EXPECT_EQ(child<QTimeEdit>(d, "eTime")->time(), QTime(10, 30, 0));
        auto* grid = child<TFGrid>(d, "cxGrid1");
        EXPECT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->value(0, "g_sn").toString(), G2);
        EXPECT_EQ(Money::fromVariant(grid->value(1, "zje")), Money(30));
        // An earlier end leaves the sales out.
        child<QTimeEdit>(d, "eTime")->setTime(QTime(10, 29, 59));
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_EQ(grid->rowCount(), 0);
        child<QTimeEdit>(d, "eTime")->setTime(QTime(10, 30, 0));
        click(d, "btnSearch");
        // The detail print: the goods as listed, closed by the footer's kinds and sums.
        const QList<QStringList> printed = reportTableRows(qobject_cast<TF_Posxs_Syymx*>(d)->detailReport());
        EXPECT_EQ(printed, (QList<QStringList>{{"商品编号", "商品名称", "商品数量", "商品金额"},
                                               {G2, "测试唱片", "1", "￥9.00"},
                                               {G1, "测试影碟", "2", "￥30.00"},
                                               {"品种：2", "", "3", "￥39.00"}}));
        ui->onDialog([](QDialog* preview) {
            EXPECT_EQ(preview->objectName(), "reportPreview");
            return int(QDialog::Rejected);
        });
        QTest::keyClick(d, Qt::Key_F3);
        EXPECT_FALSE(d->isVisible());
        return d->result();
    });
    menu(w, "N1");

    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Posxs_Dyxp");
        auto* headers = child<TFGrid>(d, "cxGrid1");
        EXPECT_EQ(headers->rowCount(), 2);
        if (headers->rowCount() != 2)
            return int(QDialog::Rejected);
        const QString held = headers->value(0, "gl_djh").toString();
        EXPECT_EQ(shownText(d, "lDjxx"), "单据 " + held + " 的详细信息");
        EXPECT_EQ(child<TFGrid>(d, "cxGrid2")->rowCount(), 1);
        headers->setCurrentRow(1);
        EXPECT_EQ(shownText(d, "lDjxx"), "单据 " + headers->value(1, "gl_djh").toString() + " 的详细信息");
        EXPECT_EQ(Money::fromVariant(child<TFGrid>(d, "cxGrid2")->value(0, "pos_sl")), Money(2));
        QTest::keyClick(d, Qt::Key_F5);   // prints nothing
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    menu(w, "N4");
    EXPECT_EQ(ui->unexpected(), 0);
}

// The back office's list: this month by default, every cashier, both kinds; entries with
// the 0 refusal and the question; print and export only with rows.
TEST_F(TillCashWindowsTest, BackOfficeListAndEntry)
{
    db().execSql("insert into jxc_crk (gl_djh,crk_rq,crk_flag,crk_je,a_name) values "
                 "('RK1','2026-03-01 08:00:00','r',100,'小李'),('CK1','2026-03-15 23:59:59','c',50,'admin'),"
                 "('CK2','2026-02-28 23:59:59','c',70,'小李')");
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "POS 出入款管理");
        EXPECT_EQ(child<QDateEdit>(d, "tdate1")->date(), QDate(2026, 3, 1));
        EXPECT_EQ(child<QDateEdit>(d, "tdate2")->date(), Today);
        auto* combo = child<QComboBox>(d, "comAdmin");
        QStringList names;
        for (int i = 0; i < combo->count(); ++i)
            names << combo->itemText(i);
        EXPECT_EQ(names, QStringList({"admin", Cashier, "所有收银员"}));
        EXPECT_EQ(combo->currentIndex(), 2);
        auto* grid = child<TFGrid>(d, "cxGrid1");
        EXPECT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->value(0, "dnote").toString(), "POS 出款");
        EXPECT_EQ(grid->footerText("ckje"), "￥50.00");
        EXPECT_EQ(grid->footerText("gl_djh"), "记录数：2");
        combo->setCurrentText(Cashier);
        click(d, "btnSearch");
        EXPECT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->value(0, "gl_djh").toString(), "RK1");

        // Entry: 0 is refused; No stays; Yes records for the chosen cashier and reloads.
        ui->onDialog([&](QDialog* a) {
            EXPECT_EQ(a->windowTitle(), "出款");
            EXPECT_EQ(shownText(a, "gldjh"), "CK260315010001");
            EXPECT_EQ(child<QComboBox>(a, "comAdmin")->currentText(), "admin");
            QTest::keyClick(a, Qt::Key_F5);
            EXPECT_EQ(ui->lastText("info"), "金额不能为0，请重新输入！");
            type(a, "tje", "-20");
            child<QComboBox>(a, "comAdmin")->setCurrentText(Cashier);
            ui->answerNo();
            QTest::keyClick(a, Qt::Key_F5);
            EXPECT_EQ(ui->lastText("question"), "您确认生成出款单 CK260315010001 吗？");
            EXPECT_TRUE(a->isVisible());
            ui->answerYes();
            click(a, "btnOK");
            return a->result();
        });
        click(d, "btn_Ck");
        EXPECT_EQ(HandoffMode2, "");
        EXPECT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->value(0, "gl_djh").toString(), "CK260315010001");
        EXPECT_EQ(Money::fromVariant(grid->value(0, "ckje")), Money(-20));
        ui->onDialog([&](QDialog* a) {
            EXPECT_EQ(a->windowTitle(), "入款");
            type(a, "tje", "5");
            child<QComboBox>(a, "comAdmin")->setCurrentText(Cashier);
            ui->answerYes();
            QTest::keyClick(a, Qt::Key_F5);
            EXPECT_EQ(ui->lastText("question"), "您确认生成入款单吗 RK260315010001？");
            return a->result();
        });
        click(d, "btn_Rk");
        EXPECT_EQ(grid->rowCount(), 3);

        ui->onDialog([](QDialog*) { return int(QDialog::Rejected); });
        click(d, "btn_Prin");
        const QString file = program().dir() + "/crk.xlsx";
        ui->chooseFile(file);
        click(d, "btn_Export");
        EXPECT_TRUE(QFileInfo::exists(file));
        // An empty list prints and exports nothing.
        child<QDateEdit>(d, "tdate1")->setDate(QDate(2026, 1, 1));
        child<QDateEdit>(d, "tdate2")->setDate(QDate(2026, 1, 2));
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_EQ(grid->rowCount(), 0);
        click(d, "btn_Prin");
        click(d, "btn_Export");
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    WindowRegistry::instance().show("TF_Posxs_Crk");
    EXPECT_EQ(scalar("select crk_rq||'|'||a_name||'|'||ifnull(a_name2,'') from jxc_crk where gl_djh='CK260315010001'"),
              "2026-03-15 10:30:00|小李|");
    EXPECT_EQ(ui->unexpected(), 0);
}

// The dialogs that show a new document number: each label and box on a row of its own, the
// number whole whatever else stands in its column, the title whole. The till's cash in and
// out once laid their number and amount rows over each other, and the gift exchange cut its
// number's last digit.
TEST_F(TillCashWindowsTest, TheNumberDialogsShowTheirRowsApartAndTheNumberWhole)
{
    const struct {
        const char* window;
        const char* handoff; // HandoffMode2: the kind of a back-office entry
        const char* number;
    } cases[] = {{"TF_Posxs_Rk", "", "RK260315010001"},
                 {"TF_Posxs_Ck", "", "CK260315010001"},
                 {"TF_Posxs_Crk_Add", "c", "CK260315010001"},
                 {"TF_Dhzp", "", "DH260315010001"}};
    for (const auto& c : cases) {
        HandoffMode2 = QString::fromLatin1(c.handoff);
        QDialog* d = WindowRegistry::instance().get(QString::fromLatin1(c.window));
        ASSERT_NE(d, nullptr) << c.window;
        d->show();
        QApplication::processEvents();
        EXPECT_EQ(shownText(d, "gldjh"), QString::fromLatin1(c.number)) << c.window;
        expectNumberWhole(d->findChild<QLabel*>("gldjh"), c.window);
        expectNothingOverlaps(d);
        expectTitleWhole(d);
        d->hide();
    }
    HandoffMode2.clear();
    EXPECT_EQ(ui->unexpected(), 0);
}

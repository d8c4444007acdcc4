#include "loanwindowfixture.h"

#include "ui/relations/khjhgl_hh.h"
#include "ui/widgets/moneyedit.h"

#include <QDateEdit>
#include <QFocusEvent>

// A saved loan line of 3 x G1 from the main warehouse to the borrower (and a settled one of
// G2), opened in the return and the conversion as the desk opens them.
class LoanSettleWindowTest : public LoanWindowTest {
protected:
    static inline const QString Loan = QStringLiteral("JH260310010001");
    qint64 lineId = 0;

    void SetUp() override
    {
        LoanWindowTest::SetUp();
        db().execSql("insert into jxc_jhgl (gl_djh,g_sn,jh_sl,jh_rq,jh_flag,kh_sn,ck_sn,u_sn,a_name) "
                     "values (?,?,3,'2026-03-10','j',?,?,?,'admin')",
                     {Loan, G1, Borrower, MainWh, Handler});
        lineId = db().lastInsertId();
        db().execSql("insert into jxc_jhgl (gl_djh,g_sn,jh_sl,jh_rq,jh_flag,kh_sn,ck_sn,u_sn,a_name) "
                     "values (?,?,0,'2026-03-10','j',?,?,?,'admin')",
                     {Loan, G2, Borrower, MainWh, Handler});
        db().execSql("update jxc_kcsp set kc_sl=17 where g_sn=? and ck_sn=?", {G1, MainWh});
        db().execSql("update jxc_goods set g_kc=17 where g_sn=?", {G1});
    }

    template <class W>
    W* open(const QString& className)
    {
        auto* w = WindowRegistry::instance().get<W>(className);
        w->setLoanLine(loadLoanLine(db(), lineId));
        HandoffCustomer = Borrower;
        w->show();
        QApplication::processEvents();
        return w;
    }
    Money outstanding() { return money("select jh_sl from jxc_jhgl where id=?", {lineId}); }
    static void focusIn(QWidget* box)
    {
        QFocusEvent e(QEvent::FocusIn);
        QApplication::sendEvent(box, &e);
    }
};

TEST_F(LoanSettleWindowTest, TheReturnAsksFirstThenRefusesNothing)
{
    auto* w = open<TF_Khjhgl_Hh>("TF_Khjhgl_Hh");
    EXPECT_EQ(w->windowTitle(), "新增还货");
    EXPECT_EQ(text(w, "gldjh"), "HH260315010001");
    const QList<QPair<const char*, const char*>> shown = {
        {"lKhName", "星光影院"}, {"lCkName", "主仓库"},   {"lGsn", "10000001"}, {"lGname", "测试影碟"},
        {"lJhrq", "2026-03-10"}, {"lJhsl", "3"},          {"lGldjh", "JH260310010001"}, {"tsl", "3"}};
    for (const auto& [name, value] : shown)
        EXPECT_EQ(text(w, name), QString::fromUtf8(value)) << name;
    // The customer's lines still out, the settled one left out.
    EXPECT_EQ(w->outstandingGrid()->rowCount(), 1);
    EXPECT_EQ(w->outstandingGrid()->footerText("g_sn"), "记录数：1");

    // The question comes before the zero check.
    type(w, "tsl", "0");
    ui->answerNo();
    click(w, "btnOK");
    EXPECT_EQ(ui->texts(), QStringList{"数据保存后不能再修改，是否确认保存！"});
    ui->answerYes();
    click(w, "btnOK");
    EXPECT_EQ(ui->lastText("info"), "数量不能为0，重新输入！");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(count("jxc_jhgl", "jh_flag='h'"), 0);

    // Another day takes that day's number.
    w->dateBox()->setDate(QDate(2026, 3, 14));
    EXPECT_EQ(text(w, "gldjh"), "HH260314010001");
    type(w, "tsl", "2");
    type(w, "tnote", "完好");
    ui->answerYes();
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(outstanding(), Money(1));
    EXPECT_EQ(scalar("select gl_djh||'|'||jh_sl||'|'||jh_rq||'|'||jh_note||'|'||u_sn from jxc_jhgl where jh_flag='h'"),
              "HH260314010001|-2.0|2026-03-14|完好|100002");
    EXPECT_EQ(stockQty(MainWh, G1), Money(19));

    // An empty handler list refuses the return.
    w = open<TF_Khjhgl_Hh>("TF_Khjhgl_Hh");
    EXPECT_EQ(text(w, "tsl"), "1");
    db().execSql("update jxc_user set u_kc=0");
    w->hide();
    w->show();
    EXPECT_EQ(w->handlerCombo()->count(), 0);
    ui->answerYes();
    click(w, "btnOK");
    EXPECT_EQ(ui->lastText("info"), "请选择经办人！");
    EXPECT_EQ(outstanding(), Money(1));
    EXPECT_EQ(ui->unexpected(), 0);
}

// Enter in the quantity of the return, and in the amount received of the conversion, saves as
// F5 does, after the same question.
TEST_F(LoanSettleWindowTest, EnterInTheLastBoxSavesAfterTheQuestion)
{
    auto* ret = open<TF_Khjhgl_Hh>("TF_Khjhgl_Hh");
    type(ret, "tsl", "2");
    auto* tsl = child<QWidget>(ret, "tsl");
    tsl->setFocus();
    ui->answerNo();
    QTest::keyClick(tsl, Qt::Key_Return);
    EXPECT_TRUE(ret->isVisible());
    EXPECT_EQ(outstanding(), Money(3));
    ui->answerYes();
    QTest::keyClick(tsl, Qt::Key_Enter);
    EXPECT_FALSE(ret->isVisible());
    EXPECT_EQ(outstanding(), Money(1));

    // The account chooser beside the amount received does not take its Enter away.
    OptCashBank = "1";
    auto* conv = open<TF_Khjhgl_Xs>("TF_Khjhgl_Xs");
    conv->paidBox()->setFocus();
    focusIn(conv->paidBox());
    EXPECT_TRUE(conv->accountPanel()->isVisible());
    ui->answerYes();
    QTest::keyClick(conv->paidBox(), Qt::Key_Return);
    EXPECT_FALSE(conv->isVisible());
    EXPECT_EQ(outstanding(), Money());
    EXPECT_EQ(count("jxc_lsxsd"), 1);
    EXPECT_EQ(ui->texts("question").size(), 3);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(LoanSettleWindowTest, TheConversionSellsTheWholeQuantityAtThePriceTyped)
{
    OptCashBank = "1";
    auto* w = open<TF_Khjhgl_Xs>("TF_Khjhgl_Xs");
    EXPECT_EQ(w->windowTitle(), "新增借货转销售");
    EXPECT_EQ(text(w, "gldjh"), "XS260315010001");
    EXPECT_EQ(w->priceBox()->value(), Money(15));
    EXPECT_EQ(w->dueBox()->value(), Money(45));
    EXPECT_EQ(w->paidBox()->value(), Money(45));
    // Every employee with a name hands the sale over, not only the stock handlers.
    db().execSql("insert into jxc_user (u_sn,u_name,u_kc) values ('100003','李四',0)");
    w->hide();
    w = open<TF_Khjhgl_Xs>("TF_Khjhgl_Xs");
    EXPECT_NE(w->handlerCombo()->findText("李四"), -1);

    // The price sets both amounts exactly; the amount received can then be typed.
    w->priceBox()->setValue(Money::parse("12.5").value());
    Q_EMIT w->priceBox()->valueEdited(Money::parse("12.5").value());
    EXPECT_EQ(w->dueBox()->value(), Money::parse("37.5").value());
    EXPECT_EQ(w->paidBox()->value(), Money::parse("37.5").value());
    // Entering the amount received shows the account chooser; the price hides it.
    EXPECT_FALSE(w->accountPanel()->isVisible());
    focusIn(w->paidBox());
    EXPECT_TRUE(w->accountPanel()->isVisible());
    w->paidBox()->setValue(Money(30));
    w->accountCombo()->setCurrentIndex(w->accountCombo()->findText("现金"));
    focusIn(w->priceBox());
    EXPECT_FALSE(w->accountPanel()->isVisible());
    // With the chooser off it never shows.
    OptCashBank = "0";
    focusIn(w->paidBox());
    EXPECT_FALSE(w->accountPanel()->isVisible());

    w->dateBox()->setDate(QDate(2026, 3, 12));
    EXPECT_EQ(text(w, "gldjh"), "XS260312010001");
    ui->answerYes();
    click(w, "btnOK");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(scalar("select ls_xsrq||'|'||ls_yfje||'|'||ls_sfje||'|'||gl_djh2 from jxc_lsxsd where gl_djh=?",
                     {"XS260312010001"}),
              "2026-03-12|37.5|30.0|JH260310010001");
    EXPECT_EQ(outstanding(), Money());
    EXPECT_EQ(cash(), Money(30));
    EXPECT_EQ(money("select kh_lwje from jxc_khxx where kh_sn=?", {Borrower}), Money::parse("20").value());
    EXPECT_EQ(scalar("select gl_djh from jxc_jhgl where jh_flag='h'"), "HH260315010001");

    // A settled line is refused with nothing written.
    w = open<TF_Khjhgl_Xs>("TF_Khjhgl_Xs");
    ui->answerYes();
    click(w, "btnOK");
    EXPECT_EQ(ui->lastText("info"), "该借货商品已没有未还数量，不能转销售！");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(count("jxc_lsxsd"), 1);
    EXPECT_EQ(ui->unexpected(), 0);
}

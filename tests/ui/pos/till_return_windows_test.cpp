#include "logic/pos/till_return.h"
#include "tillwindowfixture.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/moneyedit.h"

#include <QComboBox>

namespace {

// The till's shop with a supervisor "柜长" (the administrators' role) and a cashier "小李"
// whose role may sell and take cash in and out, but not return goods.
class TillSupervisorTest : public TillWindowFixture {
protected:
    static inline const QString Supervisor = QStringLiteral("柜长");
    static inline const QString Cashier = QStringLiteral("小李");
    static inline const QString SupervisorPassword = QStringLiteral("a(b'c");
    static inline const QString CashierPassword = QStringLiteral("xl123");

    void SetUp() override
    {
        TillWindowFixture::SetUp();
        addCashierRole();
        addOperator("100002", Supervisor, AdministratorRoleSn, SupervisorPassword);
        addOperator("100003", Cashier, CashierRole, CashierPassword);
    }

    // Shows the supervisor check with the caption; `drive` works it.
    void authorise(const QString& caption, const std::function<void(QDialog*)>& drive)
    {
        SupervisorName.clear();
        ui->onDialog([&](QDialog* d) {
            drive(d);
            return d->result();
        });
        WindowRegistry::instance().show("TF_Posxs_Login", caption);
    }
    static void pick(QDialog* d, const QString& name, const QString& password)
    {
        child<QComboBox>(d, "comAdmin")->setCurrentText(name);
        type(d, "tpwd", password);
    }
};

} // namespace

// Only a supervisor whose role holds the right of what is authorised passes; anything else
// reads as a wrong password.
TEST_F(TillSupervisorTest, SupervisorCheckNeedsPasswordAndRight)
{
    const struct {
        const char* name;
        const char* caption;
        QString operatorName;
        QString password;
        bool passes;
    } cases[] = {
        {"supervisor, wrong password", "退货-柜长授权", Supervisor, "a(b'", false},
        {"supervisor, password with ( and '", "退货-柜长授权", Supervisor, SupervisorPassword, true},
        {"typed with blanks around", "退货-柜长授权", Supervisor, "  " + SupervisorPassword + " ", true},
        {"a password that only matches as SQL", "退货-柜长授权", Supervisor, "' or '1'='1", false},
        {"cashier without the return right", "退货-柜长授权", Cashier, CashierPassword, false},
        {"cashier with the cash right, cash in", "入款-柜长授权", Cashier, CashierPassword, true},
        {"cashier with the cash right, cash out", "出款-柜长授权", Cashier, CashierPassword, true},
        {"admin's empty password", "出款-柜长授权", "admin", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui->clearShown();
        authorise(QString::fromUtf8(c.caption), [&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption));
            pick(d, c.operatorName, c.password);
            QTest::keyClick(d, Qt::Key_F5);
            if (!c.passes) {
                EXPECT_EQ(ui->lastText("info"), "用户密码不正确，请重新输入！");
                EXPECT_EQ(shownText(d, "tpwd"), "");
            }
        });
        EXPECT_EQ(SupervisorName, c.passes ? c.operatorName : QString());
    }

    // Every operator in the table's order, the first chosen; cancelling leaves no name.
    authorise("退货-柜长授权", [&](QDialog* d) {
        auto* combo = child<QComboBox>(d, "comAdmin");
        QStringList names;
        for (int i = 0; i < combo->count(); ++i)
            names << combo->itemText(i);
        EXPECT_EQ(names, QStringList({"admin", Supervisor, Cashier}));
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_EQ(child<QLineEdit>(d, "tpwd")->echoMode(), QLineEdit::Password);
        type(d, "tpwd", SupervisorPassword);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(SupervisorName, "");
    EXPECT_EQ(ui->unexpected(), 0);
}

namespace {

const QString S1 = QStringLiteral("XS260315010001");
const QString X1 = QStringLiteral("XT260315010001");
const QString X2 = QStringLiteral("XT260315010002");

// A paid cash sale S1 of G1 x2 at 15 (barcode 6901234567892) and G2 x1 at 9.
class TillReturnWindowTest : public TillSupervisorTest {
protected:
    void SetUp() override
    {
        TillSupervisorTest::SetUp();
        OptPosDecimals = "0";
        db().execSql("update jxc_goods set g_sptm='6901234567892' where g_sn=?", {G1});
        saleLine(S1, G1, Money(15), Money(2));
        saleLine(S1, G2, Money(9), Money(1));
        payInCash(S1, QTime(9, 0, 0));
    }
    static void enter(QDialog* d, const char* box, const QString& text)
    {
        auto* e = child<QLineEdit>(d, QString::fromLatin1(box));
        e->setText(text);
        Q_EMIT e->textEdited(text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    static int rows(QDialog* d) { return child<TFGrid>(d, "cxGrid1View")->rowCount(); }
};

} // namespace

// From the till's menu, under a supervisor: look the sale up, scan its goods, correct and
// delete lines, confirm the rounded-up refund; the next return starts.
TEST_F(TillReturnWindowTest, ReturnThroughTheTill)
{
    TF_Posxs* till = openTill();

    // A wrong password opens nothing.
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "退货-柜长授权");
        pick(d, Supervisor, "nope");
        QTest::keyClick(d, Qt::Key_F5);
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    menu(till, "N9");
    EXPECT_EQ(ui->lastText("info"), "用户密码不正确，请重新输入！");
    EXPECT_EQ(SupervisorName, "");

    ui->onDialog([&](QDialog* d) {
        pick(d, Supervisor, SupervisorPassword);
        QTest::keyClick(child<QLineEdit>(d, "tpwd"), Qt::Key_Return);
        return d->result();
    });
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Posxs_Th");
        EXPECT_EQ(SupervisorName, Supervisor);
        EXPECT_EQ(shownText(d, "gldjh"), X1);
        enter(d, "tspbh", "10000001");
        EXPECT_EQ(ui->lastText("info"), "请先选择销售单！");
        EXPECT_EQ(shownText(d, "tspbh"), "");
        enter(d, "txsdh", "XS999");
        EXPECT_EQ(ui->lastText("info"), "该销售单不存在！");
        EXPECT_EQ(shownText(d, "txsdh"), "");
        enter(d, "txsdh", S1);
        EXPECT_EQ(shownText(d, "xsrq"), "2026-03-15 09:00:00");
        EXPECT_EQ(shownText(d, "hybh"), "");
        enter(d, "tspbh", "10000009");
        EXPECT_EQ(ui->lastText("info"), "没有该商品信息,请重新你输入商品编号或条码！");
        // Scanned by barcode: the whole line, and the sale box locks.
        enter(d, "tspbh", "6901234567892");
        EXPECT_EQ(rows(d), 1);
        EXPECT_TRUE(child<QLineEdit>(d, "txsdh")->isReadOnly());
        enter(d, "tspbh", "10000001");
        EXPECT_EQ(ui->lastText("info"), TillReturnNothingLeftText);
        EXPECT_EQ(rows(d), 1);

        // The quantity panel: not above what is on the line, not 0.
        QTest::keyClick(d, Qt::Key_F4);
        EXPECT_TRUE(child<QWidget>(d, "RzPanel_Sl")->isVisible());
        EXPECT_EQ(shownText(d, "lYsl"), "2");
        type(d, "txsl", "3");
        click(d, "btnOk2");
        EXPECT_EQ(ui->lastText("info"), "退货数量不能大于销售数量！");
        type(d, "txsl", "0");
        click(d, "btnOk2");
        EXPECT_EQ(ui->lastText("info"), "数量必须大于0！");
        type(d, "txsl", "1");
        QTest::keyClick(child<QLineEdit>(d, "txsl"), Qt::Key_Return);
        EXPECT_FALSE(child<QWidget>(d, "RzPanel_Sl")->isVisible());
        EXPECT_EQ(scalar("select pos_sl||'|'||pos_zje from jxc_posthsp where gl_djh=?", {X1}), "1.0|15.0");

        // A second goods, deleted after a No and a Yes.
        enter(d, "tspbh", "10000002");
        EXPECT_EQ(rows(d), 2);
        ui->answerNo();
        QTest::keyClick(d, Qt::Key_F3);
        EXPECT_EQ(ui->lastText("question"), "您确定要删除选中的退货商品吗？");
        EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
        EXPECT_EQ(rows(d), 2);
        ui->answerYes();
        QTest::keyClick(d, Qt::Key_F3);
        EXPECT_EQ(rows(d), 1);

        // The refund dialog left with Esc posts nothing; confirmed with 16 it posts.
        ui->onDialog([&](QDialog* r) {
            EXPECT_EQ(r->objectName(), "TF_Posxs_Thje");
            EXPECT_EQ(shownText(r, "pos_zje"), "15");
            QTest::keyClick(r, Qt::Key_Escape);
            return r->result();
        });
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_EQ(count("jxc_posthd"), 0);
        ui->onDialog([&](QDialog* r) {
            EXPECT_EQ(child<MoneyEdit>(r, "tthje")->value(), Money(15));
            type(r, "tthje", "16");
            QTest::keyClick(r, Qt::Key_F5);
            return r->result();
        });
        click(d, "btnOk");
        EXPECT_EQ(scalar("select pos_yfje||'|'||pos_mlje from jxc_posthd where gl_djh=?", {X1}), "-16.0|1.0");
        EXPECT_EQ(HandoffMode2, "");

        // The next return: a new number, an empty sale box that takes typing again.
        EXPECT_EQ(shownText(d, "gldjh"), X2);
        EXPECT_EQ(rows(d), 0);
        EXPECT_FALSE(child<QLineEdit>(d, "txsdh")->isReadOnly());
        EXPECT_EQ(shownText(d, "txsdh"), "");
        // What is left of the sale: one G1; closing asks, Cancel stays, No drops the lines.
        enter(d, "txsdh", S1);
        enter(d, "tspbh", "10000001");
        EXPECT_EQ(money("select pos_sl from jxc_posthsp where gl_djh=?", {X2}), Money(1));
        ui->answerCancel();
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_EQ(ui->lastText("question"), "列表中有退货商品，是否退货？");
        EXPECT_TRUE(d->isVisible());
        ui->answerNo();
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(count("jxc_posthsp", "gl_djh=?", {X2}), 0);
        return d->result();
    });
    menu(till, "N9");
    EXPECT_EQ(SupervisorName, "");
    EXPECT_EQ(ui->unexpected(), 0);
}

// Typing another number into the sale box forgets the sale: goods come only from the sale
// looked up; lines left under a return number come back with their sale.
TEST_F(TillReturnWindowTest, LinesBelongToTheSaleLookedUp)
{
    TillReturnSale s = findTillSaleForReturn(db(), S1).value();
    addTillReturnGoods(db(), X1, s, "10000002", "admin");
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(rows(d), 1);
        EXPECT_EQ(shownText(d, "txsdh"), S1);
        EXPECT_EQ(shownText(d, "xsrq"), "2026-03-15 09:00:00");
        EXPECT_TRUE(child<QLineEdit>(d, "txsdh")->isReadOnly());
        ui->answerYes();
        QTest::keyClick(d, Qt::Key_F3);
        EXPECT_FALSE(child<QLineEdit>(d, "txsdh")->isReadOnly());
        type(d, "txsdh", "XS260315010009");
        enter(d, "tspbh", "10000001");
        EXPECT_EQ(ui->lastText("info"), "请先选择销售单！");
        EXPECT_EQ(rows(d), 0);
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    WindowRegistry::instance().show("TF_Posxs_Th");
    EXPECT_EQ(ui->unexpected(), 0);
}

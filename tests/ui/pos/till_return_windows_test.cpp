#include "tillwindowfixture.h"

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

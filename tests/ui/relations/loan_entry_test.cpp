#include "loanwindowfixture.h"

#include "logic/core/rights.h"
#include "ui/relations/loanprint.h"

#include <QAction>
#include <QDateEdit>
#include <QMenu>

class LoanEntryTest : public LoanWindowTest {};

TEST_F(LoanEntryTest, ANewLoanAndThePickerOfTheLoansWarehouse)
{
    // A pick the operator left from an earlier run is not carried into this loan.
    db().execSql("insert into jxc_tempspxf (g_sn,ts_sl,a_name) values (?,9,'admin')", {G1});
    TF_Khjhgl_Jh* w = openLoan();
    EXPECT_EQ(w->windowTitle(), "新增借货");
    EXPECT_EQ(text(w, "lTitle"), "客户借货");
    EXPECT_EQ(text(w, "gldjh"), J1);
    EXPECT_EQ(text(w, "tkh"), "普通客户");
    EXPECT_EQ(HandoffCustomer, Customer);
    EXPECT_EQ(child<QComboBox>(w, "comCk")->currentText(), "主仓库");
    EXPECT_EQ(child<QComboBox>(w, "comUser")->currentText(), "张三");
    EXPECT_EQ(child<QDateEdit>(w, "dateCg")->date(), Today);
    for (const char* hidden : {"btnModi", "btnDel", "btnPrin", "RzPanel_Kh1", "RzPanelKh", "RzPanel_Yhzh", "tsn2",
                               "btnAddNew"})
        EXPECT_FALSE(child<QWidget>(w, hidden)->isVisible()) << hidden;
    EXPECT_EQ(child<QAbstractButton>(w, "btnAddOld")->text(), "添加商品(F2)");

    ui->onDialog([&](QDialog* d) {
        auto* p = qobject_cast<TF_Khjhgl_Jh_Add*>(d);
        EXPECT_EQ(d->windowTitle(), "增加借货商品");
        EXPECT_EQ(p->pickRowCount(), 0);
        // Only goods with a stock row in the loan's warehouse: G3 lies in the second one.
        TFGrid* g = p->goodsGrid(GoodsPicker::GoodsPage);
        EXPECT_EQ(g->rowCount(), 1);
        EXPECT_EQ(g->value(0, "g_sn").toString(), G1);
        EXPECT_EQ(g->footerText("g_sn"), "商品数：");
        g->setCurrentRow(0);
        // A quantity of 0 is refused; one above the stock is taken.
        ui->onDialog([&](QDialog* q) {
            EXPECT_EQ(q->windowTitle(), "商品信息(商品借货)");
            EXPECT_EQ(text(q, "gkc"), "20");
            EXPECT_EQ(text(q, "tsl"), "1");
            type(q, "tsl", "0");
            click(q, "btnOK");
            EXPECT_EQ(ui->lastText("info"), "数量不能为0或负数，重新输入！");
            EXPECT_TRUE(q->isVisible());
            type(q, "tsl", "25");
            click(q, "btnOK");
            return q->result();
        });
        p->chooseGoods();
        ui->onDialog([&](QDialog* q) {
            type(q, "tsl", "2");
            click(q, "btnOK");
            return q->result();
        });
        Q_EMIT g->rowDoubleClicked(0);
        EXPECT_EQ(p->pickRowCount(), 2);
        // F9 changes the focused pick.
        p->pickGrid()->setCurrentRow(0);
        ui->onDialog([&](QDialog* q) {
            EXPECT_EQ(q->objectName(), "TF_Khjhgl_Jh_Modi");
            EXPECT_EQ(HandoffMode, "jh_add");
            EXPECT_EQ(text(q, "tsl"), "25");
            type(q, "tsl", "3");
            click(q, "btnOK");
            return q->result();
        });
        QTest::keyClick(p, Qt::Key_F9);
        p->btnOKClick();
        return d->result();
    });
    QTest::keyClick(w, Qt::Key_F2);
    // The same goods picked twice gives two lines; the picks are emptied.
    EXPECT_EQ(loanLines(J1), (QStringList{G1 + "|3|", G1 + "|2|"}));
    EXPECT_EQ(count("jxc_tempspxf"), 0);
    EXPECT_EQ(w->lineCount(), 2);
    EXPECT_TRUE(child<QWidget>(w, "btnModi")->isVisible());
    EXPECT_TRUE(child<QWidget>(w, "btnPrin")->isVisible());
    EXPECT_EQ(w->linesGrid()->footerText("g_name"), "商品种类：2");
    EXPECT_EQ(w->linesGrid()->footerText("jh_sl"), "5");

    // "修改" changes the focused line in place; "删除" removes it.
    w->linesGrid()->setCurrentRow(1);
    ui->onDialog([&](QDialog* q) {
        EXPECT_EQ(HandoffMode, "jh_modi");
        EXPECT_EQ(text(q, "gsn"), G1);
        EXPECT_EQ(text(q, "tsl"), "2");
        type(q, "tsl", "4");
        click(q, "btnOK");
        return q->result();
    });
    w->btnModiClick();
    EXPECT_EQ(loanLines(J1), (QStringList{G1 + "|3|", G1 + "|4|"}));
    ui->answerYes();
    click(w, "btnDel");
    EXPECT_EQ(ui->lastText("question"), "您确定要删除当前选中的商品吗！");
    EXPECT_EQ(w->lineCount(), 1);

    // Without warehouses the goods cannot be added.
    child<QComboBox>(w, "comCk")->clear();
    w->btnAddClick();
    EXPECT_EQ(ui->lastText("info"), "请添加仓库信息！");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(LoanEntryTest, SaveWithTheChosenCustomerOnThePickedDay)
{
    TF_Khjhgl_Jh* w = openLoan();
    pick(w, {{G1, "3"}});
    chooseBorrower(w);
    EXPECT_EQ(HandoffCustomer, Borrower);
    EXPECT_TRUE(child<QWidget>(w, "RzPanel_Kh1")->isVisible());
    EXPECT_TRUE(text(w, "urlWsje").endsWith(" 元"));
    // Typing a name without the picker's OK keeps the chosen customer.
    child<QLineEdit>(w, "tkh")->setText("散客甲");
    type(w, "tnote", " 试听 ");

    // Another day takes that day's next number and moves the lines.
    child<QDateEdit>(w, "dateCg")->setDate(QDate(2026, 3, 12));
    EXPECT_EQ(text(w, "gldjh"), "JH260312010001");
    EXPECT_EQ(loanLines("JH260312010001"), QStringList{G1 + "|3|"});
    EXPECT_EQ(count("jxc_jhgl", "gl_djh=?", {J1}), 0);

    // The question; No writes nothing.
    ui->answerNo();
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(ui->lastText("question"), "数据保存后不能再修改，是否确认保存！");
    EXPECT_EQ(stockQty(MainWh, G1), Money(20));

    ui->answerYes();
    click(w, "btnOK");
    EXPECT_EQ(scalar("select kh_sn||'|'||ck_sn||'|'||u_sn||'|'||jh_rq||'|'||jh_note from jxc_jhgl where gl_djh=?",
                     {"JH260312010001"}),
              "100002|100001|100002|2026-03-12|试听");
    EXPECT_EQ(stockQty(MainWh, G1), Money(17));
    EXPECT_EQ(goods("g_kc", G1), Money(17));
    EXPECT_EQ(lastLog(), "增加借货单JH260312010001，共1种商品");
    EXPECT_EQ(ui->texts("notice"), QStringList{"信息保存成功！"});
    // A new loan starts at once: the next number, the default customer, no lines.
    EXPECT_EQ(text(w, "gldjh"), J1);
    EXPECT_EQ(text(w, "tkh"), "普通客户");
    EXPECT_EQ(w->lineCount(), 0);
    EXPECT_EQ(text(w, "tnote"), "");
    EXPECT_FALSE(child<QWidget>(w, "RzPanel_Kh1")->isVisible());
    // No automatic print.
    EXPECT_TRUE(ui->texts("print").isEmpty());
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(LoanEntryTest, EachSaveCheckAndTheClosingAnswers)
{
    TF_Khjhgl_Jh* w = openLoan();
    click(w, "btnOK");
    EXPECT_EQ(ui->lastText("info"), "还没有添加商品信息，不能保存！");
    pick(w, {{G1, "2"}});
    child<QComboBox>(w, "comUser")->setCurrentIndex(-1);
    click(w, "btnOK");
    EXPECT_EQ(ui->lastText("info"), "请选择经办人！");
    child<QComboBox>(w, "comUser")->setCurrentIndex(0);
    child<QComboBox>(w, "comCk")->setCurrentIndex(-1);
    click(w, "btnOK");
    EXPECT_EQ(ui->lastText("info"), "请选择仓库！");

    // Yes to the closing question runs the save; a check stopping it keeps the window and
    // the lines.
    ui->answerYes();
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(ui->texts("question"), QStringList{"当前单据还未保存，是否保存？"});
    EXPECT_EQ(ui->lastText("info"), "请选择仓库！");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(loanLines(J1), QStringList{G1 + "|2|"});

    // Cancel keeps the window and its lines.
    child<QComboBox>(w, "comCk")->setCurrentIndex(0);
    ui->answerCancel();
    click(w, "btnExit");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->lineCount(), 1);

    // No deletes the lines and closes.
    ui->answerNo();
    w->reject();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(count("jxc_jhgl"), 0);

    // Yes with the save going through closes with the loan saved.
    w = openLoan();
    pick(w, {{G1, "1"}});
    ui->answerYes();
    ui->answerYes();
    w->reject();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(loanLines(J1), QStringList{G1 + "|1|100001"});
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(LoanEntryTest, TheLoanNotePrintsTheOpenLoanWithItsChosenCustomer)
{
    TF_Khjhgl_Jh* w = openLoan();
    pick(w, {{G1, "3"}, {G1, "2"}});
    chooseBorrower(w);
    child<QLineEdit>(w, "tkh")->setText("另一个名字");
    type(w, "tnote", "样品");

    QStringList previews;
    ui->onDialog([&](QDialog* d) {
        previews << d->windowTitle();
        return int(QDialog::Accepted);
    });
    w->findChild<QAction*>("btnPrin_X")->trigger();
    EXPECT_EQ(previews.size(), 1);

    const TFReport rep = w->documentReport();
    EXPECT_EQ(rep.templatePath().section('/', -1), "khjh.html");
    const QVariantMap v = rep.variables();
    const QList<QPair<const char*, const char*>> expected = {
        {"gl_djh", "JH260315010001"}, {"ckName", "主仓库"},  {"jhDate", "2026-03-15"}, {"khName", "星光影院"},
        {"khLxr", "王五"},           {"khTele", "020-7777"}, {"khAddress", "广州"},   {"Note", "样品"},
        {"uName", "张三"},           {"aName", "admin"},     {"sumSl", "5"},          {"comName", "Orvane音像"}};
    for (const auto& [name, value] : expected)
        EXPECT_EQ(v.value(QLatin1String(name)).toString(), QString::fromUtf8(value)) << name;
    EXPECT_EQ(rep.rows().size(), 2);
    EXPECT_EQ(rep.rows().first().value("g_name").toString(), "测试影碟");
    const QString html = rep.html();
    for (const char* t : {"客户借货单", "星光影院", "收货人：", "JH260315010001"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(t))) << t;

    // "打印单据": the print dialog, then the print; the open loan stays.
    ui->choosePrint(true);
    w->findChild<QAction*>("btnPrin_W")->trigger();
    EXPECT_EQ(ui->texts("print").size(), 1);
    EXPECT_EQ(w->lineCount(), 2);
    EXPECT_EQ(w->partnerSn(), Borrower);

    // The saved loan prints its quantities still out from its own rows.
    ui->answerYes();
    click(w, "btnOK");
    db().execSql("update jxc_jhgl set jh_sl=0 where gl_djh=? and jh_sl=2", {J1});
    const TFReport saved = savedLoanNotePrint(db(), J1).report();
    EXPECT_EQ(saved.variables().value("khName").toString(), "星光影院");
    EXPECT_EQ(saved.variables().value("Note").toString(), "样品");
    EXPECT_EQ(saved.variables().value("sumSl").toString(), "3");
    EXPECT_EQ(savedLoanNotePrint(db(), "JH260101010001").variables.value("khName").toString(), "");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(LoanEntryTest, TheCustomersWindowsLeaveTheLoansCustomer)
{
    TF_Khjhgl_Jh* w = openLoan();
    pick(w, {{G1, "1"}});
    chooseBorrower(w);

    // The customer return sets the default customer when it shows; the loan keeps its own.
    QString caller, docKind;
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Xsth");
        caller = HandoffCaller;
        docKind = HandoffDocKind;
        return int(QDialog::Rejected);
    });
    w->btnThCxClick();
    EXPECT_EQ(caller, "spxs");
    EXPECT_EQ(docKind, "星光影院");
    EXPECT_EQ(w->partnerSn(), Borrower);
    EXPECT_EQ(HandoffCustomer, Borrower);
    EXPECT_EQ(HandoffCaller, "");

    // The partner card shows the loan's customer.
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Cgth_Ghs");
        EXPECT_EQ(HandoffPartnerKind, "kh");
        EXPECT_EQ(HandoffCustomer, Borrower);
        return int(QDialog::Rejected);
    });
    w->btnGhsCxClick();
    EXPECT_EQ(HandoffPartnerKind, "");

    // Under the role's rights only.
    db().execSql("update jxc_role set xsgl='1011111111111' where r_sn=?", {CurrentRoleSn});
    w->btnThCxClick();
    EXPECT_EQ(ui->lastText("info"), refusalText(Command::CustomerReturn));
    EXPECT_EQ(w->partnerSn(), Borrower);
    EXPECT_EQ(ui->unexpected(), 0);
}

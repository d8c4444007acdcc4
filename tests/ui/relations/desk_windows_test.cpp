/*
 * Tests the supplier and customer desks (TF_PartnerDesk) and the salesman desk (TF_Ywygl) by
 * opening them through the WindowRegistry and driving their widgets. They check header amounts,
 * document and line grids, print parameters, notes, contacts, contracts, rights and layout. The
 * fixture registers the windows by class name, and open() reshows a window so it loads the first
 * partner or employee. ScriptedUiScope answers each dialog and question the test scripts ahead of
 * the click, and its unexpected() counts any prompt left unscripted, so most tests end by
 * requiring zero.
 */
#include "logic/core/appstate.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/masterdata/masterdata_windows.h"
#include "ui/relations/partnerdesk.h"
#include "ui/relations/relations_windows.h"
#include "ui/relations/ywygl.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/listview.h"
#include "ui/widgets/windowregistry.h"
#include "docsfixture.h"
#include "layoutchecks.h"
#include "scriptedui.h"
#include "windowdriver.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QDateEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One saved document of every kind (docsfixture.h), all handled by 张三 (100002): the
// supplier 华纳唱片 has CJ 1234.5/1000, CT -30/-20.5 and GF with 200 unallocated; the
// customer 星光影院 has XS 45/40, XT -15/-15 and KF with -50 unallocated.
class DeskWindowTest : public DocumentsTest {
protected:
    // Runs on top of the base fixture's saved documents, then sets role 100001 and registers the
    // window builders that open() looks up by class name.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        CurrentRoleSn = QStringLiteral("100001");
        registerMasterdataWindows();
        registerRelationsWindows();
    }
    // Clears the registry before the base teardown, so each test gets freshly built windows.
    void TearDown() override
    {
        WindowRegistry::instance().clear();
        DocumentsTest::TearDown();
    }
    template <class W>
    W* open(const QString& className)
    {
        // The registry may hand back a window already built; hiding and reshowing forces a new
        // show, which the desks use to load their data (test 331 relies on the same reshow), and
        // processEvents lets that queued work finish before the checks.
        auto* w = WindowRegistry::instance().get<W>(className);
        w->hide();
        w->show();
        QApplication::processEvents();
        return w;
    }
    // The header's amount labels: payable|paid|caption|balance.
    static QString header(TF_PartnerDesk* w)
    {
        // Worked case for the supplier: payable 1234.5 - 30 = 1204.5, paid 1000 - 20.5 + 200 =
        // 1179.5, balance 1204.5 - 1179.5 = 25, so this returns "1204.5|1179.5|未付金额|25".
        return QStringList{shownText(w, "wfyf"), shownText(w, "wfsf"), shownText(w, "chae"), shownText(w, "wfyz")}
            .join('|');
    }
    static QStringList column(TFGrid* g, const QString& field)
    {
        QStringList out;
        // Only rows the grid currently shows are collected, so filtered-out rows never appear in
        // the comparison.
        for (int row : g->shownRows())
            out << g->value(row, field).toString();
        return out;
    }
    static void clickRow(TFGrid* g, int row)
    {
        // Setting the row alone does not reload the lines (see 98), so the click signal is emitted
        // by hand to imitate a mouse click.
        g->setCurrentRow(row);
        Q_EMIT g->view()->clicked(g->view()->currentIndex());
    }

    // Scripts answers to dialogs and questions; every prompt the test did not script is counted by
    // unexpected().
    ScriptedUiScope ui;
};

} // namespace

TEST_F(DeskWindowTest, SupplierDeskShowsTheFirstPartnerWithTotalsFromTheRoundedSums)
{
    auto* w = open<TF_PartnerDesk>("TF_GhsZhgl");
    EXPECT_EQ(w->windowTitle(), "供货商管理");
    EXPECT_EQ(w->partnerCode(), Supplier);
    EXPECT_EQ(HandoffKey, Supplier);
    EXPECT_EQ(shownText(w, "ghs_name"), "华纳唱片");
    EXPECT_EQ(shownText(w, "ghs_tele"), "021-5555");
    // Documents are listed in the order purchase, return, payment, and the footer counts all
    // three.
    EXPECT_EQ(column(w->documentGrid(), "djh"), (QStringList{CJ, CT, GF}));
    EXPECT_EQ(column(w->documentGrid(), "zflx"), (QStringList{"进货单", "退货单", "现金"}));
    EXPECT_EQ(w->documentGrid()->footerText("djh"), "记录数：3");
    EXPECT_EQ(header(w), "1204.5|1179.5|未付金额|25");
    EXPECT_EQ(column(w->lineGrid(), "g_sn"), (QStringList{G1, G2}));   // the first document's lines

    // A click on a payment empties the lines; moving with the keys alone does not reload them.
    clickRow(w->documentGrid(), 2);
    EXPECT_EQ(w->lineGrid()->rowCount(), 0);
    clickRow(w->documentGrid(), 1);
    EXPECT_EQ(column(w->lineGrid(), "g_sn"), QStringList{G1});
    // Moving the current row without a click leaves the lines of row 1 in place.
    w->documentGrid()->setCurrentRow(0);
    EXPECT_EQ(column(w->lineGrid(), "g_sn"), QStringList{G1});

    // A payment taking the paid total above the payable: shown rounded, balance from the rounded figures.
    db().execSql("insert into jxc_ghsfk (gf_sn,gf_fkfs,gf_fkje,gf_je,u_sn,ghs_sn) values "
                 "('GF260315010002','银行',40.004,0,?,?)",
                 {Handler, Supplier});
    // Re-choosing the first partner through the picker reloads the header with the new payment.
    // Paid becomes 1179.5 + 40.004 = 1219.504, shown as 1219.5; the balance 1219.5 - 1204.5 = 15
    // switches the caption to 我方预支.
    w->picker()->grid()->setCurrentRow(0);
    w->choosePartner();
    EXPECT_EQ(header(w), "1204.5|1219.5|我方预支|15");

    // A supplier without documents: "0" three times, the caption kept.
    db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid) values ('100002','新供货商','XGHS',0)");
    // "xg" matches only the new supplier's code XGHS, so the picker shows one row, and F5 in the
    // key box takes it.
    type(w, "tkey", "xg");
    EXPECT_TRUE(w->picker()->isShown());
    EXPECT_EQ(w->picker()->grid()->rowCount(), 1);
    QTest::keyClick(w->findChild<QLineEdit*>("tkey"), Qt::Key_F5);
    EXPECT_FALSE(w->picker()->isShown());
    EXPECT_EQ(w->partnerCode(), "100002");
    // With no documents all three amounts read "0", and the caption left from the previous partner
    // stays.
    EXPECT_EQ(header(w), "0|0|我方预支|0");
    EXPECT_EQ(w->documentGrid()->rowCount(), 0);
    EXPECT_EQ(w->lineGrid()->rowCount(), 0);
    // The desk raised no prompt the test did not expect.
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(DeskWindowTest, CustomerDeskShowsTheCustomersPrepaymentAndZeroTotalsAsZero)
{
    // The extra customer payment of 100 is inserted before the desk opens, so the first load
    // already counts it.
    db().execSql("insert into jxc_khfk (kf_sn,kf_fkfs,kf_fkje,kf_je,u_sn,kh_sn) values "
                 "('KF260315010002','现金',100,0,?,?)",
                 {Handler, Customer});
    auto* w = open<TF_PartnerDesk>("TF_Khzhgl");
    EXPECT_EQ(shownText(w, "kh_name"), "星光影院");
    EXPECT_EQ(column(w->documentGrid(), "fktype"), (QStringList{"销售单", "退货单", "预存款支付", "现金"}));
    EXPECT_EQ(header(w), "80|125|客户预存：|45");
    db().execSql("delete from jxc_khfk");
    // With payments and returns deleted and the sale's paid amount zeroed, only XS's 45 is payable
    // and nothing is paid, so the balance is 45 and the caption turns to 未付金额：.
    db().execSql("delete from jxc_xsthd");
    db().execSql("update jxc_lsxsd set ls_sfje=0");
    w->choosePartner();
    EXPECT_EQ(header(w), "45|0|未付金额：|45");
}

TEST_F(DeskWindowTest, TheDeskPreviewsEachOfItsKindsOnTheFirstTabOnly)
{
    auto* s = open<TF_PartnerDesk>("TF_GhsZhgl");
    auto* c = open<TF_PartnerDesk>("TF_Khzhgl");
    const struct {
        TF_PartnerDesk* desk;
        QString number;
        const char* report;
    } cases[] = {{s, CJ, "cgjh"}, {s, CT, "cgth"}, {s, GF, "ghsfukuan"},
                 {c, XS, "spxs"}, {c, XT, "xsth"}, {c, KF, "khsk"}};
    for (const auto& k : cases) {
        // Each document number maps to its own report name, but only on the desk of its own side;
        // 154 and 155 show the other desk returns nothing.
        const std::optional<DocumentPrint> p = k.desk->setPrinPara(k.number);
        ASSERT_TRUE(p.has_value()) << k.number.toStdString();
        EXPECT_EQ(p->reportName, k.report);
    }
    EXPECT_FALSE(s->setPrinPara(XS).has_value());
    EXPECT_FALSE(c->setPrinPara(CJ).has_value());

    int previews = 0;
    // Every dialog counts as one preview and is accepted.
    ui->onDialog([&](QDialog*) {
        ++previews;
        return int(QDialog::Accepted);
    });
    s->documentMenu()->findChild<QAction*>("btnRChaKan")->trigger();
    EXPECT_EQ(previews, 1);
    // On the notes tab the preview command shows nothing, so the count stays at 1.
    s->tabs()->setCurrentIndex(TF_PartnerDesk::NotesTab);
    s->btnChaKanClick();
    EXPECT_EQ(previews, 1);
}

TEST_F(DeskWindowTest, NotesContactsAndContractsOfThePartnerShown)
{
    auto* w = open<TF_PartnerDesk>("TF_GhsZhgl");
    w->tabs()->setCurrentIndex(TF_PartnerDesk::NotesTab);
    auto* note = w->findChild<QPlainTextEdit*>("tnote");
    // The surrounding spaces are trimmed on save, as the stored value shows.
    note->setPlainText("  老客户, it's fine  ");
    click(w, "btnSave");
    EXPECT_EQ(scalar("select ghs_note from jxc_ghsxx where ghs_sn=?", {Supplier}), "老客户, it's fine");

    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Ghslx_Add");
        // The new contact dialog defaults its date to the fixture's day.
        EXPECT_EQ(child<QDateEdit>(d, "tdate")->text(), "2026-03-15");
        click(d, "btnOK");
        // An empty note is refused with an info message, and the dialog stays open for a second
        // try.
        EXPECT_EQ(ui->lastText("info"), "联系内容必须填写！");
        d->findChild<QPlainTextEdit*>("tnote")->setPlainText(" 电话回访, it's ok ");
        click(d, "btnOK");
        return d->result();
    });
    click(w, "btnAdd");
    // The ASCII comma and apostrophe come back as "，" and "‘", so the note is stored with those
    // marks replaced.
    EXPECT_EQ(column(w->contactGrid(), "lx_note"), QStringList{"电话回访， it‘s ok"});
    EXPECT_EQ(column(w->contactGrid(), "u_name"), QStringList{"张三"});
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Ghslx_Modi");
        EXPECT_EQ(d->findChild<QPlainTextEdit*>("tnote")->toPlainText(), "电话回访， it‘s ok");
        d->findChild<QPlainTextEdit*>("tnote")->setPlainText("改过");
        click(d, "btnOK");
        return d->result();
    });
    click(w, "btnModi");
    EXPECT_EQ(column(w->contactGrid(), "lx_note"), QStringList{"改过"});
    // The delete confirmation is answered Yes in advance; 202 checks that its default button is
    // No.
    ui->answerYes();
    click(w, "btnDele");
    EXPECT_EQ(ui->lastText("question"), "您确定要删除该联系信息吗！");
    EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
    EXPECT_EQ(w->contactGrid()->rowCount(), 0);

    // The contract tab: the partner's contracts through the contract dialogs.
    w->tabs()->setCurrentIndex(TF_PartnerDesk::ContractsTab);
    EXPECT_EQ(w->contractList()->count(), 0);
    // A real file in a temporary folder is created for the scripted file chooser to return on
    // Browse.
    QTemporaryDir picked;
    const QString file = picked.filePath("a.pdf");
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("pdf");
    f.close();
    ui->onDialog([&](QDialog* d) {
        type(d, "tname", "供货合同");
        ui->chooseFile(file);
        click(d, "btnBrowse");
        click(d, "btnOK");
        return d->result();
    });
    w->contractMenu()->findChild<QAction*>("mnuAddHt")->trigger();
    ASSERT_EQ(w->contractList()->count(), 1);
    EXPECT_EQ(w->contractList()->caption(0), "供货合同");
    w->contractOpen(0);
    // Opening a contract sends a URL under ghsht/ followed by the supplier code and the file name.
    EXPECT_TRUE(ui->lastText("url").endsWith("ghsht/" + Supplier + "/a.pdf"));
    w->contractList()->setCurrentItem(0);
    ui->answerYes();
    w->contractMenu()->findChild<QAction*>("mnuDeleHt")->trigger();
    EXPECT_EQ(w->contractList()->count(), 0);
    // Deleting from the list also removes the row from jxc_htgl.
    EXPECT_EQ(count("jxc_htgl"), 0);
    // Choosing another partner brings the documents to the front.
    w->choosePartner();
    // Choosing a partner always returns the desk to the documents tab.
    EXPECT_EQ(w->tabs()->currentIndex(), TF_PartnerDesk::DocumentsTab);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(DeskWindowTest, WithoutAPartnerShownNothingIsWritten)
{
    // Forbidding every supplier leaves the desk with no partner to show.
    db().execSql("update jxc_ghsxx set ghs_forbid=-1");
    auto* w = open<TF_PartnerDesk>("TF_GhsZhgl");
    EXPECT_TRUE(w->partnerCode().isEmpty());
    w->tabs()->setCurrentIndex(TF_PartnerDesk::NotesTab);
    // All four note and contact buttons are disabled without a partner.
    for (const char* b : {"btnSave", "btnAdd", "btnModi", "btnDele"})
        EXPECT_FALSE(child<QWidget>(w, b)->isEnabled()) << b;
    w->tabs()->setCurrentIndex(TF_PartnerDesk::ContractsTab);
    // Adding a contract is refused with a message instead, and neither table gets a row.
    w->contractAddClick();
    EXPECT_EQ(ui->lastText("info"), "请选择供货商！");
    EXPECT_EQ(count("jxc_ghslx") + count("jxc_htgl"), 0);
}

TEST_F(DeskWindowTest, TheDesksLinksOpenUnderTheirOwnRights)
{
    auto* w = open<TF_PartnerDesk>("TF_Khzhgl");
    // These role strings refuse both the ledger link and the customer settings link; 259 then
    // opens customer settings again.
    db().execSql("update jxc_role set xsgl='1101111111111',qtcz='110111111111111' where r_sn='100001'");
    click(w, "btnKhzw");
    EXPECT_EQ(ui->lastText("info"), "您没有权限进行往来账务！");
    click(w, "btnKhgl");
    EXPECT_EQ(ui->lastText("info"), "您没有权限进行客户设置！");
    db().execSql("update jxc_role set qtcz='111111111111111' where r_sn='100001'");
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Khgl");
        // The settings dialog is dismissed so the test does not wait on it.
        return int(QDialog::Rejected);
    });
    click(w, "btnKhgl");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(DeskWindowTest, SalesmanDeskListsEveryKindWithItsTotalsAndLog)
{
    auto* w = open<TF_Ywygl>("TF_Ywygl");
    EXPECT_EQ(w->employeeCode(), Handler);
    EXPECT_EQ(HandoffGoods, Handler);
    EXPECT_EQ(shownText(w, "u_name"), "张三");
    // The salesman desk lists all six documents of both sides handled by 张三.
    EXPECT_EQ(column(w->documentGrid(), "djh"), (QStringList{CJ, CT, GF, XS, XT, KF}));
    const QStringList totals = {shownText(w, "lblCgje"), shownText(w, "lblWfyf"), shownText(w, "lblXsje"),
                                shownText(w, "lblKhyf")};
    // The purchase figures repeat the supplier totals (1204.5 payable, 1179.5 paid, balance 25),
    // and 80 is the customer side's payable.
    EXPECT_EQ(totals, (QStringList{"1204.5", "1179.5", "80", "25"}));
    clickRow(w->documentGrid(), 2);   // GF: no lines
    EXPECT_EQ(w->lineGrid()->rowCount(), 0);
    clickRow(w->documentGrid(), 3);
    EXPECT_EQ(column(w->lineGrid(), "g_sn"), (QStringList{G1, G2}));
    clickRow(w->documentGrid(), 5);   // KF
    EXPECT_EQ(w->lineGrid()->rowCount(), 0);
    for (const QString& n : {CJ, CT, GF, XS, XT, KF})
        EXPECT_TRUE(w->setPrinPara(n).has_value()) << n.toStdString();
    // A loan number is not one of the kinds this desk prints.
    EXPECT_FALSE(w->setPrinPara("JH260315010001").has_value());

    // The statistics links are greyed while their windows are not built; once built they
    // open with the employee's name handed over, and the name is cleared afterwards.
    Q_EMIT w->statisticsMenu()->aboutToShow();
    for (QAction* a : w->statisticsMenu()->actions())
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    // Registering a builder for the statistics window makes its menu entry enabled on the next
    // aboutToShow.
    WindowRegistry::instance().add("TF_Ywyxstj", [] {
        auto* d = new QDialog;
        d->setObjectName("TF_Ywyxstj");
        return d;
    });
    Q_EMIT w->statisticsMenu()->aboutToShow();
    EXPECT_TRUE(w->statisticsMenu()->findChild<QAction*>("mnuXsyj")->isEnabled());
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Ywyxstj");
        // While the statistics window is open the employee's name is handed over in
        // HandoffPartnerKind; 306 shows it is cleared afterwards.
        EXPECT_EQ(HandoffPartnerKind, "张三");
        return int(QDialog::Rejected);
    });
    w->statisticsMenu()->findChild<QAction*>("mnuXsyj")->trigger();
    EXPECT_TRUE(HandoffPartnerKind.isEmpty());

    // The remark and the log of the employee shown.
    w->tabs()->setCurrentIndex(TF_Ywygl::LogTab);
    w->findChild<QPlainTextEdit*>("tnote")->setPlainText("  认真  ");
    click(w, "btnSave");
    // The remark is trimmed on save, as on the partner desk.
    EXPECT_EQ(scalar("select u_note from jxc_user where u_sn=?", {Handler}), "认真");
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "业务员日志");
        click(d, "btnOK");
        EXPECT_EQ(ui->lastText("info"), "日志内容必须填写！");
        d->findChild<QPlainTextEdit*>("tnote")->setPlainText(" 拜访(甲), it's done ");
        click(d, "btnOK");
        return d->result();
    });
    click(w, "btnAdd");
    // The log text gets the same replacement of comma and apostrophe as contact notes.
    EXPECT_EQ(column(w->logGrid(), "rz_note"), QStringList{"拜访(甲)， it‘s done"});
    ui->answerYes();
    click(w, "btnDele");
    EXPECT_EQ(ui->lastText("question"), "您确定要删除该日志信息吗！");
    EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
    EXPECT_EQ(count("jxc_ywyrz"), 0);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(DeskWindowTest, SalesmanWithoutDocumentsShowsZeroAndWithoutEmployeeWritesNothing)
{
    // A user with no documents, found in the picker by the short code LS.
    db().execSql("insert into jxc_user (u_sn,u_name,u_jm) values ('100003','李四','LS')");
    auto* w = open<TF_Ywygl>("TF_Ywygl");
    type(w, "tkey", "ls");
    EXPECT_TRUE(w->picker()->isShown());
    QTest::keyClick(w->findChild<QLineEdit*>("tkey"), Qt::Key_F5);
    EXPECT_EQ(w->employeeCode(), "100003");
    const QStringList totals = {shownText(w, "lblCgje"), shownText(w, "lblWfyf"), shownText(w, "lblXsje"),
                                shownText(w, "lblKhyf")};
    // Every total shows "0" rather than an empty label.
    EXPECT_EQ(totals, (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(w->documentGrid()->rowCount(), 0);

    // Blanking every user name leaves the reshown desk with no employee, and all write buttons are
    // disabled.
    db().execSql("update jxc_user set u_name=''");
    w->hide();
    w->show();
    EXPECT_TRUE(w->employeeCode().isEmpty());
    w->tabs()->setCurrentIndex(TF_Ywygl::LogTab);
    for (const char* b : {"btnSave", "btnAdd", "btnModi", "btnDele"})
        EXPECT_FALSE(child<QWidget>(w, b)->isEnabled()) << b;
}

// The documents and their goods lines with goods names of a shop (also run on a 1366x768 and
// a 1024x768 screen): the desk opens as wide as its lists ask where the screen has room (a
// 1366x768 screen has) and then shows every column whole, the goods names included; on a
// screen without that room the amounts stay in sight.
TEST_F(DeskWindowTest, TheDocumentsAndTheGoodsNamesStandWholeWhereTheScreenHasRoom)
{
    // Long goods names make the line grid ask for more width.
    db().execSql("update jxc_goods set g_name=? where g_sn=?", {QStringLiteral("周杰伦 叶惠美 限量珍藏版"), G1});
    db().execSql("update jxc_goods set g_name=? where g_sn=?", {QStringLiteral("蔡依林 看我七十二变 CD"), G2});
    // The available screen size decides which checks apply.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    for (const char* desk : {"TF_GhsZhgl", "TF_Khzhgl"}) {
        auto* w = open<TF_PartnerDesk>(QString::fromLatin1(desk));
        EXPECT_LE(w->width(), room.width()) << desk;
        // A whole fit is only required on screens at least 1366 wide.
        if (room.width() >= 1366)
            EXPECT_TRUE(fitsTheScreen(w)) << desk << " asks " << w->sizeHint().width();
        EXPECT_EQ(w->lineGrid()->rowCount(), 2) << desk;
        for (TFGrid* g : {w->documentGrid(), w->lineGrid()}) {
            for (const GridColumn& c : g->columns()) {
                // Where the window does not fit but the screen is at least 1024 wide, only number
                // columns must stay whole.
                if (fitsTheScreen(w) || (room.width() >= 1024 && c.kind == ColumnKind::Number))
                    expectColumnWhole(g, c.field, std::string(desk) + " " + g->objectName().toStdString());
            }
        }
        // Closes the desk before the other desk opens.
        w->reject();
    }
}

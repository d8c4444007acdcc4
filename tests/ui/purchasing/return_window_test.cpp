#include "testpaths.h"
#include "ui/shell/shellcommands.h"
#include "returnfixture.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QMenu>

namespace {

const QString Receipt = QStringLiteral("CJ260301010001");

class ReturnWindowTest : public ReturnTest {
protected:
    // G1 10 x 10 from the default supplier, 80 paid and the rest written off: the receipt
    // holds the line and the discount line on "00000000" of -20; its payable is 80.
    void receiptWithDiscountLine() { postReceipt(Receipt, Supplier, {{G1, Money(10), Money(10)}}, Money(80), ShortfallChoice::Discount); }
};

// A query page standing in for the one the document queries provide.
class FakeQueryPage : public DocQueryPage {
public:
    using DocQueryPage::DocQueryPage;
    void resetQuery() override { ++resets; }
    void setSearchKey(const QString& k) override { key = k; }
    void runSearch() override { ++searches; }
    void closeQueries() override { ++closes; }
    int resets = 0;
    int searches = 0;
    int closes = 0;
    QString key;
};

} // namespace

TEST_F(ReturnWindowTest, ActivationKeepsLinesStoredUnderTheNumberAndTakesTheirAmount)
{
    // A line the purchase query returned under the next number before showing the window.
    purchaseReturnLine(R1, G1, Money(9), Money(2));
    TF_Cgth* w = openReturn();
    EXPECT_EQ(w->windowTitle(), "采购退货");
    EXPECT_EQ(text(w, "jsn"), R1);
    EXPECT_EQ(w->lineCount(), 1);
    EXPECT_EQ(text(w, "yfje"), "18");
    EXPECT_EQ(w->paid(), Money(18));
    EXPECT_TRUE(child<QWidget>(w, "lFlag")->isVisible());
    EXPECT_TRUE(child<QWidget>(w, "btnModi")->isVisible());
    // The supplier of such a return is still to be chosen.
    EXPECT_TRUE(child<QWidget>(w, "tghs")->isEnabled());
    EXPECT_TRUE(child<QWidget>(w, "btnSeleGhs")->isVisible());
    EXPECT_EQ(text(w, "tghs"), "普通供货商");
    auto* user = child<QComboBox>(w, "comUser");
    EXPECT_EQ(user->currentText(), "张三");
    EXPECT_EQ(user->itemText(user->count() - 1), "新增经办人.....");
    EXPECT_EQ(child<QComboBox>(w, "comCk")->currentText(), "主仓库");
    // No reference number, barcode panel, new goods or barcode labels on a return.
    EXPECT_FALSE(child<QWidget>(w, "tsn2")->isVisible());
    EXPECT_EQ(w->findChild<QWidget*>("RzPanel_Tm"), nullptr);
    EXPECT_FALSE(child<QWidget>(w, "btnAddNew")->isVisible());
    EXPECT_EQ(child<QPushButton>(w, "btnAddOld")->text(), "添加商品(F2)");
    EXPECT_EQ(w->printMenu()->actions().size(), 2);
    // The query tab holds the returns query; the purchase query is there.
    EXPECT_EQ(w->tabs()->tabText(0), "采购退货");
    EXPECT_EQ(w->tabs()->tabText(1), "退货查询");
    EXPECT_TRUE(w->tabs()->isTabEnabled(1));
    EXPECT_NE(w->queryPage(), nullptr);
    EXPECT_TRUE(child<QWidget>(w, "btnZdth")->isEnabled());
    Q_EMIT w->detailMenu()->aboutToShow();
    EXPECT_TRUE(child<QAction>(w->detailMenu(), "btnJhCx")->isEnabled());
    EXPECT_TRUE(child<QAction>(w->detailMenu(), "btnThCx")->isEnabled());

    // The last line deleted: nothing due, the sign hidden.
    ui->answerYes();
    click(w, "btnDel");
    EXPECT_EQ(w->lineCount(), 0);
    EXPECT_EQ(text(w, "yfje"), "0");
    EXPECT_FALSE(child<QWidget>(w, "lFlag")->isVisible());
    EXPECT_FALSE(child<QWidget>(w, "btnModi")->isVisible());
}

TEST_F(ReturnWindowTest, ModifiedAndDeletedLinesMoveTheDueAndTheSupplierLock)
{
    TF_Cgth* w = openReturn();
    w->choosePartner(Warner, "华纳唱片");
    pickLines(w, {{G1, Money(8), Money(2)}, {G2, m("2.125"), Money(3)}});
    // The picked lines' sum, unrounded, due and refunded; the supplier fixed.
    EXPECT_EQ(text(w, "yfje"), "22.375");
    EXPECT_EQ(w->paid(), m("22.375"));
    EXPECT_FALSE(child<QWidget>(w, "tghs")->isEnabled());
    EXPECT_FALSE(child<QWidget>(w, "btnSeleGhs")->isVisible());
    EXPECT_TRUE(child<QWidget>(w, "comCk")->isEnabled());

    w->linesGrid()->setCurrentRow(0);
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Cgjh_Modi");
        EXPECT_EQ(HandoffMode2, "7");
        EXPECT_EQ(text(d, "lPrice"), "退货单价：");
        EXPECT_EQ(text(d, "gsn"), G1);
        EXPECT_EQ(text(d, "gkc"), "20");
        type(d, "tsl", "5");
        type(d, "tgpjjj", "7.5");
        click(d, "btnOK");
        return d->result();
    });
    click(w, "btnModi");
    EXPECT_EQ(HandoffMode2, "");
    EXPECT_EQ(scalar("select th_dj||'|'||th_sl||'|'||th_zje from jxc_thsp where gl_djh=? order by id", {R1}),
              "7.5|5.0|37.5");
    EXPECT_EQ(text(w, "yfje"), "43.875");

    ui->answerYes();
    click(w, "btnDel");
    EXPECT_EQ(text(w, "yfje"), "6.375");
    EXPECT_FALSE(child<QWidget>(w, "tghs")->isEnabled());
    ui->answerYes();
    click(w, "btnDel");
    EXPECT_EQ(text(w, "yfje"), "0");
    EXPECT_TRUE(child<QWidget>(w, "tghs")->isEnabled());
    EXPECT_TRUE(child<QWidget>(w, "btnSeleGhs")->isVisible());
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnWindowTest, SaveChecksInOrderThenPostsWithoutPrintingAndStartsTheNext)
{
    OptAutoPrint = "True";
    OptAutoPrintCopies = "1";
    TF_Cgth* w = openReturn();
    const struct {
        const char* message;
        std::function<void()> prepare;
    } cases[] = {
        {"没有可保存的商品！", [] {}},
        {"请选择供货商！", [&] {
             w->choosePartner(Warner, "华纳唱片");
             pickLines(w, {{G1, Money(9), Money(4)}});
             child<QLineEdit>(w, "tghs")->setText("  ");
         }},
        {"请选择经办人！", [&] {
             child<QLineEdit>(w, "tghs")->setText("华纳唱片");
             child<QComboBox>(w, "comUser")->setCurrentIndex(-1);
         }},
        {"请选择仓库！", [&] {
             child<QComboBox>(w, "comUser")->setCurrentIndex(0);
             child<QComboBox>(w, "comCk")->setCurrentIndex(-1);
         }},
    };
    for (const auto& c : cases) {
        c.prepare();
        ui->clearShown();
        key(w, Qt::Key_F5);
        ASSERT_EQ(ui->shown().size(), 1) << c.message;
        EXPECT_EQ(ui->shown().first().title, "系统提示");
        EXPECT_EQ(ui->shown().first().text, c.message);
    }
    child<QComboBox>(w, "comCk")->setCurrentIndex(0);
    w->setPaid(Money(30));
    // The cash-and-bank setting off: the refund still goes to the first account.
    OptCashBank = "0";
    const Money cashBefore = cash();
    ui->answerNo();
    key(w, Qt::Key_F5);
    EXPECT_EQ(ui->lastText("question"),
              "单据保存后不能再修改，是否确认保存？\r\n\r\n管理员可以在往来账目中整单删除错误的单据！");
    EXPECT_EQ(count("jxc_thd"), 0);

    ui->answerYes();
    key(w, Qt::Key_F5);
    EXPECT_EQ(scalar("select ghs_sn||'|'||ck_sn||'|'||th_yfje||'|'||th_sfje||'|'||u_sn from jxc_thd where gl_djh=?",
                     {R1}),
              "100002|100001|-36.0|-30.0|" + Handler);
    // What was not refunded stays in the supplier's balance in the shop's favour.
    EXPECT_EQ(money("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {Warner}), Money(6));
    EXPECT_EQ(goods("g_kc", G1), Money(16));
    EXPECT_EQ(cash(), cashBefore + Money(30));
    EXPECT_EQ(ui->texts("print").size(), 0);
    // The next return.
    EXPECT_EQ(text(w, "jsn"), R2);
    EXPECT_EQ(w->lineCount(), 0);
    EXPECT_EQ(text(w, "tghs"), "普通供货商");
    EXPECT_TRUE(child<QWidget>(w, "tghs")->isEnabled());
    EXPECT_EQ(text(w, "yfje"), "0");
}

TEST_F(ReturnWindowTest, DateChangeRenumbersTheReturnWithItsLines)
{
    TF_Cgth* w = openReturn();
    pickLines(w, {{G1, Money(8), Money(1)}});
    auto* date = child<QDateEdit>(w, "dateCg");
    date->setDate(QDate(2026, 3, 10));
    EXPECT_EQ(text(w, "jsn"), "CT260310010001");
    EXPECT_EQ(returnLines("CT260310010001"), 1);
    EXPECT_EQ(returnLines(R1), 0);
    date->setDate(Today);
    EXPECT_EQ(text(w, "jsn"), R1);
    EXPECT_EQ(returnLines(R1), 1);
    EXPECT_EQ(w->lineCount(), 1);
    EXPECT_EQ(text(w, "yfje"), "8");
}

TEST_F(ReturnWindowTest, WholeReturnFromTheQueryPostsAndMarksTheReceiptAndASecondIsRefused)
{
    receiptWithDiscountLine();
    // The query opened from the main menu prepares the return in the window before showing it.
    auto* w = WindowRegistry::instance().get<TF_Cgth>("TF_Cgth");
    ASSERT_TRUE(w->takeWholeReturn(Receipt));
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d, w);
        EXPECT_EQ(text(w, "jsn"), R1);
        EXPECT_EQ(w->lineCount(), 2);
        EXPECT_EQ(w->sourceReceipt(), Receipt);
        EXPECT_EQ(text(w, "yfje"), "80");
        EXPECT_EQ(w->paid(), Money(80));
        EXPECT_EQ(text(w, "tghs"), "普通供货商");
        EXPECT_FALSE(child<QWidget>(w, "tghs")->isEnabled());
        EXPECT_FALSE(child<QWidget>(w, "comCk")->isEnabled());
        EXPECT_FALSE(child<QWidget>(w, "btnSeleGhs")->isVisible());
        EXPECT_TRUE(child<QWidget>(w, "btnPrin")->isVisible());
        EXPECT_EQ(child<QComboBox>(w, "comUser")->currentText(), "张三");
        EXPECT_EQ(text(w, "tnote"), "三月进货");
        ui->answerYes();
        key(w, Qt::Key_F5);
        return QDialog::Accepted;
    });
    WindowRegistry::instance().show("TF_Cgth");
    EXPECT_EQ(scalar("select th_yfje||'|'||th_sfje from jxc_thd where gl_djh=?", {R1}), "-80.0|-80.0");
    EXPECT_EQ(scalar("select j_th from jxc_jhd where j_sn=?", {Receipt}), "1");
    EXPECT_EQ(count("jxc_goodslist", "gl_flag='ct' and gl_djh=?", {R1}), 2);
    EXPECT_EQ(stockQty(MainWh, G1), Money(20));
    EXPECT_EQ(w->sourceReceipt(), "");

    // Whatever window asks again, the receipt is refused and nothing is written.
    const QStringList before = snapshotAllTables();
    EXPECT_FALSE(w->takeWholeReturn(Receipt));
    EXPECT_EQ(ui->lastText("info"), "该单据已经进行过整单退货，不能重复退货！");
    EXPECT_EQ(snapshotAllTables(), before);

    // A role without the purchase return's right cannot have a return prepared for it.
    postReceipt("CJ260302010001", Warner, {{G2, Money(5), Money(4)}}, Money(20));
    db().execSql("update jxc_role set cggl='1011000' where r_sn=?", {CurrentRoleSn});
    const QStringList beforeRefusal = snapshotAllTables();
    EXPECT_FALSE(w->takeWholeReturn("CJ260302010001"));
    EXPECT_EQ(ui->lastText("info"), refusalText(Command::PurchaseReturn));
    EXPECT_EQ(snapshotAllTables(), beforeRefusal);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnWindowTest, TheWholeReturnsReceiptSurvivesACancelledCloseAndGoesWhenDiscarded)
{
    receiptWithDiscountLine();
    postReceipt("CJ260302010001", Warner, {{G2, Money(5), Money(4)}}, Money(20));
    TF_Cgth* w = openReturn();
    // "整单退货" with the purchase query registered: it fills the open return.
    registerQuery([&] {
        EXPECT_EQ(HandoffMode, "cgth");
        EXPECT_TRUE(w->takeWholeReturn(Receipt));
    });
    openReturn(); // the activation enables the command now that the query is registered
    click(w, "btnZdth");
    EXPECT_EQ(HandoffMode, "");
    EXPECT_EQ(text(w, "jsn"), R1); // the open number
    EXPECT_EQ(w->sourceReceipt(), Receipt);

    // Cancel keeps the window and the receipt it returns.
    ui->answerCancel();
    w->reject();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->sourceReceipt(), Receipt);
    ui->answerYes();
    key(w, Qt::Key_F5);
    EXPECT_EQ(scalar("select j_th from jxc_jhd where j_sn=?", {Receipt}), "1");

    // Discarded by closing with No: the lines go, the next showing is a new return.
    EXPECT_TRUE(w->takeWholeReturn("CJ260302010001"));
    EXPECT_EQ(returnLines(R2), 1);
    ui->answerNo();
    click(w, "btnCancel");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(returnLines(R2), 0);
    w = openReturn();
    EXPECT_EQ(w->sourceReceipt(), "");
    EXPECT_TRUE(child<QWidget>(w, "comCk")->isEnabled());

    // Discarded by deleting every line: a return saved later marks nothing.
    EXPECT_TRUE(w->takeWholeReturn("CJ260302010001"));
    ui->answerYes();
    click(w, "btnDel");
    EXPECT_EQ(w->sourceReceipt(), "");
    EXPECT_TRUE(child<QWidget>(w, "comCk")->isEnabled());
    pickLines(w, {{G2, Money(5), Money(1)}});
    ui->answerYes();
    key(w, Qt::Key_F5);
    EXPECT_EQ(count("jxc_thd", "gl_djh=?", {R2}), 1);
    EXPECT_EQ(scalar("select j_th from jxc_jhd where j_sn='CJ260302010001'"), "0");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnWindowTest, LinesTheQueryWritesUnderTheOpenReturnMoveTheDue)
{
    TF_Cgth* w = nullptr;
    // "进货信息查询(&X)": the query returns one receipt line into the open return.
    registerQuery([&] {
        EXPECT_EQ(HandoffCaller, "cgjh");
        EXPECT_EQ(HandoffMode, "cgth");
        EXPECT_EQ(HandoffDocKind, "华纳唱片");
        addDocumentLine(db(), PurchaseReturnLineStore, w->number(), G1, Money(8), Money(3), "admin");
    });
    w = openReturn();
    w->choosePartner(Warner, "华纳唱片");
    child<QAction>(w->detailMenu(), "btnJhCx")->trigger();
    EXPECT_EQ(HandoffCaller, "");
    EXPECT_EQ(HandoffMode, "");
    EXPECT_EQ(w->lineCount(), 1);
    EXPECT_EQ(text(w, "yfje"), "24");
    EXPECT_EQ(w->paid(), Money(24));
    EXPECT_EQ(w->partnerSn(), Warner);

    // A line written while another window had the focus is taken in when this one is active again.
    addDocumentLine(db(), PurchaseReturnLineStore, w->number(), G1, Money(1), Money(1), "admin");
    w->syncWithStoredLines();
    EXPECT_EQ(w->lineCount(), 2);
    EXPECT_EQ(text(w, "yfje"), "25");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnWindowTest, WholeReturnCommandChecksInOrderUnderTheQuerysRight)
{
    registerQuery([] {});
    TF_Cgth* w = openReturn();
    ASSERT_TRUE(child<QWidget>(w, "btnZdth")->isEnabled());
    const struct {
        const char* message;
        std::function<void()> prepare;
        std::function<void()> undo;
    } cases[] = {
        {"请先保存本次的退货单据！", [&] { pickLines(w, {{G1, Money(8), Money(1)}}); },
         [&] { deleteDocumentLines(db(), PurchaseReturnLineStore, w->number()); w->reloadLines(); }},
        {"请选择供货商！", [&] { child<QLineEdit>(w, "tghs")->setText(" "); },
         [&] { child<QLineEdit>(w, "tghs")->setText("普通供货商"); }},
        {"请选择仓库！", [&] { child<QComboBox>(w, "comCk")->clear(); }, [&] { openReturn(); }},
        {"请选择经办人！", [&] { child<QComboBox>(w, "comUser")->clear(); }, [&] { openReturn(); }},
    };
    ui->clearShown();
    for (const auto& c : cases) {
        c.prepare();
        click(w, "btnZdth");
        EXPECT_EQ(ui->lastText("info"), c.message);
        c.undo();
    }
    // The query already showing (opened from the main menu, whose return this is).
    QDialog* query = WindowRegistry::instance().get("TF_Cgth_Zdth");
    query->show();
    click(w, "btnZdth");
    EXPECT_EQ(ui->lastText("info"), "“采购单据查询”已经打开，请先关闭“采购退货”窗口再选择退货单据！");
    query->hide();
    // A role without the purchase query's right is refused as on the main window.
    db().execSql("update jxc_role set cggl='1110000' where r_sn=?", {CurrentRoleSn});
    click(w, "btnZdth");
    EXPECT_EQ(ui->lastText("info"), refusalText(Command::PurchaseDocumentQuery));
    EXPECT_EQ(ui->texts("dialog").size(), 0);
    db().execSql("update jxc_role set cggl='1111000' where r_sn=?", {CurrentRoleSn});
    click(w, "btnZdth");
    EXPECT_EQ(ui->texts("dialog"), QStringList({"TF_Cgth_Zdth"}));
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnWindowTest, PrintCarriesPositiveAmountsForTheOpenAndTheSavedReturn)
{
    CompanyName = "Orvane音像";
    CompanyTele = "010-8888";
    CompanyAddress = "北京路1号";
    db().execSql("update jxc_goods set g_kc=5000 where g_sn=?", {G2});
    TF_Cgth* w = openReturn();
    w->choosePartner(Warner, "华纳唱片");
    pickLines(w, {{G1, m("12.5"), Money(2)}, {G2, m("1234.56"), Money(1)}});
    w->setPaid(m("1000.5"));
    child<QLineEdit>(w, "tnote")->setText("包装破损");

    TFReport rep = w->documentReport();
    QVariantMap v = rep.variables();
    const QList<QPair<const char*, const char*>> expected = {
        {"comName", "Orvane音像"},     {"comTele", "010-8888"},  {"comAddress", "北京路1号"},
        {"ghsName", "华纳唱片"},       {"ghsLxr", "李四"},        {"ghsTele", "021-5555"},
        {"ghsAddress", "上海"},        {"ckName", "主仓库"},      {"jhDate", "2026-03-15"},
        {"Note", "包装破损"},          {"uName", "张三"},         {"yf", "壹仟贰佰伍拾玖元伍角陆分"},
        {"sf", "壹仟元伍角"},          {"gl_djh", "CT260315010001"}, {"a_name", "admin"},
        {"sumZje", "1,259.56"},        {"sumSl", "3"}};
    for (const auto& [name, value] : expected)
        EXPECT_EQ(v[name].toString(), QString::fromUtf8(value)) << name;
    ASSERT_EQ(rep.rows().size(), 2);
    EXPECT_EQ(rep.rows()[1]["th_zje"].toString(), "1,234.56");
    EXPECT_FALSE(rep.usedTemplateFile());
    EXPECT_TRUE(rep.html().contains("采购退货单"));

    // The print dialog cancelled prints nothing; the skip flag keeps the document.
    ui->choosePrint(false);
    child<QAction>(w->printMenu(), "btnPrin_W")->trigger();
    EXPECT_EQ(ui->texts("print").size(), 1);
    EXPECT_EQ(w->skipFlag(), "1");
    w->reactivate();
    EXPECT_EQ(w->lineCount(), 2);

    // The saved return prints from its header: the stored negative amounts print positive.
    ui->answerYes();
    key(w, Qt::Key_F5);
    const DocumentPrint saved = w->savedReturnPrint(R1);
    EXPECT_EQ(saved.variables["yf"].toString(), "壹仟贰佰伍拾玖元伍角陆分");
    EXPECT_EQ(saved.variables["sf"].toString(), "壹仟元伍角");
    EXPECT_EQ(saved.variables["ghsName"].toString(), "华纳唱片");
    EXPECT_EQ(saved.variables["ckName"].toString(), "主仓库");
    EXPECT_EQ(saved.variables["uName"].toString(), "张三");
    EXPECT_EQ(saved.variables["jhDate"].toString(), "2026-03-15");
    EXPECT_EQ(saved.variables["Note"].toString(), "包装破损");
    // The template the program ships renders it.
    QDir(program().dir()).mkpath("report");
    ASSERT_TRUE(QFile::copy(TF_SOURCE_DIR "/resources/program/report/cgth.html", program().dir() + "/report/cgth.html"));
    const TFReport shipped = saved.report();
    const QString html = shipped.html();
    EXPECT_TRUE(shipped.usedTemplateFile()) << shipped.lastError().toStdString();
    EXPECT_TRUE(html.contains("壹仟元伍角"));
    EXPECT_TRUE(html.contains("1,234.56"));
    EXPECT_TRUE(html.contains("CT260315010001"));
}

TEST_F(ReturnWindowTest, KeysAndTheQueryTab)
{
    FakeQueryPage* page = nullptr;
    registerDocQueryPage("TF_Cgth", [&](QWidget* window) {
        page = new FakeQueryPage(window);
        return page;
    });
    // The purchase receipt's "退货信息查询(&Y)" opens the return on the query of its supplier.
    HandoffCaller = "cgjh";
    HandoffDocKind = "华纳唱片";
    TF_Cgth* w = openReturn();
    ASSERT_NE(page, nullptr);
    HandoffCaller.clear();
    HandoffDocKind.clear();
    EXPECT_TRUE(w->tabs()->isTabEnabled(1));
    EXPECT_EQ(w->tabs()->currentIndex(), 1);
    EXPECT_EQ(page->key, "华纳唱片");
    EXPECT_EQ(page->searches, 1);
    EXPECT_EQ(page->resets, 1);

    // F2 searches on either tab; "退货信息查询(&Y)" takes the supplier box's text.
    w->tabs()->setCurrentIndex(0);
    key(w, Qt::Key_F2);
    EXPECT_EQ(page->searches, 2);
    EXPECT_EQ(w->tabs()->currentIndex(), 0);
    w->choosePartner(Warner, "华纳唱片");
    child<QAction>(w->detailMenu(), "btnThCx")->trigger();
    EXPECT_EQ(w->tabs()->currentIndex(), 1);
    EXPECT_EQ(page->searches, 3);

    // F9 modifies the supplier focused in the panel's list, shown or not; F5 takes a supplier
    // while the panel shows.
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Ghsgl_Modi");
        return QDialog::Rejected;
    });
    key(w, Qt::Key_F9);
    click(w, "btnSeleGhs");
    PartnerPanel* panel = w->partnerPanel();
    EXPECT_EQ(panel->pages()->count(), 1); // no recent page
    EXPECT_EQ(panel->findChild<QWidget*>("btnGhsAdd"), nullptr);
    panel->allGrid()->setCurrentRow(panel->allQuery().locate("ghs_sn", Supplier));
    key(w, Qt::Key_F5);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(w->partnerSn(), Supplier);
    EXPECT_FALSE(w->balancePanel()->isVisible()); // the default supplier
    EXPECT_EQ(count("jxc_thd"), 0);

    // The page's "退出" closes the window; its queries close with it.
    Q_EMIT page->closeRequested();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(page->closes, 1);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnWindowTest, HandlerPickerAndRemarkPresetsBesideTheirBoxes)
{
    TF_Cgth* w = openReturn();
    auto* user = child<QComboBox>(w, "comUser");
    w->activateWindow();
    user->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(child<QWidget>(w, "btnUser")->isVisible());
    child<QWidget>(w, "tnote")->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(child<QWidget>(w, "btnUser")->isVisible());
    EXPECT_TRUE(child<QWidget>(w, "btnDjbz")->isVisible());

    // Choosing "新增经办人....." empties the combo and opens the handler picker for the return.
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_User2");
        EXPECT_EQ(HandoffCaller, "th");
        return QDialog::Rejected;
    });
    user->setCurrentIndex(user->count() - 1);
    Q_EMIT user->activated(user->count() - 1);
    EXPECT_EQ(user->currentIndex(), -1);
    EXPECT_EQ(HandoffCaller, "");
    // The remark presets write the chosen remark into the note.
    db().execSql("insert into jxc_djbz (dj_sn,dj_name,dj_pl) values ('100001','质量问题退回',0)");
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Djbz");
        EXPECT_EQ(HandoffCaller, "th");
        child<TFGrid>(d, "cxGrid")->setCurrentRow(0);
        click(d, "btnOK");
        return d->result();
    });
    click(w, "btnDjbz");
    EXPECT_EQ(text(w, "tnote"), "质量问题退回");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnWindowTest, OpenedByTheMainWindowAndTheReceiptsLink)
{
    const ShellCommand* c = shellCommandForControl("btn_Menu1_Btn2");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowClass, "TF_Cgth");
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Cgth");
        EXPECT_EQ(d->findChild<QLabel*>("jsn")->text(), R1);
        return QDialog::Rejected;
    });
    EXPECT_EQ(WindowRegistry::instance().show(c->windowClass), QDialog::Rejected);

    TF_Cgjh* receipt = openReceipt();
    receipt->choosePartner(Warner, "华纳唱片");
    QAction* link = child<QAction>(receipt->detailMenu(), "btnThCx");
    Q_EMIT receipt->detailMenu()->aboutToShow();
    ASSERT_TRUE(link->isEnabled());
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Cgth");
        EXPECT_EQ(HandoffCaller, "cgjh");
        EXPECT_EQ(HandoffDocKind, "华纳唱片");
        return QDialog::Rejected;
    });
    link->trigger();
    EXPECT_EQ(HandoffCaller, "");
    EXPECT_EQ(ui->unexpected(), 0);
}

#include "testpaths.h"
#include "logic/core/rights.h"
#include "ui/sales/spxs_sele.h"
#include "ui/sales/xsth.h"
#include "ui/sales/xsth_add.h"
#include "ui/shell/shellcommands.h"
#include "ui/trade/docquerypage.h"
#include "ui/trade/goodspicker.h"
#include "salefixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The sale fixture's shop with a second customer 影音城 ("100002") who bought G1, a third
// goods G3 she bought from the second warehouse, and the customer return window. Sales are
// posted through the sale's own posting.
class ReturnWindowTest : public SaleTest {
protected:
    static inline const QString Yyc = QStringLiteral("100002");
    static inline const QString G3 = QStringLiteral("10000003");
    static inline const QString R1 = QStringLiteral("XT260315010001");
    static inline const QString R2 = QStringLiteral("XT260315010002");

    void SetUp() override
    {
        SaleTest::SetUp();
        addCustomer(Yyc, "影音城", "YYC", "021-6666", "上海");
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_jj,g_sj,g_kc,g_pjjj,"
                     "g_scjj,g_cgpl,g_xspl,g_jy) values (?,'测试磁带','CSCD','盒','歌手丙','李安',3,6,0,0,0,0,0,0)",
                     {G3});
    }
    void TearDown() override
    {
        clearDocQueryPages();
        SaleTest::TearDown();
    }

    // The return window, shown (its activation has run, again when it was showing).
    TF_Xsth* openReturn()
    {
        auto* w = WindowRegistry::instance().get<TF_Xsth>("TF_Xsth");
        w->hide();
        w->show();
        QApplication::processEvents();
        return w;
    }
    int returnLines(const QString& number) { return count("jxc_xsthsp", "gl_djh=?", {number}); }

    struct Line {
        QString goods;
        Money price;
        Money qty;
    };
    // A sale to the customer on 2026-03-01 from the warehouse, posted.
    void postSaleOf(const QString& number, const QString& customer, const QList<Line>& lines, Money received,
                    ShortfallChoice choice = ShortfallChoice::None, const QString& warehouse = MainWh)
    {
        Money receivable;
        for (const Line& l : lines) {
            saleLine(number, l.goods, l.price, l.qty);
            receivable += l.price * l.qty;
        }
        Sale s;
        s.number = number;
        s.customerSn = customer;
        s.warehouseSn = warehouse;
        s.handlerSn = Handler;
        s.date = QDate(2026, 3, 1);
        s.receivable = receivable;
        s.received = received;
        s.choice = choice;
        s.accountName = Cash;
        s.note = "三月销售";
        s.operatorName = "admin";
        postSale(db(), s);
    }
    // Lines written under the open return as the goods picker writes them, then taken in.
    void pickLines(TF_Xsth* w, const QList<Line>& lines)
    {
        for (const Line& l : lines)
            addDocumentLine(db(), CustomerReturnLineStore, w->number(), l.goods, l.price, l.qty, "admin");
        w->takePickedLines();
    }
    // A stand-in for the sales query, registered under its class name: it runs `body`
    // while it is shown.
    void registerQuery(std::function<void()> body)
    {
        WindowRegistry::instance().add("TF_Xsdjcx", [] {
            auto* d = new QDialog;
            d->setObjectName("TF_Xsdjcx");
            return d;
        });
        ui->onDialog([body](QDialog* d) {
            body();
            return QDialog::Accepted;
        });
    }
    static QStringList goodsListed(TFGrid* g)
    {
        QStringList out;
        for (int row = 0; row < g->rowCount(); ++row)
            out << g->value(row, "g_sn").toString();
        return out;
    }
};

// A query page standing in for the one the sales queries provide.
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
    // A line the sales query returned under the next number before showing the window.
    customerReturnLine(R1, G1, Money(9), Money(2));
    TF_Xsth* w = openReturn();
    EXPECT_EQ(w->windowTitle(), "顾客退货");
    EXPECT_EQ(text(w, "gldjh"), R1);
    EXPECT_EQ(w->lineCount(), 1);
    EXPECT_EQ(text(w, "lysje"), "18");
    EXPECT_EQ(w->paid(), Money(18));
    EXPECT_TRUE(child<QWidget>(w, "btnModi")->isVisible());
    // The customer of such a return is still to be chosen.
    EXPECT_EQ(text(w, "tkh"), "普通客户");
    EXPECT_EQ(HandoffCustomer, Customer);
    EXPECT_TRUE(child<QWidget>(w, "tkh")->isEnabled());
    EXPECT_TRUE(child<QWidget>(w, "btnSeleGhs")->isVisible());
    EXPECT_TRUE(child<QWidget>(w, "comCk")->isEnabled());
    EXPECT_FALSE(child<QWidget>(w, "RzPanel_Kh1")->isVisible());
    EXPECT_EQ(child<QComboBox>(w, "comUser")->currentText(), "张三");
    EXPECT_EQ(child<QComboBox>(w, "comCk")->currentText(), "主仓库");
    // No reference number, barcode panel, new goods, barcode labels, handler picker or remarks.
    EXPECT_FALSE(child<QWidget>(w, "tsn2")->isVisible());
    EXPECT_EQ(w->findChild<QWidget*>("RzPanel_Tm"), nullptr);
    EXPECT_EQ(w->findChild<QWidget*>("btnUser"), nullptr);
    EXPECT_EQ(w->findChild<QWidget*>("btnDjbz"), nullptr);
    EXPECT_FALSE(child<QWidget>(w, "btnAddNew")->isVisible());
    EXPECT_EQ(child<QPushButton>(w, "btnAddOld")->text(), "添加商品(F2)");
    EXPECT_EQ(child<QPushButton>(w, "btnZdth")->text(), "整单退货(F7)");
    EXPECT_EQ(w->printMenu()->actions().size(), 2);
    // The query tab and the sales query are there; the accounts wait for their window.
    EXPECT_EQ(w->tabs()->tabText(0), "销售退货");
    EXPECT_EQ(w->tabs()->tabText(1), "退货查询");
    EXPECT_TRUE(w->tabs()->isTabEnabled(1));
    EXPECT_TRUE(child<QWidget>(w, "btnZdth")->isEnabled());
    Q_EMIT w->detailMenu()->aboutToShow();
    for (const char* name : {"btnGhsZw", "btnJhCx", "btnThCx", "btnFkMx"})
        EXPECT_EQ(child<QAction>(w->detailMenu(), name)->isEnabled(), QString(name) == "btnJhCx" ||
                                                                          QString(name) == "btnThCx")
            << name;
    EXPECT_TRUE(child<QAction>(w->detailMenu(), "btnGhsCx")->isEnabled());

    // The last line deleted: nothing due, the sign hidden.
    ui->answerYes();
    click(w, "btnDel");
    EXPECT_EQ(ui->lastText("question"), "您确定要删除当前选中的商品吗！");
    EXPECT_EQ(w->lineCount(), 0);
    EXPECT_EQ(text(w, "lysje"), "0");
    EXPECT_EQ(w->paid(), Money(0));
    EXPECT_FALSE(child<QWidget>(w, "lFlag")->isVisible());
    EXPECT_FALSE(child<QWidget>(w, "btnModi")->isVisible());
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnWindowTest, PickerOffersWhatWasSoldByTheSettingAndWritesTheReturnLines)
{
    // G1 sold to 影音城 and G2 to 普通客户 from the main warehouse; G3 to 影音城 from the second
    // warehouse only. G2 is disabled and both are in one class.
    db().execSql("insert into jxc_goodsclass (gc_cid,gc_pid,gc_sn,gc_name,gc_jm) values (3,1,'1000','影碟','YD')");
    db().execSql("update jxc_goods set gc_sn='1000'");
    postSaleOf("XS260301010001", Yyc, {{G1, Money(15), Money(2)}}, Money(30));
    postSaleOf("XS260301010002", Customer, {{G2, Money(9), Money(1)}}, Money(9));
    postSaleOf("XS260301010003", Yyc, {{G3, Money(6), Money(1)}}, Money(6), ShortfallChoice::None, SecondWh);
    db().execSql("update jxc_goods set g_jy=1 where g_sn=?", {G2});

    const struct {
        const char* setting;
        QString customer;
        QStringList goods;       // the goods page
        QStringList classGoods;  // the class page: goods in use only
    } cases[] = {
        {"1", Yyc, {G1}, {G1}},
        {"1", Customer, {G2}, {}},
        {"1", "100009", {}, {}},  // a customer who never bought anything
        {"False", Yyc, {G1, G2}, {G1}},
    };
    TF_Xsth* w = openReturn();
    for (const auto& c : cases) {
        OptReturnOnlySoldGoods = c.setting;
        w->choosePartner(c.customer, "某客户");
        ui->onDialog([&](QDialog* d) {
            auto* p = static_cast<GoodsPicker*>(d);
            EXPECT_EQ(d->objectName(), "TF_Xsth_Add");
            EXPECT_EQ(d->windowTitle(), "增加商品(销售退货)");
            EXPECT_EQ(goodsListed(p->goodsGrid(GoodsPicker::GoodsPage)), c.goods) << c.setting;
            p->pages()->setCurrentIndex(GoodsPicker::ClassPage);
            EXPECT_EQ(goodsListed(p->goodsGrid(GoodsPicker::ClassPage)), c.classGoods) << c.setting;
            key(d, Qt::Key_Escape);
            return d->result();
        });
        click(w, "btnAddOld");
        EXPECT_EQ(w->lineCount(), 0);
    }

    // 影音城 takes back more G1 than she bought and than the warehouse holds (18 left).
    OptReturnOnlySoldGoods = "1";
    w->choosePartner(Yyc, "影音城");
    EXPECT_TRUE(child<QWidget>(w, "RzPanel_Kh1")->isVisible());
    ui->onDialog([&](QDialog* d) {
        auto* p = static_cast<GoodsPicker*>(d);
        p->goodsGrid(GoodsPicker::GoodsPage)->setCurrentRow(0);
        ui->onDialog([&](QDialog* s) {
            EXPECT_EQ(s->objectName(), "TF_Spxs_Sele");
            EXPECT_EQ(s->windowTitle(), "增加商品(销售退货)");
            EXPECT_EQ(text(s, "Label17"), "退货单价：");
            EXPECT_TRUE(child<QWidget>(s, "btnSpsj")->isHidden());
            EXPECT_EQ(text(s, "gkc"), "18");
            EXPECT_EQ(HandoffMode, "xsth_add");
            type(s, "tgpjjj", "12");
            static_cast<TF_Spxs_Sele*>(s)->quantityBox()->setValue(Money(30));
            click(s, "btnOK");
            return s->result();
        });
        key(d, Qt::Key_F8);
        // The same goods twice gives two rows; the second keeps the proposed price 15.
        ui->onDialog([&](QDialog* s) {
            static_cast<TF_Spxs_Sele*>(s)->quantityBox()->setValue(Money(1));
            click(s, "btnOK");
            return s->result();
        });
        Q_EMIT p->goodsGrid(GoodsPicker::GoodsPage)->rowDoubleClicked(0);
        EXPECT_EQ(p->pickRowCount(), 2);
        key(d, Qt::Key_F5);
        return d->result();
    });
    key(w, Qt::Key_F2);
    EXPECT_TRUE(ui->texts("question").isEmpty()); // no stock question for a return
    EXPECT_EQ(HandoffMode, "");
    EXPECT_EQ(scalar("select group_concat(g_sn||'|'||th_dj||'|'||th_sl||'|'||th_zje||'|'||th_dzl||'|'||th_zhje,';') "
                     "from (select * from jxc_xsthsp where gl_djh=? order by id)",
                     {R1}),
              G1 + "|12.0|30.0|360.0|1.0|360.0;" + G1 + "|15.0|1.0|15.0|1.0|15.0");
    EXPECT_EQ(count("jxc_tempspxf"), 0);
    EXPECT_EQ(text(w, "lysje"), "375");
    EXPECT_EQ(w->paid(), Money(375));
    EXPECT_TRUE(child<QWidget>(w, "lFlag")->isVisible());
    EXPECT_TRUE(child<QWidget>(w, "btnPrin")->isVisible());
    // Customer and warehouse are fixed while the return has lines.
    EXPECT_FALSE(child<QWidget>(w, "tkh")->isEnabled());
    EXPECT_FALSE(child<QWidget>(w, "comCk")->isEnabled());
    EXPECT_FALSE(child<QWidget>(w, "btnSeleGhs")->isVisible());
    // The quantity dialog is the sale's again.
    auto* sele = WindowRegistry::instance().get<TF_Spxs_Sele>("TF_Spxs_Sele");
    EXPECT_EQ(sele->windowTitle(), "增加商品(商品销售)");
    EXPECT_EQ(text(sele, "Label17"), "参考售价：");
    EXPECT_FALSE(child<QWidget>(sele, "btnSpsj")->isHidden());

    // A line changed in the sales line dialog moves the amount due.
    w->linesGrid()->setCurrentRow(1);
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Spxs_Modi");
        EXPECT_EQ(HandoffMode2, "xsth");
        EXPECT_EQ(text(d, "Label17"), "退货单价：");
        type(d, "tsl", "3");
        click(d, "btnOK");
        return d->result();
    });
    click(w, "btnModi");
    EXPECT_EQ(HandoffMode2, "");
    EXPECT_EQ(text(w, "lysje"), "405");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnWindowTest, SaveChecksInOrderThenPostsPrintsAndStartsTheNextEvenWhenThePrintIsCancelled)
{
    TF_Xsth* w = openReturn();
    // The customer is checked first, the lines last.
    const struct {
        const char* message;
        std::function<void()> prepare;
    } cases[] = {
        {"请选择客户！", [&] { child<QLineEdit>(w, "tkh")->setText("  "); }},
        {"请选择经办人！", [&] {
             child<QLineEdit>(w, "tkh")->setText("普通客户");
             child<QComboBox>(w, "comUser")->setCurrentIndex(-1);
         }},
        {"请选择仓库！", [&] {
             child<QComboBox>(w, "comUser")->setCurrentIndex(0);
             child<QComboBox>(w, "comCk")->setCurrentIndex(-1);
         }},
        {"单据中没有发生业务，不能保存！", [&] { child<QComboBox>(w, "comCk")->setCurrentIndex(0); }},
    };
    for (const auto& c : cases) {
        c.prepare();
        ui->clearShown();
        key(w, Qt::Key_F5);
        ASSERT_EQ(ui->shown().size(), 1) << c.message;
        EXPECT_EQ(ui->shown().first().title, "系统提示");
        EXPECT_EQ(ui->shown().first().text, c.message);
    }

    // 影音城 gets 42 back and is paid 40: she keeps a credit of 2.
    w->choosePartner(Yyc, "影音城");
    pickLines(w, {{G1, Money(15), Money(2)}, {G2, Money(4), Money(3)}});
    EXPECT_EQ(text(w, "lysje"), "42");
    w->setPaid(Money(40));
    const Money cashBefore = cash();
    ui->answerNo();
    key(w, Qt::Key_F5);
    EXPECT_EQ(ui->lastText("question"),
              "单据保存后不能再修改，是否确认保存？\r\n\r\n管理员可以在往来账目中整单删除错误的单据！");
    EXPECT_EQ(count("jxc_xsthd"), 0);

    // The automatic print of two copies, its print dialog cancelled.
    OptAutoPrint = "True";
    OptAutoPrintCopies = "2";
    ui->answerYes();
    ui->choosePrint(false);
    key(w, Qt::Key_F5);
    EXPECT_EQ(scalar("select kh_sn||'|'||ck_sn||'|'||th_yfje||'|'||th_sfje||'|'||u_sn||'|'||th_lr from jxc_xsthd "
                     "where gl_djh=?",
                     {R1}),
              "100002|100001|-42.0|-40.0|" + Handler + "|-11.0");
    EXPECT_EQ(money("select kh_lwje from jxc_khxx where kh_sn=?", {Yyc}), Money(-2));
    EXPECT_EQ(cash(), cashBefore - Money(40));
    EXPECT_EQ(scalar("select xj_dlx||'|'||xj_je||'|'||ghs_name from jxc_xjyh where gl_djh=?", {R1}),
              "顾客退货|-40.0|影音城");
    EXPECT_EQ(stockQty(MainWh, G1), Money(22));
    EXPECT_EQ(stockQty(MainWh, G2), Money(3));
    EXPECT_EQ(daily("yy_xsje"), Money(-42));
    EXPECT_EQ(lastLog(), "增加销售退货单XT260315010001，共2种商品");
    EXPECT_EQ(ui->texts("print").size(), 1);
    // The next return starts all the same.
    EXPECT_EQ(w->skipFlag(), "0");
    EXPECT_EQ(text(w, "gldjh"), R2);
    EXPECT_EQ(w->lineCount(), 0);
    EXPECT_EQ(text(w, "tkh"), "普通客户");
    EXPECT_TRUE(child<QWidget>(w, "tkh")->isEnabled());
    EXPECT_TRUE(child<QWidget>(w, "comCk")->isEnabled());
    EXPECT_EQ(text(w, "lysje"), "0");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnWindowTest, WholeReturnOfASaleWithAndWithoutADiscountLine)
{
    // A sale received in full; a sale whose 20 short were written off (discount line -20,
    // receivable stored 80). The return's due is the sale's receivable until its lines change,
    // then the rounded sum of its goods lines.
    const struct {
        const char* sale;
        ShortfallChoice choice;
        Money received;
        int lines;
        const char* due;
        const char* dueAfterChange;   // G1 changed to 5 pieces
    } cases[] = {
        {"XS260301010001", ShortfallChoice::None, Money(100), 1, "100", "50"},
        {"XS260301010002", ShortfallChoice::Discount, Money(80), 2, "80", "50"},
    };
    auto* w = WindowRegistry::instance().get<TF_Xsth>("TF_Xsth");
    QString number = R1;
    for (const auto& c : cases) {
        postSaleOf(c.sale, Yyc, {{G1, Money(10), Money(10)}}, c.received, c.choice);
        // The sales query opened from the main menu prepares the return before showing it.
        ASSERT_TRUE(w->takeWholeReturn(c.sale));
        ui->onDialog([&](QDialog* d) {
            EXPECT_EQ(d, w);
            EXPECT_EQ(text(w, "gldjh"), number);
            EXPECT_EQ(w->lineCount(), c.lines);
            EXPECT_EQ(w->sourceSale(), c.sale);
            EXPECT_EQ(text(w, "lysje"), c.due);
            EXPECT_EQ(w->paid(), c.received);
            EXPECT_EQ(text(w, "tkh"), "影音城");
            EXPECT_EQ(w->partnerSn(), Yyc);
            EXPECT_FALSE(child<QWidget>(w, "tkh")->isEnabled());
            EXPECT_FALSE(child<QWidget>(w, "comCk")->isEnabled());
            EXPECT_FALSE(child<QWidget>(w, "btnSeleGhs")->isVisible());
            EXPECT_TRUE(child<QWidget>(w, "btnPrin")->isVisible());
            EXPECT_EQ(child<QComboBox>(w, "comUser")->currentText(), "张三");
            EXPECT_EQ(child<QComboBox>(w, "comCk")->currentText(), "主仓库");
            EXPECT_EQ(text(w, "tnote"), "三月销售");
            // A cancelled line dialog changes nothing; a changed line recomputes the due.
            w->linesGrid()->setCurrentRow(0);
            ui->onDialog([](QDialog*) { return QDialog::Rejected; });
            click(w, "btnModi");
            EXPECT_EQ(text(w, "lysje"), c.due);
            ui->onDialog([](QDialog* m) {
                type(m, "tsl", "5");
                click(m, "btnOK");
                return m->result();
            });
            click(w, "btnModi");
            EXPECT_EQ(text(w, "lysje"), c.dueAfterChange);
            EXPECT_EQ(w->sourceSale(), c.sale);
            ui->answerYes();
            key(w, Qt::Key_F5);
            return QDialog::Accepted;
        });
        WindowRegistry::instance().show("TF_Xsth");
        EXPECT_EQ(scalar("select th_yfje||'|'||th_sfje from jxc_xsthd where gl_djh=?", {number}),
                  "-" + QString::fromUtf8(c.dueAfterChange) + ".0|-" + QString::fromUtf8(c.dueAfterChange) + ".0");
        EXPECT_EQ(scalar("select ls_th from jxc_lsxsd where gl_djh=?", {QString::fromUtf8(c.sale)}), "1");
        EXPECT_EQ(w->sourceSale(), "");
        number = R2;
    }
    // 20 sold, 5 of each sale taken back.
    EXPECT_EQ(stockQty(MainWh, G1), Money(10));

    // Whatever window asks again, the sale is refused and nothing is written.
    const QStringList before = snapshotAllTables();
    EXPECT_FALSE(w->takeWholeReturn("XS260301010001"));
    EXPECT_EQ(ui->lastText("info"), "该单据已经进行过整单退货，不能重复退货！");
    EXPECT_EQ(snapshotAllTables(), before);

    // A role without the customer return's right cannot have a return prepared for it.
    postSaleOf("XS260302010001", Yyc, {{G1, Money(5), Money(1)}}, Money(5));
    db().execSql("update jxc_role set xsgl='1000000000000' where r_sn=?", {CurrentRoleSn});
    const QStringList beforeRefusal = snapshotAllTables();
    EXPECT_FALSE(w->takeWholeReturn("XS260302010001"));
    EXPECT_EQ(ui->lastText("info"), refusalText(Command::CustomerReturn));
    EXPECT_EQ(snapshotAllTables(), beforeRefusal);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnWindowTest, TheWholeReturnsSaleSurvivesACancelledCloseAndGoesWhenDiscarded)
{
    postSaleOf("XS260301010001", Yyc, {{G1, Money(10), Money(2)}}, Money(20));
    postSaleOf("XS260301010002", Customer, {{G1, Money(15), Money(1)}}, Money(15));
    TF_Xsth* w = openReturn();
    // "整单退货(F7)" with the sales query registered: it fills the open return.
    registerQuery([&] {
        EXPECT_EQ(HandoffMode, "xsth");
        EXPECT_TRUE(w->takeWholeReturn("XS260301010001"));
    });
    openReturn(); // the activation enables the command now that the query is registered
    key(w, Qt::Key_F7);
    EXPECT_EQ(HandoffMode, "");
    EXPECT_EQ(text(w, "gldjh"), R1); // the open number
    EXPECT_EQ(w->sourceSale(), "XS260301010001");
    EXPECT_EQ(text(w, "lysje"), "20");

    // Cancel keeps the window and the sale it returns.
    ui->answerCancel();
    w->reject();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->sourceSale(), "XS260301010001");
    EXPECT_EQ(ui->lastText("question"), "当前单据还未保存，是否保存？");
    // Closing with "是" saves the return and marks the sale.
    ui->answerYes();
    ui->answerYes();
    click(w, "btnCancel");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(count("jxc_xsthd", "gl_djh=?", {R1}), 1);
    EXPECT_EQ(scalar("select ls_th from jxc_lsxsd where gl_djh='XS260301010001'"), "1");

    // Discarded by closing with "否": the lines go, the next showing is a new return.
    w = openReturn();
    EXPECT_EQ(text(w, "gldjh"), R2);
    registerQuery([&] { EXPECT_TRUE(w->takeWholeReturn("XS260301010002")); });
    click(w, "btnZdth");
    EXPECT_EQ(returnLines(R2), 1);
    ui->answerNo();
    click(w, "btnCancel");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(returnLines(R2), 0);
    w = openReturn();
    EXPECT_EQ(w->sourceSale(), "");
    EXPECT_TRUE(child<QWidget>(w, "comCk")->isEnabled());

    // Discarded by deleting every line: a return saved later marks nothing.
    registerQuery([&] { EXPECT_TRUE(w->takeWholeReturn("XS260301010002")); });
    click(w, "btnZdth");
    ui->answerYes();
    click(w, "btnDel");
    EXPECT_EQ(w->sourceSale(), "");
    EXPECT_TRUE(child<QWidget>(w, "tkh")->isEnabled());
    EXPECT_TRUE(child<QWidget>(w, "comCk")->isEnabled());
    pickLines(w, {{G1, Money(15), Money(1)}});
    ui->answerYes();
    key(w, Qt::Key_F5);
    EXPECT_EQ(count("jxc_xsthd", "gl_djh=?", {R2}), 1);
    EXPECT_EQ(scalar("select ls_th from jxc_lsxsd where gl_djh='XS260301010002'"), "0");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnWindowTest, WholeReturnCommandChecksInOrderUnderTheQuerysRight)
{
    // The sales windows register the sales query: the command is there.
    registerQuery([] {});
    TF_Xsth* w = openReturn();
    ASSERT_TRUE(child<QWidget>(w, "btnZdth")->isEnabled());
    // The warehouse list first, then the lines, then the customer.
    pickLines(w, {{G1, Money(8), Money(1)}});
    child<QComboBox>(w, "comCk")->clear();
    key(w, Qt::Key_F7);
    EXPECT_EQ(ui->lastText("info"), "请添加仓库信息！");
    w = openReturn();
    EXPECT_EQ(w->lineCount(), 1);
    key(w, Qt::Key_F7);
    EXPECT_EQ(ui->lastText("info"), "请先保存本次的退货单据！");
    deleteDocumentLines(db(), CustomerReturnLineStore, w->number());
    w = openReturn();
    child<QLineEdit>(w, "tkh")->setText(" ");
    key(w, Qt::Key_F7);
    EXPECT_EQ(ui->lastText("info"), "请选择客户！");
    child<QLineEdit>(w, "tkh")->setText("普通客户");
    // The query already showing (opened from the main menu, whose return this is).
    QDialog* query = WindowRegistry::instance().get("TF_Xsdjcx");
    query->show();
    key(w, Qt::Key_F7);
    EXPECT_EQ(ui->lastText("info"), "“销售单据查询”已经打开，请先关闭“顾客退货”窗口再选择退货单据！");
    query->hide();
    // A role without the sales query's right is refused as on the main window.
    db().execSql("update jxc_role set xsgl='1100000000000' where r_sn=?", {CurrentRoleSn});
    key(w, Qt::Key_F7);
    EXPECT_EQ(ui->lastText("info"), refusalText(Command::SalesDocumentQuery));
    EXPECT_EQ(ui->texts("dialog").size(), 0);
    db().execSql("update jxc_role set xsgl='1101000000000' where r_sn=?", {CurrentRoleSn});
    click(w, "btnZdth");
    EXPECT_EQ(ui->texts("dialog"), QStringList({"TF_Xsdjcx"}));
    EXPECT_EQ(HandoffMode, "");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnWindowTest, KeysCustomerPanelAndTheQueryTab)
{
    FakeQueryPage* page = nullptr;
    registerDocQueryPage("TF_Xsth", [&](QWidget* window) {
        page = new FakeQueryPage(window);
        return page;
    });
    // The sales document's "退货信息查询(&Y)" opens the return on the query of its customer.
    HandoffCaller = "spxs";
    HandoffDocKind = "影音城";
    TF_Xsth* w = openReturn();
    ASSERT_NE(page, nullptr);
    HandoffCaller.clear();
    HandoffDocKind.clear();
    EXPECT_TRUE(w->tabs()->isTabEnabled(1));
    EXPECT_EQ(w->tabs()->currentIndex(), 1);
    EXPECT_EQ(page->key, "影音城");
    EXPECT_EQ(page->searches, 1);
    EXPECT_EQ(page->resets, 1);

    // F2 on the query tab opens the goods picker of the entry tab.
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Xsth_Add");
        return QDialog::Rejected;
    });
    key(w, Qt::Key_F2);
    EXPECT_EQ(page->searches, 1);

    // F9 does nothing while the customer panel is hidden; with it, the customer focused there
    // is modified, and F5 takes a customer.
    key(w, Qt::Key_F9);
    EXPECT_EQ(ui->texts("dialog").size(), 1);
    w->tabs()->setCurrentIndex(0);
    click(w, "btnSeleGhs");
    PartnerPanel* panel = w->partnerPanel();
    ASSERT_TRUE(panel->isShown());
    EXPECT_EQ(panel->pages()->count(), 1); // no recent page
    EXPECT_EQ(panel->findChild<QWidget*>("btnGhsAdd"), nullptr);
    panel->allGrid()->setCurrentRow(panel->allQuery().locate("kh_sn", Yyc));
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Khgl_Modi");
        return QDialog::Rejected;
    });
    key(w, Qt::Key_F9);
    EXPECT_EQ(ui->texts("dialog").size(), 2);
    key(w, Qt::Key_F5);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(w->partnerSn(), Yyc);
    EXPECT_EQ(HandoffCustomer, Yyc);
    EXPECT_EQ(text(w, "tkh"), "影音城");
    EXPECT_TRUE(w->balancePanel()->isVisible());
    EXPECT_EQ(text(w, "urlYsje"), "0 元");
    EXPECT_EQ(count("jxc_xsthd"), 0);

    // "退货信息查询(&Y)" searches the query tab for the customer box's text.
    child<QAction>(w->detailMenu(), "btnThCx")->trigger();
    EXPECT_EQ(w->tabs()->currentIndex(), 1);
    EXPECT_EQ(page->key, "影音城");
    EXPECT_EQ(page->searches, 2);

    // The customer card shows the return's customer.
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Cgth_Ghs");
        EXPECT_EQ(HandoffPartnerKind, "kh");
        EXPECT_EQ(HandoffCustomer, "100002");
        EXPECT_EQ(d->findChild<QLabel*>("lname")->text(), "影音城");
        return QDialog::Rejected;
    });
    child<QAction>(w->detailMenu(), "btnGhsCx")->trigger();
    EXPECT_EQ(HandoffPartnerKind, "");

    // The page's "退出" closes the window; its queries close with it.
    Q_EMIT page->closeRequested();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(page->closes, 1);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnWindowTest, OpenedByTheMainWindowAndTheSaleWindowsLink)
{
    const ShellCommand* c = shellCommandForControl("btn_Menu2_Btn4");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowClass, "TF_Xsth");
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Xsth");
        EXPECT_EQ(d->findChild<QLabel*>("gldjh")->text(), R1);
        return QDialog::Rejected;
    });
    EXPECT_EQ(WindowRegistry::instance().show(c->windowClass), QDialog::Rejected);

    TF_Spxs* sale = openSale();
    sale->choosePartner(Yyc, "影音城");
    QAction* link = child<QAction>(sale->detailMenu(), "btnThCx");
    Q_EMIT sale->detailMenu()->aboutToShow();
    ASSERT_TRUE(link->isEnabled());
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "TF_Xsth");
        EXPECT_EQ(HandoffCaller, "spxs");
        EXPECT_EQ(HandoffDocKind, "影音城");
        return QDialog::Rejected;
    });
    link->trigger();
    EXPECT_EQ(HandoffCaller, "");
    EXPECT_EQ(HandoffCustomer, Yyc);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnWindowTest, PrintCarriesPositiveAmountsForTheOpenAndTheSavedReturn)
{
    CompanyName = "Orvane音像";
    CompanyTele = "010-8888";
    CompanyAddress = "北京路1号";
    TF_Xsth* w = openReturn();
    w->choosePartner(Yyc, "影音城");
    pickLines(w, {{G1, m("12.5"), Money(2)}, {G2, m("1234.56"), Money(1)}});
    w->setPaid(m("1000.5"));
    child<QLineEdit>(w, "tnote")->setText("包装破损");
    // Typed text changes only the name shown, the journal and the open return's print carry.
    child<QLineEdit>(w, "tkh")->setText("影音城门店");

    TFReport rep = w->documentReport();
    const QVariantMap v = rep.variables();
    const QList<QPair<const char*, const char*>> expected = {
        {"comName", "Orvane音像"},     {"comTele", "010-8888"},      {"comAddress", "北京路1号"},
        {"khName", "影音城门店"},      {"khLxr", "王五"},             {"khTele", "021-6666"},
        {"khAddress", "上海"},         {"ckName", "主仓库"},          {"jhDate", "2026-03-15"},
        {"Note", "包装破损"},          {"uName", "张三"},             {"yf", "壹仟贰佰伍拾玖元伍角陆分"},
        {"sf", "壹仟元伍角"},          {"gl_djh", "XT260315010001"}, {"a_name", "admin"},
        {"sumZje", "1,259.56"},        {"sumSl", "3"}};
    for (const auto& [name, value] : expected)
        EXPECT_EQ(v[name].toString(), QString::fromUtf8(value)) << name;
    ASSERT_EQ(rep.rows().size(), 2);
    EXPECT_EQ(rep.rows()[1]["th_zje"].toString(), "1,234.56");
    EXPECT_FALSE(rep.usedTemplateFile());
    EXPECT_TRUE(rep.html().contains("顾客退货单"));

    // The print dialog cancelled prints nothing; the skip flag keeps the document.
    ui->choosePrint(false);
    child<QAction>(w->printMenu(), "btnPrin_W")->trigger();
    EXPECT_EQ(ui->texts("print").size(), 1);
    EXPECT_EQ(w->skipFlag(), "1");
    w->reactivate();
    EXPECT_EQ(w->lineCount(), 2);
    EXPECT_EQ(text(w, "lysje"), "1259.56");

    // The saved return prints from its header: the stored negative amounts print positive,
    // with the customer's own name.
    ui->answerYes();
    key(w, Qt::Key_F5);
    EXPECT_EQ(scalar("select kh_sn from jxc_xsthd where gl_djh=?", {R1}), Yyc);
    EXPECT_EQ(scalar("select ghs_name from jxc_xjyh where gl_djh=?", {R1}), "影音城门店");
    const DocumentPrint saved = w->savedReturnPrint(R1);
    EXPECT_EQ(saved.variables["yf"].toString(), "壹仟贰佰伍拾玖元伍角陆分");
    EXPECT_EQ(saved.variables["sf"].toString(), "壹仟元伍角");
    EXPECT_EQ(saved.variables["khName"].toString(), "影音城");
    EXPECT_EQ(saved.variables["khTele"].toString(), "021-6666");
    EXPECT_EQ(saved.variables["ckName"].toString(), "主仓库");
    EXPECT_EQ(saved.variables["uName"].toString(), "张三");
    EXPECT_EQ(saved.variables["jhDate"].toString(), "2026-03-15");
    EXPECT_EQ(saved.variables["Note"].toString(), "包装破损");
    // The entry tab keeps its own (new) customer.
    EXPECT_EQ(text(w, "tkh"), "普通客户");
    // The template the program ships renders it.
    QDir(program().dir()).mkpath("report");
    ASSERT_TRUE(QFile::copy(TF_SOURCE_DIR "/resources/program/report/xsth.html", program().dir() + "/report/xsth.html"));
    const TFReport shipped = saved.report();
    const QString html = shipped.html();
    EXPECT_TRUE(shipped.usedTemplateFile()) << shipped.lastError().toStdString();
    EXPECT_TRUE(html.contains("壹仟元伍角"));
    EXPECT_TRUE(html.contains("1,234.56"));
    EXPECT_TRUE(html.contains("XT260315010001"));
    EXPECT_TRUE(html.contains("影音城"));
    EXPECT_EQ(ui->unexpected(), 0);
}

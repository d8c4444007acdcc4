#include "logic/core/books.h"
#include "returnfixture.h"

#include <QAction>
#include <QMenu>

namespace {

class ReturnDialogsTest : public ReturnTest {
protected:
    // 华纳唱片 delivered G2 (4 x 5); G1 came from the default supplier only. G1 has 20 in the
    // main warehouse, G2 4.
    void SetUp() override
    {
        ReturnTest::SetUp();
        postReceipt("CJ260301010001", Supplier, {{G1, Money(8), Money(1)}}, Money(8));
        postReceipt("CJ260302010001", Warner, {{G2, Money(5), Money(4)}}, Money(20));
        db().execSql("update jxc_goods set g_kc=20 where g_sn=?", {G1});
        db().execSql("insert into jxc_goodsclass (gc_cid,gc_pid,gc_sn,gc_name,gc_jm) values (2,1,'1000','影碟','YD')");
        db().execSql("update jxc_goods set gc_sn='1000'");
    }
    // The goods codes a page of the picker lists.
    static QStringList listed(GoodsPicker* p, int page)
    {
        QStringList out;
        TFGrid* g = p->goodsGrid(page);
        for (int row = 0; row < g->rowCount(); ++row)
            out << g->value(row, "g_sn").toString();
        return out;
    }
    // Inside the picker: the goods on the page shown, F8, and the line dialog's handler.
    void choose(GoodsPicker* p, const QString& goods, std::function<int(QDialog*)> lineDialog = {})
    {
        TFGrid* g = p->shownGrid();
        const int row = static_cast<SharedQuery*>(g->model())->locate("g_sn", goods);
        ASSERT_GE(row, 0) << goods.toStdString();
        g->setCurrentRow(row);
        if (lineDialog)
            ui->onDialog(std::move(lineDialog));
        key(p, Qt::Key_F8);
    }
};

} // namespace

TEST_F(ReturnDialogsTest, PickerListsTheGoodsOfTheSupplierUnderTheSetting)
{
    db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_jj,g_kc,g_pjjj,g_scjj,g_cgpl,g_xspl,g_jy,gc_sn) "
                 "select '10000003','停用影碟','TYYD','张',1,9,1,1,0,0,-1,gc_sn from jxc_goods where g_sn=?",
                 {G1});
    TF_Cgth* w = openReturn();
    const struct {
        const char* setting;
        QString supplier;
        QStringList goods;
    } cases[] = {
        {"True", Warner, {G2}},
        {"1", Supplier, {G1}},
        {"True", "100003", {}},          // a supplier without receipts: nothing to return
        {"False", Warner, {G1, G2}},     // every goods item in use, whoever supplied it
        {"0", "100003", {G1, G2}},
    };
    addSupplier("100003", "星光音像", "XGYX", "010-1234", "北京");
    for (const auto& c : cases) {
        OptReturnOnlySupplierGoods = c.setting;
        w->choosePartner(c.supplier, "x");
        ui->onDialog([&](QDialog* d) {
            auto* p = qobject_cast<TF_Cgth_Add*>(d);
            EXPECT_NE(p, nullptr);
            EXPECT_EQ(d->windowTitle(), "增加商品(采购退货)");
            EXPECT_EQ(p->pages()->count(), 2);
            EXPECT_EQ(HandoffKey, c.supplier);
            EXPECT_EQ(listed(p, GoodsPicker::GoodsPage), c.goods) << c.setting << " " << c.supplier.toStdString();
            p->pages()->setCurrentIndex(GoodsPicker::ClassPage);
            EXPECT_EQ(p->classSn(), "1000");
            EXPECT_EQ(listed(p, GoodsPicker::ClassPage), c.goods) << c.setting << " " << c.supplier.toStdString();
            key(d, Qt::Key_Escape);
            return d->result();
        });
        click(w, "btnAddOld");
    }
    // Without a supplier nothing opens.
    child<QLineEdit>(w, "tghs")->setText(" ");
    click(w, "btnAddOld");
    EXPECT_EQ(ui->lastText("info"), "请选择供货商！");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnDialogsTest, StockRulesOfThePickerAndTheLineDialog)
{
    OptReturnOnlySupplierGoods = "False";
    db().execSql("update jxc_goods set g_kc=0 where g_sn=?", {G2});
    TF_Cgth* w = openReturn();
    w->choosePartner(Warner, "华纳唱片");
    // The return's warehouse holds none of G1: the goods' total stock decides.
    child<QComboBox>(w, "comCk")->setCurrentIndex(child<QComboBox>(w, "comCk")->findText("二号仓"));
    ui->onDialog([&](QDialog* d) {
        auto* p = static_cast<GoodsPicker*>(d);
        // Zero stock: refused unless the setting allows it and the cost method is not "1".
        const struct {
            const char* allowZero;
            const char* costMethod;
            bool opens;
        } zero[] = {{"0", "0", false}, {"False", "2", false}, {"True", "1", false}, {"True", "0", true}};
        for (const auto& c : zero) {
            OptAllowZeroStock = c.allowZero;
            OptCostMethod = c.costMethod;
            ui->clearShown();
            choose(p, G2, c.opens ? std::function<int(QDialog*)>([](QDialog* s) {
                EXPECT_EQ(text(s, "gkc"), "0");
                key(s, Qt::Key_Escape);
                return s->result();
            })
                                  : std::function<int(QDialog*)>());
            EXPECT_EQ(ui->texts("info"), c.opens ? QStringList() : QStringList({"库存为零不能退货！"}))
                << c.allowZero << c.costMethod;
        }
        // One unit above the stock is refused and the dialog keeps its values; the stock itself passes.
        choose(p, G1, [&](QDialog* d) {
            auto* s = static_cast<TF_Cgth_Sele*>(d);
            EXPECT_EQ(d->windowTitle(), "商品信息(采购退货)");
            EXPECT_EQ(text(d, "lPrice"), "退货单价：");
            EXPECT_EQ(text(d, "gkc"), "20");
            EXPECT_EQ(s->price(), Money(8)); // the average purchase price
            s->quantityBox()->setValue(Money(21));
            click(d, "btnOK");
            EXPECT_EQ(ui->lastText("info"), "库存数量小于退货数量，不能退货！");
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(s->quantity(), Money(21));
            s->quantityBox()->setValue(Money(20));
            s->priceBox()->setValue(m("7.5"));
            click(d, "btnOK");
            return d->result();
        });
        // The same goods twice: two rows, the quantity kept from the last time.
        choose(p, G1, [](QDialog* d) {
            EXPECT_EQ(static_cast<TF_Cgth_Sele*>(d)->quantity(), Money(20));
            static_cast<TF_Cgth_Sele*>(d)->quantityBox()->setValue(Money(1));
            click(d, "btnOK");
            return d->result();
        });
        EXPECT_EQ(p->pickRowCount(), 2);
        EXPECT_EQ(scalar("select ts_dj||'|'||ts_sl||'|'||ts_zje||'|'||ts_dzl||'|'||a_name from jxc_tempspxf "
                         "order by id limit 1"),
                  "7.5|20.0|150.0|1.0|admin");
        key(d, Qt::Key_F5);
        return d->result();
    });
    key(w, Qt::Key_F2); // F2 is the query tab's: nothing here without it
    click(w, "btnAddOld");
    const QList<QVariantMap> rows =
        db().selectRows("select g_sn,th_dj,th_sl,th_zje from jxc_thsp where gl_djh=? order by id", {R1});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(Money::fromVariant(rows[0]["th_zje"]), Money(150));
    EXPECT_EQ(Money::fromVariant(rows[1]["th_zje"]), Money(8)); // the proposed price this time
    EXPECT_EQ(count("jxc_tempspxf"), 0);
    EXPECT_EQ(text(w, "yfje"), "158");
    EXPECT_FALSE(child<QWidget>(w, "tghs")->isEnabled());
    EXPECT_EQ(w->focusWidget(), child<QWidget>(w, "comUser"));

    // The save takes 21 of G1 out of the second warehouse, which goes negative.
    ui->answerYes();
    key(w, Qt::Key_F5);
    EXPECT_EQ(stockQty(SecondWh, G1), Money(-21));
    EXPECT_EQ(stockCost(SecondWh, G1), m("7.5"));
    EXPECT_EQ(goods("g_kc", G1), Money(-1));
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnDialogsTest, PickedRowsModifiedDeletedAndTheHistorySearchedByReceipt)
{
    OptReturnOnlySupplierGoods = "True";
    TF_Cgth* w = openReturn();
    w->choosePartner(Warner, "华纳唱片");
    ui->onDialog([&](QDialog* d) {
        auto* p = static_cast<GoodsPicker*>(d);
        // The history of G2, found by its receipt number: that line's price and quantity.
        choose(p, G2, [&](QDialog* s) {
            auto* sele = static_cast<TF_Cgth_Sele*>(s);
            EXPECT_EQ(sele->historyQuery().rowCount(), 1);
            sele->priceBox()->setValue(Money(1));
            ui->onDialog([](QDialog* search) {
                EXPECT_EQ(search->objectName(), "TF_Cgjh_Sele_Search");
                EXPECT_EQ(HandoffCaller, "th");
                type(search, "tdjh", " CJ260302010001 ");
                click(search, "btnOK");
                return search->result();
            });
            child<QAction>(s, "btnRSearch")->trigger();
            EXPECT_EQ(sele->price(), Money(5));
            EXPECT_EQ(sele->quantity(), Money(4));
            click(s, "btnOK");
            return s->result();
        });
        // "修改(F9)" on the picked row through the shared modify dialog.
        p->pickGrid()->setCurrentRow(0);
        ui->onDialog([](QDialog* m) {
            EXPECT_EQ(m->objectName(), "TF_Cgjh_Modi");
            EXPECT_EQ(text(m, "lPrice"), "退货单价：");
            EXPECT_EQ(text(m, "gkc"), "4");
            type(m, "tsl", "3");
            click(m, "btnOK");
            return m->result();
        });
        key(d, Qt::Key_F9);
        EXPECT_EQ(HandoffMode2, "");
        EXPECT_EQ(scalar("select ts_sl||'|'||ts_zje from jxc_tempspxf"), "3.0|15.0");
        // Closing with rows asks; Yes confirms them into the return.
        ui->answerYes();
        key(d, Qt::Key_Escape);
        EXPECT_EQ(ui->lastText("question"), "当前单据还未保存，是否保存？");
        return d->result();
    });
    click(w, "btnAddOld");
    EXPECT_EQ(returnLines(R1), 1);
    EXPECT_EQ(text(w, "yfje"), "15");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnDialogsTest, PartnerCardShowsASupplierOrACustomerWithItsAccountSummary)
{
    // 华纳唱片: receipt payable 20 paid 20, then a return of 5 refunded 3 (balance +2).
    TF_Cgth* w = openReturn();
    w->choosePartner(Warner, "华纳唱片");
    pickLines(w, {{G2, Money(5), Money(1)}});
    w->setPaid(Money(3));
    ui->answerYes();
    key(w, Qt::Key_F5);
    db().execSql("update jxc_ghsxx set ghs_note='月结' where ghs_sn=?", {Warner});
    // A customer with one sale: receivable 50, received 30, owing 20.
    db().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_note,kh_lwje,kh_default,kh_pl,"
                 "kh_forbid) values ('100002','王先生','WXS','王','139','南京路','老客户',20,0,1,0)");
    db().execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_th,ls_qk) "
                 "values ('XS260310010001','100002',?,'2026-03-10',50,30,?,0,0)",
                 {MainWh, Handler});

    auto* card = WindowRegistry::instance().get<TF_Cgth_Ghs>("TF_Cgth_Ghs");
    const auto labels = [&] {
        QStringList out;
        for (const char* name : {"lname", "lxr", "tele", "address", "note", "yfje", "sfje", "wfje"})
            out << card->labelText(name);
        return out;
    };
    // The return's "供货商详细信息(&V)" shows its supplier.
    QStringList shown;
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "往来单位信息");
        EXPECT_EQ(HandoffPartnerKind, "ghs");
        shown = labels();
        return QDialog::Rejected;
    });
    w->choosePartner(Warner, "华纳唱片");
    child<QAction>(w->detailMenu(), "btnGhsCx")->trigger();
    EXPECT_EQ(HandoffPartnerKind, "");
    const QString payable = supplierBalance(db(), Warner)->payable.toString() + " 元";
    EXPECT_EQ(shown, QStringList({"华纳唱片", "李四", "021-5555", "上海", "月结", payable,
                                  supplierBalance(db(), Warner)->paid.toString() + " 元", "-2 元"}));

    const struct {
        const char* kind;
        QString code;
        QStringList expected;
    } cases[] = {
        // Every label refilled: nothing of the supplier remains.
        {"kh", "100002", {"王先生", "王", "139", "南京路", "老客户", "50 元", "30 元", "20 元"}},
        // Another kind reads nothing and keeps what the card showed.
        {"", "100002", {"王先生", "王", "139", "南京路", "老客户", "50 元", "30 元", "20 元"}},
        // A code without a row: empty texts, the amounts the balance routine leaves (it
        // leaves the last partner's, having read nothing).
        {"ghs", "999999", {"", "", "", "", "", "50 元", "30 元", "20 元"}},
    };
    for (const auto& c : cases) {
        HandoffPartnerKind = c.kind;
        HandoffKey = c.code;
        HandoffCustomer = c.code;
        ui->onDialog([&](QDialog* d) {
            shown = labels();
            key(d, Qt::Key_Escape);
            return d->result();
        });
        WindowRegistry::instance().show("TF_Cgth_Ghs");
        EXPECT_EQ(shown, c.expected) << c.kind;
        EXPECT_FALSE(card->isVisible());
    }
    EXPECT_EQ(ui->unexpected(), 0);
}

/*
 * Tests the quotation windows: the add dialog in its customer and supplier forms, and the desk
 * that lists, searches, changes, deletes, prints and exports quotations and hands one over to a
 * sale. The fixture sets two sales options and seeds customer 100002 甲客户 and a goods whose g_jy is
 * -1. Rows are staged through the price dialog with stage() or inserted directly with quote(), and
 * checked through the grid's shown rows. Each dialog handler is queued with ui->onDialog before
 * the click that opens it, and nested handlers are queued inside the outer one.
 */
#include "logic/relations/quotations.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/blocks/querypanel.h"
#include "ui/blocks/querysearch.h"
#include "ui/relations/bjgl.h"
#include "ui/relations/bjgl_add.h"
#include "ui/relations/bjgl_sele.h"
#include "ui/relations/relations_windows.h"
#include "ui/sales/sales_windows.h"
#include "ui/sales/spxs.h"
#include "ui/sales/spxs_sele.h"
#include "ui/widgets/moneyedit.h"
#include "docwindowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

namespace {

class QuotationWindowTest : public DocWindowTest {
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        registerSalesWindows();
        registerRelationsWindows();
        // Set before any window opens. With these values the price dialog starts from the goods'
        // sale price (15 for G1) and accepts a typed price.
        OptSalesPriceMode = "0";
        OptAllowSalePriceEdit = "1";
        db().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid) values ('100002','甲客户','JKH',0)");
        // Its g_jy of -1 keeps it off the goods page, which the first test expects to list only G1
        // and G2.
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_jy,g_sj) values ('10000009','停用影碟','TYYD',-1,3)");
    }

    // In the add dialog: the goods staged through the price dialog at the price.
    void stage(TF_BjglAdd* d, const QString& goods, const char* price)
    {
        TFGrid* g = d->shownGrid();
        // Moves to the goods' row through the shared query model; the cast assumes the grid's
        // model is a SharedQuery.
        g->setCurrentRow(static_cast<SharedQuery*>(g->model())->locate("g_sn", goods));
        // Captures by value so goods and price are still readable when btnSele opens the price
        // dialog.
        ui->onDialog([=, this](QDialog* s) {
            EXPECT_EQ(s->objectName(), "TF_Bjgl_Sele");
            type(s, "tbj", price);
            click(s, "btnOK");
            return s->result();
        });
        click(d, "btnSele");
    }
    QStringList shownGoods(TFGrid* g)
    {
        QStringList out;
        // Reads only the rows the grid shows, in the order shown.
        for (int row : g->shownRows())
            out << g->value(row, "g_sn").toString();
        return out;
    }
    TF_Bjgl* desk() { return openWindow<TF_Bjgl>("TF_Bjgl"); }
    void quote(const char* goods, const char* price, const char* date, const char* user = "100002")
    {
        // The price goes in as text, so "12.345" keeps its three decimals for the later check that
        // an untouched change preserves them.
        db().execSql("insert into jxc_khbj (g_sn,kb_bj,kh_sn,kb_bjrq,u_sn,a_name) values (?,?,'100002',?,?,'admin')",
                     {goods, price, date, user});
    }
};

} // namespace

TEST_F(QuotationWindowTest, CustomerAddDialogStagesChecksAndSavesUnderThePickedPartner)
{
    // Another operator's staged row is neither listed nor saved.
    stageQuotation(db(), G2, Money(1), "lisi");
    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_BjglAdd*>(dlg);
        EXPECT_EQ(d->windowTitle(), "添加报价商品");
        EXPECT_EQ(shownGoods(d->goodsGrid(GoodsPicker::GoodsPage)), (QStringList{G1, G2}));   // goods in use
        EXPECT_EQ(d->pickRowCount(), 0);
        EXPECT_EQ(d->employeeCombo()->currentText(), "张三");
        // The first btnSele stages the focused goods, G1, at the preset price 15 without typing.
        // The later stage of G1 at 12.5 makes two staged rows for the same goods, and both are
        // saved.
        ui->onDialog([&](QDialog* s) {
            EXPECT_EQ(shownText(s, "lblPrice"), "我方报价：");
            EXPECT_EQ(static_cast<TF_BjglPrice*>(s)->price(), Money(15));   // the preset sale price
            click(s, "btnOK");
            return s->result();
        });
        click(d, "btnSele");
        stage(d, G1, "12.5");
        EXPECT_EQ(d->pickRowCount(), 2);
        click(d, "btnOK");
        EXPECT_EQ(ui->lastText("info"), "客户名称必须填写！");
        // A name typed without a pick does not match a partner code, so F5 refuses it as an
        // incorrect name rather than a missing one.
        type(d, "tkh", "甲客户");   // a name typed, never picked
        QTest::keyClick(d->partnerBox(), Qt::Key_Escape);   // Esc hides the panel, the dialog stays
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_EQ(ui->lastText("info"), "客户名称不正确，重新填写！");
        // Typing shows the panel filtered on name, short code and code; F5 takes the partner.
        type(d, "tkh", "jk");
        EXPECT_TRUE(d->partnerPanel()->isShown());
        EXPECT_EQ(d->partnerPanel()->grid()->rowCount(), 1);
        QTest::keyClick(d->partnerBox(), Qt::Key_F5);
        EXPECT_FALSE(d->partnerPanel()->isShown());
        EXPECT_EQ(d->partnerBox()->text(), "甲客户");
        EXPECT_EQ(HandoffCustomer, "100002");
        EXPECT_EQ(d->pickRowCount(), 2);   // F5 took the partner, it did not save
        // After a pick, further typing changes only the box text; the saved rows still carry kh_sn
        // 100002.
        type(d, "tkh", "别的名字");   // typing after a pick keeps the picked code
        QTest::keyClick(d->partnerBox(), Qt::Key_Escape);
        EXPECT_FALSE(d->partnerPanel()->isShown());
        EXPECT_TRUE(d->isVisible());
        // With no employee selected the save is refused before anything is written, which the zero
        // count confirms.
        d->employeeCombo()->setCurrentIndex(-1);
        click(d, "btnOK");
        EXPECT_EQ(ui->lastText("info"), "请选择报价人！");
        EXPECT_EQ(count("jxc_khbj"), 0);
        d->employeeCombo()->setCurrentIndex(0);
        type(d, "tnote", "春节价");
        click(d, "btnOK");
        return dlg->result();
    });
    // Opens the dialog by its registered name. The queued handler returns Accepted because the
    // last OK saved.
    EXPECT_EQ(WindowRegistry::instance().show("TF_Bjgl_Add"), QDialog::Accepted);
    const auto rows = db().selectRows("select * from jxc_khbj order by id");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(Money::fromVariant(rows[0]["kb_bj"]), Money(15));
    EXPECT_EQ(Money::fromVariant(rows[1]["kb_bj"]), m("12.5"));
    for (const QVariantMap& r : rows) {
        EXPECT_EQ(r["g_sn"].toString(), G1);
        EXPECT_EQ(r["kh_sn"].toString(), "100002");
        EXPECT_EQ(r["kb_bjrq"].toString(), "2026-03-15");
        EXPECT_EQ(r["kb_note"].toString(), "春节价");
        EXPECT_EQ(r["u_sn"].toString(), Handler);
    }
    // Only the current operator's staged rows are used and emptied; the row staged as "lisi"
    // stays.
    EXPECT_EQ(stagedQuotationCount(db(), "admin"), 0);
    EXPECT_EQ(stagedQuotationCount(db(), "lisi"), 1);
    EXPECT_TRUE(HandoffCustomer.isEmpty());
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(QuotationWindowTest, SupplierDialogStoresTheBuiltInEmployeeAndClosingAsksAboutStagedRows)
{
    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_BjglAdd*>(dlg);
        // The supplier form has no employee combo; the saved u_sn is 100001.
        EXPECT_EQ(d->employeeCombo(), nullptr);
        stage(d, G2, "4");
        // Yes without a partner: the message, the dialog closes and the row stays staged.
        ui->answerYes();
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_EQ(ui->lastText("info"), "供货商名称必须填写！");
        EXPECT_FALSE(d->isVisible());
        return dlg->result();
    });
    WindowRegistry::instance().show("TF_Bjgl_Add2");
    EXPECT_EQ(ui->lastText("question"), "所选商品还未保存，是否保存？");
    EXPECT_EQ(stagedQuotationCount(db(), "admin"), 1);

    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_BjglAdd*>(dlg);
        // The row left staged by the closed dialog is listed again.
        EXPECT_EQ(d->pickRowCount(), 1);   // listed again
        ui->answerCancel();
        click(d, "btnCancel");
        EXPECT_TRUE(d->isVisible());
        // The staged price changed untouched keeps its cents.
        db().execSql("update jxc_tempspxf set ts_dj=4.125");
        d->reloadPickList();
        ui->onDialog([&](QDialog* s) {
            EXPECT_EQ(s->objectName(), "TF_Bjgl_Modi");
            EXPECT_EQ(shownText(s, "lblPrice"), "供货商报价：");
            click(s, "btnOK");
            return s->result();
        });
        QTest::keyClick(d, Qt::Key_F9);
        d->choosePartner(Supplier, "普通供货商");
        click(d, "btnOK");
        return dlg->result();
    });
    WindowRegistry::instance().show("TF_Bjgl_Add2");
    EXPECT_EQ(scalar("select u_sn||'|'||ghs_sn||'|'||gb_bj from jxc_ghsbj"), "100001|100001|4.125");

    // No: the staged rows are emptied.
    stageQuotation(db(), G1, Money(3), "admin");
    ui->onDialog([&](QDialog* dlg) {
        // No to the closing question empties the staged rows and saves nothing, so jxc_ghsbj still
        // holds the one earlier row.
        ui->answerNo();
        click(dlg, "btnCancel");
        return dlg->result();
    });
    WindowRegistry::instance().show("TF_Bjgl_Add2");
    EXPECT_EQ(stagedQuotationCount(db(), "admin"), 0);
    EXPECT_EQ(count("jxc_ghsbj"), 1);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(QuotationWindowTest, DeskSearchesModifiesDeletesAndAppliesAdvancedFiltersOnce)
{
    db().execSql("insert into jxc_user (u_sn,u_name) values ('100003','李四')");
    // Three quotes for customer 100002. The third falls in the month before the desk's default
    // period, so G2 appears once in the first listing.
    quote("10000001", "12.345", "2026-03-02");
    quote("10000002", "9", "2026-03-03", "100003");
    quote("10000002", "8", "2026-02-20");
    TF_Bjgl* w = desk();
    TFGrid* g = w->grid(PartnerKind::Customer);
    EXPECT_EQ(w->tabs()->currentIndex(), 0);
    EXPECT_EQ(w->panel(PartnerKind::Customer)->period().fromText(), "2026-03-01");
    EXPECT_EQ(shownGoods(g), (QStringList{G1, G2}));
    EXPECT_EQ(g->footerText("kh_name"), "品种合计：2");

    // The advanced filters rule one search; the next F2 lists every employee again.
    w->QuoteEmployeeFilter = "100003";
    w->QuoteGoodsFilter = "cscp";
    w->btnSearch1Click();
    EXPECT_EQ(shownGoods(g), QStringList{G2});
    QTest::keyClick(w, Qt::Key_F2);
    EXPECT_EQ(shownGoods(g), (QStringList{G1, G2}));
    // "全部客户", an empty box and the customer's short code all list the same two rows.
    for (const char* partner : {"全部客户", "", "jkh"}) {
        w->partnerBox(PartnerKind::Customer)->setText(partner);
        w->btnSearch1Click();
        EXPECT_EQ(g->rowCount(), 2) << partner;
    }
    // The panel: a pick searches by the box's text; the tick box lists every customer.
    type(w, "tkh", "普通");
    PickerPanel* panel = w->picker(PartnerKind::Customer);
    EXPECT_TRUE(panel->isShown());
    QTest::keyClick(w->partnerBox(PartnerKind::Customer), Qt::Key_F5);
    EXPECT_EQ(w->partnerBox(PartnerKind::Customer)->text(), "普通客户");
    EXPECT_EQ(HandoffCustomer, Customer);
    // Picking 普通客户 searches at once, and it has no quotes, so the grid is empty.
    EXPECT_EQ(g->rowCount(), 0);
    w->btnSele1Click();
    EXPECT_TRUE(panel->isShown());
    // Ticking the box hides the panel, sets the box to "全部客户", clears HandoffCustomer and lists
    // every customer's rows again.
    panel->allBox()->setChecked(true);
    EXPECT_FALSE(panel->isShown());
    EXPECT_EQ(w->partnerBox(PartnerKind::Customer)->text(), "全部客户");
    EXPECT_TRUE(HandoffCustomer.isEmpty());
    EXPECT_EQ(g->rowCount(), 2);

    // The advanced query: its customer, employee and goods rule one search.
    ui->onDialog([&](QDialog* d) {
        auto* cx = qobject_cast<QuerySearchDialog*>(d);
        EXPECT_EQ(d->windowTitle(), "我方报价高级查询");
        EXPECT_EQ(child<QComboBox>(d, "comUser")->currentText(), "所有报价人");
        type(d, "tKh", "jk");
        QTest::keyClick(cx, Qt::Key_F5);   // the panel shows: F5 takes its customer
        EXPECT_EQ(shownText(d, "tKh"), "甲客户");
        child<QComboBox>(d, "comUser")->setCurrentIndex(child<QComboBox>(d, "comUser")->findText("李四"));
        type(d, "tGoods", "测试");
        QTest::keyClick(cx, Qt::Key_F5);
        return d->result();
    });
    click(w, "btn_ChaKan");
    EXPECT_EQ(w->partnerBox(PartnerKind::Customer)->text(), "甲客户");
    EXPECT_EQ(shownGoods(g), QStringList{G2});
    // The advanced query's employee is applied once and then cleared from the desk's filter.
    EXPECT_TRUE(w->QuoteEmployeeFilter.isEmpty());
    // Left with "退出(Esc)": nothing changes.
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(shownText(d, "tGoods"), "测试");   // the boxes keep their text
        EXPECT_EQ(shownText(d, "tKh"), "甲客户");
        click(d, "btnExit");
        return d->result();
    });
    // Leaving with Exit does not search again, so the earlier G2-only result stays.
    click(w, "btn_ChaKan");
    EXPECT_EQ(shownGoods(g), QStringList{G2});
    w->partnerBox(PartnerKind::Customer)->clear();
    w->btnSearch1Click();

    // A price changed with the box untouched keeps its cents.
    g->setCurrentRow(0);
    // The focused row is G1's, stored as 12.345. OK with the box untouched writes back all three
    // decimals.
    ui->onDialog([&](QDialog* s) {
        EXPECT_EQ(HandoffMode, "bjgl");
        EXPECT_EQ(static_cast<TF_BjglPrice*>(s)->price(), m("12.345"));
        click(s, "btnOK");
        return s->result();
    });
    click(w, "btn_Modi");
    EXPECT_EQ(money("select kb_bj from jxc_khbj where g_sn=?", {G1}), m("12.345"));
    g->setCurrentRow(1);
    // Deletion asks with No as the default; the Yes queued here removes one of the three rows,
    // leaving 2 in the table and 1 row in the grid.
    ui->answerYes();
    click(w, "btn_Dele");
    EXPECT_EQ(ui->lastText("question"), "您确定要删除该客户报价信息吗！");
    EXPECT_EQ(ui->lastQuestionButtons(), UiServices::Buttons::YesNoDefaultNo);
    EXPECT_EQ(count("jxc_khbj"), 2);
    EXPECT_EQ(g->rowCount(), 1);

    // The supplier tab starts on this month with its boxes emptied.
    db().execSql("insert into jxc_ghsbj (g_sn,gb_bj,ghs_sn,gb_bjrq,u_sn) values (?,6,?,'2026-03-04','100001')",
                 {G2, Supplier});
    w->tabs()->setCurrentIndex(1);
    EXPECT_EQ(shownGoods(w->grid(PartnerKind::Supplier)), QStringList{G2});

    // The price list of the tab as listed, and the export of its grid.
    const TFReport rep = w->priceListReport(PartnerKind::Supplier);
    EXPECT_EQ(rep.variables().value("title").toString(), "(全部供货商)报价表");
    EXPECT_EQ(rep.variables().value("date1").toString(), "2026-03-01");
    EXPECT_EQ(rep.variables().value("date2").toString(), "2026-03-15");
    ASSERT_EQ(rep.rows().size(), 1);
    EXPECT_EQ(rep.rows().first().value("price").toString(), "￥6.00");
    EXPECT_EQ(rep.rows().first().value("partner").toString(), "普通供货商");
    const QString xlsx = QDir(program().dir()).filePath("bj.xlsx");
    // The file chooser answer is queued before the export click that asks for it.
    ui->chooseFile(xlsx);
    click(w, "btn_Export2");
    EXPECT_TRUE(QFileInfo::exists(xlsx));
    EXPECT_EQ(ui->unexpected(), 0);
}

// The footer counts the quotations the desk lists after it saved or deleted some.
TEST_F(QuotationWindowTest, TheDesksFooterCountsWhatItListsAfterASaveAndADeletion)
{
    TF_Bjgl* w = desk();
    TFGrid* g = w->grid(PartnerKind::Customer);
    EXPECT_EQ(g->footerText("kh_name"), "品种合计：0");
    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_BjglAdd*>(dlg);
        stage(d, G1, "15");
        stage(d, G2, "9");
        d->choosePartner("100002", "甲客户");
        click(d, "btnOK");
        return dlg->result();
    });
    // After the add dialog saves, the desk lists again, so both the grid and its footer count the
    // two new rows.
    click(w, "btn_Add");
    EXPECT_EQ(count("jxc_khbj"), 2);
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->footerText("kh_name"), "品种合计：2");

    ui->answerYes();
    // The queued Yes confirms the deletion of the focused row; the footer then drops to 1.
    click(w, "btn_Dele");
    EXPECT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->footerText("kh_name"), "品种合计：1");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(QuotationWindowTest, HandOverStartsASaleAtTheQuotedPriceUnderTheSalesRight)
{
    quote("10000001", "13.5", "2026-03-02");
    TF_Bjgl* w = desk();
    w->grid(PartnerKind::Customer)->setCurrentRow(0);

    // A 0 as the first character of the role's xsgl refuses the handover before any sale line is
    // written.
    db().execSql("update jxc_role set xsgl='0111111111111' where r_sn=?", {CurrentRoleSn});
    w->btnRXsClick();
    EXPECT_EQ(ui->lastText("info"), "您没有权限进行商品销售！");
    EXPECT_EQ(count("jxc_lsxssp"), 0);

    db().execSql("update jxc_role set xsgl='1111111111111' where r_sn=?", {CurrentRoleSn});
    // Two handlers are queued in the order the dialogs open: the sale price dialog first, then the
    // sale window.
    ui->onDialog([&](QDialog* s) {
        EXPECT_EQ(s->objectName(), "TF_Spxs_Sele");
        EXPECT_EQ(static_cast<TF_Spxs_Sele*>(s)->price(), m("13.5"));
        click(s, "btnOK");
        return s->result();
    });
    ui->onDialog([&](QDialog* d) {
        auto* sale = qobject_cast<TF_Spxs*>(d);
        EXPECT_NE(sale, nullptr);
        EXPECT_EQ(sale->lineCount(), 1);
        return int(QDialog::Rejected);
    });
    w->btnRXsClick();
    // The sale line keeps the quoted price of 13.5 and a quantity of 1, even though the sale
    // window was rejected.
    EXPECT_EQ(scalar("select g_sn||'|'||ls_dj||'|'||ls_sl from jxc_lsxssp"), G1 + "|13.5|1.0");
    EXPECT_TRUE(HandoffMode.isEmpty());
}

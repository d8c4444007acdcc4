/*
 * Exercises the purchase document query window, the query tab of the purchase return window, and
 * the returns started from the query. All of them run over receipts and returns posted through
 * postPurchaseReceipt and postPurchaseReturn. SetUp spreads four receipts and two returns from
 * January to Today, so the opening period, which starts on 1 February, leaves R1 and T2 out.
 * Helpers open the windows from the WindowRegistry, read a grid's shown rows by field or by
 * display text, script the advanced search dialog through ui->onDialog, and read a cell's colour
 * by its column caption. ReturnQueryTest and QueryReturnTest reuse the same data; QueryReturnTest
 * also opens the query in its own SetUp.
 */
#include "receiptfixture.h"

#include "logic/core/amountwords.h"
#include "logic/core/textservice.h"
#include "logic/base/workbook.h"
#include "logic/purchasing/purchase_posting.h"
#include "logic/purchasing/purchase_return_posting.h"
#include "ui/purchasing/cgth.h"
#include "ui/purchasing/cgth_query.h"
#include "ui/purchasing/cgth_zdth.h"

#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {

const QString R1 = "CJ260120000001"; // 华强音像, main warehouse, January: outside the opening range
const QString R2 = "CJ260205000001"; // 甲(北京)有限-公司, second warehouse, 2 lines, 40 owed, by 李会计
const QString R3 = "CJ260310000001"; // 华强音像, main warehouse, 4 written off as a discount line
const QString R4 = "CJ260315000001"; // 普通供货商, main warehouse
const QString T1 = "CT260306000001"; // a return to 甲(北京)有限-公司 from the second warehouse
const QString T2 = "CT260120000001"; // a return to 华强音像 in January
// The name holds ASCII parentheses and a hyphen; the key tests search for it both as stored and in
// its full-width form.
const QString Jia = "甲(北京)有限-公司";

} // namespace

// Receipts and returns over two months, posted as the windows post them (today 2026-03-15).
class PurchaseQueryTest : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        addSupplier("100002", Jia, "JBJYXGS", "010-1", "北京");
        addSupplier("100003", "华强音像", "HQYX", "0755-2", "深圳");
        // A second operator, so that the operator filter can tell R2 apart from the receipts
        // entered by admin.
        db().execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd) values ('100002','李会计','100001',0,'')");
        receipt(R1, QDate(2026, 1, 20), "100003", MainWh, {{G1, 8, 5}}, 40, 40, ShortfallChoice::None, "admin");
        // R2's lines come to 8 × 10 + 4 × 5 = 100 payable; with 60 paid and the Owed choice, the
        // 40 left over shows as the opening list's wfje footer.
        receipt(R2, QDate(2026, 2, 5), "100002", SecondWh, {{G1, 8, 10}, {G2, 4, 5}}, 100, 60, ShortfallChoice::Owed,
                "李会计");
        // R3's line comes to 3 × 8 = 24, with 20 paid and the Discount choice. The opening footers
        // count R3 as 20 payable with 4 discount: 10 + 20 + 100 = 130 payable and 10 + 20 + 60 =
        // 90 paid. Its lines gain a goods 00000000 line of -4.
        receipt(R3, QDate(2026, 3, 10), "100003", MainWh, {{G1, 8, 3}}, 24, 20, ShortfallChoice::Discount, "admin");
        receipt(R4, Today, Supplier, MainWh, {{G2, 5, 2}}, 10, 10, ShortfallChoice::None, "admin");
        // T2 falls in January, so it shows only under the all-time preset or in a goods'
        // movements.
        purchaseReturn(T2, QDate(2026, 1, 20), "100003", MainWh, {{G1, 8, 1}}, 8);
        // T1 is 2 × 8 = 16, the amount the return tab's footers show.
        purchaseReturn(T1, QDate(2026, 3, 6), "100002", SecondWh, {{G1, 8, 2}}, 16);
    }

    // One line of a document: goods id, unit price and quantity, written before the header is
    // posted.
    struct Line {
        QString goods;
        int price;
        int qty;
    };

    // The lines are written first and then postPurchaseReceipt posts the header over them.
    // Supplier and warehouse names are read back from their tables, so the header carries what
    // those tables store.
    void receipt(const QString& n, const QDate& date, const QString& supplier, const QString& wh,
                 const QList<Line>& lines, int payable, int paid, ShortfallChoice choice, const QString& op)
    {
        for (const Line& l : lines)
            receiptLine(n, l.goods, l.price, l.qty);
        PurchaseReceipt r;
        r.number = n;
        r.supplierSn = supplier;
        r.warehouseSn = wh;
        r.handlerSn = Handler;
        r.date = date;
        r.payable = payable;
        r.paid = paid;
        r.choice = choice;
        r.handlerName = "张三";
        r.supplierName = db().queryScalar("select ghs_name from jxc_ghsxx where ghs_sn=?", {supplier});
        r.warehouseName = db().queryScalar("select ck_name from jxc_ckxx where ck_sn=?", {wh});
        r.accountName = Cash;
        // The note takes the number's last two digits, so R2 gets "备注01", the Note that the print
        // test reads back.
        r.note = "备注" + n.right(2);
        r.operatorName = op;
        postPurchaseReceipt(db(), r);
    }

    void purchaseReturn(const QString& n, const QDate& date, const QString& supplier, const QString& wh,
                        const QList<Line>& lines, int due)
    {
        for (const Line& l : lines)
            purchaseReturnLine(n, l.goods, l.price, l.qty);
        PurchaseReturn r;
        r.number = n;
        r.supplierSn = supplier;
        r.warehouseSn = wh;
        r.handlerSn = Handler;
        r.date = date;
        r.due = due;
        // The refund always equals the due, so every return in these tests is paid in full.
        r.refund = due;
        r.handlerName = "张三";
        r.supplierName = db().queryScalar("select ghs_name from jxc_ghsxx where ghs_sn=?", {supplier});
        r.warehouseName = db().queryScalar("select ck_name from jxc_ckxx where ck_sn=?", {wh});
        r.accountName = Cash;
        r.note = "退货";
        r.operatorName = "admin";
        postPurchaseReturn(db(), r);
    }

    TF_Cgth_Zdth* openQuery()
    {
        auto* w = WindowRegistry::instance().get<TF_Cgth_Zdth>("TF_Cgth_Zdth");
        w->show();
        // Runs the events that show() queued before the caller looks at the window's grids.
        QApplication::processEvents();
        return w;
    }
    static TFGrid* grid(TF_Cgth_Zdth* w, const QString& name) { return w->panel()->grid(name); }
    static QStringList column(const TFGrid* g, const QString& field)
    {
        QStringList out;
        // Walks shownRows, so the values come out in the grid's shown order and only for rows that
        // the current filter leaves.
        for (int r : g->shownRows())
            out << g->value(r, field).toString();
        return out;
    }
    // The cells of a column as the grid shows them.
    static QStringList shown(const TFGrid* g, const QString& field)
    {
        QStringList out;
        for (int r : g->shownRows())
            out << g->displayText(r, field);
        return out;
    }
    // The advanced search answered as a person would: the supplier box (typed, or taken from
    // the picker when `pick` is set), the warehouse and operator items by text.
    void advancedSearch(const QString& supplier, const QString& warehouse, const QString& op, bool pick = false,
                        const DateRange& range = {})
    {
        // The handler runs later, when the search dialog opens, so the arguments are captured by
        // value to outlive this call.
        ui->onDialog([=, this](QDialog* d) {
            EXPECT_EQ(d->objectName(), "TF_Cgth_Zdth_Search");
            // Each advanced search dialog must open on its defaults: an empty supplier, all
            // warehouses and all operators.
            EXPECT_EQ(child<QLineEdit>(d, "tghs")->text(), "");
            EXPECT_EQ(child<QComboBox>(d, "comCk")->currentText(), "所有仓库");
            EXPECT_EQ(child<QComboBox>(d, "comAdmin")->currentText(), "所有操作员");
            if (pick) {
                // The picker's handler is queued before btnGhs is clicked, so it answers the
                // picker that the click opens.
                ui->onDialog([=](QDialog* p) {
                    EXPECT_EQ(p->objectName(), "TF_Cgth_Zdth_Search_GhsSele");
                    type(p, "tkey", supplier);
                    click(p, "btnOK");
                    return 1;
                });
                click(d, "btnGhs");
            } else {
                type(d, "tghs", supplier);
            }
            auto* ck = child<QComboBox>(d, "comCk");
            // findText gives -1 for text that is not an item, and setCurrentIndex(-1) leaves the
            // box with no selection.
            ck->setCurrentIndex(ck->findText(warehouse));
            auto* admin = child<QComboBox>(d, "comAdmin");
            admin->setCurrentIndex(admin->findText(op));
            // A default DateRange is invalid, so the dialog's own dates stay unless a range is
            // given.
            if (range.from.isValid()) {
                child<QDateEdit>(d, "tdate1")->setDate(range.from);
                child<QDateEdit>(d, "tdate2")->setDate(range.to);
            }
            click(d, "btnOK");
            return 1;
        });
    }
    // Foreground colour of a cell of the grid as drawn.
    static QVariant foreground(TFGrid* g, int shownRow, const QString& caption)
    {
        QAbstractItemModel* m = g->view()->model();
        // Looks the column up by its header caption, not by field, and returns an invalid QVariant
        // when no column has that caption.
        for (int c = 0; c < m->columnCount(); ++c) {
            if (m->headerData(c, Qt::Horizontal).toString() == caption)
                return m->data(m->index(shownRow, c), Qt::ForegroundRole);
        }
        return {};
    }
};

TEST_F(PurchaseQueryTest, OpensOnTheDocumentsOfTheLastMonthNewestFirstWithTheLinesOfTheFirst)
{
    TF_Cgth_Zdth* w = openQuery();
    EXPECT_EQ(w->windowTitle(), "采购单据查询");
    // The period runs from 1 February to Today, which is why January's R1 is left out of the list
    // below.
    EXPECT_EQ(w->panel()->period(), (DateRange{QDate(2026, 2, 1), Today}));
    EXPECT_TRUE(child<QRadioButton>(w, "rDjb")->isChecked());
    TFGrid* docs = grid(w, "cxGrid2");
    EXPECT_EQ(column(docs, "j_sn"), (QStringList{R4, R3, R2}));
    EXPECT_EQ(column(docs, "gtype"), (QStringList{"采购进货", "采购进货", "采购进货"}));
    EXPECT_EQ(docs->value(docs->shownRows().at(2), "ck_name").toString(), "二号仓");
    EXPECT_EQ(docs->value(docs->shownRows().at(2), "u_name").toString(), "张三");
    EXPECT_EQ(docs->footerText("j_sn"), "单据合计：");
    // The date column's footer holds the record count, here 3.
    EXPECT_EQ(docs->footerText("j_jhrq"), "3");
    EXPECT_EQ(docs->footerText("j_yfje"), "￥130.00");
    EXPECT_EQ(docs->footerText("j_sfje"), "￥90.00");
    EXPECT_EQ(docs->footerText("wfje"), "￥40.00");
    // Only R3 was settled with a discount, so the discount total is its 4.
    EXPECT_EQ(docs->footerText("j_yhje"), "￥4.00");

    TFGrid* lines = grid(w, "cxGrid3");
    // With no click yet, the lines grid shows the first row, R4, whose only line is 5 × 2 of G2.
    EXPECT_EQ(column(lines, "g_sn"), QStringList{G2});
    EXPECT_EQ(text(w, "ghsname"), R4 + "  普通供货商");
    // Clicking another receipt shows its lines, the discount-balancing line included.
    docs->setCurrentRow(docs->shownRows().at(1));
    EXPECT_EQ(column(lines, "g_sn"), (QStringList{G1, "00000000"}));
    EXPECT_EQ(lines->footerText("g_sn"), "品种合计：");
    EXPECT_EQ(lines->footerText("g_name"), "2");
    // R3's line of 24 and its discount line of -4 make 20.
    EXPECT_EQ(lines->footerText("jh_zje"), "￥20.00");
    EXPECT_EQ(text(w, "ghsname"), R3 + "  华强音像");
    w->reject();
}

TEST_F(PurchaseQueryTest, KeyFindsNumbersNamesAndInitialsOfTheSupplier)
{
    TF_Cgth_Zdth* w = openQuery();
    TFGrid* docs = grid(w, "cxGrid2");
    const std::pair<QString, QStringList> cases[] = {
        {"hqyx", {R3}},                 // initials, any case
        {"CJ2602", {R2}},               // part of a number
        {Jia, {R2}},                    // a name with ( ) and -, handed over as stored
        {"甲（北京）有限－公司", {R2}}, // the same name typed in its normalised form
        {"", {R4, R3, R2}},             // an empty key: every receipt of the period
        {"没有", {}},
    };
    // Each case sets the key and calls the search button's slot directly. The period still
    // applies, so "hqyx" finds R3 but never January's R1.
    for (const auto& [key, expected] : cases) {
        w->panel()->setKey(key);
        w->btnSearch2Click();
        EXPECT_EQ(column(docs, "j_sn"), expected) << qPrintable(key);
    }
    w->reject();
}

TEST_F(PurchaseQueryTest, OpenedFromTheReceiptSearchesForItsSupplier)
{
    // The caller mark and the doc-kind text make the window open as it does from the receipt
    // window, with "华强" as its key.
    HandoffCaller = "cgjh";
    HandoffDocKind = "华强";
    TF_Cgth_Zdth* w = openQuery();
    EXPECT_EQ(text(w, "tchkKey"), "华强");
    EXPECT_EQ(column(grid(w, "cxGrid2"), "j_sn"), QStringList{R3});
    w->reject();

    // From the main menu the key box keeps its text, but the opening list shows every receipt.
    HandoffCaller.clear();
    HandoffDocKind.clear();
    w = openQuery();
    // The key box keeps "华强" from the earlier opening.
    EXPECT_EQ(text(w, "tchkKey"), "华强");
    EXPECT_EQ(column(grid(w, "cxGrid2"), "j_sn"), (QStringList{R4, R3, R2}));
    w->reject();
}

TEST_F(PurchaseQueryTest, AdvancedSearchFiltersStayUntilTheNextAdvancedSearch)
{
    TF_Cgth_Zdth* w = openQuery();
    TFGrid* docs = grid(w, "cxGrid2");
    // A supplier taken from the picker, whose name holds ( ) and -: found.
    advancedSearch("JBJ", "所有仓库", "所有操作员", true);
    click(w, "btn_ChaZhao");
    EXPECT_EQ(text(w, "tchkKey"), Jia);
    EXPECT_EQ(column(docs, "j_sn"), QStringList{R2});

    // The second warehouse over two months.
    advancedSearch("", "二号仓", "所有操作员", false, {QDate(2026, 1, 1), Today});
    click(w, "btn_ChaZhao");
    EXPECT_EQ(w->panel()->period(), (DateRange{QDate(2026, 1, 1), Today}));
    EXPECT_EQ(column(docs, "j_sn"), QStringList{R2});
    // Presets, F2 and view changes keep it.
    w->panel()->presetMenu()->findChild<QAction*>("btnAllTime")->trigger();
    EXPECT_EQ(column(docs, "j_sn"), QStringList{R2});
    child<QRadioButton>(w, "rMxb")->click();
    // Both lines of R2 show, so the details view obeys the warehouse filter.
    EXPECT_EQ(column(grid(w, "cxGrid5"), "gl_djh"), (QStringList{R2, R2}));
    child<QRadioButton>(w, "rHzb")->click();
    EXPECT_EQ(column(grid(w, "cxGrid4"), "g_sn"), (QStringList{G1, G2}));
    // ...but not the movements of a goods, which show every warehouse.
    EXPECT_EQ(column(grid(w, "cxGrid1"), "gl_djh"), (QStringList{R1, R2, R3}));
    EXPECT_EQ(text(w, "gname"), "测试影碟");
    // Closing and opening again: the opening list ignores the filter, a search keeps it.
    w->reject();
    w = openQuery();
    EXPECT_EQ(column(docs, "j_sn"), (QStringList{R4, R3, R2}));
    // The search button applies the stored advanced filter again, although the opening list did
    // not.
    w->btnSearch2Click();
    EXPECT_EQ(column(docs, "j_sn"), QStringList{R2});

    // The operator filter; "所有仓库" turns the warehouse filter off.
    advancedSearch("", "所有仓库", "admin");
    click(w, "btn_ChaZhao");
    // R2 was entered by 李会计, so only admin's R4 and R3 remain.
    EXPECT_EQ(column(docs, "j_sn"), (QStringList{R4, R3}));

    // A cancelled advanced search changes nothing.
    ui->onDialog([](QDialog* d) {
        click(d, "btnExit");
        return 0;
    });
    click(w, "btn_ChaZhao");
    EXPECT_EQ(column(docs, "j_sn"), (QStringList{R4, R3}));
    EXPECT_EQ(ui->unexpected(), 0);
    w->reject();
}

TEST_F(PurchaseQueryTest, SummaryAndDetailViews)
{
    TF_Cgth_Zdth* w = openQuery();
    child<QRadioButton>(w, "rHzb")->click();
    TFGrid* hz = grid(w, "cxGrid4");
    // Every line of the matching receipts, the discount-balancing goods included, by goods id.
    EXPECT_EQ(column(hz, "g_sn"), (QStringList{"00000000", G1, G2}));
    // G1 sums R2's 10 and R3's 3 to 13; G2 sums R2's 5 and R4's 2 to 7; the discount line adds 0,
    // which totals 20.
    EXPECT_EQ(shown(hz, "sl"), (QStringList{"0", "13", "7"}));
    EXPECT_EQ(hz->footerText("g_sn"), "品种合计：");
    EXPECT_EQ(hz->footerText("g_name"), "3");
    EXPECT_EQ(hz->footerText("sl"), "20");
    // G1 gives 80 + 24 = 104, G2 gives 20 + 10 = 30, and the discount line gives -4, so the total
    // is 130.
    EXPECT_EQ(hz->footerText("zje"), "￥130.00");
    // The stock footer is compared with the goods table's own sum, formatted as the grid formats
    // numbers.
    EXPECT_EQ(hz->footerText("g_kc"),
              formatNumber(money("select sum(g_kc) from jxc_goods where g_sn in (?,?,'00000000')", {G1, G2}), ""));
    // The first goods is current: the discount line's movement of March.
    TFGrid* moves = grid(w, "cxGrid1");
    // The first summary row is the discount goods, whose only movement is R3's.
    EXPECT_EQ(column(moves, "gl_djh"), QStringList{R3});
    hz->setCurrentRow(hz->shownRows().at(1));
    // G1's movements here are R2 and R3; R1 stays out because it falls outside the period.
    EXPECT_EQ(column(moves, "gl_djh"), (QStringList{R2, R3}));
    EXPECT_EQ(moves->footerText("ghs_name"), "记录数：2");
    // R2's 80 and R3's 24 make 104.
    EXPECT_EQ(moves->footerText("gl_zje"), "￥104.00");
    w->panel()->setKey("华强");
    w->btnSearch2Click();
    // The key "华强" leaves only R3, so only its two goods remain.
    EXPECT_EQ(column(hz, "g_sn"), (QStringList{"00000000", G1}));

    child<QRadioButton>(w, "rMxb")->click();
    TFGrid* mx = grid(w, "cxGrid5");
    EXPECT_EQ(column(mx, "gl_djh"), (QStringList{R3, R3}));
    w->panel()->setKey("");
    w->btnSearch2Click();
    // Five lines: two of R2, two of R3 and one of R4.
    EXPECT_EQ(column(mx, "gl_djh"), (QStringList{R2, R2, R3, R3, R4}));
    EXPECT_EQ(mx->footerText("gl_kdrq"), "记录数：");
    EXPECT_EQ(mx->footerText("gl_djh"), "5");
    EXPECT_EQ(mx->footerText("gl_sl"), "20");
    EXPECT_EQ(mx->footerText("gl_zje"), "￥130.00");
    w->reject();
}

TEST_F(PurchaseQueryTest, AReceiptReturnedWholeShowsItsTypeInRed)
{
    // Marks R3 as returned whole. R3 is shown row 1 in the newest-first list.
    db().execSql("update jxc_jhd set j_th=1 where j_sn=?", {R3});
    TF_Cgth_Zdth* w = openQuery();
    TFGrid* docs = grid(w, "cxGrid2");
    EXPECT_EQ(foreground(docs, 1, "单据类型").value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(foreground(docs, 0, "单据类型").isValid());
    // The colour applies only to the type column of that row, not to the number beside it.
    EXPECT_FALSE(foreground(docs, 1, "单据号").isValid());
    EXPECT_EQ(docs->toolTip(), "已做过“整单退货”的采购单，“类型”字段显示为红色文字。");
    w->reject();
}

TEST_F(PurchaseQueryTest, ViewingAndPrintingAReceipt)
{
    // Built straight from the database, without a window, for R2.
    const DocumentPrint p = savedReceiptPrint(db(), R2);
    const TFReport rep = p.report();
    const QVariantMap v = rep.variables();
    EXPECT_EQ(v.value("ghsName").toString(), Jia);
    EXPECT_EQ(v.value("ghsTele").toString(), "010-1");
    EXPECT_EQ(v.value("ckName").toString(), "二号仓");
    EXPECT_EQ(v.value("uName").toString(), "张三");
    EXPECT_EQ(v.value("jhDate").toString(), "2026-02-05");
    EXPECT_EQ(v.value("Note").toString(), "备注01");
    // The amounts in words are compared with getAmountInWords itself, not with fixed text.
    EXPECT_EQ(v.value("yf").toString(), getAmountInWords(Money(100)));
    EXPECT_EQ(v.value("sf").toString(), getAmountInWords(Money(60)));
    EXPECT_EQ(v.value("sumZje").toString(), "100.00");
    EXPECT_EQ(rep.rows().size(), 2);
    EXPECT_TRUE(rep.html().contains("采购进货单"));

    TF_Cgth_Zdth* w = openQuery();
    // "打印单据内容" prints the current receipt without a preview, once.
    w->panel()->findChild<QAction*>("btnPopPrin2")->trigger();
    EXPECT_EQ(ui->texts("print-direct").size(), 1);
    // The direct-print mode is off again once the print has run.
    EXPECT_FALSE(w->directPrint());
    const auto preview = [](QDialog* d) {
        EXPECT_EQ(d->objectName(), "reportPreview");
        return 0;
    };
    // With no printer installed it says so and shows the receipt in the preview instead.
    ui->setPrinterInstalled(false);
    ui->onDialog(preview);
    w->panel()->findChild<QAction*>("btnPopPrin2")->trigger();
    EXPECT_EQ(ui->texts("info"), QStringList{"没有可用的打印机，已改为打印预览：请先安装打印机，或在预览中打印到PDF文件。"});
    EXPECT_EQ(ui->texts("dialog").size(), 1);
    EXPECT_EQ(ui->texts("print-direct").size(), 1);
    EXPECT_FALSE(w->directPrint());
    ui->setPrinterInstalled(true);
    ui->onDialog(preview);
    // The view button opens the preview of the current receipt, so the dialog count goes to 2.
    click(w, "btn_ChaKan");
    EXPECT_EQ(ui->texts("dialog").size(), 2);
    // The details view takes the number of its row; an empty grid shows nothing.
    child<QRadioButton>(w, "rMxb")->click();
    // The details view takes its number from its current row, and R2's lines come first there.
    EXPECT_EQ(w->currentReceipt(), R2);
    w->panel()->setKey("没有");
    w->btnSearch2Click();
    // A key that matches nothing empties the grid, so the current number is empty and the view
    // button opens nothing.
    EXPECT_EQ(w->currentReceipt(), "");
    click(w, "btn_ChaKan");
    EXPECT_EQ(ui->texts("dialog").size(), 2);
    EXPECT_EQ(ui->unexpected(), 0);
    w->reject();
}

TEST_F(PurchaseQueryTest, ListPrintsOfTheThreeViews)
{
    TF_Cgth_Zdth* w = openQuery();
    QueryPanel* p = w->panel();
    const QString docs = p->listReport(0).html();
    EXPECT_TRUE(docs.contains("采购进货单据表"));
    EXPECT_TRUE(docs.contains("查询日期：2026-02-01 至 2026-03-15"));
    EXPECT_TRUE(docs.contains("应付金额合计：￥130.00元"));
    EXPECT_TRUE(docs.contains("实付金额合计：￥90.00元"));
    // The documents print table has one row per listed receipt: R4, R3 and R2.
    EXPECT_EQ(p->printTable(p->spec().views.at(0).prints.at(0)).rowCount(), 3);
    // The documents list prints portrait; the details list, checked below, prints landscape.
    EXPECT_FALSE(p->listReport(0).landscape());
    // The print button of the documents view drops its menu; its first item previews.
    click(w, "btn_Prin");
    EXPECT_TRUE(w->findChild<QMenu*>("PopupMenu_Prin")->isVisible());
    // The menu is hidden before its action is triggered so that the popup does not stay open.
    w->findChild<QMenu*>("PopupMenu_Prin")->hide();
    ui->onDialog([](QDialog*) { return 0; });
    w->findChild<QAction*>("btnPopPrin1")->trigger();
    EXPECT_EQ(ui->texts("dialog").size(), 1);

    p->setCurrentView(TF_Cgth_Zdth::Summary);
    const QString hz = p->listReport(0).html();
    EXPECT_TRUE(hz.contains("商品采购进货汇总表"));
    // The summary lists three goods and the details list five lines, matching the grids above.
    EXPECT_TRUE(hz.contains("记录数：3"));
    p->setCurrentView(TF_Cgth_Zdth::Details);
    const TFReport mx = p->listReport(0);
    EXPECT_TRUE(mx.html().contains("商品采购进货明细表"));
    EXPECT_TRUE(mx.html().contains("记录数：5"));
    EXPECT_TRUE(mx.landscape());
    w->reject();
}

TEST_F(PurchaseQueryTest, ExportsOpenBackWithTheWorkbookReader)
{
    QTemporaryDir dir;
    TF_Cgth_Zdth* w = openQuery();
    // The documents view offers the documents and the lines of the current receipt.
    const QString lines = dir.filePath("lines.xlsx");
    // Answers the save-file dialog with this path.
    ui->chooseFile(lines);
    w->findChild<QAction*>("btnExport2")->trigger();
    const WorkbookSheet sheet = Workbook::open(lines)->sheet("lines");
    EXPECT_EQ(sheet.captions,
              (QStringList{"商品编号", "商品名称", "单位", "单价", "数量", "总金额", "主演主唱", "导演"}));
    ASSERT_EQ(sheet.rowCount(), 1);
    // The current receipt is R4, whose single line G2 totals 5 × 2 = 10 in the total column (index
    // 5).
    EXPECT_EQ(sheet.text(0, 0), G2);
    EXPECT_EQ(sheet.text(0, 5), "10");

    // The details view exports its grid at once.
    w->panel()->setCurrentView(TF_Cgth_Zdth::Details);
    const QString details = dir.filePath("details.xlsx");
    ui->chooseFile(details);
    click(w, "btn_Export");
    const WorkbookSheet mx = Workbook::open(details)->sheet("details");
    EXPECT_EQ(mx.rowCount(), 5);
    // Column 12 of the details export holds the supplier, and R2 comes first.
    EXPECT_EQ(mx.text(0, 12), Jia);
    EXPECT_EQ(ui->unexpected(), 0);
    w->reject();
}

// --- The purchase return's query tab ---------------------------------------------

class ReturnQueryTest : public PurchaseQueryTest {
protected:
    // The return window with its query tab in front (the tab searches when it is shown).
    PurchaseReturnQuery* openTab()
    {
        ret = WindowRegistry::instance().get<TF_Cgth>("TF_Cgth");
        ret->show();
        QApplication::processEvents();
        // Switching to tab 1 shows the query page, and showing it runs its opening search.
        ret->tabs()->setCurrentIndex(1);
        QApplication::processEvents();
        // qobject_cast gives null if the page is not a PurchaseReturnQuery, which the first test
        // asserts against.
        return qobject_cast<PurchaseReturnQuery*>(ret->queryPage());
    }
    TF_Cgth* ret = nullptr;
};

TEST_F(ReturnQueryTest, ReturnsInThreeViewsWithPositiveAmounts)
{
    PurchaseReturnQuery* tab = openTab();
    ASSERT_NE(tab, nullptr);
    QueryPanel* p = tab->panel();
    // Shown for the first time: the returns of the opening period.
    TFGrid* docs = p->mainGrid();
    // Only T1 falls in the opening period; T2 is January's.
    EXPECT_EQ(column(docs, "gl_djh"), QStringList{T1});
    EXPECT_EQ(column(docs, "gtype"), QStringList{"采购退货"});
    EXPECT_EQ(docs->footerText("yfje"), "￥16.00");
    EXPECT_EQ(docs->footerText("sfje"), "￥16.00");
    // Returns carry no discount, so that footer stays at zero.
    EXPECT_EQ(docs->footerText("yhje"), "￥0.00");
    EXPECT_EQ(column(p->detailGrid(), "g_sn"), QStringList{G1});
    EXPECT_EQ(text(tab, "gname"), T1 + "  " + Jia);

    p->applyPreset(DatePreset::AllTime);
    // All time brings in T2, listed after the newer T1.
    EXPECT_EQ(column(docs, "gl_djh"), (QStringList{T1, T2}));
    // F2 on the window runs the tab's search.
    p->setKey("hqyx");
    QTest::keyClick(ret, Qt::Key_F2);
    // "hqyx" matches 华强音像, the supplier of T2 only.
    EXPECT_EQ(column(docs, "gl_djh"), QStringList{T2});

    // The summary of the period; the movements of a goods ignore the period and the key.
    p->setKey("");
    p->setPeriod(defaultQueryRange());
    child<QRadioButton>(tab, "rHzb")->click();
    EXPECT_EQ(column(p->mainGrid(), "g_sn"), QStringList{G1});
    EXPECT_EQ(p->mainGrid()->footerText("zje"), "￥16.00");
    // The movements of G1 cover both returns, oldest first, whatever the period and key.
    EXPECT_EQ(column(p->detailGrid(), "gl_djh"), (QStringList{T2, T1}));
    // The quantities show positive although these are returns.
    EXPECT_EQ(shown(p->detailGrid(), "sl"), (QStringList{"1", "2"}));
    EXPECT_EQ(text(tab, "gname2"), "测试影碟");

    child<QRadioButton>(tab, "rMxb")->click();
    EXPECT_EQ(column(p->mainGrid(), "gl_djh"), QStringList{T1});
    EXPECT_EQ(p->mainGrid()->footerText("zje"), "￥16.00");
    EXPECT_EQ(p->mainGrid()->footerText("gl_kdrq"), "记录数：");
    EXPECT_EQ(p->mainGrid()->footerText("gl_djh"), "1");

    // "退出" closes the return window.
    click(tab, "btn_Exit");
    EXPECT_FALSE(ret->isVisible());
}

TEST_F(ReturnQueryTest, AdvancedSearchFiltersLastUntilTheNextActivation)
{
    PurchaseReturnQuery* tab = openTab();
    QueryPanel* p = tab->panel();
    advancedSearch("", "二号仓", "所有操作员", false, {QDate(2026, 1, 1), Today});
    click(tab, "btn_Search");
    // The tab's search leaves the caller mark "cgth" set.
    EXPECT_EQ(HandoffCaller, "cgth");
    EXPECT_EQ(column(p->mainGrid(), "gl_djh"), QStringList{T1});
    p->applyPreset(DatePreset::AllTime);
    // The all-time preset keeps the warehouse filter, so January's T2 from the main warehouse
    // stays hidden.
    EXPECT_EQ(column(p->mainGrid(), "gl_djh"), QStringList{T1});

    // The next activation of the window clears them and shows the documents of the opening range.
    child<QRadioButton>(tab, "rMxb")->click();
    // Hiding and showing the window again is the new activation that resets the view, period and
    // filters.
    ret->hide();
    openTab();
    EXPECT_TRUE(child<QRadioButton>(tab, "rDjb")->isChecked());
    EXPECT_EQ(p->period(), defaultQueryRange());
    p->applyPreset(DatePreset::AllTime);
    EXPECT_EQ(column(p->mainGrid(), "gl_djh"), (QStringList{T1, T2}));
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(ReturnQueryTest, ViewingASavedReturnAndPrintingTheList)
{
    PurchaseReturnQuery* tab = openTab();
    QueryPanel* p = tab->panel();
    // The current return follows the first documents row, T1.
    EXPECT_EQ(tab->currentReturn(), T1);
    ui->onDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "reportPreview");
        return 0;
    });
    Q_EMIT p->mainGrid()->rowDoubleClicked(p->mainGrid()->currentRow());
    EXPECT_EQ(ui->texts("dialog").size(), 1);
    // The summary takes the return of its movement; the entry tab's document is untouched.
    child<QRadioButton>(tab, "rHzb")->click();
    // In the summary, the current return is taken from the first movement row, which is T2.
    EXPECT_EQ(tab->currentReturn(), T2);
    // The entry tab still shows the supplier its own document had.
    EXPECT_EQ(ret->partnerText(), "普通供货商");

    // "打印(&Z)" of a grid's menu: the list of the view.
    ui->onDialog([](QDialog*) { return 0; });
    // The grid's print item previews the list of the current view, here the summary.
    tab->findChild<QAction*>("btnRPrin2")->trigger();
    EXPECT_EQ(ui->texts("dialog").size(), 2);
    EXPECT_TRUE(p->listReport(0).html().contains("商品采购退货汇总表"));
    child<QRadioButton>(tab, "rDjb")->click();
    const QString docs = p->listReport(0).html();
    EXPECT_TRUE(docs.contains("采购退货单据表"));
    EXPECT_TRUE(docs.contains("应付金额合计：￥16.00元"));
    EXPECT_EQ(ui->unexpected(), 0);
}

// --- Returns started from the purchase query -------------------------------------

class QueryReturnTest : public PurchaseQueryTest {
protected:
    void SetUp() override
    {
        PurchaseQueryTest::SetUp();
        query = openQuery();
        docs = grid(query, "cxGrid2");
        lines = grid(query, "cxGrid3");
    }
    // Walks every shown row. A number that is not listed leaves the current row as it was.
    void chooseReceipt(const QString& number)
    {
        for (int r : docs->shownRows()) {
            if (docs->value(r, "j_sn").toString() == number)
                docs->setCurrentRow(r);
        }
    }
    TF_Cgth* returnWindow() { return WindowRegistry::instance().get<TF_Cgth>("TF_Cgth"); }
    // One string per jxc_thsp row of the return, in insertion order:
    // goods|price|quantity|total|operator.
    QStringList returnLines(const QString& number)
    {
        QStringList out;
        for (const QVariantMap& r :
             db().selectRows("select g_sn,th_dj,th_sl,th_zje,a_name from jxc_thsp where gl_djh=? order by id", {number}))
            out << QStringList{r["g_sn"].toString(), formatNumber(Money::fromVariant(r["th_dj"]), ""),
                               formatNumber(Money::fromVariant(r["th_sl"]), ""),
                               formatNumber(Money::fromVariant(r["th_zje"]), ""), r["a_name"].toString()}
                       .join('|');
        return out;
    }

    TF_Cgth_Zdth* query = nullptr;
    TFGrid* docs = nullptr;
    TFGrid* lines = nullptr;
};

TEST_F(QueryReturnTest, AWholeReturnFromTheMainMenuOpensTheReturnFilledFromTheReceipt)
{
    chooseReceipt(R3);
    QString number;
    // The return window opens as the dialog, so the checks run while it is up.
    ui->onDialog([&](QDialog* d) {
        auto* ret = qobject_cast<TF_Cgth*>(d);
        EXPECT_NE(ret, nullptr);
        number = ret->number();
        EXPECT_TRUE(number.startsWith("CT260315"));
        EXPECT_EQ(ret->sourceReceipt(), R3);
        EXPECT_EQ(ret->partnerText(), "华强音像");
        EXPECT_EQ(ret->partnerSn(), "100003");
        EXPECT_EQ(ret->warehouseName(), "主仓库");
        // The warehouse is fixed to the receipt's and cannot be changed.
        EXPECT_FALSE(child<QComboBox>(d, "comCk")->isEnabled());
        EXPECT_EQ(ret->handlerName(), "张三");
        // The due and paid both come from R3's stored payable of 20, not from its line total of
        // 24.
        EXPECT_EQ(ret->payableAmount(), Money(20));
        EXPECT_EQ(ret->paid(), Money(20));
        EXPECT_EQ(ret->lineCount(), 2);
        // Saved as the return window saves: the receipt is marked returned whole.
        ui->answerYes();
        click(d, "btnOK");
        return 1;
    });
    click(query, "btn_Zdth");
    // Every line of the receipt, its discount-balancing line included.
    EXPECT_EQ(returnLines(number), (QStringList{"10000001|8|3|24|admin", "00000000|-4|0|-4|admin"}));
    EXPECT_EQ(scalar("select j_th from jxc_jhd where j_sn=?", {R3}), "1");
    // The saved return's payable is the receipt's 20 stored negative.
    EXPECT_EQ(Money::fromVariant(db().queryScalar("select th_yfje from jxc_thd where gl_djh=?", {number})), Money(-20));
    // The query stays open; a second whole return of the receipt is refused and writes nothing.
    EXPECT_TRUE(query->isVisible());
    query->btnSearch2Click();
    chooseReceipt(R3);
    // Comparing a snapshot of every table shows that the refused return wrote nothing.
    const QStringList before = snapshotAllTables();
    click(query, "btn_Zdth");
    EXPECT_EQ(ui->lastText("info"), "该单据已经进行过整单退货，不能重复退货！");
    EXPECT_EQ(snapshotAllTables(), before);
    // Only the first whole return opened a return window.
    EXPECT_EQ(ui->texts("dialog").size(), 1);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(QueryReturnTest, AWholeReturnFromTheReturnWindowFillsItAndClosesTheQuery)
{
    // The query is closed first, so that the return window's button shows it again as a dialog.
    query->reject();
    TF_Cgth* ret = returnWindow();
    ret->show();
    QApplication::processEvents();
    const QString open = ret->number();
    ui->onDialog([&](QDialog* d) {
        // The return window opens the very query instance that SetUp created.
        EXPECT_EQ(d, query);
        // While the return window has the query open, the mode is "cgth"; it is cleared once the
        // query closes.
        EXPECT_EQ(HandoffMode, "cgth");
        chooseReceipt(R2);
        click(d, "btn_Zdth");
        EXPECT_FALSE(d->isVisible());
        return 0;
    });
    click(ret, "btnZdth");
    EXPECT_EQ(HandoffMode, "");
    // The number is unchanged: R2's lines fill the return that was already open.
    EXPECT_EQ(ret->number(), open);
    // R2's lines: 8 × 10 = 80 and 4 × 5 = 20.
    EXPECT_EQ(returnLines(open), (QStringList{"10000001|8|10|80|admin", "10000002|4|5|20|admin"}));
    EXPECT_EQ(ret->sourceReceipt(), R2);
    EXPECT_EQ(ret->partnerText(), Jia);
    // The due and paid come from R2's stored 100 and 60.
    EXPECT_EQ(ret->payableAmount(), Money(100));
    EXPECT_EQ(ret->paid(), Money(60));
    EXPECT_EQ(ret->lineCount(), 2);
    EXPECT_EQ(ui->unexpected(), 0);
    ret->hide();
}

TEST_F(QueryReturnTest, ASingleLineReturnArrivesWithItsDue)
{
    // From the main menu: a new return opens with the line, its due taken from the line.
    chooseReceipt(R2);
    // The second line of R2 is G2 at 4 × 5 = 20, which becomes the return's due.
    lines->setCurrentRow(lines->shownRows().at(1));
    QString number;
    ui->onDialog([&](QDialog* d) {
        auto* ret = qobject_cast<TF_Cgth*>(d);
        number = ret->number();
        EXPECT_EQ(ret->lineCount(), 1);
        EXPECT_EQ(ret->payableAmount(), Money(20));
        EXPECT_EQ(ret->paid(), Money(20));
        // A single-line return is not tied to its receipt.
        EXPECT_EQ(ret->sourceReceipt(), "");
        return 0;
    });
    lines->findChild<QAction*>("btnRTh");
    query->findChild<QAction*>("btnRTh")->trigger();
    // The query closes once it has handed the line over.
    EXPECT_FALSE(query->isVisible());
    EXPECT_EQ(returnLines(number), QStringList{"10000002|4|5|20|admin"});

    // From the return window's own "进货信息查询(&X)": the line joins the open return.
    TF_Cgth* ret = returnWindow();
    ret->show();
    QApplication::processEvents();
    ASSERT_EQ(ret->number(), number);
    ui->onDialog([&](QDialog* d) {
        EXPECT_EQ(HandoffMode, "cgth");
        auto* q = qobject_cast<TF_Cgth_Zdth*>(d);
        // R4's only line is G2 at 5 × 2 = 10.
        chooseReceipt(R4);
        q->btnRThClick();
        EXPECT_FALSE(d->isVisible());
        return 0;
    });
    // aboutToShow is emitted so that the menu sets its items' state before the link is triggered.
    Q_EMIT ret->detailMenu()->aboutToShow();
    ret->findChild<QAction*>("btnJhCx")->trigger();
    EXPECT_EQ(returnLines(number), (QStringList{"10000002|4|5|20|admin", "10000002|5|2|10|admin"}));
    EXPECT_EQ(ret->lineCount(), 2);
    // The return's due grows by the joined line: 20 + 10 = 30.
    EXPECT_EQ(ret->payableAmount(), Money(30));
    EXPECT_EQ(ui->texts("dialog").size(), 2);
    EXPECT_EQ(ui->unexpected(), 0);
    ret->hide();
}

TEST_F(QueryReturnTest, ReturnsNeedThePurchaseReturnRight)
{
    // Changes the current role's cggl value; the refusals below show that it no longer allows
    // purchase returns.
    db().execSql("update jxc_role set cggl='1011000' where r_sn=?", {CurrentRoleSn});
    chooseReceipt(R2);
    const QStringList before = snapshotAllTables();
    click(query, "btn_Zdth");
    EXPECT_EQ(ui->lastText("info"), refusalText(Command::PurchaseReturn));
    EXPECT_EQ(ui->lastText("info"), "您没有权限进行采购退货！");
    query->findChild<QAction*>("btnRZdth")->trigger();
    query->findChild<QAction*>("btnRTh")->trigger();
    // Three refusals, one for each way of starting a return: the button and the two menu items.
    EXPECT_EQ(ui->texts("info").size(), 3);
    EXPECT_EQ(snapshotAllTables(), before);
    EXPECT_TRUE(query->isVisible());
    EXPECT_EQ(ui->texts("dialog").size(), 0);
}

TEST_F(PurchaseQueryTest, TheReceiptsLinkOpensTheQueryOnItsSupplier)
{
    TF_Cgjh* receiptWindow = openReceipt();
    EXPECT_EQ(receiptWindow->partnerText(), "普通供货商");
    QAction* link = receiptWindow->findChild<QAction*>("btnJhCx");
    // aboutToShow is emitted so that the menu enables its items before the link's state is
    // checked.
    Q_EMIT receiptWindow->detailMenu()->aboutToShow();
    ASSERT_TRUE(link->isEnabled());
    ui->onDialog([&](QDialog* d) {
        auto* q = qobject_cast<TF_Cgth_Zdth*>(d);
        EXPECT_NE(q, nullptr);
        EXPECT_EQ(HandoffCaller, "cgjh");
        EXPECT_EQ(text(d, "tchkKey"), "普通供货商");
        // Only R4 is from 普通供货商 within the opening period.
        EXPECT_EQ(column(grid(q, "cxGrid2"), "j_sn"), QStringList{R4});
        return 0;
    });
    link->trigger();
    EXPECT_EQ(ui->texts("dialog"), QStringList{"TF_Cgth_Zdth"});
    // Both handoff values are cleared once the query has closed.
    EXPECT_EQ(HandoffCaller, "");
    EXPECT_EQ(HandoffDocKind, "");
    receiptWindow->reject();
}

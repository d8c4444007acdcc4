/*
 * Tests the document lookup window TF_Djcx and the prints built for saved documents. The fixture
 * runs under the administrator role, registers the sales windows and clears the window registry
 * after each test. Its helpers read the shown document numbers from cxGrid1, select a row by
 * number, and search by typing into tname and pressing Return. A derived fixture turns
 * savedDocumentPrint results into TFReport values and compares their variables and rows as text.
 * The tests cover listing, filtering, previewing, the main window command under its right, and the
 * layout and variables each document kind prints with.
 */
#include "docsfixture.h"
#include "scriptedui.h"
#include "windowdriver.h"

#include "logic/core/rights.h"
#include "ui/sales/djcx.h"
#include "ui/sales/sales_windows.h"
#include "ui/shell/shellcommands.h"
#include "ui/trade/docprints.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/windowregistry.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

class DocumentLookupWindowTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // Every test starts as the administrator role; the rights test later edits this role's row
        // to take the lookup away.
        CurrentRoleSn = AdministratorRoleSn;
        registerSalesWindows();
    }
    void TearDown() override
    {
        // The registry is cleared before the base teardown, so the next test does not get this
        // test's window back with its old filter and selection.
        WindowRegistry::instance().clear();
        DocumentsTest::TearDown();
    }

    // The window is shown and events are processed, so the loading done on showing has run before
    // any assertion.
    TF_Djcx* open()
    {
        auto* w = WindowRegistry::instance().get<TF_Djcx>("TF_Djcx");
        w->show();
        QApplication::processEvents();
        return w;
    }
    // The numbers come back in display order and only for shown rows, so a filter's result can be
    // compared as a whole list.
    static QStringList shownNumbers(TF_Djcx* w)
    {
        QStringList out;
        for (int row : w->cxGrid1->shownRows())
            out << w->cxGrid1->value(row, "djh").toString();
        return out;
    }
    static QString label(TF_Djcx* w) { return w->xxnr->text(); }
    // Every shown row with the number becomes current. If none matches, the assertion is a fatal
    // failure that ends this helper; the calling test still runs on.
    void select(TF_Djcx* w, const QString& number)
    {
        for (int row : w->cxGrid1->shownRows()) {
            if (w->cxGrid1->value(row, "djh").toString() == number)
                w->cxGrid1->setCurrentRow(row);
        }
        ASSERT_EQ(w->selectedNumber(), number);
    }
    // Return in the box starts the search on the typed text.
    void search(TF_Djcx* w, const QString& text)
    {
        w->tname->setText(text);
        QTest::keyClick(w->tname, Qt::Key_Return);
    }

    // Each test ends by checking that ui->unexpected() is zero.
    ScriptedUiScope ui;
};

TEST_F(DocumentLookupWindowTest, ListsEveryDocumentAndTheLinesOfTheSelectedOne)
{
    TF_Djcx* w = open();
    EXPECT_EQ(w->windowTitle(), "单据查询");
    // The fixture's nine documents, one of each kind, listed in this order.
    EXPECT_EQ(shownNumbers(w), (QStringList{CJ, CT, GF, XS, XT, KF, DB, BS, BY}));
    QStringList captions;
    for (const GridColumn& c : w->cxGrid1->columns())
        captions << c.caption;
    EXPECT_EQ(captions, (QStringList{"单据号", "开单日期", "单据类型", "供货商/客户", "仓库名称", "应付金额", "实付金额",
                                     "经办人", "原始单号", "备注"}));
    EXPECT_EQ(w->cxGrid1->footerText("djh"), "单据合计：");
    // The date column's footer holds the count of listed documents.
    EXPECT_EQ(w->cxGrid1->footerText("rq"), "9");
    // Returns list their amounts as stored.
    EXPECT_EQ(w->cxGrid1->displayText(w->cxGrid1->shownRows()[1], "yfje"), "-￥30.00");

    // The first document's lines show at once.
    EXPECT_EQ(label(w), "单据CJ260315010001的详细内容：");
    // The purchase has two lines with quantities 10 and 2, hence the sum 12 in the footer.
    EXPECT_EQ(w->cxGrid2->rowCount(), 2);
    EXPECT_EQ(w->cxGrid2->footerText("g_sn"), "记录数：2");
    EXPECT_EQ(w->cxGrid2->footerText("sl"), "12");

    // A payment has no lines: its number in the label and an empty grid.
    select(w, GF);
    EXPECT_EQ(label(w), "单据GF260315010001的详细内容：");
    EXPECT_EQ(w->cxGrid2->rowCount(), 0);
    select(w, DB);
    EXPECT_EQ(label(w), "单据DB260315010001的详细内容：");
    EXPECT_EQ(w->cxGrid2->rowCount(), 2);
    // The second shown line of the transfer is the record's goods.
    EXPECT_EQ(w->cxGrid2->value(w->cxGrid2->shownRows()[1], "g_name").toString(), "测试唱片");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(DocumentLookupWindowTest, FiltersOnNumberReferenceOrNoteInAnyCase)
{
    TF_Djcx* w = open();
    // Matching ignores case, so "abc" finds both "abc进货" and "ABC调拨"; "260315" is part of every
    // number, and a box of blanks lists everything like an empty one.
    const QList<QPair<QString, QStringList>> cases = {
        {"abc", {CJ, DB}},               // the notes "abc进货" and "ABC调拨"
        {"p", {CJ}},                     // the reference number "P-001"
        {"xt", {XT}},                    // the number
        {"货", {CJ, CT, GF}},
        {"260315", {CJ, CT, GF, XS, XT, KF, DB, BS, BY}},
        {"  ", {CJ, CT, GF, XS, XT, KF, DB, BS, BY}},
        {"zzz", {}},
    };
    for (const auto& [text, expected] : cases) {
        search(w, text);
        // The text is streamed so a failing case names itself.
        EXPECT_EQ(shownNumbers(w), expected) << text.toStdString();
        // The lines follow the first remaining document.
        EXPECT_EQ(label(w), expected.isEmpty() ? QString() : "单据" + expected.first() + "的详细内容：")
            << text.toStdString();
    }
    // The last case, "zzz", left no document, so the lines grid is empty too.
    EXPECT_EQ(w->cxGrid2->rowCount(), 0);
    search(w, "xt");
    // The customer return has one line, shown once it is the only match.
    EXPECT_EQ(w->cxGrid2->rowCount(), 1);

    // F2 and the button search too.
    w->tname->setText("abc");
    // F2 on the window runs the same search as Return in the box.
    QTest::keyClick(w, Qt::Key_F2);
    EXPECT_EQ(shownNumbers(w).size(), 2);
    w->tname->setText("");
    // The button with an empty box lists all nine again.
    click(w, "btnSearch3");
    EXPECT_EQ(shownNumbers(w).size(), 9);

    // Each showing empties the box and reloads the list, newly saved documents included.
    search(w, "abc");
    w->hide();
    // A tenth document is written while the window is hidden; showing it again must clear the box
    // and list it.
    db().execSql("insert into jxc_bsd (gl_djh,ck_sn,bs_bsrq,u_sn,bs_note,a_name) values "
                 "('BS260316010001',?,'2026-03-16',?,'','admin')",
                 {MainWh, Handler});
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->tname->text(), "");
    EXPECT_EQ(shownNumbers(w).size(), 10);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(DocumentLookupWindowTest, PreviewsTheSelectedDocumentOnItsLayout)
{
    TF_Djcx* w = open();
    QStringList previews;
    // The preview is recorded by its title and rejected, so the test goes on without a preview
    // staying open.
    auto previewed = [&](QDialog* d) {
        previews << d->windowTitle();
        return int(QDialog::Rejected);
    };
    select(w, DB);
    // The handler is set again before each preview the test expects.
    ui->onDialog(previewed);
    click(w, "btnChakan2");
    EXPECT_EQ(previews, QStringList{"打印预览"});
    // The selected transfer's print uses the report name kcdbd, the same layout its saved print
    // renders with.
    EXPECT_EQ(w->selectedPrint()->reportName, "kcdbd");

    // A double click previews too.
    ui->onDialog(previewed);
    // The signal stands in for a double click on the current row.
    Q_EMIT w->cxGrid1->rowDoubleClicked(w->cxGrid1->currentRow());
    EXPECT_EQ(previews.size(), 2);

    // With an empty list nothing happens.
    search(w, "zzz");
    // With "zzz" no row is selected, so the button opens no preview and there is no selected
    // print.
    click(w, "btnChakan2");
    EXPECT_EQ(previews.size(), 2);
    EXPECT_FALSE(w->selectedPrint().has_value());
    EXPECT_EQ(ui->unexpected(), 0);

    // Esc closes.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(DocumentLookupWindowTest, TheMainWindowsCommandOpensItUnderItsRight)
{
    EXPECT_TRUE(isCommandAvailable(Command::DocumentLookup));
    QString shown;
    ui->onDialog([&](QDialog* d) {
        shown = d->objectName();
        return int(QDialog::Rejected);
    });
    // openCommand returns the scripted dialog's result, so Rejected shows the window was really
    // shown.
    EXPECT_EQ(openCommand(Command::DocumentLookup), QDialog::Rejected);
    EXPECT_EQ(shown, "TF_Djcx");

    // With this rights string on the role, the command does not open the window, returns -1 and
    // shows the refusal text.
    db().execSql("update jxc_role set tjgl='1111111111011111' where r_sn=?", {CurrentRoleSn});
    EXPECT_EQ(openCommand(Command::DocumentLookup), -1);
    EXPECT_EQ(ui->texts("info"), QStringList{"您没有权限进行单据查询！"});
}

// ---------------------------------------------------------------------------
// The prints of the saved documents

class DocumentPrintsTest : public DocumentLookupWindowTest {
protected:
    // The print's variables and rows, as the report receives them.
    TFReport print(const QString& number)
    {
        // If no print exists the expectation fails and an empty report is returned, so the
        // caller's checks fail instead of reading an empty optional.
        const std::optional<DocumentPrint> p = savedDocumentPrint(db(), number);
        EXPECT_TRUE(p.has_value()) << number.toStdString();
        return p ? p->report() : TFReport({}, {}, {});
    }
    static void expectVariables(const TFReport& rep, const QList<QPair<const char*, const char*>>& expected,
                                const QString& number)
    {
        // A missing variable reads as an empty string, so an expected "" passes both for an empty
        // value and for an absent one.
        const QVariantMap v = rep.variables();
        for (const auto& [name, value] : expected)
            EXPECT_EQ(v.value(QLatin1String(name)).toString(), QString::fromUtf8(value))
                << number.toStdString() << " " << name;
    }
    // Each row becomes one string of the asked fields joined by '|', e.g. "1|测试影碟|8.00|10|80.00".
    static QStringList rowTexts(const TFReport& rep, const QStringList& fields)
    {
        QStringList out;
        for (const QVariantMap& r : rep.rows()) {
            QStringList cells;
            for (const QString& f : fields)
                cells << r.value(f).toString();
            out << cells.join('|');
        }
        return out;
    }
};

TEST_F(DocumentPrintsTest, PurchaseAndSalesDocumentsPrintFromTheirHeaders)
{
    const QList<QPair<const char*, const char*>> company = {
        {"comName", "Orvane音像"}, {"comTele", "010-8888"}, {"comAddress", "北京路1号"}};
    const QList<QPair<const char*, const char*>> supplier = {
        {"ghsName", "华纳唱片"}, {"ghsLxr", "李四"}, {"ghsTele", "021-5555"}, {"ghsAddress", "上海"}};
    const QList<QPair<const char*, const char*>> customer = {
        {"khName", "星光影院"}, {"khLxr", "王五"}, {"khTele", "020-7777"}, {"khAddress", "广州"}};

    TFReport cj = print(CJ);
    // section('/', -1) keeps just the file name of the template path.
    EXPECT_EQ(cj.templatePath().section('/', -1), "cgjh.html");
    expectVariables(cj, company + supplier, CJ);
    // sumSl and sumZje come from the lines (10+2=12 and 80.00+10.00=90.00), while yf and sf are
    // the header's amounts written in words.
    expectVariables(cj,
                    {{"ckName", "主仓库"}, {"jhDate", "2026-03-15"}, {"Note", "abc进货"}, {"uName", "张三"},
                     {"yf", "壹仟贰佰叁拾肆元伍角"}, {"sf", "壹仟元整"}, {"jSn", "CJ260315010001"},
                     {"aName", "录入员"}, {"sumSl", "12"}, {"sumZje", "90.00"}},
                    CJ);
    EXPECT_EQ(rowTexts(cj, {"xh", "g_name", "jh_dj", "jh_sl", "jh_zje"}),
              (QStringList{"1|测试影碟|8.00|10|80.00", "2|测试唱片|5.00|2|10.00"}));

    // A return prints its stored negative amounts as positive ones.
    TFReport ct = print(CT);
    expectVariables(ct, company + supplier, CT);
    // The purchase return's print uses the variable names gl_djh and a_name where the purchase
    // uses jSn and aName.
    expectVariables(ct,
                    {{"jhDate", "2026-03-14"}, {"Note", "退货"}, {"yf", "叁拾元整"}, {"sf", "贰拾元伍角"},
                     {"gl_djh", "CT260315010001"}, {"a_name", "录入员"}, {"sumZje", "30.00"}},
                    CT);

    // A sale prints only its lines whose discount rate is above 0.
    TFReport xs = print(XS);
    EXPECT_EQ(xs.templatePath().section('/', -1), "spxs.html");
    expectVariables(xs, company + customer, XS);
    expectVariables(xs,
                    {{"ckName", "主仓库"}, {"jhDate", "2026-03-15"}, {"Note", "门市"}, {"uName", "张三"},
                     {"yf", "肆拾伍元整"}, {"sf", "肆拾元整"}, {"glDjh", "XS260315010001"}, {"sumSl", "3"},
                     {"sumZje", "45.00"}},
                    XS);
    EXPECT_EQ(rowTexts(xs, {"g_name", "ls_dj", "sj", "ls_sl", "ls_zje"}),
              QStringList{"测试影碟|15.00|15.00|3|45.00"});

    // A customer return, like the purchase return, prints its amounts positive.
    TFReport xt = print(XT);
    EXPECT_EQ(xt.templatePath().section('/', -1), "xsth.html");
    expectVariables(xt, company + customer, XT);
    expectVariables(xt,
                    {{"ckName", "主仓库"}, {"jhDate", "2026-03-15"}, {"Note", "不喜欢"}, {"uName", "张三"},
                     {"yf", "壹拾伍元整"}, {"sf", "壹拾伍元整"}, {"glDjh", "XT260315010001"}, {"sumSl", "1"},
                     {"sumZje", "15.00"}},
                    XT);
    EXPECT_EQ(rowTexts(xt, {"xh", "g_sn", "g_name", "th_dj", "th_sl", "th_zje"}),
              QStringList{"1|10000001|测试影碟|15.00|1|15.00"});

    // The layouts the program ships render them.
    for (const auto& [number, texts] :
         QList<QPair<QString, QStringList>>{{CJ, {"采购进货单", "壹仟贰佰叁拾肆元伍角", "CJ260315010001", "80.00"}},
                                           {CT, {"采购退货单", "叁拾元整", "华纳唱片"}},
                                           {XS, {"商品销售单", "肆拾伍元整", "星光影院", "XS260315010001"}},
                                           {XT, {"顾客退货单", "壹拾伍元整", "星光影院", "XT260315010001", "不喜欢"}}}) {
        // Each document is rendered and searched for its title, amount in words and key values.
        const QString html = print(number).html();
        for (const QString& t : texts)
            EXPECT_TRUE(html.contains(t)) << number.toStdString() << " " << t.toStdString();
    }
}

TEST_F(DocumentPrintsTest, StockDocumentsPrintOnTheTransferAndLossOverflowLayouts)
{
    // A transfer's total is its quantity at the goods' retail price, not at cost.
    TFReport db = print(DB);
    EXPECT_EQ(db.templatePath().section('/', -1), "kcdbd.html");
    expectVariables(db,
                    {{"jhDate", "2026-03-11"}, {"uName", "张三"}, {"ckOut", "主仓库"}, {"ckIn", "二号仓"},
                     {"yf", "伍拾柒元整"}, {"gl_djh", "DB260315010001"}, {"a_name", "录入员"}, {"sumSl", "5"},
                     {"sumZje", "57.00"}},
                    DB);
    // 2 at 15.00 gives 30.00 and 3 at 9.00 gives 27.00, summing to the 57.00 the header prints in
    // words as yf.
    EXPECT_EQ(rowTexts(db, {"xh", "g_sn", "g_name", "g_sj", "db_sl", "zje"}),
              (QStringList{"1|10000001|测试影碟|15.00|2|30.00", "2|10000002|测试唱片|9.00|3|27.00"}));

    // Loss and overflow share the bsby.html layout and differ in title, date, note and row.
    const struct {
        QString number;
        const char* title;
        const char* date;
        const char* note;
        const char* row;
    } reports[] = {
        {BS, "商品报损单", "2026-03-10", "受潮", "测试影碟|10000001|1|8.00|8.00|破损"},
        {BY, "商品报溢单", "2026-03-09", "盘盈", "测试唱片|10000002|2|5.00|10.00|多出"},
    };
    for (const auto& r : reports) {
        TFReport rep = print(r.number);
        EXPECT_EQ(rep.templatePath().section('/', -1), "bsby.html");
        expectVariables(rep,
                        {{"title", r.title}, {"jhDate", r.date}, {"aName", "admin"}, {"ckName", "主仓库"},
                         {"uName", "张三"}, {"dNote", r.note}},
                        r.number);
        // The number is a QString, so it is checked apart from the const char* pairs
        // expectVariables takes.
        EXPECT_EQ(rep.variables().value("gl_djh").toString(), r.number);
        EXPECT_EQ(rowTexts(rep, {"g_name", "g_sn", "sl", "dj", "zje", "dnote"}), QStringList{r.row});
        const QString html = rep.html();
        for (const QString& t : {QString::fromUtf8(r.title), r.number, QStringLiteral("出库仓库：主仓库"),
                                 QStringLiteral("经办人：张三"), QString::fromUtf8(r.note)})
            EXPECT_TRUE(html.contains(t)) << r.number.toStdString() << " " << t.toStdString();
    }
    const QString html = db.html();
    // Each literal is converted to a QString before the search.
    for (const QString t : {"库存调拨单", "调出仓库：主仓库", "调入仓库：二号仓", "合计金额：伍拾柒元整", "57.00"})
        EXPECT_TRUE(html.contains(t)) << t.toStdString();
}

TEST_F(DocumentPrintsTest, PaymentVouchersPrintOneCellPerDigit)
{
    TFReport gf = print(GF);
    EXPECT_EQ(gf.templatePath().section('/', -1), "ghsfukuan.html");
    // A payment carries no rows; everything prints from its variables.
    EXPECT_TRUE(gf.rows().isEmpty());
    // The voucher prints the payment total, not the unallocated part the list shows.
    expectVariables(gf,
                    {{"bTitle", "Orvane付款单"}, {"comName", "Orvane音像"}, {"comTele", "010-8888"},
                     {"comAddress", "北京路1号"}, {"djh", "GF260315010001"}, {"aname", "admin"}, {"uname", "张三"},
                     {"fkfs", "现金"}, {"pnote", "三月货款"}, {"sf", "壹仟贰佰叁拾肆元伍角"}, {"ghsName", "华纳唱片"},
                     {"ghsTele", "021-5555"}, {"ghsAddress", "上海"}, {"printDate", "2026-03-15"},
                     {"fen", "0"}, {"jiao", "5"}, {"yuan", "4"}, {"shi", "3"}, {"bai", "2"}, {"qian", "1"},
                     {"wan", "￥"}, {"shiwan", ""}, {"shiyi", ""}},
                    GF);

    TFReport kf = print(KF);
    EXPECT_EQ(kf.templatePath().section('/', -1), "khsk.html");
    // For 0.5 the yuan and shi cells stay empty; the receipt's shown html also carries no ￥.
    expectVariables(kf,
                    {{"bTitle", "Orvane收款单"}, {"djh", "KF260315010001"}, {"fkfs", "预存款支付"}, {"pnote", "抵扣"},
                     {"sf", "伍角"}, {"khName", "星光影院"}, {"khTele", "020-7777"}, {"khAddress", "广州"},
                     {"fen", "0"}, {"jiao", "5"}, {"yuan", ""}, {"shi", ""}},
                    KF);

    // The supplier payment names the shop as the payer; the customer receipt the customer.
    // What the layouts show, without their comments.
    auto shown = [](QString html) {
        // The non-greedy pattern with DotMatchesEverythingOption removes every comment, including
        // ones across lines, so names inside comments cannot move the indexOf positions.
        return html.remove(QRegularExpression(QStringLiteral("<!--.*?-->"),
                                              QRegularExpression::DotMatchesEverythingOption));
    };
    const QString paid = shown(gf.html());
    // The payer comes first: the shop on the supplier payment.
    EXPECT_TRUE(paid.indexOf("Orvane音像") < paid.indexOf("华纳唱片"));
    EXPECT_TRUE(paid.contains("壹仟贰佰叁拾肆元伍角"));
    EXPECT_TRUE(paid.contains("￥"));
    const QString received = shown(kf.html());
    // On the receipt the customer comes before the shop, and the "付款人" label before the customer.
    EXPECT_TRUE(received.indexOf("星光影院") < received.indexOf("Orvane音像"));
    EXPECT_TRUE(received.indexOf("付款人") < received.indexOf("星光影院"));
    EXPECT_FALSE(received.contains("￥"));

    // A voucher from the settlement's values prints the same way.
    VoucherPrint v;
    v.partnerKind = PartnerKind::Supplier;
    v.number = "GF260315010002";
    v.partnerSn = Supplier;
    // 123456789 has nine digits: yuan holds 9, yi holds the leading 1, and the cell above it,
    // shiyi, gets the ￥.
    v.amount = Money::parse("123456789").value();
    const QVariantMap big = voucherPrint(db(), v).variables;
    EXPECT_EQ(big.value("shiyi").toString(), "￥");
    EXPECT_EQ(big.value("yi").toString(), "1");
    EXPECT_EQ(big.value("yuan").toString(), "9");
}

TEST_F(DocumentPrintsTest, NumbersWithoutADocumentPrintNothing)
{
    // Numbers of known kinds with no saved document, an unknown prefix and an empty string all
    // give no print.
    for (const QString& n : {QStringLiteral("CJ260101010001"), QStringLiteral("XT260101010001"),
                             QStringLiteral("GF260101010001"), QStringLiteral("DB260101010001"), QStringLiteral("ZZ1"),
                             QString()})
        EXPECT_FALSE(savedDocumentPrint(db(), n).has_value()) << n.toStdString();
}

#include "docsfixture.h"
#include "scriptedui.h"

#include "ui/trade/deskprint.h"
#include "ui/widgets/report.h"

#include <QDialog>
#include <QDir>
#include <QFile>

// The document preview of the desks and statistics windows, over one saved document of
// every kind (docsfixture.h).
class DeskPrintTest : public DocumentsTest {
protected:
    static inline const QList<DocKind> AllSix = {DocKind::Receipt,  DocKind::PurchaseReturn, DocKind::SupplierPayment,
                                                 DocKind::Sale,     DocKind::CustomerReturn, DocKind::CustomerReceipt};

    static QVariantMap vars(const DeskDocumentPrint& d, const QString& number, const DeskRowValues& row = {})
    {
        const std::optional<DocumentPrint> p = d.setPrinPara(number, row);
        EXPECT_TRUE(p.has_value()) << number.toStdString();
        return p ? p->report().variables() : QVariantMap();
    }
    static QStringList rowTexts(const DocumentPrint& p, const QStringList& fields)
    {
        QStringList out;
        for (const QVariantMap& r : p.report().rows()) {
            QStringList cells;
            for (const QString& f : fields)
                cells << r.value(f).toString();
            out << cells.join('|');
        }
        return out;
    }

    ScriptedUiScope ui;
};

TEST_F(DeskPrintTest, EachKindPrintsOnItsTemplateWithTheDesksWordsAndSigns)
{
    const DeskDocumentPrint desk(AllSix);
    const struct {
        QString number;
        const char* reportName;
        const char* partner;   // the partner name variable and its value
        const char* partnerName;
        const char* yf;
        const char* sf;
    } cases[] = {
        {CJ, "cgjh", "ghsName", "华纳唱片", "壹仟贰佰叁拾肆元伍角", "壹仟元整"},
        // The purchase return's words are those of its stored negative amounts.
        {CT, "cgth", "ghsName", "华纳唱片", "负叁拾元整", "负贰拾元伍角"},
        {XS, "spxs", "khName", "星光影院", "肆拾伍元整", "肆拾元整"},
        // The customer return's are negated.
        {XT, "xsth", "khName", "星光影院", "壹拾伍元整", "壹拾伍元整"},
        {GF, "ghsfukuan", "ghsName", "华纳唱片", "", "壹仟贰佰叁拾肆元伍角"},
        {KF, "khsk", "khName", "星光影院", "", "伍角"},
    };
    for (const auto& c : cases) {
        const std::optional<DocumentPrint> p = desk.setPrinPara(c.number);
        ASSERT_TRUE(p.has_value()) << c.number.toStdString();
        EXPECT_EQ(p->reportName, c.reportName);
        const QVariantMap v = p->report().variables();
        EXPECT_EQ(v.value("comName").toString(), "Orvane音像") << c.number.toStdString();
        EXPECT_EQ(v.value(c.partner).toString(), QString::fromUtf8(c.partnerName)) << c.number.toStdString();
        EXPECT_EQ(v.value("yf").toString(), QString::fromUtf8(c.yf)) << c.number.toStdString();
        EXPECT_EQ(v.value("sf").toString(), QString::fromUtf8(c.sf)) << c.number.toStdString();
    }

    const QVariantMap ct = vars(desk, CT);
    EXPECT_EQ(ct.value("ckName").toString(), "主仓库");
    EXPECT_EQ(ct.value("jhDate").toString(), "2026-03-14");
    EXPECT_EQ(ct.value("uName").toString(), "张三");
    EXPECT_EQ(ct.value("Note").toString(), "退货");
    EXPECT_EQ(ct.value("ghsLxr").toString(), "李四");

    // The sale leaves out its gift line (discount rate 0).
    EXPECT_EQ(rowTexts(*desk.setPrinPara(XS), {"g_name", "sj", "ls_sl", "g_sptm"}),
              QStringList{"测试影碟|15.00|3|"});
    EXPECT_EQ(rowTexts(*desk.setPrinPara(CJ), {"g_name", "jh_sl"}), (QStringList{"测试影碟|10", "测试唱片|2"}));

    // The vouchers' digit cells: 0.50 fills fen and jiao and shows no "￥".
    const QVariantMap kf = vars(desk, KF);
    EXPECT_EQ(kf.value("fen").toString(), "0");
    EXPECT_EQ(kf.value("jiao").toString(), "5");
    EXPECT_EQ(kf.value("yuan").toString(), "");
    EXPECT_EQ(kf.value("uname").toString(), "张三");
    EXPECT_EQ(vars(desk, GF).value("wan").toString(), "￥");

    // A loan, a stock document or any other prefix has no print.
    for (const QString& n : {QStringLiteral("JH260315010001"), DB, QStringLiteral("HH260315010001"), QString()})
        EXPECT_FALSE(desk.setPrinPara(n).has_value()) << n.toStdString();
}

TEST_F(DeskPrintTest, AMemberPrintsOnlyItsKinds)
{
    const DeskDocumentPrint customerDesk({DocKind::Sale, DocKind::CustomerReturn, DocKind::CustomerReceipt});
    EXPECT_TRUE(customerDesk.setPrinPara(XS).has_value());
    EXPECT_TRUE(customerDesk.setPrinPara(KF).has_value());
    for (const QString& n : {CJ, CT, GF})
        EXPECT_FALSE(customerDesk.setPrinPara(n).has_value()) << n.toStdString();

    // The preview shows only what the member covers.
    QStringList previews;
    ui->onDialog([&](QDialog* d) {
        previews << d->windowTitle();
        return int(QDialog::Accepted);
    });
    EXPECT_FALSE(customerDesk.preview(nullptr, CJ));
    EXPECT_TRUE(customerDesk.preview(nullptr, XT));
    EXPECT_EQ(previews, QStringList{"打印预览"});
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(DeskPrintTest, AMissingHeaderOrPartnerLeavesItsVariablesEmpty)
{
    const DeskDocumentPrint desk(AllSix);
    // A number without a header still previews, with empty header values.
    const QVariantMap none = vars(desk, "CJ260101010001");
    for (const char* name : {"ckName", "jhDate", "uName", "Note", "ghsName", "yf", "sf"})
        EXPECT_EQ(none.value(QLatin1String(name)).toString(), "") << name;
    EXPECT_EQ(none.value("comName").toString(), "Orvane音像");
    const QVariantMap noVoucher = vars(desk, "KF260101010001");
    for (const char* name : {"khName", "sf", "fkfs", "uname", "fen", "jiao"})
        EXPECT_EQ(noVoucher.value(QLatin1String(name)).toString(), "") << name;

    // A header whose handler is gone cannot be read with its names.
    db().execSql("delete from jxc_user where u_sn=?", {Handler});
    EXPECT_EQ(vars(desk, XS).value("yf").toString(), "");
    // A partner that is gone prints no partner values; the header's still print.
    db().execSql("insert into jxc_user (u_sn,u_name) values (?,'张三')", {Handler});
    db().execSql("delete from jxc_khxx where kh_sn=?", {Customer});
    const QVariantMap xt = vars(desk, XT);
    EXPECT_EQ(xt.value("khName").toString(), "");
    EXPECT_EQ(xt.value("khTele").toString(), "");
    EXPECT_EQ(xt.value("yf").toString(), "壹拾伍元整");
}

TEST_F(DeskPrintTest, TheMembersOptions)
{
    // The goods purchase statistics: warehouse, date and handler from the ledger row; the
    // header is read for the rest even when its handler is gone.
    db().execSql("delete from jxc_user where u_sn=?", {Handler});
    const DeskDocumentPrint purchases({DocKind::Receipt, DocKind::PurchaseReturn}, {.rowValues = true});
    const QVariantMap cj = vars(purchases, CJ, {"二号仓", "2026-03-01", "李四"});
    EXPECT_EQ(cj.value("ckName").toString(), "二号仓");
    EXPECT_EQ(cj.value("jhDate").toString(), "2026-03-01");
    EXPECT_EQ(cj.value("uName").toString(), "李四");
    EXPECT_EQ(cj.value("Note").toString(), "abc进货");
    EXPECT_EQ(cj.value("ghsName").toString(), "华纳唱片");
    EXPECT_EQ(cj.value("yf").toString(), "壹仟贰佰叁拾肆元伍角");
    EXPECT_EQ(vars(purchases, CT, {}).value("sf").toString(), "负贰拾元伍角");
    EXPECT_FALSE(purchases.setPrinPara(GF).has_value());

    // The day's reminders: a sale without the prefix test, its price after discount, no barcode.
    db().execSql("insert into jxc_user (u_sn,u_name) values (?,'张三')", {Handler});
    db().execSql("update jxc_goods set g_sptm='6901' where g_sn=?", {G1});
    db().execSql("update jxc_lsxssp set ls_dzl=0.85 where gl_djh=? and g_sn=?", {XS, G1});
    const DeskDocumentPrint reminders({DocKind::Sale}, {.reminderSale = true});
    const std::optional<DocumentPrint> xs = reminders.setPrinPara(XS);
    ASSERT_TRUE(xs.has_value());
    EXPECT_EQ(xs->reportName, "spxs");
    EXPECT_EQ(rowTexts(*xs, {"g_name", "ls_dj", "sj", "g_sptm"}), QStringList{"测试影碟|15.00|12.75|"});
    // An empty list previews an empty sale.
    const std::optional<DocumentPrint> empty = reminders.setPrinPara(QString());
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->report().rows().isEmpty());
    EXPECT_EQ(empty->report().variables().value("khName").toString(), "");
    // The desks print the sale's stored price and its barcode.
    EXPECT_EQ(rowTexts(*DeskDocumentPrint(AllSix).setPrinPara(XS), {"sj", "g_sptm"}), QStringList{"15.00|6901"});

    // The salesman purchase statistics: the supplier payment on the layout the program holds,
    // even when a template file lies in the report folder.
    QDir(program().dir()).mkpath("report");
    QFile f(QDir(program().dir()).filePath("report/ghsfukuan.html"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<p>replaced</p>");
    f.close();
    const DeskDocumentPrint salesman({DocKind::Receipt, DocKind::PurchaseReturn, DocKind::SupplierPayment},
                                     {.builtInVoucher = true});
    const TFReport held = salesman.setPrinPara(GF)->report();
    EXPECT_FALSE(held.html().contains("replaced"));
    EXPECT_TRUE(held.html().contains("壹仟贰佰叁拾肆元伍角"));
    EXPECT_TRUE(DeskDocumentPrint(AllSix).setPrinPara(GF)->report().html().contains("replaced"));
}

/*
 * Checks the document line functions on receipt lines (jxc_jhsp), sale lines (jxc_lsxssp) and the
 * pick table jxc_tempspxf. Lines are written with exact amounts, moved and deleted by document
 * number, summed, made from the pick list and refused when an amount is out of range. The file
 * also covers finding goods by barcode, proposing a purchase price and queuing barcode labels.
 * ReceiptLineStore and SaleLineStore choose which line table a call works on, and the document
 * number scopes the reads and writes that take one.
 */
#include "logic/core/books.h"
#include "tradefixture.h"
#include "logic/trade/doclines.h"

namespace {

// Builds Money from decimal text so values like 0.335 enter exactly, not through a double.
Money m(const char* text)
{
    return Money::parse(QString::fromLatin1(text)).value();
}

class DocLinesTest : public TradeTest {};

} // namespace

TEST_F(DocLinesTest, LinesAreWrittenMovedAndSummedExactly)
{
    const QString n = "CJ260315010001";
    // The amount is price × quantity: 29.3 × 3 = 87.9.
    const qint64 a = addDocumentLine(db(), ReceiptLineStore, n, G1, m("29.3"), Money(3), "甲");
    addDocumentLine(db(), ReceiptLineStore, n, G2, m("0.335"), Money(1), "乙");
    EXPECT_EQ(scalar("select jh_zje from jxc_jhsp where id=?", {a}), "87.9");
    EXPECT_EQ(scalar("select a_name from jxc_jhsp where id=?", {a}), "甲");
    // Rounded to two decimals, halves away from zero, the discount goods left out.
    addDocumentLine(db(), ReceiptLineStore, n, DiscountGoodsSn, m("-10"), Money(1), "甲");
    // Payable sums 87.9 + 0.335 = 88.235, leaves out the -10 discount line and rounds half up to
    // 88.24. The line total keeps the discount and the third decimal: 78.235. A document without
    // lines has no payable at all.
    EXPECT_EQ(documentPayable(db(), ReceiptLineStore, n), m("88.24"));
    EXPECT_EQ(documentLineTotal(db(), ReceiptLineStore, n), m("78.235"));
    EXPECT_EQ(documentPayable(db(), ReceiptLineStore, "CJ260315010009"), std::nullopt);

    // The amount is recomputed from the new price and quantity: 5 × 4 = 20.
    updateDocumentLine(db(), ReceiptLineStore, n, a, Money(5), Money(4));
    EXPECT_EQ(scalar("select jh_dj||'|'||jh_sl||'|'||jh_zje from jxc_jhsp where id=?", {a}), "5.0|4.0|20.0");
    // The number guards the id: a line of another document is not touched.
    updateDocumentLine(db(), ReceiptLineStore, "CJ260315010002", a, Money(9), Money(9));
    EXPECT_EQ(scalar("select jh_sl from jxc_jhsp where id=?", {a}), "4");

    // All three lines move to the new number, and the old number is left with none.
    renumberDocumentLines(db(), ReceiptLineStore, n, "CJ260310010001");
    EXPECT_EQ(documentLineCount(db(), ReceiptLineStore, n), 0);
    EXPECT_EQ(documentLineCount(db(), ReceiptLineStore, "CJ260310010001"), 3);
    deleteDocumentLine(db(), ReceiptLineStore, a);
    // After line a is deleted, two lines remain for the bulk delete to count.
    EXPECT_EQ(deleteDocumentLines(db(), ReceiptLineStore, "CJ260310010001"), 2);
}

TEST_F(DocLinesTest, SalesLinesCarryRateAndDiscountedAmount)
{
    // A new sale line gets rate 1.0 and a discounted amount equal to 15 × 2 = 30.
    const qint64 id = addDocumentLine(db(), SaleLineStore, "XS260315010001", G1, m("15"), Money(2), "甲");
    EXPECT_EQ(scalar("select ls_dzl||'|'||ls_zhje||'|'||gl_djh from jxc_lsxssp where id=?", {id}),
              "1.0|30.0|XS260315010001");
    updateDocumentLine(db(), SaleLineStore, "XS260315010001", id, m("12.5"), Money(2));
    EXPECT_EQ(scalar("select ls_zje||'|'||ls_zhje from jxc_lsxssp where id=?", {id}), "25.0|25.0");
}

TEST_F(DocLinesTest, PickListBecomesLinesInPickOrderAndIsEmptied)
{
    const qint64 first = addPickRow(db(), G2, Money(5), Money(2), "甲");
    addPickRow(db(), G1, Money(8), Money(3), "乙");
    // Updating a pick row recomputes ts_zje: 6 × 2 = 12.
    updatePickRow(db(), first, Money(6), Money(2));
    EXPECT_EQ(scalar("select ts_zje||'|'||ts_dzl from jxc_tempspxf where id=?", {first}), "12.0|1.0");
    // The lines follow the pick rows' id order, each keeping its own row's operator, and the pick
    // table is emptied.
    EXPECT_EQ(copyPickListToLines(db(), ReceiptLineStore, "CJ260315010001"), 2);
    EXPECT_EQ(count("jxc_tempspxf"), 0);
    const auto rows = db().selectRows("select g_sn,jh_dj,jh_sl,jh_zje,a_name from jxc_jhsp order by id");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["g_sn"].toString(), G2);
    EXPECT_EQ(rows[0]["jh_zje"].toDouble(), 12);
    EXPECT_EQ(rows[0]["a_name"].toString(), "甲");
    EXPECT_EQ(rows[1]["a_name"].toString(), "乙");

    // The sales lines take the rate and the discounted amount from the pick list.
    addPickRow(db(), G1, Money(15), Money(1), "甲");
    copyPickListToLines(db(), SaleLineStore, "XS260315010001");
    EXPECT_EQ(scalar("select ls_dzl||'|'||ls_zhje from jxc_lsxssp"), "1.0|15.0");
}

TEST_F(DocLinesTest, AnAmountBeyondTheRangeOfAnAmountIsRefusedNotWrappedRound)
{
    // The longest price and quantity the line dialogs take: 99999999 x 9999999.
    const Money price(qint64(99999999));
    const Money qty(qint64(9999999));
    const QString n = "CJ260315010001";
    // 99999999 × 9999999 is about 9.9999989e14, too large, so the call throws DbError and writes
    // nothing. 99999999 × 9000, about 9e11, fits.
    EXPECT_THROW(addDocumentLine(db(), ReceiptLineStore, n, G1, price, qty, "甲"), DbError);
    EXPECT_THROW(addPickRow(db(), G1, price, qty, "甲"), DbError);
    const qint64 line = addDocumentLine(db(), ReceiptLineStore, n, G1, price, Money(9000), "甲");
    EXPECT_THROW(updateDocumentLine(db(), ReceiptLineStore, n, line, price, qty), DbError);
    const qint64 row = addPickRow(db(), G1, price, Money(9000), "甲");
    // The update is refused too, so the row keeps its earlier amount, as the checks below confirm.
    EXPECT_THROW(updatePickRow(db(), row, -price, qty), DbError);
    EXPECT_EQ(Money::fromVariant(scalar("select jh_zje from jxc_jhsp")), price * Money(9000));
    EXPECT_EQ(Money::fromVariant(scalar("select ts_zje from jxc_tempspxf")), price * Money(9000));
    // Only the two rows that fit were written; each refused call left nothing behind.
    EXPECT_EQ(count("jxc_jhsp") + count("jxc_tempspxf"), 2);
}

TEST_F(DocLinesTest, BarcodeFindsOnlyGoodsInUse)
{
    db().execSql("update jxc_goods set g_sptm='6901' where g_sn=?", {G1});
    // Setting g_jy to -1 takes G2 out of use, so its barcode no longer finds it.
    db().execSql("update jxc_goods set g_sptm='6902',g_jy=-1 where g_sn=?", {G2});
    db().execSql("update jxc_goods set g_sptm='' where g_sn=?", {DiscountGoodsSn});
    EXPECT_EQ(findGoodsByBarcode(db(), "6901"), G1);
    EXPECT_EQ(findGoodsByBarcode(db(), "6902"), "");          // disabled
    EXPECT_EQ(findGoodsByBarcode(db(), ""), "");              // empty code: not the goods with no barcode
    EXPECT_EQ(findGoodsByBarcode(db(), "x' or '1'='1"), "");
}

TEST_F(DocLinesTest, ProposedPurchasePriceFollowsTheSetting)
{
    db().execSql("update jxc_goods set g_pjjj=7.5,g_scjj=9,g_jj=8 where g_sn=?", {G1});
    const struct {
        const char* mode;
        const char* price;
    } cases[] = {{"0", "7.5"}, {"", "7.5"}, {"1", "9"}, {"2", "8"}};
    for (const auto& c : cases) {
        // OptPurchasePriceMode is a global that proposedPurchasePrice reads at each call.
        OptPurchasePriceMode = c.mode;
        EXPECT_EQ(proposedPurchasePrice(db(), G1), m(c.price)) << c.mode;
    }
}

TEST_F(DocLinesTest, BarcodeLabelQueuedOnceAndOnlyWithABarcode)
{
    db().execSql("update jxc_goods set g_sptm='6901' where g_sn=?", {G1});
    // The first call queues one label and returns true. A second call for the same goods, or a
    // call for goods without a barcode, returns false and adds no row.
    EXPECT_TRUE(queueBarcodeLabel(db(), G1));
    EXPECT_FALSE(queueBarcodeLabel(db(), G1));
    EXPECT_FALSE(queueBarcodeLabel(db(), G2));
    EXPECT_EQ(scalar("select g_sn||'|'||tm_sl from jxc_tm"), G1 + "|1.0");
    EXPECT_EQ(count("jxc_tm"), 1);
}

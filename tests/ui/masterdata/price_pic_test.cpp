/*
 * Exercises the goods price list and the goods photo window through the shared window-test
 * harness. PriceOpener registers a goods-number getter and a price setter with handback under
 * PriceChannel and a form flag. showPriceList sets the list's formFlag before showing it modally,
 * so the list reads from, and writes back to, the opener registered under that flag. Handlers
 * queued with ui->onDialog are used in the order the dialogs open, including dialogs opened from
 * inside an earlier handler. PhotoTest writes images into a temporary folder, hands the goods
 * number over in HandoffMode2 and expects each stored photo at picture/<goods>.jpg under the
 * program folder.
 */
#include "logic/core/handback.h"
#include "ui/masterdata/spxxgl_pic.h"
#include "ui/masterdata/spxxgl_price.h"
#include "windowtest.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stands for an opener of the price list: its goods number box and sale price box.
class PriceOpener : public QObject {
public:
    PriceOpener(const QString& flag, const QString& goods)
    {
        g_sn.setText(goods);
        handback::setTarget(PriceChannel, flag, this,
                            {[this] { return g_sn.text().trimmed(); }, [this](const QString& p) { g_sj.setText(p); }});
    }
    // Goods number box, read through the registered getter.
    QLineEdit g_sn;
    // Sale price box, written only through the registered setter when a price is chosen.
    QLineEdit g_sj;
};

using PriceTest = WindowTest;

// Returns the execModal result of the registry's list window after pointing its formFlag at the
// opener to answer.
int showPriceList(const QString& flag)
{
    auto* list = WindowRegistry::instance().get<TF_Spxxgl_Price>("TF_Spxxgl_Price");
    list->formFlag = flag;
    return execModal(list);
}

} // namespace

TEST_F(PriceTest, FivePricesMadeOnceThenModifiedAndChosen)
{
    // Two openers under different flags show that only the opener whose flag matches formFlag is
    // read and written.
    PriceOpener add("spxxgl_add", " 10000001 ");
    PriceOpener sale("spxs_sele", "10000002");
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Spxxgl_Price*>(d);
        EXPECT_EQ(list->goodsSn(), "10000001");
        EXPECT_EQ(list->grid()->rowCount(), 5);
        click(d, "btnExit");
        return d->result();
    });
    EXPECT_EQ(showPriceList("spxxgl_add"), QDialog::Rejected);
    EXPECT_EQ(count("jxc_goodsprice", "g_sn='10000001'"), 5);
    const auto rows = db().selectRows("select gp_name,gp_price from jxc_goodsprice where g_sn='10000001' order by id");
    // Row i is named 售价 followed by i+1, so row 0 is 售价1 and row 4 is 售价5, each priced 0.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i]["gp_name"].toString(), "售价" + QString::number(i + 1));
        EXPECT_EQ(rows[i]["gp_price"].toDouble(), 0.0);
    }
    EXPECT_TRUE(add.g_sj.text().isEmpty());   // "退出" writes nothing

    // Opening again adds nothing; the second row is renamed and priced, then chosen.
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Spxxgl_Price*>(d);
        list->grid()->setCurrentRow(1);
        click(d, "btnModi");
        EXPECT_EQ(list->grid()->currentValue("gp_name").toString(), "会员价");
        EXPECT_EQ(list->grid()->rowCount(), 5);
        click(d, "btnOK");
        return d->result();
    });
    ui->onDialog([&](QDialog* modi) {
        EXPECT_EQ(child<QLineEdit>(modi, "tname")->text(), "售价2");
        // A stored price of 0 is shown in the modify box as a currency amount.
        EXPECT_EQ(child<QLineEdit>(modi, "tprice")->text(), "￥0.00");
        type(modi, "tname", " 会员价 ");
        type(modi, "tprice", "18.50");
        click(modi, "btnSave");
        return modi->result();
    });
    EXPECT_EQ(showPriceList("spxxgl_add"), QDialog::Accepted);
    EXPECT_EQ(count("jxc_goodsprice", "g_sn='10000001'"), 5);
    EXPECT_EQ(scalar("select gp_price from jxc_goodsprice where g_sn='10000001' and gp_name='会员价'"), "18.5");
    // The table holds 18.5, while the opener's box gets the amount with two decimals.
    EXPECT_EQ(add.g_sj.text(), "18.50");

    // Opened from the sales quantity dialog: that dialog's goods.
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Spxxgl_Price*>(d);
        EXPECT_EQ(list->goodsSn(), "10000002");
        // Called directly instead of through a button, it writes to the spxs_sele opener only, so
        // the add opener keeps 18.50.
        list->setParentFormTxt();
        return d->result();
    });
    showPriceList("spxs_sele");
    EXPECT_EQ(sale.g_sj.text(), "0.00");
    EXPECT_EQ(add.g_sj.text(), "18.50");
    // Goods 10000002 got its own five seeded rows when the list was opened for it.
    EXPECT_EQ(count("jxc_goodsprice", "g_sn='10000002'"), 5);
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(PriceTest, PriceBoxTakesOnlyAnAmount)
{
    PriceOpener add("spxxgl_modi", "10000001");
    ui->onDialog([&](QDialog* d) {
        click(d, "btnModi");
        // The modify dialog has already been handled during the click, so the list just returns
        // Rejected.
        return int(QDialog::Rejected);
    });
    ui->onDialog([&](QDialog* modi) {
        auto* price = child<QLineEdit>(modi, "tprice");
        price->clear();
        // From "1x2.345678", the letter is dropped and no more than four decimals are kept, which
        // gives "12.3456".
        QTest::keyClicks(price, "1x2.345678");
        EXPECT_EQ(price->text(), "12.3456");
        type(modi, "tname", "O'Brien价");
        click(modi, "btnSave");
        return modi->result();
    });
    showPriceList("spxxgl_modi");
    // A name with an apostrophe is stored intact. The query doubles the quote to match it.
    EXPECT_EQ(scalar("select gp_price from jxc_goodsprice where gp_name='O''Brien价'"), "12.3456");
}

namespace {

class PhotoTest : public WindowTest {
protected:
    // Builds a 40x30 image in one solid colour, saves it into the temporary folder in the given
    // format and returns its path.
    QString makeImage(const QString& name, const char* format, QColor colour)
    {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = files.filePath(name);
        EXPECT_TRUE(img.save(path, format));
        return path;
    }
    TF_Spxxgl_Pic* open(const QString& goods)
    {
        // The goods number is set in HandoffMode2 before the window is fetched and shown.
        HandoffMode2 = goods;
        auto* w = WindowRegistry::instance().get<TF_Spxxgl_Pic>("TF_Spxxgl_Pic");
        w->show();
        return w;
    }
    // The stored photo for a goods is always a .jpg in the picture folder under the program
    // folder.
    QString photo(const QString& goods) { return QDir(program().dir()).filePath("picture/" + goods + ".jpg"); }
    // Temporary folder for the chosen source images.
    QTemporaryDir files;
};

} // namespace

TEST_F(PhotoTest, BmpSavedAsJpegShownNextTimeAndCleared)
{
    TF_Spxxgl_Pic* w = open("10000001");
    EXPECT_TRUE(w->image().isNull());
    EXPECT_TRUE(child<QCheckBox>(w, "chkStretch")->isChecked());
    // chooseFile supplies the path that the file chooser opened by btnSelect returns.
    ui->chooseFile(makeImage("red.bmp", "BMP", Qt::red));
    click(w, "btnSelect");
    EXPECT_EQ(w->state(), "2");
    click(w, "btnSave");                       // the picture folder is made when missing
    EXPECT_FALSE(w->isVisible());
    ASSERT_TRUE(QFile::exists(photo("10000001")));
    QImageReader reader(photo("10000001"));
    // The BMP source has been converted, so the stored file reads as jpeg.
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage stored = reader.read();
    EXPECT_EQ(stored.size(), QSize(40, 30));
    // JPEG is lossy, so only a strong red in the centre pixel is required, not an exact colour.
    EXPECT_GT(qRed(stored.pixel(20, 15)), 200);

    // The next opening shows it; a JPEG is stored as it is.
    w = open("10000001");
    EXPECT_EQ(w->image().size(), QSize(40, 30));
    EXPECT_EQ(w->state(), "0");
    const QString jpg = makeImage("blue.jpg", "JPG", Qt::blue);
    ui->chooseFile(jpg);
    click(w, "btnSelect");
    click(w, "btnSave");
    // A chosen JPEG is copied byte for byte rather than re-encoded.
    QFile a(jpg), b(photo("10000001"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    // "清除照片" deletes the file at once, without "保存".
    w = open("10000001");
    // Activating the label's link with "clear" removes the stored file at once and empties the
    // shown image.
    QMetaObject::invokeMethod(child<QLabel>(w, "lblClear"), "linkActivated", Q_ARG(QString, "clear"));
    EXPECT_FALSE(QFile::exists(photo("10000001")));
    EXPECT_TRUE(w->image().isNull());
    click(w, "btnExit");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(PhotoTest, UnreadableFileAndUnsafeNumberChangeNothing)
{
    TF_Spxxgl_Pic* w = open("10000001");
    QFile junk(files.filePath("broken.gif"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    ui->chooseFile(junk.fileName());
    click(w, "btnSelect");
    // An unreadable file only shows a message that starts with 无法读取图片文件：, and the state stays "0".
    EXPECT_TRUE(ui->lastText("info").startsWith("无法读取图片文件："));
    EXPECT_EQ(w->state(), "0");
    click(w, "btnSave");                        // nothing chosen: only closes
    EXPECT_FALSE(QDir(program().dir()).exists("picture/10000001.jpg"));

    // A goods number that is not a plain file name never becomes a path.
    for (const QString& bad : {QString("../../evil"), QString("a/b"), QString(".."), QString()}) {
        // A path climb, a separator, ".." and an empty number all give an empty photo path. Saving
        // then keeps the window open and reports 照片未保存.
        EXPECT_TRUE(goodsPhotoPath(bad).isEmpty()) << bad.toStdString();
        w = open(bad);
        ui->chooseFile(makeImage("g.png", "PNG", Qt::green));
        click(w, "btnSelect");
        click(w, "btnSave");
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(ui->lastText("info").contains("照片未保存"));
        click(w, "btnExit");
    }
    // Nothing was written beside the program folder or in a subfolder under picture.
    EXPECT_FALSE(QFile::exists(QDir(program().dir()).filePath("../evil.jpg")));
    EXPECT_FALSE(QDir(program().dir()).exists("picture/a"));
    EXPECT_EQ(ui->unexpected(), 0);
}

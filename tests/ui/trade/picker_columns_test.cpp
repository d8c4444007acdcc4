// The goods pickers and entry panels at their opening size on the screen the suite runs on
// (registered for a 1366×768 and a 1024×768 screen): with long goods names, the quantity
// just typed, the stock and every other number column, and the totals under them, lie
// wholly in view and as wide as their widest text.

#include "docwindowtest.h"
#include "logic/core/datamodule.h"
#include "ui/pos/dhzp.h"
#include "ui/pos/pos_windows.h"
#include "ui/blocks/pickerpanel.h"
#include "ui/relations/khjhgl_jh.h"
#include "ui/relations/relations_windows.h"
#include "ui/sales/sales_windows.h"
#include "ui/stock/bsby.h"
#include "ui/stock/kcdb.h"
#include "ui/stock/kcpd.h"
#include "ui/stock/stock_windows.h"
#include "ui/statistics/sjtx.h"
#include "ui/statistics/statistics_windows.h"
#include "ui/trade/goodspicker.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>

namespace {

const QString LongName = QStringLiteral("周杰伦 叶惠美 限量珍藏版 双碟装 CD 附赠写真集与全部歌词本");
const QString LongPerformer = QStringLiteral("周杰伦 蔡依林 王力宏 林俊杰 陈奕迅");

// G1 and G2 carry long names and performers, in class "1001"; the main warehouse holds
// 12345 of G1 and 10 of G2, which are also gifts.
class PickerColumnsTest : public DocWindowTest {
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        registerSalesWindows();
        registerStockWindows();
        registerRelationsWindows();
        registerPosWindows();
        registerStatisticsWindows();
        auto& d = db();
        d.execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_pid,gc_cid) values ('1001','影碟',1,2)");
        d.execSql("update jxc_goods set gc_sn='1001',g_name=?||g_sn,gg_name=?,g_kc=12345,g_iszp=-1,g_zpjf=25",
                  {LongName, LongPerformer});
        d.execSql("update jxc_goods set g_kc=10 where g_sn=?", {G2});
        d.execSql("update jxc_kcsp set kc_sl=12345 where g_sn=?", {G1});
        d.execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (10,5,0,?,?)", {G2, MainWh});
    }

    // Every number column of the grid (among them `required`) lies wholly in the view at
    // its left end, as wide as its widest cell and its footer.
    static void expectNumbersWhole(TFGrid* g, const QStringList& required, const QString& where)
    {
        ASSERT_TRUE(g->isVisible()) << where.toStdString();
        QApplication::processEvents();
        QTableView* v = g->view();
        QHeaderView* h = v->horizontalHeader();
        const QRect viewport = v->viewport()->rect();
        const QFontMetrics cells(v->font());
        const QFontMetrics footer(g->font());
        EXPECT_EQ(v->horizontalScrollBar()->value(), 0) << where.toStdString();
        EXPECT_GT(g->rowCount(), 0) << where.toStdString();
        QStringList numbers;
        for (const GridColumn& c : g->columns()) {
            if (c.kind == ColumnKind::Number)
                numbers << c.field;
        }
        for (const QString& f : required)
            EXPECT_TRUE(numbers.contains(f)) << where.toStdString() << " " << f.toStdString();
        for (const QString& f : numbers) {
            const std::string at = where.toStdString() + " " + f.toStdString();
            const int logical = g->fieldColumn(f);
            const int width = h->sectionSize(logical);
            const QRect column(h->sectionViewportPosition(logical), 0, width, viewport.height());
            EXPECT_TRUE(viewport.contains(column)) << at << " column " << column.left() << "+" << width
                                                   << " viewport " << viewport.width();
            for (int row : g->shownRows()) {
                const QRect cell = v->visualRect(v->model()->index(g->shownRows().indexOf(row), logical));
                EXPECT_TRUE(viewport.contains(cell)) << at;
                // The cell draws its text 3 px inside each side.
                EXPECT_GE(width, cells.horizontalAdvance(g->displayText(row, f)) + 6) << at;
            }
            if (!g->footerText(f).isEmpty())
                EXPECT_GE(width, footer.horizontalAdvance(g->footerText(f)) + 6) << at << " footer";
        }
    }

    // The window fits the screen's work area.
    static void expectOnScreen(QWidget* w)
    {
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_LE(w->width(), room.width()) << w->objectName().toStdString();
        EXPECT_LE(w->height(), room.height()) << w->objectName().toStdString();
    }

    // Inside a picker: the goods on the page shown, its quantity dialog with the quantity typed.
    void pick(GoodsPicker* p, const QString& goods, const QString& quantity)
    {
        TFGrid* g = p->shownGrid();
        for (int r : g->shownRows())
            if (g->value(r, "g_sn").toString() == goods)
                g->setCurrentRow(r);
        ASSERT_EQ(g->currentValue("g_sn").toString(), goods);
        ui->onDialog([quantity](QDialog* q) {
            if (auto* money = q->findChild<MoneyEdit*>("tsl"))
                money->setValue(Money(quantity.toInt()));
            else
                type(q, "tsl", quantity);
            click(q, "btnOK");
            return q->result();
        });
        p->chooseGoods();
    }

    // In the picker `openPicker` opens: 12345 of G1 and 10 of G2 picked; the goods pages and
    // the picks checked; then the picks confirmed into the window's lines.
    void checkPicker(QWidget* window, const std::function<void()>& openPicker, const QStringList& stock,
                     const QStringList& picked)
    {
        ui->onDialog([&](QDialog* d) {
            auto* p = qobject_cast<GoodsPicker*>(d);
            EXPECT_NE(p, nullptr) << d->objectName().toStdString();
            if (!p)
                return int(QDialog::Rejected);
            expectOnScreen(d);
            const QString name = d->objectName();
            pick(p, G1, "12345");
            pick(p, G2, "10");
            EXPECT_EQ(p->pickRowCount(), 2) << name.toStdString();
            expectNumbersWhole(p->goodsGrid(GoodsPicker::GoodsPage), stock, name + " goods");
            expectNumbersWhole(p->pickGrid(), picked, name + " picks");
            p->pages()->setCurrentIndex(GoodsPicker::ClassPage);
            p->chooseClass("1001");
            expectNumbersWhole(p->goodsGrid(GoodsPicker::ClassPage), stock, name + " class goods");
            p->pages()->setCurrentIndex(GoodsPicker::GoodsPage);
            p->btnOKClick();
            return d->result();
        });
        openPicker();
        EXPECT_EQ(ui->unexpected(), 0) << window->objectName().toStdString();
    }
};

} // namespace

// The suite runs on a shop's screen (the test registration gives it), not the platform's own.
TEST_F(PickerColumnsTest, RunsOnAShopsScreen)
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_TRUE(screen == QSize(1366, 768) || screen == QSize(1024, 768)) << screen.width() << "x" << screen.height();
}

// The pickers of the transfer, the loss and overflow report and the loan, and the lines they
// fill in their windows.
TEST_F(PickerColumnsTest, StockPickersShowTheQuantityAndTheStockWhole)
{
    struct Case {
        const char* window;
        QStringList stock;
        QString lineQuantity;
    };
    const QList<Case> cases{{"TF_Kcdb", {"kc_sl"}, "db_sl"},
                            {"TF_Bsby", {"g_kc", "kc_sl"}, "sl"},
                            {"TF_Khjhgl_Jh", {"kc_sl"}, "jh_sl"}};
    for (const Case& c : cases) {
        auto* w = openWindow<QDialog>(c.window);
        expectOnScreen(w);
        checkPicker(w, [w] { QTest::keyClick(w, Qt::Key_F2); }, c.stock, {"ts_sl"});
        TFGrid* lines = nullptr;
        for (TFGrid* g : w->findChildren<TFGrid*>())
            if (g->isVisible() && g->fieldColumn(c.lineQuantity) >= 0 && g->rowCount() == 2)
                lines = g;
        ASSERT_NE(lines, nullptr) << c.window;
        expectNumbersWhole(lines, {c.lineQuantity}, QString::fromUtf8(c.window) + " lines");
        w->hide();
    }
}

// The goods pickers of the purchase and the sale and of their returns, and the lines they
// fill.
TEST_F(PickerColumnsTest, DocumentPickersShowTheQuantityAndTheStockWhole)
{
    // Both goods were sold once, so that the returns offer them.
    db().execSql("insert into jxc_lsxsd (gl_djh,kh_sn) values ('XS260301010001',?)", {Customer});
    saleLine("XS260301010001", G1, Money(15), Money(1));
    saleLine("XS260301010001", G2, Money(9), Money(1));
    OptReturnOnlySupplierGoods = "False";
    OptReturnOnlySoldGoods = "False";
    struct Case {
        const char* window;
        QString partner; // a return's partner, chosen before its picker opens
        QStringList stock;
    };
    const QList<Case> cases{{"TF_Cgjh", {}, {"kc_sl"}},
                            {"TF_Spxs", {}, {"kc_sl"}},
                            {"TF_Cgth", Supplier, {"g_kc"}},
                            {"TF_Xsth", Customer, {"kc_sl"}}};
    for (const Case& c : cases) {
        auto* w = openWindow<TF_DocWindow>(c.window);
        expectOnScreen(w);
        if (!c.partner.isEmpty())
            w->choosePartner(c.partner, "某伙伴");
        checkPicker(w, [w] { click(w, "btnAddOld"); }, c.stock, {"ts_sl"});
        EXPECT_EQ(w->lineCount(), 2) << c.window;
        expectNumbersWhole(w->linesGrid(), {}, QString::fromUtf8(c.window) + " lines");
        w->hide();
    }
}

// The quotations' picker, with prices already staged.
TEST_F(PickerColumnsTest, TheQuotationPickerShowsThePricesWhole)
{
    for (const QString& goods : {G1, G2})
        db().execSql("insert into jxc_tempspxf (g_sn,ts_dj,a_name) values (?,12345.5,'admin')", {goods});
    ui->onDialog([&](QDialog* d) {
        auto* p = qobject_cast<GoodsPicker*>(d);
        EXPECT_NE(p, nullptr);
        if (!p)
            return int(QDialog::Rejected);
        expectOnScreen(d);
        expectNumbersWhole(p->goodsGrid(GoodsPicker::GoodsPage), {"g_jj", "g_sj"}, "TF_Bjgl_Add goods");
        expectNumbersWhole(p->pickGrid(), {"ts_dj"}, "TF_Bjgl_Add picks");
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Bjgl_Add");
    EXPECT_EQ(ui->unexpected(), 0);
}

// The stocktake entry: the goods of the warehouse, of a class, and the goods counted.
TEST_F(PickerColumnsTest, TheStocktakeEntryShowsTheStockAndTheCountWhole)
{
    auto* w = openWindow<TF_Kcpd>("TF_Kcpd");
    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_Kcpd_Add*>(dlg);
        expectOnScreen(d);
        for (const auto& [goods, counted] : {std::pair{G1, "12345"}, std::pair{G2, "10"}}) {
            TFGrid* g = d->shownGoodsGrid();
            for (int r : g->shownRows())
                if (g->value(r, "g_sn").toString() == goods)
                    g->setCurrentRow(r);
            d->btnChooseClick();
            type(d, "tsl", QString::fromUtf8(counted));
            d->panelOKClick();
        }
        expectNumbersWhole(d->goodsGrid(TF_Kcpd_Add::GoodsPage), {"kc_sl"}, "库存商品");
        expectNumbersWhole(d->lineGrid(), {"kc_sl", "pd_sl"}, "已盘商品");
        d->pages()->setCurrentIndex(TF_Kcpd_Add::ClassPage);
        EXPECT_TRUE(d->classTree()->selectClassCode("1001"));
        d->chooseClass();
        expectNumbersWhole(d->goodsGrid(TF_Kcpd_Add::ClassPage), {"kc_sl"}, "库存商品 class");
        return int(QDialog::Rejected);
    });
    w->btnAddSheetClick();
    EXPECT_EQ(ui->unexpected(), 0);
    w->show();
    QApplication::processEvents();
    w->reloadSheets();
    w->showLines();
    expectNumbersWhole(w->lineGrid(), {"kc_sl", "pd_sl"}, "盘点列表 lines");
}


// The gift exchange: an ordinary customer takes 12345 of one gift and 10 of the other.
TEST_F(PickerColumnsTest, TheGiftExchangeShowsItsQuantitiesAndPointsWhole)
{
    ui->onDialog([&](QDialog* d) {
        auto* w = qobject_cast<TF_Dhzp*>(d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return int(QDialog::Rejected);
        expectOnScreen(d);
        child<QCheckBox>(d, "chkGk")->setChecked(true);
        for (const auto& [goods, quantity] : {std::pair{G1, 12345}, std::pair{G2, 10}}) {
            auto* box = child<QLineEdit>(d, "tzpbh");
            box->setText(goods);
            QTest::keyClick(box, Qt::Key_Return);
            TFGrid* g = w->linesGrid();
            for (int r : g->shownRows())
                if (g->value(r, "g_sn").toString() == goods)
                    g->setCurrentRow(r);
            w->openQuantityPanel();
            child<MoneyEdit>(d, "txsl")->setValue(Money(quantity));
            w->confirmQuantity();
        }
        expectNumbersWhole(w->linesGrid(), {"dh_zpjf", "dh_sl", "dh_jf"}, "TF_Dhzp");
        return int(QDialog::Rejected);
    });
    WindowRegistry::instance().show("TF_Dhzp");
    EXPECT_EQ(ui->unexpected(), 0);
}

// The goods reminder's add dialog: each opening starts in the goods box, and the goods picker
// that typing there opens lies inside the dialog with all its columns and buttons in view.
TEST_F(PickerColumnsTest, TheReminderDialogsGoodsPickerFitsInsideIt)
{
    auto* w = openWindow<TF_Sjtx>("TF_Sjtx");
    w->tabs()->setCurrentIndex(TF_Sjtx::GoodsTab);
    for (int opening = 1; opening <= 2; ++opening) {
        ui->onDialog([&](QDialog* d) {
            const std::string at = "opening " + std::to_string(opening);
            expectOnScreen(d);
            QApplication::processEvents();
            auto* goods = child<QLineEdit>(d, "tgoods");
            EXPECT_EQ(d->focusWidget(), goods) << at;
            // What the operator types goes into the goods box and opens the picker.
            QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("周杰伦"));
            QApplication::sendEvent(goods, &typed);
            EXPECT_EQ(goods->text(), "周杰伦") << at;
            auto* picker = child<PickerPanel>(d, "RzPanel_Goods");
            EXPECT_TRUE(picker->isVisible()) << at;
            QApplication::processEvents();
            EXPECT_TRUE(d->rect().contains(picker->geometry()))
                << at << " picker " << picker->x() << "," << picker->y() << " " << picker->width() << "x"
                << picker->height() << " in " << d->width() << "x" << d->height();
            for (const char* button : {"btnGoodsOk", "btnGoodsExit"}) {
                auto* b = child<QWidget>(picker, button);
                EXPECT_TRUE(d->rect().contains(QRect(b->mapTo(d, QPoint(0, 0)), b->size()))) << at << " " << button;
            }
            TFGrid* g = picker->grid();
            EXPECT_EQ(g->rowCount(), 2) << at;
            QTableView* v = g->view();
            QHeaderView* h = v->horizontalHeader();
            EXPECT_FALSE(v->horizontalScrollBar()->isVisible()) << at;
            for (const GridColumn& c : g->columns()) {
                const int logical = g->fieldColumn(c.field);
                const QRect column(h->sectionViewportPosition(logical), 0, h->sectionSize(logical), 1);
                EXPECT_TRUE(v->viewport()->rect().contains(column)) << at << " " << c.field.toStdString();
            }
            picker->take();
            child<QPlainTextEdit>(d, "mNote")->setFocus();
            child<QPlainTextEdit>(d, "mNote")->setPlainText("到货通知");
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
        click(w, "btnAdd");
        EXPECT_EQ(count("jxc_tx"), opening);
    }
    EXPECT_EQ(ui->unexpected(), 0);
}

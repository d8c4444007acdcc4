/*
 * Drives the goods windows through the test harness: the list window TF_Spxxgl, the add and modify
 * editors, and the dialogs they open for units, directors, prices, photos, discounts and
 * re-classing. Each test seeds classes and goods in the database and queues one handler per
 * expected dialog with ui->onDialog. It then opens a window through WindowRegistry and afterwards
 * reads the stored rows back with SQL. Handlers serve dialogs in the order they appear; a handler
 * registered inside another covers a dialog opened from within it.
 */
#include "ui/blocks/goodsclasstree.h"
#include "logic/core/pinyin.h"
#include "ui/shell/shellcommands.h"
#include "ui/masterdata/dwgl.h"
#include "logic/masterdata/goods_store.h"
#include "ui/masterdata/spxxgl.h"
#include "ui/masterdata/spxxgl_add.h"
#include "windowtest.h"
#include "xlsxread.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeView>

namespace {

// Parses a decimal literal into Money and takes value() without a check, so callers pass only
// well-formed literals.
Money m(const char* text)
{
    return Money::parse(QString::fromLatin1(text)).value();
}

// The new-goods dialog of document entry as the later receipt helper will build it.
class DocumentGoodsAdd : public TF_Spxxgl_Add {
public:
    // Opens the editor in Document mode with no parent; the test below checks that this mode gives
    // the dialog its own object name and caller tag.
    DocumentGoodsAdd()
        : TF_Spxxgl_Add(GoodsEditorMode::Document, nullptr)
    {
    }
    // One entry per afterSave call, in the form number|HandoffGoods|HandoffPayKind|open or closed.
    // This lets a test see what was handed on and whether the dialog was still visible at that
    // moment.
    QStringList saved;

protected:
    void afterSave(const QString& goodsSn) override
    {
        saved << goodsSn + "|" + HandoffGoods + "|" + HandoffPayKind + "|" + (isVisible() ? "open" : "closed");
    }
};

// Helpers seed classes and goods straight into the database, and they find, click or select
// widgets by object name.
class GoodsWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The options are plain strings read by the editors; a test may change them before or
        // during a dialog, as the second goods of the first test does.
        OptAutoGoodsCode = "True";
        OptAutoBarcode = "False";
        OptBarcodeMethod = "0";
        CompanyShortName = "Orvane音像";
        // Class key 3 sits under key 2; keys 2 and 4 sit under the root key 1. The key is what the
        // automatic goods number starts with: key 3 gives 30000001.
        addClass(2, 1, "1000", "影碟");
        addClass(3, 2, "1000100", "故事片");
        addClass(4, 1, "1001", "唱片");
        // A second warehouse, newer and not the default: listed after the default one.
        db().execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default,ck_pos) values ('100002','二号仓库',0,0)");
    }
    void addClass(int cid, int pid, const QString& sn, const QString& name)
    {
        // Stores the pinyin initials of the name as gc_jm, the short code the class search
        // matches.
        db().execSql("insert into jxc_goodsclass (gc_cid,gc_pid,gc_sn,gc_name,gc_jm) values (?,?,?,?,?)",
                     {cid, pid, sn, name, getPinyinInitials(name)});
    }
    // Stores a goods through addGoods with unit 张, purchase price 10 and sale price 20; change
    // edits the entry before it is written. The ASSERT returns only from this helper, so a
    // conflict is reported while the test goes on.
    void addStoredGoods(const QString& sn, const QString& name, int cid, const QString& classSn,
                        const std::function<void(GoodsEntry&)>& change = {})
    {
        GoodsEntry e;
        e.sn = sn;
        e.name = name;
        e.classCid = cid;
        e.classSn = classSn;
        e.unit = "张";
        e.purchasePrice = m("10");
        e.salePrice = m("20");
        e.periodStart = e.periodEnd = "2026-03-15 00:00:00";
        if (change)
            change(e);
        ASSERT_EQ(addGoods(db(), e, {}, false).conflict, GoodsConflict::None);
    }
    QString goods(const QString& sn, const QString& column)
    {
        // column is pasted into the SQL text, so it may be an expression; the tests join several
        // columns with '|' to compare them as one string.
        return scalar("select " + column + " from jxc_goods where g_sn=?", {sn});
    }
    static QLineEdit* box(QObject* w, const QString& name) { return child<QLineEdit>(w, name); }
    // Returns g_sn of the rows the grid shows, in display order, that is after the class filter,
    // the search and the sort.
    static QStringList shownGoods(TF_MasterList* list)
    {
        QStringList out;
        for (int r : list->grid()->shownRows())
            out << list->grid()->value(r, "g_sn").toString();
        return out;
    }
    static void clickClass(GoodsClassTree* tree, int cid)
    {
        tree->selectClass(cid);
        // Emits clicked at the tree's current index, as a mouse click on that class would.
        Q_EMIT tree->view()->clicked(tree->view()->currentIndex());
    }
    // View row i corresponds to shownRows()[i]. The first matching row becomes the current index
    // without a selection change, and it is then selected like the rest. Commands that act on the
    // current row therefore see the first of the listed goods in display order.
    static void selectRows(TF_MasterList* list, const QStringList& goods)
    {
        TFGrid* grid = list->grid();
        QTableView* view = grid->view();
        view->clearSelection();
        const QList<int> rows = grid->shownRows();
        bool first = true;
        for (int i = 0; i < rows.size(); ++i) {
            if (!goods.contains(grid->value(rows.at(i), "g_sn").toString()))
                continue;
            const QModelIndex idx = view->model()->index(i, 0);
            if (first)
                view->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
            view->selectionModel()->select(idx, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            first = false;
        }
    }
    // Chooses a class of the editor's tree by its key and confirms it.
    static void chooseClass(GoodsEditor* d, int cid)
    {
        // The tree is on tab 0 and the history grid is on tab 1, so the panel is opened and
        // switched to the tree before selecting.
        d->showClassPanel();
        d->classTabs()->setCurrentIndex(0);
        d->classTree()->selectClass(cid);
        click(d, "btnClassOK");
    }
};

} // namespace

TEST_F(GoodsWindowTest, AddDialogProposesCodesAndSavesOneGoodsAfterAnother)
{
    ui->onDialog([&](QDialog* d) {
        auto* add = qobject_cast<TF_Spxxgl_Add*>(d);
        EXPECT_NE(add, nullptr);
        EXPECT_EQ(d->windowTitle(), "增加商品");
        EXPECT_EQ(HandoffCaller, "spxxgl_add");
        EXPECT_FALSE(add->classPanelShown());
        EXPECT_EQ(child<QComboBox>(d, "ComDw")->currentText(), "瓶"); // the newest unit
        // Index 0 is the add-unit entry, so real units start at index 1.
        EXPECT_EQ(child<QComboBox>(d, "ComDw")->itemText(0), "增加新单位...");
        EXPECT_EQ(child<QComboBox>(d, "comCk")->currentText(), "主仓库");
        EXPECT_EQ(child<QComboBox>(d, "comColor")->currentIndex(), -1);
        // The box is read-only because OptAutoGoodsCode is True: the number comes from the chosen
        // class.
        EXPECT_TRUE(box(d, "g_sn")->isReadOnly());

        // The root is no class: the panel stays open and nothing is proposed.
        click(d, "btnClass");
        EXPECT_TRUE(add->classPanelShown());
        add->classTree()->selectNodeAt(0);
        click(d, "btnClassOK");
        EXPECT_TRUE(add->classPanelShown());
        EXPECT_EQ(box(d, "g_sn")->text(), "");

        // A new class under the root gets the next top-level code; its first goods number
        // is its key followed by zeros and a 1.
        add->classTree()->createAction()->trigger();
        const GoodsClass created = add->classTree()->currentClass();
        // Keys 1 to 4 are taken, so the new class gets key 5. The top-level codes 1000 and 1001
        // exist, so its code is 1002, and key 5 gives the number 50000001.
        EXPECT_EQ(created.cid, 5);
        EXPECT_EQ(created.sn, "1002");
        click(d, "btnClassOK");
        EXPECT_FALSE(add->classPanelShown());
        EXPECT_EQ(box(d, "gc_name")->text(), "新类别");
        EXPECT_EQ(box(d, "g_sn")->text(), "50000001");
        // HandoffGoods holds the chosen class key while the dialog is open; the check after show
        // finds it empty again.
        EXPECT_EQ(HandoffGoods, "5");

        // The name is typed with surrounding spaces; the saved grid and the database both show the
        // trimmed name.
        type(d, "g_name", "  红高粱  ");
        type(d, "gg_name", "巩俐");
        type(d, "g_jj", "12");
        type(d, "g_sj", "25.5");
        type(d, "g_kc", "2.5");
        // Clicking the opening-stock box opens the warehouse panel that holds the warehouse combo.
        QTest::mouseClick(box(d, "g_kc"), Qt::LeftButton);
        EXPECT_TRUE(add->warehousePanelShown());
        child<QComboBox>(d, "comCk")->setCurrentIndex(1); // 二号仓库
        click(d, "btnCkClose");
        EXPECT_FALSE(add->warehousePanelShown()); // the chosen warehouse still counts
        // F5 saves like btnSave; in this mode the dialog stays open and shows the notice.
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_EQ(ui->lastText("notice"), "商品信息已成功保存！\r\n\r\n现在可以继续添加新的商品。");
        EXPECT_TRUE(d->isVisible());
        // The boxes are empty again; the class must be chosen again.
        EXPECT_EQ(box(d, "g_name")->text(), "");
        EXPECT_EQ(box(d, "gc_name")->text(), "");
        EXPECT_EQ(box(d, "g_sn")->text(), "");
        // The discount box returns to 1.00, not to empty.
        EXPECT_EQ(box(d, "g_dzll")->text(), "1.00");

        // The second goods through the history tab, with barcodes made from class key and number.
        OptAutoBarcode = "True";
        OptBarcodeMethod = "1";
        add->showClassPanel();
        add->classTabs()->setCurrentIndex(1);
        TFGrid* history = add->historyGrid();
        // The row that locate finds in the ADOQueryGoodsClass2 query is used as the history grid's
        // row for class key 3.
        history->setCurrentRow(F_DataModule->query("ADOQueryGoodsClass2").locate("gc_cid", 3));
        click(d, "btnClassOK");
        EXPECT_EQ(box(d, "gc_name")->text(), "故事片");
        EXPECT_EQ(box(d, "g_sn")->text(), "30000001");
        EXPECT_EQ(box(d, "g_sptm")->text(), "330000001");
        type(d, "g_name", "黄土地");
        click(d, "btnSave");

        // The saved goods, newest first.
        TFGrid* saved = add->savedGrid();
        EXPECT_EQ(saved->rowCount(), 2);
        // Guarded so that a wrong count fails only the EXPECT above, instead of reading past the
        // grid's rows.
        if (saved->rowCount() == 2) {
            EXPECT_EQ(saved->value(saved->shownRows().at(0), "g_sn").toString(), "30000001");
            EXPECT_EQ(saved->value(saved->shownRows().at(1), "g_name").toString(), "红高粱");
        }
        return d->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl_Add");
    EXPECT_EQ(ui->unexpected(), 0);
    EXPECT_TRUE(HandoffGoods.isEmpty());

    // g_jm and gg_jm are the initials of the name and the performer (HGL and GL). The unit is 瓶,
    // the one the dialog opened with.
    EXPECT_EQ(goods("50000001", "g_name||'|'||gc_sn||'|'||gc_cid||'|'||dw_name||'|'||g_jm||'|'||gg_jm"),
              "红高粱|1002|5|瓶|HGL|GL");
    // An opening stock of 2.5 at purchase price 12 gives g_kc 2.5 and g_pjjj 12.
    EXPECT_EQ(goods("50000001", "g_kc||'|'||g_pjjj||'|'||g_sj"), "2.5|12.0|25.5");
    // The stock row goes to warehouse 100002, the one chosen in the panel, even though the panel
    // was closed before saving.
    EXPECT_EQ(scalar("select kc_sl||'|'||kc_cbj||'|'||ck_sn from jxc_kcsp where g_sn='50000001'"), "2.5|12.0|100002");
    // The period summary for that warehouse gets quantity 2.5 and amount 2.5 × 12 = 30.0.
    EXPECT_EQ(scalar("select js_sl||'|'||js_cgje from jxc_kcjs where js_rq='2026-03' and ck_sn='100002'"), "2.5|30.0");
    // The second goods had no opening stock, so g_kc is 0 and no stock row exists for it.
    EXPECT_EQ(goods("30000001", "g_sptm||'|'||g_kc"), "330000001|0.0");
    EXPECT_EQ(count("jxc_kcsp", "g_sn='30000001'"), 0);
}

TEST_F(GoodsWindowTest, AddChecksInTheirOrder)
{
    // A forbidden goods still takes part in the name and number checks.
    addStoredGoods("20000001", "已有商品", 2, "1000", [](GoodsEntry& e) { e.forbidden = true; });
    // what names the case, change spoils one field of an otherwise valid form, and message is the
    // expected info text, empty when the save must succeed.
    struct Case {
        const char* what;
        std::function<void(TF_Spxxgl_Add*)> change;
        const char* message; // '' : saved
    };
    const QList<Case> cases = {
        {"no class", [](TF_Spxxgl_Add* d) { box(d, "gc_name")->clear(); }, "类别名称必须填写！"},
        {"no number", [](TF_Spxxgl_Add* d) { box(d, "g_sn")->clear(); }, "商品编号必须填写！"},
        {"no name", [](TF_Spxxgl_Add* d) { box(d, "g_name")->setText("  "); }, "商品名称必须填写！"},
        {"no unit", [](TF_Spxxgl_Add* d) { child<QComboBox>(d, "ComDw")->setCurrentIndex(-1); }, "商品单位必须填写！"},
        {"add-unit item", [](TF_Spxxgl_Add* d) { child<QComboBox>(d, "ComDw")->setCurrentIndex(0); },
         "商品单位必须填写！"},
        {"discount 0", [](TF_Spxxgl_Add* d) { box(d, "g_dzll")->setText("0"); }, "商品折扣必须大于0！"},
        {"special without price", [](TF_Spxxgl_Add* d) { child<QCheckBox>(d, "chkTjsp")->setChecked(true); },
         "商品特价不能为0或负数！"},
        {"name of a forbidden goods", [](TF_Spxxgl_Add* d) { box(d, "g_name")->setText("已有商品"); },
         "商品名称已经存在，请重新输入！"},
        {"number in use", [](TF_Spxxgl_Add* d) { box(d, "g_sn")->setText("20000001"); }, "商品编号已经存在，请重新输入！"},
        {"special with member price only",
         [](TF_Spxxgl_Add* d) {
             child<QCheckBox>(d, "chkTjsp")->setChecked(true);
             box(d, "g_hyj")->setText("8");
         },
         ""},
    };
    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_Spxxgl_Add*>(dlg);
        for (const Case& c : cases) {
            // Each case starts from a reset form with class 3, a name and unit index 1, then
            // applies its one change, so any message comes from that field.
            d->initForm();
            chooseClass(d, 3);
            box(d, "g_name")->setText("新商品");
            child<QComboBox>(d, "ComDw")->setCurrentIndex(1);
            c.change(d);
            // Clears the recorded messages, so lastText is empty when no message comes up.
            ui->clearShown();
            d->saveValue();
            EXPECT_EQ(ui->lastText("info"), QString::fromUtf8(c.message)) << c.what;
        }
        return dlg->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl_Add");
    // Only the last case saves. It takes 30000001 as class 3's first number, with g_tjsp -1
    // (ticked) and member price 8.
    EXPECT_EQ(count("jxc_goods", "g_name='新商品'"), 1);
    EXPECT_EQ(goods("30000001", "g_tjsp||'|'||g_hyj"), "-1|8.0");
}

TEST_F(GoodsWindowTest, OpeningStockAtPriceZeroAsksFirst)
{
    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_Spxxgl_Add*>(dlg);
        chooseClass(d, 3);
        type(d, "g_name", "零价商品");
        type(d, "g_kc", "5");
        // answerNo serves the next question: the save is dropped and the form keeps its values.
        ui->answerNo();
        d->saveValue();
        EXPECT_EQ(ui->lastText("question"), "建立期初库存时，预设价格将作为商品成品价格。您确定是否继续保存？\r\n\r\n"
                                            "点击“是”保存数据，点击“否”修改预设进价。");
        EXPECT_EQ(count("jxc_goods", "g_name='零价商品'"), 0);
        EXPECT_EQ(box(d, "g_name")->text(), "零价商品"); // nothing lost
        ui->answerYes();
        d->saveValue();
        return dlg->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl_Add");
    // With no warehouse chosen the stock goes to the default warehouse 100001, at cost 0.0.
    EXPECT_EQ(scalar("select kc_sl||'|'||kc_cbj||'|'||ck_sn from jxc_kcsp where g_sn='30000001'"), "5.0|0.0|100001");
    // js_cgsl also takes the opening quantity, and the amount stays 0.0 because 5 × 0 = 0.
    EXPECT_EQ(scalar("select js_sl||'|'||js_cgsl||'|'||js_zje from jxc_kcjs where js_rq='2026-03' and ck_sn='100001'"),
              "5.0|5.0|0.0");
}

// An opening stock whose value does not fit an amount is a value the operator typed,
// reported as such (not under the database-failure heading); nothing is saved and the
// dialog keeps what was typed. A name of 31 letters and an emoji fits its 32 characters.
TEST_F(GoodsWindowTest, AnOpeningValueOutOfRangeIsAValueError)
{
    // Consists of 31 letters plus one emoji, which QString holds as two UTF-16 units.
    const QString name = QString(31, QLatin1Char('a')) + QStringLiteral("😀");
    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_Spxxgl_Add*>(dlg);
        chooseClass(d, 3);
        box(d, "g_name")->clear();
        // The extra letter is refused because the box already holds its maximum.
        box(d, "g_name")->insert(name + "b");
        EXPECT_EQ(box(d, "g_name")->text(), name);
        // A stock value of 9999999999.99 × 9999999999.99 is about 10^20, too large for an amount.
        type(d, "g_jj", "9999999999.99");
        type(d, "g_kc", "9999999999.99");
        d->saveValue();
        EXPECT_EQ(ui->lastText("info"), "金额超出范围，请检查期初库存和商品进价！");
        EXPECT_EQ(count("jxc_goods", "g_name=?", {name}), 0);
        EXPECT_EQ(box(d, "g_kc")->text(), "9999999999.99");
        // Stock 2 at the same price gives about 2 × 10^10, which saves, and the full name with the
        // emoji is stored.
        type(d, "g_kc", "2");
        d->saveValue();
        return dlg->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl_Add");
    EXPECT_EQ(scalar("select g_name from jxc_goods where g_sn='30000001'"), name);
}

TEST_F(GoodsWindowTest, SpecialPriceBoxesAndWhatTheAddKeeps)
{
    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_Spxxgl_Add*>(dlg);
        auto* tjsp = child<QCheckBox>(d, "chkTjsp");
        auto* tjqx = child<QCheckBox>(d, "chkTjqx");
        auto* zp = child<QCheckBox>(d, "chkZp");
        // The special-price and period boxes start disabled; they open with chkTjsp, and then with
        // chkTjqx.
        EXPECT_FALSE(box(d, "g_tj")->isEnabled());
        EXPECT_FALSE(child<QWidget>(d, "g_ks")->isEnabled());
        tjsp->setChecked(true);
        EXPECT_TRUE(box(d, "g_tj")->isEnabled());
        EXPECT_TRUE(tjqx->isEnabled());
        tjqx->setChecked(true);
        EXPECT_TRUE(child<QWidget>(d, "g_jstime")->isEnabled());
        type(d, "g_tj", "9");
        // Unticking special also unticks the period and disables its dates, but it keeps the typed
        // price.
        tjsp->setChecked(false);
        EXPECT_FALSE(tjqx->isChecked());
        EXPECT_FALSE(child<QWidget>(d, "g_ks")->isEnabled());
        EXPECT_EQ(box(d, "g_tj")->text(), "9");
        zp->setChecked(true);
        EXPECT_TRUE(box(d, "g_zpjf")->isEnabled());
        type(d, "g_zpjf", "150");
        chooseClass(d, 3);
        type(d, "g_name", "特价片");
        d->saveValue();
        return dlg->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl_Add");
    // Ticked boxes are stored as -1 and unticked ones as 0. The price 9 is stored even though
    // special is off, and the period boxes' own start and end values are written.
    EXPECT_EQ(goods("30000001", "g_tjsp||'|'||g_tj||'|'||g_tjqx||'|'||g_iszp||'|'||g_zpjf||'|'||g_ks||'|'||g_js"),
              "0|9.0|0|-1|150.0|2026-03-15 00:00:00|2026-03-15 23:59:00");
}

TEST_F(GoodsWindowTest, WithoutAutomaticNumbersTheNumberIsTyped)
{
    OptAutoGoodsCode = "False";
    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_Spxxgl_Add*>(dlg);
        // With OptAutoGoodsCode False the number box is editable, and choosing a class proposes
        // nothing.
        EXPECT_FALSE(box(d, "g_sn")->isReadOnly());
        chooseClass(d, 3);
        EXPECT_EQ(box(d, "g_sn")->text(), "");
        type(d, "g_name", "手工编号");
        d->saveValue();
        EXPECT_EQ(ui->lastText("info"), "商品编号必须填写！");
        // The surrounding spaces are trimmed, so the goods is stored as A-001.
        type(d, "g_sn", " A-001 ");
        d->saveValue();
        return dlg->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl_Add");
    EXPECT_EQ(goods("A-001", "g_name||'|'||gc_sn"), "手工编号|1000100");
}

TEST_F(GoodsWindowTest, WindowsOpenedFromTheEditorHandBackUnderItsTag)
{
    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_Spxxgl_Add*>(dlg);
        auto* dw = child<QComboBox>(d, "ComDw");
        // Price list and photo need a number first.
        click(d, "btnSpsj");
        EXPECT_EQ(ui->lastText("info"), "商品编号必须填写！");
        click(d, "btnUpload");
        EXPECT_EQ(ui->lastText("info"), "请选择商品类别！");

        // The unit list: left without a choice, the unit chosen before stays.
        ui->onDialog([&](QDialog* units) {
            EXPECT_EQ(units->objectName(), "TF_Dwgl");
            EXPECT_EQ(HandoffCaller, "spxxgl_add");
            return int(QDialog::Rejected);
        });
        dw->setCurrentIndex(0);
        // Emits activated as a user's pick of the add-unit entry would; the editor opens the unit
        // list on it.
        Q_EMIT dw->activated(0);
        EXPECT_EQ(dw->currentText(), "瓶");
        EXPECT_EQ(HandoffCaller, "");
        // Adding a unit there selects it here.
        ui->onDialog([&](QDialog* units) {
            // The inner handler serves the add-unit dialog opened from inside the unit list, and
            // the new unit 套 ends up selected in the editor.
            ui->onDialog([&](QDialog* addUnit) {
                type(addUnit, "tname", "套");
                click(addUnit, "btnSave");
                return addUnit->result();
            });
            click(units, "btnAdd");
            return int(QDialog::Accepted);
        });
        dw->setCurrentIndex(0);
        Q_EMIT dw->activated(0);
        EXPECT_EQ(dw->currentText(), "套");

        // The director list refills the director combo.
        ui->onDialog([&](QDialog* directors) {
            EXPECT_EQ(HandoffCaller, "spxxgl_add");
            auto* list = qobject_cast<TF_MasterList*>(directors);
            // The row that locate finds for 姜文 in Q_Color is used as the director grid's row.
            list->grid()->setCurrentRow(F_DataModule->query("Q_Color").locate("color_name", "姜文"));
            click(directors, "btnOK");
            return directors->result();
        });
        click(d, "btnColor");
        EXPECT_EQ(child<QComboBox>(d, "comColor")->currentText(), "姜文");

        // The price list reads the number and writes the chosen price.
        chooseClass(d, 3);
        ui->onDialog([&](QDialog* prices) {
            EXPECT_EQ(F_DataModule->query("Q_GoodsPrice").text(0, "g_sn"), "30000001");
            click(prices, "btnOK");
            return prices->result();
        });
        click(d, "btnSpsj");
        // Confirming the price list writes its chosen price, 0.00 here, into the sale-price box.
        EXPECT_EQ(box(d, "g_sj")->text(), "0.00");
        ui->onDialog([&](QDialog* photo) {
            // The photo window receives the number through HandoffMode2, which is cleared after it
            // closes.
            EXPECT_EQ(HandoffMode2, "30000001");
            return int(QDialog::Rejected);
        });
        click(d, "btnUpload");
        EXPECT_EQ(HandoffMode2, "");
        return dlg->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl_Add");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(GoodsWindowTest, DocumentModeClosesAfterOneGoodsAndHandsItOn)
{
    // A marked statement, compared after the save to show that Q_Goods is left as it was.
    F_DataModule->query("Q_Goods").setQuerySql("select * from jxc_goods where 1=0");
    // Built directly rather than through the registry, so the test can read its saved records
    // afterwards.
    DocumentGoodsAdd dlg;
    EXPECT_EQ(dlg.objectName(), "TF_Cgjh_Goods_Add");
    EXPECT_EQ(dlg.callerTag(), "cgjh_goods_add");
    ui->onDialog([&](QDialog* d) {
        auto* e = static_cast<DocumentGoodsAdd*>(d);
        EXPECT_EQ(child<QComboBox>(d, "ComDw")->currentIndex(), -1); // no unit chosen yet
        // Document mode hides the saved-goods grid and starts with no unit chosen.
        EXPECT_TRUE(e->savedGrid()->isHidden());
        chooseClass(e, 3);
        type(d, "g_name", "新到影碟");
        d->findChild<QComboBox*>("ComDw")->setCurrentIndex(2);
        // Special price ticked with both prices 0 is accepted here.
        child<QCheckBox>(d, "chkTjsp")->setChecked(true);
        type(d, "g_jj", "8");
        type(d, "g_kc", "3");
        child<QComboBox>(d, "comCk")->setCurrentIndex(1);
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    EXPECT_EQ(execModal(&dlg), QDialog::Accepted);
    // There is one record: afterSave ran with the dialog already closed, HandoffGoods set to the
    // new number, and HandoffPayKind 3.
    EXPECT_EQ(dlg.saved, QStringList{"30000001|30000001|3|closed"});
    EXPECT_EQ(HandoffGoods, "30000001");
    // jxc_goodstmp stays empty and no notice is shown.
    EXPECT_EQ(count("jxc_goodstmp"), 0);
    EXPECT_TRUE(ui->texts("notice").isEmpty());
    EXPECT_EQ(F_DataModule->query("Q_Goods").statement(), "select * from jxc_goods where 1=0");
    EXPECT_EQ(scalar("select kc_sl||'|'||ck_sn from jxc_kcsp where g_sn='30000001'"), "3.0|100002");

    // Esc after typing writes nothing and clears the class key.
    ui->onDialog([&](QDialog* d) {
        // Reopening the dialog starts with HandoffGoods empty.
        EXPECT_EQ(HandoffGoods, "");
        chooseClass(static_cast<GoodsEditor*>(d), 3);
        type(d, "g_name", "放弃的商品");
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    // Escape rejects the dialog, afterSave is not called again and nothing is written.
    EXPECT_EQ(execModal(&dlg), QDialog::Rejected);
    EXPECT_EQ(dlg.saved.size(), 1);
    EXPECT_EQ(HandoffGoods, "");
    EXPECT_EQ(count("jxc_goods", "g_name='放弃的商品'"), 0);
}

TEST_F(GoodsWindowTest, ModifyDialogEditsTheChosenGoods)
{
    addStoredGoods("20000001", "其他商品", 2, "1000");
    addStoredGoods("30000001", "红高粱", 3, "1000100", [](GoodsEntry& e) {
        e.director = "张艺谋";
        e.special = true;
        e.specialPrice = m("9");
        e.memberPrice = m("8");
        e.specialPeriod = true;
        e.periodStart = "2026-03-20 08:30:00";
        e.periodEnd = "2026-04-01 22:00:00";
    });
    // Sets stock, g_pjjj and g_dxdz directly, and adds a jxc_jhsp row that lists the goods on a
    // purchase.
    db().execSql("update jxc_goods set g_kc=7,g_pjjj=11,g_dxdz=-1 where g_sn='30000001'");
    db().execSql("insert into jxc_jhsp (j_sn,g_sn,jh_sl) values ('CJ260315010001','30000001',7)");

    ui->onDialog([&](QDialog* listDlg) {
        auto* list = qobject_cast<TF_Spxxgl*>(listDlg);
        // Key 1 is the root, so the list shows every class.
        clickClass(list->classTree(), 1);
        list->grid()->setCurrentRow(list->query().locate("g_sn", "30000001"));
        ui->onDialog([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "修改商品");
            // The modify dialog receives the goods number in HandoffMode and its class key in
            // HandoffGoods.
            EXPECT_EQ(HandoffMode, "30000001");
            EXPECT_EQ(HandoffCaller, "spxxgl_modi");
            EXPECT_EQ(HandoffGoods, "3");
            EXPECT_EQ(box(d, "g_sn")->text(), "30000001");
            EXPECT_FALSE(box(d, "g_sn")->isEnabled()); // purchased
            EXPECT_EQ(box(d, "gc_name")->text(), "故事片");
            EXPECT_EQ(box(d, "g_jj")->text(), "10.00");
            EXPECT_EQ(child<QComboBox>(d, "ComDw")->currentText(), "张");
            EXPECT_EQ(child<QComboBox>(d, "comColor")->currentText(), "张艺谋");
            EXPECT_TRUE(child<QCheckBox>(d, "chkTjsp")->isChecked());
            EXPECT_TRUE(child<QCheckBox>(d, "chkTjqx")->isChecked());
            EXPECT_EQ(box(d, "g_tj")->text(), "9.00");
            EXPECT_EQ(child<QDateEdit>(d, "g_ks")->date(), QDate(2026, 3, 20));
            // The opening-stock box is hidden when modifying.
            EXPECT_TRUE(box(d, "g_kc")->isHidden());
            // Another class; a name used by another goods is accepted; the special ends.
            chooseClass(static_cast<GoodsEditor*>(d), 4);
            // Choosing another class keeps the existing number instead of proposing a new one.
            EXPECT_EQ(box(d, "g_sn")->text(), "30000001");
            type(d, "g_name", "其他商品");
            child<QCheckBox>(d, "chkTjsp")->setChecked(false);
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
        click(listDlg, "btnModi");
        // The list is refreshed and stays on the edited goods, now with the new name.
        EXPECT_EQ(list->grid()->currentValue("g_sn").toString(), "30000001");
        EXPECT_EQ(list->grid()->currentValue("g_name").toString(), "其他商品");
        EXPECT_EQ(HandoffMode, "");
        // Back from the dialog the class tree stands on the class the list shows: all of them.
        EXPECT_TRUE(list->classTree()->currentClass().isRoot());
        return listDlg->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl");
    EXPECT_EQ(ui->unexpected(), 0);
    // Class 4 has code 1001. Unticking special zeroes g_tj and g_hyj, and g_dxdz goes from -1 to
    // 0.
    EXPECT_EQ(goods("30000001", "g_name||'|'||gc_sn||'|'||gc_cid||'|'||g_tjsp||'|'||g_tj||'|'||g_hyj||'|'||g_dxdz"),
              "其他商品|1001|4|0|0.0|0.0|0");
    // The modify save leaves stock and g_pjjj untouched.
    EXPECT_EQ(goods("30000001", "g_kc||'|'||g_pjjj"), "7.0|11.0");
}

TEST_F(GoodsWindowTest, ModifyChecksInTheirOrder)
{
    addStoredGoods("20000001", "其他商品", 2, "1000");
    addStoredGoods("30000001", "红高粱", 3, "1000100");
    struct Case {
        const char* what;
        std::function<void(GoodsEditor*)> change;
        const char* message; // '' : saved and closed
    };
    // Each spoiling case touches two fields that could both fail, so its message shows which check
    // runs first: class before name, name before discount, discount before special price, special
    // price before unit.
    const QList<Case> cases = {
        {"no class",
         [](GoodsEditor* d) {
             box(d, "gc_name")->clear();
             box(d, "g_name")->clear();
         },
         "类别名称必须填写！"},
        {"no name",
         [](GoodsEditor* d) {
             box(d, "g_name")->setText(" ");
             box(d, "g_dzll")->setText("0");
         },
         "商品名称必须填写！"},
        {"discount 0",
         [](GoodsEditor* d) {
             box(d, "g_dzll")->setText("0.00");
             child<QCheckBox>(d, "chkTjsp")->setChecked(true);
         },
         "商品折扣必须大于0！"},
        {"special without price",
         [](GoodsEditor* d) {
             child<QCheckBox>(d, "chkTjsp")->setChecked(true);
             child<QComboBox>(d, "ComDw")->setCurrentIndex(-1);
         },
         "商品特价不能为0或负数！"},
        {"no unit", [](GoodsEditor* d) { child<QComboBox>(d, "ComDw")->setCurrentIndex(-1); }, "商品单位必须填写！"},
        {"name of another goods", [](GoodsEditor* d) { box(d, "g_name")->setText("其他商品"); }, ""},
    };
    // The same dialog instance is reopened for each case on goods 30000001, found by its id.
    auto* d = WindowRegistry::instance().get<TF_Spxxgl_Modi>("TF_Spxxgl_Modi");
    d->setGoodsId(scalar("select id from jxc_goods where g_sn='30000001'").toLongLong());
    for (const Case& c : cases) {
        ui->onDialog([&](QDialog* dlg) {
            c.change(static_cast<GoodsEditor*>(dlg));
            ui->clearShown();
            QTest::keyClick(dlg, Qt::Key_F5);
            EXPECT_EQ(ui->lastText("info"), QString::fromUtf8(c.message)) << c.what;
            // The dialog stays visible exactly when a message was expected.
            EXPECT_EQ(dlg->isVisible(), *c.message != 0) << c.what;
            return dlg->result();
        });
        execModal(d);
    }
    EXPECT_EQ(ui->unexpected(), 0);
    // The last case saved the name already used by 20000001; modify accepts that, so two goods
    // carry it.
    EXPECT_EQ(count("jxc_goods", "g_name='其他商品'"), 2);
}

TEST_F(GoodsWindowTest, ClassBoxFollowsTheClassMenuAndNumberFailures)
{
    // Key 3000 under the root, with code 1002.
    addClass(3000, 1, "1002", "大号类别");
    ui->onDialog([&](QDialog* dlg) {
        auto* d = qobject_cast<TF_Spxxgl_Add*>(dlg);
        GoodsClassTree* tree = d->classTree();
        chooseClass(d, 4);
        EXPECT_EQ(box(d, "g_sn")->text(), "40000001");

        // A rename of the chosen class shows in the class box.
        d->showClassPanel();
        tree->selectClass(4);
        // Renaming through the tree model updates the class box at once.
        tree->model()->setData(tree->view()->currentIndex(), "黑胶唱片", Qt::EditRole);
        EXPECT_EQ(box(d, "gc_name")->text(), "黑胶唱片");

        // Deleting the chosen class empties the class and its number: no goods is saved
        // into a class that no longer exists.
        ui->answerYes();
        tree->deleteAction()->trigger();
        EXPECT_EQ(count("jxc_goodsclass", "gc_cid=4"), 0);
        EXPECT_EQ(box(d, "gc_name")->text(), "");
        EXPECT_EQ(box(d, "g_sn")->text(), "");
        click(d, "btnClassExit");
        type(d, "g_name", "无类商品");
        d->saveValue();
        EXPECT_EQ(ui->lastText("info"), "类别名称必须填写！");

        // A class whose key makes no number: the number of the class before does not stay,
        // and the box opens for a typed number.
        chooseClass(d, 3);
        EXPECT_EQ(box(d, "g_sn")->text(), "30000001");
        // Key 3000 makes no automatic number. A message says so, the box empties instead of
        // keeping 30000001, and it becomes editable.
        chooseClass(d, 3000);
        EXPECT_TRUE(ui->lastText("info").contains("商品类别的节点号超出自动编号的范围，请手工输入商品编号！"));
        EXPECT_EQ(box(d, "g_sn")->text(), "");
        EXPECT_FALSE(box(d, "g_sn")->isReadOnly());
        type(d, "g_sn", "D-001");
        d->saveValue();
        return dlg->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl_Add");
    EXPECT_EQ(count("jxc_goods", "g_name='无类商品'"), 1);
    // The goods is saved under key 3000 with the typed number D-001.
    EXPECT_EQ(goods("D-001", "g_name||'|'||gc_sn||'|'||gc_cid"), "无类商品|1002|3000");
}

TEST_F(GoodsWindowTest, ClassFilterQuickSearchAndFilterMenuReplaceEachOther)
{
    addClass(5, 1, "1010", "纪录片");
    addClass(6, 5, "1010123", "自然");
    addClass(7, 1, "1012", "动画");
    // The goods sit in class 6 (under 5), class 7 and class 2; the goods in class 2 is both
    // forbidden and special.
    addStoredGoods("60000001", "海洋", 6, "1010123");
    addStoredGoods("70000001", "大闹天宫", 7, "1012", [](GoodsEntry& e) { e.performer = "周华健"; });
    addStoredGoods("20000001", "禁片", 2, "1000", [](GoodsEntry& e) {
        e.forbidden = true;
        e.special = true;
        e.memberPrice = m("5");
    });

    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Spxxgl*>(d);
        EXPECT_EQ(d->windowTitle(), "商品信息管理");
        // All three are shown at the root, and the footer counts them.
        EXPECT_EQ(shownGoods(list), (QStringList{"60000001", "70000001", "20000001"}));
        EXPECT_EQ(list->grid()->footerText("g_sn"), "商品合计:");
        EXPECT_EQ(list->grid()->footerText("g_name"), "3");
        EXPECT_TRUE(list->classTree()->currentClass().isRoot());

        clickClass(list->classTree(), 7);
        EXPECT_EQ(shownGoods(list), QStringList{"70000001"}); // not the goods of 1010123
        clickClass(list->classTree(), 5);
        EXPECT_EQ(shownGoods(list), QStringList{"60000001"}); // the sub-class's goods
        // The search text zh matches only 70000001, the one goods given a performer.
        type(d, "tkey", "zh");
        EXPECT_EQ(shownGoods(list), QStringList{"70000001"}); // replaces the class filter
        clickClass(list->classTree(), 1);
        EXPECT_EQ(shownGoods(list).size(), 3);

        // N_Filter1 leaves only the forbidden 20000001, N_Filter2 the two others, N_Filter3
        // 20000001 again, and N_Filter0 all three. Only one item is checked at a time.
        list->filterMenu()->findChild<QAction*>("N_Filter1")->trigger();
        EXPECT_EQ(shownGoods(list), QStringList{"20000001"});
        list->filterMenu()->findChild<QAction*>("N_Filter2")->trigger();
        EXPECT_EQ(shownGoods(list), (QStringList{"60000001", "70000001"}));
        list->filterMenu()->findChild<QAction*>("N_Filter3")->trigger();
        EXPECT_EQ(shownGoods(list), QStringList{"20000001"});
        EXPECT_TRUE(list->filterMenu()->findChild<QAction*>("N_Filter3")->isChecked());
        EXPECT_FALSE(list->filterMenu()->findChild<QAction*>("N_Filter0")->isChecked());
        list->filterMenu()->findChild<QAction*>("N_Filter0")->trigger();
        EXPECT_EQ(shownGoods(list).size(), 3);

        // The history tab filters by the class clicked there.
        list->classTabs()->setCurrentIndex(1);
        TFGrid* history = list->historyGrid();
        history->setCurrentRow(F_DataModule->query("ADOQueryGoodsClass2").locate("gc_sn", "1012"));
        Q_EMIT history->view()->clicked(history->view()->currentIndex());
        EXPECT_EQ(shownGoods(list), QStringList{"70000001"});

        // The class search selects the first class whose short code or name begins with the text.
        auto* tname = box(d, "tname");
        tname->setText("dh");
        Q_EMIT tname->textEdited("dh");
        // Typing switches to the tree tab and selects 动画, whose initials DH start with the text.
        EXPECT_EQ(list->classTabs()->currentIndex(), 0);
        EXPECT_EQ(list->classTree()->currentClass().name, "动画");
        // A text that matches nothing puts the tree back on the root.
        tname->setText("没有");
        click(d, "btnClassSearch");
        EXPECT_TRUE(list->classTree()->currentClass().isRoot());

        // "全选商品(Ctrl+A)"
        clickClass(list->classTree(), 1);
        list->selectAllBox()->setChecked(true);
        EXPECT_EQ(list->grid()->view()->selectionModel()->selectedRows().size(), 3);
        list->selectAllBox()->setChecked(false);
        // Only the row the commands act on stays selected.
        EXPECT_EQ(list->grid()->view()->selectionModel()->selectedRows().size(), 1);
        return d->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl");
    EXPECT_EQ(ui->unexpected(), 0);
}

// The class tree and the list agree: the list shows the class the tree stands on, however the
// tree moved (a click, the keys, the class search); while another filter shows goods of every
// class the tree stands on "所有类别"; the window opens again on the class the list still
// shows, and a print names the class of the rows it prints.
TEST_F(GoodsWindowTest, ClassTreeAndListAgree)
{
    addClass(5, 1, "1010", "纪录片");
    addClass(6, 5, "1010123", "自然");
    addClass(7, 1, "1012", "动画");
    addClass(8, 1, "1013", "空类");
    addStoredGoods("60000001", "海洋", 6, "1010123");
    addStoredGoods("70000001", "大闹天宫", 7, "1012", [](GoodsEntry& e) { e.performer = "周华健"; });
    addStoredGoods("20000001", "其他", 2, "1000");

    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Spxxgl*>(d);
        GoodsClassTree* tree = list->classTree();
        // The keys move the tree: the list follows.
        tree->view()->setCurrentIndex(tree->model()->indexOfClass(7));
        EXPECT_EQ(shownGoods(list), QStringList{"70000001"});
        // Typing in the class search moves the tree, and the list with it.
        auto* tname = box(d, "tname");
        tname->setText("jlp");
        Q_EMIT tname->textEdited("jlp");
        EXPECT_EQ(tree->currentClass().name, "纪录片");
        EXPECT_EQ(shownGoods(list), QStringList{"60000001"});
        // A quick search or the filter menu covers every class: the tree says so.
        type(d, "tkey", "zh");
        EXPECT_EQ(shownGoods(list), QStringList{"70000001"});
        EXPECT_TRUE(tree->currentClass().isRoot());
        clickClass(tree, 7);
        // Class 7 was clicked just before, so the root the tree shows afterwards comes from the
        // filter menu.
        list->filterMenu()->findChild<QAction*>("N_Filter2")->trigger();
        EXPECT_TRUE(tree->currentClass().isRoot());
        EXPECT_EQ(shownGoods(list).size(), 3);
        // The print's class caption names the class of the rows printed.
        clickClass(tree, 5);
        // The caption is the tree's current class 纪录片, and the one printed row is the goods of its
        // sub-class.
        const TFReport report = list->goodsListReport(false);
        EXPECT_EQ(report.variables().value("goodsclass").toString(), "纪录片");
        EXPECT_EQ(report.rows().size(), 1);
        return d->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl");

    // Shown again: the class filter lasts, and the tree stands on that class.
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Spxxgl*>(d);
        EXPECT_EQ(list->classTree()->currentClass().name, "纪录片");
        EXPECT_EQ(shownGoods(list), QStringList{"60000001"});
        clickClass(list->classTree(), 8);
        // The empty class shows an empty list rather than every goods.
        EXPECT_TRUE(shownGoods(list).isEmpty());
        return d->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl");

    // The class went away meanwhile: both show every class again.
    db().execSql("delete from jxc_goodsclass where gc_cid=8");
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Spxxgl*>(d);
        EXPECT_TRUE(list->classTree()->currentClass().isRoot());
        EXPECT_EQ(shownGoods(list).size(), 3);
        return d->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl");
    EXPECT_EQ(ui->unexpected(), 0);
}

// A new goods starts without the previous one's director; the modify dialog shows a blank
// director for a goods without one, whatever goods was edited before.
TEST_F(GoodsWindowTest, DirectorAndUnitNeverCarryOverToAnotherGoods)
{
    // A director row so the combo can offer 张艺谋; the second goods is stored with no unit.
    db().execSql("insert into jxc_color (color_sn,color_name,color_jm,color_click) values ('100001','张艺谋','ZYM',0)");
    addStoredGoods("20000001", "有导演", 2, "1000", [](GoodsEntry& e) { e.director = "张艺谋"; });
    addStoredGoods("20000002", "无导演", 2, "1000", [](GoodsEntry& e) { e.unit = ""; });

    ui->onDialog([&](QDialog* d) {
        auto* add = static_cast<GoodsEditor*>(d);
        chooseClass(add, 2);
        type(d, "g_name", "第一部");
        auto* director = child<QComboBox>(d, "comColor");
        director->setCurrentIndex(director->findText("张艺谋"));
        auto* unit = child<QComboBox>(d, "ComDw");
        unit->setCurrentIndex(unit->findText("张"));
        EXPECT_EQ(unit->currentText(), "张");
        QTest::keyClick(d, Qt::Key_F5);
        // After the save the name and director are cleared, so the second goods is stored with no
        // director and with the opening unit.
        EXPECT_EQ(box(d, "g_name")->text(), "");
        EXPECT_EQ(director->currentText(), "");
        EXPECT_EQ(child<QComboBox>(d, "ComDw")->currentText(), "瓶");   // the unit it opened with
        chooseClass(add, 2);
        type(d, "g_name", "第二部");
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl_Add");
    EXPECT_EQ(scalar("select color_name||'|'||dw_name from jxc_goods where g_name='第一部'"), "张艺谋|张");
    EXPECT_EQ(scalar("select color_name||'|'||dw_name from jxc_goods where g_name='第二部'"), "|瓶");

    // Opens the modify dialog for each goods in turn. The second must show a blank director and
    // unit even though the first had both.
    for (const char* sn : {"20000001", "20000002"}) {
        ui->onDialog([&](QDialog* listDlg) {
            auto* list = qobject_cast<TF_Spxxgl*>(listDlg);
            list->grid()->setCurrentRow(list->query().locate("g_sn", sn));
            ui->onDialog([&](QDialog* d) {
                const bool hasDirector = QString(sn) == "20000001";
                EXPECT_EQ(child<QComboBox>(d, "comColor")->currentText(), hasDirector ? "张艺谋" : "") << sn;
                EXPECT_EQ(child<QComboBox>(d, "ComDw")->currentText(), hasDirector ? "张" : "") << sn;
                return int(QDialog::Rejected);
            });
            click(listDlg, "btnModi");
            return listDlg->result();
        });
        WindowRegistry::instance().show("TF_Spxxgl");
    }
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(GoodsWindowTest, PriceChangeAndImportOpenOnlyWhenBuilt)
{
    addStoredGoods("30000001", "红高粱", 3, "1000100");
    // Without the two windows the buttons are disabled.
    WindowRegistry::instance().clear();
    WindowRegistry::instance().add("TF_Spxxgl", [] { return new TF_Spxxgl; });
    ui->onDialog([&](QDialog* d) {
        EXPECT_FALSE(child(d, "btnTj")->isEnabled());
        EXPECT_FALSE(child(d, "btnImport")->isEnabled());
        return d->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl");

    WindowRegistry::instance().clear();
    registerMasterdataWindows();
    QString seen;
    // Plain QDialogs registered under the two names are enough to enable both buttons.
    WindowRegistry::instance().add("TF_Spxxgl_Tj", [] { return new QDialog; });
    WindowRegistry::instance().add("TF_Spxxgl_Import", [] { return new QDialog; });
    ui->onDialog([&](QDialog* d) {
        EXPECT_TRUE(child(d, "btnTj")->isEnabled());
        EXPECT_TRUE(child(d, "btnImport")->isEnabled());
        ui->onDialog([&](QDialog*) {
            // The price-change window sees the current goods in HandoffGoods. The handler raises
            // the sale price in the table, so the check below shows that the list reloads
            // afterwards.
            seen = HandoffGoods;
            db().execSql("update jxc_goods set g_sj=30 where g_sn='30000001'");
            return int(QDialog::Accepted);
        });
        click(d, "btnTj");
        auto* list = qobject_cast<TF_Spxxgl*>(d);
        EXPECT_EQ(list->grid()->currentValue("g_sj").toDouble(), 30.0);
        // HandoffGoods is cleared after the window closes.
        EXPECT_EQ(HandoffGoods, "");
        ui->onDialog([&](QDialog*) { return int(QDialog::Accepted); });
        click(d, "btnImport");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl");
    EXPECT_EQ(seen, "30000001");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(GoodsWindowTest, DiscountsReclassAndForbidOnTheSelection)
{
    addStoredGoods("20000001", "甲", 2, "1000");
    // 30000001 is forbidden and has discount 0.95; the other two keep the default.
    addStoredGoods("30000001", "乙", 3, "1000100", [](GoodsEntry& e) {
        e.forbidden = true;
        e.discount = m("0.95");
    });
    addStoredGoods("40000001", "丙", 4, "1001");

    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Spxxgl*>(d);
        // The focused goods alone: its rate is offered.
        list->grid()->setCurrentRow(list->query().locate("g_sn", "30000001"));
        ui->onDialog([&](QDialog* zk) {
            EXPECT_EQ(child<QLabel>(zk, "Label_Num")->text(), "1");
            EXPECT_EQ(box(zk, "g_dzll")->text(), "0.95");
            click(zk, "btnExit");
            return zk->result();
        });
        click(d, "btnZk");
        EXPECT_EQ(goods("30000001", "g_dzll"), "0.95");

        // Two selected goods.
        selectRows(list, {"20000001", "40000001"});
        ui->onDialog([&](QDialog* zk) {
            EXPECT_EQ(child<QLabel>(zk, "Label_Num")->text(), "2");
            EXPECT_EQ(box(zk, "g_dzll")->text(), "1");
            type(zk, "g_dzll", "0");
            click(zk, "btnSave");
            EXPECT_EQ(ui->lastText("info"), "商品折扣必须大于0！");
            type(zk, "g_dzll", "0.8");
            QTest::keyClick(zk, Qt::Key_F5);
            return zk->result();
        });
        click(d, "btnZk");
        // The three values are joined: 0.8, 0.95 and 0.8. The goods outside the selection keeps
        // its rate.
        EXPECT_EQ(goods("20000001", "g_dzll") + goods("30000001", "g_dzll") + goods("40000001", "g_dzll"),
                  "0.80.950.8");

        // The whole class 1000 with its sub-class, forbidden goods included.
        list->classTree()->selectClass(2);
        ui->onDialog([&](QDialog* zlzk) {
            EXPECT_EQ(child<QLabel>(zlzk, "Label_Lei")->text(), "影碟");
            type(zlzk, "g_dzll", "0.85");
            click(zlzk, "btnSave");
            return zlzk->result();
        });
        list->classTree()->findChild<QAction*>("actZlzk")->trigger();
        EXPECT_EQ(goods("20000001", "g_dzll") + "|" + goods("30000001", "g_dzll") + "|" + goods("40000001", "g_dzll"),
                  "0.85|0.85|0.8");
        // With no class standing in the tree nothing is asked and nothing changes.
        list->classTree()->view()->setCurrentIndex(QModelIndex());
        list->classTree()->findChild<QAction*>("actZlzk")->trigger();
        EXPECT_EQ(goods("20000001", "g_dzll") + "|" + goods("30000001", "g_dzll") + "|" + goods("40000001", "g_dzll"),
                  "0.85|0.85|0.8");
        // The list followed the tree to the class; back to every class.
        list->classTree()->selectNodeAt(0);
        EXPECT_EQ(list->grid()->rowCount(), 3);

        // Re-class: nothing or the root chosen is refused; the goods keep their numbers.
        selectRows(list, {"20000001", "30000001"});
        ui->onDialog([&](QDialog* cls) {
            auto* c = qobject_cast<TF_Spxxgl_Class*>(cls);
            EXPECT_EQ(child<QLabel>(cls, "lNum")->text(), "2");
            EXPECT_TRUE(c->classTree()->currentClass().isRoot());
            click(cls, "btnSave");
            EXPECT_EQ(ui->lastText("info"), "请选择商品类别！");
            clickClass(c->classTree(), 1);
            ui->clearShown();
            click(cls, "btnSave");
            EXPECT_EQ(ui->lastText("info"), "请选择商品类别！");
            clickClass(c->classTree(), 4);
            EXPECT_EQ(child<QLabel>(cls, "lClass")->text(), "唱片");
            click(cls, "btnSave");
            return cls->result();
        });
        list->popupMenu()->findChild<QAction*>("N_Class")->trigger();
        // All three now sit under code 1001 and key 4, with their numbers unchanged.
        EXPECT_EQ(scalar("select group_concat(g_sn||':'||gc_cid,' ') from jxc_goods where gc_sn='1001'"),
                  "20000001:4 30000001:4 40000001:4");

        // Forbid toggles the focused goods; with several selected the item is disabled.
        selectRows(list, {"20000001", "40000001"});
        // Emitting contextMenuRequested is what updates which popup items are enabled for the
        // current selection.
        Q_EMIT list->grid()->contextMenuRequested(QPoint(0, 0));
        EXPECT_FALSE(list->popupMenu()->findChild<QAction*>("N_Jy")->isEnabled());
        EXPECT_FALSE(list->popupMenu()->findChild<QAction*>("N_Tj")->isEnabled());
        list->popupMenu()->hide();
        selectRows(list, {"30000001"});
        Q_EMIT list->grid()->contextMenuRequested(QPoint(0, 0));
        EXPECT_TRUE(list->popupMenu()->findChild<QAction*>("N_Jy")->isEnabled());
        list->popupMenu()->hide();
        // Two toggles take g_jy from -1 to 0 and back to -1, and the grid shows the new state.
        list->popupMenu()->findChild<QAction*>("N_Jy")->trigger();
        EXPECT_EQ(goods("30000001", "g_jy"), "0");
        list->popupMenu()->findChild<QAction*>("N_Jy")->trigger();
        EXPECT_EQ(goods("30000001", "g_jy"), "-1");
        EXPECT_FALSE(list->grid()->currentValue("g_jy").toInt() == 0);
        return d->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl");
    EXPECT_EQ(ui->unexpected(), 0);
    EXPECT_EQ(HandoffGoods, "");
}

TEST_F(GoodsWindowTest, DeleteRefusedWhileTheGoodsIsUsed)
{
    addStoredGoods("20000001", "有库存", 2, "1000");
    addStoredGoods("30000001", "无业务", 3, "1000100");
    // A stock row whose quantities are all 0 still counts as business and blocks the delete.
    db().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn) values (0,0,0,'20000001','100001')");
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Spxxgl*>(d);
        list->grid()->setCurrentRow(list->query().locate("g_sn", "20000001"));
        click(d, "btnDele");
        EXPECT_EQ(ui->lastText("info"), "该商品已发生过业务，不能删除！");
        list->grid()->setCurrentRow(list->query().locate("g_sn", "30000001"));
        // No keeps the goods; the grid is placed on it again before the Yes attempt.
        ui->answerNo();
        click(d, "btnDele");
        EXPECT_EQ(ui->lastText("question"), "您确定要删除该商品信息吗！");
        EXPECT_EQ(count("jxc_goods", "g_sn='30000001'"), 1);
        list->grid()->setCurrentRow(list->query().locate("g_sn", "30000001"));
        ui->answerYes();
        click(d, "btnDele");
        EXPECT_EQ(shownGoods(list), QStringList{"20000001"});
        return d->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl");
    EXPECT_EQ(count("jxc_goods", "g_sn='30000001'"), 0);
    EXPECT_EQ(count("jxc_goods", "g_sn='20000001'"), 1);
}

TEST_F(GoodsWindowTest, ListPrintsAndLabels)
{
    // 23 goods in class 3; only the first gets a barcode, the special flag and member price 15.5.
    for (int i = 1; i <= 23; ++i) {
        const QString sn = QString::number(30000000 + i);
        addStoredGoods(sn, "影片" + QString::number(i), 3, "1000100", [i](GoodsEntry& e) {
            if (i == 1) {
                e.barcode = "6901234567892";
                e.special = true;
                e.memberPrice = m("15.5");
            }
        });
    }
    addStoredGoods("40000001", "唱片一", 4, "1001");

    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Spxxgl*>(d);
        // Class 4 holds only 40000001, so the report has one row and rowCount 1.
        clickClass(list->classTree(), 4);
        const TFReport all = list->goodsListReport(false);
        EXPECT_EQ(all.variables().value("goodsclass").toString(), "唱片");
        EXPECT_EQ(all.variables().value("rowCount").toString(), "1");
        EXPECT_EQ(all.rows().size(), 1);
        EXPECT_EQ(all.rows().value(0).value("g_sn").toString(), "40000001");
        EXPECT_EQ(all.rows().value(0).value("g_jj").toString(), "10.00");
        const QString html = all.html();
        // No template file exists yet, so the built-in layout is used.
        EXPECT_FALSE(all.usedTemplateFile());
        EXPECT_TRUE(html.contains("商品基本信息"));
        EXPECT_TRUE(html.contains("商品类别：唱片"));

        // Preview through the menu.
        ui->onDialog([&](QDialog* preview) {
            EXPECT_EQ(preview->objectName(), "reportPreview");
            return int(QDialog::Accepted);
        });
        // N_PrintAll opens the preview dialog named reportPreview.
        list->popupMenu()->findChild<QAction*>("N_PrintAll")->trigger();

        // 23 selected labels fill three sheets of ten with 7 blank labels.
        clickClass(list->classTree(), 3);
        list->selectAllBox()->setChecked(true);
        EXPECT_EQ(list->selectedGoods().size(), 23);
        // true prints the selected goods: 23 labels on sheets of ten, padded to 30 places with 7
        // blank labels.
        const TFReport labels = list->labelReport(true);
        const QList<QVariantMap> rows = labels.rows("labels");
        EXPECT_EQ(rows.size(), 30);
        // Stops here so that the index reads below stay inside the list.
        if (rows.size() != 30)
            return d->result();
        int blanks = 0;
        for (const QVariantMap& r : rows)
            blanks += r.value("blank").toBool() ? 1 : 0;
        EXPECT_EQ(blanks, 7);
        EXPECT_EQ(labels.variables().value("sheets").toList().size(), 3);
        EXPECT_EQ(rows.at(0).value("hyj").toString(), "15.50");
        // The second goods has no member price given, and its label shows 20.00, the sale price
        // addStoredGoods sets.
        EXPECT_EQ(rows.at(1).value("hyj").toString(), "20.00");
        // Only the goods with a barcode gets an embedded PNG image.
        EXPECT_TRUE(rows.at(0).value("barcode").toString().startsWith("<img src=\"data:image/png;base64,"));
        EXPECT_FALSE(rows.at(1).contains("barcode"));
        const QString labelHtml = labels.html();
        // The caption appears once per filled label, 23 times.
        EXPECT_EQ(labelHtml.count("标价签"), 23);
        EXPECT_TRUE(labelHtml.contains("零售价￥20.00"));

        // Every goods of the catalogue but the discount item: 24 labels, 6 blanks.
        EXPECT_EQ(list->labelReport(false).rows("labels").size(), 30);

        // A template file that shows no barcode gets none drawn.
        QDir(program().dir()).mkpath("report");
        QFile f(program().dir() + "/report/goodslabel.html");
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The template lists only g_sn and has no barcode placeholder, so no barcode is generated.
        f.write("{{#labels}}[{{g_sn}}]{{/labels}}");
        f.close();
        const TFReport fromFile = list->labelReport(true);
        EXPECT_TRUE(fromFile.html().startsWith("[30000001]"));
        EXPECT_TRUE(fromFile.usedTemplateFile());
        EXPECT_FALSE(fromFile.rows("labels").at(0).contains("barcode"));
        return d->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl");
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(GoodsWindowTest, ExportWritesTheShownRows)
{
    addStoredGoods("20000001", "甲", 2, "1000", [](GoodsEntry& e) { e.barcode = "0012345"; });
    addStoredGoods("40000001", "丙", 4, "1001");
    const QString path = program().dir() + "/goods.xlsx";
    ui->onDialog([&](QDialog* d) {
        auto* list = qobject_cast<TF_Spxxgl*>(d);
        // Class 2 shows only 20000001; 40000001 belongs to class 4 and is not exported.
        clickClass(list->classTree(), 2);
        ui->chooseFile(path);
        click(d, "btnExport");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl");
    XlsxSheet sheet(path);
    ASSERT_TRUE(sheet.ok());
    // The sheet holds one header row and one data row.
    EXPECT_EQ(sheet.rows(), 2);
    EXPECT_EQ(sheet.rowTexts(0).mid(0, 4), (QStringList{"商品编码", "商品名称", "商品类别", "商品条码"}));
    // The barcode keeps its leading zeros.
    EXPECT_EQ(sheet.rowTexts(1).mid(0, 4), (QStringList{"20000001", "甲", "影碟", "0012345"}));
}

TEST_F(GoodsWindowTest, MainWindowGoodsCommandOpensTheList)
{
    // Command::Goods maps to the list window and is available with the fixture's data.
    EXPECT_EQ(commandWindowClass(Command::Goods), "TF_Spxxgl");
    EXPECT_TRUE(isCommandAvailable(Command::Goods));
    ui->onDialog([&](QDialog* d) {
        EXPECT_NE(qobject_cast<TF_Spxxgl*>(d), nullptr);
        return int(QDialog::Rejected);
    });
    openCommand(Command::Goods);
    EXPECT_EQ(ui->unexpected(), 0);

    // Adding goods needs a warehouse.
    db().execSql("delete from jxc_ckxx");
    ui->onDialog([&](QDialog* d) {
        click(d, "btnAdd");
        EXPECT_EQ(ui->lastText("info"), "请先添加仓库信息！");
        return d->result();
    });
    WindowRegistry::instance().show("TF_Spxxgl");
    EXPECT_EQ(ui->unexpected(), 0);
}

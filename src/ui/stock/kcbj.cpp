/*
 * Builds the stock-alarm window and its minimum-stock editor. TF_Kcbj opens the goods to reorder,
 * filtered by the key text and the warehouse combo, into the upper grid through the shared query
 * Q_Goods5. Every goods search then runs btnSearch1Click, which loads the current goods' movements
 * over the date period into the lower grid through Q_Jhxsmx. The flag settingUp_ keeps the
 * warehouse combo from searching while formShow refills it, and formShow then runs one search
 * itself. TF_Kcbj_Modi reads its goods number from HandoffGoods, which btnModiClick sets before
 * showing it by name, and stores the spin box value with setMinimumStock.
 */
#include "ui/stock/kcbj.h"

#include "logic/base/clock.h"
#include "logic/base/money.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/stock/goods_movements.h"
#include "logic/stock/stock_alarm.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/datepresetmenu.h"
#include "ui/blocks/typingfilter.h"
#include "ui/stock/kccx_mx.h"
#include "ui/stock/reorderlists.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/xlsxexport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using namespace querycols;

// Both grids are bound to these named shared queries of the data module, so reopening a query by
// name, as btnModiClick does, refreshes the grid that shows it.
const QString GoodsQuery = QStringLiteral("Q_Goods5");
const QString MovementQuery = QStringLiteral("Q_Jhxsmx");

// The layout "打印" previews: A4 portrait, the page number at the foot.
QString alarmLayout()
{
    // {{printDate}} and {{ckName}} match the variables alarmReport sets, and the columns and rows
    // sections take the table it passes to setTable.
    return QStringLiteral(
        "<html><body>"
        "<p align=\"center\" style=\"font-size:16pt; font-weight:bold;\">库存报警商品</p>"
        "<table width=\"100%\"><tr><td>打印日期：{{printDate}}</td><td align=\"right\">当前仓库：{{ckName}}</td></tr></table>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
        "style=\"border-collapse:collapse; border-color:#000000; border-style:solid;\">"
        "<thead><tr>{{#columns}}<th align=\"center\">{{caption}}</th>{{/columns}}</tr></thead>"
        "{{#rows}}<tr>{{#cells}}<td align=\"{{align}}\">{{text}}</td>{{/cells}}</tr>{{/rows}}"
        "</table></body></html>");
}

} // namespace

TF_Kcbj::TF_Kcbj(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Kcbj"));
    setWindowTitle(QStringLiteral("库存报警查询"));
    resize(980, 660);
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入商品相关信息进行查询："), this));
    tkey_ = new QLineEdit(this);
    tkey_->setObjectName(QStringLiteral("tkey"));
    installTypingFilter(tkey_);
    connect(tkey_, &QLineEdit::returnPressed, this, &TF_Kcbj::btnCxClick);
    top->addWidget(tkey_, 1);
    top->addWidget(new QLabel(QStringLiteral("当前仓库："), this));
    comCk_ = new QComboBox(this);
    comCk_->setObjectName(QStringLiteral("comCk"));
    comCk_->setMinimumWidth(140);
    // The index also changes while formShow refills the combo; settingUp_ stops each of those
    // changes from running a query, and formShow searches once at the end instead.
    connect(comCk_, &QComboBox::currentIndexChanged, this, [this] {
        if (!settingUp_)
            btnCxClick();
    });
    top->addWidget(comCk_);
    auto* cx = makeButton(QStringLiteral("查询(F2)"), QStringLiteral("btnCx"), this);
    connect(cx, &QPushButton::clicked, this, &TF_Kcbj::btnCxClick);
    top->addWidget(cx);
    root->addLayout(top);

    auto* bar = new QHBoxLayout;
    // Each call creates a button, connects its clicked signal to the given lambda and appends it
    // to bar, so the call order below is the order the buttons appear in.
    auto button = [&](const char* caption, const char* name, auto slot) {
        QPushButton* b = makeButton(QString::fromUtf8(caption), QString::fromLatin1(name), this);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
    };
    button("修改数量", "btnModi", [this] { btnModiClick(); });
    button("进货参考", "btnJhck", [this] { showReferences(true); });
    button("退货参考", "btnThck", [this] { showReferences(false); });
    button("打印", "btnPrin", [this] { btnPrinClick(); });
    button("导出", "btnExport", [this] { btnExportClick(); });
    button("退出", "btnExit", [this] { reject(); });
    bar->addStretch();
    root->addLayout(bar);

    auto* split = new QSplitter(Qt::Vertical, this);
    cxGrid1_ = new TFGrid(split);
    cxGrid1_->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1_->setColumns({text("g_sn", "商品编号"), text("g_name", "商品名称", 220), text("dw_name", "单位"),
                          text("gg_name", "主演主唱", 140), text("color_name", "导演", 120), quantity("kc", "当前库存"),
                          quantity("g_zdkc", "最低库存")});
    cxGrid1_->setFooter({FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("商品合计：")),
                         FooterCell::count(QStringLiteral("g_name"))});
    // A single click on a goods row reloads the lower grid for that goods, using the current
    // period and warehouse.
    connect(cxGrid1_->view(), &QTableView::clicked, this, [this] { btnSearch1Click(); });
    connect(cxGrid1_, &TFGrid::rowDoubleClicked, this, [this] { showDetail(); });
    goodsMenu_ = new QMenu(this);
    goodsMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* addJh = goodsMenu_->addAction(QStringLiteral("添加到进货参考(&Y)"));
    addJh->setObjectName(QStringLiteral("btnAddJh"));
    connect(addJh, &QAction::triggered, this, [this] { addToReferences(true); });
    QAction* addTh = goodsMenu_->addAction(QStringLiteral("添加到退货参考(&Z)"));
    addTh->setObjectName(QStringLiteral("btnAddTh"));
    connect(addTh, &QAction::triggered, this, [this] { addToReferences(false); });
    connect(cxGrid1_, &TFGrid::contextMenuRequested, this, [this](const QPoint& at) { goodsMenu_->popup(at); });

    auto* lower = new QWidget(split);
    auto* lowerLay = new QVBoxLayout(lower);
    lowerLay->setContentsMargins(0, 0, 0, 0);
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("进货销售明细："), lower));
    gname_ = new QLabel(lower);
    gname_->setObjectName(QStringLiteral("gname"));
    period->addWidget(gname_);
    period->addStretch();
    period->addWidget(new QLabel(QStringLiteral("查询日期："), lower));
    // The callback reruns the movement search when the period changes; only the two date boxes and
    // the preset menu are kept from what addPeriodBoxes returns.
    const PeriodBoxes boxes = addPeriodBoxes(period, lower, [this] { btnSearch1Click(); });
    tdate1_ = boxes.from;
    tdate2_ = boxes.to;
    presetMenu_ = boxes.menu;
    auto* search = makeButton(QStringLiteral("查询"), QStringLiteral("btnSearch1"), lower);
    connect(search, &QPushButton::clicked, this, &TF_Kcbj::btnSearch1Click);
    period->addWidget(search);
    lowerLay->addLayout(period);
    cxGrid2_ = new TFGrid(lower);
    cxGrid2_->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2_->setColumns({text("rq", "日期"), text("djh", "单据号", 130), text("dnote", "说明"),
                          text("ghskh", "供货商/客户", 150), quantity("rksl", "入库数"), quantity("cksl", "出库数"),
                          text("ck_name", "仓库"), text("u_name", "经办人"), text("a_name", "操作员")});
    cxGrid2_->setFooter({FooterCell::caption(QStringLiteral("rq"), QStringLiteral("单据合计：")),
                         FooterCell::count(QStringLiteral("djh")), quantitySum("rksl"), quantitySum("cksl")});
    lowerLay->addWidget(cxGrid2_, 1);
    split->addWidget(cxGrid1_);
    split->addWidget(lower);
    root->addWidget(split, 1);

    // F2 is consumed here as the search key; returning false lets every other key go on to normal
    // handling.
    new KeyPreview(this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_F2) {
            btnCxClick();
            return true;
        }
        return false;
    });
}

void TF_Kcbj::formShow()
{
    // Set before the combo is refilled and its index reset, because both changes emit
    // currentIndexChanged and would otherwise each run a search.
    settingUp_ = true;
    guarded([this] {
        fillCxComboBoxKeyed(F_DataModule->db(), comCk_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                            QStringLiteral("ck_sn"), QStringLiteral("id"), QStringLiteral("所有仓库"));
    });
    comCk_->setCurrentIndex(0);
    tkey_->clear();
    // The period is set before the search, because btnCxClick ends in btnSearch1Click, which reads
    // both date boxes.
    setDatePresetRange(tdate1_, tdate2_, DatePreset::ThisMonth);
    btnCxClick();
    settingUp_ = false;
}

QString TF_Kcbj::warehouseKey() const
{
    return currentFilterKey(comCk_);
}

void TF_Kcbj::btnCxClick()
{
    // The statement takes the key text and the warehouse key; the goods grid is then bound to the
    // reopened shared query, and the movement grid follows for whichever goods row is current.
    const SqlStatement s = stockAlarmStatement(tkey_->text(), warehouseKey());
    guarded([&] {
        SharedQuery& q = F_DataModule->query(GoodsQuery);
        q.openQuery(s.sql, s.params);
        cxGrid1_->setModel(&q);
    });
    btnSearch1Click();
}

void TF_Kcbj::btnSearch1Click()
{
    // With an empty goods list the goods number is empty and the name label is cleared, yet the
    // movement query still runs with that empty number.
    const bool any = cxGrid1_->rowCount() > 0;
    const QString goods = any ? cxGrid1_->currentValue(QStringLiteral("g_sn")).toString() : QString();
    gname_->setText(any ? cxGrid1_->currentValue(QStringLiteral("g_name")).toString() : QString());
    const SqlStatement s =
        tradeMovementStatement({goods, DateRange{tdate1_->date(), tdate2_->date()}, warehouseKey()});
    guarded([&] {
        SharedQuery& q = F_DataModule->query(MovementQuery);
        q.openQuery(s.sql, s.params);
        cxGrid2_->setModel(&q);
    });
}

void TF_Kcbj::btnModiClick()
{
    // Only acts when warehouseKey() is empty and at least one goods is listed; with any non-empty
    // warehouse key the button does nothing.
    if (!warehouseKey().isEmpty() || cxGrid1_->rowCount() == 0)
        return;
    // HandoffGoods is how the editor learns the goods: its formShow reads it, so it has to be set
    // before the show call.
    HandoffGoods = cxGrid1_->currentValue(QStringLiteral("g_sn")).toString();
    WindowRegistry::instance().show(QStringLiteral("TF_Kcbj_Modi"));
    // The goods query is reopened after the show call so the grid can pick up a changed minimum
    // stock.
    guarded([] { F_DataModule->query(GoodsQuery).reopen(); });
}

void TF_Kcbj::showReferences(bool purchase)
{
    // HandoffCaller tells the reference window which list to show: "jh" for purchase, "th" for
    // returns.
    HandoffCaller = purchase ? QStringLiteral("jh") : QStringLiteral("th");
    WindowRegistry::instance().show(QStringLiteral("TF_Kccx_Jth"));
}

void TF_Kcbj::addToReferences(bool purchase)
{
    if (cxGrid1_->rowCount() == 0)
        return;
    addJth(cxGrid1_->currentValue(QStringLiteral("g_sn")).toString(), purchase, this);
}

TFReport TF_Kcbj::alarmReport() const
{
    TFReport rep(F_DataModule->path(QStringLiteral("report")), QString(), alarmLayout());
    rep.setVariable(QStringLiteral("printDate"), Clock::todayText());
    rep.setVariable(QStringLiteral("ckName"), comCk_->currentText());
    // The printed columns are chosen here, independently of the grid's: the name comes before the
    // number, and the minimum, captioned "库存下限", before the current stock.
    rep.setTable(cxGrid1_->shownTable({text("g_name", "商品名称"), text("g_sn", "商品编号"), text("dw_name", "单位"),
                                       text("gg_name", "主演主唱"), text("color_name", "导演"),
                                       quantity("g_zdkc", "库存下限"), quantity("kc", "当前库存")}));
    return rep;
}

void TF_Kcbj::btnPrinClick()
{
    guarded([this] { alarmReport().preview(this); });
}

void TF_Kcbj::btnExportClick()
{
    exportGridToXlsx(*cxGrid1_, this, true);
}

void TF_Kcbj::showDetail()
{
    if (cxGrid1_->rowCount() == 0)
        return;
    showGoodsStockDetail(cxGrid1_->currentValue(QStringLiteral("g_sn")).toString(),
                         cxGrid1_->currentValue(QStringLiteral("g_name")).toString());
}

// ---------------------------------------------------------------------------

TF_Kcbj_Modi::TF_Kcbj_Modi(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Kcbj_Modi"));
    setWindowTitle(QStringLiteral("修改商品库存下限"));
    auto* root = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* form = new QGridLayout(group);
    // Each entry pairs a caption with a jxc_goods column; the value label's objectName keeps that
    // column so formShow can look the label's text up in the fetched row.
    const struct {
        const char* caption;
        const char* field;
    } shown[] = {{"商品编号：", "g_sn"},   {"商品名称：", "g_name"}, {"主演主唱：", "gg_name"},
                 {"单位：", "dw_name"},     {"导演：", "color_name"}, {"当前库存：", "g_kc"},
                 {"备注：", "g_bz"},       {"库存下限：", "g_zdkc"}};
    int row = 0;
    for (const auto& f : shown) {
        form->addWidget(new QLabel(QString::fromUtf8(f.caption), group), row, 0);
        auto* value = new QLabel(group);
        value->setObjectName(QString::fromLatin1(f.field));
        form->addWidget(value, row++, 1);
        fields_ << value;
    }
    root->addWidget(group);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("新库存下限："), this));
    tsl_ = new QSpinBox(this);
    tsl_->setObjectName(QStringLiteral("tsl"));
    tsl_->setRange(-9999, 99999);   // a whole number of at most five characters
    line->addWidget(tsl_, 1);
    root->addLayout(line);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnOKClick(); });
}

void TF_Kcbj_Modi::formShow()
{
    guarded([this] {
        const QList<QVariantMap> rows =
            F_DataModule->db().selectRows(QStringLiteral("select * from jxc_goods where g_sn=?"), {HandoffGoods});
        // value(0) yields an empty map when no goods has this number, so every label is simply
        // blanked instead of failing.
        const QVariantMap r = rows.value(0);
        for (QLabel* l : fields_) {
            const QVariant v = r.value(l->objectName());
            // Only the current stock g_kc is formatted through Money; every other column is shown
            // as its stored value converted to text.
            l->setText(l->objectName() == QStringLiteral("g_kc") ? Money::fromVariant(v).toString() : v.toString());
        }
    });
    // The spin box starts at 1 on each show, not at the goods' present minimum; it is then focused
    // and selected so typing replaces it.
    tsl_->setValue(1);
    tsl_->setFocus();
    tsl_->selectAll();
}

void TF_Kcbj_Modi::btnOKClick()
{
    // interpretText parses text still being typed, so value() returns what the user entered even
    // if focus never left the box.
    tsl_->interpretText();
    // The dialog accepts only when guarded returns true; otherwise it stays open with the entered
    // value.
    if (guarded([this] { setMinimumStock(F_DataModule->db(), HandoffGoods, tsl_->value()); }))
        accept();
}

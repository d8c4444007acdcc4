/*
 * Builds the stock detail window for one goods: a period and warehouse filter row above a vertical
 * splitter with two grids. The upper grid lists movements read through goodsMovementStatement and
 * the lower one the goods' stock from goodsStockStatement. showGoodsStockDetail stores the goods
 * in the shared HandoffGoods before the registry shows the window, and every search reads it from
 * there. formShow fills the warehouse combo, resets the period to this month and searches. A row
 * previews its document's print, chosen by the number's first two characters, and the filter menu
 * narrows the upper grid to one document kind.
 */
#include "ui/stock/kccx_mx.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/stock/goods_movements.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/datepresetmenu.h"
#include "ui/trade/docprints.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/xlsxexport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

using namespace querycols;

// Data-module query names the two grids are bound to; each search reopens the query by name and
// sets it as the grid's model again.
const QString LedgerQuery = QStringLiteral("Q_KccxMx1");
const QString StockQuery = QStringLiteral("Q_KccxMx2");

// "单据过滤": caption and the code its numbers hold ('' every row).
const struct {
    const char* caption;
    const char* code;
} DocumentFilters[] = {
    {"进货入库单(&Q)", "CJ"}, {"退货出库单(&R)", "CT"}, {"出货出库单(&S)", "XS"}, {"退货入库单(&T)", "XT"},
    {"库存调拨单(&U)", "DB"}, {"商品报损单(&V)", "BS"}, {"商品报溢单(&W)", "BY"}, {"商品拆分单(&X)", "CF"},
    {"商品捆绑单(&Y)", "KB"}, {"所有单据(&Z)", ""},
};

// The kinds whose saved document a row previews, by the number's first two characters.
const QStringList PreviewedKinds = {QStringLiteral("XS"), QStringLiteral("XT"), QStringLiteral("CJ"),
                                    QStringLiteral("CT"), QStringLiteral("DB"), QStringLiteral("BS"),
                                    QStringLiteral("BY"), QStringLiteral("CF"), QStringLiteral("KB")};

} // namespace

TF_Kccx_Mx::TF_Kccx_Mx(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Kccx_Mx"));
    setWindowTitle(QStringLiteral("商品库存明细表"));
    resize(980, 640);
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    // The period boxes get the search as their callback, so the date widgets and preset menu can
    // start a search without the button.
    const PeriodBoxes period = addPeriodBoxes(top, this, [this] { btnSearch1Click(); });
    tdate1_ = period.from;
    tdate2_ = period.to;
    presetMenu_ = period.menu;
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("所在仓库："), this));
    comCk_ = new QComboBox(this);
    comCk_->setObjectName(QStringLiteral("comCk"));
    comCk_->setMinimumWidth(140);
    top->addWidget(comCk_);
    auto* search = makeButton(QStringLiteral("查询"), QStringLiteral("btnSearch1"), this);
    connect(search, &QPushButton::clicked, this, &TF_Kccx_Mx::btnSearch1Click);
    top->addWidget(search);
    top->addStretch();
    root->addLayout(top);

    auto* bar = new QHBoxLayout;
    auto* view = makeButton(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan"), this);
    connect(view, &QPushButton::clicked, this, &TF_Kccx_Mx::btn_ChaKanClick);
    auto* filter = makeButton(QStringLiteral("单据过滤"), QStringLiteral("btn_Filter"), this);
    filterMenu_ = new QMenu(this);
    filterMenu_->setObjectName(QStringLiteral("PopupMenu_Filter"));
    // Each entry becomes an action named "mnuFilter" plus its code, with the empty code named
    // "mnuFilterAll"; the lambda captures the code by value, so each action applies its own kind.
    for (const auto& f : DocumentFilters) {
        const QString code = QString::fromLatin1(f.code);
        QAction* a = filterMenu_->addAction(QString::fromUtf8(f.caption));
        a->setObjectName(QStringLiteral("mnuFilter") + (code.isEmpty() ? QStringLiteral("All") : code));
        connect(a, &QAction::triggered, this, [this, code] { setFilter(code); });
    }
    // Mapping (0, height) to global coordinates opens the menu at the button's bottom-left corner,
    // directly under it.
    connect(filter, &QPushButton::clicked, this,
            [this, filter] { filterMenu_->popup(filter->mapToGlobal(QPoint(0, filter->height()))); });
    auto* exportButton = makeButton(QStringLiteral("导出"), QStringLiteral("btn_Export"), this);
    connect(exportButton, &QPushButton::clicked, this, &TF_Kccx_Mx::btnExportClick);
    auto* exit = makeButton(QStringLiteral("退出"), QStringLiteral("btn_Exit"), this);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* b : {view, filter, exportButton, exit})
        bar->addWidget(b);
    bar->addStretch();
    root->addLayout(bar);

    auto* split = new QSplitter(Qt::Vertical, this);
    cxGrid1_ = new TFGrid(split);
    cxGrid1_->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1_->setColumns({text("rq", "日期"), text("djh", "单据号", 130), text("dnote", "说明", 180),
                          text("ghskh", "供货商/客户", 150), quantity("rksl", "入库数"), quantity("cksl", "出库数"),
                          GridColumn::amount(QStringLiteral("dj"), QStringLiteral("单价")),
                          GridColumn::amount(QStringLiteral("zje"), QStringLiteral("总金额")),
                          text("ck_name", "仓库名称"), text("u_name", "经办人"), text("a_name", "操作员")});
    // The footer counts document numbers and sums both quantity columns, so it totals only the
    // rows a filter leaves.
    cxGrid1_->setFooter({FooterCell::caption(QStringLiteral("rq"), QStringLiteral("单据合计：")),
                         FooterCell::count(QStringLiteral("djh")), quantitySum("cksl"), quantitySum("rksl")});
    connect(cxGrid1_, &TFGrid::rowDoubleClicked, this, [this] { btn_ChaKanClick(); });
    cxGrid2_ = new TFGrid(split);
    cxGrid2_->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2_->setColumns({text("g_sn", "商品编号"), text("g_name", "商品名称", 200), text("ck_name", "所在仓库"),
                          quantity("kc_sl", "当前库存"), text("dw_name", "单位"), text("gg_name", "主演主唱", 140),
                          text("color_name", "导演", 120)});
    cxGrid2_->setFooter({quantitySum("kc_sl")});
    split->addWidget(cxGrid1_);
    split->addWidget(cxGrid2_);
    // A 3:1 stretch gives the ledger three quarters of the splitter's height and the stock rows
    // one quarter.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    root->addWidget(split, 1);
}

void TF_Kccx_Mx::formShow()
{
    guarded([this] {
        fillCxComboBoxKeyed(F_DataModule->db(), comCk_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                            QStringLiteral("ck_sn"), QStringLiteral("id"), QStringLiteral("所有仓库"));
    });
    // Index 0 is the "所有仓库" entry the fill puts first, so each show starts over every warehouse.
    comCk_->setCurrentIndex(0);
    setDatePresetRange(tdate1_, tdate2_, DatePreset::ThisMonth);
    btnSearch1Click();
}

void TF_Kccx_Mx::btnSearch1Click()
{
    // Dropping the grid filter first means a new search always shows every document kind, whatever
    // "单据过滤" chose before.
    cxGrid1_->clearFilter();
    // The goods comes from HandoffGoods and the warehouse from the combo's filter key; the period
    // is the two dates as entered.
    const GoodsMovementFilter f{HandoffGoods, DateRange{tdate1_->date(), tdate2_->date()}, currentFilterKey(comCk_)};
    guarded([&] {
        const SqlStatement ledger = goodsMovementStatement(f);
        SharedQuery& q1 = F_DataModule->query(LedgerQuery);
        q1.openQuery(ledger.sql, ledger.params);
        cxGrid1_->setModel(&q1);
        // The stock statement takes only the goods, so the period and warehouse never narrow the
        // lower grid.
        const SqlStatement stock = goodsStockStatement(HandoffGoods);
        SharedQuery& q2 = F_DataModule->query(StockQuery);
        q2.openQuery(stock.sql, stock.params);
        cxGrid2_->setModel(&q2);
    });
}

void TF_Kccx_Mx::setFilter(const QString& code)
{
    // An empty code gives a default GridFilter, which shows every row; "DB", for example, keeps
    // the rows whose djh contains "DB" anywhere, not only at its start.
    cxGrid1_->setFilter(code.isEmpty() ? GridFilter() : GridFilter::anyContains({QStringLiteral("djh")}, code));
}

void TF_Kccx_Mx::btn_ChaKanClick()
{
    if (cxGrid1_->rowCount() == 0)
        return;
    const QString number = cxGrid1_->currentValue(QStringLiteral("djh")).toString();
    // The kind is the number's first two characters, e.g. "XS0012" gives "XS"; an empty number or
    // an unlisted kind shows nothing.
    if (!PreviewedKinds.contains(number.left(2)))
        return;
    guarded([&] {
        Database& db = F_DataModule->db();
        const QString prefix = number.left(2);
        // Split and bundle documents have their own print builder, keyed by SplitBundleKind; every
        // other listed kind uses savedDocumentPrint, and an empty result previews nothing.
        const std::optional<DocumentPrint> p =
            prefix == QLatin1String("CF")   ? splitBundlePrint(db, SplitBundleKind::Split, number)
            : prefix == QLatin1String("KB") ? splitBundlePrint(db, SplitBundleKind::Bundle, number)
                                            : savedDocumentPrint(db, number);
        if (p)
            p->report().preview(this);
    });
}

void TF_Kccx_Mx::btnExportClick()
{
    exportGridToXlsx(*cxGrid1_, this, true);
}

void showGoodsStockDetail(const QString& goods, const QString& goodsName)
{
    // The searches read the goods from HandoffGoods rather than from a parameter, so it must be
    // set before the registry shows the window.
    HandoffGoods = goods;
    WindowRegistry::instance().show(QStringLiteral("TF_Kccx_Mx"),
                                    QStringLiteral("商品库存明细表(") + goodsName + QStringLiteral(")"));
}

/*
 * Drives one tab of the split or bundle wizard: a stack of three step pages under a shared header
 * (number, date, handler, note), plus a goods picker frame that takes the place of the steps while
 * open. Step one chooses the warehouse, the goods and the quantity. Step two keeps component lines
 * in the database under the current document number and shows them through the kind's line query.
 * Step three writes a preview and shows it, and saving posts the document built by document() and
 * calls initialise() again. The flag initialising_ mutes the date and warehouse handlers while
 * initialise() refills the controls; the picker reports its choice by pickerList_.
 */
#include "ui/stock/cfkb_page.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/codes.h"
#include "logic/core/datamodule.h"
#include "logic/core/ledger_books.h"
#include "logic/core/lookups.h"
#include "logic/core/textservice.h"
#include "logic/stock/stock_books.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/typingfilter.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/moneyedit.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace {

using namespace querycols;

// Offers as handlers only users whose u_kc is not zero and whose name is neither empty nor null.
const QString PageHandlerWhere = QStringLiteral("where u_kc<>0 and u_name<>'' and u_name is not null");
// A whole-number display with a separate negative section, shared by both quantity editors.
const QString QuantityFormat = QStringLiteral("0;-0");
// One shared query feeds the picker grid; loadPicker reopens it for each list and startWith
// locates goods in it.
const QString PickerQuery = QStringLiteral("Q_Goods3");

// The picker's columns over every list: the goods with kc (its stock in the list's sense),
// the purchase price g_jj and, for the split's source list, the warehouse row's kc_cbj.
const QString GoodsColumns = QStringLiteral("a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_jj");
// Appended to every picker query, so goods whose g_jy is not zero and the row with that fixed
// number never appear in any list.
const QString InUse = QStringLiteral("a.g_jy=0 and a.g_sn<>'00000000'");

// Value labels are blue with a minimum width of 80, which sets them apart from the caption labels
// beside them.
QLabel* pageValueLabel(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(80);
    l->setStyleSheet(QStringLiteral("color:blue;"));
    return l;
}

QToolButton* pickerButton(const QString& name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("..."));
    return b;
}

// A maxLength of zero or less keeps the editor's default limit; every text box gets the typing
// filter.
QLineEdit* textBox(const QString& name, int maxLength, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    installTypingFilter(e);
    return e;
}

// Amounts on the page are shown with two decimals, e.g. 37.5 shows as "37.50".
QString moneyText(Money m)
{
    return formatNumber(m, fmt::Decimal2);
}

// Every footer cell on this page is drawn in red.
FooterCell redCell(const FooterCell& c)
{
    return c.coloured(Qt::red);
}

} // namespace

// ===========================================================================
// One wizard tab

SplitBundlePage::SplitBundlePage(SplitBundleKind kind, QWidget* parent)
    : QWidget(parent)
    , kind_(kind)
    , split_(kind == SplitBundleKind::Split)
    , tables_(splitBundleTables(kind))
{
    // The object name tells the two tabs apart: "tabCf" for the split and "tabKb" for the bundle.
    setObjectName(split_ ? QStringLiteral("tabCf") : QStringLiteral("tabKb"));
    auto* root = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("单号："), this), 0, 0);
    gldjh_ = makeNumberLabel(QStringLiteral("gldjh"), this);
    gldjh_->setStyleSheet(QStringLiteral("color:red; font-weight:bold;"));
    head->addWidget(gldjh_, 0, 1);
    head->addWidget(new QLabel(split_ ? QStringLiteral("拆分日期：") : QStringLiteral("捆绑日期："), this), 0, 2);
    date_ = new QDateEdit(this);
    date_->setObjectName(QStringLiteral("dateCf"));
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_->setCalendarPopup(true);
    head->addWidget(date_, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("经办人："), this), 0, 4);
    comUser_ = new QComboBox(this);
    comUser_->setObjectName(QStringLiteral("comUser"));
    head->addWidget(comUser_, 0, 5);
    head->addWidget(new QLabel(QStringLiteral("备 注："), this), 1, 0);
    tnote_ = textBox(QStringLiteral("tnote"), 32, this);
    head->addWidget(tnote_, 1, 1, 1, 5);
    root->addLayout(head);

    // The page order must match the step values used by showStep and step(): goods, then lines,
    // then result.
    steps_ = new QStackedWidget(this);
    steps_->addWidget(buildGoodsStep());
    steps_->addWidget(buildLinesStep());
    steps_->addWidget(buildResultStep());
    root->addWidget(steps_, 1);
    picker_ = buildPicker();
    root->addWidget(picker_, 1);
    // The picker starts hidden; setPickerVisible swaps it with the steps.
    picker_->setVisible(false);

    // A date set by initialise() is not taken as a user change, so it does not trigger
    // renumbering.
    connect(date_, &QDateEdit::dateChanged, this, [this] {
        if (!initialising_)
            dateChanged();
    });
}

QWidget* SplitBundlePage::buildGoodsStep()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* group = new QGroupBox(split_ ? QStringLiteral("选择要拆分的商品") : QStringLiteral("选择捆绑成的商品"), page);
    auto* g = new QVBoxLayout(group);
    // The split page gets a two-part title and an extra rule that the quantity may not exceed the
    // stock; the bundle page gets one combined line.
    if (split_) {
        auto* title = new QHBoxLayout;
        title->addWidget(new QLabel(QStringLiteral("第一步："), group));
        title->addWidget(new QLabel(QStringLiteral("选择被拆分的商品"), group));
        title->addStretch();
        g->addLayout(title);
        g->addWidget(new QLabel(
            QStringLiteral("选择被拆商品所在的仓库、被拆分的商品、需要拆分的数量，拆分数量不允许大于库存量。"), group));
    } else {
        g->addWidget(new QLabel(QStringLiteral("第一步：选择捆绑成的商品所在的仓库、捆绑成的商品、捆绑的数量。"), group));
    }

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(split_ ? QStringLiteral("出库仓库：") : QStringLiteral("入库仓库："), group), 0, 0);
    comCk_ = new QComboBox(group);
    comCk_->setObjectName(QStringLiteral("comCk"));
    form->addWidget(comCk_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("商品编号："), group), 1, 0);
    auto* goodsLine = new QHBoxLayout;
    tgsn_ = textBox(QStringLiteral("tgsn"), 32, group);
    goodsLine->addWidget(tgsn_, 1);
    QToolButton* btnGoods = pickerButton(QStringLiteral("btnGoods"), group);
    goodsLine->addWidget(btnGoods);
    form->addLayout(goodsLine, 1, 1);
    form->addWidget(new QLabel(split_ ? QStringLiteral("拆分数量：") : QStringLiteral("捆绑数量："), group), 2, 0);
    // Whole quantities only (no decimals) and no negatives; clearGoods resets the value to 1.
    tsl_ = new MoneyEdit(0, 7, QuantityFormat, group);
    tsl_->setObjectName(QStringLiteral("tsl"));
    tsl_->setNegativeAllowed(false);
    form->addWidget(tsl_, 2, 1);

    // Each call puts a caption at (row, col) and its value label at col + 1, and returns the value
    // label.
    const auto info = [&](int row, int col, const QString& caption, const QString& name) {
        form->addWidget(new QLabel(caption, group), row, col);
        QLabel* l = pageValueLabel(name, group);
        form->addWidget(l, row, col + 1);
        return l;
    };
    lblName_ = info(0, 2, QStringLiteral("商品名称："), QStringLiteral("lblName"));
    lblKc_ = info(1, 2, QStringLiteral("当前库存："), QStringLiteral("lblKc"));
    lblGg_ = info(2, 2, QStringLiteral("主演主唱："), QStringLiteral("lblGg"));
    lblDw_ = info(0, 4, QStringLiteral("单位："), QStringLiteral("lblDw"));
    lblCbj_ = info(1, 4, QStringLiteral("成本价："), QStringLiteral("lblCbj"));
    // Only the split has a total label, so lblZje_ stays null on the bundle page; clearGoods,
    // showGoodsInfo and quantityChanged allow for that.
    if (split_)
        lblZje_ = info(2, 4, QStringLiteral("拆分总额："), QStringLiteral("lblZje"));
    g->addLayout(form);
    v->addWidget(group);
    v->addStretch();

    auto* cancel = makeButton(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel1"), page);
    auto* next = makeButton(QStringLiteral("下一步(&N)"), QStringLiteral("btnNext1"), page);
    addButtonRow(v, {cancel, next});

    connect(btnGoods, &QToolButton::clicked, this, &SplitBundlePage::btnGoodsClick);
    connect(tgsn_, &QLineEdit::textEdited, this, &SplitBundlePage::goodsTyped);
    // A warehouse change is ignored during initialise() and while no goods number has been typed,
    // because warehouseChanged looks the goods up in the new warehouse.
    connect(comCk_, &QComboBox::currentIndexChanged, this, [this] {
        if (!initialising_ && !tgsn_->text().isEmpty())
            warehouseChanged();
    });
    // Only user edits of the quantity recompute the split total; setValue calls from code do not
    // go through here.
    connect(tsl_, &MoneyEdit::valueEdited, this, [this] { quantityChanged(); });
    connect(cancel, &QPushButton::clicked, this, &SplitBundlePage::closeRequested);
    // The button drops the bool result of btnNext1Click; the result is for other callers.
    connect(next, &QPushButton::clicked, this, [this] { btnNext1Click(); });
    return page;
}

QWidget* SplitBundlePage::buildLinesStep()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);

    // This box repeats the step-one choice; btnNext1Click fills its labels when it moves to step
    // two.
    auto* infoBox = new QGroupBox(split_ ? QStringLiteral("被拆分的商品信息") : QStringLiteral("捆绑成的商品信息"), page);
    auto* info = new QHBoxLayout(infoBox);
    const auto item = [&](const QString& caption, const QString& name) {
        info->addWidget(new QLabel(caption, infoBox));
        QLabel* l = pageValueLabel(name, infoBox);
        info->addWidget(l);
        return l;
    };
    infoSn_ = item(QStringLiteral("商品编号："), QStringLiteral("infoSn"));
    infoName_ = item(QStringLiteral("商品名称："), QStringLiteral("infoName"));
    infoCk_ = item(QStringLiteral("仓库名称："), QStringLiteral("infoCk"));
    infoSl_ = item(split_ ? QStringLiteral("拆分数量：") : QStringLiteral("捆绑数量："), QStringLiteral("infoSl"));
    infoJe_ = item(split_ ? QStringLiteral("拆分金额：") : QStringLiteral("库存成本："), QStringLiteral("infoJe"));
    info->addWidget(new QLabel(QStringLiteral("元"), infoBox));
    info->addStretch();
    v->addWidget(infoBox);

    auto* linesBox = new QGroupBox(split_ ? QStringLiteral("拆分成的商品") : QStringLiteral("捆绑的商品"), page);
    auto* l = new QVBoxLayout(linesBox);
    l->addWidget(new QLabel(
        split_ ? QStringLiteral("第二步：在“商品编号/名称”的文本框中选择要拆分成的商品，然后点击“新增商品”按钮，"
                                "在弹出的窗口中选择入库仓库、\n拆分成的数量、拆分成商品的成本价，确定后把该商品添加到列表中。")
               : QStringLiteral("第二步：在“商品编号/名称”的文本框中选择被捆绑的商品，然后点击“新增商品”按钮，"
                                "在弹出的窗口中选择入库仓库、\n捆绑数量、捆绑商品的成本价，确定后把该商品添加到列表中。"),
        linesBox));
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("商品编号/名称："), linesBox));
    tsearch_ = textBox(QStringLiteral("tsearch"), 32, linesBox);
    bar->addWidget(tsearch_, 1);
    QToolButton* btnSearch = pickerButton(QStringLiteral("btnSearch"), linesBox);
    bar->addWidget(btnSearch);
    auto* btnAdd = makeButton(QStringLiteral("新增商品"), QStringLiteral("btnAdd"), linesBox);
    btnModi_ = makeButton(QStringLiteral("修改商品"), QStringLiteral("btnModi"), linesBox);
    btnDel_ = makeButton(QStringLiteral("删除商品"), QStringLiteral("btnDel"), linesBox);
    bar->addWidget(btnAdd);
    bar->addWidget(btnModi_);
    bar->addWidget(btnDel_);
    l->addLayout(bar);

    lineGrid_ = new TFGrid(linesBox);
    lineGrid_->setObjectName(QStringLiteral("cxGridLines"));
    // The captions switch with the kind: on the split a line is stock going into a warehouse, on
    // the bundle stock leaving one.
    const char* qty = split_ ? "拆分数量" : "捆绑数量";
    const char* price = split_ ? "拆分单价" : "捆绑单价";
    const char* wh = split_ ? "入库仓库" : "出库仓库";
    lineGrid_->setColumns({text("g_sn", "商品编号"), text("g_name", "商品名称", 180), quantity("sl", qty),
                           GridColumn::amount(QStringLiteral("dj"), QString::fromUtf8(price)), text("dw_name", "单位"),
                           text("gg_name", "主演主唱"), text("color_name", "导演"),
                           GridColumn::amount(QStringLiteral("zje"), QStringLiteral("总金额")),
                           text("ck_name", wh)});
    // The footer counts lines under the name column and sums the quantity and total amount
    // columns.
    lineGrid_->setFooter({redCell(FooterCell::caption(QStringLiteral("g_sn"),
                                                  split_ ? QStringLiteral("商品数：") : QStringLiteral("合计："))),
                          redCell(FooterCell::count(QStringLiteral("g_name"))), redCell(quantitySum("sl")),
                          redCell(FooterCell::sum(QStringLiteral("zje"), fmt::Amount))});
    // The grid shows the kind's line query, the same one lineCount and reloadLines use.
    lineGrid_->setModel(&F_DataModule->query(split_ ? QStringLiteral("Q_Cfsp") : QStringLiteral("Q_Kbsp")));
    l->addWidget(lineGrid_, 1);

    // The input panel of one line.
    panel_ = new QFrame(linesBox);
    panel_->setObjectName(QStringLiteral("pnlInput"));
    panel_->setFrameShape(QFrame::StyledPanel);
    auto* p = new QGridLayout(panel_);
    p->addWidget(new QLabel(QStringLiteral("商品编号："), panel_), 0, 0);
    panelSn_ = pageValueLabel(QStringLiteral("panelSn"), panel_);
    p->addWidget(panelSn_, 0, 1);
    p->addWidget(new QLabel(QStringLiteral("商品名称："), panel_), 0, 2);
    panelName_ = pageValueLabel(QStringLiteral("panelName"), panel_);
    p->addWidget(panelName_, 0, 3);
    p->addWidget(new QLabel(split_ ? QStringLiteral("入库仓库：") : QStringLiteral("出库仓库："), panel_), 1, 0);
    comCk2_ = new QComboBox(panel_);
    comCk2_->setObjectName(QStringLiteral("comCk2"));
    p->addWidget(comCk2_, 1, 1);
    p->addWidget(new QLabel(split_ ? QStringLiteral("拆分数量：") : QStringLiteral("捆绑数量："), panel_), 1, 2);
    // Panel quantity, like the step-one quantity: whole numbers, no negatives.
    tsl2_ = new MoneyEdit(0, 7, QuantityFormat, panel_);
    tsl2_->setObjectName(QStringLiteral("tsl2"));
    tsl2_->setNegativeAllowed(false);
    p->addWidget(tsl2_, 1, 3);
    p->addWidget(new QLabel(split_ ? QStringLiteral("拆分成本：") : QStringLiteral("捆绑成本："), panel_), 2, 0);
    // Cost per unit, two decimals, never negative; showPanel fills it with g_jj for a new line or
    // the line's dj when editing.
    tdj_ = new MoneyEdit(2, 8, fmt::Decimal2, panel_);
    tdj_->setObjectName(QStringLiteral("tdj"));
    tdj_->setNegativeAllowed(false);
    p->addWidget(tdj_, 2, 1);
    p->addWidget(new QLabel(split_ ? QStringLiteral("拆分成本是拆分商品的成本价") : QStringLiteral("捆绑成本是捆绑商品的成本价"),
                            panel_),
                 2, 2, 1, 2);
    auto* ok = makeButton(QStringLiteral("确定"), QStringLiteral("btnPanelOK"), panel_);
    auto* cancel = makeButton(QStringLiteral("取消"), QStringLiteral("btnPanelCancel"), panel_);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(ok);
    okRow->addWidget(cancel);
    p->addLayout(okRow, 3, 0, 1, 4);
    // The line panel stays hidden until showPanel; a save or a cancel hides it again.
    panel_->setVisible(false);
    l->addWidget(panel_);
    v->addWidget(linesBox, 1);

    auto* prev = makeButton(QStringLiteral("上一步(&P)"), QStringLiteral("btnPrev2"), page);
    auto* close = makeButton(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel2"), page);
    // btnNext1Click disables this button, and it is enabled again once a line has been saved.
    btnNext2_ = makeButton(QStringLiteral("下一步(&N)"), QStringLiteral("btnNext2"), page);
    addButtonRow(v, {prev, close, btnNext2_});

    connect(tsearch_, &QLineEdit::textEdited, this, &SplitBundlePage::componentTyped);
    // The "..." button beside the search box does the same as "新增商品": it opens the component list
    // with no filter.
    connect(btnSearch, &QToolButton::clicked, this, &SplitBundlePage::btnAddClick);
    connect(btnAdd, &QPushButton::clicked, this, &SplitBundlePage::btnAddClick);
    connect(btnModi_, &QPushButton::clicked, this, &SplitBundlePage::btnModiClick);
    connect(btnDel_, &QPushButton::clicked, this, &SplitBundlePage::btnDelClick);
    connect(ok, &QPushButton::clicked, this, &SplitBundlePage::btnPanelOKClick);
    connect(cancel, &QPushButton::clicked, this, &SplitBundlePage::btnPanelCancelClick);
    connect(prev, &QPushButton::clicked, this, &SplitBundlePage::btnPrev2Click);
    connect(close, &QPushButton::clicked, this, &SplitBundlePage::closeRequested);
    connect(btnNext2_, &QPushButton::clicked, this, [this] { btnNext2Click(); });
    return page;
}

QWidget* SplitBundlePage::buildResultStep()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    // The group caption is the same on both kinds; only the instruction text changes.
    auto* group = new QGroupBox(QStringLiteral("拆分结果"), page);
    auto* g = new QVBoxLayout(group);
    g->addWidget(new QLabel(
        split_ ? QStringLiteral("第三步：在确定拆分结果没有错误后，点击“确定”按钮完成拆分。\n"
                                "仓库金额与入库金额不相符时，差价将写入营业费用--拆分差价中，可在营业情况表中查询。")
               : QStringLiteral("第三步：在确定拆分结果没有错误后，点击“确定”按钮完成捆绑。\n"
                                "仓库金额与入库金额不相符时，差价将写入营业费用--捆绑差价中，可在营业情况表中查询。"),
        group));
    previewGrid_ = new TFGrid(group);
    previewGrid_->setObjectName(QStringLiteral("cxGridResult"));
    // The preview columns are named tmp_*; they are the columns the preview query is expected to
    // return.
    previewGrid_->setColumns({text("g_sn", "商品编号"), text("g_name", "商品名称", 180), quantity("tmp_cksl", "出库数量"),
                              GridColumn::amount(QStringLiteral("tmp_ckje"), QStringLiteral("出库金额")),
                              quantity("tmp_rksl", "入库数量"),
                              GridColumn::amount(QStringLiteral("tmp_rkje"), QStringLiteral("入库金额")),
                              quantity("tmp_currkc", "当前库存数量"),
                              quantity("tmp_kc", split_ ? "拆分后库存数量" : "捆绑后库存数量")});
    previewGrid_->setFooter({redCell(FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("合计："))),
                             redCell(FooterCell::count(QStringLiteral("g_name"))), redCell(quantitySum("tmp_cksl")),
                             redCell(FooterCell::sum(QStringLiteral("tmp_ckje"), fmt::Amount)),
                             redCell(quantitySum("tmp_rksl")),
                             redCell(FooterCell::sum(QStringLiteral("tmp_rkje"), fmt::Amount))});
    // The split previews through Q_CfspTmp and the bundle through Q_CfspTmp1, and btnNext2Click
    // reopens the same ones.
    previewGrid_->setModel(
        &F_DataModule->query(split_ ? QStringLiteral("Q_CfspTmp") : QStringLiteral("Q_CfspTmp1")));
    g->addWidget(previewGrid_, 1);
    v->addWidget(group, 1);

    auto* prev = makeButton(QStringLiteral("上一步(&P)"), QStringLiteral("btnPrev3"), page);
    auto* save = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnSave"), page);
    auto* close = makeButton(QStringLiteral("取消(Esc)"), QStringLiteral("btnCancel3"), page);
    addButtonRow(v, {prev, save, close});
    connect(prev, &QPushButton::clicked, this, &SplitBundlePage::btnPrev3Click);
    connect(save, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(close, &QPushButton::clicked, this, &SplitBundlePage::closeRequested);
    return page;
}

QFrame* SplitBundlePage::buildPicker()
{
    auto* f = new QFrame(this);
    f->setObjectName(QStringLiteral("pnlGoods"));
    f->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(f);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("查找商品："), f));
    tfind_ = textBox(QStringLiteral("tfind"), 32, f);
    bar->addWidget(tfind_, 1);
    v->addLayout(bar);
    pickerGrid_ = new TFGrid(f);
    pickerGrid_->setObjectName(QStringLiteral("cxGridGoods"));
    pickerGrid_->setColumns({text("g_sn", "商品编号"), text("g_name", "商品名称", 200), text("dw_name", "单位"),
                             text("gg_name", "规格型号"), text("color_name", "颜色"), quantity("kc", "库存数量")});
    pickerGrid_->setModel(&F_DataModule->query(PickerQuery));
    v->addWidget(pickerGrid_, 1);
    auto* ok = makeButton(QStringLiteral("确定(F5)"), QStringLiteral("btnPickOK"), f);
    auto* exit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnPickExit"), f);
    addButtonRow(v, {ok, exit});
    // The find box filters the rows already loaded, matching name, short code or number; it does
    // not query again.
    connect(tfind_, &QLineEdit::textEdited, this, [this](const QString& t) {
        pickerGrid_->setFilter(GridFilter::anyContains(
            {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")}, t.trimmed()));
    });
    // A double-click on a row picks it, the same as the OK button.
    connect(pickerGrid_, &TFGrid::rowDoubleClicked, this, [this] { btnPickOKClick(); });
    connect(ok, &QPushButton::clicked, this, &SplitBundlePage::btnPickOKClick);
    connect(exit, &QPushButton::clicked, this, &SplitBundlePage::btnPickExitClick);
    return f;
}

int SplitBundlePage::step() const
{
    return steps_->currentIndex();
}

bool SplitBundlePage::pickerShown() const
{
    // isHidden is used in place of isVisible so the answer does not depend on whether the tab
    // itself is on screen.
    return !picker_->isHidden();
}

bool SplitBundlePage::panelShown() const
{
    return !panel_->isHidden();
}

// A line query that was never opened counts as zero lines, so Modify, Delete and Next do nothing
// before the first step has passed.
int SplitBundlePage::lineCount() const
{
    const SharedQuery& q = F_DataModule->query(split_ ? QStringLiteral("Q_Cfsp") : QStringLiteral("Q_Kbsp"));
    return q.isActive() ? q.rowCount() : 0;
}

void SplitBundlePage::showStep(int step)
{
    steps_->setCurrentIndex(step);
}

void SplitBundlePage::setPickerVisible(bool on)
{
    // The picker stands in place of the steps while it is open.
    picker_->setVisible(on);
    steps_->setVisible(!on);
}

// ---------------------------------------------------------------------------
// Set-up

void SplitBundlePage::initialise()
{
    // Set first, so that the date and warehouse changes below do not reach dateChanged or
    // warehouseChanged.
    initialising_ = true;
    tfind_->clear();
    pickerGrid_->clearFilter();
    setPickerVisible(false);
    // No list is pending, so a stray pick does nothing until openPicker loads a list.
    pickerList_ = PickerList::None;
    panel_->setVisible(false);
    showStep(GoodsStep);
    date_->setDate(Clock::today());
    tnote_->clear();
    tsearch_->clear();
    Database& db = F_DataModule->db();
    runGuarded(
        [&] {
            // Takes a fresh number from the kind's header table and prefix; lines and the saved
            // document are keyed by it.
            number_ = nextDocumentNumber(db, tables_.header, QStringLiteral("gl_djh"), tables_.prefix);
            gldjh_->setText(number_);
            fillCxComboBoxKeyedWhere(db, comUser_, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                     QStringLiteral("u_sn"), QStringLiteral("id"), PageHandlerWhere, {}, QString());
            // The first handler is preselected, or none when the list is empty; btnSaveClick
            // refuses to post without one.
            comUser_->setCurrentIndex(comUser_->count() > 0 ? 0 : -1);
            fillWarehouses(comCk_);
            // Only the bundle fills the panel's warehouses here; showPanel refills them on both
            // kinds each time the panel opens.
            if (!split_)
                fillWarehouses(comCk2_);
        },
        this);
    // Runs even when the guarded block failed, so step one always starts with no goods and a
    // quantity of 1.
    clearGoods();
    initialising_ = false;
}

void SplitBundlePage::fillWarehouses(QComboBox* combo)
{
    fillComboBoxKeyed(F_DataModule->db(), combo, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"),
                      QStringLiteral("ck_sn"), QStringLiteral("id"));
    // Selects the first warehouse, or nothing on an empty list; callers test count() to detect
    // that there is no warehouse.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void SplitBundlePage::clearGoods()
{
    tgsn_->clear();
    for (QLabel* l : {lblName_, lblKc_, lblGg_, lblDw_, lblCbj_, lblZje_})
        if (l)
            l->clear();
    // The quantity goes back to 1, not 0, and hasInfo_ is cleared so quantityChanged stops
    // updating the total.
    tsl_->setValue(Money(1));
    stock_ = cost_ = Money();
    hasInfo_ = false;
}

void SplitBundlePage::showGoodsInfo()
{
    // Stock appears as it comes from Money::toString, while cost and total use two decimals; e.g.
    // quantity 3 and cost 12.5 give a total of "37.50".
    lblKc_->setText(stock_.toString());
    lblCbj_->setText(moneyText(cost_));
    if (lblZje_)
        lblZje_->setText(moneyText(tsl_->value() * cost_));
}

void SplitBundlePage::startWith(const QString& warehouseName, const QString& goods)
{
    // The opener passes the warehouse by name; an unknown name leaves the current warehouse
    // selected.
    const int wh = comCk_->findText(warehouseName);
    if (wh >= 0) {
        // Blocked so this change does not run warehouseChanged on stale goods.
        const QSignalBlocker block(comCk_);
        comCk_->setCurrentIndex(wh);
    }
    if (comCk_->count() == 0)
        return;
    // Loads the main list for the chosen warehouse straight away, without its filter, so the goods
    // can be found by number.
    runGuarded([&] { loadPicker(PickerList::MainGoods); }, this);
    const int row = F_DataModule->query(PickerQuery).locate(QStringLiteral("g_sn"), goods);
    setPickerVisible(true);
    // When the goods are listed, picking them fills step one and hides the picker; otherwise the
    // picker stays open for the user to choose.
    if (row >= 0 && !goods.isEmpty()) {
        pickerGrid_->setCurrentRow(row);
        btnPickOKClick();
    }
}

// ---------------------------------------------------------------------------
// The goods picker

void SplitBundlePage::loadPicker(PickerList list)
{
    // Remembered so btnPickOKClick knows whether the chosen row belongs to step one or is a
    // component.
    pickerList_ = list;
    QString sql;
    SqlParams params;
    // The split lists only goods that have a stock row in the chosen warehouse, taking kc from
    // that row's kc_sl along with its kc_cbj.
    if (list == PickerList::MainGoods && split_) {
        sql = QStringLiteral("select ") + GoodsColumns +
              QStringLiteral(",b.kc_sl as kc,b.kc_cbj from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and b.ck_sn=? and ") +
              InUse + QStringLiteral(" order by a.g_sn");
        params << currentComboBoxKey(comCk_);
    } else if (list == PickerList::MainGoods) {
        sql = QStringLiteral("select ") + GoodsColumns + QStringLiteral(",a.g_kc as kc from jxc_goods a where ") + InUse +
              QStringLiteral(" order by a.g_sn");
    } else {
        sql = QStringLiteral("select ") + GoodsColumns + QStringLiteral(",a.g_kc as kc from jxc_goods a where ") + InUse +
              QStringLiteral(" and a.g_sn<>? order by a.g_sn");
        params << tgsn_->text().trimmed();
    }
    F_DataModule->query(PickerQuery).openQuery(sql, params);
}

void SplitBundlePage::openPicker(PickerList list, const QString& filter)
{
    // If the list fails to load, the picker stays closed.
    if (!runGuarded([&] { loadPicker(list); }, this))
        return;
    // The typed text filters the grid but is not copied into the find box, which starts empty.
    tfind_->clear();
    pickerGrid_->setFilter(GridFilter::anyContains({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")},
                                                   filter.trimmed()));
    setPickerVisible(true);
}

void SplitBundlePage::btnPickOKClick()
{
    // Nothing happens when the filter leaves no rows or no row is current; the picker stays open.
    if (pickerGrid_->rowCount() == 0 || pickerGrid_->currentRow() < 0)
        return;
    const auto v = [this](const char* f) { return pickerGrid_->currentValue(QString::fromLatin1(f)); };
    const QString goods = v("g_sn").toString();
    if (pickerList_ == PickerList::MainGoods) {
        tgsn_->setText(goods);
        lblName_->setText(v("g_name").toString());
        lblDw_->setText(v("dw_name").toString());
        lblGg_->setText(v("gg_name").toString());
        if (split_) {
            // The split takes stock and cost from the picker row itself, since that list was read
            // for the chosen warehouse.
            stock_ = Money::fromVariant(v("kc"));
            cost_ = Money::fromVariant(v("kc_cbj"));
        } else {
            runGuarded(
                [&] {
                    Database& db = F_DataModule->db();
                    const QString wh = currentComboBoxKey(comCk_);
                    stock_ = getStockInWarehouse(db, wh, goods);
                    // A goods that has no cost in this warehouse gets a cost of zero.
                    cost_ = warehouseStockCost(db, wh, goods).value_or(Money());
                },
                this);
        }
        hasInfo_ = true;
        showGoodsInfo();
    } else if (pickerList_ == PickerList::Components) {
        tsearch_->setText(goods);
        // Zero marks the panel as adding a new line, not editing one.
        editingId_ = 0;
        // A new component starts at quantity 1 with its purchase price g_jj as cost and the first
        // warehouse preselected.
        showPanel(goods, v("g_name").toString(), Money(1), Money::fromVariant(v("g_jj")), QString());
    }
    // Also reached when pickerList_ is None, in which case the pick only closes the picker.
    setPickerVisible(false);
}

void SplitBundlePage::btnPickExitClick()
{
    setPickerVisible(false);
}

// ---------------------------------------------------------------------------
// Step 1

void SplitBundlePage::btnGoodsClick()
{
    // Without any warehouse there is nothing to list, so the user is told to add one.
    if (comCk_->count() == 0) {
        showInfo(QStringLiteral("请添加仓库信息！"), this);
        return;
    }
    openPicker(PickerList::MainGoods, QString());
}

// Each edit of the goods number reopens the main list filtered by the typed text.
void SplitBundlePage::goodsTyped(const QString& text)
{
    openPicker(PickerList::MainGoods, text);
}

void SplitBundlePage::warehouseChanged()
{
    // The goods number is cleaned before the stock lookup, here alone among the page's uses of it.
    const QString goods = sanitizeTextKeepOperators(tgsn_->text().trimmed());
    std::optional<StockRow> row;
    runGuarded([&] { row = findStockRow(F_DataModule->db(), currentComboBoxKey(comCk_), goods); }, this);
    if (row) {
        stock_ = row->quantity;
        cost_ = row->cost;
        hasInfo_ = true;
        showGoodsInfo();
    } else if (split_) {
        clearGoods();
    } else {
        // On the bundle the goods stay chosen and show zero stock and cost, since bundling adds
        // stock to the warehouse.
        stock_ = cost_ = Money();
        lblKc_->setText(QStringLiteral("0"));
        lblCbj_->setText(QStringLiteral("0"));
    }
}

void SplitBundlePage::quantityChanged()
{
    // Recomputes the total only on the split, only once goods are chosen and only while stock and
    // cost are showing.
    if (split_ && hasInfo_ && !lblCbj_->text().isEmpty() && !lblKc_->text().isEmpty())
        lblZje_->setText(moneyText(cost_ * tsl_->value()));
}

// Returns true after showing a non-empty message, so "return !refuse(x)" returns false whenever x
// is a refusal.
bool SplitBundlePage::refuse(const QString& text)
{
    if (text.isEmpty())
        return false;
    showInfo(text, this);
    return true;
}

bool SplitBundlePage::btnNext1Click()
{
    if (comCk_->count() == 0)
        return !refuse(QStringLiteral("请添加仓库信息！"));
    Database& db = F_DataModule->db();
    const QString wh = currentComboBoxKey(comCk_);
    const QString goods = tgsn_->text().trimmed();
    const Money quantity = tsl_->value();
    QString refusal;
    std::optional<StockedGoods> g;
    // The step is refused when the guarded block fails, when the kind's start check returns a
    // message or when no stocked goods are found.
    if (!runGuarded(
            [&] {
                refusal = split_ ? splitStartRefusal(db, wh, goods, quantity)
                                 : bundleStartRefusal(db, wh, goods, quantity);
                if (!refusal.isEmpty())
                    return;
                g = findStockedGoods(db, wh, goods);
                // What the document books is the warehouse row as it stands now.
                stock_ = split_ ? g->stock : getStockInWarehouse(db, wh, goods);
                cost_ = g->cost;
            },
            this) ||
        refuse(refusal) || !g)
        return false;
    lblName_->setText(g->name);
    lblDw_->setText(g->unit);
    lblGg_->setText(g->performer);
    hasInfo_ = true;
    showGoodsInfo();
    // Any lines already kept under this number are deleted, so going back to step one and forward
    // again starts the line list anew.
    if (!runGuarded(
            [&] {
                deleteSplitBundleLines(db, kind_, number_);
                reloadLines();
            },
            this))
        return false;
    infoSn_->setText(g->goods);
    infoName_->setText(g->name);
    infoCk_->setText(comCk_->currentText());
    infoSl_->setText(quantity.toString());
    // The split shows quantity times cost, e.g. 3 × 12.50 = 37.50; the bundle shows the unit cost
    // alone under "库存成本".
    infoJe_->setText(moneyText(split_ ? quantity * cost_ : cost_));
    tsearch_->clear();
    panel_->setVisible(false);
    setPickerVisible(false);
    // The line list was just emptied, so Next stays off until a line is saved.
    btnNext2_->setEnabled(false);
    showStep(LinesStep);
    return true;
}

// ---------------------------------------------------------------------------
// Step 2

void SplitBundlePage::reloadLines()
{
    // Lines are read by kind and document number; dateChanged and btnNext1Click call this after
    // they change either.
    const SqlStatement s = splitBundleLinesQuery(kind_, number_);
    F_DataModule->query(split_ ? QStringLiteral("Q_Cfsp") : QStringLiteral("Q_Kbsp")).openQuery(s.sql, s.params);
}

void SplitBundlePage::btnAddClick()
{
    openPicker(PickerList::Components, QString());
}

void SplitBundlePage::componentTyped(const QString& text)
{
    openPicker(PickerList::Components, text);
}

void SplitBundlePage::showPanel(const QString& goods, const QString& name, Money quantity, Money cost,
                                const QString& warehouseSn)
{
    // Remembers the goods the panel is editing, because btnPanelOKClick builds the line from it
    // and not from the label.
    panelGoods_ = goods;
    panelSn_->setText(goods);
    panelName_->setText(name);
    tsl2_->setValue(quantity);
    tdj_->setValue(cost);
    // The warehouses are reloaded on every opening; a given warehouse key is then selected, and
    // with none the first warehouse stays.
    runGuarded([&] { fillWarehouses(comCk2_); }, this);
    if (!warehouseSn.isEmpty())
        comCk2_->setCurrentIndex(findComboBoxKey(comCk2_, warehouseSn));
    panel_->setVisible(true);
    tsl2_->setFocus();
}

void SplitBundlePage::btnModiClick()
{
    // Needs a line in the grid and a current row.
    if (lineCount() == 0 || lineGrid_->currentRow() < 0)
        return;
    const auto v = [this](const char* f) { return lineGrid_->currentValue(QString::fromLatin1(f)); };
    // A positive id switches btnPanelOKClick from adding to updating that line.
    editingId_ = v("id").toLongLong();
    showPanel(v("g_sn").toString(), v("g_name").toString(), Money::fromVariant(v("sl")), Money::fromVariant(v("dj")),
              v("ck_sn").toString());
}

void SplitBundlePage::btnDelClick()
{
    if (lineCount() == 0 || lineGrid_->currentRow() < 0)
        return;
    // Deletion needs the user's confirmation; declining leaves the line untouched.
    if (!askBeforeReplacing(QStringLiteral("您确定要删除该商品信息吗！"), this))
        return;
    const qint64 id = lineGrid_->currentValue(QStringLiteral("id")).toLongLong();
    runGuarded(
        [&] {
            deleteSplitBundleLine(F_DataModule->db(), kind_, id);
            reloadLines();
        },
        this);
    // Removing the last line turns Next off again.
    if (lineCount() == 0)
        btnNext2_->setEnabled(false);
}

void SplitBundlePage::btnPanelOKClick()
{
    Database& db = F_DataModule->db();
    // The line takes the document number, the panel's goods, cost, quantity and warehouse, and the
    // operator name.
    const SplitBundleLine line{number_, panelGoods_, tdj_->value(), tsl2_->value(), currentComboBoxKey(comCk2_),
                               CurrentOperatorName};
    QString refusal;
    if (!runGuarded(
            [&] {
                // Only the bundle checks a component against its warehouse before saving; a split
                // line is stored as entered.
                if (!split_)
                    refusal = bundleComponentRefusal(db, line.warehouseSn, line.goods, line.quantity);
                if (!refusal.isEmpty())
                    return;
                if (editingId_ > 0)
                    updateSplitBundleLine(db, kind_, editingId_, line);
                else
                    addSplitBundleLine(db, kind_, line);
                reloadLines();
            },
            this) ||
        refuse(refusal))
        return;
    editingId_ = 0;
    panel_->setVisible(false);
    // With at least one line saved, step three may be reached.
    btnNext2_->setEnabled(true);
}

void SplitBundlePage::btnPanelCancelClick()
{
    editingId_ = 0;
    panel_->setVisible(false);
}

void SplitBundlePage::btnPrev2Click()
{
    // The lines stay in the database, but btnNext1Click deletes them when step one is passed
    // again.
    panel_->setVisible(false);
    setPickerVisible(false);
    showStep(GoodsStep);
}

SplitBundleDocument SplitBundlePage::document() const
{
    // Gathers the step-one choice and the header; stock_ and cost_ are the values last set by
    // btnNext1Click, a pick or a warehouse change.
    SplitBundleDocument d;
    d.kind = kind_;
    d.number = number_;
    d.warehouseSn = currentComboBoxKey(comCk_);
    d.date = date_->date();
    d.goods = tgsn_->text().trimmed();
    d.cost = cost_;
    d.quantity = tsl_->value();
    d.currentStock = stock_;
    d.handlerSn = currentComboBoxKey(comUser_);
    d.note = tnote_->text().trimmed();
    d.operatorName = CurrentOperatorName;
    return d;
}

bool SplitBundlePage::btnNext2Click()
{
    // Nothing to preview without lines; btnNext2_ is normally disabled in that case.
    if (lineCount() == 0)
        return false;
    const SplitBundleDocument d = document();
    if (!runGuarded(
            [&] {
                // The preview is written first and then the kind's preview query is opened over
                // it; if either fails the page stays on step two.
                writeSplitBundlePreview(F_DataModule->db(), d);
                F_DataModule->query(split_ ? QStringLiteral("Q_CfspTmp") : QStringLiteral("Q_CfspTmp1"))
                    .openQuery(splitBundlePreviewSql());
            },
            this))
        return false;
    panel_->setVisible(false);
    setPickerVisible(false);
    showStep(ResultStep);
    return true;
}

// ---------------------------------------------------------------------------
// Step 3

void SplitBundlePage::btnPrev3Click()
{
    showStep(LinesStep);
}

bool SplitBundlePage::btnSaveClick()
{
    // Saving is possible only from the result step, so a save request on another step does nothing
    // and returns false.
    if (step() != ResultStep)
        return false;
    // A handler and a warehouse must both be selected, with a non-empty text and a valid index.
    if (comUser_->currentText().isEmpty() || comUser_->currentIndex() < 0)
        return !refuse(QStringLiteral("请选择经办人！"));
    if (comCk_->currentText().isEmpty() || comCk_->currentIndex() < 0)
        return !refuse(QStringLiteral("请选择仓库！"));
    const SplitBundleDocument d = document();
    // When posting fails the page stays on step three with everything kept.
    if (!runGuarded([&] { postSplitBundle(F_DataModule->db(), d); }, this))
        return false;
    showNotice(QStringLiteral("信息已成功保存！"));
    // After a save the page starts over with a new number, ready for the next document.
    initialise();
    return true;
}

void SplitBundlePage::dateChanged()
{
    // A failure keeps the old number.
    try {
        Database& db = F_DataModule->db();
        // The number is computed for the new date with the same table, column and prefix as in
        // initialise().
        const QString next = nextDocumentNumberForDate(db, tables_.header, QStringLiteral("gl_djh"), tables_.prefix,
                                                       date_->date().toString(QStringLiteral("yyyy-MM-dd")));
        // An unchanged number means there is nothing to move.
        if (next == number_)
            return;
        // Existing lines are moved to the new number before number_ changes, so the lines already
        // entered stay attached to the document.
        renumberSplitBundleLines(db, kind_, number_, next);
        number_ = next;
        gldjh_->setText(number_);
        reloadLines();
    } catch (const DbError&) {
    }
}

/*
 * A dialog that adds goods (GoodsEditorMode::Add), edits one (Modify), or adds one from a purchase
 * document (Document). formShow hides both side panels and runs the set-up for the mode, which
 * fills the combos, reloads the class tree and resets or loads the boxes. Choosing a class in the
 * right-hand panel sets classCid_ and classSn_, and with automatic codes it also proposes the
 * goods number. Saving runs checkBoxes, then saveAdd or saveModify. Global handoff values carry
 * data between windows: HandoffGoods holds the chosen class key, which setTm uses as a barcode
 * prefix, or after a document save the new goods number; HandoffCaller holds the mode's tag while
 * another window is open.
 */
#include "ui/masterdata/spxxgl_add.h"

#include "logic/core/appstate.h"
#include "logic/base/clock.h"
#include "logic/core/codes.h"
#include "ui/blocks/combos.h"
#include "logic/core/datamodule.h"
#include "ui/blocks/goodsclasstree.h"
#include "logic/core/handback.h"
#include "logic/core/settings.h"
#include "ui/masterdata/color.h"
#include "ui/masterdata/dwgl.h"
#include "ui/masterdata/spxxgl_pic.h"
#include "ui/masterdata/spxxgl_price.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QTreeView>

namespace {

// Newest first, so the goods saved last stand at the top of the "已存商品" grid; setUpAdd and saveAdd
// reopen the grid's query with this same text.
const QString SavedGoodsStatement = QStringLiteral("select * from jxc_goodstmp order by id desc");
// The stored period text joins these two formats with a space, and readPeriod tries them first.
const QString DateFormat = QStringLiteral("yyyy-MM-dd");
const QString TimeFormat = QStringLiteral("HH:mm:ss");

// The small "..." button beside a box; the box keeps the width.
QPushButton* ellipsisButton(const QString& name, QWidget* parent)
{
    auto* b = makeButton(QStringLiteral("..."), name, parent);
    b->setFixedWidth(32);
    return b;
}

// A maxLength of 0 or less leaves the box without a character limit.
QLineEdit* lineBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        setCharacterLimit(e, maxLength);
    return e;
}

// A box for a non-negative amount with the given decimals (0: whole numbers).
QLineEdit* numberBox(QWidget* parent, const QString& name, int decimals)
{
    auto* e = lineBox(parent, name, 0);
    // With decimals 2 the pattern takes up to ten digits and an optional point with up to two
    // decimals: "12.5" and "12." pass, while "1.234" and "-1" are refused. With 0 it takes up to
    // nine digits and no point. An empty box matches both patterns.
    const QString pattern = decimals > 0 ? QStringLiteral("^\\d{0,10}(\\.\\d{0,%1})?$").arg(decimals)
                                         : QStringLiteral("^\\d{0,9}$");
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    e->setAlignment(Qt::AlignRight);
    return e;
}

Money boxAmount(const QLineEdit* box)
{
    // Any text Money::parse gives no value for, such as an empty box, counts as zero, so the
    // checks and the save never see a missing amount.
    return Money::parse(box->text().trimmed()).value_or(Money(0));
}

QString periodText(const QDateEdit* date, const QTimeEdit* time)
{
    // The time boxes show only hours and minutes, but the text always carries seconds so that
    // readPeriod's first format can read it back.
    return date->date().toString(DateFormat) + QLatin1Char(' ') + time->time().toString(TimeFormat);
}

QDateTime readPeriod(const QString& text)
{
    // Three tries, loosest last: the full format, then a one-digit hour, then only the first ten
    // characters as a date at midnight. If all three fail the result is invalid, and setUpModify
    // then leaves that date and time box as reset.
    QDateTime t = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        t = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd H:mm:ss"));
    if (!t.isValid())
        t = QDateTime(QDate::fromString(text.trimmed().left(10), DateFormat), QTime(0, 0));
    return t;
}

} // namespace

// The handback targets are registered under the mode's tag. A unit or director window opened from
// here can then refill the matching combo and select the name it hands back. The price window can
// read the goods number and hand a price back into the sale price box.
GoodsEditor::GoodsEditor(GoodsEditorMode mode, QWidget* parent)
    : TFDialog(parent)
    , mode_(mode)
{
    buildUi();
    const QString tag = callerTag();
    handback::setTarget(DirectorChannel, tag, this,
                        {{}, [this](const QString& name) { refillDirectorCombo(comColor_, name); }});
    handback::setTarget(UnitChannel, tag, this, {{}, [this](const QString& name) { refillUnitCombo(comDw_, name); }});
    handback::setTarget(PriceChannel, tag, this,
                        {[this] { return g_sn_->text().trimmed(); }, [this](const QString& price) { g_sj_->setText(price); }});
    // The save key runs the same checks and save as the "保存(F5)" button.
    setSaveKey([this] { saveValue(); });
}

// The tag tells windows opened from this dialog which editor called them; it goes into
// HandoffCaller and into the price list's formFlag.
QString GoodsEditor::callerTag() const
{
    switch (mode_) {
    case GoodsEditorMode::Add: return QStringLiteral("spxxgl_add");
    case GoodsEditorMode::Modify: return QStringLiteral("spxxgl_modi");
    case GoodsEditorMode::Document: return QStringLiteral("cgjh_goods_add");
    }
    return {};
}

// The left column holds a four-column form (label, box, label, box), the warehouse panel, the
// saved-goods grid and the buttons. The class panel on the right starts hidden.
void GoodsEditor::buildUi()
{
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    root->addLayout(left, 1);

    auto* form = new QGridLayout;
    int row = 0;
    auto label = [&](const QString& text, int r, int c) { form->addWidget(new QLabel(text, this), r, c); };

    label(QStringLiteral("所属类别："), row, 0);
    auto* classLine = new QHBoxLayout;
    gc_name_ = lineBox(this, QStringLiteral("gc_name"), 0);
    gc_name_->setReadOnly(true);
    // The class box is read-only; the event filter turns a press on it into a press of the class
    // button.
    gc_name_->installEventFilter(this);
    btnClass_ = ellipsisButton(QStringLiteral("btnClass"), this);
    btnClass_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    classLine->addWidget(gc_name_, 1);
    classLine->addWidget(btnClass_);
    form->addLayout(classLine, row, 1);
    label(QStringLiteral("商品编号："), row, 2);
    // Read-only here; each set-up decides whether the number may be typed.
    g_sn_ = lineBox(this, QStringLiteral("g_sn"), 20);
    g_sn_->setReadOnly(true);
    form->addWidget(g_sn_, row++, 3);

    label(QStringLiteral("商品名称："), row, 0);
    g_name_ = lineBox(this, QStringLiteral("g_name"), 32);
    form->addWidget(g_name_, row, 1);
    label(QStringLiteral("商品条码："), row, 2);
    g_sptm_ = lineBox(this, QStringLiteral("g_sptm"), 32);
    form->addWidget(g_sptm_, row++, 3);

    label(QStringLiteral("主唱主演："), row, 0);
    gg_name_ = lineBox(this, QStringLiteral("gg_name"), 32);
    form->addWidget(gg_name_, row, 1);
    label(QStringLiteral("导        演："), row, 2);
    auto* colorLine = new QHBoxLayout;
    comColor_ = new QComboBox(this);
    comColor_->setObjectName(QStringLiteral("comColor"));
    auto* btnColor = ellipsisButton(QStringLiteral("btnColor"), this);
    colorLine->addWidget(comColor_, 1);
    colorLine->addWidget(btnColor);
    form->addLayout(colorLine, row++, 3);

    label(QStringLiteral("单        位："), row, 0);
    comDw_ = new QComboBox(this);
    comDw_->setObjectName(QStringLiteral("ComDw"));
    form->addWidget(comDw_, row, 1);
    label(QStringLiteral("库存下限："), row, 2);
    g_zdkc_ = numberBox(this, QStringLiteral("g_zdkc"), 0);
    form->addWidget(g_zdkc_, row++, 3);

    label(QStringLiteral("商品进价："), row, 0);
    g_jj_ = numberBox(this, QStringLiteral("g_jj"), 2);
    form->addWidget(g_jj_, row, 1);
    label(QStringLiteral("商品售价："), row, 2);
    auto* priceLine = new QHBoxLayout;
    g_sj_ = numberBox(this, QStringLiteral("g_sj"), 2);
    auto* btnSpsj = ellipsisButton(QStringLiteral("btnSpsj"), this);
    priceLine->addWidget(g_sj_, 1);
    priceLine->addWidget(btnSpsj);
    form->addLayout(priceLine, row++, 3);

    label(QStringLiteral("商品折扣："), row, 0);
    auto* discountLine = new QHBoxLayout;
    g_dzll_ = numberBox(this, QStringLiteral("g_dzll"), 2);
    discountLine->addWidget(g_dzll_, 1);
    discountLine->addWidget(new QLabel(QStringLiteral("0.9为9折,1为不打折"), this));
    form->addLayout(discountLine, row, 1);
    kcLabel_ = new QLabel(QStringLiteral("期初库存："), this);
    form->addWidget(kcLabel_, row, 2);
    g_kc_ = numberBox(this, QStringLiteral("g_kc"), 2);
    // A press on the opening-stock box opens the warehouse panel; see eventFilter.
    g_kc_->installEventFilter(this);
    form->addWidget(g_kc_, row++, 3);

    label(QStringLiteral("备        注："), row, 0);
    g_bz_ = lineBox(this, QStringLiteral("g_bz"), 32);
    form->addWidget(g_bz_, row++, 1, 1, 3);

    chkTjsp_ = new QCheckBox(QStringLiteral("该商品是特价商品"), this);
    chkTjsp_->setObjectName(QStringLiteral("chkTjsp"));
    form->addWidget(chkTjsp_, row, 0, 1, 2);
    chkTjqx_ = new QCheckBox(QStringLiteral("该商品有特价期限"), this);
    chkTjqx_->setObjectName(QStringLiteral("chkTjqx"));
    form->addWidget(chkTjqx_, row++, 2, 1, 2);

    label(QStringLiteral("商品特价："), row, 0);
    g_tj_ = numberBox(this, QStringLiteral("g_tj"), 2);
    form->addWidget(g_tj_, row, 1);
    label(QStringLiteral("会员特价："), row, 2);
    g_hyj_ = numberBox(this, QStringLiteral("g_hyj"), 2);
    form->addWidget(g_hyj_, row++, 3);

    auto dateBox = [this](const QString& name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(name);
        d->setDisplayFormat(DateFormat);
        d->setCalendarPopup(true);
        return d;
    };
    auto timeBox = [this](const QString& name) {
        auto* t = new QTimeEdit(this);
        t->setObjectName(name);
        t->setDisplayFormat(QStringLiteral("HH:mm"));
        return t;
    };
    label(QStringLiteral("开始时间："), row, 0);
    auto* startLine = new QHBoxLayout;
    g_ks_ = dateBox(QStringLiteral("g_ks"));
    g_kstime_ = timeBox(QStringLiteral("g_kstime"));
    startLine->addWidget(g_ks_, 1);
    startLine->addWidget(g_kstime_);
    form->addLayout(startLine, row, 1);
    label(QStringLiteral("结束时间："), row, 2);
    auto* endLine = new QHBoxLayout;
    g_js_ = dateBox(QStringLiteral("g_js"));
    g_jstime_ = timeBox(QStringLiteral("g_jstime"));
    endLine->addWidget(g_js_, 1);
    endLine->addWidget(g_jstime_);
    form->addLayout(endLine, row++, 3);

    chkZp_ = new QCheckBox(QStringLiteral("该商品可作为赠品"), this);
    chkZp_->setObjectName(QStringLiteral("chkZp"));
    form->addWidget(chkZp_, row, 0, 1, 2);
    label(QStringLiteral("积分兑换："), row, 2);
    g_zpjf_ = numberBox(this, QStringLiteral("g_zpjf"), 2);
    form->addWidget(g_zpjf_, row++, 3);

    chkJy_ = new QCheckBox(QStringLiteral("禁用"), this);
    chkJy_->setObjectName(QStringLiteral("chkJy"));
    form->addWidget(chkJy_, row, 0, 1, 2);
    auto* btnUpload = makeButton(QStringLiteral("点击查看或上传照片"), QStringLiteral("btnUpload"), this);
    form->addWidget(btnUpload, row++, 2, 1, 2);
    left->addLayout(form);

    // The warehouse of the opening stock.
    panelCk_ = new QFrame(this);
    panelCk_->setObjectName(QStringLiteral("RzPanel_Ck"));
    panelCk_->setFrameShape(QFrame::StyledPanel);
    auto* ckLine = new QHBoxLayout(panelCk_);
    ckLine->addWidget(new QLabel(QStringLiteral("期初仓库："), panelCk_));
    comCk_ = new QComboBox(panelCk_);
    comCk_->setObjectName(QStringLiteral("comCk"));
    ckLine->addWidget(comCk_, 1);
    auto* btnCkClose = makeButton(QStringLiteral("X"), QStringLiteral("btnCkClose"), panelCk_);
    ckLine->addWidget(btnCkClose);
    panelCk_->hide();
    left->addWidget(panelCk_);

    savedLabel_ = new QLabel(QStringLiteral("已存商品"), this);
    left->addWidget(savedLabel_);
    savedGrid_ = new TFGrid(this);
    savedGrid_->setObjectName(QStringLiteral("cxGridTmp"));
    savedGrid_->setColumns({GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
                            GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"))});
    savedGrid_->setFillWidth(true);
    // The saved-goods grid reads jxc_goodstmp, which setUpAdd empties on each opening.
    savedGrid_->setModel(&F_DataModule->query(QStringLiteral("Q_GoodsTmp"), SavedGoodsStatement));
    left->addWidget(savedGrid_, 1);
    // Only the add mode lists the goods saved in this session.
    if (mode_ != GoodsEditorMode::Add) {
        savedLabel_->hide();
        savedGrid_->hide();
    }

    auto* btnSave = makeButton(QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), this);
    auto* btnExit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this);
    addButtonRow(left, {btnSave, btnExit});

    // The class panel: the tree and the history of classes.
    panelClass_ = new QFrame(this);
    panelClass_->setObjectName(QStringLiteral("RzPanel_Class"));
    panelClass_->setFrameShape(QFrame::StyledPanel);
    panelClass_->setMinimumWidth(220);
    auto* classBox = new QVBoxLayout(panelClass_);
    classTabs_ = new QTabWidget(panelClass_);
    classTabs_->setObjectName(QStringLiteral("PageControl_Class"));
    // The tree is tab 0 and the history is tab 1; setGoodsSN reads the chosen class from whichever
    // tab is current by that index.
    tree_ = new GoodsClassTree(classTabs_);
    tree_->setMenuCaptions(QStringLiteral("创建类别(&X)"), QStringLiteral("重命名(&Y)"), QStringLiteral("删除类别(&Z)"));
    classTabs_->addTab(tree_, QStringLiteral("分类列表"));
    historyGrid_ = new TFGrid(classTabs_);
    historyGrid_->setObjectName(QStringLiteral("cxGridHistory"));
    historyGrid_->setColumns({GridColumn::text(QStringLiteral("gc_name"), QStringLiteral("类别名称"))});
    historyGrid_->setFooter({FooterCell::count(QStringLiteral("gc_name"))});
    historyGrid_->setFillWidth(true);
    historyGrid_->view()->horizontalHeader()->hide();
    // The history rows must carry gc_cid, gc_sn and gc_name, because setGoodsSN reads all three
    // from the current row.
    historyGrid_->setModel(&F_DataModule->query(QStringLiteral("ADOQueryGoodsClass2")));
    classTabs_->addTab(historyGrid_, QStringLiteral("选择历史"));
    classBox->addWidget(classTabs_, 1);
    auto* classButtons = new QHBoxLayout;
    auto* btnClassOK = makeButton(QStringLiteral("确认"), QStringLiteral("btnClassOK"), panelClass_);
    auto* btnClassMenu = makeButton(QStringLiteral("操作"), QStringLiteral("btnClassMenu"), panelClass_);
    auto* btnClassExit = makeButton(QStringLiteral("退出"), QStringLiteral("btnClassExit"), panelClass_);
    classButtons->addWidget(btnClassOK);
    classButtons->addWidget(btnClassMenu);
    classButtons->addWidget(btnClassExit);
    classBox->addLayout(classButtons);
    panelClass_->hide();
    root->addWidget(panelClass_);

    // Connections.
    connect(btnClass_, &QPushButton::clicked, this, [this] {
        // In add mode the panel is refused while jxc_goodsclass has no rows, so there is nothing
        // to choose from.
        if (mode_ == GoodsEditorMode::Add && classRowCount() == 0) {
            showInfo(QStringLiteral("请添加商品类别！"), this);
            return;
        }
        showClassPanel();
    });
    connect(btnClassOK, &QPushButton::clicked, this, &GoodsEditor::setGoodsSN);
    connect(btnClassMenu, &QPushButton::clicked, this, &GoodsEditor::setTreeButton);
    connect(btnClassExit, &QPushButton::clicked, this, &GoodsEditor::hideClassPanel);
    connect(tree_, &GoodsClassTree::classClicked, this,
            [](const GoodsClass& c) { HandoffGoods = QString::number(c.cid); });
    connect(tree_, &GoodsClassTree::classActivated, this, [this](const GoodsClass& c) {
        // Activating a class confirms it at once; setGoodsSN still refuses the root.
        if (c.isValid())
            setGoodsSN();
    });
    connect(historyGrid_, &TFGrid::currentRowChanged, this, [this](int r) {
        if (r >= 0)
            HandoffGoods = historyGrid_->value(r, QStringLiteral("gc_cid")).toString();
    });
    connect(historyGrid_, &TFGrid::rowDoubleClicked, this, [this] { setGoodsSN(); });
    // The class menu may rename or delete the class chosen for the goods.
    connect(tree_, &GoodsClassTree::classesChanged, this, &GoodsEditor::syncChosenClass);
    // dataChanged covers a rename made in place in the tree, which may not come as classesChanged.
    connect(tree_->model(), &QAbstractItemModel::dataChanged, this, &GoodsEditor::syncChosenClass);
    // textEdited fires only on typing, not on setText, so setGoodsSN calls setTm itself after it
    // fills the number.
    connect(g_sn_, &QLineEdit::textEdited, this, [this] { setTm(); });
    // Gift points can only be typed while the goods may be given.
    connect(chkZp_, &QCheckBox::toggled, g_zpjf_, &QWidget::setEnabled);
    connect(chkTjsp_, &QCheckBox::toggled, this, &GoodsEditor::onSpecialToggled);
    connect(chkTjqx_, &QCheckBox::toggled, this, &GoodsEditor::onPeriodToggled);
    connect(btnCkClose, &QPushButton::clicked, this, &GoodsEditor::hideWarehousePanel);
    connect(comDw_, &QComboBox::activated, this, &GoodsEditor::chooseUnit);
    // unitBefore_ remembers the last real unit chosen, so chooseUnit can go back to it. Index 0 is
    // skipped because it may be the add-unit item, and -1 (no unit) forgets it.
    connect(comDw_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i > 0)
            unitBefore_ = comDw_->itemText(i);
        else if (i < 0)
            unitBefore_.clear();
    });
    connect(btnColor, &QPushButton::clicked, this, &GoodsEditor::openDirectors);
    connect(btnSpsj, &QPushButton::clicked, this, &GoodsEditor::openPrices);
    connect(btnUpload, &QPushButton::clicked, this, &GoodsEditor::openPhoto);
    connect(btnSave, &QPushButton::clicked, this, &GoodsEditor::saveValue);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // Modify mode also shows no warehouse panel; showWarehousePanel refuses it.
    if (mode_ == GoodsEditorMode::Modify) {
        // The opening stock belongs to the add; the forbidden flag is set from the list.
        kcLabel_->hide();
        g_kc_->hide();
        chkJy_->setEnabled(false);
    }
    // The add mode is taller to make room for the saved-goods grid.
    resize(mode_ == GoodsEditorMode::Add ? QSize(780, 620) : QSize(780, 460));
}

// ---------------------------------------------------------------------------
// Set-up

int GoodsEditor::classRowCount()
{
    // n stays 0 when the guarded count fails, so a failed query reads as "no classes".
    int n = 0;
    guarded([&] { n = F_DataModule->db().queryScalar(QStringLiteral("select count(*) from jxc_goodsclass")).toInt(); });
    return n;
}

// An empty name refills the director and unit combos without selecting anything. Warehouses are
// ordered by ck_default, then newest id, and the set-ups take index 0.
void GoodsEditor::fillCombos()
{
    Database& db = F_DataModule->db();
    refillDirectorCombo(comColor_, QString());
    refillUnitCombo(comDw_, QString());
    fillComboBoxKeyed(db, comCk_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                      QStringLiteral("ck_default,id desc"));
}

// The panels are hidden on every showing, so a panel left open the last time does not reappear.
void GoodsEditor::formShow()
{
    hideClassPanel();
    hideWarehousePanel();
    switch (mode_) {
    case GoodsEditorMode::Add: setUpAdd(); break;
    case GoodsEditorMode::Modify: setUpModify(); break;
    case GoodsEditorMode::Document: setUpDocument(); break;
    }
}

// The order matters: classes, then combos, then warehouses. Each missing piece shows its message
// and returns before the form is reset.
void GoodsEditor::setUpAdd()
{
    HandoffGoods.clear();
    HandoffCaller = callerTag();
    const int classes = classRowCount();
    if (classes == 0) {
        showInfo(QStringLiteral("请添加商品类别！"), this);
        return;
    }
    bool ok = guarded([this] { fillCombos(); });
    if (!ok)
        return;
    if (comCk_->count() == 0) {
        showInfo(QStringLiteral("请添加仓库信息！"), this);
        return;
    }
    comCk_->setCurrentIndex(0);
    // Index 1 when the combo has two or more items, else none; initForm repeats this for the add
    // mode.
    comDw_->setCurrentIndex(comDw_->count() > 1 ? 1 : -1);
    // The saved-goods list starts empty with each opening.
    guarded([] {
        F_DataModule->db().execSql(QStringLiteral("delete from jxc_goodstmp"));
        F_DataModule->query(QStringLiteral("Q_GoodsTmp"), SavedGoodsStatement).openQuery(SavedGoodsStatement);
        F_DataModule->query(QStringLiteral("ADOQueryGoodsClass2")).reopen();
    });
    tree_->reload();
    // Node 1 when there is more than one class row, else node 0.
    tree_->selectNodeAt(classes > 1 ? 1 : 0);
    classTabs_->setCurrentIndex(0);
    // With automatic goods codes the number box stays read-only and setGoodsSN fills it; otherwise
    // the operator types it.
    g_sn_->setReadOnly(settingIsOn(OptAutoGoodsCode));
    initForm();
    g_name_->setFocus();
}

// Unlike the add set-up, this one checks warehouses before classes and starts with no unit. It
// does not touch jxc_goodstmp or HandoffCaller, and it clears HandoffGoods only after initForm.
void GoodsEditor::setUpDocument()
{
    if (!guarded([this] { fillCombos(); }))
        return;
    comDw_->setCurrentIndex(-1);
    if (comCk_->count() == 0) {
        showInfo(QStringLiteral("请添加仓库信息！"), this);
        return;
    }
    comCk_->setCurrentIndex(0);
    const int classes = classRowCount();
    if (classes == 0) {
        showInfo(QStringLiteral("请添加商品类别！"), this);
        return;
    }
    guarded([] { F_DataModule->query(QStringLiteral("ADOQueryGoodsClass2")).reopen(); });
    tree_->reload();
    classTabs_->setCurrentIndex(0);
    if (classes > 1)
        tree_->selectNodeAt(1);
    g_sn_->setReadOnly(settingIsOn(OptAutoGoodsCode));
    initForm();
    HandoffGoods.clear();
    g_name_->setFocus();
}

// Loads the goods with goodsId_ into the boxes. A failed load or an empty record returns with the
// boxes as the last showing left them.
void GoodsEditor::setUpModify()
{
    HandoffCaller = callerTag();
    if (!guarded([this] { fillCombos(); }))
        return;
    comCk_->setCurrentIndex(comCk_->count() > 0 ? 0 : -1);
    guarded([] { F_DataModule->query(QStringLiteral("ADOQueryGoodsClass2")).reopen(); });
    tree_->reload();
    tree_->selectNodeAt(1);
    classTabs_->setCurrentIndex(0);

    QVariantMap g;
    if (!guarded([&] { g = loadGoods(F_DataModule->db(), goodsId_); }) || g.isEmpty())
        return;
    auto text = [&](const char* field) { return g.value(QLatin1String(field)).toString(); };
    auto money = [&](const char* field) { return Money::fromVariant(g.value(QLatin1String(field))); };
    // The class read from the record is kept in classCid_ and classSn_, so saving without
    // re-choosing keeps the class and syncChosenClass can follow renames.
    classCid_ = g.value(QStringLiteral("gc_cid")).toInt();
    classSn_ = text("gc_sn");
    g_sn_->setText(text("g_sn"));
    gc_name_->setText(text("gc_name"));
    g_name_->setText(text("g_name"));
    g_sptm_->setText(text("g_sptm"));
    gg_name_->setText(text("gg_name"));
    // The minimum stock box takes whole numbers only, so the value is shown as an int.
    g_zdkc_->setText(QString::number(g.value(QStringLiteral("g_zdkc")).toInt()));
    g_jj_->setText(money("g_jj").toFixed(2));
    g_sj_->setText(money("g_sj").toFixed(2));
    g_bz_->setText(text("g_bz"));
    g_dzll_->setText(money("g_dzll").toFixed(2));
    comDw_->setCurrentIndex(comDw_->findText(text("dw_name"), Qt::MatchExactly));
    // A goods without a director shows none, never the director of the goods edited before.
    comColor_->setCurrentIndex(text("color_name").isEmpty()
                                   ? -1
                                   : comColor_->findText(text("color_name"), Qt::MatchExactly));

    // Resetting first keeps the flags of the goods shown before from carrying over.
    // setChecked(true) below fires toggled, which enables the matching boxes.
    resetSpecialBoxes();
    if (bitIsSet(g.value(QStringLiteral("g_iszp")))) {
        chkZp_->setChecked(true);
        // Gift points are shown with Money::toString, not fixed to two decimals like the prices.
        g_zpjf_->setText(money("g_zpjf").toString());
    }
    if (bitIsSet(g.value(QStringLiteral("g_tjsp")))) {
        chkTjsp_->setChecked(true);
        g_tj_->setText(money("g_tj").toFixed(2));
        g_hyj_->setText(money("g_hyj").toFixed(2));
        if (bitIsSet(g.value(QStringLiteral("g_tjqx")))) {
            chkTjqx_->setChecked(true);
            const QDateTime start = readPeriod(text("g_ks"));
            const QDateTime end = readPeriod(text("g_js"));
            if (start.isValid()) {
                g_ks_->setDate(start.date());
                g_kstime_->setTime(start.time());
            }
            if (end.isValid()) {
                g_js_->setDate(end.date());
                g_jstime_->setTime(end.time());
            }
        }
    }
    // The number cannot be typed in modify mode. When jxc_jhsp has a row with this number, the box
    // is disabled outright.
    g_sn_->setReadOnly(true);
    g_sn_->setEnabled(true);
    // The goods' class key goes into HandoffGoods, so a barcode proposal uses this goods' class.
    HandoffGoods = QString::number(classCid_);
    bool purchased = false;
    guarded([&] {
        purchased = F_DataModule->db().exists(QStringLiteral("select 1 from jxc_jhsp where g_sn=? limit 1"),
                                              {g_sn_->text().trimmed()});
    });
    if (purchased)
        g_sn_->setEnabled(false);
    g_name_->setFocus();
}

// setChecked(false) emits toggled only when the box was checked, so the dependent boxes are
// disabled here explicitly. The period defaults to today, from 00:00 to 23:59.
void GoodsEditor::resetSpecialBoxes()
{
    chkZp_->setChecked(false);
    chkTjsp_->setChecked(false);
    chkTjqx_->setChecked(false);
    chkJy_->setChecked(false);
    g_zpjf_->setText(QStringLiteral("0"));
    g_hyj_->setText(QStringLiteral("0.00"));
    g_tj_->setText(QStringLiteral("0.00"));
    g_zpjf_->setEnabled(false);
    g_tj_->setEnabled(false);
    g_hyj_->setEnabled(false);
    chkTjqx_->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(g_ks_), static_cast<QWidget*>(g_kstime_), static_cast<QWidget*>(g_js_),
                       static_cast<QWidget*>(g_jstime_)})
        w->setEnabled(false);
    g_ks_->setDate(Clock::today());
    g_js_->setDate(Clock::today());
    g_kstime_->setTime(QTime(0, 0));
    g_jstime_->setTime(QTime(23, 59));
}

// Resets every box to the empty goods, including the chosen class (classCid_ 0), so
// syncChosenClass and the class check see that nothing is chosen.
void GoodsEditor::initForm()
{
    for (QLineEdit* e : {g_name_, gc_name_, g_sn_, g_bz_, gg_name_, g_sptm_})
        e->clear();
    g_jj_->setText(QStringLiteral("0.00"));
    g_sj_->setText(QStringLiteral("0.00"));
    g_zdkc_->setText(QStringLiteral("0"));
    g_kc_->setText(QStringLiteral("0.00"));
    g_dzll_->setText(QStringLiteral("1.00"));
    classSn_.clear();
    classCid_ = 0;
    resetSpecialBoxes();
    // A new goods starts without the previous one's director, and with the unit the dialog
    // opens with: the newest unit in the add dialog, none in the document's new-goods dialog.
    comColor_->setCurrentIndex(-1);
    if (mode_ == GoodsEditorMode::Add)
        comDw_->setCurrentIndex(comDw_->count() > 1 ? 1 : -1);
    else
        comDw_->setCurrentIndex(-1);
}

// ---------------------------------------------------------------------------
// Box interplay and panels

void GoodsEditor::onSpecialToggled(bool on)
{
    g_tj_->setEnabled(on);
    g_hyj_->setEnabled(on);
    chkTjqx_->setEnabled(on);
    if (!on) {
        // The typed prices stay in their boxes.
        chkTjqx_->setChecked(false);
        // Called directly as well, because unchecking an already unchecked period box emits no
        // toggled, and the date boxes must still be disabled.
        onPeriodToggled(false);
    }
}

void GoodsEditor::onPeriodToggled(bool on)
{
    // Enables or disables the two dates and the two times together.
    for (QWidget* w : {static_cast<QWidget*>(g_ks_), static_cast<QWidget*>(g_kstime_), static_cast<QWidget*>(g_js_),
                       static_cast<QWidget*>(g_jstime_)})
        w->setEnabled(on);
}

void GoodsEditor::showClassPanel()
{
    panelClass_->show();
}

void GoodsEditor::hideClassPanel()
{
    panelClass_->hide();
}

bool GoodsEditor::classPanelShown() const
{
    // isHidden is used because isVisible would also turn false while the dialog itself is hidden.
    return !panelClass_->isHidden();
}

void GoodsEditor::showWarehousePanel()
{
    // The opening stock belongs to a new goods only, so Modify never shows the warehouse panel.
    if (mode_ != GoodsEditorMode::Modify)
        panelCk_->show();
}

void GoodsEditor::hideWarehousePanel()
{
    panelCk_->hide();
}

bool GoodsEditor::warehousePanelShown() const
{
    return !panelCk_->isHidden();
}

bool GoodsEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == g_kc_)
            showWarehousePanel();
        else if (watched == gc_name_)
            btnClass_->click();
    }
    // The filter only reacts to presses and never eats an event; everything goes on to TFDialog.
    return TFDialog::eventFilter(watched, event);
}

void GoodsEditor::setTreeButton()
{
    // The tree's menu is prepared for the current class before it pops up at the mouse.
    tree_->prepareMenu();
    tree_->menu()->popup(QCursor::pos());
}

// Takes the class from the current tab: the tree's current node, or the history's current row.
// When there is no class (an invalid node, the root, or no row), it returns with the panel still
// open.
void GoodsEditor::setGoodsSN()
{
    GoodsClass c;
    if (classTabs_->currentIndex() == 0) {
        c = tree_->currentClass();
        // The root is no class of goods: the panel stays open.
        if (!c.isValid() || c.isRoot())
            return;
    } else {
        const int r = historyGrid_->currentRow();
        if (r < 0)
            return;
        c.cid = historyGrid_->value(r, QStringLiteral("gc_cid")).toInt();
        c.sn = historyGrid_->value(r, QStringLiteral("gc_sn")).toString();
        c.name = historyGrid_->value(r, QStringLiteral("gc_name")).toString();
    }
    gc_name_->setText(c.name);
    classSn_ = c.sn;
    classCid_ = c.cid;
    // HandoffGoods follows the confirmed class, so setTm below prefixes the barcode with its key.
    HandoffGoods = QString::number(c.cid);
    // A number is proposed only outside modify mode and only with automatic codes on; a typed
    // number is otherwise left as it is.
    if (mode_ != GoodsEditorMode::Modify && settingIsOn(OptAutoGoodsCode)) {
        QString sn;
        if (guarded([&] { sn = nextGoodsCode(F_DataModule->db(), c.cid); })) {
            g_sn_->setText(sn);
        } else {
            // No number can be made for this class: the number of the class chosen before
            // must not stay, and the operator types one as the message asks.
            g_sn_->clear();
            g_sn_->setReadOnly(false);
        }
    }
    hideClassPanel();
    setTm();
}

void GoodsEditor::syncChosenClass()
{
    // 0 means no class has been chosen, so there is nothing to follow.
    if (classCid_ == 0)
        return;
    const QModelIndex idx = tree_->model()->indexOfClass(classCid_);
    if (idx.isValid()) {
        gc_name_->setText(tree_->model()->classAt(idx).name);
        return;
    }
    // The chosen class was deleted: goods saved into it would belong to no class and stand
    // in no list, so the class must be chosen again (with the number proposed for it).
    gc_name_->clear();
    classSn_.clear();
    classCid_ = 0;
    // In modify mode the number is kept. Elsewhere only a number the box would not let the
    // operator type (one proposed for the deleted class) is cleared; a typed number stays.
    if (mode_ != GoodsEditorMode::Modify && g_sn_->isReadOnly())
        g_sn_->clear();
}

// Proposes a barcode only when automatic barcodes are on and the number is not empty. Method "0"
// copies the number. Method "1" puts HandoffGoods in front, e.g. key "12" and number "0305" give
// "120305". Any other method leaves the barcode box alone.
void GoodsEditor::setTm()
{
    const QString sn = g_sn_->text().trimmed();
    if (!settingIsOn(OptAutoBarcode) || sn.isEmpty())
        return;
    if (OptBarcodeMethod == QLatin1String("0"))
        g_sptm_->setText(sn);
    else if (OptBarcodeMethod == QLatin1String("1"))
        g_sptm_->setText(HandoffGoods + sn);
}

// ---------------------------------------------------------------------------
// Windows opened from the editor

void GoodsEditor::chooseUnit(int index)
{
    if (index != 0 || comDw_->itemText(0) != AddUnitItem)
        return;
    HandoffCaller = callerTag();
    WindowRegistry::instance().show(QStringLiteral("TF_Dwgl"));
    HandoffCaller.clear();
    // Left without choosing or adding a unit: the unit chosen before stays.
    if (comDw_->currentIndex() == 0)
        comDw_->setCurrentIndex(unitBefore_.isEmpty() ? -1 : comDw_->findText(unitBefore_, Qt::MatchExactly));
}

void GoodsEditor::openDirectors()
{
    HandoffCaller = callerTag();
    WindowRegistry::instance().show(QStringLiteral("TF_Color"));
    HandoffCaller.clear();
}

// Outside modify mode the number must be typed first, since the price window reads it through the
// price channel registered in the constructor.
void GoodsEditor::openPrices()
{
    if (mode_ != GoodsEditorMode::Modify && g_sn_->text().trimmed().isEmpty()) {
        showInfo(QStringLiteral("商品编号必须填写！"), this);
        return;
    }
    auto* list = WindowRegistry::instance().get<TF_Spxxgl_Price>(QStringLiteral("TF_Spxxgl_Price"));
    if (!list)
        return;
    list->formFlag = callerTag();
    execModal(list);
}

// The message asks for a class because the number is normally filled by choosing one. HandoffMode2
// carries the number only while the photo window is open.
void GoodsEditor::openPhoto()
{
    if (g_sn_->text().trimmed().isEmpty()) {
        showInfo(QStringLiteral("请选择商品类别！"), this);
        return;
    }
    HandoffMode2 = g_sn_->text();
    WindowRegistry::instance().show(QStringLiteral("TF_Spxxgl_Pic"));
    HandoffMode2.clear();
}

// ---------------------------------------------------------------------------
// Save

GoodsEntry GoodsEditor::entry() const
{
    // Collects the boxes into one record; checkBoxes and saveAdd each build their own.
    GoodsEntry e;
    e.sn = g_sn_->text().trimmed();
    e.name = g_name_->text().trimmed();
    e.classCid = classCid_;
    e.classSn = classSn_;
    e.performer = gg_name_->text().trimmed();
    // Index -1 means no director, whatever text the combo holds.
    e.director = comColor_->currentIndex() >= 0 ? comColor_->currentText() : QString();
    // The add-unit item is no unit, so it saves as empty and checkBoxes refuses it.
    e.unit = comDw_->currentText() == AddUnitItem ? QString() : comDw_->currentText();
    e.purchasePrice = boxAmount(g_jj_);
    e.salePrice = boxAmount(g_sj_);
    // Rounded to a whole count, since the minimum stock box takes digits only.
    e.minimumStock = int(boxAmount(g_zdkc_).roundedToUnits());
    e.remark = g_bz_->text().trimmed();
    e.barcode = g_sptm_->text().trimmed();
    e.discount = boxAmount(g_dzll_);
    e.special = chkTjsp_->isChecked();
    e.specialPrice = boxAmount(g_tj_);
    e.memberPrice = boxAmount(g_hyj_);
    e.specialPeriod = chkTjqx_->isChecked();
    e.periodStart = periodText(g_ks_, g_kstime_);
    e.periodEnd = periodText(g_js_, g_jstime_);
    e.gift = chkZp_->isChecked();
    e.giftPoints = boxAmount(g_zpjf_);
    // The forbidden flag is never written from modify mode; there the box is disabled and the list
    // sets the flag.
    e.forbidden = mode_ != GoodsEditorMode::Modify && chkJy_->isChecked();
    return e;
}

Money GoodsEditor::openingQuantity() const
{
    return boxAmount(g_kc_);
}

bool GoodsEditor::checkBoxes()
{
    const GoodsEntry e = entry();
    auto refuse = [this](const QString& text) {
        showInfo(text, this);
        return false;
    };
    // A special goods needs a positive special or member price: 0.00 and 0.00 are refused, while
    // 0.00 and 5.00 pass.
    const bool special = e.special && !(e.specialPrice > Money(0) || e.memberPrice > Money(0));
    // Modify checks fewer boxes in its own order. The number cannot change, so it is neither
    // required nor checked for conflicts.
    if (mode_ == GoodsEditorMode::Modify) {
        if (gc_name_->text().trimmed().isEmpty())
            return refuse(QStringLiteral("类别名称必须填写！"));
        if (e.name.isEmpty())
            return refuse(QStringLiteral("商品名称必须填写！"));
        if (!(e.discount > Money(0)))
            return refuse(QStringLiteral("商品折扣必须大于0！"));
        if (special)
            return refuse(QStringLiteral("商品特价不能为0或负数！"));
        if (e.unit.isEmpty())
            return refuse(QStringLiteral("商品单位必须填写！"));
        return true;
    }
    if (gc_name_->text().trimmed().isEmpty())
        return refuse(QStringLiteral("类别名称必须填写！"));
    if (e.sn.isEmpty())
        return refuse(QStringLiteral("商品编号必须填写！"));
    if (e.name.isEmpty())
        return refuse(QStringLiteral("商品名称必须填写！"));
    if (e.unit.isEmpty())
        return refuse(QStringLiteral("商品单位必须填写！"));
    if (!(e.discount > Money(0)))
        return refuse(QStringLiteral("商品折扣必须大于0！"));
    // The special-price check applies in add mode only; the document mode skips it.
    if (mode_ == GoodsEditorMode::Add && special)
        return refuse(QStringLiteral("商品特价不能为0或负数！"));
    // The name and number are checked against the stored goods before saving; a failed query
    // refuses the save without a message of its own.
    GoodsConflict conflict = GoodsConflict::None;
    if (!guarded([&] { conflict = findGoodsConflict(F_DataModule->db(), e.name, e.sn); }))
        return false;
    if (conflict == GoodsConflict::NameExists)
        return refuse(QStringLiteral("商品名称已经存在，请重新输入！"));
    if (conflict == GoodsConflict::NumberExists)
        return refuse(QStringLiteral("商品编号已经存在，请重新输入！"));
    // A zero purchase price is allowed, but with a positive opening stock the operator must
    // confirm; answering no puts the focus on the price box.
    if (e.purchasePrice.isZero() && openingQuantity() > Money(0) &&
        !askYesNo(QStringLiteral("建立期初库存时，预设价格将作为商品成品价格。您确定是否继续保存？\r\n\r\n"
                                 "点击“是”保存数据，点击“否”修改预设进价。"),
                  this)) {
        g_jj_->setFocus();
        return false;
    }
    return true;
}

// Nothing is written unless every check passes.
void GoodsEditor::saveValue()
{
    if (!checkBoxes())
        return;
    if (mode_ == GoodsEditorMode::Modify)
        saveModify();
    else
        saveAdd();
}

// addGoods reports a conflict found at save time too, since another window may have saved the same
// name or number after checkBoxes ran. The last argument is false only in document mode.
void GoodsEditor::saveAdd()
{
    const GoodsEntry e = entry();
    const OpeningStock opening{openingQuantity(), currentComboBoxKey(comCk_)};
    GoodsAddResult result;
    const bool document = mode_ == GoodsEditorMode::Document;
    if (!guarded([&] { result = addGoods(F_DataModule->db(), e, opening, !document); }))
        return;
    if (result.conflict == GoodsConflict::NameExists) {
        showInfo(QStringLiteral("商品名称已经存在，请重新输入！"), this);
        return;
    }
    if (result.conflict == GoodsConflict::NumberExists) {
        showInfo(QStringLiteral("商品编号已经存在，请重新输入！"), this);
        return;
    }
    // In document mode the dialog closes with the typed opening quantity in HandoffPayKind and the
    // new number in HandoffGoods; hideEvent keeps HandoffGoods because the dialog was accepted.
    if (document) {
        HandoffPayKind = g_kc_->text().trimmed();
        HandoffGoods = e.sn;
        accept();
        afterSave(e.sn);
        return;
    }
    // The add mode stays open for the next goods: the saved list and the goods query are re-read,
    // and the form is reset.
    guarded([] {
        F_DataModule->query(QStringLiteral("Q_GoodsTmp"), SavedGoodsStatement).openQuery(SavedGoodsStatement);
        F_DataModule->query(QStringLiteral("Q_Goods")).openQuery(UsableGoodsStatement);
    });
    hideWarehousePanel();
    initForm();
    showNotice(QStringLiteral("商品信息已成功保存！\r\n\r\n现在可以继续添加新的商品。"));
    g_name_->setFocus();
}

void GoodsEditor::saveModify()
{
    const GoodsEntry e = entry();
    // The dialog closes only when both the update and the re-read of the goods list succeed; on a
    // failure it stays open with the typed values.
    const bool ok = guarded([&] {
        modifyGoods(F_DataModule->db(), goodsId_, e);
        F_DataModule->query(QStringLiteral("Q_Goods")).openQuery(GoodsListStatement);
    });
    if (ok)
        accept();
}

// Called after a document-mode save with the new number; here it does nothing with it.
void GoodsEditor::afterSave(const QString& goodsSn)
{
    Q_UNUSED(goodsSn);
}

void GoodsEditor::hideEvent(QHideEvent* event)
{
    TFDialog::hideEvent(event);
    // Hides caused by the window system, such as minimizing, keep the class panel and the handoff
    // value.
    if (event->spontaneous())
        return;
    hideClassPanel();
    // The class key handed to the barcode proposal ends with the dialog; after a save in
    // document mode HandoffGoods carries the new goods to the quantity dialog instead.
    if (mode_ == GoodsEditorMode::Add || (mode_ == GoodsEditorMode::Document && result() != QDialog::Accepted))
        HandoffGoods.clear();
}


// ---------------------------------------------------------------------------

TF_Spxxgl_Add::TF_Spxxgl_Add(QWidget* parent)
    : TF_Spxxgl_Add(GoodsEditorMode::Add, parent)
{
}

// Both the add and the document mode are built here; the object name tells the two apart, while
// the title is the same.
TF_Spxxgl_Add::TF_Spxxgl_Add(GoodsEditorMode mode, QWidget* parent)
    : GoodsEditor(mode, parent)
{
    setObjectName(mode == GoodsEditorMode::Document ? QStringLiteral("TF_Cgjh_Goods_Add")
                                                    : QStringLiteral("TF_Spxxgl_Add"));
    setWindowTitle(QStringLiteral("增加商品"));
}

// The modify editor has a single mode, and its goodsId_ must be set before it is shown, since
// setUpModify loads the goods by it.
TF_Spxxgl_Modi::TF_Spxxgl_Modi(QWidget* parent)
    : GoodsEditor(GoodsEditorMode::Modify, parent)
{
    setObjectName(QStringLiteral("TF_Spxxgl_Modi"));
    setWindowTitle(QStringLiteral("修改商品"));
}

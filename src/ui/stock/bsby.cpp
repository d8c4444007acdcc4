#include "ui/stock/bsby.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/codes.h"
#include "logic/core/datamodule.h"
#include "logic/core/lookups.h"
#include "logic/core/textservice.h"
#include "logic/stock/loss_overflow.h"
#include "ui/blocks/combos.h"
#include "ui/blocks/querypanel.h"
#include "ui/blocks/typingfilter.h"
#include "ui/stock/stock_windows.h"
#include "ui/stock/stockentry.h"
#include "ui/masterdata/user2.h"
#include "ui/trade/docprints.h"
#include "ui/trade/docqueryviews.h"
#include "ui/widgets/displayformat.h"
#include "ui/widgets/keypreview.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace querycols;

const QString LinesQuery = QStringLiteral("Q_Bsby");

DocKind kindOfIndex(int index)
{
    return index == 1 ? DocKind::Overflow : DocKind::Loss;
}

TF_Bsby* bsbyWindow()
{
    return WindowRegistry::instance().get<TF_Bsby>(QStringLiteral("TF_Bsby"));
}

DocKind entryKind()
{
    TF_Bsby* w = bsbyWindow();
    return w ? w->kind() : DocKind::Loss;
}

QString w(const char* before, DocKind kind, const char* after = "")
{
    return QString::fromUtf8(before) + TF_Bsby::kindWord(kind) + QString::fromUtf8(after);
}

// The query views' list prints, one per kind: loss first, then overflow.
QList<QueryListPrint> kindPrints(const char* objectName, const char* title, const QList<GridColumn>& columns,
                                 bool quantityTotal)
{
    QList<QueryListPrint> out;
    for (DocKind k : {DocKind::Loss, DocKind::Overflow}) {
        QueryListPrint p = QueryListPrint::list(QString(), QString::fromLatin1(objectName) + TF_Bsby::kindWord(k),
                                                w("商品", k, title), columns);
        if (quantityTotal)
            p.rowSums = {QStringLiteral("sl")};
        p.countLine = true;
        out << p;
    }
    return out;
}

} // namespace

const StockPickerVariant& lossOverflowPickerVariant()
{
    static const StockPickerVariant v = [] {
        StockPickerVariant s;
        s.documentWindow = QStringLiteral("TF_Bsby");
        s.pickerClass = QStringLiteral("TF_Bsby_Add");
        s.quantityClass = QStringLiteral("TF_Bsby_Sele");
        s.lineClass = QStringLiteral("TF_Bsby_Modi");
        s.pickerCaption = [] { return w("增加商品(商品", entryKind(), ")"); };
        s.quantityCaption = [] { return w("商品信息(商品", entryKind(), ")"); };
        s.negativeAllowed = true;
        s.quantityMessage = QStringLiteral("数量不能为0，重新输入！");
        s.note = true;
        s.stockHandoff = &HandoffPayKind;
        s.listStatement = QStringLiteral(
            "select a.g_sn,a.g_jm,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_kc,b.kc_sl "
            "from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and b.ck_sn=? and a.g_jy=0 "
            "and a.g_sn<>'00000000' order by a.g_sn");
        s.classStatement = QStringLiteral(
            "select a.g_sn,a.g_jm,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_kc,b.kc_sl "
            "from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and a.gc_sn=? and b.ck_sn=? and a.g_jy=0 "
            "and a.g_sn<>'00000000' order by a.g_sn");
        s.listColumns = {text("g_sn", "商品编号"),       text("g_jm", "名称简码"), text("g_name", "商品名称", 180),
                         text("dw_name", "单位"),        text("gg_name", "主演主唱"), text("color_name", "导演"),
                         quantity("g_kc", "库存"), quantity("kc_sl", "库存")};
        s.classColumns = s.listColumns;
        s.countCaption = QStringLiteral("商品数：");
        s.pickCountCaption = QStringLiteral("商品数：");
        s.pickMenu = false;
        s.copy = [](Database& db, const QString& number, const QString& op) {
            return copyStockPicksToLossOverflow(db, entryKind(), number, op);
        };
        return s;
    }();
    return v;
}

// ---------------------------------------------------------------------------

TF_Bsby::TF_Bsby(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Bsby"));
    setWindowTitle(QStringLiteral("商品报损/报溢"));
    QWidget* entry = buildEntry();
    QWidget* query = buildQuery();
    tabs_ = addStockDocumentTabs(this, entry, QStringLiteral("报损/报溢"), query,
                                 QStringLiteral("报损/报溢查询"), [this] {
                                     if (!settingUp_)
                                         cxPageChange();
                                 });
    new KeyPreview(this, [this](QKeyEvent* e) { return handleKey(e); });
    resize(900, 600);
}

QString TF_Bsby::kindWord(DocKind kind)
{
    return kind == DocKind::Overflow ? QStringLiteral("报溢") : QStringLiteral("报损");
}

DocKind TF_Bsby::kind() const
{
    return kindOfIndex(comDjlx_->currentIndex());
}

DocKind TF_Bsby::queryKind() const
{
    return kindOfIndex(comType_->currentIndex());
}

QWidget* TF_Bsby::buildEntry()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    const StockEntryControls c = makeStockEntryControls(QStringLiteral("商品报损"), page);
    title_ = c.title;
    dateCg_ = c.dateCg;
    gldjh_ = c.gldjh;
    comUser_ = c.comUser;
    btnUser_ = c.btnUser;
    tnote_ = c.tnote;
    v->addWidget(title_);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("单据类型："), page), 0, 0);
    comDjlx_ = new QComboBox(page);
    comDjlx_->setObjectName(QStringLiteral("comDjlx"));
    comDjlx_->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
    form->addWidget(comDjlx_, 0, 1);
    dateLabel_ = new QLabel(QStringLiteral("报损日期："), page);
    dateLabel_->setObjectName(QStringLiteral("lblDate"));
    form->addWidget(dateLabel_, 0, 2);
    form->addWidget(dateCg_, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("仓库名称："), page), 0, 4);
    comCk_ = new QComboBox(page);
    comCk_->setObjectName(QStringLiteral("comCk"));
    form->addWidget(comCk_, 0, 5);
    form->addWidget(new QLabel(QStringLiteral("单号："), page), 0, 6);
    form->addWidget(gldjh_, 0, 7);
    form->addWidget(new QLabel(QStringLiteral("经办人："), page), 1, 0);
    form->addLayout(c.userLine, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("备注："), page), 1, 2);
    form->addWidget(tnote_, 1, 3, 1, 5);
    v->addLayout(form);

    grid_ = new TFGrid(page);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    grid_->setColumns({text("g_name", "商品名称", 220), text("dw_name", "单位"), text("gg_name", "主演主唱", 140),
                       text("color_name", "导演", 120), quantity("sl", "数量"), text("dnote", "备注", 160)});
    grid_->setFooter({FooterCell::sum(QStringLiteral("sl"), QString())});
    grid_->setModel(&F_DataModule->query(LinesQuery, lossOverflowLinesSql(DocKind::Loss)));
    v->addWidget(grid_, 1);

    auto* btnAddOld = makeButton(QStringLiteral("添加商品(F2)"), QStringLiteral("btnAddOld"), page);
    btnModi_ = makeButton(QStringLiteral("修改商品(F3)"), QStringLiteral("btnModi"), page);
    btnDel_ = makeButton(QStringLiteral("删除商品(F4)"), QStringLiteral("btnDel"), page);
    btnPrin_ = makeButton(QStringLiteral("打印商品(F8)"), QStringLiteral("btnPrin"), page);
    auto* btnOK = makeButton(QStringLiteral("保存(F5)"), QStringLiteral("btnOK"), page);
    auto* btnExit = makeButton(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), page);
    addButtonRow(v, {btnAddOld, btnModi_, btnDel_, btnPrin_, btnOK, btnExit});

    connectStockLineCommands(makeStockLineMenus(btnPrin_, this), btnAddOld, btnModi_, btnDel_, grid_,
                             {[this] { btnAddOldClick(); }, [this] { btnModiClick(); }, [this] { btnDelClick(); },
                              [this] { btnPrin_WClick(); }, [this] { btnPrin_XClick(); },
                              [this] { return lineCount() > 0; }});
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnExit, &QPushButton::clicked, this, &TF_Bsby::reject);
    connect(comDjlx_, &QComboBox::currentIndexChanged, this, [this] {
        if (!settingUp_)
            comDjlxPropertiesChange();
    });
    connect(dateCg_, &QDateEdit::dateChanged, this, [this] {
        if (!settingUp_)
            dateCgCloseUp();
    });
    connect(comUser_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!settingUp_)
            comUserChanged(i);
    });
    connect(btnUser_, &QToolButton::clicked, this, [this] { comUserChanged(comUser_->count() - 1); });
    registerHandlerCombo(QStringLiteral("bsby"), comUser_);
    return page;
}

QWidget* TF_Bsby::buildQuery()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* typeLine = new QHBoxLayout;
    typeLine->addWidget(new QLabel(QStringLiteral("单据类型："), page));
    comType_ = new QComboBox(page);
    comType_->setObjectName(QStringLiteral("comType"));
    comType_->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
    typeLine->addWidget(comType_);
    typeLine->addStretch();
    v->addLayout(typeLine);

    panel_ = new QueryPanel(page);
    QueryPanelSpec s;
    s.periodLabel = QStringLiteral("查询日期：");
    s.searchName = QStringLiteral("btnSearch1");
    const auto filter = [this](const QueryCriteria& c) { return queryFilter(c); };

    QueryViewSpec docs = QueryViewSpec::named(QStringLiteral("单据表"), QStringLiteral("rDjb"), QStringLiteral("RzPanel_Djb"));
    docs.main.objectName = QStringLiteral("cxGrid2");
    docs.main.queryName = QStringLiteral("Q_Bsby1");
    docs.main.footer = {FooterCell::caption(QStringLiteral("gl_djh"), QStringLiteral("单据合计：")),
                        FooterCell::count(QStringLiteral("rq"))};
    docs.main.statement = [filter](const QueryCriteria& c) { return lossOverflowDocumentsQuery(filter(c)); };
    docs.main.menu = {{QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin1"), [this] { btnRPrinClick(); }}};
    docs.main.doubleClick = [this] { btn_ChaKanClick(); };
    QueryGridSpec lines;
    lines.objectName = QStringLiteral("cxGrid3");
    lines.queryName = QStringLiteral("Q_BsbyList");
    lines.columns = {text("g_sn", "商品编号"), text("g_name", "商品名称", 200), text("gc_name", "类别"),
                     quantity("sl", "数量"), money("dj", "单价"), money("zje", "总金额"), text("dw_name", "单位"),
                     text("gg_name", "主演主唱", 140), text("color_name", "导演", 120), text("dnote", "备注", 140)};
    lines.footer = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("商品合计")),
                    FooterCell::count(QStringLiteral("g_name")), quantitySum("sl"), sum("zje")};
    lines.detail = [this](const QueryCriteria&, const TFGrid& m, int row) {
        return lossOverflowDocumentLinesQuery(queryKind(), m.value(row, QStringLiteral("gl_djh")).toString());
    };
    lines.labelName = QStringLiteral("gname");
    lines.label = [](const TFGrid& m, int row) { return m.value(row, QStringLiteral("gl_djh")).toString(); };
    docs.detail = lines;
    docs.prints = kindPrints("btnPrinDjb", "单据表",
                             {text("rq", "日期"), text("ck_name", "仓库名称"), text("gl_djh", "单据号"),
                              text("u_name", "经办人"), text("a_name", "操作员"), text("note", "备注")},
                             false);

    QueryViewSpec sum = QueryViewSpec::named(QStringLiteral("汇总表"), QStringLiteral("rHzb"), QStringLiteral("RzPanel_Hzb"));
    sum.main.objectName = QStringLiteral("cxGrid4");
    sum.main.queryName = QStringLiteral("Q_BsbyHzb");
    sum.main.footer = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("合计：")),
                       FooterCell::count(QStringLiteral("g_name")), quantitySum("sl")};
    sum.main.statement = [filter](const QueryCriteria& c) { return lossOverflowSummaryQuery(filter(c)); };
    sum.main.menu = {{QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin2"), [this] { btnRPrinClick(); }}};
    QueryGridSpec moves;
    moves.objectName = QStringLiteral("cxGrid5");
    moves.queryName = QStringLiteral("Q_BsbyList2");
    moves.columns = {text("rq", "日期"),       text("gl_djh", "单据号", 130), quantity("sl", "数量"),
                     money("dj", "单价"),      money("zje", "总金额"),        text("dnote", "备注", 140),
                     text("a_name", "操作员"), text("ck_name", "仓库名称"),    text("u_name", "经办人")};
    moves.footer = {FooterCell::caption(QStringLiteral("rq"), QStringLiteral("单据合计：")),
                    FooterCell::count(QStringLiteral("gl_djh")), quantitySum("sl"), querycols::sum("zje")};
    moves.detail = [filter](const QueryCriteria& c, const TFGrid& m, int row) {
        return lossOverflowSummaryLinesQuery(filter(c), m.value(row, QStringLiteral("g_sn")).toString());
    };
    moves.labelName = QStringLiteral("gname2");
    moves.label = [](const TFGrid& m, int row) { return m.value(row, QStringLiteral("g_name")).toString(); };
    moves.doubleClick = [this] { btn_ChaKanClick(); };
    sum.detail = moves;
    sum.prints = kindPrints("btnPrinHzb", "汇总表",
                            {text("g_sn", "商品编号"), text("g_name", "商品名称"), quantity("sl", "数量"),
                             text("dw_name", "单位"), text("gg_name", "主演主唱"), text("color_name", "导演")},
                            true);

    QueryViewSpec det = QueryViewSpec::named(QStringLiteral("明细表"), QStringLiteral("rMxb"), QStringLiteral("RzPanel_Mxb"));
    det.main.objectName = QStringLiteral("cxGrid6");
    det.main.queryName = QStringLiteral("Q_BsbyList3");
    det.main.footer = {FooterCell::caption(QStringLiteral("rq"), QStringLiteral("合计：")),
                       FooterCell::count(QStringLiteral("gl_djh")), quantitySum("sl")};
    det.main.statement = [filter](const QueryCriteria& c) { return lossOverflowDetailQuery(filter(c)); };
    det.main.menu = {{QStringLiteral("打印(&Z)"), QStringLiteral("btnRPrin3"), [this] { btnRPrinClick(); }}};
    det.main.doubleClick = [this] { btn_ChaKanClick(); };
    det.prints = kindPrints("btnPrinMxb", "明细表",
                            {text("rq", "开单日期"), text("gl_djh", "单据号"), text("g_name", "商品名称"),
                             quantity("sl", "数量"), text("ck_name", "仓库"), text("dnote", "备注"),
                             text("u_name", "经办人")},
                            true);

    s.views = {docs, sum, det};
    s.buttons = {QueryButton::custom(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan"), [this] { btn_ChaKanClick(); }),
                 QueryButton::custom(QStringLiteral("高级查询"), QStringLiteral("btn_Dele"), [this] { btn_DeleClick(); }),
                 QueryButton::custom(QStringLiteral("退出"), QStringLiteral("btn_Exit"), [this] { reject(); })};
    panel_->build(s);
    v->addWidget(panel_, 1);
    setQueryCaptions();
    connect(comType_, &QComboBox::currentIndexChanged, this, [this] {
        if (!settingUp_)
            comTypePropertiesChange();
    });
    return page;
}

// The main grids' captions follow the kind of the query.
void TF_Bsby::setQueryCaptions()
{
    const DocKind k = queryKind();
    const auto c = [k](const char* field, const char* before, const char* after = "", int width = 0) {
        return GridColumn::text(QString::fromLatin1(field), w(before, k, after), width);
    };
    panel_->mainGrid(Documents)->setColumns({c("gl_djh", "", "单号", 130), c("rq", "", "日期"),
                                              text("u_name", "经办人"), text("a_name", "操作员"),
                                              text("ck_name", "仓库名称"), text("note", "备注", 160)});
    panel_->mainGrid(Summary)->setColumns({text("g_sn", "商品编号"), text("g_name", "商品名称", 200),
                                            GridColumn::number(QStringLiteral("sl"), w("", k, "数量")),
                                            text("dw_name", "单位"), text("gg_name", "主演主唱", 140),
                                            text("color_name", "导演", 120), text("g_bz", "备注", 160)});
    panel_->mainGrid(Details)->setColumns({c("rq", "", "日期"), c("gl_djh", "", "单号", 130),
                                            text("a_name", "操作员"), text("g_sn", "商品编号"),
                                            text("g_name", "商品名称", 200),
                                            GridColumn::number(QStringLiteral("sl"), w("", k, "数量")),
                                            text("dnote", "备注", 140), text("ck_name", "仓库名称"),
                                            text("u_name", "经办人")});
}

LossOverflowFilter TF_Bsby::queryFilter(const QueryCriteria& c) const
{
    LossOverflowFilter f;
    f.kind = queryKind();
    f.period = c.period;
    f.warehouseSn = c.filter(QStringLiteral("ck_sn"));
    f.handlerSn = c.filter(QStringLiteral("u_sn"));
    f.stocktakeOnly = c.filter(QStringLiteral("pd")) == QLatin1String("1");
    return f;
}

// ---------------------------------------------------------------------------
// Set-up and lines

void TF_Bsby::formShow()
{
    FormActivate();
}

void TF_Bsby::FormActivate()
{
    settingUp_ = true;
    const bool toQuery = HandoffCaller == QLatin1String("yyfx");
    setLineButtons(false);
    comDjlx_->setCurrentIndex(0);
    title_->setText(QStringLiteral("商品报损"));
    dateLabel_->setText(QStringLiteral("报损日期："));
    dateCg_->setDate(Clock::today());
    guarded([this] {
        Database& db = F_DataModule->db();
        startNumber();
        fillStockHandlerCombo(db, comUser_);
        fillCxComboBoxKeyed(db, comCk_, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                            QStringLiteral("id"), QString());
        comCk_->setCurrentIndex(comCk_->findText(getDefaultWarehouseName(db)));
    });
    tnote_->clear();
    HandoffCaller.clear();
    tabs_->setCurrentIndex(toQuery ? QueryTab : EntryTab);
    settingUp_ = false;
    if (toQuery)
        cxPageChange();
    // Lines stored under the number by an interrupted run are offered again.
    setLineButtons(lineCount() > 0);
}

// The next number of the kind for today, and its lines.
void TF_Bsby::startNumber()
{
    const LossOverflowTables t = lossOverflowTables(kind());
    number_ = nextDocumentNumber(F_DataModule->db(), t.header, QStringLiteral("gl_djh"), t.numberPrefix);
    gldjh_->setText(number_);
    reloadLines();
}

void TF_Bsby::comDjlxPropertiesChange()
{
    const DocKind k = kind();
    title_->setText(w("商品", k));
    dateLabel_->setText(w("", k, "日期："));
    settingUp_ = true;
    dateCg_->setDate(Clock::today());
    settingUp_ = false;
    guarded([this] { startNumber(); });
}

void TF_Bsby::reloadLines()
{
    F_DataModule->query(LinesQuery).openQuery(lossOverflowLinesSql(kind()), {number_});
}

int TF_Bsby::lineCount() const
{
    const SharedQuery& q = F_DataModule->query(LinesQuery);
    return q.isActive() ? q.rowCount() : 0;
}

QString TF_Bsby::stockWarehouseKey() const
{
    return currentComboBoxKey(comCk_);
}

QString TF_Bsby::warehouseName() const
{
    return comCk_->currentText();
}

void TF_Bsby::setLineButtons(bool visible)
{
    btnModi_->setVisible(visible);
    btnDel_->setVisible(visible);
    btnPrin_->setVisible(visible);
    comDjlx_->setEnabled(!visible);
}

void TF_Bsby::picksCopied()
{
    guarded([this] { reloadLines(); });
}

qint64 TF_Bsby::currentLineId() const
{
    return lineCount() > 0 ? grid_->currentValue(QStringLiteral("id")).toLongLong() : 0;
}

Money TF_Bsby::currentLineQuantity() const
{
    return lineCount() > 0 ? Money::fromVariant(grid_->currentValue(QStringLiteral("sl"))) : Money();
}

QString TF_Bsby::currentLineNote() const
{
    return lineCount() > 0 ? grid_->currentValue(QStringLiteral("dnote")).toString() : QString();
}

void TF_Bsby::updateCurrentLine(Money quantity, const QString& note)
{
    const qint64 id = currentLineId();
    if (id == 0)
        return;
    updateLossOverflowLine(F_DataModule->db(), kind(), id, quantity, sanitizeTextKeepOperators(note.trimmed()));
    reloadLines();
}

void TF_Bsby::btnAddOldClick()
{
    if (comCk_->count() == 0) {
        showInfo(QStringLiteral("请添加仓库信息！"), this);
        return;
    }
    WindowRegistry::instance().show(QStringLiteral("TF_Bsby_Add"));
    guarded([this] { reloadLines(); });
    if (lineCount() > 0) {
        comUser_->setFocus();
        setLineButtons(true);
    }
}

void TF_Bsby::btnModiClick()
{
    if (lineCount() == 0)
        return;
    HandoffMode = QStringLiteral("3");
    HandoffGoods = grid_->currentValue(QStringLiteral("g_sn")).toString();
    WindowRegistry::instance().show(QStringLiteral("TF_Bsby_Modi"));
}

void TF_Bsby::btnDelClick()
{
    if (lineCount() == 0)
        return;
    if (!askYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"), this))
        return;
    const qint64 id = currentLineId();
    guarded([&] {
        deleteLossOverflowLine(F_DataModule->db(), kind(), id);
        reloadLines();
    });
    if (lineCount() == 0)
        setLineButtons(false);
}

void TF_Bsby::dateCgCloseUp()
{
    // A failure leaves the old number in place.
    try {
        Database& db = F_DataModule->db();
        const LossOverflowTables t = lossOverflowTables(kind());
        const QString next =
            nextDocumentNumberForDate(db, t.header, QStringLiteral("gl_djh"), t.numberPrefix, dateCg_->date());
        Transaction tx(db);
        renumberLossOverflowLines(db, kind(), number_, next);
        tx.commit();
        number_ = next;
        gldjh_->setText(number_);
        reloadLines();
    } catch (const DbError&) {
    }
}

void TF_Bsby::comUserChanged(int index)
{
    openStockHandlerPicker(comUser_, index, QStringLiteral("bsby"));
}

// ---------------------------------------------------------------------------
// Save

bool TF_Bsby::btnOKClick()
{
    if (lineCount() == 0) {
        showInfo(QStringLiteral("请选择商品！"), this);
        return false;
    }
    if (comUser_->currentText().isEmpty() || comUser_->currentIndex() < 0) {
        showInfo(QStringLiteral("请选择经办人！"), this);
        return false;
    }
    if (comCk_->currentText().isEmpty()) {
        showInfo(QStringLiteral("请选择仓库！"), this);
        return false;
    }
    HandoffMode.clear();
    WindowRegistry::instance().show(QStringLiteral("TF_Bsby_Confirm"));
    if (HandoffMode != QLatin1String("OK"))
        return false;
    HandoffMode.clear();
    if (!askYesNo(QStringLiteral("单据保存后不能修改！是否确认？"), this))
        return false;
    LossOverflowReport r;
    r.kind = kind();
    r.number = number_;
    r.warehouseSn = currentComboBoxKey(comCk_);
    r.date = dateCg_->date();
    r.handlerSn = currentComboBoxKey(comUser_);
    r.note = tnote_->text().trimmed();
    r.operatorName = CurrentOperatorName;
    if (!guarded([&] { postLossOverflow(F_DataModule->db(), r); }))
        return false;
    showNotice(QStringLiteral("信息已成功保存！"));
    F_DataModule->query(LinesQuery).close();
    FormActivate();
    return true;
}

// ---------------------------------------------------------------------------
// Print

void TF_Bsby::btnPrin_WClick()
{
    if (lineCount() == 0)
        return;
    guarded([this] {
        lossOverflowPrint(F_DataModule->db(), {kind(), number_, dateCg_->date().toString(QStringLiteral("yyyy-MM-dd")),
                                               CurrentOperatorName, comCk_->currentText(), comUser_->currentText(),
                                               tnote_->text().trimmed()})
            .report()
            .print(this, 1);
    });
}

void TF_Bsby::btnPrin_XClick()
{
    if (lineCount() == 0)
        return;
    guarded([this] {
        lossOverflowPrint(F_DataModule->db(), {kind(), number_, dateCg_->date().toString(QStringLiteral("yyyy-MM-dd")),
                                               CurrentOperatorName, comCk_->currentText(), comUser_->currentText(),
                                               tnote_->text().trimmed()})
            .report()
            .preview(this);
    });
}

// ---------------------------------------------------------------------------
// Query tab

void TF_Bsby::cxPageChange()
{
    const QDate today = Clock::today();
    settingUp_ = true;
    comType_->setCurrentIndex(0);
    settingUp_ = false;
    setQueryCaptions();
    panel_->setPeriod({QDate(today.year(), today.month(), 1), today});
    panel_->clearFilters();
    panel_->setFilter(QStringLiteral("pd"), QStringLiteral("0"));
    panel_->setCurrentView(Documents, false);
    panel_->search();
}

void TF_Bsby::comTypePropertiesChange()
{
    setQueryCaptions();
    panel_->search();
}

void TF_Bsby::btnSearch1Click()
{
    panel_->search();
}

void TF_Bsby::setQueryFilter(const QString& warehouseKey, const QString& handlerKey, bool stocktakeOnly)
{
    const auto key = [](const QString& k) { return k == QLatin1String("-1") ? QString() : k; };
    panel_->setFilter(QStringLiteral("ck_sn"), key(warehouseKey));
    panel_->setFilter(QStringLiteral("u_sn"), key(handlerKey));
    panel_->setFilter(QStringLiteral("pd"), stocktakeOnly ? QStringLiteral("1") : QStringLiteral("0"));
}

void TF_Bsby::btn_DeleClick()
{
    HandoffPayKind.clear();
    auto* cx = WindowRegistry::instance().get<TF_Bsby_Cx>(QStringLiteral("TF_Bsby_Cx"));
    if (!cx)
        return;
    execModal(cx);
    if (HandoffPayKind != QLatin1String("1"))
        return;
    HandoffPayKind.clear();
    setQueryFilter(cx->warehouseKey(), cx->handlerKey(), cx->stocktakeOnly());
    panel_->search();
}

void TF_Bsby::btn_ChaKanClick()
{
    const int view = panel_->currentView();
    const TFGrid* g = view == Summary ? panel_->detailGrid(Summary) : panel_->mainGrid(view);
    if (!g || g->rowCount() == 0 || g->currentRow() < 0)
        return;
    const QString number = g->currentValue(QStringLiteral("gl_djh")).toString();
    guarded([&] {
        Database& db = F_DataModule->db();
        if (std::optional<LossOverflowPrint> h = savedLossOverflowHeader(db, queryKind(), number))
            lossOverflowPrint(db, *h).report().preview(this);
    });
}

void TF_Bsby::btnRPrinClick()
{
    panel_->runPrint(queryKind() == DocKind::Overflow ? 1 : 0);
}

// ---------------------------------------------------------------------------

bool TF_Bsby::handleKey(QKeyEvent* event)
{
    const bool entry = tabs_->currentIndex() == EntryTab;
    switch (event->key()) {
    case Qt::Key_F2:
        entry ? btnAddOldClick() : btnSearch1Click();
        return true;
    case Qt::Key_F3:
        if (entry)
            btnModiClick();
        return true;
    case Qt::Key_F4:
        if (entry)
            btnDelClick();
        return true;
    case Qt::Key_F5:
        if (entry)
            btnOKClick();
        return true;
    case Qt::Key_F8:
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

void TF_Bsby::reject()
{
    if (lineCount() > 0) {
        switch (askYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"), this)) {
        case UiServices::Answer::Yes:
            // Only a report that was saved lets the window close; its lines stay otherwise.
            if (!btnOKClick())
                return;
            break;
        case UiServices::Answer::No:
            guarded([this] { deleteLossOverflowLines(F_DataModule->db(), kind(), number_); });
            break;
        case UiServices::Answer::Cancel:
            return;
        }
    }
    closeQueries();
    TFDialog::reject();
}

void TF_Bsby::closeQueries()
{
    closeSharedQueries({"Q_Bsby", "Q_Bsby1", "Q_BsbyList", "Q_BsbyHzb", "Q_BsbyList2", "Q_BsbyList3"});
}

// ---------------------------------------------------------------------------

TF_Bsby_Confirm::TF_Bsby_Confirm(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Bsby_Confirm"));
    auto* root = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("lblHeading"));
    root->addWidget(heading_);
    auto* form = new QGridLayout;
    warehouseCaption_ = new QLabel(this);
    warehouse_ = new QLabel(this);
    warehouse_->setObjectName(QStringLiteral("lblCk"));
    form->addWidget(warehouseCaption_, 0, 0);
    form->addWidget(warehouse_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("总金额："), this), 0, 2);
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("lblZje"));
    form->addWidget(total_, 0, 3);
    root->addLayout(form);
    goodsCaption_ = new QLabel(this);
    root->addWidget(goodsCaption_);
    grid_ = new TFGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    root->addWidget(grid_, 1);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnOKClick(); });
    resize(720, 420);
}

QString TF_Bsby_Confirm::totalText() const
{
    return total_->text();
}

void TF_Bsby_Confirm::formShow()
{
    TF_Bsby* doc = bsbyWindow();
    if (!doc)
        return;
    const DocKind k = doc->kind();
    setWindowTitle(w("", k, "确认"));
    heading_->setText(w("请确认您的", k, "信息："));
    warehouseCaption_->setText(w("", k, "仓库："));
    warehouse_->setText(doc->warehouseName());
    goodsCaption_->setText(w("", k, "商品信息："));
    grid_->setColumns({GridColumn::text(QStringLiteral("g_name"), w("", k, "商品名称"), 220),
                       GridColumn::amount(QStringLiteral("tmp_ckje"), QStringLiteral("成本价")),
                       GridColumn::number(QStringLiteral("tmp_cksl"), w("", k, "数量")),
                       GridColumn::number(QStringLiteral("tmp_currkc"), QStringLiteral("当前库存数量")),
                       GridColumn::number(QStringLiteral("tmp_kc"), w("", k, "后库存数量"))});
    const QString queryName = k == DocKind::Overflow ? QStringLiteral("Q_CfspTmp1") : QStringLiteral("Q_CfspTmp");
    guarded([&] {
        const Money total = writeLossOverflowPreview(F_DataModule->db(), k, doc->documentNumber());
        total_->setText(formatNumber(total, fmt::Amount));
        SharedQuery& q = F_DataModule->query(queryName, lossOverflowPreviewSql());
        q.openQuery(lossOverflowPreviewSql(), {});
        grid_->setModel(&q);
    });
}

void TF_Bsby_Confirm::btnOKClick()
{
    HandoffMode = QStringLiteral("OK");
    accept();
}

// ---------------------------------------------------------------------------

TF_Bsby_Cx::TF_Bsby_Cx(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Bsby_Cx"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    warehouseLabel_ = new QLabel(this);
    form->addWidget(warehouseLabel_, 0, 0);
    comCk_ = new QComboBox(this);
    comCk_->setObjectName(QStringLiteral("comCk"));
    form->addWidget(comCk_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("经 办 人："), this), 1, 0);
    comUser_ = new QComboBox(this);
    comUser_->setObjectName(QStringLiteral("comUser"));
    form->addWidget(comUser_, 1, 1);
    cbPd_ = new QCheckBox(this);
    cbPd_->setObjectName(QStringLiteral("cbPd"));
    form->addWidget(cbPd_, 2, 1);
    root->addLayout(form);
    addSaveExitButtons(root, QStringLiteral("确定(F5)"), QStringLiteral("btnOK"), QStringLiteral("退出(Esc)"),
                       QStringLiteral("btnExit"), [this] { btnOKClick(); });
}

void TF_Bsby_Cx::formShow()
{
    TF_Bsby* doc = bsbyWindow();
    const DocKind k = doc ? doc->queryKind() : DocKind::Loss;
    setWindowTitle(w("库存", k, "查询"));
    warehouseLabel_->setText(w("", k, "仓库："));
    cbPd_->setText(w("只查询盘点", k, "商品"));
    guarded([this] {
        Database& db = F_DataModule->db();
        fillAllWarehousesCombo(db, comCk_);
        fillAllStockHandlersCombo(db, comUser_);
    });
}

QString TF_Bsby_Cx::warehouseKey() const { return currentComboBoxKey(comCk_); }
QString TF_Bsby_Cx::handlerKey() const { return currentComboBoxKey(comUser_); }
bool TF_Bsby_Cx::stocktakeOnly() const { return cbPd_->isChecked(); }

void TF_Bsby_Cx::btnOKClick()
{
    HandoffPayKind = QStringLiteral("1");
    accept();
}

// ---------------------------------------------------------------------------

void registerLossOverflowWindows()
{
    WindowRegistry& r = WindowRegistry::instance();
    r.add(QStringLiteral("TF_Bsby"), [] { return new TF_Bsby; });
    r.add(QStringLiteral("TF_Bsby_Confirm"), [] { return new TF_Bsby_Confirm; });
    r.add(QStringLiteral("TF_Bsby_Cx"), [] { return new TF_Bsby_Cx; });
    r.add(QStringLiteral("TF_Bsby_Add"), [] { return new TF_Bsby_Add; });
    r.add(QStringLiteral("TF_Bsby_Sele"), [] { return new TF_Bsby_Sele; });
    r.add(QStringLiteral("TF_Bsby_Modi"), [] { return new TF_Bsby_Modi; });
}

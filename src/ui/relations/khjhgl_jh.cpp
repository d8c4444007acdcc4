/*
 * Builds the goods loan entry window from one spec handed to TF_DocWindow, then adds what only a
 * loan has: the customer items in the detail and grid menus, adding and changing lines through the
 * loan goods picker, posting the loan and building its printed note. The spec fixes the "JH"
 * numbering, the jxc_jhgl lines statement, the customer picker panel and the save checks, and
 * postDocument and afterPosting are this window's part of the save. The picker and its two dialogs
 * share the one StockPickerVariant from loanPickerVariant and reach the loan through the
 * StockDocument overrides (warehouse, number, current line). Values for windows opened through
 * WindowRegistry travel in the Handoff globals, set before each show and cleared or reset after
 * it.
 */
#include "ui/relations/khjhgl_jh.h"

#include "logic/base/clock.h"
#include "logic/core/appstate.h"
#include "logic/core/lookups.h"
#include "logic/relations/goods_loan.h"
#include "ui/relations/loanprint.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>

namespace {

// The single parameter is the loan number. It is an inner join on g_sn, so a line whose goods row
// is missing is not listed, and ordering by id keeps the lines in the order they were written.
const QString LinesStatement = QStringLiteral(
    "select a.id,a.g_sn,a.gl_djh,a.jh_sl,b.g_name,b.dw_name,b.gg_name,b.color_name,a.a_name,b.g_jj "
    "from jxc_jhgl a,jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id");

// A fresh spec is built for each window constructed; any field not set here keeps its
// DocWindowSpec default.
DocWindowSpec khjhglJhSpec()
{
    DocWindowSpec s;
    s.className = QStringLiteral("TF_Khjhgl_Jh");
    s.caption = QStringLiteral("新增借货");
    s.title = QStringLiteral("客户借货");
    s.store = LoanLineStore;
    s.headerTable = QStringLiteral("jxc_jhgl");
    s.headerNumber = QStringLiteral("gl_djh");
    s.prefix = QStringLiteral("JH");
    s.numberLabelName = QStringLiteral("gldjh");
    s.linesQuery = QStringLiteral("Q_Khjhgl_Jh");
    s.linesStatement = LinesStatement;
    s.lineColumns = {GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 220),
                     GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                     GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱"), 140),
                     GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演"), 120),
                     GridColumn::number(QStringLiteral("jh_sl"), QStringLiteral("数量"))};
    // The footer counts the goods rows under g_name and sums the quantities of jh_sl.
    s.lineFooter = {FooterCell::captionCount(QStringLiteral("g_name"), QStringLiteral("商品种类：")),
                    FooterCell::sum(QStringLiteral("jh_sl"), QString())};
    s.fillWidth = true;

    // Starts from the standard customer panel but drops the recent list and its add button;
    // handleKey swallows F8 and F9 to match.
    PartnerPanelSpec p = PartnerPanelSpec::customers();
    p.recentCaption.clear();
    p.addButton = false;
    p.columns = {GridColumn::text(QStringLiteral("kh_sn"), QStringLiteral("编号")),
                 GridColumn::text(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160),
                 GridColumn::text(QStringLiteral("kh_lxr"), QStringLiteral("联系人")),
                 GridColumn::text(QStringLiteral("kh_tele"), QStringLiteral("联系电话")),
                 GridColumn::text(QStringLiteral("kh_address"), QStringLiteral("联系地址"), 160)};
    p.allFooter = {FooterCell::captionCount(QStringLiteral("kh_sn"), QStringLiteral("合计："))};
    p.searchFields = {QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn")};
    s.partnerPanel = p;
    s.partnerLabel = QStringLiteral("客户名称：");
    s.partnerBoxName = QStringLiteral("tkh");
    s.partnerHint = QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询");
    s.warehouseLabel = QStringLiteral("出货仓库：");
    s.dateLabel = QStringLiteral("借货日期：");
    // Only users with a nonzero u_kc and a non-empty name are offered as handlers.
    s.handlerWhere = QStringLiteral("where u_kc<>0 and u_name<>'' and u_name is not null");
    s.balancePanelName = QStringLiteral("RzPanel_Kh1");
    s.balanceTitle = QStringLiteral("客户账目");
    s.balanceCaptions = {QStringLiteral("应收金额："), QStringLiteral("实收金额："), QStringLiteral("未收金额：")};
    s.balanceNames = {QStringLiteral("urlYsje"), QStringLiteral("urlSsje"), QStringLiteral("urlWsje")};

    // A new number is past every line stored, so nothing can be left under it.
    s.deleteStrayLines = false;
    // A loan has no reference number, barcode labels, barcode panel or amount row, and no button
    // for new goods.
    s.originalNumberRow = false;
    s.barcodeLabelItems = false;
    s.barcodePanel = false;
    s.amountRow = false;
    s.addNewVisible = false;
    s.f5ConfirmsPartner = true;
    s.addOldCaption = QStringLiteral("添加商品(F2)");
    // These checks come in this order, and confirmText is asked after them.
    s.checks = {{DocCheck::Lines, QStringLiteral("还没有添加商品信息，不能保存！")},
                {DocCheck::Handler, QStringLiteral("请选择经办人！")},
                {DocCheck::Warehouse, QStringLiteral("请选择仓库！")}};
    s.confirmText = QStringLiteral("数据保存后不能再修改，是否确认保存！");
    return s;
}

} // namespace

TF_Khjhgl_Jh::TF_Khjhgl_Jh(QWidget* parent)
    : TF_DocWindow(khjhglJhSpec(), parent)
{
    // "详细信息" of the customer's balance panel.
    QMenu* d = detailMenu();
    // Each item gets a caption and an object name; addLink below pairs the item with the class of
    // the window it opens.
    QAction* card = addMenuItem(d, QStringLiteral("客户详细信息(&V)"), QStringLiteral("btnGhsCx"));
    QAction* accounts = addMenuItem(d, QStringLiteral("客户往来帐务(&W)"), QStringLiteral("btnGhsZw"));
    QAction* sales = addMenuItem(d, QStringLiteral("消费信息查询(&X)"), QStringLiteral("btnJhCx"));
    QAction* returns = addMenuItem(d, QStringLiteral("退货信息查询(&Y)"), QStringLiteral("btnThCx"));
    connect(card, &QAction::triggered, this, &TF_Khjhgl_Jh::btnGhsCxClick);
    connect(accounts, &QAction::triggered, this, &TF_Khjhgl_Jh::btnGhsZwClick);
    connect(sales, &QAction::triggered, this, &TF_Khjhgl_Jh::btnJhCxClick);
    connect(returns, &QAction::triggered, this, &TF_Khjhgl_Jh::btnThCxClick);
    addLink(card, QStringLiteral("TF_Cgth_Ghs"));
    addLink(accounts, QStringLiteral("TF_WlzwKh"));
    addLink(sales, QStringLiteral("TF_Xsdjcx"));
    addLink(returns, QStringLiteral("TF_Xsth"));

    // The lines grid's menu.
    QMenu* g = gridMenu();
    connect(addMenuItem(g, QStringLiteral("增加商品(&T)"), QStringLiteral("btnRAdd")), &QAction::triggered, this,
            &TF_Khjhgl_Jh::btnAddClick);
    QAction* modi = addMenuItem(g, QStringLiteral("修改商品(&U)"), QStringLiteral("btnRModi"));
    QAction* del = addMenuItem(g, QStringLiteral("删除商品(&V)"), QStringLiteral("btnRDel"));
    QMenu* prin = addSubmenu(g, QStringLiteral("打印单据(&W)"), QStringLiteral("btnRPrin"));
    QAction* prinX = addMenuItem(prin, QStringLiteral("打印单据(&X)"), QStringLiteral("btnRPrin_X"));
    QAction* prinZ = addMenuItem(prin, QStringLiteral("预览单据(&Z)"), QStringLiteral("btnRPrin_Z"));
    QMenu* kh = addSubmenu(g, QStringLiteral("客户信息(&Y)"), QStringLiteral("btnRKh"));
    QAction* khY = addMenuItem(kh, QStringLiteral("客户详细信息(&Y)"), QStringLiteral("btnRKhCx"));
    QAction* khZ = addMenuItem(kh, QStringLiteral("客户往来账务(&Z)"), QStringLiteral("btnRKhZw"));
    connect(modi, &QAction::triggered, this, &TF_Khjhgl_Jh::btnModiClick);
    connect(del, &QAction::triggered, this, &TF_DocWindow::btnDelClick);
    connect(prinX, &QAction::triggered, this, &TF_DocWindow::btnPrin_WClick);
    connect(prinZ, &QAction::triggered, this, &TF_DocWindow::btnPrin_XClick);
    connect(khY, &QAction::triggered, this, &TF_Khjhgl_Jh::btnGhsCxClick);
    connect(khZ, &QAction::triggered, this, &TF_Khjhgl_Jh::btnGhsZwClick);
    addLink(khY, QStringLiteral("TF_Cgth_Ghs"));
    addLink(khZ, QStringLiteral("TF_WlzwKh"));
    // Only these four go through addLineItem; 增加商品 is left out of that list.
    for (QAction* a : {modi, del, prin->menuAction(), kh->menuAction()})
        addLineItem(a);
}

// Runs on each activation, so a note typed for one loan never carries over to the next.
void TF_Khjhgl_Jh::activated()
{
    // Each loan starts without a note.
    noteBox()->clear();
}

// Keeps HandoffCustomer equal to the chosen customer each time the partner changes.
void TF_Khjhgl_Jh::partnerChanged()
{
    // The partner card reads the loan's customer from the hand-off value.
    HandoffCustomer = partnerSn();
}

// ---------------------------------------------------------------------------
// Lines

void TF_Khjhgl_Jh::addOldGoods()
{
    // The picker lists goods by the chosen warehouse (b.ck_sn=? in listStatement), so with no
    // warehouse at all there is nothing it could list.
    if (warehouseCombo()->count() == 0) {
        showInfo(QStringLiteral("请添加仓库信息！"), this);
        return;
    }
    // The reload follows the show at once, so picks that became lines appear, and setButtons then
    // refreshes the buttons for the new line count.
    WindowRegistry::instance().show(QStringLiteral("TF_Khjhgl_Jh_Add"));
    guarded([this] { reloadLines(); });
    setButtons();
}

void TF_Khjhgl_Jh::modifyLine()
{
    // An empty loan has no current line to change.
    if (lineCount() == 0)
        return;
    // The line dialog reads the mode ("jh_modi") and the goods code from the Handoff values; the
    // mode is cleared right after the show so no later opening sees it.
    HandoffMode = loanPickerVariant().lineMode;
    HandoffGoods = currentLine().value(QStringLiteral("g_sn")).toString();
    // The id is taken before the reload so the cursor can be put back on the same line afterwards.
    const qint64 id = currentLineId();
    WindowRegistry::instance().show(QStringLiteral("TF_Khjhgl_Jh_Modi"));
    HandoffMode.clear();
    guarded([this] { reloadLines(); });
    // locate gives the row whose id matches in the reloaded lines.
    linesGrid()->setCurrentRow(linesQuery().locate(QStringLiteral("id"), id));
}

// Called by the picker once its picks were copied into the loan's lines: reload, then move focus
// to the handler, the next field to fill.
void TF_Khjhgl_Jh::picksCopied()
{
    guarded([this] { reloadLines(); });
    handlerCombo()->setFocus();
    setButtons();
}

Money TF_Khjhgl_Jh::currentLineQuantity() const
{
    // The quantity is the line's jh_sl, read through Money.
    return Money::fromVariant(currentLine().value(QStringLiteral("jh_sl")));
}

void TF_Khjhgl_Jh::updateCurrentLine(Money quantity, const QString& note)
{
    // Only the quantity is written; the note passed by the line dialog is dropped.
    Q_UNUSED(note);
    setLoanLineQuantity(F_DataModule->db(), currentLineId(), quantity);
}

// ---------------------------------------------------------------------------
// Save and print

PostingResult TF_Khjhgl_Jh::postDocument(Database& db)
{
    // Every header value comes from the window's current fields; the operator is the global
    // CurrentOperatorName.
    GoodsLoan loan;
    loan.number = number();
    loan.customerSn = partnerSn();
    loan.warehouseSn = warehouseSn();
    loan.handlerSn = handlerSn();
    loan.note = note();
    loan.date = date();
    loan.operatorName = CurrentOperatorName;
    return postGoodsLoan(db, loan);
}

void TF_Khjhgl_Jh::afterPosting(const PostingResult& result)
{
    // A saved loan is not printed; only the notice shows.
    Q_UNUSED(result);
    // A loan is never printed by itself.
    showNotice(QStringLiteral("信息保存成功！"));
}

DocumentPrint TF_Khjhgl_Jh::documentPrint()
{
    // Built from the window's values rather than stored rows, so a loan not yet saved prints too;
    // the date is formatted "yyyy-MM-dd" as LoanNote expects.
    LoanNote loan;
    loan.number = number();
    loan.customerSn = partnerSn();
    loan.warehouseName = warehouseName();
    loan.date = date().toString(QStringLiteral("yyyy-MM-dd"));
    loan.handlerName = handlerName();
    loan.note = note();
    return loanNotePrint(F_DataModule->db(), loan);
}

// ---------------------------------------------------------------------------
// The customer's windows

void TF_Khjhgl_Jh::btnGhsCxClick()
{
    // std::nullopt passes no command to mayOpen for the partner card.
    if (!mayOpen(QStringLiteral("TF_Cgth_Ghs"), std::nullopt))
        return;
    // "kh" tells the partner card it shows a customer; after the show the kind is cleared and
    // HandoffCustomer is set back to this loan's customer, since the card may have changed it, and
    // then openCustomers runs.
    HandoffPartnerKind = QStringLiteral("kh");
    HandoffCustomer = partnerSn();
    WindowRegistry::instance().show(QStringLiteral("TF_Cgth_Ghs"));
    HandoffPartnerKind.clear();
    HandoffCustomer = partnerSn();
    guarded([] { openCustomers(); });
}

void TF_Khjhgl_Jh::btnGhsZwClick()
{
    // The command passed here is the right checked before the window opens; the last argument is
    // passed as it stands.
    openPartnerWindow(QStringLiteral("TF_WlzwKh"), Command::CustomerAccounts, QStringLiteral("spxs1"));
}

void TF_Khjhgl_Jh::btnJhCxClick()
{
    openPartnerWindow(QStringLiteral("TF_Xsdjcx"), Command::SalesDocumentQuery, QStringLiteral("spxs"));
}

void TF_Khjhgl_Jh::btnThCxClick()
{
    openPartnerWindow(QStringLiteral("TF_Xsth"), Command::CustomerReturn, QStringLiteral("spxs"));
}

bool TF_Khjhgl_Jh::handleKey(QKeyEvent* event)
{
    // Returning true marks F8 and F9 as handled, so TF_DocWindow::handleKey never sees them; every
    // other key goes to the base.
    switch (event->key()) {
    case Qt::Key_F8:
    case Qt::Key_F9:
        // The loan's customer picker has no add or modify.
        return true;
    default:
        return TF_DocWindow::handleKey(event);
    }
}

// ---------------------------------------------------------------------------
// The loan goods picker

const StockPickerVariant& loanPickerVariant()
{
    // A function-local static built once, on the first call, by an immediately invoked lambda; the
    // picker, the quantity dialog and the line dialog all read this same object.
    static const StockPickerVariant v = [] {
        StockPickerVariant s;
        s.documentWindow = QStringLiteral("TF_Khjhgl_Jh");
        s.pickerClass = QStringLiteral("TF_Khjhgl_Jh_Add");
        s.quantityClass = QStringLiteral("TF_Khjhgl_Jh_Sele");
        s.lineClass = QStringLiteral("TF_Khjhgl_Jh_Modi");
        s.pickerCaption = [] { return QStringLiteral("增加借货商品"); };
        s.quantityCaption = [] { return QStringLiteral("商品信息(商品借货)"); };
        s.quantityMessage = QStringLiteral("数量不能为0或负数，重新输入！");
        s.stockHandoff = &HandoffPayKind;
        // Goods must have a stock row in the warehouse given as the parameter and g_jy=0, and the
        // code '00000000' is left out; the class statement adds gc_sn, so its parameters are the
        // class first and then the warehouse.
        s.listStatement = QStringLiteral(
            "select a.g_sn,a.g_jm,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_kc,b.kc_sl from jxc_goods a,"
            "jxc_kcsp b where a.g_sn=b.g_sn and a.g_jy=0 and a.g_sn<>'00000000' and b.ck_sn=? order by a.g_sn");
        s.classStatement = QStringLiteral(
            "select a.g_sn,a.g_jm,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_kc,b.kc_sl from jxc_goods a,"
            "jxc_kcsp b where a.g_sn=b.g_sn and a.g_jy=0 and a.g_sn<>'00000000' and a.gc_sn=? and b.ck_sn=? "
            "order by a.g_sn");
        s.listColumns = {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
                         GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
                         GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                         GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱")),
                         GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演")),
                         GridColumn::number(QStringLiteral("kc_sl"), QStringLiteral("库存"))};
        // The class view shows the same columns as the full list.
        s.classColumns = s.listColumns;
        s.countCaption = QStringLiteral("商品数：");
        s.countField = QStringLiteral("g_name");
        s.pickColumns = {GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
                         GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                         GridColumn::number(QStringLiteral("ts_sl"), QStringLiteral("数量"))};
        s.pickCountCaption = QStringLiteral("记录数：");
        s.pickMode = QStringLiteral("jh_add");
        s.lineMode = QStringLiteral("jh_modi");
        s.pickKind = StockPickKind::Loan;
        s.emptyPicksAtOpening = true;
        // Picks become lines stamped with Clock::today(), not with the date chosen in the window.
        s.copy = [](Database& db, const QString& number, const QString& op) {
            return copyPicksToLoan(db, number, op, Clock::today());
        };
        return s;
    }();
    return v;
}

#include "ui/purchasing/cgjh.h"

#include "logic/core/amountwords.h"
#include "logic/core/appstate.h"
#include "logic/core/lookups.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"
#include "ui/purchasing/cgjh_sele.h"
#include "ui/widgets/moneyedit.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

namespace {

DocWindowSpec cgjhSpec()
{
    DocWindowSpec s;
    s.className = QStringLiteral("TF_Cgjh");
    s.caption = QStringLiteral("采购进货");
    s.title = QStringLiteral("采购进货单");
    s.store = ReceiptLineStore;
    s.headerTable = QStringLiteral("jxc_jhd");
    s.headerNumber = QStringLiteral("j_sn");
    s.prefix = QStringLiteral("CJ");
    s.numberLabelName = QStringLiteral("jsn");
    s.linesQuery = QStringLiteral("Q_Jhsp");
    s.linesStatement = QStringLiteral(
        "select b.id,a.g_sn,a.g_name,a.g_jm,a.dw_name,a.gg_name,a.color_name,a.g_sccs,a.g_kc,a.g_bz,b.jh_sl,b.jh_dj,"
        "b.jh_zje,b.j_sn from jxc_goods a,jxc_jhsp b where a.g_sn=b.g_sn and b.j_sn=? order by b.id");
    const QString twoDecimals = QStringLiteral(",0.00;-,0.00");
    s.lineColumns = {GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 220),
                     GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                     GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("主演主唱"), 140),
                     GridColumn::text(QStringLiteral("color_name"), QStringLiteral("导演"), 120),
                     GridColumn::number(QStringLiteral("jh_dj"), QStringLiteral("单价"), twoDecimals),
                     GridColumn::number(QStringLiteral("jh_sl"), QStringLiteral("数量")),
                     GridColumn::number(QStringLiteral("jh_zje"), QStringLiteral("总金额"), twoDecimals)};
    s.lineFooter = {FooterCell::sum(QStringLiteral("jh_sl"), QString()),
                    FooterCell::sum(QStringLiteral("jh_zje"), twoDecimals)};
    s.partnerPanel = PartnerPanelSpec::suppliers();
    s.partnerLabel = QStringLiteral("供货商：");
    s.partnerBoxName = QStringLiteral("tghs");
    s.warehouseLabel = QStringLiteral("收货仓库：");
    s.dateLabel = QStringLiteral("收货日期：");
    s.handlerWhere = QStringLiteral("where u_cg<>0 and u_name<>'' and u_name is not null");
    s.payableLabel = QStringLiteral("应付金额：");
    s.payableName = QStringLiteral("yfje");
    s.paidLabel = QStringLiteral("实付金额：");
    s.paidName = QStringLiteral("tsfje");
    s.accountLabel = QStringLiteral("同时选择付款账户：");
    s.balancePanelName = QStringLiteral("RzPanel_Ghs1");
    s.balanceTitle = QStringLiteral("供货商账目");
    s.balanceCaptions = {QStringLiteral("应付金额："), QStringLiteral("实付金额："), QStringLiteral("未付金额：")};
    s.balanceNames = {QStringLiteral("urlYfje"), QStringLiteral("urlSfje"), QStringLiteral("urlWfje")};
    s.checks = {{DocCheck::Lines, QStringLiteral("单据中没有业务发生，不能保存！")},
                {DocCheck::Partner, QStringLiteral("请选择供货商！")},
                {DocCheck::Handler, QStringLiteral("请选择经办人！")},
                {DocCheck::Warehouse, QStringLiteral("请选择仓库！")}};
    s.confirmText = QStringLiteral("单据保存后不能再修改，是否确认保存！\r\n\r\n管理员可以在往来账目中整单删除错误的数据！");
    return s;
}

QAction* item(QMenu* menu, const QString& caption, const QString& name)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

} // namespace

TF_Cgjh::TF_Cgjh(QWidget* parent)
    : TF_DocWindow(cgjhSpec(), parent)
{
    // "详细信息" of the supplier's balance panel.
    QMenu* d = detailMenu();
    connect(item(d, QStringLiteral("供货商详细信息(&V)"), QStringLiteral("btnGhsCx")), &QAction::triggered, this,
            &TF_Cgjh::btnGhsCxClick);
    QAction* zw = item(d, QStringLiteral("供货商往来帐务(&W)"), QStringLiteral("btnGhsZw"));
    QAction* jh = item(d, QStringLiteral("进货信息查询(&X)"), QStringLiteral("btnJhCx"));
    QAction* th = item(d, QStringLiteral("退货信息查询(&Y)"), QStringLiteral("btnThCx"));
    QAction* fk = item(d, QStringLiteral("我方付款明细(&Z)"), QStringLiteral("btnFkMx"));
    connect(zw, &QAction::triggered, this, &TF_Cgjh::btnGhsZwClick);
    connect(jh, &QAction::triggered, this, &TF_Cgjh::btnJhCxClick);
    connect(th, &QAction::triggered, this, &TF_Cgjh::btnThCxClick);
    connect(fk, &QAction::triggered, this, &TF_Cgjh::btnFkMxClick);
    links_ << qMakePair(zw, QStringLiteral("TF_WlzwGhs")) << qMakePair(jh, QStringLiteral("TF_Cgth_Zdth"))
           << qMakePair(th, QStringLiteral("TF_Cgth")) << qMakePair(fk, QStringLiteral("TF_WlzwGhs"));
    connect(d, &QMenu::aboutToShow, this, &TF_Cgjh::updateLinks);

    // The hidden "导入、导出".
    QMenu* io = inOutMenu();
    QAction* imp = item(io, QStringLiteral("从Excel导入采购进货单(&E)"), QStringLiteral("btnImport"));
    QAction* exp = item(io, QStringLiteral("导出采购进货单到Excel(&X)"), QStringLiteral("btnExport"));
    connect(imp, &QAction::triggered, this, &TF_Cgjh::btnImportClick);
    connect(exp, &QAction::triggered, this, &TF_DocWindow::btnExportClick);
    links_ << qMakePair(imp, QStringLiteral("TF_Cgjh_Import"));
    connect(io, &QMenu::aboutToShow, this, &TF_Cgjh::updateLinks);

    // The lines grid's menu.
    QMenu* g = gridMenu();
    connect(item(g, QStringLiteral("新增商品(&U)"), QStringLiteral("btnRAdd")), &QAction::triggered, this,
            &TF_Cgjh::btnAddOldClick);
    QAction* modi = item(g, QStringLiteral("修改商品(&V)"), QStringLiteral("btnRModi"));
    QAction* del = item(g, QStringLiteral("删除商品(&W)"), QStringLiteral("btnRDel"));
    QMenu* prin = g->addMenu(QStringLiteral("打印单据(&X)"));
    prin->menuAction()->setObjectName(QStringLiteral("btnRPrin"));
    QAction* prinY = item(prin, QStringLiteral("打印单据(&Y)"), QStringLiteral("btnRPrin_Y"));
    QAction* prinZ = item(prin, QStringLiteral("预览单据(&Z)"), QStringLiteral("btnRPrin_Z"));
    QMenu* ghs = g->addMenu(QStringLiteral("供货商信息(&Y)"));
    ghs->menuAction()->setObjectName(QStringLiteral("btnRGhs"));
    QAction* ghsY = item(ghs, QStringLiteral("供货商详细信息(&Y)"), QStringLiteral("btnRGhsCx"));
    QAction* ghsZ = item(ghs, QStringLiteral("供货商往来账务(&Z)"), QStringLiteral("btnRGhsZw"));
    connect(modi, &QAction::triggered, this, [this] {
        if (lineCount() > 0)
            modifyLine();
    });
    connect(del, &QAction::triggered, this, &TF_DocWindow::btnDelClick);
    connect(prinY, &QAction::triggered, this, &TF_DocWindow::btnPrin_WClick);
    connect(prinZ, &QAction::triggered, this, &TF_DocWindow::btnPrin_XClick);
    connect(ghsY, &QAction::triggered, this, &TF_Cgjh::btnGhsCxClick);
    connect(ghsZ, &QAction::triggered, this, &TF_Cgjh::btnGhsZwClick);
    links_ << qMakePair(ghsZ, QStringLiteral("TF_WlzwGhs"));
    lineItems_ = {modi, del, prin->menuAction(), ghs->menuAction()};
}

// ---------------------------------------------------------------------------

PurchaseReceipt TF_Cgjh::receipt() const
{
    PurchaseReceipt r;
    r.number = number();
    r.supplierSn = partnerSn();
    r.warehouseSn = warehouseSn();
    r.handlerSn = handlerSn();
    r.date = date();
    r.payable = payableAmount();
    r.paid = paid();
    r.choice = shortfallChoiceFromCode(HandoffPayKind);
    r.handlerName = handlerName();
    r.supplierName = partnerText();
    r.warehouseName = warehouseName();
    r.accountName = accountName();
    r.note = note();
    r.originalNumber = originalNumber();
    r.operatorName = CurrentOperatorName;
    return r;
}

PostingResult TF_Cgjh::postDocument(Database& db)
{
    return postPurchaseReceipt(db, receipt());
}

Money TF_Cgjh::barcodePrice(const QString& goods)
{
    return proposedPurchasePrice(F_DataModule->db(), goods);
}

void TF_Cgjh::addOldGoods()
{
    HandoffKey = partnerSn();
    HandoffMode2 = QStringLiteral("1");
    WindowRegistry::instance().show(QStringLiteral("TF_Cgjh_Add"));
    HandoffMode2.clear();
    setButtons();
}

void TF_Cgjh::addNewGoods()
{
    HandoffKey = partnerSn();
    HandoffMode = QStringLiteral("cgjh");
    WindowRegistry::instance().show(QStringLiteral("TF_Cgjh_Goods_Add"));
    HandoffMode.clear();
    guarded([this] { reloadLines(); });
    setButtons();
    updateBottomJe();
}

void TF_Cgjh::modifyLine()
{
    if (lineCount() == 0)
        return;
    HandoffText = QString::number(currentLineId());
    WindowRegistry::instance().show(QStringLiteral("TF_Cgjh_Modi2"));
    HandoffText.clear();
    updateBottomJe();
}

void TF_Cgjh::askShortfall(Money shortfall)
{
    auto* dlg = WindowRegistry::instance().get<ShortfallDialog>(QStringLiteral("TF_Cgjh_Save_Cecl"));
    if (!dlg)
        return;
    dlg->setShortfall(shortfall);
    execModal(dlg);
}

void TF_Cgjh::aboutToShowGridMenu()
{
    const bool any = lineCount() > 0;
    for (QAction* a : lineItems_)
        a->setEnabled(any);
    updateLinks();
}

void TF_Cgjh::updateLinks()
{
    // Windows of later subsystems stay disabled until they are registered.
    for (const auto& [a, className] : links_)
        a->setEnabled(WindowRegistry::instance().has(className));
}

// ---------------------------------------------------------------------------
// Supplier commands

void TF_Cgjh::btnGhsCxClick()
{
    HandoffKey = partnerSn();
    WindowRegistry::instance().show(QStringLiteral("TF_Cgjh_Ghs"));
}

void TF_Cgjh::openSupplierWindow(const QString& className, std::optional<Command> command, const QString& caller)
{
    if (!mayOpen(className, command))
        return;
    HandoffKey = partnerSn();
    HandoffCaller = caller;
    HandoffDocKind = partnerText().trimmed();
    WindowRegistry::instance().show(className);
    HandoffCaller.clear();
    HandoffDocKind.clear();
    guarded([] { openSuppliers(); });
}

void TF_Cgjh::btnGhsZwClick()
{
    openSupplierWindow(QStringLiteral("TF_WlzwGhs"), Command::SupplierAccounts, QStringLiteral("cgjh1"));
}

void TF_Cgjh::btnFkMxClick()
{
    openSupplierWindow(QStringLiteral("TF_WlzwGhs"), Command::SupplierAccounts, QStringLiteral("cgjh5"));
}

void TF_Cgjh::btnJhCxClick()
{
    openSupplierWindow(QStringLiteral("TF_Cgth_Zdth"), Command::PurchaseDocumentQuery, QStringLiteral("cgjh"));
}

void TF_Cgjh::btnThCxClick()
{
    openSupplierWindow(QStringLiteral("TF_Cgth"), Command::PurchaseReturn, QStringLiteral("cgjh"));
}

void TF_Cgjh::btnImportClick()
{
    if (!mayOpen(QStringLiteral("TF_Cgjh_Import"), std::nullopt))
        return;
    WindowRegistry::instance().show(QStringLiteral("TF_Cgjh_Import"));
    guarded([this] { reloadLines(); });
    setButtons();
    updateBottomJe();
}

// ---------------------------------------------------------------------------
// Print

DocumentPrint receiptPrint(Database& db, const QString& number, const QString& supplierSn)
{
    DocumentPrint p;
    p.reportName = QStringLiteral("cgjh");
    p.builtIn = cgjhBuiltInReport();
    p.statement = QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sptm from jxc_jhsp a,"
                                 "jxc_goods b where a.g_sn=b.g_sn and a.j_sn=? order by a.id");
    p.params = {number};
    const QString twoDecimals = QStringLiteral(",0.00");
    p.numberFields = {{QStringLiteral("jh_dj"), twoDecimals},
                      {QStringLiteral("jh_sl"), QString()},
                      {QStringLiteral("jh_zje"), twoDecimals}};
    p.sums = {{QStringLiteral("jh_sl"), QStringLiteral("sumSl"), QString()},
              {QStringLiteral("jh_zje"), QStringLiteral("sumZje"), twoDecimals}};

    const QVariantMap g = db.selectRows(QStringLiteral("select * from jxc_ghsxx where ghs_sn=?"), {supplierSn}).value(0);
    QVariantMap& v = p.variables;
    v.insert(QStringLiteral("comName"), CompanyName);
    v.insert(QStringLiteral("comTele"), CompanyTele);
    v.insert(QStringLiteral("comAddress"), CompanyAddress);
    v.insert(QStringLiteral("ghsName"), g.value(QStringLiteral("ghs_name")).toString());
    v.insert(QStringLiteral("ghsLxr"), g.value(QStringLiteral("ghs_lxr")).toString());
    v.insert(QStringLiteral("ghsTele"), g.value(QStringLiteral("ghs_tele")).toString());
    v.insert(QStringLiteral("ghsAddress"), g.value(QStringLiteral("ghs_address")).toString());
    v.insert(QStringLiteral("jSn"), number);
    v.insert(QStringLiteral("aName"),
             db.queryScalar(QStringLiteral("select a_name from jxc_jhsp where j_sn=? order by id limit 1"), {number}));
    return p;
}

DocumentPrint savedReceiptPrint(Database& db, const QString& number)
{
    const QVariantMap h =
        db.selectRows(QStringLiteral("select a.*,b.ck_name,c.u_name from jxc_jhd a,jxc_ckxx b,jxc_user c where "
                                     "a.ck_sn=b.ck_sn and a.u_sn=c.u_sn and a.j_sn=?"),
                      {number})
            .value(0);
    DocumentPrint p = receiptPrint(db, number, h.value(QStringLiteral("ghs_sn")).toString());
    QVariantMap& v = p.variables;
    v.insert(QStringLiteral("ckName"), h.value(QStringLiteral("ck_name")).toString());
    v.insert(QStringLiteral("jhDate"), h.value(QStringLiteral("j_jhrq")).toString());
    v.insert(QStringLiteral("uName"), h.value(QStringLiteral("u_name")).toString());
    v.insert(QStringLiteral("Note"), h.value(QStringLiteral("j_note")).toString());
    v.insert(QStringLiteral("yf"), getAmountInWords(Money::fromVariant(h.value(QStringLiteral("j_yfje")))));
    v.insert(QStringLiteral("sf"), getAmountInWords(Money::fromVariant(h.value(QStringLiteral("j_sfje")))));
    return p;
}

DocumentPrint TF_Cgjh::documentPrint()
{
    DocumentPrint p = receiptPrint(F_DataModule->db(), number(), partnerSn());
    QVariantMap& v = p.variables;
    v.insert(QStringLiteral("ghsName"), partnerText().trimmed());
    v.insert(QStringLiteral("ckName"), warehouseName());
    v.insert(QStringLiteral("jhDate"), date().toString(QStringLiteral("yyyy-MM-dd")));
    v.insert(QStringLiteral("Note"), note());
    v.insert(QStringLiteral("uName"), handlerName());
    // The payable label as it stands ('' prints nothing); the paid amount to two decimals.
    v.insert(QStringLiteral("yf"), payable() ? getAmountInWords(*payable()) : QString());
    v.insert(QStringLiteral("sf"), getAmountInWords(paid().rounded(2)));
    return p;
}

QString cgjhBuiltInReport()
{
    return QStringLiteral(
        "<html><body>"
        "<p align=\"center\" style=\"font-size:18pt; font-weight:bold;\">采购进货单</p>"
        "<table width=\"100%\"><tr><td>仓库名称：{{ckName}}</td><td>经办人：{{uName}}</td>"
        "<td>开单日期：{{jhDate}}</td><td align=\"right\">单号：{{jSn}}</td></tr></table>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse;\">"
        "<tr><td rowspan=\"2\" align=\"center\" width=\"8%\">购货<br/>单位</td><td>{{comName}}</td>"
        "<td>联系电话：{{comTele}}</td></tr>"
        "<tr><td colspan=\"2\">{{comAddress}}</td></tr></table>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse;\">"
        "<thead><tr><th>序号</th><th>商品名称</th><th>商品编号</th><th>单位</th><th>规格型号</th><th>颜色</th>"
        "<th>单价</th><th>数量</th><th>总金额</th></tr></thead>"
        "{{#rows}}<tr><td align=\"center\">{{xh}}</td><td>{{g_name}}</td><td>{{g_sn}}</td><td>{{dw_name}}</td>"
        "<td>{{gg_name}}</td><td>{{color_name}}</td><td align=\"right\">{{jh_dj}}</td>"
        "<td align=\"right\">{{jh_sl}}</td><td align=\"right\">{{jh_zje}}</td></tr>{{/rows}}"
        "<tr><td align=\"center\">合计</td><td colspan=\"6\">备注：{{Note}}</td><td align=\"right\">{{sumSl}}</td>"
        "<td align=\"right\">{{sumZje}}</td></tr></table>"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse;\">"
        "<tr><td>供货商名称：{{ghsName}}</td><td>联系地址：{{ghsAddress}}</td></tr>"
        "<tr><td>联系人：{{ghsLxr}}</td><td>联系电话：{{ghsTele}}</td></tr></table>"
        "<table width=\"100%\"><tr><td>应付金额：{{yf}}</td><td>实付金额：{{sf}}</td></tr>"
        "<tr><td>操作员：{{aName}}</td><td>收货人：</td></tr></table>"
        "</body></html>");
}

// ---------------------------------------------------------------------------

TF_Cgjh_Save_Cecl::TF_Cgjh_Save_Cecl(QWidget* parent)
    : ShortfallDialog({QStringLiteral("TF_Cgjh_Save_Cecl"), QStringLiteral("采购进货的实付金额小于应付金额，"),
                       QStringLiteral("从我方的预付款中扣除"), QStringLiteral("该单据对我方优惠"),
                       QStringLiteral("该单据我方欠款"), false},
                      parent)
{
}

// ---------------------------------------------------------------------------

namespace {

PartnerCardSpec cgjhGhsSpec()
{
    PartnerCardSpec s;
    s.className = QStringLiteral("TF_Cgjh_Ghs");
    s.kind = PartnerKind::Supplier;
    s.quoteQuery = QStringLiteral("Q_Zjbj");
    s.quoteStatement = QStringLiteral(
        "select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_jj,a.g_sj,b.gb_bjrq,b.gb_bj,b.gb_note "
        "from jxc_goods a,jxc_ghsbj b where a.g_sn=b.g_sn and b.ghs_sn=? order by b.id");
    s.quoteColumns = {GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
                      GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
                      GridColumn::text(QStringLiteral("gb_bjrq"), QStringLiteral("报价日期")),
                      GridColumn::amountDoc(QStringLiteral("gb_bj"), QStringLiteral("报价")),
                      GridColumn::amountDoc(QStringLiteral("g_jj"), QStringLiteral("预设进价")),
                      GridColumn::amountDoc(QStringLiteral("g_sj"), QStringLiteral("预设售价")),
                      GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位")),
                      GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("规格型号")),
                      GridColumn::text(QStringLiteral("color_name"), QStringLiteral("颜色")),
                      GridColumn::text(QStringLiteral("gb_note"), QStringLiteral("备注"))};
    s.quoteFooter = {FooterCell::caption(QStringLiteral("g_sn"), QStringLiteral("合计：")),
                     FooterCell::count(QStringLiteral("g_name"))};
    return s;
}

} // namespace

TF_Cgjh_Ghs::TF_Cgjh_Ghs(QWidget* parent)
    : PartnerCard(cgjhGhsSpec(), parent)
{
}

void TF_Cgjh_Ghs::quotationChosen(int row)
{
    SharedQuery* q = quoteQuery();
    if (!q || row < 0 || row >= q->rowCount())
        return;
    auto* sele = WindowRegistry::instance().get<TF_Cgjh_Sele>(QStringLiteral("TF_Cgjh_Sele"));
    if (!sele)
        return;
    HandoffMode = QStringLiteral("3");
    HandoffGoods = q->text(row, QStringLiteral("g_sn"));
    sele->setQuotedPrice(Money::fromVariant(q->value(row, QStringLiteral("gb_bj"))));
    execModal(sele);
}

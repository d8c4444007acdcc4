#include "ui/purchasing/cgth_query.h"

#include "logic/trade/docqueries.h"
#include "ui/purchasing/cgth_zdth.h"

PurchaseReturnQuery::PurchaseReturnQuery(QWidget* parent)
    : ReturnQueryPage(parent)
{
    setObjectName(QStringLiteral("PurchaseReturnQuery"));
    ReturnQuerySpec s;
    s.returnWindow = QStringLiteral("TF_Cgth");
    s.searchCaller = QStringLiteral("cgth");
    s.searchDialog = QStringLiteral("TF_Cgth_Zdth_Search");
    s.keyLabel = QStringLiteral("供货商/单据号：");
    s.partnerField = QStringLiteral("ghs_name");
    s.partnerCaption = "供货商名称";
    s.dateField = QStringLiteral("th_thrq");
    s.noteField = QStringLiteral("th_note");
    s.documentsTitle = QStringLiteral("采购退货单据表");
    s.summaryTitle = QStringLiteral("商品采购退货汇总表");
    s.detailsTitle = QStringLiteral("商品采购退货明细表");
    s.detailsNumberCaption = "进货单号";
    s.queryNames = {QStringLiteral("Q_Thd"), QStringLiteral("Q_Thsp2"), QStringLiteral("Q_ThGoodsHZ"),
                    QStringLiteral("Q_GoodsListTh"), QStringLiteral("Q_ThGoodsList")};
    // The header amounts are stored negative; the list shows them positive, the owed amount
    // as stored.
    s.documents = [](const QueryCriteria& c) {
        SqlConditions w;
        w.add(QStringLiteral("a.ghs_sn=b.ghs_sn and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn"))
            .containsAny({QStringLiteral("a.gl_djh"), QStringLiteral("b.ghs_name"), QStringLiteral("b.ghs_jm")},
                         c.keyForms)
            .period(QStringLiteral("a.th_thrq"), c.period);
        addPurchaseSearchFilters(w, c, QStringLiteral("a."));
        return SqlStatement{
            QStringLiteral("select a.*,a.th_yfje-a.th_sfje as wfje,-1*a.th_yfje as yfje,-1*a.th_sfje as sfje,"
                           "b.ghs_name,b.ghs_jm,c.ck_name,d.u_name,'采购退货' as gtype,0 as yhje "
                           "from jxc_thd a,jxc_ghsxx b,jxc_ckxx c,jxc_user d") +
                w.where() + QStringLiteral(" order by a.id desc"),
            w.params()};
    };
    s.lines = [](const QString& number) {
        return documentLinesStatement(QStringLiteral("jxc_thsp"), QStringLiteral("gl_djh"), number);
    };
    s.summary = [](const QueryCriteria& c) {
        SqlConditions w;
        w.add(QStringLiteral("c.gl_djh=d.gl_djh and d.ghs_sn=e.ghs_sn"))
            .period(QStringLiteral("d.th_thrq"), c.period)
            .containsAny({QStringLiteral("d.gl_djh"), QStringLiteral("e.ghs_name"), QStringLiteral("e.ghs_jm")},
                         c.keyForms);
        addPurchaseSearchFilters(w, c, QStringLiteral("d."));
        return goodsSummaryStatement(QStringLiteral("jxc_thsp c,jxc_thd d,jxc_ghsxx e"), QStringLiteral("c.th_sl"),
                                     QStringLiteral("c.th_zje"), w);
    };
    s.movements = [](const QString& goods) {
        return SqlStatement{QStringLiteral("select *,(-1*gl_sl) as sl,(-1*gl_zje) as zje from jxc_goodslist where "
                                           "gl_flag='ct' and g_sn=? order by id"),
                            {goods}};
    };
    s.details = [](const QueryCriteria& c) {
        SqlConditions w;
        w.add(QStringLiteral("gl_flag='ct'"))
            .containsAny({QStringLiteral("gl_djh"), QStringLiteral("ghs_name")}, c.keyForms)
            .period(QStringLiteral("gl_kdrq"), c.period);
        addPurchaseSearchFilters(w, c);
        return SqlStatement{QStringLiteral("select *,(-1*gl_sl) as sl,(-1*gl_zje) as zje from jxc_goodslist") +
                                w.where() + QStringLiteral(" order by id"),
                            w.params()};
    };
    build(s);
}

void registerPurchaseReturnQuery()
{
    registerDocQueryPage(QStringLiteral("TF_Cgth"), [](QWidget* window) { return new PurchaseReturnQuery(window); });
}

/*
 * Shared fixture for the statistics window tests. SetUp registers the windows, sets the operator
 * and adds a second warehouse and two salesmen to WindowTest's data. The add helpers insert goods
 * classes, goods, suppliers and customers. ledger writes one goods-ledger row and copies names
 * from those tables into it, so the goods, partner and warehouse must exist before it is called.
 * open takes a window from the registry and shows it; column and rows turn the grid's shown rows
 * into string lists that tests compare whole.
 */
#pragma once

#include "logic/core/appstate.h"
#include "ui/statistics/statistics_windows.h"
#include "ui/widgets/grid.h"
#include "ui/widgets/windowregistry.h"
#include "windowtest.h"

#include <QApplication>
#include <QDate>
#include <QTest>

// A shop for the statistics windows: classes, goods, partners, warehouses and handlers, and
// goods-ledger rows written as the documents write them (today is 2026-03-15).
class StatsTest : public WindowTest {
protected:
    static inline const QString MainWh = QStringLiteral("100001");   // 主仓库 (seeded)
    static inline const QString SecondWh = QStringLiteral("100002"); // 二号仓

    void SetUp() override
    {
        WindowTest::SetUp();
        // Registration has to come before any open call, because open looks windows up in the
        // registry by name.
        registerStatisticsWindows();
        CurrentOperatorName = QStringLiteral("admin");
        db().execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default,ck_pos) values (?,?,0,0)", {SecondWh, "二号仓"});
        // Tests refer to these salesmen by name; 张三 is also the ledger's default handler.
        db().execSql("insert into jxc_user (u_sn,u_name,u_cgpl,u_xspl,u_cg,u_xs,u_kc) values "
                     "('100002','张三',0,0,-1,-1,-1),('100003','李四',0,0,-1,-1,-1)");
    }

    QString mainWarehouseName() { return scalar("select ck_name from jxc_ckxx where ck_sn=?", {MainWh}); }

    void addClass(const QString& sn, const QString& name, int cid, int pid)
    {
        db().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_pid,gc_cid) values (?,?,'',?,?)",
                     {sn, name, pid, cid});
    }
    void addGoods(const QString& sn, const QString& name, const QString& jm, const QString& classSn,
                  const QString& supplierSn = QStringLiteral("100001"), double stock = 0, bool disabled = false)
    {
        db().execSql("insert into jxc_goods (g_sn,g_name,g_jm,gc_sn,ghs_sn,dw_name,gg_name,color_name,g_kc,g_jy,"
                     "g_jj,g_sj,g_cgpl,g_xspl) values (?,?,?,?,?,'张','主演','导演',?,?,0,0,0,0)",
                     {sn, name, jm, classSn, supplierSn, stock, disabled ? -1 : 0});
    }
    void addSupplier(const QString& sn, const QString& name, const QString& jm, const QString& zone = {},
                     const QString& type = {})
    {
        db().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,z_name,gt_name) values (?,?,?,0,?,?)",
                     {sn, name, jm, zone, type});
    }
    void addCustomer(const QString& sn, const QString& name, const QString& jm, const QString& zone = {},
                     const QString& type = {})
    {
        db().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid,z_name,kt_name) values (?,?,?,0,?,?)",
                     {sn, name, jm, zone, type});
    }

    struct Row {
        QString flag;       // cj ct xs xt
        QString number;
        QString date;       // "yyyy-MM-dd" or with a time (the till)
        QString goods;
        double qty;
        double amount;
        double profit;
        QString partner;    // supplier or customer code
        QString warehouse = QStringLiteral("100001");
        QString handler = QStringLiteral("张三");
    };
    void ledger(const Row& r)
    {
        // Names are copied into the ledger row when it is written, so renaming goods, partners or
        // warehouses later does not change rows already written.
        const QString goodsName = scalar("select g_name from jxc_goods where g_sn=?", {r.goods});
        const QString jm = scalar("select g_jm from jxc_goods where g_sn=?", {r.goods});
        // For cj and ct the partner name comes from the suppliers; for xs and xt it comes from the
        // customers.
        const bool purchase = r.flag == "cj" || r.flag == "ct";
        const QString partnerName =
            purchase ? scalar("select ghs_name from jxc_ghsxx where ghs_sn=?", {r.partner})
                     : scalar("select kh_name from jxc_khxx where kh_sn=?", {r.partner});
        const QString wh = scalar("select ck_name from jxc_ckxx where ck_sn=?", {r.warehouse});
        // The unit price is amount over quantity: a return of -2 for -20 gives 10. A zero quantity
        // gives 0 instead of dividing. A date longer than the ten characters of yyyy-MM-dd,
        // meaning it has a time, stores "99" in gl_fdmc; any other date stores an empty string.
        db().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,"
                     "gl_lr,u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc) "
                     "values (?,?,?,?,?,?,'张',?,?,?,?,?,'admin',?,?,?,?,'主演','导演',0,?,0)",
                     {r.flag, r.number, r.date, r.goods, goodsName, jm, r.qty != 0 ? r.amount / r.qty : 0.0, r.qty,
                      r.amount, r.profit, r.handler, r.warehouse, wh, r.partner, partnerName,
                      r.date.size() > 10 ? "99" : ""});
    }

    template <class T>
    T* open(const QString& name)
    {
        auto* w = WindowRegistry::instance().get<T>(name);
        // processEvents runs the events posted by showing the window before the test looks at its
        // grids.
        w->show();
        QApplication::processEvents();
        return w;
    }

    // Only shownRows are read, so rows the grid hides are left out, and the order is the grid's
    // display order.
    static QStringList column(const TFGrid* g, const QString& field)
    {
        QStringList out;
        for (int r : g->shownRows())
            out << g->value(r, field).toString();
        return out;
    }
    // "field=value" pairs per row, the values as their shortest decimal text.
    static QStringList rows(const TFGrid* g, const QStringList& fields)
    {
        // Each row comes out as its cells joined by "|", in the order of fields.
        QStringList out;
        for (int r : g->shownRows()) {
            QStringList cells;
            for (const QString& f : fields) {
                const QVariant v = g->value(r, f);
                bool number = false;
                const double d = v.toDouble(&number);
                // Numbers print through QString::number, so 100.0 becomes "100". String values
                // stay as they are, even when they parse as numbers: the goods code "10000001"
                // printed as a double would become "1e+07".
                cells << (number && v.typeId() != QMetaType::QString ? QString::number(d) : v.toString());
            }
            out << cells.join('|');
        }
        return out;
    }
};

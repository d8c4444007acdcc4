#pragma once

#include "tillfixture.h"

// The till's documents as its postings leave them, for the reports that read them: a sale
// header in jxc_posxsd with its copy in jxc_lsxsd, a return header in jxc_posthd (amounts
// negative) with its copy in jxc_xsthd, a held sale in jxc_posxsd with pos_note "gd" and no
// copy; lines in jxc_posxssp or jxc_posthsp with positive quantities and amounts.
class TillDocsTest : public TillTest {
protected:
    struct TillDoc {
        QString number = {};         // "XS..." sale, "XT..." return
        QString time = {};           // pos_xsrq "yyyy-MM-dd HH:mm:ss"
        const char* due = "0";       // pos_yfje as stored (a return's negative)
        const char* paid = "0";      // pos_sfje
        QString cashier = QStringLiteral("admin");
        QString handler = Handler;   // u_sn
        QString member = {};         // hy_sn; '' without member
        const char* cash = "0";
        const char* stored = "0";
        const char* card = "0";
        const char* voucher = "0";
        const char* roundOff = "0";  // pos_mlje
        const char* discount = "0";  // pos_yhzkje
        bool held = false;           // pos_note "gd", no sales-book copy
    };

    static bool isReturn(const QString& number) { return number.startsWith(QStringLiteral("XT")); }

    void tillDoc(const TillDoc& d)
    {
        const QString header = isReturn(d.number) ? QStringLiteral("jxc_posthd") : QStringLiteral("jxc_posxsd");
        db().execSql(QStringLiteral("insert into %1 (gl_djh,hy_sn,pos_xsrq,kh_sn,ck_sn,pos_yfje,pos_sfje,pos_mlje,"
                                    "a_name,u_sn,pos_note,pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq,pos_yhzkje) "
                                    "values (?,?,?,?,?,?,?,?,?,?,?,1,?,?,?,?,?)")
                         .arg(header),
                     {d.number, d.member, d.time, Customer, MainWh, m(d.due).toVariant(), m(d.paid).toVariant(),
                      m(d.roundOff).toVariant(), d.cashier, d.handler, d.held ? QStringLiteral("gd") : QString(),
                      m(d.cash).toVariant(), m(d.stored).toVariant(), m(d.card).toVariant(),
                      m(d.voucher).toVariant(), m(d.discount).toVariant()});
        if (d.held)
            return;
        if (isReturn(d.number))
            db().execSql("insert into jxc_xsthd (gl_djh,th_xsrq,kh_sn,ck_sn,u_sn,a_name,th_yfje,th_sfje,hy_sn) "
                         "values (?,?,?,?,?,?,?,?,?)",
                         {d.number, d.time.left(10), Customer, MainWh, d.handler, d.cashier, m(d.due).toVariant(),
                          m(d.paid).toVariant(), d.member});
        else
            db().execSql("insert into jxc_lsxsd (gl_djh,ls_xsrq,kh_sn,ck_sn,u_sn,a_name,ls_yfje,ls_sfje,hy_sn) "
                         "values (?,?,?,?,?,?,?,?,?)",
                         {d.number, d.time.left(10), Customer, MainWh, d.handler, d.cashier, m(d.due).toVariant(),
                          m(d.paid).toVariant(), d.member});
    }
    // A line: amount = price x quantity x rate.
    void tillDocLine(const QString& number, const QString& goods, const char* price, const char* quantity,
                     const char* rate = "1")
    {
        const Money amount = m(price) * m(quantity) * m(rate);
        const QString table = isReturn(number) ? QStringLiteral("jxc_posthsp") : QStringLiteral("jxc_posxssp");
        db().execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,pos_dzl,pos_zhje,a_name) "
                                    "values (?,?,?,?,?,?,?,'admin')")
                         .arg(table),
                     {number, goods, m(price).toVariant(), m(quantity).toVariant(), amount.toVariant(),
                      m(rate).toVariant(), amount.toVariant()});
    }
};

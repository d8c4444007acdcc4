#include "testdb.h"

#include "logic/core/schema.h"

#include <QSet>

class SchemaTest : public DbTest {
protected:
    // Names of the tables really present in the open file, sorted, leaving out SQLite's own tables
    // whose names start with "sqlite" (such as sqlite_stat1, which a later test expects).
    QStringList userTables()
    {
        QStringList names;
        QSqlQuery q = db().openSelect(
            "select name from sqlite_master where type='table' and name not like 'sqlite%' order by name");
        while (q.next())
            names << q.value(0).toString();
        return names;
    }
};

TEST_F(SchemaTest, ResetSetsHaveTheirSizes)
{
    // 109 tables in all; the transaction set (82) is smaller than the set that spares only goods
    // and operators (88), which is checked below to lie inside the full list.
    EXPECT_EQ(schema::tables().size(), 109u);
    EXPECT_EQ(schema::allTableNames().size(), 109);
    EXPECT_EQ(schema::transactionTableNames().size(), 82);
    EXPECT_EQ(schema::allButGoodsAndOperatorsNames().size(), 88);
    // Building a set drops duplicates, so a size of 109 here proves the 109 names are distinct.
    const QSet<QString> all(schema::allTableNames().begin(), schema::allTableNames().end());
    EXPECT_EQ(all.size(), 109);
    for (const QString& n : schema::allButGoodsAndOperatorsNames())
        EXPECT_TRUE(all.contains(n)) << qPrintable(n);
    // The file holds exactly as many user tables as the schema declares.
    EXPECT_EQ(userTables().size(), 109);
}

TEST_F(SchemaTest, SkinHasNoKeyAndOtherTablesDo)
{
    for (const schema::Table& t : schema::tables()) {
        // pk is the column's position in the primary key, 0 when it is not part of one.
        QSqlQuery q = db().openSelect(QStringLiteral("select name, pk from pragma_table_info('%1') where name='id'").arg(t.name));
        // ASSERT stops this test at the first table without an id column, instead of reading a
        // value from a row that does not exist.
        ASSERT_TRUE(q.next()) << qPrintable(t.name);
        EXPECT_EQ(q.value(1).toInt(), t.name == "jxc_skin" ? 0 : 1) << qPrintable(t.name);
    }
    // The schema's own record must agree with what SQLite reports for jxc_skin.
    EXPECT_FALSE(schema::findTable("jxc_skin")->primaryKey);
}

// A full reset run twice must not add the seed rows a second time: the units table keeps the count
// a fresh database had, and the goods class table keeps its single seed.
TEST_F(SchemaTest, ResetTwiceLeavesSeedRowsOnce)
{
    const int units = count("jxc_dw");
    schema::recreateAllTables(db());
    schema::recreateAllTables(db());
    EXPECT_EQ(count("jxc_dw"), units);
    EXPECT_EQ(count("jxc_goodsclass"), 1);
}

TEST_F(SchemaTest, TransactionResetKeepsMasterData)
{
    db().execSql("insert into jxc_dw (dw_sn, dw_name) values (?, ?)", {"100006", "套"});
    db().execSql("insert into jxc_goodslist (gl_djh, g_sn) values (?, ?)", {"CJ260315010001", "10010001"});
    db().execSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl) values (?, ?, ?)", {"10010001", "100001", 5});
    // Setting the stock of the seed goods 00000000 lets the last check show that the goods table
    // survives the reset that spares goods and operators.
    db().execSql("update jxc_goods set g_kc=? where g_sn=?", {7, "00000000"});
    // The transaction reset clears the ledger but keeps units, stock per warehouse (jxc_kcsp) and
    // goods.
    schema::recreateTransactionTables(db());
    EXPECT_EQ(count("jxc_dw", "dw_sn=?", {"100006"}), 1);
    EXPECT_EQ(count("jxc_goodslist"), 0);
    EXPECT_EQ(count("jxc_kcsp"), 1);
    // The wider reset also clears jxc_kcsp, yet still keeps the goods row with its g_kc value and
    // the added unit.
    schema::recreateAllButGoodsAndOperators(db());
    EXPECT_EQ(count("jxc_kcsp"), 0);
    EXPECT_EQ(scalar("select g_kc from jxc_goods where g_sn=?", {"00000000"}), "7");
    EXPECT_EQ(count("jxc_dw", "dw_sn=?", {"100006"}), 1);
}

TEST_F(SchemaTest, FailedResetLeavesDatabaseAsItWas)
{
    // The ledger row is the proof of rollback: jxc_goodslist is in the transaction set and was
    // rebuilt, and so emptied, before the failure.
    db().execSql("insert into jxc_goodslist (gl_djh) values (?)", {"CJ260315010001"});
    // A view in place of the last table of the set makes its create fail after 81 tables were rebuilt.
    db().execSql("drop table jxc_sptjb");
    db().execSql("create view [jxc_sptjb] as select 1 as x");
    // The failure must surface as DbError, not be swallowed.
    EXPECT_THROW(schema::recreateTransactionTables(db()), DbError);
    EXPECT_EQ(count("jxc_goodslist"), 1);
    // No transaction may be left open after the failed reset.
    EXPECT_EQ(db().transactionDepth(), 0);
}

namespace {

// Columns after id as "name type", with "!" for not null, as SQLite reports them.
QString describeColumns(Database& db, const QString& table)
{
    // Builds one entry per column except id, with the type lowercased. For example ck_pos,
    // declared bit not null, becomes "ck_pos bit!". The entries are joined with ", ".
    QStringList cols;
    // notnull is an SQL keyword in SQLite, hence the double quotes around the column name.
    QSqlQuery q = db.openSelect(QStringLiteral("select name, type, \"notnull\" from pragma_table_info('%1') order by cid")
                                    .arg(table));
    while (q.next()) {
        if (q.value(0).toString() == "id")
            continue;
        cols << q.value(0).toString() + ' ' + q.value(1).toString().toLower() + (q.value(2).toInt() ? "!" : "");
    }
    return cols.join(", ");
}

// The first column of every row the query returns, as text and in the order returned.
QStringList columnValues(Database& db, const QString& sql)
{
    QStringList out;
    QSqlQuery q = db.openSelect(sql);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

TEST_F(SchemaTest, SampleTablesHaveTheirColumnsInOrder)
{
    // money is declared real, int stays int, the one long "integer" spelling is kept.
    const QList<QPair<QString, QString>> cases = {
        {"jxc_ckxx", "ck_sn varchar(8), ck_name varchar(64), ck_jm varchar(32), ck_fzr varchar(32), "
                     "ck_tele varchar(32), ck_address varchar(64), ck_note varchar(128), ck_default bit, ck_pos bit!"},
        {"jxc_khxx", "kh_sn varchar(8), kh_name varchar(128), kh_jm varchar(128), kh_lxr varchar(32), "
                     "kh_tele varchar(64), kh_address varchar(128), kh_note text, kh_lwje real, kh_default bit!, "
                     "kh_pl int, kh_forbid bit!, kt_name varchar(32), z_name varchar(32)"},
        {"jxc_djbz", "dj_sn varchar(8), dj_name varchar(32), dj_pl integer"},
        {"jxc_sptjb", "g_sn varchar(16), tj_rq varchar(32), tj_nr varchar(255), a_name varchar(32)"},
        {"jxc_jhd", "j_sn varchar(16), ghs_sn varchar(8), ck_sn varchar(8), j_jhrq varchar(16), j_yfje real, "
                    "j_sfje real, u_sn varchar(8), j_note varchar(200), a_name varchar(32), j_sn2 varchar(16), "
                    "j_yhje real, j_th int, j_qk bit!, j_dhdid varchar(16), j_dhbz int"},
        {"jxc_xsthsp", "gl_djh varchar(16), g_sn varchar(32), th_dj real, th_sl real, th_zje real, "
                       "a_name varchar(20), th_dzl real, th_zhje real"},
        {"jxc_kcpdtemp", "gl_djh varchar(16), pd_sl real, sp_sl real, ck_name varchar(32), pd_rq varchar(16), "
                         "pd_status bit!, a_name varchar(32)"},
        {"jxc_hyxx", "hy_sn varchar(8)!, hy_bh varchar(32), hy_name varchar(32), hy_status bit!, hl_sn varchar(8), "
                     "hy_jf real, hy_tele varchar(50), hy_jrrq varchar(16), hy_dqrq varchar(16), hy_sj bit!, "
                     "hy_qx bit!, hy_note text, hy_zje real, hy_ye real, hy_cs int, hy_zhje real, hy_cg bit!, "
                     "hy_sr varchar(16), hy_mm varchar(16)"},
        {"jxc_posprint", "pp_zjdy bit, pp_dkqx bit, pp_zdqz bit, pp_dyfs int, pp_dyj int, pp_bt1 varchar(64), "
                         "pp_bt2 varchar(64), pp_jz1 varchar(64), pp_jz2 varchar(64), pp_khs varchar(2), "
                         "pp_fs varchar(4), pp_xfjf bit, pp_fkfs bit, pp_jedx bit, pp_bzxx bit"},
        {"jxc_rjsp", "gl_djh varchar(16), rj_xsrq varchar(16), g_sn varchar(16), rj_sl real, rj_je real, "
                     "a_name varchar(32)"},
        {"jxc_yhzh", "yh_sn varchar(8), yh_type varchar(32), yh_name varchar(32), yh_zje real, yh_note varchar(128)"},
        {"jxc_fkmx", "fk_sn varchar(16), gl_djh varchar(16), fk_je real, fk_lx bit"},
        {"jxc_goodsremind", "gr_mode varchar(1), gr_date varchar(64), gr_note text, gr_time datetime, "
                            "gr_obj varchar(8), a_name varchar(32), g_sn varchar(32)"},
        {"jxc_lsfdxx", "fd_sn varchar(8)!, fd_name varchar(64), fd_lxr varchar(32), fd_tele varchar(32), "
                       "fd_address varchar(128), fd_note text"},
        {"jxc_backup", "back_auto bit!, back_sj int, back_path varchar(200), back_exit bit!"},
        {"jxc_skin", "skin_name varchar(64)"},
        {"jxc_nj", "nj_jsrq varchar(16), nj_year varchar(4), nj_cgds int, nj_cgthds int, nj_cgsl real, "
                   "nj_cgje real, nj_cgthsl real, nj_cgthje real, nj_xsds int, nj_xsthds int, nj_xssl int, "
                   "nj_xsje real, nj_xsthsl real, nj_xsthje real, nj_dbds int, nj_dbsl real, nj_bsds int, "
                   "nj_byds int, nj_bssl real, nj_bsje real, nj_bysl real, nj_byje real"},
    };
    // Each table's whole column list is compared as one string, so order, type and nullability all
    // count; the streamed name shows which table failed.
    for (const auto& [table, columns] : cases)
        EXPECT_EQ(describeColumns(db(), table), columns) << qPrintable(table);
}

TEST_F(SchemaTest, ColumnRulesHoldOverAllTables)
{
    // Gathered over every table: not-null columns that are not bit, columns of type text, datetime
    // and integer.
    QStringList notNullTexts;
    QStringList longTexts;
    QStringList dateTimes;
    QStringList integers;
    for (const schema::Table& t : schema::tables()) {
        QSqlQuery q = db().openSelect(
            QStringLiteral("select name, lower(type), \"notnull\" from pragma_table_info('%1') where name<>'id'").arg(t.name));
        while (q.next()) {
            const QString col = t.name + '.' + q.value(0).toString();
            const QString type = q.value(1).toString();
            // Not-null bit columns are expected and skipped, so the list holds only the not-null
            // codes.
            if (q.value(2).toInt() && type != "bit")
                notNullTexts << col;
            if (type == "text")
                longTexts << col;
            if (type == "datetime")
                dateTimes << col;
            if (type == "integer")
                integers << col;
        }
        // Seed rows name only columns of their table and give one value per column.
        QSet<QString> names;
        // The names are converted with fromLatin1 so they can be compared with the seeds' QString
        // column lists.
        for (const schema::Column& c : t.columns)
            names.insert(QString::fromLatin1(c.name));
        for (const schema::Seeds& s : t.seeds) {
            // A seed naming a column the table does not declare fails here with table.column as
            // the message.
            for (const QString& c : s.columns)
                EXPECT_TRUE(names.contains(c)) << qPrintable(t.name + '.' + c);
            for (const QVariantList& row : s.rows)
                EXPECT_EQ(row.size(), s.columns.size()) << qPrintable(t.name);
        }
    }
    // Sorted so the check does not depend on the order of schema::tables().
    notNullTexts.sort();
    EXPECT_EQ(notNullTexts, QStringList({"jxc_hyxx.hy_sn", "jxc_lsfdxx.fd_sn"}));
    EXPECT_EQ(longTexts.size(), 15);
    EXPECT_EQ(dateTimes, QStringList{"jxc_goodsremind.gr_time"});
    EXPECT_EQ(integers, QStringList{"jxc_djbz.dj_pl"});
}

TEST_F(SchemaTest, FullResetLeavesTheSeedRows)
{
    // Tables not listed here start empty.
    const QHash<QString, int> seeded = {
        {"jxc_goodsclass", 1}, {"jxc_goods", 1}, {"jxc_color", 4}, {"jxc_dw", 5}, {"jxc_ggxh", 3},
        {"jxc_ckxx", 1}, {"jxc_ghsxx", 1}, {"jxc_ghstype", 3}, {"jxc_khxx", 1}, {"jxc_khtype", 3},
        {"jxc_zone", 3}, {"jxc_user", 1}, {"jxc_import", 39}, {"jxc_hyfl", 1}, {"jxc_gnb", 12},
        {"jxc_posfont", 1}, {"jxc_fkfs", 2}, {"jxc_yhzh", 3}, {"jxc_gdzc", 1}, {"jxc_admin", 1},
        {"jxc_role", 1}, {"jxc_xtcs", 1}, {"jxc_company", 1}, {"jxc_skin", 1}, {"jxc_txdisp", 1},
        {"jxc_mryt", 15}, {"jxc_tmdy", 1}, {"jxc_fd", 1},
    };
    // After a full reset every table's row count must match the map; value() gives 0 for tables
    // not listed.
    schema::recreateAllTables(db());
    for (const schema::Table& t : schema::tables())
        EXPECT_EQ(count(t.name), seeded.value(t.name, 0)) << qPrintable(t.name);

    // Only the disabled discount-balancing goods, with no stock.
    EXPECT_EQ(scalar("select g_sn||'|'||g_jy||'|'||g_dzll||'|'||gc_cid||'|'||g_kc from jxc_goods"),
              "00000000|-1|1.0|2|0.0");
    // The only operator, admin, with an empty password in the role that holds every right.
    EXPECT_EQ(count("jxc_admin", "a_name='admin' and r_sn='100001' and a_pwd=''"), 1);
    // Thirty-two '1' characters, the right string the admin role must hold in each of the six
    // areas.
    const QString all32(32, '1');
    EXPECT_EQ(count("jxc_role", "r_sn='100001' and cggl=? and xsgl=? and kcgl=? and tjgl=? and rcgl=? and qtcz=?",
                    {all32, all32, all32, all32, all32, all32}),
              1);
    EXPECT_EQ(scalar("select skin_name from jxc_skin"), "Blue");
    EXPECT_EQ(scalar("select font_size from jxc_posfont"), "14");
    EXPECT_EQ(scalar("select t_mryt||t_sjtx from jxc_txdisp"), "11");
    // The seed customer, supplier and warehouse are the defaults; a set bit reads -1.
    EXPECT_EQ(scalar("select kh_default||kh_forbid||kh_name from jxc_khxx"), "-10普通客户");
    EXPECT_EQ(scalar("select ghs_default||ghs_forbid||ghs_name from jxc_ghsxx"), "-10普通供货商");
    // Default -1, till flag 0 and code 100001 joined give "-10100001".
    EXPECT_EQ(scalar("select ck_default||ck_pos||ck_sn from jxc_ckxx"), "-10100001");
    EXPECT_EQ(count("jxc_user", "u_sn='100001' and u_name is null and u_cg=-1 and u_xs=-1 and u_kc=-1"), 1);
    // cs_xgdj -1, cs_kc -1 and cs_ysdh 0 run together as "-1-10", then cs_xsws 2, then cs_cgyh,
    // which is null.
    EXPECT_EQ(scalar("select cs_xgdj||cs_kc||cs_ysdh||','||cs_xsws||','||ifnull(cs_cgyh,'null') from jxc_xtcs"),
              "-1-10,2,null");
    // Accounts are found by name; their groups end with a blank.
    EXPECT_EQ(columnValues(db(), "select yh_type||'|'||yh_name||'|'||yh_zje from jxc_yhzh order by id"),
              QStringList({"现金 |现金|0.0", "全部银行合计 |工行帐号|0.0", "全部银行合计 |建行帐号|0.0"}));
    // The gn_jz values of the 12 seed rows, in id order.
    EXPECT_EQ(columnValues(db(), "select gn_jz from jxc_gnb order by id").join(','),
              "187,113,118,114,191,117,119,120,46,34,115,122");
    // Tips: all unshown, dated without leading zeros, at most 200 characters; 11 verbatim; 12 to 15 quoted.
    const QStringList tips = columnValues(db(), "select mr_ts from jxc_mryt order by id");
    // All 15 tips carry state '0' and the date written as 2011-1-1.
    EXPECT_EQ(count("jxc_mryt", "mr_state='0' and mr_rq='2011-1-1'"), 15);
    for (const QString& tip : tips)
        EXPECT_LE(tip.size(), 200);
    // Index 10 is the eleventh tip, compared in full with its trailing blank; value() yields an
    // empty string if the list is shorter, so the check fails instead of crashing.
    EXPECT_EQ(tips.value(10), "系统对商品成本价，采用加权平均算法! ");
    EXPECT_TRUE(tips.value(11).startsWith("\"在统计报表中点击\"\"供应商统计\"\""));
    // Indexes 12 to 14 are tips 13 to 15, which need only start with the doubled-quote prefix; tip
    // 12 was checked above with a longer prefix.
    for (int i = 12; i < 15; ++i)
        EXPECT_TRUE(tips.value(i).startsWith("\"在统计报表中点击\"\"")) << i;
}

TEST_F(SchemaTest, TransactionResetRestoresSmallListsAndKeepsTillSettings)
{
    // Each line below changes one small list or till setting, so the checks after each reset can
    // tell kept data from reseeded data.
    db().execSql("update jxc_posfont set font_size=?", {"16"});
    db().execSql("insert into jxc_posprint (pp_zjdy, pp_fs) values (?, ?)", {bitValue(true), "1"});
    db().execSql("insert into jxc_poskx (pos_com) values (?)", {"COM1"});
    db().execSql("insert into jxc_jfsz (jf_mfje, jf_yelj) values (?, ?)", {10, bitValue(true)});
    db().execSql("update jxc_yhzh set yh_zje=?", {500});
    db().execSql("insert into jxc_fkfs (fk_sn, fk_name) values (?, ?)", {"100003", "支票"});
    db().execSql("update jxc_txdisp set t_mryt=?, t_sjtx=?", {"0", "0"});
    db().execSql("update jxc_mryt set mr_state=? where id=3", {"1"});
    db().execSql("insert into jxc_log (log_time, a_name, log_note) values (?, ?, ?)",
                 {"2026-03-15 10:30:00", "admin", "登录系统"});

    // The transaction reset keeps the font size and the print settings row, empties jxc_poskx,
    // jxc_jfsz and the log, and puts back the seed accounts with zero balances. It also restores
    // the two seed payment ways without the added cheque and the display flags "11". The tip's
    // changed state is kept.
    schema::recreateTransactionTables(db());
    EXPECT_EQ(columnValues(db(), "select font_size from jxc_posfont"), QStringList{"16"});
    EXPECT_EQ(count("jxc_posprint"), 1);
    EXPECT_EQ(count("jxc_poskx"), 0);
    EXPECT_EQ(count("jxc_jfsz"), 0);
    EXPECT_EQ(count("jxc_yhzh", "yh_zje=0"), 3);
    EXPECT_EQ(count("jxc_yhzh"), 3);
    EXPECT_EQ(columnValues(db(), "select fk_name from jxc_fkfs order by id"), QStringList({"现金", "银行转帐"}));
    EXPECT_EQ(scalar("select t_mryt||t_sjtx from jxc_txdisp"), "11");
    EXPECT_EQ(count("jxc_log"), 0);
    EXPECT_EQ(scalar("select mr_state from jxc_mryt where id=3"), "1");

    // The reset that spares goods and operators still keeps the till font size.
    schema::recreateAllButGoodsAndOperators(db());
    EXPECT_EQ(columnValues(db(), "select font_size from jxc_posfont"), QStringList{"16"});

    // Only the full reset brings the font back to its seed 14 and empties the print settings.
    schema::recreateAllTables(db());
    EXPECT_EQ(columnValues(db(), "select font_size from jxc_posfont"), QStringList{"14"});
    EXPECT_EQ(count("jxc_posprint"), 0);
}

TEST_F(SchemaTest, NotNullCodesAreRequiredAndUnnamedBitsHoldFalse)
{
    // A member or branch without its code is refused by the not-null rule and surfaces as DbError.
    EXPECT_THROW(db().execSql("insert into jxc_hyxx (hy_name) values (?)", {"张三"}), DbError);
    EXPECT_THROW(db().execSql("insert into jxc_lsfdxx (fd_name) values (?)", {"东城店"}), DbError);
    db().execSql("insert into jxc_hyxx (hy_sn, hy_name) values (?, ?)", {"100001", "张三"});
    // The four bit columns not named in the insert each read 0.
    EXPECT_EQ(scalar("select hy_status||hy_sj||hy_qx||hy_cg from jxc_hyxx"), "0000");
    db().execSql("insert into jxc_goods (g_sn) values (?)", {"10010001"});
    EXPECT_EQ(scalar("select g_jy||g_tjsp from jxc_goods where g_sn=?", {"10010001"}), "00");
}

TEST_F(SchemaTest, ADatabaseOfAnEarlierBuildGetsTheIndexesWhenItOpens)
{
    // A fresh database has them all.
    EXPECT_EQ(schema::ensureIndexes(db()), 0);
    const QString indexes = "select count(*) from sqlite_master where type='index' and name like 'ix_%'";
    const QString all = scalar(indexes);
    // An earlier build made the ledger and the class table without the newer indexes.
    db().execSql("drop index ix_jxc_goodslist_partner");
    db().execSql("drop index ix_jxc_goodsclass_sn");
    // Opening the main database through the data module makes the two dropped indexes again,
    // bringing the count back to what it was.
    program().dataModule().openMainDatabase();
    EXPECT_EQ(scalar(indexes), all);
    EXPECT_EQ(scalar("select count(*) from sqlite_master where name='ix_jxc_goodslist_partner'"), "1");
    // The planner's statistics were refreshed with them.
    EXPECT_TRUE(db().tableExists("sqlite_stat1"));
    // The "recent partners" look-up uses the ledger's partner index.
    QStringList plan;
    // Column 3 of explain query plan is the detail text, which names any index the plan uses.
    QSqlQuery q = db().openSelect("explain query plan select max(gl_djh) from jxc_goodslist "
                                  "where gl_flag='cj' and ghs_sn='100002' and gl_djh<>''");
    while (q.next())
        plan << q.value(3).toString();
    EXPECT_TRUE(plan.join(' ').contains("ix_jxc_goodslist_partner")) << plan.join(' ').toStdString();
}

TEST_F(SchemaTest, AnEarlierBuildsGoodsIndexOnTheLedgerGivesWayToItsSumsIndex)
{
    const QString all = scalar("select count(*) from sqlite_master where type='index' and name like 'ix_%'");
    // An earlier build looked the ledger up by goods through an index of that column alone.
    db().execSql("drop index ix_jxc_goodslist_sums");
    // The old single-column index is put back in place of the sums index, as an earlier build's
    // file would have it.
    db().execSql("create index [ix_jxc_goodslist_goods] on [jxc_goodslist] (g_sn)");
    // Opening drops the old index and makes the sums index, so the total of ix_ indexes is
    // unchanged.
    program().dataModule().openMainDatabase();
    EXPECT_EQ(scalar("select count(*) from sqlite_master where name='ix_jxc_goodslist_goods'"), "0");
    EXPECT_EQ(scalar("select count(*) from sqlite_master where name='ix_jxc_goodslist_sums'"), "1");
    EXPECT_EQ(scalar("select count(*) from sqlite_master where type='index' and name like 'ix_%'"), all);
    // Opened again: nothing left to make or drop.
    EXPECT_EQ(schema::ensureIndexes(db()), 0);
    EXPECT_EQ(scalar("select count(*) from sqlite_master where type='index' and name like 'ix_%'"), all);
}

TEST_F(SchemaTest, ADatabaseOfAnEarlierBuildGetsTheNewColumnsWhenItOpens)
{
    // 0 means no column had to be added on a fresh database.
    EXPECT_EQ(schema::ensureColumns(db()), 0);
    // An earlier build made the till's return lines without the sale they come from.
    db().execSql("drop index ix_jxc_posthsp_sale");
    db().execSql("alter table jxc_posthsp drop column pos_xsdh");
    // An existing row shows that adding the column back keeps old values and leaves the new column
    // null; pos_sl reads back as 2.0.
    db().execSql("insert into jxc_posthsp (gl_djh,g_sn,pos_sl) values ('XT1','10000001',2)");
    program().dataModule().openMainDatabase();
    EXPECT_EQ(scalar("select count(*) from pragma_table_info('jxc_posthsp') where name='pos_xsdh'"), "1");
    EXPECT_EQ(scalar("select gl_djh||'|'||pos_sl||'|'||ifnull(pos_xsdh,'null') from jxc_posthsp"), "XT1|2.0|null");
    EXPECT_EQ(scalar("select count(*) from sqlite_master where name='ix_jxc_posthsp_sale'"), "1");
    // After the repair, a second pass finds nothing to add.
    EXPECT_EQ(schema::ensureColumns(db()), 0);
}

// Accounts and finance (payment methods, supplier payments and customer
// receipts, allocations, cash and bank accounts and their journal, expenses and
// income, fixed assets), partner relations (contact records, contracts, work
// logs, quotations, goods lent to customers) and statistics (daily business
// totals and goods reminders).
#include "logic/core/schema_tables.h"

namespace schema::detail {

// Appends the tables in the order written. Each `out.back().indexes` assignment sets the indexes
// of the table pushed just before it, so it has to stay directly after that `push_back`. The
// columns listed come after the leading id counter, and no table here clears `primaryKey`.
void addAccountTables(std::vector<Table>& out)
{
    // Both seed rows name every declared column, so no payment method starts with a null field.
    // Their codes 100001 and 100002 follow the numbering the other seeded tables use.
    out.push_back({"jxc_fkfs",
                   {varchar("fk_sn", 8), varchar("fk_name", 32)},
                   {{{"fk_sn", "fk_name"}, {{"100001", "现金"}, {"100002", "银行转帐"}}}}});

    // The `gl_djh` column of this table is the same 16-wide document number the document tables
    // use.
    out.push_back({"jxc_ghsfk",
                   {varchar("gf_sn", 16), varchar("gf_fkrq", 32), varchar("gf_fkfs", 32), money("gf_fkje"),
                    varchar("gf_note", 200), varchar("gl_djh", 16), money("gf_je"), varchar("u_sn", 8),
                    varchar("a_name", 32), varchar("ghs_sn", 8)}});
    // These are three single-column indexes, on `gf_sn`, `ghs_sn` and `gl_djh`, so looking up one
    // payment, one partner's payments or the payments of one document need not scan the table.
    out.back().indexes = {{"sn", "gf_sn"}, {"supplier", "ghs_sn"}, {"doc", "gl_djh"}};

    // This table repeats the shape of `jxc_ghsfk` with `kh_sn` in place of `ghs_sn`, plus
    // `kf_fdmc`. Its three indexes below follow the same pattern.
    out.push_back({"jxc_khfk",
                   {varchar("kf_sn", 16), varchar("kf_fkrq", 32), varchar("kf_fkfs", 32), money("kf_fkje"),
                    varchar("kf_note", 200), varchar("gl_djh", 16), money("kf_je"), varchar("kf_fdmc", 32),
                    varchar("u_sn", 8), varchar("a_name", 32), varchar("kh_sn", 8)}});
    out.back().indexes = {{"sn", "kf_sn"}, {"customer", "kh_sn"}, {"doc", "gl_djh"}};

    // `fk_sn` is 16 wide here, while `jxc_fkfs` above declares a column of the same name only 8
    // wide, so the two are not interchangeable. `fk_lx` is a nullable bit.
    out.push_back({"jxc_fkmx",
                   {varchar("fk_sn", 16), varchar("gl_djh", 16), money("fk_je"), bit("fk_lx")}});
    // Both columns keep document numbers the numbering looks at: the payment's and the document's.
    out.back().indexes = {{"payment", "fk_sn"}, {"doc", "gl_djh"}};

    // All three accounts start with a `yh_zje` of 0. Two of them share one `yh_type` text, so the
    // type alone does not pick out a single account.
    out.push_back({"jxc_yhzh",
                   {varchar("yh_sn", 8), varchar("yh_type", 32), varchar("yh_name", 32), money("yh_zje"),
                    varchar("yh_note", 128)},
                   // Accounts are found by name; the group texts end with a blank.
                   {{{"yh_sn", "yh_type", "yh_name", "yh_zje", "yh_note"},
                     {{"100001", "现金 ", "现金", 0, ""},
                      {"100002", "全部银行合计 ", "工行帐号", 0, ""},
                      {"100003", "全部银行合计 ", "建行帐号", 0, ""}}}}});

    out.push_back({"jxc_xjyh",
                   {varchar("xj_rq", 16), varchar("gl_djh", 16), varchar("xj_dlx", 32), money("xj_je"),
                    varchar("u_name", 32), varchar("ghs_name", 128), varchar("ghs_sn", 8), varchar("ck_name", 64),
                    varchar("xj_kmmc", 64), varchar("xj_note", 200), varchar("a_name", 32)}});
    // `xj_rq` is a varchar, so the date index orders by text. A range over it follows calendar
    // order only when the dates are written in one fixed form.
    out.back().indexes = {{"doc", "gl_djh"}, {"date", "xj_rq"}, {"account", "xj_kmmc"}};

    // Expense types have no seed rows, so the list starts empty after a build. `fy_fx` is an int
    // column.
    out.push_back({"jxc_fylx",
                   {varchar("fy_lx", 64), integer("fy_fx"), varchar("fy_note", 200)}});

    out.push_back({"jxc_yyfy",
                   {varchar("fy_rq", 16), varchar("fy_lx", 64), money("fy_je"), varchar("u_sn", 8),
                    varchar("fy_note", 64), varchar("a_name", 32), varchar("fy_sc", 16)}});

    // The single seed row gives the table exactly one row from the moment it is built, with both
    // amounts 0.
    out.push_back({"jxc_gdzc",
                   {money("zc_qcje"), money("zc_ljje")},
                   {{{"zc_qcje", "zc_ljje"}, {{0, 0}}}}});

    out.push_back({"jxc_zcmx",
                   {varchar("zc_rq", 16), money("zc_je"), varchar("zc_lx", 32), varchar("zc_note", 200),
                    varchar("u_name", 32), varchar("a_name", 32)}});

    // The supplier and customer contact tables below differ only in `ghs_sn` versus `kh_sn`. Their
    // notes are text collate nocase, so they have no declared length.
    out.push_back({"jxc_ghslx",
                   {varchar("lx_rq", 16), text("lx_note"), varchar("u_sn", 8), varchar("ghs_sn", 8)}});

    out.push_back({"jxc_khlx",
                   {varchar("lx_rq", 16), text("lx_note"), varchar("u_sn", 8), varchar("kh_sn", 8)}});

    // The contract tables come as a pair again. `ht_path` is 128 wide and the link column is the
    // only difference between them.
    out.push_back({"jxc_htgl",
                   {varchar("ht_sn", 8), varchar("ht_rq", 16), varchar("ht_name", 64), varchar("ht_path", 128),
                    varchar("ht_jm", 32), varchar("u_sn", 8), varchar("ghs_sn", 8)}});

    out.push_back({"jxc_khhtgl",
                   {varchar("ht_sn", 8), varchar("ht_rq", 16), varchar("ht_name", 64), varchar("ht_path", 128),
                    varchar("ht_jm", 32), varchar("u_sn", 8), varchar("kh_sn", 8)}});

    out.push_back({"jxc_ywyrz",
                   {varchar("rz_rq", 16), text("rz_note"), varchar("u_sn", 8)}});

    // `g_sn` is 32 wide, the same width the goods code has in the document tables. `gb_bj` and
    // `kb_bj` are real columns.
    out.push_back({"jxc_ghsbj",
                   {varchar("g_sn", 32), money("gb_bj"), varchar("ghs_sn", 8), varchar("gb_bjrq", 16),
                    varchar("u_sn", 8), varchar("a_name", 32), varchar("gb_note", 200)}});

    out.push_back({"jxc_khbj",
                   {varchar("g_sn", 32), money("kb_bj"), varchar("kh_sn", 8), varchar("kb_bjrq", 16),
                    varchar("u_sn", 8), varchar("a_name", 32), varchar("kb_note", 200)}});

    // `jh_flag` is two characters wide. `jh_sl` and `jh_dj` are real, so quantities need not be
    // whole numbers.
    out.push_back({"jxc_jhgl",
                   {varchar("kh_sn", 8), varchar("jh_rq", 16), varchar("gl_djh", 16), varchar("g_sn", 32),
                    money("jh_dj"), money("jh_sl"), varchar("ck_sn", 8), varchar("u_sn", 8), varchar("a_name", 32),
                    varchar("jh_note", 200), varchar("jh_flag", 2)}});
    // Loan numbers are given out by day and prefix; the desk lists a goods' returns.
    out.back().indexes = {{"number", "gl_djh"}, {"goods", "g_sn"}};

    out.push_back({"jxc_tempyyfx",
                   {varchar("yy_rq", 16), money("yy_cgsl"), money("yy_cgje"), money("yy_xssl"), money("yy_xsje"),
                    money("yy_xscb"), money("yy_xslr"), varchar("a_name", 32)}});
    // A single index on `yy_rq` lets one day's totals be found or replaced without reading other
    // days.
    out.back().indexes = {{"day", "yy_rq"}};

    out.push_back({"jxc_tx",
                   {varchar("tx_dx", 8), integer("tx_fs"), varchar("tx_sj", 64), text("tx_note"),
                    varchar("tx_tjsj", 16), varchar("a_name", 32), integer("tx_lb"), varchar("g_sn", 32)}});

    // `gr_time` is the only datetime column in this file. `gr_mode` holds a single character.
    out.push_back({"jxc_goodsremind",
                   {varchar("gr_mode", 1), varchar("gr_date", 64), text("gr_note"), datetime("gr_time"),
                    varchar("gr_obj", 8), varchar("a_name", 32), varchar("g_sn", 32)}});
}

} // namespace schema::detail

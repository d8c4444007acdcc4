// Trade and stock documents and the books they post to: purchase receipts and
// returns, sales, held sales and customer returns, the goods movement ledger,
// the staging table of the pickers, warehouse stock, monthly totals, transfers,
// loss and overflow reports, splits, bundles, stocktakes and reorder references.
// None of these tables has seed rows.
#include "logic/core/schema_tables.h"

namespace schema::detail {

// Appends the tables in the order written. Each `out.back().indexes` assignment belongs to the
// `push_back` just above it. A header table carries an index on its number, and a lines table
// carries one on the same number, so a document's lines are found from its header without a scan.
void addDocumentTables(std::vector<Table>& out)
{
    // Purchase headers are numbered by `j_sn`, not `gl_djh`. `j_sn2` and `j_dhdid` are further
    // 16-wide numbers, and `j_qk` is a not-null bit.
    out.push_back({"jxc_jhd",
                   {varchar("j_sn", 16), varchar("ghs_sn", 8), varchar("ck_sn", 8), varchar("j_jhrq", 16),
                    money("j_yfje"), money("j_sfje"), varchar("u_sn", 8), varchar("j_note", 200),
                    varchar("a_name", 32), varchar("j_sn2", 16), money("j_yhje"), integer("j_th"),
                    bitNotNull("j_qk"), varchar("j_dhdid", 16), integer("j_dhbz")}});
    out.back().indexes = {{"sn", "j_sn"}, {"date", "j_jhrq"}, {"supplier", "ghs_sn"}};

    // The lines join their header through `j_sn`. Their "doc" index below is on that column for
    // the same reason.
    out.push_back({"jxc_jhsp",
                   {varchar("j_sn", 16), money("jh_dj"), money("jh_sl"), money("jh_zje"), varchar("g_sn", 32),
                    varchar("a_name", 32)}});
    out.back().indexes = {{"doc", "j_sn"}, {"goods", "g_sn"}};

    // Purchase returns use `gl_djh` as their number. `th_qk` is a not-null bit, like `j_qk`.
    out.push_back({"jxc_thd",
                   {varchar("gl_djh", 16), varchar("ghs_sn", 8), varchar("ck_sn", 8), varchar("th_thrq", 16),
                    money("th_yfje"), money("th_sfje"), varchar("u_sn", 8), varchar("th_note", 200),
                    varchar("a_name", 32), bitNotNull("th_qk")}});
    out.back().indexes = {{"sn", "gl_djh"}, {"date", "th_thrq"}, {"supplier", "ghs_sn"}};

    out.push_back({"jxc_thsp",
                   {varchar("gl_djh", 16), varchar("g_sn", 32), money("th_dj"), money("th_sl"), money("th_zje"),
                    varchar("a_name", 32)}});
    out.back().indexes = {{"doc", "gl_djh"}, {"goods", "g_sn"}};

    // `gl_djh2`, `sh_th` and `sh_djzt` are kept beside the number. The only index is on `gl_djh`.
    out.push_back({"jxc_shdj",
                   {varchar("gl_djh", 16), varchar("ghs_sn", 8), varchar("ck_sn", 8), varchar("sh_rq", 16),
                    money("sh_yfje"), money("sh_sfje"), money("sh_yhje"), varchar("u_sn", 8),
                    varchar("sh_note", 200), varchar("a_name", 32), varchar("gl_djh2", 16), integer("sh_th"),
                    varchar("sh_flag", 8), integer("sh_djzt"), varchar("sh_kmmc", 32)}});
    out.back().indexes = {{"sn", "gl_djh"}};

    // This lines table has no index, so reading one document's lines from it scans the whole
    // table.
    out.push_back({"jxc_shsp",
                   {varchar("gl_djh", 16), varchar("g_sn", 32), money("sh_dj"), money("sh_sl"), money("sh_zje"),
                    money("sh_dzl"), money("sh_zhje"), varchar("a_name", 32)}});

    // The header also keeps the amounts of each payment kind (`pos_xj`, `pos_czk`, `pos_yhk`,
    // `pos_djq`) and `ls_lr`. `hy_sn` is 8 wide.
    out.push_back({"jxc_lsxsd",
                   {varchar("gl_djh", 16), varchar("kh_sn", 8), varchar("ck_sn", 8), varchar("ls_xsrq", 16),
                    money("ls_yfje"), money("ls_sfje"), varchar("u_sn", 8), varchar("ls_note", 200),
                    varchar("a_name", 32), varchar("gl_djh2", 16), money("ls_yhje"), integer("ls_th"),
                    bitNotNull("ls_qk"), varchar("ls_fdmc", 50), varchar("ls_hy", 50), varchar("ls_ckrq", 16),
                    integer("ls_dhbz"), money("ls_lr"), varchar("hy_sn", 8), integer("pos_zffs"), money("pos_xj"),
                    money("pos_czk"), money("pos_yhk"), money("pos_djq"), varchar("pos_rjid", 50)}});
    out.back().indexes = {{"sn", "gl_djh"}, {"date", "ls_xsrq"}, {"customer", "kh_sn"}};

    // Besides price and quantity, each line carries its own `ghs_sn` and `gl_djh2`, so a line can
    // be traced without its header.
    out.push_back({"jxc_lsxssp",
                   {varchar("gl_djh", 16), varchar("g_sn", 32), money("ls_dj"), money("ls_sl"), money("ls_zje"),
                    varchar("a_name", 32), money("ls_dzl"), money("ls_zhje"), money("ls_dhdj"), integer("ls_dhbz"),
                    varchar("ghs_sn", 8), varchar("gl_djh2", 16)}});
    out.back().indexes = {{"doc", "gl_djh"}, {"goods", "g_sn"}};

    // The staging rows repeat the sale line columns and add `ls_flag` and `ls_xsrq`. Only `gl_djh`
    // is indexed, which is enough to gather or clear one document's staged lines.
    out.push_back({"jxc_lsxssptemp",
                   {varchar("gl_djh", 16), varchar("g_sn", 32), money("ls_dj"), money("ls_sl"), money("ls_zje"),
                    varchar("a_name", 32), money("ls_dzl"), money("ls_zhje"), money("ls_dhdj"), integer("ls_dhbz"),
                    varchar("ls_flag", 8), varchar("ghs_sn", 8), varchar("gl_djh2", 16), varchar("ls_xsrq", 32)}});
    out.back().indexes = {{"doc", "gl_djh"}};

    // Customer returns carry the same payment columns as the sales header, plus `pos_yhje`.
    // `th_qk` is a not-null bit.
    out.push_back({"jxc_xsthd",
                   {varchar("gl_djh", 16), varchar("kh_sn", 8), varchar("ck_sn", 8), varchar("th_xsrq", 16),
                    money("th_yfje"), money("th_sfje"), varchar("u_sn", 8), varchar("th_note", 200),
                    varchar("a_name", 32), bitNotNull("th_qk"), varchar("th_fdmc", 50), money("th_lr"),
                    varchar("hy_sn", 8), integer("pos_zffs"), money("pos_xj"), money("pos_czk"), money("pos_yhk"),
                    money("pos_djq"), money("pos_yhje"), varchar("pos_rjid", 50)}});
    out.back().indexes = {{"sn", "gl_djh"}, {"date", "th_xsrq"}, {"customer", "kh_sn"}};

    // Return lines keep `th_dzl` and `th_zhje` like the sale lines do.
    out.push_back({"jxc_xsthsp",
                   {varchar("gl_djh", 16), varchar("g_sn", 32), money("th_dj"), money("th_sl"), money("th_zje"),
                    varchar("a_name", 20), money("th_dzl"), money("th_zhje")}});
    out.back().indexes = {{"doc", "gl_djh"}, {"goods", "g_sn"}};

    // Every ledger row repeats names (`g_name`, `ck_name`, `ghs_name`, `u_name`) next to their
    // codes, so reports can read it without joins. `gl_flag` is 8 wide.
    out.push_back({"jxc_goodslist",
                   {varchar("gl_flag", 8), varchar("gl_djh", 16), varchar("gl_kdrq", 32), varchar("g_sn", 32),
                    varchar("g_name", 64), varchar("g_jm", 32), varchar("dw_name", 16), money("gl_dj"),
                    money("gl_sl"), money("gl_zje"), money("gl_lr"), varchar("u_name", 32), varchar("a_name", 32),
                    varchar("ck_sn", 8), varchar("ck_name", 64), varchar("ghs_sn", 8), varchar("ghs_name", 64),
                    varchar("gg_name", 64), varchar("color_name", 64), money("gl_sysl"), varchar("gl_fdmc", 64),
                    money("gl_dqkc")}});
    // "partner": the documents of one kind with one partner, latest number last (the
    // document windows' "recent partners" pages, the partner accounts). "sums": the rows
    // of one goods (its first column), and what the statistics of a long period total per
    // goods, kind, day, warehouse and partner, read in goods order without the rows; it
    // took the place of the goods index (see supersededIndexes).
    out.back().indexes = {{"doc", "gl_djh"}, {"date", "gl_kdrq"}, {"partner", "gl_flag,ghs_sn,gl_djh"},
                          {"sums", "g_sn,gl_flag,gl_kdrq,ck_sn,ghs_sn,gl_sl,gl_zje,gl_lr"}};

    // Neither temp table below has an index or seed, so each starts empty and is read in full.
    out.push_back({"jxc_tempspbd",
                   {varchar("t_rq", 16), varchar("g_sn", 32), varchar("g_name", 64), money("t_cg"), money("t_ct"),
                    money("t_cj"), money("t_xs"), money("t_xt"), money("t_xj"), varchar("a_name", 32)}});

    out.push_back({"jxc_tempspxf",
                   {varchar("g_sn", 32), money("ts_dj"), money("ts_sl"), money("ts_zje"), varchar("a_name", 32),
                    money("ts_dzl"), varchar("ts_note", 200), varchar("ghs_sn", 8)}});

    // There is one stock row per `g_sn` and `ck_sn`. `kc_cbj` sits beside `kc_sl` in the same row.
    out.push_back({"jxc_kcsp",
                   {money("kc_sl"), money("kc_cbj"), money("kc_xssl"), varchar("g_sn", 32), varchar("ck_sn", 8)}});
    // The two indexes have opposite leading columns. "goods" serves look-ups by `g_sn` alone or by
    // `g_sn` with `ck_sn`. "warehouse" serves look-ups by `ck_sn` alone, such as listing one
    // warehouse's stock in `g_sn` order.
    out.back().indexes = {{"goods", "g_sn,ck_sn"}, {"warehouse", "ck_sn,g_sn"}};

    out.push_back({"jxc_kcjs",
                   {varchar("js_rq", 16), money("js_sl"), money("js_zje"), money("js_xssl"), money("js_xsje"),
                    money("js_cgsl"), money("js_cgje"), money("js_xslr"), money("js_xscb"), varchar("ck_sn", 8)}});
    // With `js_rq` leading, one month's totals for every warehouse are a single index range.
    // Adding `ck_sn` narrows that range to one warehouse's row.
    out.back().indexes = {{"month", "js_rq,ck_sn"}};

    // `db_dbrq` is 20 wide, wider than the 16 of the other document dates. `ck_out` and `ck_in`
    // name both warehouses in one header.
    out.push_back({"jxc_kcdbd",
                   {varchar("gl_djh", 16), varchar("ck_out", 8), varchar("ck_in", 8), varchar("db_dbrq", 20),
                    varchar("u_sn", 8), varchar("db_note", 200), varchar("a_name", 32)}});
    out.back().indexes = {{"sn", "gl_djh"}};

    // Transfer lines carry only a quantity; the warehouses come from the header.
    out.push_back({"jxc_dbsp",
                   {varchar("gl_djh", 16), varchar("g_sn", 32), money("db_sl"), varchar("a_name", 32)}});
    out.back().indexes = {{"doc", "gl_djh"}, {"goods", "g_sn"}};

    // Loss and overflow headers share one shape: a number, a warehouse, a date and a note.
    out.push_back({"jxc_bsd",
                   {varchar("gl_djh", 16), varchar("ck_sn", 8), varchar("bs_bsrq", 16), varchar("u_sn", 8),
                    varchar("bs_note", 200), varchar("a_name", 32)}});
    out.back().indexes = {{"sn", "gl_djh"}};

    // Loss lines keep price, quantity and total side by side, plus a note per line.
    out.push_back({"jxc_bssp",
                   {varchar("gl_djh", 16), varchar("g_sn", 32), money("bs_sl"), money("bs_dj"), money("bs_zje"),
                    varchar("bs_note", 200), varchar("a_name", 32)}});
    out.back().indexes = {{"doc", "gl_djh"}, {"goods", "g_sn"}};

    out.push_back({"jxc_byd",
                   {varchar("gl_djh", 16), varchar("ck_sn", 8), varchar("by_byrq", 16), varchar("u_sn", 8),
                    varchar("by_note", 200), varchar("a_name", 32)}});
    out.back().indexes = {{"sn", "gl_djh"}};

    out.push_back({"jxc_bysp",
                   {varchar("gl_djh", 16), varchar("g_sn", 32), money("by_sl"), money("by_dj"), money("by_zje"),
                    varchar("by_note", 200), varchar("a_name", 32)}});
    out.back().indexes = {{"doc", "gl_djh"}, {"goods", "g_sn"}};

    // Unlike the other headers, this one carries `g_sn`, `cf_cbj` and `cf_sl` itself. That is why
    // it also gets a goods index.
    out.push_back({"jxc_cfd",
                   {varchar("gl_djh", 16), varchar("ck_sn", 8), varchar("cf_cfrq", 16), varchar("g_sn", 32),
                    money("cf_cbj"), money("cf_sl"), varchar("u_sn", 8), varchar("a_name", 32),
                    varchar("cf_note", 128)}});
    out.back().indexes = {{"sn", "gl_djh"}, {"goods", "g_sn"}};

    // Each line keeps its own `ck_sn`, so the lines need not share the header's warehouse.
    out.push_back({"jxc_cfsp",
                   {varchar("gl_djh", 16), varchar("g_sn", 32), money("cf_dj"), money("cf_sl"), money("cf_zje"),
                    varchar("ck_sn", 8), varchar("a_name", 32)}});
    out.back().indexes = {{"doc", "gl_djh"}, {"goods", "g_sn"}};

    // This has the same shape as the `jxc_cfd` header, and its `jxc_kbsp` lines mirror `jxc_cfsp`.
    out.push_back({"jxc_kbd",
                   {varchar("gl_djh", 16), varchar("ck_sn", 8), varchar("kb_kbrq", 16), varchar("g_sn", 32),
                    money("kb_cbj"), money("kb_sl"), varchar("u_sn", 8), varchar("a_name", 32),
                    varchar("kb_note", 128)}});
    out.back().indexes = {{"sn", "gl_djh"}, {"goods", "g_sn"}};

    out.push_back({"jxc_kbsp",
                   {varchar("gl_djh", 16), varchar("g_sn", 32), money("kb_dj"), money("kb_sl"), money("kb_zje"),
                    varchar("ck_sn", 8), varchar("a_name", 32)}});
    out.back().indexes = {{"doc", "gl_djh"}, {"goods", "g_sn"}};

    // The staging rows hold out and in quantities and amounts beside `tmp_currkc` and `tmp_kc`.
    // There is no index, so they are read in full.
    out.push_back({"jxc_cfsptmp",
                   {varchar("g_sn", 32), varchar("g_name", 64), money("tmp_cksl"), money("tmp_ckje"),
                    money("tmp_rksl"), money("tmp_rkje"), money("tmp_currkc"), money("tmp_kc"),
                    varchar("a_name", 32)}});

    // Each row keeps the counted `pd_sl` next to `kc_sl`, so the difference can be taken from one
    // row. There is no index, so finding one stocktake by `gl_djh` scans the table.
    out.push_back({"jxc_kcpd",
                   {varchar("gl_djh", 16), varchar("g_sn", 32), money("pd_sl"), varchar("ck_sn", 8),
                    varchar("pd_rq", 16), money("kc_sl"), bitNotNull("pd_status"), varchar("pd_note", 200),
                    varchar("a_name", 32)}});

    // `pd_status` is a not-null bit, so it takes the bit default of 0 when an insert leaves it
    // out. `ck_name` is only 32 wide here.
    out.push_back({"jxc_kcpdtemp",
                   {varchar("gl_djh", 16), money("pd_sl"), money("sp_sl"), varchar("ck_name", 32),
                    varchar("pd_rq", 16), bitNotNull("pd_status"), varchar("a_name", 32)}});

    // `jt_flag` is a single character. There is no index and no seed, so the table starts empty.
    out.push_back({"jxc_ckjth",
                   {varchar("g_sn", 32), money("jt_sl"), varchar("ghs_name", 128), varchar("jt_flag", 1),
                    varchar("jt_rq", 16)}});
}

} // namespace schema::detail

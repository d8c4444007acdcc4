// The till and membership: member levels, members, the points rule and the
// points and top-up logs, member consumption records, till sales and returns,
// daily closings, cash in and out, gift exchanges, the till's keys, receipt
// printing, font size and customer-display port. The print settings, the
// customer-display port and the points rule start empty: their windows write
// the single row on the first save.
#include "logic/core/schema_tables.h"

namespace schema::detail {

// Appends the till and membership definitions to out. As in the other groups, each indexes line
// must follow its own table's push_back, because it writes to out.back().
void addTillTables(std::vector<Table>& out)
{
    // One level is seeded, 100001 普通会员, with hl_zk 1 and both hl_jf columns 0. jxc_hyxx, jxc_dxdz
    // and jxc_sptjtmp all carry the same hl_sn column.
    out.push_back({"jxc_hyfl",
                   {varchar("hl_sn", 8), varchar("hl_name", 32), money("hl_zk"), money("hl_jfxx"), money("hl_jfsx")},
                   {{{"hl_sn", "hl_name", "hl_zk", "hl_jfxx", "hl_jfsx"}, {{"100001", "普通会员", 1, 0, 0}}}}});

    out.push_back({"jxc_hyxx",
                   {varchar("hy_sn", 8, true), varchar("hy_bh", 32), varchar("hy_name", 32),
                    bitNotNull("hy_status"), varchar("hl_sn", 8), money("hy_jf"), varchar("hy_tele", 50),
                    varchar("hy_jrrq", 16), varchar("hy_dqrq", 16), bitNotNull("hy_sj"), bitNotNull("hy_qx"),
                    text("hy_note"), money("hy_zje"), money("hy_ye"), integer("hy_cs"), money("hy_zhje"),
                    bitNotNull("hy_cg"), varchar("hy_sr", 16), varchar("hy_mm", 16)}});
    // Two indexes, so a member can be found by hy_bh or by hy_sn. Of all the varchar columns in
    // these definitions, only hy_sn passes a third argument, true.
    out.back().indexes = {{"card", "hy_bh"}, {"sn", "hy_sn"}};

    out.push_back({"jxc_hyjbxx",
                   {varchar("hj_sn", 8), varchar("hj_jbid", 16), varchar("hj_jbmc", 32), money("hj_zkl"),
                    money("hj_jfxx"), money("hj_jfsx")}});

    out.push_back({"jxc_jfsz",
                   {money("jf_ksje"), money("jf_mfje"), bitNotNull("jf_yelj")}});

    out.push_back({"jxc_jfdh",
                   {varchar("hy_sn", 8), money("jf_xfjf"), varchar("jf_rq", 16), varchar("a_name", 50),
                    text("jf_note")}});

    out.push_back({"jxc_czxf",
                   {varchar("hy_sn", 8), money("xf_je"), varchar("hy_rq", 16), varchar("a_admin", 32),
                    varchar("hy_bz", 64)}});

    // A header table. Its lines in jxc_hyxssp share its gl_djh; the sn index finds the header and
    // the member index finds a member's records.
    out.push_back({"jxc_hyxsd",
                   {varchar("gl_djh", 16), varchar("hy_sn", 8), varchar("hy_xsrq", 32), money("hy_je"),
                    varchar("a_name", 32), varchar("u_sn", 8), text("hy_note"), integer("hy_zffs"), money("hy_xj"),
                    money("hy_czk"), money("hy_yhk"), money("hy_djq"), money("hy_zfje"), money("hy_bcjf"),
                    money("hy_jfye"), money("hy_zhje"), money("hy_zjf")}});
    out.back().indexes = {{"sn", "gl_djh"}, {"member", "hy_sn"}};

    out.push_back({"jxc_hyxssp",
                   {varchar("gl_djh", 16), varchar("g_sn", 32), money("hy_dj"), money("hy_sl"), money("hy_zje"),
                    varchar("a_name", 32), money("hy_dzl"), money("hy_zhje")}});
    // The doc index on gl_djh fetches all lines of one header in jxc_hyxsd. The same header and
    // line pattern holds for jxc_posxsd, jxc_posthd and jxc_dhd below.
    out.back().indexes = {{"doc", "gl_djh"}};

    out.push_back({"jxc_posxsd",
                   {varchar("gl_djh", 16), varchar("hy_sn", 8), varchar("pos_xsrq", 32), varchar("kh_sn", 8),
                    varchar("ck_sn", 8), money("pos_yfje"), money("pos_sfje"), money("pos_mlje"),
                    varchar("a_name", 32), varchar("u_sn", 8), text("pos_note"), integer("pos_zffs"),
                    money("pos_xj"), money("pos_czk"), money("pos_yhk"), money("pos_djq"), money("pos_yhje"),
                    money("pos_yhzkje"), varchar("pos_rjid", 50), money("pos_bcjf"), money("pos_jfye"),
                    money("pos_zlje"), money("pos_zjf")}});
    // Indexed by document number, by pos_xsrq and by member. pos_xsrq is text (varchar 32), so the
    // date index orders it as strings.
    out.back().indexes = {{"sn", "gl_djh"}, {"date", "pos_xsrq"}, {"member", "hy_sn"}};

    out.push_back({"jxc_posxssp",
                   {varchar("gl_djh", 16), varchar("g_sn", 32), money("pos_dj"), money("pos_sl"), money("pos_zje"),
                    varchar("a_name", 32), money("pos_dzl"), money("pos_zhje")}});
    out.back().indexes = {{"doc", "gl_djh"}};

    // Has exactly the column list of jxc_posxsd, so the two definitions must change together to
    // stay alike. Unlike the sale, it has no member index.
    out.push_back({"jxc_posthd",
                   {varchar("gl_djh", 16), varchar("hy_sn", 8), varchar("pos_xsrq", 32), varchar("kh_sn", 8),
                    varchar("ck_sn", 8), money("pos_yfje"), money("pos_sfje"), money("pos_mlje"),
                    varchar("a_name", 32), varchar("u_sn", 8), text("pos_note"), integer("pos_zffs"),
                    money("pos_xj"), money("pos_czk"), money("pos_yhk"), money("pos_djq"), money("pos_yhje"),
                    money("pos_yhzkje"), varchar("pos_rjid", 50), money("pos_bcjf"), money("pos_jfye"),
                    money("pos_zlje"), money("pos_zjf")}});
    out.back().indexes = {{"sn", "gl_djh"}, {"date", "pos_xsrq"}};

    // pos_xsdh: the till sale the line is returned from, so that a sale is never refunded
    // beyond what it sold.
    out.push_back({"jxc_posthsp",
                   {varchar("gl_djh", 16), varchar("g_sn", 32), money("pos_dj"), money("pos_xssl"), money("pos_sl"),
                    money("pos_zje"), varchar("a_name", 32), money("pos_dzl"), money("pos_zhje"),
                    varchar("pos_xsdh", 16)}});
    // The sale index is given as one comma-separated string, making it a two-column index on
    // pos_xsdh then g_sn. It serves lookups of one goods item within one sale, so what was already
    // returned against that sale can be found without reading other sales.
    out.back().indexes = {{"doc", "gl_djh"}, {"sale", "pos_xsdh,g_sn"}};

    out.push_back({"jxc_rjd",
                   {varchar("gl_djh", 16), varchar("rj_rq", 16), money("rj_sl"), money("rj_je"),
                    varchar("a_name", 32)}});
    out.back().indexes = {{"sn", "gl_djh"}};

    // There is no index, unlike jxc_rjd. Lines are found by gl_djh alone.
    out.push_back({"jxc_rjsp",
                   {varchar("gl_djh", 16), varchar("rj_xsrq", 16), varchar("g_sn", 16), money("rj_sl"),
                    money("rj_je"), varchar("a_name", 32)}});

    // crk_flag holds a single character. The table keeps two separate name columns, a_name and
    // a_name2.
    out.push_back({"jxc_crk",
                   {varchar("gl_djh", 16), varchar("crk_rq", 32), varchar("crk_flag", 1), money("crk_je"),
                    varchar("crk_note", 64), varchar("a_name", 32), varchar("a_name2", 32)}});
    out.back().indexes = {{"sn", "gl_djh"}, {"date", "crk_rq"}};

    out.push_back({"jxc_dhd",
                   {varchar("gl_djh", 16), varchar("hy_sn", 8), varchar("dh_dhrq", 32), money("dh_sl"),
                    money("dh_jf"), text("dh_note"), varchar("a_name", 32), varchar("ck_sn", 8)}});
    out.back().indexes = {{"sn", "gl_djh"}, {"member", "hy_sn"}};

    out.push_back({"jxc_dhzp",
                   {varchar("gl_djh", 16), varchar("g_sn", 32), money("dh_zpjf"), money("dh_sl"), money("dh_jf"),
                    varchar("a_name", 32)}});
    out.back().indexes = {{"doc", "gl_djh"}};

    // Twelve functions are seeded, each with its own key. By the same key-code table, 113 to 122
    // are F2 to F11: 会员 F2, 锁机 F3, 已选商品数量 F4, 钱箱 F6, 修改折扣 F7, 挂单 F8, 解挂 F9 and 换班 F11. 46 is
    // Delete and 34 is Page Down. F1, F5, F10 and F12 are not assigned.
    out.push_back({"jxc_gnb",
                   {varchar("gn_name", 32), integer("gn_jz")},
                   // Windows virtual-key codes: 187 and 191 are the "=" and "/" keys of the main keyboard.
                   {{{"gn_name", "gn_jz"},
                     {{"付款", 187},
                      {"会员", 113},
                      {"修改折扣", 118},
                      {"锁机", 114},
                      {"数量", 191},
                      {"钱箱", 117},
                      {"挂单", 119},
                      {"解挂", 120},
                      {"删除", 46},
                      {"全清", 34},
                      {"已选商品数量", 115},
                      {"换班", 122}}}}});

    out.push_back({"jxc_posprint",
                   {bit("pp_zjdy"), bit("pp_dkqx"), bit("pp_zdqz"), integer("pp_dyfs"), integer("pp_dyj"),
                    varchar("pp_bt1", 64), varchar("pp_bt2", 64), varchar("pp_jz1", 64), varchar("pp_jz2", 64),
                    varchar("pp_khs", 2), varchar("pp_fs", 4), bit("pp_xfjf"), bit("pp_fkfs"), bit("pp_jedx"),
                    bit("pp_bzxx")}});

    // font_size is text, so the seed stores the string "14", and a reader must convert it to a
    // number.
    out.push_back({"jxc_posfont",
                   {varchar("font_size", 32)},
                   {{{"font_size"}, {{"14"}}}}});

    out.push_back({"jxc_poskx",
                   {varchar("pos_com", 8)}});

    out.push_back({"jxc_postable",
                   {varchar("posnumber", 16), varchar("posname", 32), varchar("posunique", 32)}});

    // There is no gl_djh, no seed and no index. Each shift record stands on its own, with jb_time
    // as text.
    out.push_back({"jxc_jbgl",
                   {varchar("jb_time", 32), varchar("jb_curruser", 32), varchar("jb_nextuser", 32),
                    money("jb_jjzje"), money("jb_bbskzje"), money("jb_sjyyk"), money("jb_xfyyk"),
                    varchar("jb_note", 200)}});
}

} // namespace schema::detail

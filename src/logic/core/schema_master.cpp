// Master data: goods and their classes, named prices, single-item discounts and
// price changes, directors, units, package sizes, warehouses, suppliers and
// customers with their types and zones, employees, remark presets and the
// import wizard's working tables.
#include "logic/core/database.h"
#include "logic/core/schema_tables.h"

namespace schema::detail {

// Appends the master-data definitions to out. tables() later reorders every group by buildOrder(),
// so the order here does not set the build order. Each entry gives the table name, its columns
// and, where present, seed blocks: a list of column names, then rows whose values match those
// names by position. Each indexes line writes to out.back(), so it must come right after the
// push_back of its own table.
void addMasterDataTables(std::vector<Table>& out)
{
    // One class row is seeded: 所有类别 (all classes), with gc_pid 0 and gc_cid 1. gc_sn, the column
    // behind the sn index, is not part of the seed.
    out.push_back({"jxc_goodsclass",
                   {varchar("gc_sn", 16), varchar("gc_name", 64), varchar("gc_jm", 32), integer("gc_pid"),
                    integer("gc_cid")},
                   {{{"gc_name", "gc_pid", "gc_cid"}, {{"所有类别", 0, 1}}}}});
    out.back().indexes = {{"sn", "gc_sn"}};

    // One goods row is seeded, under g_sn 00000000. Its g_bz text says it balances the goods total
    // when a sale or purchase carries a discount. The name list and the value row are laid out in
    // matching lines of 8, 6, 8 and 8 entries, so the 30 values meet the 30 names by position. A
    // column added to one list but not the other shifts every later value. Its ghs_sn 100001 is
    // the sn of the supplier seeded in jxc_ghsxx below.
    out.push_back({"jxc_goods",
                   {varchar("g_sn", 32), varchar("g_name", 64), varchar("g_jm", 32), money("g_jj"), money("g_sj"),
                    integer("g_zdkc"), bit("g_tjsp"), varchar("g_sccs", 64), varchar("g_bz", 64), money("g_kc"),
                    money("g_scjj"), money("g_cbj"), integer("g_cgpl"), integer("g_xspl"), bit("g_jy"),
                    integer("bl"), varchar("g_sptm", 64), money("g_pjjj"), varchar("g_zbq", 64), money("g_dzll"),
                    money("g_hyj"), money("g_tj"), bit("g_tjqx"), varchar("g_ks", 32), varchar("g_js", 32),
                    bit("g_dxdz"), varchar("g_updatepos", 64), bit("g_iszp"), money("g_zpjf"), integer("gc_cid"),
                    varchar("gc_sn", 16), varchar("dw_name", 16), varchar("gg_name", 64), varchar("color_name", 64),
                    varchar("gg_jm", 64), varchar("color_jm", 64), varchar("ghs_sn", 8)},
                   {{{"g_sn", "g_name", "g_jm", "g_bz", "g_jy", "g_dzll", "ghs_sn", "gc_cid",
                      "g_sccs", "g_sptm", "gc_sn", "dw_name", "gg_name", "color_name",
                      "g_jj", "g_sj", "g_zdkc", "g_tjsp", "g_kc", "g_scjj", "g_cbj", "g_cgpl",
                      "g_xspl", "g_pjjj", "g_hyj", "g_tj", "g_tjqx", "g_dxdz", "g_iszp", "g_zpjf"},
                     {{"00000000", "优惠商品", "YHSP", "在销售或进货有优惠时,平衡商品总额!", bitValue(true), 1, "100001", 2,
                       "", "", "", "", "", "",
                       0, 0, 0, bitValue(false), 0, 0, 0, 0,
                       0, 0, 0, 0, bitValue(false), bitValue(false), bitValue(false), 0}}}}});
    // Two indexes, so goods can be found by g_sn or by g_sptm.
    out.back().indexes = {{"sn", "g_sn"}, {"sptm", "g_sptm"}};

    // There is no seed and no index. A named price is tied to a goods item only by g_sn, which is
    // 32 characters wide, as in jxc_goods.
    out.push_back({"jxc_goodsprice",
                   {varchar("gp_name", 32), money("gp_price"), varchar("g_sn", 32)}});

    out.push_back({"jxc_goodstmp",
                   {varchar("g_sn", 32), varchar("g_name", 64)}});

    // Each row carries a g_sn, as in jxc_goods, and an hl_sn, the column jxc_hyfl keys its levels
    // by, with the money value hl_dxzk between them.
    out.push_back({"jxc_dxdz",
                   {varchar("g_sn", 32), varchar("hl_sn", 8), money("hl_dxzk")}});

    out.push_back({"jxc_sptjb",
                   {varchar("g_sn", 16), varchar("tj_rq", 32), varchar("tj_nr", 255), varchar("a_name", 32)}});

    // A working table with no seed. It reuses hl_sn and hl_name from jxc_hyfl and g_name from
    // jxc_goods, and it holds sp_dxdz and sp_tjsp as 8-character text, not as bits.
    out.push_back({"jxc_sptjtmp",
                   {varchar("hl_sn", 8), varchar("hl_name", 32), varchar("g_name", 32), money("sp_sj"),
                    money("sp_dzll"), money("sp_zk"), varchar("sp_dxdz", 8), money("sp_zzzk"),
                    varchar("sp_tjsp", 8), money("sp_tj"), money("sp_zzdj"), varchar("a_name", 32)}});

    // Four rows are seeded, sn 100001 to 100004, each with color_click 0. jxc_goods repeats
    // color_name and color_jm, and jxc_import captions jxc_goods.color_name as 导演.
    out.push_back({"jxc_color",
                   {varchar("color_sn", 8), varchar("color_name", 64), varchar("color_jm", 64),
                    varchar("color_date", 32), integer("color_click")},
                   {{{"color_sn", "color_name", "color_jm", "color_date", "color_click"},
                     {{"100001", "张艺谋", "ZYM", "2012-01-01", 0},
                      {"100002", "陈凯歌", "CKG", "2012-01-01", 0},
                      {"100003", "冯小刚", "FXG", "2012-01-01", 0},
                      {"100004", "姜文", "JW", "2012-01-01", 0}}}}});

    // Five units are seeded, 100001 to 100005. As with the other sn seeds in these tables, the
    // numbers count up from 100001. jxc_goods carries dw_name, not dw_sn, so a goods row names its
    // unit by text.
    out.push_back({"jxc_dw",
                   {varchar("dw_sn", 8), varchar("dw_name", 64)},
                   {{{"dw_sn", "dw_name"},
                     {{"100001", "张"}, {"100002", "盒"}, {"100003", "袋"}, {"100004", "箱"}, {"100005", "瓶"}}}}});

    // Three rows are seeded. jxc_goods stores gg_name, and jxc_import captions it 主演主唱 for
    // jxc_goods and 规格型号 for jxc_dbsp.
    out.push_back({"jxc_ggxh",
                   {varchar("gg_sn", 8), varchar("gg_name", 64)},
                   {{{"gg_sn", "gg_name"}, {{"100001", "500ml"}, {"100002", "100ml"}, {"100003", "100g*24袋"}}}}});

    // One warehouse is seeded, 100001, with ck_default set and ck_pos clear. ck_tele and
    // ck_address are not part of the seed.
    out.push_back({"jxc_ckxx",
                   {varchar("ck_sn", 8), varchar("ck_name", 64), varchar("ck_jm", 32), varchar("ck_fzr", 32),
                    varchar("ck_tele", 32), varchar("ck_address", 64), varchar("ck_note", 128), bit("ck_default"),
                    bitNotNull("ck_pos")},
                   {{{"ck_sn", "ck_name", "ck_jm", "ck_fzr", "ck_note", "ck_default", "ck_pos"},
                     {{"100001", "主仓库", "ZCK", "王建国", "各种商品", bitValue(true), bitValue(false)}}}}});
    out.back().indexes = {{"sn", "ck_sn"}};

    // One supplier is seeded, 100001, with ghs_default set and ghs_forbid clear. Its three money
    // and count columns are 0, and its contact fields, gt_name and z_name are empty. Here the
    // value lines do not follow the name lines: the second value line starts at ghs_forbid.
    // gt_name and z_name hold the type and zone by name, the same columns as in jxc_ghstype and
    // jxc_zone.
    out.push_back({"jxc_ghsxx",
                   {varchar("ghs_sn", 8), varchar("ghs_name", 128), varchar("ghs_jm", 128), varchar("ghs_lxr", 32),
                    varchar("ghs_tele", 64), varchar("ghs_address", 128), text("ghs_note"), money("ghs_lwje"),
                    bitNotNull("ghs_default"), integer("ghs_pl"), bitNotNull("ghs_forbid"), money("ghs_lwje2"),
                    varchar("gt_name", 32), varchar("z_name", 32)},
                   {{{"ghs_sn", "ghs_name", "ghs_jm", "ghs_note", "ghs_default", "ghs_lwje", "ghs_pl", "ghs_forbid",
                      "ghs_lwje2", "ghs_lxr", "ghs_tele", "ghs_address", "gt_name", "z_name"},
                     {{"100001", "普通供货商", "PTGHS", "普通供货商为一些零碎的,不固定的商品供货商", bitValue(true), 0, 0,
                       bitValue(false), 0, "", "", "", "", ""}}}}});
    out.back().indexes = {{"sn", "ghs_sn"}};

    // None of the three seeded types has gt_default set.
    out.push_back({"jxc_ghstype",
                   {varchar("gt_sn", 8), varchar("gt_name", 32), bitNotNull("gt_default")},
                   {{{"gt_sn", "gt_name", "gt_default"},
                     {{"100001", "A级供货商", bitValue(false)},
                      {"100002", "B级供货商", bitValue(false)},
                      {"100003", "C级供货商", bitValue(false)}}}}});

    // Built like jxc_ghsxx without a second money column. One customer is seeded, 100001, with
    // kh_default set, and it refers to its type and zone through kt_name and z_name.
    out.push_back({"jxc_khxx",
                   {varchar("kh_sn", 8), varchar("kh_name", 128), varchar("kh_jm", 128), varchar("kh_lxr", 32),
                    varchar("kh_tele", 64), varchar("kh_address", 128), text("kh_note"), money("kh_lwje"),
                    bitNotNull("kh_default"), integer("kh_pl"), bitNotNull("kh_forbid"), varchar("kt_name", 32),
                    varchar("z_name", 32)},
                   {{{"kh_sn", "kh_name", "kh_jm", "kh_default", "kh_lwje", "kh_pl", "kh_forbid", "kh_lxr", "kh_tele",
                      "kh_address", "kh_note", "kt_name", "z_name"},
                     {{"100001", "普通客户", "PTKH", bitValue(true), 0, 0, bitValue(false), "", "", "", "", "", ""}}}}});
    out.back().indexes = {{"sn", "kh_sn"}};

    out.push_back({"jxc_khtype",
                   {varchar("kt_sn", 8), varchar("kt_name", 32), bitNotNull("kt_default")},
                   {{{"kt_sn", "kt_name", "kt_default"},
                     {{"100001", "A级客户", bitValue(false)},
                      {"100002", "B级客户", bitValue(false)},
                      {"100003", "C级客户", bitValue(false)}}}}});

    // Both jxc_ghsxx and jxc_khxx carry z_name, so these three zones serve suppliers and customers
    // alike. None is seeded as default.
    out.push_back({"jxc_zone",
                   {varchar("z_sn", 8), varchar("z_name", 32), bitNotNull("z_default")},
                   {{{"z_sn", "z_name", "z_default"},
                     {{"100001", "省会地区", bitValue(false)},
                      {"100002", "地市区域", bitValue(false)},
                      {"100003", "其他区域", bitValue(false)}}}}});

    // The seed sets only u_sn and the numeric and flag columns, with u_cg, u_xs and u_kc all set.
    // u_name and the other text columns are not given.
    out.push_back({"jxc_user",
                   {varchar("u_sn", 8), varchar("u_name", 32), varchar("u_jm", 32), varchar("u_duty", 32),
                    varchar("u_tele", 32), varchar("u_address", 128), text("u_note"), money("u_tc"),
                    integer("u_cgpl"), integer("u_xspl"), bitNotNull("u_cg"), bitNotNull("u_xs"),
                    bitNotNull("u_kc"), varchar("u_fdmc", 64)},
                   {{{"u_sn", "u_tc", "u_cgpl", "u_xspl", "u_cg", "u_xs", "u_kc"},
                     {{"100001", 0, 0, 0, bitValue(true), bitValue(true), bitValue(true)}}}}});
    out.back().indexes = {{"sn", "u_sn"}};

    // dj_pl is declared with integerLong, unlike the integer columns elsewhere in this file.
    out.push_back({"jxc_djbz",
                   {varchar("dj_sn", 8), varchar("dj_name", 32), integerLong("dj_pl")}});

    // Each row pairs a field id with the caption the import wizard shows and the table it imports
    // into: 39 rows across jxc_goods, jxc_ghsxx, jxc_khxx, jxc_hyxx and jxc_dbsp. The same id can
    // appear under more than one table, as g_sn does under jxc_goods and jxc_dbsp and z_name under
    // both partner tables. Only i_fieldid together with i_tablename tells such rows apart.
    out.push_back({"jxc_import",
                   {varchar("i_fieldid", 32), varchar("i_fieldname", 32), varchar("i_tablename", 32)},
                   {{{"i_fieldid", "i_fieldname", "i_tablename"},
                     {{"g_sn", "商品编号", "jxc_goods"},
                      {"g_name", "商品名称", "jxc_goods"},
                      {"g_sptm", "商品条码", "jxc_goods"},
                      {"dw_name", "单位", "jxc_goods"},
                      {"gg_name", "主演主唱", "jxc_goods"},
                      {"color_name", "导演", "jxc_goods"},
                      {"g_zdkc", "最低库存", "jxc_goods"},
                      {"g_jj", "商品进价", "jxc_goods"},
                      {"g_sj", "商品售价", "jxc_goods"},
                      {"g_bz", "备注", "jxc_goods"},
                      {"ghs_name", "供货商名称", "jxc_ghsxx"},
                      {"ghs_lxr", "联系人", "jxc_ghsxx"},
                      {"ghs_tele", "联系电话", "jxc_ghsxx"},
                      {"gt_name", "供货商类型", "jxc_ghsxx"},
                      {"z_name", "所属地区", "jxc_ghsxx"},
                      {"ghs_address", "联系地址", "jxc_ghsxx"},
                      {"ghs_note", "备注", "jxc_ghsxx"},
                      {"kh_name", "客户名称", "jxc_khxx"},
                      {"kh_lxr", "联系人", "jxc_khxx"},
                      {"kh_tele", "联系电话", "jxc_khxx"},
                      {"kt_name", "客户类型", "jxc_khxx"},
                      {"z_name", "所属地区", "jxc_khxx"},
                      {"kh_address", "联系地址", "jxc_khxx"},
                      {"kh_note", "备注", "jxc_khxx"},
                      {"hy_bh", "会员编号", "jxc_hyxx"},
                      {"hy_name", "会员姓名", "jxc_hyxx"},
                      {"hy_jf", "会员积分", "jxc_hyxx"},
                      {"hy_zhje", "账户金额", "jxc_hyxx"},
                      {"hy_zje", "总消费额", "jxc_hyxx"},
                      {"hy_tele", "联系电话", "jxc_hyxx"},
                      {"hy_sr", "会员生日", "jxc_hyxx"},
                      {"hy_jrrq", "加入日期", "jxc_hyxx"},
                      {"hy_note", "备注", "jxc_hyxx"},
                      {"g_sn", "商品编号", "jxc_dbsp"},
                      {"g_name", "名称", "jxc_dbsp"},
                      {"dw_name", "单位", "jxc_dbsp"},
                      {"gg_name", "规格型号", "jxc_dbsp"},
                      {"color_name", "颜色", "jxc_dbsp"},
                      {"db_sl", "数量", "jxc_dbsp"}}}}});

    // There is no seed. i_fieldid has the same name and width (32) as in jxc_import, and each row
    // adds a 64-character i_excelfield, a bit and an integer.
    out.push_back({"jxc_importchk",
                   {varchar("i_fieldid", 32), varchar("i_excelfield", 64), bit("i_sele"), integer("i_image")}});

    // There is no seed and no index. Each row holds up to 128 characters of id_exceldata next to a
    // 64-character status text, a bit and an integer.
    out.push_back({"jxc_importdata",
                   {varchar("id_exceldata", 128), varchar("id_status", 64), bit("id_sele"), integer("id_image")}});
}

} // namespace schema::detail

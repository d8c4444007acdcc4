// Administration and settings: operators and roles, the operator log, system
// settings, company data, backup settings, the skin, the start-up switches, the
// tips of the day, barcode labels, branch data and year-end closings.
#include "logic/core/database.h"
#include "logic/core/schema_tables.h"

namespace schema::detail {

namespace {

// These are computed once, at static initialization, from `bitValue`. The seed rows below use them
// for every bit they fill instead of literal numbers.
const int on = bitValue(true);
const int off = bitValue(false);

// A right text that allows every one of the 32 command positions.
QString allRights()
{
    // The result is thirty-two '1' characters. The role columns it fills are `varchar(64)`, so it
    // fits.
    return QString(32, QLatin1Char('1'));
}

} // namespace

// Appends the tables in the order written; the `indexes` assignment after `jxc_log` must stay
// directly after that `push_back`. `jxc_skin` is the one table here built with `primaryKey` false.
void addAdminTables(std::vector<Table>& out)
{
    // The seeded operator's `r_sn` is "100001", the same `r_sn` seeded in `jxc_role` below. That
    // pairs the operator with the role that has every right. `a_fdmc` is not named in the seed and
    // stays null.
    out.push_back({"jxc_admin",
                   {varchar("a_sn", 8), varchar("a_name", 32), varchar("r_sn", 8), money("a_zreoje"),
                    varchar("a_pwd", 32), varchar("a_fdmc", 64)},
                   // The password is empty until the operator sets one.
                   {{{"a_sn", "a_name", "r_sn", "a_zreoje", "a_pwd"}, {{"100001", "admin", "100001", 0, ""}}}}});

    // The one seeded role gets the same all-'1' text in each of its six right columns.
    out.push_back({"jxc_role",
                   {varchar("r_sn", 8), varchar("r_name", 32), varchar("cggl", 64), varchar("xsgl", 64),
                    varchar("kcgl", 64), varchar("tjgl", 64), varchar("rcgl", 64), varchar("qtcz", 64)},
                   {{{"r_sn", "r_name", "cggl", "xsgl", "kcgl", "tjgl", "rcgl", "qtcz"},
                     {{"100001", "系统管理员", allRights(), allRights(), allRights(), allRights(), allRights(),
                       allRights()}}}}});

    out.push_back({"jxc_log",
                   {varchar("log_time", 32), varchar("a_name", 32), varchar("log_note", 200)}});
    // `log_time` is a varchar, so the index orders entries by the text of their time.
    out.back().indexes = {{"time", "log_time"}};

    // One settings row. The seed names 26 of the 31 columns in an order of its own; values bind to
    // the seed's column list, not to the declaration order. The values are laid out in lines of 9,
    // 7, 6 and 4 to match the name lines, so for example `cs_xsws` gets 2 and `cs_djzddysl` gets
    // 1. Every not-null bit is named. The five left out (`cs_cgyh`, `cs_xsyh`, `cs_ts`,
    // `cs_xsjgts`, `cs_djsh`) are int or varchar and stay null.
    out.push_back({"jxc_xtcs",
                   {integer("cs_cgdj"), integer("cs_xsdj"), bitNotNull("cs_xgdj"), bitNotNull("cs_kc"),
                    bitNotNull("cs_ysdh"), bitNotNull("cs_spbh"), bitNotNull("cs_ct"), bitNotNull("cs_xt"),
                    integer("cs_cgyh"), integer("cs_xsyh"), bitNotNull("cs_shdj"), bitNotNull("cs_shtc"),
                    bitNotNull("cs_xjyh"), integer("cs_cbjs"), integer("cs_xsws"), varchar("cs_ts", 64),
                    bitNotNull("cs_posdj"), bitNotNull("cs_tjcyjf"), integer("cs_posfkws"),
                    bitNotNull("cs_posblur"), bitNotNull("cs_poshooktoday"), bitNotNull("cs_barcode"),
                    bitNotNull("cs_barunique"), bitNotNull("cs_zerocost"), bitNotNull("cs_possk"),
                    integer("cs_xsjgts"), integer("cs_djsh"), bitNotNull("cs_djzddy"), integer("cs_djzddysl"),
                    bitNotNull("cs_tmzdsc"), integer("cs_tmscff")},
                   {{{"cs_cgdj", "cs_xsdj", "cs_xgdj", "cs_kc", "cs_ysdh", "cs_spbh", "cs_ct", "cs_xt", "cs_shdj",
                      "cs_xjyh", "cs_cbjs", "cs_posdj", "cs_djzddy", "cs_djzddysl", "cs_tmzdsc", "cs_tmscff",
                      "cs_shtc", "cs_xsws", "cs_tjcyjf", "cs_posfkws", "cs_posblur", "cs_poshooktoday",
                      "cs_barcode", "cs_barunique", "cs_zerocost", "cs_possk"},
                     {{0, 0, on, on, off, on, on, on, on,
                       off, 0, off, off, 1, off, 0,
                       off, 2, off, 0, on, on,
                       on, on, on, off}}}}});

    // `c_address` is left out of the seed, so the seeded company has a null address.
    out.push_back({"jxc_company",
                   {varchar("c_sn", 8), varchar("c_name", 32), varchar("c_jc", 32), varchar("c_tele", 32),
                    varchar("c_address", 128)},
                   {{{"c_sn", "c_name", "c_jc", "c_tele"},
                     {{"100001", "Orvane音像制品有限公司", "Orvane音像", "010-12345678"}}}}});

    // There is no seed row, so the table starts empty. The two not-null bits take the bit default
    // of 0 when an insert leaves them out.
    out.push_back({"jxc_backup",
                   {bitNotNull("back_auto"), integer("back_sj"), varchar("back_path", 200), bitNotNull("back_exit")}});

    // The trailing false clears `primaryKey`, so the trigger from `counterTriggerStatement`
    // numbers this table's rows instead. The empty braces before it keep the index list empty. The
    // single seeded row is "Blue".
    out.push_back({"jxc_skin",
                   {varchar("skin_name", 64)},
                   {{{"skin_name"}, {{"Blue"}}}},
                   {},
                   false});

    // One row, with both one-character switches seeded "1".
    out.push_back({"jxc_txdisp",
                   {varchar("t_mryt", 1), varchar("t_sjtx", 1)},
                   {{{"t_mryt", "t_sjtx"}, {{"1", "1"}}}}});

    // Fifteen tips are inserted in this order, each with `mr_state` "0" and the same `mr_rq`.
    // `mr_ts` is `varchar(200)`, so a longer tip does not fit the declared width.
    out.push_back({"jxc_mryt",
                   {varchar("mr_ts", 200), varchar("mr_state", 1), varchar("mr_rq", 16)},
                   {{{"mr_ts", "mr_state", "mr_rq"},
                     {{"同一个操作员不能同时在两台电脑上登录本系统，请为每位使用者分别设置操作员。", "0", "2011-1-1"},
                      {"商品的自动编号规则：例如商品编号5400012，其中54是该商品的类别号，00012是该类商品的序号，"
                       "由00001开始向后排。", "0", "2011-1-1"},
                      {"设置好默认仓库、默认供货商和默认客户后，开单时系统会自动选中它们，可以减少录入的工作量。", "0",
                       "2011-1-1"},
                      {"普通供货商是指那些零碎的，不固定的商品供货商，统称为普通供货商。", "0", "2011-1-1"},
                      {"普通客户是指那些零散的，或者是因为某种原因不能记录下具体信息的客户,统称为普通客户。", "0",
                       "2011-1-1"},
                      {"单据上的经办人和业务员都来自员工信息，同一位员工既可以做经办人，也可以做业务员。", "0", "2011-1-1"},
                      {"第一次使用本系统前，请先进行期初建账，录入各仓库商品的期初库存。", "0", "2011-1-1"},
                      {"操作员可以在系统维护中修改自己的登录密码，为了数据安全，请定期更换密码。", "0", "2011-1-1"},
                      {"商品的数量请按最小的计量单位录入，例如按张而不是按箱，这样库存才能准确。", "0", "2011-1-1"},
                      {"增加新的客户或供货商时，可以录入期初应收或期初应付金额，系统会把它计入往来账。", "0", "2011-1-1"},
                      {"系统对商品成本价，采用加权平均算法! ", "0", "2011-1-1"},
                      {"\"在统计报表中点击\"\"供应商统计\"\"，可以查看各供货商的进货数量、进货金额和退货情况。", "0",
                       "2011-1-1"},
                      {"\"在统计报表中点击\"\"商品销售统计\"\"，可以查看每种商品的销售数量、销售金额和利润。", "0",
                       "2011-1-1"},
                      {"\"在统计报表中点击\"\"业务员销售统计\"\"，可以查看每位业务员经手的销售单据和销售金额。", "0",
                       "2011-1-1"},
                      {"\"在统计报表中点击\"\"销售排行\"\"，可以按销售数量或销售金额查看商品的销售名次。", "0",
                       "2011-1-1"}}}}});

    // There is no seed and no index, so the table starts empty. `tm_sl` is a real column.
    out.push_back({"jxc_tm",
                   {varchar("g_sn", 32), money("tm_sl")}});

    // One layout row fills all 22 columns, for example `tm_width` 100, `tm_height` 30 and
    // `tm_codetype` 14. `tm_titledisp` is a not-null bit while `tm_codedisp` and `tm_footdisp` are
    // nullable; the seed sets all three on.
    out.push_back({"jxc_tmdy",
                   {integer("tm_width"), integer("tm_height"), integer("tm_num"), integer("tm_padding"),
                    bitNotNull("tm_titledisp"), varchar("tm_title", 64), integer("tm_titleleft"),
                    integer("tm_titletop"), integer("tm_titlepadding"), integer("tm_titlealign"),
                    varchar("tm_code", 64), integer("tm_codeleft"), integer("tm_codetop"), integer("tm_codeheight"),
                    integer("tm_codetype"), bit("tm_codedisp"), bit("tm_footdisp"), varchar("tm_foot", 64),
                    integer("tm_footleft"), integer("tm_foottop"), integer("tm_footpadding"),
                    integer("tm_footalign")},
                   {{{"tm_width", "tm_height", "tm_num", "tm_padding", "tm_titledisp", "tm_title", "tm_titleleft",
                      "tm_titletop", "tm_titlepadding", "tm_titlealign", "tm_code", "tm_codeleft", "tm_codetop",
                      "tm_codeheight", "tm_codetype", "tm_codedisp", "tm_footdisp", "tm_foot", "tm_footleft",
                      "tm_foottop", "tm_footpadding", "tm_footalign"},
                     {{100, 30, 1, 150, on, "Orvane软件标题", 2,
                       2, 2, 0, "1234567890", 2, 50,
                       50, 14, on, on, "Orvane软件脚注", 2,
                       100, 2, 0}}}}});

    // One branch, coded 100001 like the other seeded codes.
    out.push_back({"jxc_fd",
                   {varchar("fd_sn", 8), varchar("fd_name", 64), varchar("fd_dcrq", 16)},
                   {{{"fd_sn", "fd_name", "fd_dcrq"}, {{"100001", "Orvane旗舰店", ""}}}}});

    // `fd_sn` is declared not null, the only varchar in this file with `notNull` set. Any insert
    // that leaves it out fails.
    out.push_back({"jxc_lsfdxx",
                   {varchar("fd_sn", 8, true), varchar("fd_name", 64), varchar("fd_lxr", 32),
                    varchar("fd_tele", 32), varchar("fd_address", 128), text("fd_note")}});

    // There are no seed rows. `nj_year` is four characters wide, and the counts and amounts of one
    // closing sit side by side in a single row.
    out.push_back({"jxc_nj",
                   {varchar("nj_jsrq", 16), varchar("nj_year", 4), integer("nj_cgds"), integer("nj_cgthds"),
                    money("nj_cgsl"), money("nj_cgje"), money("nj_cgthsl"), money("nj_cgthje"), integer("nj_xsds"),
                    integer("nj_xsthds"), integer("nj_xssl"), money("nj_xsje"), money("nj_xsthsl"),
                    money("nj_xsthje"), integer("nj_dbds"), money("nj_dbsl"), integer("nj_bsds"),
                    integer("nj_byds"), money("nj_bssl"), money("nj_bsje"), money("nj_bysl"), money("nj_byje")}});
}

} // namespace schema::detail

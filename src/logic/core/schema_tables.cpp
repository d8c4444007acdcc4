/*
 * Collects the table definitions from the five group functions and returns them in one fixed build
 * order. tables() builds its vector once, on the first call, as a function-local static; later
 * calls get the same vector. It maps each definition by name and then copies them in the order
 * buildOrder() lists, so each group function may append its tables in any order. In debug builds
 * it stops if buildOrder names a table that no group defines, or if the two counts differ, as when
 * a table is defined but not listed.
 */
#include "logic/core/schema_tables.h"

#include <QHash>

namespace schema {

namespace {

// The order in which the full reset builds the tables.
const QStringList& buildOrder()
{
    // A new table needs its name here as well as its definition. A defined name missing from this
    // list is left out of tables(), and only the final count assert shows it.
    static const QStringList order = {
        "jxc_skin", "jxc_goodsclass", "jxc_goods", "jxc_color", "jxc_dw", "jxc_ggxh", "jxc_ckxx", "jxc_kcsp",
        "jxc_goodstmp", "jxc_ghsxx", "jxc_goodsprice", "jxc_import", "jxc_importchk", "jxc_importdata",
        "jxc_goodsremind", "jxc_ghstype", "jxc_zone", "jxc_ghsfk", "jxc_khxx", "jxc_khtype", "jxc_khfk",
        "jxc_user", "jxc_admin", "jxc_company", "jxc_goodslist", "jxc_djbz", "jxc_jhsp", "jxc_jhd",
        "jxc_tempspbd", "jxc_tempspxf", "jxc_tempyyfx", "jxc_xjyh", "jxc_shdj", "jxc_shsp", "jxc_ghsbj",
        "jxc_thd", "jxc_thsp", "jxc_log", "jxc_fkfs", "jxc_fkmx", "jxc_lsxssp", "jxc_lsxsd", "jxc_xsthsp",
        "jxc_xsthd", "jxc_khbj", "jxc_lsxssptemp", "jxc_hyfl", "jxc_hyxx", "jxc_hyjbxx", "jxc_posxsd",
        "jxc_posxssp", "jxc_jfsz", "jxc_jfdh", "jxc_posprint", "jxc_gnb", "jxc_posfont", "jxc_yhzh",
        "jxc_kcdbd", "jxc_dbsp", "jxc_cfd", "jxc_cfsp", "jxc_kbd", "jxc_kbsp", "jxc_yyfy", "jxc_cfsptmp",
        "jxc_bsd", "jxc_bssp", "jxc_byd", "jxc_bysp", "jxc_kcpd", "jxc_kcpdtemp", "jxc_ckjth", "jxc_kcjs",
        "jxc_htgl", "jxc_khhtgl", "jxc_ghslx", "jxc_khlx", "jxc_ywyrz", "jxc_jhgl", "jxc_tx", "jxc_fylx",
        "jxc_zcmx", "jxc_gdzc", "jxc_backup", "jxc_fd", "jxc_lsfdxx", "jxc_nj", "jxc_tm", "jxc_tmdy",
        "jxc_role", "jxc_mryt", "jxc_jbgl", "jxc_xtcs", "jxc_txdisp", "jxc_dxdz", "jxc_czxf", "jxc_postable",
        "jxc_posthsp", "jxc_posthd", "jxc_hyxssp", "jxc_hyxsd", "jxc_poskx", "jxc_dhd", "jxc_dhzp", "jxc_crk",
        "jxc_rjd", "jxc_rjsp", "jxc_sptjtmp", "jxc_sptjb",
    };
    return order;
}

} // namespace

const std::vector<Table>& tables()
{
    static const std::vector<Table> all = [] {
        std::vector<Table> defs;
        detail::addMasterDataTables(defs);
        detail::addDocumentTables(defs);
        detail::addTillTables(defs);
        detail::addAccountTables(defs);
        detail::addAdminTables(defs);
        // The pointers into defs stay valid because defs is not changed after this loop. If a name
        // is defined twice, insert keeps the later definition.
        QHash<QString, const Table*> byName;
        for (const Table& t : defs)
            byName.insert(t.name, &t);
        std::vector<Table> ordered;
        ordered.reserve(defs.size());
        for (const QString& name : buildOrder()) {
            const Table* t = byName.value(name);
            Q_ASSERT_X(t, "schema::tables", qPrintable(name));
            // In release builds Q_ASSERT_X is compiled out, so a listed name with no definition is
            // skipped.
            if (t)
                ordered.push_back(*t);
        }
        Q_ASSERT(ordered.size() == defs.size());
        return ordered;
    }();
    return all;
}

} // namespace schema

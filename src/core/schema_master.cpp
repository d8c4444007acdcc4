// Master data: goods and their classes, prices, directors, units, warehouses,
// suppliers, customers with their types and zones, employees, remark presets
// and the import wizard's working tables.
#include "core/schema_tables.h"

namespace schema::detail {

void addMasterDataTables(std::vector<Table>& out)
{
    out.push_back({"jxc_goodsclass",
                   {varchar("gc_sn", 16), varchar("gc_name", 64), varchar("gc_jm", 32), integer("gc_pid"),
                    integer("gc_cid")},
                   {{{"gc_name", "gc_pid", "gc_cid"}, {{"所有类别", 0, 1}}}}});

    out.push_back({"jxc_dw",
                   {varchar("dw_sn", 8), varchar("dw_name", 64)},
                   {{{"dw_sn", "dw_name"},
                     {{"100001", "张"}, {"100002", "盒"}, {"100003", "袋"}, {"100004", "箱"}, {"100005", "瓶"}}}}});
}

} // namespace schema::detail

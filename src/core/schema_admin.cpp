/*
 * Appends the administration tables to the schema list; its body appends none.
 */
#include "core/schema_tables.h"

namespace schema::detail {

void addAdminTables(std::vector<Table>& out)
{
}

} // namespace schema::detail

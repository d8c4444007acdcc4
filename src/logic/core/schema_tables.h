#pragma once

#include "logic/core/schema.h"

// The table definitions, grouped by the part of the business that writes them.
namespace schema::detail {
void addMasterDataTables(std::vector<Table>& out);
void addDocumentTables(std::vector<Table>& out);
void addTillTables(std::vector<Table>& out);
void addAccountTables(std::vector<Table>& out);
void addAdminTables(std::vector<Table>& out);
} // namespace schema::detail

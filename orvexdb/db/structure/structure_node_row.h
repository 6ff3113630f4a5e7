// A new node row of [Survey Structure], as the imports add a line node: no children and
// no data yet, every use flag on, not validated, revised now.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <string>

namespace orvex::db {

struct StructureNodeRow {
  std::string name;
  std::string description;
  int32_t owner = 0;
  double line_number = 0;
};

// Adds the row through the recordset of [Survey Structure] and returns its ID.
int32_t add_structure_node_row(kestrine::dao::Recordset& structure, const StructureNodeRow& node);

}  // namespace orvex::db

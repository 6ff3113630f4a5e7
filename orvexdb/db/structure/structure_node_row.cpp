#include "db/structure/structure_node_row.h"

#include "dao/recordset/row_edit.h"
#include "util/dates/day_count.h"

namespace orvex::db {

int32_t add_structure_node_row(kestrine::dao::Recordset& structure, const StructureNodeRow& node) {
  using kestrine::dao::Value;
  kestrine::dao::RowEdit row = kestrine::dao::RowEdit::add(structure);
  structure.Fields("Name") = Value(node.name);
  structure.Fields("Description") = Value(node.description);
  structure.Fields("LineNumber") = Value(node.line_number);
  structure.Fields("Owner") = Value(node.owner);
  structure.Fields("NumChildren") = Value(0);
  structure.Fields("NumData") = Value(0);
  structure.Fields("UseData") = Value(true);
  structure.Fields("UseRes") = Value(true);
  structure.Fields("UseIP") = Value(true);
  structure.Fields("Validated") = Value(0);
  structure.Fields("Revised") = Value::date(util::now_date());
  row.update();
  structure.SetBookmark(structure.LastModified());
  return structure.Fields("ID").value().as_long();
}

}  // namespace orvex::db

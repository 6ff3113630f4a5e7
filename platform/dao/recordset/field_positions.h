#pragma once
// The fields of a view that a caller reads or writes by name row after row: each name is
// looked up once for the view's fields as they stand (Recordset::FieldsId), then its field
// is taken by position.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "dao/recordset/recordset.h"

namespace kestrine::dao {

class FieldPositions {
 public:
  // `names` must outlive this object (a table of literals).
  explicit FieldPositions(std::span<const char* const> names) : names_(names) {}

  // The field names()[column] of `rs`: the field Recordset::Fields(name) gave for it first
  // in the view's fields as they stand. A name the view lacks raises as Fields(name) raises,
  // on every use.
  Field operator()(Recordset& rs, std::size_t column) {
    if (const std::uint64_t id = rs.FieldsId(); id != fields_id_) {
      at_.assign(names_.size(), -1);
      fields_id_ = id;
    }
    int& at = at_[column];
    if (at >= 0) return rs.Fields(at);
    Field field = rs.Fields(names_[column]);
    at = field.index();
    return field;
  }

 private:
  std::span<const char* const> names_;
  std::uint64_t fields_id_ = 0;
  std::vector<int> at_;  // the position of each name, or -1: not yet looked up
};

}  // namespace kestrine::dao

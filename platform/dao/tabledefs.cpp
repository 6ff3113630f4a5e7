#include "dao/tabledefs.h"

#include "dao/dao_error.h"
#include "dao/db_core.h"
#include "dao/jet_sql/jet_tokens.h"

namespace kestrine::dao {

namespace {
[[noreturn]] void not_found() { raise(err::ItemNotFound, "Item not found in this collection."); }
}  // namespace

const FieldDef& FieldDefs::operator[](int index) const {
  if (index < 0 || index >= Count()) not_found();
  return fields_[static_cast<size_t>(index)];
}

const FieldDef& FieldDefs::operator()(std::string_view name) const {
  for (const auto& f : fields_)
    if (jet::iequals(f.name, name)) return f;
  not_found();
}

void FieldDefs::Append(const FieldDef& field) {
  if (!core_ || !core_->open()) raise(err::ObjectClosed, "Object invalid or no longer set.");
  core_->flush();
  core_->add_column(table_, jet::ColumnDef{field.name, field.type, field.size,
                                           (field.attributes & kAutoIncrField) != 0});
  fields_.push_back(field);
}

void TableDef::SetName(const std::string& name) {
  if (!core_ || !core_->open()) raise(err::ObjectClosed, "Object invalid or no longer set.");
  core_->flush();
  core_->rename_table(name_, name);
  name_ = name;
}

FieldDefs TableDef::Fields() const {
  if (!core_ || !core_->open()) raise(err::ObjectClosed, "Object invalid or no longer set.");
  auto t = core_->table(name_);
  if (!t)
    raise(err::InputTableNotFound, "Could not find the input table or query '" + name_ + "'.");
  FieldDefs f;
  f.core_ = core_;
  f.table_ = t->name;
  for (const auto& c : t->columns)
    f.fields_.push_back({c.name, c.type, c.size, c.counter ? kAutoIncrField : 0});
  return f;
}

FieldDef TableDef::CreateField(const std::string& name, JetType type, int size) {
  if (name.empty()) raise(err::InvalidArgument, "Invalid field name.");
  if (type == JetType::Text && size <= 0) size = 255;
  if (type == JetType::Text && size > 255) raise(err::InvalidArgument, "Invalid field size.");
  return FieldDef{name, type, type == JetType::Text ? size : 0};
}

void TableDefs::Refresh() {
  defs_.clear();
  if (!core_ || !core_->open()) raise(err::ObjectClosed, "Object invalid or no longer set.");
  for (auto& n : core_->table_names()) {
    TableDef d;
    d.core_ = core_;
    d.name_ = n;
    defs_.push_back(std::move(d));
  }
}

TableDef& TableDefs::operator[](int index) {
  if (index < 0 || index >= Count()) not_found();
  return defs_[static_cast<size_t>(index)];
}

TableDef& TableDefs::operator()(std::string_view name) {
  for (auto& d : defs_)
    if (jet::iequals(d.Name(), name)) return d;
  not_found();
}

bool TableDefs::Contains(std::string_view name) const {
  for (const auto& d : defs_)
    if (jet::iequals(d.Name(), name)) return true;
  return false;
}

}  // namespace kestrine::dao

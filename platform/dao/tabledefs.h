#pragma once
// Table definitions of an open database: names, fields with their types, new fields,
// renaming.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dao/dao_value.h"

namespace kestrine::dao {

namespace detail {
class DbCore;
}

struct FieldDef {
  std::string name;
  JetType type = JetType::Double;
  int size = 0;
  int attributes = 0;  // kAutoIncrField for a counter
};

class TableDef;

class FieldDefs {
 public:
  int Count() const { return static_cast<int>(fields_.size()); }
  const FieldDef& operator[](int index) const;
  const FieldDef& operator()(std::string_view name) const;
  // Adds the field to the table (ALTER TABLE ... ADD COLUMN).
  void Append(const FieldDef& field);

 private:
  friend class TableDef;
  std::shared_ptr<detail::DbCore> core_;
  std::string table_;
  std::vector<FieldDef> fields_;
};

class TableDef {
 public:
  const std::string& Name() const { return name_; }
  // Renames the table; fails when another table has the name.
  void SetName(const std::string& name);
  FieldDefs Fields() const;
  // A field definition for Fields().Append; Text sizes default to 255.
  static FieldDef CreateField(const std::string& name, JetType type, int size = 0);

 private:
  friend class TableDefs;
  std::shared_ptr<detail::DbCore> core_;
  std::string name_;
};

class TableDefs {
 public:
  void Refresh();
  int Count() const { return static_cast<int>(defs_.size()); }
  TableDef& operator[](int index);
  TableDef& operator()(std::string_view name);
  bool Contains(std::string_view name) const;

 private:
  friend class Database;
  std::shared_ptr<detail::DbCore> core_;
  std::vector<TableDef> defs_;
};

}  // namespace kestrine::dao

#pragma once
// Saved queries of an open database (the file's views), listed beside its tables.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrine::dao {

namespace detail {
class DbCore;
}

struct QueryDef {
  std::string name;
  std::string sql;  // the engine's text of the query
};

class QueryDefs {
 public:
  void Refresh();
  int Count() const { return static_cast<int>(defs_.size()); }
  const QueryDef& operator[](int index) const;
  const QueryDef& operator()(std::string_view name) const;
  bool Contains(std::string_view name) const;

 private:
  friend class Database;
  std::shared_ptr<detail::DbCore> core_;
  std::vector<QueryDef> defs_;
};

}  // namespace kestrine::dao

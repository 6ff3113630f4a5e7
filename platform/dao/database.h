#pragma once
// The survey database: one file, reached through the system's SQL and dynasets.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dao/dao_value.h"
#include "dao/recordset.h"
#include "dao/tabledefs.h"

namespace dao {

namespace detail {
class DbCore;
}

class Database {
 public:
  Database();
  ~Database();
  Database(Database&&) noexcept;
  Database& operator=(Database&&) noexcept;

  // A new file; fails when the file exists.
  static Database Create(const std::filesystem::path& path);
  // An existing file; fails when it is missing or not a database of ours.
  static Database Open(const std::filesystem::path& path);
  // Writes a compacted copy of `source` to `target`; the source stays as it is.
  // Fails when the target exists.
  static void CompactDatabase(const std::filesystem::path& source,
                              const std::filesystem::path& target);

  bool IsOpen() const;
  const std::filesystem::path& Name() const;
  void Close();

  // Action and definition statements. `params` bind the ? placeholders.
  void Execute(std::string_view sql, const std::vector<Value>& params = {});
  long RecordsAffected() const { return records_affected_; }

  // A dynaset on a SELECT text or a table name.
  Recordset OpenRecordset(std::string_view source, const std::vector<Value>& params = {});

  TableDefs& GetTableDefs();

  void BeginTrans();
  void CommitTrans();
  void Rollback();

  // Lines of the engine's plan for a query.
  std::vector<std::string> QueryPlan(std::string_view sql);

  // Commits the layer's own write batch (rows written outside a transaction).
  void Flush();

 private:
  explicit Database(std::shared_ptr<detail::DbCore> core);
  detail::DbCore& core() const;
  std::shared_ptr<detail::DbCore> core_;
  TableDefs tabledefs_;
  long records_affected_ = 0;
};

}  // namespace dao

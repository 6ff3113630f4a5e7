#include "dao/querydefs.h"

#include "dao/dao_error.h"
#include "dao/db_core.h"
#include "dao/jet_sql/jet_tokens.h"

namespace kestrine::dao {

namespace {
[[noreturn]] void not_found() { raise(err::ItemNotFound, "Item not found in this collection."); }
}  // namespace

void QueryDefs::Refresh() {
  defs_.clear();
  if (!core_ || !core_->open()) raise(err::ObjectClosed, "Object invalid or no longer set.");
  detail::StmtUse s(
      core_->statement("SELECT name, sql FROM sqlite_master WHERE type = 'view' ORDER BY rowid"));
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    const unsigned char* sql = sqlite3_column_text(s.get(), 1);
    defs_.push_back({reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)),
                     sql ? reinterpret_cast<const char*>(sql) : ""});
  }
  if (rc != SQLITE_DONE) core_->fail(rc);
}

const QueryDef& QueryDefs::operator[](int index) const {
  if (index < 0 || index >= Count()) not_found();
  return defs_[static_cast<size_t>(index)];
}

const QueryDef& QueryDefs::operator()(std::string_view name) const {
  for (const auto& d : defs_)
    if (jet::iequals(d.name, name)) return d;
  not_found();
}

bool QueryDefs::Contains(std::string_view name) const {
  for (const auto& d : defs_)
    if (jet::iequals(d.name, name)) return true;
  return false;
}

}  // namespace kestrine::dao

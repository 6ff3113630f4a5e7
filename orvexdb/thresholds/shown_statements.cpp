#include "thresholds/shown_statements.h"

#include "commands/node_recalculation.h"

namespace orvex::thresholds {

namespace dao = kestrine::dao;

namespace {

// Puts the shown text into current_sql when the scope ends, however it ends.
class ShownSql {
 public:
  explicit ShownSql(const std::string& shown) : shown_(shown) {
    dao::layer_state().current_sql = shown_;
  }
  ~ShownSql() { dao::layer_state().current_sql = shown_; }
  ShownSql(const ShownSql&) = delete;
  ShownSql& operator=(const ShownSql&) = delete;

 private:
  const std::string& shown_;
};

}  // namespace

void execute_shown(dao::Database& db, const std::string& shown, const std::string& bound,
                   const std::vector<dao::Value>& params) {
  ShownSql keep(shown);
  db.Execute(bound, params);
}

dao::Recordset open_shown(dao::Database& db, const std::string& shown, const std::string& bound,
                          const std::vector<dao::Value>& params) {
  ShownSql keep(shown);
  return db.OpenRecordset(bound, params);
}

}  // namespace orvex::thresholds

namespace orvex::thresholds {

void stamp_revised(int32_t node_id) {
  const std::string kept = dao::layer_state().current_sql;
  commands::stamp_node_revised(node_id);
  dao::layer_state().current_sql = kept;
}

}  // namespace orvex::thresholds

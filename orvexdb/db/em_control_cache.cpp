#include "db/em_control_cache.h"

#include "base/text.h"

namespace orvex::db {

EmControlCache& em_control_cache() {
  static EmControlCache cache;
  return cache;
}

void reset_em_control_cache() { em_control_cache() = EmControlCache{}; }

bool em_control_cached(const std::string& database, int32_t control_id) {
  const EmControlCache& c = em_control_cache();
  return c.loaded && c.database == database && c.control_id == control_id;
}

void remember_em_control(const std::string& database, int32_t control_id) {
  em_control_cache() = EmControlCache{true, database, control_id};
}

void drop_em_control_cache() { reset_em_control_cache(); }

bool is_em_control_table(std::string_view table) {
  const std::string upper = kestrine::base::ascii_upper(table);
  return upper == "INVERSION CONTROL" || upper == "EM TRANSMITTERS" || upper == "EM RECEIVERS";
}

}  // namespace orvex::db

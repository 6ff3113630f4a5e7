// Which EM inversion control the program-wide EM records hold: the database it came
// from and its row ID. The records are read again whenever another control, or the same
// ID of another database, is asked for; closing the database and every write to the EM
// tables drop the key, so edited rows are read again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::db {

struct EmControlCache {
  bool loaded = false;
  std::string database;
  int32_t control_id = 0;
};

EmControlCache& em_control_cache();
void reset_em_control_cache();

// True when the records hold that control of that database.
bool em_control_cached(const std::string& database, int32_t control_id);
void remember_em_control(const std::string& database, int32_t control_id);
// After a write to [Inversion Control], [EM Transmitters] or [EM Receivers], and on close.
void drop_em_control_cache();
// True for the three tables the loaded control is read from, in any letter case.
bool is_em_control_table(std::string_view table);

}  // namespace orvex::db

// Dipole summing: the time-domain DC readings of N consecutive receiver dipoles that
// share one transmitter dipole are combined into one new reading of the longer dipole,
// filed under the same node in a survey file "Summed Dipoles N".
#pragma once

#include "db/readings/reading_record.h"

#include "dao/dao.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvex::processing {

// A sum holds at most this many levels (dipole positions).
inline constexpr int32_t kMaxSummingLevels = 32;

// The name of the survey file that holds the sums of `dipole_count` dipoles.
std::string summed_dipoles_file_name(float dipole_count);

// The IDs of every survey file whose name begins with "Summed Dipoles ".
std::vector<int32_t> summed_dipole_file_ids(kestrine::dao::Database& db);

// The reading rows that dipole summing reads and stores: the row codec of database upkeep
// and the import's reading store, both above processing, so the caller passes them.
struct SummingRows {
  // Fills the record from the current row of a readings recordset; owner and survey file
  // keep their values when the row holds none.
  std::function<void(kestrine::dao::Recordset& rs, int32_t& owner, int32_t& survey_file_id,
                     db::ReadingWithTexts& record)>
      read;
  // Stores one sum under node `owner` in survey file `file_id`; status 0 when stored.
  std::function<void(int32_t& owner, int32_t file_id, db::ReadingWithTexts& reading,
                     int32_t& status)>
      store;
};

// Sums the node's qualifying readings, sense 1 first, then sense -1; readings of the
// excluded files are never part of a sum. The node's earlier sums of the same count are
// replaced, not repeated. sum_count is raised by one for each sum stored. status is -1
// when N is not above 1, fewer than two readings qualify, N asks for more than
// kMaxSummingLevels levels, or the summing failed (shown, and nothing of this call
// kept); otherwise the status of the last store, unchanged when nothing was stored.
void sum_dipoles(int32_t node_id, float dipole_count, const std::vector<int32_t>& excluded_file_ids,
                 const SummingRows& rows, int32_t& sum_count, int32_t& status);

}  // namespace orvex::processing

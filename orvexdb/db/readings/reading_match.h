// Deciding whether a reading repeats one already stored under its line node: a search of
// the readings recordset by the node, the lines and the electrode positions, in the
// reading's own order and then with two electrodes exchanged.
#pragma once

#include "db/readings/reading_record.h"

#include "dao/dao.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::db {

// A search of a recordset: the criteria text with a "?" for each value, and the values
// bound to them in order. No value of a file or a reading becomes criteria text.
struct BoundCriteria {
  std::string text;
  std::vector<kestrine::dao::Value> values;
};

// A position as the criteria compare it: rounded to two decimals, as the positions the
// searches were written with; one that is not finite stays so and matches no row.
double criteria_position(double value);

// The criteria of the first (second = false) or second search for the reading under the
// node: the owner, the lines or the component, and the positions (criteria_position).
// With `below_reading_id` above 0 only rows of a lower ReadingID match: those stored
// before the readings from that ID on.
BoundCriteria matching_reading_criteria(int32_t owner, const ReadingWithTexts& reading, bool second,
                                        int32_t below_reading_id = 0);

// Makes the index the CSEM searches seek by (the owner, the component and C1) where the
// file has none; a file that cannot take it is searched as before.
void ensure_csem_match_index(kestrine::dao::Database& db);

// Makes the index the other searches seek by (the owner, the lines and C1) where the
// file has none; a file that cannot take it is searched as before.
void ensure_reading_match_index(kestrine::dao::Database& db);

// Searches `readings` from its first row (find_next 0) or after its current row
// (find_next -1) and tells whether a match became the current row; no edit is started.
// Database errors pass to the caller.
// With `below_reading_id` above 0 only rows of a lower ReadingID are matched.
bool find_matching_row(kestrine::dao::Recordset& readings, int32_t owner,
                       const ReadingWithTexts& reading, int16_t find_next,
                       int32_t below_reading_id = 0);

// find_matching_row, then a match is opened for editing and is_new becomes 0; no match from the
// start begins a new row and is_new becomes -1; no match in a continued search leaves
// the recordset in neither mode and is_new unchanged. Database errors pass to the caller.
void find_matching_reading(kestrine::dao::Recordset& readings, int32_t owner,
                           const ReadingWithTexts& reading, int16_t& is_new, int16_t find_next);

}  // namespace orvex::db

// Finding the stored set equal to the current window set, or storing the current set
// under a name.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <vector>

namespace orvex::processing {

// Matches the current set against the rows of `table` (ascending ID): same count, first
// delay within 0.01, every width and centre within 0.1 (within 1% of a stored width
// below 10 ms). Without a match the set is stored under its name (interactive: a name
// the user gives), the default window file takes it in, and the new row is current.
// status: 0 success, -1 failure. Returns the ID of the current row, or -1 when there is
// no set (NumWindows 0 or less, status 0) or on failure: the value a reading's
// TimeWindows takes. Without `rewrite_default_file` a new set is stored in `table` only:
// the structure upgrade stores sets in a file that is not the open one.
// `matched_stored`, when given, tells whether the ID is that of a row the walk found (false
// when the set was stored by this call or there was none).
int32_t match_time_windows(int16_t interactive, kestrine::dao::Recordset& table, int32_t& status,
                           bool rewrite_default_file = true, bool* matched_stored = nullptr);

// The sets matched while one file is imported: a current set equal in every value to one
// the walk of the table matched before is that stored set again, made the current row of
// the table without walking it. Only what a walk found is kept (a set the matching
// stores is found by the next walk), and it holds while nothing but the matching adds or
// changes sets: the import clears it with each file.
class WindowSetMatches {
 public:
  int32_t match(int16_t interactive, kestrine::dao::Recordset& table, int32_t& status);
  void clear() { kept_.clear(); }

 private:
  struct Kept {
    int32_t count = 0;
    uint32_t first_delay = 0;
    std::vector<uint32_t> windows, widths;  // the values' bits
    int32_t id = 0;
    kestrine::dao::Bookmark row;
  };
  std::vector<Kept> kept_;
};

// Whether stored windows equal the set's, by the tolerances above.
bool windows_match(float stored_delay, const float* stored_centres, const float* stored_widths,
                   float delay, const float* centres, const float* widths, int32_t n);

}  // namespace orvex::processing

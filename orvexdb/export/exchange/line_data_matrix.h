// The data matrix of the exchange export's current line (its entries and their order),
// which the run keeps, and the N-level list of a run.
#pragma once

#include "export/exchange/line_entry.h"

#include "base/prefaulted_memory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::output {

struct LineDataMatrix {
  // Entry k (1 to line_entry_count) is line_entries[k]; element 0 is unused. A line of
  // 100,000 readings holds 80 MB of entries, faulted in beside the walk.
  std::vector<LineEntry, kestrine::base::PrefaultedAllocator<LineEntry>> line_entries;
  // The cells of the entries' window tables, entry k's from 4 * window_count * k: one array
  // for the line, not one for each entry. An entry started past its end (the line held
  // more rows than it was prepared for) holds its own.
  kestrine::base::PrefaultedBuffer<float> window_cells;
  // Positions 1 to line_entry_count hold entry numbers in ascending reading order.
  std::vector<int32_t> line_order;
  int32_t line_entry_count = 0;
  // The rows the line is known to hold: line_order's upper bound, and the entries made
  // room for (line_entries grows as entries are started).
  int32_t maxdata = 0;
  // The output window count each new entry's window table takes.
  int32_t window_count = 0;
};

// The rounded N-levels of every accepted reading of the export, ascending (0-based),
// with how often each occurred.
struct NLevelList {
  int32_t n_level_count = 0;
  std::vector<double> n_level_values;
  std::vector<int32_t> n_level_occurrences;
};

// Empties the matrix for a new line of `rows` selected rows, whose entries take window
// tables of `window_count` rows.
void prepare_line_matrix(LineDataMatrix& m, int32_t rows, int32_t window_count);

// The entry at position 1 .. line_entry_count of the line order.
LineEntry& entry_at_position(LineDataMatrix& m, int32_t position);
const LineEntry& entry_at_position(const LineDataMatrix& m, int32_t position);

// Starts an entry (cleared, with a window table of zeros) at position p of the order,
// moving the later positions up; the arrays grow by 32 when full. Returns the entry.
LineEntry& insert_line_entry(LineDataMatrix& m, int32_t position);

// Starts an entry as insert_line_entry does, without a position: the order is set once
// for all of them (set_line_order). Returns its number.
int32_t add_line_entry(LineDataMatrix& m);
// The entry of that number.
LineEntry& line_entry(LineDataMatrix& m, int32_t entry);
// Positions 1 to line_entry_count take these entry numbers, in order.
void set_line_order(LineDataMatrix& m, const std::vector<int32_t>& entries);

// The message that reports TEM readings left out for having more samples than the
// output windows.
std::string tem_readings_left_out_message(int32_t count);

}  // namespace orvex::output

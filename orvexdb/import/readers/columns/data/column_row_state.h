// What one row's decode hands on to the geometry steps, and the stage the call is in
// (for the error message of a row that cannot be decoded).
#pragma once

#include "import/import_state.h"
#include "import/readers/columns/mapping/column_mapping.h"
#include "import/readers/columns/data/column_reading.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::import {

struct ColumnRowState {
  int32_t stage = 0;   // 0 the row decode, 1 to 12 the later steps
  int32_t column = 0;  // the column being decoded
  bool windows_given = false;
  // The Mx-window width the row gave, to be turned into the window's end.
  std::optional<float> mx_width;
  // What a use-resistivity column said: false when it rejected the resistivity.
  std::optional<bool> use_res_from_column;
};

// A row that cannot become a reading: a value that is not finite where it is kept, or a
// position that gives no line label. The row is passed over with the reason, never
// stored; the reason names the column ("column 5 (IAB (mA)) holds 1e308, ...").
struct RowRefused {
  std::string reason;
};

// Refuses the row: the column's number, name and text, and why the value cannot be kept.
// A column of 0 (a value no column gave) is named by its text alone.
[[noreturn]] void refuse_row_value(int32_t column, std::string_view text, std::string_view why);

// The text of a column of the row being decoded, by its position.
std::string_view column_text(int32_t column);

// A code is mapped when some input column carries it. Asked dozens of times of every row
// by the decode and the geometry steps: defined here, so that it costs them no call.
inline bool code_mapped(int32_t code) { return import_state().column_mapping.mapped(code); }

// Some column gives the width of a window.
bool window_widths_mapped();

// Stage 0: every mapped column into current_reading and the import dipoles.
void decode_column_row(ColumnRowState& row, int32_t& status, const ReadingClock& now);

// Stages 2 to 12: positions, line labels, checks and the geometry set-up.
void complete_column_geometry(const ReaderCall& call, int32_t line_number, std::string& message,
                              int32_t& geometry_status, int32_t& status, ColumnRowState& row);

}  // namespace orvex::import

#include "import/readers/columns/data/column_reading.h"

#include "db/null_values.h"
#include "db/readings/reading_records_state.h"
#include "import/import_state.h"
#include "import/readers/columns/data/column_row_state.h"
#include "import/readers/columns/mapping/column_field_codes.h"
#include "processing/processing_state.h"

#include "base/scoped_flag.h"

#include <algorithm>
#include <exception>
#include <string>

namespace orvex::import {

namespace {

void start_reading() {
  ImportElectrodes e = import_electrodes();
  for (ImportElectrode* electrode : {&e.c1, &e.c2, &e.p1, &e.p2})
    electrode->Station = db::kNullValue;
  db::ReadingWithTexts& r = db::current_reading();
  r.UseReading = -1;
  r.UseRes = -1;
  r.UseIP = -1;
}

// A row whose widths come from its own columns starts from every window the file's
// columns give, with no width of an earlier row left in a window its columns name: a
// program of fewer windows writes a width of 0 for each one it does not use.
void start_row_windows(bool widths_in_row) {
  const int32_t n = import_state().column_header_values.row_window_slots;
  if (!widths_in_row || n < 1) return;
  processing::TimeWindowSet& set = processing::current_window_set();
  const ColumnMapping& m = import_state().column_mapping;
  set.NumWindows = n;
  set.Windows.resize(std::size_t(n), 0.0f);
  set.Widths.resize(std::size_t(n), 0.0f);
  for (int32_t w = 1; w <= n; ++w)
    if (code_mapped(field_code::window_width_code(m, w))) set.Widths[std::size_t(w - 1)] = 0.0f;
  db::current_reading().NumSamples = n;
}

// A width of 0 (or none) ends the row's windows: its set is the windows before it. A
// window after that end holding a value other than 0 is a value of no window the row
// gives; the row is refused naming it rather than stored without it.
void end_windows_at_first_zero_width(bool widths_in_row, const ColumnRowState& row) {
  if (!widths_in_row || !row.windows_given ||
      import_state().column_header_values.row_window_slots < 1)
    return;
  processing::TimeWindowSet& set = processing::current_window_set();
  int32_t count = 0;
  while (count < set.NumWindows && count < static_cast<int32_t>(set.Widths.size()) &&
         set.Widths[std::size_t(count)] > 0)
    ++count;
  if (count >= set.NumWindows) return;
  db::ReadingWithTexts& r = db::current_reading();
  const ColumnMapping& m = import_state().column_mapping;
  for (int32_t w = count + 1; w <= set.NumWindows && w <= r.ReadingData.windows(); ++w) {
    const float value = r.ReadingData.at(4, w);
    if (!(value > -9990.0f) || value == 0.0f) continue;
    const int32_t code = field_code::window_value_code(m, w);
    const int32_t column = code_mapped(code) ? m.field_code_column[std::size_t(code)] : 0;
    refuse_row_value(column, column > 0 ? column_text(column) : std::string_view(),
                     "a value of window " + std::to_string(w) +
                         ", which the row gives no width (the row's windows end at window " +
                         std::to_string(count) + ")");
  }
  set.NumWindows = count;
  set.Windows.resize(std::size_t(count));
  set.Widths.resize(std::size_t(count));
  r.NumSamples = count;
  r.ReadingData.resize(count);
}

// Stage 1: widths or the Mx window from the row move the window centres, and every
// window of the decay takes its centre and width.
void recompute_window_centres() {
  processing::TimeWindowSet& set = processing::current_window_set();
  if (set.NumWindows < 1) return;
  set.Windows.resize(std::size_t(set.NumWindows), 0.0f);
  set.Widths.resize(std::size_t(set.NumWindows), 0.0f);
  processing::apply_centre_rule(set);
  db::DecayMatrix& decay = db::current_reading().ReadingData;
  if (decay.windows() < set.NumWindows) decay.resize(set.NumWindows);
  for (int32_t k = 1; k <= set.NumWindows; ++k) {
    decay.at(1, k) = set.Windows[std::size_t(k - 1)];
    decay.at(2, k) = set.Widths[std::size_t(k - 1)];
  }
}

std::string error_text(const ColumnRowState& row) {
  if (row.stage == 0) {
    const auto& samples = import_state().column_mapping.column_samples;
    const std::string text = row.column >= 0 && std::size_t(row.column) < samples.size()
                                 ? samples[std::size_t(row.column)]
                                 : "";
    return "An error occurred while decoding the line of data for field " +
           std::to_string(row.column) + ": " + text;
  }
  return "An error occurred while decoding the data during stage " + std::to_string(row.stage) +
         ": ";
}

}  // namespace

void build_reading_from_columns(const ReaderCall& call, int32_t line_number, std::string& message,
                                int32_t& geometry_status, int32_t& status,
                                const ReadingClock& now) {
  ColumnRowState row;
  // Whatever cannot be computed (an overflow, a failed lookup, a label that cannot be
  // rewritten) ends the row with the column or stage it happened in; what was already
  // written stays.
  try {
    start_reading();
    // The file's elevations place the electrodes for the geometric factor.
    const kestrine::base::ScopedFlag in_3d(
        import_state().elevations_from_columns,
        std::ranges::any_of(field_code::kElevations, code_mapped));
    const bool widths_in_row = window_widths_mapped();
    start_row_windows(widths_in_row);
    decode_column_row(row, status, now);
    row.stage = 1;
    end_windows_at_first_zero_width(widths_in_row, row);
    if (row.windows_given) recompute_window_centres();
    complete_column_geometry(call, line_number, message, geometry_status, status, row);
  } catch (const RowRefused& refused) {
    // Said in every action: a row is never dropped without a word.
    message = "Line " + std::to_string(line_number) + " refused: " + refused.reason;
    status = -1;
  } catch (const std::exception&) {
    message = error_text(row);
    status = -2;
  }
}

}  // namespace orvex::import

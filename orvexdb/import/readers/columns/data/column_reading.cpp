#include "import/readers/columns/data/column_reading.h"

#include "db/null_values.h"
#include "db/readings/reading_records_state.h"
#include "import/import_state.h"
#include "import/readers/columns/data/column_row_state.h"
#include "processing/processing_state.h"

#include <exception>
#include <string>

namespace orvex::import {

namespace {

void start_reading() {
  ImportElectrodes e = import_electrodes();
  for (ImportElectrode* electrode : {&e.c1, &e.c2, &e.p1, &e.p2})
    electrode->Station = db::kNullValue;
  db::ReadingRecord& r = db::current_reading();
  r.UseReading = -1;
  r.UseRes = -1;
  r.UseIP = -1;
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
    decode_column_row(row, status, now);
    row.stage = 1;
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

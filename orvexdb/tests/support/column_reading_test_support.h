// A row of a column file laid into the column mapping as the header scan and the
// mapping leave it, and the reading builder run on it with a fixed clock.
#pragma once

#include "util_test_support.h"

#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/columns/data/column_reading.h"
#include "processing/processing_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvex::import::testing {

// One input column: its field code (0 ignored), the row's text and the column's scale.
struct Col {
  int32_t code;
  std::string text;
  float scale = 1.0f;
};

// The clock of every test: 1 January 2023 at noon.
inline constexpr double kNow = 44927.5;

struct RowResult {
  std::string message;
  int32_t geometry_status = 0;
  int32_t status = 0;
};

// The mapping arrays are set directly, as the column-name mapping fills them, so that
// these tests do not depend on the alias table.
inline void lay_out_row(const std::vector<Col>& cols) {
  ColumnMapping& m = import_state().column_mapping;
  m = ColumnMapping{};
  m.column_count = int32_t(cols.size());
  for (std::size_t i = 0; i < cols.size(); ++i) {
    const std::size_t column = i + 1;
    m.column_field_code[column] = cols[i].code;
    if (cols[i].code > 0) m.field_code_column[std::size_t(cols[i].code)] = int32_t(column);
    m.column_samples[column] = cols[i].text;
    m.column_scale[column] = cols[i].scale;
  }
  m.plotpoint_geometry = m.field_code_column[57] > 0 && m.field_code_column[58] > 0;
}

// The geometry set-up a row is built with; empty, the real one.
using GeometrySetUp = std::function<void(int32_t& status)>;

// Builds the reading from the row laid out.
inline RowResult run_builder(int32_t action = kImport, int32_t line_number = 1,
                             const GeometrySetUp& geometry = {}) {
  RowResult out;
  ReaderCall call;
  call.action = action;
  call.reading_geometry = geometry;
  build_reading_from_columns(call, line_number, out.message, out.geometry_status, out.status,
                             [] { return kNow; });
  return out;
}

// Resets the reading as the column reader does before each row, lays out the row and
// builds the reading.
inline RowResult build_row(const std::vector<Col>& cols, int32_t action = kImport,
                           int32_t line_number = 1, const GeometrySetUp& geometry = {}) {
  reset_reading_record(processing::current_window_set().NumWindows);
  lay_out_row(cols);
  return run_builder(action, line_number, geometry);
}

// Every state the builder reads back to new between the cases of a table.
inline void fresh_import() {
  reset_import_state();
  reset_import_options();
  processing::current_window_set() = processing::TimeWindowSet{};
  db::current_reading() = db::ReadingWithTexts{};
}

// The Tx and Rx lines as the import window gives them.
inline void give_lines(const std::string& line, double number) {
  for (ImportDipole* d : {&import_state().import_tx_dipole, &import_state().import_rx_dipole}) {
    d->LineFixed = -1;
    d->Line = d->Line2 = line;
    d->LineNumber = d->Line2Number = number;
  }
}

// A window set of n windows with the first delay and widths given.
inline void window_set(int32_t n, float first_delay = 0, float width = 1) {
  processing::TimeWindowSet& set = processing::current_window_set();
  set.NumWindows = n;
  set.FirstDelay = first_delay;
  set.Windows.assign(std::size_t(n), 0.0f);
  set.Widths.assign(std::size_t(n), width);
}

inline void set_array(int32_t code, const std::string& name) {
  db::current_reading().SurveyType = code;
  db::current_reading().ArrayTypeName = name;
}

// The rows are built with a stand-in for the geometry set-up that only hands the
// dipoles' lines to the reading (as the real one does last) and keeps the four
// electrodes it was given, so that a test sees the builder's own work; a test may set
// geometry_ to its own, or to empty for the real set-up.
class ColumnReadingTest : public util::testing::UtilTest {
 protected:
  RowResult run_builder(int32_t action = kImport, int32_t line_number = 1) {
    return testing::run_builder(action, line_number, geometry_);
  }
  RowResult build_row(const std::vector<Col>& cols, int32_t action = kImport,
                      int32_t line_number = 1) {
    return testing::build_row(cols, action, line_number, geometry_);
  }

  std::vector<ImportElectrode> seen_;
  int32_t geometry_calls_ = 0;
  int32_t geometry_answer_ = 0;
  GeometrySetUp geometry_ = [this](int32_t& status) {
    copy_dipole_lines(db::current_reading());
    const ImportState& s = import_state();
    seen_ = {s.import_tx_dipole.ElectrodeA, s.import_tx_dipole.ElectrodeB,
             s.import_rx_dipole.ElectrodeA, s.import_rx_dipole.ElectrodeB};
    ++geometry_calls_;
    status = geometry_answer_;
  };
};

}  // namespace orvex::import::testing

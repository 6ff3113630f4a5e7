// A survey database with readings of one line for the 2-D export tests: the window's
// choices as the press leaves them, a reading inserter with column overrides, and the
// records in electrode order after a collection.
#pragma once

#include "../support/survey_db_test_support.h"
#include "export_reading_rows.h"
#include "export_test_clock.h"
#include "press_options_test_support.h"

#include "export/error_definitions.h"
#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/selection/output_selection_state.h"
#include "export/twod/line_collection.h"
#include "export/twod/twod_export_frame.h"
#include "export/twod/twod_export_state.h"

#include "db/survey_database.h"
#include "dbmaint/locations/location_state.h"
#include "util/runtime/event_pump.h"
#include "util/runtime/program_preferences.h"
#include "util/util_state.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace orvex::output::twod_testing {

using testing::fixed_clock_helpers;
using testing::kExportDay;

using kestrine::dao::Value;
using TwoDColumns = std::map<std::string, Value>;

class TwoDExportTest : public db::testing::SurveyDbTest {
 public:
  using SchemaTest::db;

 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    reset_all();
    SelectionChoices& w = test_choices();
    w.condition.current_data_type = 1;
    w.condition.current_survey_type = 1;
    w.mx_start = 15;
    w.mx_end = 25;
    test_options().x_rounding = 5;
    test_options().elevation_rounding = 1;
    test_options().errors.res_error_method = 0;
    test_options().errors.vp_error_percent = 5;
    test_options().errors.vp_error_floor = 1;
    test_options().errors.res_error_percent = 5;
    test_options().errors.res_error_floor = 1;
    test_options().errors.mx_error_percent = 5;
    test_options().errors.mx_error_floor = 1;
  }
  void TearDown() override {
    reset_all();
    SurveyDbTest::TearDown();
  }
  static void reset_all() {
    reset_output_window_state();
    reset_press_options_test();
    reset_twod_export_state();
    reset_output_writer_hooks();
    util::reset_program_preferences();
    util::reset_event_pump();
    dbmaint::reset_location_state();
    util::util_state().program_busy = false;
  }

  // A used dipole-dipole reading on line 100N with stations c1, c1 + 25, c1 + 50 and
  // c1 + 75 (X the station, Y 100), with the given columns changed; returns its ID.
  int32_t reading(double c1, const TwoDColumns& changes = {}) {
    TwoDColumns columns{{"Owner", Value(1)},
                        {"DataType", Value(1)},
                        {"SurveyType", Value(1)},
                        {"ReadingSense", Value(1)},
                        {"UseReading", Value(true)},
                        {"UseRes", Value(true)},
                        {"UseIP", Value(false)},
                        {"TransmitterCurrent", Value(1000.0)},
                        {"PrimaryVoltage", Value(100.0)},
                        {"ApparentResistivity", Value(100.0)},
                        {"TxLine", Value("100N")},
                        {"RxLine", Value("100N")},
                        {"TxLineNumber", Value(100.0)},
                        {"RxLineNumber", Value(100.0)},
                        {"Tx2LineNumber", Value(-99999.0)},
                        {"TxDipole", Value(25.0)},
                        {"RxDipole", Value(25.0)}};
    const char* names[] = {"C1", "C2", "P1", "P2"};
    for (int i = 0; i < 4; ++i) {
      const std::string n = names[i];
      columns[n] = columns[n + "X"] = Value(c1 + 25.0 * i);
      columns[n + "Y"] = Value(100.0);
      columns[n + "Z"] = columns[n + "Depth"] = Value(0.0);
      columns["Map" + n + "X"] = Value(5000.0 + c1 + 25.0 * i);
      columns["Map" + n + "Y"] = Value(7000.0);
    }
    for (const auto& [name, value] : changes) columns[name] = value;
    return output::testing::insert_reading_columns(db(), columns);
  }
  static TwoDColumns with_ip(float mx, TwoDColumns columns = {}) {
    columns["UseIP"] = Value(true);
    columns["ReadingData"] = Value(output::testing::constant_decay(mx));
    columns["NumSamples"] = Value(3);
    columns["SamplesPerSecond"] = Value(0.0);
    columns["TimeWindows"] = Value(0);
    columns["EMC_apply"] = Value(0);
    return columns;
  }

  // Collects every reading in ReadingID order for the pair (tx, rx) named 100N.
  void collect(const LineCollectionVariant& variant = ubc2d_collection,
               const std::string& order = " ORDER BY ReadingID") {
    auto rs = db().OpenRecordset("SELECT * FROM [Readings Data Table]" + order);
    tx_line = rx_line = "100N";
    line_.min_dipole = 5000;
    collect_line_readings(records_, line_, rs, tx_line, rx_line, 100, test_choices(),
                          test_options(), variant);
  }
  int32_t record_count() const { return records_.output_reading_count; }
  // The record at place i of the electrode order.
  const OutputReadingRecord& placed(int32_t i) const {
    return output_record(records_, line_.output_order.at(static_cast<std::size_t>(i)));
  }

  std::string tx_line, rx_line;
  // The line the collection fills, as a run's context holds it.
  TwoDLineState line_;
  TwoDLineGeometry geometry_;
  OutputSelectionState records_;
};

}  // namespace orvex::output::twod_testing

// A survey database and output folder set up for whole UBC 3-D exports: the panel's
// definitions as the panel leaves them, a mesh editor that shapes a fixed mesh (or is
// cancelled), dipole-dipole readings on two lines, and runs through "Output Data"'s
// dispatch with either writer.
#pragma once

#include "../support/survey_db_test_support.h"
#include "export_reading_rows.h"
#include "export_test_clock.h"
#include "press_options_test_support.h"

#include "dbmaint/locations/location_state.h"
#include "export/error_definitions.h"
#include "export/output_dispatch.h"
#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/selection/output_selection_state.h"
#include "export/ubc3d/mesh/mesh_axis.h"
#include "export/ubc3d/mesh/ubc_mesh_file.h"
#include "export/window/output_window.h"
#include "geometry/geometry_state.h"
#include "processing/processing_state.h"
#include "util/runtime/program_preferences.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::output::testing {

using kestrine::dao::Value;

class Dcip3dExportFixture : public db::testing::SurveyDbTest {
 public:
  using SchemaTest::db;

 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    reset_all();
    std::filesystem::create_directories(path("out"));
    OutputOptions& o = test_options();
    out_folder = path("out") + "/";
    o.use_elevations = 1;
    OutputWindowState& s = output_window_state();
    test_options().x_rounding = test_options().y_rounding = 10;
    test_options().elevation_rounding = 5;
    UBC3DInversionDefinitions& d = s.ubc3d_definitions;
    d.ubc_files = {"", "", "", "3dip.mesh", "", "NULL",        "",           "",
                   "", "", "", "",          "", "dcinv3d.con", "ipinv3d.mtx"};
    d.ubc_res_initial_value[0] = d.ubc_res_ref[0] = d.ubc_sen_res = 100;
    s.res_weights = s.chg_weights = {"4", "4", "2", "1"};
    s.res_weight_count = s.chg_weight_count = 4;
    test_choices().condition.current_data_type = 1;
    test_choices().condition.current_survey_type = 1;
    processing::current_window_set().MxStart = 15;
    processing::current_window_set().MxEnd = 25;
    helpers.save_inversion_parameters =
        [this](const std::string& p, const DefinitionWindowValues&) { saved.push_back(p); };
    // The definitions are set here as the panel would leave them.
    helpers.unload_ubc_dcip3d = [](int16_t, const UBC3DPanelState&) {};
    // One clock for every run: two runs write the same headers however far apart.
    helpers.now = [] { return kExportDay; };
    output_writer_hooks().show_mesh_editor = [this] {
      ++editor_shown;
      if (cancel_editor) return;
      MeshAxes& axes = output_window_state().mesh_axes;
      for (std::size_t a = 0; a < 3; ++a) {
        axes[a].core_cell_size = 10;
        axes[a].core_start = output_window_state().mesh_node_lists[a].front();
        axes[a].core_end = 120;
        axes[a].core_node_count = 8;
        axes[a].core_node_keep.assign(9, 1);
      }
      build_mesh_axis(axes[0]);
      build_mesh_axis(axes[1]);
      build_depth_mesh_axis(axes[2]);
      util::util_state().dialog_cancelled = 0;
    };
  }
  void TearDown() override {
    reset_all();
    SurveyDbTest::TearDown();
  }
  static void reset_all() {
    reset_output_writer_hooks();
    reset_output_window_state();
    reset_press_options_test();
    util::reset_program_preferences();
    dbmaint::reset_location_state();
    processing::reset_processing_state();
    view::reset_view_state();
    geometry::reset_geometry_state();
  }

  // A used dipole-dipole reading with IP (or none), electrodes 10 m apart from x on the
  // line's y, with elevations that rise along the line.
  void reading(const std::string& line, double y, double x, bool ip = true) {
    ReadingColumns columns{{"Owner", Value(1)},
                           {"DataType", Value(1)},
                           {"SurveyType", Value(1)},
                           {"UseReading", Value(true)},
                           {"UseRes", Value(true)},
                           {"UseIP", Value(ip)},
                           {"TransmitterCurrent", Value(1000.0)},
                           {"PrimaryVoltage", Value(100.0)},
                           {"ApparentResistivity", Value(100.0)},
                           {"TxLine", Value(line)},
                           {"RxLine", Value(line)},
                           {"TxLineNumber", Value(y)},
                           {"RxLineNumber", Value(y)},
                           {"ReadingData", Value(constant_decay(12.5f))},
                           {"NumSamples", Value(3)},
                           {"SamplesPerSecond", Value(0.0)},
                           {"TimeWindows", Value(0)},
                           {"EMC_apply", Value(0)}};
    const char* names[] = {"C1", "C2", "P1", "P2"};
    for (int i = 0; i < 4; ++i) {
      const std::string n = names[i];
      const double ex = x + 10.0 * i + (i == 0 ? 0 : 10);
      columns[n] = columns[n + "X"] = Value(ex);
      columns[n + "Y"] = Value(y + 0.3 * i);  // jittered stations
      columns[n + "Z"] = Value(100.0 + ex / 10);
      columns[n + "Depth"] = Value(0.0);
    }
    insert_reading_columns(db(), columns);
  }
  void survey_lines() {
    for (const char* line : {"200N", "100N"})
      for (int k = 0; k < 6; ++k) reading(line, line[0] == '1' ? 100 : 200, 10.0 * (k % 3), true);
  }
  // "Output Data" with the older writer when `old_routines`.
  OutputStatus run(bool old_routines = false) { return run(press_request(old_routines)); }
  OutputStatus run(const OutputRequest& request) {
    prompt_->clear();
    return dispatch_output(OutputFormatCode::UbcIp3d, request);
  }
  // The request a press makes of the window as it stands.
  OutputRequest press_request(bool old_routines = false) {
    OutputRequest request;
    request.options = test_options();
    request.output_folder = out_folder;
    request.use_old_routines = old_routines;
    request.choices = output_window_choices(window);
    request.selection = press_choices(window);
    request.helpers = helpers;
    if (chosen_line) {
      request.line_entry = " Rx: " + chosen_line->RxLine + " Tx: " + chosen_line->TxLine;
      request.line_pair = chosen_line;
    }
    return request;
  }
  std::set<std::string> written() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path("out")))
      names.insert(e.path().filename().string());
    return names;
  }
  std::vector<std::string> lines(const std::string& name) const {
    std::vector<std::string> out;
    std::istringstream in(read_file("out/" + name));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(line);
    }
    return out;
  }

 public:
  OutputWindow window;
  std::vector<std::string> saved;
  // The output folder the press hands the writer.
  std::string out_folder;
  OutputHelpers helpers;
  int editor_shown = 0;
  bool cancel_editor = false;
  // The line the Line Number list chose; none: "All Lines".
  std::optional<OutputLinePair> chosen_line;
};

}  // namespace orvex::output::testing

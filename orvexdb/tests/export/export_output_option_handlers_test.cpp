// The output window's option handlers: the format's visible options, the line, data-type
// and array-type rules, the window set with its Mx interval, the drop-down dipole list,
// the tabs and the output transform.
#include "../support/survey_db_test_support.h"
#include "window_set_test_rows.h"

#include "db/survey_recordsets.h"
#include "export/output_window_state.h"
#include "export/output_writer_table.h"
#include "export/window/output_window.h"
#include "geometry/geometry_state.h"
#include "processing/processing_state.h"
#include "processing/window_sets/window_rows.h"
#include "util/numbers/entry_number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::output {
namespace {

using kestrine::dao::Value;

class OptionHandlersTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    reset_output_window_state();
    geometry::reset_geometry_state();
    processing::current_window_set() = {};
  }
  void choose_format(int32_t code) {
    w.controls.command.output_format.index = code;
    w.output_format_click();
  }
  // A stored window set with centres 20, 40 and widths 10, 20; returns its ID.
  int32_t add_handler_window_set(const std::string& name, float mx_start, float mx_end) {
    return testing::add_stored_window_set(db(), name, 15, mx_start, mx_end, {20, 40}, {10, 20});
  }
  void add_handler_reading(int32_t set, const Value& mx_start, const Value& mx_end) {
    db().Execute(
        "INSERT INTO [Readings Data Table] (Owner, TimeWindows, MxStart, MxEnd) VALUES (1, ?, ?, "
        "?)",
        {Value(set), mx_start, mx_end});
  }
  void list_dipoles(const std::vector<std::string>& sizes) {
    w.controls.dipoles.clear();
    w.controls.dipoles.add("All Dipoles");
    w.controls.dipole_chosen.assign(1, true);
    w.dipole_values.clear();
    for (const std::string& s : sizes) {
      w.controls.dipoles.add(s);
      w.controls.dipole_chosen.push_back(false);
      w.dipole_values.push_back(static_cast<float>(*util::entry_number(s)));
    }
    w.dipole_selected.assign(sizes.size(), false);
    w.selected_dipole_count = 0;
  }

  OutputWindow w;
};

TEST_F(OptionHandlersTest, FormatShowsItsOwnOptions) {
  struct Case {
    int32_t code;
    int32_t include_errors;  // "Include Inversion Errors"
    bool inversion_errors, res3d, mesh, lateral, models, res2d, cell_split, swap, move, old;
    const char* secondary;
  };
  const Case cases[] = {
      {0, 0, false, false, false, false, false, false, false, true, false, false,
       "Output Secondary Voltages"},
      {1, 0, true, false, true, true, true, false, false, true, true, false,
       "Output Secondary Voltages"},
      {2, 0, true, false, false, true, false, false, false, true, true, true,
       "Output Secondary Voltages"},
      {3, 0, true, false, false, false, false, true, true, true, false, false, "Output Resistance"},
      {4, 0, false, true, false, false, false, false, false, false, true, true,
       "Output Resistance"},
      {4, 1, true, true, false, false, false, false, false, false, true, true, "Output Resistance"},
      {7, 0, true, false, true, true, true, false, true, true, false, false,
       "Output Secondary Voltages"},
      {8, 0, true, false, true, true, true, false, true, true, false, false,
       "Output Secondary Voltages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "format " << c.code << " errors " << c.include_errors);
    w.controls.command.res3d_include_errors = c.include_errors;
    choose_format(c.code);
    const OutputOptionVisibility& v = w.controls.visible;
    EXPECT_EQ(w.edited_options().format_code, c.code);
    EXPECT_EQ(v.inversion_errors, c.inversion_errors);
    EXPECT_EQ(v.res3d_parameters, c.res3d);
    EXPECT_EQ(v.mesh_definitions, c.mesh);
    EXPECT_EQ(v.lateral_weighting, c.lateral);
    EXPECT_EQ(v.model_frames, c.models);
    EXPECT_EQ(v.res2d_options, c.res2d);
    EXPECT_EQ(v.cell_split, c.cell_split);
    EXPECT_EQ(v.swap_electrodes, c.swap);
    EXPECT_EQ(v.move_electrodes, c.move);
    EXPECT_EQ(v.use_old_versions, c.old);
    EXPECT_EQ(v.output_secondary_caption, c.secondary);
    if (c.code == 7 || c.code == 8) {
      EXPECT_TRUE(v.null_chi);
    }
  }
  // "Use NULL chi factor" is hidden for 2 and 3 and left as it was for the others.
  choose_format(3);
  choose_format(0);
  EXPECT_FALSE(w.controls.visible.null_chi);
}

// The option groups whose controls the window shows, as the window shows them for the
// format chosen in it (with "Include Inversion Errors" checked, "All Lines" chosen and
// neither "Output average" nor "Output Inversion results" checked).
std::vector<OutputOption> shown_groups(OutputWindow& window, int32_t list_index) {
  window.controls.command.res3d_include_errors = 1;
  window.controls.command.output_average = 0;
  window.controls.command.output_inversion_results = 0;
  window.controls.line_number.index = 0;
  window.controls.visible.null_chi = false;
  window.controls.command.output_format.index = list_index;
  window.output_format_click();
  const OutputOptionVisibility& v = window.controls.visible;
  const std::pair<bool, OutputOption> controls[] = {
      {v.line_options, OutputOption::LineEntry},
      {v.inversion_errors, OutputOption::InversionErrors},
      {v.mesh_definitions, OutputOption::MeshDefinitions},
      {v.model_frames, OutputOption::MeshDefinitions},
      {v.lateral_weighting, OutputOption::LateralWeighting},
      {v.move_electrodes, OutputOption::MoveElectrodes},
      {v.cell_split, OutputOption::CellSplit},
      {v.null_chi, OutputOption::NullChi},
      {v.swap_electrodes, OutputOption::SwapElectrodes},
      {window.controls.command.crosshole_inversion_visible, OutputOption::CrossholeInversion},
      {v.use_old_versions, OutputOption::OldRoutines},
      {v.output_inversion_results, OutputOption::InversionResults},
      {v.output_flag_values, OutputOption::FlagValues},
      {v.res2d_options, OutputOption::Res2dinvOptions},
      {v.res3d_parameters, OutputOption::Res3dinvParameters},
      {v.combine_reciprocals, OutputOption::DownholeElectrodes},
  };
  std::vector<OutputOption> shown;
  for (const auto& [visible, group] : controls)
    if (visible && (shown.empty() || shown.back() != group)) shown.push_back(group);
  // The UBC 3-D tab stays chosen only for a format that reads its options.
  window.controls.output_tab = 3;
  window.output_tab_click(0);
  if (window.controls.output_tab == 3) shown.push_back(OutputOption::Ubc3dOptions);
  return shown;
}

// The groups of the record the window shows, in the order of shown_groups.
std::vector<OutputOption> record_groups(const OutputWriter& w) {
  const OutputOption order[] = {OutputOption::LineEntry,
                                OutputOption::InversionErrors,
                                OutputOption::MeshDefinitions,
                                OutputOption::LateralWeighting,
                                OutputOption::MoveElectrodes,
                                OutputOption::CellSplit,
                                OutputOption::NullChi,
                                OutputOption::SwapElectrodes,
                                OutputOption::CrossholeInversion,
                                OutputOption::OldRoutines,
                                OutputOption::InversionResults,
                                OutputOption::FlagValues,
                                OutputOption::Res2dinvOptions,
                                OutputOption::Res3dinvParameters,
                                OutputOption::DownholeElectrodes,
                                OutputOption::Ubc3dOptions};
  std::vector<OutputOption> groups;
  for (const OutputOption o : order)
    if (w.shows(o)) groups.push_back(o);
  return groups;
}

// Every option group the window shows for a format is in that format's record, and
// every group of the record the window has controls for is shown: the record alone
// decides, for the program's formats and for a format of a table of its own.
TEST_F(OptionHandlersTest, TheWindowShowsTheGroupsOfTheChosenRecord) {
  db().Execute("CREATE TABLE [Drillhole Collars] (HoleID TEXT)");
  const OutputWriterTable program = output_writers();
  for (size_t i = 0; i < program.size(); ++i) {
    SCOPED_TRACE(std::string(program[i]->name));
    EXPECT_EQ(shown_groups(w, static_cast<int32_t>(i)), record_groups(*program[i]));
    EXPECT_EQ(w.controls.visible.output_secondary_caption, program[i]->secondary_caption);
  }

  const OutputWriter listing{
      .code = static_cast<OutputFormatCode>(90),
      .name = "Line listing",
      .filter = "Line listings (*.lst)|*.lst",
      .extension = "lst",
      .options = {OutputOption::LineEntry, OutputOption::CellSplit, OutputOption::Ubc3dOptions},
      .shown_only = {OutputOption::MoveElectrodes},
      .secondary_caption = "Output Resistance"};
  const OutputWriter* const own[] = {&listing};
  OutputWindowServices services;
  services.writers = own;
  OutputWindow window(std::move(services));
  ASSERT_EQ(window.controls.command.output_format.items.size(), 1u);
  EXPECT_EQ(window.controls.command.output_format.items[0].text, "Line listing");
  EXPECT_EQ(shown_groups(window, 0),
            (std::vector<OutputOption>{OutputOption::LineEntry, OutputOption::MoveElectrodes,
                                       OutputOption::CellSplit, OutputOption::Ubc3dOptions}));
  EXPECT_EQ(window.controls.visible.output_secondary_caption, "Output Resistance");
}

TEST_F(OptionHandlersTest, Res3dinvBoxesShowTheErrorFrameAndTheElectrodeRounding) {
  choose_format(4);
  OutputCommandControls& c = w.controls.command;
  const OutputOptionVisibility& v = w.controls.visible;
  c.res3d_include_errors = 1;
  w.res3d_include_errors_click();
  EXPECT_TRUE(v.inversion_errors);
  c.res3d_include_errors = 0;
  w.res3d_include_errors_click();
  EXPECT_FALSE(v.inversion_errors);

  struct Case {
    int32_t points, trapezoid;
    bool shown;
  };
  for (const Case& k : {Case{0, 0, false}, Case{1, 0, true}, Case{0, 1, true}, Case{1, 1, true}}) {
    c.res3d_point_electrodes = k.points;
    c.res3d_trapezoidal_mesh = k.trapezoid;
    // Either box's click decides from both.
    w.res3d_point_electrodes_click();
    EXPECT_EQ(v.res3d_electrode_rounding, k.shown) << k.points << k.trapezoid;
    w.controls.visible.res3d_electrode_rounding = !k.shown;
    w.res3d_trapezoidal_mesh_click();
    EXPECT_EQ(v.res3d_electrode_rounding, k.shown) << k.points << k.trapezoid;
  }
}

TEST_F(OptionHandlersTest, FlagValuesShowOnlyForFormatZeroWithoutAveragesOrResults) {
  struct Case {
    int32_t code, average, results;
    bool shown;
  };
  const Case cases[] = {{0, 0, 0, true}, {0, 1, 0, false}, {0, 0, 1, false}, {6, 0, 0, false}};
  for (const Case& c : cases) {
    w.controls.command.output_average = c.average;
    w.controls.command.output_inversion_results = c.results;
    choose_format(c.code);
    EXPECT_EQ(w.controls.visible.output_flag_values, c.shown) << c.code << c.average << c.results;
    // The check boxes' own clicks follow the same rule.
    w.controls.command.output_average = 1 - c.average;
    w.output_flag_values_click();
    EXPECT_EQ(w.controls.visible.output_flag_values,
              c.code == 0 && c.average == 1 && c.results == 0);
  }
}

TEST_F(OptionHandlersTest, LineDataTypeAndTabRules) {
  struct LineCase {
    int32_t code, line;
    bool shown;
  };
  const LineCase lines[] = {{0, 0, true},  {0, -1, true}, {0, 2, false}, {3, 1, false},
                            {2, 0, false}, {4, 0, false}, {7, 0, true}};
  for (const LineCase& c : lines) {
    w.controls.line_number.index = c.line;
    choose_format(c.code);
    EXPECT_EQ(w.controls.visible.line_options, c.shown) << c.code << " line " << c.line;
  }

  w.controls.data_type.index = 1;
  w.data_type_click();
  EXPECT_EQ(w.controls.visible.positive_mx_caption, "Only output positive Phz");
  EXPECT_TRUE(w.controls.visible.cr_options);
  w.controls.data_type.index = 0;
  w.data_type_click();
  EXPECT_EQ(w.controls.visible.positive_mx_caption, "Only output positive Mx");
  EXPECT_FALSE(w.controls.visible.cr_options);

  // The UBC 3-D tab keeps only for format 2; leaving any tab closes the dipole list.
  struct TabCase {
    int32_t code, previous, chosen, shown;
  };
  const TabCase tabs[] = {{0, 1, 3, 1}, {2, 1, 3, 3}, {0, 0, 2, 2}};
  for (const TabCase& c : tabs) {
    choose_format(c.code);
    w.controls.dipole_list_visible = true;
    w.dipole_list_closed = -1;
    w.controls.output_tab = c.chosen;
    w.output_tab_click(c.previous);
    EXPECT_EQ(w.controls.output_tab, c.shown) << c.code << " tab " << c.chosen;
    EXPECT_FALSE(w.controls.dipole_list_visible);
    EXPECT_EQ(w.dipole_list_closed, 0);
  }
  // Format 1 leaves the UBC 3-D tab for the first.
  w.controls.output_tab = 3;
  choose_format(1);
  EXPECT_EQ(w.controls.output_tab, 0);

  w.controls.errors.resistivity_chosen = false;
  w.error_method_click();
  EXPECT_TRUE(w.controls.visible.voltage_error);
  EXPECT_FALSE(w.controls.visible.resistivity_error);
}

TEST_F(OptionHandlersTest, RipChoosesMapCoordinatesAndListsComponents) {
  db().Execute("INSERT INTO [Readings Data Table] (Owner, Component) VALUES (1, 'Hz')");
  struct Case {
    const char* array;
    const char* label;
    int32_t coordinates;
  };
  const Case cases[] = {
      {"RIP", "Component", 1}, {"CSEM", "Component", 0}, {"Dipole-Dipole", "Data Sense", 0}};
  for (const Case& c : cases) {
    w.controls.array_type.clear();
    w.controls.array_type.add(c.array);
    w.select(w.controls.array_type, 0);
    EXPECT_EQ(w.controls.data_sense_label, c.label) << c.array;
    EXPECT_EQ(w.controls.output_coordinates.index, c.coordinates) << c.array;
  }
  EXPECT_EQ(w.controls.data_sense.texts(), std::vector<std::string>{"Overlap"});
}

TEST_F(OptionHandlersTest, WindowSetLoadsCentresEdgesAndTheReadingsMxInterval) {
  struct Case {
    const char* name;
    Value mx_start, mx_end;
    const char* shown_start;
    const char* shown_end;
  };
  const Case cases[] = {
      {"readings processed over 20 to 600", Value(20.0), Value(600.0), "20.000", "600.000"},
      {"readings with Mx start 0 keep the set's", Value(0.0), Value(600.0), "100.000", "900.000"},
      {"an empty end keeps the set's", Value(20.0), Value(), "100.000", "900.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    db().Execute("DELETE FROM [Output Time Windows]");
    db::close_table_recordset(survey().time_windows);
    // An apostrophe in the name is matched as part of the value.
    const int32_t id = add_handler_window_set("O'Brien 2", 100, 900);
    add_handler_reading(id, c.mx_start, c.mx_end);
    w.controls.time_windows.clear();
    w.controls.time_windows.add("*O'Brien 2", id);
    w.select(w.controls.time_windows, 0);
    const processing::TimeWindowSet& set = processing::current_window_set();
    EXPECT_EQ(set.ID, id);
    EXPECT_EQ(set.NumWindows, 2);
    EXPECT_EQ(set.Windows, (std::vector<float>{20, 40}));
    EXPECT_EQ(set.Widths, (std::vector<float>{10, 20}));
    EXPECT_EQ(set.FirstDelay, 15.0f);
    EXPECT_EQ(output_window_state().window_edges, (std::vector<float>{15, 30, 50}));
    EXPECT_EQ(w.controls.mx_start, c.shown_start);
    EXPECT_EQ(w.controls.mx_end, c.shown_end);
    EXPECT_EQ(set.MxStart, static_cast<float>(*util::entry_number(c.shown_start)));
    EXPECT_EQ(prompt_->beeps(), 0);
  }

  // Of several stored intervals the lowest pair wins.
  const int32_t id = processing::current_window_set().ID;
  add_handler_reading(id, Value(10.0), Value(700.0));
  w.time_windows_click();
  EXPECT_EQ(w.controls.mx_start, "10.000");

  // A name without a row: no set, a beep, the boxes as they were.
  w.controls.time_windows.add("Gone", 99);
  w.select(w.controls.time_windows, 1);
  EXPECT_EQ(processing::current_window_set().ID, -1);
  EXPECT_EQ(prompt_->beeps(), 1);
  EXPECT_EQ(w.controls.mx_start, "10.000");
  // Nothing chosen is no set either.
  w.controls.time_windows.index = -1;
  w.time_windows_click();
  EXPECT_EQ(prompt_->beeps(), 2);
}

TEST_F(OptionHandlersTest, DipoleListClickSequences) {
  struct Case {
    const char* name;
    std::vector<std::vector<int32_t>> clicks;  // items chosen before each click
    std::string shown;
    int32_t count;
    std::vector<bool> chosen;
    std::vector<bool> selected;  // dipole_selected
  };
  const Case cases[] = {
      {"two of three", {{1, 2}}, "25,50", 2, {false, true, true, false}, {true, true, false}},
      // The count of 0 means every dipole; the flags of the last count stay.
      {"then All Dipoles",
       {{1, 2}, {0, 1, 2}},
       "All Dipoles",
       0,
       {true, false, false, false},
       {true, true, false}},
      {"all three one by one",
       {{1}, {1, 2}, {1, 2, 3}},
       "All Dipoles",
       0,
       {true, false, false, false},
       {true, true, true}},
      {"a dipole replaces All Dipoles",
       {{0, 3}},
       "100",
       1,
       {false, false, false, true},
       {false, false, true}},
      {"nothing chosen",
       {{}},
       "All Dipoles",
       0,
       {true, false, false, false},
       {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list_dipoles({"25", "50", "100"});
    for (const std::vector<int32_t>& items : c.clicks) {
      w.controls.dipole_chosen.assign(4, false);
      for (const int32_t i : items) w.controls.dipole_chosen[static_cast<size_t>(i)] = true;
      w.dipole_list_click();
    }
    EXPECT_EQ(w.controls.dipole_selections, c.shown);
    EXPECT_EQ(w.selected_dipole_count, c.count);
    EXPECT_EQ(w.controls.dipole_chosen, c.chosen);
    EXPECT_EQ(w.dipole_selected, c.selected);
    EXPECT_EQ(output_window_state().events_busy, 0);
  }

  // While busy the list's click does nothing.
  list_dipoles({"25", "50", "100"});
  w.controls.dipole_chosen = {false, true, false, false};
  output_window_state().events_busy = -1;
  w.dipole_list_click();
  EXPECT_EQ(w.controls.dipole_selections, "All Dipoles");
  output_window_state().events_busy = 0;
}

TEST_F(OptionHandlersTest, LostFocusKeepsTheButtonFromReopeningTheList) {
  list_dipoles({"25", "50"});
  w.dropdown_click();
  EXPECT_TRUE(w.controls.dipole_list_visible);
  // The button's press takes the focus from the list first.
  w.dipole_list_lost_focus();
  EXPECT_FALSE(w.controls.dipole_list_visible);
  EXPECT_EQ(w.dipole_list_closed, -1);
  w.dropdown_click();
  EXPECT_FALSE(w.controls.dipole_list_visible);
  EXPECT_EQ(w.dipole_list_closed, 0);
  w.dropdown_click();
  EXPECT_TRUE(w.controls.dipole_list_visible);
  w.dropdown_click();
  EXPECT_FALSE(w.controls.dipole_list_visible);
}

TEST_F(OptionHandlersTest, OutputTransformColoursTheButtonAndRebuildsTheMap) {
  int dialogs = 0;
  geometry::PointTransform chosen;
  chosen.x_scale = 2;
  bool cancel = false;
  OutputWindowServices services;
  services.show_transform_dialog = [&] {
    ++dialogs;
    if (cancel) return;
    geometry::geometry_state().dialog_transform = chosen;
    geometry::geometry_state().transform_dialog_cancelled = 0;
  };
  int draws = 0;
  services.draw_site_map = [&] { ++draws; };
  OutputWindow t(services);
  t.controls.output_coordinates.index = 1;
  struct Case {
    const char* name;
    double x_scale;
    bool cancelled, red;
    int16_t use;
  };
  const Case cases[] = {{"a scale of 2", 2, false, true, -1},
                        {"cancelled: kept", 1, true, true, -1},
                        {"the identity again", 1, false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chosen.x_scale = c.x_scale;
    cancel = c.cancelled;
    processing::processing_state().site_map.data.is_valid = -1;
    const int before = draws;
    t.define_output_transform_click();
    EXPECT_EQ(t.controls.visible.transform_button_red, c.red);
    EXPECT_EQ(t.use_output_transform, c.use);
    EXPECT_EQ(processing::processing_state().site_map.data.is_valid, 0);
    EXPECT_EQ(draws, before + 1);
  }
  EXPECT_EQ(dialogs, 3);
}

}  // namespace
}  // namespace orvex::output

// The main window's return to its empty state and the emptying of the display arrays.
#include "import/store/reading_store_state.h"
#include "processing/display_reset.h"
#include "processing/processing_state.h"
#include "processing/stage_timing.h"
#include "program/program_hooks.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace orvex::processing {
namespace {

// Records every step the reset takes on the window, in order.
class RecordingForm final : public DatabaseForm {
 public:
  void erase(FormControl c) override { steps.push_back("erase " + name(c)); }
  void clear_all(FormControl c) override { steps.push_back("clear " + name(c)); }
  void set_visible(FormControl c, bool on) override {
    steps.push_back((on ? "show " : "hide ") + name(c));
    visible[c] = on;
  }
  void clear_cells(FormControl c) override { steps.push_back("cells " + name(c)); }
  void set_program_label(int element, const std::string& caption) override {
    steps.push_back("label " + std::to_string(element) + " '" + caption + "'");
  }
  void unload_em_inversion_config() override { steps.push_back("unload EM config"); }
  static std::string name(FormControl c) {
    static const char* names[] = {"Picture_site_map",
                                  "Grapher32_data",
                                  "Grapher_res",
                                  "Grapher_mx",
                                  "Grapher_electrodes",
                                  "Grid_station_values",
                                  "qzGraph_inversion_RMS",
                                  "qzGraph_EM_profile",
                                  "Picture_EM_model",
                                  "VScroll_EM_scale",
                                  "Check_EM_inversion_config",
                                  "Picture_database",
                                  "Splitter_database"};
    return names[static_cast<int>(c)];
  }
  std::vector<std::string> steps;
  std::map<FormControl, bool> visible;
};

TEST(DisplayReset, ClearDatabaseFormRunsItsStepsInOrder) {
  for (bool em_open : {false, true}) {
    RecordingForm form;
    processing_state().database_form = &form;
    view::view_state().em_inversion_config_open = em_open;
    processing_state().current_stage_name = "Display database structure ";
    int emptied = 0;
    processing_state().display_array_resets = {[&] { ++emptied; }};
    clear_database_form();
    std::vector<std::string> expected = {"erase Picture_site_map",
                                         "clear Grapher32_data",
                                         "clear Grapher_res",
                                         "clear Grapher_mx",
                                         "show Grid_station_values",
                                         "show Grapher_res",
                                         "show Grapher_mx",
                                         "clear Grapher_electrodes",
                                         "show Grapher_electrodes",
                                         "clear qzGraph_inversion_RMS",
                                         "hide qzGraph_inversion_RMS",
                                         "clear qzGraph_EM_profile",
                                         "hide qzGraph_EM_profile",
                                         "hide Picture_EM_model",
                                         "hide VScroll_EM_scale",
                                         "hide Check_EM_inversion_config",
                                         "cells Grid_station_values",
                                         "show Picture_database",
                                         "label 2 ''",
                                         "label 3 ''",
                                         "hide Splitter_database"};
    if (em_open) expected.insert(expected.begin() + 16, "unload EM config");
    EXPECT_EQ(form.steps, expected);
    EXPECT_TRUE(processing_state().current_stage_name.empty());
    EXPECT_EQ(emptied, 1);
    for (FormControl c : {FormControl::Grid_station_values, FormControl::Grapher_res,
                          FormControl::Grapher_mx, FormControl::Grapher_electrodes})
      EXPECT_TRUE(form.visible[c]);
    for (FormControl c : {FormControl::qzGraph_inversion_RMS, FormControl::qzGraph_EM_profile,
                          FormControl::Picture_EM_model})
      EXPECT_FALSE(form.visible[c]);
    processing_state().database_form = nullptr;
  }
}

TEST(DisplayReset, NextStageAfterTheResetReportsNoFinishedStage) {
  std::string finished, current;
  update_stage_timing(0, finished, current, "Create database backup ");
  clear_database_form();
  update_stage_timing(0, finished, current, "Display database structure ");
  EXPECT_EQ(finished, "");
  EXPECT_EQ(current, "Display database structure ");
}

TEST(DisplayReset, DisplayArraysEmptyButTheWindowCountStays) {
  ProcessingState& s = processing_state();
  s.current_window_set.NumWindows = 3;
  s.current_window_set.Windows = {1, 2, 3};
  s.current_window_set.Widths = {1, 1, 1};
  s.decay_matrix.resize(5);
  s.em_curve_values = {1, 2};
  s.em_curve_means = {1, 2};
  reset_display_arrays();
  EXPECT_EQ(s.current_window_set.NumWindows, 3);
  EXPECT_TRUE(s.current_window_set.Windows.empty());
  EXPECT_TRUE(s.current_window_set.Widths.empty());
  EXPECT_EQ(s.decay_matrix.windows(), 0);
  EXPECT_TRUE(s.decay_matrix.stored_values().empty());
  EXPECT_TRUE(s.em_curve_values.empty() && s.em_curve_means.empty());
}

TEST(DisplayReset, InstalledHooksReleaseTheBlobBuffers) {
  install_program_hooks();
  import::reading_store_state().decay_buffer = kestrine::dao::Bytes(24, 1);
  import::reading_store_state().comment_buffer = kestrine::dao::Bytes(8, 2);
  reset_display_arrays();
  EXPECT_TRUE(import::reading_store_state().decay_buffer.empty());
  EXPECT_TRUE(import::reading_store_state().comment_buffer.empty());
}

}  // namespace
}  // namespace orvex::processing

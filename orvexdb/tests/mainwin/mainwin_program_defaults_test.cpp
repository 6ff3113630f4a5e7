// The program-defaults dialog without widgets: loading and its corrections, the checks
// on "Done" in their order, what is stored, and the menu command around the dialog.
#include "../support/survey_db_test_support.h"

#include "commands/main_window_services.h"
#include "commands/shell_services.h"
#include "db/readings/survey_types.h"
#include "display/display_state.h"
#include "export/error_definitions.h"
#include "import/import_state.h"
#include "mainwin/preferences/program_defaults.h"
#include "processing/processing_state.h"
#include "util/runtime/program_preferences.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::mainwin {
namespace {

using kestrine::prompt::Answer;
using Entries = ProgramDefaultsEntries;

class ProgramDefaultsTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    commands::main_window_services().set_check_box = [this](std::string_view box, int32_t value) {
      box_call(box == "Check_show_all"     ? "show all"
               : box == "Check_auto_scale" ? "scale"
                                           : box,
               value == 1);
    };
    limits_.set_decay_plot_limits = [this] { calls_.push_back("decay limits"); };
    limits_.set_panel_plot_limits = [this](int32_t p) {
      calls_.push_back("panel " + std::to_string(p));
    };
    redraw_.refresh_database_display = [this](bool& full) {
      calls_.push_back(full ? "refresh full" : "refresh");
    };
    show_.display_node = [this](int32_t node, bool defer, int32_t&) {
      calls_.push_back("show node " + std::to_string(node) + (defer ? " deferred" : "") +
                       " after reset " + std::to_string(view::view_state().current_node));
    };
    limits_.display_value_ticked = [this] { return display_value_; };
  }
  void box_call(std::string_view name, bool on) {
    calls_.push_back(std::string(name) + (on ? " on" : " off") +
                     (util::util_state().events_suppressed ? " quietly" : " LOUD"));
  }
  util::ProgramPreferences& prefs() { return util::program_preferences(); }
  // The values a case of a table starts from; the recording services stay.
  void reset_program_state_values() {
    util::reset_program_preferences();
    display::reset_display_state();
    view::reset_view_state();
    import::import_state().tem_merge_marker = {};
    util::util_state().events_suppressed = false;
    util::util_state().dialog_mode = -1;
  }

  std::vector<std::string> calls_;
  bool display_value_ = false;
  NodeShowServices show_;
  PlotLimitServices limits_;
  commands::MainWindowDisplay redraw_;
  commands::SavePreferences save_ = [this] { calls_.push_back("save"); };
};

TEST_F(ProgramDefaultsTest, DoneWithoutAnEditStoresAndSavesNothing) {
  prefs().mx_start_time = 400;
  util::util_state().dialog_cancelled = 0;
  ProgramDefaultsDialog dialog(save_);
  // Loading changes the texts; that is not an edit.
  EXPECT_FALSE(dialog.settings_changed());
  dialog.entries().mx_start = "100";  // typed, but the form never reported an edit
  EXPECT_TRUE(dialog.done());
  EXPECT_TRUE(dialog.closed());
  EXPECT_EQ(util::util_state().dialog_cancelled, -1);
  EXPECT_EQ(prefs().mx_start_time, 400);
  EXPECT_TRUE(calls_.empty());

  // Through the menu: no plot points, no redraw.
  commands::shell_services().show_program_defaults = [this] {
    ProgramDefaultsDialog d(save_);
    d.done();
  };
  menu_set_plot_defintions(show_, limits_, redraw_);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(util::util_state().dialog_mode, -1);
}

TEST_F(ProgramDefaultsTest, FirstFailingCheckIsShownAndNothingIsStored) {
  struct Case {
    const char* message;
    std::function<void(Entries&)> edit;
  };
  const Case cases[] = {
      {"The default elevation is not valid", [](Entries& e) { e.default_elevation = "high"; }},
      // Only the first failure is shown.
      {"The default elevation is not valid",
       [](Entries& e) {
         e.default_elevation = "";
         e.current_prefix = "";
       }},
      {"The Mx start value is not valid", [](Entries& e) { e.mx_start = "abc"; }},
      {"The Mx end value is not valid",
       [](Entries& e) {
         e.mx_start = "-1";
         e.mx_end = "x";
       }},
      {"The Mx start value is not valid", [](Entries& e) { e.mx_start = "-1"; }},
      {"The Mx start must be less than the Mx end value",
       [](Entries& e) {
         e.mx_start = "0";
         e.mx_end = "0";
       }},
      {"The Geosoft current electrode prefix not valid",
       [](Entries& e) { e.current_prefix = "  "; }},
      {"The Geosoft potential electrode prefix not valid",
       [](Entries& e) { e.potential_prefix = ""; }},
      {"The SEM channel value is not valid", [](Entries& e) { e.sem_channel = "0"; }},
      // A window index that rounds to 0 cannot be stored.
      {"The SEM channel value is not valid", [](Entries& e) { e.sem_channel = "0.4"; }},
      {"The TEM merge channel centre value is not valid",
       [](Entries& e) { e.merge_centre = "0.4"; }},
      {"The TEM merge channel width value is not valid", [](Entries& e) { e.merge_width = "-1"; }},
      {"The TEM SEM threshold is not valid", [](Entries& e) { e.sem_threshold = "abc"; }},
      {"The TEM SEM threshold value is not valid", [](Entries& e) { e.sem_threshold = "0"; }},
      {"The Max Res value should be larger than the min",
       [](Entries& e) {
         e.min_range[0] = "5";
         e.max_range[0] = "1";
       }},
      {"The Min Mx value is not valid", [](Entries& e) { e.min_range[3] = "x"; }},
      {"The Max SD value is not valid", [](Entries& e) { e.max_range[9] = ""; }},
      {"The minimum channel must be less than the maximum",
       [](Entries& e) {
         e.min_channel = "5";
         e.max_channel = "5";
       }},
      {"The minimum channel value is not valid", [](Entries& e) { e.min_channel = "-1"; }},
      {"The maximum channel value is not valid", [](Entries& e) { e.max_channel = ""; }},
      {"The minimum IP x must be less than the maximum",
       [](Entries& e) {
         e.min_time[0] = "10";
         e.max_time[0] = "10";
       }},
      {"The maximum EM y value is not valid", [](Entries& e) { e.max_decay[1] = "x"; }},
      {"The minimum EM x value is not valid", [](Entries& e) { e.min_time[1] = ""; }},
      {"The minimum phase value is not valid", [](Entries& e) { e.min_time[2] = "?"; }},
      {"The minimum Real must be less than the maximum",
       [](Entries& e) { e.min_decay[2] = "200"; }},
      {"The minimum Imag must be less than the maximum",
       [](Entries& e) {
         e.min_decay[3] = "5";
         e.max_decay[3] = "1";
       }},
      // Log cutoffs must be positive: a log axis cannot start at 0.
      {"The IP graph X log cutoff value is not valid",
       [](Entries& e) { e.ip_log_x_cutoff = "abc"; }},
      {"The EM graph Y log cutoff value is not valid", [](Entries& e) { e.log_y_cutoff = "0"; }},
      {"You have not specified an IP error floor", [](Entries& e) { e.errors.mx_floor = ""; }},
      {"The voltage error terms are not valid",
       [](Entries& e) {
         e.errors.vp_percent = "0";
         e.errors.vp_floor = "0";
       }},
  };
  for (const Case& c : cases) {
    reset_program_state_values();
    util::util_state().dialog_cancelled = -1;
    ProgramDefaultsDialog dialog(save_);
    c.edit(dialog.entries());
    dialog.edited();
    prompt_->clear();
    prompt_->queue_answer(Answer::Ok);
    EXPECT_FALSE(dialog.done()) << c.message;
    EXPECT_FALSE(dialog.closed()) << c.message;
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(util::util_state().dialog_cancelled, -1) << c.message;
    EXPECT_EQ(prefs().mx_start_time, 590) << c.message;
    EXPECT_EQ(prefs().geosoft_current_prefix, "C") << c.message;
    EXPECT_EQ(prefs().sem_delay_window, 26) << c.message;
    EXPECT_EQ(prefs().ip_graph_max_time, 2000) << c.message;
    EXPECT_EQ(util::program_preferences().res_error_method, 0) << c.message;
    EXPECT_TRUE(calls_.empty()) << c.message;
  }
}

TEST_F(ProgramDefaultsTest, AcceptedEntriesAreStoredAsTheirPreferences) {
  struct Case {
    const char* what;
    std::function<void(Entries&)> edit;
    std::function<void(const util::ProgramPreferences&)> check;
  };
  const Case cases[] = {
      {"both Mx blank keep MxTimes",
       [](Entries& e) {
         e.mx_start = " ";
         e.mx_end = "";
       },
       [](const auto& p) {
         EXPECT_EQ(p.mx_start_time, 590);
         EXPECT_EQ(p.mx_end_time, 1450);
       }},
      {"Mx stored",
       [](Entries& e) {
         e.mx_start = "100";
         e.mx_end = "900.5";
       },
       [](const auto& p) {
         EXPECT_EQ(p.mx_start_time, 100);
         EXPECT_EQ(p.mx_end_time, 900.5f);
       }},
      {"equal colour range",
       [](Entries& e) {
         e.min_range[0] = "3";
         e.max_range[0] = "3";
       },
       [](const auto& p) {
         EXPECT_EQ(p.colour_ranges[1], (std::pair<double, double>{3, 3}));
       }},
      {"channels 0 and 5",
       [](Entries& e) {
         e.min_channel = "0";
         e.max_channel = "5";
       },
       [](const auto& p) { EXPECT_EQ(p.decay_plot_last_channel, 5); }},
      {"channels 5 and 0",
       [](Entries& e) {
         e.min_channel = "5";
         e.max_channel = "0";
       },
       [](const auto& p) { EXPECT_EQ(p.decay_plot_first_channel, 5); }},
      {"channels blank",
       [](Entries& e) {
         e.min_channel = "";
         e.max_channel = " ";
       },
       [](const auto& p) {
         EXPECT_EQ(p.decay_plot_first_channel, 0);
         EXPECT_EQ(p.decay_plot_last_channel, 0);
       }},
      {"window indexes rounded half to even",
       [](Entries& e) {
         e.sem_channel = "2.5";
         e.merge_centre = "3.5";
         e.merge_width = "0.5";
       },
       [](const auto& p) {
         EXPECT_EQ(p.sem_delay_window, 2);
         EXPECT_EQ(p.tem_merge_centre_window, 4);
         EXPECT_EQ(p.tem_merge_taper_width, 0);
       }},
      {"prefixes trimmed",
       [](Entries& e) {
         e.current_prefix = " A ";
         e.potential_prefix = "M\t";
       },
       [](const auto& p) {
         EXPECT_EQ(p.geosoft_current_prefix, "A");
         EXPECT_EQ(p.geosoft_potential_prefix, "M");
       }},
      {"lists and boxes",
       [](Entries& e) {
         e.plotpoint_convention = 3;
         e.decoupling_method = 2;
         e.averaging_method = 1;
         e.topo_interpolation = {false, true, false};
         e.log_x = false;
         e.ip_log_y = true;
         e.ip_log_y_cutoff = ".5";
         e.skipped_readings = true;
       },
       [](const auto& p) {
         EXPECT_EQ(p.plotpoint_convention, 3);
         EXPECT_EQ(p.DecouplingMethod, 2);
         EXPECT_EQ(p.AveragingMethod, 1);
         EXPECT_EQ(p.ElevationInterpolation, 1);
         EXPECT_EQ(p.em_graph_log_x, 0);
         EXPECT_EQ(p.ip_graph_log_y, 1);
         EXPECT_EQ(p.ip_graph_log_y_cutoff, 0.5f);
         EXPECT_EQ(p.show_skipped_readings, 1);
       }},
      {"threshold and elevation",
       [](Entries& e) {
         e.sem_threshold = "1e-3";
         e.default_elevation = "-12.5";
       },
       [](const auto& p) {
         EXPECT_EQ(p.TEMSEMThreshold, 0.001f);
         EXPECT_EQ(p.DefaultElevation, -12.5f);
       }},
  };
  for (const Case& c : cases) {
    reset_program_state_values();
    ProgramDefaultsDialog dialog(save_);
    c.edit(dialog.entries());
    dialog.edited();
    EXPECT_TRUE(dialog.done()) << c.what;
    EXPECT_EQ(util::util_state().dialog_cancelled, 0) << c.what;
    c.check(prefs());
  }
}

TEST_F(ProgramDefaultsTest, LoadingCorrectsChoicesEvenWhenCancelled) {
  prefs().plotpoint_convention = 7;
  prefs().DecouplingMethod = 9;
  prefs().AveragingMethod = -2;
  prefs().auto_scale_repeat_graph = 5;
  prefs().em_graph_log_y = 2;
  prefs().ElevationInterpolation = 2;
  util::util_state().dialog_mode = -1;
  ProgramDefaultsDialog dialog(save_);
  const Entries& e = dialog.entries();
  EXPECT_EQ(kPlotpointConventions[static_cast<size_t>(e.plotpoint_convention)],
            std::string("Geosoft"));
  EXPECT_EQ(kDecouplingMethods[static_cast<size_t>(e.decoupling_method)],
            std::string("Three fundamental frequencies"));
  EXPECT_EQ(e.averaging_method, 0);
  EXPECT_FALSE(e.auto_response);
  EXPECT_FALSE(e.log_y);
  EXPECT_EQ(e.topo_interpolation, (std::array<bool, 3>{false, false, true}));
  EXPECT_EQ(dialog.page(), 1);
  dialog.cancel();
  EXPECT_EQ(util::util_state().dialog_cancelled, -1);
  EXPECT_EQ(prefs().plotpoint_convention, 0);
  EXPECT_EQ(commands::shell_state().previous_plotpoint_convention, 0);
  EXPECT_EQ(prefs().DecouplingMethod, 3);
  EXPECT_EQ(prefs().AveragingMethod, 0);
  EXPECT_EQ(prefs().auto_scale_repeat_graph, 0);
  EXPECT_EQ(prefs().em_graph_log_y, 0);

  // The page follows dialog_mode; an unknown interpolation leaves box 0 ticked.
  for (int32_t mode : {0, 3}) {
    util::util_state().dialog_mode = mode;
    prefs().ElevationInterpolation = 7;
    ProgramDefaultsDialog d(save_);
    EXPECT_EQ(d.page(), mode);
    EXPECT_EQ(d.entries().topo_interpolation, (std::array<bool, 3>{true, false, false}));
  }
}

TEST_F(ProgramDefaultsTest, CsemDataChangeCaptionsButtonsAndMessages) {
  view::view_state().display_survey_type = db::code(db::SurveyType::Csem);
  ProgramDefaultsDialog dialog(save_);
  const Entries& e = dialog.entries();
  EXPECT_EQ(e.min_label[0], "Min AppRho");
  EXPECT_EQ(e.min_label[3], "Min Phase");
  EXPECT_EQ(e.min_label[6], "Min Mag");
  EXPECT_EQ(e.min_label[7], "Min Real/imag");
  EXPECT_EQ(e.min_label[1], "Min Res % Error");
  const std::array<bool, 10> visible = {false, true,  true,  false, true,
                                        true,  false, false, true,  false};
  EXPECT_EQ(e.limits_button_visible, visible);
  dialog.entries().min_range[0] = "10";
  dialog.entries().max_range[0] = "1";
  dialog.edited();
  prompt_->queue_answer(Answer::Ok);
  EXPECT_FALSE(dialog.done());
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"The Max AppRho value should be larger than the min"});

  view::view_state().display_survey_type = 1;
  ProgramDefaultsDialog other(save_);
  EXPECT_EQ(other.entries().max_label[0], "Max Res");
  EXPECT_EQ(other.entries().limits_button_visible,
            (std::array<bool, 10>{true, true, true, true, true, true, true, true, true, true}));
}

TEST_F(ProgramDefaultsTest, TopographyBoxesActAsOneChoice) {
  ProgramDefaultsDialog dialog(save_);
  auto& boxes = dialog.entries().topo_interpolation;
  dialog.click_topography_box(0, false);  // unticking the ticked box ticks it again
  EXPECT_EQ(boxes, (std::array<bool, 3>{true, false, false}));
  EXPECT_TRUE(dialog.settings_changed());
  dialog.click_topography_box(2, true);
  EXPECT_EQ(boxes, (std::array<bool, 3>{false, false, true}));
  EXPECT_FALSE(util::util_state().events_suppressed);
  // While events are suppressed the handler does nothing.
  util::util_state().events_suppressed = true;
  dialog.click_topography_box(1, true);
  EXPECT_EQ(boxes, (std::array<bool, 3>{false, false, true}));
}

TEST_F(ProgramDefaultsTest, SetLimitsCopiesOnlyRowsWithData) {
  auto& ranges = view::view_state().value_ranges;
  for (auto& r : ranges) r = {1e32f, -1e32f};
  ProgramDefaultsDialog empty(save_);
  const Entries before = empty.entries();
  empty.set_limits(10);
  EXPECT_EQ(empty.entries().min_range, before.min_range);
  EXPECT_EQ(empty.entries().max_range, before.max_range);
  EXPECT_FALSE(empty.settings_changed());

  ranges[1] = {2.5f, 1500};  // row 0, resistivity
  ranges[9] = {-0.25f, 40};  // row 6, Vp
  ranges[0] = {7, 7};        // row 9, SD: empty, left as it is
  ProgramDefaultsDialog dialog(save_);
  dialog.set_limits(10);
  const Entries& e = dialog.entries();
  EXPECT_EQ(e.min_range[0], " 2.5");
  EXPECT_EQ(e.max_range[0], " 1500");
  EXPECT_EQ(e.min_range[6], "-.25");
  EXPECT_EQ(e.max_range[6], " 40");
  EXPECT_EQ(e.min_range[9], before.min_range[9]);
  EXPECT_TRUE(dialog.settings_changed());
  // One row's button copies that row only.
  ProgramDefaultsDialog one(save_);
  one.set_limits(6);
  EXPECT_EQ(one.entries().min_range[6], "-.25");
  EXPECT_EQ(one.entries().min_range[0], before.min_range[0]);
}

TEST_F(ProgramDefaultsTest, DoneSavesSetsTheMainWindowBoxesQuietlyAndClearsTheMergeMarker) {
  import::import_state().tem_merge_marker = {12.5, 10, 15};
  ProgramDefaultsDialog dialog(save_);
  dialog.entries().auto_response = true;
  dialog.edited();
  ASSERT_TRUE(dialog.done());
  EXPECT_EQ(calls_, (std::vector<std::string>{"save", "show all off quietly", "scale on quietly"}));
  EXPECT_FALSE(util::util_state().events_suppressed);
  EXPECT_EQ(import::import_state().tem_merge_marker.centre_time, -1);
  EXPECT_EQ(import::import_state().tem_merge_marker.taper_end, 0);
  EXPECT_EQ(prefs().auto_scale_repeat_graph, 1);
}

TEST_F(ProgramDefaultsTest, MenuCommandRedrawsAfterStoredValues) {
  struct Case {
    bool change_convention;
    bool display_value;
    std::vector<std::string> calls;
    int16_t site_map_drawn;
  };
  const Case cases[] = {
      {false, false, {"decay limits", "panel 0", "panel 1", "refresh full"}, -1},
      {false, true, {"decay limits", "panel 0", "panel 1", "refresh full"}, 0},
      {true,
       false,
       {"show node 4 after reset -1", "decay limits", "panel 0", "panel 1", "refresh full"},
       -1},
  };
  for (const Case& c : cases) {
    reset_program_state_values();
    display::DisplayState& display = display::display_state();
    view::ViewState& view = view::view_state();
    display.panel_count = 2;
    view.current_node = 4;
    view.decay_graph_valid = true;
    processing::processing_state().site_map.site_map_drawn = -1;
    display_value_ = c.display_value;
    commands::shell_services().show_program_defaults = [this, &c] {
      EXPECT_EQ(util::util_state().dialog_mode, 0);
      ProgramDefaultsDialog d(save_);
      if (c.change_convention) d.entries().plotpoint_convention = 2;
      d.entries().min_channel = "1";
      d.edited();
      EXPECT_TRUE(d.done());
    };
    calls_.clear();
    menu_set_plot_defintions(show_, limits_, redraw_);
    std::vector<std::string> expected = {"save", "show all off quietly", "scale off quietly"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(calls_, expected);
    EXPECT_EQ(processing::processing_state().site_map.site_map_drawn, c.site_map_drawn);
    EXPECT_FALSE(view.decay_graph_valid);
    EXPECT_EQ(util::util_state().dialog_mode, -1);
  }
}

TEST_F(ProgramDefaultsTest, MenuCommandReturnsAtOnceWhileBusyAndStopsWhenCancelled) {
  int shown = 0;
  commands::shell_services().show_program_defaults = [this, &shown] {
    ++shown;
    ProgramDefaultsDialog d(save_);
    d.cancel();
  };
  util::util_state().program_busy = true;
  menu_set_plot_defintions(show_, limits_, redraw_);
  EXPECT_EQ(shown, 0);
  util::util_state().program_busy = false;
  menu_set_plot_defintions(show_, limits_, redraw_);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(ProgramDefaultsTest, OpenersChooseThePageAndReadTheResult) {
  // Without a dialog nothing can be stored, and the user is told it is missing.
  prompt_->clear();
  EXPECT_EQ(open_program_defaults(3), -1);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"The Program Defaults dialog is not installed"});
  EXPECT_EQ(util::util_state().dialog_mode, -1);
  int32_t page = -5;
  commands::shell_services().show_program_defaults = [this, &page] {
    ProgramDefaultsDialog d(save_);
    page = d.page();
    d.entries().mx_start = "600";
    d.edited();
    d.done();
  };
  EXPECT_EQ(open_program_defaults(3), 0);
  EXPECT_EQ(page, 3);
  EXPECT_EQ(prefs().mx_start_time, 600);
  EXPECT_EQ(util::util_state().dialog_mode, -1);
}

}  // namespace
}  // namespace orvex::mainwin

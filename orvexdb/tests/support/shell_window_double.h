// A main window without widgets for the start-up and exit tests: it keeps what the code
// sets and records the calls that change nothing visible.
#pragma once

#include "mainwin/shell/shell_window.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace orvex::mainwin::testing {

class RecordedWindow : public ShellWindow {
 public:
  double width = 15360, height = 11520;
  std::array<float, 3> ratios{0.24f, 0.673f, 0.8f};
  std::array<int32_t, 2> sections{-1, -1};
  std::array<float, 2> ratio_top{0.5f, 0.5f}, ratio_left{0.5f, 0.5f};
  std::array<std::string, 4> labels{"Orvex database", "x", "x", "x"};
  std::vector<std::string> recent;
  std::vector<int32_t> terminated;
  bool start_panel = false, outer_fitted = false, create_enabled = false, tree_ready = false;
  bool debug_checked = false, others_unloaded = false, terminated_program = false;
  int32_t size_sets = 0, ratio_sets = 0;

  void show_start_panel() override {
    start_panel = true;
    working_panels = false;
  }
  void fit_outer_splitter() override { outer_fitted = true; }
  double window_width() const override { return width; }
  double window_height() const override { return height; }
  void set_window_size(double w, double h) override {
    width = w;
    height = h;
    ++size_sets;
  }
  float splitter_ratio(int32_t s) const override { return ratios.at(static_cast<size_t>(s)); }
  void set_splitter_ratio(int32_t s, float r) override {
    ratios.at(static_cast<size_t>(s)) = r;
    ++ratio_sets;
  }
  // A panel the window does not have fails as a control read would.
  int32_t panel_colour_section(int32_t p) const override { return sections.at(idx(p)); }
  void set_panel_colour_section(int32_t p, int32_t s) override { sections.at(idx(p)) = s; }
  float panel_ratio_top(int32_t p) const override { return ratio_top.at(idx(p)); }
  float panel_ratio_left(int32_t p) const override { return ratio_left.at(idx(p)); }
  void set_panel_ratio_top(int32_t p, float r) override { ratio_top.at(idx(p)) = r; }
  void set_panel_ratio_left(int32_t p, float r) override { ratio_left.at(idx(p)) = r; }
  void terminate_panel(int32_t p) override {
    (void)sections.at(idx(p));
    terminated.push_back(p);
  }
  void set_label(int32_t i, const std::string& text) override {
    labels.at(static_cast<size_t>(i)) = text;
  }
  void enable_create_database() override { create_enabled = true; }
  void show_recent_databases(const std::vector<std::string>& captions) override {
    recent = captions;
    calls.push_back("recent list");
  }
  void prepare_survey_tree() override { tree_ready = true; }
  void set_debug_checked(bool checked) override { debug_checked = checked; }
  std::string caption;
  bool menus_shown = false, working_panels = false;
  int32_t panel_clears = 0, selected_node = 0;
  dbmaint::SurveyTreeControl* tree = nullptr;
  void set_caption(const std::string& c) override {
    caption = c;
    calls.push_back("caption");
  }
  void show_database_menus(bool shown) override { menus_shown = shown; }
  void show_working_panels() override {
    working_panels = true;
    start_panel = false;
  }
  void clear_panels() override { ++panel_clears; }
  void drop_pending_resize_redraw() override {}
  dbmaint::SurveyTreeControl* survey_tree() override { return tree; }
  // What a click on the node does in the window (nothing by default).
  std::function<void(int32_t node)> on_select;
  void select_node(int32_t node) override {
    selected_node = node;
    if (on_select) on_select(node);
  }
  // Every call that shows the open's progress, in order (tests add their own doubles').
  std::vector<std::string> calls;
  void set_busy_pointer(bool busy) override { calls.push_back(busy ? "busy" : "idle"); }
  void unload_other_windows() override { others_unloaded = true; }
  void request_termination() override { terminated_program = true; }

 private:
  static size_t idx(int32_t p) { return static_cast<size_t>(p); }
};

}  // namespace orvex::mainwin::testing

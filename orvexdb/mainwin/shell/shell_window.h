// What the start-up and the exit reach of the main window: its start panel, size and
// splitters, the pseudosection panels, the File and Debug menu items, the survey tree
// and the ending of the program. The Qt window implements it; tests record it.
#pragma once

#include "dbmaint/survey/survey_tree_control.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::mainwin {

class ShellWindow {
 public:
  virtual ~ShellWindow() = default;

  // The start panel covers the client area, the working panels stay hidden and the
  // plan and data frames take their start places.
  virtual void show_start_panel() = 0;
  // The outer splitter covers the client area.
  virtual void fit_outer_splitter() = 0;

  // Window size in twips.
  virtual double window_width() const = 0;
  virtual double window_height() const = 0;
  virtual void set_window_size(double width, double height) = 0;
  // RatioFromTop of Splitter_database (0), Splitter_pseudosection (1) and
  // Splitter_plot_display (2).
  virtual float splitter_ratio(int32_t splitter) const = 0;
  virtual void set_splitter_ratio(int32_t splitter, float ratio) = 0;

  // The pseudosection panel `panel` (from 0).
  virtual int32_t panel_colour_section(int32_t panel) const = 0;
  virtual void set_panel_colour_section(int32_t panel, int32_t section) = 0;
  virtual float panel_ratio_top(int32_t panel) const = 0;
  virtual float panel_ratio_left(int32_t panel) const = 0;
  virtual void set_panel_ratio_top(int32_t panel, float ratio) = 0;
  virtual void set_panel_ratio_left(int32_t panel, float ratio) = 0;
  // Releases the panel's drawing resources.
  virtual void terminate_panel(int32_t panel) = 0;

  // Label_program (index) caption.
  virtual void set_label(int32_t index, const std::string& caption) = 0;
  // "Create Database" of the File menu shown and enabled.
  virtual void enable_create_database() = 0;
  // The recent-database items at the foot of the File menu, entry 1 first; none hides
  // the separator.
  virtual void show_recent_databases(const std::vector<std::string>& captions) = 0;
  // The survey tree shows check boxes and a bold font.
  virtual void prepare_survey_tree() = 0;
  virtual void set_debug_checked(bool checked) = 0;

  // The window caption.
  virtual void set_caption(const std::string& caption) = 0;
  // The seven database menus shown while a database is open; "Undo last threshold
  // operation" is disabled either way.
  virtual void show_database_menus(bool shown) = 0;
  // The working panels replace the start panel.
  virtual void show_working_panels() = 0;
  // Every pseudosection panel cleared.
  virtual void clear_panels() = 0;
  // The display was just drawn at the panels' present sizes: a redraw still waiting for
  // earlier resizes to settle would only draw it again.
  virtual void drop_pending_resize_redraw() = 0;
  // The survey tree the open loads (none while the window has none).
  virtual dbmaint::SurveyTreeControl* survey_tree() = 0;
  // Highlights the node in the survey tree and selects it, which shows it in full.
  virtual void select_node(int32_t node) = 0;
  // The hourglass pointer while a long step runs (true), the default pointer after it.
  virtual void set_busy_pointer(bool busy) = 0;

  // Unloads the line-statistics and EM inversion configuration windows when loaded.
  virtual void unload_other_windows() = 0;
  // Ends the program: no further unload handling of any window.
  virtual void request_termination() = 0;
};

}  // namespace orvex::mainwin

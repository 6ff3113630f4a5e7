// Form_database ("IP Database"), the main window: the start panel, and the panel tree of
// three splitters with every control that the panel layouts place. Each panel's resize
// copies its controls' boxes (twips) into PanelBoxes, runs the panel's layout formula
// and copies the changed boxes back; the one-shot Timer_resize redraws the displays once
// the sizes have settled. The window installs itself as the processing layer's form.
#pragma once

#include "display/editor/reading_editor_keys.h"
#include "display/graph_api.h"
#include "mainwin/shell/main_window_layout.h"
#include "processing/display_reset.h"

#include <QMainWindow>

#include <map>
#include <memory>
#include <vector>

class QLabel;
class QTableView;
class QTimer;
namespace qel {
class Grapher;
class Splitter;
class VBTreeView;
}  // namespace qel

namespace orvex::mainwin_qt {

// The window's caption while no survey is open.
inline constexpr char kStartCaption[] = "IP Database";

class DatabaseForm : public QMainWindow,
                     public processing::DatabaseForm,
                     private mainwin::ResizeTimerTarget {
  Q_OBJECT

 public:
  // keys: what the window's keyboard shortcuts run.
  explicit DatabaseForm(
      QWidget* parent = nullptr,
      display::ReadingEditorKeyCommands keys = display::program_reading_editor_key_commands());
  ~DatabaseForm() override;

  // A control by name and index (nullptr when the window has none).
  QWidget* control(mainwin::Ctl c, int32_t index = 0) const;
  qel::Splitter* splitter(mainwin::Ctl c) const;
  qel::Grapher* graph(mainwin::Ctl c) const;
  QTimer* resizeTimer() const { return timer_resize_; }
  // The timer's work, callable from tests.
  void timerResizeTick(
      const commands::MainWindowDisplay& display = commands::program_main_window_display()) {
    mainwin::resize_timer_tick(*this, display);
  }
  // A control's box in twips, as the layouts see it.
  mainwin::ControlBox box(mainwin::Ctl c, int32_t index = 0) const;

  // processing::DatabaseForm
  void erase(processing::FormControl picture) override;
  void clear_all(processing::FormControl graph) override;
  void set_visible(processing::FormControl control, bool visible) override;
  bool is_visible(processing::FormControl control) const override;
  void clear_cells(processing::FormControl grid) override;
  void set_program_label(int element, const std::string& caption) override;
  void unload_em_inversion_config() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Hands the repeat graphs to the reading editor.
  void install_repeat_graphs(display::ReadingEditorKeyCommands keys);
  // Shows the reading editor's repeat grid in the grid control.
  void show_repeat_grid(QTableView& table);
  // ResizeTimerTarget
  void disarm_resize_timer() override;
  int32_t combo_view_index() const override;
  void refresh_graph(mainwin::Ctl graph, int32_t iAct) override;

  template <typename W>
  W* add(mainwin::Ctl c, QWidget* parent, mainwin::ControlBox design, int32_t index = 0);
  QWidget* add_panel(mainwin::Ctl c, QWidget* parent);
  void build_start_panel(QWidget* client);
  void build_left_panel(QWidget* panel);
  void build_upper_panel(QWidget* panel);
  void build_plot_panels(QWidget* upper, QWidget* lower);
  void configure(qel::Splitter* s, const mainwin::SplitterSettings& settings);
  // Runs a layout over every control's box and applies what it changed.
  template <typename F>
  void lay_out(F&& layout);
  void panel_resized(mainwin::Ctl panel, int32_t w, int32_t h);
  void arm_resize_timer();
  QWidget* form_control(processing::FormControl c) const;

  double dpi_x_ = 96;
  double dpi_y_ = 96;
  // The reading editor's view of the four repeat graphs.
  std::vector<std::unique_ptr<display::GraphApi>> repeat_graphs_;
  std::map<mainwin::PanelBoxes::Key, QWidget*> controls_;
  QTimer* timer_resize_ = nullptr;
};

}  // namespace orvex::mainwin_qt

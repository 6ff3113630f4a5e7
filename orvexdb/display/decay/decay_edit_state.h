// The decay-edit session of the reading editor: the picked decay point, the drag in
// progress with its rubber band, the values kept for undo, the one-shot timer that
// separates a click from a drag, the chargeability box beside the cursor and the status
// bar panels the graphs write. The count of pending edits, the per-reading pending marks
// and the drag state live with the node display (node_display_state.h).
// Reached through decay_edit_state(); reset_decay_edit_state() starts afresh.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::display {

// The last picked decay point.
struct DecayPick {
  int32_t group = 0;          // 1-based number of the shown repeat in the graph
  int32_t series = 0;         // as the graph reported it; the shown repeat's x column once armed
  int32_t data_point = 0;     // 1-based point of that repeat's curve
  int32_t repeat_row = 0;     // 1-based row among all repeats of the current cell
  int32_t display_index = 0;  // the repeat's element of display_readings
};

struct DragVertex {
  double x = 0, y = 0;
};

// The rubber band drawn over the graph while dragging: vertices 0..count (vertex 0, the
// picked point as plotted, is never drawn) and the dragged vertex.
struct DecayDragLine {
  std::vector<DragVertex> vertices;
  int32_t count = 0;
  int32_t dragged = 0;
  // Vertex i, the list growing to hold it.
  DragVertex& vertex(int32_t i);
};

// The working values each edited repeat had before its first unsaved edit, by repeat row
// (1..) and window (1..). Every row holds all windows of its own repeat, so repeats of
// different window counts are all undoable.
class DecayUndoStore {
 public:
  void clear() { rows_.clear(); }
  // Keeps values[1..n] (entry 0 unused) under repeat row `row`, with the repeat's
  // DecayEdited as it stood before the edit.
  void keep(int32_t row, std::vector<double> values, bool edited_before);
  bool holds(int32_t row) const;
  // The kept values of `row` (entry 0 unused); empty when none were kept.
  const std::vector<double>& values(int32_t row) const;
  bool edited_before(int32_t row) const;
  // Drops what was kept for `row` once its edit is saved or undone.
  void forget(int32_t row);

 private:
  struct Row {
    std::vector<double> values;
    bool edited_before = false;
  };
  std::vector<Row> rows_;
};

// Timer_decay_edit: a one-shot timer. The window installs one that calls
// Timer_decay_edit_Timer() when it fires; the default only keeps its settings, so tests
// fire it by calling the handler themselves.
class OneShotTimer {
 public:
  virtual ~OneShotTimer() = default;
  virtual void set_interval(int32_t ms) = 0;
  virtual int32_t interval() const = 0;
  virtual void set_enabled(bool on) = 0;
  virtual bool enabled() const = 0;
};

class ManualOneShotTimer final : public OneShotTimer {
 public:
  void set_interval(int32_t ms) override { interval_ = ms; }
  int32_t interval() const override { return interval_; }
  void set_enabled(bool on) override { enabled_ = on; }
  bool enabled() const override { return enabled_; }

 private:
  int32_t interval_ = 0;
  bool enabled_ = false;
};

// Text_edit_decay_mx, floating beside the cursor (twips).
struct FloatingTextBox {
  int32_t left = 0, top = 0, height = 285;
  bool visible = false;
  std::string text;
};

struct DecayEditState {
  DecayPick decay_pick;
  bool decay_drag_active = false;
  double decay_shift_base = 0;
  // Where the button went down on the picked point (twips), when the graph said so.
  bool decay_press_known = false;
  float decay_press_x = 0, decay_press_y = 0;
  DecayDragLine decay_drag_line;
  DecayUndoStore decay_undo_store;

  // Never null: the installed timer or the built-in one.
  OneShotTimer* Timer_decay_edit = nullptr;
  FloatingTextBox Text_edit_decay_mx;
  // Where Grapher32_data sits on the window (twips).
  int32_t Grapher32_data_left = 0, Grapher32_data_top = 0;
};

DecayEditState& decay_edit_state();
// Starts afresh; an installed timer stays installed (disabled).
void reset_decay_edit_state();
// Installs the window's timer (nullptr puts the built-in one back).
void install_decay_edit_timer(OneShotTimer* timer);

// DecayEditPending of display reading `index` (node_display_state's per-reading marks).
bool decay_edit_pending(int32_t index);
void set_decay_edit_pending(int32_t index, bool on);

}  // namespace orvex::display

#include "display/decay/decay_edit_state.h"

#include "display/display_revision.h"
#include "display/node/node_display_state.h"

namespace orvex::display {

namespace {

ManualOneShotTimer& built_in_timer() {
  static ManualOneShotTimer timer;
  return timer;
}

OneShotTimer*& installed_timer() {
  static OneShotTimer* timer = nullptr;
  return timer;
}

}  // namespace

DragVertex& DecayDragLine::vertex(int32_t i) {
  const auto k = static_cast<size_t>(i < 0 ? 0 : i);
  if (vertices.size() <= k) vertices.resize(k + 1);
  return vertices[k];
}

void DecayUndoStore::keep(int32_t row, std::vector<double> values, bool edited_before) {
  if (row < 0) return;
  const auto k = static_cast<size_t>(row);
  if (rows_.size() <= k) rows_.resize(k + 1);
  rows_[k] = {std::move(values), edited_before};
}

bool DecayUndoStore::holds(int32_t row) const {
  return row >= 0 && static_cast<size_t>(row) < rows_.size() &&
         !rows_[static_cast<size_t>(row)].values.empty();
}

const std::vector<double>& DecayUndoStore::values(int32_t row) const {
  static const std::vector<double> none;
  return holds(row) ? rows_[static_cast<size_t>(row)].values : none;
}

bool DecayUndoStore::edited_before(int32_t row) const {
  return holds(row) && rows_[static_cast<size_t>(row)].edited_before;
}

void DecayUndoStore::forget(int32_t row) {
  if (holds(row)) rows_[static_cast<size_t>(row)] = {};
}

DecayEditState& decay_edit_state() {
  count_display_access();
  static DecayEditState state = [] {
    DecayEditState s;
    s.Timer_decay_edit = &built_in_timer();
    return s;
  }();
  return state;
}

void reset_decay_edit_state() {
  DecayEditState& s = decay_edit_state();
  s = DecayEditState{};
  s.Timer_decay_edit = installed_timer() ? installed_timer() : &built_in_timer();
  built_in_timer() = ManualOneShotTimer{};
  s.Timer_decay_edit->set_enabled(false);
}

void install_decay_edit_timer(OneShotTimer* timer) {
  installed_timer() = timer;
  decay_edit_state().Timer_decay_edit = timer ? timer : &built_in_timer();
}

bool decay_edit_pending(int32_t index) {
  const std::vector<bool>& marks = node_display_state().decay_edit_pending;
  return index >= 0 && static_cast<size_t>(index) < marks.size() &&
         marks[static_cast<size_t>(index)];
}

void set_decay_edit_pending(int32_t index, bool on) {
  if (index < 0) return;
  std::vector<bool>& marks = node_display_state().decay_edit_pending;
  const auto k = static_cast<size_t>(index);
  if (marks.size() <= k) marks.resize(k + 1, false);
  marks[k] = on;
}

}  // namespace orvex::display

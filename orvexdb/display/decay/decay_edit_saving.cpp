#include "display/decay/decay_edit_saving.h"

#include "db/readings/current_reading_dataset.h"
#include "db/db_helpers.h"
#include "display/editor/reading_edit_rows.h"
#include "display/decay/decay_edit_state.h"
#include "display/decay/decay_point_edit.h"
#include "display/node/node_display_state.h"
#include "display/decay/decay_commands.h"
#include "display/decay/decay_graph.h"
#include "display/display_refresh.h"
#include "processing/decay/decay_matrix.h"
#include "util/numbers/number_format.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "debuglog/ignore_failure.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace orvex::display {

namespace {

namespace dao = kestrine::dao;

db::ReadingValues& record(int32_t index) {
  return view::view_state().display_readings.at(static_cast<size_t>(index));
}

// Puts back the working values a repeat had before its first unsaved edit, with its
// edited mark as it stood then, and ends its pending edit.
void restore_repeat(int32_t index, int32_t row) {
  db::ReadingValues& r = record(index);
  const DecayUndoStore& store = decay_edit_state().decay_undo_store;
  const std::vector<double>& kept = store.values(row);
  const int32_t n = std::min(r.NumSamples, static_cast<int32_t>(kept.size()) - 1);
  for (int32_t i = 1; i <= n; ++i)
    r.ReadingData.at(4, i) = static_cast<float>(kept[static_cast<size_t>(i)]);
  r.DecayEdited = store.edited_before(row) ? -1 : 0;
  set_decay_edit_pending(index, false);
  decay_edit_state().decay_undo_store.forget(row);
}

// The stored form of the record's decay: exactly its NumSamples windows.
dao::Bytes stored_decay(const db::ReadingValues& r) {
  db::DecayMatrix m;
  m.resize(r.NumSamples);
  for (int v = 1; v <= db::DecayMatrix::kValues; ++v)
    for (int32_t i = 1; i <= r.NumSamples; ++i) m.at(v, i) = r.ReadingData.at(v, i);
  return processing::encode_decay(m);
}

enum class RowWrite { written, missing, failed };

RowWrite write_decay_row(const db::ReadingValues& r, std::string& error) {
  db::CurrentReadingDataset& copy = db::current_reading_dataset();
  if (!copy.is_open) return RowWrite::missing;
  dao::Recordset& rs = copy.recordset;
  try {
    rs.FindFirst("ReadingID = ?", {dao::Value(r.ReadingID)});
    if (rs.NoMatch()) return RowWrite::missing;
    const dao::Bytes blob = stored_decay(r);
    dao::RowEdit edit(rs, dao::EditMode::Edit);
    rs.Fields("ReadingData") = dao::Value(blob);
    rs.Fields("Mx") = dao::Value(r.Mx);
    rs.Fields("TotalChargeability") = dao::Value(r.TotalChargeability);
    rs.Fields("DecayEdited") = dao::Value(true);
    edit.update();
  } catch (const std::exception& e) {
    error = e.what();
    return RowWrite::failed;
  }
  db::append_audit_record("Readings Data Table", util::util_state().user_name,
                          "Decay edited for ID=" + util::format_pattern(r.ReadingID, "0"));
  return RowWrite::written;
}

void save_pending(int16_t mode) {
  view::ViewState& s = view::view_state();
  NodeDisplayState& n = node_display_state();
  DecayEditState& d = decay_edit_state();
  int32_t written = 0;
  bool reverted = false;
  std::string failures, missing;
  for (int32_t k = 1; k <= s.repeat_count; ++k) {
    const int32_t index = s.repeat_list.at(static_cast<size_t>(k))[1];
    if (!decay_edit_pending(index)) continue;
    if (mode == 0 && index != d.decay_pick.display_index) continue;
    db::ReadingValues& r = record(index);
    std::string error;
    switch (write_decay_row(r, error)) {
      case RowWrite::written:
        ++written;
        // DecayEdited stays set: the stored decay is an edited one now.
        set_decay_edit_pending(index, false);
        d.decay_undo_store.forget(k);
        --n.pending_decay_edits;
        break;
      case RowWrite::missing:
        // Nothing was stored: the display goes back to the stored decay when its values
        // were kept, otherwise the user is told the shown decay is not the stored one.
        if (d.decay_undo_store.holds(k)) {
          restore_repeat(index, k);
          float mx = 0, total = 0;
          recalc_edit_decay_mx(index, mx, total);
          reverted = true;
        } else {
          set_decay_edit_pending(index, false);
          missing += "\nID=" + util::format_pattern(r.ReadingID, "0");
        }
        --n.pending_decay_edits;
        break;
      case RowWrite::failed:
        // Kept pending, so the edit can be saved again or undone.
        failures += "\nID=" + util::format_pattern(r.ReadingID, "0") + ": " + error;
        break;
    }
  }
  if (n.pending_decay_edits < 0) n.pending_decay_edits = 0;
  if (written > 0) {
    kestrine::debuglog::ignore_failure(
        "the decays are stored; only the node's date could not be set",
        [] { stamp_current_node_revised(); });
  }
  if (!missing.empty())
    kestrine::prompt::message_box(
        "These readings are not in the node's working copy; their edited decays were not "
        "saved:" +
        missing);
  if (!failures.empty())
    kestrine::prompt::message_box("The edited decays of these readings could not be saved:" +
                                  failures);
  kestrine::prompt::message_box("Number of decays changed: " + util::format_pattern(written, "0"));
  if (written > 0) db::current_reading_dataset().is_edited = true;
  if (reverted) {
    s.decay_graph_valid = false;
    display_repeat_graph();
  }
}

}  // namespace

void save_decay_edits(int16_t mode) {
  view::ViewState& s = view::view_state();
  NodeDisplayState& n = node_display_state();
  DecayEditState& d = decay_edit_state();
  try {
    if (mode == 3) {
      for (int32_t k = 1; k <= s.repeat_count; ++k) {
        const int32_t index = s.repeat_list.at(static_cast<size_t>(k))[1];
        if (decay_edit_pending(index)) restore_repeat(index, k);
      }
      n.pending_decay_edits = 0;
      n.decay_drag_state = -1;
    } else if (mode == 1) {
      // Only a pending repeat has values to go back to (and counts as pending).
      const int32_t index = d.decay_pick.display_index;
      if (!decay_edit_pending(index)) return;
      restore_repeat(index, d.decay_pick.repeat_row);
      if (--n.pending_decay_edits < 0) n.pending_decay_edits = 0;
    } else if (mode == 0 || mode == 2) {
      save_pending(mode);
    }
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(std::string("An error occurred while saving the decay edits: ") +
                                  e.what());
  }
}

void Command_save_decay_Click(int16_t index, const DisplayRedraw& redraw) {
  save_decay_edits(index);
  DisplayControls& c = display_controls();
  if (node_display_state().pending_decay_edits > 0) {
    c.repeat.decay_save_enabled[0] = c.repeat.decay_save_enabled[1] = false;
  } else {
    for (size_t b = 0; b < 4; ++b) c.decay_edit_buttons_visible[b] = false;
  }
  c.decay_edit_buttons_visible[4] = c.decay_edit_buttons_visible[5] = false;
  if (index == 1 || index == 3) {
    float mx = 0, total = 0;
    int32_t ierr = 0;
    kestrine::debuglog::ignore_failure(
        "the picked repeat is gone from the display; the redraw shows what is left", [&] {
          display_edited_decay(decay_edit_state().decay_pick.display_index, mx, total, ierr);
        });
    view::view_state().decay_graph_valid = false;
    redraw.display_repeat_graph();
  }
  // The drag redrew only the panels of chargeability and marked the others out of date;
  // the grid and the value ranges still held the values from before the edit.
  update_display(redraw);
}

}  // namespace orvex::display

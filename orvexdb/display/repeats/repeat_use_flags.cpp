#include "display/repeats/repeat_use_flags.h"

#include "db/readings/current_reading_dataset.h"
#include "display/readings/cell_averages.h"
#include "display/decay/decay_commands.h"
#include "display/readings/display_grid.h"
#include "display/display_refresh.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "display/editor/reading_edit_rows.h"
#include "display/repeats/repeat_editor_state.h"
#include "display/repeats/repeat_points.h"
#include "display/updating_scope.h"
#include "util/numbers/number_format.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace orvex::display {

namespace {

namespace dao = kestrine::dao;

// Flag kinds of toggle_repeat's iType.
constexpr int32_t kAllUseFlags = -1, kUseReading = 0, kUseRes = 1, kUseIP = 2, kDataMask = 3;

// The flags of a display reading as they were, to put back when the stored change fails.
struct KeptFlags {
  int32_t index;
  int16_t use_reading, use_res, use_ip;
  int32_t data_mask;
};

KeptFlags keep_flags(int32_t index, const db::ReadingValues& r) {
  return {index, r.UseReading, r.UseRes, r.UseIP, r.DataMask};
}

void restore_flags(const std::vector<KeptFlags>& kept) {
  view::ViewState& s = view::view_state();
  for (const KeptFlags& k : kept) {
    db::ReadingValues& r = s.display_readings.at(static_cast<size_t>(k.index));
    r.UseReading = k.use_reading;
    r.UseRes = k.use_res;
    r.UseIP = k.use_ip;
    r.DataMask = k.data_mask;
  }
}

int16_t flag(bool on) { return on ? -1 : 0; }

const char* flag_names(int32_t type) {
  switch (type) {
    case kUseReading:
      return "UseReading";
    case kUseRes:
      return "UseRes";
    case kUseIP:
      return "UseIP";
    case kDataMask:
      return "DataMask";
    default:
      return "UseReading, UseRes and UseIP";
  }
}

// "UseIP set to False for ID=12, 13": the change of one command over the rows it wrote.
std::string flag_audit_text(int32_t type, const std::string& value,
                            const std::vector<int32_t>& ids) {
  std::string text = std::string(flag_names(type)) + " set to " + value + " for ID=";
  for (size_t i = 0; i < ids.size(); ++i)
    text += (i ? ", " : "") + util::format_pattern(ids[i], "0");
  return text;
}

std::string truth_text(bool on) { return on ? "True" : "False"; }

// The next mask state of a toggle: 0, 1, 2, then back to 0 (also from any other state).
int32_t next_mask(int32_t mask) { return mask == 0 ? 1 : mask == 1 ? 2 : 0; }

// Writes the type's flag (or all three use flags) into the element and the row buffer.
void write_flags(db::ReadingValues& r, dao::Recordset* row, int32_t type, bool on, int32_t mask) {
  switch (type) {
    case kDataMask:
      r.DataMask = mask;
      if (row) row->Fields("DataMask") = dao::Value(mask);
      return;
    case kUseReading:
      r.UseReading = flag(on);
      if (row) row->Fields("UseReading") = dao::Value(on);
      return;
    case kUseRes:
      r.UseRes = flag(on);
      if (row) row->Fields("UseRes") = dao::Value(on);
      return;
    case kUseIP:
      r.UseIP = flag(on);
      if (row) row->Fields("UseIP") = dao::Value(on);
      return;
    default:
      r.UseReading = r.UseRes = r.UseIP = flag(on);
      if (row) {
        row->Fields("UseReading") = dao::Value(on);
        row->Fields("UseRes") = dao::Value(on);
        row->Fields("UseIP") = dao::Value(on);
      }
      return;
  }
}

db::ReadingValues& repeat_reading(int32_t position) {
  view::ViewState& s = view::view_state();
  return s.display_readings.at(
      static_cast<size_t>(s.repeat_list.at(static_cast<size_t>(position))[1]));
}

void strip_click(int32_t type, int32_t index, const DisplayRedraw& redraw) {
  if (display_state().display_updating) return;
  ScrollBarState& scroll = repeat_editor_state().HScroll_repeat;
  const int32_t value = scroll.value;
  toggle_repeat(0, value + index + 1, type, redraw);
  // The redraw lays the strip out anew; the user's scroll position is put back.
  if (scroll.value != value) HScroll_repeat_Change(value);
  scroll.value = value;
}

}  // namespace

void toggle_repeat(int32_t iAct, int32_t irow, int32_t iType, const DisplayRedraw& redraw) {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  if (s.display_updating) return;
  if (iType < kAllUseFlags || iType > kDataMask) return;
  // A repeat the cell does not hold has no flag to toggle.
  if (iAct == 0 && (irow < 1 || irow > v.repeat_count)) return;
  std::vector<KeptFlags> kept;
  dao::Recordset* rows = working_copy_rows();
  {
    UpdatingScope updating;
    try {
      int32_t first = 1, last = v.repeat_count;
      bool on = iAct > 0;
      int32_t mask = on ? 1 : 0;
      if (iAct == 0) {
        first = last = irow;
        const db::ReadingValues& r = repeat_reading(irow);
        on = !(iType == kUseReading ? r.UseReading != 0
               : iType == kUseRes   ? r.UseRes != 0
                                    : r.UseIP != 0);
        mask = next_mask(r.DataMask);
      }
      std::optional<ReadingEditTransaction> transaction;
      if (rows) transaction.emplace();
      std::vector<int32_t> changed;
      for (int32_t i = first; i <= last; ++i) {
        const int32_t index = v.repeat_list.at(static_cast<size_t>(i))[1];
        const int32_t id = v.repeat_list.at(static_cast<size_t>(i))[2];
        db::ReadingValues& r = v.display_readings.at(static_cast<size_t>(index));
        kept.push_back(keep_flags(index, r));
        if (rows && find_reading_row(*rows, id)) {
          dao::RowEdit edit(*rows, dao::EditMode::Edit);
          write_flags(r, rows, iType, on, mask);
          edit.update();
          changed.push_back(id);
        } else {
          // Only the display reading changes; the stored rows do not hold it.
          write_flags(r, nullptr, iType, on, mask);
        }
      }
      double revised = 0;
      if (!changed.empty()) {
        db::current_reading_dataset().is_edited = true;
        revised = mark_node_revised();
        audit_readings_change(flag_audit_text(
            iType, iType == kDataMask ? util::format_pattern(mask, "0") : truth_text(on), changed));
      }
      if (transaction) transaction->commit();
      show_node_revised(revised);
    } catch (const std::exception& e) {
      restore_flags(kept);
      // The text is the one users know for this command, although it names stations.
      kestrine::errors::show_error("An error occurred while deleting the stations: ", e);
      return;
    }
    update_averages(v.current_plot_point, v.current_level);
    update_data_ranges();
    s.crossplot_current = false;
    v.decay_graph_valid = false;
  }
  redraw.refresh_database_display(true);
}

void Check_repeat_data_Click(int32_t index, const DisplayRedraw& redraw) {
  strip_click(kUseReading, index, redraw);
}
void Check_repeat_res_Click(int32_t index, const DisplayRedraw& redraw) {
  strip_click(kUseRes, index, redraw);
}
void Check_repeat_IP_Click(int32_t index, const DisplayRedraw& redraw) {
  strip_click(kUseIP, index, redraw);
}
void Check_repeat_mask_Click(int32_t index, const DisplayRedraw& redraw) {
  strip_click(kDataMask, index, redraw);
}
void Check_repeat_data_Click(int32_t index) {
  Check_repeat_data_Click(index, program_display_redraw());
}
void Check_repeat_res_Click(int32_t index) {
  Check_repeat_res_Click(index, program_display_redraw());
}
void Check_repeat_IP_Click(int32_t index) {
  Check_repeat_IP_Click(index, program_display_redraw());
}
void Check_repeat_mask_Click(int32_t index) {
  Check_repeat_mask_Click(index, program_display_redraw());
}

void Check_repeat_data_MouseDown(int32_t index, int32_t button, int32_t, float, float) {
  if (button != 2) return;
  if (kestrine::prompt::message_box("Confirm deletion of the current repeat", {},
                                    kestrine::prompt::Buttons::YesNo) !=
      kestrine::prompt::Answer::Yes)
    return;
  view::view_state().current_repeat = index + repeat_editor_state().HScroll_repeat.value + 1;
  Command_recalc_Mx_Click(7);
}

void Check_repeat_use_Click(int32_t index) {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  if (s.display_updating || index < 0 || index > 2) return;
  if (v.current_repeat < 1 || v.current_repeat > v.repeat_count) return;
  std::array<bool, 3>& boxes = display_controls().repeat.Check_repeat_use;
  dao::Recordset* rows = working_copy_rows();
  {
    UpdatingScope updating;
    std::vector<KeptFlags> kept;
    try {
      const bool on = boxes[static_cast<size_t>(index)];
      const int32_t position = v.current_repeat;
      const int32_t reading = v.repeat_list.at(static_cast<size_t>(position))[1];
      const int32_t id = v.repeat_list.at(static_cast<size_t>(position))[2];
      db::ReadingValues& r = repeat_reading(position);
      kept.push_back(keep_flags(reading, r));
      const int32_t type = index == 0 ? kAllUseFlags : index == 1 ? kUseRes : kUseIP;
      // "Use Data" carries the other two boxes with it; their handlers see the update
      // mark and do nothing.
      if (index == 0) boxes[1] = boxes[2] = boxes[0];
      write_flags(r, nullptr, type, on, 0);
      if (rows && find_reading_row(*rows, id)) {
        ReadingEditTransaction transaction;
        dao::RowEdit edit(*rows, dao::EditMode::Edit);
        write_flags(r, rows, type, on, 0);
        edit.update();
        db::current_reading_dataset().is_edited = true;
        const double revised = mark_node_revised();
        audit_readings_change(flag_audit_text(type, truth_text(on), {id}));
        transaction.commit();
        show_node_revised(revised);
      }
    } catch (const std::exception& e) {
      if (!kept.empty()) {
        restore_flags(kept);
        const db::ReadingValues& r = repeat_reading(v.current_repeat);
        boxes = {r.UseReading != 0, r.UseRes != 0, r.UseIP != 0};
      }
      kestrine::errors::show_error("An error occured while setting the use flag: ", e);
      return;
    }
  }
  update_display();
}

}  // namespace orvex::display

#include "display/statistics/data_mask.h"

#include "db/readings/current_reading_dataset.h"
#include "display/readings/display_load.h"
#include "util/numbers/locale_numbers.h"
#include "view/view_state.h"

#include "base/text.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <cmath>
#include <optional>
#include <vector>

namespace orvex::display {

namespace {

using kestrine::dao::Value;

bool dipole_chosen(const db::ReadingValues& r, float dipole_size) {
  return dipole_size <= 0 || std::fabs(r.RxDipole - dipole_size) < 0.1f;
}

bool in_depth_window(float depth, float min_depth, float max_depth) {
  if (min_depth >= 0 && !(depth > min_depth)) return false;
  if (max_depth >= 0 && !(depth < max_depth)) return false;
  return true;
}

// A box's number: nothing for a blank box, the failure message for a refused one.
struct BoxValue {
  std::optional<float> value;
  const char* refusal = nullptr;
};

// A blank box gives `blank`; otherwise the text must be a number that `accept` takes.
template <typename Accept>
BoxValue read_box(const std::string& box, float blank, const char* not_valid, const char* refused,
                  Accept accept) {
  const std::string text(kestrine::base::trim_blanks(box));
  if (text.empty()) return {blank};
  if (!util::is_numeric(text)) return {std::nullopt, not_valid};
  const float value = static_cast<float>(util::leading_number(text));
  if (!accept(value)) return {std::nullopt, refused};
  return {value};
}

// The working copy must be open for the rows to be written: the menu that opened the
// window ended it, so the display data are loaded again first.
kestrine::dao::Recordset* open_working_copy() {
  db::CurrentReadingDataset& copy = db::current_reading_dataset();
  if (!copy.is_open || !copy.recordset.IsOpen()) load_display_data();
  return copy.is_open && copy.recordset.IsOpen() ? &copy.recordset : nullptr;
}

}  // namespace

void assign_node_mask(int32_t& action, float& dipole_size, float& min_depth, float& max_depth,
                      float& min_vp, float& max_sd, bool clear_all_states) {
  const bool thresholds = min_depth >= 0 || max_depth >= 0 || min_vp > 0 || max_sd > 0;
  const bool tested = action == 1 || (action == 0 && thresholds);
  kestrine::dao::Recordset* rows = open_working_copy();
  view::ViewState& d = view::view_state();
  bool edited = false;
  for (int32_t i = 1; i <= d.display_reading_count; ++i) {
    db::ReadingValues& r = d.display_readings[static_cast<size_t>(i)];
    bool chosen = false;
    if (tested) {
      chosen = (r.DataMask == 0 || r.DataMask == 1) && dipole_chosen(r, dipole_size) &&
               in_depth_window(static_cast<float>(r.PseudoDepth), min_depth, max_depth);
      if (chosen && (min_vp > 0 || max_sd > 0))
        chosen = (min_vp > 0 && std::fabs(static_cast<float>(r.PrimaryVoltage)) < min_vp) ||
                 (max_sd > 0 && static_cast<float>(r.SD) > max_sd);
    } else {
      // Clearing without thresholds keeps to the chosen dipole and, unless the user
      // agreed, to the states this window sets.
      chosen =
          dipole_chosen(r, dipole_size) && (clear_all_states || r.DataMask == 0 || r.DataMask == 1);
    }
    if (!chosen) continue;
    r.DataMask = action;
    if (!rows) continue;
    rows->FindFirst("ReadingID = ?", {Value(r.ReadingID)});
    if (rows->NoMatch()) continue;
    rows->Edit();
    rows->Fields("DataMask") = Value(action);
    rows->Update();
    edited = true;
  }
  if (edited) db::current_reading_dataset().is_edited = true;
}

bool DataMaskWindow::apply(int32_t n) {
  const auto refuse = [](const char* message) {
    kestrine::prompt::message_box(message);
    return false;
  };
  const std::string dipole_text(kestrine::base::trim_blanks(boxes_.dipole_size));
  if (!util::is_numeric(dipole_text)) return refuse("The dipole size is not valid");
  float dipole = static_cast<float>(util::leading_number(dipole_text));
  const auto not_negative = [](float v) { return v >= 0; };
  const auto positive = [](float v) { return v > 0; };
  const BoxValue min_depth = read_box(boxes_.min_depth, -1, "The min depth is not valid",
                                      "The min depth cannot be negative", not_negative);
  if (min_depth.refusal) return refuse(min_depth.refusal);
  const BoxValue max_depth = read_box(boxes_.max_depth, -1, "The max depth is not valid",
                                      "The max depth cannot be negative", not_negative);
  if (max_depth.refusal) return refuse(max_depth.refusal);
  const BoxValue min_vp = read_box(boxes_.min_vp, 0, "The min Vp is not valid",
                                   "The min Vp must be positive", positive);
  if (min_vp.refusal) return refuse(min_vp.refusal);
  const BoxValue max_sd = read_box(boxes_.max_sd, 0, "The max SD is not valid",
                                   "The max SD must be positive", positive);
  if (max_sd.refusal) return refuse(max_sd.refusal);
  float lo = *min_depth.value, hi = *max_depth.value, vp = *min_vp.value, sd = *max_sd.value;
  if (n == 1) {
    if (lo == -1 && hi == -1)
      return refuse("You must specify either a minimum or maximum depth to use for masking");
    if (lo != -1 && hi != -1 && lo > hi) return refuse("The selected depth range is not valid");
  }
  // Clearing without thresholds would also clear the reading editor's own mask states:
  // only when the user says so.
  bool clear_all = false;
  if (n == 0 && lo < 0 && hi < 0 && vp <= 0 && sd <= 0) {
    const view::ViewState& d = view::view_state();
    bool others = false;
    for (int32_t i = 1; i <= d.display_reading_count && !others; ++i) {
      const db::ReadingValues& r = d.display_readings[static_cast<size_t>(i)];
      others = r.DataMask >= 2 && dipole_chosen(r, dipole);
    }
    if (others)
      clear_all = kestrine::prompt::message_box(
                      "Some of these readings hold other mask states. Clear them as well?", {},
                      kestrine::prompt::Buttons::YesNo) == kestrine::prompt::Answer::Yes;
  }
  int32_t action = n;
  {
    kestrine::progress::BusyScope busy;
    assign_node_mask(action, dipole, lo, hi, vp, sd, clear_all);
  }
  load_display_data(redraw_);
  redraw_.refresh_database_display(true);
  return true;
}

}  // namespace orvex::display

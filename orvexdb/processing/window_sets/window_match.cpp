#include "processing/window_sets/window_match.h"

#include "debuglog/debug_log.h"
#include "errors/error_report.h"
#include "processing/processing_state.h"
#include "processing/window_sets/window_file.h"
#include "processing/window_sets/window_rows.h"
#include "prompt/prompt.h"

#include <bit>
#include <cmath>
#include <string>

namespace orvex::processing {

namespace {

namespace prompt = kestrine::prompt;
constexpr size_t kNameColumnSize = 32;

// |a - b| formed in extended precision, rounded to single precision.
float difference(float a, float b) {
  return static_cast<float>(std::fabs(static_cast<long double>(a) - static_cast<long double>(b)));
}

bool centres_rise(const TimeWindowSet& set) {
  for (int32_t i = 1; i < set.NumWindows; ++i)
    if (!(set.Windows.at(static_cast<size_t>(i)) > set.Windows.at(static_cast<size_t>(i - 1))))
      return false;
  return true;
}

// The first name of the form "<name> (k)" that no row holds, cut to fit the column.
std::string free_name(kestrine::dao::Recordset& table, const std::string& name) {
  for (int k = 2;; ++k) {
    const std::string suffix = " (" + std::to_string(k) + ")";
    std::string candidate =
        name.substr(0, kNameColumnSize - std::min(kNameColumnSize, suffix.size()));
    candidate += suffix;
    if (!find_window_row(table, candidate)) return candidate;
  }
}

std::string ask_for_name() {
  auto answer = prompt::input_box(
      "Data with time windows which do not match those already in the database has been "
      "found.\rEnter a descriptive name to use for this set of windows",
      "Name the new time windows", "");
  return answer ? *answer : std::string();
}

}  // namespace

bool windows_match(float stored_delay, const float* stored_centres, const float* stored_widths,
                   float delay, const float* centres, const float* widths, int32_t n) {
  const double delay_difference =
      std::fabs(static_cast<long double>(stored_delay) - static_cast<long double>(delay));
  if (!(delay_difference < 0.01)) return false;
  // Gates narrower than 10 ms are compared relative to their width: a fixed 0.1 ms
  // would let different microsecond gate sets match each other.
  const auto tolerance = [&](int32_t i) {
    return stored_widths[i] < 10.0f ? 0.01f * std::fabs(stored_widths[i]) : 0.1f;
  };
  for (int32_t i = 0; i < n; ++i)
    if (!(difference(stored_widths[i], widths[i]) <= tolerance(i))) return false;
  for (int32_t i = 0; i < n; ++i)
    if (!(difference(stored_centres[i], centres[i]) <= tolerance(i))) return false;
  return true;
}

int32_t match_time_windows(int16_t interactive, kestrine::dao::Recordset& table, int32_t& status,
                           bool rewrite_default_file, bool* matched_stored) {
  status = 0;
  if (matched_stored) *matched_stored = false;
  const TimeWindowSet set = current_window_set();
  const int32_t n = set.NumWindows;
  try {
    if (n > 0 && (set.Windows.size() < static_cast<size_t>(n) ||
                  set.Widths.size() < static_cast<size_t>(n) || !centres_rise(set))) {
      if (interactive)
        prompt::message_box(
            "The time windows have not been read from the file. You need to select the windows "
            "to use before importing the data.");
      status = -1;
      return -1;
    }
    if (!(table.IsBOF() && table.IsEOF())) table.MoveFirst();
    // No set: nothing to match or store; the reading refers to no set.
    if (n <= 0) return -1;

    for (; !table.IsEOF(); table.MoveNext()) {
      if (table.Fields("NumWindows").value().as_long() != n) continue;
      const float stored_delay = table.Fields("FirstDelay").value().as_single();
      if (!(std::fabs(static_cast<long double>(stored_delay) - set.FirstDelay) < 0.01)) continue;
      auto stored = read_window_row(table, false);
      if (!stored) continue;
      if (windows_match(stored->FirstDelay, stored->Windows.data(), stored->Widths.data(),
                        set.FirstDelay, set.Windows.data(), set.Widths.data(), n)) {
        if (matched_stored) *matched_stored = true;
        return stored->ID;
      }
    }

    std::string name = set.Name;
    for (;;) {
      if (interactive)
        name = ask_for_name();
      else if (set.Name.empty())
        // A batch run cannot answer a question: it names the set itself.
        name = free_name(table, "Time windows");
      if (name.empty()) {
        status = -1;
        return -1;
      }
      if (!find_window_row(table, name)) break;
      if (!interactive) {
        // Another set of the same name: store this one beside it rather than filing the
        // readings under windows that are not theirs.
        name = free_name(table, name);
        break;
      }
      prompt::message_box("The specified name is already in use");
    }

    TimeWindowSet stored = set;
    stored.Name = name;
    table.AddNew();
    write_window_row(table, stored);
    const kestrine::dao::Bookmark added = table.LastModified();
    // The row is stored; a default file that cannot be written (a shared folder the
    // user may not write) must not turn the import of the reading into a failure.
    try {
      if (rewrite_default_file) save_time_window_file(0, table);
    } catch (const std::exception& error) {
      kestrine::debuglog::write_debug_log(
          1, std::string("The default time window file was not written: ") + error.what());
    }
    table.SetBookmark(added);
    return table.Fields("ID").value().as_long();
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occurred while setting up the time windows: ", error);
    status = -1;
    return -1;
  }
}

namespace {

// Whether the table stands on that row with no edit pending.
bool current_is(const kestrine::dao::Recordset& table, const kestrine::dao::Bookmark& row) {
  try {
    return table.GetEditMode() == kestrine::dao::EditMode::None && table.GetBookmark() == row;
  } catch (const kestrine::dao::Error&) {
    return false;
  }
}

std::vector<uint32_t> value_bits(const std::vector<float>& values, int32_t n) {
  std::vector<uint32_t> bits;
  for (int32_t i = 0; i < n && i < static_cast<int32_t>(values.size()); ++i)
    bits.push_back(std::bit_cast<uint32_t>(values[static_cast<size_t>(i)]));
  return bits;
}

}  // namespace

int32_t WindowSetMatches::match(int16_t interactive, kestrine::dao::Recordset& table,
                                int32_t& status) {
  const TimeWindowSet& set = current_window_set();
  const int32_t n = set.NumWindows;
  const uint32_t delay = std::bit_cast<uint32_t>(set.FirstDelay);
  std::vector<uint32_t> windows = value_bits(set.Windows, n);
  std::vector<uint32_t> widths = value_bits(set.Widths, n);
  for (const Kept& k : kept_) {
    if (k.count != n || k.first_delay != delay || k.windows != windows || k.widths != widths)
      continue;
    try {
      // The set of the reading before is current still: nothing but the matching moves
      // the table while a file is imported, and its row need not be read again.
      if (!current_is(table, k.row)) table.SetBookmark(k.row);
      status = 0;
      return k.id;
    } catch (const kestrine::dao::Error&) {
      // The row is gone: what was kept no longer holds.
      kept_.clear();
      break;
    }
  }
  bool found = false;
  const int32_t id = match_time_windows(interactive, table, status, true, &found);
  if (found && status == 0 && id >= 0 && static_cast<int32_t>(windows.size()) == n &&
      static_cast<int32_t>(widths.size()) == n)
    kept_.push_back({n, delay, std::move(windows), std::move(widths), id, table.GetBookmark()});
  return id;
}

}  // namespace orvex::processing

#include "eminv/run_folder/receiver_window_set.h"

#include "eminv/run_folder/run_import_log.h"
#include "processing/window_sets/window_match.h"
#include "processing/window_sets/window_rows.h"
#include "util/numbers/locale_numbers.h"

#include "dao/recordset/row_edit.h"
#include "text/text_basics.h"

#include <string>

namespace orvex::eminv {

namespace {

constexpr std::size_t kNameCharacters = 32;

// The centre of the window with that number taken to the nearest integer; 0 for window 0.
float centre_of_window(const std::vector<float>& centres, double number) {
  const auto window = static_cast<std::size_t>(util::round_half_even(number));
  return window == 0 || window > centres.size() ? 0.0f : centres[window - 1];
}

bool same_windows(const processing::TimeWindowSet& stored, const processing::TimeWindowSet& set) {
  return stored.NumWindows == set.NumWindows &&
         processing::windows_match(stored.FirstDelay, stored.Windows.data(), stored.Widths.data(),
                                   set.FirstDelay, set.Windows.data(), set.Widths.data(),
                                   set.NumWindows);
}

}  // namespace

char component_letter(int32_t orientation) {
  return orientation == 1 ? 'X' : orientation == 2 ? 'Y' : 'Z';
}

processing::TimeWindowSet receiver_window_set(std::string_view line_label, const RunReceiver& rx) {
  processing::TimeWindowSet set;
  const std::string name =
      "TEM windows for " + std::string(line_label) + "_" + component_letter(rx.RxOrientation);
  set.Name = std::string(kestrine::text::first_chars(name, kNameCharacters));
  std::vector<float> centres;
  std::vector<float> widths;
  for (std::size_t c = 0; c + 2 < rx.Channels.size(); c += 3) {
    centres.push_back(rx.Channels[c]);
    widths.push_back(rx.Channels[c + 1]);
  }
  processing::set_windows(set, std::move(centres), std::move(widths));
  set.FirstDelay = 0.0f;
  set.MxStart = centre_of_window(set.Windows, set.NumWindows / 4.0);
  set.MxEnd = centre_of_window(set.Windows, 3.0 * set.NumWindows / 4.0);
  return set;
}

int32_t store_receiver_window_set(kestrine::dao::Recordset& table, processing::TimeWindowSet set,
                                  int32_t receiver) {
  const std::string suffix = " Rx" + std::to_string(receiver);
  const std::string numbered =
      std::string(kestrine::text::first_chars(set.Name, kNameCharacters - suffix.size())) + suffix;
  for (const std::string& name : {set.Name, numbered}) {
    if (processing::find_window_row(table, name)) {
      const auto stored = processing::read_window_row(table, false);
      if (stored && same_windows(*stored, set)) return stored->ID;
      continue;
    }
    set.Name = name;
    kestrine::dao::RowEdit edit = kestrine::dao::RowEdit::add(table);
    processing::write_window_row(table, set);
    return table.Fields("ID").value().as_long();
  }
  throw RunFileError("The window sets " + set.Name + " and " + numbered +
                     " hold other windows than receiver " + std::to_string(receiver));
}

}  // namespace orvex::eminv

#include "import/readers/zonge/zonge_windows.h"

#include "db/null_values.h"
#include "db/readings/reading_records_state.h"
#include "processing/processing_state.h"
#include "processing/window_sets/time_window_set.h"
#include "util/numbers/number_format.h"

#include <vector>

namespace orvex::import {

void set_zonge_cr_windows(float f) {
  processing::TimeWindowSet& set = processing::current_window_set();
  set.Name = "Zonge_CR_" + util::format_pattern(f, "0.000");
  set.FirstDelay = f;
  std::vector<float> centres{0};
  std::vector<float> widths{0};
  for (int k = 1; k <= 5; ++k) {
    centres.push_back(static_cast<float>(2 * k - 1) * f);
    widths.push_back(2 * f);
  }
  processing::set_windows(set, std::move(centres), std::move(widths));
}

void start_decay_from_window_set() {
  const processing::TimeWindowSet& set = processing::current_window_set();
  db::ReadingWithTexts& r = db::current_reading();
  r.NumSamples = set.NumWindows;
  r.ReadingData = db::DecayMatrix{};
  r.ReadingData.resize(set.NumWindows);
  for (int32_t w = 1; w <= set.NumWindows; ++w) {
    r.ReadingData.at(1, w) = set.Windows[static_cast<size_t>(w - 1)];
    r.ReadingData.at(2, w) = set.Widths[static_cast<size_t>(w - 1)];
    r.ReadingData.at(3, w) = 0;
    for (int row = 4; row <= 6; ++row)
      r.ReadingData.at(row, w) = static_cast<float>(db::kNullCoord);
  }
}

}  // namespace orvex::import

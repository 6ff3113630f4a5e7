// The IP time windows of a downhole tomography file: the "#TStcks", "#TIPDly" and "#TW"
// lines before the electrode section, and the window set and decay layout they give.
#pragma once

#include "db/readings/reading_record.h"
#include "processing/window_sets/time_window_set.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace orvex::mainwin {

struct TomographyWindows {
  static constexpr int32_t kMaxWindows = 20;
  bool stacks_seen = false;  // "#TStcks" read: the "#TW" lines may follow
  int32_t count = 0;         // the number of the last "#TW" line
  float ip_delay = 0;        // ms, the start of window 1
  std::vector<float> widths = std::vector<float>(kMaxWindows, 0.0f);  // window 1 first

  // Takes one trimmed line of the window section; other lines are ignored. A "#TW" line
  // before "#TStcks", or one numbering a window outside 1 to 20, raises
  // std::runtime_error.
  void read_line(std::string_view line);
  // Centre 1 is width 1 / 2 after the IP delay; each further centre lies half of both
  // widths after the one before.
  std::vector<float> centres() const;
};

// Fills the window set: count, widths, centres and first delay.
void apply_tomography_windows(const TomographyWindows& w, processing::TimeWindowSet& set);

// With windows: MxStart the IP delay, MxEnd the end of the last window, NumSamples the
// count, and a decay of the centres, the widths, zero phases and unset values.
void prepare_tomography_decay(const TomographyWindows& w, db::ReadingWithTexts& r);

}  // namespace orvex::mainwin

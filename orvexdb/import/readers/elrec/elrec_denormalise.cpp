#include "import/readers/elrec/elrec_denormalise.h"

#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "processing/processing_state.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace orvex::import {

namespace {

struct Factors {
  double total = 1;
  std::vector<double> windows;
};

// The factors of a window type (0 arithmetic, 1 semi-logarithmic, 2 logarithmic) and an
// on-time; other types scale nothing.
Factors factors_for(int32_t window_type, float on_time) {
  const bool half = on_time == 0.5f;
  switch (window_type) {
    case 0:
      if (half) return {1.39, {1.67, 1.33, 1.13}};
      return {0.93, {1.67, 1.33, 1.13, 1.00, 0.89, 0.80, 0.72, 0.67, 0.61, 0.57}};
    case 1:
      if (half) return {1.06, {1.81, 1.22, 0.80}};
      return {1.04, {2.54, 2.04, 1.75, 1.56, 1.31, 1.11, 0.98, 0.83, 0.69, 0.58}};
    case 2:
      if (half) return {0.76, {0.94, 0.68}};
      if (on_time == 1.0f) return {0.67, {0.61, 0.57, 0.61}};
      if (on_time == 2.0f) return {1.00, {1.95, 1.50, 1.05, 0.70}};
      if (on_time == 4.0f) return {1.11, {2.56, 2.13, 1.61, 1.15, 0.73}};
      return {1.27, {3.45, 2.86, 2.33, 1.79, 1.27, 0.78}};
    default:
      return {};
  }
}

}  // namespace

void denormalise_elrec_values(const float& on_time) {
  db::ReadingWithTexts& r = db::current_reading();
  db::DecayMatrix& decay = r.ReadingData;
  const Factors f = factors_for(import_options().import_elrec_window_type, on_time);
  r.TotalChargeability *= f.total;
  for (std::size_t i = 0; i < f.windows.size(); ++i) {
    float& value = decay.at(4, static_cast<int32_t>(i) + 1);
    value = static_cast<float>(value * f.windows[i]);
  }
  const int32_t n = std::min(processing::current_window_set().NumWindows, decay.windows());
  for (int32_t w = 1; w <= n; ++w) decay.at(5, w) = decay.at(6, w) = decay.at(4, w);
}

}  // namespace orvex::import

#include "processing/window_sets/time_window_set.h"

#include <cstring>

namespace orvex::processing {

void apply_centre_rule(TimeWindowSet& set) {
  const size_t n = set.NumWindows > 0 ? static_cast<size_t>(set.NumWindows) : 0;
  if (set.Widths.size() < n) return;
  set.Windows.resize(n);
  long double centre = 0.0L;
  for (size_t i = 0; i < n; ++i) {
    if (i == 0)
      centre = static_cast<long double>(set.FirstDelay) + set.Widths[0] / 2.0L;
    else
      centre = static_cast<long double>(set.Windows[i - 1]) +
               (static_cast<long double>(set.Widths[i - 1]) + set.Widths[i]) / 2.0L;
    set.Windows[i] = static_cast<float>(centre);
  }
}

kestrine::dao::Bytes encode_window_values(const std::vector<float>& values) {
  kestrine::dao::Bytes blob(values.size() * sizeof(float));
  if (!values.empty()) std::memcpy(blob.data(), values.data(), blob.size());
  return blob;
}

std::optional<std::vector<float>> decode_window_values(const kestrine::dao::Bytes& blob, int32_t n,
                                                       bool exact) {
  if (n < 0) return std::nullopt;
  const size_t need = static_cast<size_t>(n) * sizeof(float);
  if (blob.size() < need || (exact && blob.size() != need)) return std::nullopt;
  std::vector<float> values(static_cast<size_t>(n));
  if (n > 0) std::memcpy(values.data(), blob.data(), need);
  return values;
}

void set_windows(TimeWindowSet& set, std::vector<float> centres, std::vector<float> widths) {
  set.NumWindows = static_cast<int32_t>(widths.size());
  set.Windows = std::move(centres);
  set.Widths = std::move(widths);
}

}  // namespace orvex::processing

#include "mainwin/drillholes/tomography_windows.h"

#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_tokens.h"

#include <stdexcept>
#include <string>

namespace orvex::mainwin {

namespace {

constexpr float kUnsetDecayValue = -1e32f;

bool starts_with(std::string_view line, std::string_view key) {
  return line.substr(0, key.size()) == key;
}

// Field 2 of the line, as its leading number.
double second_field(std::string_view line) {
  std::string rest(line);
  util::next_token(rest);
  return util::leading_number(util::next_token(rest));
}

}  // namespace

void TomographyWindows::read_line(std::string_view line) {
  if (starts_with(line, "#TStcks")) {
    stacks_seen = true;
    count = kMaxWindows;
    widths.assign(kMaxWindows, 0.0f);
  } else if (starts_with(line, "#TIPDly")) {
    ip_delay = static_cast<float>(second_field(line));
  } else if (starts_with(line, "#TW")) {
    if (!stacks_seen)
      throw std::runtime_error("A time window line comes before the \"#TStcks\" line");
    const double n = util::round_half_even(util::leading_number(line.substr(3, 2)));
    if (n < 1 || n > kMaxWindows)
      throw std::runtime_error("Subscript out of range: time window " +
                               std::string(line.substr(0, 5)));
    const auto window = static_cast<int32_t>(n);
    widths[static_cast<size_t>(window - 1)] = static_cast<float>(second_field(line));
    count = window;
  }
}

std::vector<float> TomographyWindows::centres() const {
  std::vector<float> c(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const size_t k = static_cast<size_t>(i);
    c[k] = i == 0 ? widths[0] / 2 + ip_delay : (widths[k - 1] + widths[k]) / 2 + c[k - 1];
  }
  return c;
}

void apply_tomography_windows(const TomographyWindows& w, processing::TimeWindowSet& set) {
  set.NumWindows = w.count;
  set.FirstDelay = w.ip_delay;
  processing::set_windows(set, w.centres(),
                          std::vector<float>(w.widths.begin(), w.widths.begin() + w.count));
}

void prepare_tomography_decay(const TomographyWindows& w, db::ReadingWithTexts& r) {
  if (w.count <= 0) return;
  const std::vector<float> centres = w.centres();
  const size_t last = static_cast<size_t>(w.count - 1);
  r.MxStart = w.ip_delay;
  r.MxEnd = centres[last] + w.widths[last] / 2;
  r.NumSamples = w.count;
  r.ReadingData.resize(w.count);
  for (int32_t i = 1; i <= w.count; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    r.ReadingData.at(1, i) = centres[k];
    r.ReadingData.at(2, i) = w.widths[k];
    r.ReadingData.at(3, i) = 0;
    for (int v = 4; v <= 6; ++v) r.ReadingData.at(v, i) = kUnsetDecayValue;
  }
}

}  // namespace orvex::mainwin

#include "bench/support/written_files.h"

#include "bench/support/fnv1a.h"

#include "util/dates/date_text.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace orvex::bench {

namespace {

namespace fs = std::filesystem;

constexpr double kSecond = 1.0 / 86400;
// Read a part at a time; a masked text never spans more than the overlap kept between
// parts.
constexpr std::size_t kPart = std::size_t{4} << 20;
constexpr std::size_t kOverlap = 64;

// The texts the program writes for the times of the press. The twelve-hour times come
// first: before noon a date and time of the day ("20/12/2026 01:10:00") is also the start
// of a date and twelve-hour time ("20/12/2026 01:10:00 AM"), and masking it first would
// leave " AM" standing where " PM" is masked, so a digest would depend on the hour.
std::vector<std::string> press_time_texts(const PressTime& time) {
  std::vector<std::string> twelve_hour, others;
  const auto add = [](std::vector<std::string>& texts, std::string text) {
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
  };
  // A second either side: a date value is rounded to its second where it is written.
  for (double t = time.first - kSecond; t <= time.last + kSecond; t += kSecond) {
    add(twelve_hour, util::twelve_hour_time_text(t));
    add(others, util::numeric_date_time_text(t));
    add(others, util::numeric_date_text(t));
  }
  // Longest first within each kind: no text masks a part of a longer one.
  const auto longest_first = [](const std::string& a, const std::string& b) {
    return a.size() > b.size();
  };
  std::stable_sort(twelve_hour.begin(), twelve_hour.end(), longest_first);
  std::stable_sort(others.begin(), others.end(), longest_first);
  twelve_hour.insert(twelve_hour.end(), others.begin(), others.end());
  return twelve_hour;
}

void mask(std::string& bytes, const std::vector<std::string>& texts) {
  for (const std::string& t : texts)
    for (std::size_t at = bytes.find(t); at != std::string::npos; at = bytes.find(t, at))
      bytes.replace(at, t.size(), t.size(), '#');
}

}  // namespace

std::string written_files_digest(const std::vector<fs::path>& files, const fs::path& folder,
                                 const PressTime& time) {
  const std::vector<std::string> texts = press_time_texts(time);
  Fnv1a h;
  std::string part;
  for (const fs::path& f : files) {
    const std::string name = fs::relative(f, folder).generic_string();
    h.add(name);
    h.add_value(static_cast<uint64_t>(fs::file_size(f)));
    std::ifstream in(f, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + f.string());
    std::string pending;
    part.resize(kPart);
    for (;;) {
      in.read(part.data(), static_cast<std::streamsize>(part.size()));
      pending.append(part.data(), static_cast<std::size_t>(in.gcount()));
      const bool last = !in;
      mask(pending, texts);
      const std::size_t done =
          last ? pending.size() : pending.size() - std::min(pending.size(), kOverlap);
      h.add(std::string_view(pending).substr(0, done));
      pending.erase(0, done);
      if (last) break;
    }
  }
  return h.hex();
}

}  // namespace orvex::bench

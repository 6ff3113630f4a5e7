#include "bench/support/written_files.h"

#include "bench/support/fnv1a.h"

#include "util/dates/date_text.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace orvex::bench {

namespace {

namespace fs = std::filesystem;

constexpr double kSecond = 1.0 / 86400;
// Read a part at a time; a masked text never spans more than the overlap kept between
// parts.
constexpr std::size_t kPart = std::size_t{4} << 20;
constexpr std::size_t kOverlap = 64;

// A text of the time of the press and what stands in its place.
struct Mask {
  std::string text;
  std::string marker;
};

// A section grid file's first line ends with the month and year of the press ("January,
// 2027"). They stand as one marker whatever their length ("May, 2027", "September, 2027"),
// so that a file's masked bytes and size, and with them a case's digest, are those of any
// month it is run in.
constexpr std::string_view kMonthMarker = "#####, ####";

// The texts the program writes for the times of the press. The twelve-hour times come
// first: before noon a date and time of the day ("20/12/2026 01:10:00") is also the start
// of a date and twelve-hour time ("20/12/2026 01:10:00 AM"), and masking it first would
// leave " AM" standing where " PM" is masked, so a digest would depend on the hour. Every
// other text stands as as many '#'.
std::vector<Mask> press_time_masks(const PressTime& time) {
  std::vector<Mask> twelve_hour, others;
  const auto add = [](std::vector<Mask>& masks, std::string text, std::string_view marker) {
    if (std::none_of(masks.begin(), masks.end(), [&](const Mask& m) { return m.text == text; }))
      masks.push_back({text, marker.empty() ? std::string(text.size(), '#') : std::string(marker)});
  };
  // A second either side: a date value is rounded to its second where it is written.
  for (double t = time.first - kSecond; t <= time.last + kSecond; t += kSecond) {
    add(twelve_hour, util::twelve_hour_time_text(t), {});
    add(others, util::numeric_date_time_text(t), {});
    add(others, util::numeric_date_text(t), {});
    add(others, util::month_name_year_text(t), kMonthMarker);
  }
  // Longest first within each kind: no text masks a part of a longer one.
  const auto longest_first = [](const Mask& a, const Mask& b) {
    return a.text.size() > b.text.size();
  };
  std::stable_sort(twelve_hour.begin(), twelve_hour.end(), longest_first);
  std::stable_sort(others.begin(), others.end(), longest_first);
  twelve_hour.insert(twelve_hour.end(), others.begin(), others.end());
  return twelve_hour;
}

void mask(std::string& bytes, const std::vector<Mask>& masks) {
  for (const Mask& m : masks)
    for (std::size_t at = bytes.find(m.text); at != std::string::npos;
         at = bytes.find(m.text, at + m.marker.size()))
      bytes.replace(at, m.text.size(), m.marker);
}

// The file's bytes with the masks applied, to `take` a part at a time.
template <typename Take>
void masked_parts(const fs::path& f, const std::vector<Mask>& masks, std::string& part,
                  Take&& take) {
  std::ifstream in(f, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + f.string());
  std::string pending;
  part.resize(kPart);
  for (;;) {
    in.read(part.data(), static_cast<std::streamsize>(part.size()));
    pending.append(part.data(), static_cast<std::size_t>(in.gcount()));
    const bool last = !in;
    mask(pending, masks);
    const std::size_t done =
        last ? pending.size() : pending.size() - std::min(pending.size(), kOverlap);
    take(std::string_view(pending).substr(0, done));
    pending.erase(0, done);
    if (last) break;
  }
}

}  // namespace

std::string written_files_digest(const std::vector<fs::path>& files, const fs::path& folder,
                                 const PressTime& time) {
  const std::vector<Mask> masks = press_time_masks(time);
  Fnv1a h;
  std::string part;
  for (const fs::path& f : files) {
    const std::string name = fs::relative(f, folder).generic_string();
    h.add(name);
    // The size of the masked bytes, which the file's size is unless a month marker stands
    // in a text of another length: a first reading counts them.
    uint64_t size = 0;
    masked_parts(f, masks, part, [&](std::string_view bytes) { size += bytes.size(); });
    h.add_value(size);
    masked_parts(f, masks, part, [&](std::string_view bytes) { h.add(bytes); });
  }
  return h.hex();
}

}  // namespace orvex::bench

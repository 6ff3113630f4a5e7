#include "gridio/text/text_grid_readers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/text.h"
#include "gridio/formats/grid_driver.h"
#include "gridio/text/convert_values.h"

namespace qel {

namespace {

constexpr size_t HEADER_LINE = 512;  // GXF header and ZMap lines
constexpr size_t GXF_LINE = 80;      // compressed GXF data lines
constexpr size_t DOLLAR_LINE = 256;  // $$GRID$$ data lines ...
constexpr size_t DOLLAR_USED = 124;  // ... of which these columns hold values
constexpr size_t ZMAP_FIELD = 80;

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ','; }

bool blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The line cut to the record length and padded with blanks to it, as a fixed-length
// record read gives it.
std::string record(std::string line, size_t length) {
  line.resize(length, ' ');
  return line;
}

bool contains_nocase(std::string_view text, std::string_view word) {
  auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
    return kestrine::base::ascii_upper(a) == kestrine::base::ascii_upper(b);
  });
  return it != text.end();
}

}  // namespace

std::optional<float> parse_list_real(std::string_view field) {
  std::string s(field);
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  if (s.empty()) return std::nullopt;
  for (char& c : s)
    if (c == 'D' || c == 'd') c = 'E';
  float v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (end != s.data() + s.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Too large for a single real, or too small: infinity or zero with its sign.
    double d = 0;
    const auto [dend, dec] = std::from_chars(s.data(), s.data() + s.size(), d);
    if (dend != s.data() + s.size()) return std::nullopt;
    if (dec == std::errc::result_out_of_range) d = (s[0] == '-') ? -HUGE_VAL : HUGE_VAL;
    if (std::fabs(d) > 1.0) return std::copysign(std::numeric_limits<float>::infinity(), d);
    return std::copysign(0.0f, d);
  }
  if (ec != std::errc()) return std::nullopt;
  return v;
}

int32_t read_gxf_compressed_row(TextLines& lines, int32_t w, std::span<int64_t> out) {
  if (w > kGxfMaxCompressedWidth) return -1;
  const size_t n = out.size();
  const size_t width = static_cast<size_t>(std::max(w, 1));
  size_t got = 0;
  int64_t repeat = 1;
  bool count_next = false;
  std::string line;
  while (got < n) {
    if (!lines.next(line)) return -1;
    line = record(std::move(line), GXF_LINE);
    if (line[0] == '$' || line[0] == ' ') continue;
    const size_t used = std::min(line.find(' '), GXF_LINE);
    for (size_t p = 0; p < used && got < n; p += width) {
      const std::string field = record(line.substr(p, width), width);
      int64_t value = 0;
      if (field.find_first_not_of('"') == std::string::npos) {
        count_next = true;
        continue;
      }
      if (field.find_first_not_of('!') == std::string::npos) {
        value = -1;
      } else {
        for (char c : field) value = value * 90 + (static_cast<unsigned char>(c) - 37);
      }
      if (count_next) {
        repeat = value;
        count_next = false;
        continue;
      }
      for (int64_t r = 0; r < repeat && got < n; ++r) out[got++] = value;
      repeat = 1;
    }
  }
  return 0;
}

int32_t read_dollar_grid_row(TextLines& lines, int32_t mode, int32_t w, int32_t n,
                             std::string& buf) {
  const size_t width = static_cast<size_t>(std::clamp(w, 1, 3));
  const size_t need = static_cast<size_t>(std::max(n, 0)) * width;
  buf.clear();
  std::string line;
  if (mode == 3) {
    const size_t per_line = width == 1 ? 124 : width == 2 ? 62 : 41;
    while (buf.size() < need) {
      if (!lines.next(line)) return -1;
      const size_t take = std::min(per_line, (need - buf.size()) / width) * width;
      buf += record(std::move(line), std::max(take, DOLLAR_LINE)).substr(0, take);
    }
    return 0;
  }
  while (buf.size() < need) {
    if (!lines.next(line)) return -1;
    line = record(std::move(line), DOLLAR_LINE).substr(0, DOLLAR_USED);
    const size_t last = line.find_last_not_of(' ');
    if (last == std::string::npos) continue;
    const size_t used = last + 1;
    for (size_t b = 0; b < used;) {
      if (line[b] == '~') {
        const int count = b + 1 < line.size() ? static_cast<unsigned char>(line[b + 1]) - 31 : 0;
        if (count >= 1 && buf.size() >= width) {
          const std::string previous = buf.substr(buf.size() - width);
          for (int r = 0; r < count; ++r) buf += previous;
        }
        b += 2;
      } else {
        buf += record(line.substr(b, width), width);
        b += width;
      }
    }
  }
  return 0;
}

float decode_dollar_grid_value(std::string_view chars, double base, double mult) {
  if (chars == std::string_view("zzz").substr(0, chars.size())) return DUMMY_R4;
  int64_t v = 0;
  for (char c : chars) v = v * 64 + (static_cast<unsigned char>(c) - 58);
  return static_cast<float>(static_cast<double>(v) / mult + base);
}

int32_t TextGridReader::skip_header(const Ihdr& ihdr) {
  const gridio::GridDriver* driver = gridio::find_grid_driver(ihdr[ih::FORMAT]);
  if (driver == nullptr || driver->cells.skip_header == nullptr) return 0;
  return driver->cells.skip_header(*this, ihdr);
}

void TextGridReader::skip_lines(int64_t n) {
  std::string line;
  for (int64_t i = 0; i < n && lines_.next(line); ++i) {
  }
}

bool TextGridReader::skip_past_line_with(std::string_view word) {
  std::string line;
  while (lines_.next(line))
    if (contains_nocase(record(line, HEADER_LINE), word)) return true;
  return false;
}

bool TextGridReader::read_list(std::span<float> out) {
  size_t got = 0;
  std::string line;
  while (got < out.size()) {
    if (!lines_.next(line)) return false;
    size_t p = 0;
    while (got < out.size()) {
      while (p < line.size() && is_separator(line[p])) ++p;
      if (p >= line.size()) break;
      size_t e = p;
      while (e < line.size() && !is_separator(line[e])) ++e;
      std::string_view token(line.data() + p, e - p);
      p = e;
      // r*c repeats the value c r times.
      int64_t repeat = 1;
      if (const size_t star = token.find('*'); star != std::string_view::npos) {
        const auto [rend, rec] = std::from_chars(token.data(), token.data() + star, repeat);
        if (rec != std::errc() || rend != token.data() + star || repeat < 1) return false;
        token.remove_prefix(star + 1);
      }
      const auto v = parse_list_real(token);
      if (!v) return false;
      for (int64_t r = 0; r < repeat && got < out.size(); ++r) out[got++] = *v;
    }
  }
  return true;
}

int32_t TextGridReader::read_zmap_column(const Ihdr& ihdr, const Dhdr& dhdr, std::span<float> out,
                                         int32_t k) {
  const int32_t per_line = ihdr[ih::PREFIX];
  const size_t width = static_cast<size_t>(std::max(ihdr[ih::SUFFIX], 1));
  const size_t start = static_cast<size_t>(std::max(ihdr[ih::ZMAP_START], 1)) - 1;
  const double dummy = dhdr[dh::DUMMY];
  const double tol = dummy_tolerance(dummy);
  // zline_ is kept padded to the record length, so every field lies inside it.
  auto field_at = [&](int32_t f) {
    return zline_.substr(std::min(HEADER_LINE, start + f * width), width);
  };
  for (float& value : out) {
    if (zfield_ < 0 || zfield_ >= per_line || blank(field_at(zfield_))) {
      do {
        if (!lines_.next(zline_)) return static_cast<int32_t>(-(lines_.count() + 1));
      } while (blank(zline_));
      zline_ = record(std::move(zline_), HEADER_LINE);
      zfield_ = 0;
    }
    const std::string field = field_at(zfield_++).substr(0, ZMAP_FIELD);
    if (blank(field)) {
      value = DUMMY_R4;
      continue;
    }
    const size_t b = field.find_first_not_of(" \t,");
    const size_t e = field.find_first_of(" \t,", b);
    const auto v =
        parse_list_real(std::string_view(field).substr(b, e == std::string::npos ? e : e - b));
    if (!v) return -1000 - k;
    value = (!std::isfinite(*v) || near_dummy(*v, dummy, tol) || std::fabs(*v) > 1.0E20) ? DUMMY_R4
                                                                                         : *v;
  }
  return 0;
}

}  // namespace qel

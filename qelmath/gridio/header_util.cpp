#include "gridio/header_util.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

namespace qel::gridio {

int32_t int_part(double v) {
  if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0) return 0;
  return static_cast<int32_t>(v);
}

std::string_view trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
    --e;
  return s.substr(b, e - b);
}

std::optional<double> parse_real(std::string_view text) {
  std::string t(trim(text));
  if (t.empty()) return std::nullopt;
  // Old writers use D for the exponent of double reals.
  for (char& c : t)
    if (c == 'D' || c == 'd') c = 'E';
  const char* b = t.data();
  const char* e = b + t.size();
  if (*b == '+') ++b;
  double v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p != e) return std::nullopt;
  return v;
}

std::optional<int32_t> parse_int(std::string_view text) {
  std::string_view t = trim(text);
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  int32_t v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return v;
}

std::optional<double> parse_field(std::string_view text) {
  if (trim(text).empty()) return 0.0;
  return parse_real(text);
}

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::string normalise(std::string_view line) {
  std::string r(line);
  std::replace(r.begin(), r.end(), '\t', ' ');
  size_t b = r.find_first_not_of(' ');
  r = b == std::string::npos ? std::string() : r.substr(b);
  return upper(r);
}

std::vector<std::string_view> words(std::string_view s, bool commas) {
  std::vector<std::string_view> out;
  auto sep = [&](char c) { return c == ' ' || c == '\t' || (commas && c == ','); };
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && sep(s[i])) ++i;
    size_t j = i;
    while (j < s.size() && !sep(s[j])) ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string_view columns(std::string_view line, size_t first, size_t last) {
  if (first > line.size()) return {};
  return line.substr(first - 1, std::min(last, line.size()) - (first - 1));
}

std::string_view base_name(std::string_view path) {
  size_t p = path.find_last_of("/\\");
  return p == std::string_view::npos ? path : path.substr(p + 1);
}

std::string upper_extension(std::string_view path) {
  std::string_view base = base_name(path);
  size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return {};
  return upper(base.substr(dot, 16));
}

std::optional<std::filesystem::path> find_side_file(const std::filesystem::path& wanted) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(wanted, ec)) return wanted;
  std::filesystem::path folder = wanted.parent_path();
  if (folder.empty()) folder = ".";
  const std::string name = upper(wanted.filename().string());
  std::optional<std::filesystem::path> found;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (upper(it->path().filename().string()) != name) continue;
    if (!std::filesystem::is_regular_file(it->path(), ec)) continue;
    // Several names that differ only in case: take the first in name order, so the
    // choice does not depend on the order the folder lists them in.
    if (!found || it->path().filename() < found->filename()) found = it->path();
  }
  return found;
}

}  // namespace qel::gridio

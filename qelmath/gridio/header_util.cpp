#include "gridio/header_util.h"

#include <algorithm>
#include <cmath>

namespace qel::gridio {

int32_t int_part(double v) {
  if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0) return 0;
  return static_cast<int32_t>(v);
}

std::optional<int32_t> parse_int(std::string_view text) {
  return kestrine::base::parse_int32(trim(text));
}

std::optional<double> parse_field(std::string_view text) {
  if (trim(text).empty()) return 0.0;
  return parse_real(text);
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

std::string upper_extension(std::string_view path) {
  return upper(kestrine::base::extension_with_dot(path).substr(0, 16));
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

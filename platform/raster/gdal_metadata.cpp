#include "raster/gdal_metadata.h"

#include "base/numbers.h"
#include "raster/tiff_file_bytes.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kestrine::raster {
namespace {

// The longest metadata text read; GDAL's blocks are a few kilobytes.
constexpr uint64_t kMetadataCap = uint64_t{16} << 20;

// The text from `position` up to its first NUL, the end of the file or the cap.
std::string text_at(TiffFileBytes& file, uint64_t position) {
  std::string text;
  const uint64_t end = std::min(file.size(), position + kMetadataCap);
  for (uint64_t at = position; at < end;) {
    const uint64_t n = std::min<uint64_t>(65536, end - at);
    const auto chunk = file.read(at, n, "metadata");
    const auto nul = std::find(chunk.begin(), chunk.end(), uint8_t{0});
    text.append(chunk.begin(), nul);
    if (nul != chunk.end()) break;
    at += n;
  }
  return text;
}

// The value of an <Item> line: the text between the first '>' and the next '<'.
std::optional<double> item_value(std::string_view line) {
  const auto open = line.find('>');
  if (open == std::string_view::npos) return std::nullopt;
  auto rest = line.substr(open + 1);
  rest = rest.substr(0, rest.find('<'));
  auto v = kestrine::base::parse_header_real(rest);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

bool first_band(std::string_view line) {
  const auto at = line.find("sample=\"");
  return at == std::string_view::npos || line.substr(at + 8, 2) == "0\"";
}

}  // namespace

std::optional<uint64_t> find_gdal_metadata(TiffFileBytes& file, uint64_t limit) {
  constexpr uint64_t kWindow = 8192, kStep = 4096;
  constexpr std::string_view kMark = "<GDAL";
  for (uint64_t start = 0; start < file.size(); start += kStep) {
    if (start > 0 && start >= limit) break;
    const uint64_t n = std::min(kWindow, file.size() - start);
    const auto bytes = file.read(start, n, "metadata");
    const std::string_view window(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto hit = window.find(kMark);
    if (hit != std::string_view::npos) return start + hit;
    if (start + n >= file.size()) break;
  }
  return std::nullopt;
}

GdalMetadata read_gdal_metadata(TiffFileBytes& file, uint64_t position) {
  GdalMetadata m;
  const std::string text = text_at(file, position);
  size_t at = 0;
  auto next_line = [&](std::string& line) {
    if (at >= text.size()) return false;
    size_t end = text.find('\n', at);
    const size_t stop = end == std::string::npos ? text.size() : end;
    line = text.substr(at, stop - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = end == std::string::npos ? text.size() : end + 1;
    return true;
  };
  std::string line;
  if (!next_line(line) || line.find("<GDALMetadata>") == std::string::npos) return m;
  m.block = true;
  bool closed = line.find("</GDALMetadata>") != std::string::npos;
  while (!closed && next_line(line)) {
    m.lines.push_back(line);
    if (line.find("</GDALMetadata>") != std::string::npos) break;
    if (!first_band(line)) continue;
    const auto value = item_value(line);
    if (!value) continue;
    if (line.find("STATISTICS_MAXIMUM") != std::string::npos)
      m.maximum = value;
    else if (line.find("STATISTICS_MINIMUM") != std::string::npos)
      m.minimum = value;
    else if (line.find("STATISTICS_MEAN") != std::string::npos)
      m.mean = value;
    else if (line.find("STATISTICS_STDDEV") != std::string::npos)
      m.stddev = value;
  }
  m.end = position + at;
  return m;
}

std::string scan_nodata_text(TiffFileBytes& file, uint64_t from, uint64_t limit) {
  std::string text;
  const uint64_t end = std::min(limit, file.size());
  if (from >= end) return text;
  const auto bytes = file.read(from, std::min<uint64_t>(end - from, kMetadataCap), "metadata");
  for (const uint8_t c : bytes) {
    if (c > ' ' && c < 127)
      text.push_back(char(c));
    else if (c == 0 && !text.empty())
      break;
  }
  return text;
}

}  // namespace kestrine::raster

// GDAL's tools as the independent reader of the grids the viewer exports: the
// geotransform, the no-data value and the cell values, rows from the north.
#pragma once

#include "support/gdal_test_tools.h"

#include <array>
#include <charconv>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace qelgrid::testing {

struct GdalGrid {
  std::array<double, 6> geotransform{};
  std::optional<double> no_data;
  int columns = 0, rows = 0;
  std::vector<double> values;  // rows from the north, each from the west
  std::string info;            // gdalinfo's report, for failure messages
};

inline std::optional<double> gdal_number_after(const std::string& text, const std::string& key) {
  const size_t at = text.find(key);
  if (at == std::string::npos) return std::nullopt;
  size_t p = at + key.size();
  while (p < text.size() && std::string_view(" \n:\"[,").find(text[p]) != std::string_view::npos)
    ++p;
  double v = 0;
  const auto r = std::from_chars(text.data() + p, text.data() + text.size(), v);
  if (r.ec != std::errc()) return std::nullopt;
  return v;
}

// The grid as GDAL reads it; nothing when GDAL cannot open it.
inline std::optional<GdalGrid> read_with_gdal(const std::string& path,
                                              const std::string& driver = {}) {
  GdalGrid g;
  const std::string open = driver.empty() ? path : driver + ":" + path;
  g.info = kestrine::testing::run("gdalinfo -json '" + open + "' 2>&1");
  const size_t gt = g.info.find("\"geoTransform\"");
  if (gt == std::string::npos) return std::nullopt;
  size_t p = g.info.find('[', gt) + 1;
  for (double& v : g.geotransform) {
    while (p < g.info.size() && (g.info[p] == ' ' || g.info[p] == '\n' || g.info[p] == ',')) ++p;
    const auto r = std::from_chars(g.info.data() + p, g.info.data() + g.info.size(), v);
    if (r.ec != std::errc()) return std::nullopt;
    p = static_cast<size_t>(r.ptr - g.info.data());
  }
  g.no_data = gdal_number_after(g.info, "\"noDataValue\"");
  const size_t size = g.info.find("\"size\"");
  if (size == std::string::npos) return std::nullopt;
  g.columns = static_cast<int>(gdal_number_after(g.info.substr(size), "\"size\"").value_or(0));
  g.rows = static_cast<int>(
      gdal_number_after(g.info.substr(g.info.find(',', size) + 1), "").value_or(0));
  std::istringstream cells(
      kestrine::testing::run("gdal_translate -q -of XYZ '" + open + "' /vsistdout/ 2>/dev/null"));
  double x, y, z;
  while (cells >> x >> y >> z) g.values.push_back(z);
  // A grid GDAL reads from the south (its XYZ reader for rows given south first) is the
  // same grid: turned to rows from the north, so that grids compare whatever their order.
  if (g.geotransform[5] > 0 && g.values.size() == static_cast<size_t>(g.columns) * g.rows) {
    g.geotransform[3] += g.rows * g.geotransform[5];
    g.geotransform[5] = -g.geotransform[5];
    std::vector<double> north_first;
    for (int r = g.rows - 1; r >= 0; --r)
      north_first.insert(north_first.end(), g.values.begin() + r * g.columns,
                         g.values.begin() + (r + 1) * g.columns);
    g.values = north_first;
  }
  return g;
}

}  // namespace qelgrid::testing

// GDAL's command-line tools as an independent writer and reader of the files the tests
// of the program and the controls need; tests skip when the tools are not installed.
#pragma once

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

namespace kestrine::testing {

// Output of a command run on paths the test made itself.
inline std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

inline bool have_gdal() { return !run("command -v gdal_translate").empty(); }

// gdal_translate with the options from `source` to `target` (both quoted); its messages.
inline std::string gdal_translate(const std::string& options, const std::string& source,
                                  const std::string& target) {
  return run("gdal_translate -q " + options + " '" + source + "' '" + target + "' 2>&1");
}

// gdaltransform of one point between two coordinate systems named as the tool takes them
// ("EPSG:4326"): x and y, or nothing when the tool gave no two numbers.
inline std::optional<std::pair<double, double>> gdal_transform_point(const std::string& source,
                                                                     const std::string& target,
                                                                     double x, double y) {
  char in[64];
  auto end = std::to_chars(in, in + sizeof in, x).ptr;
  *end++ = ' ';
  end = std::to_chars(end, in + sizeof in - 1, y).ptr;
  const std::string out = run("echo '" + std::string(in, end) + "' | gdaltransform -s_srs " +
                              source + " -t_srs " + target + " -output_xy 2>/dev/null");
  std::pair<double, double> point;
  const char* p = out.data();
  const char* last = out.data() + out.size();
  const auto first = std::from_chars(p, last, point.first);
  if (first.ec != std::errc() || first.ptr == last) return std::nullopt;
  const auto second = std::from_chars(first.ptr + 1, last, point.second);
  if (second.ec != std::errc()) return std::nullopt;
  return point;
}

// The coordinate system GDAL's MapInfo reader makes of a "CoordSys" clause, as WKT: the
// clause goes into the raster table of a small JPEG image made in `folder` from the
// `image_source` grid, and GDAL's debug output names the system it translated it to.
// Empty when GDAL did not translate the clause.
inline std::string gdal_mapinfo_coordsys_wkt(const std::filesystem::path& folder,
                                             const std::filesystem::path& image_source,
                                             const std::string& coordsys) {
  const std::filesystem::path image = folder / "coordsys.jpg";
  if (!std::filesystem::exists(image))
    gdal_translate("-of JPEG -ot Byte -scale", image_source.string(), image.string());
  std::ofstream(folder / "coordsys.tab", std::ios::binary | std::ios::trunc)
      << "!table\r\n!version 300\r\n!charset WindowsLatin1\r\n\r\nDefinition Table\r\n"
         "  File \"coordsys.jpg\"\r\n  Type \"RASTER\"\r\n"
         "  (500000,7000000) (0,0) Label \"Pt 1\",\r\n"
         "  (501000,7000000) (10,0) Label \"Pt 2\",\r\n"
         "  (500000,6999000) (0,10) Label \"Pt 3\"\r\n"
      << coordsys << "\r\n  Units \"m\"\r\n";
  const std::string out = run("CPL_DEBUG=ON gdalinfo '" + image.string() + "' 2>&1");
  const std::string mark = "was translated to:\n";
  const auto at = out.find(mark);
  if (at == std::string::npos) return {};
  const auto start = at + mark.size();
  return out.substr(start, out.find('\n', start) - start);
}

// The name GDAL gives the datum of a coordinate system, as gdalsrsinfo takes it
// ("EPSG:27700", or a file of WKT), in its WKT2 form: the first DATUM or ENSEMBLE name,
// an ensemble's " ensemble" left off. Empty when GDAL gave none.
inline std::string gdal_datum_name(const std::string& srs) {
  const std::string out = run("gdalsrsinfo -o wkt2 '" + srs + "' 2>/dev/null");
  size_t at = std::string::npos;
  for (const char* key : {"DATUM[\"", "ENSEMBLE[\""}) {
    const size_t k = out.find(key);
    if (k != std::string::npos && (at == std::string::npos || k < at))
      at = k + std::string(key).size();
  }
  if (at == std::string::npos) return {};
  std::string name = out.substr(at, out.find('"', at) - at);
  const std::string ensemble = " ensemble";
  if (name.size() > ensemble.size() &&
      name.compare(name.size() - ensemble.size(), ensemble.size(), ensemble) == 0)
    name.erase(name.size() - ensemble.size());
  return name;
}

}  // namespace kestrine::testing

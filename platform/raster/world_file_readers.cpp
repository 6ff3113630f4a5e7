// The side-file readers of raster georeference, one per kind, behind read_world_file.
#include "raster/raster_georeference.h"

#include "base/numbers.h"
#include "base/text.h"
#include "errors/error_report.h"
#include "paths/path_names.h"
#include "text/text_basics.h"
#include "text/text_line_reader.h"

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>

namespace kestrine::raster {
namespace {

using kestrine::base::ascii_upper;

std::optional<double> number(std::string_view text) {
  auto v = kestrine::base::parse_header_real(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

// Values of a GRF or the first item of a header: with CR line ends each value is a list
// item (up to a comma or the line end), otherwise each is a whole trimmed line.
class ValueReader {
 public:
  explicit ValueReader(std::istream& in)
      : in_(in), items_(kestrine::text::detect_line_ends(in) == 0) {}
  std::optional<std::string> next() {
    if (!items_) {
      if (kestrine::text::at_end_of_text(in_)) return std::nullopt;
      return kestrine::text::trim_white_space(kestrine::text::read_text_line(in_));
    }
    while (queue_.empty()) {
      if (kestrine::text::at_end_of_text(in_)) return std::nullopt;
      std::string line = kestrine::text::read_text_line(in_);
      size_t start = 0;
      for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        queue_.push_back(
            kestrine::text::trim_white_space(std::string_view(line).substr(start, comma - start)));
      queue_.push_back(kestrine::text::trim_white_space(std::string_view(line).substr(start)));
    }
    std::string v = queue_.front();
    queue_.pop_front();
    return v;
  }

 private:
  std::istream& in_;
  bool items_;
  std::deque<std::string> queue_;
};

int32_t read_tab(std::istream& in, RasterGeoreference& g) {
  struct Point {
    double x, y, column, row;
  };
  std::vector<Point> points;
  while (!kestrine::text::at_end_of_text(in)) {
    const std::string line = kestrine::text::trim_white_space(kestrine::text::read_text_line(in));
    if (line.find("CoordSys") != std::string::npos) break;
    const auto open = line.find('(');
    if (open == std::string::npos || points.size() >= 4) continue;
    const auto close = line.find(')', open);
    const std::string xy =
        line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    const auto comma = xy.find(',');
    const auto x = number(xy.substr(0, comma));
    const auto y = comma == std::string::npos ? std::nullopt : number(xy.substr(comma + 1));
    if (!x || !y) return -1;
    Point p{*x, *y, 0, 0};
    if (close != std::string::npos) {
      const std::string rest = line.substr(close + 1);
      const auto o2 = rest.find('('), c2 = rest.find(')', o2 == std::string::npos ? 0 : o2);
      if (o2 != std::string::npos && c2 != std::string::npos) {
        const std::string cr = rest.substr(o2 + 1, c2 - o2 - 1);
        const auto k = cr.find(',');
        const auto c = number(cr.substr(0, k));
        const auto r = k == std::string::npos ? std::nullopt : number(cr.substr(k + 1));
        if (c && r) {
          p.column = kestrine::base::round_half_even(*c);
          p.row = kestrine::base::round_half_even(*r);
        }
      }
    }
    points.push_back(p);
  }
  if (points.size() < 3) return -1;
  const Point& f = points.front();
  g.x_min = g.x_max = f.x;
  g.pixel_x_first = g.pixel_x_last = f.column;
  g.y_min = g.y_max = f.y;
  g.pixel_y_first = g.pixel_y_last = f.row;
  for (size_t k = 1; k < points.size(); ++k) {
    const Point& p = points[k];
    if (p.x < g.x_min) {
      g.x_min = p.x;
      g.pixel_x_first = p.column;
    } else if (p.x > g.x_max) {
      g.x_max = p.x;
      g.pixel_x_last = p.column;
    }
    if (p.y < g.y_min) {
      g.y_min = p.y;
      g.pixel_y_first = p.row;
    } else if (p.y > g.y_max) {
      g.y_max = p.y;
      g.pixel_y_last = p.row;
    }
  }
  return 0;
}

int32_t read_grf(std::istream& in, RasterGeoreference& g) {
  ValueReader values(in);
  double v[5];
  for (double& x : v) {
    const auto item = values.next();
    if (!item) return -1;
    x = kestrine::base::leading_number(*item);
  }
  g.y_max = v[2];
  g.cell_x = v[3];
  g.cell_y = -v[4];
  g.x_min = 0;
  g.y_min = 0;
  return 0;
}

int32_t read_envi(std::istream& in, RasterGeoreference& g) {
  in.clear();
  in.seekg(0);
  double ref_x = 1, ref_y = 1;
  while (!kestrine::text::at_end_of_text(in)) {
    std::string line = kestrine::text::trim_white_space(kestrine::text::read_text_line(in));
    if (line.empty() || line[0] == '!') continue;
    line = ascii_upper(line.substr(0, line.find('!')));
    const auto eq = line.find('=');
    std::string value = eq == std::string::npos
                            ? std::string()
                            : kestrine::text::trim_white_space(line.substr(eq + 1));
    if (line.rfind("SAMPLES", 0) == 0 || line.rfind("LINES", 0) == 0) {
      if (!number(value)) return -1;
    } else if (line.rfind("MAP INFO", 0) == 0) {
      value = value.substr(value.find('{') == std::string::npos ? 0 : value.find('{') + 1);
      value = value.substr(0, value.find('}'));
      std::vector<std::string> fields;
      size_t start = 0;
      for (size_t comma; (comma = value.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(kestrine::text::trim_white_space(value.substr(start, comma - start)));
      fields.push_back(kestrine::text::trim_white_space(value.substr(start)));
      if (fields.size() < 7) return -1;
      double n[6];
      for (int k = 0; k < 6; ++k) {
        const auto v = number(fields[k + 1]);
        if (!v) return -1;
        n[k] = *v;
      }
      ref_x = kestrine::base::round_half_even(n[0]);
      ref_y = kestrine::base::round_half_even(n[1]);
      g.x_min = n[2];
      g.y_max = n[3];
      g.cell_x = n[4];
      g.cell_y = n[5];
      break;
    }
  }
  if (!(g.x_min > unset_coordinate_limit) || !(g.y_max > unset_coordinate_limit) || g.cell_x == 0 ||
      g.cell_y == 0)
    return -1;
  g.cell_y = -std::fabs(g.cell_y);
  // The reference pixel is numbered from 1 and its map position is its outer corner.
  g.x_min = g.x_min - (ref_x - 1) * g.cell_x + g.cell_x / 2;
  g.y_max = g.y_max - (ref_y - 1) * g.cell_y + g.cell_y / 2;
  return 0;
}

int32_t read_plain_world_file(std::istream& in, RasterGeoreference& g) {
  in.clear();
  in.seekg(0);
  double v[6] = {};
  for (int k = 0; k < 6; ++k) {
    std::string line;
    while (line.empty()) {
      if (kestrine::text::at_end_of_text(in)) return -1;
      line = kestrine::text::trim_white_space(kestrine::text::read_text_line(in));
    }
    v[k] = kestrine::base::leading_number(line.substr(0, line.find('!')));
  }
  g.cell_x = v[0];
  g.cell_y = v[3];
  g.x_min = v[4];
  g.y_max = v[5];
  return 0;
}

void read_egb(const std::string& path, RasterGeoreference& g, EgbRegistration& egb,
              int32_t& status) {
  egb = EgbRegistration{};
  read_egb_registration(path, egb, status);
  if (status == 0 && egb.count > 0) {
    if (std::fabs(egb.z2 - egb.z1) > 0.1) {
      g.x_min = 0;
      g.x_max = egb.length;
      g.y_min = egb.z2;
      g.y_max = egb.z1;
    }
  } else if (status == 0) {
    g.x_min = egb.x1;
    g.x_max = egb.x2;
    g.y_min = egb.y2;
    g.y_max = egb.y1;
  } else {
    g.x_min = egb.x1;
    g.x_max = egb.x2;
    g.y_min = egb.y1;
    g.y_max = egb.y2;
  }
  g.cell_x = g.cell_y = 0;
}

}  // namespace

void read_world_file(const std::string& side_file, GeoTiffHeader& header, EgbRegistration& egb,
                     int32_t& status) {
  status = -1;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(side_file, ec)) return;
  auto& g = header.geo;
  g = RasterGeoreference{};
  g.x_min = g.x_max = g.y_min = g.y_max = -1e32;
  const std::string ext = ascii_upper(kestrine::paths::file_extension(side_file));
  if (ext == "TIF" || ext == "TIFF") {
    read_geotiff_header(false, side_file, header, status);
    // The tags give the centres of the outer pixels already: with the pixel positions
    // cleared, normalising keeps them rather than taking them for control points.
    if (status == 0 && header.is_georeferenced)
      g.pixel_x_first = g.pixel_x_last = g.pixel_y_first = g.pixel_y_last = 0;
    return;
  }
  if (ext == "EGB") {
    read_egb(side_file, g, egb, status);
    return;
  }
  try {
    std::ifstream in(side_file, std::ios::binary);
    if (!in) throw std::runtime_error("the file cannot be opened");
    if (ext == "TAB") {
      status = read_tab(in, g);
    } else if (ext == "GRF") {
      status = read_grf(in, g);
    } else {
      ValueReader first(in);
      const auto item = first.next();
      if (item && ascii_upper(*item).rfind("ENVI", 0) == 0)
        status = read_envi(in, g);
      else
        status = read_plain_world_file(in, g);
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while reading the world file: ", e);
    status = -1;
  }
}

}  // namespace kestrine::raster

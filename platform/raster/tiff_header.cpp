#include "raster/tiff_header.h"

#include "base/numbers.h"
#include "raster/gdal_metadata.h"
#include "raster/tiff_file_bytes.h"
#include "errors/error_report.h"
#include "text/null_text.h"
#include "base/angles.h"
#include "base/pattern_format.h"

#include <cmath>
#include <optional>

namespace kestrine::raster {
namespace {

constexpr const char* kCrLf = "\r\n";

// Listing layouts: whole numbers, whole numbers with a trailing blank, four decimals.
std::string I(double v) { return kestrine::base::format_pattern(v, "0"); }
std::string I_(double v) { return kestrine::base::format_pattern(v, "0 "); }
std::string D(double v) { return kestrine::base::format_pattern(v, "0.0000"); }

// Bytes per value of the field types, 0 for types that are not located.
uint32_t type_size(uint16_t type) {
  switch (type) {
    case 1:
    case 2:
    case 6:
      return 1;
    case 3:
    case 8:
      return 2;
    case 4:
    case 9:
    case 11:
      return 4;
    case 12:
      return 8;
    default:
      return 0;
  }
}

struct Entry {
  uint16_t tag = 0, type = 0;
  uint32_t count = 0, value = 0;
  std::vector<uint8_t> data;   // the located data, count * type size bytes
  std::vector<uint64_t> ints;  // BYTE, SHORT and LONG values, unsigned
  std::vector<double> doubles;
  std::string text;
};

// Tags whose data the reader uses; the data of all others are never read.
bool decoded_tag(uint16_t tag) {
  switch (tag) {
    case 256:
    case 257:
    case 258:
    case 259:
    case 262:
    case 273:
    case 274:
    case 277:
    case 278:
    case 279:
    case 284:
    case 339:
    case 33550:
    case 33922:
    case 34735:
    case 34736:
    case 34737:
    case 42113:
      return true;
    default:
      return false;
  }
}

Entry read_entry(TiffFileBytes& file, const uint8_t* raw) {
  Entry e;
  e.tag = file.u16(raw);
  e.type = file.u16(raw + 2);
  e.count = file.u32(raw + 4);
  e.value = file.u32(raw + 8);
  const uint32_t size = type_size(e.type);
  if (size == 0 || e.count == 0 || !decoded_tag(e.tag)) return e;
  const uint64_t bytes = uint64_t{size} * e.count;
  if (bytes <= 4 && e.type != 12)
    e.data.assign(raw + 8, raw + 8 + bytes);
  else
    e.data = file.read(e.value, bytes, "tag data");
  const uint8_t* p = e.data.data();
  switch (e.type) {
    case 1:
      e.ints.assign(e.data.begin(), e.data.end());
      break;
    case 2:
      e.text.assign(e.data.begin(), e.data.end());
      break;
    case 3:
      for (uint32_t i = 0; i < e.count; ++i) e.ints.push_back(file.u16(p + 2 * i));
      break;
    case 4:
      for (uint32_t i = 0; i < e.count; ++i) e.ints.push_back(file.u32(p + 4 * i));
      break;
    case 12:
      for (uint32_t i = 0; i < e.count; ++i) e.doubles.push_back(file.f64(p + 8 * i));
      break;
    default:
      break;
  }
  return e;
}

// A finite decimal number, or nothing.
std::optional<double> finite_number(std::string_view text) {
  auto v = kestrine::base::parse_header_real(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

float to_float(double v) {
  constexpr double kMax = 3.4028234663852886e38;
  if (v > kMax) return static_cast<float>(kMax);
  if (v < -kMax) return static_cast<float>(-kMax);
  return static_cast<float>(v);
}

class HeaderReader {
 public:
  HeaderReader(bool with_listing, TiffFileBytes& file, GeoTiffHeader& h)
      : listing_(with_listing), file_(file), h_(h), t_(h.layout) {}

  // 0 or -1; TiffDamaged for a damaged file.
  int32_t run();

 private:
  void line(const std::string& text) {
    if (listing_) h_.listing += text;
  }
  void handle(const Entry& e, uint32_t index);
  void one_tie_point(const Entry& e);
  void three_tie_points(const Entry& e);
  void geo_keys(const Entry& e);
  void read_metadata();
  static uint64_t first(const Entry& e) { return e.ints.empty() ? 0 : e.ints.front(); }

  bool listing_;
  TiffFileBytes& file_;
  GeoTiffHeader& h_;
  TiffLayout& t_;
  uint64_t first_geo_data_pos_ = 0;
  uint64_t metadata_pos_ = 0;
  bool nodata_from_tag_ = false;
  std::string nodata_text_;
  std::optional<int> raster_type_;
  bool orientation_failed_ = false;
};

int32_t HeaderReader::run() {
  uint8_t head[8] = {};
  const bool short_file = file_.size() < 8;
  if (!short_file) file_.read_into(0, 8, head, "header");
  const bool ii = head[0] == 'I' && head[1] == 'I';
  const bool mm = head[0] == 'M' && head[1] == 'M';
  if (short_file || (!ii && !mm)) return -2;
  file_.set_little_endian(ii);
  t_.little_endian = ii;
  t_.file_size = file_.size();
  t_.version = file_.u16(head + 2);
  if (t_.version != 42) return -2;
  t_.ifd_offset = file_.u32(head + 4);
  line("Version: " + I(t_.version) + kCrLf);
  line("IFDOffset: " + I(static_cast<double>(t_.ifd_offset)) + kCrLf);

  uint8_t count_bytes[2];
  file_.read_into(t_.ifd_offset, 2, count_bytes, "image directory offset");
  const uint32_t entries = file_.u16(count_bytes);
  line("Number of Entries: " + I(entries) + kCrLf);
  const auto directory = file_.read(t_.ifd_offset + 2, uint64_t{12} * entries, "directory entries");
  for (uint32_t i = 0; i < entries; ++i) {
    const uint8_t* raw = directory.data() + 12 * i;
    if (file_.u16(raw) == 0) break;
    const Entry e = read_entry(file_, raw);
    handle(e, i);
    if (orientation_failed_) return -1;
  }

  if (t_.bits_per_sample[0] < 1 || t_.width < 1 || t_.height < 1) {
    line(std::string("TIFF definitions not properly defined") + kCrLf);
    return -1;
  }
  auto& g = h_.geo;
  // An absent raster-type key means pixel-is-area, the GeoTIFF default. The tie points of
  // a vertical section are pixel edges already (the centring below moves them to the
  // centres), so there the default adds no shift.
  const bool pixel_is_area =
      raster_type_ ? *raster_type_ == 1 : h_.is_georeferenced && !h_.is_vertical;
  if (pixel_is_area) {
    g.x_min += g.cell_x / 2;
    g.x_max -= g.cell_x / 2;
    g.y_min += g.cell_y / 2;
    g.y_max -= g.cell_y / 2;
  }
  if (g.cell_x != 0 && g.cell_y != 0) {
    g.x_min += g.cell_x / 2;
    g.x_max = g.x_min + (double(t_.width) - 1) * g.cell_x;
    g.y_min += std::fabs(g.cell_y) / 2;
    g.y_max = g.y_min + (double(t_.height) - 1) * std::fabs(g.cell_y);
  }
  read_metadata();
  return 0;
}

void HeaderReader::handle(const Entry& e, uint32_t index) {
  const uint64_t v = first(e);
  auto values_text = [&] {
    std::string s;
    for (auto x : e.ints) s += I_(static_cast<double>(x));
    return s;
  };
  auto u32 = [](uint64_t x) { return static_cast<uint32_t>(x); };
  switch (e.tag) {
    case 256:
      t_.width = u32(v);
      line("Image Width: " + I(t_.width) + kCrLf);
      return;
    case 257:
      t_.height = u32(v);
      line("Image Height: " + I(t_.height) + kCrLf);
      return;
    case 258:
      for (size_t k = 0; k < e.ints.size() && k < 4; ++k) t_.bits_per_sample[k] = u32(e.ints[k]);
      line("Bits per sample: " + values_text() + kCrLf);
      return;
    case 259:
      t_.compression = u32(v);
      line("Compression: " + I(t_.compression) + kCrLf);
      return;
    case 262:
      t_.photometric = u32(v);
      line("Photometric Interp: " + I(t_.photometric) + kCrLf);
      return;
    case 273:
    case 279: {
      auto& target = e.tag == 273 ? t_.strip_offsets : t_.strip_byte_counts;
      target.assign(e.ints.begin(), e.ints.end());
      line(std::string(e.tag == 273 ? "Strip Offsets: " : "Strip Byte Counts: ") + I(e.count) +
           kCrLf);
      return;
    }
    case 274:
      line("Orientation: " + I(static_cast<double>(v)) + kCrLf);
      t_.orientation = u32(v);
      if (t_.orientation != 1) orientation_failed_ = true;
      return;
    case 277:
      t_.samples_per_pixel = u32(v);
      line("Samples Per Pixel: " + I(t_.samples_per_pixel) + kCrLf);
      return;
    case 278:
      t_.rows_per_strip = u32(v);
      line("Rows Per Strip: " + I(t_.rows_per_strip) + kCrLf);
      return;
    case 284:
      t_.planar_configuration = u32(v);
      line("Planar Configuration: " + I(t_.planar_configuration) + kCrLf);
      return;
    case 320:
      line(std::string("Colourmap") + kCrLf);
      return;
    case 339:
      if (!e.ints.empty()) t_.sample_format = u32(e.ints.front());
      for (auto x : e.ints)
        if (x == 2 || x == 3) h_.is_data = true;
      line("Sample format: " + values_text() + kCrLf);
      return;
    default:
      break;
  }
  if (e.tag == 33550 || e.tag == 33922 || e.tag == 34735 || e.tag == 34736 || e.tag == 34737) {
    if (first_geo_data_pos_ == 0) first_geo_data_pos_ = e.value;
  }
  switch (e.tag) {
    case 322:
    case 323:
    case 324:
    case 325:
      t_.tiled = true;
      break;
    case 33550:
      if (e.doubles.size() < 2) throw TiffDamaged("The pixel scale holds fewer than two values.");
      h_.geo.cell_x = e.doubles[0];
      h_.geo.cell_y = e.doubles[1];
      line("Model Pixel Scale Tag: " + D(h_.geo.cell_x) + " " + D(h_.geo.cell_y) + kCrLf);
      return;
    case 33922:
      line("Model Tiepoint Tag Count: " + I(e.count) + kCrLf);
      if (e.count == 18)
        three_tie_points(e);
      else
        one_tie_point(e);
      h_.is_georeferenced = true;
      return;
    case 34735:
      geo_keys(e);
      return;
    case 34736: {
      std::string s = "GeoKeyValues: ";
      for (size_t k = 0; k < e.doubles.size(); ++k) s += I(double(k + 1)) + D(e.doubles[k]);
      line(s + kCrLf);
      return;
    }
    case 34737:
      line("GeoAscii Params Tag: " + e.text + kCrLf);
      return;
    case 42112:
      if (e.count > 4) metadata_pos_ = e.value;
      return;
    case 42113: {
      nodata_text_ = kestrine::text::text_before_null(e.text);
      if (auto n = finite_number(nodata_text_)) {
        h_.null_value = to_float(*n);
        h_.null_value_exact = *n;
        h_.has_null_value = true;
        h_.null_from_tag = true;
        nodata_from_tag_ = true;
      } else if (nodata_text_ == "nan" || nodata_text_ == "NaN" || nodata_text_ == "-nan") {
        h_.null_is_nan = true;
      }
      line("NoData Params Tag: " + nodata_text_ + kCrLf);
      return;
    }
    default:
      break;
  }
  line(std::string(kCrLf) + "Not decoded - Tag,type,count,offset: " + I_(index) + I_(e.tag) +
       I_(e.type) + I_(e.count) + I(e.value) + kCrLf + kCrLf);
}

void HeaderReader::one_tie_point(const Entry& e) {
  if (e.doubles.size() < 6) throw TiffDamaged("The tie point holds fewer than six values.");
  const double I0 = e.doubles[0], J0 = e.doubles[1], X = e.doubles[3], Y = e.doubles[4];
  auto& g = h_.geo;
  if (g.cell_y > 0) g.cell_y = -g.cell_y;
  g.x_min = X - (I0 + 0.5) * g.cell_x;
  g.pixel_x_first = 0;
  g.x_max = g.x_min + t_.width * g.cell_x;
  g.pixel_x_last = double(t_.width) - 1;
  g.y_max = Y - (J0 + 0.5) * g.cell_y;
  g.pixel_y_first = 0;
  g.y_min = g.y_max + t_.height * g.cell_y;
  g.pixel_y_last = double(t_.height) - 1;
  h_.three_tie_points = false;
  line("2D pixel origin: " + D(g.pixel_x_first) + " " + D(g.pixel_y_first) + kCrLf);
  line("2D coord origin: " + D(g.x_min) + " " + D(g.y_max) + kCrLf);
}

void HeaderReader::three_tie_points(const Entry& e) {
  struct Tie {
    double i, j, x, y, z;
  };
  if (e.doubles.size() < 18) throw TiffDamaged("The tie points hold fewer than 18 values.");
  Tie p[3];
  for (int k = 0; k < 3; ++k) {
    const double* d = e.doubles.data() + 6 * k;
    p[k] = {d[0], d[1], d[3], d[4], d[5]};
  }
  int s = 0, en = 0, sj = 0, ej = 0;
  float zmin = static_cast<float>(p[0].z), zmax = zmin;
  for (int k = 1; k < 3; ++k) {
    if (p[k].i < p[s].i)
      s = k;
    else if (p[k].i > p[en].i)
      en = k;
    if (p[k].j < p[sj].j)
      sj = k;
    else if (p[k].j > p[ej].j)
      ej = k;
    const float z = static_cast<float>(p[k].z);
    if (z < zmin)
      zmin = z;
    else if (z > zmax)
      zmax = z;
  }
  const double min_i = p[s].i, max_i = p[en].i, min_j = p[sj].j, max_j = p[ej].j;
  h_.start_x = p[s].x;
  h_.start_y = p[s].y;
  h_.start_z = p[s].z;
  h_.z_min = zmin;
  h_.z_max = zmax;
  line("X range: " + D(min_i) + " " + D(max_i) + kCrLf);
  line("Y range: " + D(min_j) + " " + D(max_j) + kCrLf);
  line("Z range: " + D(zmin) + " " + D(zmax) + kCrLf);
  line("Start:: " + D(h_.start_x) + " " + D(h_.start_y) + " " + D(h_.start_z) + kCrLf);
  if (max_i == min_i || max_j == min_j)
    throw TiffDamaged("The tie points coincide in their pixel columns or rows.");

  auto& g = h_.geo;
  g.x_min = p[s].x;
  g.x_max = p[en].x;
  g.y_min = p[s].y;
  g.y_max = p[en].y;
  const double width = t_.width, height = t_.height;
  if (std::fabs(double(zmax) - double(zmin)) > 0) {
    h_.is_vertical = true;
    double dx = p[en].x - p[s].x, dy = p[en].y - p[s].y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) throw TiffDamaged("The tie points of the section coincide.");
    dx /= length;
    dy /= length;
    g.cell_x = length / (max_i - min_i);
    g.cell_y = (double(zmax) - double(zmin)) / (max_j - min_j);
    if (std::fabs(dx) < 0.01) {
      g.x_min = p[s].y;
      h_.azimuth = 0;
    } else if (std::fabs(dy) < 0.01) {
      h_.azimuth = 90;
    } else {
      double cosine = dy;
      h_.azimuth = kestrine::base::angle_from_components(dx, cosine) * 57.29577951;
      g.x_min = -min_i * g.cell_x;
    }
    h_.start_x -= dx * min_i * g.cell_x;
    h_.start_y -= dy * min_i * g.cell_x;
    h_.end_x = h_.start_x + width * dx * g.cell_x;
    h_.end_y = h_.start_y + width * dy * g.cell_x;
    g.y_max = double(zmax) + min_j * g.cell_y;
    g.y_min = g.y_max - height * g.cell_y;
  } else {
    // A map image: the cell sizes from the points furthest apart in each direction, and
    // the extents as from one tie point, so that they cover the image.
    g.cell_x = (p[en].x - p[s].x) / (max_i - min_i);
    g.cell_y = (p[ej].y - p[sj].y) / (max_j - min_j);
    if (g.cell_y > 0) g.cell_y = -g.cell_y;
    h_.start_x = p[s].x - min_i * g.cell_x;
    h_.end_x = h_.start_x + width * g.cell_x;
    // The map Y of the image's top edge, and of its bottom edge below it.
    h_.end_y = p[s].y - p[s].j * g.cell_y;
    h_.start_y = h_.end_y + height * g.cell_y;
    g.x_min = p[s].x - (p[s].i + 0.5) * g.cell_x;
    g.x_max = g.x_min + width * g.cell_x;
    g.y_max = p[s].y - (p[s].j + 0.5) * g.cell_y;
    g.y_min = g.y_max + height * g.cell_y;
  }
  g.pixel_x_first = 0;
  g.pixel_x_last = width - 1;
  g.pixel_y_first = 0;
  g.pixel_y_last = height - 1;
  if (g.cell_y > 0) g.cell_y = -g.cell_y;
  h_.three_tie_points = true;
  line("Vertical X range: " + D(h_.start_x) + " " + D(h_.end_x) + kCrLf);
  line("Vertical Y range: " + D(h_.start_y) + " " + D(h_.end_y) + kCrLf);
  line("Vertical Z range: " + D(g.y_min) + " " + D(g.y_max) + kCrLf);
}

void HeaderReader::geo_keys(const Entry& e) {
  if (e.ints.size() < 4) throw TiffDamaged("The GeoKey directory is shorter than its header.");
  const uint64_t keys = e.ints[3];
  line("GeoKey Directory Tag: Version = " + I(double(e.ints[0])) +
       " Revision = " + I(double(e.ints[1])) + " NumberOfKeys = " + I(double(keys)) + kCrLf);
  if (e.ints.size() < 4 + 4 * keys)
    throw TiffDamaged("The GeoKey directory holds fewer keys than it claims.");
  for (uint64_t k = 0; k < keys; ++k) {
    const uint64_t* key = e.ints.data() + 4 + 4 * k;
    if (key[0] == 3072) h_.projection_code = static_cast<int32_t>(key[3]);
    if (key[0] == 1025) raster_type_ = static_cast<int>(key[3]);
    line("GeoKey: " + I(double(key[0])) + " " + I(double(key[1])) + " " + I(double(key[2])) + " " +
         I(double(key[3])) + kCrLf);
  }
}

void HeaderReader::read_metadata() {
  uint64_t pos = metadata_pos_;
  if (pos == 0) {
    auto found = find_gdal_metadata(file_, first_geo_data_pos_);
    if (!found) return;
    pos = *found;
  }
  GdalMetadata m = read_gdal_metadata(file_, pos);
  if (!m.block) return;
  line(std::string("GDALMetadata") + kCrLf);
  for (const auto& l : m.lines) line(l + kCrLf);
  if (m.maximum) h_.z_max = to_float(*m.maximum);
  if (m.minimum) h_.z_min = to_float(*m.minimum);
  if (m.mean) h_.z_mean = to_float(*m.mean);
  if (m.stddev) h_.z_stddev = to_float(*m.stddev);
  std::string null_text = nodata_text_;
  if (!nodata_from_tag_) {
    // The NoData text some writers leave between the metadata and the geo tags' data.
    null_text = scan_nodata_text(file_, m.end, first_geo_data_pos_);
    if (auto n = finite_number(null_text)) {
      h_.null_value = to_float(*n);
      h_.null_value_exact = *n;
      h_.has_null_value = true;
    }
  }
  line("Null value: " + null_text + kCrLf);
}

}  // namespace

void read_geotiff_header(bool with_listing, const std::string& path, GeoTiffHeader& header,
                         int32_t& status) {
  header.is_georeferenced = header.is_vertical = header.is_data = false;
  header.three_tie_points = false;
  header.z_min = header.z_max = header.null_value = tiff_unset_value;
  header.has_null_value = header.null_from_tag = header.null_is_nan = false;
  header.layout = TiffLayout{};
  status = -1;
  TiffFileBytes file(path);
  if (!file.is_open()) {
    if (with_listing) header.listing = "Not a valid TIFF file";
    return;
  }
  if (with_listing) header.listing.clear();
  try {
    HeaderReader reader(with_listing, file, header);
    const int32_t result = reader.run();
    if (result == -2) {
      if (with_listing) header.listing = "Not a valid TIFF file";
      status = -1;
      return;
    }
    status = result;
  } catch (const TiffDamaged& e) {
    kestrine::errors::show_error("", e);
    status = -1;
  }
}

}  // namespace kestrine::raster

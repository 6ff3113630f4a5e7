#include "qelgrid/export/geotiff_header.h"

#include "base/byte_order.h"
#include "base/pattern_format.h"
#include "base/plain_numbers.h"
#include "prompt/prompt.h"

#include <exception>
#include <limits>
#include <stdexcept>

namespace qelgrid::gridexport {

namespace {

using kestrine::base::LittleEndianBytes;

constexpr int64_t kOneRowStripLimit = 8192;
constexpr int64_t kFirstStripSize = 8192;
constexpr int32_t kLargestKeyValue = 32767;

enum FieldType : uint16_t { kAscii = 2, kShort = 3, kLong = 4, kDouble = 12 };

uint32_t type_size(FieldType t) {
  switch (t) {
    case kAscii:
      return 1;
    case kShort:
      return 2;
    case kLong:
      return 4;
    case kDouble:
      return 8;
  }
  return 1;
}

// One directory entry and its values, in the file's byte order.
struct Entry {
  uint16_t tag;
  FieldType type;
  uint32_t count;
  std::string values;
  bool in_data_area() const { return values.size() > 4; }
};

std::string shorts(std::initializer_list<uint32_t> v) {
  LittleEndianBytes b;
  for (const uint32_t x : v) b.u16(x);
  return std::string(b.view());
}
std::string longs(const std::vector<uint32_t>& v) {
  LittleEndianBytes b;
  for (const uint32_t x : v) b.u32(x);
  return std::string(b.view());
}
std::string doubles(std::initializer_list<double> v) {
  LittleEndianBytes b;
  for (const double x : v) b.f64(x);
  return std::string(b.view());
}

int32_t bytes_per_pixel(const GeoTiffImage& image) { return image.float_samples ? 4 : image.bands; }

std::string statistic_line(const char* name, float value) {
  return std::string("  <Item name=\"") + name + "\" sample=\"0\">" +
         kestrine::base::general_number_text(static_cast<double>(value), 7) + "</Item>\n";
}

std::string key_directory(int32_t epsg_code) {
  LittleEndianBytes b;
  const bool projected = epsg_code >= 1;
  for (const uint32_t v : {1u, 1u, 0u, projected ? 3u : 2u}) b.u16(v);
  for (const uint32_t v : {1024u, 0u, 1u, 1u}) b.u16(v);  // model type: projected
  for (const uint32_t v : {1025u, 0u, 1u, 1u}) b.u16(v);  // raster type: pixel is area
  if (projected)
    for (const uint32_t v : {3072u, 0u, 1u, static_cast<uint32_t>(epsg_code)}) b.u16(v);
  return std::string(b.view());
}

void write_header(GridOutputFile& file, const GeoTiffImage& image) {
  if (const auto problem = geotiff_header_problem(image)) throw std::runtime_error(*problem);
  if (file.size() != 0) throw std::runtime_error("the file does not start with the header");
  const GeoTiffStrips strips = geotiff_strips(image);
  const auto strip_count = static_cast<uint32_t>(strips.byte_counts.size());
  const auto bands = static_cast<uint32_t>(image.float_samples ? 1 : image.bands);

  // The entries in tag order; the strip offsets are zeros until the first pixel is known.
  std::vector<Entry> entries;
  entries.push_back({256, kLong, 1, longs({static_cast<uint32_t>(image.nx)})});
  entries.push_back({257, kLong, 1, longs({static_cast<uint32_t>(image.ny)})});
  if (image.float_samples) {
    entries.push_back({258, kShort, 1, shorts({32})});
  } else {
    std::string eights;
    for (uint32_t i = 0; i < bands; ++i) eights += shorts({8});
    entries.push_back({258, kShort, bands, eights});
  }
  entries.push_back({259, kShort, 1, shorts({1})});
  entries.push_back({262, kShort, 1, shorts({image.float_samples ? 1u : 2u})});
  entries.push_back({273, kLong, strip_count, longs(std::vector<uint32_t>(strip_count, 0))});
  entries.push_back({277, kShort, 1, shorts({bands})});
  entries.push_back({278, kLong, 1, longs({static_cast<uint32_t>(strips.rows_per_strip)})});
  entries.push_back({279, kLong, strip_count, longs(strips.byte_counts)});
  entries.push_back({284, kShort, 1, shorts({1})});
  if (image.float_samples) entries.push_back({339, kShort, 1, shorts({3})});
  entries.push_back({33550, kDouble, 3, doubles({image.dx, image.dy, 0})});
  entries.push_back({33922, kDouble, 6, doubles({0.5, 0.5, 0, image.x, image.y, 0})});
  const std::string keys = key_directory(image.epsg_code);
  entries.push_back({34735, kShort, static_cast<uint32_t>(keys.size() / 2), keys});
  if (image.float_samples) {
    const std::string metadata = gdal_metadata_text(image);
    const std::string no_data = gdal_nodata_text(image.no_data);
    entries.push_back({42112, kAscii, static_cast<uint32_t>(metadata.size()), metadata});
    entries.push_back({42113, kAscii, static_cast<uint32_t>(no_data.size()), no_data});
  }
  const auto field_of = [&entries](uint16_t tag) -> size_t {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].tag == tag) return i;
    throw std::logic_error("no GeoTIFF entry for tag " + std::to_string(tag));
  };
  const auto value_field = [](size_t i) { return static_cast<uint64_t>(10 + 12 * i + 8); };

  LittleEndianBytes head;
  head.text("II");
  head.u16(42);
  head.u32(8);
  head.u16(static_cast<uint32_t>(entries.size()));
  for (const Entry& e : entries) {
    head.u16(e.tag);
    head.u16(e.type);
    head.u32(e.count);
    if (e.in_data_area()) {
      head.u32(0);
    } else {
      head.text(e.values);
      for (size_t pad = e.values.size(); pad < 4; ++pad) head.u8(0);
    }
  }
  head.u32(0);  // no further directory
  file.write(head.view());

  // The data area in the layout's order, each block at an even offset (TIFF wants
  // values on word boundaries).
  const uint16_t block_order[] = {258, 279, 273, 42112, 42113, 33550, 33922, 34735};
  std::vector<std::pair<size_t, uint64_t>> blocks;  // entry and where its values went
  for (const uint16_t tag : block_order) {
    if (tag == 258 && image.float_samples) continue;
    if ((tag == 42112 || tag == 42113) && !image.float_samples) continue;
    const size_t i = field_of(tag);
    if (!entries[i].in_data_area()) continue;
    if (file.size() % 2 != 0) file.write(std::string(1, '\0'));
    blocks.emplace_back(i, file.size());
    file.write(entries[i].values);
    if (entries[i].values.size() != entries[i].count * type_size(entries[i].type))
      throw std::logic_error("GeoTIFF entry " + std::to_string(entries[i].tag) +
                             " holds the wrong number of bytes");
  }
  if (file.size() % 2 != 0) file.write(std::string(1, '\0'));
  const uint64_t first_pixel = file.size();

  // Back to the directory: the blocks' offsets, then the strips' offsets.
  for (const auto& [i, offset] : blocks)
    file.write_at(value_field(i), longs({static_cast<uint32_t>(offset)}));
  std::vector<uint32_t> strip_offsets;
  uint64_t at = first_pixel;
  for (const uint32_t count : strips.byte_counts) {
    strip_offsets.push_back(static_cast<uint32_t>(at));
    at += count;
  }
  const size_t offsets_entry = field_of(273);
  uint64_t offsets_at = value_field(offsets_entry);
  for (const auto& [i, offset] : blocks)
    if (i == offsets_entry) offsets_at = offset;
  file.write_at(offsets_at, longs(strip_offsets));
}

}  // namespace

GeoTiffImage grid_geotiff_image(const OutputGrid& grid, int32_t epsg_code) {
  GeoTiffImage image;
  image.x = grid.xmin;
  image.y = grid.ymax;
  image.nx = grid.nx;
  image.ny = grid.ny;
  image.dx = grid.dx;
  image.dy = grid.dy;
  image.epsg_code = epsg_code;
  return image;
}

GeoTiffStrips geotiff_strips(const GeoTiffImage& image) {
  GeoTiffStrips s;
  const int64_t row_bytes = int64_t{image.nx} * bytes_per_pixel(image);
  if (image.ny < 1 || row_bytes < 1) return s;
  if (image.ny * row_bytes <= kOneRowStripLimit) {
    s.rows_per_strip = 1;
  } else {
    int64_t size = kFirstStripSize;
    while (size < row_bytes) size *= 2;
    s.rows_per_strip = static_cast<int32_t>(size / row_bytes);
  }
  const int32_t count = (image.ny + s.rows_per_strip - 1) / s.rows_per_strip;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t rows = k + 1 < count ? s.rows_per_strip : image.ny - k * s.rows_per_strip;
    s.byte_counts.push_back(static_cast<uint32_t>(rows * row_bytes));
  }
  return s;
}

std::optional<std::string> geotiff_header_problem(const GeoTiffImage& image) {
  if (image.epsg_code > kLargestKeyValue)
    return "the EPSG code " + std::to_string(image.epsg_code) +
           " does not fit the GeoTIFF key, which holds at most 32767";
  if (image.nx < 1 || image.ny < 1 || (!image.float_samples && image.bands < 1))
    return std::string("the image has no pixels");
  // Offsets are 32-bit: the header's few hundred bytes and every pixel must stay below 4 GiB.
  const int64_t pixels = int64_t{image.nx} * image.ny * bytes_per_pixel(image);
  if (pixels > int64_t{std::numeric_limits<uint32_t>::max()} - 65536)
    return "the image of " + std::to_string(image.nx) + " x " + std::to_string(image.ny) +
           " pixels is too large for a TIFF file";
  return std::nullopt;
}

std::string gdal_metadata_text(const GeoTiffImage& image) {
  return "<GDALMetadata>\n" + statistic_line("STATISTICS_MAXIMUM", image.maximum) +
         statistic_line("STATISTICS_MEAN", image.mean) +
         statistic_line("STATISTICS_MINIMUM", image.minimum) +
         statistic_line("STATISTICS_STDDEV", image.standard_deviation) + "</GDALMetadata>\n";
}

std::string gdal_nodata_text(float no_data) {
  std::string text = kestrine::base::format_pattern(static_cast<double>(no_data), "0.00");
  if (text.size() >= 3 && text.compare(text.size() - 3, 3, ".00") == 0)
    text.erase(text.size() - 3);
  else if (!text.empty() && text.back() == '0')
    text.pop_back();
  text += '\0';
  return text;
}

int32_t write_geotiff_header(GridOutputFile& file, const GeoTiffImage& image) {
  try {
    write_header(file, image);
    return 0;
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(std::string(kGeoTiffHeaderError) + e.what());
    return -1;
  }
}

}  // namespace qelgrid::gridexport

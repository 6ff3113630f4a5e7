// The histogram file of the image display (version 1: range, lookup, counts), the
// three-band raster histogram file (version 0), and the choice between them and the
// zone and colour-scale tables.
#include "imagefiles/histograms/histogram_file.h"

#include "base/byte_order.h"
#include "base/text.h"
#include "imagefiles/histograms/histogram_readers.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <numeric>

namespace orvex::imagefiles {

namespace {

using kestrine::base::ascii_upper;
using kestrine::base::load_little_endian;

// Geometry elements (1-based) that receive a displayed range.
constexpr size_t range_minimum_element = 14;
constexpr size_t range_maximum_element = 15;

class ShortFile : public std::runtime_error {
 public:
  ShortFile() : std::runtime_error("The file is shorter than its layout") {}
};

// The file's bytes read in order, each read checked against the file's end.
class ByteReader {
 public:
  explicit ByteReader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("The file cannot be opened: " + path);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    size_ = size > 0 ? static_cast<int64_t>(size) : 0;
    // No layout reaches beyond the full histogram file.
    bytes_.resize(static_cast<size_t>(std::min(size_, histogram_file_bytes)));
    if (!in.read(bytes_.data(), static_cast<std::streamsize>(bytes_.size())))
      throw std::runtime_error("The file cannot be read: " + path);
  }
  int64_t size() const { return size_; }
  template <typename T>
  T next() {
    if (offset_ + sizeof(T) > bytes_.size()) throw ShortFile();
    const T v = load_little_endian<T>(bytes_.data() + offset_);
    offset_ += sizeof(T);
    return v;
  }

 private:
  std::vector<char> bytes_;
  int64_t size_ = 0;
  size_t offset_ = 0;
};

class GeometryRange {
 public:
  GeometryRange(std::span<double> geometry, size_t columns) : geometry_(geometry) {
    rows_ = geometry.size() / columns;
    if (rows_ < range_maximum_element)
      throw std::invalid_argument("The grid geometry is too small for a display range");
  }
  void set(size_t column, double minimum, double maximum) {
    geometry_[column * rows_ + range_minimum_element - 1] = minimum;
    geometry_[column * rows_ + range_maximum_element - 1] = maximum;
  }

 private:
  std::span<double> geometry_;
  size_t rows_ = 0;
};

void set_range(bool range_to_header, float minimum, float maximum, ImageHistogram& h,
               std::span<double> geometry) {
  if (range_to_header) {
    GeometryRange(geometry, 1).set(0, minimum, maximum);
  } else {
    h.minimum = minimum;
    h.maximum = maximum;
  }
}

float step_of(float minimum, float maximum) {
  return static_cast<float>((static_cast<double>(maximum) - minimum) / 4095.01);
}

void read_raster_histogram(ByteReader& in, ImageHistogram& h, std::span<double> geometry) {
  if (in.next<int16_t>() != 0)
    throw HistogramFormatError("This colour table is not the correct format for a raster file");
  GeometryRange ranges(geometry, 3);
  h.colour_lookup.assign(3 * raster_histogram_entries, 0);
  for (size_t band = 0; band < 3; ++band) {
    const float minimum = in.next<float>(), maximum = in.next<float>();
    ranges.set(band, minimum, maximum);
    for (int32_t k = 0; k < raster_histogram_entries; ++k)
      h.colour_lookup[band * raster_histogram_entries + static_cast<size_t>(k)] =
          in.next<int32_t>();
  }
}

void read_binary_histogram(ByteReader& in, bool range_to_header, ImageHistogram& h,
                           std::span<double> geometry) {
  if (in.next<int16_t>() != 1)
    throw HistogramFormatError(
        "This histogram file is not the correct format for a non-raster file");
  const float minimum = in.next<float>(), maximum = in.next<float>();
  set_range(range_to_header, minimum, maximum, h, geometry);
  h.step = step_of(minimum, maximum);
  const bool with_counts = in.size() >= histogram_file_bytes;
  h.colour_lookup.resize(histogram_entries);
  for (int32_t& v : h.colour_lookup) v = in.next<int32_t>();
  bool derive = true;
  if (with_counts) {
    for (int32_t& v : h.class_counts) v = in.next<int32_t>();
    const bool flat = h.colour_lookup.back() <= h.colour_lookup.front();
    const int64_t total = std::accumulate(h.class_counts.begin(), h.class_counts.end(), int64_t{0});
    derive = flat || total == 0;
  }
  // A flat lookup is replaced whole; any other must hold colour positions, or the
  // counts derived from it overflow and the display indexes past its colour scale.
  const bool flat = h.colour_lookup.back() <= h.colour_lookup.front();
  if (!flat && std::any_of(h.colour_lookup.begin(), h.colour_lookup.end(),
                           [](int32_t v) { return v < 1 || v > histogram_entries; }))
    throw std::runtime_error("The colour lookup holds a position outside 1 to 4096");
  if (derive) derive_class_counts(h.colour_lookup, h.class_counts);
}

void read_zone_histogram(const std::string& path, bool range_to_header, ImageHistogram& h,
                         std::span<double> geometry) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("The file cannot be opened: " + path);
  const std::string upper = ascii_upper(path);
  const std::vector<float> z = h.kind == ImageHistogramKind::ZoneTable
                                   ? read_zone_table(in, upper.find("RESIST") != std::string::npos)
                                   : read_colour_scale_zones(in);
  set_range(range_to_header, z.front(), z.back(), h, geometry);
  h.colour_lookup.resize(histogram_entries);
  h.step = lookup_from_zones(z, h.colour_lookup);
  derive_class_counts(h.colour_lookup, h.class_counts);
}

ImageHistogramKind kind_of(const std::string& path) {
  const std::string upper = ascii_upper(path);
  const std::string_view end =
      std::string_view(upper).substr(upper.size() - std::min<size_t>(3, upper.size()));
  if (end == "AWC") return ImageHistogramKind::ColourScale;
  if (end == "ZON") return ImageHistogramKind::ZoneTable;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return !ec && size == short_histogram_file_bytes ? ImageHistogramKind::ShortBinary
                                                   : ImageHistogramKind::Binary;
}

}  // namespace

void read_image_histogram_file(bool range_to_header, const std::string& path, bool raster,
                               ImageHistogram& h, std::span<double> geometry, int32_t& status) {
  status = -1;
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    kestrine::prompt::message_box("The specified histogram file does not exist");
    return;
  }
  h.kind = kind_of(path);
  h.class_counts.assign(histogram_entries, 0);
  try {
    if (h.kind == ImageHistogramKind::ZoneTable || h.kind == ImageHistogramKind::ColourScale) {
      read_zone_histogram(path, range_to_header, h, geometry);
    } else {
      ByteReader in(path);
      if (raster)
        read_raster_histogram(in, h, geometry);
      else
        read_binary_histogram(in, range_to_header, h, geometry);
    }
    status = 0;
  } catch (const HistogramFormatError& e) {
    kestrine::prompt::message_box(e.what());
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while reading the histogram file: ", e);
  }
}

void write_histogram_file(double minimum, double maximum, std::span<const int32_t> class_counts,
                          std::span<const int32_t> colour_lookup, const std::string& path,
                          int32_t& status) {
  status = -1;
  try {
    if (class_counts.size() != histogram_entries || colour_lookup.size() != histogram_entries)
      throw std::invalid_argument("A histogram has 4096 entries");
    kestrine::base::LittleEndianBytes out;
    out.u16(1);
    out.u32(std::bit_cast<uint32_t>(static_cast<float>(minimum)));
    out.u32(std::bit_cast<uint32_t>(static_cast<float>(maximum)));
    for (const int32_t v : colour_lookup) out.u32(static_cast<uint32_t>(v));
    for (const int32_t v : class_counts) out.u32(static_cast<uint32_t>(v));
    // Truncated on opening, so that no bytes of a longer old file remain behind.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("The file cannot be created: " + path);
    file.write(reinterpret_cast<const char*>(out.bytes().data()),
               static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
      throw std::runtime_error("The file cannot be written: " + path);
    }
    status = 0;
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while writing the histogram: ", e);
  }
}

}  // namespace orvex::imagefiles

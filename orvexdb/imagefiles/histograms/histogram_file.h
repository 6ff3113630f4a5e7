// The image display's colour lookup of 4096 entries with a count per entry and the value
// range it spans, read from histogram files, zone tables (".zon") and colour-scale tables
// (".awc"), and the histogram file that the displays write.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvex::imagefiles {

inline constexpr int32_t histogram_entries = 4096;
// Entries per band of a raster histogram file.
inline constexpr int32_t raster_histogram_entries = 256;
inline constexpr int64_t histogram_file_bytes = 32778;
inline constexpr int64_t short_histogram_file_bytes = 16394;
inline constexpr int64_t raster_histogram_file_bytes = 3098;

enum class ImageHistogramKind : int32_t {
  ShortBinary = 0,  // a binary file of exactly 16394 bytes
  Binary = 1,
  ZoneTable = 2,
  ColourScale = 3,
};

struct ImageHistogram {
  ImageHistogramKind kind = ImageHistogramKind::Binary;
  float step = 0;
  // Entry k holds the colour position 1..4096 of the value minimum + step (k - 1); in
  // raster mode 256 entries per band, band after band.
  std::vector<int32_t> colour_lookup;
  std::vector<int32_t> class_counts;
  float minimum = 0, maximum = 0;
};

// Reads the lookup, counts and range of a histogram file, zone table or colour-scale
// table. With range_to_header the range goes to geometry elements 14 and 15 (1-based,
// as the grid-geometry record numbers them) and not to minimum and maximum. In raster
// mode (a three-band raster histogram file) each band's range goes to elements 14 and 15
// of that band's column, the geometry holding three columns of geometry.size() / 3.
// status 0 on success, else -1 with the reason shown.
void read_image_histogram_file(bool range_to_header, const std::string& path, bool raster,
                               ImageHistogram& histogram, std::span<double> geometry,
                               int32_t& status);

// Writes the 32778-byte histogram file (version 1, range, lookup, counts), replacing any
// file of that name. status 0 on success, else -1 with the reason shown.
void write_histogram_file(double minimum, double maximum, std::span<const int32_t> class_counts,
                          std::span<const int32_t> colour_lookup, const std::string& path,
                          int32_t& status);

// The lookup that gives every zone an equal share of the colour scale, for zone values
// z (at least two); returns the step between lookup entries.
float lookup_from_zones(std::span<const float> z, std::span<int32_t> colour_lookup);

// Class counts as the differences of neighbouring lookup entries (the first 0); a flat
// lookup becomes k -> k with counts of 1.
void derive_class_counts(std::span<int32_t> colour_lookup, std::span<int32_t> class_counts);

}  // namespace orvex::imagefiles
